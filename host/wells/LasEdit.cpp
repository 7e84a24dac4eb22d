#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/LasText.h"
#include "host/wells/LasWriter.h"

#include <algorithm>
#include <cmath>

namespace host {

using namespace las_text;

namespace {

constexpr std::size_t kMaxWrappedLine = 80;

const LasTokenSpans kNoSpans; // the one-pass edit works from the parse's row ends

// NULL values for a file that has none, in order of preference.
constexpr const char* kNullCandidates[] = {kDefaultLasNull, "-9999", "-99999", "-999999", "-9999999", "-99999999"};

bool SameValue(double a, double b)
{
    return a == b || (IsMissingValue(a) && IsMissingValue(b));
}

bool SameDepth(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

double ValueAt(std::span<const double> values, std::size_t row)
{
    return row < values.size() ? values[row] : kMissingValue;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The log curve holding each curve of the file (the index has none) and the log curves
// the file lacks; false when a curve of the file is not in the log.
bool MatchCurves(const LasHeader& header, const LasLogValues& log, std::vector<std::size_t>& fileToLog,
                 std::vector<std::size_t>& newCurves)
{
    std::vector<bool> placed(log.curves.size(), false);
    fileToLog.assign(header.curves.size(), kNpos);
    for (std::size_t i = 1; i < header.curves.size(); ++i) {
        for (std::size_t c = 0; c < log.curves.size(); ++c) {
            if (!placed[c] && log.curves[c].name == header.curves[i].name) {
                placed[c] = true;
                fileToLog[i] = c;
                break;
            }
        }
        if (fileToLog[i] == kNpos)
            return false;
    }
    newCurves.clear();
    for (std::size_t c = 0; c < log.curves.size(); ++c)
        if (!placed[c])
            newCurves.push_back(c);
    return true;
}

// One change to the file's text: `length` bytes at `at` become text [begin, end) of the
// editor's added text.
struct Splice {
    std::size_t at;
    std::size_t length;
    std::size_t begin;
    std::size_t end;
};

class LasEditor {
public:
    LasEditor(const LasSource& source, const LasLogValues& log, LasEditEcho* echo)
        : header_(*source.header), text_(source.text), data_(*source.data),
          spans_(source.spans != nullptr ? *source.spans : kNoSpans), plainRowEnds_(source.plainRowEnds),
          numbersAreTheLogs_(source.numbersAreTheLogs), log_(log),
          echo_(echo), wrapped_(RowsRunOverLines(header_))
    {
    }

    bool Run(std::string& out, std::string& error)
    {
        if (!EditHeader(error) || !EditRows(error))
            return false;
        if (wroteMissing_ && !header_.nullValue && !keepsItsNull_)
            AddNull();
        Apply(out);
        return KeepsItsLayout(out, error);
    }

    // The same edit without the spans, when it only adds curves to rows whose ends the
    // parse of this text found: the rows are written in one pass.
    LasAppendOutcome RunInOnePass(std::string& out, std::string& error, std::size_t& rowsStart)
    {
        if (wrapped_ || header_.delimiter == LasDelimiter::Comma || !header_.hasData || plainRowEnds_ == nullptr ||
            plainRowEnds_->size() != data_.depths->size())
            return LasAppendOutcome::NeedsSpans;
        if (!EditHeader(error))
            return LasAppendOutcome::Failed;
        if (newCurves_.empty())
            return LasAppendOutcome::NeedsSpans;
        const std::size_t dataStart = std::min(header_.dataOffset, text_.size());
        const auto headerBeforeRows = [&] {
            return std::all_of(splices_.begin(), splices_.end(),
                               [dataStart](const Splice& splice) { return splice.at + splice.length <= dataStart; });
        };
        if (!headerBeforeRows())
            return LasAppendOutcome::NeedsSpans;
        // The rows go straight after the edited header.
        Apply(out, dataStart);
        const std::size_t headerLength = out.size();
        if (!AppendToKnownRows(dataStart, out))
            return LasAppendOutcome::NeedsSpans;
        if (wroteMissing_ && !header_.nullValue && !keepsItsNull_) {
            // A NULL item to add: the header is made again before the same rows.
            AddNull();
            if (!headerBeforeRows())
                return LasAppendOutcome::NeedsSpans;
            const std::string rows = out.substr(headerLength);
            Apply(out, dataStart);
            rowsStart = out.size();
            out += rows;
        } else {
            rowsStart = headerLength;
        }
        return KeepsItsLayout(out, error) ? LasAppendOutcome::Written : LasAppendOutcome::Failed;
    }

private:
    // The new names checked, the NULL chosen, the ~C lines and the ~A title edited.
    bool EditHeader(std::string& error)
    {
        MatchCurves(header_, log_, fileToLog_, newCurves_);
        for (std::size_t c : newCurves_)
            if (!CheckCurveName(log_.curves[c].name, error))
                return false;
        // A reader takes a row's values in the order ~C lists the curves: after a row's
        // extra values a new one would be read as theirs.
        if (!newCurves_.empty() && data_.wideRow) {
            error = MessageText(MessageId::LasRowWiderThanCurves,
                                {data_.wideRow->line, data_.wideRow->values, header_.curves.size()});
            return false;
        }
        ChooseNull();
        nullValue_ = ParseLasNumber(nullText_);
        if (echo_ != nullptr) {
            echo_->exact = true;
            echo_->added.assign(newCurves_.size(), {});
            for (auto& column : echo_->added)
                column.reserve(data_.depths->size());
        }
        EditCurveLines();
        EditDataTitle();
        return true;
    }

    // The text from dataStart on, appended to rows, with each row's new tokens after its last
    // one, as EditRows and Apply make it, for rows whose last token's end the parse of this text found: that
    // token runs back to a blank or a line break, the gap before it back over blanks. False
    // where a value of the file's curves was changed by the log (its token needs the spans).
    bool AppendToKnownRows(std::size_t dataStart, std::string& rows)
    {
        const std::vector<std::uint32_t>& ends = *plainRowEnds_;
        const std::size_t width = header_.curves.size();
        constexpr std::size_t kTokenRoom = 12;
        rows.reserve(rows.size() + text_.size() - dataStart + ends.size() * newCurves_.size() * kTokenRoom);
        std::size_t copied = dataStart;
        for (std::size_t row = 0; row < ends.size(); ++row) {
            const std::size_t lastEnd = ends[row];
            if (lastEnd <= copied || lastEnd > text_.size())
                return false;
            std::size_t lastBegin = lastEnd;
            while (lastBegin > copied && !IsBlank(text_[lastBegin - 1]) && !IsLineBreak(text_[lastBegin - 1]))
                --lastBegin;
            std::size_t previousEnd = kNpos;
            if (width >= 2) {
                previousEnd = lastBegin;
                while (previousEnd > copied && IsBlank(text_[previousEnd - 1]))
                    --previousEnd;
            }
            if (!AddRowTokens(row, width))
                return false;
            rows.append(text_.substr(copied, lastEnd - copied));
            LayOutNewTokens(rows, lastBegin, lastEnd, previousEnd, width == 1);
            copied = lastEnd;
        }
        rows.append(text_.substr(copied));
        return true;
    }

    // The row's new tokens, when the log left the file's values of the row as they were.
    bool AddRowTokens(std::size_t row, std::size_t width)
    {
        for (std::size_t c = 1; c < width && !numbersAreTheLogs_; ++c)
            if (!SameValue(ValueAt(log_.curves[fileToLog_[c]].values, row), data_.curves[c - 1][row]))
                return false;
        tokens_.clear();
        tokenEnds_.clear();
        for (std::size_t k = 0; k < newCurves_.size(); ++k) {
            const double value = ValueAt(log_.curves[newCurves_[k]].values, row);
            AddToken(value);
            if (echo_ != nullptr && echo_->exact)
                Echo(k, value, TokenAt(tokenEnds_.size() - 1));
        }
        return true;
    }

    const LasHeaderLine& LineOf(const LasCurve& curve) const { return header_.sections[curve.section].lines[curve.line]; }
    static std::size_t EndOf(const LasHeaderLine& line) { return line.offset + line.text.size(); }

    // A file that does not say how ~A is delimited is read as its first data line looks;
    // new values can make that line look otherwise, and then no row reads as it was.
    bool KeepsItsLayout(std::string_view out, std::string& error) const
    {
        if (splices_.empty())
            return true;
        const std::optional<std::size_t> extent = LasHeaderExtent(out);
        std::vector<ProjectWarning> unused;
        const LasHeaderResult again = ScanLasHeader(extent ? out.substr(0, *extent) : out, {}, unused);
        if (again.ok && again.header.delimiter == header_.delimiter && RowsRunOverLines(again.header) == wrapped_)
            return true;
        error = MessageText(MessageId::LasEditChangesDelimiterGuess);
        return false;
    }

    // The file's own NULL, or one that no value of the file or the log equals.
    void ChooseNull()
    {
        if (header_.nullValue) {
            nullText_ = header_.nullText;
            return;
        }
        // "NULL. nan" says missing values are written nan: the line stays, and so does the rule.
        if (IsNotANumberText(header_.nullText)) {
            nullText_ = std::string(TrimWhitespace(header_.nullText));
            keepsItsNull_ = true;
            return;
        }
        const auto used = [&](double candidate) {
            const auto holds = [candidate](std::span<const double> values) {
                return std::find(values.begin(), values.end(), candidate) != values.end();
            };
            if (holds(*data_.depths))
                return true;
            for (const auto& column : data_.curves)
                if (holds(column))
                    return true;
            for (const auto& curve : log_.curves)
                if (holds(curve.values))
                    return true;
            return false;
        };
        for (const char* candidate : kNullCandidates) {
            nullText_ = candidate;
            if (!used(*ParseLasNumber(candidate)))
                return;
        }
    }

    // A ~C line laid out like the file's last one: its colon in the same column when it fits.
    std::string CurveLine(std::string_view mnemonic, std::string_view unit, std::string_view description) const
    {
        std::string field = " " + std::string(mnemonic) + "." + std::string(unit);
        const LasHeaderLine& reference = LineOf(header_.curves.back());
        const std::size_t colon = reference.text.find(':', reference.item.valueEnd);
        if (colon != kNpos && colon > field.size())
            return PadRight(std::move(field), colon) + ": " + SafeDescription(description);
        return FormatCurveLine(mnemonic, unit, SafeDescription(description));
    }

    void EditCurveLines()
    {
        for (std::size_t i = 1; i < header_.curves.size(); ++i) {
            const LasCurve& curve = header_.curves[i];
            const LasCurveValues& now = log_.curves[fileToLog_[i]];
            if (now.unit == curve.unit && now.description == curve.description)
                continue;
            const LasHeaderLine& line = LineOf(curve);
            Add(line.offset, line.text.size(), CurveLine(line.item.mnemonic, now.unit, now.description));
        }
        std::string added;
        for (std::size_t c : newCurves_) {
            const LasCurveValues& curve = log_.curves[c];
            added += header_.lineBreak + CurveLine(curve.name, curve.unit, curve.description);
        }
        if (!added.empty())
            Add(EndOf(LineOf(header_.curves.back())), 0, added);
    }

    // "~A  DEPTH  GR  SP" lists the columns: the new names go after them.
    void EditDataTitle()
    {
        if (newCurves_.empty())
            return;
        const std::string_view title = header_.dataTitle;
        const std::string_view afterTilde = TrimLeft(title).substr(1);
        const std::string_view rest = afterTilde.substr(SectionKeyword(afterTilde).size());
        std::vector<std::string_view> words;
        for (std::size_t at = 0; at < rest.size();) {
            while (at < rest.size() && IsBlank(rest[at]))
                ++at;
            std::size_t end = at;
            while (end < rest.size() && !IsBlank(rest[end]))
                ++end;
            if (end > at)
                words.push_back(rest.substr(at, end - at));
            at = end;
        }
        if (words.size() < header_.curves.size())
            return;
        const std::string_view first = words.front();
        if (!EqualsIgnoreCase(first, header_.curves.front().name) && !StartsWithIgnoreCase(first, "DEPT"))
            return;
        std::string_view gap = " ";
        if (words.size() >= 2) {
            const char* previousEnd = words[words.size() - 2].data() + words[words.size() - 2].size();
            gap = std::string_view(previousEnd, static_cast<std::size_t>(words.back().data() - previousEnd));
        }
        std::string added;
        for (std::size_t c : newCurves_)
            added += std::string(gap) + log_.curves[c].name;
        const std::size_t lastEnd = static_cast<std::size_t>(words.back().data() + words.back().size() - title.data());
        Add(header_.dataTitleOffset + lastEnd, 0, added);
    }

    std::string Token(double value)
    {
        if (IsMissingValue(value)) {
            wroteMissing_ = true;
            return nullText_;
        }
        return LasValueText(value, nullValue_);
    }

    // Formats the value after the row's other new tokens, with no text of its own.
    void AddToken(double value)
    {
        if (IsMissingValue(value)) {
            wroteMissing_ = true;
            tokens_ += nullText_;
        } else {
            char buffer[kPlainNumberRoom];
            tokens_.append(buffer, WriteLasValue(buffer, value, nullValue_));
        }
        tokenEnds_.push_back(tokens_.size());
    }

    std::string_view TokenAt(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : tokenEnds_[i - 1];
        return std::string_view(tokens_).substr(begin, tokenEnds_[i] - begin);
    }

    bool EditRows(std::string& error)
    {
        const std::size_t width = header_.curves.size();
        const std::size_t rows = data_.depths->size();
        // A splice per row, and about a dozen characters per new value.
        constexpr std::size_t kTokenRoom = 12;
        splices_.reserve(splices_.size() + rows);
        added_.reserve(added_.size() + rows * newCurves_.size() * kTokenRoom);
        for (std::size_t r = 0; r < rows; ++r) {
            std::size_t count = 0;
            while (count < width && spans_[count][r].Present())
                ++count;
            if (count == 0) {
                Inexact();
                continue;
            }
            if (count < width)
                Inexact();
            for (std::size_t c = 1; c < count; ++c) {
                const double value = ValueAt(log_.curves[fileToLog_[c]].values, r);
                // Two values run together share one token: either changed, both are written.
                if (c + 1 < count && RunsOn(spans_[c][r], spans_[c + 1][r])) {
                    const double next = ValueAt(log_.curves[fileToLog_[c + 1]].values, r);
                    if (!SameValue(value, data_.curves[c - 1][r]) || !SameValue(next, data_.curves[c][r])) {
                        Inexact();
                        ReplaceToken(spans_[c][r], Token(value) + " " + Token(next));
                    }
                    ++c;
                    continue;
                }
                if (!SameValue(value, data_.curves[c - 1][r])) {
                    Inexact();
                    ReplaceToken(spans_[c][r], Token(value));
                }
            }
            // A short row gains the values its line did not reach when a later column needs them.
            std::size_t reach = newCurves_.empty() ? count : width;
            for (std::size_t c = count; c < width && newCurves_.empty(); ++c)
                if (!IsMissingValue(ValueAt(log_.curves[fileToLog_[c]].values, r)))
                    reach = c + 1;
            tokens_.clear();
            tokenEnds_.clear();
            for (std::size_t c = count; c < reach; ++c)
                AddToken(ValueAt(log_.curves[fileToLog_[c]].values, r));
            for (std::size_t k = 0; k < newCurves_.size(); ++k) {
                const double value = ValueAt(log_.curves[newCurves_[k]].values, r);
                AddToken(value);
                if (echo_ != nullptr && echo_->exact)
                    Echo(k, value, TokenAt(tokenEnds_.size() - 1));
            }
            if (tokenEnds_.empty())
                continue;
            if (!wrapped_ && TakesInTheRestOfItsLine(spans_[count - 1][r])) {
                error = MessageText(MessageId::LasQuoteTakesInNewValues,
                                    {LineNumberAt(spans_[count - 1][r].begin), ExcerptOfLineAt(spans_[0][r].begin)});
                return false;
            }
            Append(r, count);
        }
        return true;
    }

    // The second value of a token that held two without a border between them ("7.02.3")
    // has no text of its own: its span is empty, at the token's end.
    bool RunsOn(const LasTokenSpan& first, const LasTokenSpan& second) const
    {
        return header_.delimiter != LasDelimiter::Comma && second.begin == second.end && second.begin == first.end;
    }

    // A token that opens a quote it does not close runs to the end of its line: a value
    // written after it on that line would be read as part of it.
    bool TakesInTheRestOfItsLine(const LasTokenSpan& span) const
    {
        if (header_.delimiter == LasDelimiter::Comma)
            return false; // fields end at commas, quotes or not
        const char quote = text_[span.begin];
        return (quote == '"' || quote == '\'') &&
               text_.substr(span.begin + 1, span.end - span.begin - 1).find(quote) == std::string_view::npos;
    }

    long LineNumberAt(std::size_t offset) const
    {
        long line = header_.dataLine;
        for (std::size_t at = header_.dataOffset; at < offset; ++at)
            if (text_[at] == '\n' || (text_[at] == '\r' && (at + 1 >= text_.size() || text_[at + 1] != '\n')))
                ++line;
        return line;
    }

    std::string ExcerptOfLineAt(std::size_t offset) const
    {
        std::size_t end = offset;
        while (end < text_.size() && !IsLineBreak(text_[end]))
            ++end;
        return Excerpt(text_.substr(offset, end - offset));
    }

    void Inexact()
    {
        if (echo_ != nullptr)
            echo_->exact = false;
    }

    // What a reader of the written file makes of a new curve's token: the store's missing
    // value for the NULL, else the number, which must be one the store keeps as a value.
    void Echo(std::size_t curve, double value, std::string_view token)
    {
        if (IsMissingValue(value)) {
            echo_->added[curve].push_back(kMissingValue);
            return;
        }
        const std::optional<double> read = ParseWholeNumber(token);
        if (!read || IsMissingValue(*read) || read == nullValue_) {
            Inexact();
            return;
        }
        echo_->added[curve].push_back(*read);
    }

    // The token keeps its place: padded to the old width, set apart from run-on neighbours.
    void ReplaceToken(const LasTokenSpan& span, std::string token)
    {
        const std::size_t width = span.end - span.begin;
        if (header_.delimiter != LasDelimiter::Comma && token.size() < width)
            token = PadLeft(std::move(token), width);
        const auto separated = [&](char c) { return IsBlank(c) || IsLineBreak(c) || c == ','; };
        if (span.begin > 0 && !separated(text_[span.begin - 1]))
            token.insert(0, 1, ' ');
        if (span.end < text_.size() && !separated(text_[span.end]))
            token += ' ';
        Add(span.begin, width, token);
    }

    void Append(std::size_t row, std::size_t count)
    {
        const LasTokenSpan& last = spans_[count - 1][row];
        const std::size_t previousEnd = count >= 2 ? spans_[count - 2][row].end : kNpos;
        const std::size_t begin = added_.size();
        LayOutNewTokens(added_, last.begin, last.end, previousEnd, count == 1);
        splices_.push_back({last.end, 0, begin, added_.size()});
    }

    // The row's new tokens as they go after its last one, [lastBegin, lastEnd): each laid
    // out like that last column, and in a wrapped file on lines of at most 80 characters
    // with the depth alone on the first. previousEnd is kNpos for a row of one token.
    void LayOutNewTokens(std::string& into, std::size_t lastBegin, std::size_t lastEnd, std::size_t previousEnd,
                         bool depthAlone) const
    {
        const bool hasPrevious = previousEnd != kNpos;
        const std::string_view gap = hasPrevious ? text_.substr(previousEnd, lastBegin - previousEnd) : std::string_view();
        const bool comma = header_.delimiter == LasDelimiter::Comma;
        const bool tab = !comma && (header_.delimiter == LasDelimiter::Tab || gap.find('\t') != std::string_view::npos);
        const std::size_t width = hasPrevious ? lastEnd - previousEnd : 0;

        std::size_t used = 0;
        // The depth alone on its line; nothing after a token that takes in the rest of its line.
        bool newLine = wrapped_ && (depthAlone || TakesInTheRestOfItsLine({lastBegin, lastEnd}));
        if (wrapped_) {
            std::size_t lineStart = lastEnd;
            while (lineStart > 0 && !IsLineBreak(text_[lineStart - 1]))
                --lineStart;
            std::size_t lineEnd = lastEnd;
            while (lineEnd < text_.size() && !IsLineBreak(text_[lineEnd]))
                ++lineEnd;
            used = lineEnd - lineStart;
        }
        for (std::size_t t = 0; t < tokenEnds_.size(); ++t) {
            const std::string_view token = TokenAt(t);
            std::size_t pad = 0;
            std::string_view separator = " ";
            if (comma)
                separator = gap.find(',') != std::string_view::npos ? gap : ",";
            else if (tab)
                separator = "\t";
            else if (token.size() + 1 < width)
                pad = width - token.size() - 1;
            const std::size_t length = separator.size() + pad + token.size();
            if (wrapped_ && (newLine || used + length > kMaxWrappedLine)) {
                into += header_.lineBreak;
                used = 0;
                newLine = false;
            }
            into.append(pad, ' ');
            into += separator;
            into += token;
            used += length;
        }
    }

    void AddNull()
    {
        const std::string line = FormatItem("NULL", "", nullText_, "NULL VALUE");
        const LasSection* well = nullptr;
        for (const LasSection& section : header_.sections) {
            if (section.kind != LasSectionKind::Well)
                continue;
            for (const LasHeaderLine& item : section.lines) {
                // A NULL that is no number is replaced whole: the file had no usable one.
                if (item.isItem && EqualsIgnoreCase(item.item.mnemonic, "NULL")) {
                    Add(item.offset, item.text.size(), line);
                    return;
                }
            }
            if (well == nullptr)
                well = &section;
        }
        if (well != nullptr) {
            std::size_t at = well->offset + well->title.size();
            for (const LasHeaderLine& item : well->lines)
                if (item.isItem)
                    at = EndOf(item);
            Add(at, 0, header_.lineBreak + line);
            return;
        }
        const LasSection& curves = header_.sections[header_.curves.front().section];
        Add(curves.offset, 0, "~Well Information" + header_.lineBreak + line + header_.lineBreak);
    }

    void Add(std::size_t at, std::size_t length, std::string_view text)
    {
        splices_.push_back({at, length, added_.size(), added_.size() + text.size()});
        added_ += text;
    }

    // The text up to `until` with the splices made. They come in file order but for a NULL
    // added to a ~W after ~C.
    void Apply(std::string& out, std::size_t until = std::string_view::npos)
    {
        const auto byPlace = [](const Splice& a, const Splice& b) { return a.at < b.at; };
        if (!std::is_sorted(splices_.begin(), splices_.end(), byPlace))
            std::stable_sort(splices_.begin(), splices_.end(), byPlace);
        out.clear();
        out.reserve(text_.size() + added_.size());
        std::size_t from = 0;
        for (const Splice& splice : splices_) {
            out.append(text_.substr(from, splice.at - from));
            out.append(added_, splice.begin, splice.end - splice.begin);
            from = splice.at + splice.length;
        }
        out.append(text_.substr(from, until == std::string_view::npos ? until : until - from));
    }

    const LasHeader& header_;
    std::string_view text_;
    const LasData& data_;
    const LasTokenSpans& spans_;
    const std::vector<std::uint32_t>* plainRowEnds_;
    bool numbersAreTheLogs_;
    const LasLogValues& log_;
    LasEditEcho* echo_;
    bool wrapped_; // rows run over lines
    std::vector<std::size_t> fileToLog_;
    std::vector<std::size_t> newCurves_;
    std::string nullText_;
    std::optional<double> nullValue_;
    bool keepsItsNull_ = false; // a NULL that is not a number but says how missing values are written
    bool wroteMissing_ = false;
    std::vector<Splice> splices_;
    std::string added_;
    std::string tokens_; // a row's new tokens, one after another
    std::vector<std::size_t> tokenEnds_;
};

// The file's layout and the log's depths and curves allow an edit, spans aside.
bool CanEditRowsOf(const LasSource& source, const LasLogValues& log)
{
    if (source.header == nullptr || source.data == nullptr || !source.data->depths)
        return false;
    const LasHeader& header = *source.header;
    if (!header.hasCurveSection || !header.hasData || header.curves.empty())
        return false;
    for (const LasCurve& curve : header.curves)
        if (curve.section == kNpos || curve.line == kNpos)
            return false;
    const std::vector<double>& depths = *source.data->depths;
    if (log.depths.size() != depths.size() || !std::equal(depths.begin(), depths.end(), log.depths.begin(), SameDepth))
        return false;
    std::vector<std::size_t> fileToLog;
    std::vector<std::size_t> newCurves;
    return MatchCurves(header, log, fileToLog, newCurves);
}

} // namespace

bool CanEditLas(const LasSource& source, const LasLogValues& log)
{
    return source.spans != nullptr && source.header != nullptr && !source.numbersAreTheLogs &&
           source.spans->size() == source.header->curves.size() && CanEditRowsOf(source, log);
}

bool EditLas(const LasSource& source, const LasLogValues& log, std::string& text, std::string& error,
             LasEditEcho* echo)
{
    return LasEditor(source, log, echo).Run(text, error);
}

LasAppendOutcome AppendToLas(const LasSource& source, const LasLogValues& log, std::string& text, std::string& error,
                             LasEditEcho* echo, std::size_t* rowsStart)
{
    if (!CanEditRowsOf(source, log) ||
        (!source.numbersAreTheLogs && source.data->curves.size() + 1 != source.header->curves.size()))
        return LasAppendOutcome::NeedsSpans;
    std::size_t start = std::string::npos;
    const LasAppendOutcome outcome = LasEditor(source, log, echo).RunInOnePass(text, error, start);
    if (rowsStart != nullptr && outcome == LasAppendOutcome::Written)
        *rowsStart = start;
    return outcome;
}

} // namespace host
