/*
 * Serialises integers, doubles and text into little-endian bytes and frames them as BIFF records.
 * RecordData gathers the fields of one record through chained calls, and BiffStream puts an id and
 * a length in front of that data. Since records lie end to end, a position taken from Size() stays
 * valid and can be overwritten later with PatchU32.
 */
#include "host/xls/BiffStream.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <stdexcept>

namespace host {

RecordData& RecordData::U8(std::uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

RecordData& RecordData::U16(std::uint16_t value)
{
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
}

RecordData& RecordData::U32(std::uint32_t value)
{
    // The low word goes first, so 0x000F0100 becomes the bytes 00 01 0F 00.
    U16(static_cast<std::uint16_t>(value));
    return U16(static_cast<std::uint16_t>(value >> 16));
}

RecordData& RecordData::F64(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    U32(static_cast<std::uint32_t>(bits));
    return U32(static_cast<std::uint32_t>(bits >> 32));
}

RecordData& RecordData::Chars(std::u16string_view text, bool compressed)
{
    for (const char16_t unit : text) {
        if (compressed)
            U8(static_cast<std::uint8_t>(unit));
        else
            U16(static_cast<std::uint16_t>(unit));
    }
    return *this;
}

RecordData& RecordData::Fill(std::size_t count, std::uint8_t value)
{
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

bool FitsCompressed(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0xFF; });
}

void BiffStream::Add(std::uint16_t id, const RecordData& data)
{
    // Callers split long data themselves; a longer record would corrupt the stream.
    if (data.Size() > kMaxRecordData)
        throw std::length_error("BIFF record data longer than 8224 bytes");
    RecordData header;
    // The length counts the data alone, not these four header bytes; the check above guarantees
    // that it fits in 16 bits.
    header.U16(id).U16(static_cast<std::uint16_t>(data.Size()));
    bytes_.insert(bytes_.end(), header.Bytes().begin(), header.Bytes().end());
    bytes_.insert(bytes_.end(), data.Bytes().begin(), data.Bytes().end());
}

void BiffStream::Add(std::uint16_t id)
{
    Add(id, RecordData{});
}

void BiffStream::Append(const BiffStream& other)
{
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

void BiffStream::PatchU32(std::size_t offset, std::uint32_t value)
{
    // The four bytes must already exist. They are overwritten in place, so no other offset in the
    // stream moves.
    assert(offset + 4 <= bytes_.size());
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace host
