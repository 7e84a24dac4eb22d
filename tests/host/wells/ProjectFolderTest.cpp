/*
 * Opens, uses and saves whole project folders on disk: wells, picks and strata from CSV tables,
 * curves from LAS files. The fixture writes a small field into a scratch folder, and each Open
 * builds a new store from what the folder then holds, so reopening shows what a save really wrote.
 * Opening reads log headers; samples come when a curve is asked for by name, which is also when
 * the warnings about data lines appear. The later tests cover letting curves go and reading them
 * back, text encodings, failed saves, hostile well names and the list of curve types.
 */
#include "host/wells/ProjectFolder.h"
#include "host/wells/NewTextEncoding.h"

#include "host/text/Language.h"
#include "host/wells/TextEncoding.h"

#include "HostileWellNames.h"
#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace host;

namespace fs = std::filesystem;

namespace {

using wells_test::CorpusFile;
using wells_test::ReadBytes;
using wells_test::ScratchFolder;
using wells_test::WriteBytes;

// One line per warning, in the store's order, as file:line: message, with "-" where the warning
// has no line. Comparing the whole text also catches a warning too many.
std::string Describe(const std::vector<ProjectWarning>& warnings)
{
    std::string text;
    for (const auto& w : warnings)
        text += w.file + ":" + (w.line ? std::to_string(*w.line) : "-") + ": " + w.message + "\n";
    return text;
}

// The file must match exactly, the message just in part.
bool HasWarning(const CWellDataManager& store, const std::string& file, const std::string& message)
{
    for (const auto& w : store.Warnings())
        if (w.file == file && w.message.find(message) != std::string::npos)
            return true;
    return false;
}

// A copy, so the result can still be compared after the column has been released or filled again.
std::vector<double> Values(CWellLogColumn* column)
{
    return {column->GetDataBuf(), column->GetDataBuf() + column->GetCount()};
}

// Depths and samples share one count, as each sample has its depth.
std::vector<double> Depths(CWellLogColumn* column)
{
    return {column->GetDepthBuf(), column->GetDepthBuf() + column->GetCount()};
}

// A small field: three wells, picks in two grades, and logs found by ~W WELL or by file name.
class ProjectFolderTest : public ::testing::Test {
protected:
    // The tables hold the allowed variations: rows shorter than the header, empty coordinates,
    // grades written as 1 or 一级, an empty top or thickness. None of them may cause a warning.
    void SetUp() override
    {
        WriteBytes(folder_ / "wells.csv", "well,x,y,comment\n"
                                          "\"ANY ET AL OIL WELL #12\",500100.5,4000200.25,from ~W WELL\n"
                                          "一号井,501000,4001000\n"
                                          "W3,,\n");
        WriteBytes(folder_ / "strata.csv", "grade,stratum\n1,沙一段\n1,沙二段\n二级,S1\n");
        WriteBytes(folder_ / "tops.csv", "well,grade,stratum,top,thickness\n"
                                         "一号井,1,沙一段,1200.5,30\n"
                                         "一号井,一级,沙二段,1230.5,\n"
                                         "一号井,2,S1,1201,4.5\n"
                                         "W3,1,沙二段,,12\n");
        WriteBytes(folder_ / "logs" / "sample.las", ReadBytes(CorpusFile("lasio/1.2/sample.las")));
        WriteBytes(folder_ / "logs" / "一号井.las", "~V\n VERS. 2.0 :\n~W\n NULL. -999.25 :\n WELL. : WELL\n"
                                                   "~C\n DEPT.M :\n GR.API : gamma\n 自然电位.MV :\n"
                                                   "~A\n1200 50 -20\n1200.5 x -21\n1201 52\n");
    }

    // Reads the folder anew at each call, so two results share nothing but the files.
    ProjectOpenResult Open() const { return OpenProjectFolder(folder_.Path()); }

    ScratchFolder folder_;
};

TEST_F(ProjectFolderTest, ReadsWellsPicksStrataAndLogHeaders)
{
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    CWellDataManager& store = *opened.store;
    // The faulty data lines of 一号井.las are not reported yet, because opening stops at its header.
    EXPECT_EQ(Describe(store.Warnings()), "");
    EXPECT_EQ(store.GetProjectFolder(), folder_.Path().string());

    CWellPosition* wells = store.GetWellPosition();
    ASSERT_EQ(wells->GetCount(), 3);
    EXPECT_EQ(wells->GetName(0), "ANY ET AL OIL WELL #12");
    EXPECT_EQ(wells->GetData("ANY ET AL OIL WELL #12")->GetX(0.0), 500100.5);
    EXPECT_EQ(wells->GetData("ANY ET AL OIL WELL #12")->GetY(0.0), 4000200.25);
    EXPECT_EQ(wells->GetData("W3")->GetX(0.0), kMissingValue);

    // Grades are indexed from 0: grade 1 of the tables is index 0, and 二级 is index 1.
    ASSERT_EQ(store.GetStratumCount(0), 2);
    EXPECT_EQ(store.GetStratumName(0, 1), "沙二段");
    EXPECT_EQ(store.GetStratumName(1, 0), "S1");
    const WELLSTRATUM* pick = wells->GetData("一号井")->GetStratumTable(0)->GetDataByName("沙二段");
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->Depth, 1230.5);
    EXPECT_EQ(pick->Thick, kMissingValue);
    // A pick without a top is still a pick: the row is kept for its thickness and the depth is
    // marked missing.
    EXPECT_EQ(wells->GetData("W3")->GetStratumTable(0)->GetDataByName("沙二段")->Depth, kMissingValue);
    EXPECT_EQ(wells->GetData("一号井")->GetStratumTable(1)->GetDataByIndex(0)->Thick, 4.5);

