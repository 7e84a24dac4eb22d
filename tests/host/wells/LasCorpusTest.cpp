// Real LAS files of other projects and the facts their own tests assert about them.
#include "host/wells/LasLogStorage.h"

#include "WellsTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

using namespace host;

namespace {

// Reads LAS files of a test corpus with the host's own reader and holds what comes out against
// expected values. Read runs ReadLasFile and, when that accepts the file, ParseLasData, and
// gathers text, header, columns and the warnings of both steps in one CorpusLas. The checks in
// kFacts look at that through its accessors, one file at a time; a second test pins the error
// texts of refused files. Two sweeps walk the corpus directory: one compares column lengths, the
// other calls the two reading steps itself to compare a parse for one curve with the whole parse.
struct CorpusLas {
    LasFileHeader file;
    LasData data;
    std::vector<ProjectWarning> warnings;

    const LasHeader& Header() const { return file.header; }
    // The names in header order with the index first, so Names()[c] for c >= 1 belongs to
    // data.curves[c - 1].
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& curve : file.header.curves)
            names.push_back(curve.name);
        return names;
    }
    // Follows the pointer without a test, so it is for files whose data was parsed; Read skips the
    // parse when the header is refused.
    const std::vector<double>& Depths() const { return *data.depths; }
    // A curve by its name; the index is not one of them.
    const std::vector<double>& Curve(const std::string& name) const
    {
        // Starts at 1 because the index is entry 0 of the header but has no column in data.curves:
        // the curve at header place 1 is data.curves[0]. The first exact match wins.
        for (std::size_t c = 1; c < file.header.curves.size(); ++c)
            if (file.header.curves[c].name == name)
                return data.curves[c - 1];
        // Static, so the reference handed back outlives the call. ADD_FAILURE records the failure
        // but does not stop the check, which then goes on with an empty column.
        static const std::vector<double> none;
        ADD_FAILURE() << "no curve " << name;
        return none;
    }
    // Searches all sections of the kind in file order and gives the first exact match, skipping
    // lines that hold no item. The pointer leads into this object's header, so it must not outlive
    // it. A miss gives null and records no failure.
    const LasItem* Item(LasSectionKind kind, const std::string& mnemonic) const
    {
        for (const auto& section : file.header.sections)
            if (section.kind == kind)
                for (const auto& line : section.lines)
                    if (line.isItem && line.item.mnemonic == mnemonic)
                        return &line.item;
        return nullptr;
    }
    // Counts warnings, not occurrences: a message that holds the text twice adds one. An empty
    // text would match every warning.
    std::size_t WarningsContaining(const std::string& text) const
    {
        std::size_t n = 0;
        for (const auto& w : warnings)
            n += w.message.find(text) != std::string::npos;
        return n;
    }
};

// The relative path serves twice: it finds the file, and it is the name the warnings carry, which
// is why a check can compare a warning's file with the path in the table. For a refused file data
// stays as default-constructed and file.error tells why.
CorpusLas Read(const std::string& relative)
{
    CorpusLas las;
    las.file = ReadLasFile(wells_test::CorpusFile(relative), relative, las.warnings);
    if (las.file.ok)
        las.data = ParseLasData(las.file.text, las.file.header, relative, las.warnings);
    return las;
}

using Doubles = std::vector<double>;
using Names = std::vector<std::string>;
// The checks compare with ==, so they need a missing value that equals itself, which NaN would
// not.
constexpr double M = kMissingValue;

// A path relative to the corpus root and what must hold once that file is read. The check returns
// void because the ASSERT macros return from the function they stand in; a failed one therefore
// leaves that check only, and the loop goes on to the next file.
struct Fact {
    const char* file;
    std::function<void(const CorpusLas&)> check;
};

