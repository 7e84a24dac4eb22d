/*
 * Counts the bytes a UTF-8 text takes once converted by iconv, throwing the converted text away.
 */
#include "host/Gbk.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace host {

std::optional<std::size_t> GbkByteLength(std::string_view utf8)
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input(utf8);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::size_t total = 0;
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // iconv moves in and inLeft forward, so when the buffer fills (E2BIG) the next round
        // resumes there. A character cut off at the end fails instead.
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        total += sizeof buffer - outLeft;
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return total;
}

} // namespace host
