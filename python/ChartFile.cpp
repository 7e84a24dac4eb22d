/*
 * Paints the chart of a finished analysis into memory or a file. ChartSize decides first whether
 * there is anything to draw, and its check is what lets the later code dereference the run's
 * facade. TrendMapOf then splits the work: a trend run goes to PaintTrendMap, the other methods to
 * PaintHistograms, both drawing on whichever device context they are given. The painters set their
 * choices on the facade's own drawing objects, so those settings remain there after the call. A
 * saved trend map is followed by its world file.
 */
#include "python/ChartFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "charts/HistogramDrawStrategy.h"
#include "charts/TrendSurfaceDraw.h"
#include "charts/WellColour.h"
#include "engine/facade/StandardTrendSurface.h"
#include "host/BmpWriter.h"
#include "host/qt/QtPictureMaker.h"
#include "host/qt/QtRasterDeviceContext.h"
#include "host/text/Messages.h"
#include "python/MethodTemplate.h"
#include "standardize/FieldStandardization.h"
#include "standardize/HistogramChart.h"
#include "standardize/WellLogTrack.h"

using namespace host;

namespace pycurvestd {

namespace {

using namespace CurveStandardSpace;

// Judges by the name's extension alone, in either case: "map.BMP" gives ".bmp" and counts. The
// unsigned char parameter matters because tolower is undefined for negative char values.
bool IsBmp(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".bmp";
}

void PaintHistograms(FieldStandardization& run, const ChartChoice& choice, IDeviceContext& dc, const CRect& rect)
{
    // Dereferenced without a check; callers have already been through ChartSize, which rejects a
    // null facade or draw manager.
    CStandardFacade& facade = *run.Facade();
    const WellSelection& selection = run.Request().selection;
    HistogramChartView view;
    view.curve = selection.curve;
    for (std::size_t i = 0; i < selection.wells.size(); ++i)
        view.colours.push_back(WellColourInView(i, selection.wells[i].name));
    // Colours follow the order of the selection, and the facade's well i takes colour i. Stopping
    // at the smaller of the two counts keeps both indexes in range.
    for (int i = 0; i < facade.WellCount && i < static_cast<int>(view.colours.size()); ++i)
        facade.SetWellColor(i, view.colours[static_cast<std::size_t>(i)]);
    // The cast to the base class gives both arms of the conditional one pointer type.
    facade.SetDrawStrategy(choice.bars ? static_cast<CHistogramDrawStrategy*>(CHistogramDrawDefault::Instance())
                                       : CHistogramDrawLine::Instance());
    // The corrected chart is a chart of its own, built from the facade and the view, so the
    // decoration and highlight below are skipped for it.
    if (choice.after) {
        ResultHistogramChart(facade, view)->Draw(dc, rect);
        return;
    }
    DecorateHistogramChart(*facade.DrawManager, facade, view, false);
    facade.DrawManager->HighlightWell(view.selected);
    facade.Draw(&dc, &rect);
}

void PaintTrendMap(CStandardTrendSurface& facade, const ChartChoice& choice, IDeviceContext& dc, const CRect& rect)
{
    CTrendSurfaceDraw& map = *facade.TrendDraw();
    // The sample cells are counted in the picture's own pixels.
    ApplyTrendMapGrid(map, rect, choice.grid);
    // Assigned on each call, as are the residuals below, so a choice made for an earlier picture
    // does not carry over to this one.
    map.ResidualMode = choice.residual;
    ResidualView residuals;
    residuals.After = choice.after;
    // Result features are fetched just for the corrected map; otherwise the view keeps its default
    // ones.
    if (choice.after)
        residuals.ResultFeatures = facade.ResultFeatures();
    map.Residuals = std::move(residuals);
    facade.Draw(&dc, &rect);
}

// The BMP as the trend dialog saves it: the map painted into a bitmap of the picture area's
// kind, its pixels written by the host's BMP writer.
bool SaveMapBmp(CStandardTrendSurface& facade, const ChartChoice& choice, const CSize& size, const std::string& path,
                std::string& error)
{
    // Serves as the model for the compatible context and bitmap; the map itself is not painted on
    // it.
    CQtRasterDeviceContext area(size.cx, size.cy);
    std::unique_ptr<IDeviceContext> context = area.CreateCompatibleDC();
    std::unique_ptr<IBitmap> bitmap = area.CreateCompatibleBitmap(size.cx, size.cy);
    if (!context || !bitmap) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    IBitmap* previous = context->SelectBitmap(bitmap.get());
    PaintTrendMap(facade, choice, *context, CRect{0, 0, size.cx, size.cy});
    // The bitmap is destroyed before the context, being declared after it, so the context must let
    // go of it first.
    context->SelectBitmap(previous);
    // Row by row from y = 0: with a width of 400, pixel (3, 2) lands at 2 * 400 + 3 = 803.
    // Widening before multiplying keeps the product out of int range limits.
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(x)] =
                bitmap->GetPixel(x, y);
    // The world file is tried only once the BMP is written, so false can also mean that the image
    // exists and its world file failed.
    return WriteBmpFile(path, BmpPixels{size.cx, size.cy, colours}, error) &&
           WriteTrendMapWorldFile(*facade.TrendDraw(), path, error);
}

// The picture area's size; none before an analysis has something to draw.
std::optional<CSize> ChartSize(FieldStandardization& run)
{
    const CStandardFacade* facade = run.Facade();
    const CSize size = MethodPictureSize(run.Request().method);
    if (facade == nullptr || !facade->DrawManager || size.cx <= 0 || size.cy <= 0)
        return std::nullopt;
    return size;
}

CStandardTrendSurface* TrendMapOf(FieldStandardization& run)
{
    // The method name is the sole evidence for the downcast: "trend" must go with a
    // CStandardTrendSurface facade. Null sends the caller down the histogram path.
    return run.Request().method == "trend" ? static_cast<CStandardTrendSurface*>(run.Facade()) : nullptr;
}

} // namespace

