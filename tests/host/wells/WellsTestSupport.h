/*
 * Reads and writes whole files byte for byte and gives a test a temporary folder that is deleted
 * along with its object.
 */
#pragma once
// Shared by the project-folder tests: corpus files and scratch folders.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace wells_test {

inline std::filesystem::path CorpusFile(const std::string& relative)
{
    return std::filesystem::path(CURVESTD_TEST_DATA) / "las" / relative;
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // just as an empty file does.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the system temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("curvestd-wells-" + std::to_string(seed()) + "-" +
                                                          std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        // A folder left without write permission could not be emptied, so that permission is
        // restored first. The error code keeps file system errors from being thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace wells_test
