/*
 * Turns the text of a LAS file into a header description and columns of doubles. HeaderScanner
 * walks the lines up to ~A, files them under their sections, then draws the version, delimiter,
 * NULL and curve names from the stored items and notes where the data start. DataParser goes on
 * from that offset, so it must be given the header scanned from the same text; its columns follow
 * the header's curve order. Only a text that is not LAS, or a 3.0 layout beyond the supported one,
 * fails the scan; other problems become warnings with line numbers and reading continues.
 */
#include "host/wells/LasParser.h"

#include "host/TextConvert.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::size_t kNpos = std::string::npos;
// Lines with problems beyond this number are only counted, and Run reports the count in one
// closing warning.
constexpr int kMaxDataWarnings = 20;

bool IsBlank(char c)
{
    // Line breaks must not count as blanks: the data readers skip blanks after a value and then
    // test for a break to find the end of the row.
    return c == ' ' || c == '\t';
}

bool IsBlankLine(std::string_view line)
{
    // An empty line is blank too, since all_of holds for an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c) || c == '\f' || c == '\v'; });
}

std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string Trimmed(std::string_view s)
{
    return std::string(TrimWhitespace(s));
}

bool IsComment(std::string_view line)
{
    return TrimLeft(line).starts_with('#');
}

char UpperAscii(char c)
{
    // Plain arithmetic on ASCII keeps the result independent of the locale and accepts bytes above
    // 0x7F, which are returned unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text up to the first DOS end-of-file mark.
std::string_view EffectiveText(std::string_view text)
{
    const void* mark = std::memchr(text.data(), 0x1A, text.size());
    if (mark == nullptr)
        return text;
    return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(mark) - text.data()));
}

std::string DetectLineBreak(std::string_view text)
{
    // The first break decides for the whole text, even if later ones differ; a text without a
    // break gets "\n".
    const std::size_t at = text.find_first_of("\r\n");
    if (at == kNpos || text[at] == '\n')
        return "\n";
    return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

// A UTF-8-safe start of a line for messages.
std::string Excerpt(std::string_view line)
{
    line = TrimWhitespace(line);
    constexpr std::size_t kMax = 80;
    if (line.size() <= kMax)
        return std::string(line);
    // Step back over UTF-8 continuation bytes (10xxxxxx) so that no character is cut in half. With
    // a two-byte character at bytes 79 and 80, the cut moves from 80 to 79 and the character is
    // left out.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(line.substr(0, cut)) + "...";
}

// Splits text into lines ending in CRLF, LF or a bare CR.
class LineCursor {
public:
    // The line argument is the number of the line that starts at offset, so a scan can resume at
    // the data with the right numbering.
    LineCursor(std::string_view text, std::size_t offset, long line) : text_(text), pos_(offset), line_(line) {}

    // A last line without a break is still returned, while a break at the very end of the text
    // does not produce an extra empty line. The returned view excludes the break and points into
    // the text.
    bool Next(std::string_view& line, long& number)
    {
        if (pos_ >= text_.size())
            return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_;
        line = text_.substr(start, pos_ - start);
        number = line_++;
        if (pos_ < text_.size()) {
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                ++pos_;
            ++pos_;
        }
        return true;
    }

    // After Next this is the first byte of the following line, or the end of the text;
    // ReadSections takes it as the start of the data.
    std::size_t Offset() const { return pos_; }
    long LineNumber() const { return line_; }

private:
    std::string_view text_;
    std::size_t pos_;
    long line_;
};

std::optional<double> ParseWholeNumber(std::string_view token)
{
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (token.starts_with('+'))
        token.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed, so "12abc" gives nothing. from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(value) || token.empty())
        return std::nullopt;
    return value;
}

std::string_view SectionKeyword(std::string_view afterTilde);

// NotCurve and DataLike are both ignored as curves; they differ only in the wording of the
// warning.
enum class CurveLineKind { Curve, NotCurve, DataLike };

// Junk between ~C and ~A (rules of dashes, column titles, stray data) is no curve.
CurveLineKind ClassifyCurveLine(std::string_view text, const LasItem& item)
{
    // A colon alone is enough to go on: "GR : gamma ray" has no unit field but can still define a
    // curve.
    if (!item.hasPeriod && text.find(':') == std::string_view::npos)
        return CurveLineKind::NotCurve;
    // A row such as "1000.0 45.2" contains periods and would otherwise become a curve named "1000"
    // with the unit "0". Its first word is a complete number, which marks it as data.
    if (ParseWholeNumber(SectionKeyword(TrimLeft(text))))
        return CurveLineKind::DataLike;
    return CurveLineKind::Curve;
}

// ---- sections -----------------------------------------------------------------------

std::string_view SectionKeyword(std::string_view afterTilde)
{
    // A bar or bracket ends the keyword as a blank does, so "Log_Data|Log_Definition" gives
    // "Log_Data".
    std::size_t end = 0;
    while (end < afterTilde.size() && !IsBlank(afterTilde[end]) && afterTilde[end] != '|' && afterTilde[end] != '[')
        ++end;
    return afterTilde.substr(0, end);
}

