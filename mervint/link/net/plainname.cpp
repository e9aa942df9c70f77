// mx::link::plainname: a server's name as a local file name.
#include "link/net/plainname.h"

#include <cstring>

#include "textutil/ascii.h"
#include "textutil/strings.h"

// Two byte scans over text that goes into file names or addresses; the first unfit byte gives 0.
int mx::link::plainname(const char* name) noexcept {
    if (!name || !name[0] || streq(name, ".") || streq(name, "..")) return 0;
    for (const char* p = name; *p; ++p) {
        // Without the cast, bytes from 0x80 up could be negative and fail the control character
        // test.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return 0;
    }
    return 1;
}

int mx::link::workerhost(const char* text) noexcept {
    if (!text || !text[0]) return 0;
    for (const char* p = text; *p; ++p)
        if (!tu::isalnum(*p) && !std::strchr(".-:[]", *p)) return 0;
    return 1;
}
