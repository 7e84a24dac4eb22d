// Run once per scale factor (QT_SCALE_FACTOR 1, 1.5, 2) on a 1600x1000 offscreen screen.
#include <memory>
#include <string>

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "host/qt/QtDialogWindow.h"
#include "host/ui/DialogLayout.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace {

using namespace ResourceId;

// Discards what a window reports. The window needs a sink, but these tests look at geometry alone.
class CSilentSink final : public IDialogEventSink {
public:
    void OnControlEvent(int, ControlEvent) override {}
    void OnGridNotify(const CGridNotification&) override {}
    void OnPaintRequest() override {}
};

// The parameter is a function, so a template is fetched when a test calls Template() and not while
// the suite is being registered.
class DialogSizeTest : public ::testing::TestWithParam<const DialogTemplate* (*)()> {
protected:
    void SetUp() override
    {
        TestApplication();
        // A QWidget may be made only once a QApplication exists, hence the call before it.
        owner_ = std::make_unique<QWidget>();
        owner_->setGeometry(100, 80, 900, 600);
        owner_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner_.get()));
    }

    const DialogTemplate& Template() const { return *GetParam()(); }

    // Gives a control's rectangle in the coordinates of the dialog's contents, the ones the
    // layout's rectangles are compared in, however deeply the widget is nested. The id must belong
    // to a control of the window, as the lookup is not checked.
    static QRect Geometry(CQtDialogWindow& window, int id)
    {
        const QWidget& widget = *window.FindQtControl(id)->Widget();
        return QRect(widget.mapTo(&window.Contents(), QPoint(0, 0)), widget.size());
    }

    // Each test's window is a local of the test body, so it is gone before the owner and the sink
    // it was given.
    std::unique_ptr<QWidget> owner_;
    CSilentSink sink_;
};

TEST_P(DialogSizeTest, OpensInsideTheScreenCentredOverTheMainWindowWithEveryControlReachable)
{
    CQtDialogWindow window(Template(), owner_.get(), sink_);
    window.Widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Widget()));
    const QRect available = owner_->screen()->availableGeometry();
    const QRect frame = window.Widget().frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << "scale " << qgetenv("QT_SCALE_FACTOR").toStdString();

    const QPoint offCentre = frame.center() - owner_->frameGeometry().center();
    // A frame pushed against a screen edge cannot be centred as well, so touching one edge is
    // enough to skip the centring check.
    const bool clamped = frame.left() == available.left() || frame.top() == available.top() ||
                         frame.right() == available.right() || frame.bottom() == available.bottom();
    if (!clamped) {
        // One pixel of slack covers the rounding when a width or height difference is odd and
        // cannot be halved exactly.
        EXPECT_LE(std::abs(offCentre.x()), 1);
        EXPECT_LE(std::abs(offCentre.y()), 1);
    }

    // The close button is inside the pane, and the pane is either wholly shown or scrolls.
    auto* scroll = window.Widget().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QRect close = Geometry(window, kButtonClose);
    EXPECT_TRUE(window.Contents().rect().contains(close)) << close.x() << "," << close.y() << " " << window.Contents().width() << "x" << window.Contents().height();
    const QSize viewport = scroll->viewport()->size();
    // Contents larger than the viewport are acceptable as long as the scroll bar for that
    // direction is there to reach the rest.
    if (window.Contents().width() > viewport.width()) {
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    }
    if (window.Contents().height() > viewport.height()) {
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    }
}

TEST_P(DialogSizeTest, ARoomierDialogGivesTheRoomToTheChartAndTheWellTable)
{
    CQtDialogWindow window(Template(), owner_.get(), sink_);
    window.Widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Widget()));
    // Beyond the template's size, whatever the screen allows at this scale.
    const CDialogLayout layout(Template(), window.BaseUnits());
    // Place() returns one rectangle per control in the template's order, so the index of a control
    // in the template is also its index here.
    const std::vector<CRect> placed = layout.Place(layout.TemplateSize());
    // Finds a control's rectangle at the template's size by id; an unknown id gives an empty
    // rectangle.
    auto templateRect = [&](int id) {
        for (std::size_t i = 0; i < Template().controls.size(); ++i)
            if (Template().controls[i].id == id)
                return QRect(placed[i].left, placed[i].top, placed[i].Width(), placed[i].Height());
        return QRect();
    };
    const QRect chart = templateRect(kPictureArea);
    // The room added is 120 pixels across and 90 down, and the checks that follow tell who
    // receives it: the chart takes both, the well table the 90 in height, and the button and the
    // name edit just move down by 90.
    window.Widget().resize(QSize(layout.TemplateSize().cx, layout.TemplateSize().cy) + QSize(120, 90));
    // The new size may reach the child widgets through later events, so the chart's size is polled
    // instead of read once. The other controls are read after that.
    ASSERT_TRUE(WaitFor([&] { return Geometry(window, kPictureArea).size() == chart.size() + QSize(120, 90); }))
        << Geometry(window, kPictureArea).width() << "x" << Geometry(window, kPictureArea).height();
    EXPECT_EQ(Geometry(window, kGridWell).size(), templateRect(kGridWell).size() + QSize(0, 90));
    EXPECT_EQ(Geometry(window, kButtonClose), templateRect(kButtonClose).translated(0, 90));
    EXPECT_EQ(Geometry(window, kEditResultName), templateRect(kEditResultName).translated(0, 90));
}

