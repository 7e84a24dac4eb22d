#include "cli/ChartImage.h"

#include "host/qt/QtRasterDeviceContext.h"
#include "host/ui/DialogScript.h"

bool SaveChartImage(CDialogScript& script, int pictureAreaId, const std::string& path, std::string& error)
{
    const CRect area = script.Control(pictureAreaId).ClientRect();
    CQtRasterDeviceContext image(area.Width(), area.Height());
    if (!image.IsValid()) {
        error = path + ": the chart area has no size an image can take";
        return false;
    }
    script.Paint(pictureAreaId, image);
    const ImageSaveResult saved = image.SaveImage(path);
    if (!saved.Saved)
        error = saved.Error;
    return saved.Saved;
}
