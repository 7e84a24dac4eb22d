/*
 * Turns the project's settings file into a ProjectSettings, starting from the defaults and
 * overwriting a field when its key is present with an accepted value. A file that is absent gives
 * plain defaults, and one that cannot be read or is no JSON object gives defaults plus one
 * warning. Otherwise the keys are checked independently, so one bad value does not cost the
 * others.
 */
#include "host/wells/ProjectSettings.h"

#include "host/text/Messages.h"
#include "host/wells/NewTextEncoding.h"
#include "host/wells/SettingsFile.h"

#include <algorithm>

namespace host {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Keys other parts of the program read from the same file.
constexpr const char* kKnownKeys[] = {"keep_backups", "new_text_encoding", "depth_unit", "advice_min_samples"};

} // namespace

ProjectSettings ReadProjectSettings(const fs::path& project)
{
    ProjectSettings settings;
    const SettingsFile file = ReadSettingsFile(project);
    if (!file.present)
        return settings;
    // No line number goes with these warnings: they concern the file as a whole.
    const auto warn = [&](std::string message) {
        settings.warnings.push_back({kProjectSettingsFile, std::nullopt, std::move(message)});
    };
    if (!file.error.empty()) {
        warn(MessageText(MessageId::FileUnreadable, {file.error}));
        return settings;
    }
    const json& parsed = file.value;
    // Text that failed to parse ends here too, since a discarded value is not an object.
    if (!parsed.is_object()) {
        warn(MessageText(MessageId::SettingsFileNotObject));
        return settings;
    }
    for (const auto& [key, value] : parsed.items())
        if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) == std::end(kKnownKeys))
            warn(MessageText(MessageId::SettingsUnknownKey, {key}));
    // Ask contains first: operator[] on a const json must not be given a missing key.
    if (parsed.contains("keep_backups")) {
        const json& keep = parsed["keep_backups"];
        // The parser stores only non-negative integers as unsigned, so -1, 2.5 and "10" are all
        // refused. Zero is accepted; 100001 is refused and leaves 10.
        if (keep.is_number_unsigned() && keep.get<std::uint64_t>() <= kMostBackupsKept)
            settings.keepBackups = static_cast<std::size_t>(keep.get<std::uint64_t>());
        else
            warn(MessageText(MessageId::SettingsBadKeepBackups,
                             {keep.dump(-1, ' ', false, json::error_handler_t::replace), kMostBackupsKept,
                              kDefaultBackupsKept}));
    }
    if (parsed.contains("advice_min_samples")) {
        const json& fewest = parsed["advice_min_samples"];
        // Unlike keep_backups, zero is refused here.
        if (fewest.is_number_unsigned() && fewest.get<std::uint64_t>() >= 1 &&
            fewest.get<std::uint64_t>() <= kMostAdviceMinSamples)
            settings.adviceMinSamples = static_cast<std::size_t>(fewest.get<std::uint64_t>());
        else
            warn(MessageText(MessageId::SettingsBadAdviceMinSamples,
                             {fewest.dump(-1, ' ', false, json::error_handler_t::replace), kMostAdviceMinSamples,
                              kDefaultAdviceMinSamples}));
    }
    if (parsed.contains("new_text_encoding")) {
        // This reader takes the project folder, not the value parsed above, and its encoding is
        // used even when it reports a problem.
        const NewTextEncodingSetting text = ReadNewTextEncoding(project);
        settings.newTextEncoding = text.encoding;
        if (!text.problem.empty())
            warn(MessageText(MessageId::SettingsBadTextEncodingValue,
                             {parsed["new_text_encoding"].dump(-1, ' ', false, json::error_handler_t::replace)}));
    }
    return settings;
}

} // namespace host
