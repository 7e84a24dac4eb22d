/*
 * Checks the parts of the dialog layer that work on plain data and need no window: radio groups
 * and unit conversion in dialog templates, the chain in which templates are looked up, file
 * filters and names, text comparison for entries, and default answers to message boxes. The
 * helpers build templates holding just the fields a test depends on and leave the others at their
 * defaults. Each test builds its own data, so nothing is shared and the order of the tests doesn't
 * matter.
 */
#include <gtest/gtest.h>

#include "host/ui/DialogTemplate.h"
#include "host/ui/EntryText.h"
#include "host/ui/ResourceChain.h"
#include "host/ui/Toolkit.h"

using namespace host;

namespace {

// Sets no id, so tests can't look such a control up; it serves as a neighbour that may or may not
// end a radio group.
ControlTemplate Other(ControlKind kind, bool groupStart = false)
{
    ControlTemplate control;
    control.kind = kind;
    control.groupStart = groupStart;
    return control;
}

ControlTemplate Radio(int id, bool groupStart = false)
{
    ControlTemplate control = Other(ControlKind::RadioButton, groupStart);
    control.id = id;
    return control;
}

DialogTemplate Titled(int id, const char* title)
{
    DialogTemplate dialog;
    dialog.id = id;
    dialog.title = title;
    return dialog;
}

// An unflagged label or list between radios doesn't end a group, so 3 still belongs to 1 and 2. A
// flagged control of another kind does: the edit cuts 6 off from 4 and 5. Asking with any member
// gives the whole group in template order, and an unknown id gives an empty list.
TEST(RadioGroupOf, GroupsRunFromAFlaggedRadioToTheNextFlaggedControl)
{
    DialogTemplate dialog;
    dialog.controls = {Radio(1, true),    Radio(2),        Other(ControlKind::Label), Radio(3),
                       Other(ControlKind::DropDownList), Radio(4, true), Radio(5), Other(ControlKind::Edit, true),
                       Radio(6)};
    EXPECT_EQ(RadioGroupOf(dialog, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RadioGroupOf(dialog, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RadioGroupOf(dialog, 5), (std::vector<int>{4, 5}));
    EXPECT_EQ(RadioGroupOf(dialog, 6), (std::vector<int>{6}));
    EXPECT_TRUE(RadioGroupOf(dialog, 99).empty());
}

// DialogRect holds a position and a size, CRect holds edges. With base units 6 by 12, x = 4
// becomes 6 and the width 300 becomes 450, so the right edge is 456. The height 259 * 12 / 8 =
// 388.5 rounds up to 389, which puts the bottom at 401.
TEST(DialogUnitsToPixels, ScalesByQuartersAndEighthsOfTheBaseUnits)
{
    const DialogBaseUnits base{6, 12};
    EXPECT_EQ(DialogUnitsToPixels(DialogRect{4, 8, 300, 259}, base), (CRect{6, 12, 456, 401}));
    // 1 * 6 / 4 = 1.5 rounds up, 1 * 12 / 8 = 1.5 rounds up.
    EXPECT_EQ(DialogUnitsToPixels(1, 1, base), (CSize{2, 2}));
    EXPECT_EQ(DialogUnitsToPixels(712, 342, DialogBaseUnits{8, 16}), (CSize{1424, 684}));
}

TEST(ResourceChain, ModulesAddedLastAreSearchedFirstAndLeaveOnRemove)
{
    CResourceChain chain;
    EXPECT_TRUE(chain.Add("host", {Titled(1, "host one"), Titled(2, "host two")}));
    EXPECT_TRUE(chain.Add("module", {Titled(1, "module one")}));
    // A name already in the chain is refused, even with an empty list of templates, and the module
    // registered under it keeps its templates, as the lookup of 1 below shows.
    EXPECT_FALSE(chain.Add("module", {}));

    ASSERT_NE(chain.Find(1), nullptr);
    EXPECT_EQ(chain.Find(1)->title, "module one");
    EXPECT_NE(chain.Find(2), nullptr);
    EXPECT_EQ(chain.Find(3), nullptr);

    // Removing the module uncovers the host's template with the same id. The lookup is repeated
    // after the removal instead of reusing an earlier pointer into the removed module.
    EXPECT_TRUE(chain.Remove("module"));
    EXPECT_FALSE(chain.Remove("module"));
    EXPECT_FALSE(chain.Contains("module"));
    EXPECT_EQ(chain.Find(1)->title, "host one");
}

// Descriptions and patterns alternate between '|' signs. Several patterns joined by ';' stay
// together as one string, and the closing "||" may be missing without losing the last pair.
TEST(ParseFileFilter, SplitsDescriptionAndPatternPairs)
{
    EXPECT_EQ(ParseFileFilter("位图(*.bmp)|*.bmp||"), (std::vector<FileFilter>{{"位图(*.bmp)", "*.bmp"}}));
    EXPECT_EQ(ParseFileFilter("A|*.a|B|*.b;*.c||"), (std::vector<FileFilter>{{"A", "*.a"}, {"B", "*.b;*.c"}}));
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_EQ(ParseFileFilter("A|*.a"), (std::vector<FileFilter>{{"A", "*.a"}}));
}

// Only the last path component is searched for an extension, so the dot in "dir.v1/out" doesn't
// count, nor does the leading dot of ".hidden". A trailing dot is completed, not doubled: "out."
// gives "out.xls". An empty name stays empty.
TEST(WithDefaultExtension, AddsTheExtensionOnlyToNamesWithoutOne)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"out", "out.xls"},          {"out.xls", "out.xls"},         {"out.XLS", "out.XLS"},
        {"out.txt", "out.txt"},      {"dir.v1/out", "dir.v1/out.xls"}, {"dir/.hidden", "dir/.hidden.xls"},
        {"out.", "out.xls"},         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.typed, "xls"), c.expected) << c.typed;
    // With no extension to add, no dot is added either.
    EXPECT_EQ(WithDefaultExtension("out", ""), "out");
}

// EntryLess compares without case first, which puts "ac" before "GR" although 'a' has the higher
// byte value. The tie between "GR" and "gr" is broken by bytes, so different texts have a definite
// order, while a text is not less than itself, as sorting requires.
TEST(EntryText, ComparesAsciiLettersWithoutCase)
{
    EXPECT_TRUE(EqualsIgnoreCase("Gr_标准化", "gR_标准化"));
    EXPECT_FALSE(EqualsIgnoreCase("GR", "GR2"));
    EXPECT_TRUE(StartsWithIgnoreCase("GR_标准化", "gr"));
    EXPECT_FALSE(StartsWithIgnoreCase("G", "GR"));
    EXPECT_TRUE(EntryLess("ac", "GR"));
    EXPECT_TRUE(EntryLess("GR", "gr"));  // equal but for case: by bytes
    EXPECT_FALSE(EntryLess("gr", "gr"));
    EXPECT_TRUE(EntryLess("SP", "声波")); // ASCII before multi-byte characters
}

// Cancel is chosen where the box has it, otherwise No, and Ok where it is the sole button. With
// YesNoCancel the answer is Cancel and not No, since No may still let the operation go on.
TEST(SafeAnswer, IsTheAnswerThatChangesNothing)
{
    EXPECT_EQ(SafeAnswer(MessageButtons::Ok), MessageResult::Ok);
    EXPECT_EQ(SafeAnswer(MessageButtons::OkCancel), MessageResult::Cancel);
    EXPECT_EQ(SafeAnswer(MessageButtons::YesNo), MessageResult::No);
    EXPECT_EQ(SafeAnswer(MessageButtons::YesNoCancel), MessageResult::Cancel);
}

} // namespace
