#pragma once
// The controls under a chart when the dialog is narrower than its template: the chart
// narrows, and the rows of buttons and radios under it wrap onto further lines where the
// narrowed width ends, as words wrap, instead of running past the dialog's edge.
//
// A row is a run of controls whose heights overlap or touch (two stacked radios beside a
// button are one row); an item is a group of a row's controls that overlap in width (the
// stacked radios), moved as one. Items keep their order and the gaps between them; a new
// line starts at the row's left edge, below the last by the row's height and a gap.
#include <cstddef>
#include <utility>
#include <vector>

#include "host/draw/Geometry.h"

namespace host {

class CControlRowFlow {
public:
    // rects: every control's template rectangle; members: the indices of the controls
    // under the chart. lineGap: pixels between a row's lines.
    CControlRowFlow(const std::vector<CRect>& rects, const std::vector<std::size_t>& members, int lineGap);

    struct Placement {
        std::vector<CPoint> offsets;  // per control of rects, (0, 0) for those not in a row
        std::vector<int> extraAbove;  // per control: the height the rows above it added
        std::vector<std::pair<int, int>> rowExtras; // (template top of a row, the height it added)
        int extra = 0;                // the height all rows added

        // The height the rows that start above y added: a frame around them grows by it.
        int ExtraAbove(int y) const;
    };
    // The offsets when the rows' right edge moves by dx (<= 0).
    Placement Place(int dx) const;

private:
    struct Item {
        int left = 0;
        int right = 0;
        std::vector<std::size_t> members;
    };
    struct Row {
        int top = 0;
        int bottom = 0;
        std::vector<Item> items; // left to right
    };

    std::vector<Row> rows_; // top to bottom
    std::size_t count_ = 0;
    int left_ = 0;
    int right_ = 0;
    int lineGap_ = 0;
};

} // namespace host
