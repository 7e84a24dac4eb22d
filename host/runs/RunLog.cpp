/*
 * Records runs as lines of JSON and reads them back, and limits how many runs keep their backups.
 * An entry starts with NewRunId and NewRunEntry, gets its file list from FilesJson, and goes to
 * AppendRun, which rewrites the log with the new line and then prunes. Reading is lenient: a bad
 * line or field is skipped or reported without losing the rest. Pruning reads the log again, so it
 * works from what was actually written.
 */
#include "host/runs/RunLog.h"

#include "host/FileIo.h"
#include "host/text/Messages.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string TimeText(std::chrono::system_clock::time_point when, const char* format)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Room for 31 characters; the longest format used here gives 20. A longer result would make
    // strftime return 0 and leave the buffer's contents undefined.
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

json VersionJson(const std::optional<FileVersion>& version)
{
    if (!version)
        return nullptr;
    return {{"size", version->size}, {"sha256", version->sha256}};
}

std::optional<FileVersion> VersionFromJson(const json& value)
{
    // The contains checks must come first: operator[] on a const object may not be used with a
    // missing key.
    if (!value.is_object() || !value.contains("size") || !value["size"].is_number_integer() ||
        !value.contains("sha256") || !value["sha256"].is_string())
        return std::nullopt;
    return FileVersion{value["size"].get<long long>(), value["sha256"].get<std::string>()};
}

} // namespace

const char* ProgramVersion()
{
    return CURVESTD_VERSION;
}

std::string NewRunId()
{
    static std::mutex mutex;
    static std::chrono::system_clock::time_point last;
    const std::lock_guard lock(mutex);
    auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // Two calls within one microsecond, or a clock set back, still give rising ids: after .123456Z
    // comes .123457Z.
    if (now <= last)
        now = std::chrono::time_point_cast<std::chrono::microseconds>(last) + std::chrono::microseconds(1);
    last = now;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    char fraction[16];
    // The zero padding keeps text order equal to time order: 42 microseconds are written
    // ".000042Z".
    std::snprintf(fraction, sizeof fraction, ".%06lldZ", static_cast<long long>(micros));
    return TimeText(now, "%Y%m%dT%H%M%S") + fraction;
}

std::string UtcTimeText()
{
    return TimeText(std::chrono::system_clock::now(), "%Y-%m-%dT%H:%M:%SZ");
}

RunEntry NewRunEntry(const std::string& id, const std::string& kind)
{
    return {{"id", id}, {"time", UtcTimeText()}, {"version", ProgramVersion()}, {"kind", kind}};
}

json FilesJson(const std::vector<ReplacedFile>& files)
{
    json list = json::array();
    for (const ReplacedFile& file : files)
        list.push_back({{"file", file.file},
                        {"before", VersionJson(file.before)},
                        {"after", VersionJson(file.after)},
                        {"backup", file.backup.empty() ? json(nullptr) : json(file.backup)}});
    return list;
}

std::vector<ReplacedFile> FilesFromJson(const json& files)
{
    std::vector<ReplacedFile> list;
    if (!files.is_array())
        return list;
    for (const json& item : files) {
        if (!item.is_object() || !item.contains("file") || !item["file"].is_string())
            continue;
        ReplacedFile file;
        file.file = item["file"].get<std::string>();
        // A missing key reads as null, which VersionFromJson turns into none, the same as the null
        // VersionJson writes.
        file.before = VersionFromJson(item.value("before", json()));
        file.after = VersionFromJson(item.value("after", json()));
        if (item.contains("backup") && item["backup"].is_string())
            file.backup = item["backup"].get<std::string>();
        list.push_back(std::move(file));
    }
    return list;
}

RunLogContents ReadRuns(const fs::path& project)
{
    RunLogContents contents;
    std::string bytes;
    std::string error;
    std::error_code ec;
    // A project without a log simply has no runs yet; a log that exists but cannot be read is
    // reported as a problem.
    if (!fs::exists(project / kRunLogFile, ec))
        return contents;
    if (!ReadFileBytes(project / kRunLogFile, bytes, error)) {
        contents.problems.push_back(std::string(kRunLogFile) + ": " + error);
        return contents;
    }
    std::size_t start = 0;
    for (int line = 1; start < bytes.size(); ++line) {
        // A last line without a newline gives npos, which min turns into the end of the bytes.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view text(bytes.data() + start, end - start);
        start = end + 1;
        // Blank lines are passed over but still counted, so the numbers in problems match the
        // file.
        if (text.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        // With exceptions turned off, a syntax error gives a discarded value, and the loop goes on
        // to the next line.
        json entry = json::parse(text, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("id"))
            contents.problems.push_back(MessageText(MessageId::RunLogBadLine, {kRunLogFile, line}));
        else
            contents.runs.push_back(std::move(entry));
    }
    return contents;
}

bool AppendRun(const fs::path& project, const RunEntry& entry, std::string& error)
{
    const fs::path file = project / kRunLogFile;
    std::string bytes;
    std::error_code ec;
    // An unreadable log stops here: going on with empty bytes would replace the whole record with
    // this one entry.
    if (fs::exists(file, ec) && !ReadFileBytes(file, bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    // Without this, the new entry would join an unfinished last line and both would be unreadable.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += '\n';
    // Indent -1 keeps the entry on one line. File names may hold bytes that are not UTF-8; replace
    // substitutes them where dump would otherwise throw.
    bytes += entry.dump(-1, ' ', false, json::error_handler_t::replace);
    bytes += '\n';
    if (!WriteFileAtomically(file, bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    // Done after the write, so the run just added counts among those kept.
    PruneBackups(project, BackupsKept(project));
    return true;
}

std::size_t BackupsKept(const fs::path& project)
{
    std::string bytes;
    std::string error;
    std::error_code ec;
    if (!fs::exists(project / kRunSettingsFile, ec) || !ReadFileBytes(project / kRunSettingsFile, bytes, error))
        return kDefaultBackupsKept;
    const json settings = json::parse(bytes, nullptr, false);
    // Takes whole numbers from 0 up; -1, 2.5 or "5" fall back to the default. With 0, no recorded
    // run keeps its backups.
    if (!settings.is_object() || !settings.contains("keep_backups") || !settings["keep_backups"].is_number_unsigned())
        return kDefaultBackupsKept;
    return settings["keep_backups"].get<std::size_t>();
}

void PruneBackups(const fs::path& project, std::size_t keep)
{
    const RunLogContents contents = ReadRuns(project);
    std::size_t kept = 0;
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run) {
        const json& id = (*run)["id"];
        // The id becomes a folder name handed to remove_all, so one with a separator or a leading
        // dot is passed over.
        if (!id.is_string() || id.get<std::string>().find_first_of("/\\") != std::string::npos ||
            id.get<std::string>().starts_with("."))
            continue;
        const fs::path folder = project / kBackupFolder / id.get<std::string>();
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            continue;
        // Runs without a backup folder do not use up a place. With keep 2 and the folders, newest
        // first, present, absent, present, present, the fourth run loses its backups.
        if (kept < keep)
            ++kept;
        else
            fs::remove_all(folder, ec);
    }
}
