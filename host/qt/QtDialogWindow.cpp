#include "host/qt/QtDialogWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "host/qt/QtGrid.h"
#include "host/qt/QtProgressWindow.h"

DialogBaseUnits DialogBaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

QFont DialogFontOf(const DialogTemplate& dialog)
{
    QFont font = QApplication::font();
    if (!dialog.font.face.empty())
        font.setFamily(FromUtf8(dialog.font.face));
    if (dialog.font.pointSize > 0)
        font.setPointSize(dialog.font.pointSize);
    return font;
}

namespace {

// Enter in the edit of a drop-down box presses the dialog's default button, as in an
// edit, instead of picking the entry with the typed text.
class CEnterPressesDefault final : public QObject {
public:
    CEnterPressesDefault(QObject* parent, std::function<void()> pressEnter)
        : QObject(parent), pressEnter_(std::move(pressEnter))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pressEnter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressEnter_;
};

} // namespace

CQtDialogWidget::CQtDialogWidget(QWidget* parent, CQtDialogWindow& window, Hooks hooks)
    : QDialog(parent), window_(window), hooks_(std::move(hooks))
{
}

void CQtDialogWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    hooks_.shown();
}

CQtDialogWindow::CQtDialogWindow(const DialogTemplate& dialog, QWidget* parent, IDialogEventSink& sink)
    : template_(dialog), sink_(sink)
{
    widget_ = new CQtDialogWidget(parent, *this, CQtDialogWidget::Hooks{
                                              [this] { Report(kIdCancel, ControlEvent::Clicked); },
                                              [this] { Report(kIdOk, ControlEvent::Clicked); },
                                              [this] { ScheduleRender(); },
                                          });
    widget_->setWindowTitle(FromUtf8(dialog.title));
    widget_->setFont(DialogFontOf(dialog));
    base_ = DialogBaseUnitsOf(widget_->font());
    const CSize size = DialogUnitsToPixels(dialog.width, dialog.height, base_);
    widget_->setFixedSize(size.cx, size.cy);
    controls_.reserve(dialog.controls.size());
    for (const auto& control : dialog.controls)
        controls_.push_back(MakeControl(control));
}

CQtDialogWindow::~CQtDialogWindow()
{
    pictureAreas_.clear();
    controls_.clear();
    delete widget_.data();
}

void CQtDialogWindow::Place(const ControlTemplate& control, QWidget& widget) const
{
    const CRect pixels = DialogUnitsToPixels(control.rect, base_);
    int height = pixels.Height();
    // A drop-down box's template height includes its open list.
    if (dynamic_cast<QComboBox*>(&widget) != nullptr)
        height = std::min(height, widget.sizeHint().height());
    widget.setGeometry(pixels.left, pixels.top, pixels.Width(), height);
}

