#pragma once
// Plain functions around stdio files and file handles: opening by a short
// redirection text, closing that never closes the standard streams, line
// readers, line walks, printing a line, raw transfers, cutting a file to a
// size and testing whether a path exists.
//
// Warning for callers: the redirection texts give a special meaning to
// names that are "&0", "=stdin" and the like or that begin with "<", ">" or
// ">>". File names that come from the server or from the user must be opened
// with the plain-path operations (hostfopen/hostopen, or the fopen/open slots
// of the streams), never through fdredir or fhredir.
#include <sys/stat.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "streams/cbase.h"

// ---- redirection texts ----
// "&0" "=stdin" "=in" (whole text): stdin; "&1" "=stdout" "=out": stdout;
// "&2" "=stderr" "=err": stderr; ">>path": fopen(path, "a"); ">path": "w";
// "<path": "r"; anything else: fopen(text, mode) ("r" for a null or empty
// mode). The result is stored through fp (may be null) and returned.
std::FILE* fdredir(std::FILE** fp, const char* text, const char* mode) noexcept;
// The same for handles: the standard handle numbers, or open(path) with
// 0x810A for ">>", 0x8302 for ">", 0x8000 for "<", else the given flags.
int fhredir(int* fh, const char* text, int flags, int perm) noexcept;
// 1 when the open gave a file, else 0.
int fdopenok(std::FILE** fp, const char* text, const char* mode) noexcept;
int fhopenok(int* fh, const char* text, int flags, int perm) noexcept;
// Closes a FILE that is not a standard stream and sets the pointer to null;
// the standard streams stay open and the pointer unchanged. Always 0.
int fdclose(std::FILE** fp) noexcept;
// Closes a handle above 2 and sets it to -1; 0-2 stay open. Always 0.
int fhclose(int* fh) noexcept;
std::FILE* fdreopen(std::FILE** fp, const char* text, const char* mode) noexcept;
int fhreopen(int* fh, const char* text, int flags, int perm) noexcept;
int fdreopenok(std::FILE** fp, const char* text, const char* mode) noexcept;
int fhreopenok(int* fh, const char* text, int flags, int perm) noexcept;

// ---- lines from stdio files (fgets; a negative size means 200000) ----
char* fgetsz(std::FILE* f, char* buf, int size) noexcept;
int fgetsn(std::FILE* f, char* buf, int* count, int size) noexcept;
int freadlinen(std::FILE* f, char* buf, int* count, int size) noexcept;
char* freadline(std::FILE* f, char* buf, int size) noexcept;

// ---- lines from bare handles, one byte at a time ----
// At most size-1 bytes (200000 for a negative size), up to and with a line
// feed; the length, or -1 at the end, on failure, for a negative handle or a
// null buffer. Size 1 stores "" and answers -1 without reading.
int fdgets(int fh, char* buf, int* len, int size) noexcept;
int fhreadlinen(int fh, char* buf, int* count, int size) noexcept;
char* fhgetsz(int fh, char* buf, int size) noexcept;
inline char* fhgets(int fh, char* buf, int size) noexcept { return fhgetsz(fh, buf, size); }
char* fhreadline(int fh, char* buf, int size) noexcept;

// ---- line ends ----
// Removes trailing CRs and LFs (n < 0: the text's length); the new length.
int stripnl(char* buf, int n) noexcept;
// Copies the first n bytes of src (n < 0: all of it) without trailing CRs
// and LFs into dst of dstsize bytes (at most dstsize-1, always terminated);
// answers the copied length.
int stripnlcpy(char* dst, std::size_t dstsize, const char* src, int n = -1) noexcept;
template <std::size_t N>
int stripnlcpy(char (&dst)[N], const char* src, int n = -1) noexcept {
    return stripnlcpy(dst, N, src, n);
}
template <cab::countint T>
T stripnlcpy(char* dst, std::size_t dstsize, const char* src, T n) noexcept {
    return static_cast<T>(stripnlcpy(dst, dstsize, src, cab::fits32(n) ? static_cast<int>(n) : -1));
}
// The same, answering the destination.
char* stripnlcpyz(char* dst, std::size_t dstsize, const char* src, int n = -1) noexcept;
template <std::size_t N>
char* stripnlcpyz(char (&dst)[N], const char* src, int n = -1) noexcept {
    return stripnlcpyz(dst, N, src, n);
}

// ---- line walks ----
// callback(arg, FILE, line, length, index, phase): phase 0 once (length 0,
// index -1; nonzero skips to phase 2), phase 1 per line (20000-byte buffer,
// line end kept; nonzero stops), phase 2 with the number of lines, whose
// result is the answer. -1 when the open fails. Without a callback each line
// is printed on stdout as "%6d: %d(%s)".
using fdlinecb = int (*)(void* arg, std::FILE* f, char* line, int length, int index, int phase);
int fdforlines(fdlinecb cb, void* arg, const char* redir, const char* mode) noexcept;

// ---- printing a line (C locale) ----
int fprintfnl(std::FILE* f, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
int vfprintfnl(std::FILE* f, const char* fmt, va_list ap) noexcept __attribute__((format(printf, 2, 0)));
int printfnl(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));
int vprintfnl(const char* fmt, va_list ap) noexcept __attribute__((format(printf, 1, 0)));

// ---- raw transfers ----
int fdread(std::FILE* f, void* buf, int count, int size) noexcept;
int fdwrite(std::FILE* f, const void* buf, int count, int size) noexcept;
int fhread(int fh, void* buf, int count, int size) noexcept;
int fhwrite(int fh, const void* buf, int count, int size) noexcept;

// ---- file size ----
int fhchsize(int fh, int size) noexcept;
int fdchsize(std::FILE* f, int size) noexcept;
// Opens the path read-write (never creates it), cuts it to size; -1 when the
// open fails.
int pathshrink(const char* path, int size) noexcept;

// ---- existence ----
int fexist(const char* path) noexcept;
int dexist(const char* path) noexcept;
int abstat(const char* path, struct stat* st) noexcept;
