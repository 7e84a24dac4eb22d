/*
 * Turns CSV text into records and rows of fields back into text. ParseCsv makes one pass with a
 * CsvReader, whose methods share the cursor pos_ and the line counter line_. ReadRecord hands each
 * field to ReadPlain or ReadQuoted, and both leave the cursor on a comma, a line break or the end
 * of the text. Malformed quoting adds a warning and reading goes on.
 */
#include "host/wells/Csv.h"

#include "host/TextConvert.h"
#include "host/text/Messages.h"

namespace host {

namespace {

// Holds views and a reference, so it must not outlive the constructor's arguments. The cursor is
// not rewound, so one reader serves one ReadAll.
class CsvReader {
public:
    CsvReader(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
        : text_(text), fileName_(fileName), warnings_(warnings)
    {
        if (text_.starts_with("\xEF\xBB\xBF"))
            text_.remove_prefix(3);
    }

    std::vector<CsvRow> ReadAll()
    {
        std::vector<CsvRow> rows;
        while (pos_ < text_.size()) {
            // ReadRecord consumes the break that ends its record, so a break seen here is a blank
            // line: skipped, but still counted.
            if (AtLineBreak()) {
                SkipLineBreak();
                continue;
            }
            rows.push_back(ReadRecord());
        }
        return rows;
    }

private:
    bool AtLineBreak() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void SkipLineBreak()
    {
        // CRLF is consumed as one break; otherwise its '\n' would count as a further line and
        // shift the later line numbers.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    CsvRow ReadRecord()
    {
        CsvRow row;
        row.line = line_;
        for (;;) {
            row.fields.push_back(text_[pos_] == '"' ? ReadQuoted() : ReadPlain());
            if (pos_ >= text_.size())
                break;
            if (AtLineBreak()) {
                SkipLineBreak();
                break;
            }
            ++pos_; // the comma
            // A comma at the very end still opens an empty field: "a," gives "a" and "". Going
            // round again would read past the text.
            if (pos_ >= text_.size()) {
                row.fields.emplace_back();
                break;
            }
        }
        return row;
    }

    std::string ReadPlain()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak())
            ++pos_;
        const std::string_view field = text_.substr(start, pos_ - start);
        if (field.find('"') != std::string_view::npos)
            Warn(line_, MessageText(MessageId::CsvQuoteInPlainField, {field}));
        return std::string(field);
    }

    std::string ReadQuoted()
    {
        // By the time a missing closing quote is noticed, line_ has moved on to the end of the
        // text, so the warning uses the line of the opening quote.
        const long openedAt = line_;
        std::string field;
        ++pos_; // opening quote
        for (;;) {
            if (pos_ >= text_.size()) {
                Warn(openedAt, MessageText(MessageId::CsvQuoteNotClosed));
                return field;
            }
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            // Breaks inside quotes belong to the field but must still be counted. A CRLF is
            // counted at its '\n', a bare '\r' on its own.
            if (c == '\n' || (c == '\r' && !(pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')))
                ++line_;
            field += c;
            ++pos_;
        }
        // Text between the closing quote and the next comma is kept, but is not RFC 4180.
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak())
            ++pos_;
        // For example, "a"b is read as ab, with a warning.
        if (pos_ > start) {
            const std::string_view rest = text_.substr(start, pos_ - start);
            Warn(line_, MessageText(MessageId::CsvTextAfterQuote, {rest}));
            field += rest;
        }
        return field;
    }

    void Warn(long line, std::string message) { warnings_.push_back({std::string(fileName_), line, std::move(message)}); }

    std::string_view text_;
    std::string_view fileName_;
    std::vector<ProjectWarning>& warnings_;
    std::size_t pos_ = 0;
    long line_ = 1;
};

bool NeedsQuotes(std::string_view field)
{
    if (field.find_first_of(",\"\r\n") != std::string_view::npos)
        return true;
    // ReadPlain keeps outer blanks too, so ParseCsv reads such a field the same with or without
    // these quotes.
    return !field.empty() && (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' || field.back() == '\t');
}

} // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view fileName, std::vector<ProjectWarning>& warnings)
{
    return CsvReader(text, fileName, warnings).ReadAll();
}

std::string FormatCsv(const std::vector<std::vector<std::string>>& rows)
{
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += ',';
            const std::string& field = row[i];
            // A lone empty field unquoted would be a blank line, which holds no record.
            if (!NeedsQuotes(field) && row.size() > 1) {
                out += field;
                continue;
            }
            // A row's only field always comes here, whatever it holds. Inner quotes are doubled,
            // so a"b is written as "a""b", which ReadQuoted undoes.
            out += '"';
            for (char c : field) {
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

int FindCsvColumn(const CsvRow& header, std::string_view name)
{
    // Only the header cell is trimmed, so name must come without outer blanks. Of duplicate
    // columns the first wins.
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        if (EqualsIgnoreCase(TrimWhitespace(header.fields[i]), name))
            return static_cast<int>(i);
    return -1;
}

} // namespace host
