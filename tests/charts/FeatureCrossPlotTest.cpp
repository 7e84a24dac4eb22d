// The cross-plot of feature against trend value and the residual colour scale, drawn on
// the recording context: geometry by the plot area, colours by the well.
#include "charts/FeatureCrossPlot.h"
#include "charts/ResidualColour.h"

#include <cmath>

#include <gtest/gtest.h>

#include "host/MissingValue.h"
#include "host/draw/RecordingDeviceContext.h"

using namespace host;

namespace CurveStandardSpace {
namespace {

// 160 wide and 150 high, and away from the origin, so that drawing which forgets the box's left or
// top lands outside it and fails.
constexpr CRect kBox{100, 50, 260, 200};

// Turns a drawn square back into the pixel of its point, using the same whole-number half of the
// size for both directions.
CPoint CentreOf(const DrawOp& square)
{
    return {square.rect.left + kCrossPlotPointSize / 2, square.rect.top + kCrossPlotPointSize / 2};
}

TEST(CrossPlot, PointsLieInsideThePlotOnOneScaleWithTheOneToOneLineAsItsDiagonal)
{
    const RgbColour red = MakeRgb(200, 0, 0);
    const RgbColour green = MakeRgb(0, 120, 0);
    const RgbColour blue = MakeRgb(0, 0, 200);
    FeatureCrossPlot plot;
    plot.Points = {{10.0, 12.0, red}, {20.0, 18.0, green}, {15.0, 15.0, blue}};
    CRecordingDeviceContext dc(400, 300);
    DrawFeatureCrossPlot(dc, kBox, plot);
    const CRect area = CrossPlotArea(dc, kBox);
    ASSERT_GT(area.Width(), 50);
    ASSERT_GT(area.Height(), 50);

    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(CrossPlotRange(plot, low, high));
    // The values of both coordinates together run from 10 to 20. A twentieth of that span, 0.5, is
    // added at each end, giving 9.5 to 20.5.
    EXPECT_DOUBLE_EQ(low, 10.0 - 0.5);
    EXPECT_DOUBLE_EQ(high, 20.0 + 0.5);

    std::vector<DrawOp> diagonal;
    // The line is recognised by its colour, as other lines may be drawn too.
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::LineTo))
        if (op.pen.colour == kCrossPlotLineColour)
            diagonal.push_back(op);
    ASSERT_EQ(diagonal.size(), 1u);
    // Pixel rows grow downwards, so the low end of both scales is the bottom left corner and the
    // high end the top right.
    EXPECT_EQ(diagonal[0].from, (CPoint{area.left, area.bottom}));
    EXPECT_EQ(diagonal[0].to, (CPoint{area.right, area.top}));

    const auto squares = dc.OpsOfKind(DrawOpKind::FillSolidRect);
    ASSERT_EQ(squares.size(), 3u);
    const RgbColour colours[] = {red, green, blue};
    for (std::size_t k = 0; k < squares.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(squares[k].colour, colours[k]);
        EXPECT_EQ(squares[k].rect.Width(), kCrossPlotPointSize);
        const CPoint c = CentreOf(squares[k]);
        EXPECT_TRUE(c.x >= area.left && c.x <= area.right && c.y >= area.top && c.y <= area.bottom);
        // The same value scale across and up.
        const double across = (plot.Points[k].Trend - low) / (high - low) * area.Width();
        // The first point has trend 10 and feature 12: 0.5 / 11 of the width across and 2.5 / 11
        // of the height up.
        const double up = (plot.Points[k].Feature - low) / (high - low) * area.Height();
        // One pixel of tolerance covers the rounding to whole pixels.
        EXPECT_NEAR(c.x - area.left, across, 1.0);
        EXPECT_NEAR(area.bottom - c.y, up, 1.0);
    }
    // The well on its trend value sits on the line, the one above it above the line.
    const CPoint onLine = CentreOf(squares[2]);
    // Compared as shares of the sides, because the plot need not be square. For the point (15, 15)
    // both are 5.5 / 11, one half.
    EXPECT_NEAR(static_cast<double>(onLine.x - area.left) / area.Width(),
                static_cast<double>(area.bottom - onLine.y) / area.Height(), 0.02);
    const CPoint above = CentreOf(squares[0]);
    EXPECT_LT(static_cast<double>(above.x - area.left) / area.Width(),
              static_cast<double>(area.bottom - above.y) / area.Height());

