#include "host/DecimalFromChars.h"
#include "host/text/Messages.h"
#include "host/wells/LasParser.h"
#include "host/wells/LasText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>

namespace host {

using namespace las_text;

namespace {

// Beyond this many warnings, Warn just counts, and Run adds one closing line with the number
// dropped.
constexpr int kMaxDataWarnings = 20;

class DataParser {
public:
    DataParser(std::string_view text, const LasHeader& header, std::string_view fileName,
               std::vector<ProjectWarning>& warnings, LasTokenSpans* spans,
               std::vector<std::uint32_t>* plainRowEnds = nullptr, const std::vector<bool>* kept = nullptr)
        : header_(header), fileName_(fileName), warnings_(warnings), spans_(spans), plainRowEnds_(plainRowEnds),
          columns_(header.curves.size()), kept_(header.curves.size(), 1),
          nulls_(header.curves.size(), header.nullValue.value_or(std::nan(""))),
          comma_(header.delimiter == LasDelimiter::Comma)
    {
        text = text.substr(0, std::min(header.textLength, text.size()));
        begin_ = text.data();
        end_ = text.data() + text.size();
        if (spans_ != nullptr)
            spans_->assign(columns_.size(), {});
        p_ = text.data() + std::min(header.dataOffset, text.size());
        line_ = header.dataLine;
        if (!nulls_.empty())
            nulls_[0] = std::nan(""); // equal to nothing: the index is never nulled
        // The spans stand for every value: a parse that gives them keeps every curve.
        if (kept != nullptr && spans_ == nullptr)
            for (std::size_t c = 1; c < kept_.size(); ++c)
                kept_[c] = c < kept->size() && (*kept)[c];
    }

    LasData Run()
    {
        LasData data;
        data.depths = std::make_shared<std::vector<double>>();
        if (columns_.empty()) {
            if (header_.hasData && HasDataLines())
                Warn(line_, MessageText(MessageId::LasDataWithoutCurves));
            return data;
        }
        if (plainRowEnds_ != nullptr)
            plainRowEnds_->clear();
        if (header_.hasData) {
            Reserve();
            if (spans_ != nullptr)
                for (std::size_t c = 0; c < columns_.size(); ++c)
                    (*spans_)[c].reserve(columns_[c].capacity());
            if (comma_ || RowsRunOverLines(header_))
                NotAllPlainRows();
            if (comma_)
                ReadCommaLines();
            else if (RowsRunOverLines(header_))
                ReadWrapped();
            else
                ReadLines();
        }
        if (reported_ > 0 || dropped_ > 0)
            NotAllPlainRows(); // a row with a warning is not one the rows' ends can stand for
        if (dropped_ > 0)
            warnings_.push_back({std::string(fileName_), std::nullopt,
                                 MessageText(MessageId::LasMoreProblemLines, {dropped_})});
        data.wideRow = wideRow_;
        *data.depths = std::move(columns_.front());
        for (std::size_t c = 1; c < columns_.size(); ++c)
            data.curves.push_back(std::move(columns_[c]));
        return data;
    }

    std::optional<LasTokenSpans> ScanSpans(const std::vector<bool>* kept)
    {
        const std::size_t width = columns_.size();
        if (width == 0 || !header_.hasData || comma_ || header_.wrapped)
            return std::nullopt;
        std::vector<char> keep(width, 1);
        if (kept != nullptr)
            for (std::size_t c = 0; c < width; ++c)
                keep[c] = c < kept->size() && (*kept)[c];
        LasTokenSpans spans(width);
        const std::size_t rows = ExpectedRows();
        for (std::size_t c = 0; c < width; ++c)
            if (keep[c])
                spans[c].reserve(rows);
        const char* p = p_;
        while (AtDataLine(p)) {
            std::size_t count = 0;
            for (;;) {
                const char* token = p;
                if (*p == '"' || *p == '\'' || count == width)
                    return std::nullopt;
                p = PlainTokenEnd(p, end_);
                if (p == nullptr)
                    return std::nullopt;
                if (keep[count])
                    spans[count].push_back(
                        {static_cast<std::size_t>(token - begin_), static_cast<std::size_t>(p - begin_)});
                ++count;
                p = SkipBlanks(p);
                if (p >= end_ || *p == '\n' || *p == '\r')
                    break;
            }
            if (count != width)
                return std::nullopt;
            p = NextLine(p);
        }
        return spans;
    }

private:
    // The end of the token at p, or null when a sign inside it could make the parse split
    // it in two ("7.330-19508.961"). Digits and points, the bulk of any row, take the short way.
    static const char* PlainTokenEnd(const char* p, const char* end)
    {
        const char* start = p;
        bool point = false; // a second one makes two values of the token ("7.020101130.188")
        for (; p < end; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9')
                continue;
            if (c == '.') {
                if (point)
                    return nullptr;
                point = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                break;
            if ((c == '-' || c == '+') && p != start && p[-1] != 'e' && p[-1] != 'E')
                return nullptr;
        }
        return p;
    }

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
        if (p < end_) {
            // CRLF is stepped over as one break, so it counts as one line.
            if (*p == '\r' && p + 1 < end_ && p[1] == '\n')
                ++p;
            ++p;
        }
        ++line_;
        return p;
    }