// In 2.0 the letter after '~' decides; a bare '~' starts the data. Keywords with '_'
// name 3.0 data sets (~Log_Definition, ~Tops_Data ...).
LasSectionKind ClassifySection(std::string_view title)
{
    // The title must begin with '~' after its leading blanks, or substr(1) would drop a real
    // character or throw on an empty line; both callers test for it first.
    const std::string_view afterTilde = TrimLeft(title).substr(1);
    if (afterTilde.empty() || IsBlank(afterTilde.front()))
        return LasSectionKind::Data;
    const std::string_view keyword = SectionKeyword(afterTilde);
    // This test has to precede the switch, where "~Ascii_Data" would pass as ~A by its first
    // letter. Only the keyword is searched, so "~A DEPT GR_1" still starts the data.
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
    // Lines of the other sections are kept as text and are not split into items.
    return kind == LasSectionKind::Version || kind == LasSectionKind::Well || kind == LasSectionKind::Curve ||
           kind == LasSectionKind::Parameter;
}

const LasItem* FindItem(const LasHeader& header, LasSectionKind kind, std::string_view mnemonic)
{
    // The first match in file order wins, also across repeated sections of one kind. The pointer
    // refers to the header's own line and lasts only while the sections are left unchanged.
    for (const auto& section : header.sections) {
        if (section.kind != kind)
            continue;
        for (const auto& line : section.lines)
            if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, mnemonic))
                return &line.item;
    }
    return nullptr;
}

// ---- header interpretation ----------------------------------------------------------

