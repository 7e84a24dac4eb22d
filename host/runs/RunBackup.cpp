/*
 * Keeps the first version of each file that a run replaces, so that the run can be reversed. A
 * save calls BeforeReplace, which stores the old file and writes a journal line, and then
 * AfterReplace, which confirms that the new bytes are in place. Between the two calls the expected
 * version waits in replacements_, and an entry in files_ without an after version marks a
 * replacement not completed. The mutex guards the lists and the journal descriptor, since saves
 * may run on several threads. At the end DropUnused clears abandoned entries and DropJournal
 * removes the journal, while RestoreAll takes the whole run back.
 */
#include "host/runs/RunBackup.h"

#include "host/FileIo.h"
#include "host/runs/FileRestore.h"
#include "host/runs/RunLog.h"
#include "host/runs/RunPaths.h"
#include "host/runs/Sha256.h"
#include "host/text/Messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

namespace fs = std::filesystem;

namespace {

// Works on the text of the path and resolves no links. Project and file paths both pass through
// here, so that Relative compares like with like.
fs::path Normal(const fs::path& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

// A link made is only kept across a power loss once its folder is on disk.
void SyncFolder(const fs::path& folder)
{
    // A folder that cannot be opened is passed over without an error; the sync adds durability but
    // does not decide whether a save may go on.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The journal lies inside the run's own backup folder, which therefore cannot be removed as empty
// while the journal exists.
fs::path RunJournalPath(const fs::path& project, const std::string& runId)
{
    return project / kBackupFolder / runId / kRunJournalFile;
}

FileVersion VersionOf(std::string_view bytes)
{
    return {static_cast<long long>(bytes.size()), Sha256Hex(bytes)};
}

std::pair<FileVersion, FileVersion> VersionsOf(std::string_view before, std::string_view after)
{
    auto [beforeHash, afterHash] = Sha256HexOfBoth(before, after);
    return {{static_cast<long long>(before.size()), std::move(beforeHash)},
            {static_cast<long long>(after.size()), std::move(afterHash)}};
}

RunBackup::RunBackup(fs::path project, std::string runId) : project_(Normal(project)), runId_(std::move(runId)) {}

// Closes the descriptor but leaves the file, so a run that ends early still has its journal on
// disk.
RunBackup::~RunBackup()
{
    if (journal_ >= 0)
        ::close(journal_);
}

// Appends one line of JSON and returns true only once it is synced. The line states the after
// version in advance, on a copy, because the entry in files_ may not claim it until AfterReplace.
bool RunBackup::Journal(const ReplacedFile& entry, const FileVersion& after, std::string& error)
{
    ReplacedFile line = entry;
    line.after = after;
    // File names need not be valid UTF-8, and the default handler would throw on such bytes; this
    // one substitutes them.
    const std::string text = FilesJson({line})[0].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    int fd = -1;
    {
        const std::lock_guard lock(mutex_);
        if (journal_ < 0) {
            const fs::path file = RunJournalPath(project_, runId_);
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            // O_APPEND puts each line at the end, and O_NOFOLLOW makes the open fail if the
            // journal's name is a symbolic link.
            journal_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (journal_ < 0) {
                error = MessageText(MessageId::BackupFailed, {std::strerror(errno)});
                return false;
            }
            SyncFolder(file.parent_path());
        }
        // write may take only part of the text, so the loop goes on from where it stopped. The
        // lock is held throughout, which keeps lines of different threads from mixing.
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t n = ::write(journal_, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of zero bytes sets no errno, so it is reported as a full disk.
                error = MessageText(MessageId::BackupFailed, {std::strerror(n < 0 ? errno : ENOSPC)});
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        // The descriptor is copied so that the slow sync below can run without the lock.
        fd = journal_;
    }
    // Saves on other threads sync their own lines meanwhile; the kernel merges the waits.
    if (::fdatasync(fd) != 0) {
        error = MessageText(MessageId::BackupFailed, {std::strerror(errno)});
        return false;
    }
    return true;
}

// For a project /p, the file /p/logs/../logs/W1.las gives "logs/W1.las", the key used in files_
// and replacements_. A file /q/a.las gives "../q/a.las", which BeforeReplace refuses.
std::string RunBackup::Relative(const fs::path& file) const
{
    return Normal(file).lexically_relative(project_).generic_string();
}

// False means that the file must not be replaced: its old bytes or its journal line could not be
// secured. Pass the present bytes as current if they are already in memory; with null they are
// read from the file.
bool RunBackup::BeforeReplace(const fs::path& file, const std::string* current, std::string_view replacement,
                              std::string& error)
{
    if (!started_) {
        error = MessageText(MessageId::RecordNotStarted);
        return false;
    }
    const std::string relative = Relative(file);
    if (relative.empty() || relative.starts_with("..")) {
        error = MessageText(MessageId::BackupOutsideProject);
        return false;
    }
    if (!CheckRecordFolders(project_, error))
        return false;
    // A copy, because files_ may grow on another thread and move its elements once the lock is
    // released.
    std::optional<ReplacedFile> seen;
    {
        const std::lock_guard lock(mutex_);
        for (const ReplacedFile& entry : files_)
            if (entry.file == relative)
                seen = entry;
    }
    std::error_code ec;
    // The first version is the one to go back to; a file the run makes has none.
    if (seen || !fs::exists(file, ec)) {
        // No bytes are stored on this path. If a file goes from A to B and then to C in one run,
        // the entry keeps A as its before version and only the expected after version moves on to
        // C.
        FileVersion after = VersionOf(replacement);
        const ReplacedFile entry = seen ? *seen : ReplacedFile{relative, std::nullopt, std::nullopt, {}};
        if (!Journal(entry, after, error))
            return false;
        const std::lock_guard lock(mutex_);
        replacements_[relative] = std::move(after);
        if (!seen)
            files_.push_back(entry);
        return true;
    }
    std::string read;
    if (current == nullptr && !ReadFileBytes(file, read, error)) {
        error = MessageText(MessageId::BackupFailed, {error});
        return false;
    }
    const std::string& bytes = current != nullptr ? *current : read;
    auto [before, after] = VersionsOf(bytes, replacement);
    // The backup repeats the path within the project: logs/W1.las is kept as logs/W1.las under the
    // run's folder, so files of the same name in different folders do not collide.
    ReplacedFile entry{relative, std::move(before), std::nullopt,
                       (fs::path(kBackupFolder) / runId_ / relative).generic_string()};
    const fs::path backup = project_ / entry.backup;
    fs::create_directories(backup.parent_path(), ec);
    if (ec) {
        error = MessageText(MessageId::BackupFailed, {ec.message()});
        return false;
    }
    // linkat fails if the name already exists, so a leftover is cleared first.
    fs::remove(backup, ec);
    // A link costs nothing and stays the old file: a save replaces the name, not the file.
    // A log that is a symbolic link is kept as its target.
    if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        !WriteFileAtomically(backup, bytes, error)) {
        error = MessageText(MessageId::BackupFailed, {error});
        return false;
    }
    // The backup's folder is synced before the journal line is written, so that a line on disk
    // does not name a backup lost with the power.
    SyncFolder(backup.parent_path());
    if (!Journal(entry, after, error)) {
        // The caller will not replace the file, and no entry refers to this backup.
        fs::remove(backup, ec);
        return false;
    }
    const std::lock_guard lock(mutex_);
    replacements_[relative] = std::move(after);
    files_.push_back(std::move(entry));
    return true;
}

// Call it only after the replacement succeeded. When a later save of the same file fails, the
// entry keeps the after version of the earlier one, which is what the file still holds.
void RunBackup::AfterReplace(const fs::path& file)
{
    const std::string relative = Relative(file);
    const std::lock_guard lock(mutex_);
    const auto replacement = replacements_.find(relative);
    if (replacement == replacements_.end())
        return;
    for (ReplacedFile& entry : files_)
        if (entry.file == relative)
            entry.after = replacement->second;
    replacements_.erase(replacement);
}

void RunBackup::DropUnused()
{
    const std::lock_guard lock(mutex_);
    std::error_code ec;
    for (auto entry = files_.begin(); entry != files_.end();) {
        if (entry->after) {
            ++entry;
            continue;
        }
        // A file that the run was to create has no backup to remove.
        if (!entry->backup.empty())
            fs::remove(project_ / entry->backup, ec);
        entry = files_.erase(entry);
    }
    // Empty folders only, from the deepest up to .curvestd itself.
    std::vector<fs::path> folders;
    const fs::path root = project_ / kBackupFolder / runId_;
    if (fs::is_directory(root, ec))
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec))
                folders.push_back(it->path());
    // A folder sorts before what it contains, so the reverse order visits logs/old before logs,
    // and a parent emptied by that can go as well.
    std::sort(folders.rbegin(), folders.rend());
    // remove fails on a folder that still holds something; the error is ignored on purpose, and
    // that folder stays.
    for (const fs::path& folder : folders)
        fs::remove(folder, ec);
    std::string why;
    if (!CheckRecordFolders(project_, why))
        return;
    // The climb stops at the first folder that is not empty or is not a real directory, such as a
    // link. An open run's journal stops it at once.
    for (fs::path folder = root; folder != project_ && folder.has_relative_path(); folder = folder.parent_path())
        if (!fs::is_directory(fs::symlink_status(folder, ec)) || !fs::remove(folder, ec))
            break;
}

void RunBackup::DropJournal()
{
    const std::lock_guard lock(mutex_);
    if (journal_ >= 0)
        ::close(journal_);
    // Marks the descriptor as closed, so that the destructor does not close it a second time.
    journal_ = -1;
    std::error_code ec;
    std::string why;
    if (!CheckRecordFolders(project_, why))
        return; // nothing is removed through a link, nor the link itself
    const fs::path file = RunJournalPath(project_, runId_);
    fs::remove(file, ec);
    // The folders go when nothing else is kept there.
    for (fs::path folder = file.parent_path(); folder != project_; folder = folder.parent_path())
        if (!fs::is_directory(fs::symlink_status(folder, ec)) || !fs::remove(folder, ec))
            break;
}

// Puts back only files that still hold the bytes this run wrote. One changed since then is left
// alone and reported with its reason, and the remaining files are still tried.
std::vector<std::string> RunBackup::RestoreAll()
{
    std::vector<std::string> problems;
    // Files returns a copy, so the mutex is not held during the slow file work.
    for (const ReplacedFile& file : Files()) {
        if (!file.after)
            continue;
        const FileRestore restore = RestoreRecordedFile(project_, runId_, file, nullptr);
        if (restore.outcome == RestoreOutcome::LeftAlone)
            problems.push_back(file.file + ": " + restore.why);
    }
    return problems;
}

std::vector<ReplacedFile> RunBackup::Files() const
{
    const std::lock_guard lock(mutex_);
    return files_;
}

// Gives the entry as it stands now; its after version is still empty if AfterReplace has not been
// called for the file.
std::optional<ReplacedFile> RunBackup::FileOf(const fs::path& file) const
{
    const std::string relative = Relative(file);
    const std::lock_guard lock(mutex_);
    for (const ReplacedFile& entry : files_)
        if (entry.file == relative)
            return entry;
    return std::nullopt;
}

} // namespace host
