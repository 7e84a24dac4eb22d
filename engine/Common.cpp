/*
 * Rounds and formats numbers on top of one integer power routine, and completes file names.
 * FormatValue calls Round, and both take their powers of ten from PowerBySquaring.
 */
#include "engine/Common.h"

#include <cmath>

#include "host/TextCompare.h"
#include "host/TextConvert.h"

using namespace host;

namespace {

constexpr double kFormatLimit = 1073741823.0; // 2^30 - 1

} // namespace

double PowerBySquaring(double base, int exponent)
{
    // Negating as unsigned keeps the lowest int well defined, since no int holds its positive
    // counterpart.
    unsigned n = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    double result = 1.0;
    while (n != 0) {
        if (n & 1u)
            result *= base;
        n >>= 1;
        if (n != 0)
            base *= base;
    }
    return exponent < 0 ? 1.0 / result : result;
}

double CCommon::Round(double x, int d)
{
    if (!std::isfinite(x))
        return x;
    const double p = PowerBySquaring(10.0, d);
    if (!std::isfinite(p))
        return x; // more decimals than a double holds
    // Truncation in double arithmetic: the same as a 32-bit truncation wherever that is
    // defined, and still exact for |x| of 2^31 and more.
    const double e = std::trunc(x);
    const double h = x > 0 ? 0.5 : -0.5;
    // Round(1.999, 2) has e = 1 and k = trunc(99.9 + 0.5) = 100, so the carry into the integer
    // part gives 1 + 100/100 = 2.
    const double k = std::trunc((x - e) * p + h);
    if (k == 0.0 || p == 0.0)
        return e;
    return e + k / p;
}

std::string CCommon::GetFileNameInsureExt(std::string name, std::string ext)
{
    // An empty ext matches every name here, so the name comes back unchanged.
    if (name.size() >= ext.size() && EqualsIgnoreCase(std::string_view(name).substr(name.size() - ext.size()), ext))
        return name;
    if (!ext.empty() && ext.front() != '.')
        ext.insert(ext.begin(), '.');
    return name + ext;
}

std::string FormatValue(double x, int d)
{
    const double q = PowerBySquaring(x, d);
    if (std::fabs(q) > kFormatLimit)
        return AfxFloatToString(x);
    const double r = CCommon::Round(x, d);
    if (std::fabs(r) < PowerBySquaring(10.0, -d))
        return "0";
    return AfxFloatToString(r);
}