class HeaderScanner {
public:
    // The text and the file name are held as views and must outlive the scanner.
    HeaderScanner(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
        : text_(EffectiveText(text)), fileName_(fileName), warnings_(warnings)
    {
    }

    // The order matters: ReadVersion sets the version number that decides the 3.0 check and where
    // ReadWell finds the well name, and the delimiter state that ReadCurves consults. On failure
    // the warnings gathered so far stay in the caller's list.
    LasHeaderResult Run()
    {
        LasHeaderResult result;
        header_.lineBreak = DetectLineBreak(text_);
        // The length stops before a DOS end-of-file mark; DataParser cuts its text to it, so
        // nothing after the mark is read as data.
        header_.textLength = text_.size();
        if (!ReadSections(result.error))
            return result;
        ReadVersion();
        if (header_.versionNumber >= 3.0 && !IsLaidOutLike2(result.error))
            return result;
        ReadWell();
        ReadCurves();
        if (!header_.hasData)
            Warn(lastLine_, "no ~A section: the curves have no samples");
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
                // Scanning stops at the first ~A, whose offset and line number are those of the
                // line after the title. The title itself is kept apart from the sections.
                if (kind == LasSectionKind::Data) {
                    header_.hasData = true;
                    header_.dataTitle = std::string(line);
                    header_.dataTitleLine = number;
                    header_.dataOffset = cursor.Offset();
                    header_.dataLine = cursor.LineNumber();
                    return true;
                }
                header_.sections.push_back({kind, number, std::string(line), {}});
                continue;
            }
            if (header_.sections.empty()) {
                // Anything but blanks and comments ahead of the first title means the text is not
                // LAS.
                if (!IsBlankLine(line) && !IsComment(line)) {
                    error = "not a LAS file: line " + std::to_string(number) + " is not a section title: \"" +
                            Excerpt(line) + "\"";
                    return false;
                }
                // Comments before the first section stay with the file.
                header_.sections.push_back({LasSectionKind::Unknown, number, std::string(), {}});
            }
            AddLine(header_.sections.back(), line, number);
        }
        // A text of only blanks and comments has just the untitled section made above, and an
        // empty text has none; both are refused here.
        if (header_.sections.empty() || std::none_of(header_.sections.begin(), header_.sections.end(),
                                                     [](const LasSection& s) { return !s.title.empty(); })) {
            error = "not a LAS file: no \"~\" section";
            return false;
        }
        return true;
    }

    // The raw text is kept beside the parsed item, and the item's valueBegin and valueEnd are
    // offsets into that same text.
    static void AddLine(LasSection& section, std::string_view text, long number)
    {
        LasHeaderLine line;
        line.line = number;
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
            // Only the start of the value has to be a number, so "1.2 something" reads as 1.2.
            // Without a VERS item the version number keeps its initial value.
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
            if (ec == std::errc() && std::isfinite(number))
                header_.versionNumber = number;
            else
                Warn(LineOf(*vers), "VERS \"" + vers->value + "\" is not a version number; read as 2.0");
        }
        // Only YES as the first word, in either case, marks the data as wrapped; text after it
        // does not matter.
        if (const LasItem* wrap = FindItem(header_, LasSectionKind::Version, "WRAP"))
            header_.wrapped = EqualsIgnoreCase(LasFirstWord(wrap->value), "YES");
        if (const LasItem* dlm = FindItem(header_, LasSectionKind::Version, "DLM")) {
            const std::string_view word = LasFirstWord(dlm->value);
            if (EqualsIgnoreCase(word, "TAB"))
                header_.delimiter = LasDelimiter::Tab;
            else if (EqualsIgnoreCase(word, "COMMA"))
                header_.delimiter = LasDelimiter::Comma;
            else if (!EqualsIgnoreCase(word, "SPACE") && !word.empty())
                Warn(LineOf(*dlm), "unknown DLM \"" + dlm->value + "\"; values read as separated by spaces");
            // Any DLM item counts as a declaration, even SPACE, an empty value or an unknown word.
            // ReadCurves then no longer guesses commas from the data.
            delimiterDeclared_ = true;
        }
    }

    // LAS 3.0 is taken only when it is written like 2.0: the usual sections and one ~A, last.
    bool IsLaidOutLike2(std::string& error)
    {
        // Comments before the first section sit in an Unknown section with an empty title, which
        // must not cause a refusal.
        for (const auto& section : header_.sections) {
            if (section.kind == LasSectionKind::Unknown && !section.title.empty())
                return Refuse3(section.title, section.line, error);
        }
        if (!header_.hasData)
            return true;
        // The header scan stopped at the first ~A, so the data lines are walked here in search of
        // a second title. Only files of version 3.0 and above pay for this.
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
        error = "LAS 3.0 with data sections beyond one ~A is not supported (line " + std::to_string(line) + ": \"" +
                Excerpt(title) + "\")";
        return false;
    }

    void ReadWell()
    {
        const bool version1 = header_.versionNumber < 2.0;
        if (const LasItem* null = FindItem(header_, LasSectionKind::Well, "NULL")) {
            header_.nullText = null->value;
            // With no usable number nullValue stays empty, and DataParser compares with NaN
            // instead, which no value equals.
            header_.nullValue = ParseWholeNumber(null->value);
            if (!header_.nullValue)
                Warn(LineOf(*null), "NULL \"" + null->value + "\" is not a number; no value is read as missing");
        }
        // LAS 1.2 puts the text of the information items after the colon.
        if (const LasItem* well = FindItem(header_, LasSectionKind::Well, "WELL"))
            header_.wellName = version1 ? well->description : well->value;
    }

    void ReadCurves()
    {
        // Runs parallel to header_.curves: entry i is the mnemonic of curve i. NameCurves depends
        // on this, so both must be extended together.
        std::vector<std::string> mnemonics;
        for (std::size_t s = 0; s < header_.sections.size(); ++s) {
            LasSection& section = header_.sections[s];
            if (section.kind != LasSectionKind::Curve)
                continue;
            header_.hasCurveSection = true;
            for (std::size_t l = 0; l < section.lines.size(); ++l) {
                LasHeaderLine& line = section.lines[l];
                if (!line.isItem)
                    continue;
                if (!IsCurveDefinition(line))
                    continue;
                LasCurve curve;
                curve.unit = line.item.unit;
                // Without a period ParseLasItem puts the text after the colon into value; for a
                // curve that text is the description, as in "GR : gamma ray".
                curve.description = line.item.hasPeriod ? line.item.description : line.item.value;
                // The section and line indexes lead from a curve back to its defining line, so
                // sections and lines must keep their order from here on.
                curve.section = s;
                curve.line = l;
                mnemonics.push_back(line.item.mnemonic);
                header_.curves.push_back(std::move(curve));
            }
        }
        // This applies only when no ~C section exists at all. A ~C without usable lines leaves no
        // curves, and the data are then ignored with a warning.
        if (!header_.hasCurveSection)
            NameUndefinedColumns(mnemonics);
        NameCurves(mnemonics);
        // The guess compares the commas with the number of curves, so it has to wait until the
        // curves are known.
        if (!delimiterDeclared_ && LooksCommaSeparated())
            header_.delimiter = LasDelimiter::Comma;
    }

    bool IsCurveDefinition(LasHeaderLine& line)
    {
        const CurveLineKind kind = ClassifyCurveLine(line.text, line.item);
        if (kind == CurveLineKind::Curve)
            return true;
        const char* what = kind == CurveLineKind::DataLike ? "a data line, not a curve definition" : "not a curve definition";
        Warn(line.line, std::string("~C: ") + what + ", ignored: \"" + Excerpt(line.text) + "\"");
        // The line stays in its section as plain text, but item lookups pass over it from now on.
        line.isItem = false;
        return false;
    }

    // Without ~C the columns of the first data line are the curves, the first the depth.
    void NameUndefinedColumns(std::vector<std::string>& mnemonics)
    {
        // No curve exists yet at this point, so a single comma in the first data line is enough to
        // count by commas. Without data lines the count is 0 and no curve is made.
        const std::size_t count = CountValues(FirstDataLine());
        if (count == 0)
            return;
        Warn(header_.dataTitleLine, "no ~C section: " + std::to_string(count) + " columns named DEPT and UNKNOWN");
        for (std::size_t i = 0; i < count; ++i) {
            // NameCurves turns the empty names into UNKNOWN: four columns become DEPT, UNKNOWN,
            // UNKNOWN:1 and UNKNOWN:2.
            mnemonics.push_back(i == 0 ? "DEPT" : "");
            header_.curves.emplace_back();
        }
    }

    // Repeats keep the first name and then count on: GR, GR:1, GR:2 ...
    void NameCurves(const std::vector<std::string>& mnemonics)
    {
        std::unordered_set<std::string> used;
        std::unordered_map<std::string, int> repeats;
        for (std::size_t i = 0; i < mnemonics.size(); ++i) {
            const std::string base = mnemonics[i].empty() ? "UNKNOWN" : mnemonics[i];
            std::string name = base;
            // A loop is needed because the file may itself use a numbered name: GR, GR:1, GR gives
            // the third curve GR:2, as GR:1 is taken. Names that differ in case count as
            // different.
            while (used.count(name) != 0)
                name = base + ":" + std::to_string(++repeats[base]);
            used.insert(name);
            header_.curves[i].name = std::move(name);
        }
    }

    std::string_view FirstDataLine() const
    {
        // An empty view means there is no data line; the counting methods then give 0.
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
        // Fields are one more than the commas between them: "1,2,3" has two commas and three
        // values.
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
            // A token is counted at its first character, so a run of several blanks does not add
            // to the count.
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
        // With two curves, "1000,5  60,2" has two tokens with commas inside them and is not taken
        // as comma separated, while "1000,60" is one token whose single comma parts both curves.
        // "1,5 2" under four curves has too few commas and stays blank separated. With no curves
        // known, any comma decides.
        const std::string_view line = TrimWhitespace(FirstDataLine());
        const auto commas = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        const std::size_t curves = header_.curves.size();
        const bool decimalCommas = curves > 1 && CountBlankSeparated(line) == curves && CommasInsideTokens(line);
        return commas > 0 && !decimalCommas && (curves == 0 || commas + 1 >= curves);
    }

    static bool CommasInsideTokens(std::string_view line)
    {
        // The tests for the first and last position come before the neighbours are read, which
        // keeps both indexes inside the line.
        for (std::size_t at = line.find(','); at != kNpos; at = line.find(',', at + 1))
            if (at == 0 || at + 1 == line.size() || IsBlank(line[at - 1]) || IsBlank(line[at + 1]))
                return false;
        return true;
    }

    long LineOf(const LasItem& item) const
    {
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
    // The last line read by ReadSections; when ~A is absent, the warning about it names this line.
    long lastLine_ = 0;
};

