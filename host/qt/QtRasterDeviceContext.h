#pragma once
// A device context that paints into an image with QPainter, for pictures saved to
// PNG or BMP files. Pixels are 32-bit RGB; a window context starts white.
//
// Text needs a QGuiApplication: when the program has none, the first text
// operation starts one on the offscreen platform. Labels use the system CJK font
// so that Chinese well names render.
#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

#include "host/draw/DeviceContext.h"

class QFont;
class QPainter;

namespace host {

class CQtBitmap final : public IBitmap {
public:
    explicit CQtBitmap(QImage image) : image_(std::move(image)) {}

    // In pixels: an image of a scaled screen has more device pixels.
    int Width() const override;
    int Height() const override;
    RgbColour GetPixel(int x, int y) const override;
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

struct ImageSaveResult {
    bool Saved = false;
    std::string Error; // why the file was not written
};

class CQtRasterDeviceContext final : public IDeviceContext {
public:
    // Larger images are refused, so that a wrong size cannot exhaust memory.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
    static constexpr int kFontPixelSize = 12;

    // A surface of width x height pixels; IsValid() is false when it could not be made.
    // scale: device pixels per pixel (a screen's device pixel ratio), so that lines and
    // text drawn in pixels come out sharp on a scaled screen; every coordinate stays in
    // pixels, and the image carries the ratio.
    CQtRasterDeviceContext(int width, int height, double scale = 1.0);
    ~CQtRasterDeviceContext() override;

    bool IsValid() const { return Surface() != nullptr; }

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

    // The surface as it stands; a null image for a memory context without a bitmap.
    QImage Image() const;
    // PNG or BMP by the file's extension (any case), written as every output file is
    // (WriteOutputFile): the old file stays whole when the new one cannot be written.
    ImageSaveResult SaveImage(const std::string& utf8Path) const;

private:
    struct MemoryTag {};
    explicit CQtRasterDeviceContext(MemoryTag);

    QImage* Surface() const;
    // Device pixels per pixel of the current surface.
    double Scale() const;
    // The painter on the current surface, begun on first use; null without a surface.
    QPainter* Painter();
    // Ends painting before the pixels are touched directly or the surface changes.
    void EndPainting() const;
    const QFont& Font();

    QImage own_;                       // null for memory contexts
    CQtBitmap* selected_ = nullptr;    // memory contexts only
    bool memory_ = false;
    mutable std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QFont> font_;
    SolidPen pen_;
    SolidBrush brush_;
    BackgroundMode background_ = BackgroundMode::Opaque;
    RgbColour textColour_ = kBlack;
    CPoint position_;
};

} // namespace host
