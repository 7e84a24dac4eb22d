// Corrected curves written into a real project folder and read back from its files.
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine/HistogramWellCalculator.h"
#include "host/wells/ProjectFolder.h"
#include "tests/engine/CalculatorFixture.h"
#include "tests/engine/FieldFixture.h"

using namespace host;

using namespace CurveStandardSpace;
using testfield::M;
namespace fs = std::filesystem;

namespace {

// Steps of an eighth are exact in binary, so the depths can be compared for equality after a trip
// through the files.
const std::vector<double> kDepths = {1000.0, 1000.125, 1000.25, 1000.375};
const std::vector<double> kGR = {10.1, M, 0.3, -7.25};
const std::vector<double> kSP = {1, 2, 3, 4};

// Works on a real folder: SetUp writes two wells through a temporary store and reopens the folder,
// so every test starts from what the files hold. set[0] stands for W1 and set[1] for 井2, whose
// name also takes non-ASCII text through the files. Corrections are set by hand, as no analysis
// runs here.
class ProjectReviseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs that overlap in time out of each other's folder.
        folder = fs::temp_directory_path() / ("curvestd-revise-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "logs");
        // Lives only until SetUp returns; the tests use the store that Open reads back.
        CWellDataManager store;
        store.SetProjectFolder(folder.string());
        for (const char* name : {"W1", "井2"}) {
            // The empty curve list makes AddWell skip the in-memory log, leaving room for the
            // project log created next.
            testfield::AddWell(store, name, {});
            CWellLog* log = CreateProjectWellLog(store, name);
            ASSERT_NE(log, nullptr);
            testfield::AddCurve(store, *log, {"GR", kDepths, kGR});
            log->GetColumn("GR")->SetUnit("API");
            testfield::AddCurve(store, *log, {"SP", kDepths, kSP});
            ASSERT_TRUE(log->SaveDataToFile()) << log->GetLastError();
        }
        std::string error;
        ASSERT_TRUE(WriteProjectTables(store, folder, error)) << error;
        Open();
        for (const char* name : {"W1", "井2"}) {
            // The record needs no samples, because Revise takes the source curve from the store;
            // only the well name has to match.
            set.Add(1, {});
            set.records.back()->WellName = name;
            set.manager.Calculators.back()->SetResultName("GR_STD");
        }
    }

    void TearDown() override
    {
        // Lets go of the store before the folder beneath it is deleted.
        scope.reset();
        fs::remove_all(folder);
    }

    // Opens the folder afresh, so everything below comes from the files.
    void Open()
    {
        // Without this reset the old scope would be destroyed only after the new one had been set
        // up, by the assignment below.
        scope.reset();
        ProjectOpenResult opened = OpenProjectFolder(folder);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        scope = std::make_unique<ScopedWellDataManager>(std::move(opened.store));
        // Repeated at each opening, since the manager would otherwise keep pointing at the store
        // that was just dropped.
        set.manager.SetStore(&**scope);
    }

    std::vector<double> Curve(const std::string& well, const std::string& curve)
    {
        const CWellLogColumn* c = (*scope)->GetWellLog(well)->GetColumn(curve);
        return c == nullptr ? std::vector<double>{} : std::vector<double>(c->GetDataBuf(), c->GetDataBuf() + c->GetCount());
    }

    int CountCurves(const std::string& well, const std::string& curve)
    {
        CWellLog* log = (*scope)->GetWellLog(well);
        // Loads explicitly, because a log may have let its samples go after a save and the columns
        // are walked by index here.
        log->LoadFromFile();
        int n = 0;
        for (int i = 0; i < log->GetColumnCount(); ++i)
            n += log->GetColumnByIndex(i)->GetName() == curve;
        return n;
    }

    fs::path folder;
    std::unique_ptr<ScopedWellDataManager> scope;
    testfield::CalculatorSet<CHistogramWellCalculator> set;
};

} // namespace

