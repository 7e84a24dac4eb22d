// Which way a save writes a log's file for which change, and what it says when it cannot:
// driven on a well of the real field, the files compared as text with what they were.
#include "host/wells/FileReplaceJournal.h"
#include "host/wells/LasLogStorage.h"
#include "host/wells/LasWriter.h"
#include "host/wells/ProjectFolder.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace host;

namespace fs = std::filesystem;

namespace {

using wells_test::ReadBytes;
using wells_test::ScratchFolder;
using wells_test::WriteBytes;

// One string serves as the key for GetWellLog, the stem of the file under logs, the WELL entry of
// the hand-written text and the words sought in most failure messages, so it must stay a well of
// the copied project.
constexpr const char* kWell = "00-06-07-079-01W5-0";

// One trailing carriage return is dropped and a final newline adds no empty line: "a\r\nb\n" gives
// "a" and "b". A changed line ending therefore goes unseen here; checks that must notice it
// compare the bytes.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines up to the ~A title, and the rows after it.
struct LasParts {
    std::vector<std::string> header;
    std::vector<std::string> rows;
};

LasParts Parts(const std::string& text)
{
    LasParts parts;
    bool inRows = false;
    for (const std::string& line : Lines(text)) {
        (inRows ? parts.rows : parts.header).push_back(line);
        // The flag turns on only after the line is stored, so the ~A title itself ends the header
        // and the rows start with the next line. Text without ~A leaves the rows empty.
        inRows = inRows || line.starts_with("~A");
    }
    return parts;
}

class LasSavePipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests overwrite, delete and link files, so they work on a copy and the shared test
        // data stays as it is.
        fs::copy(fs::path(CURVESTD_TEST_DATA) / "projects/real-field", folder_.Path(), fs::copy_options::recursive);
        std::string wells = ReadBytes(folder_ / "wells.csv");
        // The newline goes in only when the last line lacks one, otherwise NEW would run on into
        // the last well's row. The row gives the well an entry without adding a log file for it.
        WriteBytes(folder_ / "wells.csv", wells + (wells.ends_with('\n') ? "" : "\n") + "NEW,0,0\n");
        original_ = ReadBytes(File());
        Open();
    }

    // Also called in the middle of a test to read the file afresh. It replaces the store, so a log
    // fetched earlier must be fetched again. A failed assertion here returns from this helper
    // only, not from the test that called it.
    void Open()
    {
        ProjectOpenResult opened = OpenProjectFolder(folder_.Path());
        ASSERT_TRUE(opened.store) << opened.error;
        store_ = std::move(opened.store);
    }

    fs::path File() const { return folder_ / (std::string("logs/") + kWell + ".LAS"); }

    CWellLog& Log()
    {
        CWellLog* log = store_->GetWellLog(kWell);
        EXPECT_NE(log, nullptr);
        log->GetColumn("GR"); // loads the data
        return *log;
    }

    // The concrete type is needed for SaveLog, EditText and File: SaveLog and EditText tell the
    // way taken and the kind of failure, where the general Save gives just a bool and a message.
    // The log must really be kept by a LasLogStorage, since the cast result is dereferenced at
    // once.
    static LasLogStorage& Storage(const CWellLog& log) { return *dynamic_cast<LasLogStorage*>(log.GetStorage()); }

    // The new curve borrows GR's depths and count, so it has one sample for each existing row and
    // can be appended without touching the others. GR must be loaded first. The same value in
    // every row makes it easy to look for in the text.
    static void AddCurve(CWellLog& log, const std::string& name, double value)
    {
        const CWellLogColumn* gr = log.GetColumn("GR");
        std::vector<double> values(static_cast<std::size_t>(gr->GetCount()), value);
        auto* column = new CWellLogColumn(log.GetManager());
        column->SetName(name);
        column->AddValue(gr->GetDepthBuf(), values.data(), gr->GetCount());
        log.AddColumn(column);
    }

    // Every curve keeps its samples but the last: the depths no longer match the rows.
    static void DropLastRow(CWellLog& log)
    {
        for (int c = 0; c < log.GetColumnCount(); ++c) {
            CWellLogColumn* column = log.GetColumn(log.GetColumnByIndex(c)->GetName());
            const int count = column->GetCount() - 1;
            // The samples are copied out before RemoveAll empties the column whose buffers they
            // come from. With three samples, count is 2 and the first two go back in.
            std::vector<double> depths(column->GetDepthBuf(), column->GetDepthBuf() + count);
            std::vector<double> values(column->GetDataBuf(), column->GetDataBuf() + count);
            column->RemoveAll();
            column->AddValue(depths.data(), values.data(), count);
        }
    }

    // Declared before store_, so the store is destroyed first, while the folder object still
    // exists.
    ScratchFolder folder_;
    std::unique_ptr<CWellDataManager> store_;
    // The file's bytes before any save, used both to restore it between cases and to compare with.
    std::string original_;
};

