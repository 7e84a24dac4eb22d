/*
 * Finds how many metres a depth unit stands for, which unit the project works in and which unit a
 * log's depths are in. DepthUnitOf picks the header item that names the unit and gets its factor
 * from MetresPerDepthUnit. ReadProjectDepthUnit does not use that table: it takes just "ft" and
 * "m", so "feet" in the settings draws a warning and is read as metres.
 */
#include "host/wells/DepthUnit.h"

#include "host/TextCompare.h"
#include "host/TextConvert.h"
#include "host/text/Messages.h"
#include "host/wells/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace host {

namespace {

struct NamedLength {
    std::string_view name;
    double metres;
};

// The size must equal the number of rows: a spare entry would have an empty name and 0 metres,
// which a blank unit would match.
constexpr std::array<NamedLength, 17> kLengths = {{
    {"M", 1.0},          {"METER", 1.0},       {"METERS", 1.0},   {"METRE", 1.0},    {"METRES", 1.0},
    {"F", kMetresPerFoot}, {"FT", kMetresPerFoot}, {"FEET", kMetresPerFoot}, {"FOOT", kMetresPerFoot},
    {".1IN", 0.00254},   {"1IN", 0.00254},     {"IN", 0.0254},    {"INCH", 0.0254},  {"CM", 0.01},
    {"MM", 0.001},       {"DM", 0.1},          {"KM", 1000.0},
}};


} // namespace

std::optional<double> MetresPerDepthUnit(std::string_view unit)
{
    unit = TrimWhitespace(unit);
    for (const NamedLength& length : kLengths)
        if (EqualsIgnoreCase(unit, length.name))
            return length.metres;
    return std::nullopt;
}

ProjectDepthUnit ReadProjectDepthUnit(const std::filesystem::path& folder, std::vector<ProjectWarning>& warnings)
{
    ProjectDepthUnit unit;
    const SettingsFile file = ReadSettingsFile(folder);
    // A settings file that is absent or cannot be read gives metres, and its error adds no warning
    // here.
    if (!file.present || !file.error.empty())
        return unit;
    const nlohmann::json& settings = file.value;
    // The key is checked first because operator[] on a const JSON object must not be given a
    // missing key.
    if (!settings.is_object() || !settings.contains("depth_unit"))
        return unit;
    const nlohmann::json& value = settings["depth_unit"];
    // Another JSON type is turned into its text so that the warning can quote it: the number 3
    // becomes "3".
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (EqualsIgnoreCase(text, "ft"))
        return {"ft", kMetresPerFoot};
    if (!EqualsIgnoreCase(text, "m"))
        warnings.push_back({kProjectSettingsFile, std::nullopt,
                            MessageText(MessageId::DepthUnitSettingBad, {text})});
    return unit;
}

LogDepthUnit DepthUnitOf(const LasHeader& header)
{
    LogDepthUnit found;
    const auto take = [&](const LasItem& item, long line) {
        found.unit = item.unit;
        found.item = item.mnemonic;
        found.line = line;
        // An unknown unit still ends the search, with its text kept and metres left empty.
        found.metres = MetresPerDepthUnit(item.unit);
    };
    if (!header.curves.empty() && header.curves[0].section < header.sections.size()) {
        const LasCurve& index = header.curves[0];
        const LasHeaderLine& line = header.sections[index.section].lines[index.line];
        if (!TrimWhitespace(line.item.unit).empty()) {
            take(line.item, line.line);
            return found;
        }
    }
    // The mnemonic is the outer loop, so STRT wins over STOP wherever they stand: STOP.F above
    // STRT.M gives M.
    for (std::string_view mnemonic : {"STRT", "STOP", "STEP"})
        for (const LasSection& section : header.sections) {
            if (section.kind != LasSectionKind::Well)
                continue;
            for (const LasHeaderLine& line : section.lines)
                if (line.isItem && EqualsIgnoreCase(line.item.mnemonic, mnemonic) &&
                    !TrimWhitespace(line.item.unit).empty()) {
                    take(line.item, line.line);
                    return found;
                }
        }
    found.item = header.curves.empty() ? std::string("STRT") : header.curves[0].name;
    return found;
}

} // namespace host
