// A log reloaded right after its own save gives what a fresh read of the file gives,
// and a file changed after the save is read again.
#include "host/wells/LasLogStorage.h"
#include "host/wells/ProjectFolder.h"
#include "host/wells/TextEncoding.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

using namespace host;

namespace fs = std::filesystem;

namespace {

using wells_test::ReadBytes;
using wells_test::ScratchFolder;
using wells_test::WriteBytes;

struct CurveSnapshot {
    std::string name, unit, description;
    std::vector<std::uint64_t> depths, values; // bit patterns

    bool operator==(const CurveSnapshot&) const = default;
};

std::vector<std::uint64_t> Bits(const double* data, int count)
{
    std::vector<std::uint64_t> bits;
    for (int i = 0; i < count; ++i)
        bits.push_back(std::bit_cast<std::uint64_t>(data[i]));
    return bits;
}

std::vector<CurveSnapshot> Snapshot(CWellLog& log)
{
    std::vector<CurveSnapshot> curves;
    for (int c = 0; c < log.GetColumnCount(); ++c) {
        CWellLogColumn* column = log.GetColumn(log.GetColumnByIndex(c)->GetName());
        curves.push_back({column->GetName(), column->GetUnit(), column->GetDescription(),
                          Bits(column->GetDepthBuf(), column->GetCount()),
                          Bits(column->GetDataBuf(), column->GetCount())});
    }
    return curves;
}

std::string Encoded(const std::string& utf8, TextEncoding encoding)
{
    std::string bytes, error;
    EXPECT_TRUE(EncodeText(utf8, encoding, bytes, error)) << error;
    return bytes;
}

const std::string kLas20 = "~Version\n VERS. 2.0 :\n WRAP. NO :\n~Well\n NULL. -999.25 :\n WELL. W1 :\n"
                           "~Curve\n DEPT.M : depth\n GR.API : gamma\n~A\n"
                           "1000.0 10.5\n1000.5 -999.25\n1001.0 12.25\n";
const std::string kLas12 = "~VERSION INFORMATION\n VERS. 1.2 : CWLS LOG ASCII STANDARD - VERSION 1.2\n WRAP. NO :\n"
                           "~WELL INFORMATION\n NULL. -9999 :\n WELL. WELL : W2\n"
                           "~CURVE INFORMATION\n DEPT.FT : 深度\n SP.MV : 自然电位\n~A\n"
                           "10 1\n11 -9999\n12 3\n";
const std::string kLasLatin = "~V\r\n VERS. 2.0 :\r\n~W\r\n NULL. -999 :\r\n WELL. W3 :\r\n"
                              "~C\r\n DEPT.M : Tiefe\r\n TEMP.DEGC : Température in °\r\n~A\r\n"
                              "5 20\r\n6 21\r\n";

const std::string kLasWithoutNull = "~Version\n VERS. 2.0 :\n~Well\n WELL. W4 :\n~Curve\n DEPT.M :\n GR.API :\n~A\n"
                                    "1 -999.25\n2 3.5\n";

class SavedReloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(folder_ / "wells.csv", "well,x,y\nW1,0,0\nW2,1,1\nW3,2,2\nW4,3,3\n");
        WriteBytes(folder_ / "logs/W4.las", kLasWithoutNull);
        WriteBytes(folder_ / "logs/W1.las", kLas20);
        WriteBytes(folder_ / "logs/W2.las", Encoded(kLas12, TextEncoding::Gb18030));
        WriteBytes(folder_ / "logs/W3.las", Encoded(kLasLatin, TextEncoding::Windows1252));
    }

    ProjectOpenResult Open() const
    {
        ProjectOpenResult opened = OpenProjectFolder(folder_.Path());
        EXPECT_TRUE(opened.store) << opened.error;
        return opened;
    }

    // Writes a curve through the store as the engine does: add, save, release, reload.
    static void WriteCurve(CWellLog& log, const std::string& name, const std::vector<double>& depths,
                           const std::vector<double>& values)
    {
        ASSERT_NE(log.GetColumnCount(), 0);
        log.GetColumn(log.GetColumnByIndex(0)->GetName()); // loads the data
        auto* column = new CWellLogColumn(log.GetManager());
        column->SetName(name);
        column->AddValue(depths.data(), values.data(), static_cast<int>(depths.size()));
        log.AddColumn(column);
        ASSERT_TRUE(log.SaveDataToFile()) << log.GetLastError();
        log.ReleaseData();
        ASSERT_TRUE(log.LoadFromFile()) << log.GetLastError();
    }

    fs::path LogFile(const std::string& well) const { return folder_ / ("logs/" + well + ".las"); }

    ScratchFolder folder_;
};