TEST_F(LasSavePipelineTest, TheWayFollowsTheChangeAndTheTextKeepsWhatDidNotChange)
{
    // A change made to a loaded log, the way the save must take for it, and a check of the file's
    // text before and after.
    struct Case {
        const char* change;
        std::function<void(CWellLog&)> apply;
        LasSavePath path;
        std::function<void(const std::string& before, const std::string& after)> check;
    };
    const std::vector<Case> cases = {
        {"nothing", [](CWellLog&) {}, LasSavePath::Edit,
         [](const std::string& before, const std::string& after) { EXPECT_EQ(after, before); }},
        {"a curve added", [](CWellLog& log) { AddCurve(log, "GR_STD", 75.5); }, LasSavePath::Append,
         [](const std::string& before, const std::string& after) {
             const LasParts was = Parts(before);
             const LasParts is = Parts(after);
             ASSERT_EQ(is.rows.size(), was.rows.size());
             for (std::size_t r = 0; r < was.rows.size(); ++r) {
                 // The old row must be an exact prefix of the new one, spacing included: the added
                 // value may only follow it.
                 ASSERT_TRUE(is.rows[r].starts_with(was.rows[r])) << is.rows[r];
                 EXPECT_NE(is.rows[r].find("75.5"), std::string::npos) << is.rows[r];
             }
         }},
        {"one value changed",
         [](CWellLog& log) {
             CWellLogColumn* gr = log.GetColumn("GR");
             std::vector<double> depths(gr->GetDepthBuf(), gr->GetDepthBuf() + gr->GetCount());
             std::vector<double> values(gr->GetDataBuf(), gr->GetDataBuf() + gr->GetCount());
             // The eleventh sample gets a value that binary floating point holds exactly, so its
             // digits can be sought in the text. The depths go back unchanged, which keeps each
             // sample matched to its row.
             values[10] = 123.625;
             gr->RemoveAll();
             gr->AddValue(depths.data(), values.data(), static_cast<int>(values.size()));
         },
         LasSavePath::Edit,
         [](const std::string& before, const std::string& after) {
             const std::vector<std::string> was = Lines(before);
             const std::vector<std::string> is = Lines(after);
             // Lines are compared by index below, which means something only while both texts have
             // the same number of them.
             ASSERT_EQ(is.size(), was.size());
             std::vector<std::string> changed;
             for (std::size_t i = 0; i < was.size(); ++i)
                 if (is[i] != was[i])
                     changed.push_back(is[i]);
             ASSERT_EQ(changed.size(), 1u) << changed.front();
             EXPECT_NE(changed.front().find("123.625"), std::string::npos) << changed.front();
         }},
        {"the last row dropped", DropLastRow, LasSavePath::Rewrite,
         [](const std::string& before, const std::string& after) {
             const LasParts was = Parts(before);
             const LasParts is = Parts(after);
             EXPECT_EQ(is.rows.size() + 1, was.rows.size());
             // The sections keep their lines but for the depth range the rows now end at.
             std::vector<std::string> wasKept, isKept;
             for (const auto* lines : {&was.header, &is.header})
                 for (const std::string& line : *lines)
                     if (!line.starts_with("STOP") && !line.starts_with("~A"))
                         (lines == &was.header ? wasKept : isKept).push_back(line);
             // The check runs one way: each old line must still occur somewhere, while added lines
             // or a new order would pass.
             for (const std::string& line : wasKept)
                 EXPECT_NE(std::find(isKept.begin(), isKept.end(), line), isKept.end()) << line;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The file is restored before Open, so each case loads the original text and not what the
        // previous case saved.
        WriteBytes(File(), original_);
        Open();
        CWellLog& log = Log();
        c.apply(log);
        const LasSaveResult result = Storage(log).SaveLog(log);
        ASSERT_TRUE(result.Ok()) << result.error->message;
        EXPECT_EQ(result.path, c.path);
        c.check(original_, ReadBytes(File()));
    }
}

TEST_F(LasSavePipelineTest, ACurveAddedThenRemovedByATextEditLeavesTheFileAsItWas)
{
    CWellLog& log = Log();
    AddCurve(log, "GR_STD", 1.5);
    ASSERT_TRUE(Storage(log).SaveLog(log).Ok());
    // Shows that the first save really altered the file, so the final comparison cannot pass
    // merely because nothing was ever written.
    ASSERT_NE(ReadBytes(File()), original_);
    const LasSaveResult removed = Storage(log).EditText(
        log, [](const LasSource& source, std::string& text, std::string& error) {
            return RemoveLasCurve(source, "GR_STD", text, error);
        });
    ASSERT_TRUE(removed.Ok()) << removed.error->message;
    EXPECT_EQ(removed.path, LasSavePath::TextEdit);
    // Compared byte for byte, so spacing and line endings must come back as well.
    EXPECT_EQ(ReadBytes(File()), original_);
}

TEST_F(LasSavePipelineTest, ALogWithoutAFileIsWrittenNewAndCannotBeEditedBeforeThat)
{
    CWellLog* log = CreateProjectWellLog(*store_, "NEW");
    ASSERT_NE(log, nullptr);
    // The callback reports success, so the failure can come only from the storage finding no file
    // to edit.
    const LasSaveResult edit = Storage(*log).EditText(
        *log, [](const LasSource&, std::string&, std::string&) { return true; });
    ASSERT_FALSE(edit.Ok());
    EXPECT_EQ(edit.error->what, LasSaveFailure::NoFileYet);
    // The refused edit must not create the file either, or the save below would no longer be the
    // first one.
    EXPECT_FALSE(fs::exists(Storage(*log).File()));

    const double depths[] = {1.0, 2.0};
    const double values[] = {3.0, 4.0};
    auto* column = new CWellLogColumn(store_.get());
    column->SetName("GR");
    column->AddValue(depths, values, 2);
    log->AddColumn(column);
    const LasSaveResult saved = Storage(*log).SaveLog(*log);
    ASSERT_TRUE(saved.Ok()) << saved.error->message;
    EXPECT_EQ(saved.path, LasSavePath::NewFile);
    EXPECT_NE(ReadBytes(Storage(*log).File()).find("GR"), std::string::npos);
}

// Keeps nothing: the save must fail and leave the file alone.
class RefusingJournal : public IFileReplaceJournal {
public:
    // Returning false stops the replacement, and the text put into error must turn up in the
    // message of the save's result.
    bool BeforeReplace(const fs::path&, const std::string*, std::string_view, std::string& error) override
    {
        error = "the backup is full";
        return false;
    }
    void AfterReplace(const fs::path&) override {}
};

TEST_F(LasSavePipelineTest, EachFailureSaysWhatFailedAndLeavesTheFileAsItWas)
{
    RefusingJournal refusing;
    struct Case {
        const char* what;
        std::function<void(CWellLog&)> prepare;
        LasSaveFailure failure;
        const char* inMessage;
    };
    const std::string changed = original_ + "# another program's line\n";
    // A colon is a delimiter in LAS header lines, so it cannot stand inside a curve name, and the
    // byte FF never occurs in valid UTF-8. The first case writes to the file after the log has
    // been loaded, so the disk no longer holds what the log was read from.
    const std::vector<Case> cases = {
        {"another program changed the file",
         [&](CWellLog& log) {
             AddCurve(log, "GR_STD", 1.0);
             WriteBytes(File(), changed);
         },
         LasSaveFailure::FileChanged, kWell},
        {"a name that cannot be written", [](CWellLog& log) { AddCurve(log, "GR:STD", 1.0); },
         LasSaveFailure::TextRefused, kWell},
        {"a name that is not UTF-8", [](CWellLog& log) { AddCurve(log, "GR\xFF", 1.0); }, LasSaveFailure::NotUtf8,
         kWell},
        {"the backup refuses",
         [&](CWellLog& log) {
             AddCurve(log, "GR_STD", 1.0);
             store_->SetReplaceJournal(&refusing);
         },
         LasSaveFailure::ReplaceFailed, "the backup is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File(), original_);
        Open();
        CWellLog& log = Log();
        c.prepare(log);
        // Read after prepare, because the first case changes the file itself and that foreign line
        // must survive the refused save.
        const std::string before = ReadBytes(File());
        const LasSaveResult result = Storage(log).SaveLog(log);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.error->what, c.failure);
        EXPECT_NE(result.error->message.find(c.inMessage), std::string::npos) << result.error->message;
        std::string error;
        // The general interface must fail with the same words. Being a second attempt, it also
        // shows that a refused save does not let the next one through.
        EXPECT_FALSE(log.GetStorage()->Save(log, error));
        EXPECT_EQ(error, result.error->message);
        EXPECT_EQ(ReadBytes(File()), before);
    }
}

TEST_F(LasSavePipelineTest, ARewriteThatWouldLoseTheValuesOfWideRowsIsRefused)
{
    // Each row has three values for two declared curves, so 99, 98 and 97 belong to no curve and
    // exist only in the text.
    WriteBytes(File(), "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n WELL. " + std::string(kWell) +
                           " :\n~Curve\n DEPT.M :\n GR.API :\n~A\n1 10 99\n2 20 98\n3 30 97\n");
    const std::string before = ReadBytes(File());
    Open();
    CWellLog& log = Log();
    // A shorter log forces the rewrite; rows built from the curves alone would drop the third
    // value.
    DropLastRow(log);
    const LasSaveResult result = Storage(log).SaveLog(log);
    ASSERT_FALSE(result.Ok());
    // The way is reported even when the save is refused, which proves that the rewrite was the one
    // turned down.
    EXPECT_EQ(result.path, LasSavePath::Rewrite);
    EXPECT_EQ(result.error->what, LasSaveFailure::RowsWiderThanCurves);
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(LasSavePipelineTest, ALinkToAFileOutsideTheProjectIsNotWrittenThrough)
{
    ScratchFolder outside;
    WriteBytes(outside / "W.LAS", original_);
    // A link cannot be created where a file already exists, so the project's own file goes first.
    fs::remove(File());
    fs::create_symlink(outside / "W.LAS", File());
    Open();
    // Fetched directly because Log() expects a log to be there, while refusing to open a linked
    // one is an accepted outcome that skips the test.
    CWellLog* log = store_->GetWellLog(kWell);
    if (log == nullptr)
        GTEST_SKIP() << "the project does not open a log linked from outside";
    log->GetColumn("GR");
    AddCurve(*log, "GR_STD", 1.0);
    const LasSaveResult result = Storage(*log).SaveLog(*log);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error->what, LasSaveFailure::LinkOutsideProject);
    // The target outside must keep its bytes, since writing through the link would change a file
    // the project does not own.
    EXPECT_EQ(ReadBytes(outside / "W.LAS"), original_);
}

} // namespace