    bool HasDataLines()
    {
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
    std::size_t ExpectedRows() const
    {
        const auto bytes = static_cast<std::size_t>(end_ - p_);
        // The added 1 stands for the line break and keeps the divisor above zero. With 1000 bytes,
        // a first line of 19 characters and 4 columns, this gives min(1000 / 20, 1000 / 8) + 16 =
        // 66 rows.
        const auto lineLength = static_cast<std::size_t>(LineEnd(p_) - p_) + 1;
        return std::min(bytes / lineLength, bytes / (2 * columns_.size())) + 16;
    }

    void Reserve()
    {
        const std::size_t rows = ExpectedRows();
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (kept_[c])
                columns_[c].reserve(rows);
    }

    // Reads the value at p (not a blank); returns where it ends. A token that is no
    // number gives kMissingValue and is remembered as the line's problem. This is
    // ParseWholeNumber's rule, with the token's end found by from_chars itself.
    const char* ReadValue(const char* p, double& value)
    {
        // A leading plus is stepped over because from_chars does not accept one.
        const char* start = p + (*p == '+');
        auto [ptr, ec] = DecimalFromChars(start, end_, value);
        // The number must fill the whole token: "12abc" stops at 'a', which is no value end, and
        // goes on to ReadOddValue.
        if (ec == std::errc() && (ptr == end_ || IsValueEnd(*ptr)) && std::isfinite(value)) {
            if (std::fabs(value) > kMissingThreshold) [[unlikely]]
                NoteBeyondThreshold(p, ptr, value);
            return ptr;
        }
        return ReadOddValue(p, value);
    }

    // A number the store cannot hold as a value (its missing marker lies below it) reads
    // as missing; the file's NULL is missing anyway.
    [[gnu::noinline]] void NoteBeyondThreshold(const char* begin, const char* end, double value)
    {
        // The first problem on a line is the one reported; later ones do not replace it.
        if (problem_.empty() && value != header_.nullValue)
            problem_ = MessageText(MessageId::LasValueTooLarge,
                                   {Excerpt(std::string_view(begin, static_cast<std::size_t>(end - begin)))});
    }

    void NotAllPlainRows()
    {
        if (plainRowEnds_ != nullptr)
            plainRowEnds_->clear();
        plainRowEnds_ = nullptr;
    }

    // Out of line: the common case above stays small enough to inline into the loops.
    [[gnu::noinline]] const char* ReadOddValue(const char* p, double& value)
    {
        NotAllPlainRows();
        const char* tokenEnd = p;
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
        auto [ptr, ec] = std::from_chars(start, tokenEnd, value);
        if (ec == std::errc() && ptr < tokenEnd && *ptr == '-' && ptr > start &&
            (std::isdigit(static_cast<unsigned char>(ptr[-1])) || ptr[-1] == '.') && std::isfinite(value)) {
            Warn(line_, MessageText(MessageId::LasRunOnSplit, {Excerpt(token)}));
            return ptr;
        }
        // Two decimal points: two values whose border nothing tells, so both are missing.
        if (HasTwoPoints(token)) {
            Warn(line_, MessageText(MessageId::LasRunOnPoints, {Excerpt(token)}));
            value = kMissingValue;
            secondMissing_ = true;
            return tokenEnd;
        }
        // A decimal comma: "123,420".
        if (!comma_ && std::count(token.begin(), token.end(), ',') == 1) {
            std::string dotted(token);
            std::replace(dotted.begin(), dotted.end(), ',', '.');
            if (auto number = ParseWholeNumber(dotted)) {
                value = *number;
                return tokenEnd;
            }
        }
        value = kMissingValue;
        if (problem_.empty())
            problem_ = MessageText(MessageId::LasNonNumericValue, {Excerpt(token)});
        return tokenEnd;
    }

    // Digits and exactly two points, a sign before them: "7.020101130.188".
    static bool HasTwoPoints(std::string_view token)
    {
        if (!token.empty() && (token.front() == '-' || token.front() == '+'))
            token.remove_prefix(1);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        return std::count(token.begin(), token.end(), '.') == 2 && std::any_of(token.begin(), token.end(), digit) &&
               std::all_of(token.begin(), token.end(), [&](char c) { return c == '.' || digit(c); });
    }

    // The second of two values a token ran together, after the first was stored: missing,
    // at the token's end.
    [[gnu::noinline]] void StoreSecondMissing(std::size_t& count, const char* tokenEnd, bool wrapped)
    {
        secondMissing_ = false;
        if (wrapped || count < columns_.size())
            Store(count, kMissingValue, tokenEnd, tokenEnd);
        ++count;
    }

    // The file's NULL becomes the store's marker; the index has no NULL.
    void Store(std::size_t column, double value, const char* token, const char* tokenEnd)
    {
        if (kept_[column])
            columns_[column].push_back(value == nulls_[column] ? kMissingValue : value);
        if (spans_ != nullptr)
            (*spans_)[column].push_back(
                {static_cast<std::size_t>(token - begin_), static_cast<std::size_t>(tokenEnd - begin_)});
    }

    // Missing values for the columns of a row that its line did not reach.
    void FillRow(std::size_t from)
    {
        for (std::size_t c = from; c < columns_.size(); ++c) {
            if (kept_[c])
                columns_[c].push_back(kMissingValue);
            if (spans_ != nullptr)
                (*spans_)[c].emplace_back();
        }
    }

    // Skips blank and comment lines; false at a section title or the end, which ends ~A.
    bool AtDataLine(const char*& p)
    {
        for (;;) {
            // On true, p is left at the line's first non-blank character, which is what ReadValue
            // needs.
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
                Warn(line_, MessageText(MessageId::LasSectionEndsData,
                                        {Excerpt(std::string_view(p, static_cast<std::size_t>(LineEnd(p) - p)))}));
                return false;
            }
            return true;
        }
    }

