/*
 * Writes tables with WriteXlsTable and has a separate Python checker read the files back, so that
 * writer and reader share no code. The XlsExport fixture gives each test its own folder, puts the
 * workbook and the expected values (as JSON) there and runs the checker on both. Other tests call
 * the number rounding and the UTF-8 conversion directly. The rest provoke refusals and failed
 * writes, and check the exact message and that the folder holds nothing new.
 */
#include "host/xls/XlsWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "host/xls/Utf16.h"
#include "host/xls/WorkbookStream.h"

using namespace host;

namespace {

namespace fs = std::filesystem;

// TrendTable builds its rows in this column order, so the two must change together.
const std::vector<std::string> kTrendColumns{"井名", "选择", "标准层", "起始深度", "终止深度", "特征值", "校正值"};
const std::vector<std::string> kHistogramColumns{"井名",     "关键井",   "被校正井", "标准层",
                                                 "起始深度", "终止深度", "校正量"};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ExpectedCell(const XlsCell& cell)
{
    if (const auto* text = std::get_if<std::string>(&cell))
        return {{"text", *text}};
    if (const auto* number = std::get_if<double>(&cell)) {
        // JSON has no infinity or NaN, and the library would dump them as null, which here already
        // means an empty cell. They therefore travel as the texts "nan", "inf" and "-inf".
        if (std::isfinite(*number))
            return {{"number", *number}};
        return {{"number", std::isnan(*number) ? "nan" : (*number > 0 ? "inf" : "-inf")}};
    }
    return nullptr;
}

// The table as the checker reads it: the values as given, so that the checker derives the
// stored forms on its own.
nlohmann::json ExpectedTable(const XlsTable& table, const nlohmann::json& minStats)
{
    // Made an array explicitly: a default json value is null, and a table without rows would then
    // be sent as null and not as [].
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : table.rows) {
        nlohmann::json cells = nlohmann::json::array();
        for (const XlsCell& cell : row)
            cells.push_back(ExpectedCell(cell));
        rows.push_back(std::move(cells));
    }
    return {{"name", table.name}, {"columns", table.columns}, {"rows", std::move(rows)},
            {"min_stats", minStats}};
}

// Single quotes keep blanks and other shell characters in the path literal. The path must hold no
// single quote itself.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Gives each test a folder named after the process and the test, so that parallel runs do not
// meet, and removes it afterwards.
class XlsExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have a slash in their suite and test names, which would otherwise
        // make nested folders.
        for (char& c : name)
            if (c == '/')
                c = '-';
        dir_ = fs::temp_directory_path() / ("curvestd-xls-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so a folder of the same name may be left from a run that was cut
        // short.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    void TearDown() override
    {
        // A test may have taken write permission away from the folder, and its entries could not
        // be removed without it.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    // Writes the table and reads it back with the Python checker.
    ::testing::AssertionResult ExportsAndReadsBack(const XlsTable& table,
                                                   const nlohmann::json& minStats = nlohmann::json::object())
    {
        const fs::path xls = dir_ / "table.xls";
        std::string error;
        if (!WriteXlsTable(xls, table, error))
            return ::testing::AssertionFailure() << "write failed: " << error;
        const fs::path expected = dir_ / "expected.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the checker starts.
        std::ofstream(expected) << ExpectedTable(table, minStats).dump();
        const fs::path report = dir_ / "report.txt";
        const fs::path checker = fs::path(CURVESTD_SOURCE_DIR) / "tests/host/xls/check_xls.py";
        const std::string command = "/usr/bin/python3 " + Quoted(checker) + " " + Quoted(xls) + " " +
                                    Quoted(expected) + " > " + Quoted(report) + " 2>&1";
        // A nonzero status covers both a mismatch and a checker that could not run. Its output and
        // error streams both go to the report, which becomes the failure message.
        if (std::system(command.c_str()) != 0)
            return ::testing::AssertionFailure() << ReadFile(report);
        return ::testing::AssertionSuccess();
    }

    fs::path dir_;
};

// The length counts units, not bytes: 41 times "井a1" is 123 characters and 205 bytes of UTF-8.
std::string LongText(std::size_t length, std::string_view unit)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += unit;
    return text;
}