TEST_F(SavedReloadTest, ReloadAfterSaveGivesWhatAFreshReadGives)
{
    struct Case {
        std::string well;
        std::vector<double> depths;
        std::vector<double> values;
        TextEncoding encoding;
    };
    const std::vector<Case> cases = {
        // The file's NULL as a value reads back as missing; so do out-of-range values.
        {"W1", {1000.0, 1000.5, 1001.0}, {-999.25, kMissingValue, 0.1 + 0.2}, TextEncoding::Utf8},
        // Depths of its own: the curves are merged onto the union of depths.
        {"W1", {999.75, 1000.5, 1001.25}, {-0.0, 1e-300, -1e300}, TextEncoding::Utf8},
        // A subnormal value: left to a read of the file.
        {"W1", {1000.0}, {5e-324}, TextEncoding::Utf8},
        {"W2", {10, 11, 12}, {-9999, 2.5, 1.0 / 3.0}, TextEncoding::Gb18030},
        {"W3", {5.5, 6}, {-999, 7e22}, TextEncoding::Windows1252},
        // The file's own depths: the other curves keep their tokens and the new ones read
        // back as written (15 digits, 17 where 15 would read as the NULL).
        {"W1", {1000.0, 1000.5, 1001.0}, {0.1 + 0.2, -999.2500000000001, 1.0 / 3.0}, TextEncoding::Utf8},
        {"W1", {1000.0, 1000.5, 1001.0}, {kMissingValue, 1e-20, -123456789012345678.0}, TextEncoding::Utf8},
        {"W2", {10, 11, 12}, {0.5, kMissingValue, 2.0 / 3.0}, TextEncoding::Gb18030},
        // A NULL added to a file without one, which no value of the file equals.
        {"W4", {1, 2}, {kMissingValue, -999.25}, TextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.well);
        ProjectOpenResult opened = Open();
        CWellLog* log = opened.store->GetWellLog(c.well);
        ASSERT_NE(log, nullptr);
        WriteCurve(*log, "NEW", c.depths, c.values);
        const std::vector<CurveSnapshot> reloaded = Snapshot(*log);
        const auto* storage = dynamic_cast<const LasLogStorage*>(log->GetStorage());
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->Encoding(), c.encoding);

        ProjectOpenResult fresh = Open();
        CWellLog* read = fresh.store->GetWellLog(c.well);
        ASSERT_NE(read, nullptr);
        const std::vector<CurveSnapshot> expected = Snapshot(*read);
        ASSERT_EQ(reloaded.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(reloaded[i].name, expected[i].name);
            EXPECT_EQ(reloaded[i].unit, expected[i].unit);
            EXPECT_EQ(reloaded[i].description, expected[i].description);
            EXPECT_EQ(reloaded[i].depths, expected[i].depths);
            EXPECT_EQ(reloaded[i].values, expected[i].values);
        }
        EXPECT_EQ(dynamic_cast<const LasLogStorage*>(read->GetStorage())->Encoding(), c.encoding);
    }
}

