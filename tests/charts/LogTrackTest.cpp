/*
 * Draws one synthetic well track on a recording device context and checks the depth range, both
 * curves, the window shading and the gap at a missing sample. The tests pick the curves out of the
 * recorded operations by pen colour, then count line ends and compare their pixels.
 */
#include <gtest/gtest.h>

#include "charts/LogTrackDraw.h"
#include "host/MissingValue.h"
#include "host/draw/RecordingDeviceContext.h"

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
