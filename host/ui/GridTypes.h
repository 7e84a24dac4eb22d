#pragma once
// The grid control's cell kinds and notification codes, numbered as the host's grid numbers them.
#include "host/draw/Colour.h"

namespace host {

enum class GridCellKind : int {
    Fixed = 1000,  // text that cannot be edited
    Colour = 11,   // the cell's background colour is its value
    Check = 8,     // text "TRUE" or "FALSE"
    List = 6,      // one of the column's list of strings
    Number = 2,    // a number, or nothing
};

inline constexpr const char* kGridTrue = "TRUE";
inline constexpr const char* kGridFalse = "FALSE";

// Heading format: centred horizontally and vertically, single line.
inline constexpr int kGridHeadingCentred = 37;
inline constexpr int kGridDefaultColumnWidth = 60; // pixels
inline constexpr RgbColour kGridDefaultBkColour = kWhite;

inline constexpr int kGridNotifyEndEdit = -106;
inline constexpr int kGridNotifySelectionChanged = -101;
inline constexpr int kGridNotifyHeaderClick = 16187685; // 0xF70125

// A grid's report to its dialog: the user finished editing a cell, clicked a header cell,
// or moved the selection to another row.
struct CGridNotification {
    int controlId = 0;
    int code = 0;
    int row = 0;
    int column = 0;
    // An end of edit that is one of several a key press made over the selected rows.
    bool ofSelection = false;

    friend bool operator==(const CGridNotification&, const CGridNotification&) = default;
};

} // namespace host
