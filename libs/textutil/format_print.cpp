// printf-style formatting into caller buffers, in the C locale.
#include "textutil/format.h"

#include "textutil/clocale.h"

#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The format must be copied aside when the destination starts inside it:
// writing would overwrite the characters still to be read.
bool starts_inside(const char* buf, const char* fmt, std::size_t fmtlen) noexcept {
    auto b = reinterpret_cast<std::uintptr_t>(buf);
    auto f = reinterpret_cast<std::uintptr_t>(fmt);
    return b >= f && b <= f + fmtlen;
}

// Formats; returns vsnprintf's result (the full length, or negative). A null
// format formats nothing.
__attribute__((format(printf, 3, 0))) int format_into(char* buf, int size, const char* fmt,
                                                      va_list ap) noexcept {
    if (!buf || size <= 0) return 0;
    if (!fmt) {
        buf[0] = '\0';
        return 0;
    }
    std::size_t len = std::strlen(fmt);
    int r;
    if (starts_inside(buf, fmt, len)) {
        // A format of any length is copied whole: on the stack when it is
        // short, otherwise on the heap, so that it is never cut.
        char small[2000];
        std::unique_ptr<char[]> big;
        char* copy = small;
        if (len >= sizeof small) {
            big.reset(new (std::nothrow) char[len + 1]);
            if (!big) {
                buf[0] = '\0';
                return -1;
            }
            copy = big.get();
        }
        std::memcpy(copy, fmt, len + 1);
        // The caller's format, copied aside: checked at the caller's call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        r = tu::vsnprintf_c(buf, static_cast<std::size_t>(size), copy, ap);
#pragma GCC diagnostic pop
    } else {
        r = tu::vsnprintf_c(buf, static_cast<std::size_t>(size), fmt, ap);
    }
    if (r < 0) buf[0] = '\0';
    return r;
}

}  // namespace

char* vstrprintf(char* buf, int size, const char* fmt, va_list ap) noexcept {
    format_into(buf, size, fmt, ap);
    return buf;
}

char* strprintf(char* buf, int size, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    format_into(buf, size, fmt, ap);
    va_end(ap);
    return buf;
}

int vstrprintfn(char* buf, int size, const char* fmt, va_list ap) noexcept {
    int r = format_into(buf, size, fmt, ap);
    if (r < 0) return r;
    return r < size ? r : (size > 0 ? size - 1 : 0);
}

int strprintfn(char* buf, int size, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vstrprintfn(buf, size, fmt, ap);
    va_end(ap);
    return r;
}

char* vstrprintfnl(char* buf, int size, const char* fmt, va_list* ap) noexcept {
    if (!buf || size <= 0) return buf;
    if (size == 1) {
        buf[0] = '\0';
        return buf;
    }
    // Formats into all but one byte, so the line end always fits; a null
    // format formats nothing.
    buf[0] = '\0';
    int r = fmt ? tu::vsnprintf_c(buf, static_cast<std::size_t>(size - 1), fmt, *ap) : 0;
    if (r < 0) {
        buf[0] = '\0';
        return buf;
    }
    int len = r < size - 2 ? r : size - 2;
    buf[len] = '\n';
    buf[len + 1] = '\0';
    return buf;
}

char* strprintfnl(char* buf, int size, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    vstrprintfnl(buf, size, fmt, &ap);
    va_end(ap);
    return buf;
}

int vstrput(char* dst, int room, const char* fmt, va_list ap) noexcept {
    char work[20000];
    work[0] = '\0';
    int r = fmt ? tu::vsnprintf_c(work, sizeof work, fmt, ap) : 0;
    if (r < 0) return r;
    int len = r < static_cast<int>(sizeof work) ? r : static_cast<int>(sizeof work) - 1;
    if (!dst || room <= 0) return 0;
    if (len > room) len = room;
    std::memcpy(dst, work, static_cast<std::size_t>(len));
    return len;
}

int strput(char* dst, int room, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vstrput(dst, room, fmt, ap);
    va_end(ap);
    return r;
}

char* ptrtext(char* buf, const void* p) noexcept {
    if (!buf) return buf;
    if (!p) {
        buf[0] = '-';
        buf[1] = '\0';
        return buf;
    }
    tu::snprintf_c(buf, tu::kPtrTextSize, "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(p));
    return buf;
}
