// curvestd trend end to end on a copy of the demo field: the corrected curves are read back
// from the project folder and checked against a plane fitted here on its own.
#include "CliRunner.h"
#include "CurveWindow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "host/wells/ProjectFolder.h"
#include "host/wells/WellData.h"

using namespace host;

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// Shared by each command line that Trend builds, so the tests spell out only what differs. --thick
// takes two values, the layer and 18.
const std::vector<std::string> kMarkerWindow = {"--grade", "1", "--thick", "标准层", "18"};

// Puts the extra options last. Trend(p, {"--degree", "1"}) gives: trend p --curve GR --grade 1
// --thick 标准层 18 --degree 1.
std::vector<std::string> Trend(const fs::path& project, std::vector<std::string> extra, const std::string& curve = "GR")
{
    std::vector<std::string> arguments = {"trend", project.string(), "--curve", curve};
    arguments.insert(arguments.end(), kMarkerWindow.begin(), kMarkerWindow.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Cuts the string to the bytes really read: a short file gives a shorter string and a missing one
// an empty string, so a signature check fails instead of meeting zero padding.
std::string FileStart(const fs::path& file, std::size_t bytes)
{
    std::ifstream in(file, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

// One data point for the plane fit: a well's map position and its curve's mean within the window.
struct WellMean {
    double x = 0;
    double y = 0;
    double mean = 0;
};

// Takes top and bottom from the well's row in the command's JSON, so the mean covers the depths
// the command reported. The check is EXPECT because gtest's ASSERT cannot be used in a function
// that returns a value.
double WindowMean(CWellDataManager& store, const std::string& well, const std::string& curve, const json& row)
{
    const Moments moments = WindowMoments(store, well, curve, row["top"], row["bottom"]);
    EXPECT_GT(moments.count, 0) << well;
    return moments.mean;
}

// Largest distance of the means from their least-squares plane z = a + b x + c y.
double LargestPlaneResidual(const std::vector<WellMean>& wells)
{
    // A least-squares plane passes through the centre of its points, so after subtracting the
    // averages a drops out and only b and c remain to be solved.
    double mx = 0, my = 0, mz = 0;
    for (const WellMean& w : wells) {
        mx += w.x / wells.size();
        my += w.y / wells.size();
        mz += w.mean / wells.size();
    }
    double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0;
    for (const WellMean& w : wells) {
        const double dx = w.x - mx, dy = w.y - my, dz = w.mean - mz;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
        sxz += dx * dz;
        syz += dy * dz;
    }
    // Cramer's rule on the two normal equations. The determinant is zero when the wells lie on one
    // line, so callers must pass wells spread over the map. With z = 0, 0, 0, 4 at (0,0), (1,0),
    // (0,1), (1,1): sxx = syy = 1, sxy = 0, sxz = syz = 2, hence b = c = 2, and the function
    // returns 1.
    const double det = sxx * syy - sxy * sxy;
    const double b = (sxz * syy - syz * sxy) / det;
    const double c = (syz * sxx - sxz * sxy) / det;
    double largest = 0;
    for (const WellMean& w : wells)
        largest = std::max(largest, std::fabs(mz + b * (w.x - mx) + c * (w.y - my) - w.mean));
    return largest;
}

// A shift of "plane minus mean" per well must put the corrected means on one plane. The test fits
// its own plane to means read from the saved curves, so the command's arithmetic is not used to
// check itself.
TEST(TrendCommand, DegreeOneOnTheMeansMovesEveryWindowMeanOntoTheFittedPlane)
{
    const fs::path project = CopyDemoProject();
    const fs::path output = project.parent_path();
    const CliResult run = RunCli(Trend(project, {"--degree", "1", "--feature", "mean", "--json", "--xls",
                                                 (output / "trend").string(), "--chart", (output / "map.bmp").string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["method"], "trend");
    EXPECT_EQ(doc["result"], "GR_标准化");
    ASSERT_TRUE(doc["fit"].is_number()) << run.out;
    EXPECT_GT(doc["fit"].get<double>(), 0.0);
    EXPECT_LE(doc["fit"].get<double>(), 1.0);
    // 拟合度 is sqrt(S / (S + Q)), R² is 1 - Q / S: so R² = 2 - 1 / 拟合度², up to the rounding shown.
    ASSERT_TRUE(doc["r2"].is_number()) << run.out;
    const double fit = doc["fit"].get<double>();
    // For a 拟合度 of 0.9, S / (S + Q) is 0.81, Q / S is about 0.2346 and R² about 0.7654, which
    // equals 2 - 1 / 0.81.
    EXPECT_NEAR(doc["r2"].get<double>(), 2.0 - 1.0 / (fit * fit), 1e-3);
    // Follows from the same relation for any 拟合度 between 0 and 1; the two meet only at a perfect
    // fit of 1.
    EXPECT_LT(doc["r2"].get<double>(), fit);

    // Opened again from disk, so what is measured is what the command saved.
    ProjectOpenResult reopened = OpenProjectFolder(project);
    ASSERT_TRUE(reopened.store) << reopened.error;
    CWellDataManager& store = *reopened.store;
    std::vector<WellMean> before, after;
    for (const json& well : doc["wells"]) {
        EXPECT_EQ(well["role"], "selected");
        // A well that was not written has no corrected curve to read.
        if (!well["written"])
            continue;
        const std::string name = well["name"];
        const WELLPOSITION* position = store.GetWellPosition()->GetData(name);
        ASSERT_NE(position, nullptr) << name;
        const double source = WindowMean(store, name, "GR", well);
        const double corrected = WindowMean(store, name, "GR_标准化", well);
        EXPECT_NEAR(corrected, source + well["value"].get<double>(), 0.0001) << name << ": shifted as the table shows";
        // The curve's ~C line names the method and the correction, in the source's unit.
        CWellLog* log = store.GetWellLog(name);
        const std::string description = log->GetColumn("GR_标准化")->GetDescription();
        const std::string method = "GR trend surface standardization, shift ";
        // Must stop here on a mismatch: the substr and stod below would throw on a description
        // without this prefix.
        ASSERT_TRUE(description.starts_with(method)) << description;
        EXPECT_NEAR(std::stod(description.substr(method.size())), well["value"].get<double>(), 0.0001) << description;
        EXPECT_EQ(log->GetColumn("GR_标准化")->GetUnit(), log->GetColumn("GR")->GetUnit());
        before.push_back({position->GetX(0), position->GetY(0), source});
        after.push_back({position->GetX(0), position->GetY(0), corrected});
    }
    // Guards the two residual checks: a loop that skipped every well would leave nothing to fit,
    // and any three wells not on a line fit a plane exactly.
    ASSERT_GE(after.size(), 10u);
    // The control measurement: it shows that the tiny residual after the run comes from the
    // correction and not from the field.
    EXPECT_GT(LargestPlaneResidual(before), 0.5) << "the field's means lie on no plane";
    // A hundred times tighter than the 0.0001 allowed against the printed value above.
    EXPECT_LT(LargestPlaneResidual(after), 1e-6);

    // The signature of the compound file format that binary .xls files use. The option was given
    // the path without an extension, and the file is looked for as trend.xls.
    EXPECT_EQ(FileStart(output / "trend.xls", 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::string bmp = FileStart(output / "map.bmp", 30);
    ASSERT_EQ(bmp.size(), 30u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The bit depth is a little-endian 16-bit field at byte 28, so its low byte is enough for 32.
    EXPECT_EQ(bmp[28], 32) << "32 bits per pixel";

    // Analysing the corrected curves again finds nothing left to correct.
    const CliResult again =
        RunCli(Trend(project, {"--feature", "mean", "--analyse-only", "--json"}, "GR_标准化"));
    ASSERT_EQ(again.status, 0) << again.err;
    const json reanalysed = json::parse(again.out);
    for (const json& well : reanalysed["wells"]) {
        // get<double>() throws on a JSON null, so wells without a number are passed over.
        if (well["value"].is_number()) {
            EXPECT_EQ(well["value"].get<double>(), 0.0) << well["name"];
        }
    }
}

// The six numbers of a world file, read as a GIS reads them.
std::vector<double> ReadWorldFile(const fs::path& file)
{
    // Expects one number on each line; stod throws on a blank or non-numeric one.
    std::ifstream in(file);
    std::vector<double> numbers;
    for (std::string line; std::getline(in, line);)
        numbers.push_back(std::stod(line));
    return numbers;
}

// A 32-bit BMP's pixel at column x and row y from the top, as 0xRRGGBB.
std::uint32_t BmpPixel(const std::string& bmp, int x, int y)
{
    // Reads a little-endian number from its highest byte down: 40 01 00 00 in hex gives 0x140, or
    // 320. The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended.
    auto i32 = [&bmp](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(bmp[at + static_cast<std::size_t>(k)]);
        return static_cast<std::int32_t>(v);
    };
    const int width = i32(18);
    const int height = i32(22);
    const std::size_t offset = static_cast<std::size_t>(i32(10));
    // Rows are stored from the bottom up, and at four bytes a pixel they need no padding. With
    // width 200, height 100 and offset 54, pixel (3, 0) lies in stored row 99, at 54 + (99 * 200 +
    // 3) * 4 = 79266. Nothing checks the range, so x and y must lie inside the picture.
    const std::size_t at = offset + (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) * 4;
    // The bytes of a pixel are stored blue, green, red; the fourth is ignored.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8) |
           static_cast<unsigned char>(bmp[at]);
}

// Ties three things together: both picture formats show the same map, the world files agree, and a
// well's coordinates sent through the world file land on its drawn symbol.
TEST(TrendCommand, AMapPictureHasAWorldFileThatPlacesEveryWellOnItsSymbol)
{
    const fs::path project = CopyDemoProject();
    const fs::path bmpFile = project.parent_path() / "map.bmp";
    const fs::path pngFile = project.parent_path() / "map.png";
    // --analyse-only leaves the logs unwritten, so the second run draws from the same data as the
    // first.
    for (const fs::path& picture : {bmpFile, pngFile}) {
        const CliResult run = RunCli(Trend(project, {"--analyse-only", "--json", "--chart", picture.string()}));
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // The world file's name takes the first and last letter of the picture's extension plus a w:
    // bmp gives bpw, png gives pgw.
    const std::vector<double> world = ReadWorldFile(project.parent_path() / "map.bpw");
    ASSERT_EQ(world.size(), 6u);
    EXPECT_EQ(ReadWorldFile(project.parent_path() / "map.pgw"), world) << "the same map in both pictures";
    // The lines of a world file are the pixel width, two rotation terms, the pixel height
    // (negative when rows run south), then x and y of the centre of the top left pixel.
    const double size = world[0];
    EXPECT_GT(size, 0.0);
    EXPECT_EQ(world[1], 0.0);
    EXPECT_EQ(world[2], 0.0);
    EXPECT_EQ(world[3], -size) << "square pixels, rows running south";

    std::string bmp;
    {
        std::ifstream in(bmpFile, std::ios::binary);
        bmp.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string png;
    {
        std::ifstream in(pngFile, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The reads below reach byte 23, the last byte of the height.
    ASSERT_GT(png.size(), 24u);
    // PNG numbers are big-endian, unlike those of BMP. Width and height start at byte 16, after
    // the 8-byte signature and the length and type of the first chunk.
    const auto be32 = [&png](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(png[at + k]);
        return static_cast<int>(v);
    };
    const auto le32 = [&bmp](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(bmp[at + static_cast<std::size_t>(k)]);
        return static_cast<int>(v);
    };
    EXPECT_EQ(be32(16), le32(18)) << "the same width in both pictures";
    EXPECT_EQ(be32(20), le32(22)) << "the same height in both pictures";

    ProjectOpenResult opened = OpenProjectFolder(project);
    ASSERT_TRUE(opened.store) << opened.error;
    const CWellPosition& wells = *opened.store->GetWellPosition();
    int placed = 0;
    for (int i = 0; i < wells.GetCount(); ++i) {
        const WELLPOSITION* well = wells.GetData(wells.GetName(i));
        // A well whose x is exactly 0.0 is treated as having no position.
        if (well == nullptr || well->GetX(0) == 0.0)
            continue;
        // World coordinates refer to pixel centres, so adding 0.5 before floor picks the nearest
        // pixel: with a size of 10, a well 37 east of world[4] gives 3.7 + 0.5, so column 4. For
        // the row the difference is turned round, because y grows northward and rows count
        // downward.
        const int column = static_cast<int>(std::floor((well->GetX(0) - world[4]) / size + 0.5));
        const int row = static_cast<int>(std::floor((world[5] - well->GetY(0)) / size + 0.5));
        // The symbol's white inside, a colour no surface, isoline, label or halo has, within
        // a pixel of where the world file puts the well.
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = BmpPixel(bmp, column + dx, row + dy) == 0xFFFFFFu;
        EXPECT_TRUE(found) << wells.GetName(i) << " at " << column << "," << row;
        placed += found ? 1 : 0;
    }
    // Wells without a position are skipped in silence, so a minimum is needed to show that the
    // loop tested something.
    EXPECT_GE(placed, 10);
}

TEST(TrendCommand, TableShowsTheWellsAndTheFitAndWrongOptionsAreUsageErrors)
{
    const fs::path project = CopyDemoProject();
    const fs::path png = project.parent_path() / "residual.png";
    const CliResult run = RunCli(Trend(project, {"--wells", "W1,W2,W3,W4,W5", "--degree", "1", "--grid-step", "20",
                                                 "20", "--residual", "--analyse-only", "--chart", png.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "井名    选择   标准层  起始深度  终止深度  特征值      校正值");
    // 塔1 is not in --wells, yet its row is still listed, marked FALSE.
    EXPECT_NE(run.out.find("\n塔1     FALSE"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n拟合度: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("written:"), std::string::npos);
    // P is not a hex digit, so the escape ends after 89 and the literal is the four bytes that
    // open a PNG.
    EXPECT_EQ(FileStart(png, 4), "\x89PNG");

    // Each entry is added to a command line that is otherwise in order, so the refusal must come
    // from that option. These end with status 2, while requests refused for their data or range
    // further down end with 1.
    const std::vector<std::vector<std::string>> wrong = {
        {"--degree", "11"}, {"--feature", "median"}, {"--wells", "W1,nowhere"}, {"--grid-cells", "5"},
        {"--chart", (project.parent_path() / "map.gif").string()},
    };
    for (const auto& options : wrong) {
        const CliResult refused = RunCli(Trend(project, options));
        EXPECT_EQ(refused.status, 2) << options[0] << "\n" << refused.err;
    }
    // Six terms of degree 2 cannot be fitted to five wells: said, and nothing written.
    const CliResult tooHigh = RunCli(Trend(project, {"--wells", "W1,W2,W3,W4,W5", "--degree", "2"}));
    // A surface of degree n has (n + 1)(n + 2) / 2 terms: 3 for degree 1, which is why the same
    // five wells were enough above, and 6 for degree 2.
    EXPECT_EQ(tooHigh.status, 1);
    EXPECT_NE(tooHigh.err.find("趋势面次数2需要至少6口井，现有5口"), std::string::npos) << tooHigh.err;
    // Standard output stays empty on a refusal; the reason goes to standard error alone.
    EXPECT_EQ(tooHigh.out, "");

    // A count of 1 is a readable number just below the allowed range, and it ends with status 1,
    // not as a usage error like --degree 11.
    const CliResult interval = RunCli(Trend(project, {"--bins", "1"}));
    EXPECT_EQ(interval.status, 1);
    EXPECT_NE(interval.err.find("间隔数应在2到1000之间。"), std::string::npos) << interval.err;
}

} // namespace
