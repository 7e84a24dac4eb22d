#include "host/wells/ProjectSettings.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"
#include "host/wells/NewTextEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Keys other parts of the program read from the same file.
constexpr const char* kKnownKeys[] = {"keep_backups", "new_text_encoding", "depth_unit"};

} // namespace

ProjectSettings ReadProjectSettings(const fs::path& project)
{
    ProjectSettings settings;
    const fs::path file = project / kProjectSettingsFile;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return settings;
    const auto warn = [&](std::string message) {
        settings.warnings.push_back({kProjectSettingsFile, std::nullopt, std::move(message)});
    };
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(file, bytes, error)) {
        warn(MessageText(MessageId::FileUnreadable, {error}));
        return settings;
    }
    const json parsed = json::parse(bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        warn(MessageText(MessageId::SettingsFileNotObject));
        return settings;
    }
    for (const auto& [key, value] : parsed.items())
        if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) == std::end(kKnownKeys))
            warn(MessageText(MessageId::SettingsUnknownKey, {key}));
    if (parsed.contains("keep_backups")) {
        const json& keep = parsed["keep_backups"];
        if (keep.is_number_unsigned() && keep.get<std::uint64_t>() <= kMostBackupsKept)
            settings.keepBackups = static_cast<std::size_t>(keep.get<std::uint64_t>());
        else
            warn(MessageText(MessageId::SettingsBadKeepBackups,
                             {keep.dump(-1, ' ', false, json::error_handler_t::replace), kMostBackupsKept,
                              kDefaultBackupsKept}));
    }
    if (parsed.contains("new_text_encoding")) {
        const NewTextEncodingSetting text = ReadNewTextEncoding(project);
        settings.newTextEncoding = text.encoding;
        if (!text.problem.empty())
            warn(MessageText(MessageId::SettingsBadTextEncodingValue,
                             {parsed["new_text_encoding"].dump(-1, ' ', false, json::error_handler_t::replace)}));
    }
    return settings;
}
