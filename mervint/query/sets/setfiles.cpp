// setfiles: listing lines, the rewrite's states, set-file descriptions and
// the checks of names and option texts.
#include "query/sets/setfiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/net/plainname.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace qsets {

namespace {

// Translates between listing lines and node states, and takes apart or checks the paths and texts
// that go into commands. A listing line is a path with "~" separated states: readlistingline turns
// them into the hidden flag and special data values, and rewritestate produces them from a tree
// item's image and data. The two must change together, as a rewritten listing is read back later.
// The text helpers write into the caller's buffer, end it with a null and leave it alone when its
// size is not positive.
constexpr int kmaxfields = 20;
constexpr char kblanktab[] = " \t";

// The value of a state field: its leading number, 0 when there is none.
int statevalue(const char* f) { return f ? static_cast<int>(std::strtol(f, nullptr, 10)) : 0; }

}  // namespace

int readlistingline(const char* line, int n, listingnode& out) noexcept {
    if (!line || std::strstr(line, "status=")) return -1;
    strtrimlr(out.line, strncpyz(out.line, line), kblanktab);
    // The "~" fields, at most 20 within 2000 characters of field space.
    char space[listingnode::kfield];
    // The split below overwrites each "~" with a null, so it works on a copy and out.line stays
    // whole.
    strncpyz(space, out.line);
    const char* fields[kmaxfields] = {};
    int count = 0;
    // "a/b.psu~0~3" gives the three fields "a/b.psu", "0" and "3"; text behind a twentieth field
    // is ignored.
    for (char* p = space; count < kmaxfields;) {
        fields[count++] = p;
        char* tilde = std::strchr(p, '~');
        if (!tilde) break;
        *tilde = 0;
        p = tilde + 1;
    }
    out.fields = count;
    strncpyz(out.path, fields[0] ? fields[0] : "");
    out.isset = std::strchr(out.line, '.') ? 1 : 0;
    out.hidden = 0;
    out.data = n;
    // States count only with exactly three fields; otherwise the node stays visible and keeps n as
    // its data. "b.psu~0~3" is hidden and "b.psu~0~4" gets -99, while a line without a dot is
    // hidden by 3 in the second field.
    if (count == 3) {
        const int f2 = statevalue(fields[1]), f3 = statevalue(fields[2]);
        if (out.isset) {
            if (f3 == 3)
                out.hidden = 1;
            else if (f3 == 4)
                out.data = -99;
        } else {
            if (f2 == 3)
                out.hidden = 1;
            else if (f3 == 4)
                out.data = -98;
        }
    }
    return 0;
}

// For a set, image 1 writes "~0~3", which reads back as hidden, and data -99 with image 0 writes
// "~0~4", which reads back as -99.
char* rewritestate(char* buf, int size, int image, int data) noexcept {
    if (!buf || size <= 0) return buf;
    if (image == 2)
        std::snprintf(buf, static_cast<std::size_t>(size), "~%d~0", data == -98 ? 2 : 0);
    else if (image == 1)
        std::snprintf(buf, static_cast<std::size_t>(size), "~0~3");
    else
        std::snprintf(buf, static_cast<std::size_t>(size), "~0~%d", data == -99 ? 4 : 1);
    return buf;
}

char* pathname(char* buf, int size, const char* path) noexcept {
    if (!buf || size <= 0) return buf;
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return strncpyz(buf, slash ? slash + 1 : path ? path : "", size);
}

char* pathfolder(char* buf, int size, const char* path) noexcept {
    if (!buf || size <= 0) return buf;
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!slash) return strncpyz(buf, ".", size);
    // Cuts the folder to the buffer: with size 4, "abcde/x" gives "abc".
    const int n = static_cast<int>(slash - path) < size - 1 ? static_cast<int>(slash - path) : size - 1;
    std::memcpy(buf, path, static_cast<std::size_t>(n));
    buf[n] = 0;
    return buf;
}

char* linedesc(char* buf, int size, const char* firstline) noexcept {
    if (!buf || size <= 0) return buf;
    const char* semi = firstline ? std::strchr(firstline, ';') : nullptr;
    return strncpyz(buf, semi ? semi + 1 : "", size);
}

char* cleanoption(char* buf, int size, const char* text) noexcept {
    if (!buf || size <= 0) return buf;
    int n = 0;
    for (const char* p = text ? text : ""; *p && n < size - 1; ++p)
        if (!std::strchr("{}\r\n", *p)) buf[n++] = *p;
    buf[n] = 0;
    return buf;
}

// A null text is refused, while an empty one passes.
int optionsafe(const char* text) noexcept {
    if (!text) return 0;
    return std::strpbrk(text, "{}\r\n") ? 0 : 1;
}

int plainparts(const char* path) noexcept {
    if (!path || !*path) return 0;
    char part[2000];
    for (const char* p = path;;) {
        const char* slash = std::strchr(p, '/');
        const std::size_t len = slash ? static_cast<std::size_t>(slash - p) : std::strlen(p);
        // A part too long for the buffer refuses the whole path, so no shortened name is ever
        // checked in its place.
        if (len >= sizeof part) return 0;
        std::memcpy(part, p, len);
        part[len] = 0;
        if (!mx::link::plainname(part)) return 0;
        if (!slash) return 1;
        p = slash + 1;
    }
}

int replacefile(const char* from, const char* to) noexcept {
    // Without the flag that allows copying, the move fails between volumes, so both names must lie
    // on the same one.
    if (!from || !to) return -1;
    return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : -1;
}

}  // namespace qsets
