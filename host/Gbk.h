#pragma once
// Length rules that the host counts in GBK bytes (a Chinese character counts 2).
#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

// Bytes the UTF-8 text takes in GBK (GB18030 for characters beyond GBK, which take 4),
// or nothing when the text is not valid UTF-8.
std::optional<std::size_t> GbkByteLength(std::string_view utf8);

} // namespace host
