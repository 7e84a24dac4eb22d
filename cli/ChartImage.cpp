#include "cli/ChartImage.h"

#include <memory>

#include <QBuffer>
#include <QByteArray>

#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"
#include "host/ui/DialogScript.h"

namespace {

// The area painted into an image of its size; null with the reason when none can be made.
std::unique_ptr<CQtRasterDeviceContext> PaintedImage(CDialogScript& script, int pictureAreaId, std::string& error)
{
    const CRect area = script.Control(pictureAreaId).ClientRect();
    auto image = std::make_unique<CQtRasterDeviceContext>(area.Width(), area.Height());
    if (!image->IsValid()) {
        error = MessageText(MessageId::ChartNoSize);
        return nullptr;
    }
    script.Paint(pictureAreaId, *image);
    return image;
}

bool EncodePng(const CQtRasterDeviceContext& image, std::string& png, std::string& error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.Image().save(&buffer, "PNG")) {
        error = MessageText(MessageId::ChartNotPng);
        return false;
    }
    png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace

bool SaveChartImage(CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error)
{
    const std::unique_ptr<CQtRasterDeviceContext> image = PaintedImage(script, pictureAreaId, error);
    if (!image) {
        error = path + ": " + error;
        return false;
    }
    const ImageSaveResult saved = image->SaveImage(path);
    if (!saved.Saved)
        error = saved.Error;
    return saved.Saved;
}

bool PaintChartArea(CDialogScript& script, int pictureAreaId, std::string& error)
{
    return PaintedImage(script, pictureAreaId, error) != nullptr;
}

bool ChartPng(CDialogScript& script, int pictureAreaId, std::string& png, std::string& error)
{
    const std::unique_ptr<CQtRasterDeviceContext> image = PaintedImage(script, pictureAreaId, error);
    return image != nullptr && EncodePng(*image, png, error);
}

bool TrackPng(const CurveStandardSpace::LogTrack& track, int width, int height, std::string& png, std::string& error)
{
    CQtRasterDeviceContext image(width, height);
    if (!image.IsValid()) {
        error = MessageText(MessageId::ChartNoPictureOfSize);
        return false;
    }
    CurveStandardSpace::DrawLogTrack(image, {0, 0, width, height}, track);
    return EncodePng(image, png, error);
}

bool SavePaintedImage(int width, int height, const std::function<void(IDeviceContext&)>& paint,
                      const std::string& path, std::string& error)
{
    CQtRasterDeviceContext image(width, height);
    if (!image.IsValid()) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    paint(image);
    const ImageSaveResult saved = image.SaveImage(path);
    if (!saved.Saved)
        error = saved.Error;
    return saved.Saved;
}
