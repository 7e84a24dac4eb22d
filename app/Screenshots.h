#pragma once
// Pictures of the application for the documentation: the host window over the open
// project and each method's dialog after a scripted analysis (nothing is written).
#include <QString>

class CMainWindow;
namespace host {
class CQtDialogWindow;
} // namespace host

enum class Method;

// What a user does before a screenshot: standard layer 标准层 of grade 一级 for every
// well, the first two wells as key wells and the others corrected (histogram and
// mean-variance), then the method's analysis button.
void RunScriptedAnalysis(Method method, host::CQtDialogWindow& window);

// Saves main-window.png, main-window-track.png (the track of the current well) and per
// method the dialog after its analysis, the same with 校正后 where it has it, and its log
// track view of the third row's well; false with the reason when a picture could not be made.
bool SaveScreenshots(CMainWindow& window, const QString& folder, QString& error);
