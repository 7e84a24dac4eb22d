/*
 * Keeps a project's run record, one JSON object per line, and decides which runs' backups stay. A
 * run that writes goes through BeginRun, which adds its line as "running", and later CloseRun,
 * which turns that same line into "done"; AppendRun adds a finished entry in one step. Writes
 * build the whole text in memory and replace the file with it. AppendRun and CloseRun prune
 * backups only after their write succeeded. ReadRuns gives the entries back, and RecordedFiles
 * fills in from the journal what an unclosed run could not record.
 */
#include "host/runs/RunLog.h"

#include "host/FileIo.h"
#include "host/runs/RunPaths.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectSettings.h"
#include "host/wells/TextEncoding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace host {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string TimeText(std::chrono::system_clock::time_point when, const char* format)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The formats used here give at most 20 characters plus the terminator. A longer one needs a
    // larger buffer, since strftime leaves the contents undefined when the text does not fit.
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

// Anything but an object with an integer size and a text hash reads as no version, null included,
// so a damaged entry gives none here rather than an exception.
std::optional<FileVersion> VersionFromJson(const json& value)
{
    if (!value.is_object() || !value.contains("size") || !value["size"].is_number_integer() ||
        !value.contains("sha256") || !value["sha256"].is_string())
        return std::nullopt;
    return FileVersion{value["size"].get<long long>(), value["sha256"].get<std::string>()};
}

// A path as text, and beside it (under key + "_bytes") its exact bytes when it is not UTF-8.
void PutPath(json& item, const char* key, const std::string& path)
{
    item[key] = path;
    if (!IsValidUtf8(path))
        item[std::string(key) + "_bytes"] = EscapePathBytes(path);
}

// The exact bytes win over the plain text, because EntryLine replaces invalid UTF-8 when it writes
// and the text may then no longer name the file. An escape that cannot be decoded gives none;
// there is no falling back to the text.
std::optional<std::string> PathFrom(const json& item, const char* key)
{
    const std::string exact = std::string(key) + "_bytes";
    if (item.contains(exact) && item[exact].is_string())
        return UnescapePathBytes(item[exact].get<std::string>());
    if (item.contains(key) && item[key].is_string())
        return item[key].get<std::string>();
    return std::nullopt;
}

// A newline ends a line rather than starting another: "a\nb\n" and "a\nb" both give "a" and "b",
// while "a\n\nb" keeps the empty line between them.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.emplace_back(bytes, start, end - start);
        start = end + 1;
    }
    return lines;
}

