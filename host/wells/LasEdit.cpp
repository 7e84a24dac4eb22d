#include "host/TextConvert.h"
#include "host/wells/LasText.h"
#include "host/wells/LasWriter.h"

#include <algorithm>
#include <cmath>

using namespace las_text;

namespace {

constexpr std::size_t kMaxWrappedLine = 80;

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

// One change to the file's text: `length` bytes at `at` become `text`.
struct Splice {
    std::size_t at;
    std::size_t length;
    std::string text;
};

class LasEditor {
public:
    LasEditor(const LasSource& source, const LasLogValues& log)
        : header_(*source.header), text_(source.text), data_(*source.data), spans_(*source.spans), log_(log)
    {
    }

    bool Run(std::string& out, std::string& error)
    {
        MatchCurves(header_, log_, fileToLog_, newCurves_);
        for (std::size_t c : newCurves_)
            if (!CheckCurveName(log_.curves[c].name, error))
                return false;
        ChooseNull();
        EditCurveLines();
        EditDataTitle();
        EditRows();
        if (wroteMissing_ && !header_.nullValue)
            AddNull();
        Apply(out);
        return true;
    }

private:
    const LasHeaderLine& LineOf(const LasCurve& curve) const { return header_.sections[curve.section].lines[curve.line]; }
    static std::size_t EndOf(const LasHeaderLine& line) { return line.offset + line.text.size(); }

    // The file's own NULL, or one that no value of the file or the log equals.
    void ChooseNull()
    {
        if (header_.nullValue) {
            nullText_ = header_.nullText;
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
            splices_.push_back({line.offset, line.text.size(), CurveLine(line.item.mnemonic, now.unit, now.description)});
        }
        std::string added;
        for (std::size_t c : newCurves_) {
            const LasCurveValues& curve = log_.curves[c];
            added += header_.lineBreak + CurveLine(curve.name, curve.unit, curve.description);
        }
        if (!added.empty())
            splices_.push_back({EndOf(LineOf(header_.curves.back())), 0, std::move(added)});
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
        splices_.push_back({header_.dataTitleOffset + lastEnd, 0, std::move(added)});
    }

    std::string Token(double value)
    {
        if (IsMissingValue(value)) {
            wroteMissing_ = true;
            return nullText_;
        }
        return LasValueText(value, ParseLasNumber(nullText_));
    }

    void EditRows()
    {
        const std::size_t width = header_.curves.size();
        const std::size_t rows = data_.depths->size();
        std::vector<std::string> appended;
        for (std::size_t r = 0; r < rows; ++r) {
            std::size_t count = 0;
            while (count < width && spans_[count][r].Present())
                ++count;
            if (count == 0)
                continue;
            for (std::size_t c = 1; c < count; ++c) {
                const double value = ValueAt(log_.curves[fileToLog_[c]].values, r);
                if (!SameValue(value, data_.curves[c - 1][r]))
                    ReplaceToken(spans_[c][r], Token(value));
            }
            // A short row gains the values its line did not reach when a later column needs them.
            std::size_t reach = newCurves_.empty() ? count : width;
            for (std::size_t c = count; c < width && newCurves_.empty(); ++c)
                if (!IsMissingValue(ValueAt(log_.curves[fileToLog_[c]].values, r)))
                    reach = c + 1;
            appended.clear();
            for (std::size_t c = count; c < reach; ++c)
                appended.push_back(Token(ValueAt(log_.curves[fileToLog_[c]].values, r)));
            for (std::size_t c : newCurves_)
                appended.push_back(Token(ValueAt(log_.curves[c].values, r)));
            if (!appended.empty())
                Append(r, count, appended);
        }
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
        splices_.push_back({span.begin, width, std::move(token)});
    }

    // The fields of the new tokens, laid out like the row's last column.
    std::vector<std::string> Fields(std::size_t row, std::size_t count, const std::vector<std::string>& tokens) const
    {
        const LasTokenSpan& last = spans_[count - 1][row];
        const LasTokenSpan* previous = count >= 2 ? &spans_[count - 2][row] : nullptr;
        const std::string_view gap =
            previous ? text_.substr(previous->end, last.begin - previous->end) : std::string_view();
        std::vector<std::string> fields;
        for (const std::string& token : tokens) {
            if (header_.delimiter == LasDelimiter::Comma) {
                fields.push_back((gap.find(',') != std::string_view::npos ? std::string(gap) : ",") + token);
            } else if (header_.delimiter == LasDelimiter::Tab || gap.find('\t') != std::string_view::npos) {
                fields.push_back("\t" + token);
            } else {
                const std::size_t width = previous ? last.end - previous->end : 0;
                fields.push_back(token.size() + 1 < width ? PadLeft(token, width) : " " + token);
            }
        }
        return fields;
    }

    void Append(std::size_t row, std::size_t count, const std::vector<std::string>& tokens)
    {
        const std::vector<std::string> fields = Fields(row, count, tokens);
        const std::size_t at = spans_[count - 1][row].end;
        std::string text;
        if (!header_.wrapped) {
            for (const std::string& field : fields)
                text += field;
        } else {
            // Lines of at most 80 characters, and the depth stays alone on the first.
            std::size_t lineStart = at;
            while (lineStart > 0 && !IsLineBreak(text_[lineStart - 1]))
                --lineStart;
            std::size_t lineEnd = at;
            while (lineEnd < text_.size() && !IsLineBreak(text_[lineEnd]))
                ++lineEnd;
            std::size_t used = lineEnd - lineStart;
            bool newLine = count == 1;
            for (const std::string& field : fields) {
                if (newLine || used + field.size() > kMaxWrappedLine) {
                    text += header_.lineBreak;
                    used = 0;
                    newLine = false;
                }
                text += field;
                used += field.size();
            }
        }
        splices_.push_back({at, 0, std::move(text)});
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
                    splices_.push_back({item.offset, item.text.size(), line});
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
            splices_.push_back({at, 0, header_.lineBreak + line});
            return;
        }
        const LasSection& curves = header_.sections[header_.curves.front().section];
        splices_.push_back({curves.offset, 0, "~Well Information" + header_.lineBreak + line + header_.lineBreak});
    }

    void Apply(std::string& out) const
    {
        std::vector<const Splice*> order;
        std::size_t added = 0;
        for (const Splice& splice : splices_) {
            order.push_back(&splice);
            added += splice.text.size();
        }
        std::stable_sort(order.begin(), order.end(), [](const Splice* a, const Splice* b) { return a->at < b->at; });
        out.clear();
        out.reserve(text_.size() + added);
        std::size_t from = 0;
        for (const Splice* splice : order) {
            out.append(text_.substr(from, splice->at - from));
            out += splice->text;
            from = splice->at + splice->length;
        }
        out.append(text_.substr(from));
    }

    const LasHeader& header_;
    std::string_view text_;
    const LasData& data_;
    const LasTokenSpans& spans_;
    const LasLogValues& log_;
    std::vector<std::size_t> fileToLog_;
    std::vector<std::size_t> newCurves_;
    std::string nullText_;
    bool wroteMissing_ = false;
    std::vector<Splice> splices_;
};

} // namespace

bool CanEditLas(const LasSource& source, const LasLogValues& log)
{
    if (source.header == nullptr || source.data == nullptr || source.spans == nullptr)
        return false;
    const LasHeader& header = *source.header;
    if (!header.hasCurveSection || !header.hasData || header.curves.empty() ||
        source.spans->size() != header.curves.size())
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

bool EditLas(const LasSource& source, const LasLogValues& log, std::string& text, std::string& error)
{
    return LasEditor(source, log).Run(text, error);
}