// ---- data ---------------------------------------------------------------------------

class DataParser {
public:
    // The header is held by reference and must outlive the parser. Run moves the columns out, so
    // one parser serves for one run.
    DataParser(std::string_view text, const LasHeader& header, std::string_view fileName,
               std::vector<ProjectWarning>& warnings)
        : header_(header), fileName_(fileName), warnings_(warnings), columns_(header.curves.size()),
          nulls_(header.curves.size(), header.nullValue.value_or(std::nan(""))),
          comma_(header.delimiter == LasDelimiter::Comma)
    {
        // Both the length and the offset are clamped to the text at hand, which keeps the pointers
        // inside it even when it is shorter than the scanned one.
        text = text.substr(0, std::min(header.textLength, text.size()));
        end_ = text.data() + text.size();
        p_ = text.data() + std::min(header.dataOffset, text.size());
        line_ = header.dataLine;
        if (!nulls_.empty())
            nulls_[0] = std::nan(""); // equal to nothing: the index is never nulled
    }

    LasData Run()
    {
        LasData data;
        data.depths = std::make_shared<std::vector<double>>();
        if (columns_.empty()) {
            if (header_.hasData && HasDataLines())
                Warn(line_, "~A has values but no curve is defined; they are ignored");
            return data;
        }
        if (header_.hasData) {
            Reserve();
            // Commas are tested before wrapping, so WRAP has no effect on comma data and each line
            // is a row there. Tab-delimited data go the blank-separated way, since IsBlank accepts
            // tabs.
            if (comma_)
                ReadCommaLines();
            else if (header_.wrapped)
                ReadWrapped();
            else
                ReadLines();
        }
        // Pushed directly rather than through Warn, which has reached its limit by now and would
        // only count this message as well.
        if (dropped_ > 0)
            warnings_.push_back({std::string(fileName_), std::nullopt,
                                 std::to_string(dropped_) + " more lines of ~A with problems are not listed"});
        *data.depths = std::move(columns_.front());
        // The first column has become the depths, so curve c of the header is found at
        // data.curves[c - 1].
        for (std::size_t c = 1; c < columns_.size(); ++c)
            data.curves.push_back(std::move(columns_[c]));
        return data;
    }

private:
    // Outside comma mode a comma stays part of the token, which lets ReadOddValue recognise a
    // decimal comma.
    bool IsValueEnd(char c) const { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (comma_ && c == ','); }

