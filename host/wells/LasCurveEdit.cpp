/*
 * Removes or renames one curve by cutting bytes out of the LAS text, so all other bytes stay as
 * they were. Both edits look the curve up in the parsed header, then change its ~C line and, where
 * the ~A title lists it, the title. A removal also cuts the curve's value from each row, using the
 * token spans of a parse of the same text. Offsets in the header and spans must therefore belong
 * to exactly the text being edited.
 */
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/LasText.h"
#include "host/wells/LasWriter.h"

#include <algorithm>

namespace host {

using namespace las_text;

namespace {

// Replaces length bytes at offset at with text; an empty text deletes them.
struct Cut {
    std::size_t at;
    std::size_t length;
    std::string text;
};

// Cuts may come in any order but must not overlap, or cut.at - from would wrap below zero. The cut
// {5, 2, "GRC"} turns "DEPT GR" into "DEPT GRC".
std::string Applied(std::string_view text, std::vector<Cut> cuts)
{
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (const Cut& cut : cuts) {
        out.append(text.substr(from, cut.at - from));
        out.append(cut.text);
        from = cut.at + cut.length;
    }
    out.append(text.substr(from));
    return out;
}

// The curve of that name (exact, else equal but for ASCII case); 0 (the index) for none.
std::size_t CurveIndex(const LasHeader& header, std::string_view name)
{
    // The exact pass runs first, so with curves "gr" and "GR" the name "GR" finds the second.
    for (std::size_t i = 1; i < header.curves.size(); ++i)
        if (header.curves[i].name == name)
            return i;
    for (std::size_t i = 1; i < header.curves.size(); ++i)
        if (EqualsIgnoreCase(header.curves[i].name, name))
            return i;
    return 0;
}

// There must be one span list per curve, since the removal indexes the spans by curve number.
bool Editable(const LasSource& source, std::string& error)
{
    if (source.header == nullptr || source.data == nullptr || source.spans == nullptr || !source.header->hasData ||
        source.spans->size() != source.header->curves.size()) {
        error = MessageText(MessageId::LasNothingToEdit);
        return false;
    }
    return true;
}

// A rename touches the header alone: the rows need not have been read.
bool HeaderEditable(const LasSource& source, std::string& error)
{
    if (source.header == nullptr || !source.header->hasData) {
        error = MessageText(MessageId::LasNothingToEdit);
        return false;
    }
    return true;
}

// The mnemonic's bytes in its ~C line: from the first non-blank to the first period.
bool MnemonicRange(std::string_view line, std::size_t& begin, std::size_t& end)
{
    begin = line.find_first_not_of(" \t");
    end = begin == kNpos ? kNpos : line.find('.', begin);
    return end != kNpos;
}

// A whitespace-separated token of the ~A title equal to the name, if the title lists curves.
std::optional<std::size_t> TitleToken(std::string_view title, std::string_view name)
{
    // The search starts at the first blank, so the "~A" word itself never matches and a found
    // token is never at offset 0.
    std::size_t at = title.find_first_of(" \t");
    while (at != kNpos) {
        const std::size_t begin = title.find_first_not_of(" \t", at);
        if (begin == kNpos)
            return std::nullopt;
        const std::size_t end = std::min(title.find_first_of(" \t", begin), title.size());
        if (title.substr(begin, end - begin) == name)
            return begin;
        at = end < title.size() ? end : kNpos;
    }
    return std::nullopt;
}

} // namespace

bool RemoveLasCurve(const LasSource& source, std::string_view name, std::string& text, std::string& error)
{
    if (!Editable(source, error))
        return false;
    const LasHeader& header = *source.header;
    const std::size_t c = CurveIndex(header, name);
    // The index and an unknown name both give 0, so the index cannot be removed. A curve without a
    // section has no header line to cut.
    if (c == 0 || header.curves[c].section == kNpos) {
        error = MessageText(MessageId::LasNoCurve, {name});
        return false;
    }
    // Wrapped steps run over several lines, so a cut from the previous value's end could swallow a
    // line break and join two lines.
    if (header.wrapped) {
        error = MessageText(MessageId::LasWrappedNoRemove);
        return false;
    }
    std::vector<Cut> cuts;
    const LasHeaderLine& line = header.sections[header.curves[c].section].lines[header.curves[c].line];
    std::size_t end = line.offset + line.text.size();
    // The line break goes with the line, be it CRLF, LF or CR, so no blank line is left; a last
    // line may have none.
    if (source.text.substr(end, 2) == "\r\n")
        end += 2;
    else if (end < source.text.size() && (source.text[end] == '\n' || source.text[end] == '\r'))
        end += 1;
    cuts.push_back({line.offset, end - line.offset, {}});
    // The mnemonic is taken from the file's own bytes because the curve lookup may ignore case
    // while TitleToken does not.
    const std::string_view mnemonic = [&] {
        std::size_t b = 0, e = 0;
        return MnemonicRange(line.text, b, e) ? std::string_view(line.text).substr(b, e - b) : std::string_view();
    }();
    if (const auto token = TitleToken(header.dataTitle, mnemonic); token && !mnemonic.empty()) {
        // The blanks before the token go too: removing GR from "~A DEPT GR RHOB" has the token at
        // 8 and the gap at 7, so 3 bytes are cut and "~A DEPT RHOB" stays.
        const std::size_t gap = header.dataTitle.find_last_not_of(" \t", *token - 1) + 1;
        cuts.push_back({header.dataTitleOffset + gap, *token + mnemonic.size() - gap, {}});
    }
    // The header's cuts, then each value with the gap (and delimiter) before it, in the
    // order of the text: written as they are found, so no row's cut is held.
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
    // The output must be a different string from the one source.text refers to, which is still
    // read below.
    text.clear();
    text.reserve(source.text.size());
    std::size_t from = 0;
    // Copies what lies between the last cut and this one, so calls must come in ascending order
    // without overlap.
    const auto cut = [&](std::size_t at, std::size_t length) {
        text.append(source.text.substr(from, at - from));
        from = at + length;
    };
    for (const Cut& header : cuts)
        cut(header.at, header.length);
    const auto& spans = *source.spans;
    for (std::size_t row = 0; row < spans[c].size(); ++row) {
        const LasTokenSpan& value = spans[c][row];
        if (!value.Present())
            continue;
        // c is at least 1, so there is a column before it. Cutting 45.2 from "100.0,45.2,2.31"
        // removes bytes 5 to 10, comma included, and leaves "100.0,2.31". If the value before is
        // absent, just the value's own bytes go.
        const LasTokenSpan& before = spans[c - 1][row];
        const std::size_t begin = before.Present() ? before.end : value.begin;
        cut(begin, value.end - begin);
    }
    text.append(source.text.substr(from));
    return true;
}

// RemoveLasCurve reads the spans of the curve and of the column before it, so no others need be
// kept: curve 3 marks columns 2 and 3. An unknown name or the index marks none.
std::vector<bool> LasRemovalSpans(const LasHeader& header, std::string_view name)
{
    std::vector<bool> columns(header.curves.size(), false);
    if (const std::size_t c = CurveIndex(header, name); c != 0) {
        columns[c - 1] = true;
        columns[c] = true;
    }
    return columns;
}

bool RenameLasCurve(const LasSource& source, std::string_view name, const std::string& newName, std::string& text,
                    std::string& error)
{
    if (!HeaderEditable(source, error) || !CheckCurveName(newName, error))
        return false;
    const LasHeader& header = *source.header;
    const std::size_t c = CurveIndex(header, name);
    if (c == 0 || header.curves[c].section == kNpos) {
        error = MessageText(MessageId::LasNoCurve, {name});
        return false;
    }
    for (std::size_t i = 0; i < header.curves.size(); ++i) {
        // The curve itself is passed over, so a rename that changes only case, "gr" to "GR", is
        // allowed; the index's name counts as taken.
        if (i != c && EqualsIgnoreCase(header.curves[i].name, newName)) {
            error = MessageText(MessageId::LasCurveExists, {header.curves[i].name});
            return false;
        }
    }
    const LasHeaderLine& line = header.sections[header.curves[c].section].lines[header.curves[c].line];
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!MnemonicRange(line.text, begin, end)) {
        error = MessageText(MessageId::LasCurveLineUnwritable, {name});
        return false;
    }
    // Just the mnemonic's bytes are replaced: renaming GR to GRC turns " GR.API" into " GRC.API",
    // and what follows shifts by one byte.
    std::vector<Cut> cuts{{line.offset + begin, end - begin, newName}};
    const std::string_view mnemonic = std::string_view(line.text).substr(begin, end - begin);
    if (const auto token = TitleToken(header.dataTitle, mnemonic))
        cuts.push_back({header.dataTitleOffset + *token, mnemonic.size(), newName});
    text = Applied(source.text, std::move(cuts));
    return true;
}

} // namespace host
