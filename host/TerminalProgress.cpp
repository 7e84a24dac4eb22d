/*
 * Keeps a title, maximum and position, and repaints one terminal line from them after each setter
 * call. Uninitialize erases that line if one was drawn and zeroes the counters, but the title
 * stays for the next pass.
 */
#include "host/TerminalProgress.h"

#include <algorithm>
#include <unistd.h>

namespace host {

namespace {
constexpr int kBarWidth = 30;
}

// A null stream turns drawing off, so no later call hands it to stdio.
CTerminalProgress::CTerminalProgress(std::FILE* out, bool drawing) : out_(out), drawing_(drawing && out != nullptr) {}

CTerminalProgress CTerminalProgress::ForStderr()
{
    return CTerminalProgress(stderr, isatty(fileno(stderr)) == 1);
}

void CTerminalProgress::SetMaxValue(int maximum)
{
    maximum_ = maximum;
    Redraw();
}

void CTerminalProgress::SetTitle(const std::string& title)
{
    title_ = title;
    Redraw();
}

void CTerminalProgress::SetPos(int position)
{
    position_ = position;
    Redraw();
}

void CTerminalProgress::Uninitialize()
{
    if (drawing_ && shown_) {
        // Clear the line so the next output starts clean.
        std::fputs("\r\033[K", out_);
        std::fflush(out_);
    }
    shown_ = false;
    maximum_ = 0;
    position_ = 0;
}

void CTerminalProgress::Redraw()
{
    if (!drawing_)
        return;
    // Positions run from 0 to maximum - 1; the last one shows a full bar.
    const long long done = maximum_ > 0 ? std::clamp<long long>(position_ + 1LL, 0, maximum_) : 0;
    // With maximum 200 and position 49, done is 50: 50 * 30 / 200 gives 7 marks and 50 * 100 / 200
    // gives 25%.
    const int filled = maximum_ > 0 ? static_cast<int>(done * kBarWidth / maximum_) : 0;
    const int percent = maximum_ > 0 ? static_cast<int>(done * 100 / maximum_) : 0;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(out_, "\r\033[K%s [%s] %3d%%", title_.c_str(), bar.c_str(), percent);
    // The line has no newline, so a buffered stream could hold it back.
    std::fflush(out_);
    shown_ = true;
}

} // namespace host
