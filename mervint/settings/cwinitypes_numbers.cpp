// The number types: int, long and their kin, "%d" text forms.
#include <cstdio>
#include <cstring>

#include "settings/cwinitypes.h"
#include "textutil/numscan.h"

namespace {

// Backs the integer settings with shared helpers for reading, writing, copying and the null value,
// to which the cwinisi methods forward. The value lives in the caller's variable; the helpers
// accept a null pointer there and treat the missing value as 0. The constructor reads the default
// text, so the variable is set once the item exists.
const std::int32_t kzero = 0;

// A decimal number, blanks skipped; a text that is not a number gives 0.
// Always accepted.
int readnumber(std::int32_t* var, const char* text, const char** end) noexcept {
    char* stop = nullptr;
    std::int32_t v = text ? strint(text, &stop, 10) : 0;
    if (var) *var = v;
    // stop stays null when there was no text to scan, and end then becomes null like text.
    if (end) *end = stop ? stop : text;
    return 0;
}

char* writenumber(std::int32_t v, char* buf, int size, char** end) noexcept {
    if (!buf || size <= 0) return buf;
    int n = std::snprintf(buf, static_cast<std::size_t>(size), "%d", static_cast<int>(v));
    // When the number was cut, n is size or more, so end is held at the terminator: "12345" in a
    // buffer of 4 gives buf + 3.
    if (end) *end = buf + (n < 0 ? 0 : n < size ? n : size - 1);
    return buf;
}

int copynumber(void* dst, const void* src) noexcept {
    if (dst) std::memcpy(dst, src ? src : &kzero, sizeof(std::int32_t));
    return 0;
}

const void* zero(const void** out) noexcept {
    if (out) *out = &kzero;
    return &kzero;
}

}  // namespace

// One choice per line. readnumber does not consult these lists, so it stores a number that is not
// among them.
const char cwinipr::kchoices[] = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20";
const char cwinifs::kchoices[] = "8\n9\n10\n12\n14\n16\n18\n20\n22\n24\n26\n28\n30\n32\n34\n36\n48\n72";

cwinisi::cwinisi(const char* section, const char* key, std::int32_t* var, const char* deftext,
                 unsigned flags) noexcept
    : cwini(section, key, var, sizeof(std::int32_t), deftext, flags) {
    fromtext(defaulttext());
}

int cwinisi::fromtext(const char* text, const char** end) noexcept { return readnumber(getptr(), text, end); }
int cwinisi::copy(void* dst, const void* src) noexcept { return copynumber(dst, src); }
const void* cwinisi::nullvalue(const void** out) noexcept { return zero(out); }
char* cwinisi::totext(char* buf, int size, char** end) noexcept {
    return writenumber(getptr() ? *getptr() : 0, buf, size, end);
}
