/*
 * Writes small pictures with WriteBmpFile and EncodeBmp and checks the results from two sides:
 * Qt's own BMP reader must give back the same pixels, and single bytes must sit at their places in
 * the header and pixel data. The fixture gives each test an empty folder, so a test can also count
 * what a write left behind. The failure tests rely on this: a refused or failed write must explain
 * itself in the error text and add no file.
 */
#include "host/BmpWriter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace host;

namespace {

namespace fs = std::filesystem;

std::uint32_t Rgb(int red, int green, int blue)
{
    // Red goes in the low byte: Rgb(0x11, 0x22, 0x33) is 0x332211, with the top byte zero.
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

class BmpWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folder.
        folder_ = fs::temp_directory_path() /
                  ("curvestd-bmp-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
        // An aborted run may have left a folder of the same name; remove_all accepts that there is
        // none.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<fs::path> FolderEntries() const
    {
        // Not recursive: a folder counts as one entry, whatever it holds.
        return {fs::directory_iterator(folder_), fs::directory_iterator()};
    }

    fs::path folder_;
};

void ExpectReadsBack(const std::string& path, int width, int height, const std::vector<std::uint32_t>& colours)
{
    QImage image(QString::fromStdString(path), "BMP");
    // ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
    EXPECT_EQ(image.depth(), 32);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stored top first: at width 3, pixel (2, 1) is entry 1 * 3 + 2 = 5.
            const std::uint32_t expected = colours[static_cast<std::size_t>(y * width + x)];
            const QRgb pixel = image.pixel(x, y);
            if (static_cast<std::uint32_t>(qRed(pixel)) != (expected & 0xFF) ||
                static_cast<std::uint32_t>(qGreen(pixel)) != (expected >> 8 & 0xFF) ||
                static_cast<std::uint32_t>(qBlue(pixel)) != (expected >> 16 & 0xFF)) {
                // Five pixels are named at most, so a wholly wrong map does not print 80215
                // failures; the total is checked after the loops.
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(BmpWriterTest, QtReadsBackSizeDepthAndColours)
{
    // Top row red, green, blue; bottom row white, black, a mixed colour: a file written
    // top-down or in RGB order would read back mirrored or with red and blue swapped.
    const std::vector<std::uint32_t> small{Rgb(255, 0, 0), Rgb(0, 255, 0),     Rgb(0, 0, 255),
                                           Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(18, 52, 86)};
    std::string error;
    ASSERT_TRUE(WriteBmpFile(File("small.bmp"), {3, 2, small}, error)) << error;
    ExpectReadsBack(File("small.bmp"), 3, 2, small);

    // The map's size, odd in both directions.
    const int width = 305;
    const int height = 263;
    std::vector<std::uint32_t> map;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            map.push_back(Rgb(x % 256, y % 256, (x * 7 + y * 3) % 256) | 0xAB000000u);
    }
    // The 0xAB in each top byte is no part of the colour and must not disturb the three that are.
    ASSERT_TRUE(WriteBmpFile(File("map.bmp"), {width, height, map}, error)) << error;
    for (auto& colour : map)
        colour &= 0x00FFFFFFu;
    ExpectReadsBack(File("map.bmp"), width, height, map);
    // 14 bytes of file header and 40 of info header, then four bytes per pixel, which need no row
    // padding even at an odd width: 54 + 4 * 80215 = 320914.
    EXPECT_EQ(fs::file_size(File("map.bmp")), 54u + 4u * width * height);
}

TEST_F(BmpWriterTest, PixelBytesAreBlueGreenRedAndZero)
{
    const std::vector<std::uint32_t> one{Rgb(0x11, 0x22, 0x33)};
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeBmp({1, 1, one}, bytes, error)) << error;
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Header numbers are little-endian, so a value below 256 shows in the first byte of its field.
    EXPECT_EQ(bytes[10], 54);             // pixel data offset
    EXPECT_EQ(bytes[28], 32);             // bits per pixel
    EXPECT_EQ(bytes[30], 0);              // no compression
    EXPECT_EQ(bytes[54], 0x33);
    EXPECT_EQ(bytes[55], 0x22);
    EXPECT_EQ(bytes[56], 0x11);
    EXPECT_EQ(bytes[57], 0);
}

TEST_F(BmpWriterTest, RefusesSizesThatMakeNoFile)
{
    const std::vector<std::uint32_t> four(4, 0);
    struct Case {
        BmpPixels image;
        const char* reason;
    };
    // The product of -2 and -2 is 4, just the number of pixels given, so only a check of the signs
    // refuses that case. The last case has no pixels either, yet must be called too large: 40000 *
    // 40000 * 4 is 6.4 billion bytes, more than a 32-bit file size can hold.
    const Case cases[] = {
        {{0, 4, {}}, "no pixels"},
        {{-2, -2, four}, "no pixels"},
        {{3, 1, four}, "does not match"},
        {{40000, 40000, {}}, "too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteBmpFile(File("bad.bmp"), c.image, error));
        EXPECT_NE(error.find(File("bad.bmp") + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(BmpWriterTest, ReplacesAnEarlierFileKeepingItsPermissions)
{
    const std::string path = File("picture.bmp");
    // The unnamed stream closes at the end of this statement, so the old contents are on disk
    // before the replacement starts.
    std::ofstream(path) << "old contents";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<std::uint32_t> pixels{Rgb(1, 2, 3), Rgb(4, 5, 6)};
    std::string error;
    ASSERT_TRUE(WriteBmpFile(path, {2, 1, pixels}, error)) << error;
    ExpectReadsBack(path, 2, 1, pixels);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries().size(), 1u) << "no temporary file is left behind";
}

TEST_F(BmpWriterTest, FailureNamesTheFileAndTheReasonAndLeavesNothing)
{
    const std::vector<std::uint32_t> pixels{Rgb(1, 2, 3)};
    std::string error;
    const std::string missingFolder = File("no-such-folder/picture.bmp");
    EXPECT_FALSE(WriteBmpFile(missingFolder, {1, 1, pixels}, error));
    // The reason is the system's own text for the error number, after the path and a colon.
    EXPECT_EQ(error, missingFolder + ": " + std::strerror(ENOENT));

    // A folder in the way: the rename fails and the folder stays as it was.
    const std::string folder = File("taken");
    fs::create_directory(folder);
    std::ofstream(folder + "/inside.txt") << "kept";
    EXPECT_FALSE(WriteBmpFile(folder, {1, 1, pixels}, error));
    // rfind from position 0 can match only at the start, so this asks for the prefix and leaves
    // the system's reason open.
    EXPECT_EQ(error.rfind(folder + ": ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(folder + "/inside.txt"));
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(FolderEntries().size(), 1u) << "no temporary file is left behind";

    EXPECT_FALSE(WriteBmpFile("", {1, 1, pixels}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
