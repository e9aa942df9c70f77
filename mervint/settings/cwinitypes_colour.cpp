// Colours, rectangles and separators: the types whose text form has parts
// or none.
#include <cstdio>
#include <cstring>

#include "settings/cwinitypes.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Converts settings text such as "255:0:0" into colours and rectangles and prints them back. Both
// types split the text with numberparts, refuse it when the number of parts does not fit, and
// otherwise store the numbers. A colour goes to the caller's bound variable, a rectangle to the
// item's own rect_. Their constructors feed the default text through the same reader, so a default
// obeys the rules of any later text. Separators refuse every text.
const COLORREF kblack = 0;

// Splits text at ":" (at most 20 parts kept) into up to max numbers
// (missing ones 0); answers the part count, 0 for an empty text.
int numberparts(const char* text, std::int32_t* out, int max) noexcept {
    for (int i = 0; i < max; ++i) out[i] = 0;
    if (!text || !*text) return 0;
    char area[4000];
    cwords w(area, sizeof area, "pd : word 20 wosp 2400");
    int n = w.split(text);
    // Only max numbers are stored, but the full count is returned, so callers can refuse surplus
    // parts: "1:2:3:4" with max 3 answers 4.
    for (int i = 0; i < n && i < max; ++i) {
        char part[200];
        out[i] = strint(w.getword(part, sizeof part, i, ""), nullptr, 10);
    }
    return n;
}

// The readers take the whole text or none of it, so end is put on the terminator even when the
// text is refused.
void setend(const char* text, const char** end) noexcept {
    if (end) *end = text ? text + std::strlen(text) : nullptr;
}

}  // namespace

// ---- colours ----

cwinicr::cwinicr(const char* section, const char* key, COLORREF* var, const char* deftext,
                 unsigned flags) noexcept
    : cwini(section, key, var, sizeof(COLORREF), deftext, flags) {
    fromtext(defaulttext());
}

int cwinicr::fromtext(const char* text, const char** end) noexcept {
    std::int32_t rgb[3];
    int n = numberparts(text, rgb, 3);
    setend(text, end);
    // An empty text has 0 parts and is refused, which leaves the variable unchanged. One or two
    // parts are enough: "255:128" gives red 255, green 128 and blue 0.
    if (n < 1 || n > 3) return -1;
    // The mask keeps the low byte of each number, so 300 becomes 44 rather than being refused.
    if (getptr()) *getptr() = RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
    return 0;
}

int cwinicr::copy(void* dst, const void* src) noexcept {
    if (dst) std::memcpy(dst, src ? src : &kblack, sizeof(COLORREF));
    return 0;
}

const void* cwinicr::nullvalue(const void** out) noexcept {
    if (out) *out = &kblack;
    return &kblack;
}

char* cwinicr::totext(char* buf, int size, char** end) noexcept {
    if (!buf || size <= 0) return buf;
    COLORREF c = getptr() ? *getptr() : 0;
    int n = std::snprintf(buf, static_cast<std::size_t>(size), "%d:%d:%d", GetRValue(c), GetGValue(c),
                          GetBValue(c));
    // snprintf returns the length the full text needs, not what was stored. "255:255:255" needs
    // 11, so in a buffer of 8 end must be held at buf + 7, the terminator.
    if (end) *end = buf + (n < 0 ? 0 : n < size ? n : size - 1);
    return buf;
}

// ---- rectangles ----

constinit const cwinirt::crt cwinirt::zerorect = {0, 0, 0, 0};

cwinirt::cwinirt(const char* section, const char* key, void* var, const char* deftext,
                 unsigned flags) noexcept
    : cwini(section, key, var, 20, deftext, flags), rect_(zerorect) {
    // rect_ is zeroed before this call, so a default that is empty or refused leaves a defined
    // rectangle.
    fromtext(defaulttext());
}

int cwinirt::fromtext(const char* text, const char** end) noexcept {
    std::int32_t v[4];
    int n = numberparts(text, v, 4);
    setend(text, end);
    if (n < 1 || n > 4) return -1;
    // Reached only after the count check, so a refused text keeps the previous rectangle.
    rect_ = {v[0], v[1], v[2], v[3]};
    return 0;
}

int cwinirt::copy(void* dst, const void* src) noexcept {
    if (dst) std::memcpy(dst, src ? src : &zerorect, sizeof(crt));
    return 0;
}

const void* cwinirt::nullvalue(const void** out) noexcept {
    if (out) *out = &zerorect;
    return &zerorect;
}

char* cwinirt::totext(char* buf, int size, char** end) noexcept {
    if (!buf || size <= 0) return buf;
    int n = std::snprintf(buf, static_cast<std::size_t>(size), "%d:%d:%d:%d", static_cast<int>(rect_.a),
                          static_cast<int>(rect_.b), static_cast<int>(rect_.c), static_cast<int>(rect_.d));
    if (end) *end = buf + (n < 0 ? 0 : n < size ? n : size - 1);
    return buf;
}

// A null name is treated as an empty one and answers 1, like the four listed names; other names
// answer 0. The arguments are not read.
int cwinirt::eventv(const char* name, std::va_list) noexcept {
    const char* n = name ? name : "";
    return !*n || streq(n, "init") || streq(n, "pdialog") || streq(n, "assign") || streq(n, "validate") ? 1
                                                                                                        : 0;
}

// ---- separators ----

cwiniblank::cwiniblank(const char* section, const char* key, void* var, int size, const char* deftext,
                       unsigned flags) noexcept
    : cwini(section, key, var, size, deftext, flags) {}

int cwiniblank::fromtext(const char* text, const char** end) noexcept {
    setend(text, end);
    return -1;
}

char* cwiniblank::totext(char* buf, int size, char** end) noexcept { return cwini::totext(buf, size, end); }

int cwiniblank::eventv(const char*, std::va_list) noexcept { return 1; }
