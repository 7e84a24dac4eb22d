#include "host/wells/NewTextEncoding.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace {

constexpr const char* kSettingsFile = ".curvestd/settings.json";
constexpr const char* kKey = "new_text_encoding";

} // namespace

NewTextEncodingSetting ReadNewTextEncoding(const std::filesystem::path& project)
{
    NewTextEncodingSetting setting;
    const std::filesystem::path file = project / kSettingsFile;
    std::error_code ec;
    std::string bytes;
    std::string error;
    if (project.empty() || !std::filesystem::is_regular_file(file, ec) || !ReadFileBytes(file, bytes, error))
        return setting;
    const nlohmann::json settings = nlohmann::json::parse(bytes, nullptr, false);
    if (!settings.is_object()) {
        setting.problem = MessageText(MessageId::SettingsNotObject, {kSettingsFile});
        return setting;
    }
    const auto value = settings.find(kKey);
    if (value == settings.end())
        return setting;
    if (value->is_string() && *value == "gb18030")
        setting.encoding = TextEncoding::Gb18030;
    else if (!value->is_string() || *value != "utf-8-bom")
        setting.problem = MessageText(MessageId::SettingsBadNewTextEncoding,
                                      {kSettingsFile, value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    return setting;
}
