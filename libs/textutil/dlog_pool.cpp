// The debug log's text pool (ringtext, ringstr, ringprintf) and readable
// names of streams and bytes (streamname, bytetext).
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/dlog_state.h"

#include <cstring>

using namespace tu::dlogstate;

// Hands out short-lived texts from one shared pool, and writes readable names of streams and byte
// values into a caller's buffer. ringprintf formats into a local buffer and passes it to ringstr,
// which counts the end mark in and leaves the copying to ringtext. The caller frees nothing: a
// returned text lasts until the pool position wraps to the start and later texts overwrite it.
char* ringtext(const char* src, int n) noexcept {
    Settings& s = settings();
    int chunk = n > 20 ? n : 20;
    if (chunk > kPool) chunk = kPool;
    if (s.poolpos + chunk >= kPool) s.poolpos = 0;
    char* p = pool() + s.poolpos;
    s.poolpos += chunk;
    if (!src || n <= 0) {
        p[0] = '\0';
        return p;
    }
    int copy = n < chunk ? n : chunk;
    std::memcpy(p, src, static_cast<std::size_t>(copy));
    // A text longer than the chunk is cut; a shorter one is terminated even
    // when its count left out the end mark.
    if (n >= chunk)
        p[chunk - 1] = '\0';
    else
        p[copy] = '\0';
    return p;
}

char* ringstr(const char* text) noexcept {
    if (!text) return ringtext("null", 5);
    std::size_t n = std::strlen(text) + 1;
    // The length is compared before it is narrowed to int. A text of 25000 characters goes on as
    // 20001, which ringtext limits to the 20000-byte pool, so 19999 characters remain.
    return ringtext(text, n > static_cast<std::size_t>(kPool) ? kPool + 1 : static_cast<int>(n));
}

char* ringprintf(const char* fmt, ...) noexcept {
    char buf[kWork];
    va_list ap;
    va_start(ap, fmt);
    int n = fmt ? tu::vsnprintf_c(buf, sizeof buf, fmt, ap) : -1;
    va_end(ap);
    // A null format leaves buf unwritten, so it must be emptied before ringstr measures it.
    if (n < 0) buf[0] = '\0';
    return ringstr(buf);
}

char* streamname(char* buf, std::size_t size, const std::FILE* f) noexcept {
    if (!buf || size == 0) return buf;
    if (!f)
        tu::snprintf_c(buf, size, "null");
    else if (f == stdin)
        tu::snprintf_c(buf, size, "stdin");
    else if (f == stdout)
        tu::snprintf_c(buf, size, "stdout");
    else if (f == stderr)
        tu::snprintf_c(buf, size, "stderr");
    else
        tu::snprintf_c(buf, size, "fd:%lX", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(f)));
    return buf;
}

// buf needs 6 bytes, the size of "[EOF]" with its terminator.
char* bytetext(char* buf, int c) noexcept {
    if (!buf) return buf;
    static const char kEsc[] = "abtnvfr";  // 7..13
    if (c == -1) {
        std::memcpy(buf, "[EOF]", 6);
    } else if (c == 0) {
        std::memcpy(buf, "_", 2);
    } else if (c >= 7 && c <= 13) {
        buf[0] = '\\';
        buf[1] = kEsc[c - 7];
        buf[2] = '\0';
    } else if (c >= 32 && c < 127) {
        buf[0] = static_cast<char>(c);
        buf[1] = '\0';
    } else {
        // The mask limits the number to two digits: 200 gives [C8] and -2 gives [FE].
        tu::snprintf_c(buf, 6, "[%02X]", static_cast<unsigned>(c) & 255u);
    }
    return buf;
}
