#pragma once
// A watcher of the project files a run replaces: it sees each file just before it is
// replaced (to keep the file as it was) and the bytes that replaced it. Saves may run on
// several threads at once; an implementation takes its own lock.
#include <filesystem>
#include <string>
#include <string_view>

class IFileReplaceJournal {
public:
    virtual ~IFileReplaceJournal() = default;
    // False with the reason when the file as it is cannot be kept: the save then writes nothing.
    virtual bool BeforeReplace(const std::filesystem::path& file, std::string& error) = 0;
    virtual void AfterReplace(const std::filesystem::path& file, std::string_view bytes) = 0;
};
