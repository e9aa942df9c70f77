#pragma once
// Dates and times read from text by date patterns, and written by picture.
//
// Patterns: counts (digits, "=" default, "z" zero, "#"/"*") collect before a
// field letter Y M D h m s l u; "." "/" ":" must match; "x"c must match;
// ">"c is optional; "+"/"-" with three numbers move the date; K widens a
// two-digit year; Z clears the fields; "<" takes now as defaults; p reads an
// AM/PM marker; v checks fields; "i" n c sub c repeats a sub-pattern.
// Scanners return 0 or -1; the end pointer is stored only on success.
#include <cstdint>

int datepattern(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us, const char* text,
                const char** end, const char* pattern) noexcept;
// A null, empty or blank pattern tries the built-in date patterns.
int datescan(int* y, int* m, int* d, const char* text, const char** end = nullptr,
             const char* pattern = nullptr) noexcept;
// A null or empty pattern tries the built-in time patterns.
int timescan(int* h, int* mi, int* s, const char* text, const char** end = nullptr,
             const char* pattern = nullptr) noexcept;
// On failure the end pointer receives the start of the text.
int dtscan(int* y, int* m, int* d, int* h, int* mi, int* s, const char* text, const char** end = nullptr,
           const char* pattern = nullptr) noexcept;
int ymdscan(int* ymd, const char* text, const char** end = nullptr, const char* pattern = nullptr) noexcept;
int daynumscan(int* dn, const char* text, const char** end = nullptr, const char* pattern = nullptr) noexcept;
int hmsscan(int* hhmmss, const char* text, const char** end = nullptr,
            const char* pattern = nullptr) noexcept;
int monthscan(const char* text, const char** end = nullptr) noexcept;
int wdayscan(const char* text, const char** end = nullptr) noexcept;

// Picture formatter. size < 0: no limit; otherwise at most size-1
// characters and a terminator. Returns the length written, or 0 when the
// text had to be cut.
int dtfmt(char* buf, int size, const char* picture, int y, int m, int d, int h, int mi, int s) noexcept;
// Unlimited forms: the caller sizes the buffer for its picture.
char* datefmt(char* buf, const char* picture, int y, int m, int d) noexcept;
char* dtfmtall(char* buf, const char* picture, int y, int m, int d, int h, int mi, int s) noexcept;
inline char* datetimefmt(char* buf, const char* picture, int y, int m, int d, int h, int mi, int s) noexcept {
    return dtfmtall(buf, picture, y, m, d, h, mi, s);
}