// Where the screen is narrower than the template (1600x1000 at scale 1.5), the chart
// narrows and the buttons under it wrap: the pane never scrolls sideways, and every
// button is inside it.
TEST_P(DialogSizeTest, ANarrowScreenWrapsTheButtonsInsteadOfScrollingSideways)
{
    CQtDialogWindow window(Template(), owner_.get(), sink_);
    window.Widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Widget()));
    const CDialogLayout layout(Template(), window.BaseUnits());
    const QRect available = owner_->screen()->availableGeometry();
    // Skips when the screen has less than three quarters of the template's width. With 900 pixels
    // available, a template 1200 wide is still tested (3600 < 3600 is false) and one 1201 wide is
    // skipped (3600 < 3603).
    if (available.width() * 4 < layout.TemplateSize().cx * 3)
        GTEST_SKIP() << "a screen far narrower than the template scrolls";
    auto* scroll = window.Widget().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(window.Contents().width(), scroll->viewport()->width());
    for (const ControlTemplate& control : Template().controls)
        if (control.kind == ControlKind::PushButton || control.kind == ControlKind::DefaultPushButton) {
            const QRect button = Geometry(window, control.id);
            EXPECT_TRUE(window.Contents().rect().contains(button)) << control.caption;
            // Lying inside the contents is not enough, because contents can be wider than what is
            // in view; the right edge is therefore held against the viewport too.
            EXPECT_LE(button.right(), scroll->viewport()->width()) << control.caption;
        }
}

TEST_P(DialogSizeTest, AtItsNarrowestTheRowsUnderTheChartWrapAndTheChartKeepsHalf)
{
    // A wider dialog wraps less and needs no more height than the narrowest.
    {
        // With fixed base units the layout is computed without a window or a font, so these
        // numbers do not depend on the screen.
        const CDialogLayout layout(Template(), DialogBaseUnits{8, 16});
        const CSize narrowest = layout.MinimumSize();
        // Asking for the least size at the narrowest width must give back the narrowest size
        // itself, so the two functions agree where they meet.
        EXPECT_EQ(layout.MinimumSizeAt(narrowest.cx), narrowest);
        EXPECT_LE(layout.MinimumSizeAt(narrowest.cx + 150).cy, narrowest.cy);
        // From the template's width upwards nothing is left to unwrap: 300 more pixels no longer
        // reduce the height needed.
        EXPECT_EQ(layout.MinimumSizeAt(layout.TemplateSize().cx).cy, layout.MinimumSizeAt(layout.TemplateSize().cx + 300).cy);
    }
    const DialogTemplate& dialog = Template();
    const CDialogLayout layout(dialog, DialogBaseUnits{8, 16});
    const CSize narrowest = layout.MinimumSize();
    // If the layout could not shrink below the template, there would be no wrapping to look at, so
    // the test stops here.
    ASSERT_LT(narrowest.cx, layout.TemplateSize().cx);
    const std::vector<CRect> full = layout.Place(layout.TemplateSize());
    const std::vector<CRect> narrow = layout.Place(narrowest);
    // An id not found gives the number of controls, which is one past the last rectangle. The
    // results are used as indexes unchecked, so the three ids below must be in every template the
    // suite runs on.
    auto index = [&](int id) {
        for (std::size_t i = 0; i < dialog.controls.size(); ++i)
            if (dialog.controls[i].id == id)
                return i;
        return dialog.controls.size();
    };
    const std::size_t refresh = index(kButtonRefresh);
    const std::size_t close = index(kButtonClose);
    const std::size_t chart = index(kPictureArea);
    EXPECT_EQ(full[refresh].top, full[close].top) << "one row in the template";
    EXPECT_GT(narrow[close].top, narrow[refresh].top) << "wrapped onto a line of its own";
    EXPECT_LE(narrow[close].bottom, narrowest.cy);
    // The chart gives way when the dialog narrows, but not below half of its template width or
    // height.
    EXPECT_GE(narrow[chart].Width(), full[chart].Width() / 2);
    EXPECT_GE(narrow[chart].Height(), full[chart].Height() / 2);
}

