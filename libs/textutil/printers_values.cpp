// Texts of single values.
#include <cstdint>
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/printers.h"
#include "textutil/strings.h"

// Writes one value as text into the caller's buffer and returns that buffer. Signed integers come
// out in decimal, unsigned ones and pointers in upper-case hexadecimal without a prefix. The
// 16-bit and 32-bit printers narrow their argument first, so 70000 printed as a short gives 4464.
// Real values all pass through realtext, which tidies a long decimal expansion.
char* vtss(char* buf, int v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%d", static_cast<int>(static_cast<std::int16_t>(v)));
    return buf;
}

char* vtsi(char* buf, int v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%d", v);
    return buf;
}

char* vtsl(char* buf, long v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%d", static_cast<std::int32_t>(v));
    return buf;
}

// Narrowing before widening keeps -1 at "FFFF" instead of "FFFFFFFF".
char* vtus(char* buf, int v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%X", static_cast<unsigned>(static_cast<std::uint16_t>(v)));
    return buf;
}

char* vtui(char* buf, unsigned v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%X", v);
    return buf;
}

char* vtul(char* buf, unsigned long v) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%X", static_cast<std::uint32_t>(v));
    return buf;
}

char* i64text(char* buf, long long v) noexcept {
    // The magnitude in unsigned arithmetic, so the most negative value works.
    unsigned long long m =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char tmp[24];
    int n = 0;
    // Digits come out lowest first and are reversed below: -120 stores "021", then writes "-120".
    // Testing at the end lets zero produce "0".
    do {
        tmp[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m);
    char* p = buf;
    if (v < 0) *p++ = '-';
    while (n) *p++ = tmp[--n];
    *p = '\0';
    return buf;
}

char* u64hex(char* buf, unsigned long long v) noexcept {
    static const char digits[] = "0123456789ABCDEF";
    char tmp[20];
    int n = 0;
    // Takes four bits per round, at most 16 digits; 0x2F stores 'F', then '2'.
    do {
        tmp[n++] = digits[v & 15];
        v >>= 4;
    } while (v);
    char* p = buf;
    while (n) *p++ = tmp[--n];
    *p = '\0';
    return buf;
}

char* vtpd(char* buf, const void* p) noexcept {
    tu::snprintf_c(buf, tu::kValueTextSize, "%lX",
                   static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)));
    return buf;
}

// Prints the address, not the characters.
char* vtpc(char* buf, const char* p) noexcept { return vtpd(buf, p); }

char* realtext(char* buf, int size, double v) noexcept {
    char work[20000];
    tu::snprintf_c(work, sizeof work, "%.400f", v);
    // Infinities and NaNs have no point and stay as printed.
    if (char* dot = std::strchr(work, '.')) {
        // Leading zeros are skipped so that 0.0001 is not cut at its own "000".
        char* p = dot + 1;
        while (*p == '0') ++p;
        if (!(*p >= '0' && *p <= '9')) {
            *dot = '\0';  // the fraction is all zeros
        } else if (const char* nines = std::strstr(p, "999")) {
            // 0.3 expands to 0.29999..., where the nines start after one decimal, so printing
            // again with one gives "0.3".
            int decimals = static_cast<int>(nines - (dot + 1));
            tu::snprintf_c(work, sizeof work, "%.*f", decimals, v);  // rounds the nines up
        } else if (char* zeros = std::strstr(p, "000")) {
            *zeros = '\0';
        }
    }
    // The caller's size limits only the finished text, after the tidying.
    return strncpyz(buf, work, size);
}

// The buffer must hold kRealTextSize bytes, since that is the limit passed on.
char* realtext(char* buf, double v) noexcept { return realtext(buf, tu::kRealTextSize, v); }

// A long double has the double's format here: printed by value as a double.
char* ldtext(char* buf, int size, long double v) noexcept {
    return realtext(buf, size, static_cast<double>(v));
}

char* ldtext(char* buf, long double v) noexcept { return ldtext(buf, tu::kRealTextSize, v); }