    // sample.las belongs to its ~W WELL; 一号井.las to its file name (its WELL is empty).
    ASSERT_NE(store.GetWellLog("ANY ET AL OIL WELL #12"), nullptr);
    ASSERT_NE(store.GetWellLog("一号井"), nullptr);
    EXPECT_EQ(store.GetWellLog("W3"), nullptr);
    CWellLog* log = store.GetWellLog("一号井");
    // The depth is not a column of the log, so three ~C lines give two columns.
    ASSERT_EQ(log->GetColumnCount(), 2);
    EXPECT_EQ(log->GetColumnByIndex(1)->GetName(), "自然电位");
    EXPECT_FALSE(log->IsLoaded());

    std::vector<std::string> types;
    store.GetWellLogTypeManager()->GetTypeList(types);
    // The types come from the headers, in curve order: seven from sample.las, then two from
    // 一号井.las.
    EXPECT_EQ(types, (std::vector<std::string>{"DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD", "GR", "自然电位"}));
}

TEST_F(ProjectFolderTest, DataIsReadOnFirstUseAndDroppedOnRelease)
{
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    CWellLog* log = opened.store->GetWellLog("一号井");
    // GetColumnByIndex leaves the file alone, whereas GetColumn by name loads the samples. The
    // tests use the first to look at a column's state without changing it.
    EXPECT_FALSE(log->GetColumnByIndex(0)->HasData());
    CWellLogColumn* gr = log->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(Depths(gr), (std::vector<double>{1200, 1200.5, 1201}));
    // Just the unreadable value is lost: -21 on the same line is kept for the other curve.
    EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    EXPECT_EQ(Values(log->GetColumn("自然电位")), (std::vector<double>{-20, -21, kMissingValue}));
    // Compares the pointers, not the contents.
    EXPECT_EQ(gr->GetDepthBuf(), log->GetColumn("自然电位")->GetDepthBuf()) << "one depth array per log";
    EXPECT_EQ(Describe(opened.store->Warnings()),
              "logs/一号井.las:12: ~A: non-numeric value \"x\"; read as missing: \"1200.5 x -21\"\n"
              "logs/一号井.las:13: ~A: 2 values where ~C defines 3 curves; read as missing: \"1201 52\"\n");

    log->ReleaseData();
    // The columns themselves survive the release, without their samples.
    EXPECT_FALSE(log->GetColumnByIndex(0)->HasData());
    EXPECT_EQ(log->GetColumnByIndex(0)->GetDataBuf(), nullptr);
    EXPECT_TRUE(log->LoadFromFile());
    EXPECT_EQ(Values(log->GetColumn("GR")), (std::vector<double>{50, kMissingValue, 52}));
    // The reload meets the same two faulty lines again, yet the count stays at two.
    EXPECT_EQ(opened.store->Warnings().size(), 2u) << "reloading repeats no warning";
}

// A store that lets its logs go after saving keeps one curve a pass reads; the others come
// back from the file when used. A store that keeps its logs keeps them all.
TEST_F(ProjectFolderTest, CurvesLetGoComeBackWhenUsed)
{
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    CWellLog* log = opened.store->GetWellLog("一号井");
    CWellLogColumn* gr = log->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    // Has no effect yet, as neither of the store's switches for letting curves go is set.
    log->LetGoCurvesBut(gr);
    EXPECT_TRUE(log->GetColumnByIndex(1)->HasData()) << "kept: the store keeps its logs";

    opened.store->SetReleaseLogsAfterSave(true);
    log->LetGoCurvesBut(gr);
    // Fetched by index, since asking by name would read the samples back and hide what is being
    // tested.
    CWellLogColumn* sp = log->GetColumnByIndex(1);
    EXPECT_FALSE(sp->HasData());
    EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    // Finds the column by name without loading it, for a caller about to overwrite the samples
    // anyway. GetColumn below returns the same object, but filled.
    EXPECT_EQ(log->GetColumnToReplace("自然电位"), sp);
    EXPECT_FALSE(sp->HasData()) << "a curve to replace is not read again";
    EXPECT_EQ(log->GetColumn("自然电位"), sp);
    EXPECT_EQ(Values(sp), (std::vector<double>{-20, -21, kMissingValue}));
    // Reading the second curve back must not disturb the one that was kept.
    EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    EXPECT_EQ(opened.store->Warnings().size(), 2u) << "reloading repeats no warning";

    // A curve changed since the load is not the file's: it keeps its samples.
    const double depth = 1202;
    const double value = 7;
    // Adds a fourth sample that is not in the file. Letting it go now would lose it, because
    // reading back would give just the file's three.
    sp->AddValue(&depth, &value, 1);
    log->LetGoCurvesBut(gr);
    EXPECT_TRUE(sp->HasData());
    EXPECT_EQ(Values(sp), (std::vector<double>{-20, -21, kMissingValue, 7}));
}

// A store that lets unused curves go reads of a log the curve asked for: the others come
// without samples, with the warnings of the whole file, and back from the file when used.
TEST_F(ProjectFolderTest, AStoreThatLetsUnusedCurvesGoReadsTheCurveAskedFor)
{
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    // Set before the first use of the log, as it decides what that first read keeps.
    opened.store->SetLetGoUnusedCurves(true);
    CWellLog* log = opened.store->GetWellLog("一号井");
    // Lower case on purpose: the file's GR is found ignoring case.
    CWellLogColumn* gr = log->GetColumn("gr");
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    CWellLogColumn* sp = log->GetColumnByIndex(1);
    EXPECT_FALSE(sp->HasData());
    EXPECT_EQ(Describe(opened.store->Warnings()),
              "logs/一号井.las:12: ~A: non-numeric value \"x\"; read as missing: \"1200.5 x -21\"\n"
              "logs/一号井.las:13: ~A: 2 values where ~C defines 3 curves; read as missing: \"1201 52\"\n");
    EXPECT_EQ(log->GetColumn("自然电位"), sp);
    EXPECT_EQ(Values(sp), (std::vector<double>{-20, -21, kMissingValue}));
    EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    EXPECT_EQ(opened.store->Warnings().size(), 2u);
}

