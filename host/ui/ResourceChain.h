#pragma once
// The host's chain of dialog resources: each loaded module adds its templates on start
// and takes them out on stop. A lookup searches the modules added last first, so a
// module may shadow a template of the host.
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/DialogTemplate.h"

namespace host {

class CResourceChain {
public:
    // False, and nothing changes, when the module is already in the chain.
    bool Add(std::string moduleName, std::vector<DialogTemplate> templates);
    // False when the module is not in the chain.
    bool Remove(std::string_view moduleName);
    bool Contains(std::string_view moduleName) const;

    // Null when no module in the chain holds the template.
    const DialogTemplate* Find(int templateId) const;

private:
    struct Module {
        std::string name;
        std::vector<DialogTemplate> templates;
    };
    std::vector<Module> modules_; // in order of addition
};

} // namespace host
