/*
 * Builds a QDialog from a template and carries traffic both ways between its widgets and the
 * dialog's event sink. The constructor makes one adapter and widget per template entry inside a
 * scrollable pane, and each resize of that pane places them again. User signals pass through a
 * gate that drops them once the dialog has a result or while a progress window is open. Painting
 * is requested through a single pending timer, which runs the paint handler between opening and
 * closing the surfaces of the picture areas. The stored result doubles as the open state: no value
 * means open.
 */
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
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "host/qt/QtGrid.h"
#include "host/qt/QtProgressWindow.h"

namespace host {

DialogBaseUnits DialogBaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding one before halving rounds the average to nearest: 338 pixels for the 52 letters give
    // 338 / 26 = 13, then 14 / 2 = 7 for an average of 6.5. The lower bound of 1 keeps both units
    // positive for a font without usable metrics.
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

    // Returning true keeps the key from the line edit, so the box never sees Enter and does not
    // act on it itself. Both codes are needed: Key_Enter is the one on the numeric keypad.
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

// Prefers the screen of the parent's window, since the dialog is asked about before it has been
// shown. The result can be null when there is no screen at all, so callers test it.
QScreen* ScreenOf(const QWidget& widget)
{
    if (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent->window()->screen() != nullptr)
        return parent->window()->screen();
    return widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
}

// Room the window manager's frame takes around a window's contents; a guess until the
// parent shows its own.
QSize FrameMarginsOf(const QWidget& widget)
{
    constexpr int kGuessedWidth = 16;
    constexpr int kGuessedHeight = 40;
    if (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent->window()->isVisible()) {
        const QWidget* window = parent->window();
        // The difference is zero while the window manager has not reported a frame; the guess
        // below is used then.
        const QSize margins = window->frameGeometry().size() - window->geometry().size();
        if (margins.width() > 0 || margins.height() > 0)
            return margins;
    }
    return {kGuessedWidth, kGuessedHeight};
}

// Centred over the parent's window, kept inside the screen's available area.
void CentreOverParent(QWidget& widget)
{
    const QScreen* screen = ScreenOf(widget);
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QWidget* parent = widget.parentWidget();
    const QRect over = parent != nullptr && parent->window()->isVisible() ? parent->window()->frameGeometry() : available;
    const QSize frame = FrameMarginsOf(widget);
    const QSize outer = widget.size() + frame;
    QPoint topLeft = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the bounds in
    // order, which std::clamp requires, when the window is wider than the screen: 1920 available
    // from 0 and 2000 wanted give an upper bound of max(0, -80) = 0, so the left edge stays
    // visible.
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    widget.move(topLeft);
}

} // namespace

CQtDialogWidget::CQtDialogWidget(QWidget* parent, CQtDialogWindow& window, Hooks hooks)
    : QDialog(parent), window_(window), hooks_(std::move(hooks))
{
}

// Only the first show centres the dialog; a later one leaves it where the user moved it. The hook
// then schedules the first paint, as requests made while the widget was hidden are dropped when
// they come due.
void CQtDialogWidget::showEvent(QShowEvent* event)
{
    if (!placedOnScreen_) {
        placedOnScreen_ = true;
        CentreOverParent(*this);
    }
    QDialog::showEvent(event);
    hooks_.shown();
}

CQtDialogContents::CQtDialogContents(QWidget* parent, std::function<void()> resized)
    : QWidget(parent), resized_(std::move(resized))
{
}

void CQtDialogContents::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resized_();
}

// The order matters: the font fixes the base units, these feed the layout, and MakeControl needs
// both the units and contents_ as the parent of its widgets. The adapters are stored in template
// order, which PlaceControls relies on.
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
    layout_.emplace(dialog, base_);
    auto* scroll = new QScrollArea(widget_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new CQtDialogContents(scroll, [this] { PlaceControls(); });
    const CSize minimum = layout_->MinimumSize();
    contents->setMinimumSize(minimum.cx, minimum.cy);
    contents_ = contents;
    controls_.reserve(dialog.controls.size());
    for (const auto& control : dialog.controls)
        controls_.push_back(MakeControl(control));
    scroll->setWidget(contents);
    auto* box = new QVBoxLayout(widget_);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll);
    FitToScreen();
}

void CQtDialogWindow::FitToScreen()
{
    const CSize wanted = layout_->TemplateSize();
    QSize size(wanted.cx, wanted.cy);
    if (const QScreen* screen = ScreenOf(*widget_))
        size = size.boundedTo(screen->availableGeometry().size() - FrameMarginsOf(*widget_));
    widget_->resize(size);
    // The pane never goes below its minimum, so the scroll area takes up the difference. A
    // template of 800 x 900 with 1264 x 680 to spare gives a dialog of 800 x 680 around a pane
    // that may stay taller.
    contents_->resize(size.expandedTo(contents_->minimumSize()));
}