// A store that keeps its logs after saving but lets unused curves go (the desktop's): a save
// writes the curves let go as the file holds them, and the reload after it gives them all.
TEST_F(ProjectFolderTest, ASaveAfterCurvesWereLetGoKeepsThemInTheFile)
{
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    opened.store->SetLetGoUnusedCurves(true);
    // Makes sure that the other switch alone lets the curve go below, since either of the two can.
    ASSERT_FALSE(opened.store->ReleasesLogsAfterSave());
    CWellLog* log = opened.store->GetWellLog("一号井");
    CWellLogColumn* gr = log->GetColumn("GR");
    ASSERT_NE(gr, nullptr);
    log->LetGoCurvesBut(gr);
    // The save has to start with a curve that is not in memory; otherwise the test would prove
    // nothing about writing it from the file.
    ASSERT_FALSE(log->GetColumnByIndex(1)->HasData());

    auto* added = new CWellLogColumn(opened.store.get());
    added->SetName("GR_STD");
    // Copies GR under a new name, missing sample included, so GR_STD must read back as 50,
    // missing, 52.
    added->AddValue(gr->GetDepthBuf(), gr->GetDataBuf(), gr->GetCount());
    log->AddColumn(added);
    ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
    // Drops what is in memory so that the values compared next come from the saved file.
    log->ReleaseData();
    ASSERT_TRUE(log->LoadFromFile());
    EXPECT_EQ(Values(log->GetColumn("自然电位")), (std::vector<double>{-20, -21, kMissingValue}));
    EXPECT_EQ(Values(log->GetColumn("GR_STD")), (std::vector<double>{50, kMissingValue, 52}));

    // A second store has no memory of the first, so it sees just what the save left on disk.
    ProjectOpenResult again = Open();
    ASSERT_TRUE(again.store);
    EXPECT_EQ(Values(again.store->GetWellLog("一号井")->GetColumn("自然电位")),
              (std::vector<double>{-20, -21, kMissingValue}));
}

// Without English asked for, the same warnings and errors are in Chinese, with the same file,
// line and raw text.
TEST_F(ProjectFolderTest, WarningsAreInChineseUnlessEnglishIsAskedFor)
{
    // In force until the end of the test. It has to come before Open, because the messages are
    // worded while the folder and the log are read.
    const ScopedLanguage chinese(Language::Chinese);
    WriteBytes(folder_ / "tops.csv", "well,grade,stratum,top,thickness\nghost,1,沙一段,1,1\n");
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    // Asked for just to make the log load, which adds the two warnings about data lines to the one
    // from opening.
    ASSERT_NE(opened.store->GetWellLog("一号井")->GetColumn("GR"), nullptr);
    EXPECT_EQ(Describe(opened.store->Warnings()),
              "tops.csv:2: 井 \"ghost\" 不在 wells.csv 中；其分层被忽略\n"
              "logs/一号井.las:12: ~A：非数值 \"x\"；按缺失值读取：\"1200.5 x -21\"\n"
              "logs/一号井.las:13: ~A：2 个值，而 ~C 定义了 3 条曲线；按缺失值读取：\"1201 52\"\n");

    // The table has to go before the second Open, whose error is then compared as a whole, path
    // included.
    fs::remove(folder_ / "wells.csv");
    EXPECT_EQ(Open().error, (folder_ / "wells.csv").string() + ": 未找到；工区文件夹需要 wells.csv（well,x,y）");
}

// A log whose file cannot be read on first use keeps its header, says why, and is read
// once the file is sound again.
TEST_F(ProjectFolderTest, LogThatFailsOnFirstUseIsReportedAndTriedAgain)
{
    // Each row damages the file after the project has been opened, so the header was read from a
    // sound file and the samples are then asked for in vain.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::string message;
    } rows[] = {
        {"file damaged after open", [](const fs::path& file) { WriteBytes(file, "garbage\n"); },
         "not a LAS file: line 1 is not a section title: \"garbage\"; the well's curves have no samples until the "
         "file reads again"},
        {"file removed after open", [](const fs::path& file) { fs::remove(file); },
         "No such file or directory; the well's curves have no samples until the file reads again"},
    };
    const fs::path file = folder_ / "logs" / "一号井.las";
    // Taken before any damage, to put the file back at the end of each row, where the next row
    // starts from.
    const std::string sound = ReadBytes(file);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectOpenResult opened = Open();
        ASSERT_TRUE(opened.store);
        CWellDataManager& store = *opened.store;
        CWellLog* log = store.GetWellLog("一号井");
        row.damage(file);
        // The second attempt fails as the first did, and shows that the file is tried again but
        // the warning is listed once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            CWellLogColumn* gr = log->GetColumn("GR");
            ASSERT_NE(gr, nullptr) << "the header's curves stay";
            EXPECT_FALSE(gr->HasData());
            EXPECT_EQ(gr->GetCount(), 0);
        }
        EXPECT_EQ(log->GetColumnCount(), 2);
        EXPECT_FALSE(log->IsLoaded());
        // Only the first 20 characters, such as "not a LAS file: line", are looked for here; the
        // full wording is compared in the warning below.
        EXPECT_NE(log->GetLastError().find(row.message.substr(0, 20)), std::string::npos) << log->GetLastError();
        EXPECT_EQ(Describe(store.Warnings()), "logs/一号井.las:-: " + row.message + "\n") << "listed once";
        CWellLogColumn* header = log->GetColumnByIndex(0);

        WriteBytes(file, sound);
        CWellLogColumn* gr = log->GetColumn("GR");
        // The column that had no samples is the very one that is filled, so a pointer taken after
        // the failed read stays good.
        EXPECT_EQ(gr, header);
        EXPECT_TRUE(log->IsLoaded());
        EXPECT_EQ(Values(gr), (std::vector<double>{50, kMissingValue, 52}));
    }
}

