// The floating-point family: strtod in the C locale, limited to the plain
// decimal syntax (sign, digits, point, exponent).
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"

namespace {

inline bool isdec(char c) noexcept { return c >= '0' && c <= '9'; }

float narrow(double d) noexcept {
    // Out of float range reads as the infinity of that sign, as strtof does.
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

}  // namespace

double strto_sd(const char* text, char** end) noexcept {
    if (!text) text = "";
    const char* p = text;
    while (tu::isspace(*p)) ++p;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    // The C library would also read "inf", "nan" and hexadecimal numbers;
    // they are no number here. "0x..." is the number 0 ending at the x.
    if (isdec(*q)) {
        if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
            if (end) *end = const_cast<char*>(q + 1);
            return *p == '-' ? -0.0 : 0.0;
        }
    } else if (!(*q == '.' && isdec(q[1]))) {
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    return strtod_l(text, end, tu::c_locale());
}

double curtov_sd(char** cursor) noexcept {
    if (!cursor || !*cursor) return 0.0;
    return strto_sd(*cursor, cursor);
}

double strtoo_sd(double* out, const char* text, char** end) noexcept {
    double v = strto_sd(text, end);
    if (out) *out = v;
    return v;
}

double curto_sd(double* out, char** cursor) noexcept {
    double v = curtov_sd(cursor);
    if (out) *out = v;
    return v;
}

float strto_sf(const char* text, char** end) noexcept { return narrow(strto_sd(text, end)); }

float curtov_sf(char** cursor) noexcept { return narrow(curtov_sd(cursor)); }

float strtoo_sf(float* out, const char* text, char** end) noexcept {
    float v = strto_sf(text, end);
    if (out) *out = v;
    return v;
}

float curto_sf(float* out, char** cursor) noexcept {
    float v = curtov_sf(cursor);
    if (out) *out = v;
    return v;
}

int strtofw(void* out, int width, const char* text, char** end) noexcept {
    if (width != 4 && width != 8) {
        if (end) *end = const_cast<char*>(text);
        return -1;
    }
    double d = strto_sd(text, end);
    if (out) {
        if (width == 4) {
            float f = narrow(d);
            std::memcpy(out, &f, sizeof f);
        } else {
            std::memcpy(out, &d, sizeof d);
        }
    }
    return 0;
}

int curtofw(void* out, int width, char** cursor) noexcept {
    if (!cursor || !*cursor) return -1;
    return strtofw(out, width, *cursor, cursor);
}
