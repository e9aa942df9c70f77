/*
 * Runs formatting and number parsing under one shared C locale object, so the decimal point stays
 * '.' whatever the process has set.
 */
#include "textutil/clocale.h"

#include <cstdio>
#include <cstdlib>

namespace tu {

locale_t c_locale() noexcept {
    // A function-local static is initialized once, even when threads race to the first call.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

int vsnprintf_c(char* buf, std::size_t size, const char* fmt, va_list ap) noexcept {
    // vsnprintf takes no locale argument, so the thread's locale is switched and then restored on
    // return.
    CLocaleScope scope;
    return std::vsnprintf(buf, size, fmt, ap);
}

int snprintf_c(char* buf, std::size_t size, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf_c(buf, size, fmt, ap);
    va_end(ap);
    return n;
}

double strtod_c(const char* s, char** end) noexcept { return strtod_l(s, end, c_locale()); }

long long strtoll_c(const char* s, char** end, int base) noexcept {
    return strtoll_l(s, end, base, c_locale());
}

unsigned long long strtoull_c(const char* s, char** end, int base) noexcept {
    return strtoull_l(s, end, base, c_locale());
}

}  // namespace tu