// The layout itself, at the template's pixel size and beyond: nothing that was apart in
// the template overlaps, and everything stays inside the dialog.
TEST_P(DialogSizeTest, LaidOutControlsStayApartAndInside)
{
    const DialogTemplate& dialog = Template();
    const CDialogLayout layout(dialog, DialogBaseUnits{8, 16});
    // These rectangles are the reference: they are first checked against the plain unit
    // conversion, then used to tell which controls were apart to begin with.
    const std::vector<CRect> original = layout.Place(layout.TemplateSize());
    for (std::size_t i = 0; i < dialog.controls.size(); ++i)
        EXPECT_EQ(original[i], DialogUnitsToPixels(dialog.controls[i].rect, DialogBaseUnits{8, 16}));
    // Both directions are tried, a dialog 400 by 300 pixels larger than the template and the
    // smallest one the layout allows.
    for (const CSize size : {CSize{layout.TemplateSize().cx + 400, layout.TemplateSize().cy + 300},
                             layout.MinimumSize()}) {
        const std::vector<CRect> placed = layout.Place(size);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // A drop-down box's template height includes its open list.
            const ControlKind kind = dialog.controls[i].kind;
            // This leaves the box out as the first of a pair and out of the bounds checks; as the
            // second of a pair it is still compared with the controls before it.
            if (kind == ControlKind::DropDownList || kind == ControlKind::DropDownEdit)
                continue;
            EXPECT_LE(placed[i].right, size.cx) << dialog.controls[i].caption;
            EXPECT_LE(placed[i].bottom, size.cy) << dialog.controls[i].caption;
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                if (!original[i].Intersects(original[j])) {
                    EXPECT_FALSE(placed[i].Intersects(placed[j]))
                        << dialog.controls[i].caption << dialog.controls[i].id << " / " << dialog.controls[j].id;
                }
        }
    }
}

TEST(TrendDialogSize, TheWellTableShowsTwelveRowsUnderItsTitle)
{
    TestApplication();
    CSilentSink sink;
    CQtDialogWindow window(TrendSurfaceDialogTemplate(), nullptr, sink);
    // The size is computed from the window's own base units, so it is the template's size in the
    // font really used.
    const CSize size = CDialogLayout(TrendSurfaceDialogTemplate(), window.BaseUnits()).TemplateSize();
    window.Widget().resize(size.cx, size.cy);
    window.Widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Widget()));
    auto& table = dynamic_cast<QTableView&>(*window.FindQtControl(kGridWell)->Widget());
    // The viewport excludes the header, so twelve full rows must fit below the column titles: with
    // rows of 20 pixels it has to be at least 240 high.
    EXPECT_GE(table.viewport()->height(), 12 * table.verticalHeader()->defaultSectionSize());
    EXPECT_EQ(TrendSurfaceDialogTemplate().controls.front().caption, "标准层选择");
}

// These wrappers turn the template functions, which return references, into the one
// pointer-returning type the suite takes as parameter.
const DialogTemplate* Histogram() { return &HistogramDialogTemplate(); }
const DialogTemplate* MeanVariance() { return &MeanVarianceDialogTemplate(); }
const DialogTemplate* TwoPoint() { return &TwoPointDialogTemplate(); }
const DialogTemplate* Trend() { return &TrendSurfaceDialogTemplate(); }

// The names are matched to the templates by position, so this list and the Values list below must
// keep the same order and length. Index 3, for example, is Trend in both.
std::string NameOf(const ::testing::TestParamInfo<DialogSizeTest::ParamType>& info)
{
    const char* names[] = {"Histogram", "MeanVariance", "TwoPoint", "Trend"};
    return names[info.index];
}

// Runs each of the five TEST_P cases above once per template, twenty tests in all, with the
// template's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogSizeTest, ::testing::Values(Histogram, MeanVariance, TwoPoint, Trend), NameOf);

} // namespace