// The trend export's seven columns (three texts, four numbers) for the given number of wells:
// Chinese, Latin-1 and non-BMP names, a single quote, unselected wells (the empty text),
// five-decimal depths, numbers that print inexactly, and NULL cells.
XlsTable TrendTable(int wells)
{
    constexpr std::array<double, 11> kFeatures{1000.125, 1003.425, 0.1,     -2.5,    1e-7,    12345678.9,
                                               -0.0001,  -0.00004, 1.23456, 2.00005, 1.03125};
    XlsTable table{"KeyWellStandardLayer", kTrendColumns, {}};
    for (int i = 0; i < wells; ++i) {
        std::string name = (i % 3 == 0 ? "Well-" : "红山井区-") + std::to_string(i);
        if (i == 3)
            name = "O'Brien-1井";
        else if (i == 5)
            name = "Café-é";
        else if (i == 7)
            name = "𠀀扩展B";
        else if (i == 9)
            name = LongText(41, "井a1");
        // Gives five decimals, one more than is stored: well 1 starts at 1000.12345, so rounding
        // is exercised in the depth columns.
        const double top = 1000.0 + i * 0.12345;
        // The names differ from row to row, while the layer texts repeat after 40 rows, so the
        // table has both unique and shared strings.
        table.rows.push_back({name, i % 2 ? "√" : "", "沙" + std::to_string(i % 40) + "段", top,
                              top + 10.00005, kFeatures[i % kFeatures.size()], i * 0.333333});
    }
    // The rows changed here exist only from 15 wells on; smaller tables go without empty cells.
    // Infinity has no stored form, unlike the two cells that are empty from the start.
    if (wells > 14) {
        table.rows[12][3] = std::monostate{};
        table.rows[14][2] = std::monostate{};
        table.rows[13][6] = std::numeric_limits<double>::infinity();
    }
    return table;
}

TEST(StoredXlsNumber, IsTheNumberAsFixedFourDecimalsPrintIt)
{
    struct Case {
        double value;
        std::optional<double> stored;
    };
    const Case cases[] = {
        {1.23456, 1.2346},
        {-1.23454, -1.2345},
        {0.03125, 0.0312}, // an exact tie: rounds to even, as printf does
        {0.09375, 0.0938},
        {1e-7, 0.0},
        {12345678.9, 12345678.9},
        {1e300, 1e300},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    // Ties go to the even last digit: 0.03125 lies midway between 0.0312 and 0.0313 and gives
    // 0.0312, while 0.09375 gives 0.0938.
    for (const Case& c : cases)
        EXPECT_EQ(StoredXlsNumber(c.value), c.stored) << c.value;
    // Checked apart from the table because -0.0 == 0.0 holds, so EXPECT_EQ would not see the sign.
    const auto tinyNegative = StoredXlsNumber(-0.00004);
    ASSERT_TRUE(tinyNegative);
    EXPECT_FALSE(std::signbit(*tinyNegative)) << "-0.0000 is stored as plain zero";
}

TEST(Utf8ToUtf16, DecodesValidTextAndReplacesEachBadSequence)
{
    EXPECT_EQ(Utf8ToUtf16("井a𠀀"), u"井a𠀀");
    // The literal is split because "b" is a hex digit and would be read as part of the escape. One
    // U+FFFD replaces a whole bad sequence: the three bytes ED A0 80 below give one, not three.
    EXPECT_EQ(Utf8ToUtf16("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xe4\xba"), u"\uFFFD");          // truncated
    EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), u"\uFFFD");          // overlong
    EXPECT_EQ(Utf8ToUtf16("\x80" "a"), u"\uFFFDa");        // a stray continuation
    EXPECT_EQ(Utf8ToUtf16("\xed\xa0\x80" "x"), u"\uFFFDx"); // an encoded surrogate
}

TEST_F(XlsExport, TrendTableOf2000WellsReadsBackWithStringsAcrossContinueRecords)
{
    EXPECT_TRUE(ExportsAndReadsBack(TrendTable(2000), {{"sst_records", 4}, {"spanning", 2}}));
}

TEST_F(XlsExport, HistogramTableReadsBackFromASmallWorkbook)
{
    XlsTable table{"KeyWellStandardLayer", kHistogramColumns, {}};
    table.rows = {
        {"井1", "√", "", "沙一段", 1500.12345, 1510.5, 2.25},
        {"O'Brien-1井", "", "√", "沙一段", std::monostate{}, 1520.0, -0.5},
        {"井3", "", "", "", 1530.0, 1540.0, std::monostate{}},
        {"井4", "√", "√", "沙一段", 1600.0, 1610.0, 0.0},
    };
    // Stops on failure, since the size check below needs the written file.
    ASSERT_TRUE(ExportsAndReadsBack(table));
    // A compound file keeps streams shorter than 4096 bytes in its mini stream, a different layout
    // from that of the large tables.
    EXPECT_LT(fs::file_size(dir_ / "table.xls"), 8192u) << "the stream is expected in the mini stream";
}

