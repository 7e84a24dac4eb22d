#pragma once
// SHA-256 of bytes, as 64 lowercase hexadecimal digits.
#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view bytes);
