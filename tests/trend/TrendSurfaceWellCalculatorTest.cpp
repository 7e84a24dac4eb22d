/*
 * Checks how a well calculator reduces one well's samples to a single feature, either the mean of
 * the accepted samples or the peak taken from a linked histogram. The fixture gives both
 * calculators the same record, depth window and value range; a test then changes the record or a
 * setting and calculates again to see what is replaced and what stays. The last test runs three
 * wells through a manager, where key wells share one pooled peak.
 */
#include "trend/TrendSurfaceWellCalculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/CalculatorManager.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

class TrendWellFeature : public ::testing::Test {
protected:
    void SetUp() override
    {
        record.Role = kRoleCorrected;
        record.X = 1000.0;
        record.Y = 2000.0;
        // Both calculators point at the same record, so samples put into it later are seen at the
        // next Calculate without setting the record again.
        well.SetRecord(&record);
        well.SetTopDepth(100.0);
        well.SetBottomDepth(200.0);
        well.SetMinValue(10.0);
        well.SetMaxValue(50.0);
        histogram.SetRecord(&record);
        histogram.SetTopDepth(100.0);
        histogram.SetBottomDepth(200.0);
        histogram.SetMinValue(10.0);
        histogram.SetMaxValue(50.0);
        // Four bins over 10 to 50 are 10 wide each, with centres at 15, 25, 35 and 45.
        histogram.SetBinCount(4);
    }

    // The depth and the value at the same index form one sample. Nothing is computed until the
    // test calls Calculate.
    void Samples(std::vector<double> depths, std::vector<double> values)
    {
        record.Depths = std::move(depths);
        record.Values = std::move(values);
    }

    // Declared before the calculators that point at it, so it is destroyed after them.
    CWellCurveData record;
    CTrendSurfaceWellCalculator well;
    CHistogramWellCalculator histogram;
};

TEST_F(TrendWellFeature, MeanCountsSamplesOnTheBoundsOfWindowAndRange)
{
    // Inside on every bound, then outside by depth, by value, and missing halves.
    Samples({100.0, 200.0, 150.0, 150.0, 99.9, 200.1, 150.0, 150.0, kMissingValue, 150.0},
            {10.0, 50.0, 30.0, 50.0, 30.0, 30.0, 9.9, 50.1, 30.0, kMissingValue});
    well.Calculate();
    // Six of the ten samples are dropped, which leaves 140 / 4 = 35.
    EXPECT_DOUBLE_EQ(well.MeanFeature(), (10.0 + 50.0 + 30.0 + 50.0) / 4);
    EXPECT_EQ(well.GetFeatureValue(), well.MeanFeature());
    EXPECT_EQ(well.X(), 1000.0);
    EXPECT_EQ(well.Y(), 2000.0);
}

TEST_F(TrendWellFeature, MeanIsMissingWithoutAcceptedSamples)
{
    // A valid mean comes first, so the missing value below shows that an old result is cleared.
    Samples({150.0}, {30.0});
    well.Calculate();
    ASSERT_EQ(well.MeanFeature(), 30.0);
    Samples({50.0, kMissingValue}, {30.0, 30.0});
    well.Calculate();
    EXPECT_EQ(well.MeanFeature(), kMissingValue);

    Samples({150.0}, {30.0});
    // The sample itself would be accepted, so the role alone makes the mean missing.
    record.Role = kRoleUnused;
    well.Calculate();
    EXPECT_EQ(well.MeanFeature(), kMissingValue);
}

TEST_F(TrendWellFeature, PeakComesFromTheHistogramAndKeepsTheMean)
{
    // The mean is 127 / 4 = 31.75, so it cannot be mistaken for the peak of 35.
    Samples({110.0, 120.0, 130.0, 140.0}, {12.0, 33.0, 34.0, 48.0});
    well.Calculate();
    const double mean = well.MeanFeature();
    well.SetValueType(kFeaturePeak);
    well.Calculate();
    EXPECT_EQ(well.PeakFeature(), kMissingValue) << "no peak source";
    well.SetPeakSource(&histogram);
    // The test never calculates the histogram itself, so the well's Calculate has to bring it up
    // to date.
    well.Calculate();
    EXPECT_DOUBLE_EQ(well.PeakFeature(), 35.0); // bins of 10 from 10: 30..40 holds two samples
    EXPECT_EQ(well.MeanFeature(), mean);
    EXPECT_EQ(well.GetFeatureValue(), 35.0);

    // No sample in the window: no bins, no peak; the mean is still there but does not count.
    well.SetTopDepth(500.0);
    histogram.SetTopDepth(500.0);
    well.SetBottomDepth(600.0);
    histogram.SetBottomDepth(600.0);
    well.Calculate();
    EXPECT_EQ(well.PeakFeature(), kMissingValue);
    EXPECT_EQ(well.MeanFeature(), mean);
    EXPECT_EQ(well.GetFeatureValue(), kMissingValue);

    // Back to the mean: it is recomputed, the peak keeps its last value.
    histogram.SetTopDepth(100.0);
    histogram.SetBottomDepth(200.0);
    well.Calculate();
    ASSERT_DOUBLE_EQ(well.PeakFeature(), 35.0);
    well.SetValueType(kFeatureMean);
    well.Calculate();
    // Only the histogram's window was moved back. The well still looks at 500 to 600, so its
    // recomputed mean is missing.
    EXPECT_EQ(well.MeanFeature(), kMissingValue);
    EXPECT_DOUBLE_EQ(well.PeakFeature(), 35.0);
}

