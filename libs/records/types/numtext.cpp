// Numeric text conversion: the kind index, the reader and the writer.
#include "types/numtext.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"

namespace ctymod {

int numkind(int issigned, int isreal, int size) noexcept {
    if (isreal) {
        if (size == 4) return 10;
        if (size == 8) return 11;
        return kNumNone;
    }
    switch (size) {
    case 1: return issigned ? 0 : 5;
    case 2: return issigned ? 1 : 6;
    case 4: return issigned ? 2 : 7;
    case 8: return issigned ? 4 : 9;
    default: return kNumNone;
    }
}

namespace {

// Stores v * factor in the width of T; integers multiply modulo 2^n so that
// a factor never overflows into undefined behaviour.
template <class T>
void storeint(void* out, T v, int factor) noexcept {
    using U = std::make_unsigned_t<T>;
    const U r = static_cast<U>(static_cast<U>(v) * static_cast<U>(factor));
    const T t = static_cast<T>(r);
    std::memcpy(out, &t, sizeof t);
}

// The usual field of a data file: blanks and tabs, an optional sign and
// fewer decimal digits than could overflow T, with no radix prefix ahead
// of them. Read here in one pass; false (nothing written) for anything
// else, which the general scanner then reads with all its rules.
template <class T>
bool shortdecimal(const char* text, T* v, char** end) noexcept {
    const char* p = text;
    while (tu::isblank(*p)) ++p;
    bool neg = false;
    if ((*p == '+' || (std::is_signed_v<T> && *p == '-')) && tu::isdigit(p[1])) {
        neg = *p++ == '-';
    } else if (!tu::isdigit(*p) || (*p == '0' && tu::isalpha(p[1]))) {
        // No number here, or "0b", "0o", "0d", "0x" may open one of another radix.
        return false;
    }
    std::uint64_t a = 0;
    int digits = 0;
    for (; tu::isdigit(*p); ++p) {
        if (++digits > std::numeric_limits<T>::digits10) return false;
        a = a * 10 + static_cast<unsigned>(*p - '0');
    }
    const T t = static_cast<T>(a);
    *v = neg ? static_cast<T>(-t) : t;
    *end = const_cast<char*>(p);
    return true;
}

// One integer kind: the short form here, anything else through general.
template <class T, T (*General)(const char*, char**) noexcept>
void scanint(void* out, int factor, const char* text, char** end) noexcept {
    T v{};
    if (!shortdecimal(text, &v, end)) v = General(text, end);
    storeint<T>(out, v, factor);
}

}  // namespace

int numscan(void* out, int issigned, int isreal, int size, int, int factor, const char* text,
            char** end) noexcept {
    const int kind = numkind(issigned, isreal, size);
    if (kind == kNumNone) {
        if (end) *end = const_cast<char*>(text);
        return -1;
    }
    if (!text) text = "";
    char* e = const_cast<char*>(text);
    switch (kind) {
    case 0: scanint<signed char, strto_sc>(out, factor, text, &e); break;
    case 1: scanint<short, strto_ss>(out, factor, text, &e); break;
    case 2: scanint<int, strto_si>(out, factor, text, &e); break;
    case 4: scanint<std::int64_t, strto_sL>(out, factor, text, &e); break;
    case 5: scanint<unsigned char, strto_uc>(out, factor, text, &e); break;
    case 6: scanint<unsigned short, strto_us>(out, factor, text, &e); break;
    case 7: scanint<unsigned int, strto_ui>(out, factor, text, &e); break;
    case 9: scanint<std::uint64_t, strto_uL>(out, factor, text, &e); break;
    case 10: {
        const float f = strto_sf(text, &e) * static_cast<float>(factor);
        std::memcpy(out, &f, sizeof f);
        break;
    }
    case 11: {
        const double d = strto_sd(text, &e) * static_cast<double>(factor);
        std::memcpy(out, &d, sizeof d);
        break;
    }
    default: break;
    }
    if (end) *end = e;
    return 0;
}

namespace {

template <class T>
T load(const void* e) noexcept {
    T v;
    std::memcpy(&v, e, sizeof v);
    return v;
}

// snprintf_c's answer turned into the count of characters kept.
int kept(int n, int bufsize) noexcept {
    if (n < 0) {
        return 0;
    }
    return n < bufsize ? n : bufsize - 1;
}

}  // namespace

int numprint(char* buf, int bufsize, const void* e, int issigned, int isreal, int size, int prec,
             int scale) noexcept {
    const int kind = numkind(issigned, isreal, size);
    if (kind == kNumNone) return -1;
    if (!buf || bufsize <= 0) return 0;
    const std::size_t bs = static_cast<std::size_t>(bufsize);
    if (scale == 0) scale = 1;  // a zero scale would divide by zero; 1 is every caller's
    int n = 0;
    if (kind == 10 || kind == 11) {
        const double d = kind == 10 ? static_cast<double>(load<float>(e)) : load<double>(e);
        n = prec == 0 ? tu::snprintf_c(buf, bs, "%.2lf", d) : tu::snprintf_c(buf, bs, "%.*lf", prec, d);
        return kept(n, bufsize);
    }
    if (kind == 4 || kind == 9) {
        if (kind == 4) {
            const long long v = load<std::int64_t>(e);
            if (prec == 0)
                n = tu::snprintf_c(buf, bs, "%lld", v);
            else if (scale == -1)  // the one quotient that overflows
                n = tu::snprintf_c(buf, bs, "%lld.%0*lld", v == INT64_MIN ? v : -v, prec, 0LL);
            else
                n = tu::snprintf_c(buf, bs, "%lld.%0*lld", v / scale, prec, v % scale);
        } else {
            const unsigned long long v = load<std::uint64_t>(e);
            const unsigned long long s = static_cast<unsigned int>(scale);
            n = prec == 0 ? tu::snprintf_c(buf, bs, "%llu", v)
                          : tu::snprintf_c(buf, bs, "%llu.%0*llu", v / s, prec, v % s);
        }
        return kept(n, bufsize);
    }
    if (issigned) {
        int v = 0;
        switch (kind) {
        case 0: v = load<signed char>(e); break;
        case 1: v = load<short>(e); break;
        default: v = load<int>(e); break;
        }
        if (prec == 0)
            n = tu::snprintf_c(buf, bs, "%d", v);
        else if (scale == -1)
            n = tu::snprintf_c(buf, bs, "%d.%0*d", v == INT32_MIN ? v : -v, prec, 0);
        else
            n = tu::snprintf_c(buf, bs, "%d.%0*d", v / scale, prec, v % scale);
    } else {
        unsigned int v = 0;
        switch (kind) {
        case 5: v = load<unsigned char>(e); break;
        case 6: v = load<unsigned short>(e); break;
        default: v = load<unsigned int>(e); break;
        }
        const unsigned int s = static_cast<unsigned int>(scale);
        n = prec == 0 ? tu::snprintf_c(buf, bs, "%u", v)
                      : tu::snprintf_c(buf, bs, "%u.%0*u", v / s, prec, v % s);
    }
    return kept(n, bufsize);
}

}  // namespace ctymod
