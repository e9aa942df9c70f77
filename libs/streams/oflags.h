#pragma once
// The library's own open-flag values, the close word, the mode table between
// stdio mode texts and open flags, and the one place where a path and the
// library's flags are handed to the operating system.
#include <cstdint>
#include <cstdio>

namespace cab::of {
// The library's open-flag values (they appear in mode tables, open
// specs, flag texts and self-prints). Not the POSIX values.
enum : int {
    RDONLY = 0,
    WRONLY = 0x1,
    RDWR = 0x2,
    APPEND = 0x8,
    RANDOM = 0x10,
    SEQUENTIAL = 0x20,
    TEMPORARY = 0x40,
    NOINHERIT = 0x80,
    CREAT = 0x100,
    TRUNC = 0x200,
    EXCL = 0x400,
    SHORT_LIVED = 0x1000,
    TEXT = 0x4000,
    BINARY = 0x8000,
    WTEXT = 0x10000,
    U16TEXT = 0x20000,
    U8TEXT = 0x40000,
};
}  // namespace cab::of

// ---- close word ----
// Bits 0-15: a permission (capped at 4096; 4096 and negative mean none);
// bits 16-23: the close letter ('f' or 'h': closing closes the file). A
// letter that is not alphanumeric or '_' is stored as '_'.
int clword(int letter, int perm) noexcept;
// The close letter; one that is not alphanumeric or '_' reads as '-'.
int clwordletter(int word) noexcept;
// The permission bits, capped at 4096 (none).
int clwordperm(int word) noexcept;
// True when the close word says that closing must close the file ('f', and
// for handles also 'h').
bool clwordcloses(int word, bool handle) noexcept;

// ---- mode table ----
// Looks a row up by flags (when flags is not -1; exact equality) or else by
// mode text (exact), first matching row. Delivers the row's flags, mode text
// and start seek; no match gives 0, "" and (-1, -1). Answers the flags.
int modeconv(int flags, const char* mode, int* flagsout, const char** modeout, int* startoff,
             int* startwhence) noexcept;
// Mode text to flags (and start seek).
int modeflags(const char* mode, int* startoff = nullptr, int* startwhence = nullptr) noexcept;
// Flags to mode text (and start seek).
const char* flagsmode(int flags, int* startoff = nullptr, int* startwhence = nullptr) noexcept;

// One row of the mode table, for tests and listings.
struct abmoderow {
    const char* mode;
    int flags;
    int startoff;
    int startwhence;
};
const abmoderow* abmodetable(int* rows) noexcept;

// ---- handing paths and flags to the operating system ----
// The POSIX open(2) flags for the library's flags, O_CLOEXEC always added.
// This is the only translation of the library's flag values.
int hostflags(int flags) noexcept;
// open(2) of hostpath(path) with hostflags(flags) and perm & 07777. With
// TEMPORARY the path is unlinked right after a successful open (the file
// goes when the handle is closed). -1 on failure.
int hostopen(const char* path, int flags, int perm) noexcept;
// fopen of hostpath(path) with the mode text without 't' and with 'e'
// (close on exec) added. Null on failure or for a null path or mode.
std::FILE* hostfopen(const char* path, const char* mode) noexcept;