// Entries don't depend on each other or on their order. Numbers are compared exactly, without a
// tolerance: 123.45 has no exact double, but the literal here and the text in the file must round
// to the same one.
const Fact kFacts[] = {
    {"lasio/1.2/sample.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD"}));
         EXPECT_EQ(las.Depths(), (Doubles{1670.0, 1669.875, 1669.75}));
         EXPECT_EQ(las.Curve("DT"), (Doubles{123.45, 123.45, 123.45}));
         EXPECT_EQ(las.Curve("ILM"), (Doubles{110.2, 110.2, 110.2}));
         EXPECT_EQ(las.Curve("ILD"), (Doubles{105.6, 105.6, 105.6}));
         EXPECT_EQ(las.Curve("NPHI"), (Doubles{0.45, 0.45, 0.45}));
         EXPECT_EQ(las.Header().wellName, "ANY ET AL OIL WELL #12");
         // Gathered over all parameter sections; lines that are not items are passed over, so the
         // list holds mnemonics alone.
         Names parameters;
         for (const auto& section : las.Header().sections)
             if (section.kind == LasSectionKind::Parameter)
                 for (const auto& line : section.lines)
                     if (line.isItem)
                         parameters.push_back(line.item.mnemonic);
         EXPECT_EQ(parameters, (Names{"BHT", "BS", "FD", "MATR", "MDEN", "RMF", "DFD"}));
     }},
    {"lasio/1.2/sample_wrapped.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPT", "DT",   "RHOB", "NPHI", "RX0",  "RESS", "RESM", "RESD", "SP",
                                       "GR",   "CALI", "DRHO", "EATT", "TPL",  "PEF",  "FFI",  "DCAL", "RHGF",
                                       "RHGA", "SPBL", "GRC",  "PHIA", "PHID", "PHIE", "PHIN", "PHIC", "R0",
                                       "RWA",  "SW",   "MSI",  "BVW",  "FGAS", "PIDX", "FBH",  "FHCC", "LSWB"}));
         EXPECT_TRUE(las.Header().wrapped);
         EXPECT_EQ(las.Depths(), (Doubles{910.0, 909.875, 909.75, 909.625, 909.5}));
         EXPECT_EQ(las.Curve("DT"), (Doubles{M, M, M, M, M}));
         // The 35 values that follow the index in the first row, with -999.25 standing where the
         // file has no value. The loop below expects the missing value there: at c = 0 it wants M
         // for DT, at c = 1 it wants 2692.7075 for RHOB. The failure text uses c + 1 because
         // Names() starts with the index.
         const Doubles first = {-999.25, 2692.7075, 0.314, 19.4086, 19.4086, 13.1709, 12.2681, -1.501, 96.5306,
                                204.7177, 30.5822, -999.25, -999.25, 3.2515, -999.25, 4.7177, 3025.0264, 3025.0264,
                                -1.501, 93.1378, 0.1641, 0.0101, 0.1641, 0.314, 0.1641, 11.1397, 0.3304, 0.9529,
                                0.0, 0.1564, 0.0, 11.1397, 0.0, 0.0, 0.0};
         for (std::size_t c = 0; c < first.size(); ++c)
             EXPECT_EQ(las.data.curves[c][0], first[c] == -999.25 ? M : first[c]) << las.Names()[c + 1];
         EXPECT_EQ(las.Curve("RHOB").back(), 2586.2822);
         EXPECT_EQ(las.Header().wellName, "ANY ET AL XX-XX-XX-XX");
         EXPECT_TRUE(las.warnings.empty());
     }},
    {"cwls-las-reader/example3.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names().size(), 36u);
         EXPECT_EQ(las.Depths(), (Doubles{910.0, 909.875, 909.75, 909.625, 909.5}));
         EXPECT_EQ(las.Curve("DT"), (Doubles{M, M, M, M, M}));
     }},
    {"lasio/1.2/issue-264-dot-delimiter.las",
     [](const CorpusLas& las) {
         // "Cond." and "I. Res." contain the very character that parts name from unit, so the
         // split can't be at the line's first dot. The units are checked too, since a wrong split
         // would spoil both.
         EXPECT_EQ(las.Names(), (Names{"DEPT", "Speed", "Cond.", "Gamma", "I. Res."}));
         Names units;
         for (const auto& curve : las.Header().curves)
             units.push_back(curve.unit);
         EXPECT_EQ(units, (Names{"FT", "M/MIN", "MS/M", "CPS", "OHM-M"}));
     }},
    {"lasio/2.0/sample_2.0.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().version, "2.0");
         EXPECT_FALSE(las.Header().wrapped);
         EXPECT_EQ(las.Depths().front(), 1670.0);
         // Item gives null for a miss, so the ASSERT has to come before the pointer is used.
         ASSERT_NE(las.Item(LasSectionKind::Curve, "DT"), nullptr);
         // Item values stay text, inner blanks included; a caller who wants a number runs
         // ParseLasNumber on them, as for DFD below.
         EXPECT_EQ(las.Item(LasSectionKind::Curve, "DT")->value, "60 520 32 00");
         ASSERT_NE(las.Item(LasSectionKind::Parameter, "DFD"), nullptr);
         EXPECT_EQ(ParseLasNumber(las.Item(LasSectionKind::Parameter, "DFD")->value), 1525.0);
     }},
    {"lasio/2.0/sample_2.0_tab_dlm.las", [](const CorpusLas& las) { EXPECT_EQ(las.Depths().at(1), 1669.875); }},
    {"lasio/2.0/sample_2.0_universal_newline.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Depths(), (Doubles{1670.0, 1669.875, 1669.75}));
         EXPECT_EQ(las.Curve("ILD"), (Doubles{105.6, 105.6, 105.6}));
     }},
    {"lasio/2.0/sample_2.0-small-neg-values.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Curve("RHOB")[0], -0.0733);
         // signbit and not ==, because -0.0 == 0.0 is true and a lost sign would go unnoticed.
         EXPECT_TRUE(std::signbit(las.Curve("RHOB")[1]));
     }},
    {"lasio/3.0/good_file_ss.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().version, "3");
         EXPECT_EQ(las.Depths().size(), 161u);
     }},
    {"lasio/real/issue79.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPT", "TENS", "COLLAR", "GAMMA", "3'AMP", "3'TRA"}));
         // The two UTF-8 bytes of the micro sign, written as escapes so the test doesn't depend on
         // how this source is encoded.
         EXPECT_EQ(las.Header().curves[5].unit, "\xC2\xB5S");
         EXPECT_EQ(las.Depths().size(), 2u);
     }},
    {"lasio/real/issue92.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names().size(), 16u);
         EXPECT_EQ(las.Names()[1], "UFLG[36]");
         EXPECT_EQ(las.Depths(), (Doubles{27.5}));
         EXPECT_EQ(las.Curve("UFLG[36]"), (Doubles{1.9}));
         EXPECT_EQ(las.WarningsContaining("not a curve definition"), 2u);
     }},
    {"lasio/real/6038187_v1.2.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().version, "2.0");
         EXPECT_EQ(las.Header().nullValue, -99999.0);
         EXPECT_EQ(las.Header().wellName, "Scorpio E1");
         EXPECT_EQ(las.Names().size(), 9u);
         // An ASSERT because front(), back() and row 180 below need the rows to exist.
         ASSERT_EQ(las.Depths().size(), 2732u);
         EXPECT_EQ(las.Depths().front(), 0.05);
         EXPECT_EQ(las.Depths().back(), 136.6);
         EXPECT_EQ(las.Curve("CALI").front(), 49.765);
         EXPECT_EQ(las.Curve("CALI").back(), -56.275);
         // With an even step of 0.05 from 0.05, row 180 lies at 0.05 + 180 * 0.05 = 9.05, and the
         // last row, 2731, at 136.6.
         EXPECT_EQ(las.Depths()[180], 9.05); // lookup by depth and by row agree
     }},
    {"lasio/real/multi_channel.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().lineBreak, "\r\n");
         const Doubles first = {0.0144, 0.0055, 0.0001, 0.0, 0.0, 0.0, 0.0, 0.0003};
         // The curves are numbered from 1 and the array from 0: i = 0 is CBP1.
         for (int i = 0; i < 8; ++i)
             EXPECT_EQ(las.Curve("CBP" + std::to_string(i + 1))[0], first[static_cast<std::size_t>(i)]);
         // Depths that run upward in the well keep the file's order; sorting them would break
         // this.
         EXPECT_GT(las.Depths().front(), las.Depths().back());
     }},
    {"lasio/real/header_only.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(ParseLasNumber(las.Item(LasSectionKind::Well, "STRT")->value), 9000.0);
         EXPECT_EQ(ParseLasNumber(las.Item(LasSectionKind::Well, "STOP")->value), 10000.0);
         ASSERT_EQ(las.Names().size(), 21u);
         EXPECT_EQ(las.Names()[0], "DEPT");
         EXPECT_EQ(las.Header().curves[0].unit, "ft");
         EXPECT_EQ(las.Names()[12], "WPHI_FIT[1]");
         // Without data the 21 curves are still defined; only the rows are absent, and that costs
         // one warning.
         EXPECT_TRUE(las.Depths().empty());
         EXPECT_EQ(las.WarningsContaining("no ~A section"), 1u);
     }},
    {"lasio/excess_curves.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPTH", "TVD", "VS", "Gamma", "ROP", "TEMP"}));
         // ROP is the fifth column and the rows hold four values, so it is filled with missing
         // values to keep its length equal to the depths. Each of the two rows warns for itself,
         // hence the 2 below.
         EXPECT_EQ(las.Curve("ROP"), (Doubles{M, M}));
         EXPECT_EQ(las.WarningsContaining("4 values where ~C defines 6 curves"), 2u);
     }},
    {"lasio/missing/barebones.las", [](const CorpusLas& las) { EXPECT_EQ(las.Depths().at(1), 201.0); }},
    {"lasio/missing/barebones2.las",
     [](const CorpusLas& las) {
         // Without ~C the names are made up from the columns: DEPT for the index, then UNKNOWN,
         // whose repeats are told apart in the same way as repeated names in a file.
         EXPECT_EQ(las.Names(), (Names{"DEPT", "UNKNOWN", "UNKNOWN:1", "UNKNOWN:2", "UNKNOWN:3", "UNKNOWN:4",
                                       "UNKNOWN:5", "UNKNOWN:6"}));
         EXPECT_EQ(las.Depths().size(), 3u);
         EXPECT_EQ(las.WarningsContaining("no ~C section"), 1u);
     }},
    {"lasio/missing/missing_a_section.las", [](const CorpusLas& las) { EXPECT_TRUE(las.Depths().empty()); }},
    {"lasio/odd/skip_data_section_comments.las",
     [](const CorpusLas& las) { EXPECT_EQ(las.Depths(), (Doubles{0.3, 0.4, 0.5, 0.6})); }},
    {"lasio/odd/comma_decimal_mark.las", [](const CorpusLas& las) { EXPECT_EQ(las.Curve("SFLU")[1], 123.42); }},
    {"lasio/odd/sample_lastcolblanked.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Curve("ILM")[1], M);
         EXPECT_EQ(las.Curve("ILD")[1], M);
         EXPECT_EQ(las.Curve("ILD")[0], 105.6);
         // One warning stands for the whole row, though two of its values are missing.
         ASSERT_EQ(las.warnings.size(), 1u);
         EXPECT_EQ(las.warnings[0].line, 45);
     }},
    {"lasio/odd/sample_rev.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Depths()[0], 1670.0);
         EXPECT_EQ(las.Depths()[1], 1669.0);
         EXPECT_EQ(las.Depths()[3], 1667.0);
     }},
    {"lasio/odd/single_step_20.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Depths(), (Doubles{1670.0}));
         Doubles row;
         // Collects the single row across the columns. at() throws on an empty column, which fails
         // the test instead of reading past the end.
         for (const auto& curve : las.data.curves)
             row.push_back(curve.at(0));
         EXPECT_EQ(row, (Doubles{123.45, 2550.0, 0.45, 123.45, 123.45, 110.2, 105.6}));
         EXPECT_EQ(las.Header().wellName, "AAAAA_2");
     }},
    {"lasio/null/index_null.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().nullValue, 999.25);
         // The file's NULL is 999.25 and a depth happens to equal it. The index keeps the number,
         // while the same number in a curve, as in DT below, becomes missing.
         EXPECT_EQ(las.Depths()[1], 999.25);
         EXPECT_EQ(las.Curve("DT")[0], M);
     }},
    {"lasio/null/null_policy_ERR.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Curve("RHOB")[2], M);
         // The unreadable value costs only itself: a later column of the same row still has its
         // number.
         EXPECT_EQ(las.Curve("ILD")[2], 105.6);
         ASSERT_EQ(las.warnings.size(), 1u);
         EXPECT_EQ(las.warnings[0].file, "lasio/null/null_policy_ERR.las");
         EXPECT_EQ(las.warnings[0].line, 46);
         // Only the start of the message is pinned, so the wording after it may change.
         EXPECT_TRUE(las.warnings[0].message.starts_with("~A: non-numeric value \"ERR\"; read as missing"));
     }},
    {"lasio/null/null_policy_dashes.las",
     [](const CorpusLas& las) { EXPECT_EQ(las.Curve("RHOB"), (Doubles{M, -2550.0, M})); }},
    {"lasio/null/null_policy_runon.las",
     [](const CorpusLas& las) {
         // "7.020101130.188": two values of unknown border, both missing; C06 keeps its 10.560.
         EXPECT_EQ(las.Curve("C04")[1], M);
         EXPECT_EQ(las.Curve("C05")[1], M);
         // The run-on text has to count as two columns. If it took one, 10.560 would land in C05
         // and C06 would come up short.
         EXPECT_EQ(las.Curve("C06")[1], 10.56);
         // "7.330-19508.961": split at the sign.
         EXPECT_EQ(las.Curve("C04")[2], 7.33);
         EXPECT_EQ(las.Curve("C05")[2], -19508.961);
         EXPECT_EQ(las.Curve("C06")[2], 10.424);
         EXPECT_EQ(las.Curve("C06")[3], 10.515);
         ASSERT_EQ(las.warnings.size(), 3u);
         EXPECT_EQ(las.warnings[0].line, 33);
         EXPECT_EQ(las.warnings[1].line, 34);
         EXPECT_EQ(las.warnings[2].line, 35);
         EXPECT_EQ(las.WarningsContaining("two decimal points"), 2u);
     }},
    {"lasio/mnemonic/mnemonic_duplicate.las",
     [](const CorpusLas& las) {
         // The first of two equal names stays as it is and the second gets ":1", so looking up
         // "SFLU" finds the earlier column.
         EXPECT_EQ(las.Names(), (Names{"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLU:1", "ILM", "ILD"}));
     }},
    {"lasio/mnemonic/sample_issue105_c.las",
     [](const CorpusLas& las) {
         // Only an exact repeat is numbered: GR[0] and its fellows differ from GR and keep their
         // names.
         EXPECT_EQ(las.Names(),
                   (Names{"DEPT", "GR", "GR:1", "GR[0]", "GR[1]", "GR[2]", "GR[3]", "GR[4]", "GR[5]"}));
     }},
    {"lasio/mnemonic/mnemonic_leading_period.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPT", "DT", "RHOB", "NPHI", "SFLU", "SFLA", "ILM", "ILD"}));
     }},
    {"lasio/mnemonic/mnemonic_missing_multiple.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names(), (Names{"DEPT", "DT", "RHOB", "NPHI", "UNKNOWN", "UNKNOWN:1", "ILM", "ILD"}));
     }},
    {"lasio/mnemonic/mnemonic_case.las",
     [](const CorpusLas& las) {
         // Names are compared exactly, as the store looks curves up.
         EXPECT_EQ(las.Names(), (Names{"Dept", "Sflu", "NPHI", "SFLU", "SFLU:1", "sflu", "SfLu"}));
     }},
    {"glasio/cyrillic_utf16le.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.file.encoding, TextEncoding::Utf16LE);
         EXPECT_EQ(las.Header().nullValue, -999.25);
         EXPECT_EQ(las.Header().wellName, "Примерная-101А /бис");
         EXPECT_EQ(las.Depths(), (Doubles{1.0, 1.1, 1.2, 1.3, 1.4}));
         EXPECT_EQ(las.Curve("BK"), (Doubles{0.0, 1.1, 2.2, 3.3, 4.4}));
     }},
    {"glasio/cyrillic_utf8.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().wellName, "Примерная-101А / бис");
         EXPECT_EQ(las.Curve("BK"), (Doubles{0.0, 1.1, 2.2, 3.3, 4.4}));
     }},
    {"glasio/utf-32be-bom.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().version, "1.20");
         // nullText keeps the header's spelling with its trailing zeros, which a number would
         // lose.
         EXPECT_EQ(las.Header().nullText, "-9999.00");
         EXPECT_EQ(las.Header().wellName, "12-Сплошная");
         EXPECT_EQ(las.Names(), (Names{"DEPT", "аПС", "аПС:1", "аПС:2"}));
         // Guards the direct indexing below: row 6 is the last of seven.
         ASSERT_EQ(las.Depths().size(), 7u);
         EXPECT_EQ(las.Depths().front(), 1.0);
         EXPECT_EQ(las.Depths().back(), 1.6);
         EXPECT_EQ(las.data.curves[0].front(), M);
         EXPECT_EQ(las.data.curves[0].back(), 0.0);
         EXPECT_EQ(las.data.curves[0][2], M);
         // In the same last row the first curve has a true 0.0. Missing is decided value by value,
         // and zero is not missing.
         EXPECT_EQ(las.data.curves[1][6], M);
     }},
    {"glasio/expand_points_01.las",
     [](const CorpusLas& las) {
         // CP866 reads as Windows-1252: the names are mojibake, but the three alike stay apart.
         ASSERT_EQ(las.Names().size(), 4u);
         EXPECT_EQ(las.Names()[2], las.Names()[1] + ":1");
         EXPECT_EQ(las.Depths().size(), 7u);
         EXPECT_EQ(las.Depths().back(), 1.6);
     }},
    {"glasio/broken_header.las",
     [](const CorpusLas& las) {
         // No curve survives the header, yet the items of ~Well must still be readable.
         EXPECT_TRUE(las.Names().empty());
         EXPECT_EQ(ParseLasNumber(las.Item(LasSectionKind::Well, "STOP")->value), 39.9);
         EXPECT_EQ(las.WarningsContaining("no ~A section"), 1u);
     }},
    {"glasio/more_20_warnings.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names().size(), 6u);
         EXPECT_EQ(las.Header().nullValue, -32768.0);
         EXPECT_EQ(las.Header().wellName, "6");
         // An upper bound, not a count: fewer warnings pass as well.
         EXPECT_LE(las.warnings.size(), 21u);
     }},
    {"glasio/no-data-section.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names().size(), 6u);
         EXPECT_TRUE(las.Depths().empty());
     }},
    {"welly/1.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(ParseLasNumber(las.Item(LasSectionKind::Well, "UWI")->value), 1.0);
         EXPECT_EQ(las.Curve("HCAL").size(), 4u);
         ASSERT_EQ(las.warnings.size(), 1u);
         EXPECT_EQ(las.warnings[0].line, 26);
         EXPECT_EQ(las.warnings[0].message, "EREF repeated (first on line 24)");
     }},
    {"welly/P-135_out.LAS",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Header().wellName, "Eastrock Lauren #1");
         EXPECT_EQ(las.Names().size(), 23u);
         EXPECT_EQ(las.Depths().size(), 4951u);
         EXPECT_TRUE(las.warnings.empty());
     }},
    {"cwls-las-reader/example24_check.las",
     [](const CorpusLas& las) {
         EXPECT_EQ(las.Names().size(), 18u);
         EXPECT_EQ(las.Header().wellName, "NORTH FORELAND ST #1");
         // The runs of two and three blanks inside the value must come through unchanged.
         EXPECT_EQ(las.Item(LasSectionKind::Well, "LOC")->value, "11N  10W   13 2242FNL 1240FWL");
     }},
    {"cwls-las-reader/Shamar-1-iso-8859-15.las",
     [](const CorpusLas& las) {
         // The literal is split before "a 1" because a hex escape takes every hex digit that
         // follows, and 'a' is one.
         EXPECT_EQ(las.Header().wellName, "Sh\xC3\xA1mar\xC3\xA7" "a 1");
         EXPECT_EQ(las.Depths().size(), 161u);
         EXPECT_EQ(las.WarningsContaining("a section after ~A ends the data"), 1u);
     }},
    {"lasio/encoding/encodings_utf16bebom.las",
     [](const CorpusLas& las) { EXPECT_EQ(las.Names()[2], "\xC2\xBA\xE1\xB6\x9F\xE1\xB5\x8C\xE1\xB4\xAC\xC5\x84"); }},
};