    const char* SkipBlanks(const char* p) const
    {
        while (p < end_ && IsBlank(*p))
            ++p;
        return p;
    }

    const char* LineEnd(const char* p) const
    {
        while (p < end_ && *p != '\n' && *p != '\r')
            ++p;
        return p;
    }

    // Past the line break at p, counting the line.
    const char* NextLine(const char* p)
    {
        // Expects p at a line break or at the end of the text. CR followed by LF is passed as one
        // break, so the line is counted once.
        if (p < end_) {
            if (*p == '\r' && p + 1 < end_ && p[1] == '\n')
                ++p;
            ++p;
        }
        ++line_;
        return p;
    }

    bool HasDataLines()
    {
        // NextLine moves line_ along during the search, so when a line is found the warning in Run
        // names that line.
        const char* p = p_;
        while (p < end_) {
            const char* q = SkipBlanks(p);
            if (q < end_ && *q != '\n' && *q != '\r' && *q != '#')
                return true;
            p = NextLine(LineEnd(q));
        }
        return false;
    }

    // Room for the rows the data seem to hold: the bytes over the first line's length,
    // but never more than a row of one-digit values per 2 bytes a value.
    void Reserve()
    {
        const auto bytes = static_cast<std::size_t>(end_ - p_);
        // The added 1 stands for the line break and also keeps the divisor above zero when the
        // first line is empty.
        const auto lineLength = static_cast<std::size_t>(LineEnd(p_) - p_) + 1;
        // For 1,000,000 bytes, a first line of 49 characters and 3 columns, this is min(20000,
        // 166666) + 16 = 20016 rows. The second bound matters when the first line is unusually
        // short. Run has already returned if there are no columns, so the division is defined.
        const std::size_t rows = std::min(bytes / lineLength, bytes / (2 * columns_.size())) + 16;
        for (auto& column : columns_)
            column.reserve(rows);
    }

    // Reads the value at p (not a blank); returns where it ends. A token that is no
    // number gives kMissingValue and is remembered as the line's problem.
    const char* ReadValue(const char* p, double& value)
    {
        const char* start = p + (*p == '+');
        auto [ptr, ec] = std::from_chars(start, end_, value);
        // The number must be followed by a separator or the end of the text. Anything else,
        // including overflow and "inf", goes to ReadOddValue.
        if (ec == std::errc() && (ptr == end_ || IsValueEnd(*ptr)) && std::isfinite(value))
            return ptr;
        return ReadOddValue(p, value);
    }

    // Out of line: the common case above stays small enough to inline into the loops.
    [[gnu::noinline]] const char* ReadOddValue(const char* p, double& value)
    {
        const char* tokenEnd = p;
        // A quoted text is one token even with blanks inside, so it fills a single column. If the
        // quote is not closed on its line, the token runs to the end of that line.
        if (*p == '"' || *p == '\'') {
            const char* close = p + 1;
            while (close < end_ && *close != *p && *close != '\n' && *close != '\r')
                ++close;
            tokenEnd = close < end_ && *close == *p ? close + 1 : close;
        }
        while (tokenEnd < end_ && !IsValueEnd(*tokenEnd))
            ++tokenEnd;
        const std::string_view token(p, static_cast<std::size_t>(tokenEnd - p));

        // Run-on numbers of full fixed-width fields: "7.330-19508.961" is 7.330 and -19508.961.
        const char* start = p + (*p == '+');
        // Parsing stops at the token's end, so the number cannot reach into the next value.
        auto [ptr, ec] = std::from_chars(start, tokenEnd, value);
        // Returning at the minus sign makes the caller's next ReadValue start with the second
        // number, which fills the next column. As ptr is past start, each call moves forward.
        if (ec == std::errc() && ptr < tokenEnd && *ptr == '-' && ptr > start &&
            (std::isdigit(static_cast<unsigned char>(ptr[-1])) || ptr[-1] == '.') && std::isfinite(value))
            return ptr;
        // A decimal comma: "123,420".
        if (!comma_ && std::count(token.begin(), token.end(), ',') == 1) {
            // "123,420" becomes 123.42. A token with two commas, or one like "1,234.5" that has
            // two periods after the replacement, stays non-numeric.
            std::string dotted(token);
            std::replace(dotted.begin(), dotted.end(), ',', '.');
            if (auto number = ParseWholeNumber(dotted)) {
                value = *number;
                return tokenEnd;
            }
        }
        value = kMissingValue;
        // Only the first problem of a line is kept. Reading goes on behind the token, so the
        // values after it still land in their own columns.
        if (problem_.empty())
            problem_ = "non-numeric value \"" + Excerpt(token) + "\"";
        return tokenEnd;
    }

