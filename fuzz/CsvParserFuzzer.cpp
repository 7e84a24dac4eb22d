// libFuzzer target: any bytes as a CSV table of the project folder.
#include "fuzz/ParserChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return AbortOnProblem("CSV", CheckCsvInput({reinterpret_cast<const char*>(data), size}));
}
