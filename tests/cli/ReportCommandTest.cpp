// --report: one self-contained HTML file per run, read by an independent strict HTML5 parser,
// every embedded picture decoded, every setting named; printed to PDF where chromium is.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Has the command line write an HTML report for each of four methods and hands it to an external
// checker together with the names of the settings it must contain. Two further tests look at the
// result in other ways. One searches the trend report's text for its map captions and their order,
// the other prints a histogram report with chromium and reads the page count from the PDF. The
// tests work on a copy of the demo project and write their output beside it.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

struct ReportRun {
    const char* method;
    std::vector<std::string> options;
    // Only what the method adds; the names in kCommon are expected for all four methods and are
    // put in front of these.
    std::vector<std::string> settings; // the names the report must give
};

class ReportCommand : public ::testing::TestWithParam<ReportRun> {};

bool CanPrint()
{
    return std::system("command -v chromium > /dev/null 2>&1") == 0 &&
           std::system("command -v pdftotext > /dev/null 2>&1") == 0;
}

// The report printed on A4 as a browser prints it, without the browser's own header and footer.
bool PrintToPdf(const fs::path& report, const fs::path& pdf)
{
    const std::string command = "timeout 300 chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer "
                                "--print-to-pdf=" +
                                Quoted(pdf) + " " + Quoted(report) + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 && fs::is_regular_file(pdf);
}

const std::vector<std::string> kCommon = {"工区", "生成时间", "程序版本", "曲线类型", "结果名称", "分层级别", "标准层选择方式", "标准化"};