// Overwrites the file in place with other bytes of the same length, then gives it back
// the modification time it had, or moves that time on.
void ReplaceInPlace(const fs::path& file, const std::string& bytes, bool keepTime)
{
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    WriteBytes(file, bytes);
    timespec times[2] = {before.st_atim, before.st_mtim};
    if (!keepTime)
        times[1].tv_sec += 5;
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(SavedReloadTest, AFileChangedAfterTheSaveIsReadAgain)
{
    ProjectOpenResult opened = Open();
    CWellLog* log = opened.store->GetWellLog("W1");
    ASSERT_NE(log, nullptr);
    WriteCurve(*log, "NEW", {1000.0, 1000.5, 1001.0}, {1, 2, 3});
    const std::string written = ReadBytes(LogFile("W1"));
    const std::size_t at = written.rfind("12.25");
    ASSERT_NE(at, std::string::npos);
    std::string edited = written;
    edited.replace(at, 5, "42.75");

    struct Edit {
        std::string name;
        std::string bytes;
        bool keepTime;
        double lastGr; // what the reload finds
    };
    const std::vector<Edit> edits = {
        {"same size, same time: taken as ours", edited, true, 12.25},
        {"same size, later time", edited, false, 42.75},
        {"other size", written + "1001.5 1 2\n", true, 12.25},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        log->ReleaseData();
        ASSERT_TRUE(log->LoadFromFile()); // a read of the file as written, or the kept curves
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
        log->ReleaseData();
        ReplaceInPlace(LogFile("W1"), e.bytes, e.keepTime);
        ASSERT_TRUE(log->LoadFromFile());
        CWellLogColumn* gr = log->GetColumn("GR");
        ASSERT_NE(gr, nullptr);
        const int expectedCount = e.bytes.size() > written.size() ? 4 : 3;
        ASSERT_EQ(gr->GetCount(), expectedCount);
        EXPECT_EQ(gr->GetDataBuf()[2], e.lastGr);
        WriteBytes(LogFile("W1"), written);
    }
}

TEST_F(SavedReloadTest, AFileChangedByAnotherProgramAfterItWasReadIsNotWritten)
{
    const std::string theirs = kLas20 + "1001.5 13\n";
    struct Change {
        std::string name;
        std::function<void(const fs::path&)> apply;
        std::optional<std::string> left; // the file's bytes afterwards; none: no file
    };
    const std::vector<Change> changes = {
        {"replaced", [&](const fs::path& f) {
             WriteBytes(f.string() + ".new", theirs);
             fs::rename(f.string() + ".new", f);
         }, theirs},
        {"extended", [&](const fs::path& f) { std::ofstream(f, std::ios::app) << "1001.5 13\n"; }, theirs},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, 10); }, kLas20.substr(0, 10)},
        {"deleted", [](const fs::path& f) { fs::remove(f); }, std::nullopt},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        WriteBytes(LogFile("W1"), kLas20);
        ProjectOpenResult opened = Open();
        CWellLog* log = opened.store->GetWellLog("W1");
        ASSERT_NE(log, nullptr);
        CWellLogColumn* gr = log->GetColumn("GR"); // read now
        ASSERT_NE(gr, nullptr);
        change.apply(LogFile("W1"));
        auto* column = new CWellLogColumn(log->GetManager());
        column->SetName("NEW");
        column->AddValue(gr->GetDepthBuf(), gr->GetDataBuf(), gr->GetCount());
        log->AddColumn(column);
        EXPECT_FALSE(log->SaveDataToFile());
        EXPECT_EQ(log->GetLastError(), LogFile("W1").string() + ": the file was changed after it was read; not written");
        EXPECT_EQ(fs::exists(LogFile("W1")), change.left.has_value());
        if (change.left) {
            EXPECT_EQ(ReadBytes(LogFile("W1")), *change.left);
        }
    }
}

