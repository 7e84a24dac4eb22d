/*
 * Picks a method's dialog template and reads the picture size and the title from it, so both
 * follow the same fallback to the histogram's template.
 */
#include "python/MethodTemplate.h"

#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"

using namespace host;

namespace pycurvestd {

const DialogTemplate& MethodTemplate(const std::string& method)
{
    if (method == "meanvar")
        return MeanVarianceDialogTemplate();
    if (method == "twopoint")
        return TwoPointDialogTemplate();
    if (method == "trend")
        return TrendSurfaceDialogTemplate();
    return HistogramDialogTemplate();
}

CSize MethodPictureSize(const std::string& method)
{
    // The size is stored in dialog units and has to be converted; a template without the area
    // gives 0 by 0.
    const ControlTemplate* area = FindControlTemplate(MethodTemplate(method), ResourceId::kPictureArea);
    return area != nullptr ? DialogUnitsToPixels(area->rect.width, area->rect.height, DialogBaseUnits{}) : CSize{0, 0};
}

std::string MethodTitle(const std::string& method)
{
    std::string title = MethodTemplate(method).title;
    // Cuts through the last dash: "A-B-C" becomes "C". A title without a dash is returned whole.
    if (const auto dash = title.rfind('-'); dash != std::string::npos)
        title.erase(0, dash + 1);
    return title;
}

} // namespace pycurvestd