TEST_P(ReportCommand, ParsesStrictlyEmbedsDecodablePicturesAndNamesEverySetting)
{
    const ReportRun& run = GetParam();
    const fs::path project = CopyDemoProject();
    const fs::path report = project.parent_path() / (std::string(run.method) + ".html");
    std::vector<std::string> arguments = {run.method, project.string(), "--curve",  "GR",
                                          "--grade",  "1",              "--result", "GR_QC",
                                          "--report", report.string()};
    arguments.insert(arguments.end(), run.options.begin(), run.options.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(fs::is_regular_file(report));

    std::string command = "/usr/bin/python3 " + Quoted(fs::path(CURVESTD_SOURCE_DIR) / "tests/cli/check_report.py") +
                          " " + Quoted(report);
    // Printed, every column of every table is on the page.
    const fs::path pdf = fs::path(report).replace_extension(".pdf");
    if (CanPrint()) {
        ASSERT_TRUE(PrintToPdf(report, pdf));
        command += " --pdf=" + Quoted(pdf);
    }
    std::vector<std::string> labels = kCommon;
    labels.insert(labels.end(), run.settings.begin(), run.settings.end());
    for (const std::string& label : labels)
        command += " '" + label + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ReportCommand,
    ::testing::Values(ReportRun{"histogram", {"--thick", "标准层", "18", "--key", "W1"},
                                {"界限点+厚度", "最小值", "最大值", "间隔数", "折线图", "关键井", "被校正井"}},
                      ReportRun{"meanvar", {"--layer", "标准层", "--key", "W1,塔3", "--step", "2"},
                                {"分层", "最小值", "最大值", "步长", "关键井", "被校正井"}},
                      ReportRun{"twopoint", {"--thick", "标准层", "18", "--key", "W1", "--analyse-only"},
                                {"低百分位", "高百分位", "关键井", "被校正井"}},
                      ReportRun{"trend", {"--thick", "标准层", "18", "--feature", "mean"},
                                {"数据提取方法", "统计间隔", "趋势面次数", "拟合度", "网格设置", "残差面"}}),
    [](const auto& info) { return std::string(info.param.method); });

// What a reader of the printed report needs besides the tables: when and by what it was
// made, the project's full path, the wells not written and why, flags as ticks, automatic
// bounds said to be automatic, and numbers rounded for reading.
TEST(ReportCommandContent, SaysWhenWhereWhatWasNotWrittenAndReadsAsPrinted)
{
    const fs::path project = CopyDemoProject();
    const fs::path report = project.parent_path() / "content.html";
    const CliResult result = RunCli({"meanvar", project.string(), "--curve", "GR", "--grade", "1", "--layer", "标准层",
                                     "--key", "W1,塔3", "--result", "GR_QC", "--report", report.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = ReadFile(report);
    EXPECT_NE(html.find("<tr><th>工区</th><td>" + fs::absolute(project).lexically_normal().string() + "</td></tr>"),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(html, std::regex("<th>生成时间</th><td>20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]</td>")));
    EXPECT_TRUE(std::regex_search(html, std::regex("<th>程序版本</th><td>[0-9]+\\.[0-9]+\\.[0-9]+</td>")));
    // The summary and the reasons in the run's language (English here).
    EXPECT_NE(html.find("<p>wells written with GR_QC: 10; not written: 2</p>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>文10-3</td><td>no depth window</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>塔3</td><td>a key well: its samples are pooled into the first key well's</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("（自动）</td>"), std::string::npos) << "the bounds were not typed";
    EXPECT_EQ(html.find("TRUE"), std::string::npos);
    EXPECT_EQ(html.find("FALSE"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>W1</td><td>#1F77B4</td><td>√</td><td></td>"), std::string::npos);
    // The well table's 均值 and the statistics: six significant digits at most.
    EXPECT_NE(html.find("<td>118.57</td>"), std::string::npos) << "118.570137062937 as read";
    EXPECT_FALSE(std::regex_search(html, std::regex("<td( class=\"n\")?>-?[0-9]*\\.?[0-9]{7,}</td>")))
        << "a number of more than six digits";

    // Before any 标准化: the wells the table would give no curve, and why.
    const fs::path analysed = project.parent_path() / "analysed.html";
    ASSERT_EQ(RunCli({"histogram", project.string(), "--curve", "GR", "--grade", "1", "--layer", "标准层", "--key", "W1",
                      "--analyse-only", "--report", analysed.string()})
                  .status,
              0);
    const std::string preview = ReadFile(analysed);
    EXPECT_NE(preview.find("<p>标准化未执行；按当前井表，下列井不会得到结果曲线。</p>"), std::string::npos);
    EXPECT_NE(preview.find("<tr><td>文10-3</td><td>no depth window</td></tr>"), std::string::npos);
}

// The trend report shows the map twice: the residuals before and after correction.
TEST(ReportCommandTrend, ShowsTheMapBeforeAndAfterCorrection)
{
    const fs::path project = CopyDemoProject();
    const fs::path report = project.parent_path() / "trend-views.html";
    const CliResult result = RunCli({"trend", project.string(), "--curve", "GR", "--grade", "1", "--thick", "标准层",
                                     "18", "--analyse-only", "--report", report.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::ifstream in(report);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t section = html.find("<h2>趋势面图</h2>");
    ASSERT_NE(section, std::string::npos);
    // Both searches start at the map's heading, so captions further up in the report are not taken
    // for those of the map.
    const std::size_t before = html.find("<figcaption>校正前（", section);
    const std::size_t after = html.find("<figcaption>校正后（", section);
    EXPECT_NE(before, std::string::npos);
    EXPECT_NE(after, std::string::npos);
    // A caption that is not found gives npos, the largest value, and would pass as the later one;
    // hence the separate checks above.
    EXPECT_LT(before, after);
    EXPECT_EQ(html.find("直方图"), std::string::npos) << "no histogram in a trend report";
}

TEST(ReportCommandPrint, ChromiumPrintsTheReportToPdf)
{
    // The shell looks chromium up in the PATH. Where it is not found the test counts as skipped,
    // not as failed.
    if (std::system("command -v chromium > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "chromium is not installed: the report is not printed to PDF";
    const fs::path project = CopyDemoProject();
    const fs::path report = project.parent_path() / "print.html";
    const fs::path pdf = project.parent_path() / "print.pdf";
    const CliResult result = RunCli({"histogram", project.string(), "--curve", "GR", "--grade", "1", "--thick",
                                     "标准层", "18", "--key", "W1", "--analyse-only", "--report", report.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // A browser that hangs is ended after 300 seconds; timeout then returns a status other than 0
    // and the test fails instead of blocking the suite.
    const std::string command = "timeout 300 chromium --headless --no-sandbox --disable-gpu --print-to-pdf=" +
                                Quoted(pdf) +
                                " " + Quoted(report) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string printed = ReadFile(pdf);
    EXPECT_EQ(printed.substr(0, 5), "%PDF-");
    // Sections start on new A4 pages: a report of one page lost its page breaks.
    std::smatch pages;
    // The PDF is searched as plain bytes and the first match is taken: "/Count 3" gives the group
    // "3" and so three pages.
    ASSERT_TRUE(std::regex_search(printed, pages, std::regex("/Count ([0-9]+)"))) << "no page tree in the PDF";
    EXPECT_GE(std::stoi(pages[1].str()), 2);
}

} // namespace
