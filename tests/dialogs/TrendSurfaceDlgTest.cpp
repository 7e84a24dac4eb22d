// The trend surface dialog through the headless toolkit: refresh and analysis, the degree
// table, the map cells, the map's off-screen copy and its picture, and 标准化.
#include "TrendFieldFixture.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/Common.h"
#include "host/draw/RecordingDeviceContext.h"
#include "host/ui/HeadlessToolkit.h"

using namespace host;

using namespace dialogtest;
using namespace CurveStandardSpace;

namespace {

namespace fs = std::filesystem;
using D = CStandardTrendSurfaceDlg;

// The texts of one column of the degree table from top to bottom. Row 0 is the header and is left
// out, so element 0 belongs to degree 1.
std::vector<std::string> DegreeColumn(CDialogScript& script, int column)
{
    IGridCtrl& grid = script.Grid(kGridDegree);
    std::vector<std::string> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        texts.push_back(grid.GetItemText(row, column));
    return texts;
}

// A pixel inside the map's plot area (margins 60, 20, 60, 80).
CPoint PlotCentre(const CRect& area)
{
    // The side margins are equal, so the middle is half the width. Vertically it lies between 20
    // and the height less 80: on a map of 500 x 400 the point is (250, 170).
    return {area.Width() / 2, (20 + area.Height() - 80) / 2};
}

// Opens the dialog on the six wells and gives each test an empty folder for its pictures. Paint()
// shows the map area on a recording screen, from which the tests read pixels and drawing
// operations.
class TrendDialog : public TrendDialogTest {
protected:
    void SetUp() override
    {
        OpenOn(SixWells());
        // The process number and the test's name keep apart the folders of tests that run side by
        // side.
        dir_ = fs::temp_directory_path() / ("curvestd-trend-dlg-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CRect MapRect() { return Script().Control(kPictureArea).ClientRect(); }

    // Paints the dialog with the map area on a screen of its size; the screen after the paint.
    std::unique_ptr<CRecordingDeviceContext> Paint()
    {
        const CRect rect = MapRect();
        auto screen = std::make_unique<CRecordingDeviceContext>(rect.Width(), rect.Height());
        Script().Paint(kPictureArea, *screen);
        return screen;
    }

    // An empty frame is white at the centre, a drawn map is coloured. The question itself paints
    // the dialog, so it also brings the off-screen copy up to date.
    bool ShowsTheMap() { return Paint()->GetPixel(PlotCentre(MapRect()).x, PlotCentre(MapRect()).y) != kWhite; }

    fs::path dir_;
};

TEST_F(TrendDialog, OpensWithEveryWellSelectedAndDegreeOneOfFive)
{
    auto script = Script();
    EXPECT_EQ(Column(script, D::kSelectColumn), std::vector<std::string>(6, "TRUE"));
    EXPECT_EQ(DegreeColumn(script, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(DegreeColumn(script, D::kDegreeSelectColumn), (std::vector<std::string>{"TRUE", "", "", "", ""}));
    // The three columns start from a third of the width each, and the one with the check box is 30
    // pixels narrower than that.
    const int third = script.Grid(kGridDegree).ClientRect().Width() / 3;
    EXPECT_EQ(script.Grid(kGridDegree).GetColumnWidth(D::kDegreeSelectColumn), third - 30);
    EXPECT_EQ(script.Text(kComboInterval), "10");
    EXPECT_EQ(script.Entries(kComboInterval).size(), 10u);
    EXPECT_EQ(script.Text(kEditGridCountX), "30");
    EXPECT_EQ(script.Text(kEditGridStepY), "10");
    // The grid is set by cell counts when the dialog opens, so the fields for the steps cannot be
    // edited yet.
    EXPECT_FALSE(script.IsEnabled(kEditGridStepX));
    EXPECT_TRUE(script.IsChecked(kRadioValuePeak));
    EXPECT_TRUE(script.IsChecked(kRadioTrendSurface));
    EXPECT_EQ(script.Text(kEditResultName), "GR_标准化");
    EXPECT_FALSE(dialog_->IsAnalysed());
}

// A correction is the residual with its sign turned, the amount that moves the well's
// characteristic value onto the surface. The table rounds it to four decimals, so it may differ
// from the exact value by half a unit of the fourth, 0.00005.
TEST_F(TrendDialog, AnalysisShowsTheRoundedCorrectionsAndTheFitOfTheSelectedDegree)
{
    SelectLayerAndMean();
    auto script = Script();
    EXPECT_EQ(Column(script, D::kFeatureColumn), (std::vector<std::string>{"11", "21", "16", "41", "13", "34"}));
    EXPECT_EQ(Column(script, D::kCorrectionColumn), std::vector<std::string>(6, ""));
    script.Click(kButtonAnalyse);
    ASSERT_TRUE(dialog_->IsAnalysed());
    for (int i = 0; i < 6; ++i) {
        const double shown = std::stod(script.Grid(kGridWell).GetItemText(i + 1, D::kCorrectionColumn));
        EXPECT_NEAR(shown, -Trend().GetResidual(i), 0.00005) << i;
        EXPECT_EQ(shown, CCommon::Round(shown, 4)) << "shown with four decimals";
    }
    // The fit appears only in the row of the selected degree, here degree 1; the other rows stay
    // blank.
    const double fit = Trend().GetGoodnessOfFit();
    EXPECT_EQ(DegreeColumn(script, D::kDegreeFitColumn),
              (std::vector<std::string>{FormatValue(CCommon::Round(fit, 4), 6), "", "", "", ""}));

    // Any refresh empties the corrections and the fit until the next analysis.
    script.PickRadio(kRadioValuePeak);
    EXPECT_FALSE(dialog_->IsAnalysed());
    EXPECT_EQ(Column(script, D::kCorrectionColumn), std::vector<std::string>(6, ""));
    EXPECT_EQ(DegreeColumn(script, D::kDegreeFitColumn), std::vector<std::string>(5, ""));
}

// An interval count out of range must stop the refresh whichever value type is in use, leaving the
// values and the state of the analysis as they were.
TEST_F(TrendDialog, IntervalIsCheckedForBothValueTypes)
{
    for (const bool mean : {false, true}) {
        SCOPED_TRACE(mean ? "mean" : "peak");
        OpenOn(SixWells());
        SelectLayerAndMean();
        auto script = Script();
        // Both passes start from the peak value. The peak pass is analysed first and then
        // refreshed by editing a depth; the mean pass is left without an analysis and refreshed by
        // switching to the mean. So analysed is true in one pass and false in the other, and
        // neither may change.
        script.PickRadio(kRadioValuePeak);
        if (!mean)
            script.Click(kButtonAnalyse);
        const auto features = Column(script, D::kFeatureColumn);
        const bool analysed = dialog_->IsAnalysed();
        toolkit_.ClearMessages();

        // 1 is just below the smallest count allowed, 2.
        script.TypeText(kComboInterval, "1"); // typing alone refreshes nothing
        EXPECT_TRUE(MessageTexts().empty());
        if (mean)
            script.PickRadio(kRadioValueMean);
        else
            script.EditCell(kGridWell, 1, D::kEndColumn, "1000");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"间隔数应在2到1000之间。"});
        EXPECT_EQ(dialog_->IsAnalysed(), analysed) << "nothing was recomputed";
        EXPECT_EQ(Column(script, D::kFeatureColumn), features);
    }
}

// Eight more than the initial five would be 13, but the table stops at 10. Twelve deletions from
// there would go below zero, but one row remains, and it is the selected one.
TEST_F(TrendDialog, AddStopsAtDegreeTenAndDeleteAtDegreeOne)
{
    auto script = Script();
    for (int click = 0; click < 8; ++click)
        script.Click(kButtonAdd);
    EXPECT_EQ(DegreeColumn(script, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    for (int click = 0; click < 12; ++click)
        script.Click(kButtonDelete);
    EXPECT_EQ(DegreeColumn(script, 0), std::vector<std::string>{"1"});
    EXPECT_EQ(DegreeColumn(script, D::kDegreeSelectColumn), std::vector<std::string>{"TRUE"});
}

// Three deletions leave degrees 1 and 2, and the second is selected and analysed. Deleting it must
// take the selection, the facade and the calculator back to degree 1 together, and drop the
// analysis that belonged to degree 2.
TEST_F(TrendDialog, DeletingTheSelectedLastDegreeSelectsTheOneBeforeAndBlanksTheMap)
{
    SelectLayerAndMean();
    auto script = Script();
    for (int click = 0; click < 3; ++click)
        script.Click(kButtonDelete);
    script.ClickCheckCell(kGridDegree, 2, D::kDegreeSelectColumn);
    EXPECT_EQ(DegreeColumn(script, D::kDegreeSelectColumn), (std::vector<std::string>{"FALSE", "TRUE"}));
    EXPECT_EQ(dialog_->SelectedDegreeRow(), 2);
    script.Click(kButtonAnalyse);
    EXPECT_EQ(Trend().GetDegree(), 2);
    // ShowsTheMap() paints, and only that paint brings the copy up to date. The next check
    // therefore has to come after it.
    EXPECT_TRUE(ShowsTheMap());
    EXPECT_TRUE(dialog_->IsMapDrawn());

    script.Click(kButtonDelete);
    EXPECT_EQ(DegreeColumn(script, D::kDegreeSelectColumn), std::vector<std::string>{"TRUE"});
    EXPECT_EQ(dialog_->SelectedDegreeRow(), 1);
    EXPECT_EQ(dialog_->Facade()->Degree, 1);
    EXPECT_EQ(Trend().GetDegree(), 1);
    EXPECT_FALSE(dialog_->IsAnalysed());
    EXPECT_FALSE(ShowsTheMap()) << "an empty frame until the next analysis";

    script.Click(kButtonAnalyse);
    EXPECT_TRUE(ShowsTheMap());
}

// The map is drawn into an off-screen copy, and later paints show that copy until something
// changes. A false value planted in ScaledMin tells the two cases apart: it survives a paint from
// the copy and is overwritten by a real drawing pass.
TEST_F(TrendDialog, TheMapIsDrawnOncePerChangeAndShownFromTheCopy)
{
    SelectLayerAndMean();
    auto script = Script();
    script.Click(kButtonAnalyse);
    // This first paint fills the copy. Only after it can the false value be planted, since the
    // drawing pass sets the range.
    const auto first = Paint();
    ASSERT_TRUE(dialog_->IsMapDrawn());
    // A drawing pass would set the map's value range again.
    CTrendSurfaceDraw& map = *dialog_->Facade()->TrendDraw();
    map.ScaledMin = 12345.0;
    const auto second = Paint();
    EXPECT_EQ(map.ScaledMin, 12345.0) << "shown from the copy, not drawn again";
    EXPECT_EQ(second->OpsOfKind(DrawOpKind::BitBlt).size(), 2u);
    const CPoint centre = PlotCentre(MapRect());
    EXPECT_NE(first->GetPixel(centre.x, centre.y), kWhite);
    EXPECT_EQ(second->GetPixel(centre.x, centre.y), first->GetPixel(centre.x, centre.y));

    // Switching the surface discards the drawing but keeps the analysis, so the next paint draws
    // from the same fit and replaces the planted value.
    script.PickRadio(kRadioResidualSurface);
    EXPECT_TRUE(map.ResidualMode);
    EXPECT_FALSE(dialog_->IsMapDrawn());
    EXPECT_TRUE(dialog_->IsAnalysed()) << "the fit is drawn again in the other mode";
    Paint();
    EXPECT_TRUE(dialog_->IsMapDrawn());
    EXPECT_NE(map.ScaledMin, 12345.0);
}

// A cell must be at least 10 pixels and at most a tenth of the map in its direction, and anything
// else falls back to 10. On 500 x 400 the largest steps are 50 and 40, so 40 is accepted for y
// while 41 is not. Each direction is judged by itself.
TEST_F(TrendDialog, MapCellsFollowTheGridSettings)
{
    struct Case {
        bool steps;
        const char* x;
        const char* y;
        double stepX;
        double stepY;
    };
    // On a map of 500 x 400 pixels.
    const Case cases[] = {
        {true, "5", "10", 10, 10},     // below 10 pixels
        {true, "20", "40", 20, 40},    // as typed
        {true, "50.5", "41", 10, 10},  // above a tenth of the map
        {true, "nan", "abc", 10, 10},  // no number
        {false, "5", "30", 10, 13},    // 50 cells of 10; 400 / 30
        {false, "25", "12.7", 20, 33}, // 500 / 25; 12 cells of 400 / 12
        {false, "51", "1e300", 10, 10},
    };
    auto script = Script();
    // The limits and the count divisions depend on the size of the map, so the size is fixed
    // before the first case.
    script.Resize(kPictureArea, 500, 400);
    SelectLayerAndMean();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        // The radio button comes first, because it enables the pair of fields that is then typed
        // into. The steps are read after an analysis.
        script.PickRadio(c.steps ? kRadioGridStep : kRadioGridCount);
        EXPECT_EQ(script.IsEnabled(kEditGridStepX), c.steps);
        EXPECT_EQ(script.IsEnabled(kEditGridCountY), !c.steps);
        script.TypeText(c.steps ? kEditGridStepX : kEditGridCountX, c.x);
        script.TypeText(c.steps ? kEditGridStepY : kEditGridCountY, c.y);
        script.Click(kButtonAnalyse);
        // Counts become whole pixels: 400 / 30 = 13.3 gives 13, and 12.7 counts as 12 cells, 400 /
        // 12 = 33.3, giving 33. A count of 51 would make cells of 9.8 pixels, below the minimum,
        // so 10 is used.
        EXPECT_EQ(dialog_->Facade()->TrendDraw()->GridStepX, c.stepX);
        EXPECT_EQ(dialog_->Facade()->TrendDraw()->GridStepY, c.stepY);
    }
}

// The BMP's size and bits per pixel as its header states them.
struct BmpHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Reads the first 30 bytes, just enough to include the bits per pixel at offsets 28 and 29. Width
// and height are at offsets 18 and 22. The buffer starts out as zeros, so a missing file gives
// zeros and the comparison fails.
BmpHeader ReadBmpHeader(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(30);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Puts four bytes together with the lowest first: 58 02 00 00 in hexadecimal is 0x258, 600.
    // Each byte is made unsigned before the shift, so a high top byte does not overflow an int.
    const auto le32 = [&](int at) {
        return static_cast<int>(static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
    };
    return {le32(18), le32(22), bytes[28] | (bytes[29] << 8)};
}

TEST_F(TrendDialog, PictureExportWritesTheLastPictureOfTheMapArea)
{
    auto script = Script();
    const CRect rect = MapRect();
    const CPoint centre = PlotCentre(rect);
    // Painted before any analysis, so the first picture is the empty frame: black at the corner
    // and white in the middle.
    Paint();
    // The answer has no extension, and the file is expected as empty.bmp.
    toolkit_.QueueSaveFileAnswer((dir_ / "empty").string());
    script.Click(kButtonSavePicture);
    ASSERT_EQ(toolkit_.FileDialogs().size(), 1u);
    EXPECT_EQ(toolkit_.FileDialogs()[0].options.filter, "位图(*.bmp)|*.bmp||");
    EXPECT_EQ(toolkit_.FileDialogs()[0].options.defaultExtension, "bmp");
    EXPECT_TRUE(toolkit_.FileDialogs()[0].options.promptOverwrite);

    const BmpHeader header = ReadBmpHeader(dir_ / "empty.bmp");
    EXPECT_EQ(header.bitsPerPixel, 32);
    EXPECT_EQ(header.width, rect.Width());
    QImage empty((dir_ / "empty.bmp").string().c_str());
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.size(), QSize(rect.Width(), rect.Height()));
    EXPECT_EQ(empty.depth(), 32);
    EXPECT_EQ(empty.pixel(0, 0), qRgb(0, 0, 0)) << "the frame";
    EXPECT_EQ(empty.pixel(centre.x, centre.y), qRgb(255, 255, 255));

    SelectLayerAndMean();
    script.Click(kButtonAnalyse);
    // The screen is kept so that the saved map can be compared with the colour the user saw at the
    // same point.
    const auto screen = Paint();
    ASSERT_EQ(dialog_->SaveToBMP((dir_ / "map").string(), rect), 1);
    QImage map((dir_ / "map.bmp").string().c_str());
    ASSERT_EQ(map.size(), QSize(rect.Width(), rect.Height()));
    const RgbColour shown = screen->GetPixel(centre.x, centre.y);
    EXPECT_NE(shown, kWhite);
    EXPECT_EQ(map.pixel(centre.x, centre.y), qRgb(RedOf(shown), GreenOf(shown), BlueOf(shown)));

    // An extension in capitals counts as present, so no second one is added.
    ASSERT_EQ(dialog_->SaveToBMP((dir_ / "UPPER.BMP").string(), rect), 1);
    EXPECT_TRUE(fs::exists(dir_ / "UPPER.BMP"));
    EXPECT_FALSE(fs::exists(dir_ / "UPPER.BMP.bmp"));
}

// 导出图片 draws the map afresh at the map area's template size: a dialog whose map area is
// half as large again on a screen of 1.5 times the font writes the very same picture, pixel
// for pixel, with the same world file.
TEST_F(TrendDialog, PictureExportIsTheSamePictureWhateverTheScreen)
{
    // The toolkit is declared before its dialog and is therefore destroyed after it; the dialog
    // needs the desktop of this toolkit for as long as it lives.
    CHeadlessToolkit large(chain_, DialogBaseUnits{9, 18});
    CStandardTrendSurfaceDlg scaled(&large.Desktop());
    ASSERT_TRUE(scaled.Create());
    // Takes a dialog from the choice of the layer to the saved picture, so both go through the
    // same steps and only their screens differ. Returns the map area in that dialog's own pixels.
    const auto exportMap = [this](CStandardTrendSurfaceDlg& dialog, CHeadlessToolkit& toolkit, const char* name) {
        auto script = CDialogScript::Of(dialog);
        script.EditCell(kGridWell, 1, D::kLayerColumn, "S1");
        script.PickRadio(kRadioValueMean);
        script.Click(kButtonAnalyse);
        const CRect area = script.Control(kPictureArea).ClientRect();
        CRecordingDeviceContext screen(area.Width(), area.Height());
        script.Paint(kPictureArea, screen);
        toolkit.QueueSaveFileAnswer((dir_ / name).string());
        script.Click(kButtonSavePicture);
        return area;
    };
    const CRect normalArea = exportMap(*dialog_, toolkit_, "normal");
    const CRect largeArea = exportMap(scaled, large, "large");
    // Without a real difference in size between the two map areas, equal pictures would prove
    // nothing.
    ASSERT_GT(largeArea.Width(), normalArea.Width());

    const QImage normal((dir_ / "normal.bmp").string().c_str());
    const QImage big((dir_ / "large.bmp").string().c_str());
    const CSize size = dialog_->PictureSize();
    ASSERT_EQ(normal.size(), QSize(size.cx, size.cy));
    EXPECT_EQ(normal.size(), QSize(normalArea.Width(), normalArea.Height())) << "the area at its template size";
    // A coloured pixel in the middle rules out that the next comparison passes merely because both
    // pictures are blank.
    EXPECT_NE(normal.pixel(PlotCentre(normalArea).x, PlotCentre(normalArea).y), qRgb(255, 255, 255)) << "a map";
    EXPECT_TRUE(big == normal);
    // A file that cannot be opened reads as an empty text, so the world file is first checked to
    // have content and only then compared with the other one.
    const auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(text(dir_ / "normal.bpw").empty());
    EXPECT_EQ(text(dir_ / "large.bpw"), text(dir_ / "normal.bpw"));
}

// Three failures in turn: nothing painted yet, a folder that does not exist, and a picture that is
// too large. Each returns 0 with one message, and none leaves a file behind.
TEST_F(TrendDialog, PictureExportReportsWhyNoFileWasWritten)
{
    const CRect rect = MapRect();
    EXPECT_EQ(dialog_->SaveToBMP((dir_ / "unpainted").string(), rect), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"趋势面图还没有显示,无法导出图片!"});

    // Once the dialog is painted the first reason no longer applies, so the following calls fail
    // for their own.
    Paint();
    toolkit_.ClearMessages();
    EXPECT_EQ(dialog_->SaveToBMP((dir_ / "no-such-folder" / "map").string(), rect), 0);
    ASSERT_EQ(toolkit_.Messages().size(), 1u);
    EXPECT_NE(toolkit_.Messages()[0].text.find((dir_ / "no-such-folder" / "map.bmp").string()), std::string::npos)
        << toolkit_.Messages()[0].text;

    toolkit_.ClearMessages();
    // 16384 pixels each way at 4 bytes a pixel would take 2 to the power of 30 bytes, one
    // gibibyte.
    EXPECT_EQ(dialog_->SaveToBMP((dir_ / "huge").string(), CRect{0, 0, 1 << 14, 1 << 14}), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"图象太大,无法生成!"});
    EXPECT_TRUE(fs::is_empty(dir_));
}

// Three wells cover the three cases: A keeps the correction shown and is written with the exact
// value behind it, B gets the typed number, and C has its cell blanked and gets no curve.
TEST_F(TrendDialog, ACorrectionLeftAsShownIsWrittenExactlyAndATypedOneAsTyped)
{
    SelectLayerAndMean();
    auto script = Script();
    script.Click(kButtonAnalyse);
    IGridCtrl& grid = script.Grid(kGridWell);
    const double exactA = -Trend().GetResidual(0);
    // If the rounded text happened to equal the exact correction, the test could not tell which of
    // the two was written.
    ASSERT_NE(std::stod(grid.GetItemText(1, D::kCorrectionColumn)), exactA) << "the table shows it rounded";
    const std::string typedText = FormatValue(std::stod(grid.GetItemText(2, D::kCorrectionColumn)) + 0.001, 6);
    // Read back from the text, so the expected samples use the same number that the cell holds.
    const double typedB = std::stod(typedText);
    script.EditCell(kGridWell, 2, D::kCorrectionColumn, typedText);
    script.EditCell(kGridWell, 3, D::kCorrectionColumn, "  ");
    script.Click(kButtonRevise);

    const std::string result = "GR_标准化";
    const auto a = CurveValues("A", result);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], 10 + exactA);
    EXPECT_EQ(CurveValues("B", result), (std::vector<double>{20 + typedB, 21 + typedB, 22 + typedB}));
    EXPECT_TRUE(CurveValues("C", result).empty()) << "an empty correction writes nothing";
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(2, D::kCorrectionColumn), typedText)
        << "no refresh: the result is another curve";
    EXPECT_EQ(script.Entries(kComboCurve), (std::vector<std::string>{"GR", result}));
}