    void ReadLines()
    {
        const std::size_t width = columns_.size();
        const char* p = p_;
        while (AtDataLine(p)) {
            const char* lineStart = p;
            const char* lastEnd = p;
            std::size_t count = 0;
            for (;;) {
                double value;
                const char* token = p;
                p = ReadValue(p, value);
                if (count < width)
                    Store(count, value, token, p);
                ++count;
                if (secondMissing_) [[unlikely]]
                    StoreSecondMissing(count, p, false);
                lastEnd = p;
                p = SkipBlanks(p);
                if (p >= end_ || *p == '\n' || *p == '\r')
                    break;
            }
            if (count != width) {
                CountProblem(count);
                FillRow(count);
                NotAllPlainRows();
                if (count > width && !wideRow_)
                    wideRow_ = LasWideRow{line_, count};
            }
            if (plainRowEnds_ != nullptr) {
                const auto offset = static_cast<std::size_t>(lastEnd - begin_);
                if (offset <= std::numeric_limits<std::uint32_t>::max())
                    plainRowEnds_->push_back(static_cast<std::uint32_t>(offset));
                else
                    NotAllPlainRows();
            }
            ReportLine(lineStart, p);
            p = NextLine(p);
        }
    }

    // Wrapped data: the values of one depth step run over several lines.
    void ReadWrapped()
    {
        const std::size_t width = columns_.size();
        std::size_t count = 0;
        long stepLine = line_;
        const char* p = p_;
        while (AtDataLine(p)) {
            const char* lineStart = p;
            for (;;) {
                if (count == 0)
                    stepLine = line_;
                double value;
                const char* token = p;
                p = ReadValue(p, value);
                Store(count++, value, token, p);
                if (count == width)
                    count = 0;
                if (secondMissing_) [[unlikely]] {
                    StoreSecondMissing(count, p, true);
                    if (count == width)
                        count = 0;
                }
                p = SkipBlanks(p);
                if (p >= end_ || *p == '\n' || *p == '\r')
                    break;
            }
            ReportLine(lineStart, p);
            p = NextLine(p);
        }
        if (count > 0) {
            problem_ = MessageText(MessageId::LasWrappedStepCut, {count, width});
            Warn(stepLine, MessageText(MessageId::LasRestMissing, {problem_}));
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
            // An empty field stays where it was, so a rewrite can fill it in.
            const auto field = [](std::string_view text) {
                const std::string_view trimmed = TrimWhitespace(text);
                // The empty view still points at the field's start, because Store computes the
                // span from its address.
                return trimmed.empty() ? text.substr(0, 0) : trimmed;
            };
            for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
                fields.push_back(field(rest.substr(0, comma)));
            fields.push_back(field(rest));
            // One trailing comma adds no field: "1,2," gives two values. An empty field in the
            // middle, as in "1,,3", is kept and stored as missing.
            if (fields.size() > 1 && fields.back().empty())
                fields.pop_back(); // a trailing comma
            for (std::size_t i = 0; i < fields.size() && i < width; ++i) {
                const auto number = ParseWholeNumber(fields[i]);
                if (number && std::fabs(*number) > kMissingThreshold)
                    NoteBeyondThreshold(fields[i].data(), fields[i].data() + fields[i].size(), *number);
                Store(i, number.value_or(kMissingValue), fields[i].data(), fields[i].data() + fields[i].size());
                if (!number && problem_.empty())
                    problem_ = fields[i].empty() ? MessageText(MessageId::LasEmptyValue)
                                               : MessageText(MessageId::LasNonNumericValue, {Excerpt(fields[i])});
            }
            if (fields.size() != width) {
                CountProblem(fields.size());
                // Extra fields were left out by the loop above; min keeps the start within the
                // columns, so there is then nothing to fill.
                FillRow(std::min(fields.size(), width));
            }
            ReportLine(lineStart, lineEnd);
            p = NextLine(lineEnd);
        }
    }

