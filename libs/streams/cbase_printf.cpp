// Formatted writing front-ends of cab::cbase (C locale).
#include <cstring>
#include <memory>
#include <new>

#include "streams/cbase.h"
#include "textutil/clocale.h"

namespace cab {

namespace {
constexpr int kWork = 20000;
}

int cbase::vprintft(const char* fmt, va_list ap, const char* tail) noexcept {
    if (!fmt) fmt = "";
    va_list again;
    va_copy(again, ap);
    char work[kWork];
    int n = tu::vsnprintf_c(work, sizeof work, fmt, ap);
    if (n < 0) {
        va_end(again);
        return -1;
    }
    std::size_t tl = tail ? std::strlen(tail) : 0;
    long long total = static_cast<long long>(n) + static_cast<long long>(tl);
    if (total < kWork) {
        if (tl) std::memcpy(work + n, tail, tl);
        va_end(again);
        return write(work, static_cast<int>(total));
    }
    // Too long for the work area: format into a buffer of the exact size and
    // write it whole, so nothing overflows and nothing is cut.
    if (total >= INT_MAX) {
        va_end(again);
        return -1;
    }
    std::unique_ptr<char[]> big(new (std::nothrow) char[static_cast<std::size_t>(total) + 1]);
    if (!big) {
        va_end(again);
        return -1;
    }
    tu::vsnprintf_c(big.get(), static_cast<std::size_t>(n) + 1, fmt, again);
    va_end(again);
    if (tl) std::memcpy(big.get() + n, tail, tl);
    return write(big.get(), static_cast<int>(total));
}

int cbase::vprintf(const char* fmt, va_list ap) noexcept { return vprintft(fmt, ap, ""); }

int cbase::printf(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vprintft(fmt, ap, "");
    va_end(ap);
    return r;
}

int cbase::vprintfnl(const char* fmt, va_list ap) noexcept { return vprintft(fmt, ap, "\n"); }

int cbase::printfnl(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vprintft(fmt, ap, "\n");
    va_end(ap);
    return r;
}

}  // namespace cab
