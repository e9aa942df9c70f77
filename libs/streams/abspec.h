#pragma once
// Open specs: one line of text that says how to open a file as a
// stream (a standard stream, or a path with open flags or stdio mode texts,
// a second attempt, a start at the end), parsed into an abspec record and
// opened as a stdio FILE or a file handle.
//
// Warning for callers: open specs and the redirection texts of
// fdredir/fhredir give a special meaning to names that begin with "<", ">",
// "&", "=" or "|", that contain "||" or brackets, or that begin with a word
// such as "r", "wb", "S" or "RDWR". File names that come from the server or
// from the user must be opened with the plain-path operations (the fopen and
// open slots of the streams, hostopen/hostfopen), never through abspec*,
// openspec, fdredir or fhredir.
#include <cstdint>
#include <cstdio>

struct abspec {
    int unused = '-';
    int sect = 0;       // 2 handle-style word, 3 stdio-style word
    int aletter = '-';  // 'H', 'D' or 'S' when given
    int oletter = 'f';  // 'f' stdio, 'h' handle, '-' standard, 'p' pipe
    int cletter = 'f';
    int fh = -1;      // handle number of a standard stream
    int flags1 = 0;   // open flags of the first attempt
    int flags2 = 0;   // and of the second
    int perm = 4096;  // none
    std::FILE* fp = nullptr;
    char mode1[10] = {};
    char mode2[10] = {};
    std::int32_t startoff = 0;
    int startwhence = -1;  // -1 none, 2 at the end
    char path[1024] = {};
    int nobuf = 0;
    // A path longer than 1023 characters is refused, never cut (a cut path
    // can name another, existing file): nothing is opened for it.
    int pathtoolong = 0;
};

// Parses the text into the record (a null record uses a scratch record, a
// null text is ""). Always 0.
int abspecparse(abspec* rec, const char* text) noexcept;

// Opens a handle by the spec text: the standard stream's handle, or,
// when the path is not empty and the c-letter is 'h', hostopen(path, flags1,
// 0666) and then (path, flags2, 0666). Seeks to the start seek when there is
// one. Stores the close word, 0 as the process number and a pointer to the
// path within the text. Answers the handle or -1.
int abspecfh(int* fh, int* clw, std::int32_t* pid, const char** rest, const char* text) noexcept;
// The same for stdio files (c-letter 'f'; modes that are empty are not
// tried). Answers the FILE or null.
std::FILE* abspecfd(std::FILE** fp, int* clw, const char** rest, const char* text) noexcept;

// Closes the handle when the close letter is 'f' or 'h' (never a standard
// handle 0-2), then applies chmod(path, permission) when the permission is
// below 4096 and a path is given. The handle becomes -1. Always 0.
int abspecfhclose(int* fh, int clw, int unused, const char* path) noexcept;
// Flushes and closes the FILE when the close letter is 'f' (never stdin,
// stdout or stderr). The pointer becomes null. Always 0.
int abspecfdclose(std::FILE** fp, int clw, const char* path) noexcept;

// The self-print of a record; null prints "null". Options "" or null (all
// parts), "{}" (all in braces), "oc", "fh", "fd", "ss" (that part alone);
// any other option writes nothing. buf must hold about 1200 bytes.
char* abspecprint(char* buf, const abspec* rec, const char* opt) noexcept;

// Copies the rest of the source into the destination, both opened by
// spec (stdio files or handles); -1 when either open failed.
int abspeccopyfd(const char* dst, const char* src) noexcept;
int abspeccopyfh(const char* dst, const char* src) noexcept;

// Reads open-flag names ("RDWR", "_O_CREAT", "O_EXCL") and ORs their values
// into *flags. count 0 goes on with names joined by "_" or "_O_"; any other
// count reads one name. 0 when a name was read, else -1; *rest gets where
// reading stopped.
int oflagsword(int* flags, const char* text, const char** rest, int count) noexcept;
int oflagsword1(int* flags, const char* text, const char** rest) noexcept;

// "-" for 0, else the letters W RW A C T t b joined by "_". buf: 20 bytes.
char* oflagstext(int flags, char* buf) noexcept;
// "0", "rw-" when the three triplets are equal, else "0" and the octal
// digits; "-" for 4096 and above (and for negative values). buf: 8 bytes.
char* permtext(int perm, char* buf) noexcept;

// One entry of the flag-name table, for tests and listings.
struct aboflagname {
    const char* name;  // without "O_"
    int value;
};
const aboflagname* aboflagtable(int* count) noexcept;
