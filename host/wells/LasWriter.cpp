/*
 * Composes the whole text of a LAS file in memory, either from a log alone or around the header of
 * the file it came from. FormatLas hands its arguments to a LasFormatter, whose Run first plans
 * the columns, then checks the new names, then emits the header sections and last the rows. The
 * plan is shared state: the ~C lines and the ~A columns are both driven by it, so they stay in the
 * same order. Header lines are copied as written unless the log or the new row layout makes them
 * untrue. Rows come out one line per depth, blank-separated and right-aligned, whatever layout the
 * file had.
 */
#include "host/wells/LasWriter.h"

#include "host/TextConvert.h"
#include "host/wells/LasText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace host {

using namespace las_text;

namespace {

// A step is a difference of two depths: ten significant digits show 0.1 as "0.1".
std::string StepText(double value)
{
    // Ten digits with a sign, a point and an exponent take at most 17 characters, so the buffer
    // has room to spare. 1000.3 - 1000.2 is slightly under 0.1 as a double and still comes out as
    // "0.1".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return std::string(buffer, result.ptr);
}

// The depth step when the depths are evenly spaced, else 0 (an irregular index).
double EvenStep(std::span<const double> depths)
{
    // A single depth has no step, so it gives 0 just as an irregular index does.
    if (depths.size() < 2)
        return 0.0;
    const double step = depths[1] - depths[0];
    // A millionth of the first step, taken without its sign so that depths running upward work
    // too.
    const double tolerance = 1e-6 * std::fabs(step);
    // Neighbours are compared, not distances from the start, so rounding does not add up over a
    // long log. Depths 1000, 1000.5, 1001.5 give a step of 0.5, then a difference of 1.0: off by
    // far more than 0.0000005, so the result is 0.
    for (std::size_t i = 2; i < depths.size(); ++i)
        if (std::fabs(depths[i] - depths[i - 1] - step) > tolerance)
            return 0.0;
    return step;
}

// The texts of one ~A column, formatted once, and their widest.
struct ColumnText {
    // The texts run together without separators, and ends[i] is one past the last character of
    // text i. This spares a string per value.
    std::string chars;
    std::vector<std::uint32_t> ends;
    std::size_t width = 0;

