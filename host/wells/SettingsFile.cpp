/*
 * Loads the settings file and reports absence, a failed read and unparsable text separately,
 * without throwing on bad JSON.
 */
#include "host/wells/SettingsFile.h"

#include "host/FileIo.h"

namespace host {

SettingsFile ReadSettingsFile(const std::filesystem::path& project)
{
    SettingsFile settings;
    if (project.empty())
        return settings;
    const std::filesystem::path file = project / kProjectSettingsFile;
    std::error_code ec;
    // The link itself is tested, so a dangling one counts as present rather than as no settings.
    settings.present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    std::string bytes;
    if (settings.present && ReadFileBytes(file, bytes, settings.error))
        settings.value = nlohmann::json::parse(bytes, nullptr, false);
    return settings;
}

} // namespace host
