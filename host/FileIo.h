#pragma once
// Whole-file reads and atomic replacement of files.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace host {

// Reads take regular files only and never block on a FIFO or a device.
// Errors are the reason alone ("Permission denied"); callers name the file.

// False with the OS reason when the file cannot be read.
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& error);

// The first maxBytes of the file at most; whole tells whether that is all of it.
bool ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, bool& whole,
                   std::string& error);

// Replaces the file by the bytes through a temporary file in the same folder (a hidden
// name ".<file name>.XXXXXX" that no reader takes for one of its files), flushed to
// disk and renamed over the file; an existing file keeps its permissions. On failure
// the file is as it was and nothing is left behind. beforeRename, when given, runs once
// the bytes are on their way to disk and before they take the file's place; false from it
// (with its reason in error) writes nothing.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                         const std::function<bool(std::string& error)>& beforeRename = {});

// "不是普通文件（命名管道）", "not a regular file (a named pipe)" and the like, for a file
// type from stat's st_mode.
std::string NotRegularFileReason(unsigned mode);

// Every file a user names for us to write (pictures, workbooks, reports) follows one rule:
// a symbolic link is followed to its final target, which is replaced atomically in its own
// folder; an existing target that is not a regular file (a device, FIFO, socket, folder) is
// refused. False with the reason; target is where the bytes would go.
bool ResolveOutputTarget(const std::filesystem::path& file, std::filesystem::path& target, std::string& error);
bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Whether the path, made absolute and with its links resolved as far as it exists, lies in
// the folder (whose links are resolved too).
bool ResolvesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// Puts the file named `kept` in the place of `file` without copying its bytes: a second
// name for it in file's folder, renamed over file. False with the reason (another file
// system, say); file is then as it was.
bool ReplaceByLink(const std::filesystem::path& file, const std::filesystem::path& kept, std::string& error);

} // namespace host