    void Add(std::string_view text)
    {
        chars += text;
        ends.push_back(static_cast<std::uint32_t>(chars.size()));
        width = std::max(width, text.size());
    }
    // Without a null the number is written as it is, even where it happens to equal the file's
    // NULL; the index column relies on this.
    void AddNumber(double value, std::optional<double> null = std::nullopt)
    {
        char buffer[kPlainNumberRoom];
        const char* end = WriteLasValue(buffer, value, null);
        Add(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    std::string_view At(std::size_t i) const
    {
        // Texts "1.5" and "20" are held as "1.520" with ends 3 and 5, so At(1) is the two
        // characters from 3. i must be below the number of texts added.
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(chars).substr(begin, ends[i] - begin);
    }
};

// Good for one Run: the plan's vectors are appended to and the output is moved out at the end. It
// keeps a pointer and references to its arguments, which must outlive it.
class LasFormatter {
public:
    LasFormatter(const LasHeader* original, const LasLogValues& log, const LasWriteOptions& options)
        : original_(original), log_(log), options_(options)
    {
        // The file's own spelling of NULL is reused, so missing values in the rows match the
        // header line that is copied.
        nullText_ = (original && original->nullValue) ? original->nullText : std::string(kDefaultLasNull);
    }

    bool Run(std::string& text, std::string& error)
    {
        // Must come first: the name check and every ~C line read what it decides. A refused name
        // returns before anything is emitted and leaves the caller's text as it was.
        PlanColumns();
        if (!CheckNewNames(error))
            return false;
        if (original_ != nullptr)
            EmitOriginalSections();
        else
            EmitNewSections();
        EmitData();
        text = std::move(out_);
        return true;
    }

private:
    // ~A columns follow ~C: the file's curves that the log still has, in file order,
    // then the log's new curves.
    void PlanColumns()
    {
        // Each log curve is placed once, so a second log curve of the same name counts as new.
        // With a file of DEPT, GR, RHOB, NPHI and a log of NPHI, GR, SP, order_ becomes 1, 0, 2,
        // the RHOB line is dropped and SP is the only new curve.
        std::vector<bool> placed(log_.curves.size(), false);
        const bool keepsCurves = original_ && original_->hasCurveSection && !original_->curves.empty();
        if (keepsCurves) {
            keptLines_.assign(original_->curves.size(), false);
            // The index is not among the log's curves, so no name match could keep its line.
            keptLines_[0] = true; // the index line
            for (std::size_t i = 1; i < original_->curves.size(); ++i) {
                for (std::size_t c = 0; c < log_.curves.size(); ++c) {
                    if (!placed[c] && log_.curves[c].name == original_->curves[i].name) {
                        placed[c] = true;
                        keptLines_[i] = true;
                        order_.push_back(c);
                        break;
                    }
                }
            }
        }
        // Without usable ~C curves in the file nothing is matched: every log curve is new and the
        // index needs a line as well.
        newIndexLine_ = !keepsCurves;
        for (std::size_t c = 0; c < log_.curves.size(); ++c) {
            if (!placed[c]) {
                order_.push_back(c);
                newCurves_.push_back(c);
            }
        }
    }

    // Only new curves are checked, because the lines of kept ones are copied. A repeated curve
    // known as GR:1 would fail the check for its colon, though its line in the file is fine.
    bool CheckNewNames(std::string& error) const
    {
        for (std::size_t c : newCurves_)
            if (!CheckCurveName(log_.curves[c].name, error))
                return false;
        return true;
    }

    void Line(std::string_view text)
    {
        out_ += text;
        out_ += options_.lineBreak;
    }

    void EmitOriginalSections()
    {
        const auto has = [&](LasSectionKind kind) {
            return std::any_of(original_->sections.begin(), original_->sections.end(),
                               [kind](const LasSection& s) { return s.kind == kind; });
        };
        const bool hasVersion = has(LasSectionKind::Version);
        const bool hasWell = has(LasSectionKind::Well);
        // New curves go into the last ~C section, after every kept definition, since their columns
        // also come last in ~A.
        std::size_t lastCurveSection = kNpos;
        for (std::size_t s = 0; s < original_->sections.size(); ++s)
            if (original_->sections[s].kind == LasSectionKind::Curve)
                lastCurveSection = s;

        bool versionDone = false;
        bool wellDone = false;
        for (std::size_t s = 0; s < original_->sections.size(); ++s) {
            const LasSection& section = original_->sections[s];
            // Lines before the first title stay at the top. A missing ~V goes before the first
            // titled section, a missing ~W before the first titled one that is not ~V.
            if (section.kind != LasSectionKind::Unknown || !section.title.empty()) {
                if (!hasVersion && !versionDone) {
                    EmitNewVersion();
                    versionDone = true;
                }
                if (!hasWell && !wellDone && section.kind != LasSectionKind::Version) {
                    EmitNewWell();
                    wellDone = true;
                }
            }
            if (!section.title.empty())
                Line(section.title);
            switch (section.kind) {
            case LasSectionKind::Version:
                EmitVersionLines(section);
                break;
            case LasSectionKind::Well:
                // Only the first ~W section may receive an added NULL item, so several such
                // sections do not get one each.
                EmitWellLines(section, !wellDone);
                wellDone = true;
                break;
            case LasSectionKind::Curve:
                EmitCurveLines(s, s == lastCurveSection);
                break;
            default:
                for (const auto& line : section.lines)
                    Line(line.text);
            }
        }
        // Reached when no section after ~V gave a place to insert ~W.
        if (!hasWell && !wellDone)
            EmitNewWell();
        if (lastCurveSection == kNpos)
            EmitNewCurves();
    }

    void EmitVersionLines(const LasSection& section)
    {
        for (const auto& line : section.lines) {
            // EmitData writes unwrapped, blank-separated rows, so WRAP and DLM have to say so or
            // the file would be read wrongly. Lines that already agree are copied unchanged, and
            // an empty value is filled in.
            const std::string_view word = LasFirstWord(line.item.value);
            if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, "WRAP") && !EqualsIgnoreCase(word, "NO"))
                Line(ReplaceValue(line.text, line.item, "NO"));
            else if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, "DLM") && !EqualsIgnoreCase(word, "SPACE"))
                Line(ReplaceValue(line.text, line.item, "SPACE"));
            else
                Line(line.text);
        }
    }

    bool HasWellItem(std::string_view mnemonic) const
    {
        for (const LasSection& section : original_->sections)
            if (section.kind == LasSectionKind::Well)
                for (const LasHeaderLine& line : section.lines)
                    if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, mnemonic))
                        return true;
        return false;
    }

    void EmitWellLines(const LasSection& section, bool first)
    {
        const std::span<const double> depths = log_.depths;
        // With no depths, or a missing one at either end, STRT, STOP and STEP keep what the file
        // says.
        const bool haveDepths = !depths.empty() && !IsMissingValue(depths.front()) && !IsMissingValue(depths.back());
        // A NULL in any ~W counts: the reader takes it from there.
        const bool hasNull = HasWellItem("NULL");
        // An added NULL follows the last item, ahead of any comments or blank lines that close the
        // section.
        std::size_t lastItem = kNpos;
        for (std::size_t l = 0; l < section.lines.size(); ++l)
            if (section.lines[l].isItem)
                lastItem = l;
        for (std::size_t l = 0; l < section.lines.size(); ++l) {
            const LasHeaderLine& line = section.lines[l];
            std::string text = line.text;
            if (line.isItem) {
                const std::string& mnemonic = line.item.mnemonic;
                // Values are compared as numbers, so "1670.0000" keeps its spelling when the depth
                // is 1670. One that does not read as a number equals no depth and is replaced.
                const auto current = ParseLasNumber(line.item.value);
                if (haveDepths && EqualsIgnoreCase(mnemonic, "STRT") && current != depths.front())
                    text = ReplaceValue(line.text, line.item, PlainNumberText(depths.front()));
                else if (haveDepths && EqualsIgnoreCase(mnemonic, "STOP") && current != depths.back())
                    text = ReplaceValue(line.text, line.item, PlainNumberText(depths.back()));
                else if (haveDepths && EqualsIgnoreCase(mnemonic, "STEP")) {
                    const double step = EvenStep(depths);
                    // The step is a difference of doubles and carries rounding, so an exact
                    // comparison would rewrite a good STEP of 0.1. The allowance is 1e-9 up to a
                    // step of 1 and grows with larger steps.
                    if (!current || std::fabs(*current - step) > 1e-9 * std::max(1.0, std::fabs(step)))
                        text = ReplaceValue(line.text, line.item, StepText(step));
                } else if (EqualsIgnoreCase(mnemonic, "NULL")) {
                    // Rewritten whole when unusable: "NULL" without a period reads as no item.
                    if (!current)
                        text = FormatItem("NULL", "", kDefaultLasNull, "NULL VALUE");
                }
            }
            Line(text);
            if (first && l == lastItem && !hasNull)
                Line(FormatItem("NULL", "", kDefaultLasNull, "NULL VALUE"));
        }
        if (first && lastItem == kNpos && !hasNull)
            Line(FormatItem("NULL", "", kDefaultLasNull, "NULL VALUE"));
    }

    void EmitCurveLines(std::size_t sectionIndex, bool last)
    {
        const LasSection& section = original_->sections[sectionIndex];
        std::size_t lastItem = kNpos;
        for (std::size_t l = 0; l < section.lines.size(); ++l)
            if (section.lines[l].isItem)
                lastItem = l;
        for (std::size_t l = 0; l < section.lines.size(); ++l) {
            if (KeepsCurveLine(sectionIndex, l))
                Line(section.lines[l].text);
            // Tested apart from the line above: the new curves belong here even when the last
            // definition itself was dropped.
            if (last && l == lastItem)
                EmitNewCurveLines();
        }
        if (last && lastItem == kNpos)
            EmitNewCurveLines();
    }

    // Every line but the definitions of curves the log no longer has.
    bool KeepsCurveLine(std::size_t section, std::size_t line) const
    {
        // Comments, blank lines and anything else that defines no curve match no entry and are
        // kept.
        for (std::size_t i = 0; i < original_->curves.size(); ++i) {
            const LasCurve& curve = original_->curves[i];
            if (curve.section == section && curve.line == line)
                return i < keptLines_.size() && keptLines_[i];
        }
        return true;
    }

    void EmitNewCurveLines()
    {
        // The index is defined by the first curve line, so it goes before the new curves.
        if (newIndexLine_)
            Line(FormatCurveLine(IndexName(), log_.indexUnit, "DEPTH"));
        for (std::size_t c : newCurves_) {
            const LasCurveValues& curve = log_.curves[c];
            Line(FormatCurveLine(curve.name, curve.unit, SafeDescription(curve.description)));
        }
    }

    std::string IndexName() const
    {
        // The name the file gives its index wins over the log's.
        if (original_ && !original_->curves.empty())
            return original_->curves.front().name;
        return log_.indexName;
    }

    void EmitNewSections()
    {
        EmitNewVersion();
        EmitNewWell();
        EmitNewCurves();
    }

    void EmitNewVersion()
    {
        Line("~Version information");
        Line(FormatItem("VERS", "", "2.0", "CWLS LOG ASCII STANDARD - VERSION 2.0"));
        Line(FormatItem("WRAP", "", "NO", "ONE LINE PER DEPTH STEP"));
    }

    void EmitNewWell()
    {
        const std::span<const double> depths = log_.depths;
        // An empty log leaves STRT, STOP and STEP blank; a single depth gives a STEP of 0.
        const bool haveDepths = !depths.empty();
        Line("~Well information");
        Line(FormatItem("STRT", log_.indexUnit, haveDepths ? PlainNumberText(depths.front()) : "", "START DEPTH"));
        Line(FormatItem("STOP", log_.indexUnit, haveDepths ? PlainNumberText(depths.back()) : "", "STOP DEPTH"));
        Line(FormatItem("STEP", log_.indexUnit, haveDepths ? StepText(EvenStep(depths)) : "", "STEP"));
        Line(FormatItem("NULL", "", kDefaultLasNull, "NULL VALUE"));
        Line(FormatItem("WELL", "", options_.wellName, "WELL"));
    }

    void EmitNewCurves()
    {
        Line("~Curve information");
        EmitNewCurveLines();
    }

    std::string DataTitle() const
    {
        if (original_ && original_->hasData) {
            // Only the first word is kept, as the rest of the title may list columns that no
            // longer fit: "~ASCII DEPT GR" becomes "~ASCII". A title such as "~ A" has a lone '~'
            // as its first word and falls back to "~A".
            const std::string word = std::string(TrimWhitespace(original_->dataTitle).substr(
                0, TrimWhitespace(original_->dataTitle).find_first_of(" \t")));
            if (word.size() >= 2 && (word[1] == 'A' || word[1] == 'a'))
                return word;
        }
        return "~A";
    }

    void EmitData()
    {
        Line(DataTitle());
        const std::size_t rows = log_.depths.size();
        // Column 0 is the index and column k + 1 holds curve order_[k]. Every column is formatted
        // before a row is written, because the padding needs the widest text.
        std::vector<ColumnText> columns(order_.size() + 1);
        // The index is written as it is, never as NULL: reading never nulls the index.
        for (double depth : log_.depths)
            columns[0].AddNumber(depth);
        const std::optional<double> null = ParseLasNumber(nullText_);
        // A NULL added here takes the values equal to it, as most readers take them anyway;
        // a file's own NULL equals no value read from it, so a value equal to it stays one.
        const bool nullAdded = !(original_ && original_->nullValue);
        for (std::size_t k = 0; k < order_.size(); ++k) {
            const std::span<const double> values = log_.curves[order_[k]].values;
            ColumnText& column = columns[k + 1];
            for (std::size_t r = 0; r < rows; ++r) {
                // A curve shorter than the index is filled up with NULL; values beyond the last
                // depth are not written.
                const double v = r < values.size() ? values[r] : kMissingValue;
                if (IsMissingValue(v) || (nullAdded && v == null))
                    column.Add(nullText_);
                else
                    column.AddNumber(v, null);
            }
        }
        // Counts one blank per column although the first has none, so the reservation slightly
        // exceeds the rows' size and the text need not grow while they are appended.
        std::size_t lineWidth = options_.lineBreak.size();
        for (const auto& column : columns)
            lineWidth += column.width + 1;
        out_.reserve(out_.size() + rows * lineWidth);
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const std::string_view text = columns[k].At(r);
                // The width is the column's longest text, so the subtraction cannot go below zero,
                // and the extra blank keeps neighbours apart. With widths 6 and 4, "1670.5" and
                // "85" are separated by three blanks.
                out_.append(columns[k].width - text.size() + (k == 0 ? 0 : 1), ' ');
                out_ += text;
            }
            out_ += options_.lineBreak;
        }
    }

    // Null when there is no file to build on.
    const LasHeader* original_;
    const LasLogValues& log_;
    const LasWriteOptions& options_;
    std::string nullText_;
    std::vector<std::size_t> order_;     // log curves in ~A order
    std::vector<std::size_t> newCurves_; // log curves without a line in the file
    std::vector<bool> keptLines_;        // per curve of the file: its line stays
    bool newIndexLine_ = true;
    std::string out_;
};

} // namespace

// On false, error holds the reason and text is untouched.
bool FormatLas(const LasHeader* original, const LasLogValues& log, const LasWriteOptions& options, std::string& text,
               std::string& error)
{
    return LasFormatter(original, log, options).Run(text, error);
}

} // namespace host
