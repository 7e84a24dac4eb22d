/*
 * Draws a progress bar into a temporary file and examines the exact bytes, then checks that a
 * process dialog is installed only for the life of its scope.
 */
#include "host/TerminalProgress.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

using namespace host;

namespace {

std::string Drawn(bool drawing)
{
    std::FILE* out = std::tmpfile();
    CTerminalProgress bar(out, drawing);
    bar.SetMaxValue(4);
    bar.SetTitle("正在进行数据校正......");
    bar.SetPos(1);
    bar.SetPos(3);
    bar.Uninitialize();
    // The write position is the number of bytes drawn, counting every redraw and escape sequence.
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    return text;
}

} // namespace

TEST(TerminalProgress, DrawsABarRedrawnInPlaceAndClearsIt)
{
    const std::string text = Drawn(true);
    // Positions count from zero: 1 of 4 means two steps done, so 50% and 15 of the 30 marks.
    EXPECT_NE(text.find("正在进行数据校正...... [###############...............]  50%"), std::string::npos);
    EXPECT_NE(text.find("[##############################] 100%"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Carriage return, then the sequence that erases to the end of the line.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}

TEST(TerminalProgress, DrawsNothingOffATerminal)
{
    EXPECT_EQ(Drawn(false), "");
}

TEST(ProcessDialog, InstalledWindowIsScoped)
{
    ASSERT_EQ(AfxGetProcessDialog(), nullptr);
    CTerminalProgress bar(nullptr, false);
    {
        ScopedProcessDialog scope(&bar);
        EXPECT_EQ(AfxGetProcessDialog(), &bar);
    }
    EXPECT_EQ(AfxGetProcessDialog(), nullptr);
}
