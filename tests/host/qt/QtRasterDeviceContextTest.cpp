/*
 * Paints small pictures on the raster device context and checks them pixel by pixel, in memory and
 * after saving and reading back through QImage. The fixture gives each test an empty folder of its
 * own and removes it afterwards. Shapes are placed at known coordinates, so the checks can sit on
 * both sides of an edge. Beyond plain drawing, the tests cover text, memory bitmaps copied to a
 * window, surfaces with a device pixel ratio of 2, and sizes or file names that have to be
 * refused.
 */
#include "host/qt/QtRasterDeviceContext.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

using namespace host;

namespace {

const RgbColour kRed = MakeRgb(255, 0, 0);
const RgbColour kBlue = MakeRgb(0, 0, 255);
const RgbColour kGreen = MakeRgb(0, 200, 0);

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QtRasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so different tests do not touch each
        // other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("curvestd-qt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left, which could otherwise pass for a
        // fresh result.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// Reads the image by its own pixels, which are device pixels on a scaled surface, and drops the
// alpha value.
RgbColour PixelOf(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return MakeRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// A small picture with a pixel, a fill and an outlined rectangle at known places.
void PaintSample(IDeviceContext& dc)
{
    dc.SetPixel(1, 1, kRed);
    // Right and bottom are exclusive: the fill covers 10 to 15 in both directions, so (15, 15) is
    // blue and (16, 16) stays white.
    dc.FillSolidRect({10, 10, 16, 16}, kBlue);
    // Pen and brush must be in place before the rectangle is drawn, as it takes its outline from
    // one and its interior from the other.
    ScopedPen pen(dc, {1, kGreen});
    ScopedBrush brush(dc, {kRed});
    dc.Rectangle({20, 2, 30, 8});
}

TEST_F(QtRasterTest, SavedPicturesReadBackPixelForPixel)
{
    CQtRasterDeviceContext dc(40, 20);
    ASSERT_TRUE(dc.IsValid());
    PaintSample(dc);
    // The capital letters in the second name check that the file type is recognised whatever the
    // case of its extension.
    for (const char* name : {"chart.png", "chart.BMP"}) {
        const ImageSaveResult result = dc.SaveImage(PathOf(name));
        ASSERT_TRUE(result.Saved) << result.Error;
        const QImage image(QString::fromStdString(PathOf(name)));
        ASSERT_EQ(image.size(), QSize(40, 20)) << name;
        // Nothing was drawn here, so a new surface must start white.
        EXPECT_EQ(PixelOf(image, 0, 0), kWhite) << name;
        EXPECT_EQ(PixelOf(image, 1, 1), kRed) << name;
        EXPECT_EQ(PixelOf(image, 10, 10), kBlue) << name;
        EXPECT_EQ(PixelOf(image, 15, 15), kBlue) << name;
        EXPECT_EQ(PixelOf(image, 16, 16), kWhite) << name;
        EXPECT_EQ(PixelOf(image, 20, 2), kGreen) << name;  // outline, left-top
        EXPECT_EQ(PixelOf(image, 29, 7), kGreen) << name;  // outline, right-bottom edge excluded
        EXPECT_EQ(PixelOf(image, 30, 8), kWhite) << name;
        EXPECT_EQ(PixelOf(image, 25, 5), kRed) << name;    // interior
    }
}

// The first picture of a process is made before the application object its painting
// starts; every later one must still give the same bytes.
TEST_F(QtRasterTest, APictureGivesTheSameBytesWhetherOrNotOneWasPaintedBefore)
{
    std::string saved[2];
    // Both rounds save to the same path, so the second save also has to replace the first file
    // completely.
    for (std::string& bytes : saved) {
        CQtRasterDeviceContext dc(40, 30);
        dc.FillSolidRect(CRect{5, 5, 20, 20}, kBlue);
        dc.TextOut(2, 2, "GR");
        const std::string path = PathOf("chart.png");
        ASSERT_TRUE(dc.SaveImage(path).Saved);
        // 100 dots per inch over 0.0254 metres per inch is 3937.008, stored as a whole number.
        EXPECT_EQ(QImage(QString::fromStdString(path)).dotsPerMeterX(), 3937); // 100 dpi
        bytes = ReadBytes(path);
    }
    EXPECT_EQ(saved[0], saved[1]);
}

TEST_F(QtRasterTest, SaveRefusesOtherTypesAndMissingFolders)
{
    CQtRasterDeviceContext dc(4, 4);
    const ImageSaveResult gif = dc.SaveImage(PathOf("chart.gif"));
    EXPECT_FALSE(gif.Saved);
    // The message has to name the file that was refused, and the refusal must not leave an empty
    // file behind.
    EXPECT_NE(gif.Error.find("chart.gif"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PathOf("chart.gif")));
    // Saving does not create missing folders; it fails and gives a reason.
    const ImageSaveResult missing = dc.SaveImage(PathOf("no/such/folder/chart.png"));
    EXPECT_FALSE(missing.Saved);
    EXPECT_FALSE(missing.Error.empty());
}

TEST_F(QtRasterTest, SaveKeepsUtf8FileNames)
{
    CQtRasterDeviceContext dc(4, 4);
    ASSERT_TRUE(dc.SaveImage(PathOf("趋势面.png")).Saved);
    // u8path reads the name as UTF-8, so the file is found only if it was saved under exactly
    // these characters.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(PathOf("趋势面.png"))));
}

TEST_F(QtRasterTest, ChineseLabelsRenderInsideTheirExtent)
{
    CQtRasterDeviceContext dc(120, 40);
    const CSize extent = dc.GetTextExtent("井名");
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    dc.TextOut(5, 5, "井名");
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (dc.GetPixel(x, y) != kWhite) {
                // The extent is half-open like the other rectangles: ink is allowed from 5 up to,
                // but not including, 5 plus the extent.
                ++inked;
                EXPECT_TRUE(x >= 5 && x < 5 + extent.cx && y >= 5 && y < 5 + extent.cy) << x << "," << y;
            }
    // Without a minimum of ink, a text that drew nothing would pass the loop above.
    EXPECT_GT(inked, 20);
}

// A font without Chinese glyphs draws the same empty box for every character.
TEST_F(QtRasterTest, DifferentChineseCharactersDrawDifferently)
{
    CQtRasterDeviceContext first(20, 20);
    CQtRasterDeviceContext second(20, 20);
    first.TextOut(0, 0, "井");
    second.TextOut(0, 0, "名");
    EXPECT_NE(first.Image(), second.Image());
}

TEST_F(QtRasterTest, MemoryBitmapCopiedToTheWindow)
{
    CQtRasterDeviceContext window(30, 30);
    std::unique_ptr<IDeviceContext> memory = window.CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = window.CreateCompatibleBitmap(10, 10);
    ASSERT_TRUE(memory && bitmap);
    // Selecting returns the bitmap that was selected before, and a new memory context has none.
    EXPECT_EQ(memory->SelectBitmap(bitmap.get()), nullptr);
    memory->FillSolidRect({0, 0, 10, 10}, kBlue);
    memory->SetPixel(2, 3, kRed);
    EXPECT_EQ(bitmap->GetPixel(2, 3), kRed);
    EXPECT_TRUE(window.BitBlt(5, 5, 10, 10, *memory, 0, 0));
    // The bitmap's (2, 3) lands at (5 + 2, 5 + 3). The copy covers 5 to 14, so (14, 14) is its
    // last pixel and (15, 15) is untouched.
    EXPECT_EQ(window.GetPixel(7, 8), kRed);
    EXPECT_EQ(window.GetPixel(14, 14), kBlue);
    EXPECT_EQ(window.GetPixel(15, 15), kWhite);
    // The bitmap is declared after the memory context and so destroyed before it; deselecting it
    // first leaves no context pointing at a destroyed bitmap.
    EXPECT_EQ(memory->SelectBitmap(nullptr), bitmap.get());
}

// On a screen of device pixel ratio 2 every pixel is four device pixels: coordinates stay
// in pixels, text gets the device pixels' detail, and a memory bitmap copied to the window
// keeps it.
TEST_F(QtRasterTest, AScaledSurfaceDrawsInPixelsWithTheDetailOfDevicePixels)
{
    CQtRasterDeviceContext window(30, 20, 2.0);
    ASSERT_TRUE(window.IsValid());
    EXPECT_EQ(window.Image().size(), QSize(60, 40));
    EXPECT_EQ(window.Image().devicePixelRatio(), 2.0);
    window.FillSolidRect({0, 0, 10, 10}, kBlue);
    window.SetPixel(12, 3, kRed);
    EXPECT_EQ(window.GetPixel(9, 9), kBlue);
    EXPECT_EQ(window.GetPixel(10, 10), kWhite);
    EXPECT_EQ(window.GetPixel(12, 3), kRed);
    const QImage image = window.Image();
    // The fill of pixels 0 to 9 covers device pixels 0 to 19, which puts the edge between 19 and
    // 20.
    EXPECT_EQ(PixelOf(image, 19, 19), kBlue);
    EXPECT_EQ(PixelOf(image, 20, 20), kWhite);
    // Pixel (12, 3) is the device block from (24, 6) to (25, 7); its two opposite corners are
    // checked.
    for (const QPoint device : {QPoint(24, 6), QPoint(25, 7)})
        EXPECT_EQ(PixelOf(image, device.x(), device.y()), kRed);

    // A text line one device pixel wide where a pixel is two: finer than the pixels.
    CQtRasterDeviceContext plain(40, 20);
    CQtRasterDeviceContext sharp(40, 20, 2.0);
    plain.TextOut(2, 2, "井名");
    sharp.TextOut(2, 2, "井名");
    EXPECT_EQ(sharp.GetTextExtent("井名"), plain.GetTextExtent("井名")) << "measured in pixels";
    const QImage fine = sharp.Image();
    // Looks at the image in blocks of two by two device pixels. Text merely enlarged from whole
    // pixels would have four equal values in every block, so one block with a difference proves
    // finer drawing.
    bool oddEdge = false;
    for (int y = 0; y + 1 < fine.height() && !oddEdge; y += 2)
        for (int x = 0; x + 1 < fine.width() && !oddEdge; x += 2)
            oddEdge = fine.pixel(x, y) != fine.pixel(x + 1, y) || fine.pixel(x, y) != fine.pixel(x, y + 1);
    EXPECT_TRUE(oddEdge) << "drawn at the device's detail, not pixels blown up";

    std::unique_ptr<IDeviceContext> memory = window.CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = window.CreateCompatibleBitmap(10, 10);
    ASSERT_TRUE(memory && bitmap);
    EXPECT_EQ(bitmap->Width(), 10);
    memory->SelectBitmap(bitmap.get());
    memory->FillSolidRect({0, 0, 10, 10}, kGreen);
    memory->SetPixel(2, 3, kRed);
    EXPECT_EQ(bitmap->GetPixel(2, 3), kRed);
    EXPECT_TRUE(window.BitBlt(15, 5, 10, 10, *memory, 0, 0));
    // The copy is addressed in pixels on the scaled surface too: 15 + 2 and 5 + 3 give (17, 8),
    // and the last copied pixel is (24, 14).
    EXPECT_EQ(window.GetPixel(17, 8), kRed);
    EXPECT_EQ(window.GetPixel(24, 14), kGreen);
    EXPECT_EQ(window.GetPixel(25, 15), kWhite);
    memory->SelectBitmap(nullptr);
}

TEST_F(QtRasterTest, SizesThatCannotBeMade)
{
    EXPECT_FALSE(CQtRasterDeviceContext(0, 10).IsValid());
    // Ten billion pixels cannot be allocated; the context must report that instead of failing when
    // it is drawn on.
    EXPECT_FALSE(CQtRasterDeviceContext(100000, 100000).IsValid());
    CQtRasterDeviceContext window(4, 4);
    EXPECT_EQ(window.CreateCompatibleBitmap(100000, 100000), nullptr);
    EXPECT_EQ(window.CreateCompatibleBitmap(-1, 4), nullptr);
    // A memory context without a bitmap has nothing to save or draw on.
    std::unique_ptr<IDeviceContext> memory = window.CreateCompatibleDC();
    // Drawing without a bitmap has to pass without effect, and reading then gives the invalid
    // colour rather than white.
    memory->FillSolidRect({0, 0, 4, 4}, kRed);
    EXPECT_EQ(memory->GetPixel(0, 0), kInvalidColour);
}

TEST_F(QtRasterTest, LinesToFarPointsStayCheap)
{
    CQtRasterDeviceContext dc(20, 20);
    // The line spans two billion pixels, of which twenty are on the surface. Visiting each point
    // would make this test take very long; the span itself still fits a 32-bit int.
    dc.MoveTo(-1000000000, 10);
    dc.LineTo(1000000000, 10);
    EXPECT_EQ(dc.GetPixel(5, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite);
}

} // namespace
