// The text of a real number, and of a code address.
#include <cstdint>
#include <cstring>

#include "mem/visprint.h"
#include "textutil/clocale.h"
#include "textutil/printers.h"

// Formats a float or double given as raw bytes, trimmed or with fixed decimals, and prints
// addresses in hexadecimal. The bytes are copied with memcpy, so value needs no particular
// alignment. visreal and vispd2 merely forward.
char* realtext(char* out, const void* value, int size, int trim, int precision) noexcept {
    double v;
    if (size == 4) {
        float f;
        std::memcpy(&f, value, sizeof f);
        v = f;
    } else if (size == 8) {
        std::memcpy(&v, value, sizeof v);
    } else {
        std::memcpy(out, "--", 3);
        return out;
    }
    // The argument types select a different realtext overload, so this is no recursion; precision
    // plays no part here.
    if (trim) return realtext(out, tu::kRealTextSize, v);  // the shortest text
    char work[20000];
    tu::snprintf_c(work, sizeof work, "%.*f", precision, v);
    std::size_t n = std::strlen(work);
    std::memcpy(out, work, n + 1);
    return out;
}

char* visreal(char* out, const void* value, int size, int trim, int precision) noexcept {
    return realtext(out, value, size, trim, precision);
}

char* vispd(char* out, const void* address) noexcept {
    // 17 bytes hold the 16 digits of a 64-bit address and the terminator.
    tu::snprintf_c(out, 17, "%llX",
                   static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return out;
}

char* vispd2(char* out, const void* address) noexcept { return vispd(out, address); }
