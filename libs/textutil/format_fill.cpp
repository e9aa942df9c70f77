// Filling buffers with a character or a repeated pattern.
#include "textutil/format.h"

#include <cstring>

char* strfill(char* buf, int size, int c, int term) noexcept {
    if (!buf || size <= 0) return buf;
    int n = term ? size - 1 : size;
    std::memset(buf, c, static_cast<std::size_t>(n));
    if (term) buf[n] = '\0';
    return buf;
}

char* strfillpat(char* buf, int size, const char* pat, int patlen, int term) noexcept {
    // A size of 0 or below writes nothing (writing "one copy of the pattern"
    // there would run past a buffer the caller says is empty).
    if (!buf || size <= 0) return buf;
    int n = term ? size - 1 : size;
    if (!pat || patlen <= 0) {
        if (term) buf[0] = '\0';
        return buf;
    }
    int done = 0;
    while (done + patlen <= n) {
        std::memcpy(buf + done, pat, static_cast<std::size_t>(patlen));
        done += patlen;
    }
    if (done < n) std::memcpy(buf + done, pat, static_cast<std::size_t>(n - done));
    if (term) buf[n] = '\0';
    return buf;
}

char* strfillstr(char* buf, int size, const char* pat, int term) noexcept {
    return strfillpat(buf, size, pat, pat ? static_cast<int>(std::strlen(pat)) : 0, term);
}
