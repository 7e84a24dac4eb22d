#include "host/runs/RunBackup.h"

#include "host/FileIo.h"
#include "host/runs/Sha256.h"
#include "host/text/Messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

fs::path Normal(const fs::path& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

// A link made is only kept across a power loss once its folder is on disk.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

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

std::string RunBackup::Relative(const fs::path& file) const
{
    return Normal(file).lexically_relative(project_).generic_string();
}

bool RunBackup::BeforeReplace(const fs::path& file, const std::string* current, std::string_view replacement,
                              std::string& error)
{
    const std::string relative = Relative(file);
    if (relative.empty() || relative.starts_with("..")) {
        error = MessageText(MessageId::BackupOutsideProject);
        return false;
    }
    bool seen = false;
    {
        const std::lock_guard lock(mutex_);
        seen = std::any_of(files_.begin(), files_.end(), [&](const ReplacedFile& entry) { return entry.file == relative; });
    }
    std::error_code ec;
    // The first version is the one to go back to; a file the run makes has none.
    if (seen || !fs::exists(file, ec)) {
        FileVersion after = VersionOf(replacement);
        const std::lock_guard lock(mutex_);
        replacements_[relative] = std::move(after);
        if (!seen)
            files_.push_back(ReplacedFile{relative, std::nullopt, std::nullopt, {}});
        return true;
    }
    std::string read;
    if (current == nullptr && !ReadFileBytes(file, read, error)) {
        error = MessageText(MessageId::BackupFailed, {error});
        return false;
    }
    const std::string& bytes = current != nullptr ? *current : read;
    auto [before, after] = VersionsOf(bytes, replacement);
    ReplacedFile entry{relative, std::move(before), std::nullopt,
                       (fs::path(kBackupFolder) / runId_ / relative).generic_string()};
    const fs::path backup = project_ / entry.backup;
    fs::create_directories(backup.parent_path(), ec);
    if (ec) {
        error = MessageText(MessageId::BackupFailed, {ec.message()});
        return false;
    }
    fs::remove(backup, ec);
    // A link costs nothing and stays the old file: a save replaces the name, not the file.
    if (::link(file.c_str(), backup.c_str()) != 0 && !WriteFileAtomically(backup, bytes, error)) {
        error = MessageText(MessageId::BackupFailed, {error});
        return false;
    }
    SyncFolder(backup.parent_path());
    const std::lock_guard lock(mutex_);
    replacements_[relative] = std::move(after);
    files_.push_back(std::move(entry));
    return true;
}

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
    std::sort(folders.rbegin(), folders.rend());
    for (const fs::path& folder : folders)
        fs::remove(folder, ec);
    for (fs::path folder = root; folder != project_ && folder.has_relative_path(); folder = folder.parent_path())
        if (!fs::remove(folder, ec))
            break;
}

std::vector<ReplacedFile> RunBackup::Files() const
{
    const std::lock_guard lock(mutex_);
    return files_;
}

std::optional<ReplacedFile> RunBackup::FileOf(const fs::path& file) const
{
    const std::string relative = Relative(file);
    const std::lock_guard lock(mutex_);
    for (const ReplacedFile& entry : files_)
        if (entry.file == relative)
            return entry;
    return std::nullopt;
}