// A record that does not exist yet is no error: bytes stays as the caller passed it, empty, and
// the first run starts the file.
bool ReadRecordBytes(const fs::path& file, std::string& bytes, std::string& error)
{
    std::error_code ec;
    if (fs::exists(file, ec) && !ReadFileBytes(file, bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool WriteRecordBytes(const fs::path& file, const std::string& bytes, std::string& error)
{
    if (!WriteFileAtomically(file, bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

std::string EntryLine(const RunEntry& entry)
{
    // Indent -1 puts the object on one line, and newlines inside strings are escaped, so an entry
    // cannot spill over into a second line. The replace handler swaps invalid UTF-8 for a
    // replacement character where dump would otherwise throw.
    return entry.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The entry with its state as the first thing after its kind.
RunEntry WithState(const RunEntry& entry, const char* state)
{
    RunEntry stated;
    for (const auto& [key, value] : entry.items()) {
        // An old state is dropped so that the new one, set after "kind", is not overwritten by it
        // later in the loop.
        if (key == "state")
            continue;
        stated[key] = value;
        if (key == "kind")
            stated["state"] = state;
    }
    // An entry without a kind still gets its state, at the end.
    if (!stated.contains("state"))
        stated["state"] = state;
    return stated;
}

} // namespace

const char* ProgramVersion()
{
    return CURVESTD_VERSION;
}

// The last id's time is shared by all threads under the mutex, so ids made in one process strictly
// increase even when the clock stands still or is set back.
std::string NewRunId()
{
    static std::mutex mutex;
    static std::chrono::system_clock::time_point last;
    const std::lock_guard lock(mutex);
    auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // With the last id at .123456 and a clock that still reads .123456 or less, the new id takes
    // .123457.
    if (now <= last)
        now = std::chrono::time_point_cast<std::chrono::microseconds>(last) + std::chrono::microseconds(1);
    last = now;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    char fraction[16];
    // Six digits with leading zeros keep text order equal to time order: 42 microseconds become
    // ".000042Z", which sorts before ".000100Z".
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
    for (const ReplacedFile& file : files) {
        json item = json::object();
        PutPath(item, "file", file.file);
        item["before"] = VersionJson(file.before);
        item["after"] = VersionJson(file.after);
        if (file.backup.empty())
            item["backup"] = nullptr;
        else
            PutPath(item, "backup", file.backup);
        list.push_back(std::move(item));
    }
    return list;
}

// Items without a readable path are skipped, since there is no file to act on; missing or damaged
// versions and backups merely leave those fields empty.
std::vector<ReplacedFile> FilesFromJson(const json& files)
{
    std::vector<ReplacedFile> list;
    if (!files.is_array())
        return list;
    for (const json& item : files) {
        if (!item.is_object())
            continue;
        const std::optional<std::string> path = PathFrom(item, "file");
        if (!path)
            continue;
        ReplacedFile file;
        file.file = *path;
        file.before = VersionFromJson(item.value("before", json()));
        file.after = VersionFromJson(item.value("after", json()));
        file.backup = PathFrom(item, "backup").value_or(std::string());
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
    if (!fs::exists(project / kRunLogFile, ec))
        return contents;
    if (!ReadFileBytes(project / kRunLogFile, bytes, error)) {
        contents.problems.push_back(std::string(kRunLogFile) + ": " + error);
        return contents;
    }
    std::size_t start = 0;
    // The count goes up in the loop header, so blank lines skipped below still count and a
    // reported number matches the line in the file.
    for (int line = 1; start < bytes.size(); ++line) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view text(bytes.data() + start, end - start);
        start = end + 1;
        if (text.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        json entry = json::parse(text, nullptr, false);
        // Entries without an "id" are kept out of the runs; PruneBackups relies on this when it
        // reads the key without checking for it.
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("id"))
            contents.problems.push_back(MessageText(MessageId::RunLogBadLine, {kRunLogFile, line}));
        else
            contents.runs.push_back(std::move(entry));
    }
    return contents;
}

namespace {

// The entry in the given state after the record's lines.
bool AddLine(const fs::path& project, const RunEntry& entry, const char* state, std::string& error)
{
    const fs::path file = project / kRunLogFile;
    std::string bytes;
    if (!ReadRecordBytes(file, bytes, error))
        return false;
    // If the file was left without a final newline, for instance after editing by hand, the new
    // entry would otherwise join the last line and make both unreadable.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += '\n';
    bytes += EntryLine(WithState(entry, state));
    bytes += '\n';
    return WriteRecordBytes(file, bytes, error);
}

} // namespace

bool AppendRun(const fs::path& project, const RunEntry& entry, std::string& error)
{
    if (!AddLine(project, entry, kRunDone, error))
        return false;
    PruneBackups(project, BackupsKept(project));
    return true;
}

bool BeginRun(const fs::path& project, RunEntry entry, std::string& error)
{
    // The folders are checked first, so a run whose backups could lead out of the project is never
    // recorded as running.
    return CheckRecordFolders(project, error) && AddLine(project, entry, kRunRunning, error);
}

bool CloseRun(const fs::path& project, RunEntry entry, std::string& error)
{
    const fs::path file = project / kRunLogFile;
    std::string bytes;
    if (!ReadRecordBytes(file, bytes, error))
        return false;
    const std::string id = entry.value("id", std::string());
    std::string rewritten;
    bool placed = false;
    for (const std::string& line : LinesOf(bytes)) {
        const json old = json::parse(line, nullptr, false);
        // Only the first line with this id is replaced, and where it stood, so the runs stay in
        // the order they began. Other lines are copied as they are, even ones that do not parse.
        if (!placed && old.is_object() && old.value("id", json()) == id) {
            rewritten += EntryLine(WithState(entry, kRunDone));
            placed = true;
        } else {
            rewritten += line;
        }
        rewritten += '\n';
    }
    // If the running line has gone from the record, the entry is added at the end so that the
    // run's files are still recorded.
    if (!placed)
        rewritten += EntryLine(WithState(entry, kRunDone)) + '\n';
    if (!WriteRecordBytes(file, rewritten, error))
        return false;
    PruneBackups(project, BackupsKept(project));
    return true;
}

bool IsUnfinished(const RunEntry& run)
{
    return run.contains("state") && run["state"] == kRunRunning;
}

std::vector<ReplacedFile> RecordedFiles(const fs::path& project, const RunEntry& run)
{
    std::vector<ReplacedFile> files = FilesFromJson(run.value("files", json()));
    const std::string id = run.contains("id") && run["id"].is_string() ? run["id"].get<std::string>() : std::string();
    std::string bytes;
    std::string error;
    std::error_code ec;
    // The journal counts only for an unfinished run. The id becomes part of a path, so it is
    // checked before the journal is looked for.
    if (!IsUnfinished(run) || !IsSafeRunId(id) || !CheckRecordFolders(project, error))
        return files;
    const fs::path journal = RunJournalPath(project, id);
    // symlink_status does not follow links, so a journal that is itself a symbolic link is not
    // read.
    if (!fs::is_regular_file(fs::symlink_status(journal, ec)) || !ReadFileBytes(journal, bytes, error))
        return files;
    for (const std::string& line : LinesOf(bytes)) {
        const json item = json::parse(line, nullptr, false);
        if (item.is_discarded())
            continue; // the last line, cut short by the kill
        for (ReplacedFile& file : FilesFromJson(json::array({item}))) {
            const auto known = std::find_if(files.begin(), files.end(),
                                            [&](const ReplacedFile& f) { return f.file == file.file; });
            // A file the record does not know is added. For a known one the journal's later
            // version is taken when none is recorded, or when both tell of the same original: A to
            // B followed by A to C ends as A to C, so the file's present bytes can be recognised
            // as the run's.
            if (known == files.end())
                files.push_back(std::move(file));
            else if (!known->after || (file.after && known->before && file.before &&
                                       known->before->sha256 == file.before->sha256))
                known->after = file.after; // replaced again later in the run
        }
    }
    return files;
}

std::size_t BackupsKept(const fs::path& project)
{
    return ReadProjectSettings(project).keepBackups;
}

void PruneBackups(const fs::path& project, std::size_t keep)
{
    std::string why;
    if (!CheckRecordFolders(project, why))
        return; // nothing is removed through a link
    const RunLogContents contents = ReadRuns(project);
    std::size_t kept = 0;
    // Newest first, so the places to keep go to the latest runs. With keep at 2 and backup folders
    // for runs 1, 3 and 4, those of 4 and 3 stay and that of 1 goes.
    for (auto run = contents.runs.rbegin(); run != contents.runs.rend(); ++run) {
        const json& id = (*run)["id"];
        if (!id.is_string() || !IsSafeRunId(id.get<std::string>()))
            continue;
        const fs::path folder = project / kBackupFolder / id.get<std::string>();
        std::error_code ec;
        // Runs without a real backup folder use up no place, and a link in its place is left
        // alone.
        if (!fs::is_directory(fs::symlink_status(folder, ec)))
            continue;
        // An unfinished run is passed over before the counting, so it neither loses its backups
        // nor takes a place from a finished run.
        if (IsUnfinished(*run))
            continue; // its backups are the only way back
        if (kept < keep)
            ++kept;
        else
            fs::remove_all(folder, ec);
    }
}

} // namespace host
