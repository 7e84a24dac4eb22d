// The key-well and standard-layer selection, played through the histogram dialog.
#include "DialogFixture.h"

#include "charts/HistogramWellDraw.h"
#include "dialogs/StandardHistogramDlg.h"

using namespace host;

using namespace dialogtest;
using CurveStandardSpace::kRoleCorrected;
using CurveStandardSpace::kRoleKeyWell;
using CurveStandardSpace::kRoleUnused;

namespace {

// Has no set-up of its own. Each test installs the field it needs and then opens the dialog, in
// that order, because the dialog reads the field when it opens.
class KeyWellLayer : public DialogTest {};

// Picks of A, B, C, D in every well; B's top is missing where the cases need it.
std::unique_ptr<CWellDataManager> BoundaryField()
{
    // A pick is given as name, top and thickness, and its base is the sum of the two: A ends at
    // 110, W3's D at 160. The list at the end gives the order of the strata, which decides what
    // counts as an earlier or a later neighbour.
    return MakeField(
        {
            // B lacks a top: the start is C's top; D lacks a thickness: the end is empty.
            {"W1", {1, 2}, {{"A", 100, 10}, {"B", M, 5}, {"C", 130, 10}, {"D", 140, M}}},
            // No later top: the start is the base of A, the nearest earlier pick with both.
            {"W2", {1, 2}, {{"A", 100, 10}, {"B", M, 5}, {"C", M, 5}, {"D", M, 7}}},
            // B itself has a top; D has top and thickness.
            {"W3", {1, 2}, {{"A", 100, 10}, {"B", 112, 5}, {"D", 150, 10}}},
            // No pick of B at all.
            {"W4", {1, 2}, {{"A", 100, 10}, {"D", 150, 10}}},
        },
        {"A", "B", "C", "D"});
}

TEST_F(KeyWellLayer, GradeBoxListsOnlyGradesWithStrataAndSelectsTheHighest)
{
    // Q, and R added below, are picked in no well but still have to be listed: the boxes are
    // filled from the stratum names, not from the wells' picks.
    auto store = MakeField({{"W1", {1, 2}, {{"P", 10, 5}}}}, {"P", "Q"}, 2);
    store->AddStratumName(3, "R");
    Install(std::move(store));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    // The labels run one ahead of the numbers: grade 2 is shown as 三级 and grade 3 as 四级. Grades 0
    // and 1 have no strata and are left out.
    EXPECT_EQ(script.Entries(kComboLayerGrade), (std::vector<std::string>{"三级", "四级"}));
    EXPECT_EQ(script.Text(kComboLayerGrade), "四级");
    EXPECT_EQ(dialog->GetCurGrade(), 3);
    EXPECT_EQ(dialog->GetCurrentGrade(), 3);
    EXPECT_EQ(script.Entries(kComboStratumStart), std::vector<std::string>{"R"});

    script.SelectEntry(kComboLayerGrade, "三级");
    EXPECT_EQ(dialog->GetCurrentGrade(), 2);
    // A change of grade refills all three stratum boxes and selects the first entry, so no box
    // keeps an R that the new grade lacks.
    for (int box : {kComboStratumStart, kComboStratumEnd, kComboStratumThickStart}) {
        EXPECT_EQ(script.Entries(box), (std::vector<std::string>{"P", "Q"}));
        EXPECT_EQ(script.Text(box), "P");
    }
    EXPECT_EQ(script.Grid(kGridWell).GetColumnList(4), (std::vector<std::string>{"P", "Q"}));
}

TEST_F(KeyWellLayer, NoStrataLeaveEveryBoxAndDepthEmpty)
{
    Install(MakeField({{"W1", {1, 2}, {}}, {"W2", {1, 2}, {}}}, {}));
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    EXPECT_TRUE(script.Entries(kComboLayerGrade).empty());
    // With no grade to select the dialog falls back to grade 0.
    EXPECT_EQ(dialog->GetCurGrade(), 0);
    EXPECT_TRUE(script.Entries(kComboStratumStart).empty());
    EXPECT_TRUE(script.Entries(kComboStratumThickStart).empty());
    script.PickRadio(kRadioStratumStyle);
    // Calculating with empty boxes must go through quietly and leave both depth columns empty.
    script.Click(kButtonCalc);
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>{"", ""}));
}

