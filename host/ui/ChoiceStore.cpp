/*
 * Stores values in a map under dialog id and key together, so two dialogs can use the same key
 * without clashing; setting a key again replaces its value.
 */
#include "host/ui/ChoiceStore.h"

namespace host {

IChoiceStore::~IChoiceStore() = default;

std::optional<std::string> CMemoryChoiceStore::Value(int dialogId, const std::string& key) const
{
    const auto found = values_.find({dialogId, key});
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void CMemoryChoiceStore::SetValue(int dialogId, const std::string& key, const std::string& value)
{
    values_[{dialogId, key}] = value;
}

} // namespace host