// Clicking the degree that is already selected and painting leave a typed correction alone.
// Editing a depth refreshes the table and empties it.
TEST_F(TrendDialog, ATypedCorrectionSurvivesOtherClicksUntilTheNextRefresh)
{
    SelectLayerAndMean();
    auto script = Script();
    script.Click(kButtonAnalyse);
    script.EditCell(kGridWell, 1, D::kCorrectionColumn, "7");
    EXPECT_TRUE(dialog_->IsAnalysed()) << "editing the correction does not refresh";
    script.ClickCheckCell(kGridDegree, 1, D::kDegreeSelectColumn);
    Paint();
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(1, D::kCorrectionColumn), "7");
    script.EditCell(kGridWell, 2, D::kStartColumn, "1");
    EXPECT_EQ(script.Grid(kGridWell).GetItemText(1, D::kCorrectionColumn), "");
}

// The result overwrites the curve under analysis, so the dialog analyses again by itself. Each
// well has been shifted by trend minus mean and now lies on the old plane; fitting that again
// gives the same plane, corrections of 0 and a fit of 1.
TEST_F(TrendDialog, OverwritingTheAnalysedCurveAnalysesAgainOnTheCorrectedValues)
{
    SelectLayerAndMean();
    auto script = Script();
    script.Click(kButtonAnalyse);
    // The trend values are copied before 标准化, because the calculator holds those of the new
    // analysis afterwards.
    std::vector<double> trend;
    for (int i = 0; i < 6; ++i)
        trend.push_back(Trend().GetTrendValue(i));
    script.TypeText(kEditResultName, "GR");
    toolkit_.QueueAnswer(MessageResult::Yes);
    script.Click(kButtonRevise);

    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"曲线结果名称已经存在，要覆盖已有曲线吗？", "6口井已写入 GR，0口井未写入"}));
    EXPECT_TRUE(dialog_->IsAnalysed());
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Trend().GetFeatureValue(i), trend[static_cast<std::size_t>(i)], 1e-9) << "moved onto the plane";
        EXPECT_EQ(script.Grid(kGridWell).GetItemText(i + 1, D::kCorrectionColumn), "0");
    }
    EXPECT_EQ(DegreeColumn(script, D::kDegreeFitColumn)[0], "1");
}