TEST_F(ProjectReviseTest, ShiftedCurveIsStoredAndReadsBackExactly)
{
    set[0].SetCorrection(0.7);
    set.manager.Revise();
    EXPECT_TRUE(set.manager.GetWriteFailures().empty());
    Open();
    // Written with 15 significant digits: 10.1 + 0.7 is 10.799999999999999 in memory.
    EXPECT_EQ(Curve("W1", "GR_STD"), (std::vector<double>{10.8, M, 1.0, -6.55}));
    const CWellLogColumn* result = (*scope)->GetWellLog("W1")->GetColumn("GR_STD");
    EXPECT_EQ(std::vector<double>(result->GetDepthBuf(), result->GetDepthBuf() + 4), kDepths);
    // Its ~C line says what it is: the source's unit, the method and the correction.
    EXPECT_EQ(result->GetUnit(), "API");
    EXPECT_EQ(result->GetDescription(), "GR 直方图法标准化 校正量 0.7");
    // The result joins the same log as its source, so saving it must bring the other curves
    // through unchanged.
    EXPECT_EQ(Curve("W1", "GR"), kGR);
    EXPECT_EQ(Curve("W1", "SP"), kSP);
    // The other well had no correction: nothing written.
    EXPECT_EQ(CountCurves("井2", "GR_STD"), 0);
}

TEST_F(ProjectReviseTest, SecondRunReplacesTheFirst)
{
    set[1].SetCorrection(1);
    set.manager.Revise();
    // Applied to GR and not to the first result: 10.1 becomes 8.1, where stacking the two
    // corrections would give 9.1.
    set[1].SetCorrection(-2);
    set.manager.Revise();
    Open();
    EXPECT_EQ(CountCurves("井2", "GR_STD"), 1);
    EXPECT_EQ(Curve("井2", "GR_STD"), (std::vector<double>{10.1 - 2, M, 0.3 - 2, -7.25 - 2}));
}

TEST_F(ProjectReviseTest, ResultNamedLikeTheSourceReplacesIt)
{
    set[0].SetResultName("GR");
    // A zero correction still writes, so W1's source is replaced by an equal copy, while 井2 shows
    // a real change.
    set[0].SetCorrection(0);
    set[1].SetResultName("GR");
    set[1].SetCorrection(100);
    set.manager.Revise();
    Open();
    EXPECT_EQ(CountCurves("井2", "GR"), 1);
    EXPECT_EQ(Curve("井2", "GR"), (std::vector<double>{10.1 + 100, M, 0.3 + 100, -7.25 + 100}));
    EXPECT_EQ(Curve("W1", "GR"), kGR);
    EXPECT_EQ(Curve("井2", "SP"), kSP);
}

// A run that is done with a well once it is written lets its samples go; the next use
// reads the file, and a second run writes over the first from there.
TEST_F(ProjectReviseTest, ALogReleasedAfterItsSaveIsReadFromItsFileWhenUsedAgain)
{
    (*scope)->SetReleaseLogsAfterSave(true);
    // The second pass starts from a file that already holds GR_STD, so it checks both the reload
    // and the replacement: 10.1 becomes 11.1 first and then 8.1, not 9.1.
    for (const double correction : {1.0, -2.0}) {
        SCOPED_TRACE(correction);
        set[1].SetCorrection(correction);
        set.manager.Revise();
        EXPECT_TRUE(set.manager.GetWriteFailures().empty());
        CWellLog* log = (*scope)->GetWellLog("井2");
        // Has to come before the curves are read, because reading them loads the log again.
        EXPECT_FALSE(log->IsLoaded());
        EXPECT_EQ(Curve("井2", "GR_STD"),
                  (std::vector<double>{10.1 + correction, M, 0.3 + correction, -7.25 + correction}));
        // The source must survive each cycle of release and reload, since the next correction is
        // computed from it.
        EXPECT_EQ(Curve("井2", "GR"), kGR);
        EXPECT_EQ(CountCurves("井2", "GR_STD"), 1);
    }
    // Reading the files again, in both passes, must not have raised a warning either.
    EXPECT_TRUE((*scope)->Warnings().empty());
}