TEST_F(KeyWellLayer, OpensWithStyleLayerAndOneRowPerWell)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    IGridCtrl& grid = script.Grid(kGridWell);
    // One heading row and four wells. Well rows therefore start at 1, and a row's record has the
    // index row - 1.
    ASSERT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(Column(script, 0), (std::vector<std::string>{"W1", "W2", "W3", "W4"}));
    const std::vector<std::string> headings = {"井名", "井颜色", "关键井", "被校正井", "标准层", "起始深度", "终止深度", "校正量"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid.GetItemText(0, c), headings[static_cast<std::size_t>(c)]);
    EXPECT_EQ(grid.GetColumnDataType(0), GridCellKind::Fixed);
    EXPECT_EQ(grid.GetColumnDataType(1), GridCellKind::Colour);
    EXPECT_EQ(grid.GetColumnDataType(4), GridCellKind::List);
    EXPECT_EQ(grid.GetColumnWidth(0), 80);
    // The dialog opens in the style where the layer is picked in the table, so the boxes of the
    // two range styles are disabled.
    EXPECT_TRUE(script.IsChecked(kRadioLayerStyle));
    for (int id : {kComboStratumStart, kComboStratumEnd, kComboStratumThickStart, kEditThick})
        EXPECT_FALSE(script.IsEnabled(id)) << id;
    EXPECT_EQ(script.Edit(kEditThick).GetLimitText(), 5);
    EXPECT_EQ(Column(script, 2), (std::vector<std::string>(4, "")));

    script.PickRadio(kRadioStratumStyle);
    EXPECT_TRUE(script.IsEnabled(kComboStratumStart));
    EXPECT_FALSE(script.IsEnabled(kEditThick));
    // In the range style the layer is no longer chosen row by row, so its column turns from a list
    // into fixed text.
    EXPECT_EQ(grid.GetColumnDataType(4), GridCellKind::Fixed);
    script.PickRadio(kRadioStratumThickStyle);
    // This style needs one stratum and a thickness, so the end box is disabled and the thickness
    // field takes its place.
    EXPECT_FALSE(script.IsEnabled(kComboStratumEnd));
    EXPECT_TRUE(script.IsEnabled(kEditThick));
}

TEST_F(KeyWellLayer, StratumRangeFallsBackToNeighbouringPicks)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    script.PickRadio(kRadioStratumStyle);
    script.SelectEntry(kComboStratumStart, "B");
    script.SelectEntry(kComboStratumEnd, "D");
    EXPECT_EQ(Column(script, 4), (std::vector<std::string>(4, "")));
    // W1 takes the top of C, 130. W2 has no later top and takes the base of A, 100 + 10 = 110. W3
    // has its own 112. W4 has no pick of B, and then no neighbour is used.
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>{"130", "110", "112", ""}));
    // W1's D has a top but no thickness, and the end stays empty instead of falling back. W2's D
    // has no top and takes A's base again, so its window is 110..110. W3 and W4 get 150 + 10 =
    // 160. Start and end are found separately: W4 has an end without a start.
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>{"", "110", "160", "160"}));
    EXPECT_EQ(dialog->GetStratumAjustDepth("W2", "D"), 110.0);
    // An unknown well gives the missing value, the same answer as a well without the pick.
    EXPECT_EQ(dialog->GetStratumAjustDepth("nowhere", "A"), M);
    EXPECT_EQ(dialog->GetStratumAjustDepth("W4", "B"), M);
}

