#pragma once
// Which mnemonics serve a curve type: GR is GR in one file, GRC or GRA + GRM1 in another.
// The project's curve_aliases.csv (type,alias) when it has one, else a built-in table.
// The members of one row group serve each other: a type chosen by an alias's name is
// served by the type's name and the other aliases.
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CsvRow;
struct ProjectWarning;

class CurveAliasTable {
public:
    // GR, SP, AC, RHOB, NPHI, CAL and their common mnemonics.
    static CurveAliasTable BuiltIn();

    // False when the alias serves a type already (it is then left out).
    bool Add(std::string_view type, std::string_view alias);
    // The type an alias serves; empty for none (ignoring ASCII case).
    std::string TypeOf(std::string_view alias) const;
    // The names that serve the type besides its own, in the table's order; empty for a
    // name in no group.
    std::vector<std::string> AliasesOf(std::string_view type) const;

    struct Group {
        std::string type;
        std::vector<std::string> aliases;
    };
    const std::vector<Group>& Groups() const { return groups_; }

private:
    std::vector<Group> groups_;
};

// curve_aliases.csv read into a table; problems go to warnings. False when the table has
// no usable header: the caller keeps the built-in one.
bool ReadCurveAliasTable(const std::vector<CsvRow>& rows, const std::string& file, CurveAliasTable& table,
                         std::vector<ProjectWarning>& warnings);

} // namespace host
