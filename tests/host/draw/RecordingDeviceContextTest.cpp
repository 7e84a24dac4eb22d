/*
 * Draws on small in-memory surfaces and checks both records a CRecordingDeviceContext keeps: the
 * pixels, read with GetPixel, and the log of operations, read with OpsOfKind. The pixel tests fix
 * the edge rules, such as which border pixels of a rectangle or line are painted. Later tests
 * select a bitmap into a memory context, draw there and copy the result to a window with BitBlt.
 * They also cover bitmaps that are refused.
 */
#include "host/draw/RecordingDeviceContext.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

const RgbColour kRed = MakeRgb(255, 0, 0);
const RgbColour kBlue = MakeRgb(0, 0, 255);

TEST(Colour, RedIsTheLowByte)
{
    EXPECT_EQ(MakeRgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RedOf(0x563412u), 0x12);
    EXPECT_EQ(GreenOf(0x563412u), 0x34);
    EXPECT_EQ(BlueOf(0x563412u), 0x56);
}

TEST(Rect, OnlySharedPixelsIntersect)
{
    const CRect box{10, 10, 20, 20};
    // Right and bottom are exclusive, so pixel (19, 19) is the only one these two share.
    EXPECT_TRUE(box.Intersects({19, 19, 30, 30}));
    EXPECT_FALSE(box.Intersects({20, 10, 30, 20})); // shares the right edge only
    EXPECT_FALSE(box.Intersects({10, 20, 20, 30})); // shares the bottom edge only
    EXPECT_FALSE(box.Intersects({12, 12, 12, 18})); // empty
}

TEST(RecordingDeviceContext, FreshStateAndScopedSelectionRestore)
{
    CRecordingDeviceContext dc(10, 10);
    EXPECT_EQ(dc.CurrentPen(), (SolidPen{1, kBlack}));
    EXPECT_EQ(dc.CurrentBrush(), SolidBrush{kWhite});
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    {
        // The three scopes put the earlier pen, brush and mode back when the block ends.
        ScopedPen pen(dc, {2, kRed});
        ScopedBrush brush(dc, {kBlue});
        ScopedBackgroundMode mode(dc, BackgroundMode::Transparent);
        dc.LineTo(3, 0);
        // A logged operation carries the tools in force when it was drawn. If nothing was logged,
        // at(0) throws and the test fails.
        const DrawOp line = dc.OpsOfKind(DrawOpKind::LineTo).at(0);
        EXPECT_EQ(line.pen, (SolidPen{2, kRed}));
        EXPECT_EQ(line.brush, SolidBrush{kBlue});
        EXPECT_EQ(line.background, BackgroundMode::Transparent);
    }
    EXPECT_EQ(dc.CurrentPen(), (SolidPen{1, kBlack}));
    EXPECT_EQ(dc.CurrentBrush(), SolidBrush{kWhite});
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
}

TEST(RecordingDeviceContext, RectangleExcludesRightAndBottomEdges)
{
    CRecordingDeviceContext dc(10, 10);
    dc.SelectPen({1, kRed});
    dc.SelectBrush({kBlue});
    dc.Rectangle({2, 2, 6, 5});
    // The box covers columns 2 to 5 and rows 2 to 4: the pen paints its outermost pixels, the
    // brush those inside.
    EXPECT_EQ(dc.GetPixel(2, 2), kRed);
    EXPECT_EQ(dc.GetPixel(5, 4), kRed);
    EXPECT_EQ(dc.GetPixel(3, 3), kBlue);
    EXPECT_EQ(dc.GetPixel(6, 4), kWhite);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
    // The log keeps the rectangle as it was passed, exclusive edges included.
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::Rectangle).at(0).rect, (CRect{2, 2, 6, 5}));
}

TEST(RecordingDeviceContext, FillSolidRectAndPixelsReadBack)
{
    CRecordingDeviceContext dc(10, 10);
    dc.FillSolidRect({-3, -3, 3, 3}, kRed); // partly off the surface
    dc.SetPixel(9, 9, kBlue);
    dc.SetPixel(10, 10, kBlue); // off the surface: logged, not stored
    EXPECT_EQ(dc.GetPixel(2, 2), kRed);
    EXPECT_EQ(dc.GetPixel(3, 3), kWhite);
    EXPECT_EQ(dc.GetPixel(9, 9), kBlue);
    EXPECT_EQ(dc.GetPixel(10, 10), kInvalidColour);
    EXPECT_EQ(dc.GetPixel(-1, 0), kInvalidColour);
    // Both calls are logged, even the one that changed no pixel.
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::SetPixel).size(), 2u);
    EXPECT_EQ(dc.OpsOfKind(DrawOpKind::FillSolidRect).at(0).colour, kRed);
}

TEST(RecordingDeviceContext, LineStopsBeforeItsEndPoint)
{
    CRecordingDeviceContext dc(10, 10);
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(dc.GetPixel(1, 1), kBlack);
    EXPECT_EQ(dc.GetPixel(4, 1), kBlack);
    EXPECT_EQ(dc.GetPixel(5, 1), kWhite);
    // The position moves to the end point although that pixel is not painted, so a following line
    // begins with it and no joint is drawn twice.
    EXPECT_EQ(dc.CurrentPosition(), (CPoint{5, 1}));
    const DrawOp line = dc.OpsOfKind(DrawOpKind::LineTo).at(0);
    EXPECT_EQ(line.from, (CPoint{1, 1}));
    EXPECT_EQ(line.to, (CPoint{5, 1}));
}

