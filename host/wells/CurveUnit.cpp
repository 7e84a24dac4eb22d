/*
 * Finds the factor between two curve units from a fixed table that gives each unit name a quantity
 * and a scale. Names are trimmed and matched without regard to case. Two units convert when they
 * measure the same quantity, and the factor is the ratio of their scales.
 */
#include "host/wells/CurveUnit.h"

#include "host/TextCompare.h"
#include "host/TextConvert.h"

#include <array>

namespace host {

namespace {

enum class Quantity { Gamma, Slowness, Density, Potential, Resistivity, Fraction, Length, Conductivity };

struct KnownUnit {
    std::string_view name;
    Quantity quantity;
    double scale; // in the quantity's base unit
};

// A foot is 0.3048 m, so a slowness per foot is about 3.2808 times as large per metre: 100 US/FT
// is about 328.08 US/M.
constexpr double kPerFoot = 1.0 / 0.3048;

// The array size must match the number of entries. If it were larger, the remainder would have
// empty names, which a blank unit would match in Find.
constexpr std::array<KnownUnit, 39> kUnits = {{
    {"API", Quantity::Gamma, 1.0},          {"GAPI", Quantity::Gamma, 1.0},
    {"GAPI UNITS", Quantity::Gamma, 1.0},   {"API UNITS", Quantity::Gamma, 1.0},
    {"US/M", Quantity::Slowness, 1.0},      {"USEC/M", Quantity::Slowness, 1.0},
    {"US/F", Quantity::Slowness, kPerFoot}, {"US/FT", Quantity::Slowness, kPerFoot},
    {"USEC/FT", Quantity::Slowness, kPerFoot}, {"USEC/F", Quantity::Slowness, kPerFoot},
    {"US/FOOT", Quantity::Slowness, kPerFoot},
    {"KG/M3", Quantity::Density, 1.0},      {"K/M3", Quantity::Density, 1.0},
    {"G/CC", Quantity::Density, 1000.0},
    {"G/CM3", Quantity::Density, 1000.0},   {"GM/CC", Quantity::Density, 1000.0},
    {"G/C3", Quantity::Density, 1000.0},    {"GR/CC", Quantity::Density, 1000.0},
    {"G/CM^3", Quantity::Density, 1000.0},
    {"MV", Quantity::Potential, 1.0},       {"V", Quantity::Potential, 1000.0},
    {"OHMM", Quantity::Resistivity, 1.0},   {"OHM.M", Quantity::Resistivity, 1.0},
    {"OHM-M", Quantity::Resistivity, 1.0},  {"OHM M", Quantity::Resistivity, 1.0},
    {"V/V", Quantity::Fraction, 1.0},       {"FRAC", Quantity::Fraction, 1.0},
    {"DEC", Quantity::Fraction, 1.0},       {"M3/M3", Quantity::Fraction, 1.0},
    {"PU", Quantity::Fraction, 0.01},       {"%", Quantity::Fraction, 0.01},
    {"M", Quantity::Length, 1.0},           {"MM", Quantity::Length, 0.001},
    {"CM", Quantity::Length, 0.01},         {"IN", Quantity::Length, 0.0254},
    {"INCH", Quantity::Length, 0.0254},     {"MMHO/M", Quantity::Conductivity, 1.0},
    {"MS/M", Quantity::Conductivity, 1.0},  {"S/M", Quantity::Conductivity, 1000.0},
}};

const KnownUnit* Find(std::string_view unit)
{
    for (const KnownUnit& known : kUnits)
        if (EqualsIgnoreCase(unit, known.name))
            return &known;
    return nullptr;
}

} // namespace

std::optional<double> CurveUnitFactor(std::string_view from, std::string_view to)
{
    from = TrimWhitespace(from);
    to = TrimWhitespace(to);
    // Tested before the lookup, so two blank units, or the same unit missing from the table, still
    // give 1.
    if (EqualsIgnoreCase(from, to))
        return 1.0;
    const KnownUnit* a = Find(from);
    const KnownUnit* b = Find(to);
    // Equal scales are not enough: M and US/M both have 1.0 but measure different quantities.
    if (a == nullptr || b == nullptr || a->quantity != b->quantity)
        return std::nullopt;
    // Multiplying a value in from by the result gives it in to: G/CC to KG/M3 is 1000 / 1, so 2.65
    // becomes 2650.
    return a->scale == b->scale ? 1.0 : a->scale / b->scale;
}

bool IsKnownCurveUnit(std::string_view unit)
{
    return Find(TrimWhitespace(unit)) != nullptr;
}

} // namespace host
