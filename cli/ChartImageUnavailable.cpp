/*
 * Stands in for the painting functions where there is no Qt: the maker is null and the other three
 * fail at once with a message in error, leaving the dialog untouched and the callback uncalled.
 */
#include "cli/ChartImage.h"
#include "host/text/Messages.h"

using namespace host;

// Built without Qt: there is nothing to paint a raster image with.
IPictureMaker* RasterPictureMaker()
{
    return nullptr;
}

bool SaveChartImage(CDialogScript&, int, const std::string& path, std::string& error)
{
    error = MessageText(MessageId::ChartNoImagesBuild, {path});
    return false;
}

bool PaintChartArea(CDialogScript&, int, std::string& error)
{
    error = MessageText(MessageId::ChartNoPaintBuild);
    return false;
}

bool SavePaintedImage(int, int, const std::function<void(IDeviceContext&)>&, const std::string& path,
                      std::string& error)
{
    error = MessageText(MessageId::ChartNoImagesBuild, {path});
    return false;
}
