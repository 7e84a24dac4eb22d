#pragma once
// The chart of a key-well analysis saved as a PNG or BMP file: the picture the method's
// dialog shows, at the size its picture area opens with, before or after correction.
#include <string>

namespace CurveStandardSpace {
class FieldStandardization;
}

namespace pycurvestd {

struct ChartChoice {
    bool bars = false;  // a bar chart instead of the polyline
    bool after = false; // each corrected well's result histogram over the key wells' pooled one
};

// False with the reason when the file was not written; a build without Qt writes none.
bool SaveHistogramChart(CurveStandardSpace::FieldStandardization& run, const ChartChoice& choice,
                        const std::string& path, std::string& error);

} // namespace pycurvestd
