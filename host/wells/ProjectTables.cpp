/*
 * Converts between the rows of the project's CSV tables and the store. The readers find their
 * columns by header name, then go row by row; a row they cannot use is skipped with a warning that
 * carries its line, and the rest is still read. Wells have to be in the store before the tops are
 * read, because each pick is attached to a well found by name, and the strata come before the tops
 * when strataListed is set. The Format functions build the same columns back from the store.
 * CsvTypeListStorage saves the curve types and remembers the file's identity to notice a change
 * made elsewhere.
 */
#include "host/wells/ProjectTables.h"

#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/FileAccess.h"
#include "host/wells/LasParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace host {

namespace {

// The fields of one table row by column, empty where the row is short or the column absent.
class RowReader {
public:
    // Keeps a reference, so the row must outlive the reader.
    explicit RowReader(const CsvRow& row) : row_(row) {}
    std::string_view Field(int column) const
    {
        // An absent optional column thus reads like an empty cell, and callers need no separate
        // case for it.
        if (column < 0 || static_cast<std::size_t>(column) >= row_.fields.size())
            return {};
        return TrimWhitespace(row_.fields[static_cast<std::size_t>(column)]);
    }

private:
    const CsvRow& row_;
};

// Holds references to the file name and the store, so both must outlive it. Add takes the line
// recorded in the CsvRow rather than the index of the row.
class TableWarnings {
public:
    TableWarnings(const std::string& file, CWellDataManager& store) : file_(file), store_(store) {}
    void Add(long line, std::string message) { store_.Warnings().push_back({file_, line, std::move(message)}); }
    void AddForFile(std::string message) { store_.Warnings().push_back({file_, std::nullopt, std::move(message)}); }

private:
    const std::string& file_;
    CWellDataManager& store_;
};

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// A coordinate, top or thickness: empty is missing; anything else must be a usable number.
std::optional<double> ReadMeasure(std::string_view text, bool& bad)
{
    // An empty result has two meanings that only this flag tells apart: false means nothing was
    // given, true means the text was unusable and deserves a warning.
    bad = false;
    if (text.empty())
        return std::nullopt;
    const auto value = TryParseDouble(text);
    // A number equal to the missing marker is refused as well, because once stored it could not be
    // told from an absent value.
    if (!value || !std::isfinite(*value) || IsMissingValue(*value)) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

// The stratum names each pick table holds, kept as the table grows.
class PickNames {
public:
    // False when the table has a pick of that name already.
    bool Insert(const CWellStratum& table, const std::string& name)
    {
        // The set for a table is filled from its existing picks the first time the table is seen.
        // After that only names passed through Insert are known, so a pick added by another route
        // would go unnoticed. The key is the table's address, which must stay the same while the
        // object is in use.
        auto [names, first] = names_.try_emplace(&table);
        if (first)
            for (int i = 0; i < table.GetCount(); ++i)
                names->second.insert(table.GetDataByIndex(i)->Name);
        return names->second.insert(name).second;
    }

private:
    std::unordered_map<const CWellStratum*, std::unordered_set<std::string>> names_;
};

// The counterpart of ReadMeasure: a missing value becomes an empty cell, which reads back as
// missing without a warning.
std::string NumberOrEmpty(double value)
{
    return IsMissingValue(value) ? std::string() : AfxFloatToString(value);
}

} // namespace

// Only a table without rows or without a "well" column fails. A header alone succeeds and adds no
// wells, and faulty rows or coordinates cost a warning at most.
bool ReadWellTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store,
                   std::string& error)
{
    if (rows.empty()) {
        error = MessageText(MessageId::WellsCsvEmpty);
        return false;
    }
    const CsvRow& header = rows.front();
    const int wellColumn = FindCsvColumn(header, "well");
    if (wellColumn < 0) {
        error = MessageText(MessageId::WellsCsvNoWellColumn);
        return false;
    }
    const int xColumn = FindCsvColumn(header, "x");
    const int yColumn = FindCsvColumn(header, "y");
    TableWarnings warnings(file, store);
    // Told once at the header. With both columns absent the rows stay quiet, since both fields
    // read as empty; with only one absent, a row that fills the other still gets the
    // one-coordinate warning.
    if (xColumn < 0 || yColumn < 0)
        warnings.Add(header.line, MessageText(MessageId::WellsCsvNoPositions));

    for (std::size_t r = 1; r < rows.size(); ++r) {
        const RowReader row(rows[r]);
        const long line = rows[r].line;
        const std::string name(row.Field(wellColumn));
        if (name.empty()) {
            warnings.Add(line, MessageText(MessageId::WellsCsvNoName));
            continue;
        }
        // The first row of a name wins. Wells that were in the store before this call count as
        // well.
        if (store.GetWellPosition()->GetData(name) != nullptr) {
            warnings.Add(line, MessageText(MessageId::WellsCsvListedAgain, {Quoted(name)}));
            continue;
        }
        bool badX = false;
        bool badY = false;
        const auto x = ReadMeasure(row.Field(xColumn), badX);
        const auto y = ReadMeasure(row.Field(yColumn), badY);
        // One warning per row at most: if both coordinates are bad, only x is quoted.
        if (badX || badY)
            warnings.Add(line, MessageText(MessageId::WellsCsvBadCoordinate,
                                           {Quoted(name), Quoted(badX ? row.Field(xColumn) : row.Field(yColumn))}));
        else if (x.has_value() != y.has_value())
            warnings.Add(line, MessageText(MessageId::WellsCsvOneCoordinate, {Quoted(name)}));
        // A position is taken whole or not at all. With x = 100 and y = abc, y is reported, the
        // valid 100 is dropped too, and the well is added with both coordinates missing.
        const bool positioned = x && y;
        store.AddWell(name, positioned ? *x : kMissingValue, positioned ? *y : kMissingValue);
    }
    return true;
}