TEST_F(KeyWellLayer, StratumPlusThickness)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    IGridCtrl& grid = script.Grid(kGridWell);

    script.PickRadio(kRadioStratumThickStyle);
    // Text typed by the user before the style is applied: W4 has no B and keeps it.
    grid.SetItemText(4, 5, "7");
    grid.SetItemText(4, 6, "8");
    script.SelectEntry(kComboStratumThickStart, "B");
    // Empty thickness: both ends are the top; a missing top leaves both empty.
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>{"", "", "112", "7"}));
    // Unlike the range style, this one takes no neighbour's depth: W1 and W2 have a pick of B
    // without a top and are emptied. W4 has no pick at all, so its typed 8 is left.
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>{"", "", "112", "8"}));

    script.TypeText(kEditThick, "-5");
    EXPECT_EQ(Column(script, 5)[2], "112") << "typing alone changes nothing";
    script.Click(kButtonCalc);
    // A negative thickness reaches upwards from the top: 112 - 5 = 107 becomes the start and 112
    // the end, so the window stays in order.
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>{"", "", "107", "7"}));
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>{"", "", "112", "8"}));

    // The new thickness is only typed here; choosing the stratum on the next line applies both.
    script.TypeText(kEditThick, "2.5");
    script.SelectEntry(kComboStratumThickStart, "A");
    // All four wells have A at 100. W4 now has a pick of the base stratum, so its typed 7 and 8
    // are replaced as well.
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>(4, "100")));
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>(4, "102.5")));
    // The layer column lists the base stratum chosen when the style was picked.
    EXPECT_EQ(grid.GetColumnList(4), std::vector<std::string>{"A"});
}

TEST_F(KeyWellLayer, LayerChosenInOneRowAppliesToAll)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    // The layer is picked in the third row to show that the change also reaches the rows above it.
    script.EditCell(kGridWell, 3, 4, "D");
    EXPECT_EQ(Column(script, 4), (std::vector<std::string>(4, "D")));
    // W1's D has no thickness and W2's no top: no window for them.
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>{"", "", "150", "150"}));
    // The layer style uses the stratum's own top and thickness only. W2's D, which gave 110 in the
    // range style, leaves the cell empty here.
    EXPECT_EQ(Column(script, 6), (std::vector<std::string>{"", "", "160", "160"}));

    // A change of style empties the columns again.
    script.PickRadio(kRadioStratumStyle);
    // Going back to the first style does not bring the old layer and depths back; they have to be
    // chosen again.
    script.PickRadio(kRadioLayerStyle);
    EXPECT_EQ(Column(script, 4), (std::vector<std::string>(4, "")));
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>(4, "")));
}

TEST_F(KeyWellLayer, HeaderClickTogglesTheWholeFlagColumn)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    script.ClickHeader(kGridWell, 2);
    EXPECT_EQ(Column(script, 2), (std::vector<std::string>(4, "TRUE")));
    script.ClickHeader(kGridWell, 2);
    // Clearing by the heading writes "FALSE" into the cells rather than returning them to the
    // empty text they opened with.
    EXPECT_EQ(Column(script, 2), (std::vector<std::string>(4, "FALSE")));
    // Only the first row is flagged. The next click clears the whole column instead of completing
    // it.
    script.EditCell(kGridWell, 1, 3, "TRUE");
    script.ClickHeader(kGridWell, 3);
    EXPECT_EQ(Column(script, 3), (std::vector<std::string>(4, "FALSE")));
    script.ClickHeader(kGridWell, 5); // not a flag column
    EXPECT_EQ(Column(script, 5), (std::vector<std::string>(4, "")));
}

