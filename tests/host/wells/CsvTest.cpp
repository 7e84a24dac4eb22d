/*
 * Feeds literal text through the CSV reader, the writer and the header lookup, and compares
 * fields, record line numbers and warnings with expected values. The reader takes the whole text
 * and a file name to quote in its warnings, which it hands back through the caller's vector.
 * Malformed quoting still yields rows, so the warnings are the sign that something was wrong. The
 * writer's output is read back as well, which ties both directions to one set of quoting rules.
 */
#include "host/wells/Csv.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> FieldsOf(const std::vector<CsvRow>& rows)
{
    std::vector<Fields> out;
    for (const auto& row : rows)
        out.push_back(row.fields);
    return out;
}

TEST(Csv, ReadsRfc4180Records)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<Fields> rows;
        std::vector<long> lines;
    } cases[] = {
        {"plain_lf", "well,x,y\nW1,1,2\n", {{"well", "x", "y"}, {"W1", "1", "2"}}, {1, 2}},
        {"crlf_no_final_break", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"bare_cr", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        {"bom", "\xEF\xBB\xBFwell\nW", {{"well"}, {"W"}}, {1, 2}},
        {"quoted_comma_and_quote", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}, {1}},
        {"embedded_newline", "\"two\nlines\",x\nnext\n", {{"two\nlines", "x"}, {"next"}}, {1, 3}},
        {"empty_fields", ",,\n\"\",x,\n", {{"", "", ""}, {"", "x", ""}}, {1, 2}},
        {"blank_lines_skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
        {"chinese", "井名,x\n一号井,5\n", {{"井名", "x"}, {"一号井", "5"}}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ProjectWarning> warnings;
        const auto rows = ParseCsv(c.text, "t.csv", warnings);
        EXPECT_EQ(FieldsOf(rows), c.rows);
        std::vector<long> lines;
        for (const auto& row : rows)
            lines.push_back(row.line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST(Csv, MalformedQuotingIsKeptAndReportedWithItsLine)
{
    std::vector<ProjectWarning> warnings;
    // The last quote stays open, so its field runs to the end of the text and takes the comma, the
    // 3 and the line break as data.
    const auto rows = ParseCsv("a,b\n\"x\"y,2\nab\"c\n\"open,3\n", "tops.csv", warnings);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].fields, (Fields{"xy", "2"}));
    EXPECT_EQ(rows[2].fields, (Fields{"ab\"c"}));
    EXPECT_EQ(rows[3].fields, (Fields{"open,3\n"}));
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].file, "tops.csv");
    EXPECT_EQ(warnings[0].line, 2);
    EXPECT_EQ(warnings[0].message, "text after a closing quote, kept: y");
    EXPECT_EQ(warnings[1].line, 3);
    EXPECT_EQ(warnings[1].message, "quote inside an unquoted field, kept as text: ab\"c");
    EXPECT_EQ(warnings[2].line, 4);
    EXPECT_EQ(warnings[2].message, "quoted field not closed before the end of the file");
}

TEST(Csv, WriterQuotesOnlyWhereNeededAndReadsBack)
{
    const std::vector<Fields> rows = {{"well", "x"}, {"a,b", "say \"hi\""}, {"two\nlines", " padded"}, {"一号井", ""}};
    const std::string text = FormatCsv(rows);
    // A leading blank is enough to force quotes, while the empty last field goes out bare: the
    // comma before it still marks two fields.
    EXPECT_EQ(text, "well,x\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\nlines\",\" padded\"\n一号井,\n");
    std::vector<ProjectWarning> warnings;
    EXPECT_EQ(FieldsOf(ParseCsv(text, "t.csv", warnings)), rows);
    EXPECT_TRUE(warnings.empty());
}

TEST(Csv, FindsHeaderColumnsIgnoringCaseAndBlanks)
{
    const CsvRow header{1, {"Well", " X ", "y"}};
    EXPECT_EQ(FindCsvColumn(header, "well"), 0);
    EXPECT_EQ(FindCsvColumn(header, "x"), 1);
    EXPECT_EQ(FindCsvColumn(header, "top"), -1);
}

} // namespace
