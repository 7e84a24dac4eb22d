#pragma once
// Base of the module's dialogs. A dialog class passes its template id and parent, binds
// members to controls in DoDataExchange, connects handlers to control events in its
// constructor, and reaches controls, message boxes and file dialogs through the members
// here. The toolkit comes from the parent window.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/ui/Controls.h"
#include "host/ui/DialogTemplate.h"
#include "host/ui/Toolkit.h"

namespace host {

class CDataExchange;

class CDialog : public IWindow, private IDialogEventSink {
public:
    CDialog(int templateId, IWindow* parent);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Opens the dialog without a modal loop: builds its window from the template of the
    // resource chain and runs OnInitDialog. False when there is no toolkit or no template.
    bool Create();
    // Create, then run modally until EndDialog; the window is gone afterwards.
    // -1 when the dialog could not be opened.
    int DoModal();
    void EndDialog(int result);
    bool IsOpen() const;

    CToolkit* Toolkit() override;
    IWindow* Parent() const { return parent_; }
    int TemplateId() const { return templateId_; }
    // The template the open window was built from; null before Create.
    const DialogTemplate* Template() const;
    IDialogWindow* Window() { return window_.get(); }

    // Moves values between the members and the controls (true: controls to members).
    // False when a binding names a missing control or one of another kind.
    bool UpdateData(bool saveAndValidate = true);

    // Titled with the application's name. Without a toolkit: the answer that changes nothing.
    MessageResult MessageBox(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None);
    std::optional<std::string> SaveFileDialog(const SaveFileOptions& options);
    bool ShellOpen(const std::string& path);
    // The dialog's remembered choice of the key, nothing when the toolkit remembers none.
    std::optional<std::string> RememberedChoice(const std::string& key);
    void RememberChoice(const std::string& key, const std::string& value);
    // Asks for a repaint of the whole dialog; a dialog that shows its state in controls
    // of its own besides the picture areas brings them up to date here as well.
    virtual void Invalidate();

    // Controls of the open dialog; null when none has the id or it is of another kind.
    IControl* GetDlgItem(int id);
    IEdit* Edit(int id);
    IButton* Button(int id);
    IComboBox* ComboBox(int id);
    IGridCtrl* Grid(int id);
    IPictureArea* PictureArea(int id);

    std::string GetDlgItemText(int id);
    void SetDlgItemText(int id, std::string_view text);
    bool IsDlgButtonChecked(int id);
    void CheckDlgButton(int id, bool checked);
    // Checks the radio checkId and clears every other radio whose id lies in firstId..lastId.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // Id of the first checked radio with an id in firstId..lastId, 0 when none is checked.
    int GetCheckedRadioButton(int firstId, int lastId);

protected:
    virtual void DoDataExchange(CDataExchange& dx);
    // Shows the members in the controls; derived dialogs call it first.
    virtual bool OnInitDialog();
    // Default handling of the buttons kIdOk (also Enter) and kIdCancel (also Escape) when
    // no handler is connected: take the values and close with kIdOk; close with kIdCancel.
    virtual void OnOK();
    virtual void OnCancel();
    // Runs whenever the toolkit repaints the dialog; picture areas hand out their
    // contexts while it runs.
    virtual void OnPaint();
    // Grid notifications; the default handling does nothing and returns false.
    virtual bool OnNotify(const CGridNotification& notification);

    // Runs what a user's action on the control would run: its handler, or the default one.
    void RaiseControlEvent(int controlId, ControlEvent event) { OnControlEvent(controlId, event); }
    void RaiseGridNotification(const CGridNotification& notification) { OnGridNotify(notification); }

    // One handler per control and event; a later one replaces an earlier one.
    void Connect(int controlId, ControlEvent event, std::function<void()> handler);
    template <class Dialog>
    void Connect(int controlId, ControlEvent event, void (Dialog::*handler)())
    {
        Dialog* self = static_cast<Dialog*>(this);
        Connect(controlId, event, [self, handler] { (self->*handler)(); });
    }

private:
    void OnControlEvent(int controlId, ControlEvent event) override;
    void OnGridNotify(const CGridNotification& notification) override;
    void OnGridEditRefused(int gridId, int row, int column, const std::string& reason) override;
    void OnPaintRequest() override;

    template <class Control>
    Control* Typed(int id)
    {
        return dynamic_cast<Control*>(GetDlgItem(id));
    }

    int templateId_;
    IWindow* parent_;
    CToolkit* toolkit_ = nullptr;
    std::optional<DialogTemplate> template_;
    std::unique_ptr<IDialogWindow> window_;
    std::map<std::pair<int, ControlEvent>, std::function<void()>> handlers_;
};

} // namespace host
