#pragma once
// Loading and unloading the module: its dialog templates join the host's resource chain
// on start and leave it on stop. Nothing else happens at either time.
#include <string_view>

namespace host {
class CResourceChain;
} // namespace host

// The name the module's templates are registered under.
inline constexpr std::string_view kModuleName = "curvestd";

// False when the module is already started on that chain.
bool StartCurveStdModule(host::CResourceChain& chain);
// False when the module was not started on that chain.
bool StopCurveStdModule(host::CResourceChain& chain);
