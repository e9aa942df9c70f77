// Self-print of open specs, flag and permission texts.
#include <cstring>

#include "streams/abspec.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"

// Renders an open spec and its flag and permission values as short texts. abspecprint either
// formats four parts into local buffers and joins them with the section, path and nobuf fields,
// or, given a part's name, has the kParts table pick the one printer to run. The handle part
// builds on oflagstext and permtext, which write into a buffer the caller supplies, without a
// size, and return it so that they can stand directly as format arguments.
char* oflagstext(int flags, char* buf) noexcept {
    if (flags == 0) {
        std::strcpy(buf, "-");
        return buf;
    }
    struct bit {
        int v;
        const char* t;
    };
    static constexpr bit bits[] = {
        {cab::of::WRONLY, "W"}, {cab::of::RDWR, "RW"}, {cab::of::APPEND, "A"}, {cab::of::CREAT, "C"},
        {cab::of::TRUNC, "T"},  {cab::of::TEXT, "t"},  {cab::of::BINARY, "b"},
    };
    // Starts empty because the loop appends; nonzero flags that match no row therefore give "",
    // not "-". With all seven rows set the text is "W_RW_A_C_T_t_b", 15 bytes with its terminator.
    buf[0] = 0;
    for (const bit& b : bits) {
        if (!(flags & b.v)) continue;
        if (buf[0]) std::strcat(buf, "_");
        std::strcat(buf, b.t);
    }
    return buf;
}

char* permtext(int perm, char* buf) noexcept {
    // Only 0 to 07777 counts as a permission; anything else, such as -1, prints as "-".
    if (perm < 0 || perm >= 4096) {
        std::strcpy(buf, "-");
    } else if (perm == 0) {
        std::strcpy(buf, "0");
    } else {
        int u = (perm >> 6) & 7, g = (perm >> 3) & 7, o = perm & 7;
        // Three equal digits with no bits above 0777 shorten to one triple: 0666 gives "rw-". 0644
        // and 01777 stay octal, since one triple would lose information.
        if (u == g && g == o && perm < 01000) {
            buf[0] = (u & 4) ? 'r' : '-';
            buf[1] = (u & 2) ? 'w' : '-';
            buf[2] = (u & 1) ? 'x' : '-';
            buf[3] = 0;
        } else {
            tu::snprintf_c(buf, 8, "0%o", static_cast<unsigned>(perm));
        }
    }
    return buf;
}

namespace {

char shown(int c) noexcept { return tu::isprint(c) ? static_cast<char>(c) : '_'; }

const char* fdname(const std::FILE* f) noexcept {
    if (!f) return "null";
    if (f == stdin) return "stdin";
    if (f == stdout) return "stdout";
    if (f == stderr) return "stderr";
    return "@";
}

// "oc": the access, open and close letters.
void letterspart(char* out, std::size_t size, const abspec* r) noexcept {
    tu::snprintf_c(out, size, "%c%c%c", shown(r->aletter), shown(r->oletter), shown(r->cletter));
}

// "fh": the handle number, both attempts' flags and the permission.
void handlepart(char* out, std::size_t size, const abspec* r) noexcept {
    char a[24], b[24], c[8], h[16];
    // -1 stands for no handle, so it prints as "-" rather than as a number.
    if (r->fh == -1)
        std::strcpy(h, "-");
    else
        tu::snprintf_c(h, sizeof h, "%d", r->fh);
    tu::snprintf_c(out, size, "%s:%s:%s:%s", h, oflagstext(r->flags1, a), oflagstext(r->flags2, b),
                   permtext(r->perm, c));
}

// "fd": the standard stream and both attempts' mode texts.
void stdiopart(char* out, std::size_t size, const abspec* r) noexcept {
    tu::snprintf_c(out, size, "%s:%s:%s", fdname(r->fp), r->mode1, r->mode2);
}

// "ss": the start seek.
void startpart(char* out, std::size_t size, const abspec* r) noexcept {
    if (r->startwhence == -1)
        std::strcpy(out, "--");
    else
        tu::snprintf_c(out, size, "%d:%d", static_cast<int>(r->startoff), r->startwhence);
}

struct partname {
    const char* name;
    void (*print)(char* out, std::size_t size, const abspec* r) noexcept;
};
// The names that abspecprint accepts as opt; a new part needs a row here to be selectable.
constexpr partname kParts[] = {{"oc", letterspart}, {"fh", handlepart}, {"fd", stdiopart}, {"ss", startpart}};

// The part named which; "" for any other name.
void part(char* out, std::size_t size, const abspec* r, const char* which) noexcept {
    for (const partname& p : kParts) {
        if (std::strcmp(which, p.name) == 0) {
            p.print(out, size, r);
            return;
        }
    }
    out[0] = 0;
}

}  // namespace

char* abspecprint(char* buf, const abspec* rec, const char* opt) noexcept {
    if (!rec) {
        std::strcpy(buf, "null");
        return buf;
    }
    // A null opt acts like "", which selects the full text without braces.
    if (!opt) opt = "";
    bool braces = std::strcmp(opt, "{}") == 0;
    if (!opt[0] || braces) {
        char oc[8], fh[80], fd[40], ss[32];
        letterspart(oc, sizeof oc, rec);
        handlepart(fh, sizeof fh, rec);
        stdiopart(fd, sizeof fd, rec);
        startpart(ss, sizeof ss, rec);
        // The caller's buffer holds the text (the path is at most 1023 bytes).
        std::sprintf(buf,
                     braces ? "{ sect %d, aoc %s, fh %s, fd %s, ss %s, path %s, nobuf %d }"
                            : "sect %d, aoc %s, fh %s, fd %s, ss %s, path %s, nobuf %d",
                     rec->sect, oc, fh, fd, ss, rec->path, rec->nobuf);
        return buf;
    }
    // The size is fixed at 80, so buf must have that much room even for a short part. An unknown
    // name leaves buf empty.
    part(buf, 80, rec, opt);
    return buf;
}
