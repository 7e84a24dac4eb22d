#pragma once
// A watcher of the project files a run replaces: it sees each file just before it is
// replaced (to keep the file as it was) and the bytes that replaced it. Saves may run on
// several threads at once; an implementation takes its own lock.
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class IFileReplaceJournal {
public:
    virtual ~IFileReplaceJournal() = default;
    // False with the reason when the file as it is cannot be kept: the save then writes nothing.
    // current, when not null, is the file's bytes as the caller just read them, checked since
    // to be the file's still (size, time, inode), so they need not be read again. It is
    // called while the replacement's bytes are on their way to disk, before they take the
    // file's place.
    virtual bool BeforeReplace(const std::filesystem::path& file, const std::string* current,
                               std::string_view replacement, std::string& error) = 0;
    // The replacement (the bytes BeforeReplace was given) has taken the file's place.
    virtual void AfterReplace(const std::filesystem::path& file) = 0;
};

} // namespace host
