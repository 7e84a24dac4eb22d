#pragma once
// Building blocks of a BIFF8 stream: little-endian record data and the record sequence.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

// The data of one record, built field by field in little-endian order.
class RecordData {
public:
    RecordData& U8(std::uint8_t value);
    RecordData& U16(std::uint16_t value);
    RecordData& U32(std::uint32_t value);
    RecordData& F64(double value);
    // Characters stored one byte each (every unit at most U+00FF) or as UTF-16LE.
    RecordData& Chars(std::u16string_view text, bool compressed);
    RecordData& Fill(std::size_t count, std::uint8_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Whether every unit of the text fits in one byte (the compressed string form).
bool FitsCompressed(std::u16string_view text);

// Largest data length of one record; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

// A sequence of records: id, length, data.
class BiffStream {
public:
    void Add(std::uint16_t id, const RecordData& data);
    void Add(std::uint16_t id); // a record without data
    void Append(const BiffStream& other);
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace host
