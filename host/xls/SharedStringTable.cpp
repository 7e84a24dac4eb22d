#include "host/xls/SharedStringTable.h"

#include <algorithm>

#include "host/xls/Utf16.h"

namespace host {

namespace {

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
// Id and length, two bytes each; EXTSST offsets count from the record's header, not from its data.
constexpr std::size_t kRecordHeader = 4;

// Where a string begins: which record of the SST run and the offset in that record's data.
struct StringStart {
    std::size_t record = 0;
    std::size_t offset = 0;
};

// Splits the strings over SST and CONTINUE records. A string's header never parts from its
// first character; a string whose characters go on in the next record restates its encoding
// in that record's first byte; a UTF-16 surrogate pair is never split.
class SstSplitter {
public:
    // The first record arrives with its 8 bytes of counts, so the first string starts at offset 8.
    explicit SstSplitter(RecordData first) { records_.push_back(std::move(first)); }

    StringStart AddString(std::u16string_view text)
    {
        const bool compressed = FitsCompressed(text);
        const std::size_t unitBytes = compressed ? 1 : 2;
        // Two length bytes, one flag byte and the first character: a leading surrogate pair needs
        // 3 + 4 = 7 bytes.
        const std::size_t headerBytes = 3 + FirstCharacterUnits(text) * unitBytes;
        if (Room() < headerBytes)
            records_.emplace_back();
        const StringStart start{records_.size() - 1, Current().Size()};
        Current().U16(static_cast<std::uint16_t>(text.size())).U8(EncodingFlag(compressed));

        std::size_t done = 0;
        while (done < text.size()) {
            // Only whole units fit: with 5 bytes of room a UTF-16 text gets two units and one byte
            // stays unused.
            std::size_t count = std::min(Room() / unitBytes, text.size() - done);
            const bool splits = count < text.size() - done;
            // Moves the high surrogate to the next record to join its partner. The loop still
            // advances, because the header check left room for the whole first character and a
            // fresh record holds thousands of units.
            if (splits && count > 0 && !compressed && IsHighSurrogate(text[done + count - 1]))
                --count;
            Current().Chars(text.substr(done, count), compressed);
            done += count;
            if (done < text.size())
                records_.emplace_back().U8(EncodingFlag(compressed));
        }
        return start;
    }

    const std::vector<RecordData>& Records() const { return records_; }

private:
    static std::uint8_t EncodingFlag(bool compressed) { return compressed ? 0x00 : 0x01; }

    static std::size_t FirstCharacterUnits(std::u16string_view text)
    {
        if (text.empty())
            return 0;
        return (text.size() > 1 && IsHighSurrogate(text[0])) ? 2 : 1;
    }

    RecordData& Current() { return records_.back(); }
    std::size_t Room() const { return kMaxRecordData - records_.back().Size(); }

    std::vector<RecordData> records_;
};

} // namespace

std::uint32_t SharedStringTable::Add(std::u16string_view text)
{
    // Counts repeats too: adding "a", "b", "a" returns 0, 1, 0 and leaves 3 uses of 2 strings.
    ++uses_;
    const auto [it, inserted] =
        indexes_.try_emplace(std::u16string(text), static_cast<std::uint32_t>(strings_.size()));
    if (inserted)
        strings_.emplace_back(text);
    return it->second;
}

void SharedStringTable::WriteTo(BiffStream& stream) const
{
    RecordData counts;
    counts.U32(uses_).U32(static_cast<std::uint32_t>(strings_.size()));
    SstSplitter splitter(std::move(counts));

    // EXTSST points at every bucketSize-th string, at most 128 buckets.
    const std::size_t bucketSize = std::max<std::size_t>(8, (strings_.size() + 127) / 128);
    // For 2000 strings the bucket size is (2000 + 127) / 128 = 16, which gives 125 starts. An
    // empty table gives none, and EXTSST then holds just the size.
    std::vector<StringStart> bucketStarts;
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        const StringStart start = splitter.AddString(strings_[i]);
        if (i % bucketSize == 0)
            bucketStarts.push_back(start);
    }

    std::vector<std::size_t> recordPositions;
    for (std::size_t i = 0; i < splitter.Records().size(); ++i) {
        // Taken before Add, so it is the position of the record's header.
        recordPositions.push_back(stream.Size());
        stream.Add(i == 0 ? kSst : kContinue, splitter.Records()[i]);
    }

    RecordData index;
    index.U16(static_cast<std::uint16_t>(bucketSize));
    for (const StringStart& start : bucketStarts) {
        // For the first string this is 4 + 8 = 12.
        const std::size_t inRecord = kRecordHeader + start.offset;
        index.U32(static_cast<std::uint32_t>(recordPositions[start.record] + inRecord))
            .U16(static_cast<std::uint16_t>(inRecord))
            .U16(0);
    }
    stream.Add(kExtSst, index);
}

} // namespace host