// 校正前 shows each well's residual as the table has it; 校正后 the residual each well
// will have once 标准化 wrote the corrections the table shows, typed ones too, while
// nothing is written: the feature value a refresh on the written curve finds, minus the
// same trend value. A well left without a correction keeps its residual.
TEST_F(TrendDialog, ResidualsAfterCorrectionAreThoseOfTheCurvesStandardizationWrites)
{
    for (const bool mean : {true, false}) {
        SCOPED_TRACE(mean ? "mean" : "peak");
        OpenOn(SixWells());
        auto script = Script();
        const int feature = mean ? kRadioValueMean : kRadioValuePeak;
        script.EditCell(kGridWell, 1, D::kLayerColumn, "S1");
        script.PickRadio(feature);
        script.Click(kButtonAnalyse);
        ASSERT_TRUE(dialog_->IsAnalysed());
        EXPECT_TRUE(script.IsChecked(kRadioBeforeCorrection));
        Paint();
        const CTrendSurfaceDraw& map = *dialog_->Facade()->TrendDraw();
        ASSERT_TRUE(map.Residuals);
        EXPECT_FALSE(map.Residuals->After);
        IGridCtrl& grid = script.Grid(kGridWell);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(FormatValue(map.ShownFeature(i), 6), grid.GetItemText(i + 1, D::kFeatureColumn)) << i;
            // The map has the exact residual and the table the rounded correction with the
            // opposite sign, hence the tolerance of half a unit in the fourth decimal.
            EXPECT_NEAR(map.ShownResidual(i), -std::stod(grid.GetItemText(i + 1, D::kCorrectionColumn)), 0.00005) << i;
        }

        // B's correction typed by hand, C's emptied: C gets no curve.
        const double typed = std::stod(grid.GetItemText(2, D::kCorrectionColumn)) + 0.25;
        // For the mean, B ends up about 0.25 above the surface: the correction shown would bring
        // it onto the surface, and the typed one goes 0.25 beyond.
        script.EditCell(kGridWell, 2, D::kCorrectionColumn, FormatValue(typed, 6));
        script.EditCell(kGridWell, 3, D::kCorrectionColumn, "");
        script.PickRadio(kRadioAfterCorrection);
        EXPECT_FALSE(dialog_->IsMapDrawn()) << "drawn again in the other view";
        Paint();
        EXPECT_TRUE(map.Residuals->After);
        // Collected before anything is written, so these are the preview's own figures, to be held
        // against the written curves further down.
        std::vector<double> after;
        std::vector<double> before;
        std::vector<double> trend;
        for (int i = 0; i < 6; ++i) {
            after.push_back(map.ShownResidual(i));
            before.push_back(Trend().GetResidual(i));
            trend.push_back(Trend().GetTrendValue(i));
        }
        EXPECT_TRUE(CurveValues("B", "GR_标准化").empty()) << "a preview writes nothing";
        if (mean) {
            // Only the wells whose correction was left as shown land on the surface. B (1) was
            // typed by hand and C (2) was emptied.
            for (int i : {0, 3, 4, 5})
                EXPECT_NEAR(after[static_cast<std::size_t>(i)], 0.0, 1e-9) << "on the surface: " << i;
        }
        script.EditCell(kGridWell, 2, D::kCorrectionColumn, FormatValue(typed + 1, 6));
        EXPECT_FALSE(dialog_->IsMapDrawn()) << "an edited correction previews at once";
        // The first value is put back before 标准化, because the residuals collected above were
        // computed with it.
        script.EditCell(kGridWell, 2, D::kCorrectionColumn, FormatValue(typed, 6));
        Paint();

        script.Click(kButtonRevise);
        // A second dialog opened on the written curve finds the feature values by itself. The
        // refresh alone fills that column, so no analysis is run, and the trend values are those
        // saved from the first dialog.
        auto rerun = Open<CStandardTrendSurfaceDlg>();
        auto again = CDialogScript::Of(*rerun);
        again.SelectEntry(kComboCurve, "GR_标准化");
        again.EditCell(kGridWell, 1, D::kLayerColumn, "S1");
        again.PickRadio(feature);
        const std::vector<std::string> written = Column(again, D::kFeatureColumn);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            if (i == 2) {
                EXPECT_EQ(written[i], "") << "no curve was written";
                EXPECT_EQ(after[i], before[i]);
                continue;
            }
            ASSERT_FALSE(written[i].empty());
            // The tolerance allows for the written feature value being read back from the text in
            // the table.
            EXPECT_NEAR(after[i], std::stod(written[i]) - trend[i], 0.000001);
        }
        if (mean) {
            // A constant added to all samples moves their mean by the same amount, so the residual
            // grows by exactly the typed correction. This is checked for the mean only.
            EXPECT_NEAR(after[1], typed + before[1], 1e-9);
        }
    }
}

} // namespace

