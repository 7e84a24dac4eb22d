#pragma once
// The 2-D drawing surface the charts and the trend map paint on: device pixels,
// y growing downward, no clipping beyond the surface itself.
//
// A fresh context holds a black pen 1 pixel wide, a white brush, the system
// font, black text and an opaque text background. Pens and brushes are solid and selected
// by value: selecting returns the previous one, and the drawing code restores
// it (ScopedPen / ScopedBrush do that on scope exit).
#include <memory>
#include <string_view>

#include "host/draw/Colour.h"
#include "host/draw/Geometry.h"

namespace host {

struct SolidPen {
    int width = 1;
    RgbColour colour = kBlack;

    friend bool operator==(const SolidPen&, const SolidPen&) = default;
};

struct SolidBrush {
    RgbColour colour = kWhite;

    friend bool operator==(const SolidBrush&, const SolidBrush&) = default;
};

// Whether text cells are filled with the background colour (white) behind the glyphs.
enum class BackgroundMode { Opaque, Transparent };

// Pixels held by a memory context once selected into it.
class IBitmap {
public:
    virtual ~IBitmap();
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // kInvalidColour outside the bitmap.
    virtual RgbColour GetPixel(int x, int y) const = 0;
};

class IDeviceContext {
public:
    virtual ~IDeviceContext();

    // Outline with the current pen, interior filled with the current brush.
    virtual void Rectangle(const CRect& rect) = 0;
    // Ellipse inscribed in the rectangle, outlined and filled like Rectangle.
    virtual void Ellipse(const CRect& rect) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Line with the current pen from the current position up to, not including,
    // (x, y), which becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    // Text in the current font with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual CSize GetTextExtent(std::string_view text) = 0;

    virtual SolidPen SelectPen(const SolidPen& pen) = 0;
    virtual SolidBrush SelectBrush(const SolidBrush& brush) = 0;
    virtual BackgroundMode SetBkMode(BackgroundMode mode) = 0;
    virtual BackgroundMode GetBkMode() const = 0;
    // The colour TextOut writes glyphs in; returns the previous one.
    virtual RgbColour SetTextColor(RgbColour colour) = 0;

    // Fills the rectangle with the colour, no outline, pen and brush untouched.
    virtual void FillSolidRect(const CRect& rect, RgbColour colour) = 0;
    virtual void SetPixel(int x, int y, RgbColour colour) = 0;
    // kInvalidColour outside the surface.
    virtual RgbColour GetPixel(int x, int y) const = 0;

    // A memory context of the same kind. It draws nowhere until a bitmap is
    // selected into it; the caller owns it.
    virtual std::unique_ptr<IDeviceContext> CreateCompatibleDC() = 0;
    // A bitmap for memory contexts of this kind, or none when it cannot be made
    // (an empty or too large size). The caller owns it and keeps it alive while selected.
    virtual std::unique_ptr<IBitmap> CreateCompatibleBitmap(int width, int height) = 0;
    // Memory contexts only: makes the bitmap (or none) the drawing surface and returns
    // the previous one. A bitmap of another kind, or a context that is not a memory
    // context, is refused: nothing changes and the result is null.
    virtual IBitmap* SelectBitmap(IBitmap* bitmap) = 0;
    // Copies width x height pixels from the source's (sourceX, sourceY) to (x, y);
    // pixels outside either surface are left alone. False when nothing could be copied.
    virtual bool BitBlt(int x, int y, int width, int height, const IDeviceContext& source, int sourceX,
                        int sourceY) = 0;
};

// Selects a pen for the scope and restores the previous one on exit.
class ScopedPen {
public:
    ScopedPen(IDeviceContext& dc, const SolidPen& pen) : dc_(dc), previous_(dc.SelectPen(pen)) {}
    ~ScopedPen() { dc_.SelectPen(previous_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    IDeviceContext& dc_;
    SolidPen previous_;
};

class ScopedBrush {
public:
    ScopedBrush(IDeviceContext& dc, const SolidBrush& brush) : dc_(dc), previous_(dc.SelectBrush(brush)) {}
    ~ScopedBrush() { dc_.SelectBrush(previous_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    IDeviceContext& dc_;
    SolidBrush previous_;
};

class ScopedBackgroundMode {
public:
    ScopedBackgroundMode(IDeviceContext& dc, BackgroundMode mode) : dc_(dc), previous_(dc.SetBkMode(mode)) {}
    ~ScopedBackgroundMode() { dc_.SetBkMode(previous_); }
    ScopedBackgroundMode(const ScopedBackgroundMode&) = delete;
    ScopedBackgroundMode& operator=(const ScopedBackgroundMode&) = delete;

private:
    IDeviceContext& dc_;
    BackgroundMode previous_;
};

class ScopedTextColour {
public:
    ScopedTextColour(IDeviceContext& dc, RgbColour colour) : dc_(dc), previous_(dc.SetTextColor(colour)) {}
    ~ScopedTextColour() { dc_.SetTextColor(previous_); }
    ScopedTextColour(const ScopedTextColour&) = delete;
    ScopedTextColour& operator=(const ScopedTextColour&) = delete;

private:
    IDeviceContext& dc_;
    RgbColour previous_;
};

} // namespace host
