/*
 * Puts Qt widgets behind the host's control interface, converting text between UTF-8 and QString
 * on the way. The base class handles state common to the widgets, and the edit, button and combo
 * box classes override the text access. The combo box code mostly undoes side effects Qt has on
 * the selection and the edit text when entries change. The picture area paints off screen between
 * BeginPaint and EndPaint, then hands the finished image to its widget.
 */
#include "host/qt/QtControls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

#include "host/ui/EntryText.h"

namespace host {

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

QString FromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(RgbColour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

RgbColour FromQColor(const QColor& colour)
{
    return MakeRgb(colour.red(), colour.green(), colour.blue());
}

CQtControl::CQtControl(const ControlTemplate& control, QWidget* widget)
    : id_(control.id), kind_(control.kind), widget_(widget)
{
    widget_->setEnabled(control.enabled);
}

void CQtControl::Enable(bool enabled)
{
    widget_->setEnabled(enabled);
}

bool CQtControl::IsEnabled() const
{
    // The control's own state, whatever its dialog's.
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}

void CQtControl::Show(bool visible)
{
    widget_->setVisible(visible);
}

bool CQtControl::IsVisible() const
{
    // isHidden() concerns the widget's own state, so a control shown inside a dialog that is not
    // yet on screen counts as visible, where isVisible() would say no.
    return !widget_->isHidden();
}

std::string CQtControl::GetText() const
{
    if (auto* frame = dynamic_cast<QGroupBox*>(widget_))
        return ToUtf8(frame->title());
    if (auto* label = dynamic_cast<QLabel*>(widget_))
        return ToUtf8(label->text());
    // Other widget kinds have no text here; SetText likewise ignores them.
    return {};
}

void CQtControl::SetText(std::string_view text)
{
    if (auto* frame = dynamic_cast<QGroupBox*>(widget_))
        frame->setTitle(FromUtf8(text));
    else if (auto* label = dynamic_cast<QLabel*>(widget_))
        label->setText(FromUtf8(text));
}

CRect CQtControl::ClientRect() const
{
    // Frame and margins are left out and the origin is moved to 0, 0.
    const QRect contents = widget_->contentsRect();
    return CRect{0, 0, contents.width(), contents.height()};
}

void CQtControl::Invalidate()
{
    // Only schedules a repaint; Qt merges several requests into one.
    widget_->update();
}

namespace {

// Refuses input beyond a number of characters.
class CLengthValidator final : public QValidator {
public:
    CLengthValidator(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    State validate(QString& input, int&) const override
    {
        // Counts code points, not UTF-16 units: a letter followed by U+1F600 is three units but
        // fits a limit of 2.
        return input.toUcs4().size() <= limit_ ? Acceptable : Invalid;
    }

private:
    qsizetype limit_;
};

} // namespace

CQtEdit::CQtEdit(const ControlTemplate& control, QLineEdit* edit) : CQtControl(control, edit), edit_(edit)
{
    edit_->setText(FromUtf8(control.caption));
}

std::string CQtEdit::GetText() const
{
    return ToUtf8(edit_->text());
}

void CQtEdit::SetText(std::string_view text)
{
    edit_->setText(FromUtf8(text));
}

// A limit of 0 or less removes the restriction.
void CQtEdit::SetLimitText(int characters)
{
    limit_ = characters > 0 ? characters : 0;
    const QValidator* previous = edit_->validator();
    edit_->setValidator(limit_ > 0 ? new CLengthValidator(limit_, edit_) : nullptr);
    // QLineEdit does not own its validator, so the old one is deleted here, after the edit has let
    // go of it. Deleting null is harmless.
    delete previous;
}

CQtButton::CQtButton(const ControlTemplate& control, QAbstractButton* button)
    : CQtControl(control, button), button_(button)
{
    button_->setText(FromUtf8(control.caption));
}

std::string CQtButton::GetText() const
{
    return ToUtf8(button_->text());
}

void CQtButton::SetText(std::string_view text)
{
    button_->setText(FromUtf8(text));
}

void CQtButton::SetCheck(bool checked)
{
    if (button_->isCheckable())
        button_->setChecked(checked);
}

bool CQtButton::GetCheck() const
{
    return button_->isChecked();
}

// Widens the list to its longest entry each time it opens, since entries may have changed: with a
// 120-pixel entry and a 15-pixel scroll bar, the minimum is 120 + 16 + 15 = 151.
void CQtDropDownWidget::showPopup()
{
    constexpr int kEntryPadding = 16;
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + kEntryPadding + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

CQtComboBox::CQtComboBox(const ControlTemplate& control, QComboBox* box)
    : CQtControl(control, box), box_(box), sorted_(control.sorted)
{
    box_->setCurrentIndex(kComboNoEntry);
}

bool CQtComboBox::IsEditable() const
{
    return box_->isEditable();
}

// The order matters: setCurrentIndex overwrites the text of an editable box, so the typed text is
// put back afterwards.
void CQtComboBox::Restore(int selection, const QString& editText)
{
    box_->setCurrentIndex(selection);
    if (IsEditable())
        box_->setEditText(editText);
}

int CQtComboBox::AddString(std::string_view text)
{
    // Saved because inserting can change both; Qt may select the first entry added to an empty box
    // by itself.
    const int selection = GetCurSel();
    const QString editText = box_->currentText();
    int at = GetCount();
    if (sorted_) {
        // After every entry that does not sort behind the text, like the headless box.
        at = 0;
        while (at < GetCount() && !EntryLess(text, GetLBText(at)))
            ++at;
    }
    box_->insertItem(at, FromUtf8(text));
    // An entry inserted at or before the selected one pushes it down: with A and C listed and C
    // selected at 1, adding B at 1 moves the selection to 2.
    Restore(selection != kComboNoEntry && at <= selection ? selection + 1 : selection, editText);
    return at;
}

// Returns the number of entries left, or kComboNoEntry for a bad index. Deleting the selected
// entry clears the selection, yet an editable box keeps its text.
int CQtComboBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return kComboNoEntry;
    const int selection = GetCurSel();
    const QString editText = box_->currentText();
    box_->removeItem(index);
    int kept = selection;
    if (selection == index)
        kept = kComboNoEntry;
    else if (selection > index)
        --kept;
    Restore(kept, editText);
    return GetCount();
}

void CQtComboBox::ResetContent()
{
    box_->clear();
    if (IsEditable())
        box_->clearEditText();
}

int CQtComboBox::GetCount() const
{
    return box_->count();
}

std::string CQtComboBox::GetLBText(int index) const
{
    return (index >= 0 && index < GetCount()) ? ToUtf8(box_->itemText(index)) : std::string();
}

int CQtComboBox::GetCurSel() const
{
    const int index = box_->currentIndex();
    return index >= 0 ? index : kComboNoEntry;
}

int CQtComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= GetCount()) {
        box_->setCurrentIndex(kComboNoEntry);
        if (IsEditable())
            box_->clearEditText();
        return kComboNoEntry;
    }
    box_->setCurrentIndex(index);
    // Needed when the index is already current: setCurrentIndex then changes nothing and typed
    // text would remain.
    if (IsEditable())
        box_->setEditText(box_->itemText(index));
    return index;
}

// Ignores case and returns the first match in list order.
int CQtComboBox::FindString(std::string_view prefix) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (StartsWithIgnoreCase(GetLBText(i), prefix))
            return i;
    return kComboNoEntry;
}