void CQtDialogWindow::PlaceControls()
{
    // The rows under the chart wrap less on a wider pane: it needs less height there.
    const int neededHeight = layout_->MinimumSizeAt(contents_->width()).cy;
    // Raising the minimum can resize the pane and so enter this method again; setting it only when
    // it differs lets that end.
    if (contents_->minimumHeight() != neededHeight)
        contents_->setMinimumHeight(neededHeight);
    const std::vector<CRect> placed = layout_->Place(CSize{contents_->width(), contents_->height()});
    // Rectangles and controls are matched by index, not by id.
    for (std::size_t i = 0; i < controls_.size() && i < placed.size(); ++i)
        Place(placed[i], *controls_[i]->Widget());
    if (widget_->isVisible())
        ScheduleRender();
}

// The areas are plain pointers into controls_, and the adapters point at widgets, so each goes
// before what it refers to. The QPointer is null if a Qt parent has already deleted the dialog
// widget, and deleting null does nothing.
CQtDialogWindow::~CQtDialogWindow()
{
    pictureAreas_.clear();
    controls_.clear();
    delete widget_.data();
}

void CQtDialogWindow::Place(const CRect& pixels, QWidget& widget)
{
    int height = pixels.Height();
    // A drop-down box's template height includes its open list.
    if (dynamic_cast<QComboBox*>(&widget) != nullptr)
        height = std::min(height, widget.sizeHint().height());
    widget.setGeometry(pixels.left, pixels.top, pixels.Width(), height);
}

// The signals connected here are those Qt emits for user actions (textEdited, clicked, activated),
// not for changes made by code, so a handler that sets a text or a selection does not trigger
// itself. With widget_ as context the connections end with the dialog widget.
std::unique_ptr<CQtControl> CQtDialogWindow::MakeControl(const ControlTemplate& control)
{
    QWidget* parent = contents_;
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
        auto* box = new CQtDropDownWidget(parent);
        if (control.kind == ControlKind::DropDownEdit) {
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            // Without a completer the typed text is not extended to a matching entry, so the
            // handler gets just what the user typed.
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
            if (!AcceptsEvents())
                return;
            // The grid is looked up by id because its pointer does not exist yet when this
            // callback is created.
            const auto* table = dynamic_cast<const CQtGridWidget*>(FindQtControl(id)->Widget());
            sink_.OnGridNotify(CGridNotification{id, code, row, column, table != nullptr && table->ChangingSelection()});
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
        // A non-owning pointer, taken before the move; it stays valid because the object itself
        // does not move when ownership passes to controls_.
        pictureAreas_.push_back(area.get());
        made = std::move(area);
        break;
    }
    }
    Place(DialogUnitsToPixels(control.rect, base_), *made->Widget());
    return made;
}

// With a repeated id the first entry in template order wins; an unknown id gives null.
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
    return CRect{0, 0, contents_->width(), contents_->height()};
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
    // Stored before done() ends the modal loop, so RunModal finds the dialog closed and keeps this
    // result. A second call has no effect: the first result stands.
    result_ = result;
    widget_->done(result);
}

// A dialog closed before it was run is not shown; its stored result comes back at once.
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
        // The first default button decides alone: if it is disabled or hidden, Enter does nothing
        // and OK is not reported in its place.
        return;
    }
    Report(kIdOk, ControlEvent::Clicked);
}

void CQtDialogWindow::OnRadioClicked(int id)
{
    // With auto-exclusion off, a click on a radio that is already checked unchecks it; this loop
    // checks it again and clears the others. It runs before the report, so the handler sees the
    // final state.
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

// An event that arrives while the gate is shut is dropped, not queued.
void CQtDialogWindow::Report(int id, ControlEvent event)
{
    if (AcceptsEvents())
        sink_.OnControlEvent(id, event);
}

// Requests made while one is pending merge into it, and their delay is ignored. The timer is tied
// to widget_, so it does not fire after the widget is gone.
void CQtDialogWindow::ScheduleRender(int delayMs)
{
    if (renderScheduled_)
        return;
    renderScheduled_ = true;
    QTimer::singleShot(delayMs, widget_, [this] { Render(); });
}

void CQtDialogWindow::Render()
{
    // Cleared first, so that a request made from here on, even by the paint handler, schedules a
    // new run.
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
    // The paint handler may process events and lead back here; a nested run would replace the
    // surfaces being drawn on, so it is put off by 50 ms.
    if (rendering_)
        return ScheduleRender(kBusyRetryMs);
    rendering_ = true;
    // Every area gets its surface before the handler runs, as one run may draw into all of them.
    for (CQtPictureArea* area : pictureAreas_)
        area->BeginPaint();
    sink_.OnPaintRequest();
    for (CQtPictureArea* area : pictureAreas_)
        area->EndPaint();
    rendering_ = false;
}

} // namespace host
