// figcomma: an integer as a grouped fixed-point number.
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/texthelp.h"

namespace {

constexpr int kMaxSizes = 32;

struct Group {
    std::uint64_t value;
    int size;
    char sep;  // 0: none
};

// Writes the plain decimal number.
void plain(char* out, std::size_t room, std::int32_t value) noexcept {
    tu::snprintf_c(out, room, "%d", static_cast<int>(value));
}

}  // namespace

char* figcomma(char* buf, int size, std::int32_t value, const char* spec) noexcept {
    if (size <= 0) return buf;
    if (!spec || !*spec) spec = "|32|,.";
    char out[kMaxSizes * 5 + 40];

    // Parse: S sizes S separators [S ...]
    char s = spec[0];
    const char* sizes = spec + 1;
    const char* sizes_end = std::strchr(sizes, s);
    if (!sizes_end) sizes_end = sizes + std::strlen(sizes);
    const char* seps = *sizes_end ? sizes_end + 1 : sizes_end;
    const char* seps_end = std::strchr(seps, s);
    if (!seps_end) seps_end = seps + std::strlen(seps);
    int nsizes = static_cast<int>(sizes_end - sizes);
    int nseps = static_cast<int>(seps_end - seps);

    // A size digit other than 0-3, no size above 0, or an overlong list has
    // no grouping that ends: write the plain number instead.
    bool valid = nsizes > 0 && nsizes <= kMaxSizes;
    bool any = false;
    for (int i = 0; valid && i < nsizes; ++i) {
        if (sizes[i] < '0' || sizes[i] > '3') valid = false;
        if (sizes[i] != '0') any = true;
    }
    if (!valid || !any) {
        plain(out, sizeof out, value);
        return strncpyz(buf, out, size);
    }

    // A 64-bit magnitude, so the most negative value works.
    std::uint64_t m = value < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                : static_cast<std::uint64_t>(value);
    Group g[kMaxSizes + 16];
    int ng = 0;
    static const std::uint64_t kPow[] = {1, 10, 100, 1000};
    auto size_of = [&](int i) { return sizes[i < nsizes ? nsizes - 1 - i : 0] - '0'; };
    auto sep_of = [&](int i) { return nseps == 0 ? '\0' : seps[i < nseps ? nseps - 1 - i : 0]; };
    while (m > 0 || ng < nsizes) {
        int sz = size_of(ng);
        Group& cur = g[ng];
        cur.size = sz;
        cur.sep = sep_of(ng);
        if (sz == 0 && ng > 0 && ng >= nsizes - 1 && m > 0) {
            // The repeating (first) size is 0: it would never consume the
            // rest, so the rest becomes the top group.
            cur.value = m;
            m = 0;
        } else {
            cur.value = m % kPow[sz];
            m /= kPow[sz];
        }
        ++ng;
    }
    // A zero top group over more than two groups whose size differs from the
    // group below it is dropped.
    if (ng > 2 && g[ng - 1].value == 0 && g[ng - 1].size != g[ng - 2].size) --ng;

    std::size_t at = 0;
    if (value < 0) out[at++] = '-';
    for (int i = ng - 1; i >= 0; --i) {
        if (i == ng - 1) {
            at += static_cast<std::size_t>(tu::snprintf_c(out + at, sizeof out - at, "%llu",
                                                          static_cast<unsigned long long>(g[i].value)));
            continue;
        }
        if (i == 0 && g[i].size == 0) break;  // a lowest group of size 0 is not written
        if (g[i].sep) out[at++] = g[i].sep;
        at += static_cast<std::size_t>(tu::snprintf_c(out + at, sizeof out - at, "%0*llu", g[i].size,
                                                      static_cast<unsigned long long>(g[i].value)));
    }
    out[at] = '\0';
    return strncpyz(buf, out, size);
}
