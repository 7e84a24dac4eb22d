#pragma once
// Where a dialog's controls go when the dialog is larger or smaller than its template.
// Controls flagged to grow take the difference; a frame around one grows with it; a
// control below a taller-growing one in the same column moves down with its bottom, one
// right of a wider-growing one in the same band moves right. Everything else keeps its
// template geometry.
#include <vector>

#include "host/draw/Geometry.h"
#include "host/ui/DialogTemplate.h"

class CDialogLayout {
public:
    CDialogLayout(const DialogTemplate& dialog, DialogBaseUnits base);

    // The template's size in pixels.
    CSize TemplateSize() const { return templateSize_; }
    // The smallest size the growing controls allow: the template's width (the buttons
    // under the chart keep their places) and the height at which each taller-growing
    // control keeps half its own; below it the dialog scrolls.
    CSize MinimumSize() const;
    // Each control's pixel rectangle at the size, in template order. A size below the
    // minimum lays the controls out at the minimum.
    std::vector<CRect> Place(CSize size) const;

private:
    std::vector<CRect> rects_;
    std::vector<GrowDirection> grows_;
    std::vector<bool> frames_;
    CSize templateSize_;
};