TEST_F(KeyWellLayer, ARowIsAKeyWellOrACorrectedWellNeverBoth)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);
    using Texts = std::vector<std::string>;

    Flag(script, 1, 2);
    script.ClickHeader(kGridWell, 3); // the wells that are no key wells
    EXPECT_EQ(Column(script, 2), (Texts{"TRUE", "", "", ""}));
    // W1 is a key well, so the click passes over it and its cell stays empty. The same holds when
    // the next click clears the column.
    EXPECT_EQ(Column(script, 3), (Texts{"", "TRUE", "TRUE", "TRUE"}));
    script.ClickHeader(kGridWell, 3);
    EXPECT_EQ(Column(script, 3), (Texts{"", "FALSE", "FALSE", "FALSE"}));
    // Sets the three flags again, so that the next step has a corrected well to turn into a key
    // well.
    script.ClickHeader(kGridWell, 3);

    Flag(script, 2, 2); // a corrected well ticked as key well is no longer corrected
    EXPECT_EQ(Column(script, 3), (Texts{"", "FALSE", "TRUE", "TRUE"}));
    Flag(script, 1, 3); // and the other way round
    EXPECT_EQ(Column(script, 2), (Texts{"FALSE", "TRUE", "", ""}));
    // The roles follow the flags at once: W1 and W2 have changed places in the records too.
    EXPECT_EQ(dialog->Histogram().Records[0]->Role, kRoleCorrected);
    EXPECT_EQ(dialog->Histogram().Records[1]->Role, kRoleKeyWell);

    // W2 is flagged but the first row is not, and the click sets the whole column. With the first
    // row flagged, as in the test before, a click clears it. Unlike a click on the corrected
    // column, this one also takes over rows that hold the other flag.
    script.ClickHeader(kGridWell, 2); // every row a key well, none corrected
    EXPECT_EQ(Column(script, 2), (Texts(4, "TRUE")));
    EXPECT_EQ(Column(script, 3), (Texts(4, "FALSE")));
}

TEST_F(KeyWellLayer, TableIsReadIntoTheFacade)
{
    Install(BoundaryField());
    auto dialog = Open<CStandardHistogramDlg>();
    auto script = CDialogScript::Of(*dialog);

    // Chosen in W1's row but applied to every row, which is why W2's record below carries the
    // layer A as well.
    script.EditCell(kGridWell, 1, 4, "A");
    Flag(script, 1, 2);
    Flag(script, 2, 3);
    script.EditCellColour(kGridWell, 2, 1, MakeRgb(1, 2, 3));
    // A reference, not a copy, so the same name still shows the current records after the change
    // of style further down.
    const auto& facade = dialog->Histogram();
    ASSERT_EQ(facade.WellCount, 4);
    EXPECT_EQ(facade.Records[0]->Role, kRoleKeyWell);
    EXPECT_EQ(facade.Records[1]->Role, kRoleCorrected);
    EXPECT_EQ(facade.Records[2]->Role, kRoleUnused);
    EXPECT_EQ(facade.Records[1]->WellName, "W2");
    EXPECT_EQ(facade.Records[1]->StratumName, "A");
    EXPECT_EQ(facade.Records[1]->CurveName, "GR");
    // This field was made without naming a grade, and its strata are found under grade 0.
    EXPECT_EQ(facade.Records[1]->StratumGrade, 0);
    EXPECT_EQ(facade.HistogramManager->GetCalculator(1)->TopDepth(), 100.0);
    // W2's A starts at 100 and is 10 thick, so the window read from the table ends at 110.
    EXPECT_EQ(facade.HistogramManager->GetCalculator(1)->BottomDepth(), 110.0);
    auto* draw = dynamic_cast<CurveStandardSpace::CHistogramWellDraw*>(facade.DrawManager->GetWellDraw(1));
    // The cast gives null for a draw object of another type, so the test stops here rather than
    // read a colour through it.
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->Colour, MakeRgb(1, 2, 3));

    // In the range styles the layer name comes from the stratum box.
    script.PickRadio(kRadioStratumStyle);
    script.SelectEntry(kComboStratumStart, "C");
    // The layer column is empty in this style, so the name cannot have come from the table.
    EXPECT_EQ(facade.Records[0]->StratumName, "C");
}

} // namespace
