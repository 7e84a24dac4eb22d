/*
 * Works out where controls go when their rows have to wrap. The constructor groups the template
 * rectangles once, first by height into rows and then by width into items; Place then only reads
 * that grouping, so it can be called repeatedly with different widths. It returns shifts relative
 * to the template and moves no control itself.
 */
#include "host/ui/ControlRowFlow.h"

#include <algorithm>

namespace host {

namespace {

// Groups the indices into runs whose [low, high) spans overlap (or touch, with touching),
// in the order of their low ends.
template <class Low, class High>
std::vector<std::vector<std::size_t>> Runs(std::vector<std::size_t> indices, Low low, High high, bool touching)
{
    std::sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    std::vector<std::vector<std::size_t>> runs;
    int end = 0;
    for (std::size_t i : indices) {
        // The comparison is with the furthest end so far, not the last span's: after [0, 30) and
        // [5, 10), the span [20, 40) still joins because 20 < 30.
        const bool joins = !runs.empty() && (touching ? low(i) <= end : low(i) < end);
        if (!joins) {
            runs.emplace_back();
            end = high(i);
        }
        runs.back().push_back(i);
        end = std::max(end, high(i));
    }
    return runs;
}

} // namespace

CControlRowFlow::CControlRowFlow(const std::vector<CRect>& rects, const std::vector<std::size_t>& members, int lineGap)
    : count_(rects.size()), lineGap_(lineGap)
{
    // Without members there are no rows, and Place gives zero offsets for every control.
    if (members.empty())
        return;
    left_ = rects[members.front()].left;
    right_ = rects[members.front()].right;
    for (std::size_t i : members) {
        left_ = std::min(left_, rects[i].left);
        right_ = std::max(right_, rects[i].right);
    }
    const auto top = [&](std::size_t i) { return rects[i].top; };
    const auto bottom = [&](std::size_t i) { return rects[i].bottom; };
    const auto left = [&](std::size_t i) { return rects[i].left; };
    const auto right = [&](std::size_t i) { return rects[i].right; };
    for (const std::vector<std::size_t>& line : Runs(members, top, bottom, true)) {
        Row row;
        row.top = rects[line.front()].top;
        row.bottom = row.top;
        for (std::size_t i : line)
            row.bottom = std::max(row.bottom, rects[i].bottom);
        // Touching does not count here, unlike for rows: two buttons side by side with no gap
        // remain separate items and can wrap apart.
        for (const std::vector<std::size_t>& group : Runs(line, left, right, false)) {
            Item item{rects[group.front()].left, rects[group.front()].right, group};
            for (std::size_t i : group)
                item.right = std::max(item.right, rects[i].right);
            row.items.push_back(std::move(item));
        }
        rows_.push_back(std::move(row));
    }
}

int CControlRowFlow::Placement::ExtraAbove(int y) const
{
    int added = 0;
    // A row starting exactly at y is not above it: with (100, 25) and (140, 30), y = 140 gives 25.
    for (const auto& [top, height] : rowExtras)
        if (top < y)
            added += height;
    return added;
}

CControlRowFlow::Placement CControlRowFlow::Place(int dx) const
{
    Placement placement;
    placement.offsets.assign(count_, CPoint{0, 0});
    placement.extraAbove.assign(count_, 0);
    // A positive dx counts as 0, so rows never spread beyond their template width.
    const int end = right_ + std::min(dx, 0);
    for (const Row& row : rows_) {
        const int step = row.bottom - row.top + lineGap_;
        int lines = 0;
        int x = 0;
        for (std::size_t k = 0; k < row.items.size(); ++k) {
            const Item& item = row.items[k];
            int placedLeft = k == 0 ? item.left : x + (item.left - row.items[k - 1].right);
            // The first item never wraps, and a wrapped one is not tested again, so an item wider
            // than the space still gets a place. With items 10..60 and 70..120 and dx = -20, the
            // end is 100; the second would reach 120, so it moves to x = 10 on the next line, an
            // offset of -60.
            if (k > 0 && placedLeft + (item.right - item.left) > end) {
                ++lines;
                placedLeft = left_;
            }
            x = placedLeft + (item.right - item.left);
            for (std::size_t i : item.members) {
                placement.offsets[i] = CPoint{placedLeft - item.left, lines * step};
                // Taken before this row's own height is added below; the offset's y likewise
                // covers only the wrapping within the row.
                placement.extraAbove[i] = placement.extra;
            }
        }
        placement.rowExtras.emplace_back(row.top, lines * step);
        placement.extra += lines * step;
    }
    return placement;
}

} // namespace host
