// Line front-ends of cab::cbase: readline and getcline.
#include <cstring>

#include "streams/cbase.h"
#include "streams/linefast.h"

namespace cab {

int cbase::readline(int* count, char* buf, int size, int mode) noexcept {
    if (!buf || (size >= 0 && size < 2)) {
        if (buf && size == 1) buf[0] = 0;
        return store(count, -1);
    }
    const bool strip = mode == 'l' || mode == 'L';
    // linefast gets the first try; kNoFastPath means it left the line to the byte loop below.
    int fast = linefast(this, buf, size, strip, nullptr);
    if (fast != kNoFastPath) return store(count, fast);

    int stored = 0;
    bool consumed = false;
    bool lastfail = false;
    while (size < 0 || stored < size - 1) {
        unsigned char c = 0;
        if (read(&c, 1) != 1) {
            lastfail = true;
            break;
        }
        consumed = true;
        // Dropped CR and LF bytes take no room, so the size limit counts stored bytes only.
        if (!(strip && (c == '\r' || c == '\n'))) buf[stored++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buf[stored] = 0;
    // An empty line in strip mode answers 0, because its line feed was consumed; -1 is kept for
    // the end of the stream.
    return store(count, (!consumed && lastfail) ? -1 : stored);
}

int cbase::getcline(char* buf, int size) noexcept {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    int len = 0;
    bool first = true;
    while (size - len > 2) {
        int r = readline(nullptr, buf + len, size - len, 'l');
        if (r < 0) {
            if (first) return -1;
            break;
        }
        int end = len + r;
        // Continuation lines lose their leading blanks: "one  \" followed by "   two" gives "one
        // two".
        if (!first) {
            int k = len;
            while (k < end && (buf[k] == ' ' || buf[k] == '\t')) ++k;
            if (k > len) {
                std::memmove(buf + len, buf + k, static_cast<std::size_t>(end - k));
                end -= k - len;
            }
        }
        first = false;
        int slashes = 0;
        while (end - slashes > len && buf[end - slashes - 1] == '\\') ++slashes;
        // An even count, zero included, ends the logical line and leaves the backslashes in the
        // text.
        if (slashes % 2 == 0) {
            len = end;
            break;
        }
        --end;  // the last backslash goes
        int s = end;
        while (s > 0 && buf[s - 1] == ' ') --s;
        // s stops after the last non-space, so s + 1 keeps one space. For "one  \", end drops from
        // 5 to 4.
        if (s < end) end = s + 1;  // the spaces before it become one
        len = end;
        buf[len] = 0;
    }
    buf[len] = 0;
    return 0;
}

}  // namespace cab