bool MethodChartPng(FieldStandardization& run, const ChartChoice& choice, std::string& png, std::string& error)
{
    const std::optional<CSize> size = ChartSize(run);
    if (!size) {
        error = MessageText(MessageId::ChartNoSize);
        return false;
    }
    CStandardTrendSurface* map = TrendMapOf(run);
    const CRect rect{0, 0, size->cx, size->cy};
    CQtPictureMaker pictures;
    return pictures.Png(
        size->cx, size->cy,
        [&](IDeviceContext& dc) {
            // The painter captures locals by reference, so it may be used only while this call
            // lasts.
            if (map != nullptr)
                PaintTrendMap(*map, choice, dc, rect);
            else
                PaintHistograms(run, choice, dc, rect);
        },
        png, error);
}

bool SaveMethodChart(FieldStandardization& run, const ChartChoice& choice, const std::string& path, std::string& error)
{
    const std::optional<CSize> chartSize = ChartSize(run);
    if (!chartSize) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    const CSize size = *chartSize;
    CStandardTrendSurface* map = TrendMapOf(run);
    // Just the trend map takes the separate BMP route; a key-well chart with a .bmp name goes
    // through SaveImage like a PNG.
    if (map != nullptr && IsBmp(path))
        return SaveMapBmp(*map, choice, size, path, error);
    CQtRasterDeviceContext image(size.cx, size.cy);
    if (!image.IsValid()) {
        error = path + ": " + MessageText(MessageId::ChartNoSize);
        return false;
    }
    const CRect rect{0, 0, size.cx, size.cy};
    if (map != nullptr)
        PaintTrendMap(*map, choice, image, rect);
    else
        PaintHistograms(run, choice, image, rect);
    const ImageSaveResult saved = image.SaveImage(path);
    if (!saved.Saved) {
        error = saved.Error;
        return false;
    }
    // Key-well charts have no map position, so for them the saved image alone is success.
    return map == nullptr || WriteTrendMapWorldFile(*map->TrendDraw(), path, error);
}

bool TrackPng(const LogTrack& track, std::string& png, std::string& error)
{
    CQtPictureMaker pictures;
    return pictures.Png(
        kReportTrackWidth, kReportTrackHeight,
        [&](IDeviceContext& dc) { DrawLogTrack(dc, {0, 0, kReportTrackWidth, kReportTrackHeight}, track); }, png, error);
}

} // namespace pycurvestd
