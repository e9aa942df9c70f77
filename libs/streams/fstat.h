#pragma once
// File-status queries: fstatq runs a tiny stack program over a file's status
// ("fexist", "stat st_size", "stat pop st_mtime", "path {x} dexist", ...)
// and answers the value on top of the stack. Beside it, dirbuf: a table of
// named entries with two values each that lives wholly inside one caller's
// buffer.
#include <sys/stat.h>

#include <cstddef>

// ---- status queries ----
// Runs the program on the path and answers the top of the stack (0 when the
// stack is empty). Words: fexist dexist path statrc stat time-to-yyyymmdd
// time st_dev st_ino st_rdev st_mode st_nlink st_size st_atime st_mtime
// st_ctime st_uid st_gid S_IF.../IS_IF... numbers (decimal, 0x hex), pop and
// the operators + - * & | ^ / % < > >= == != ! ~ u-. An unknown word, a push
// onto a full stack (20 values) or an operator without its operands ends the
// program. A path longer than 1023 characters makes the status words fail as
// for a missing file. Sizes above the int range read as the int maximum.
int fstatq(const char* path, const char* program) noexcept;
// The path must then come from a "path" word.
int fstatq(const char* program) noexcept;
// The plain status call: 0, or -1 (the record is then cleared).
int statpath(const char* path, struct stat* st) noexcept;
// Status call; clears the record on failure, stores the call's result
// through result (may be null) and answers 1 when every bit of mask is set
// in the mode, else 0.
int statmode(const char* path, struct stat* st, int* result, int mask) noexcept;

// ---- dirbuf ----
// Layout in one buffer of b bytes: a header of six ints (b, nent, ntxt, seq,
// dirx, entx), the caller's header area (dirx bytes), nent entries of
// 16 + entx bytes (text offset, -1 for deleted; sequence; first value;
// second value; entx bytes for the caller), then the text area of ntxt
// bytes. Set-up and every new entry are filled with 0xDB first.
//
// Which value dirbufget and dirbufset address.
enum dirbufval : int { DBSEQ = 0, DBVAL1 = 1, DBVAL2 = 2 };

// Sets up the buffer; null when the buffer is null or too small for the
// header and the caller's area, or dirx or entx is negative.
void* dirbufinit(void* buf, int b, int dirx, int entx) noexcept;
int dirbufreset(void* d) noexcept;
// Inserts at index (negative or past the end: at the end); -1 when it does
// not fit (nothing changes), else 0.
int dirbufins(void* d, int index, const char* text, int v1, int v2) noexcept;
int dirbufadd(void* d, const char* text, int v1, int v2) noexcept;
// Appends a text to the text area without an entry; its offset, or -1 when
// it does not fit.
int dirbufaddtext(void* d, const char* text) noexcept;
int dirbufdel(void* d, int index) noexcept;
int dirbufisdel(const void* d, int index) noexcept;
// The selected value of an entry; 0 for an index out of range.
int dirbufget(const void* d, int index, int which) noexcept;
// Sets the selected value and answers the old one; an index out of range
// answers 0 and changes nothing.
int dirbufset(void* d, int index, int which, int value) noexcept;
const char* dirbufname(const void* d, int index, const char* def) noexcept;
// Order text: '+' ascending (the start), '-' descending, 'k' sequence, 'n'
// texts (bytes), 'o' text offsets; other letters are skipped. Deleted
// entries come after live ones (ascending) for 'n' and 'o'.
int dirbufcmp(const void* d, const char* order, const void* a, const void* b) noexcept;
int dirbufsort(void* d, const char* order) noexcept;
int dirbufsort(void* d, const char* order, int first, int count) noexcept;
// Drops the deleted entries, packs their texts behind the entries in text
// order, restores the order of insertion and renumbers the sequences.
int dirbufpack(void* d) noexcept;
char* dirbufhead(void* d) noexcept;
char* dirbufent(void* d, int index) noexcept;
char* dirbufentx(void* d, int index) noexcept;
char* dirbuftext(void* d, int offset) noexcept;
int dirbufused(const void* d) noexcept;
int dirbufentsize(const void* d) noexcept;
int dirbufcount(const void* d) noexcept;
// "~" for a deleted entry, else "%s(%d).%d.%d.%d%s" (text, offset,
// sequence, values, ":" and the extra bytes when entx is not 0). Cut to
// size-1 characters, always terminated.
char* dirbufenttext(char* buf, int size, const void* d, int index) noexcept;
// "{ b %d/%d, nent %d, ntxt %d, dirx %d, entx %d%s%s {" ... "%s} %s }", cut
// to size-1 characters.
char* dirbufprint(const void* d, char* buf, int size) noexcept;
template <std::size_t N>
char* dirbufenttext(char (&buf)[N], const void* d, int index) noexcept {
    return dirbufenttext(buf, static_cast<int>(N), d, index);
}
template <std::size_t N>
char* dirbufprint(const void* d, char (&buf)[N]) noexcept {
    return dirbufprint(d, buf, static_cast<int>(N));
}
