// Result names: proposal, checks before writing, overwrite question and registration.
#include "DialogFixture.h"

#include "standardize/ResultName.h"
#include "dialogs/StandardHistogramDlg.h"

using namespace host;

using namespace dialogtest;

namespace {

// A result name holds at most 14 GBK bytes and the suffix takes 7 of them (one underscore, three
// characters of 2 bytes), so 7 bytes remain for the type. 自然伽马测井 is cut to three characters, 6
// bytes, because a fourth would need 8; the proposal is then 13 bytes long.
TEST(ResultNameRules, ProposalAppendsTheSuffixOnceAndFitsIt)
{
    const struct {
        const char* type;
        const char* proposed;
    } cases[] = {
        {"GR", "GR_标准化"},
        {"GR_标准化", "GR_标准化"},
        {"A_标准化B", "A_标准化B"},
        {"SONIC_1", "SONIC_1_标准化"},        // 14 bytes: fits as it is
        {"CMR_PHI_CONV", "CMR_PHI_标准化"},   // cut to the 7 bytes that fit
        {"CMR_PHI_X", "CMR_PHI_标准化"},      // no separator left at the cut
        {"自然伽马测井", "自然伽_标准化"},     // whole Chinese characters, 2 bytes each
        {"A自然伽马", "A自然伽_标准化"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProposeResultName(c.type), c.proposed) << c.type;
        // The cases that already hold the suffix come back unchanged, with nothing appended or
        // cut. The check is therefore made on the names the function has put together itself.
        if (std::string_view(c.type).find(kResultNameSuffix) == std::string_view::npos) {
            EXPECT_EQ(CheckResultNameText(ProposeResultName(c.type)), ResultNameFault::None) << c.type;
        }
    }
}

// Two separate rules are covered: 1 to 14 bytes counted in GBK, and characters. Dots, colons,
// blanks and control characters are refused at the places tried here, # and ~ at the start but not
// further in, and a name that reads as a number is refused as a whole. So 1A passes, while +7e3,
// which reads as 7000, does not.
TEST(ResultNameRules, LengthInGbkBytesAndCharactersALasFileCanHold)
{
    struct Case {
        const char* name;
        ResultNameFault fault;
    };
    const Case cases[] = {
        {"", ResultNameFault::Length},
        {"标准化曲线结果", ResultNameFault::None},     // 7 Chinese characters, 14 bytes
        {"标准化曲线结果名", ResultNameFault::Length}, // 16 bytes
        {"ABCDEFGHIJKLMN", ResultNameFault::None},
        {"ABCDEFGHIJKLMNO", ResultNameFault::Length},
        {"GR_标准化", ResultNameFault::None},
        {"GR.NEW", ResultNameFault::Characters},
        {"GR:NEW", ResultNameFault::Characters},
        {"GR NEW", ResultNameFault::Characters},
        {"GR\tNEW", ResultNameFault::Characters},
        {"GR\x01", ResultNameFault::Characters},
        {"GR\x7F", ResultNameFault::Characters},
        {"#GR", ResultNameFault::Characters},
        {"~GR", ResultNameFault::Characters},
        {"1234", ResultNameFault::Characters},
        {"-5", ResultNameFault::Characters},
        {"+7e3", ResultNameFault::Characters},
        {"G#R~", ResultNameFault::None},
        {"1A", ResultNameFault::None},
        {"\xFF\xFE", ResultNameFault::Characters}, // not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckResultNameText(c.name), c.fault) << c.name;
}

// Opens the histogram dialog on a key well K and a corrected well A, already analysed, so that a
// test has only to vary the result name. Revise() runs one standardization and returns what it
// refused or asked; CurveValues() and Types() then show whether a curve was written and a type
// registered.
class ResultNaming : public DialogTest {
protected:
    void SetUp() override
    {
        auto store = MakeField({{"K", {1, 2, 3}, {{"L1", 0, 1000}}}, {"A", {2, 3, 4}, {{"L1", 0, 1000}}}}, {"L1"});
        // LONGNAME9 and ABCD are curves of K without a registered type. They appear in the curve
        // box but not in Types().
        AddCurve(*store, "K", "LONGNAME9", {1, 2});
        AddCurve(*store, "K", "ABCD", {1, 2});
        // A type without a curve: it does not appear in the curve box, yet it collides with the
        // result name GR_X when case is ignored.
        store->GetWellLogTypeManager()->AddType("gr_x", "", "", "", 1);
        // The store is moved away here, so its curves and types have to be added before this line.
        Install(std::move(store));
        dialog_ = Open<CStandardHistogramDlg>();
        auto script = CDialogScript::Of(*dialog_);
        script.SelectEntry(kComboCurve, "GR");
        script.EditCell(kGridWell, 1, 4, "L1");
        Flag(script, 1, 2);
        Flag(script, 2, 3);
        script.Click(kButtonAnalyse);
    }

    // Types the name and presses 标准化; the refusals and questions it showed (the
    // summary of a finished run left out).
    std::vector<std::string> Revise(const std::string& name)
    {
        auto script = CDialogScript::Of(*dialog_);
        // Old messages are dropped first, so the result belongs to this run alone. They are not
        // cleared afterwards, which lets a test look at the buttons and title of the same
        // messages. An empty result means that nothing was refused or asked.
        toolkit_.ClearMessages();
        script.TypeText(kEditResultName, name);
        script.Click(kButtonRevise);
        std::vector<std::string> texts;
        for (const ShownMessage& message : toolkit_.Messages())
            if (message.icon != MessageIcon::Information)
                texts.push_back(message.text);
        return texts;
    }

    static std::vector<std::string> Types()
    {
        std::vector<std::string> types;
        CWellDataManager::Instance()->GetWellLogTypeManager()->GetTypeList(types);
        return types;
    }

    std::unique_ptr<CStandardHistogramDlg> dialog_;
};

// Choosing a curve replaces the name in the edit box, even one typed by hand: "edited" gives way
// to the proposal for ABCD.
TEST_F(ResultNaming, CurveChoiceProposesTheName)
{
    auto script = CDialogScript::Of(*dialog_);
    EXPECT_EQ(script.Entries(kComboCurve), (std::vector<std::string>{"ABCD", "GR", "LONGNAME9"}));
    EXPECT_EQ(script.Text(kEditResultName), "GR_标准化");
    script.TypeText(kEditResultName, "edited");
    script.SelectEntry(kComboCurve, "ABCD");
    EXPECT_EQ(script.Text(kEditResultName), "ABCD_标准化");

    // 9 bytes and the suffix would make 16: the proposal is cut to fit; a longer name typed is refused.
    script.SelectEntry(kComboCurve, "LONGNAME9");
    EXPECT_EQ(script.Text(kEditResultName), "LONGNAM_标准化");
    script.TypeText(kEditResultName, "LONGNAME9_标准化");
    script.Click(kButtonRevise);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kResultNameLengthMessage});
    EXPECT_TRUE(CurveValues("A", "LONGNAME9_标准化").empty());
}