namespace {

// 36 wells on a jittered grid whose window means follow a quadratic surface plus a little
// noise: the degree table recommends degree 2.
std::vector<PlacedWell> QuadraticField()
{
    std::vector<PlacedWell> wells;
    // A fixed start value makes the field the same on every run, so the figures checked in the
    // test do not vary.
    std::uint64_t state = 12345;
    const auto uniform = [&state] {
        // The product wraps around at 64 bits, which is well defined for unsigned numbers. The
        // upper 53 bits, as many as a double holds exactly, are then scaled to a number from -0.5
        // up to but not including 0.5.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5;
    };
    for (int i = 0; i < 36; ++i) {
        // Each well is moved by at most 200 from its grid point, and the points are 1000 apart, so
        // no two wells come together.
        const double x = 1000.0 * (i % 6) + 400.0 * uniform();
        const double y = 1000.0 * (i / 6) + 400.0 * uniform();
        const double u = x / 1000.0;
        const double v = y / 1000.0;
        // Works in thousands, so u and v run from about 0 to 5. The noise is at most 0.15 either
        // way, small beside the quadratic terms.
        const double mean = 60.0 + 2.0 * u - 1.5 * v + 0.8 * u * u - 0.6 * u * v + 0.5 * v * v + 0.3 * uniform();
        // Three samples placed evenly around the mean, so the mean over the window is the value
        // computed above.
        wells.push_back({"Q" + std::to_string(i), x, y, {mean - 1.0, mean, mean + 1.0}});
    }
    return wells;
}

// Uses the plain fixture, since it needs another field and no folder for files. The advice is read
// without pressing the analysis button: choosing the layer and the value type already fills it in.
TEST_F(TrendDialogTest, TheDegreeTableRecommendsTheDegreeOfTheFieldsTrend)
{
    OpenOn(QuadraticField());
    SelectLayerAndMean();
    auto script = Script();
    std::vector<std::string> recommended;
    std::vector<std::string> errors;
    IGridCtrl& degrees = script.Grid(kGridDegree);
    for (int row = 1; row < degrees.GetRowCount(); ++row) {
        recommended.push_back(degrees.GetItemText(row, D::kDegreeAdviceColumn + 5));
        errors.push_back(degrees.GetItemText(row, D::kDegreeAdviceColumn));
    }
    EXPECT_EQ(recommended, (std::vector<std::string>{"", "推荐", "", "", ""}));
    // A surface of degree 5 has 6 * 7 / 2 = 21 coefficients, fewer than the 36 wells, so an error
    // can be given for each of the five degrees.
    for (const std::string& error : errors)
        EXPECT_FALSE(error.empty()) << "36 wells carry degrees 1 to 5";
    EXPECT_GT(std::stod(errors[0]), 5 * std::stod(errors[1])) << "a plane misses the curvature";
    EXPECT_EQ(degrees.GetItemText(2, D::kDegreeAdviceColumn + 4), "<0.0001") << "degree 2 is a significant step";
}

} // namespace
