#pragma once
// The rule every curve name we write meets, whether it is a result name or a rename: a LAS
// mnemonic that reads back as written, at most 14 bytes in GBK (7 Chinese characters).
#include <cstddef>
#include <string_view>

namespace host {

// Counted in GBK bytes: an ASCII character counts 1, a Chinese character 2.
inline constexpr std::size_t kCurveNameMaxBytes = 14;

enum class CurveNameFault {
    None,
    Length,     // empty, or longer than kCurveNameMaxBytes
    Characters, // a LAS file could not hold it as a curve mnemonic that reads back the same
};

// The checks of a name whose surrounding white space is already removed.
CurveNameFault CheckCurveNameRule(std::string_view name);

} // namespace host
