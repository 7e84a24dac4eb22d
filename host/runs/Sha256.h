#pragma once
// SHA-256 of bytes, as 64 lowercase hexadecimal digits.
#include <array>
#include <string>
#include <string_view>

namespace host {

std::string Sha256Hex(std::string_view bytes);

// The two digests of a save (the file before and after) at once. The processor's SHA
// rounds wait on each other within one message, so two messages side by side take little
// more time than one; two single digests where the processor has no SHA instructions.
std::array<std::string, 2> Sha256HexOfBoth(std::string_view first, std::string_view second);

} // namespace host