    std::vector<std::string> texts;
    for (const DrawOp& op : dc.OpsOfKind(DrawOpKind::TextOut)) {
        texts.push_back(op.text);
        // The recorded position is the text's top left corner, so its extent is added to check
        // that the far edges stay in the box too.
        const CSize extent = dc.GetTextExtent(op.text);
        EXPECT_TRUE(op.to.x >= kBox.left && op.to.x + extent.cx <= kBox.right && op.to.y >= kBox.top &&
                    op.to.y + extent.cy <= kBox.bottom)
            << op.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{kCrossPlotVerticalTitle, kCrossPlotHorizontalTitle, "9.5", "20.5"}));
}

TEST(CrossPlot, RangeHoldsTheExtentAndWidensASingleValue)
{
    FeatureCrossPlot plot;
    double low = 0.0;
    double high = 0.0;
    // Without points there is no range: the function returns false, and the drawing leaves out the
    // squares and the two numbers at the ends.
    EXPECT_FALSE(CrossPlotRange(plot, low, high));
    CRecordingDeviceContext dc(400, 300);
    DrawFeatureCrossPlot(dc, kBox, plot);
    EXPECT_TRUE(dc.OpsOfKind(DrawOpKind::FillSolidRect).empty());
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::TextOut).size(), 2u) << "the titles alone";

    // A single value has no span to widen, so a twentieth of the value itself is used: 40 gives 2
    // each way. For 0 that would be nothing, and the range is still made 2 wide.
    plot.Points = {{40.0, 40.0, kBlack}};
    ASSERT_TRUE(CrossPlotRange(plot, low, high));
    EXPECT_DOUBLE_EQ(low, 38.0);
    EXPECT_DOUBLE_EQ(high, 42.0);
    plot.Points = {{0.0, 0.0, kBlack}};
    ASSERT_TRUE(CrossPlotRange(plot, low, high));
    EXPECT_DOUBLE_EQ(high - low, 2.0);

    // Values the other view shows keep the axes where they are.
    plot.Points = {{10.0, 10.0, kBlack}};
    // The missing value in the extent must be passed over. The rest spans 0 to 20, and a twentieth
    // of that, 1, is added at each end: -1 to 21.
    plot.Extent = {0.0, 20.0, kMissingValue};
    ASSERT_TRUE(CrossPlotRange(plot, low, high));
    EXPECT_DOUBLE_EQ(low, -1.0);
    EXPECT_DOUBLE_EQ(high, 21.0);
}

TEST(ResidualColourScale, WhiteAtZeroAndTheEndColoursAtTheLimit)
{
    struct Case {
        double residual;
        double limit;
        RgbColour expected;
    };
    // The share of the limit is capped at 1, so 9 of 2 looks like 2 of 2. Its root sets the mix: 1
    // of 2 is 0.5, whose root 0.707 already lies about 71% of the way to the end colour. A limit
    // of zero and a residual that is not a number both give white.
    const Case cases[] = {
        {0.0, 2.0, kWhite},
        {2.0, 2.0, kResidualAboveColour},
        {-2.0, 2.0, kResidualBelowColour},
        {9.0, 2.0, kResidualAboveColour},
        {-1.0, 2.0, MakeRgb(98, 147, 196)}, // from white towards the blue end by the root of a half
        {1.0, 2.0, MakeRgb(201, 92, 105)},
        {1.0, 0.0, kWhite},
        {std::nan(""), 1.0, kWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResidualColour(c.residual, c.limit), c.expected) << c.residual << " of " << c.limit;
}

} // namespace
} // namespace CurveStandardSpace
