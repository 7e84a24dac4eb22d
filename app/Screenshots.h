#pragma once
// Pictures of the application for the documentation: the host window over the open
// project and each method's dialog after a scripted analysis (nothing is written).
#include <QString>

class CMainWindow;
class CQtDialogWindow;

enum class Method;

// What a user does before a screenshot: standard layer 标准层 of grade 一级 for every
// well, the first two wells as key wells and the others corrected (histogram and
// mean-variance), then the method's analysis button.
void RunScriptedAnalysis(Method method, CQtDialogWindow& window);

// Saves main-window.png and one PNG per method into the folder; false with the reason
// when a picture could not be made.
bool SaveScreenshots(CMainWindow& window, const QString& folder, QString& error);
