/*
 * Reads a file's identity from stat and moves the snapshot from version to version: recording a
 * load or a write replaces the identity and drops what was held of the one before. With no
 * identity nothing is kept, since nothing could later be matched to the disk.
 */
#include "host/wells/LasFileSnapshot.h"

#include <sys/stat.h>

namespace host {

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

void LasFileSnapshot::Loaded(std::optional<FileIdentity> identity, LoadedRows rows)
{
    read_ = std::move(identity);
    rows_ = read_ ? std::move(rows) : LoadedRows{};
    written_.reset();
}

void LasFileSnapshot::Written(std::optional<FileIdentity> identity, std::unique_ptr<WrittenCurves> curves)
{
    read_ = std::move(identity);
    rows_ = {};
    written_ = read_ ? std::move(curves) : nullptr;
}

std::unique_ptr<WrittenCurves> LasFileSnapshot::TakeWritten(const std::optional<FileIdentity>& onDisk)
{
    // Emptying the member before the check is what frees the curves on a mismatch too; a second
    // call gets null.
    std::unique_ptr<WrittenCurves> written = std::move(written_);
    if (!written || !onDisk || onDisk != read_)
        return nullptr;
    return written;
}

} // namespace host