// Where a string meets the end of the first SST record. The table's one column is named "A"
// (4 bytes after the 8 bytes of counts); a filler string then leaves `room` bytes for the probe.
struct SstBoundaryCase {
    const char* name;
    // Bytes left in the first record for the probe, including its 3-byte header.
    std::size_t room;
    std::string probe;
    nlohmann::json minStats;
};

// GoogleTest finds this overload through the type's namespace and prints the case name; without it
// a failure would show the parameter as raw bytes.
void PrintTo(const SstBoundaryCase& c, std::ostream* out)
{
    *out << c.name;
}

class XlsSstBoundary : public XlsExport, public ::testing::WithParamInterface<SstBoundaryCase> {};

TEST_P(XlsSstBoundary, ReadsBack)
{
    const SstBoundaryCase& c = GetParam();
    // Takes from the record's 8224 bytes the counts, the string "A", the filler's own 3-byte
    // header and the wanted room. For room 4 the filler has 8205 one-byte characters: 8 + 4 + 3 +
    // 8205 = 8220, which leaves 4.
    const std::string filler = LongText(8224 - 8 - 4 - 3 - c.room, "f");
    // The filler must come right before the probe, as strings are laid out in the order they are
    // met. "after" shows that reading is still in step once the probe is past.
    XlsTable table{"KeyWellStandardLayer", {"A"}, {{filler}, {c.probe}, {"after"}}};
    EXPECT_TRUE(ExportsAndReadsBack(table, c.minStats));
}

