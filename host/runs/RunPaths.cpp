/*
 * Turns the paths and run ids found in a run record into file system paths, or refuses them with a
 * reason. A path is first split and checked as text, then its folders are looked at on disk from
 * the project down, and last the file itself is judged: a project file may be a link that stays
 * inside, a backup may not be a link at all. The checks look at the disk as it is at the time of
 * the call, so callers should resolve a path just before using it. The escape functions carry
 * names that are not UTF-8 through the record.
 */
#include "host/runs/RunPaths.h"

#include "host/FileIo.h"
#include "host/runs/RunBackup.h"
#include "host/runs/RunLog.h"
#include "host/text/Messages.h"
#include "host/wells/ProjectLock.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

// The parts of a relative path; none when it is absolute, empty or steps out ("..", ".").
std::optional<std::vector<std::string>> PlainParts(std::string_view relative)
{
    if (relative.empty() || relative.front() == '/')
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash is seen: "logs/" gives "logs"
    // and then an empty part, which refuses the path.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            return std::nullopt;
        parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

enum class Kind { Missing, Folder, File, Link, Other };

// Uses lstat, so a symbolic link is reported as a link and not as what it points to; the checks
// below depend on that.
Kind KindOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

// Walks the folders of the path from the project down; false when one is not a real folder.
bool ThroughRealFolders(const fs::path& project, const std::vector<std::string>& parts, fs::path& file,
                        std::string& why)
{
    file = project;
    // The last part is left to the caller: for "logs/a/W1.las" only "logs" and "logs/a" are looked
    // at, since files and backups have different rules for the end of the path.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        file /= parts[i];
        const Kind kind = KindOf(file);
        if (kind == Kind::Missing)
            break; // nothing below it exists either
        if (kind != Kind::Folder) {
            why = MessageText(MessageId::RecordPathThroughLink, {(file.lexically_relative(project)).generic_string()});
            return false;
        }
    }
    // The walk stops at the first missing folder, so the full path is built afresh from all parts.
    file = project;
    for (const std::string& part : parts)
        file /= part;
    return true;
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Expects a digit IsHex accepted. Lower-case letters have the higher codes, so one comparison
    // tells the cases apart: 'B' and 'b' both give 11.
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

} // namespace

bool IsSafeRunId(std::string_view id)
{
    // The explicit length of 3 keeps the zero byte in the set; without it the view would end
    // before that byte. The leading dot also rules out "." and "..".
    return !id.empty() && id.front() != '.' && id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool CheckRecordFolders(const fs::path& project, std::string& why)
{
    for (const fs::path& folder : {project / kRecordFolder, project / kBackupFolder}) {
        const Kind kind = KindOf(folder);
        // A missing folder passes, as a project without backups has none yet.
        if (kind != Kind::Missing && kind != Kind::Folder) {
            why = MessageText(MessageId::RecordFolderNotPlain, {folder.lexically_relative(project).generic_string()});
            return false;
        }
    }
    return true;
}

std::optional<fs::path> RecordedProjectFile(const fs::path& project, std::string_view relative, std::string& why)
{
    const auto parts = PlainParts(relative);
    // The record's own files are never a run's to put back.
    if (!parts || parts->front() == kRecordFolder || (parts->size() == 1 && (parts->front() == kRunLogFile ||
                                                                              parts->front() == ProjectLock::kFileName))) {
        why = MessageText(MessageId::RecordPathOutside, {std::string(relative)});
        return std::nullopt;
    }
    fs::path file;
    if (!ThroughRealFolders(project, *parts, file, why))
        return std::nullopt;
    // A missing file is returned as well, so that one deleted since the run can still be named and
    // put back.
    if (KindOf(file) != Kind::Link)
        return file;
    fs::path target;
    if (!ResolveOutputTarget(file, target, why))
        return std::nullopt;
    if (!ResolvesInside(target, project)) {
        why = MessageText(MessageId::RecordLinkOutside, {std::string(relative)});
        return std::nullopt;
    }
    return target;
}

std::optional<fs::path> RecordedBackupFile(const fs::path& project, std::string_view runId, std::string_view relative,
                                           std::string& why)
{
    // The closing slash keeps similar ids apart: the folder of run "R1" must not match a path
    // under "R10".
    const std::string own = (fs::path(kBackupFolder) / std::string(runId)).generic_string() + "/";
    const auto parts = PlainParts(relative);
    if (!IsSafeRunId(runId) || !parts || !relative.starts_with(own) || relative.size() == own.size()) {
        why = MessageText(MessageId::RecordBackupOutside, {std::string(relative)});
        return std::nullopt;
    }
    fs::path file;
    if (!ThroughRealFolders(project, *parts, file, why))
        return std::nullopt;
    const Kind kind = KindOf(file);
    if (kind != Kind::Missing && kind != Kind::File) {
        why = MessageText(MessageId::RecordBackupOutside, {std::string(relative)});
        return std::nullopt;
    }
    return file;
}

std::string EscapePathBytes(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The percent sign is escaped too, so that decoding is unambiguous: a file really named
        // "a%20" is kept as "a%2520" and comes back unchanged.
        if (byte >= 0x80 || byte < 0x20 || byte == '%' || byte == 0x7F) {
            escaped += '%';
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapePathBytes(std::string_view escaped)
{
    std::string bytes;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            bytes += escaped[i];
            continue;
        }
        // Both digits must be there, so "%B" at the end or "%G1" makes the whole text invalid
        // instead of giving a wrong name.
        if (i + 2 >= escaped.size() || !IsHex(escaped[i + 1]) || !IsHex(escaped[i + 2]))
            return std::nullopt;
        // "%B2" becomes 11 * 16 + 2 = 178, the byte 0xB2; the two digits are then skipped on top
        // of the loop's own step.
        bytes += static_cast<char>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
        i += 2;
    }
    return bytes;
}

} // namespace host
