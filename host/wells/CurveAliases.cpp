/*
 * Keeps groups of curve names, each a type with its aliases, and answers lookups by scanning them
 * in order. BuiltIn and ReadCurveAliasTable both fill a table through Add, which lets an alias
 * join one group only. TypeOf and AliasesOf then read the groups.
 */
#include "host/wells/CurveAliases.h"

#include "host/TextCompare.h"
#include "host/wells/Csv.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"

#include <algorithm>

namespace host {

namespace {

struct BuiltInGroup {
    std::string_view type;
    std::initializer_list<std::string_view> aliases;
};

// Corrected and whole-run mnemonics first, so that of two overlapping ones the better is taken.
const BuiltInGroup kBuiltIn[] = {
    {"GR", {"GRC", "GR_EDTC", "GRD", "GRR", "GRS", "GRA", "GRM1", "GRM2", "SGR", "CGR"}},
    {"SP", {"SPC", "SSP"}},
    {"AC", {"DT", "DTC", "DTCO", "DT24", "DELT"}},
    {"RHOB", {"DEN", "ZDEN", "RHOZ", "DENS"}},
    {"NPHI", {"CNL", "NEU", "TNPH", "NPOR", "CN"}},
    {"CAL", {"CALI", "HCAL", "CALX", "CALS"}},
};

} // namespace

CurveAliasTable CurveAliasTable::BuiltIn()
{
    CurveAliasTable table;
    for (const BuiltInGroup& group : kBuiltIn)
        for (std::string_view alias : group.aliases)
            table.Add(group.type, alias);
    return table;
}

bool CurveAliasTable::Add(std::string_view type, std::string_view alias)
{
    if (EqualsIgnoreCase(type, alias))
        return true;
    // The first listing wins: an alias already in a group stays there, and even a repeat of the
    // same pair returns false.
    if (!TypeOf(alias).empty())
        return false;
    auto group = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& g) { return EqualsIgnoreCase(g.type, type); });
    if (group == groups_.end()) {
        // A type listed as another's alias joins that group.
        const std::string owner = TypeOf(type);
        // After GR/GRC, the pair GRC/GRX puts GRX into the GR group. When type is nobody's alias,
        // owner is empty, no named group matches and a new one is appended below.
        group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.type == owner; });
        if (group == groups_.end())
            group = groups_.insert(groups_.end(), Group{std::string(type), {}});
    }
    group->aliases.emplace_back(alias);
    return true;
}

std::string CurveAliasTable::TypeOf(std::string_view alias) const
{
    for (const Group& group : groups_)
        for (const std::string& member : group.aliases)
            if (EqualsIgnoreCase(member, alias))
                return group.type;
    return {};
}

std::vector<std::string> CurveAliasTable::AliasesOf(std::string_view type) const
{
    // The name may be the type or one of its aliases, and is itself left out of the result. With
    // GR holding GRC and GRD, "grc" gives GR, GRD: the type comes first, then the aliases in the
    // order they were added.
    for (const Group& group : groups_) {
        const bool isType = EqualsIgnoreCase(group.type, type);
        const bool isAlias = std::any_of(group.aliases.begin(), group.aliases.end(),
                                         [&](const std::string& a) { return EqualsIgnoreCase(a, type); });
        if (!isType && !isAlias)
            continue;
        std::vector<std::string> names;
        if (!isType)
            names.push_back(group.type);
        for (const std::string& alias : group.aliases)
            if (!EqualsIgnoreCase(alias, type))
                names.push_back(alias);
        return names;
    }
    return {};
}

bool ReadCurveAliasTable(const std::vector<CsvRow>& rows, const std::string& file, CurveAliasTable& table,
                         std::vector<ProjectWarning>& warnings)
{
    // Unlike missing columns, a file without rows returns false with no warning.
    if (rows.empty())
        return false;
    const int typeColumn = FindCsvColumn(rows.front(), "type");
    const int aliasColumn = FindCsvColumn(rows.front(), "alias");
    if (typeColumn < 0 || aliasColumn < 0) {
        warnings.push_back({file, rows.front().line, MessageText(MessageId::CurveAliasesCsvNoColumns)});
        return false;
    }
    // A row may be shorter than the header; its missing cell reads as empty and is reported like a
    // blank one.
    const auto field = [](const CsvRow& row, int column) {
        return static_cast<std::size_t>(column) < row.fields.size()
                   ? std::string(TrimWhitespace(row.fields[static_cast<std::size_t>(column)]))
                   : std::string();
    };
    // Rows go into a fresh table, so aliases are checked against this file alone and nothing of
    // the caller's table is merged in. The caller's table is replaced only at the end and stays
    // untouched when false is returned. A file with just a header succeeds and leaves it empty.
    CurveAliasTable read;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::string type = field(rows[r], typeColumn);
        const std::string alias = field(rows[r], aliasColumn);
        if (type.empty() || alias.empty()) {
            warnings.push_back({file, rows[r].line, MessageText(MessageId::CurveAliasesCsvNoName)});
            continue;
        }
        if (!read.Add(type, alias))
            warnings.push_back({file, rows[r].line,
                                MessageText(MessageId::CurveAliasesCsvListedAgain, {alias, read.TypeOf(alias)})});
    }
    table = std::move(read);
    return true;
}

} // namespace host