    void CountProblem(std::size_t count)
    {
        // A value problem already noted takes precedence over the wrong count.
        if (problem_.empty())
            problem_ = count == 1 ? MessageText(MessageId::LasOneValueCount, {columns_.size()})
                                  : MessageText(MessageId::LasValueCount, {count, columns_.size()});
    }

    void ReportLine(const char* lineStart, const char* lineEnd)
    {
        if (problem_.empty())
            return;
        Warn(line_, MessageText(MessageId::LasLineReadMissing,
                                {problem_, Excerpt(std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)))}));
        problem_.clear();
    }

    void Warn(long line, std::string message)
    {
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
    LasTokenSpans* spans_;
    std::vector<std::uint32_t>* plainRowEnds_; // null once a row is found that is not plain
    std::vector<std::vector<double>> columns_;
    std::vector<char> kept_; // per column: whether its values are stored
    std::vector<double> nulls_; // per column: the NULL, or NaN
    bool comma_;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    const char* p_ = nullptr;
    long line_ = 0;
    std::string problem_;
    std::optional<LasWideRow> wideRow_;
    bool secondMissing_ = false; // the value read was the first of two missing ones
    int reported_ = 0;
    int dropped_ = 0;
};
} // namespace

LasData ParseLasData(std::string_view text, const LasHeader& header, std::string_view fileName,
                     std::vector<ProjectWarning>& warnings, LasTokenSpans* spans,
                     std::vector<std::uint32_t>* plainRowEnds, const std::vector<bool>* kept)
{
    return DataParser(text, header, fileName, warnings, spans, plainRowEnds, kept).Run();
}

std::optional<LasTokenSpans> ScanLasTokenSpans(std::string_view text, const LasHeader& header,
                                               const std::vector<bool>* kept)
{
    std::vector<ProjectWarning> unused;
    return DataParser(text, header, {}, unused, nullptr).ScanSpans(kept);
}

} // namespace host
