#pragma once
// The project's own settings, .curvestd/settings.json: {"keep_backups": N, "advice_min_samples": N, ...}. A value
// that is not what its key takes is warned about (file, reason, what is used instead)
// rather than silently ignored; a missing file is all defaults.
#include "host/wells/SettingsFile.h"
#include "host/wells/TextEncoding.h"
#include "host/wells/WellData.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

inline constexpr std::size_t kDefaultBackupsKept = 10;
// More than this many runs' backups is a typing slip, not a wish.
inline constexpr std::size_t kMostBackupsKept = 100000;

// The fewest samples in a window that the advice trusts: fewer, and a key well is no
// candidate and a correction is doubtful.
inline constexpr std::size_t kDefaultAdviceMinSamples = 50;
inline constexpr std::size_t kMostAdviceMinSamples = 10000000;

struct ProjectSettings {
    std::size_t keepBackups = kDefaultBackupsKept;
    std::size_t adviceMinSamples = kDefaultAdviceMinSamples;
    TextEncoding newTextEncoding = TextEncoding::Utf8Bom; // what a file becomes that its own encoding cannot hold
    std::vector<ProjectWarning> warnings;
};

ProjectSettings ReadProjectSettings(const std::filesystem::path& project);

} // namespace host