// Nothing here is fatal: an empty table is passed over silently and one without its two columns
// gets a single warning. Repeated names are not checked here but handed to AddStratumName each
// time.
void ReadStrataTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store)
{
    TableWarnings warnings(file, store);
    if (rows.empty())
        return;
    const int gradeColumn = FindCsvColumn(rows.front(), "grade");
    const int stratumColumn = FindCsvColumn(rows.front(), "stratum");
    if (gradeColumn < 0 || stratumColumn < 0) {
        warnings.Add(rows.front().line, MessageText(MessageId::StrataCsvNoColumns));
        return;
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const RowReader row(rows[r]);
        // The grade is judged before the name, so a row with both faulty is reported for its grade
        // only.
        const auto grade = ParseStratumGrade(row.Field(gradeColumn));
        const std::string stratum(row.Field(stratumColumn));
        if (!grade)
            warnings.Add(rows[r].line, MessageText(MessageId::TableBadGrade, {Quoted(row.Field(gradeColumn))}));
        else if (stratum.empty())
            warnings.Add(rows[r].line, MessageText(MessageId::StrataCsvNoName));
        else
            store.AddStratumName(*grade, stratum);
    }
}

// Requires the wells to be in the store already. The well, grade and stratum columns are required;
// without top or thickness the picks are still added, with those values missing.
void ReadTopsTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store,
                   bool strataListed)
{
    TableWarnings warnings(file, store);
    if (rows.empty())
        return;
    const CsvRow& header = rows.front();
    const int wellColumn = FindCsvColumn(header, "well");
    const int gradeColumn = FindCsvColumn(header, "grade");
    const int stratumColumn = FindCsvColumn(header, "stratum");
    const int topColumn = FindCsvColumn(header, "top");
    const int thickColumn = FindCsvColumn(header, "thickness");
    if (wellColumn < 0 || gradeColumn < 0 || stratumColumn < 0) {
        warnings.Add(header.line, MessageText(MessageId::TopsCsvNoColumns));
        return;
    }
    // Holds the names already reported, so a well with twenty picks that is not in the store gives
    // one warning, at its first row, and the other nineteen rows are skipped quietly.
    std::set<std::string> unknownWells;
    // Hashed, so that a table of many thousand strata or picks reads in linear time.
    std::array<std::unordered_set<std::string>, kStratumGradeCount> listed; // the strata of each grade so far
    // Seeded from the store as it stands before the first pick, because the loop below adds strata
    // itself. Without strataListed the sets stay empty and are not consulted.
    if (strataListed)
        for (int g = 0; g < kStratumGradeCount; ++g)
            for (int i = 0; i < store.GetStratumCount(g); ++i)
                listed[static_cast<std::size_t>(g)].insert(store.GetStratumName(g, i));
    PickNames picked;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const RowReader row(rows[r]);
        const long line = rows[r].line;
        const std::string wellName(row.Field(wellColumn));
        WELLPOSITION* well = store.GetWellPosition()->GetData(wellName);
        if (well == nullptr) {
            if (unknownWells.insert(wellName).second)
                warnings.Add(line, MessageText(MessageId::TopsCsvUnknownWell, {Quoted(wellName)}));
            continue;
        }
        const auto grade = ParseStratumGrade(row.Field(gradeColumn));
        if (!grade) {
            warnings.Add(line, MessageText(MessageId::TableBadGrade, {Quoted(row.Field(gradeColumn))}));
            continue;
        }
        WELLSTRATUM pick;
        pick.Name = std::string(row.Field(stratumColumn));
        if (pick.Name.empty()) {
            warnings.Add(line, MessageText(MessageId::TopsCsvNoStratum));
            continue;
        }
        CWellStratum* table = well->GetStratumTable(*grade);
        // The name is recorded before the measures are read, so the first row of a pick wins even
        // if its top is unusable. If that row has top abc and a later one 1200, the later one is
        // refused and the top stays missing.
        if (!picked.Insert(*table, pick.Name)) {
            warnings.Add(line, MessageText(MessageId::TopsCsvPickAgain, {Quoted(wellName), Quoted(pick.Name)}));
            continue;
        }
        bool badTop = false;
        bool badThick = false;
        // An unusable or empty measure does not cost the pick: it is kept with that value missing.
        pick.Depth = ReadMeasure(row.Field(topColumn), badTop).value_or(kMissingValue);
        pick.Thick = ReadMeasure(row.Field(thickColumn), badThick).value_or(kMissingValue);
        // When both are bad only the top is reported.
        if (badTop || badThick)
            warnings.Add(line, badTop ? MessageText(MessageId::TopsCsvBadTop, {Quoted(row.Field(topColumn))})
                                : MessageText(MessageId::TopsCsvBadThickness, {Quoted(row.Field(thickColumn))}));
        // A layer has no bottom above its top: only this pick loses its window.
        if (!badThick && !IsMissingValue(pick.Thick) && pick.Thick < 0.0) {
            // Reached only for a real number below zero. A thickness of -5 is reported and stored
            // as missing while the top is kept; a thickness of 0 passes unchanged.
            warnings.Add(line, MessageText(MessageId::TopsCsvNegativeThickness, {Quoted(row.Field(thickColumn))}));
            pick.Thick = kMissingValue;
        }
        // Told once per stratum: it is listed from then on.
        if (strataListed && listed[static_cast<std::size_t>(*grade)].insert(pick.Name).second)
            warnings.Add(line, MessageText(MessageId::TopsCsvStratumNotListed, {Quoted(pick.Name)}));
        // Has to come before the pick is moved into the table, as its name may be gone afterwards.
        // It runs for every accepted pick, so strata found only here still enter the store.
        store.AddStratumName(*grade, pick.Name);
        table->Add(std::move(pick));
    }
}

