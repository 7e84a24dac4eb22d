/*
 * Decides from hashes whether a recorded file may be put back, and then does it. The path, the
 * present bytes and the backup are all checked before the first write, so a refusal leaves the
 * file untouched. A file that matches neither recorded version is overwritten only when the caller
 * passes a second backup to keep its bytes.
 */
#include "host/runs/FileRestore.h"

#include "host/FileIo.h"
#include "host/runs/RunPaths.h"
#include "host/runs/Sha256.h"
#include "host/text/Messages.h"

#include <sys/stat.h>

namespace host {

namespace fs = std::filesystem;

namespace {

FileRestore LeftAlone(std::string why)
{
    return {RestoreOutcome::LeftAlone, std::move(why), false};
}

} // namespace

FileRestore RestoreRecordedFile(const fs::path& project, const std::string& runId, const ReplacedFile& file,
                                RunBackup* forced)
{
    // With neither version recorded, the run meant to create the file but never completed it.
    if (!file.after && !file.before)
        return {RestoreOutcome::WasBefore, {}, false}; // never made
    std::string why;
    const auto path = RecordedProjectFile(project, file.file, why);
    if (!path)
        return LeftAlone(why);
    // lstat does not follow links, so a symbolic link now standing at this path is seen as one and
    // left alone, not read through to its target.
    struct stat info {};
    const bool exists = ::lstat(path->c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return LeftAlone(NotRegularFileReason(info.st_mode));
    std::string current;
    if (exists && !ReadFileBytes(*path, current, why))
        return LeftAlone(why);
    const std::string hash = exists ? Sha256Hex(current) : std::string();
    if (!file.before && !exists)
        return {RestoreOutcome::WasBefore, {}, false};
    // This is tested before the run's own hash, so restoring twice is harmless: the second call
    // finds the old bytes and does nothing.
    if (file.before && exists && hash == file.before->sha256)
        return {RestoreOutcome::WasBefore, {}, false};
    const bool theRuns = exists && file.after && hash == file.after->sha256;
    if (!theRuns && forced == nullptr)
        return LeftAlone(MessageText(exists ? MessageId::UndoFileChanged : MessageId::UndoFileGone));

    std::string kept;
    std::optional<fs::path> backup;
    if (file.before) {
        backup = RecordedBackupFile(project, runId, file.backup, why);
        if (!backup)
            return LeftAlone(why);
        if (file.backup.empty() || !ReadFileBytes(*backup, kept, why))
            return LeftAlone(why.empty() ? MessageText(MessageId::UndoBackupUnreadable)
                                         : MessageText(MessageId::UndoBackupUnreadableBecause, {why}));
        // The backup must still have the recorded hash; a damaged one would replace good bytes
        // with bad.
        if (Sha256Hex(kept) != file.before->sha256)
            return LeftAlone(MessageText(MessageId::UndoBackupDamaged));
    }
    // What the user chose to lose is kept all the same.
    if (!theRuns && exists && !forced->BeforeReplace(*path, &current, kept, why))
        return LeftAlone(why);
    if (!file.before) {
        std::error_code ec;
        // remove also returns false when the file is already gone, which is the wanted state; only
        // an error code is a failure.
        if (!fs::remove(*path, ec) && ec)
            return LeftAlone(ec.message());
    } else if (!ReplaceByLink(*path, *backup, why) && !WriteFileAtomically(*path, kept, why)) {
        return LeftAlone(why);
    }
    if (!theRuns && exists)
        forced->AfterReplace(*path);
    return {RestoreOutcome::Restored, {}, !theRuns};
}

} // namespace host