    // The file's NULL becomes the store's marker; the index has no NULL.
    void Store(std::size_t column, double value)
    {
        // The comparison is exact but works on parsed numbers, so a NULL of -999.25 also matches
        // -999.2500 in the data.
        columns_[column].push_back(value == nulls_[column] ? kMissingValue : value);
    }

    // Missing values for the columns of a row that its line did not reach.
    void FillRow(std::size_t from)
    {
        // Does nothing when from is at or beyond the number of columns, so a caller may pass the
        // count of an overlong line.
        for (std::size_t c = from; c < columns_.size(); ++c)
            columns_[c].push_back(kMissingValue);
    }

    // Skips blank and comment lines; false at a section title or the end, which ends ~A.
    bool AtDataLine(const char*& p)
    {
        // On true, p stands at the first character of a value and line_ is the number of its line;
        // the readers rely on both.
        for (;;) {
            p = SkipBlanks(p);
            if (p >= end_)
                return false;
            const char c = *p;
            if (c == '\n' || c == '\r') {
                p = NextLine(p);
                continue;
            }
            if (c == '#') {
                p = NextLine(LineEnd(p));
                continue;
            }
            if (c == '~') {
                Warn(line_, "a section after ~A ends the data; the rest of the file is ignored: \"" +
                                Excerpt(std::string_view(p, static_cast<std::size_t>(LineEnd(p) - p))) + "\"");
                return false;
            }
            return true;
        }
    }

    void ReadLines()
    {
        const std::size_t width = columns_.size();
        const char* p = p_;
        // Each data line adds exactly one entry to every column, whatever its number of values, so
        // the columns stay equally long.
        while (AtDataLine(p)) {
            const char* lineStart = p;
            std::size_t count = 0;
            for (;;) {
                double value;
                p = ReadValue(p, value);
                // Values beyond the last curve are read to reach the end of the line and to be
                // counted, but not stored.
                if (count < width)
                    Store(count, value);
                ++count;
                p = SkipBlanks(p);
                if (p >= end_ || *p == '\n' || *p == '\r')
                    break;
            }
            if (count != width) {
                CountProblem(count);
                FillRow(count);
            }
            // Must come before NextLine, which advances line_ and would give the warning the
            // number of the following line.
            ReportLine(lineStart, p);
            p = NextLine(p);
        }
    }

    // Wrapped data: the values of one depth step run over several lines.
    void ReadWrapped()
    {
        const std::size_t width = columns_.size();
        // The count carries over line breaks: a step ends when it has a value for every curve,
        // wherever that falls in a line. With 5 curves, 12 values make two full steps and leave 2
        // for a third.
        std::size_t count = 0;
        long stepLine = line_;
        const char* p = p_;
        while (AtDataLine(p)) {
            const char* lineStart = p;
            for (;;) {
                if (count == 0)
                    stepLine = line_;
                double value;
                p = ReadValue(p, value);
                Store(count++, value);
                if (count == width)
                    count = 0;
                p = SkipBlanks(p);
                if (p >= end_ || *p == '\n' || *p == '\r')
                    break;
            }
            ReportLine(lineStart, p);
            p = NextLine(p);
        }
        // The leftover values stay as a last row, filled up with missing values so that the
        // columns remain equally long. The warning names the line where that step began, hence
        // stepLine instead of ReportLine.
        if (count > 0) {
            problem_ = "the data end inside a wrapped depth step: " + std::to_string(count) + " of " +
                       std::to_string(width) + " values";
            Warn(stepLine, problem_ + "; the rest read as missing");
            problem_.clear();
            FillRow(count);
        }
    }

    void ReadCommaLines()
    {
        const std::size_t width = columns_.size();
        const char* p = p_;
        while (AtDataLine(p)) {
            const char* lineStart = p;
            const char* lineEnd = LineEnd(p);
            std::string_view rest(p, static_cast<std::size_t>(lineEnd - p));
            std::vector<std::string_view> fields;
            // Two commas in a row give an empty field, so "1000,,5" has three fields and the
            // middle one is stored as missing. Blanks around a field are dropped.
            for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
                fields.push_back(TrimWhitespace(rest.substr(0, comma)));
            fields.push_back(TrimWhitespace(rest));
            // Only one trailing comma is forgiven: "1,2," gives two fields, while "1,2,," keeps an
            // empty third.
            if (fields.size() > 1 && fields.back().empty())
                fields.pop_back(); // a trailing comma
            for (std::size_t i = 0; i < fields.size() && i < width; ++i) {
                const auto number = ParseWholeNumber(fields[i]);
                Store(i, number.value_or(kMissingValue));
                if (!number && problem_.empty())
                    problem_ = fields[i].empty() ? "empty value" : "non-numeric value \"" + Excerpt(fields[i]) + "\"";
            }
            if (fields.size() != width) {
                CountProblem(fields.size());
                // An overlong line can have more fields than columns; the smaller number then
                // leaves nothing to fill.
                FillRow(std::min(fields.size(), width));
            }
            ReportLine(lineStart, lineEnd);
            p = NextLine(lineEnd);
        }
    }

