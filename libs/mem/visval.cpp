// One value of each C type as text.
#include <cstdint>
#include <cstring>

#include "mem/visprint.h"
#include "textutil/clocale.h"

namespace {
// Gives one value of each C type its text, the type choosing the overload. char, long, unsigned
// long and long double are cast to a type that already has a printer; the reals go on to realtext
// and code addresses to vispd. From short upward, signed integers print in decimal and unsigned
// ones in hexadecimal. kRoom covers the longest integer text, the 20 characters of the lowest long
// long.
constexpr std::size_t kRoom = 24;
}

char* visval(char* out, signed char v) noexcept {
    static const char* const kEsc[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    if (v == 0) {
        std::memcpy(out, "_", 2);
    } else if (v >= 7 && v <= 13) {
        // Three bytes are the backslash, the letter and the terminator; 9 picks entry 2, the tab.
        std::memcpy(out, kEsc[v - 7], 3);
    } else if (v == -1) {
        std::memcpy(out, "[EOF]", 6);
    } else if (v < 32 || v > 126) {
        // Without the cast a negative value would print sign-extended: -2 gives "[FE]", not
        // "[FFFFFFFE]".
        tu::snprintf_c(out, kRoom, "[%02X]", static_cast<unsigned char>(v));
    } else {
        out[0] = static_cast<char>(v);
        out[1] = '\0';
    }
    return out;
}

// The cast gives the same text whether or not the platform's plain char is signed.
char* visval(char* out, char v) noexcept { return visval(out, static_cast<signed char>(v)); }
char* visval(char* out, short v) noexcept {
    tu::snprintf_c(out, kRoom, "%d", v);
    return out;
}
char* visval(char* out, int v) noexcept {
    tu::snprintf_c(out, kRoom, "%d", v);
    return out;
}
char* visval(char* out, long v) noexcept { return visval(out, static_cast<long long>(v)); }
char* visval(char* out, long long v) noexcept {
    tu::snprintf_c(out, kRoom, "%lld", v);
    return out;
}
char* visval(char* out, unsigned char v) noexcept {
    tu::snprintf_c(out, kRoom, "%02X", v);
    return out;
}
char* visval(char* out, unsigned short v) noexcept {
    tu::snprintf_c(out, kRoom, "%X", v);
    return out;
}
char* visval(char* out, unsigned int v) noexcept {
    tu::snprintf_c(out, kRoom, "%X", v);
    return out;
}
char* visval(char* out, unsigned long v) noexcept { return visval(out, static_cast<unsigned long long>(v)); }
char* visval(char* out, unsigned long long v) noexcept {
    tu::snprintf_c(out, kRoom, "%llX", v);
    return out;
}
// The 4 makes realtext read the bytes as a float; with trimming on, the final 0 is unused.
char* visval(char* out, float v) noexcept { return realtext(out, &v, 4, 1, 0); }
char* visval(char* out, double v) noexcept { return realtext(out, &v, 8, 1, 0); }
char* visval(char* out, long double v) noexcept { return visval(out, static_cast<double>(v)); }
char* visval(char* out, const void* v) noexcept {
    tu::snprintf_c(out, kRoom, "%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(v)));
    return out;
}
// A function pointer does not convert to const void* implicitly, hence the separate overload and
// the cast.
char* visval(char* out, void (*v)()) noexcept { return vispd(out, reinterpret_cast<const void*>(v)); }
