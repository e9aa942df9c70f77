// The virtual operations' base defaults, wtext, putend and the self-prints.
#include "streams/cbase.h"

#include <cstring>

#include "textutil/clocale.h"

namespace cab {

// A null answer means no inner stream.
cbase* cbase::inner() noexcept { return nullptr; }
int cbase::spare(int, int) noexcept { return 0; }
int cbase::getp(char**, int) noexcept { return -1; }
int cbase::read(void*, int) noexcept { return -1; }
int cbase::write(const void*, int) noexcept { return 0; }

int cbase::wtext(const char* text, int n, int mode) noexcept {
    // A null text with a negative n becomes a write of 0 bytes.
    if (n < 0) n = text ? static_cast<int>(std::strlen(text)) : 0;
    int r = write(text, n);
    if (mode == 'l' || mode == 'L') {
        // The line feed counts only when write reports exactly 1 byte.
        if (write("\n", 1) == 1) r += 1;
    }
    return r;
}

int cbase::putend(int* pos, int* count, const void* data, int n) noexcept {
    // The end position is taken before the write, so *pos tells where the new data starts.
    int p = seek(0, 2);
    if (pos) *pos = p < 0 ? -1 : p;
    if (p < 0) {
        if (count) *count = -1;
        return -1;
    }
    int w = write(data, n);
    // A failed write still leaves *pos set; only the count shows the failure.
    if (count) *count = w;
    return w;
}

int cbase::seek(int, int) noexcept { return -1; }
int cbase::tell() noexcept { return -1; }
int cbase::flush() noexcept { return 0; }
int cbase::isopen() noexcept { return 0; }
int cbase::fopen(const char*, const char*) noexcept { return -1; }
int cbase::open(const char*, int) noexcept { return -1; }
int cbase::openspec(const char*) noexcept { return -1; }
int cbase::close() noexcept { return 0; }
cbase::~cbase() = default;
const char* cbase::tagname() const noexcept { return "ab.base"; }

char* cbase::print(char* buf, const char*) noexcept {
    std::strcpy(buf, "ab.base");
    return buf;
}

}  // namespace cab

char* abprint(char* buf, cab::cbase* s, const char* opt) noexcept {
    if (!s) {
        std::strcpy(buf, "null");
        return buf;
    }
    return s->print(buf, opt ? opt : "");
}

char* abprint(char* buf, cab::cbase* s, char opt) noexcept {
    // The option becomes a terminated one-character string; a zero opt gives an empty one.
    char o[2] = {opt, 0};
    return abprint(buf, s, o);
}

char* abprint(char* buf, cab::cbase* s) noexcept { return abprint(buf, s, ""); }

char* intprint(char* buf, int v) noexcept {
    // 12 bytes hold the longest int, "-2147483648", and its terminator.
    tu::snprintf_c(buf, 12, "%d", v);
    return buf;
}

char* blockprint(char* buf, const void* data, int length) noexcept {
    static const char hex[] = "0123456789ABCDEF";
    // 13 bytes fit the longest prefix, "-2147483648~" with its terminator. k is where the hex
    // digits start.
    int k = tu::snprintf_c(buf, 13, "%d%s", length, length < 0 ? "~" : length > 0 ? ":" : "");
    char* p = buf + k;
    if (!data) {
        std::strcpy(p, "null");
        return buf;
    }
    // Unsigned bytes keep the shifted value within 0 to 15, the range of the hex table. Bytes 0A
    // FF with length 2 print as "2:0AFF".
    const auto* b = static_cast<const unsigned char*>(data);
    // A zero or negative length skips the loop, leaving just the prefix.
    for (int i = 0; i < length; ++i) {
        *p++ = hex[b[i] >> 4];
        *p++ = hex[b[i] & 15];
    }
    *p = 0;
    return buf;
}
