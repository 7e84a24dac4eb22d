/*
 * Keeps dialog choices as strings in QSettings; reading and writing both get their key from KeyOf,
 * so they agree on where a choice lies.
 */
#include "host/qt/QtChoiceStore.h"

#include <QDir>
#include <QSettings>
#include <QUrl>

#include "host/qt/QtControls.h"

namespace host {

// absolutePath() resolves a relative folder against the current directory once, here; symbolic
// links are left as they are.
CQtChoiceStore::CQtChoiceStore(QSettings& settings, const QString& projectFolder)
    : settings_(settings),
      // One settings key per folder: separators and other specials escaped.
      group_(QStringLiteral("projects/") +
             QString::fromLatin1(QUrl::toPercentEncoding(QDir(projectFolder).absolutePath())))
{
}

QString CQtChoiceStore::KeyOf(int dialogId, const std::string& key) const
{
    return QStringLiteral("%1/dialog%2/%3").arg(group_).arg(dialogId).arg(FromUtf8(key));
}

std::optional<std::string> CQtChoiceStore::Value(int dialogId, const std::string& key) const
{
    const QVariant value = settings_.value(KeyOf(dialogId, key));
    // A key that was never stored gives an invalid QVariant, reported as no value.
    if (!value.isValid())
        return std::nullopt;
    return ToUtf8(value.toString());
}

void CQtChoiceStore::SetValue(int dialogId, const std::string& key, const std::string& value)
{
    settings_.setValue(KeyOf(dialogId, key), FromUtf8(value));
}

} // namespace host