    void CountProblem(std::size_t count)
    {
        // A bad value found earlier on the line takes precedence over the wrong count.
        if (problem_.empty())
            problem_ = std::to_string(count) + (count == 1 ? " value" : " values") + " where ~C defines " +
                       std::to_string(columns_.size()) + " curves";
    }

    void ReportLine(const char* lineStart, const char* lineEnd)
    {
        if (problem_.empty())
            return;
        Warn(line_, "~A: " + problem_ + "; read as missing: \"" +
                        Excerpt(std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart))) + "\"");
        // Clearing the text makes room for the next line's problem; otherwise the same one would
        // be reported again for each line that follows.
        problem_.clear();
    }

    void Warn(long line, std::string message)
    {
        // The limit covers the warnings of this parser alone; those from the header scan are not
        // counted.
        if (reported_ >= kMaxDataWarnings) {
            ++dropped_;
            return;
        }
        ++reported_;
        warnings_.push_back({std::string(fileName_), line, std::move(message)});
    }

    const LasHeader& header_;
    std::string_view fileName_;
    std::vector<ProjectWarning>& warnings_;
    std::vector<std::vector<double>> columns_;
    std::vector<double> nulls_; // per column: the NULL, or NaN
    bool comma_;
    const char* end_ = nullptr;
    // The start of the data. The readers advance a local copy while line_ moves for good, so the
    // line numbers hold for a single walk only.
    const char* p_ = nullptr;
    long line_ = 0;
    // The first problem of the current line, empty when there is none; ReportLine turns it into a
    // warning and clears it.
    std::string problem_;
    int reported_ = 0;
    int dropped_ = 0;
};

} // namespace

// ---- item lines ---------------------------------------------------------------------

LasItem ParseLasItem(std::string_view line)
{
    // Splits "STRT.M   1670.0 : START DEPTH" into the mnemonic STRT, the unit M, the value 1670.0
    // and the description. valueBegin and valueEnd are byte offsets into the line, here 9 and 15,
    // so the value can be located in the text as written.
    LasItem item;
    std::size_t nameStart = 0;
    while (nameStart < line.size() && IsBlank(line[nameStart]))
        ++nameStart;
    // The period is looked for only before the first colon, so those in "DRILLED :12.11.2010" do
    // not split the mnemonic.
    const std::size_t firstColon = line.find(':', nameStart);
    const std::size_t headEnd = firstColon == kNpos ? line.size() : firstColon;
    const std::string_view head = line.substr(0, headEnd);

    // ".ILM .OHMM": a leading period before the mnemonic, when another period follows.
    if (nameStart < head.size() && head[nameStart] == '.' && head.find('.', nameStart + 1) != kNpos)
        ++nameStart;
    // "I. Res..OHM-M", "COND..MS/M": a period ending the mnemonic, then the delimiter.
    // "TDEP  ..1IN" keeps the usual reading: the unit ".1IN" after a blank; so does a
    // value such as "WELL.   ../../x", set off by a run of blanks.
    std::size_t period = kNpos;
    // For "COND..MS/M" the second period, at index 5, becomes the delimiter: the mnemonic is
    // "COND." and the unit "MS/M". Starting one past the name and stopping one short of the end
    // keeps both neighbours readable.
    for (std::size_t i = nameStart + 1; i + 1 < head.size(); ++i) {
        if (IsBlank(head[i]) && IsBlank(head[i - 1]))
            break;
        const auto before = static_cast<unsigned char>(head[i - 1]);
        // Bytes from 0x80 up are parts of non-ASCII UTF-8 characters, which may also end a
        // mnemonic.
        if (head[i] == '.' && head[i + 1] == '.' && (std::isalnum(before) || before >= 0x80 || before == ']' || before == ')')) {
            period = i + 1;
            break;
        }
    }
    if (period == kNpos)
        period = head.find('.', nameStart);

    if (period == kNpos) {
        // "DRILLED  :12/11/2010": no unit field; the text after the colon is the value.
        item.hasPeriod = false;
        item.mnemonic = Trimmed(line.substr(nameStart, headEnd - nameStart));
        // Without a colon either, the whole line is the mnemonic and the value is empty, placed at
        // the end of the line.
        const std::size_t valueStart = firstColon == kNpos ? line.size() : firstColon + 1;
        const std::string_view value = TrimWhitespace(line.substr(valueStart));
        item.value = std::string(value);
        // The offset comes from where the trimmed view points in the line. An empty value has no
        // characters to point at, so it takes the position right after the colon.
        item.valueBegin = value.empty() ? valueStart : static_cast<std::size_t>(value.data() - line.data());
        item.valueEnd = item.valueBegin + value.size();
        return item;
    }

    item.mnemonic = Trimmed(line.substr(nameStart, period - nameStart));
    // The unit runs to the first blank, or to a colon followed by a blank ("hh:mm" is a unit).
    std::size_t unitEnd = period + 1;
    // This runs over the line and not just the head, because a unit such as "hh:mm" contains the
    // first colon.
    while (unitEnd < line.size() && !IsBlank(line[unitEnd])) {
        if (line[unitEnd] == ':' && (unitEnd + 1 == line.size() || IsBlank(line[unitEnd + 1])))
            break;
        ++unitEnd;
    }
    item.unit = std::string(line.substr(period + 1, unitEnd - period - 1));

    // The description starts after the first colon followed by a blank (times such as
    // 23:15 stay in the value), else after the last colon.
    std::size_t colon = kNpos;
    // The search starts at the unit's end, so a colon that ended the unit is found at once and the
    // value is empty. In "TIME.  23:15 : logged" the first colon is followed by a digit and passed
    // over, which leaves 23:15 as the value.
    for (std::size_t i = unitEnd; i < line.size(); ++i) {
        if (line[i] == ':' && (i + 1 == line.size() || IsBlank(line[i + 1]))) {
            colon = i;
            break;
        }
    }
    // "RUN. 1:first" has no colon followed by a blank, so its last one divides value and
    // description. A colon inside the unit is not used.
    if (colon == kNpos) {
        const std::size_t last = line.rfind(':');
        colon = (last != kNpos && last >= unitEnd) ? last : kNpos;
    }
    const std::size_t valueLimit = colon == kNpos ? line.size() : colon;
    const std::string_view value = TrimWhitespace(line.substr(unitEnd, valueLimit - unitEnd));
    item.value = std::string(value);
    // An empty value is placed directly after the unit, before any blanks that follow it.
    item.valueBegin = value.empty() ? unitEnd : static_cast<std::size_t>(value.data() - line.data());
    item.valueEnd = item.valueBegin + value.size();
    if (colon != kNpos)
        item.description = Trimmed(line.substr(colon + 1));
    return item;
}