TEST(LasCorpus, FactsOfTheSourceProjectsHold)
{
    for (const auto& fact : kFacts) {
        SCOPED_TRACE(fact.file);
        const CorpusLas las = Read(fact.file);
        // This ASSERT stands in the test itself, so a refused file ends the loop and the facts
        // after it are not checked.
        ASSERT_TRUE(las.file.ok) << las.file.error;
        fact.check(las);
    }
}

// The whole error text is compared, including the line number and the quoted line. Version 3 alone
// is no ground for refusal: good_file_ss.las in kFacts reads with version "3".
TEST(LasCorpus, FilesThisReaderRefusesSayWhy)
{
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"lasio/missing/not_a_las_file.las", "not a LAS file: line 1 is not a section title: \"100.0,  0.6300,  302.1900\""},
        {"lasio/3.0/sample_3.0.las",
         "LAS 3.0 with data sections beyond one ~A is not supported (line 32: \"~Log_Parameter\")"},
        {"las-js/E3.las", "LAS 3.0 with data sections beyond one ~A is not supported (line 236: \"~Curve\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CorpusLas las = Read(c.file);
        EXPECT_FALSE(las.file.ok);
        EXPECT_EQ(las.file.error, c.error);
    }
}

// Every copied file, read in full: nothing may crash or leave the arrays out of step.
TEST(LasCorpus, EveryFileReadsCleanlyOrIsRefused)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(wells_test::CorpusFile(""))) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        // Made relative to the same root that CorpusFile joins again inside Read.
        const std::string relative = std::filesystem::relative(entry.path(), wells_test::CorpusFile("")).string();
        const CorpusLas las = Read(relative);
        // A refusal counts as a good outcome here; the column checks apply to accepted files only.
        if (!las.file.ok)
            continue;
        // The index has no column of its own, so 8 names go with 7 columns. A header without
        // curves has 0 names and 0 columns, and the max with 1 makes 0 + 1 = 1 hold there too.
        ASSERT_EQ(las.data.curves.size() + 1, std::max<std::size_t>(las.Names().size(), 1));
        for (const auto& curve : las.data.curves)
            EXPECT_EQ(curve.size(), las.Depths().size());
    }
}

} // namespace

