/*
 * Turns the header of a LAS file into sections, items and named curves, and finds how many leading
 * bytes that takes. The scanner first cuts the text into sections up to the data title, then reads
 * version, well and curves from the stored items, in that order, because the version decides which
 * field names the well and the delimiter affects how columns are counted. A text it cannot take
 * ends in an error; lesser oddities become warnings in the caller's list, and those added before
 * an error stay there.
 */
#include "host/text/Messages.h"
#include "host/wells/LasParser.h"
#include "host/wells/LasText.h"

#include <unordered_map>
#include <utility>
#include <unordered_set>

namespace host {

using namespace las_text;

namespace {

// In 2.0 the letter after '~' decides; a bare '~' starts the data. Keywords with '_'
// name 3.0 data sets (~Log_Definition, ~Tops_Data ...).
LasSectionKind ClassifySection(std::string_view title)
{
    // The title must hold a '~' after its leading blanks, as the callers check first: substr(1)
    // throws on an empty view.
    const std::string_view afterTilde = TrimLeft(title).substr(1);
    if (afterTilde.empty() || IsBlank(afterTilde.front()))
        return LasSectionKind::Data;
    const std::string_view keyword = SectionKeyword(afterTilde);
    // This goes before the letter test, or ~Core_Data would pass as a curve section by its C. The
    // keyword ends at the first blank, '|' or '[', so an underscore later in the title does not
    // count: "~W site_1" is still the well section.
    if (keyword.find('_') != std::string_view::npos)
        return LasSectionKind::Unknown;
    switch (UpperAscii(afterTilde.front())) {
    case 'V':
        return LasSectionKind::Version;
    case 'W':
        return LasSectionKind::Well;
    case 'C':
        return LasSectionKind::Curve;
    case 'P':
        return LasSectionKind::Parameter;
    case 'O':
        return LasSectionKind::Other;
    case 'A':
        return LasSectionKind::Data;
    default:
        return LasSectionKind::Unknown;
    }
}

bool HoldsItems(LasSectionKind kind)
{
    return kind == LasSectionKind::Version || kind == LasSectionKind::Well || kind == LasSectionKind::Curve ||
           kind == LasSectionKind::Parameter;
}

// The first match in file order wins, ASCII case aside. The result points into the header, so it
// holds only while the sections and their lines stay put; LineOf depends on that address.
const LasItem* FindItem(const LasHeader& header, LasSectionKind kind, std::string_view mnemonic)
{
    for (const auto& section : header.sections) {
        if (section.kind != kind)
            continue;
        for (const auto& line : section.lines)
            if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, mnemonic))
                return &line.item;
    }
    return nullptr;
}
// Good for one Run, which moves the header out. The text, the file name and the warning list are
// only referred to, so they must outlive the scanner; the header it returns holds its own copies
// of the lines.
class HeaderScanner {
public:
    HeaderScanner(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
        : text_(EffectiveText(text)), fileName_(fileName), warnings_(warnings)
    {
    }

    LasHeaderResult Run()
    {
        LasHeaderResult result;
        header_.lineBreak = DetectLineBreak(text_);
        header_.textLength = text_.size();
        if (!ReadSections(result.error))
            return result;
        ReadVersion();
        // Needs the number ReadVersion has just set. A refused file returns here with ok unset and
        // no header, before any well or curve is read.
        if (header_.versionNumber >= 3.0 && !IsLaidOutLike2(result.error))
            return result;
        ReadWell();
        ReadCurves();
        WarnRepeatedItems();
        // A header without data is still a good result; the warning names the last line read,
        // where the data title was still missing.
        if (!header_.hasData)
            Warn(lastLine_, MessageText(MessageId::LasNoDataSection));
        result.ok = true;
        result.header = std::move(header_);
        return result;
    }

private:
    bool ReadSections(std::string& error)
    {
        LineCursor cursor(text_, 0, 1);
        std::string_view line;
        long number = 0;
        while (cursor.Next(line, number)) {
            lastLine_ = number;
            if (TrimLeft(line).starts_with('~')) {
                const LasSectionKind kind = ClassifySection(line);
                if (kind == LasSectionKind::Data) {
                    header_.hasData = true;
                    header_.dataTitle = std::string(line);
                    header_.dataTitleLine = number;
                    header_.dataTitleOffset = OffsetOf(line);
                    // The cursor has already passed the title, so these two are where the first
                    // line after it starts and its number. Later cursors start from this pair to
                    // walk the rows with the right line numbers.
                    header_.dataOffset = cursor.Offset();
                    header_.dataLine = cursor.LineNumber();
                    return true;
                }
                header_.sections.push_back({kind, number, std::string(line), {}, OffsetOf(line)});
                continue;
            }
            // Only blank lines and comments may come before the first title. They open a section
            // with an empty title, and the tests below and in IsLaidOutLike2 tell it from a real
            // one by that.
            if (header_.sections.empty()) {
                if (!IsBlankLine(line) && !IsComment(line)) {
                    error = MessageText(MessageId::LasNotSectionTitle, {number, Excerpt(line)});
                    return false;
                }
                // Comments before the first section stay with the file.
                header_.sections.push_back({LasSectionKind::Unknown, number, std::string(), {}, OffsetOf(line)});
            }
            AddLine(header_.sections.back(), line, number, OffsetOf(line));
        }
        // Reached only when the text ended without a data title. A file of nothing but comments
        // has one section here, the untitled one, so counting sections would not be enough.
        if (header_.sections.empty() || std::none_of(header_.sections.begin(), header_.sections.end(),
                                                     [](const LasSection& s) { return !s.title.empty(); })) {
            error = MessageText(MessageId::LasNoSection);
            return false;
        }
        return true;
    }

    // Works by pointer difference, so the line must be a view into text_, never a copy.
    std::size_t OffsetOf(std::string_view line) const { return static_cast<std::size_t>(line.data() - text_.data()); }

    // Every line is stored, blanks and comments included, so an index into section.lines counts
    // the lines of the section. Only lines in sections that hold items are parsed.
    static void AddLine(LasSection& section, std::string_view text, long number, std::size_t offset)
    {
        LasHeaderLine line;
        line.line = number;
        line.offset = offset;
        line.text = std::string(text);
        line.isItem = HoldsItems(section.kind) && !IsBlankLine(text) && !IsComment(text);
        if (line.isItem)
            line.item = ParseLasItem(text);
        section.lines.push_back(std::move(line));
    }

    void ReadVersion()
    {
        if (const LasItem* vers = FindItem(header_, LasSectionKind::Version, "VERS")) {
            header_.version = vers->value;
            double number = 0.0;
            const std::string_view v = vers->value;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
            // from_chars stops at the first character it cannot use, so "2.0 x" gives 2.0. It also
            // reads "inf" and "nan", which the finite test turns away; the version number then
            // stays at its default.
            if (ec == std::errc() && std::isfinite(number))
                header_.versionNumber = number;
            else
                Warn(LineOf(*vers), MessageText(MessageId::LasBadVersion, {vers->value}));
        }
        if (const LasItem* wrap = FindItem(header_, LasSectionKind::Version, "WRAP"))
            header_.wrapped = EqualsIgnoreCase(LasFirstWord(wrap->value), "YES");
        if (const LasItem* dlm = FindItem(header_, LasSectionKind::Version, "DLM")) {
            const std::string_view word = LasFirstWord(dlm->value);
            if (EqualsIgnoreCase(word, "TAB"))
                header_.delimiter = LasDelimiter::Tab;
            else if (EqualsIgnoreCase(word, "COMMA"))
                header_.delimiter = LasDelimiter::Comma;
            else if (!EqualsIgnoreCase(word, "SPACE") && !word.empty())
                Warn(LineOf(*dlm), MessageText(MessageId::LasUnknownDelimiter, {dlm->value}));
            // Set for any DLM item, even SPACE or a word not known, so that ReadCurves does not
            // replace the file's own statement with a guess from its commas.
            delimiterDeclared_ = true;
        }
    }

    // LAS 3.0 is taken only when it is written like 2.0: the usual sections and one ~A, last.
    bool IsLaidOutLike2(std::string& error)
    {
        for (const auto& section : header_.sections) {
            if (section.kind == LasSectionKind::Unknown && !section.title.empty())
                return Refuse3(section.title, section.line, error);
        }
        if (!header_.hasData)
            return true;
        // ReadSections stopped at the first data title, so titles further down have not been seen
        // yet. This walks the rest of the text, and the answer holds only if the text is the whole
        // file.
        LineCursor cursor(text_, header_.dataOffset, header_.dataLine);
        std::string_view line;
        long number = 0;
        while (cursor.Next(line, number))
            if (TrimLeft(line).starts_with('~'))
                return Refuse3(line, number, error);
        return true;
    }

    static bool Refuse3(std::string_view title, long line, std::string& error)
    {
        error = MessageText(MessageId::LasVersion3Sections, {line, Excerpt(title)});
        return false;
    }

    void ReadWell()
    {
        const bool version1 = header_.versionNumber < 2.0;
        if (const LasItem* null = FindItem(header_, LasSectionKind::Well, "NULL")) {
            header_.nullText = null->value;
            // Left empty when the text is not a number, while nullText keeps what the file says.
            header_.nullValue = ParseWholeNumber(null->value);
            if (!header_.nullValue)
                Warn(LineOf(*null), MessageText(MessageId::LasBadNull, {null->value}));
        }
        // LAS 1.2 puts the text of the information items after the colon.
        if (const LasItem* well = FindItem(header_, LasSectionKind::Well, "WELL")) {
            header_.wellName = version1 ? well->description : well->value;
            // Files in the wild put the name in either field, whatever their version says.
            for (const std::string* name : {&well->value, &well->description})
                if (!name->empty() && (header_.wellNames.empty() || header_.wellNames.front() != *name))
                    header_.wellNames.push_back(*name);
        }
    }

    void ReadCurves()
    {
        // Runs parallel to header_.curves: each curve added gets one entry here at the same index,
        // which NameCurves relies on.
        std::vector<std::string> mnemonics;
        for (std::size_t s = 0; s < header_.sections.size(); ++s) {
            LasSection& section = header_.sections[s];
            if (section.kind != LasSectionKind::Curve)
                continue;
            // Set by the section alone, so a ~C without a usable line leaves the file with no
            // curves rather than having them named from the data.
            header_.hasCurveSection = true;
            for (std::size_t l = 0; l < section.lines.size(); ++l) {
                LasHeaderLine& line = section.lines[l];
                if (!line.isItem)
                    continue;
                if (!IsCurveDefinition(line))
                    continue;
                LasCurve curve;
                curve.unit = line.item.unit;
                // Without a period ParseLasItem puts the text after the colon in the value, and
                // for a curve that text is its description.
                curve.description = line.item.hasPeriod ? line.item.description : line.item.value;
                curve.section = s;
                curve.line = l;
                mnemonics.push_back(line.item.mnemonic);
                header_.curves.push_back(std::move(curve));
            }
        }
        if (!header_.hasCurveSection)
            NameUndefinedColumns(mnemonics);
        NameCurves(mnemonics);
        // Comes after the curves are gathered, because the guess weighs the commas of the first
        // data line against their number.
        if (!delimiterDeclared_ && LooksCommaSeparated())
            header_.delimiter = LasDelimiter::Comma;
    }

    bool IsCurveDefinition(LasHeaderLine& line)
    {
        // A row such as "1000.5  60.2" parses as an item because of its period, with the mnemonic
        // "1000"; its first word being a number gives it away.
        const CurveLineKind kind = ClassifyCurveLine(line.text, line.item);
        if (kind == CurveLineKind::Curve)
            return true;
        Warn(line.line, MessageText(kind == CurveLineKind::DataLike ? MessageId::LasCurveLineIsData : MessageId::LasCurveLineBad,
                                    {Excerpt(line.text)}));
        // The line stays in its section as text, but is no longer taken for an item.
        line.isItem = false;
        return false;
    }

    // Without ~C the columns of the first data line are the curves, the first the depth.
    void NameUndefinedColumns(std::vector<std::string>& mnemonics)
    {
        // No curves are known yet, so a single comma in the line is enough to count by commas. No
        // data line gives zero, and then no curves.
        const std::size_t count = CountValues(FirstDataLine());
        if (count == 0)
            return;
        Warn(header_.dataTitleLine, MessageText(MessageId::LasNoCurveSection, {count}));
        for (std::size_t i = 0; i < count; ++i) {
            // Empty names become UNKNOWN in NameCurves, so three values are read as DEPT, UNKNOWN
            // and UNKNOWN:1.
            mnemonics.push_back(i == 0 ? "DEPT" : "");
            header_.curves.emplace_back();
        }
    }

    // Repeats keep the first name and then count on: GR, GR:1, GR:2 ...
    void NameCurves(const std::vector<std::string>& mnemonics)
    {
        std::unordered_set<std::string> used;
        // Counts per base name: GR, RHOB, GR, RHOB become GR, RHOB, GR:1, RHOB:1. Names are
        // compared with their case, so GR and gr both stay as they are.
        std::unordered_map<std::string, int> repeats;
        for (std::size_t i = 0; i < mnemonics.size(); ++i) {
            const std::string base = mnemonics[i].empty() ? "UNKNOWN" : mnemonics[i];
            std::string name = base;
            while (used.count(name) != 0)
                name = base + ":" + std::to_string(++repeats[base]);
            used.insert(name);
            if (name != base)
                WarnRepeatedCurve(i, base, name);
            header_.curves[i].name = std::move(name);
        }
    }

    long CurveLine(std::size_t i) const
    {
        const LasCurve& curve = header_.curves[i];
        if (curve.section >= header_.sections.size() || curve.line >= header_.sections[curve.section].lines.size())
            return 0;
        return header_.sections[curve.section].lines[curve.line].line;
    }

    // A repeated mnemonic is read under a new name; the file says where both are.
    void WarnRepeatedCurve(std::size_t i, const std::string& base, const std::string& name)
    {
        const long line = CurveLine(i);
        if (line == 0)
            return; // columns without ~C are named by us, not repeated by the file
        // The first curve of a base name keeps it bare, so the search among the curves already
        // named finds that one, not a later repeat.
        long first = 0;
        for (std::size_t k = 0; k < i && first == 0; ++k)
            if (header_.curves[k].name == base)
                first = CurveLine(k);
        Warn(line, MessageText(MessageId::LasCurveRepeated, {base, first, name}));
    }

    // Items of ~W and ~P given twice: the first is the one read.
    void WarnRepeatedItems()
    {
        for (const LasSection& section : header_.sections) {
            if (section.kind != LasSectionKind::Well && section.kind != LasSectionKind::Parameter)
                continue;
            // Starts anew for each section, so the same item in two ~P sections is not reported.
            std::unordered_map<std::string, long> firstLine;
            for (const LasHeaderLine& line : section.lines) {
                if (!line.isItem || line.item.mnemonic.empty())
                    continue;
                std::string key = line.item.mnemonic;
                // Upper case makes Null and NULL one item, as FindItem sees them.
                for (char& c : key)
                    c = UpperAscii(c);
                // When the key is there already, emplace leaves it and returns the old entry, so a
                // third repeat is also reported against the line of the first.
                const auto [seen, first] = firstLine.emplace(std::move(key), line.line);
                if (!first)
                    Warn(line.line, MessageText(MessageId::LasItemRepeated, {line.item.mnemonic, seen->second}));
            }
        }
    }

    std::string_view FirstDataLine() const
    {
        if (!header_.hasData)
            return {};
        LineCursor cursor(text_, header_.dataOffset, header_.dataLine);
        std::string_view line;
        long number = 0;
        while (cursor.Next(line, number))
            if (!IsBlankLine(line) && !IsComment(line))
                return line;
        return {};
    }

    std::size_t CountValues(std::string_view line) const
    {
        // Fields between commas count even when empty: "1000,,60" is three values.
        if (header_.delimiter == LasDelimiter::Comma || LooksCommaSeparated())
            return line.empty() ? 0 : static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
        return CountBlankSeparated(line);
    }

    static std::size_t CountBlankSeparated(std::string_view line)
    {
        std::size_t count = 0;
        bool inToken = false;
        for (char c : line) {
            const bool blank = IsBlank(c);
            // Adds one where a token starts, which is a character that is not blank after a blank
            // or at the start of the line.
            count += !blank && !inToken;
            inToken = !blank;
        }
        return count;
    }

    // Files that separate by commas without saying so: the first data line has a comma
    // between every two curves. Not so when blanks already part one token per curve and
    // no comma touches a blank: "1000,5  60,2" has decimal commas.
    bool LooksCommaSeparated() const
    {
        const std::string_view line = TrimWhitespace(FirstDataLine());
        const auto commas = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        const std::size_t curves = header_.curves.size();
        // With two curves, "1000,5  60,2" has two tokens and commas only inside them, so they are
        // decimal. "1000, 60.2" also has two tokens, but its comma touches a blank, so it
        // separates. With one curve the token count proves nothing, and a comma is taken as a
        // separator.
        const bool decimalCommas = curves > 1 && CountBlankSeparated(line) == curves && CommasInsideTokens(line);
        // More commas than needed are accepted, fewer are not: one comma on a line for three
        // curves separates nothing.
        return commas > 0 && !decimalCommas && (curves == 0 || commas + 1 >= curves);
    }

    static bool CommasInsideTokens(std::string_view line)
    {
        for (std::size_t at = line.find(','); at != kNpos; at = line.find(',', at + 1))
            if (at == 0 || at + 1 == line.size() || IsBlank(line[at - 1]) || IsBlank(line[at + 1]))
                return false;
        return true;
    }

    long LineOf(const LasItem& item) const
    {
        // Finds the item by its address, so it must be the one inside header_, as FindItem returns
        // it; a copy would give 0.
        for (const auto& section : header_.sections)
            for (const auto& line : section.lines)
                if (&line.item == &item)
                    return line.line;
        return 0;
    }

    void Warn(long line, std::string message) { warnings_.push_back({std::string(fileName_), line, std::move(message)}); }

    std::string_view text_;
    std::string_view fileName_;
    std::vector<ProjectWarning>& warnings_;
    LasHeader header_;
    bool delimiterDeclared_ = false;
    long lastLine_ = 0;
};
} // namespace

