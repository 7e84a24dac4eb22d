/*
 * Splits a long text between a message box's main text and its details, then runs the box modally.
 * ShowMessage builds the box without text and leaves the filling to SetMessageText.
 */
#include "host/qt/QtMessageBox.h"

#include <QAbstractButton>
#include <QStringList>

#include <string>

#include "host/text/Messages.h"

namespace host {

void SetMessageText(QMessageBox& box, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= kMessageShownLines) {
        box.setText(text);
        return;
    }
    // Ten lines show eight and leave a rest of 2, the number named in the added line.
    const qsizetype rest = lines.size() - kMessageShownLines;
    box.setText(lines.mid(0, kMessageShownLines).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                QString::fromStdString(MessageText(MessageId::AppMessageMoreLines, {std::to_string(rest)})));
    box.setDetailedText(lines.mid(kMessageShownLines).join(QLatin1Char('\n')));
    // Open from the start: the list is what the user reads.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole) {
            // Setting the detailed text has created this button; clicking it before exec() unfolds
            // the details.
            button->click();
            break;
        }
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, QString(), buttons, parent);
    SetMessageText(box, text);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace host
