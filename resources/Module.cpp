/*
 * Puts the module's dialog templates on a resource chain under one name, refuses a second start,
 * and removes them by that name.
 */
#include "resources/Module.h"

#include <string>

#include "host/ui/ResourceChain.h"
#include "resources/DialogTemplates.h"

using namespace host;

bool StartCurveStdModule(CResourceChain& chain)
{
    if (chain.Contains(kModuleName))
        return false;
    return chain.Add(std::string(kModuleName), ModuleDialogTemplates());
}

bool StopCurveStdModule(CResourceChain& chain)
{
    return chain.Remove(kModuleName);
}