std::string_view LasFirstWord(std::string_view value)
{
    // The result is a view into the argument, which must stay alive while it is used; a blank
    // value gives an empty word.
    value = TrimLeft(value);
    std::size_t end = 0;
    while (end < value.size() && !IsBlank(value[end]))
        ++end;
    return value.substr(0, end);
}

std::optional<double> ParseLasNumber(std::string_view token)
{
    // Blanks around the number are allowed here, unlike in ParseWholeNumber itself.
    return ParseWholeNumber(TrimWhitespace(token));
}

std::optional<std::string> CurveNameOf(std::string_view line)
{
    // Applies the same tests as the header scan does to a line of ~C, so both agree on what is a
    // curve. The name is the one before repeats are numbered: a second GR gives "GR" here, not
    // "GR:1".
    if (IsBlankLine(line) || IsComment(line) || TrimLeft(line).starts_with('~'))
        return std::nullopt;
    const LasItem item = ParseLasItem(line);
    if (ClassifyCurveLine(line, item) != CurveLineKind::Curve)
        return std::nullopt;
    return item.mnemonic.empty() ? std::string("UNKNOWN") : item.mnemonic;
}

LasHeaderResult ScanLasHeader(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
{
    return HeaderScanner(text, fileName, warnings).Run();
}

std::optional<std::size_t> LasHeaderExtent(std::string_view bytes)
{
    // Gives the offset just past the first data line, break included, which is as much as the
    // header scan needs to judge the columns. An empty result means the bytes do not hold that
    // line completely.
    bytes = EffectiveText(bytes);
    LineCursor cursor(bytes, 0, 1);
    std::string_view line;
    long number = 0;
    bool inData = false;
    while (cursor.Next(line, number)) {
        // Next has passed a break if the offset lies beyond the line's last character. For a line
        // of 40 characters starting at byte 100 it is 141 or 142 with a break and 140 without,
        // where the line may have been cut off.
        const bool ended = cursor.Offset() > static_cast<std::size_t>(line.data() - bytes.data()) + line.size();
        if (!inData) {
            // The title line only switches the state; blank and comment lines after it are passed
            // over until a line with values comes.
            inData = TrimLeft(line).starts_with('~') && ClassifySection(line) == LasSectionKind::Data;
            continue;
        }
        if (!IsBlankLine(line) && !IsComment(line))
            return ended ? std::optional<std::size_t>(cursor.Offset()) : std::nullopt;
    }
    return std::nullopt;
}

LasData ParseLasData(std::string_view text, const LasHeader& header, std::string_view fileName,
                     std::vector<ProjectWarning>& warnings)
{
    return DataParser(text, header, fileName, warnings).Run();
}