TEST(RecordingDeviceContext, LinesToFarPointsAreClippedToTheSurface)
{
    CRecordingDeviceContext dc(10, 10);
    // The ends are 4000000000 apart, more than a 32-bit int holds, and walking the line pixel by
    // pixel would take billions of steps for the ten that show.
    dc.MoveTo(-2000000000, 4);
    dc.LineTo(2000000000, 4);
    dc.MoveTo(7, 2000000000);
    dc.LineTo(7, -2000000000);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dc.GetPixel(x, 4), kBlack) << x;
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(dc.GetPixel(7, y), kBlack) << y;
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
}

TEST(RecordingDeviceContext, TextIsMeasuredPerGbkByte)
{
    CRecordingDeviceContext dc(10, 10);
    // Each GBK byte is 8 wide and 16 high: four characters give 32, while 井 counts two bytes and
    // with A makes 3 * 8 = 24.
    EXPECT_EQ(dc.GetTextExtent("0.25"), (CSize{32, 16}));
    EXPECT_EQ(dc.GetTextExtent("井A"), (CSize{24, 16}));
    // Empty text has no width but keeps the line height.
    EXPECT_EQ(dc.GetTextExtent(""), (CSize{0, 16}));
    dc.TextOut(3, 4, "井A");
    const DrawOp text = dc.OpsOfKind(DrawOpKind::TextOut).at(0);
    EXPECT_EQ(text.text, "井A");
    EXPECT_EQ(text.to, (CPoint{3, 4}));
}

TEST(RecordingDeviceContext, MemoryBitmapCopiedToTheWindow)
{
    CRecordingDeviceContext window(20, 20);
    std::unique_ptr<IDeviceContext> memory = window.CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = window.CreateCompatibleBitmap(8, 8);
    ASSERT_TRUE(memory && bitmap);
    EXPECT_EQ(memory->GetPixel(0, 0), kInvalidColour); // nothing selected yet
    // SelectBitmap returns the bitmap selected before, here none.
    EXPECT_EQ(memory->SelectBitmap(bitmap.get()), nullptr);
    memory->FillSolidRect({0, 0, 8, 8}, kRed);
    memory->SetPixel(1, 1, kBlue);
    // Drawing on the memory context lands in the selected bitmap itself.
    EXPECT_EQ(bitmap->GetPixel(1, 1), kBlue);

    EXPECT_TRUE(window.BitBlt(10, 10, 8, 8, *memory, 0, 0));
    // Source pixel (1, 1) arrives at (10 + 1, 10 + 1).
    EXPECT_EQ(window.GetPixel(11, 11), kBlue);
    EXPECT_EQ(window.GetPixel(17, 17), kRed);
    EXPECT_EQ(window.GetPixel(9, 9), kWhite);
    // A copy reaching beyond the source leaves the target's pixels alone there.
    EXPECT_TRUE(window.BitBlt(0, 0, 10, 10, *memory, 4, 4));
    // Copying from (4, 4) of an 8 by 8 bitmap fills only targets 0 to 3; target (4, 4) would need
    // source (8, 8), which does not exist.
    EXPECT_EQ(window.GetPixel(3, 3), kRed);
    EXPECT_EQ(window.GetPixel(4, 4), kWhite);

    // Taken out before the test ends, because the locals are destroyed in reverse order and the
    // bitmap goes before the context that uses it.
    EXPECT_EQ(memory->SelectBitmap(nullptr), bitmap.get());
}

TEST(RecordingDeviceContext, CopyWithinOneSurfaceReadsBeforeWriting)
{
    CRecordingDeviceContext dc(6, 1);
    for (int x = 0; x < 3; ++x)
        dc.SetPixel(x, 0, MakeRgb(x + 1, 0, 0));
    // Source and target overlap by two pixels. Copying from left to right in place would spread
    // the first one and give reds 1, 1, 1 instead of 1, 2, 3.
    EXPECT_TRUE(dc.BitBlt(1, 0, 3, 1, dc, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 0), MakeRgb(1, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 0), MakeRgb(2, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 0), MakeRgb(3, 0, 0));
}

TEST(RecordingDeviceContext, BitmapsThatCannotBeMade)
{
    CRecordingDeviceContext window(10, 10);
    EXPECT_EQ(window.CreateCompatibleBitmap(0, 5), nullptr);
    EXPECT_EQ(window.CreateCompatibleBitmap(5, -1), nullptr);
    // The limit counts pixels and is inclusive: 11 * 10 = 110 is refused, 10 * 10 = 100 is made.
    window.SetBitmapPixelLimit(100);
    EXPECT_EQ(window.CreateCompatibleBitmap(11, 10), nullptr);
    EXPECT_NE(window.CreateCompatibleBitmap(10, 10), nullptr);
    // The memory contexts of a limited window share its limit.
    EXPECT_EQ(window.CreateCompatibleDC()->CreateCompatibleBitmap(11, 10), nullptr);
}

TEST(RecordingDeviceContext, OnlyMemoryContextsTakeBitmaps)
{
    CRecordingDeviceContext window(10, 10);
    std::unique_ptr<IBitmap> bitmap = window.CreateCompatibleBitmap(4, 4);
    // The window ignores the bitmap, so the next pixel goes to its own surface.
    EXPECT_EQ(window.SelectBitmap(bitmap.get()), nullptr);
    window.SetPixel(0, 0, kRed);
    EXPECT_EQ(window.GetPixel(0, 0), kRed);
    // Still black, the colour a new bitmap starts with, while a window starts white.
    EXPECT_EQ(bitmap->GetPixel(0, 0), kBlack);
}

} // namespace
