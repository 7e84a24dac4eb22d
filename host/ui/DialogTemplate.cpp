/*
 * Looks controls up in a template's list and turns dialog units into pixels. Both lookups walk the
 * controls in template order, so that order settles which control wins a shared id and where a
 * radio group ends. Both conversions go through one rounding helper, so a control's pixel size
 * does not depend on its position.
 */
#include "host/ui/DialogTemplate.h"

#include <cstdint>

namespace host {

const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int id)
{
    for (const auto& control : dialog.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

std::vector<int> RadioGroupOf(const DialogTemplate& dialog, int radioId)
{
    const auto& controls = dialog.controls;
    std::size_t index = 0;
    // The kind is tested along with the id, so another kind of control with the same id is passed
    // over.
    while (index < controls.size() && !(controls[index].id == radioId && controls[index].kind == ControlKind::RadioButton))
        ++index;
    if (index == controls.size())
        return {};

    // Without a flagged control before the radio the group begins at control 0. A flagged control
    // of any kind bounds the group, though only radios are listed.
    std::size_t first = index;
    while (first > 0 && !controls[first].groupStart)
        --first;
    std::vector<int> group;
    for (std::size_t i = first; i < controls.size(); ++i) {
        if (i > first && controls[i].groupStart)
            break;
        if (controls[i].kind == ControlKind::RadioButton)
            group.push_back(controls[i].id);
    }
    return group;
}

namespace {

// Rounded value * numerator / denominator for non-negative denominators; wide enough
// that no template size can overflow.
int ScaleRounded(int value, int numerator, int denominator)
{
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Halves round away from zero on both sides: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives
    // -11.
    const std::int64_t scaled = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(scaled);
}

} // namespace

CRect DialogUnitsToPixels(const DialogRect& rect, DialogBaseUnits base)
{
    const int left = ScaleRounded(rect.x, base.x, 4);
    const int top = ScaleRounded(rect.y, base.y, 8);
    const CSize size = DialogUnitsToPixels(rect.width, rect.height, base);
    // The right edge is left plus the rounded width, not a rounded x + width: with base.x 6, x 1
    // and width 1 give 2 and 2, so the edge is 4, where rounding the sum would give 3.
    return CRect{left, top, left + size.cx, top + size.cy};
}

CSize DialogUnitsToPixels(int width, int height, DialogBaseUnits base)
{
    return CSize{ScaleRounded(width, base.x, 4), ScaleRounded(height, base.y, 8)};
}

} // namespace host
