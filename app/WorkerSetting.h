#pragma once
// How many wells the passes work on at once, a setting of the desktop application kept
// with the others. 0 stands for the machine's hardware threads.
#include <QString>

class QSettings;
class QWidget;

// The remembered count; 0 when none is.
int RememberedWorkerCount(const QSettings& settings);
// Makes the passes use the count and remembers it (settings may be null).
void UseWorkerCount(QSettings* settings, int count);
// Asks the user for the count; false when the question was cancelled.
bool AskWorkerCount(QWidget* parent, QSettings* settings);