int CQtComboBox::FindStringExact(std::string_view text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (EqualsIgnoreCase(GetLBText(i), text))
            return i;
    return kComboNoEntry;
}

std::string CQtComboBox::GetText() const
{
    if (IsEditable())
        return ToUtf8(box_->currentText());
    return GetLBText(GetCurSel());
}

// In an editable box this replaces only the text and leaves the list selection alone. Otherwise it
// selects the first entry equal to the text, ignoring case, and changes nothing if there is none.
void CQtComboBox::SetText(std::string_view text)
{
    if (IsEditable()) {
        box_->setEditText(FromUtf8(text));
        return;
    }
    const int index = FindStringExact(text);
    if (index != kComboNoEntry)
        box_->setCurrentIndex(index);
}

CQtPictureWidget::CQtPictureWidget(QWidget* parent) : QWidget(parent) {}

void CQtPictureWidget::ShowPicture(QImage picture)
{
    picture_ = std::move(picture);
    update();
}

// Before the first picture, or after a null one, the area is plain white.
void CQtPictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(QPoint(0, 0), picture_);
}

CQtPictureArea::CQtPictureArea(const ControlTemplate& control, CQtPictureWidget* widget, std::function<void()> repaint)
    : CQtControl(control, widget), widget_(widget), repaint_(std::move(repaint))
{
}

// The pointer is valid only until EndPaint or the next BeginPaint, and null outside a painting.
IDeviceContext* CQtPictureArea::GetDC()
{
    return context_ != nullptr && context_->IsValid() ? context_.get() : nullptr;
}

void CQtPictureArea::BeginPaint()
{
    // At the screen's device pixel ratio: the chart's lines and text as sharp as the widgets'.
    context_ = std::make_unique<CQtRasterDeviceContext>(widget_->width(), widget_->height(), widget_->devicePixelRatioF());
}

void CQtPictureArea::EndPaint()
{
    // Without a painting under way the picture on show stays.
    if (context_ == nullptr)
        return;
    // An invalid context yields a null image, which the widget shows as white. The image is taken
    // before the context is destroyed.
    widget_->ShowPicture(context_->IsValid() ? context_->Image() : QImage());
    context_.reset();
}

} // namespace host
