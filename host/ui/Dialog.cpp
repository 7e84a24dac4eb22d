/*
 * Runs a dialog's life on top of a toolkit window: Create copies the template, builds the window
 * and lets the dialog fill its controls; DoModal adds the modal loop and releases the window
 * afterwards. Control events come back through OnControlEvent, which prefers a connected handler
 * and otherwise gives OK and Cancel their default action. Most helpers accept a missing window,
 * toolkit or control and then do nothing or return an empty result.
 */
#include "host/ui/Dialog.h"

#include "host/ui/DataExchange.h"
#include "host/ui/ResourceChain.h"

namespace host {

CDialog::CDialog(int templateId, IWindow* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

bool CDialog::Create()
{
    // A second call on an open dialog succeeds without running OnInitDialog again, so what the
    // user entered is not overwritten.
    if (IsOpen())
        return true;
    CToolkit* toolkit = parent_ != nullptr ? parent_->Toolkit() : nullptr;
    if (toolkit == nullptr)
        return false;
    const DialogTemplate* found = toolkit->Resources().Find(templateId_);
    if (found == nullptr)
        return false;
    // A copy, so the window never outlives the template it was built from.
    template_ = *found;
    toolkit_ = toolkit;
    window_ = toolkit->CreateDialogWindow(*template_, parent_, *this);
    if (window_ == nullptr)
        return false;
    // Runs only after window_ is set, because UpdateData and GetDlgItem work through it. The
    // return value is not used.
    OnInitDialog();
    return true;
}

int CDialog::DoModal()
{
    if (!Create())
        return -1;
    const int result = toolkit_->RunModal(*window_);
    // From here on no control can be reached, so values needed after DoModal must already be in
    // members, as OnOK arranges through UpdateData.
    window_.reset();
    return result;
}

void CDialog::EndDialog(int result)
{
    // Only asks the window to close; window_ itself is kept, so a handler calling this does not
    // lose the window object while it is still running.
    if (window_ != nullptr)
        window_->Close(result);
}

bool CDialog::IsOpen() const
{
    return window_ != nullptr && window_->IsOpen();
}

CToolkit* CDialog::Toolkit()
{
    // Once Create has chosen a toolkit it stays in use; before that the parent's serves, so
    // message boxes and remembered choices also work on a dialog not yet created.
    if (toolkit_ != nullptr)
        return toolkit_;
    return parent_ != nullptr ? parent_->Toolkit() : nullptr;
}

const DialogTemplate* CDialog::Template() const
{
    return template_ ? &*template_ : nullptr;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    // Needs window_, so a call before Create or after DoModal has returned gives false and leaves
    // the members as they are.
    if (window_ == nullptr)
        return false;
    CDataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

MessageResult CDialog::MessageBox(std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    CToolkit* toolkit = Toolkit();
    if (toolkit == nullptr)
        return SafeAnswer(buttons);
    return toolkit->MessageBox(this, text, buttons, icon);
}

std::optional<std::string> CDialog::SaveFileDialog(const SaveFileOptions& options)
{
    CToolkit* toolkit = Toolkit();
    if (toolkit == nullptr)
        return std::nullopt;
    return toolkit->SaveFileDialog(this, options);
}

bool CDialog::ShellOpen(const std::string& path)
{
    CToolkit* toolkit = Toolkit();
    return toolkit != nullptr && toolkit->ShellOpen(path);
}

std::optional<std::string> CDialog::RememberedChoice(const std::string& key)
{
    CToolkit* toolkit = Toolkit();
    IChoiceStore* store = toolkit != nullptr ? toolkit->ChoiceStore() : nullptr;
    // Absent toolkit, absent store and unknown key all give nullopt, so a caller needs just one
    // fallback to its default.
    return store != nullptr ? store->Value(templateId_, key) : std::nullopt;
}

void CDialog::RememberChoice(const std::string& key, const std::string& value)
{
    CToolkit* toolkit = Toolkit();
    if (IChoiceStore* store = toolkit != nullptr ? toolkit->ChoiceStore() : nullptr)
        store->SetValue(templateId_, key, value);
}

void CDialog::Invalidate()
{
    if (window_ != nullptr)
        window_->Invalidate();
}

IControl* CDialog::GetDlgItem(int id)
{
    return window_ != nullptr ? window_->FindControl(id) : nullptr;
}

IEdit* CDialog::Edit(int id) { return Typed<IEdit>(id); }
IButton* CDialog::Button(int id) { return Typed<IButton>(id); }
IComboBox* CDialog::ComboBox(int id) { return Typed<IComboBox>(id); }
IGridCtrl* CDialog::Grid(int id) { return Typed<IGridCtrl>(id); }
IPictureArea* CDialog::PictureArea(int id) { return Typed<IPictureArea>(id); }

std::string CDialog::GetDlgItemText(int id)
{
    IControl* control = GetDlgItem(id);
    // A missing control reads as empty text; use GetDlgItem where the difference matters.
    return control != nullptr ? control->GetText() : std::string();
}

void CDialog::SetDlgItemText(int id, std::string_view text)
{
    if (IControl* control = GetDlgItem(id))
        control->SetText(text);
}

bool CDialog::IsDlgButtonChecked(int id)
{
    IButton* button = Button(id);
    return button != nullptr && button->GetCheck();
}

void CDialog::CheckDlgButton(int id, bool checked)
{
    if (IButton* button = Button(id))
        button->SetCheck(checked);
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    if (!template_)
        return;
    // Goes through the template rather than every id in the range, so gaps and other kinds of
    // control are passed over. Checking a radio from code does not clear its neighbours, hence the
    // explicit unchecking: for 101 to 103 with 102 chosen, 101 and 103 are cleared. A checkId
    // outside the range clears them all.
    for (const auto& control : template_->controls) {
        if (control.kind != ControlKind::RadioButton || control.id < firstId || control.id > lastId)
            continue;
        CheckDlgButton(control.id, control.id == checkId);
    }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId)
{
    if (!template_)
        return 0;
    // The first checked radio in template order wins; 0 means none is checked or the dialog has no
    // template yet.
    for (const auto& control : template_->controls) {
        if (control.kind == ControlKind::RadioButton && control.id >= firstId && control.id <= lastId &&
            IsDlgButtonChecked(control.id))
            return control.id;
    }
    return 0;
}

void CDialog::DoDataExchange(CDataExchange&) {}

bool CDialog::OnInitDialog()
{
    // Copies members to controls, so members must hold their starting values before Create. An
    // override that skips this base call leaves the controls unfilled.
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open; Cancel closes without any exchange.
    if (UpdateData(true))
        EndDialog(kIdOk);
}

void CDialog::OnCancel()
{
    EndDialog(kIdCancel);
}

void CDialog::OnPaint() {}

bool CDialog::OnNotify(const CGridNotification&)
{
    return false;
}

void CDialog::Connect(int controlId, ControlEvent event, std::function<void()> handler)
{
    // One handler per control and event: connecting again replaces the earlier one. The handler
    // must not be empty, since calling an empty std::function throws.
    handlers_[{controlId, event}] = std::move(handler);
}

void CDialog::OnControlEvent(int controlId, ControlEvent event)
{
    const auto handler = handlers_.find({controlId, event});
    if (handler != handlers_.end()) {
        // A copy: the handler may connect another one for the same event.
        auto run = handler->second;
        run();
        // A connected handler replaces the default action: one connected to the OK button's click
        // has to call OnOK or EndDialog itself if the dialog is to close.
        return;
    }
    if (event != ControlEvent::Clicked)
        return;
    if (controlId == kIdOk)
        OnOK();
    else if (controlId == kIdCancel)
        OnCancel();
}

void CDialog::OnGridNotify(const CGridNotification& notification)
{
    // The result of OnNotify is dropped here, so returning true or false from an override changes
    // nothing for the grid.
    OnNotify(notification);
}

void CDialog::OnGridEditRefused(int, int, int, const std::string& reason)
{
    MessageBox(reason, MessageButtons::Ok, MessageIcon::Warning);
}

void CDialog::OnPaintRequest()
{
    OnPaint();
}

} // namespace host
