#pragma once
// How drop-down boxes compare their entries, shared by every toolkit so that a sorted
// box lists the same order everywhere: ASCII letters without regard to case, other
// bytes (UTF-8 sequences included) by value.
#include "host/TextCompare.h"

#include <string_view>

namespace host {

// Alphabetical order; texts equal but for case are ordered by their bytes.
bool EntryLess(std::string_view a, std::string_view b);

} // namespace host
