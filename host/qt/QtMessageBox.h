#pragma once
// Message boxes that stay on the screen whatever their length: a text of many lines
// shows its first lines and keeps the rest in a scrolling details area, shown open.
#include <QMessageBox>
#include <QString>

namespace host {

// A message of more lines than this shows the rest as details.
inline constexpr int kMessageShownLines = 8;

// Puts the text into the box, the lines past the first kMessageShownLines in its details.
void SetMessageText(QMessageBox& box, const QString& text);

// Runs a box of the text modally over the parent; the button pressed.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace host
