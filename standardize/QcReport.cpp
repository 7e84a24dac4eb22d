/*
 * Composes the printable HTML report of one standardization from a ReportContent. The caller fills
 * the content first, with SetWrittenOutcome or SetUnwrittenOutcome supplying the outcome and the
 * wells left out, and ReportHtml then turns it into a single string. The helpers append to that
 * string in page order, so the order of calls is the order of the report. Texts from the content
 * pass through Escaped and pictures through Base64, which keeps the page in one file.
 */
#include "standardize/QcReport.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "host/TextConvert.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// Works byte by byte in one pass, so an ampersand it has just written is not escaped again, and
// the bytes of a Chinese character pass through untouched. Single quotes are left alone, so
// attribute values built from its result must be enclosed in double quotes, as ReportHtml does.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Number(double v)
{
    return ReportNumber(v);
}

// Laid out for printing: every section but the first starts a new page, and rows and figures are
// not split across pages. The class names n and track are used by the code below, so a rename has
// to be made in both places.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 15mm; }
body { font-family: sans-serif; font-size: 10pt; color: #000; background: #fff; }
h1 { font-size: 16pt; }
h2 { font-size: 13pt; }
section + section { break-before: page; page-break-before: always; }
table { border-collapse: collapse; margin: 4pt 0; font-size: 9pt; max-width: 100%; }
th, td { border: 1px solid #888; padding: 2pt 4pt; text-align: left; }
th { white-space: nowrap; }
td { overflow-wrap: anywhere; }
td.n { text-align: right; }
tr, img, figure { break-inside: avoid; page-break-inside: avoid; }
img { max-width: 100%; }
figure.track { display: inline-block; margin: 2pt; }
)";

void StatisticsCells(std::string& html, const SampleStatistics& s)
{
    // The six cells must follow the order of the headings in StatisticsTable: the count, then
    // mean, deviation, P10, P50 and P90. A missing figure leaves its cell blank but still writes
    // it, so the columns stay aligned.
    html += "<td class=\"n\">" + std::to_string(s.N) + "</td>";
    for (double v : {s.Mean, s.Std, s.P10, s.P50, s.P90})
        html += "<td class=\"n\">" + Number(v) + "</td>";
}

// One table a side: before and after side by side are wider than an A4 page.
void StatisticsTable(std::string& html, const FieldQc& qc, bool after)
{
    html += std::string("<h3>") + (after ? "校正后" : "校正前") + "</h3>\n<table>\n<tr><th>井名</th>";
    for (const char* what : {"样点数", "均值", "标准差", "P10", "P50", "P90"})
        html += std::string("<th>") + what + "</th>";
    html += "</tr>\n";
    for (const auto& well : qc.Wells) {
        html += "<tr><td>" + Escaped(well.Name) + "</td>";
        StatisticsCells(html, after ? well.After : well.Before);
        html += "</tr>\n";
    }
    html += "</table>\n";
}

// A table of texts, headings first; the first column names, the others read as printed.
void TextTable(std::string& html, const std::vector<std::vector<std::string>>& table)
{
    html += "<table>\n";
    // Row 0 and column 0 are printed as they stand, so a well named 007 keeps its zeros; other
    // cells go through ReportCellText, which may reformat a number. Rows may differ in length,
    // since each is walked by its own size.
    for (std::size_t r = 0; r < table.size(); ++r) {
        html += "<tr>";
        for (std::size_t c = 0; c < table[r].size(); ++c) {
            const std::string& cell = table[r][c];
            html += r == 0 ? "<th>" + Escaped(cell) + "</th>"
                           : "<td>" + Escaped(c == 0 ? cell : ReportCellText(cell)) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n";
}

void AdviceSection(std::string& html, const ReportContent& content)
{
    // Either table is enough to bring out the section; notes alone are not.
    if (content.advice.empty() && content.degrees.empty())
        return;
    html += "<section>\n<h2>建议（稳健偏差：与各井中值之差除以1.4826倍中位绝对偏差）</h2>\n";
    if (!content.advice.empty())
        TextTable(html, content.advice);
    if (!content.adviceNotes.empty()) {
        html += "<ul>\n";
        for (const std::string& note : content.adviceNotes)
            html += "<li>" + Escaped(note) + "</li>\n";
        html += "</ul>\n";
    }
    if (!content.degrees.empty()) {
        html += "<h3>趋势面次数</h3>\n";
        TextTable(html, content.degrees);
    }
    html += "</section>\n";
}

} // namespace

std::string Base64(const std::string& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four characters, so 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Comparing i + 2 with the size avoids subtracting from an unsigned size, which would wrap for
    // input under two bytes. The casts to unsigned char keep bytes from 128 up from being
    // sign-extended over their neighbours. The bytes of "Man" form 24 bits, cut into 19, 22, 5 and
    // 46, which gives "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    // One or two bytes may be left. They are padded with zero bits and the absent characters
    // marked by equals signs: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
    }
    return out;
}

std::string ReportNumber(double value)
{
    return IsMissingValue(value) ? std::string() : PlainNumberText(value, kReportDigits);
}

std::string ReportCellText(const std::string& text)
{
    // Text that is not a number, or that reads as the missing value, comes back unchanged; only a
    // real number is rewritten with the report's digits.
    const std::optional<double> number = TryParseDouble(text);
    return number && !IsMissingValue(*number) ? ReportNumber(*number) : text;
}

void SetWrittenOutcome(ReportContent& content, const RevisionReport& revision)
{
    const std::string summary = RevisionSummary(revision);
    // Keeps the first line of the summary; without a line break find returns npos and substr takes
    // it all. The list is cleared next so that a second call does not repeat wells.
    content.outcome = summary.substr(0, summary.find('\n'));
    content.notWritten.clear();
    for (const SkippedWell& well : revision.skipped)
        content.notWritten.push_back({well.well, well.reason});
}

void SetUnwrittenOutcome(ReportContent& content, std::vector<ReportSkippedWell> wouldNotGet)
{
    // The list is moved before the test, so the emptiness check must look at content.notWritten
    // and not at the moved-from argument.
    content.notWritten = std::move(wouldNotGet);
    content.outcome = content.notWritten.empty() ? "标准化未执行；按当前井表，每口所用的井都会得到结果曲线。"
                                                 : "标准化未执行；按当前井表，下列井不会得到结果曲线。";
}

void AddStandardizedSetting(ReportContent& content, bool standardized)
{
    // Appends without looking for an earlier entry, so calling it twice prints the row twice.
    content.settings.push_back({"标准化", standardized ? "已执行" : "未执行（只分析）"});
}

std::string ReportHtml(const ReportContent& content)
{
    std::string html = "<!DOCTYPE html>\n<html lang=\"zh\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Escaped("曲线标准化 " + content.method + " — " + content.project) + "</title>\n<style>" +
                       kStyle + "</style>\n</head>\n<body>\n";
    html += "<section>\n<h1>" + Escaped("曲线标准化 " + content.method) + "</h1>\n";
    html += "<table>\n<tr><th>工区</th><td>" + Escaped(content.project) + "</td></tr>\n<tr><th>生成时间</th><td>" +
            Escaped(content.created) + "</td></tr>\n<tr><th>程序版本</th><td>" + Escaped(content.version) +
            "</td></tr>\n</table>\n<h2>设置</h2>\n<table>\n";
    for (const auto& [label, value] : content.settings)
        html += "<tr><th>" + Escaped(label) + "</th><td>" + Escaped(value) + "</td></tr>\n";
    html += "</table>\n<h2>结果</h2>\n<p>" + Escaped(content.outcome) + "</p>\n";
    if (!content.notWritten.empty()) {
        html += "<table>\n<tr><th>未写入的井</th><th>原因</th></tr>\n";
        for (const ReportSkippedWell& well : content.notWritten)
            html += "<tr><td>" + Escaped(well.well) + "</td><td>" + Escaped(well.reason) + "</td></tr>\n";
        html += "</table>\n";
    }
    html += "</section>\n";

    html += "<section>\n<h2>井表</h2>\n<table>\n";
    for (std::size_t r = 0; r < content.table.size(); ++r) {
        html += "<tr>";
        for (std::size_t c = 0; c < content.table[r].size(); ++c) {
            // The first column names the well, whatever it looks like.
            const std::string& cell = content.table[r][c];
            html += r == 0 ? "<th>" + Escaped(cell) + "</th>"
                           : "<td>" + Escaped(c == 0 ? cell : ReportCellText(cell)) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n</section>\n";

    html += "<section>\n<h2>" + Escaped(content.picturesTitle) + "</h2>\n";
    // The PNG bytes go into the image's address itself, so the report needs no files beside it.
    // Base64 output holds no quotes or ampersands and needs no escaping; the caption does, as it
    // also stands in an attribute.
    for (const ReportPicture& picture : content.pictures)
        html += "<figure><img alt=\"" + Escaped(picture.caption) + "\" src=\"data:image/png;base64," +
                Base64(picture.png) + "\"><figcaption>" + Escaped(picture.caption) + "</figcaption></figure>\n";
    html += "</section>\n";

    html += "<section>\n<h2>测井道（灰：原始曲线，红：校正后，蓝底：标准层窗口）</h2>\n";
    for (const ReportPicture& track : content.tracks)
        html += "<figure class=\"track\"><img alt=\"" + Escaped(track.caption) + "\" src=\"data:image/png;base64," +
                Base64(track.png) + "\"><figcaption>" + Escaped(track.caption) + "</figcaption></figure>\n";
    html += "</section>\n";

    html += "<section>\n<h2>统计（窗口内样点）</h2>\n";
    StatisticsTable(html, content.qc, false);
    StatisticsTable(html, content.qc, true);
    html += "<p>P50离散度（各井P50的总体标准差）：校正前 " + Number(content.qc.SpreadBefore) + "，校正后 " +
            Number(content.qc.SpreadAfter) + "</p>\n</section>\n";
    AdviceSection(html, content);
    html += "</body>\n</html>\n";
    return html;
}

std::string ReportProjectPath(const std::string& folder)
{
    // The error code overload reports failure without throwing, and the folder is then returned as
    // given. Normalising works on the text alone, so /a/b/../c becomes /a/c without following
    // links or needing the folder to exist.
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(folder), failed);
    return failed ? folder : path.lexically_normal().string();
}

std::string ColourText(RgbColour colour)
{
    // Room for the hash sign, six hex digits and the closing null. Red 255, green 128 and blue 0
    // give #FF8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return text;
}

std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so no static buffer is shared between threads. If
    // strftime returns 0 the array's contents are unspecified, hence the empty string in that
    // case.
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0 ? text : std::string();
}

} // namespace CurveStandardSpace
