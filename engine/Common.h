#pragma once
// Small numeric and text helpers shared by the tables, the charts and the map.
#include <string>

class CCommon {
public:
    // x rounded to d decimals, halves away from zero. Only the fraction is scaled, so a
    // negative d gives the integer part (Round(37.8, -1) is 37). Values of any magnitude
    // are handled; infinities and NaN come back as they are.
    static double Round(double x, int d);

    // name, with ext appended unless name already ends in ext (ignoring ASCII case);
    // a dot is put in front of an ext that lacks one.
    static std::string GetFileNameInsureExt(std::string name, std::string ext);
};

// base^|exponent| by repeated squaring; the reciprocal for a negative exponent.
double PowerBySquaring(double base, int exponent);

// The text shown for a value with d decimals: "0" for what rounds to below 10^-d in
// magnitude; values with |x|^d above 2^30 - 1 are shown unrounded.
std::string FormatValue(double x, int d);
