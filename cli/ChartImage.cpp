/*
 * Paints a dialog's picture area, or whatever a callback draws, into an off-screen Qt image. The
 * two functions that take a dialog go through PaintedImage, which sizes the image from the
 * control's client rectangle; SavePaintedImage takes size and drawing from its caller. Failures
 * come back as false with the reason in error.
 */
#include "cli/ChartImage.h"

#include <memory>

#include "host/qt/QtPictureMaker.h"
#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"
#include "host/ui/DialogScript.h"

using namespace host;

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

} // namespace

IPictureMaker* RasterPictureMaker()
{
    // One maker serves the whole process: the caller must not delete it.
    static CQtPictureMaker maker;
    return &maker;
}

bool SaveChartImage(CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error)
{
    const std::unique_ptr<CQtRasterDeviceContext> image = PaintedImage(script, pictureAreaId, error);
    if (!image) {
        // PaintedImage gives the bare reason, so the path is put in front here; a failed save
        // hands on SaveImage's own text.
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
