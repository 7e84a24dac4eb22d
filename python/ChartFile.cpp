#include "python/ChartFile.h"

#include "charts/HistogramDrawStrategy.h"
#include "charts/WellColour.h"
#include "engine/facade/StandardFacade.h"
#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "standardize/FieldStandardization.h"
#include "standardize/HistogramChart.h"

namespace pycurvestd {

namespace {

using namespace CurveStandardSpace;

const DialogTemplate& TemplateOf(const std::string& method)
{
    if (method == "meanvar")
        return MeanVarianceDialogTemplate();
    if (method == "twopoint")
        return TwoPointDialogTemplate();
    return HistogramDialogTemplate();
}

CSize PictureSize(const std::string& method)
{
    const ControlTemplate* area = FindControlTemplate(TemplateOf(method), ResourceId::kPictureArea);
    return area != nullptr ? DialogUnitsToPixels(area->rect.width, area->rect.height, DialogBaseUnits{}) : CSize{0, 0};
}

} // namespace

bool SaveHistogramChart(FieldStandardization& run, const ChartChoice& choice, const std::string& path,
                        std::string& error)
{
    CStandardFacade* facade = run.Facade();
    if (facade == nullptr || !facade->DrawManager) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    const WellSelection& selection = run.Request().selection;
    HistogramChartView view;
    view.curve = selection.curve;
    for (std::size_t i = 0; i < selection.wells.size(); ++i)
        view.colours.push_back(WellColourInView(i, selection.wells[i].name));
    for (int i = 0; i < facade->WellCount && i < static_cast<int>(view.colours.size()); ++i)
        facade->SetWellColor(i, view.colours[static_cast<std::size_t>(i)]);
    facade->SetDrawStrategy(choice.bars ? static_cast<CHistogramDrawStrategy*>(CHistogramDrawDefault::Instance())
                                        : CHistogramDrawLine::Instance());
    const CSize size = PictureSize(run.Request().method);
    CQtRasterDeviceContext image(size.cx, size.cy);
    if (!image.IsValid()) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    const CRect rect{0, 0, size.cx, size.cy};
    if (choice.after) {
        ResultHistogramChart(*facade, view)->Draw(image, rect);
    } else {
        DecorateHistogramChart(*facade->DrawManager, *facade, view, false);
        facade->DrawManager->HighlightWell(view.selected);
        facade->Draw(&image, &rect);
    }
    const ImageSaveResult saved = image.SaveImage(path);
    if (!saved.Saved)
        error = saved.Error;
    return saved.Saved;
}

} // namespace pycurvestd
