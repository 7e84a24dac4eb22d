/*
 * Gathers one well's curve of a type from the columns that may hold it, splicing several when
 * their depths stay apart. Find fetches the columns, has RangeOf measure where each holds values,
 * and leaves pointers and names for the accessors. TypeCurveCandidates answers from the header and
 * loads no samples. The depths, and the values unless spliced, stay in the log's columns, so a
 * TypeCurve is good only while those keep their samples.
 */
#include "host/wells/TypeCurve.h"

#include "host/TextCompare.h"

#include <algorithm>

namespace host {

namespace {

const CWellLogColumn* ColumnNamed(const CWellLog& log, std::string_view name)
{
    // Going by index never starts a load, so this works on a log whose file has not been read.
    for (int i = 0; i < log.GetColumnCount(); ++i)
        if (EqualsIgnoreCase(log.GetColumnByIndex(i)->GetName(), name))
            return log.GetColumnByIndex(i);
    return nullptr;
}

struct PresentRange {
    CWellLogColumn* column = nullptr;
    double top = 0.0;
    double bottom = 0.0;
    bool any = false;
};

PresentRange RangeOf(CWellLogColumn* column)
{
    PresentRange range{column};
    const double* depths = column->GetDepthBuf();
    const double* values = column->GetDataBuf();
    for (int i = 0; depths != nullptr && values != nullptr && i < column->GetCount(); ++i) {
        if (IsMissingValue(values[i]) || IsMissingValue(depths[i]))
            continue;
        // Smallest and largest instead of first and last, so the depths may run either way.
        const double d = depths[i];
        range.top = range.any ? std::min(range.top, d) : d;
        range.bottom = range.any ? std::max(range.bottom, d) : d;
        range.any = true;
    }
    return range;
}

} // namespace

std::vector<std::string> TypeCurveCandidates(const CWellLog& log, std::string_view type, const CurveAliasTable& aliases)
{
    if (const CWellLogColumn* exact = ColumnNamed(log, type))
        return {exact->GetName()};
    std::vector<std::string> names;
    for (const std::string& alias : aliases.AliasesOf(type))
        if (const CWellLogColumn* column = ColumnNamed(log, alias))
            names.push_back(column->GetName());
    return names;
}

bool TypeCurve::Find(CWellLog& log, std::string_view type, const CurveAliasTable& aliases)
{
    *this = {};
    // Every column first: a load that brings back a curve let go renews the others' buffers.
    if (CWellLogColumn* exact = log.GetColumn(type)) {
        sources_.push_back(exact);
    } else {
        for (const std::string& alias : aliases.AliasesOf(type))
            if (CWellLogColumn* column = log.GetColumn(alias))
                sources_.push_back(column);
    }
    if (sources_.empty())
        return false;
    for (CWellLogColumn* column : sources_)
        if (column->GetDataBuf() == nullptr || column->GetDepthBuf() == nullptr)
            return false;

    if (sources_.size() == 1) {
        Take(*sources_.front());
        return true;
    }
    std::vector<PresentRange> present;
    for (CWellLogColumn* column : sources_)
        if (PresentRange range = RangeOf(column); range.any)
            present.push_back(range);
    // With no value anywhere the first source still serves, as a curve of missing values.
    CWellLogColumn* first = present.empty() ? sources_.front() : present.front().column;
    Take(*first);
    if (present.size() <= 1) {
        sources_ = {first};
        return true;
    }
    // A sorted copy, since present must keep the alias order for the names listed as unused.
    std::vector<PresentRange> byDepth = present;
    std::sort(byDepth.begin(), byDepth.end(), [](const PresentRange& a, const PresentRange& b) { return a.top < b.top; });
    bool apart = true;
    // Touching counts as overlap: 100 to 200 followed by 200 to 300 share a depth, so the strict
    // comparison fails.
    for (std::size_t k = 1; k < byDepth.size(); ++k)
        apart = apart && byDepth[k - 1].bottom < byDepth[k].top && byDepth[k].column->GetCount() == count_ &&
                byDepth[k].column->GetDepthBuf() != nullptr;
    if (!apart) {
        sources_ = {first};
        for (std::size_t k = 1; k < present.size(); ++k)
            unused_.push_back(present[k].column->GetName());
        return true;
    }
    // Apart in depth, so each row has a value in one curve at most.
    spliced_.assign(values_, values_ + count_);
    sources_.clear();
    for (const PresentRange& range : byDepth) {
        sources_.push_back(range.column);
        // Only rows with a value are written; a row missing in every curve keeps the missing mark
        // copied from the first.
        const double* values = range.column->GetDataBuf();
        for (int i = 0; i < count_; ++i)
            if (!IsMissingValue(values[i]))
                spliced_[static_cast<std::size_t>(i)] = values[i];
    }
    return true;
}

void TypeCurve::Take(const CWellLogColumn& column)
{
    // These are the column's own buffers, not copies: adding, replacing or releasing its samples
    // ends their use.
    depths_ = column.GetDepthBuf();
    values_ = column.GetDataBuf();
    count_ = column.GetCount();
    unit_ = column.GetUnit();
}

std::string TypeCurve::SourceNames() const
{
    std::string names;
    for (const CWellLogColumn* column : sources_)
        names += (names.empty() ? "" : "+") + column->GetName();
    return names;
}

} // namespace host
