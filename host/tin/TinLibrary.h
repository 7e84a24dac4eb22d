#pragma once
// The triangulation library this build uses, for an about box.
#include <string>

std::string TinLibraryVersion();
