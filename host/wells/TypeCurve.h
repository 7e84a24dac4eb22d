#pragma once
// The curve of a type in one well's log: the curve of that exact name when the log has
// one, else its aliases. One present serves; several that do not overlap in depth are
// spliced into one (each row from the only one that has a value there); of several that
// overlap the first in alias order serves, and the others are named as not used.
#include "host/wells/CurveAliases.h"
#include "host/wells/WellData.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

class TypeCurve {
public:
    // False when the log holds no curve of the type or its data cannot be read.
    bool Find(CWellLog& log, std::string_view type, const CurveAliasTable& aliases);

    const double* Depths() const { return depths_; }
    const double* Values() const { return spliced_.empty() ? values_ : spliced_.data(); }
    int Count() const { return count_; }
    // The curves used, in depth order for a splice ("GRA+GRM1").
    std::string SourceNames() const;
    const std::vector<CWellLogColumn*>& Sources() const { return sources_; }
    // Aliases present that overlap the one used, left out.
    const std::vector<std::string>& Unused() const { return unused_; }
    const std::string& Unit() const { return unit_; }

private:
    // The column's samples and unit as the curve's.
    void Take(const CWellLogColumn& column);

    std::vector<CWellLogColumn*> sources_;
    std::vector<std::string> unused_;
    std::vector<double> spliced_;
    const double* depths_ = nullptr;
    const double* values_ = nullptr;
    int count_ = 0;
    std::string unit_;
};

// Header only: the log's curves that could serve the type, exact name first.
std::vector<std::string> TypeCurveCandidates(const CWellLog& log, std::string_view type,
                                             const CurveAliasTable& aliases);

} // namespace host
