#pragma once
// The choices a dialog remembers between its runs (curve, grade, settings …), each under
// the dialog's template id and a key. A toolkit without a store remembers nothing: the
// command line always starts from a dialog's defaults.
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace host {

class IChoiceStore {
public:
    virtual ~IChoiceStore();
    virtual std::optional<std::string> Value(int dialogId, const std::string& key) const = 0;
    virtual void SetValue(int dialogId, const std::string& key, const std::string& value) = 0;
};

// Kept in memory only, for tests and for a session that saves nothing.
class CMemoryChoiceStore final : public IChoiceStore {
public:
    std::optional<std::string> Value(int dialogId, const std::string& key) const override;
    void SetValue(int dialogId, const std::string& key, const std::string& value) override;

private:
    std::map<std::pair<int, std::string>, std::string> values_;
};

} // namespace host
