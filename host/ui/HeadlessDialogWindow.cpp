/*
 * Builds one control per template entry, sized in pixels, and keeps them in template order for
 * lookup by id. The window counts as open until Close stores a result.
 */
#include "host/ui/HeadlessDialogWindow.h"

namespace host {

// The template and the sink are held by reference, so both must outlive the window.
CHeadlessDialogWindow::CHeadlessDialogWindow(const DialogTemplate& dialog, IDialogEventSink& sink, DialogBaseUnits base)
    : template_(dialog), sink_(sink), size_(DialogUnitsToPixels(dialog.width, dialog.height, base))
{
    controls_.reserve(dialog.controls.size());
    for (const auto& control : dialog.controls)
        controls_.push_back(MakeHeadlessControl(control, DialogUnitsToPixels(control.rect, base)));
}

// The window keeps ownership of the control. For a shared id such as kStaticControlId the first
// one in template order is returned.
CHeadlessControl* CHeadlessDialogWindow::FindHeadlessControl(int id)
{
    for (const auto& control : controls_)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

IControl* CHeadlessDialogWindow::FindControl(int id)
{
    return FindHeadlessControl(id);
}

CRect CHeadlessDialogWindow::ClientRect() const
{
    return CRect{0, 0, size_.cx, size_.cy};
}

void CHeadlessDialogWindow::Close(int result)
{
    // The first result stands: Close(1) followed by Close(2) leaves 1.
    if (IsOpen())
        result_ = result;
}

} // namespace host
