#pragma once
// A device context for tests: it logs every operation with its coordinates,
// colours and the pen, brush and background mode in force, measures text with
// fixed metrics, and keeps a pixel buffer so that results can be read back.
//
// Rasterized into the buffer: pixels, solid fills, rectangles (1-pixel outline in
// the pen colour, interior in the brush colour), lines (1 pixel whatever the pen
// width) and pixel copies. Text and ellipses are only logged.
#include <cstdint>
#include <string>
#include <vector>

#include "host/draw/DeviceContext.h"

namespace host {

class CRecordingBitmap final : public IBitmap {
public:
    // Filled with the colour; an empty size gives an empty bitmap.
    CRecordingBitmap(int width, int height, RgbColour fill);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    RgbColour GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, RgbColour colour);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

private:
    int width_;
    int height_;
    std::vector<RgbColour> pixels_;
};

enum class DrawOpKind {
    Rectangle,
    Ellipse,
    MoveTo,
    LineTo,
    TextOut,
    SelectPen,
    SelectBrush,
    SetBkMode,
    FillSolidRect,
    SetPixel,
    SelectBitmap,
    BitBlt,
};

struct DrawOp {
    DrawOpKind kind = DrawOpKind::MoveTo;
    CRect rect;                 // Rectangle, Ellipse, FillSolidRect, BitBlt destination, SelectBitmap size
    CPoint from;                // LineTo start, BitBlt source origin
    CPoint to;                  // MoveTo, LineTo end, TextOut top-left corner, SetPixel
    RgbColour colour = kBlack;  // FillSolidRect, SetPixel
    std::string text;           // TextOut
    // The state once the operation is done.
    SolidPen pen;
    SolidBrush brush;
    BackgroundMode background = BackgroundMode::Opaque;
    RgbColour textColour = kBlack;
};

class CRecordingDeviceContext final : public IDeviceContext {
public:
    static constexpr int kCharWidth = 8;   // per GBK byte: a Chinese character is 16 wide
    static constexpr int kTextHeight = 16;
    static constexpr std::int64_t kDefaultBitmapPixelLimit = std::int64_t{1} << 26;

    // A window-like context whose surface of width x height pixels starts white.
    CRecordingDeviceContext(int width, int height);

    void Rectangle(const CRect& rect) override;
    void Ellipse(const CRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    CSize GetTextExtent(std::string_view text) override;
    SolidPen SelectPen(const SolidPen& pen) override;
    SolidBrush SelectBrush(const SolidBrush& brush) override;
    BackgroundMode SetBkMode(BackgroundMode mode) override;
    BackgroundMode GetBkMode() const override { return background_; }
    RgbColour SetTextColor(RgbColour colour) override;
    void FillSolidRect(const CRect& rect, RgbColour colour) override;
    void SetPixel(int x, int y, RgbColour colour) override;
    RgbColour GetPixel(int x, int y) const override;
    std::unique_ptr<IDeviceContext> CreateCompatibleDC() override;
    std::unique_ptr<IBitmap> CreateCompatibleBitmap(int width, int height) override;
    IBitmap* SelectBitmap(IBitmap* bitmap) override;
    bool BitBlt(int x, int y, int width, int height, const IDeviceContext& source, int sourceX,
                int sourceY) override;

    const std::vector<DrawOp>& Ops() const { return ops_; }
    std::vector<DrawOp> OpsOfKind(DrawOpKind kind) const;
    void ClearOps() { ops_.clear(); }
    CPoint CurrentPosition() const { return position_; }
    SolidPen CurrentPen() const { return pen_; }
    SolidBrush CurrentBrush() const { return brush_; }
    // Bitmaps larger than this many pixels cannot be made (the dialogs' "too big" path).
    void SetBitmapPixelLimit(std::int64_t pixels) { bitmapPixelLimit_ = pixels; }

private:
    struct MemoryTag {};
    CRecordingDeviceContext(MemoryTag, std::int64_t bitmapPixelLimit);

    CRecordingBitmap* Surface() const { return selected_ ? selected_ : own_.get(); }
    DrawOp& Log(DrawOpKind kind);
    void FillClipped(const CRect& rect, RgbColour colour);
    void OutlineClipped(const CRect& rect, RgbColour colour);
    void RasterizeLine(CPoint from, CPoint to, RgbColour colour);

    std::unique_ptr<CRecordingBitmap> own_;  // null for memory contexts
    CRecordingBitmap* selected_ = nullptr;   // memory contexts only
    bool memory_ = false;
    std::int64_t bitmapPixelLimit_ = kDefaultBitmapPixelLimit;
    SolidPen pen_;
    SolidBrush brush_;
    BackgroundMode background_ = BackgroundMode::Opaque;
    RgbColour textColour_ = kBlack;
    CPoint position_;
    std::vector<DrawOp> ops_;
};

} // namespace host
