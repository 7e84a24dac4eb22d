#include <gtest/gtest.h>

#include "charts/LogTrackDraw.h"
#include "host/MissingValue.h"
#include "host/draw/RecordingDeviceContext.h"

using namespace host;

using namespace CurveStandardSpace;

namespace {

// Depths 100..109, the window 104..105, the result the source shifted by 10; 107 is missing.
LogTrack Track()
{
    LogTrack track;
    track.Title = "W1";
    for (int i = 0; i < 10; ++i) {
        track.Depths.push_back(100.0 + i);
        track.Source.push_back(i == 7 ? kMissingValue : 50.0 + i);
        track.Result.push_back(i == 7 ? kMissingValue : 60.0 + i);
    }
    track.WindowTop = 104;
    track.WindowBottom = 105;
    track.Picks = {{"标准层", 104}};
    return track;
}

// The LineTo ends drawn with a pen of the colour.
std::vector<CPoint> LineEnds(const CRecordingDeviceContext& dc, RgbColour colour)
{
    std::vector<CPoint> ends;
    // Moves are left out, so the number of ends equals the number of segments: an unbroken run of
    // n samples gives n - 1.
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::LineTo))
        if (op.pen.colour == colour)
            ends.push_back(op.to);
    return ends;
}

} // namespace

TEST(LogTrack, DepthGrowsDownwardTheWindowIsShadedAndBothCurvesAreDrawn)
{
    CRecordingDeviceContext dc(200, 400);
    DrawLogTrack(dc, {0, 0, 200, 400}, Track());
    // Shown: the window and one window height above and below it, 103..106.
    double top = 0;
    double bottom = 0;
    // The window 104..105 is 1 deep, so the range is bounded by 104 - 1 and 105 + 1.
    TrackDepthRange(Track(), top, bottom);
    EXPECT_EQ(top, 103);
    EXPECT_EQ(bottom, 106);

    const std::vector<CPoint> source = LineEnds(dc, kTrackSourceColour);
    const std::vector<CPoint> result = LineEnds(dc, kTrackResultColour);
    ASSERT_EQ(source.size(), 3u); // 104, 105, 106 after a move to 103
    ASSERT_EQ(result.size(), 3u);
    for (std::size_t i = 1; i < source.size(); ++i)
        EXPECT_GT(source[i].y, source[i - 1].y) << "deeper is lower";
    EXPECT_GT(result[0].x, source[0].x) << "the result reads 10 higher";
    EXPECT_EQ(result[0].y, source[0].y);

    bool shaded = false;
    // source[0] and source[1] are the line ends at 104 and 105, so the shading must agree with the
    // curves' depth scale to the pixel.
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::FillSolidRect))
        if (op.colour == kTrackWindowColour)
            shaded = op.rect.top == source[0].y && op.rect.bottom == source[1].y;
    EXPECT_TRUE(shaded) << "the shading spans 104..105";
    bool named = false;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        named = named || op.text == "标准层";
    EXPECT_TRUE(named);
}

TEST(LogTrack, AMissingSampleBreaksTheLineAndAWellWithoutResultShowsItsSource)
{
    LogTrack track = Track();
    // The window is now 2 deep, so the shown range starts at 104. Joining 106 to 108 across the
    // gap would give 4 segments instead of 3.
    track.WindowTop = 106;
    track.WindowBottom = 108; // 107 missing inside the window
    track.Result.clear();
    CRecordingDeviceContext dc(200, 400);
    DrawLogTrack(dc, {0, 0, 200, 400}, track);
    EXPECT_TRUE(LineEnds(dc, kTrackResultColour).empty());
    // 104..109 shown, 107 missing: lines 104-105-106 and 108-109, so 3 segments.
    EXPECT_EQ(LineEnds(dc, kTrackSourceColour).size(), 3u);
}

namespace {

std::vector<DrawOp> TextsOf(const CRecordingDeviceContext& dc, const std::string& text)
{
    std::vector<DrawOp> found;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut))
        if (op.text == text)
            found.push_back(op);
    return found;
}

std::size_t LastIndexOf(const CRecordingDeviceContext& dc, DrawOpKind kind)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < dc.Ops().size(); ++i)
        if (dc.Ops()[i].kind == kind)
            last = i;
    return last;
}

} // namespace

// A reader of the track: the values its edges stand for above it, each pick's name below
// its line inside the unit, written over the curves, and a name that would overlap one
// already written (the window's first) left out.
TEST(LogTrack, TheScaleIsAboveThePickNamesReadOverTheCurvesAndDoNotOverlap)
{
    LogTrack track = Track();
    track.Picks = {{"砂层", 104.02}, {"标准层", 104}, {"底层", 105.5}};
    CRecordingDeviceContext dc(200, 400);
    DrawLogTrack(dc, {0, 0, 200, 400}, track);
    // 103..106 shown: the source from 53, the result up to 66.
    const auto low = TextsOf(dc, "53");
    const auto high = TextsOf(dc, "66");
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    const std::vector<CPoint> source = LineEnds(dc, kTrackSourceColour);
    ASSERT_FALSE(source.empty());
    EXPECT_LT(low[0].to.y, source.front().y) << "above the plot";
    EXPECT_GT(high[0].to.x, low[0].to.x);

    const auto layer = TextsOf(dc, "标准层");
    ASSERT_EQ(layer.size(), 1u);
    EXPECT_TRUE(TextsOf(dc, "砂层").empty()) << "two hundredths of a metre below: left out";
    ASSERT_EQ(TextsOf(dc, "底层").size(), 1u);
    // 104 is the second sample shown: the line through it, the name just below.
    EXPECT_GT(layer[0].to.y, source[0].y) << "below its line";
    std::size_t named = 0;
    for (std::size_t i = 0; i < dc.Ops().size(); ++i)
        if (dc.Ops()[i].kind == DrawOpKind::TextOut && dc.Ops()[i].text == "标准层")
            named = i;
    EXPECT_GT(named, LastIndexOf(dc, DrawOpKind::LineTo)) << "written over the curves";
}

TEST(LogTrack, TheLegendNamesTheGreyAndTheRedCurveWhenAskedFor)
{
    LogTrack track = Track();
    CRecordingDeviceContext plain(200, 400);
    DrawLogTrack(plain, {0, 0, 200, 400}, track);
    EXPECT_TRUE(TextsOf(plain, "原始曲线").empty());
    track.Legend = true;
    CRecordingDeviceContext dc(200, 400);
    DrawLogTrack(dc, {0, 0, 200, 400}, track);
    ASSERT_EQ(TextsOf(dc, "原始曲线").size(), 1u);
    ASSERT_EQ(TextsOf(dc, "校正后").size(), 1u);
    EXPECT_GT(TextsOf(dc, "原始曲线")[0].to.y, 350) << "under the plot";
    track.Result.clear();
    CRecordingDeviceContext source(200, 400);
    DrawLogTrack(source, {0, 0, 200, 400}, track);
    EXPECT_TRUE(TextsOf(source, "校正后").empty()) << "no red curve to name";
}
