#pragma once
// The controls of a widget dialog: each adapter wraps the Qt widget its template entry
// became and keeps the rules of the headless controls, so dialog code sees no difference.
// The widgets belong to the dialog widget; an adapter never outlives its dialog window.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QWidget>

#include "host/qt/QtRasterDeviceContext.h"
#include "host/ui/Controls.h"
#include "host/ui/DialogTemplate.h"

class QAbstractButton;
class QLineEdit;

namespace host {

std::string ToUtf8(const QString& text);
QString FromUtf8(std::string_view text);
QColor ToQColor(RgbColour colour);
RgbColour FromQColor(const QColor& colour);

// Frames and labels, and what every control shares.
class CQtControl : public virtual IControl {
public:
    CQtControl(const ControlTemplate& control, QWidget* widget);

    int Id() const override { return id_; }
    ControlKind Kind() const override { return kind_; }
    void Enable(bool enabled) override;
    bool IsEnabled() const override;
    void Show(bool visible) override;
    bool IsVisible() const override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;
    CRect ClientRect() const override;
    void Invalidate() override;

    QWidget* Widget() const { return widget_; }

private:
    int id_;
    ControlKind kind_;
    QWidget* widget_;
};

class CQtEdit final : public CQtControl, public IEdit {
public:
    CQtEdit(const ControlTemplate& control, QLineEdit* edit);

    std::string GetText() const override;
    void SetText(std::string_view text) override;
    // Limits typing only, as the host's edits do; a validator leaves SetText alone.
    void SetLimitText(int characters) override;
    int GetLimitText() const override { return limit_; }

private:
    QLineEdit* edit_;
    int limit_ = 0;
};

// Push buttons, check boxes and radios. Radios are not exclusive by themselves: the
// dialog window checks one of a template group when the user clicks it.
class CQtButton final : public CQtControl, public IButton {
public:
    CQtButton(const ControlTemplate& control, QAbstractButton* button);

    std::string GetText() const override;
    void SetText(std::string_view text) override;
    void SetCheck(bool checked) override;
    bool GetCheck() const override;

private:
    QAbstractButton* button_;
};

// A drop-down box whose open list is wide enough for its longest entry, however narrow
// the box itself.
class CQtDropDownWidget final : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// Drop-down boxes. QComboBox selects entries on its own (the first one added, the next
// one when the selected one goes); the adapter undoes that so the selection moves only
// as the host's boxes move it.
class CQtComboBox final : public CQtControl, public IComboBox {
public:
    CQtComboBox(const ControlTemplate& control, QComboBox* box);

    bool IsSorted() const override { return sorted_; }
    int AddString(std::string_view text) override;
    int DeleteString(int index) override;
    void ResetContent() override;
    int GetCount() const override;
    std::string GetLBText(int index) const override;
    int GetCurSel() const override;
    int SetCurSel(int index) override;
    int FindString(std::string_view prefix) const override;
    int FindStringExact(std::string_view text) const override;
    std::string GetText() const override;
    void SetText(std::string_view text) override;

private:
    bool IsEditable() const;
    // Puts back the selection and the edit text after QComboBox changed them.
    void Restore(int selection, const QString& editText);

    QComboBox* box_;
    bool sorted_;
};

// The widget of a picture area: shows the last picture the dialog painted into it.
class CQtPictureWidget final : public QWidget {
public:
    explicit CQtPictureWidget(QWidget* parent);
    void ShowPicture(QImage picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class CQtPictureArea final : public CQtControl, public IPictureArea {
public:
    // repaint asks the dialog for a run of its paint handler.
    CQtPictureArea(const ControlTemplate& control, CQtPictureWidget* widget, std::function<void()> repaint);

    void Invalidate() override { repaint_(); }
    // Null outside BeginPaint .. EndPaint, and for an area without pixels.
    IDeviceContext* GetDC() override;
    // A fresh white surface of the area's size for one run of the paint handler.
    void BeginPaint();
    // Shows what was drawn and gives the surface up.
    void EndPaint();

private:
    CQtPictureWidget* widget_;
    std::function<void()> repaint_;
    std::unique_ptr<CQtRasterDeviceContext> context_;
};

} // namespace host