TEST_F(ProjectFolderTest, BadInputLeavesTheProjectUsableAndSaysWhere)
{
    // A bad or half-given coordinate costs the well its position, not its place in the list. Of
    // two rows for 一号井 the first wins, even though its x is the unusable one.
    WriteBytes(folder_ / "wells.csv", "well,x,y\n"
                                      "ANY ET AL OIL WELL #12,1,2\n"
                                      "一号井,abc,5\n"
                                      "一号井,7,8\n"
                                      "W4,1,\n"
                                      ",3,4\n"
                                      "binary,0,0\nnotlas,0,0\nutf16,0,0\nlas3,0,0\n");
    // Two rows name ghost but it is reported once, at the first. The last row has two faults and
    // gets a warning for each.
    WriteBytes(folder_ / "tops.csv", "well,grade,stratum,top,thickness\n"
                                     "ghost,1,沙一段,1,1\nghost,1,沙二段,1,1\n"
                                     "一号井,6,沙一段,1,1\n"
                                     "一号井,1,沙三段,x,1\n");
    // The literal is split because \x7F would otherwise take the E after it as another hex digit.
    // The length 10 is given because the text holds null bytes, where a plain C string would end.
    WriteBytes(folder_ / "logs" / "binary.las", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10));
    WriteBytes(folder_ / "logs" / "notlas.las", ReadBytes(CorpusFile("lasio/missing/not_a_las_file.las")));
    // FF FE marks UTF-16LE, which needs two bytes per unit; the bytes after the mark are odd in
    // number, so the last unit is incomplete.
    WriteBytes(folder_ / "logs" / "utf16.las", "\xFF\xFE~\0V\0\n");
    // The upper-case extension is accepted as well: the file is read and then refused for its
    // contents.
    WriteBytes(folder_ / "logs" / "las3.LAS", ReadBytes(CorpusFile("lasio/3.0/sample_3.0.las")));
    std::string late = "~Version\n VERS. 3.0 :\n~Well\n WELL. binary :\n~Curve\n DEPT.M :\n~Ascii\n";
    for (int i = 0; i < 20000; ++i)
        late += std::to_string(i) + "\n";
    WriteBytes(folder_ / "logs" / "las3late.las", late + "~Parameter\n X. 1 :\n");
    WriteBytes(folder_ / "logs" / "nobody.las", "~V\n VERS. 2.0 :\n~W\n WELL. nobody :\n~C\n DEPT.M :\n~A\n1\n");
    // Names the same well as sample.las. Both files are reported, each pointing at the other, and
    // the well gets no log.
    WriteBytes(folder_ / "logs" / "copy.las", ReadBytes(CorpusFile("lasio/1.2/sample.las")));
    // The leading dot keeps it out of the project: the list below has no warning for it.
    WriteBytes(folder_ / "logs" / ".sample.las.Ab12Cd", "a temporary file of an interrupted save");

    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    const CWellDataManager& store = *opened.store;
    // Wells come first, then picks by line, then logs by file name. 一号井.las is absent, as its
    // faulty data lines are not read by opening.
    EXPECT_EQ(Describe(store.Warnings()),
              "wells.csv:3: well \"一号井\": coordinate \"abc\" is not a usable number; the well has no position\n"
              "wells.csv:4: well \"一号井\" is listed again; this row is ignored\n"
              "wells.csv:5: well \"W4\" has only one coordinate; the well has no position\n"
              "wells.csv:6: a row without a well name, ignored\n"
              "tops.csv:2: well \"ghost\" is not in wells.csv; its picks are ignored\n"
              "tops.csv:4: grade \"6\" is not 1..5 or 一级..五级; ignored\n"
              "tops.csv:5: top \"x\" is not a number; read as missing\n"
              "tops.csv:5: stratum \"沙三段\" is not in strata.csv; added after its strata\n"
              "logs/binary.las:-: not a text file (control character 0x02 at byte 4); the file gives its well no log\n"
              "logs/copy.las:-: belongs to well \"ANY ET AL OIL WELL #12\" as logs/sample.las does (this file by "
              "WELL description); neither file is used\n"
              "logs/las3.LAS:-: LAS 3.0 with data sections beyond one ~A is not supported (line 32: "
              "\"~Log_Parameter\"); the file gives its well no log\n"
              "logs/las3late.las:-: LAS 3.0 with data sections beyond one ~A is not supported (line 20008: "
              "\"~Parameter\"); the file gives its well no log\n"
              "logs/nobody.las:-: belongs to no well of wells.csv (WELL \"nobody\", file name \"nobody\"); the file "
              "is ignored\n"
              "logs/notlas.las:-: not a LAS file: line 1 is not a section title: \"100.0,  0.6300,  302.1900\"; the "
              "file gives its well no log\n"
              "logs/sample.las:-: belongs to well \"ANY ET AL OIL WELL #12\" as logs/copy.las does (this file by "
              "WELL description); neither file is used\n"
              "logs/utf16.las:-: not valid UTF-16LE with BOM text; the file gives its well no log\n");
    for (const char* well : {"binary", "notlas", "utf16", "las3"})
        EXPECT_EQ(opened.store->GetWellLog(well), nullptr) << well;
    EXPECT_EQ(opened.store->GetWellLog("ANY ET AL OIL WELL #12"), nullptr) << "two files: neither is guessed at";
    // Index 2 follows the two strata of strata.csv. The row that added it had an unreadable top,
    // which does not stop the name from being taken.
    EXPECT_EQ(store.GetStratumName(0, 2), "沙三段");
}

// Opening reads a file only as far as its header goes; a long header is followed to its end.
TEST(ProjectFolder, HeadersLongerThanTheFirstReadAreReadWhole)
{
    ScratchFolder folder;
    WriteBytes(folder / "wells.csv", "well\nW\n");
    std::string las = "~V\n VERS. 2.0 :\n~O\n";
    // The remarks stand before ~W and ~C, so the well name and the curves lie more than 300 KiB
    // into the file. The file name matches no well, so the log is found just if WELL was reached.
    while (las.size() < 300 * 1024)
        las += "a long remark that makes the header larger than a first read\n";
    las += "~W\n WELL. W :\n~C\n DEPT.M :\n 井径.CM :\n~A\n1 2\n3 4\n";
    WriteBytes(folder / "logs" / "other-name.las", las);
    ProjectOpenResult opened = OpenProjectFolder(folder.Path());
    ASSERT_TRUE(opened.store);
    CWellLog* log = opened.store->GetWellLog("W");
    ASSERT_NE(log, nullptr);
    // One column from two ~C lines, since the depth is not counted.
    ASSERT_EQ(log->GetColumnCount(), 1);
    EXPECT_EQ(log->GetColumnByIndex(0)->GetName(), "井径");
    EXPECT_EQ(Values(log->GetColumn("井径")), (std::vector<double>{2, 4}));
}

