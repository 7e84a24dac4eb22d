#pragma once
// The workbook's shared string table (SST): every distinct cell text once, referred to by
// index from the cells, followed by its lookup index (EXTSST).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/xls/BiffStream.h"

namespace host {

class SharedStringTable {
public:
    // Index of the text in the table; counts one more cell using it.
    std::uint32_t Add(std::u16string_view text);

    // Appends SST with its CONTINUE records, then EXTSST. The stream's current size is the
    // position the records get in the workbook stream, which EXTSST refers to.
    void WriteTo(BiffStream& stream) const;

private:
    std::vector<std::u16string> strings_;
    std::unordered_map<std::u16string, std::uint32_t> indexes_;
    std::uint32_t uses_ = 0;
};

} // namespace host
