// libFuzzer target: any bytes as a LAS file of the project folder.
#include "fuzz/ParserChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return AbortOnProblem("LAS", CheckLasInput({reinterpret_cast<const char*>(data), size}));
}