TEST_F(TrendWellFeature, WithoutRecordNothingChanges)
{
    Samples({150.0}, {30.0});
    well.Calculate();
    well.SetRecord(nullptr);
    Samples({150.0}, {40.0});
    record.X = 5.0;
    well.Calculate();
    EXPECT_EQ(well.MeanFeature(), 30.0);
    EXPECT_EQ(well.X(), 1000.0);

    CTrendSurfaceWellCalculator bare;
    bare.Calculate();
    EXPECT_EQ(bare.MeanFeature(), kMissingValue);
    EXPECT_EQ(bare.X(), kMissingValue);
}

TEST_F(TrendWellFeature, PositionWithoutHostPositionIsMissing)
{
    // The record has no samples here, so the position is taken without any feature.
    well.Calculate();
    ASSERT_EQ(well.X(), 1000.0);
    record.X = kMissingValue;
    record.Y = kMissingValue;
    well.Calculate();
    EXPECT_EQ(well.X(), kMissingValue);
    EXPECT_EQ(well.Y(), kMissingValue);
}

} // namespace
// The key wells' peak feature is that of their pooled samples, on the first key well; a later
// key well has none. The mean feature stays each well's own.
TEST(TrendWellPool, TheFirstKeyWellTakesThePooledPeakAndALaterOneNone)
{
    const std::vector<std::vector<double>> samples = {{12, 13, 14}, {33, 34, 36}, {36, 37, 48}};
    std::vector<std::unique_ptr<CWellCurveData>> records;
    std::vector<std::unique_ptr<CHistogramWellCalculator>> histograms;
    // Declared after the records and histograms, which the added wells point at, so it is
    // destroyed before them.
    CCalculatorManager manager;
    for (std::size_t w = 0; w < samples.size(); ++w) {
        records.push_back(std::make_unique<CWellCurveData>());
        // Well 0 stays outside the pool; wells 1 and 2 are the key wells.
        records.back()->Role = w == 0 ? kRoleCorrected : kRoleKeyWell;
        records.back()->Values = samples[w];
        records.back()->Depths = {110, 120, 130};
        histograms.push_back(std::make_unique<CHistogramWellCalculator>());
        auto well = std::make_unique<CTrendSurfaceWellCalculator>();
        // The casts give both pointers the one type that the braced list needs.
        for (CWellCalculator* c : {static_cast<CWellCalculator*>(histograms.back().get()),
                                   static_cast<CWellCalculator*>(well.get())}) {
            c->SetRecord(records.back().get());
            c->SetIndex(static_cast<int>(w));
            c->SetTopDepth(100);
            c->SetBottomDepth(200);
            c->SetMinValue(10);
            c->SetMaxValue(50);
        }
        histograms.back()->SetBinCount(4);
        well->SetValueType(kFeaturePeak);
        well->SetPeakSource(histograms.back().get());
        manager.Add(std::move(well));
    }
    // The unchecked cast holds because this is the one type added to the manager.
    const auto well = [&](int i) { return static_cast<CTrendSurfaceWellCalculator*>(manager.GetCalculator(i)); };
    manager.Calculate();
    EXPECT_DOUBLE_EQ(well(0)->PeakFeature(), 15.0) << "its own samples: 10..20";
    EXPECT_DOUBLE_EQ(well(1)->PeakFeature(), 35.0) << "the pool of wells 1 and 2: 30..40 holds five of six";
    EXPECT_EQ(well(2)->PeakFeature(), kMissingValue);
    EXPECT_TRUE(histograms[2]->Bins().empty());

    for (int i = 0; i < 3; ++i)
        well(i)->SetValueType(kFeatureMean);
    manager.Calculate();
    EXPECT_DOUBLE_EQ(well(2)->MeanFeature(), (36.0 + 37.0 + 48.0) / 3);
    EXPECT_DOUBLE_EQ(well(1)->MeanFeature(), (33.0 + 34.0 + 36.0) / 3);
}

} // namespace CurveStandardSpace
