/*
 * Moves values between dialog members and controls, each binding checking its control before it
 * copies in the chosen direction. The failure text doubles as the state: once it is set, later
 * bindings return at once and leave their members and controls untouched. Values copied before the
 * failure are not rolled back.
 */
#include "host/ui/DataExchange.h"

#include <string>

#include "host/ui/Dialog.h"

namespace host {

CDataExchange::CDataExchange(CDialog& dialog, bool saveAndValidate)
    : dialog_(dialog), saveAndValidate_(saveAndValidate)
{
}

IControl* CDataExchange::Find(int id)
{
    return dialog_.GetDlgItem(id);
}

void CDataExchange::Fail(int id, const char* reason)
{
    failure_ = "control " + std::to_string(id) + " " + reason;
}

void CDataExchange::Text(int id, std::string& value)
{
    if (Failed())
        return;
    IControl* control = Find(id);
    if (control == nullptr)
        return Fail(id, "does not exist");
    if (saveAndValidate_)
        value = control->GetText();
    else
        control->SetText(value);
}

void CDataExchange::Check(int id, bool& value)
{
    if (Failed())
        return;
    IButton* button = dialog_.Button(id);
    // Push buttons and radios are IButton too, so the kind has to be checked as well.
    if (button == nullptr || button->Kind() != ControlKind::CheckBox)
        return Fail(id, "is no check box");
    if (saveAndValidate_)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void CDataExchange::Radio(int firstId, int& value)
{
    if (Failed())
        return;
    const DialogTemplate* dialog = dialog_.Template();
    const std::vector<int> group = dialog != nullptr ? RadioGroupOf(*dialog, firstId) : std::vector<int>{};
    // An id from the middle of a group is refused, since the index would then count from a
    // different radio.
    if (group.empty() || group.front() != firstId)
        return Fail(firstId, "does not begin a radio group");
    if (saveAndValidate_) {
        // With the group 101, 102, 103 and 102 checked, the value becomes 1.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (dialog_.IsDlgButtonChecked(group[i])) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // Each radio is set explicitly, so -1 or an index past the group unchecks them all.
    for (std::size_t i = 0; i < group.size(); ++i)
        dialog_.CheckDlgButton(group[i], static_cast<int>(i) == value);
}

} // namespace host