LasHeaderResult ScanLasHeader(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
{
    return HeaderScanner(text, fileName, warnings).Run();
}

// Gives the offset just past the first data line, which the scan needs to count columns and guess
// the delimiter. Nothing is returned while the bytes end before that line does, and
// ReadHeaderBytes then reads a longer start of the file.
std::optional<std::size_t> LasHeaderExtent(std::string_view bytes)
{
    bytes = EffectiveText(bytes);
    LineCursor cursor(bytes, 0, 1);
    std::string_view line;
    long number = 0;
    bool inData = false;
    while (cursor.Next(line, number)) {
        // The cursor is beyond the end of the line only if it passed a line break. A line from 200
        // to 212 with the cursor at 212 may be cut short by the end of the bytes; at 213 it is
        // complete.
        const bool ended = cursor.Offset() > static_cast<std::size_t>(line.data() - bytes.data()) + line.size();
        if (!inData) {
            // A title cut after its '~' looks like a bare one and so like data, but no line
            // follows it in these bytes, and the result is still nothing.
            inData = TrimLeft(line).starts_with('~') && ClassifySection(line) == LasSectionKind::Data;
            continue;
        }
        if (!IsBlankLine(line) && !IsComment(line))
            return ended ? std::optional<std::size_t>(cursor.Offset()) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace host