// The result tells only whether there was a "name" column. A table whose rows are all skipped
// still returns true, having added no types.
bool ReadCurveTypeTable(const std::vector<CsvRow>& rows, const std::string& file, CWellDataManager& store)
{
    TableWarnings warnings(file, store);
    // A table without rows takes the same path as one without the column. The warning then names
    // no line, as there may be none to point at.
    const int nameColumn = rows.empty() ? -1 : FindCsvColumn(rows.front(), "name");
    if (nameColumn < 0) {
        warnings.AddForFile(MessageText(MessageId::CurveTypesCsvNoName));
        return false;
    }
    const CsvRow& header = rows.front();
    // These columns are optional; absent ones give empty texts.
    const std::array<int, 3> textColumns = {FindCsvColumn(header, "f1"), FindCsvColumn(header, "f2"),
                                            FindCsvColumn(header, "f3")};
    const int flagColumn = FindCsvColumn(header, "flag");
    CWellLogTypeManager* types = store.GetWellLogTypeManager();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const RowReader row(rows[r]);
        const std::string name(row.Field(nameColumn));
        if (name.empty()) {
            warnings.Add(rows[r].line, MessageText(MessageId::CurveTypesCsvNoName2));
            continue;
        }
        // The first row of a name wins, also against types the store held before this call.
        if (types->Find(name) != nullptr) {
            warnings.Add(rows[r].line, MessageText(MessageId::CurveTypesCsvListedAgain, {Quoted(name)}));
            continue;
        }
        // FormatCurveTypeTable applies the same test, so what one side refuses the other does not
        // write.
        if (!CanBeLasCurveName(name)) {
            warnings.Add(rows[r].line, MessageText(MessageId::CurveTypesCsvNotLasName, {Quoted(name)}));
            continue;
        }
        // The value for an absent column or an empty cell, and also what remains after the warning
        // when the text is not an integer.
        int flag = 1;
        if (const std::string_view text = row.Field(flagColumn); !text.empty()) {
            if (const auto number = TryParseInt(text))
                flag = *number;
            else
                warnings.Add(rows[r].line, MessageText(MessageId::CurveTypesCsvBadFlag, {Quoted(text)}));
        }
        types->AddType(name, std::string(row.Field(textColumns[0])), std::string(row.Field(textColumns[1])),
                       std::string(row.Field(textColumns[2])), flag);
    }
    return true;
}

