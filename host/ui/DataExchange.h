#pragma once
// One exchange of values between a dialog's members and its controls, in the direction
// given at construction. The first binding that fails stops the exchange.
#include <string>

namespace host {

class CDialog;
class IControl;

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate);

    // True: controls to members; false: members to controls.
    bool SaveAndValidate() const { return saveAndValidate_; }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

    // The text of an edit or a drop-down box.
    void Text(int id, std::string& value);
    // A check box's state.
    void Check(int id, bool& value);
    // The radio group that begins with firstId: index of the checked radio in the group,
    // -1 when none is checked.
    void Radio(int firstId, int& value);
    // Points the member at the control (both directions).
    template <class Control>
    void Attach(int id, Control*& control)
    {
        if (Failed())
            return;
        auto* found = dynamic_cast<Control*>(Find(id));
        if (found == nullptr)
            return Fail(id, "is no control of the expected kind");
        control = found;
    }

private:
    IControl* Find(int id);
    void Fail(int id, const char* reason);

    CDialog& dialog_;
    bool saveAndValidate_;
    std::string failure_;
};

} // namespace host
