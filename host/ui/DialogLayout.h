#pragma once
// Where a dialog's controls go when the dialog is larger or smaller than its template.
// Controls flagged to grow take the difference; a frame around one grows with it; a
// control below a taller-growing one in the same column moves down with its bottom, one
// right of a wider-growing one in the same band moves right. Everything else keeps its
// template geometry. Narrower than the template, a chart (a control growing both ways)
// gives up to half its width, and the rows of controls under it wrap onto more lines,
// which take their height from the chart.
#include <vector>

#include "host/draw/Geometry.h"
#include "host/ui/ControlRowFlow.h"
#include "host/ui/DialogTemplate.h"

namespace host {

class CDialogLayout {
public:
    CDialogLayout(const DialogTemplate& dialog, DialogBaseUnits base);

    // The template's size in pixels.
    CSize TemplateSize() const { return templateSize_; }
    // The smallest size the growing controls allow: the width at which the chart keeps
    // half its own (the template's without a chart), and the height at which each
    // taller-growing control keeps half its own with the wrapped rows under the chart,
    // at most the template's; below it the dialog scrolls.
    CSize MinimumSize() const;
    // The smallest size at a width: the rows under the chart wrap less on a wider dialog,
    // so it needs less height than at the narrowest.
    CSize MinimumSizeAt(int width) const;
    // Each control's pixel rectangle at the size, in template order. A size below the
    // minimum lays the controls out at the minimum.
    std::vector<CRect> Place(CSize size) const;

private:
    // The height below which the dialog scrolls, at a width where the rows under the
    // chart took wrappedHeight more.
    int MinimumHeight(int wrappedHeight) const;

    std::vector<CRect> rects_;
    std::vector<GrowDirection> grows_;
    std::vector<bool> frames_;
    std::vector<bool> underChart_; // in the rows that wrap
    std::vector<bool> givesHeight_; // the chart, and a frame around it: they lose what wrapping adds
    CSize templateSize_;
    int chartShrink_ = 0; // the width the chart may give up
    CControlRowFlow rows_;
};

} // namespace host