// Writes the wells in the store's order. One without a position gets empty x and y cells, which
// ReadWellTable accepts without a warning.
std::string FormatWellTable(const CWellDataManager& store)
{
    std::vector<std::vector<std::string>> rows = {{"well", "x", "y"}};
    const CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        const WELLPOSITION* well = wells->GetData(wells->GetName(i));
        rows.push_back({well->GetName(), NumberOrEmpty(well->GetX(0.0)), NumberOrEmpty(well->GetY(0.0))});
    }
    return FormatCsv(rows);
}

// Rows are ordered by well, then grade, then the order of the picks in their table. A well without
// picks leaves no row.
std::string FormatTopsTable(const CWellDataManager& store)
{
    std::vector<std::vector<std::string>> rows = {{"well", "grade", "stratum", "top", "thickness"}};
    const CWellPosition* wells = store.GetWellPosition();
    for (int i = 0; i < wells->GetCount(); ++i) {
        const WELLPOSITION* well = wells->GetData(wells->GetName(i));
        for (int grade = 0; grade < kStratumGradeCount; ++grade) {
            const CWellStratum* picks = well->GetStratumTable(grade);
            for (int p = 0; p < picks->GetCount(); ++p) {
                const WELLSTRATUM* pick = picks->GetDataByIndex(p);
                // Grades count from 0 in the store and from 1 in the file, so index 0 is written
                // as 1.
                rows.push_back({well->GetName(), std::to_string(grade + 1), pick->Name, NumberOrEmpty(pick->Depth),
                                NumberOrEmpty(pick->Thick)});
            }
        }
    }
    return FormatCsv(rows);
}

// Keeps the store's order within each grade, so that reading the file back adds the names in that
// same sequence.
std::string FormatStrataTable(const CWellDataManager& store)
{
    std::vector<std::vector<std::string>> rows = {{"grade", "stratum"}};
    for (int grade = 0; grade < kStratumGradeCount; ++grade)
        for (int i = 0; i < store.GetStratumCount(grade); ++i)
            rows.push_back({std::to_string(grade + 1), store.GetStratumName(grade, i)});
    return FormatCsv(rows);
}

std::string FormatCurveTypeTable(const std::vector<CurveTypeEntry>& types)
{
    std::vector<std::vector<std::string>> rows = {{"name", "f1", "f2", "f3", "flag"}};
    // Only what the reader takes without a warning: one row per name, compared as the store compares them.
    std::vector<std::string_view> written;
    // The first entry of a name is written and later ones that differ only in case are left out:
    // of GR and gr, in that order, only GR appears. Entries are dropped without any message.
    for (const auto& type : types) {
        const bool again = std::any_of(written.begin(), written.end(),
                                       [&](std::string_view seen) { return EqualsIgnoreCase(seen, type.name); });
        if (again || !CanBeLasCurveName(type.name))
            continue;
        // Views into the caller's list, which stays unchanged during the loop. Only names actually
        // written are added.
        written.push_back(type.name);
        rows.push_back({type.name, type.f1, type.f2, type.f3, std::to_string(type.flag)});
    }
    return FormatCsv(rows);
}

// The identity is taken from the member file_, since the parameter has been moved from by then.
// This relies on file_ being declared before identity_. Changes are counted from the moment of
// construction.
CsvTypeListStorage::CsvTypeListStorage(std::filesystem::path file, TextEncoding encoding)
    : file_(std::move(file)), encoding_(encoding), identity_(IdentityOf(file_))
{
}

bool CsvTypeListStorage::ChangedOnDisk() const
{
    // Having no file is a state of its own: a file that appears or vanishes counts as changed,
    // while one that was absent and still is does not.
    return IdentityOf(file_) != identity_;
}

// Does not ask ChangedOnDisk itself; a caller that must not overwrite another program's edits has
// to ask first.
bool CsvTypeListStorage::Save(const std::vector<CurveTypeEntry>& types, std::string& error)
{
    // The write works on a copy, so a failure leaves the remembered encoding and identity as they
    // were.
    TextEncoding encoding = encoding_;
    std::string reason;
    if (!WriteTextFile(file_, FormatCurveTypeTable(types), encoding, reason)) {
        error = file_.string() + ": " + reason;
        return false;
    }
    encoding_ = encoding;
    // Taken anew after the write, or our own save would look like a change by another program.
    identity_ = IdentityOf(file_);
    return true;
}

} // namespace host
