#pragma once
// Well names from outside that would leave logs/, hide a file, break a line or overflow
// a file name, each with the file stem a new log of the well gets. Shared by the project
// folder tests and the whole-program name tests.
#include <string>
#include <vector>

namespace wells_test {

struct HostileWellName {
    std::string name;
    std::string stem; // what SafeLogFileStem makes of it
};

inline std::vector<HostileWellName> HostileWellNames()
{
    std::string chinese; // 300 bytes, cut whole characters at a time
    for (int i = 0; i < 100; ++i)
        chinese += "井";
    std::string chineseStem;
    for (int i = 0; i < 33; ++i)
        chineseStem += "井";
    return {
        {"a/b", "a_b"},
        {"../up", "__up"},
        {"..", "_"},
        {".", "_"},
        {"/etc/passwd", "_etc_passwd"},
        {"a\\b", "a_b"},
        {"..\\..\\up", "____up"},
        {"C:\\up", "C__up"},
        {"a:b*c?", "a_b_c_"},
        {"tab\there", "tab_here"},
        {"line\nbreak", "line_break"},
        {"cr\rhere", "cr_here"},
        {"vt\x0b\x0c" "ff", "vt__ff"},
        {"\x7f", "_"},
        {".hidden", "_hidden"},
        {"trailing.", "trailing_"},
        {"name. ", "name__"},
        {" lead", "_lead"},
        {"A: B", "A_ B"},
        {"#sharp", "#sharp"},
        {"~tilde", "~tilde"},
        {"con", "_con"},
        {"CON", "_CON"},
        {"一号井", "一号井"},
        {std::string(300, 'x'), std::string(100, 'x')},
        {chinese, chineseStem},
    };
}

} // namespace wells_test