TEST(ProjectFolder, WithoutWellsCsvTheProjectDoesNotOpen)
{
    ScratchFolder folder;
    const ProjectOpenResult missing = OpenProjectFolder(folder.Path());
    EXPECT_EQ(missing.store, nullptr);
    EXPECT_EQ(missing.error, (folder / "wells.csv").string() + ": not found; a project folder needs wells.csv (well,x,y)");

    // The table now exists, but its first column is called name, so the error is about the header
    // row instead of the file.
    WriteBytes(folder / "wells.csv", "name,x,y\nW1,1,2\n");
    EXPECT_EQ(OpenProjectFolder(folder.Path()).error,
              (folder / "wells.csv").string() + ": no \"well\" column in the header row");
    // A folder that does not exist gets an error of its own, not the one about wells.csv.
    EXPECT_EQ(OpenProjectFolder(folder / "nowhere").error,
              (folder / "nowhere").string() + ": not a project folder (no such directory)");
}

TEST_F(ProjectFolderTest, ResultCurveWrittenThroughTheStoreReadsBackExactly)
{
    // 1/3 is written with 15 significant digits; the store then holds what the file reads as.
    const std::vector<double> hard = {0.1, 1.0 / 3.0, kMissingValue};
    const std::vector<double> written = {0.1, 0.333333333333333, kMissingValue};
    {
        // The block ends the first store before the folder is opened again, so the second check
        // rests on the file alone.
        ProjectOpenResult opened = Open();
        ASSERT_TRUE(opened.store);
        CWellDataManager& store = *opened.store;
        CWellLog* log = store.GetWellLog("ANY ET AL OIL WELL #12");
        CWellLogColumn* source = log->GetColumn("DT");
        // The host's write sequence for a corrected curve.
        auto* result = new CWellLogColumn(&store);
        result->SetWellLog(log);
        result->SetName("DT_标准化");
        result->SetType("DT_标准化");
        // hard has three values, which must match the source's count, as the call reads that many
        // from both pointers.
        result->AddValue(source->GetDepthBuf(), hard.data(), source->GetCount());
        log->AddColumn(result);
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
        // Until this release memory could still hold the exact 1/3; the load after it brings in
        // 0.333333333333333.
        log->ReleaseData();
        ASSERT_TRUE(log->LoadFromFile());
        EXPECT_EQ(Values(log->GetColumn("DT_标准化")), written);
    }
    ProjectOpenResult reopened = Open();
    ASSERT_TRUE(reopened.store);
    CWellLog* log = reopened.store->GetWellLog("ANY ET AL OIL WELL #12");
    ASSERT_NE(log->GetColumn("DT_标准化"), nullptr);
    EXPECT_EQ(Values(log->GetColumn("DT_标准化")), written);
    // The curves that were not touched, and their descending depths, have to come through the
    // rewrite unchanged.
    EXPECT_EQ(Values(log->GetColumn("ILD")), (std::vector<double>{105.6, 105.6, 105.6}));
    EXPECT_EQ(Depths(log->GetColumn("ILD")), (std::vector<double>{1670, 1669.875, 1669.75}));
    // The 1.2 header stays as it was, so its well is still found by ~W WELL.
    const std::string text = ReadBytes(folder_ / "logs" / "sample.las");
    // In this LAS 1.2 line the name stands after the colon. Rewritten in the 2.0 order, it would
    // no longer tie the file to its well.
    EXPECT_NE(text.find(" WELL.                WELL:   ANY ET AL OIL WELL #12\n"), std::string::npos);
    EXPECT_NE(text.find("~Other\n     Note: The logging tools became stuck at 625 meters"), std::string::npos);
    // A save's temporary file has a name starting with a dot, so none may remain here.
    for (const auto& entry : fs::directory_iterator(folder_ / "logs"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "no temporary file left";
}

// A file is written back in its encoding; text it cannot hold takes it to the encoding
// .curvestd/settings.json names (UTF-8 with a BOM by default), and the save says which. An
// ASCII file taking ASCII text stays ASCII whatever the setting.
TEST_F(ProjectFolderTest, SavedFilesKeepTheirEncodingOrTakeTheChosenOne)
{
    constexpr const char* kGb18030 = R"({"new_text_encoding": "gb18030"})";
    // The first five rows add a name the file's encoding can hold, so it stays and there is no
    // notice. In the next ones the name does not fit and the setting decides: gb18030 is followed,
    // while latin1 is not accepted and gives UTF-8 with a BOM. In the last two the setting has no
    // say, because the name fits. Utf8 for sample.las with DT_STD is how plain ASCII is reported.
    const struct {
        const char* corpus;
        TextEncoding encoding;
        const char* result;
        const char* settings = ""; // empty: no settings file
        const char* notice = "";   // what the save notice holds; empty for none
    } cases[] = {
        {"lasio/encoding/encodings_utf16be.las", TextEncoding::Utf16BE, "DT_标准化"},
        {"lasio/encoding/encodings_utf8wbom.las", TextEncoding::Utf8Bom, "DT_标准化"},
        {"lasio/encoding/encodings_cp1252.las", TextEncoding::Windows1252, "DT_µ"},
        {"cwls-las-reader/Shamar-1-iso-8859-15.las", TextEncoding::Windows1252, "GR_corrigé"},
        {"glasio/expand_points_01.las", TextEncoding::Latin1, "X_corrigé"},
        // A name the encoding cannot hold: the file changes its encoding rather than lose it.
        {"glasio/cyrillic_cp1251.las", TextEncoding::Utf8Bom, "BK_标准化", "", "from Windows-1252 to UTF-8 with BOM"},
        {"lasio/encoding/encodings_cp1252.las", TextEncoding::Utf8Bom, "DT_标准化", "", "to UTF-8 with BOM"},
        {"lasio/1.2/sample.las", TextEncoding::Utf8Bom, "DT_标准化", R"({"new_text_encoding": "utf-8-bom"})",
         "from ASCII to UTF-8 with BOM"},
        {"lasio/1.2/sample.las", TextEncoding::Utf8Bom, "DT_标准化", R"({"new_text_encoding": "latin1"})",
         "from ASCII to UTF-8 with BOM"},
        {"lasio/1.2/sample.las", TextEncoding::Gb18030, "DT_标准化", kGb18030, "from ASCII to GB18030"},
        {"lasio/encoding/encodings_cp1252.las", TextEncoding::Gb18030, "DT_标准化", kGb18030,
         "from Windows-1252 to GB18030"},
        {"lasio/1.2/sample.las", TextEncoding::Utf8, "DT_STD", kGb18030},
        {"lasio/encoding/encodings_cp1252.las", TextEncoding::Windows1252, "DT_µ", kGb18030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.corpus) + " " + c.result + " " + c.settings);
        // A new folder for each case, so that no settings file is carried over to the next.
        ScratchFolder folder;
        WriteBytes(folder / "wells.csv", "well\nW\n");
        const std::string original = ReadBytes(CorpusFile(c.corpus));
        // The file name ties the file to well W even where its WELL names another, as sample.las
        // does: that name is not in wells.csv.
        WriteBytes(folder / "logs" / "W.las", original);
        if (*c.settings != '\0')
            WriteBytes(folder / ".curvestd" / "settings.json", c.settings);
        ProjectOpenResult opened = OpenProjectFolder(folder.Path());
        ASSERT_TRUE(opened.store);
        CWellLog* log = opened.store->GetWellLog("W");
        ASSERT_NE(log, nullptr);
        // Loading replaces the header's curves, so the name is copied first.
        const std::string name = log->GetColumnByIndex(0)->GetName();
        CWellLogColumn* first = log->GetColumn(name);
        ASSERT_NE(first, nullptr);
        // Copied now, because the same samples are both written under the new name and compared
        // after reopening.
        const std::vector<double> values = Values(first);
        auto* result = new CWellLogColumn(opened.store.get());
        result->SetName(c.result);
        result->AddValue(first->GetDepthBuf(), values.data(), first->GetCount());
        log->AddColumn(result);
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
        // Taken from the log's storage after the save; it is empty when the encoding did not
        // change.
        const std::string notice = log->GetStorage()->SaveNotice();
        if (*c.notice == '\0')
            EXPECT_TRUE(notice.empty()) << notice;
        else
            EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        // Comparing decoded text makes the check work across a change of encoding, where the bytes
        // differ though the characters do not.
        const DecodedText saved = DecodeText(ReadBytes(folder / "logs" / "W.las"));
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.encoding, c.encoding) << EncodingName(saved.encoding);
        EXPECT_NE(saved.text.find(DecodeText(original).text.substr(0, 200)), std::string::npos) << "the rest as it was";
        ProjectOpenResult reopened = OpenProjectFolder(folder.Path());
        ASSERT_NE(reopened.store->GetWellLog("W"), nullptr);
        // The name has to survive as well: it is looked up after being written in one encoding and
        // detected again from the bytes.
        CWellLogColumn* back = reopened.store->GetWellLog("W")->GetColumn(c.result);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Values(back), values);
    }
}

