#pragma once
// The project's run record in the desktop window (运行记录): every run, newest first, with
// its settings, its wells and its files; and what an undo did, for the user.
#include <filesystem>
#include <string>

#include <QString>

class QTreeWidget;
class QWidget;
namespace host {
struct RunLogContents;
struct UndoReport;
} // namespace host

// One top-level item per run, newest first: id, time, kind, what it did and, once undone,
// by which run; below it the settings, the wells and the files.
void FillRunTree(QTreeWidget& tree, const std::filesystem::path& project, const host::RunLogContents& contents);

// A window over parent listing the project's runs; closed by the user.
void ShowRunRecord(QWidget& parent, const std::filesystem::path& project);

// What an undo put back and left alone, or why it did nothing.
QString UndoSummary(const host::UndoReport& report, bool done, const std::string& error);
