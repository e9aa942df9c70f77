// Close word, mode table and the host open calls.
#include "streams/oflags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "win32/changes.h"
#include "win32/files.h"
#include "win32/path.h"
#include "textutil/ascii.h"

namespace {
bool wordletter(int c) noexcept { return tu::isalnum(c) || c == '_'; }
}  // namespace

// Packs both parts after forcing them into range, so neither can spill into the other: 'f' (0x66)
// with 0600 (0x180) gives 0x660180.
int clword(int letter, int perm) noexcept {
    if (!wordletter(letter)) letter = '_';
    if (perm < 0 || perm > 4096) perm = 4096;
    return ((letter & 0xFF) << 16) | perm;
}

// clword never stores '-', so this answer marks a word that was not built there, such as 0.
int clwordletter(int word) noexcept {
    int c = (word >> 16) & 0xFF;
    return wordletter(c) ? c : '-';
}

int clwordperm(int word) noexcept {
    int p = word & 0xFFFF;
    return p > 4096 ? 4096 : p;
}

bool clwordcloses(int word, bool handle) noexcept {
    int c = clwordletter(word);
    return c == 'f' || (handle && c == 'h');
}

namespace {
using namespace cab::of;
// Both the flags and the mode texts are unique across the rows, so row order does not affect a
// lookup. The append rows carry offset 0 from whence 2, the end of the file; -1, -1 means no start
// seek.
constexpr abmoderow kRows[] = {
    {"rb+", BINARY | RDWR, -1, -1},
    {"rt+", TEXT | RDWR, -1, -1},
    {"r+", RDWR, -1, -1},
    {"wb+", BINARY | TRUNC | CREAT | RDWR, -1, -1},
    {"wt+", TEXT | TRUNC | CREAT | RDWR, -1, -1},
    {"w+", TRUNC | CREAT | RDWR, -1, -1},
    {"ab+", BINARY | CREAT | APPEND | RDWR, 0, 2},
    {"at+", TEXT | CREAT | APPEND | RDWR, 0, 2},
    {"a+", CREAT | APPEND | RDWR, 0, 2},
    {"rb", BINARY, -1, -1},
    {"rt", TEXT, -1, -1},
    {"r", 0, -1, -1},
    {"wb", BINARY | TRUNC | CREAT | WRONLY, -1, -1},
    {"wt", TEXT | TRUNC | CREAT | WRONLY, -1, -1},
    {"w", TRUNC | CREAT | WRONLY, -1, -1},
    {"ab", BINARY | CREAT | APPEND | WRONLY, 0, 2},
    {"at", TEXT | CREAT | APPEND | WRONLY, 0, 2},
    {"a", CREAT | APPEND | WRONLY, 0, 2},
};
}  // namespace

const abmoderow* abmodetable(int* rows) noexcept {
    if (rows) *rows = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

int modeconv(int flags, const char* mode, int* flagsout, const char** modeout, int* startoff,
             int* startwhence) noexcept {
    const abmoderow* hit = nullptr;
    for (const abmoderow& r : kRows) {
        // Equality is exact, with no masking: 0x8002 finds "rb+", but the same value with
        // NOINHERIT added finds nothing. Likewise "r+b" does not match "rb+".
        if (flags != -1 ? r.flags == flags : (mode && std::strcmp(r.mode, mode) == 0)) {
            hit = &r;
            break;
        }
    }
    // 0 is also the genuine value of the "r" row, so only the mode text, "" on a miss, tells the
    // two apart.
    int f = hit ? hit->flags : 0;
    if (flagsout) *flagsout = f;
    if (modeout) *modeout = hit ? hit->mode : "";
    if (startoff) *startoff = hit ? hit->startoff : -1;
    if (startwhence) *startwhence = hit ? hit->startwhence : -1;
    return f;
}

int modeflags(const char* mode, int* startoff, int* startwhence) noexcept {
    return modeconv(-1, mode, nullptr, nullptr, startoff, startwhence);
}

// The text returned is a table entry or a literal, so the caller must not free it.
const char* flagsmode(int flags, int* startoff, int* startwhence) noexcept {
    const char* m = "";
    // -1 would mean "look up by text": it matches no row.
    if (flags == -1) {
        if (startoff) *startoff = -1;
        if (startwhence) *startwhence = -1;
        return m;
    }
    modeconv(flags, nullptr, nullptr, &m, startoff, startwhence);
    return m;
}

int hostflags(int flags) noexcept {
    int r = O_CLOEXEC;  // NOINHERIT is O_CLOEXEC, which every open gets
    // The access mode is a two-bit value, not separate flags; 3 falls to the default and opens
    // read-only.
    switch (flags & 3) {
    case cab::of::WRONLY: r |= O_WRONLY; break;
    case cab::of::RDWR: r |= O_RDWR; break;
    default: r |= O_RDONLY; break;
    }
    // The remaining flags are translated bit by bit because the library's numbers differ from the
    // host's.
    if (flags & cab::of::APPEND) r |= O_APPEND;
    if (flags & cab::of::CREAT) r |= O_CREAT;
    if (flags & cab::of::TRUNC) r |= O_TRUNC;
    if (flags & cab::of::EXCL) r |= O_EXCL;
    // TEXT, BINARY, the wide-text modes and the access hints have no POSIX
    // counterpart; TEMPORARY is handled by hostopen.
    return r;
}

int hostopen(const char* path, int flags, int perm) noexcept {
    if (!path) return -1;
    std::string p = win32::hostpath(path);
    if (p.empty()) return -1;
    const int how = hostflags(flags);
    // The permission only matters when the call creates the file. The mask keeps twelve bits, so
    // 4096 becomes 0.
    int fd = ::open(p.c_str(), how, static_cast<mode_t>(perm & 07777));
    // On POSIX an unlinked file stays usable through its open descriptor, so the name can go at
    // once.
    if (fd >= 0 && (flags & cab::of::TEMPORARY)) ::unlink(p.c_str());
    // Tests the requested flags and not fd, so a failed open for writing or creating is reported
    // too.
    if (how & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) win32::changed();
    return fd;
}

std::FILE* hostfopen(const char* path, const char* mode) noexcept {
    if (!path || !mode) return nullptr;
    char m[16];
    std::size_t k = 0;
    // Keeps at most 14 characters, leaving room for the terminator; a dropped 't' does not count.
    // "rt+" becomes "r+".
    for (const char* s = mode; *s && k < sizeof m - 2; ++s)
        if (*s != 't') m[k++] = *s;
    m[k] = 0;
    return win32::fopen(path, m);  // close-on-exec, Windows-style path
}
