/*
 * Carries out GDI-style drawing calls with QPainter on a QImage and saves the result. A context
 * made with a size owns its image, while one from CreateCompatibleDC draws on the bitmap selected
 * into it; Surface() picks between them. The painter opens at the first drawing call and stays
 * open, so direct pixel access, bitmap changes and saving end it first. Coordinates are logical,
 * and DevicePixel converts them where a scaled image is accessed directly. A selected bitmap is
 * held by plain pointer and must outlive its use here.
 */
#include "host/qt/QtRasterDeviceContext.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <QPainter>
#include <QBuffer>

namespace host {

namespace {

// GDI-like pixel output: no antialiasing, fills exactly the pixels asked for.
constexpr QImage::Format kFormat = QImage::Format_RGB32;
constexpr const char* kCjkFamily = "Noto Sans CJK SC";

QColor ToQColor(RgbColour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

RgbColour FromQRgb(QRgb rgb)
{
    return MakeRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

CRect Ordered(const CRect& rect)
{
    // Corners may come in any order; the result has no negative width or height.
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// The outline of a rectangle or ellipse that covers left..right-1 and top..bottom-1.
QRect OutlineBox(const CRect& rect)
{
    const CRect ordered = Ordered(rect);
    // A one-pixel outline reaches one pixel beyond the size given to drawRect. A rectangle from 10
    // to 20 therefore gets width 9 and covers pixels 10 to 19.
    return QRect(ordered.left, ordered.top, ordered.Width() - 1, ordered.Height() - 1);
}

QImage MakeImage(int width, int height, double scale = 1.0)
{
    // The scale test is written as a negation so that NaN is refused too.
    if (width <= 0 || height <= 0 || !(scale >= 1.0 && scale <= 8.0))
        return QImage();
    // Rounded up so that a partly covered last pixel gets a whole one: 101 at scale 1.5 gives 152.
    const std::int64_t deviceWidth = static_cast<std::int64_t>(std::ceil(width * scale));
    const std::int64_t deviceHeight = static_cast<std::int64_t>(std::ceil(height * scale));
    if (deviceWidth * deviceHeight > CQtRasterDeviceContext::kMaxPixels)
        return QImage();
    QImage image(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight), kFormat);
    // From here a painter on the image takes logical coordinates.
    image.setDevicePixelRatio(scale);
    // The resolution an image made before any application object existed carries (100 dpi):
    // a picture saved gives the same bytes whether or not the process has drawn before.
    constexpr int kDotsPerMetre = 3937;
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    return image;
}

// The device pixel under a pixel of a surface of that scale.
int DevicePixel(int pixel, double scale)
{
    // At scale 1.5 pixel 3 becomes 4, and -1 becomes -2, which stays outside the image.
    return static_cast<int>(std::floor(static_cast<double>(pixel) * scale));
}

// Qt wants a private runtime folder and complains on stderr without one; a batch
// run outside a desktop session has none, so give it one of its own.
void EnsureRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const std::string folder = (std::filesystem::temp_directory_path() / ("curvestd-runtime-" + std::to_string(::getuid()))).string();
    ::mkdir(folder.c_str(), 0700);
    // The folder may already exist, so the result of mkdir does not decide. The variable is set
    // only for a real directory, not a link, that belongs to this user and gives group and others
    // no rights.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) == 0)
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
}

void EnsureGuiApplication()
{
    // Qt allows one application object per process, so an existing one is used as it is.
    if (QCoreApplication::instance())
        return;
    EnsureRuntimeFolder();
    // Qt keeps referring to argc and argv while the application lives, so they are static.
    static int argc = 3;
    static char name[] = "curvestd";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    // Passing just the program name lets the platform chosen in the environment take effect
    // instead of offscreen.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        argc = 1;
    // Lives until the process ends, like the application object of a GUI program.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

const char* ImageFormatOf(const std::string& path)
{
    auto endsWith = [&path](std::string_view ext) {
        if (path.size() < ext.size())
            return false;
        // Compares the end of the path, lowering its ASCII capitals, so ".PNG" matches as well.
        return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    if (endsWith(".png"))
        return "PNG";
    if (endsWith(".bmp"))
        return "BMP";
    return nullptr;
}

} // namespace

int CQtBitmap::Width() const
{
    // Rounding undoes the rounding up in MakeImage: 152 device pixels at 1.5 are 101.33, which
    // gives 101 again.
    return static_cast<int>(std::lround(image_.deviceIndependentSize().width()));
}

int CQtBitmap::Height() const
{
    return static_cast<int>(std::lround(image_.deviceIndependentSize().height()));
}

RgbColour CQtBitmap::GetPixel(int x, int y) const
{
    const int deviceX = DevicePixel(x, image_.devicePixelRatio());
    const int deviceY = DevicePixel(y, image_.devicePixelRatio());
    if (!image_.valid(deviceX, deviceY))
        return kInvalidColour;
    return FromQRgb(image_.pixel(deviceX, deviceY));
}

CQtRasterDeviceContext::CQtRasterDeviceContext(int width, int height, double scale) : own_(MakeImage(width, height, scale))
{
    // A refused size leaves the image null, and later drawing calls then do nothing.
    if (!own_.isNull())
        own_.fill(Qt::white);
}

CQtRasterDeviceContext::CQtRasterDeviceContext(MemoryTag) : memory_(true) {}

CQtRasterDeviceContext::~CQtRasterDeviceContext()
{
    // The painter must let go of the image before the image is destroyed.
    EndPainting();
}

QImage* CQtRasterDeviceContext::Surface() const
{
    // A memory context has no surface until a bitmap is selected.
    if (memory_)
        return selected_ ? &selected_->Image() : nullptr;
    // The cast lets const readers such as GetPixel share this lookup with the drawing calls.
    return own_.isNull() ? nullptr : const_cast<QImage*>(&own_);
}

double CQtRasterDeviceContext::Scale() const
{
    const QImage* surface = Surface();
    // Without a surface the scale is 1, which is also what a bitmap created from such a context
    // gets.
    return surface != nullptr ? surface->devicePixelRatio() : 1.0;
}

QPainter* CQtRasterDeviceContext::Painter()
{
    if (painter_)
        return painter_.get();
    QImage* surface = Surface();
    if (!surface)
        return nullptr;
    painter_ = std::make_unique<QPainter>(surface);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    return painter_.get();
}

void CQtRasterDeviceContext::EndPainting() const
{
    // Callers use this before touching the image directly; the next drawing call opens a new
    // painter, and pens, brushes and colours are set again by each call that needs them.
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

const QFont& CQtRasterDeviceContext::Font()
{
    // Made at first use, so a context that handles no text needs no application object from here.
    if (!font_) {
        EnsureGuiApplication();
        font_ = std::make_unique<QFont>(QString::fromLatin1(kCjkFamily));
        font_->setPixelSize(kFontPixelSize);
    }
    return *font_;
}

void CQtRasterDeviceContext::Rectangle(const CRect& rect)
{
    if (QPainter* painter = Painter()) {
        painter->setPen(QPen(ToQColor(pen_.colour), pen_.width));
        painter->setBrush(ToQColor(brush_.colour));
        painter->drawRect(OutlineBox(rect));
    }
}

void CQtRasterDeviceContext::Ellipse(const CRect& rect)
{
    if (QPainter* painter = Painter()) {
        painter->setPen(QPen(ToQColor(pen_.colour), pen_.width));
        painter->setBrush(ToQColor(brush_.colour));
        painter->drawEllipse(OutlineBox(rect));
    }
}

void CQtRasterDeviceContext::MoveTo(int x, int y)
{
    position_ = {x, y};
}

void CQtRasterDeviceContext::LineTo(int x, int y)
{
    // The position moves on even when there is no surface, so the next line starts where this one
    // should end.
    const CPoint from = position_;
    position_ = {x, y};
    if (QPainter* painter = Painter()) {
        painter->setPen(QPen(ToQColor(pen_.colour), pen_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    }
}

void CQtRasterDeviceContext::TextOut(int x, int y, std::string_view text)
{
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Font() comes before the metrics and the painting because it makes sure that an application
    // object exists, which Qt needs for fonts.
    const QFont& font = Font();
    QPainter* painter = Painter();
    if (!painter)
        return;
    const QFontMetrics metrics(font);
    // Opaque text gets a white box of the same size that GetTextExtent reports.
    if (background_ == BackgroundMode::Opaque)
        painter->fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), Qt::white);
    painter->setFont(font);
    painter->setPen(ToQColor(textColour_));
    // The caller's y is the top of the text, while drawText wants the baseline, so the ascent is
    // added.
    painter->drawText(QPoint(x, y + metrics.ascent()), string);
}

CSize CQtRasterDeviceContext::GetTextExtent(std::string_view text)
{
    const QFontMetrics metrics(Font());
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(string), metrics.height()};
}

SolidPen CQtRasterDeviceContext::SelectPen(const SolidPen& pen)
{
    // The old pen goes back to the caller, who can select it again later. The new one reaches the
    // painter at the next outline or line.
    return std::exchange(pen_, pen);
}

SolidBrush CQtRasterDeviceContext::SelectBrush(const SolidBrush& brush)
{
    return std::exchange(brush_, brush);
}

BackgroundMode CQtRasterDeviceContext::SetBkMode(BackgroundMode mode)
{
    return std::exchange(background_, mode);
}

RgbColour CQtRasterDeviceContext::SetTextColor(RgbColour colour)
{
    return std::exchange(textColour_, colour);
}

void CQtRasterDeviceContext::FillSolidRect(const CRect& rect, RgbColour colour)
{
    // A fill uses the full width, unlike an outline: 10 to 20 fills the ten pixels 10 to 19.
    const CRect ordered = Ordered(rect);
    if (QPainter* painter = Painter())
        painter->fillRect(QRect(ordered.left, ordered.top, ordered.Width(), ordered.Height()), ToQColor(colour));
}

void CQtRasterDeviceContext::SetPixel(int x, int y, RgbColour colour)
{
    if (Scale() != 1.0) {
        // A pixel is several device pixels: the painter covers them.
        const QImage* surface = Surface();
        if (surface && surface->valid(DevicePixel(x, Scale()), DevicePixel(y, Scale())))
            if (QPainter* painter = Painter())
                painter->fillRect(QRect(x, y, 1, 1), ToQColor(colour));
        return;
    }
    // The image is written directly here, so no painter may be active on it.
    EndPainting();
    QImage* surface = Surface();
    if (surface && surface->valid(x, y))
        surface->setPixel(x, y, ToQColor(colour).rgb());
}

RgbColour CQtRasterDeviceContext::GetPixel(int x, int y) const
{
    // Ends the painting so that what was drawn before can be read from the image.
    EndPainting();
    const QImage* surface = Surface();
    if (!surface)
        return kInvalidColour;
    const int deviceX = DevicePixel(x, Scale());
    const int deviceY = DevicePixel(y, Scale());
    if (!surface->valid(deviceX, deviceY))
        return kInvalidColour;
    return FromQRgb(surface->pixel(deviceX, deviceY));
}

std::unique_ptr<IDeviceContext> CQtRasterDeviceContext::CreateCompatibleDC()
{
    return std::unique_ptr<IDeviceContext>(new CQtRasterDeviceContext(MemoryTag{}));
}

std::unique_ptr<IBitmap> CQtRasterDeviceContext::CreateCompatibleBitmap(int width, int height)
{
    // Taking this surface's scale lets BitBlt later copy device pixels without resampling.
    QImage image = MakeImage(width, height, Scale());
    if (image.isNull())
        return nullptr;
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::black);
    return std::make_unique<CQtBitmap>(std::move(image));
}

IBitmap* CQtRasterDeviceContext::SelectBitmap(IBitmap* bitmap)
{
    auto* qtBitmap = dynamic_cast<CQtBitmap*>(bitmap);
    // A null bitmap deselects the current one. A bitmap of another class is refused and the
    // selection stays; null is also the answer when nothing was selected before.
    if (!memory_ || (bitmap && !qtBitmap))
        return nullptr;
    // The open painter belongs to the old bitmap.
    EndPainting();
    return std::exchange(selected_, qtBitmap);
}

bool CQtRasterDeviceContext::BitBlt(int x, int y, int width, int height, const IDeviceContext& source,
                                    int sourceX, int sourceY)
{
    QImage* surface = Surface();
    if (!surface || width <= 0 || height <= 0)
        return false;
    const double scale = Scale();
    const QSize size = surface->deviceIndependentSize().toSize();
    // The target pixels, clipped to this surface, in 64 bits so that no offset overflows.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, size.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, size.height());
    // With x at -5 and a width of 20, left is 0 and right is 15. An area wholly outside the
    // surface gives false.
    if (left >= right || top >= bottom)
        return false;
    // A surface of the same scale: its device pixels as they are, sharp.
    if (const auto* raster = dynamic_cast<const CQtRasterDeviceContext*>(&source); raster != nullptr && scale != 1.0 &&
                                                                                  raster->Scale() == scale) {
        const QImage* from = raster->Surface();
        raster->EndPainting();
        const QSize fromSize = from != nullptr ? from->deviceIndependentSize().toSize() : QSize();
        // The source start moves by what was clipped on the left: x at -5 and sourceX at 10 read
        // from 15.
        const std::int64_t sx = std::int64_t{sourceX} + (left - x);
        const std::int64_t sy = std::int64_t{sourceY} + (top - y);
        // The limits leave room for adding the size without overflowing the int edges of QRect.
        const QRect wanted(QPoint(static_cast<int>(std::clamp<std::int64_t>(sx, INT32_MIN / 16, INT32_MAX / 16)),
                                  static_cast<int>(std::clamp<std::int64_t>(sy, INT32_MIN / 16, INT32_MAX / 16))),
                           QSize(static_cast<int>(right - left), static_cast<int>(bottom - top)));
        const QRect shared = wanted.intersected(QRect(QPoint(0, 0), fromSize));
        if (from == nullptr || shared.isEmpty())
            return false;
        // The copy is an image of its own, so source and target may be the same surface here too.
        QImage part = from->copy(QRect(DevicePixel(shared.x(), scale), DevicePixel(shared.y(), scale),
                                       DevicePixel(shared.width(), scale), DevicePixel(shared.height(), scale)));
        // With this ratio, 30 device pixels at scale 2 cover 15 logical ones. Where the source
        // begins late, the piece is drawn further in: a wanted start of -3 shifts it by 3.
        part.setDevicePixelRatio(scale);
        if (QPainter* painter = Painter())
            painter->drawImage(QPoint(static_cast<int>(left) + (shared.x() - wanted.x()),
                                      static_cast<int>(top) + (shared.y() - wanted.y())),
                               part);
        return true;
    }
    // Read the source first, transparent where it has no pixel: source and target may
    // be one surface.
    QImage part(static_cast<int>(right - left), static_cast<int>(bottom - top), QImage::Format_ARGB32);
    part.fill(Qt::transparent);
    bool any = false;
    for (std::int64_t ty = top; ty < bottom; ++ty)
        for (std::int64_t tx = left; tx < right; ++tx) {
            const std::int64_t sx = sourceX + (tx - x);
            const std::int64_t sy = sourceY + (ty - y);
            // Checked before the narrowing cast, which could otherwise wrap to a pixel that
            // exists.
            if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX)
                continue;
            // Reading through the interface works for other kinds of context and for a different
            // scale, at one sample per logical pixel.
            const RgbColour colour = source.GetPixel(static_cast<int>(sx), static_cast<int>(sy));
            if (colour != kInvalidColour) {
                part.setPixel(static_cast<int>(tx - left), static_cast<int>(ty - top), ToQColor(colour).rgba());
                any = true;
            }
        }
    // Without a single source pixel the target stays as it was; otherwise the transparent gaps let
    // the old target pixels remain.
    if (!any)
        return false;
    if (QPainter* painter = Painter())
        painter->drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), part);
    return true;
}

QImage CQtRasterDeviceContext::Image() const
{
    // The image returned shares its pixels until one side changes, so later drawing does not alter
    // it.
    EndPainting();
    const QImage* surface = Surface();
    return surface ? *surface : QImage();
}

ImageSaveResult CQtRasterDeviceContext::SaveImage(const std::string& utf8Path) const
{
    // The type follows from the file name alone and is settled before anything is encoded.
    const char* format = ImageFormatOf(utf8Path);
    if (!format)
        return {false, MessageText(MessageId::PictureUnsupportedType, {utf8Path})};
    const QImage image = Image();
    if (image.isNull())
        return {false, MessageText(MessageId::PictureNothingToSave)};
    // Encoded whole in memory first, so that a failing disk is told apart from a picture
    // that cannot be encoded, and the file goes through the one writer of output files.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return {false, MessageText(MessageId::PictureNotEncoded, {utf8Path})};
    std::string reason;
    // The writer's reason is given with the path in front, so the message names the file.
    if (!WriteOutputFile(utf8Path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
        return {false, utf8Path + ": " + reason};
    return {true, {}};
}

} // namespace host