TEST_F(SavedReloadTest, ASaveWritesTheCurvesChangedInMemorySinceTheLoad)
{
    struct Change {
        std::string name;
        std::vector<double> gr; // the file's GR afterwards
        bool reloadFirst;       // save once and reload from what was kept before the change
    };
    const std::vector<Change> changes = {
        {"new values", {7, 8, 9}, false},
        {"the same values set again", {10.5, kMissingValue, 12.25}, false},
        {"new values after a save and reload", {7, 8, 9}, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        WriteBytes(LogFile("W1"), kLas20);
        ProjectOpenResult opened = Open();
        CWellLog* log = opened.store->GetWellLog("W1");
        ASSERT_NE(log, nullptr);
        if (change.reloadFirst)
            WriteCurve(*log, "NEW", {1000.0, 1000.5, 1001.0}, {1, 2, 3});
        CWellLogColumn* gr = log->GetColumn("GR");
        ASSERT_NE(gr, nullptr);
        const std::vector<double> depths(gr->GetDepthBuf(), gr->GetDepthBuf() + gr->GetCount());
        gr->RemoveAll();
        gr->AddValue(depths.data(), change.gr.data(), static_cast<int>(depths.size()));
        WriteCurve(*log, "NEWER", depths, {4, 5, 6});
        EXPECT_EQ(Snapshot(*log)[0].values, Bits(change.gr.data(), 3));

        ProjectOpenResult fresh = Open();
        CWellLogColumn* read = fresh.store->GetWellLog("W1")->GetColumn("GR");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Bits(read->GetDataBuf(), read->GetCount()), Bits(change.gr.data(), 3));
        // Setting the same values again changes no token.
        EXPECT_EQ(ReadBytes(LogFile("W1")).find("\n1000.5 -999.25 ") != std::string::npos,
                  change.gr[1] == kMissingValue);
    }
}

// A log let go after its save, kept copy and all, reads the file when it is next used:
// the values of a fresh read, and the file's bad lines listed once, as at the first read.
TEST_F(SavedReloadTest, ALogReleasedAfterItsSaveReadsTheFileAgain)
{
    WriteBytes(LogFile("W1"), kLas20 + "1001.5 1O.5\n");
    ProjectOpenResult opened = Open();
    CWellLog* log = opened.store->GetWellLog("W1");
    ASSERT_NE(log, nullptr);
    WriteCurve(*log, "NEW", {1000.0, 1000.5, 1001.0, 1001.5}, {1, 2, 3, 4});
    const std::size_t listed = opened.store->Warnings().size();
    ASSERT_GT(listed, 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log->ReleaseAllData();
        EXPECT_FALSE(log->IsLoaded());
        for (int c = 0; c < log->GetColumnCount(); ++c)
            EXPECT_FALSE(log->GetColumnByIndex(c)->HasData());
        const std::vector<CurveSnapshot> reloaded = Snapshot(*log);
        EXPECT_TRUE(log->IsLoaded());
        ProjectOpenResult fresh = Open();
        EXPECT_EQ(reloaded, Snapshot(*fresh.store->GetWellLog("W1")));
        EXPECT_EQ(opened.store->Warnings().size(), listed);
        // Saved again from what the reload read: the file is still the one it read.
        ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
    }
    // Nothing of the save is kept: bytes changed under the same size and time are read.
    log->ReleaseAllData();
    std::string bytes = ReadBytes(LogFile("W1"));
    const std::size_t at = bytes.rfind("12.25");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "42.75");
    ReplaceInPlace(LogFile("W1"), bytes, true);
    EXPECT_EQ(log->GetColumn("GR")->GetDataBuf()[2], 42.75);
}

TEST_F(SavedReloadTest, ACurveNameThatIsNotUtf8IsNotWritten)
{
    ProjectOpenResult opened = Open();
    CWellLog* log = opened.store->GetWellLog("W1");
    ASSERT_NE(log, nullptr);
    log->GetColumn("GR");
    auto* column = new CWellLogColumn(log->GetManager());
    column->SetName("GR\xFF");
    const std::vector<double> depths = {1000.0, 1000.5, 1001.0}, values = {1, 2, 3};
    column->AddValue(depths.data(), values.data(), 3);
    log->AddColumn(column);
    EXPECT_FALSE(log->SaveDataToFile());
    EXPECT_EQ(log->GetLastError(), LogFile("W1").string() + ": the text is not valid UTF-8");
    EXPECT_EQ(ReadBytes(LogFile("W1")), kLas20);
}

} // namespace
