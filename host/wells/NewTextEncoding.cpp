/*
 * Looks up one key of the project's settings and maps its text to an encoding, keeping the
 * struct's default whenever the value cannot be used.
 */
#include "host/wells/NewTextEncoding.h"

#include "host/text/Messages.h"
#include "host/wells/SettingsFile.h"


namespace host {

namespace {

constexpr const char* kKey = "new_text_encoding";

} // namespace

NewTextEncodingSetting ReadNewTextEncoding(const std::filesystem::path& project)
{
    NewTextEncodingSetting setting;
    const SettingsFile file = ReadSettingsFile(project);
    if (!file.present || !file.error.empty())
        return setting;
    const nlohmann::json& settings = file.value;
    if (!settings.is_object()) {
        setting.problem = MessageText(MessageId::SettingsNotObject, {kProjectSettingsFile});
        return setting;
    }
    const auto value = settings.find(kKey);
    if (value == settings.end())
        return setting;
    // The match is exact, so "GB18030" in capitals is reported as a problem, while "utf-8-bom"
    // needs no assignment because the default already is that encoding.
    if (value->is_string() && *value == "gb18030")
        setting.encoding = TextEncoding::Gb18030;
    else if (!value->is_string() || *value != "utf-8-bom")
        setting.problem = MessageText(MessageId::SettingsBadNewTextEncoding,
                                      {kProjectSettingsFile, value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    return setting;
}

} // namespace host