// A header stays only if a whole character fits behind it. Room 4 leaves 1 byte after the header:
// enough for "p", not for "中", so that header moves. Room 6 leaves 3 bytes, one two-byte character
// and a spare byte, hence a short record. Room 7 leaves 4: "中" takes 2, and the surrogate pair
// after it needs 4 and must not be split. The lambda's names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, XlsSstBoundary,
    ::testing::Values(
        SstBoundaryCase{"FillerEndsTheRecord", 0, "probe-text", {{"moved_headers", 1}}},
        SstBoundaryCase{"HeaderDoesNotFit", 2, "probe-text", {{"moved_headers", 1}}},
        SstBoundaryCase{"OnlyTheHeaderFits", 3, "probe-text", {{"moved_headers", 1}}},
        SstBoundaryCase{"HeaderAndOneByteCharacterFit", 4, "probe-text", {{"spanning", 1}}},
        SstBoundaryCase{"HeaderFitsButNotATwoByteCharacter", 4, "中文探针", {{"moved_headers", 1}}},
        SstBoundaryCase{"OddRoomForTwoByteCharacters", 6, "中文探针", {{"spanning", 1}, {"short_records", 1}}},
        SstBoundaryCase{"SurrogatePairAtTheSplit", 7, "中𠀀文探针", {{"spanning", 1}, {"short_records", 1}}},
        SstBoundaryCase{"LeadingSurrogatePairDoesNotFit", 5, "𠀀探针", {{"moved_headers", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XlsExport, FullSizeTableReadsBackAndOneRowMoreIsRefused)
{
    // With the row of column names, 65535 data rows fill all 65536 rows of the worksheet.
    XlsTable table = TrendTable(static_cast<int>(kXlsMaxDataRows));
    ASSERT_TRUE(ExportsAndReadsBack(table, {{"sst_records", 100}}));

    // The added row has no cells, which would be an error too; the expected message shows that the
    // row count is checked first.
    table.rows.emplace_back();
    const fs::path path = dir_ / "big.xls";
    std::string error;
    EXPECT_FALSE(WriteXlsTable(path, table, error));
    EXPECT_EQ(error, "cannot write \"" + path.string() +
                         "\": the table has 65536 data rows; an Excel 97-2003 worksheet holds at most "
                         "65535 below the column names");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(XlsExport, BadTablesAreRefusedWithTheirReason)
{
    struct Case {
        std::string reason;
        XlsTable table;
    };
    const XlsTable good{"KeyWellStandardLayer", {"井名", "起始深度"}, {{"井1", 1.0}}};
    // Changes a copy of the good table, so each case has a single defect and its message cannot
    // come from another one.
    const auto with = [&](auto change) {
        XlsTable table = good;
        change(table);
        return table;
    };
    const std::string badName = "cannot name a range: it must start with a letter or \"_\" and hold only "
                                "letters, digits, \"_\" and \".\", and must not read as a cell reference";
    // "AB12" and "R1C1" are refused as cell references in the two notations. The case without
    // columns clears the rows as well, so that no cell count can be at fault. The last text is
    // 32768 characters long, one over the limit, though it takes 98304 bytes in UTF-8.
    const Case cases[] = {
        {"the table has no name", with([](XlsTable& t) { t.name.clear(); })},
        {"the table name \"Key[1]\" " + badName, with([](XlsTable& t) { t.name = "Key[1]"; })},
        {"the table name \"AB12\" " + badName, with([](XlsTable& t) { t.name = "AB12"; })},
        {"the table name \"R1C1\" " + badName, with([](XlsTable& t) { t.name = "R1C1"; })},
        {"the table name \"" + LongText(32, "x") + "\" is longer than the 31 characters a worksheet name may have",
         with([](XlsTable& t) { t.name = LongText(32, "x"); })},
        {"the table has no columns", with([](XlsTable& t) { t.columns.clear(); t.rows.clear(); })},
        {"column name 2 is empty", with([](XlsTable& t) { t.columns[1].clear(); })},
        {"data row 1 has 3 cells for 2 columns", with([](XlsTable& t) { t.rows[0].push_back(2.0); })},
        {"the text of data row 1, column \"井名\" has 32768 characters; a cell holds at most 32767",
         with([](XlsTable& t) { t.rows[0][0] = LongText(32768, "井"); })},
    };
    const fs::path path = dir_ / "bad.xls";
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteXlsTable(path, c.table, error)) << c.reason;
        EXPECT_EQ(error, "cannot write \"" + path.string() + "\": " + c.reason);
    }
    EXPECT_TRUE(fs::is_empty(dir_)) << "nothing is written for a refused table";
    // The counterpart to the refused names: an underscore, a digit, a dot and a non-ASCII letter
    // are all accepted.
    EXPECT_FALSE(XlsTableProblem(with([](XlsTable& t) { t.name = "Rock_1.井"; })));
}

TEST_F(XlsExport, ReplacingAFileKeepsItsPermissions)
{
    const fs::path path = dir_ / "old.xls";
    std::ofstream(path) << "earlier";
    // Mode 0640 differs from the usual default of 0644, so a new file that did not take over the
    // old permissions would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(WriteXlsTable(path, TrendTable(3), error)) << error;
    EXPECT_NE(ReadFile(path), "earlier");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

class XlsFailedWrite : public XlsExport {
protected:
    void SetUp() override
    {
        // The base must run first, because it sets the dir_ that target_ is built from.
        XlsExport::SetUp();
        target_ = dir_ / "table.xls";
    }

    // An earlier export at the target, which a failed write must leave as it is.
    void WriteEarlierFile()
    {
        std::string error;
        ASSERT_TRUE(WriteXlsTable(target_, TrendTable(3), error)) << error;
        earlier_ = ReadFile(target_);
    }

    // Expects the folder to hold the target and nothing else, so a test must not put other files
    // there. The table of 2000 wells differs from the earlier one of 3, so even a partial
    // overwrite would show in the bytes.
    void ExpectFailureLeavesEarlierFile(const std::string& reason)
    {
        std::string error;
        EXPECT_FALSE(WriteXlsTable(target_, TrendTable(2000), error));
        EXPECT_EQ(error, "cannot write \"" + target_.string() + "\": " + reason);
        EXPECT_EQ(ReadFile(target_), earlier_);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << "no temporary file is left behind";
    }

    fs::path target_;
    std::string earlier_;
};

TEST_F(XlsFailedWrite, DiskFullMidwayLeavesTheEarlierFile)
{
    // Must come before the limit is set, as it has to succeed.
    WriteEarlierFile();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored, the write fails with "File too large" instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers only the soft limit, which the process may raise again up to the hard one. The limit
    // holds for the whole process, so it is put back before the signal handler.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectFailureLeavesEarlierFile("File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}

TEST_F(XlsFailedWrite, ReadOnlyFolderLeavesTheEarlierFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    WriteEarlierFile();
    // Creating or renaming a file needs write permission on the folder. Read and search permission
    // stay, so the check can still list the folder and read the target.
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ExpectFailureLeavesEarlierFile("Permission denied");
}

TEST_F(XlsExport, ATargetThatIsAFolderOrInAMissingFolderIsReported)
{
    const fs::path folder = dir_ / "folder.xls";
    fs::create_directory(folder);
    std::string error;
    EXPECT_FALSE(WriteXlsTable(folder, TrendTable(3), error));
    // This reason is the writer's own, while the missing folder below is reported in the system's
    // words.
    EXPECT_EQ(error, "cannot write \"" + folder.string() + "\": not a regular file (a folder)");
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    const fs::path missing = dir_ / "missing" / "table.xls";
    EXPECT_FALSE(WriteXlsTable(missing, TrendTable(3), error));
    EXPECT_EQ(error, "cannot write \"" + missing.string() + "\": No such file or directory");
}

} // namespace
