/*
 * Stores each module's dialog templates as one entry of a vector, which Add appends to, Remove
 * erases from and Find walks from the back.
 */
#include "host/ui/ResourceChain.h"

#include <algorithm>

namespace host {

bool CResourceChain::Add(std::string moduleName, std::vector<DialogTemplate> templates)
{
    if (Contains(moduleName))
        return false;
    modules_.push_back(Module{std::move(moduleName), std::move(templates)});
    return true;
}

bool CResourceChain::Remove(std::string_view moduleName)
{
    const auto found = std::find_if(modules_.begin(), modules_.end(),
                                    [&](const Module& module) { return module.name == moduleName; });
    if (found == modules_.end())
        return false;
    modules_.erase(found);
    return true;
}

bool CResourceChain::Contains(std::string_view moduleName) const
{
    return std::any_of(modules_.begin(), modules_.end(),
                       [&](const Module& module) { return module.name == moduleName; });
}

const DialogTemplate* CResourceChain::Find(int templateId) const
{
    // The returned pointer leads into the module's own template buffer. It survives other modules
    // being added or removed, since moving a Module keeps that buffer, but dangles once its own
    // module is removed.
    for (auto module = modules_.rbegin(); module != modules_.rend(); ++module)
        for (const auto& dialog : module->templates)
            if (dialog.id == templateId)
                return &dialog;
    return nullptr;
}

} // namespace host