// The setting's file, key and value, each missing or unusable: UTF-8 with a BOM, with the
// reason where the setting was there but not taken.
TEST(NewTextEncodingSetting, ReadsTheTwoNamesAndSaysWhyNotOthers)
{
    ScratchFolder folder;
    // With no settings file the default applies silently, as it does for a file that lacks the
    // key. A problem is reported just when something was there and could not be used.
    EXPECT_EQ(ReadNewTextEncoding(folder.Path()).encoding, TextEncoding::Utf8Bom);
    EXPECT_TRUE(ReadNewTextEncoding(folder.Path()).problem.empty());
    // Covers the two accepted names, a file without the key, a name that is not accepted, a value
    // of the wrong type, JSON that is not an object and JSON that breaks off. A second key next to
    // a good one does not matter.
    const struct {
        const char* json;
        TextEncoding encoding;
        const char* problem; // empty: none
    } cases[] = {
        {R"({"new_text_encoding": "gb18030"})", TextEncoding::Gb18030, ""},
        {R"({"new_text_encoding": "utf-8-bom", "depth_unit": "m"})", TextEncoding::Utf8Bom, ""},
        {R"({"keep_backups": 3})", TextEncoding::Utf8Bom, ""},
        {R"({"new_text_encoding": "latin1"})", TextEncoding::Utf8Bom, "not \"latin1\""},
        {R"({"new_text_encoding": 1})", TextEncoding::Utf8Bom, "not 1"},
        {"[1]", TextEncoding::Utf8Bom, "not a JSON object"},
        {"{", TextEncoding::Utf8Bom, "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteBytes(folder / ".curvestd" / "settings.json", c.json);
        const NewTextEncodingSetting setting = ReadNewTextEncoding(folder.Path());
        EXPECT_EQ(setting.encoding, c.encoding);
        if (*c.problem == '\0')
            EXPECT_TRUE(setting.problem.empty()) << setting.problem;
        else
            EXPECT_NE(setting.problem.find(c.problem), std::string::npos) << setting.problem;
    }
}

// Runs the body with writes past `bytes` failing (EFBIG), which holds for root too.
template <typename Body>
void WithFileSizeLimit(rlim_t bytes, Body body)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignoring it before the limit drops turns a write past
    // it into an ordinary EFBIG error, and for the same reason the limit is raised again before
    // the old handler returns.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Lowers just the soft limit: the hard one stays, so the old value can be set again without
    // privileges.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

TEST_F(ProjectFolderTest, FailedSaveReportsTheFileAndLeavesItUntouched)
{
    const fs::path file = folder_ / "logs" / "sample.las";
    const std::string before = ReadBytes(file);
    ProjectOpenResult opened = Open();
    ASSERT_TRUE(opened.store);
    CWellLog* log = opened.store->GetWellLog("ANY ET AL OIL WELL #12");
    ASSERT_NE(log->GetColumn("DT"), nullptr); // loaded, as the write sequence has it
    // 20000 rows need far more than the 4096 bytes allowed below, so the write fails partway and
    // not at its start.
    std::vector<double> many(20000, 1.5);
    std::vector<double> depths(many.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        depths[i] = static_cast<double>(i);
    auto* big = new CWellLogColumn(opened.store.get());
    big->SetName("BIG");
    big->AddValue(depths.data(), many.data(), static_cast<int>(many.size()));
    log->AddColumn(big);

    bool saved = true;
    WithFileSizeLimit(4096, [&] { saved = log->SaveDataToFile(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(log->GetLastError(), file.string() + ": File too large");
    // The failure can be asked of the store as well as of the log, in the same words.
    EXPECT_EQ(opened.store->GetLastError(), log->GetLastError());
    // The rows that did fit went to a temporary file, so the log file still has its old bytes.
    EXPECT_EQ(ReadBytes(file), before);
    for (const auto& entry : fs::directory_iterator(folder_ / "logs"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "the temporary file is removed";

    if (geteuid() != 0) { // root ignores permissions
        // Without write permission on the folder no temporary file can be made in it, while
        // reading stays possible. The checks that follow do not end the test on failure, so the
        // permissions are given back in either case.
        fs::permissions(folder_ / "logs", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(log->SaveDataToFile());
        EXPECT_EQ(log->GetLastError(), file.string() + ": Permission denied");
        fs::permissions(folder_ / "logs", fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(file), before);
    }
}

TEST(ProjectFolder, WellNamesNeverMakeAPathOutsideTheLogsFolder)
{
    // Each entry pairs a name with the file stem expected for it; an empty name, checked after the
    // loop, becomes "well".
    for (const auto& hostile : wells_test::HostileWellNames())
        EXPECT_EQ(SafeLogFileStem(hostile.name), hostile.stem) << hostile.name;
    EXPECT_EQ(SafeLogFileStem(""), "well");

    ScratchFolder outer;
    // The project lies one level down so that a path climbing out of it would still land in outer:
    // from field/logs, "../../x" leads there. The listing at the end would show such a file.
    const fs::path project = outer / "field";
    WriteBytes(project / "wells.csv", "well\n");
    WriteBytes(project / "logs" / "__X.LAS", "~V\n VERS. 2.0 :\n~C\n DEPT.M :\n~A\n");
    auto store = std::make_unique<CWellDataManager>();
    store->SetProjectFolder(project.string());
    const std::vector<double> depths = {1, 2};
    // The order decides who gets the plain name: a/b becomes a_b.las first, so the well really
    // called a_b gets a_b_2.las.
    for (const char* well : {"../x", "a/b", "a_b", "../../x", "/tmp/abs"}) {
        store->AddWell(well);
        // The well has to be in the store already and have no log. The new log counts as loaded
        // although it has no file yet, so columns can be added at once.
        CWellLog* log = CreateProjectWellLog(*store, well);
        ASSERT_NE(log, nullptr) << well;
        EXPECT_TRUE(log->IsLoaded());
        EXPECT_EQ(log->GetColumnCount(), 0);
        auto* column = new CWellLogColumn(store.get());
        column->SetName("GR");
        // The depths serve as samples too, which is why the values read back are compared with
        // depths.
        column->AddValue(depths.data(), depths.data(), 2);
        log->AddColumn(column);
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
    }
    EXPECT_EQ(CreateProjectWellLog(*store, "a/b"), nullptr) << "has a log already";
    EXPECT_EQ(CreateProjectWellLog(*store, "not a well"), nullptr);

    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(outer.Path()))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), outer.Path()).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    // "../x" would be __x.las, which a file there already takes (names are compared ignoring case).
    EXPECT_EQ(files, (std::vector<std::string>{"field/logs/__X.LAS", "field/logs/____x.las", "field/logs/__x_2.las",
                                               "field/logs/_tmp_abs.las", "field/logs/a_b.las", "field/logs/a_b_2.las",
                                               "field/wells.csv"}));

    // Each new file names its well in ~W WELL, so the project reads them back to the right wells.
    WriteBytes(project / "wells.csv", "well\n../x\na/b\na_b\n../../x\n/tmp/abs\n");
    ProjectOpenResult opened = OpenProjectFolder(project);
    ASSERT_TRUE(opened.store);
    for (const char* well : {"../x", "a/b", "a_b", "../../x", "/tmp/abs"}) {
        ASSERT_NE(opened.store->GetWellLog(well), nullptr) << well;
        EXPECT_EQ(Values(opened.store->GetWellLog(well)->GetColumn("GR")), depths);
    }
}

TEST(ProjectFolder, SaveOntoSomethingThatIsNotAFileFails)
{
    ScratchFolder folder;
    auto store = std::make_unique<CWellDataManager>();
    store->SetProjectFolder(folder.Path().string());
    store->AddWell("W");
    CWellLog* log = CreateProjectWellLog(*store, "W");
    ASSERT_NE(log, nullptr);
    // The log was made while this path was free. Something else there at the time of saving counts
    // as a change, so the save refuses and leaves it in place.
    fs::create_directories(folder / "logs" / "W.las"); // taken after the log was made
    EXPECT_FALSE(log->SaveDataToFile());
    EXPECT_EQ(log->GetLastError(), (folder / "logs" / "W.las").string() + ": the file was changed after it was read; not written");
    EXPECT_TRUE(fs::is_directory(folder / "logs" / "W.las"));
}

TEST(ProjectFolder, TablesWrittenFromAStoreReadBack)
{
    ScratchFolder folder;
    CWellDataManager store;
    // AddWell returns the well, so a pick can be added in the same statement. The comma in the
    // name forces quotes in the CSV, and the quotes of the next name have to be doubled.
    store.AddWell("W,1", 500000.125, 4000000.5).GetStratumTable(0)->Add({"沙一段", 1000.25, kMissingValue});
    store.AddWell("\"quoted\"");
    // Table index 4 is written as grade 5, just as index 0 is grade 1.
    store.GetWellPosition()->GetData("\"quoted\"")->GetStratumTable(4)->Add({"L5", kMissingValue, 3});
    store.AddStratumName(0, "沙一段");
    store.AddStratumName(4, "L5");
    // No pick uses this stratum, so it can come back just from the table of strata.
    store.AddStratumName(4, "unused");
    std::string error;
    ASSERT_TRUE(WriteProjectTables(store, folder.Path(), error)) << error;
    // A missing top or thickness is written as an empty field, not as the marker's number.
    EXPECT_EQ(ReadBytes(folder / "tops.csv"),
              "well,grade,stratum,top,thickness\n\"W,1\",1,沙一段,1000.25,\n\"\"\"quoted\"\"\",5,L5,,3\n");

    ProjectOpenResult opened = OpenProjectFolder(folder.Path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(Describe(opened.store->Warnings()), "");
    CWellPosition* wells = opened.store->GetWellPosition();
    ASSERT_EQ(wells->GetCount(), 2);
    EXPECT_EQ(wells->GetData("W,1")->GetX(0.0), 500000.125);
    // Added without coordinates, the well reads back with the missing marker and without a
    // warning.
    EXPECT_EQ(wells->GetData("\"quoted\"")->GetY(0.0), kMissingValue);
    EXPECT_EQ(wells->GetData("W,1")->GetStratumTable(0)->GetDataByName("沙一段")->Depth, 1000.25);
    EXPECT_EQ(wells->GetData("\"quoted\"")->GetStratumTable(4)->GetDataByName("L5")->Thick, 3.0);
    EXPECT_EQ(opened.store->GetStratumCount(4), 2);
    EXPECT_EQ(opened.store->GetStratumName(4, 1), "unused");
}

TEST_F(ProjectFolderTest, CurveTypeListIsSavedAndReadBack)
{
    {
        // The list starts with the curves found in the logs and takes one more by hand; saving
        // writes them together to curve_types.csv.
        ProjectOpenResult opened = Open();
        CWellLogTypeManager* types = opened.store->GetWellLogTypeManager();
        types->AddType("GR_标准化", "", "", "", 1);
        ASSERT_TRUE(types->SaveWellLogTypeList()) << types->GetLastError();
    }
    // Replaces the curves of this log by EXTRA. Were the list still built from the logs, EXTRA
    // would appear in it and DT would be gone.
    WriteBytes(folder_ / "logs" / "sample.las", "~V\n VERS. 2.0 :\n~C\n DEPT.M :\n EXTRA. :\n~A\n");
    ProjectOpenResult reopened = Open();
    std::vector<std::string> types;
    reopened.store->GetWellLogTypeManager()->GetTypeList(types);
    EXPECT_EQ(types, (std::vector<std::string>{"DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD", "GR", "自然电位",
                                               "GR_标准化"}))
        << "curve_types.csv, not the curves of the logs";
    // The lookup ignores case and answers with the spelling in the list.
    EXPECT_EQ(reopened.store->GetCurveType("gr_标准化"), "GR_标准化");

    // GR stands twice and the first row wins, with f3 "c" and flag 0. The flag "x" of SP is read
    // as 1, with a warning.
    WriteBytes(folder_ / "curve_types.csv", "name,f1,f2,f3,flag\nGR,a,b,c,0\nGR,,,,1\nSP,,,,x\n");
    ProjectOpenResult listed = Open();
    const auto& entries = listed.store->GetWellLogTypeManager()->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].f3, "c");
    EXPECT_EQ(entries[0].flag, 0);
    EXPECT_EQ(entries[1].flag, 1);
    EXPECT_TRUE(HasWarning(*listed.store, "curve_types.csv", "curve type \"GR\" is listed again"));
    EXPECT_TRUE(HasWarning(*listed.store, "curve_types.csv", "flag \"x\" is not a whole number; read as 1"));
}

TEST(ProjectFolder, CurveTypeListNeverHoldsWhatItsReaderWarnsAbout)
{
    ScratchFolder folder;
    WriteBytes(folder / "wells.csv", "well\nA\nB\n");
    // Case variants of one name across wells, and a repeat that the reader names GR:1.
    WriteBytes(folder / "logs" / "A.las", "~C\n DEPT.M :\n GR.API :\n GR.API :\n~A\n1 2 3\n");
    WriteBytes(folder / "logs" / "B.las", "~C\n DEPT.M :\n gr.API :\n~A\n1 2\n");
    {
        ProjectOpenResult opened = OpenProjectFolder(folder.Path());
        ASSERT_TRUE(opened.store) << opened.error;
        CWellLogTypeManager* types = opened.store->GetWellLogTypeManager();
        types->AddType("GR_STD", "", "", "", 1);
        types->AddType("gr_std", "", "", "", 1); // the same type
        ASSERT_TRUE(types->SaveWellLogTypeList()) << types->GetLastError();
    }
    ProjectOpenResult reopened = OpenProjectFolder(folder.Path());
    ASSERT_TRUE(reopened.store) << reopened.error;
    // The saved list is read without a complaint, so neither a name repeated in another case nor
    // one its reader refuses was written.
    for (const ProjectWarning& w : reopened.store->Warnings())
        EXPECT_NE(w.file, "curve_types.csv") << w.message;
    std::vector<std::string> types;
    reopened.store->GetWellLogTypeManager()->GetTypeList(types);
    // gr merges into GR and gr_std into GR_STD, the first spelling staying, and the repeat GR:1 is
    // left out.
    EXPECT_EQ(types, (std::vector<std::string>{"GR", "GR_STD"}));
}

} // namespace
