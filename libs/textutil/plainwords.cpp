// tu::plainwords: words found by the C library's scan for the next white
// space or splitter character, each copied whole.
#include "textutil/plainwords.h"

#include <cstring>

namespace {

bool whitechar(unsigned char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

}  // namespace

int tu::plainwords(const char* line, char* buf, const char** words, int max) noexcept {
    static constexpr char kWordEnds[] = " \t\r\n\f'\"\\/";
    int n = 0;
    std::size_t i = 0;
    for (;;) {
        for (; whitechar(static_cast<unsigned char>(line[i])); ++i) {
            if (i == kPlainLine) return -1;
            buf[i] = 0;
        }
        if (!line[i]) break;
        const std::size_t len = std::strcspn(line + i, kWordEnds);
        const char stop = line[i + len];
        if (i + len > kPlainLine || (stop && !whitechar(static_cast<unsigned char>(stop)))) return -1;
        std::memcpy(buf + i, line + i, len);
        if (n < max) words[n] = buf + i;
        ++n;
        i += len;
    }
    buf[i] = 0;
    return n;
}
