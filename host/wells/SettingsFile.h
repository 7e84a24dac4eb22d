#pragma once
// .curvestd/settings.json, read and parsed in one place for every reader of a setting.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace host {

inline constexpr const char* kProjectSettingsFile = ".curvestd/settings.json";

struct SettingsFile {
    bool present = false; // something is there under the name
    std::string error;    // why it could not be read, when it is there
    nlohmann::json value; // what it holds; discarded when it is no JSON
};

// Nothing present for a store without a project folder.
SettingsFile ReadSettingsFile(const std::filesystem::path& project);

} // namespace host
