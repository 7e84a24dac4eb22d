/*
 * Draws into a bitmap in memory and logs the operations, so that a caller can check both what was
 * asked for and which pixels came out. A drawing call updates the state it changes, appends a
 * DrawOp through Log, then paints with FillClipped, OutlineClipped, RasterizeLine or the bitmap
 * itself. Painting goes to Surface(): the selected bitmap, else the context's own. A memory
 * context has none of its own, so until SelectBitmap gives it one, its drawing calls are logged
 * but leave no pixels.
 */
#include "host/draw/RecordingDeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "host/Gbk.h"

namespace host {

namespace {

// Accepts corners in either order: {5, 5, 2, 1} becomes {2, 1, 5, 5}.
CRect Ordered(const CRect& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// The part of the rectangle, made left <= right and top <= bottom, that lies on a
// width x height surface.
CRect ClipToSurface(const CRect& rect, int width, int height)
{
    const CRect ordered = Ordered(rect);
    // A rectangle wholly off the surface comes out reversed, not as zeros: columns 120..130 on a
    // width of 100 give left 120, right 100. IsEmpty() and the fill loops both take that as
    // nothing to do.
    return CRect{std::max(ordered.left, 0), std::max(ordered.top, 0), std::min(ordered.right, width),
                 std::min(ordered.bottom, height)};
}

} // namespace

// Negative sizes become 0 before the pixel count is taken. pixels_ is computed from width_ and
// height_, so it must stay declared after them in the class.
CRecordingBitmap::CRecordingBitmap(int width, int height, RgbColour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

RgbColour CRecordingBitmap::GetPixel(int x, int y) const
{
    if (!Contains(x, y))
        return kInvalidColour;
    // Pixels lie row by row. The widening to size_t comes before the multiplication, so large
    // bitmaps do not overflow int.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void CRecordingBitmap::SetPixel(int x, int y, RgbColour colour)
{
    if (Contains(x, y))
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
            colour;
}

CRecordingDeviceContext::CRecordingDeviceContext(int width, int height)
    : own_(std::make_unique<CRecordingBitmap>(width, height, kWhite))
{
}

// own_ stays null here, which is what leaves a memory context without a surface until a bitmap is
// selected.
CRecordingDeviceContext::CRecordingDeviceContext(MemoryTag, std::int64_t bitmapPixelLimit)
    : memory_(true), bitmapPixelLimit_(bitmapPixelLimit)
{
}

// Snapshots the state in force, so callers change pen, brush or mode before logging. The caller
// fills in the operation's own fields through the returned reference, which holds only until the
// next Log or ClearOps, since a growing vector may move its elements.
DrawOp& CRecordingDeviceContext::Log(DrawOpKind kind)
{
    DrawOp& op = ops_.emplace_back();
    op.kind = kind;
    op.pen = pen_;
    op.brush = brush_;
    op.background = background_;
    op.textColour = textColour_;
    return op;
}

void CRecordingDeviceContext::FillClipped(const CRect& rect, RgbColour colour)
{
    CRecordingBitmap* surface = Surface();
    if (!surface)
        return;
    const CRect clipped = ClipToSurface(rect, surface->Width(), surface->Height());
    for (int y = clipped.top; y < clipped.bottom; ++y)
        for (int x = clipped.left; x < clipped.right; ++x)
            surface->SetPixel(x, y, colour);
}

// Needs ordered corners: a reversed rectangle counts as empty and gets no outline. The edges are
// one-pixel strips inside the rectangle, so {2, 2, 5, 4} has its right edge at x = 4.
void CRecordingDeviceContext::OutlineClipped(const CRect& rect, RgbColour colour)
{
    if (rect.IsEmpty())
        return;
    FillClipped({rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillClipped({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillClipped({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillClipped({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

// Steps along the major axis, visiting only the steps that fall on the surface,
// so that lines to far-away points cost no more than the surface is wide.
void CRecordingDeviceContext::RasterizeLine(CPoint from, CPoint to, RgbColour colour)
{
    CRecordingBitmap* surface = Surface();
    if (!surface)
        return;
    // 64 bits, because the difference of two int coordinates may not fit an int.
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    // The longer direction is stepped one pixel at a time, which leaves no gaps; an exact diagonal
    // goes along x.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const std::int64_t majorDelta = alongX ? dx : dy;
    const std::int64_t minorDelta = alongX ? dy : dx;
    const std::int64_t majorStart = alongX ? from.x : from.y;
    const std::int64_t minorStart = alongX ? from.y : from.x;
    const std::int64_t majorSize = alongX ? surface->Width() : surface->Height();
    const std::int64_t steps = std::abs(majorDelta);
    if (steps == 0)
        return;
    const std::int64_t sign = majorDelta > 0 ? 1 : -1;
    // The end point is not drawn: steps 0 .. steps - 1.
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    // Solves 0 <= major < majorSize for t. On a width of 100, a line from x = -10 to x = 200 has
    // 210 steps; first becomes 10 and last 109, which are x = 0 and x = 99. Going left from 150 to
    // 50, first is 51 and last 99, covering x = 99 down to 51.
    if (sign > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorSize - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorSize - 1));
        last = std::min(last, majorStart);
    }
    const double slope = static_cast<double>(minorDelta) / static_cast<double>(steps);
    for (std::int64_t t = first; t <= last; ++t) {
        const std::int64_t major = majorStart + sign * t;
        // Rounds to the nearest pixel with halves going up, also for negative slopes: an offset of
        // 0.5 gives 1 and -0.5 gives 0.
        const std::int64_t minor =
            minorStart + static_cast<std::int64_t>(std::floor(slope * static_cast<double>(t) + 0.5));
        const std::int64_t x = alongX ? major : minor;
        const std::int64_t y = alongX ? minor : major;
        // Only the major axis was limited beforehand, so the minor coordinate can still be off the
        // surface.
        if (x >= 0 && y >= 0 && x < surface->Width() && y < surface->Height())
            surface->SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

void CRecordingDeviceContext::Rectangle(const CRect& rect)
{
    // The log keeps the corners as given; only the painting uses the ordered ones.
    Log(DrawOpKind::Rectangle).rect = rect;
    const CRect ordered = Ordered(rect);
    // The interior covers the whole rectangle, so the outline has to be painted after it.
    FillClipped(ordered, brush_.colour);
    OutlineClipped(ordered, pen_.colour);
}

void CRecordingDeviceContext::Ellipse(const CRect& rect)
{
    Log(DrawOpKind::Ellipse).rect = rect;
}

void CRecordingDeviceContext::MoveTo(int x, int y)
{
    position_ = {x, y};
    Log(DrawOpKind::MoveTo).to = position_;
}

// The end pixel is left for the next segment to draw, and a line to the current position paints
// nothing. The position moves even when there is no surface.
void CRecordingDeviceContext::LineTo(int x, int y)
{
    const CPoint from = position_;
    position_ = {x, y};
    DrawOp& op = Log(DrawOpKind::LineTo);
    op.from = from;
    op.to = position_;
    RasterizeLine(from, position_, pen_.colour);
}

void CRecordingDeviceContext::TextOut(int x, int y, std::string_view text)
{
    DrawOp& op = Log(DrawOpKind::TextOut);
    op.to = {x, y};
    op.text = std::string(text);
}

CSize CRecordingDeviceContext::GetTextExtent(std::string_view text)
{
    // Where GbkByteLength yields no value, the text's own byte count stands in. Two ASCII letters
    // and one Chinese character are 4 GBK bytes, hence 32 pixels wide.
    const std::size_t bytes = GbkByteLength(text).value_or(text.size());
    // Caps the byte count at 268435455, so that the multiplication by 8 gives at most 2147483640
    // and fits an int.
    const std::size_t widest = static_cast<std::size_t>(INT32_MAX / kCharWidth);
    return {static_cast<int>(std::min(bytes, widest)) * kCharWidth, kTextHeight};
}

SolidPen CRecordingDeviceContext::SelectPen(const SolidPen& pen)
{
    const SolidPen previous = pen_;
    // Set before logging, so that the entry shows the new pen; the old one is returned for the
    // caller to restore.
    pen_ = pen;
    Log(DrawOpKind::SelectPen);
    return previous;
}

SolidBrush CRecordingDeviceContext::SelectBrush(const SolidBrush& brush)
{
    const SolidBrush previous = brush_;
    brush_ = brush;
    Log(DrawOpKind::SelectBrush);
    return previous;
}

BackgroundMode CRecordingDeviceContext::SetBkMode(BackgroundMode mode)
{
    const BackgroundMode previous = background_;
    background_ = mode;
    Log(DrawOpKind::SetBkMode);
    return previous;
}

RgbColour CRecordingDeviceContext::SetTextColor(RgbColour colour)
{
    // Not logged: every TextOut records the colour it wrote in.
    return std::exchange(textColour_, colour);
}

void CRecordingDeviceContext::FillSolidRect(const CRect& rect, RgbColour colour)
{
    DrawOp& op = Log(DrawOpKind::FillSolidRect);
    op.rect = rect;
    op.colour = colour;
    FillClipped(rect, colour);
}

// Logged even when the point is off the surface, where the bitmap ignores it.
void CRecordingDeviceContext::SetPixel(int x, int y, RgbColour colour)
{
    DrawOp& op = Log(DrawOpKind::SetPixel);
    op.to = {x, y};
    op.colour = colour;
    if (CRecordingBitmap* surface = Surface())
        surface->SetPixel(x, y, colour);
}

RgbColour CRecordingDeviceContext::GetPixel(int x, int y) const
{
    const CRecordingBitmap* surface = Surface();
    return surface ? surface->GetPixel(x, y) : kInvalidColour;
}

// Returns copies, which stay valid after further drawing or ClearOps.
std::vector<DrawOp> CRecordingDeviceContext::OpsOfKind(DrawOpKind kind) const
{
    std::vector<DrawOp> result;
    std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(result),
                 [kind](const DrawOp& op) { return op.kind == kind; });
    return result;
}

// The new context takes the pixel limit as it stands now; a later SetBitmapPixelLimit here does
// not reach it.
std::unique_ptr<IDeviceContext> CRecordingDeviceContext::CreateCompatibleDC()
{
    return std::unique_ptr<IDeviceContext>(new CRecordingDeviceContext(MemoryTag{}, bitmapPixelLimit_));
}

std::unique_ptr<IBitmap> CRecordingDeviceContext::CreateCompatibleBitmap(int width, int height)
{
    // The product is taken in 64 bits. At the default limit of 2^26 pixels, 8192 x 8192 is just
    // accepted and 8193 x 8192 is refused.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > bitmapPixelLimit_)
        return nullptr;
    // A new bitmap's content is unspecified; black keeps tests deterministic.
    return std::make_unique<CRecordingBitmap>(width, height, kBlack);
}

// Null comes back on refusal, but also when nothing was selected before; only a successful call is
// logged. The context does not own the bitmap, which must outlive its selection. Passing null
// deselects.
IBitmap* CRecordingDeviceContext::SelectBitmap(IBitmap* bitmap)
{
    auto* recording = dynamic_cast<CRecordingBitmap*>(bitmap);
    if (!memory_ || (bitmap && !recording))
        return nullptr;
    CRecordingBitmap* previous = selected_;
    selected_ = recording;
    Log(DrawOpKind::SelectBitmap).rect = recording ? CRect{0, 0, recording->Width(), recording->Height()} : CRect{};
    return previous;
}

bool CRecordingDeviceContext::BitBlt(int x, int y, int width, int height, const IDeviceContext& source,
                                     int sourceX, int sourceY)
{
    DrawOp& op = Log(DrawOpKind::BitBlt);
    // The far edges are summed in 64 bits and capped at INT32_MAX instead of wrapping round.
    op.rect = {x, y, static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + width, INT32_MAX)),
               static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height, INT32_MAX))};
    op.from = {sourceX, sourceY};
    CRecordingBitmap* surface = Surface();
    // Must precede the clipping, which would reorder a rectangle of negative size and copy an area
    // nobody asked for.
    if (!surface || width <= 0 || height <= 0)
        return false;
    const CRect target = ClipToSurface(op.rect, surface->Width(), surface->Height());
    if (target.IsEmpty())
        return false;
    // Read everything first: source and target may be the same surface.
    std::vector<RgbColour> copied;
    copied.reserve(static_cast<std::size_t>(target.Width()) * static_cast<std::size_t>(target.Height()));
    for (int ty = target.top; ty < target.bottom; ++ty)
        for (int tx = target.left; tx < target.right; ++tx) {
            // Offsets count from the unclipped corner: with x = -5 and sourceX = 10, the first
            // visible column 0 reads source column 15. The sum may exceed an int, hence the range
            // check below.
            const std::int64_t sx = std::int64_t{sourceX} + (tx - x);
            const std::int64_t sy = std::int64_t{sourceY} + (ty - y);
            const bool inRange = sx >= INT32_MIN && sx <= INT32_MAX && sy >= INT32_MIN && sy <= INT32_MAX;
            copied.push_back(inRange ? source.GetPixel(static_cast<int>(sx), static_cast<int>(sy)) : kInvalidColour);
        }
    bool any = false;
    std::size_t index = 0;
    for (int ty = target.top; ty < target.bottom; ++ty)
        for (int tx = target.left; tx < target.right; ++tx) {
            const RgbColour colour = copied[index++];
            // Source pixels that could not be read leave the target as it was; the result is true
            // once at least one pixel was written.
            if (colour != kInvalidColour) {
                surface->SetPixel(tx, ty, colour);
                any = true;
            }
        }
    return any;
}

} // namespace host
