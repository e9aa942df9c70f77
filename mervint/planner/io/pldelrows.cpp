// The delete-rows command: its info value read into ranges and written back.
#include "planner/io/pldelrows.h"

#include <cstdio>
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace plio {

// Converts between the text of a delete-rows command and a table of row ranges. findinfo extracts
// the info value, parseranges splits it at "@" and has takepart fill one entry per part, and
// buildcmd writes entries back in the same form. unassigned reports the entries that have neither
// start nor count. Starts and counts stay text throughout and are not converted to numbers.
int findinfo(const char* cmd, char* dst, int size) noexcept {
    if (dst && size > 0) dst[0] = '\0';
    if (!cmd || !dst || size <= 0) return 0;
    cparse p;
    p.set(cmd);
    while (p.skip(" \t"), p.more()) {
        if (p.key("info")) {
            p.field(dst, size);
            return 1;
        }
        p.step();
    }
    return 0;
}

namespace {

// One "SIDE|start|count" part of len characters into e; other shapes leave
// e as it is (cleared by the caller).
void takepart(const char* s, int len, delrange& e) noexcept {
    const char* bar1 = static_cast<const char*>(std::memchr(s, '|', static_cast<std::size_t>(len)));
    if (!bar1) return;
    const char* rest = bar1 + 1;
    const int restlen = len - static_cast<int>(rest - s);
    const char* bar2 = static_cast<const char*>(std::memchr(rest, '|', static_cast<std::size_t>(restlen)));
    if (!bar2) return;
    const char* third = bar2 + 1;
    const int thirdlen = len - static_cast<int>(third - s);
    // Exactly two bars are required: "TOP|1|2|3" leaves the entry cleared, just as "TOP|1" does.
    if (std::memchr(third, '|', static_cast<std::size_t>(thirdlen))) return;
    const int sidelen = static_cast<int>(bar1 - s);
    // A side other than TOP counts as the bottom. The length is tested first, so memieq does not
    // read beyond a shorter side.
    e.side = (sidelen == 3 && memieq(s, "TOP", 3)) ? 0 : 1;
    auto copy = [](char(&dst)[kRangeText], const char* from, int n) {
        if (n > kRangeText - 1) n = kRangeText - 1;
        std::memcpy(dst, from, static_cast<std::size_t>(n));
        dst[n] = '\0';
    };
    copy(e.start, rest, static_cast<int>(bar2 - rest));
    copy(e.count, third, thirdlen);
}

}  // namespace

int parseranges(const char* value, delrange (&tab)[kMaxRanges], int* count) noexcept {
    if (!value || !*value) {
        if (count) *count = 0;
        for (auto& e : tab) e = delrange{};
        return 0;
    }
    int parts = 1;
    // Counting comes before clearing, so too many parts return -1 with tab and count as they were.
    for (const char* p = value; *p; ++p)
        if (*p == '@' && ++parts > kMaxRanges) return -1;
    for (auto& e : tab) e = delrange{};
    const char* p = value;
    for (int i = 0; i < parts; ++i) {
        const char* at = std::strchr(p, '@');
        const int len = at ? static_cast<int>(at - p) : static_cast<int>(std::strlen(p));
        // An empty or malformed part keeps its slot: "TOP|1|5@@BOTTOM|2|3" gives three entries,
        // the middle one cleared.
        takepart(p, len, tab[i]);
        p = at ? at + 1 : p + len;
    }
    if (count) *count = parts;
    return 0;
}

int buildcmd(const delrange* tab, int n, bool onlyset, char* dst, int size) noexcept {
    if (!dst || size <= 0) return -1;
    dst[0] = '\0';
    if (!tab || n <= 0) return 0;
    if (n > kMaxRanges) n = kMaxRanges;
    static const char kHead[] = "DeleteRows -info{";
    int at = static_cast<int>(sizeof kHead) - 1;
    if (at >= size) return -1;
    std::memcpy(dst, kHead, static_cast<std::size_t>(at));
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const delrange& e = tab[i];
        if (onlyset && !e.start[0] && !e.count[0]) continue;
        const int room = size - at;
        // The separator depends on the entries written, not on i, so skipped leading entries leave
        // no stray "@".
        const int w = std::snprintf(dst + at, static_cast<std::size_t>(room), "%s%s|%s|%s",
                                    written ? "@" : "", e.side == 1 ? "BOTTOM" : "TOP", e.start, e.count);
        // snprintf returns the length it wanted, so w >= room means the text was cut; dst is
        // emptied rather than left holding a partial command.
        if (w < 0 || w >= room) return dst[0] = '\0', -1;
        at += w;
        ++written;
    }
    if (!written) return dst[0] = '\0', 0;
    if (at + 1 >= size) return dst[0] = '\0', -1;
    dst[at++] = '}';
    dst[at] = '\0';
    return at;
}

int unassigned(const delrange* tab, int n, char* dst, int size) noexcept {
    if (dst && size > 0) dst[0] = '\0';
    if (!tab) return 0;
    if (n > kMaxRanges) n = kMaxRanges;
    int found = 0;
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (tab[i].start[0] || tab[i].count[0]) continue;
        ++found;
        // Counting goes on without a buffer or once it is full, so the result can exceed the
        // numbers listed.
        if (!dst || size <= 0) continue;
        const int room = size - at;
        if (room <= 1) continue;
        const int w =
            std::snprintf(dst + at, static_cast<std::size_t>(room), "%s%d", found > 1 ? "," : "", i + 1);
        // A cut write advances only to the terminator, which keeps at below size: with room 3,
        // ",12" returns 3 and at moves by 2.
        if (w > 0) at += w < room ? w : room - 1;
    }
    return found;
}

}  // namespace plio
