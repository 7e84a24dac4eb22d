#pragma once
// The triangulation library this build uses, for an about box.
#include <string>

namespace host {

std::string TinLibraryVersion();

} // namespace host
