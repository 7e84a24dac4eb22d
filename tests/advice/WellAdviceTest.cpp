/*
 * Checks which wells the advice flags for correction, proposes as key wells or reports as
 * disagreeing key wells. Well and Field build windows of seeded normal samples around a known
 * centre, and a test then spoils chosen wells by shift, sample count, peak shape or position.
 * AdviseWells judges the whole field at once, since a well is measured against the others, and
 * Named picks one verdict out of the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "advice/WellAdvice.h"
#include "Noise.h"
#include "host/MissingValue.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// Twenty bins of width 10 cover 0 to 200, with limits too wide to exclude a sample. The negative
// SP values further down lie below the first bin, and that test does not use the histogram method.
constexpr BinLayout kBins{0.0, 10.0, 20, -1e9, 1e9};

// The samples come from the caller's generator, so a well's values depend on how many were drawn
// before it. Adding or reordering wells changes the later ones.
AdviceWellInput Well(const std::string& name, double x, double y, double centre, double spread, int samples,
                     Noise& noise)
{
    AdviceWellInput well;
    well.Name = name;
    well.X = x;
    well.Y = y;
    for (int s = 0; s < samples; ++s)
        well.Window.push_back(centre + spread * noise.Normal());
    well.CompleteWindow = true;
    well.Bins = kBins;
    return well;
}

// The reference points into the advice passed in. A temporary advice may be used only within the
// same full expression.
const WellAdvice& Named(const FieldAdvice& advice, const std::string& name)
{
    for (const WellAdvice& well : advice.Wells)
        if (well.Name == name)
            return well;
    // There is no well to refer to here, so a misspelt name ends the test with an exception
    // instead of a misleading comparison.
    throw std::runtime_error("no well " + name);
}

// 25 wells on a 5 x 5 grid, a regional trend of `trend` per grid step eastwards, and the
// shifts given.
std::vector<AdviceWellInput> Field(double trend, const std::map<int, double>& shifts, bool positions = true)
{
    // The fixed seed gives the same noise on each call, so two fields differ just by their trend,
    // shifts and positions.
    Noise noise(11);
    std::vector<AdviceWellInput> wells;
    for (int i = 0; i < 25; ++i) {
        const double shift = shifts.count(i) ? shifts.at(i) : 0.0;
        // A missing x alone is enough to leave a well without a position; y stays set.
        const double x = positions ? 1000.0 * (i % 5) : kMissingValue;
        wells.push_back(Well("W" + std::to_string(i), x, 1000.0 * (i / 5), 95.0 + trend * (i % 5) + shift, 3.0, 200, noise));
        // Well 12 is the middle of the grid, column 2 of row 2.
        wells.back().KeyWell = i == 12;
    }
    return wells;
}

TEST(WellAdviceTest, ShiftedWellsAreFlaggedAndCalibratedOnesAreNot)
{
    const std::map<int, double> shifts = {{3, 9.0}, {8, -12.0}, {17, 4.0}, {21, 2.0}};
    const FieldAdvice advice = AdviseWells(Field(0.0, shifts), {});
    for (const WellAdvice& well : advice.Wells) {
        // The number in the name leads back to the shift that the well was given.
        const int i = std::stoi(well.Name.substr(1));
        const double shift = shifts.count(i) ? shifts.at(i) : 0.0;
        // The P50 of 200 samples of noise 3 is off by about 0.27: robust scale ~ that.
        if (std::fabs(shift) >= 4.0) {
            EXPECT_EQ(well.Before, Verdict::Suggested) << well.Name << " " << well.Decisive;
        } else if (shift == 0.0) {
            // An unshifted well may get another verdict than None by chance; it just must not be
            // suggested.
            EXPECT_NE(well.Before, Verdict::Suggested) << well.Name << " " << well.Decisive;
        }
    }
    // W21, shifted by 2, is skipped by the loop but expected here: 2 is still over seven times
    // 0.27. The names come in the order of the input, not alphabetically.
    EXPECT_EQ(advice.SuggestedCorrected(), (std::vector<std::string>{"W3", "W8", "W17", "W21"}));
    EXPECT_TRUE(advice.WithoutNeighbours.empty());
}

// The grid of Field, one well shifted, and a region of six close wells 20 units higher
// far to the north-east: high against the field, not against each other.
std::vector<AdviceWellInput> FieldWithARegionalHigh(bool positions)
{
    std::vector<AdviceWellInput> wells = Field(0.0, {{7, 15.0}}, positions);
    // A generator of its own keeps the region's samples independent of how many the grid has
    // drawn.
    Noise noise(3);
    for (int i = 0; i < 6; ++i) {
        const double x = positions ? 20000.0 + 500.0 * (i % 3) : kMissingValue;
        wells.push_back(Well("R" + std::to_string(i), x, 20000.0 + 500.0 * (i / 3), 115.0, 3.0, 200, noise));
    }
    return wells;
}

TEST(WellAdviceTest, ARegionalTrendIsNotFlaggedWhereNeighboursCanBeCompared)
{
    const FieldAdvice compared = AdviseWells(FieldWithARegionalHigh(true), {});
    // W7 is high against the field and its neighbours alike, so it stays flagged while the region
    // does not.
    EXPECT_EQ(compared.SuggestedCorrected(), std::vector<std::string>{"W7"});
    EXPECT_GT(std::fabs(Named(compared, "R0").Deviation), 3.0) << "far from the field, near its neighbours";
    EXPECT_LT(std::fabs(Named(compared, "R0").NeighbourDeviation), 3.0);

    // Without positions the comparison is skipped, and said so: the region stands out.
    const FieldAdvice skipped = AdviseWells(FieldWithARegionalHigh(false), {});
    EXPECT_EQ(skipped.WithoutNeighbours.size(), 31u);
    EXPECT_TRUE(IsMissingValue(Named(skipped, "R0").NeighbourDeviation));
    // W7 and the six wells of the region.
    EXPECT_EQ(skipped.SuggestedCorrected().size(), 7u);
}

TEST(WellAdviceTest, AfterCorrectionTheFlaggedWellsMoveIn)
{
    std::vector<AdviceWellInput> wells = Field(0.0, {{3, 9.0}, {8, -12.0}});
    // Taking off exactly the shift that was added leaves the plain noise of an unshifted well.
    for (auto [i, shift] : {std::pair{3, 9.0}, std::pair{8, -12.0}}) {
        AdviceWellInput& well = wells[static_cast<std::size_t>(i)];
        well.HasResult = true;
        for (double v : well.Window)
            well.Corrected.push_back(v - shift);
    }
    const FieldAdvice advice = AdviseWells(wells, {});
    for (const WellAdvice& well : advice.Wells) {
        EXPECT_EQ(well.After, Verdict::None) << well.Name << " " << well.AfterDecisive;
        EXPECT_LE(well.AfterDecisive, 1.5);
    }
    // The verdict before correction still judges the original window, so a result does not hide
    // that the well needed one.
    EXPECT_EQ(Named(advice, "W3").Before, Verdict::Suggested);
}

TEST(WellAdviceTest, TiedPeaksAndSmallWindowsAreFlagged)
{
    std::vector<AdviceWellInput> wells = Field(0.0, {});
    // A bimodal well: as many samples near 37.5 as near 107.5 (bins of 10).
    AdviceWellInput& bimodal = wells[4];
    bimodal.Window.clear();
    for (int s = 0; s < 100; ++s) {
        bimodal.Window.push_back(35.0 + s * 0.01);
        bimodal.Window.push_back(105.0 + s * 0.01);
    }
    // 49 and 50 samples pin the limit from both sides: 50 are enough.
    wells[6].Window.resize(49);
    wells[7].Window.resize(50);
    wells[12].Window.resize(10); // the key well: its window is no correction
    AdviceSettings settings;
    settings.Method = AdviceMethod::Histogram;
    const FieldAdvice advice = AdviseWells(wells, settings);
    EXPECT_TRUE(Named(advice, "W4").PeakNotUnique);
    // The peak's value is the middle of its bin, 35 for the bin from 30 to 40.
    EXPECT_EQ(Named(advice, "W4").Figures[1].Value, 35.0) << "the tie picks the lower bin";
    EXPECT_FALSE(Named(advice, "W5").PeakNotUnique);
    EXPECT_TRUE(Named(advice, "W6").TooFewSamples);
    EXPECT_FALSE(Named(advice, "W7").TooFewSamples);
    EXPECT_FALSE(Named(advice, "W12").TooFewSamples);
    EXPECT_FALSE(Named(advice, "W6").Key.EnoughSamples);

    // W12 is the one key well here, and its ten samples centre on the middle of a single bin.
    EXPECT_FALSE(advice.KeyPeakNotUnique);

    // Two key wells, each with a clear peak, pooled into a tie.
    std::vector<AdviceWellInput> keys = wells;
    // Each well fills one bin with 100 samples, so neither is doubtful alone, but the pool holds
    // 100 against 100.
    keys[12].Window.assign(100, 45.0);
    keys[13].Window.assign(100, 95.0);
    keys[13].KeyWell = true;
    EXPECT_TRUE(AdviseWells(keys, settings).KeyPeakNotUnique);

    settings.Method = AdviceMethod::MeanVariance;
    EXPECT_FALSE(Named(AdviseWells(wells, settings), "W4").PeakNotUnique) << "only the histogram method uses the peak";
}

TEST(WellAdviceTest, KeyWellCandidatesHaveFullQuietWindowsNearTheField)
{
    std::vector<AdviceWellInput> wells = Field(0.0, {{3, 9.0}});
    // Each of the first four wells fails on a point of its own: W0 an incomplete window, W1 too
    // few samples, W2 its shape and W3 its shift.
    wells[0].CompleteWindow = false;
    wells[1].Window.resize(30);
    wells[2].Window.clear();
    for (int s = 0; s < 200; ++s)
        wells[2].Window.push_back(s % 2 == 0 ? 85.0 : 105.0); // two peaks around the field's median
    AdviceSettings settings;
    settings.Method = AdviceMethod::MeanVariance;
    const FieldAdvice advice = AdviseWells(wells, settings);
    for (const char* name : {"W0", "W1", "W2", "W3"})
        EXPECT_EQ(Named(advice, name).KeyRank, 0) << name;
    EXPECT_FALSE(Named(advice, "W2").Key.ClearPeak);
    EXPECT_FALSE(Named(advice, "W2").Key.SpreadLikeField);
    const std::vector<std::string> ranked = advice.KeyWellCandidates();
    // 21 wells are left unspoiled; the lower bound allows for a few that noise rules out.
    ASSERT_GE(ranked.size(), 15u);
    for (std::size_t r = 1; r < ranked.size(); ++r)
        EXPECT_LE(Named(advice, ranked[r - 1]).Decisive, Named(advice, ranked[r]).Decisive);
}

TEST(WellAdviceTest, KeyWellsThatDisagreeAreNamedWithWhatPoolingDoesToTheSpread)
{
    Noise noise(5);
    std::vector<AdviceWellInput> wells;
    // SP: key wells at -18.2 and -26.6, the rest spread around -22.
    for (int i = 0; i < 12; ++i)
        wells.push_back(Well("S" + std::to_string(i), 1000.0 * i, 0.0, -22.0 + 0.8 * ((i % 5) - 2), 1.5, 300, noise));
    // The replacements are drawn after the twelve wells, so the samples of the others stay as they
    // were. K1 and K2 lie 8.4 apart, wider than either lies from the third key well, S9 at -20.4.
    wells[0] = Well("K1", 0.0, 0.0, -18.2, 1.5, 300, noise);
    wells[5] = Well("K2", 5000.0, 0.0, -26.6, 1.5, 300, noise);
    wells[0].KeyWell = wells[5].KeyWell = wells[9].KeyWell = true;
    AdviceSettings settings;
    settings.Method = AdviceMethod::MeanVariance;
    const FieldAdvice advice = AdviseWells(wells, settings);
    ASSERT_FALSE(advice.Disagreements.empty());
    const KeyWellDisagreement& first = advice.Disagreements.front();
    EXPECT_EQ(first.First, "K1");
    EXPECT_EQ(first.Second, "K2");
    EXPECT_EQ(first.Figure, "均值");
    EXPECT_GT(first.Apart, 2.0);
    // Two equal windows pooled lie 4.2 either side of their mean: the square root of 2.25 + 17.64
    // is 4.46, about 2.97 times the spread of 1.5.
    EXPECT_NEAR(first.PooledSpreadRatio, std::sqrt(1.5 * 1.5 + 4.2 * 4.2) / 1.5, 0.25);

    // A key well with a window too small to trust is not judged.
    std::vector<AdviceWellInput> small = wells;
    small[5].Window.resize(40);
    // Without K2, K1 and S9 remain, whose centres differ by 2.2, too little to be named.
    EXPECT_TRUE(AdviseWells(small, settings).Disagreements.empty());

    settings.Method = AdviceMethod::TwoPoint;
    const FieldAdvice pairs = AdviseWells(wells, settings);
    ASSERT_FALSE(pairs.Disagreements.empty());
    // Both wells have the same spread, so their low and high ends are about equally far apart and
    // noise decides which is named first.
    EXPECT_TRUE(pairs.Disagreements.front().Figure == "P5" || pairs.Disagreements.front().Figure == "P95");
    EXPECT_TRUE(IsMissingValue(pairs.Disagreements.front().PooledSpreadRatio));
}

} // namespace
} // namespace CurveStandardSpace
