/*
 * Implements the parts of the in-memory controls that need more than storing a value: cutting
 * typed text to a limit, the drop-down list with its selection, and the grid's selected row. The
 * factory at the end picks the class for a template entry. In the combo box the entries, the
 * selected index and the edit text are separate state, so each change to the list must also put
 * the index right.
 */
#include "host/ui/HeadlessControls.h"

#include <algorithm>

#include "host/ui/EntryText.h"

namespace host {

// Only the size is taken from the pixel rectangle; the position is dropped.
CHeadlessControl::CHeadlessControl(const ControlTemplate& control, CRect pixels)
    : id_(control.id), kind_(control.kind), enabled_(control.enabled), text_(control.caption),
      size_{pixels.Width(), pixels.Height()}
{
}

namespace {

// Length of the UTF-8 sequence that starts with the byte; stray bytes count as one character.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

// Works out the result without storing it, and a limit of 0 means no limit. With limit 2, "é1x"
// steps over 2 bytes and then 1, giving "é1", so no sequence is split.
std::string CHeadlessEdit::Typed(std::string_view text) const
{
    if (limit_ == 0)
        return std::string(text);
    std::size_t end = 0;
    for (int characters = 0; characters < limit_ && end < text.size(); ++characters)
        end += SequenceLength(static_cast<unsigned char>(text[end]));
    // A sequence cut short at the end of the text can carry the count past the size, hence the
    // minimum.
    return std::string(text.substr(0, std::min(end, text.size())));
}

CHeadlessComboBox::CHeadlessComboBox(const ControlTemplate& control, CRect pixels)
    : CHeadlessControl(control, pixels), editable_(control.kind == ControlKind::DropDownEdit),
      sorted_(control.sorted)
{
}

int CHeadlessComboBox::AddString(std::string_view text)
{
    auto at = entries_.end();
    // The upper bound puts a new entry after those equal to it, so duplicates are kept in the
    // order they were added. This search needs the list to be in EntryLess order already.
    if (sorted_)
        at = std::upper_bound(entries_.begin(), entries_.end(), text,
                              [](std::string_view value, const std::string& entry) { return EntryLess(value, entry); });
    // The index is taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(at - entries_.begin());
    entries_.insert(at, std::string(text));
    // The selection stays on the entry it was on.
    if (selection_ != kComboNoEntry && index <= selection_)
        ++selection_;
    return index;
}

int CHeadlessComboBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return kComboNoEntry;
    entries_.erase(entries_.begin() + index);
    // Deleting the selected entry clears the selection; deleting one before it moves the index
    // down by one so that it still names the same entry.
    if (selection_ == index)
        selection_ = kComboNoEntry;
    else if (selection_ > index)
        --selection_;
    return GetCount();
}

void CHeadlessComboBox::ResetContent()
{
    entries_.clear();
    selection_ = kComboNoEntry;
    editText_.clear();
}

std::string CHeadlessComboBox::GetLBText(int index) const
{
    return (index >= 0 && index < GetCount()) ? entries_[index] : std::string();
}

int CHeadlessComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= GetCount()) {
        // As the host's boxes do: no selection also empties the edit text.
        selection_ = kComboNoEntry;
        editText_.clear();
        return kComboNoEntry;
    }
    selection_ = index;
    // The entry is copied, so later typing in an editable box changes the text and not the list.
    editText_ = entries_[index];
    return index;
}

int CHeadlessComboBox::FindString(std::string_view prefix) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const std::string& entry) { return StartsWithIgnoreCase(entry, prefix); });
    return found == entries_.end() ? kComboNoEntry : static_cast<int>(found - entries_.begin());
}

int CHeadlessComboBox::FindStringExact(std::string_view text) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const std::string& entry) { return EqualsIgnoreCase(entry, text); });
    return found == entries_.end() ? kComboNoEntry : static_cast<int>(found - entries_.begin());
}

std::string CHeadlessComboBox::GetText() const
{
    if (editable_)
        return editText_;
    return GetLBText(selection_);
}

void CHeadlessComboBox::SetText(std::string_view text)
{
    // Free text in an editable box leaves the selected index alone. The other boxes can only
    // select an existing entry, and a text not in the list changes nothing.
    if (editable_) {
        editText_ = std::string(text);
        return;
    }
    const int index = FindStringExact(text);
    if (index != kComboNoEntry)
        selection_ = index;
}

std::unique_ptr<CHeadlessControl> MakeHeadlessControl(const ControlTemplate& control, CRect pixels)
{
    switch (control.kind) {
    case ControlKind::Edit:
        return std::make_unique<CHeadlessEdit>(control, pixels);
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return std::make_unique<CHeadlessButton>(control, pixels);
    case ControlKind::DropDownList:
    case ControlKind::DropDownEdit:
        return std::make_unique<CHeadlessComboBox>(control, pixels);
    case ControlKind::Grid:
        return std::make_unique<CHeadlessGrid>(control, pixels);
    case ControlKind::PictureArea:
        return std::make_unique<CHeadlessPictureArea>(control, pixels);
    // Frames and labels have no state beyond the shared one, so the base class itself serves for
    // them.
    case ControlKind::Frame:
    case ControlKind::Label:
        break;
    }
    return std::make_unique<CHeadlessControl>(control, pixels);
}

int CHeadlessGrid::GetSelectedRow() const
{
    // Deleting rows or raising the fixed row count does not update the stored row, so it is
    // checked against the current counts on each read. With row 3 of 4 selected, deleting a row
    // leaves 3 rows and the answer is -1.
    return selectedRow_ >= cells_.FixedRowCount() && selectedRow_ < cells_.RowCount() ? selectedRow_ : -1;
}

void CHeadlessGrid::SetSelectedRow(int row)
{
    // A fixed row or a row outside the grid clears the selection instead of leaving the old one.
    selectedRow_ = row >= cells_.FixedRowCount() && row < cells_.RowCount() ? row : -1;
}

} // namespace host
