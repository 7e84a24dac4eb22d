#pragma once
// Dialog choices in the application's settings, apart for each project folder: another
// field starts from the dialogs' defaults again.
#include <QString>

#include "host/ui/ChoiceStore.h"

class QSettings;

namespace host {

class CQtChoiceStore final : public IChoiceStore {
public:
    // Settings must outlive the store.
    CQtChoiceStore(QSettings& settings, const QString& projectFolder);

    std::optional<std::string> Value(int dialogId, const std::string& key) const override;
    void SetValue(int dialogId, const std::string& key, const std::string& value) override;

private:
    QString KeyOf(int dialogId, const std::string& key) const;

    QSettings& settings_;
    QString group_;
};

} // namespace host