// The name is 14 bytes long, exactly the limit. With its four blanks it would be 18 and be
// refused, so the run succeeds only if trimming comes before the length check.
TEST_F(ResultNaming, NameIsTrimmedBeforeTheChecksAndWrittenTrimmed)
{
    auto script = CDialogScript::Of(*dialog_);
    EXPECT_TRUE(Revise("  标准化曲线结果  ").empty());
    EXPECT_EQ(CurveValues("A", "标准化曲线结果").size(), 3u);
    EXPECT_EQ(Types().back(), "标准化曲线结果");
    // The three curves already in the box hold indexes 0 to 2, so the new result is appended at 3.
    EXPECT_EQ(script.ComboBox(kComboCurve).FindStringExact("标准化曲线结果"), 3);
}

TEST_F(ResultNaming, LengthIsCountedInGbkBytes)
{
    EXPECT_TRUE(Revise("ABCDEFGHIJKLMN").empty());
    EXPECT_EQ(Revise("ABCDEFGHIJKLMNO"), std::vector<std::string>{kResultNameLengthMessage});
    EXPECT_EQ(Revise("标准化曲线结果名"), std::vector<std::string>{kResultNameLengthMessage});
    // Three blanks are trimmed to an empty name, which is refused for its length and not for its
    // characters.
    EXPECT_EQ(Revise("   "), std::vector<std::string>{kResultNameLengthMessage});
    EXPECT_TRUE(CurveValues("A", "ABCDEFGHIJKLMNO").empty());
}

TEST_F(ResultNaming, NamesALasFileCannotHoldAreRefusedBeforeWriting)
{
    // Taken before the loop, so that the comparison at the end shows that none of the refused
    // names was registered as a type.
    const auto typesBefore = Types();
    for (const char* name : {"GR.NEW", "GR:NEW", "GR NEW", "1234", "#GR"}) {
        EXPECT_EQ(Revise(name), std::vector<std::string>{kResultNameCharacterMessage}) << name;
        EXPECT_TRUE(CurveValues("A", name).empty()) << name;
    }
    EXPECT_EQ(Types(), typesBefore);
}

TEST_F(ResultNaming, ExistingTypeIgnoringCaseIsOverwrittenOnlyOnYes)
{
    // No answer is queued for this first run, so the question is not answered with Yes and the run
    // stops before writing.
    EXPECT_EQ(Revise("GR_X"), std::vector<std::string>{kResultNameExistsQuestion});
    EXPECT_EQ(toolkit_.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(toolkit_.Messages()[0].title, toolkit_.ApplicationName());
    EXPECT_TRUE(CurveValues("A", "GR_X").empty()) << "refused: nothing written";

    toolkit_.QueueAnswer(MessageResult::Yes);
    EXPECT_EQ(Revise("GR_X"), std::vector<std::string>{kResultNameExistsQuestion});
    EXPECT_EQ(CurveValues("A", "GR_X").size(), 3u);
    // The curve is written under the name as typed, GR_X, while the type list keeps its single
    // entry gr_x.
    EXPECT_EQ(Types(), (std::vector<std::string>{"GR", "gr_x"})) << "not registered again";
}

// ABC is written and registered, but the box, which already has ABCD, stays as it was. In the
// trimming test no entry begins with the new name, and there the box does gain one.
TEST_F(ResultNaming, CurveBoxGainsNoEntryWhenOneBeginsWithTheName)
{
    auto script = CDialogScript::Of(*dialog_);
    EXPECT_TRUE(Revise("ABC").empty());
    EXPECT_EQ(script.Entries(kComboCurve), (std::vector<std::string>{"ABCD", "GR", "LONGNAME9"}));
    EXPECT_EQ(Types().back(), "ABC");
}

} // namespace
