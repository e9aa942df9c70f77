/*
 * Splits a spec into three strings of one-character codes, then tells which code applies at index
 * i and whether a count fits. The first part is required, the second optional, and the third
 * repeats as a whole group. The lookups need the parts and lengths that sfoesplit fills; sfoekind
 * and sfoeaccept run it themselves on a local buffer.
 */
#include "expr/sfoe.h"

#include <cstring>

#include "textutil/ascii.h"

namespace cev {

namespace {
bool isletdig(char c) noexcept { return tu::isalnum(c); }
}  // namespace

int sfoesplit(const char* parts[3], int lens[3], char* work, int worksize, const char* spec) noexcept {
    const char* from[3] = {"", "", ""};
    int len[3] = {0, 0, 0};
    const char* p = spec ? spec : "";
    if (*p && isletdig(*p)) {
        // Maximal alphanumeric runs, exactly one other character between.
        for (int k = 0; k < 3; ++k) {
            from[k] = p;
            while (*p && isletdig(*p)) ++p;
            len[k] = static_cast<int>(p - from[k]);
            if (*p) ++p;
        }
    } else if (*p) {
        // A leading character that is not alphanumeric is itself the separator: ",ab,,c" gives
        // "ab", an empty part and "c".
        const char sep = *p++;
        for (int k = 0; k < 3; ++k) {
            from[k] = p;
            while (*p && *p != sep) ++p;
            len[k] = static_cast<int>(p - from[k]);
            if (*p) ++p;
        }
    }
    if (!work || worksize < 3) {
        for (int k = 0; k < 3; ++k) {
            if (parts) parts[k] = "";
            if (lens) lens[k] = 0;
        }
        return -1;
    }
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        // With worksize 8 and a first part of 6 characters, room is 8 - 0 - 3 = 5, so the part is
        // cut to 5.
        const int room = worksize - used - (3 - k);  // keep a terminator for each later part
        const int n = len[k] < room ? len[k] : (room > 0 ? room : 0);
        std::memcpy(work + used, from[k], static_cast<std::size_t>(n));
        work[used + n] = '\0';
        if (parts) parts[k] = work + used;
        if (lens) lens[k] = n;
        used += n + 1;
    }
    return 0;
}

int sfoekindat(const char* const parts[3], const int lens[3], int i) noexcept {
    if (i < 0 || !parts || !lens) return -1;
    const int r = lens[0], o = lens[1], g = lens[2];
    if (i < r) return static_cast<unsigned char>(parts[0][i]);
    if (i < r + o) return static_cast<unsigned char>(parts[1][i - r]);
    // With lengths 2, 1, 2, index 6 gives (6 - 3) % 2 = 1, the group's second code.
    if (g > 0) return static_cast<unsigned char>(parts[2][(i - r - o) % g]);
    return -1;
}

int sfoekind(const char* spec, int i) noexcept {
    const char* parts[3];
    int lens[3];
    char work[kSfoeWork];
    sfoesplit(parts, lens, work, sizeof work, spec);
    return sfoekindat(parts, lens, i);
}

int sfoeaccepts(const int lens[3], int count) noexcept {
    if (!lens) return -1;
    const int r = lens[0], o = lens[1], g = lens[2];
    if (count < r) return -1;
    if (count <= r + o) return 0;
    // Only whole groups count: lengths 2, 1, 2 accept 2, 3, 5 and 7, but not 4.
    if (g > 0 && (count - r - o) % g == 0) return 0;
    return -1;
}

int sfoeaccept(const char* spec, int count) noexcept {
    const char* parts[3];
    int lens[3];
    char work[kSfoeWork];
    sfoesplit(parts, lens, work, sizeof work, spec);
    return sfoeaccepts(lens, count);
}

}  // namespace cev