namespace {

std::vector<std::string> Described(const std::vector<ProjectWarning>& warnings)
{
    std::vector<std::string> lines;
    for (const ProjectWarning& w : warnings)
        lines.push_back(w.file + ":" + (w.line ? std::to_string(*w.line) : "") + ": " + w.message);
    return lines;
}

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, and a NaN equals a NaN of the
// same bits.
std::vector<std::uint64_t> BitsOf(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

// Every copied file, parsed for one curve: that curve and the depths as the whole parse gives
// them, the other curves empty, and the same warnings and rows' ends.
TEST(LasCorpus, AParseForOneCurveGivesItAsTheWholeParseAndTheSameWarnings)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(wells_test::CorpusFile(""))) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), wells_test::CorpusFile("")).string();
        std::vector<ProjectWarning> headerWarnings;
        const LasFileHeader file = ReadLasFile(entry.path(), relative, headerWarnings);
        // A file with only an index has no curve to ask for. Skipping it also keeps last at 1 or
        // more below.
        if (!file.ok || file.header.curves.size() < 2)
            continue;
        SCOPED_TRACE(relative);
        std::vector<ProjectWarning> wholeWarnings;
        std::vector<std::uint32_t> wholeEnds;
        const LasData whole = ParseLasData(file.text, file.header, relative, wholeWarnings, nullptr, &wholeEnds);
        const std::size_t last = file.header.curves.size() - 1;
        // The first and the last curve after the index; with just two header entries both are
        // curve 1. The braces around 1 give the list a single type.
        for (const std::size_t wanted : {std::size_t{1}, last}) {
            // One flag per header entry, the index included. Its flag stays false, yet the depths
            // are expected in full.
            std::vector<bool> kept(file.header.curves.size(), false);
            kept[wanted] = true;
            std::vector<ProjectWarning> warnings;
            // New for each parse, so each comparison sees that parse's row ends alone.
            std::vector<std::uint32_t> ends;
            const LasData one = ParseLasData(file.text, file.header, relative, warnings, nullptr, &ends, &kept);
            EXPECT_EQ(BitsOf(*one.depths), BitsOf(*whole.depths));
            // Curves not asked for stay in place as empty columns, so c - 1 means the same curve
            // in both results.
            ASSERT_EQ(one.curves.size(), whole.curves.size());
            for (std::size_t c = 1; c <= last; ++c)
                EXPECT_EQ(BitsOf(one.curves[c - 1]), c == wanted ? BitsOf(whole.curves[c - 1]) : BitsOf({})) << c;
            // A bad value in a curve that is not kept must still be reported, so what the user is
            // told doesn't depend on which curve was asked for.
            EXPECT_EQ(Described(warnings), Described(wholeWarnings));
            EXPECT_EQ(ends, wholeEnds);
        }
    }
}

} // namespace
