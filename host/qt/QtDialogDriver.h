#pragma once
// Plays the user on an open widget dialog through its real widgets, for scripted runs
// (the application's screenshots) and tests: every action goes the way the user's
// click or choice goes, events included. An action the user could not perform (no such
// control, a disabled or hidden one, no such entry or cell) does nothing and gives false.
#include <string_view>

class QWidget;

namespace host {

class CQtDialogWindow;
class CQtGridWidget;

class CQtDialogDriver {
public:
    explicit CQtDialogDriver(CQtDialogWindow& window) : window_(window) {}

    // Buttons, check boxes and radios.
    bool Click(int id);
    // Picks the entry with that text from the drop-down list of a box.
    bool SelectEntry(int id, std::string_view text);
    // Ends the edit of a list or number cell with the text.
    bool EditCell(int gridId, int row, int column, std::string_view text);
    bool ToggleCheckCell(int gridId, int row, int column);
    bool ClickHeader(int gridId, int column);

private:
    QWidget* Usable(int id);
    CQtGridWidget* UsableGrid(int id);

    CQtDialogWindow& window_;
};

} // namespace host
