#pragma once
// Number conversions and printf-family calls of the libraries run in the C
// locale, whatever locale the process (or Qt) has set.
#include <cstdarg>
#include <cstddef>
#include <locale.h>

namespace tu {

// The process-wide C locale object (made once, never freed).
locale_t c_locale() noexcept;

// Switches the calling thread to the C locale for the object's lifetime.
class CLocaleScope {
public:
    CLocaleScope() noexcept : old_(uselocale(c_locale())) {}
    ~CLocaleScope() { uselocale(old_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t old_;
};

// vsnprintf/snprintf in the C locale; same results as the C library's.
int vsnprintf_c(char* buf, std::size_t size, const char* fmt, va_list ap) noexcept
    __attribute__((format(printf, 3, 0)));
int snprintf_c(char* buf, std::size_t size, const char* fmt, ...) noexcept
    __attribute__((format(printf, 3, 4)));

// strtod/strtol/strtoul in the C locale (no other rule changed).
double strtod_c(const char* s, char** end) noexcept;
long long strtoll_c(const char* s, char** end, int base) noexcept;
unsigned long long strtoull_c(const char* s, char** end, int base) noexcept;

}  // namespace tu