std::unique_ptr<CQtControl> CQtDialogWindow::MakeControl(const ControlTemplate& control)
{
    QWidget* parent = widget_;
    const int id = control.id;
    std::unique_ptr<CQtControl> made;
    switch (control.kind) {
    case ControlKind::Frame:
        made = std::make_unique<CQtControl>(control, new QGroupBox(FromUtf8(control.caption), parent));
        break;
    case ControlKind::Label: {
        auto* label = new QLabel(FromUtf8(control.caption), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        made = std::make_unique<CQtControl>(control, label);
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        QObject::connect(edit, &QLineEdit::textEdited, widget_, [this, id] { Report(id, ControlEvent::EditChanged); });
        made = std::make_unique<CQtEdit>(control, edit);
        break;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(parent);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        QObject::connect(button, &QPushButton::clicked, widget_, [this, id] { Report(id, ControlEvent::Clicked); });
        made = std::make_unique<CQtButton>(control, button);
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        QObject::connect(box, &QCheckBox::clicked, widget_, [this, id] { Report(id, ControlEvent::Clicked); });
        made = std::make_unique<CQtButton>(control, box);
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(parent);
        // The template's groups decide, not the widgets' common parent.
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, widget_, [this, id] { OnRadioClicked(id); });
        made = std::make_unique<CQtButton>(control, radio);
        break;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDownEdit: {
        auto* box = new QComboBox(parent);
        if (control.kind == ControlKind::DropDownEdit) {
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setCompleter(nullptr);
            box->lineEdit()->installEventFilter(new CEnterPressesDefault(box, [this] { PressEnter(); }));
            QObject::connect(box->lineEdit(), &QLineEdit::textEdited, widget_,
                             [this, id] { Report(id, ControlEvent::EditChanged); });
        }
        QObject::connect(box, &QComboBox::activated, widget_,
                         [this, id] { Report(id, ControlEvent::SelectionChanged); });
        made = std::make_unique<CQtComboBox>(control, box);
        break;
    }
    case ControlKind::Grid: {
        auto* grid = new CQtGridWidget(parent, [this, id](int code, int row, int column) {
            if (AcceptsEvents())
                sink_.OnGridNotify(CGridNotification{id, code, row, column});
        });
        grid->SetRefusalNotify([this, id](int row, int column, const std::string& reason) {
            if (AcceptsEvents())
                sink_.OnGridEditRefused(id, row, column, reason);
        });
        made = std::make_unique<CQtGrid>(control, grid);
        break;
    }
    case ControlKind::PictureArea: {
        auto area = std::make_unique<CQtPictureArea>(control, new CQtPictureWidget(parent), [this] { ScheduleRender(); });
        pictureAreas_.push_back(area.get());
        made = std::move(area);
        break;
    }
    }
    Place(control, *made->Widget());
    return made;
}

CQtControl* CQtDialogWindow::FindQtControl(int id)
{
    for (const auto& control : controls_)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

IControl* CQtDialogWindow::FindControl(int id)
{
    return FindQtControl(id);
}

CRect CQtDialogWindow::ClientRect() const
{
    return CRect{0, 0, widget_->width(), widget_->height()};
}

void CQtDialogWindow::Invalidate()
{
    widget_->update();
    ScheduleRender();
}

void CQtDialogWindow::Close(int result)
{
    if (!IsOpen())
        return;
    result_ = result;
    widget_->done(result);
}

int CQtDialogWindow::RunModal()
{
    if (IsOpen()) {
        widget_->exec();
        // Closed some other way than through Close (the application quitting).
        if (IsOpen())
            result_ = kIdCancel;
    }
    return *result_;
}

void CQtDialogWindow::PressEnter()
{
    for (const auto& control : template_.controls) {
        if (control.kind != ControlKind::DefaultPushButton)
            continue;
        if (auto* button = dynamic_cast<QAbstractButton*>(FindQtControl(control.id)->Widget());
            button != nullptr && button->isEnabled() && !button->isHidden())
            button->click();
        return;
    }
    Report(kIdOk, ControlEvent::Clicked);
}

void CQtDialogWindow::OnRadioClicked(int id)
{
    for (int member : RadioGroupOf(template_, id))
        if (auto* radio = dynamic_cast<CQtButton*>(FindQtControl(member)))
            radio->SetCheck(member == id);
    Report(id, ControlEvent::Clicked);
}

bool CQtDialogWindow::AcceptsEvents() const
{
    // A pass showing progress processes events; none may start another handler of the
    // dialog, or close it, under the running pass.
    return IsOpen() && !CQtProgressWindow::AnyOpen();
}

void CQtDialogWindow::Report(int id, ControlEvent event)
{
    if (AcceptsEvents())
        sink_.OnControlEvent(id, event);
}

void CQtDialogWindow::ScheduleRender(int delayMs)
{
    if (renderScheduled_)
        return;
    renderScheduled_ = true;
    QTimer::singleShot(delayMs, widget_, [this] { Render(); });
}

void CQtDialogWindow::Render()
{
    renderScheduled_ = false;
    if (!IsOpen() || !widget_->isVisible())
        return;
    // A pass showing progress processes events; its data must not be painted halfway.
    if (CQtProgressWindow::AnyOpen())
        return ScheduleRender(kBusyRetryMs);
    PaintNow();
}

void CQtDialogWindow::PaintNow()
{
    if (!IsOpen())
        return;
    if (rendering_)
        return ScheduleRender(kBusyRetryMs);
    rendering_ = true;
    for (CQtPictureArea* area : pictureAreas_)
        area->BeginPaint();
    sink_.OnPaintRequest();
    for (CQtPictureArea* area : pictureAreas_)
        area->EndPaint();
    rendering_ = false;
}
