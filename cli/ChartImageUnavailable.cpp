#include "cli/ChartImage.h"

// Built without Qt: there is nothing to paint a raster image with.
IPictureMaker* RasterPictureMaker()
{
    return nullptr;
}

bool SaveChartImage(CDialogScript&, int, const std::string& path, std::string& error)
{
    error = path + ": this build of curvestd writes no images (built without Qt)";
    return false;
}

bool PaintChartArea(CDialogScript&, int, std::string& error)
{
    error = "this build of curvestd paints no pictures (built without Qt)";
    return false;
}



bool SavePaintedImage(int, int, const std::function<void(IDeviceContext&)>&, const std::string& path,
                      std::string& error)
{
    error = path + ": this build of curvestd writes no images (built without Qt)";
    return false;
}
