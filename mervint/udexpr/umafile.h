#pragma once
// umafile (".uma" file): the record lines of user-defined expression files
// (".uma"), kept in the user folder through the scrambling stream
// (expr/cfenc.h). A record is keyword fields "-Desc{...} -Name{...}
// -Value{...} -Unit{...}", optionally " -maskcheck{BSE~NSE}"; readers walk
// the line with the text cursor, so fields may come in any order, unknown
// fields are passed over and a missing field reads as empty. Lines are read
// whole, up to 20000 bytes, and cut at their first CR, LF or FF.
//
// findnamevalue and getbracketed are the page's lookups; umarec, umareader
// and umawriter are the pieces the import dialog shares with them.
#include <cstddef>

#include "streams/cfd.h"
#include "expr/cfenc.h"

inline constexpr int kumaline = 20000;  // bytes of a record line
inline constexpr char kumamask[] = "-maskcheck{BSE~NSE}";

// One record read from a line. Sizes as the writers bound them.
struct umarec {
    char desc[200];
    char name[200];
    char value[8000];
    char unit[20];
    int mask;  // the line holds "-maskcheck"
};

// Reads the fields of a line into rec (every field afresh; name and value
// lower-cased when lower is set). 1 when the line held a "-Name" field, 0
// otherwise (also for null).
int readumarec(umarec& rec, const char* line, int lower) noexcept;

// Writes one record line "-Desc{%s} -Name{%s} -Value{%s} -Unit{%s}" (with
// " -maskcheck{BSE~NSE}" when mask) and "\n" into out (cut to size).
// Answers the length written, or -1 for a null buffer.
int formatumarec(char* out, int size, const char* desc, const char* name, const char* value, const char* unit,
                 int mask) noexcept;

// Copies text without "{", "}", CR and LF (values that would break the
// record line and the server commands), cut to size. Answers out.
char* umaclean(char* out, int size, const char* text) noexcept;

// A ".uma" file opened through the scrambler for reading or writing.
class umafile {
public:
    umafile() noexcept : enc_(&file_) {}
    ~umafile() { close(); }
    umafile(const umafile&) = delete;
    umafile& operator=(const umafile&) = delete;
    // Opens with a stdio mode ("rb", "wb", "ab"): 0 or -1.
    int open(const char* path, const char* mode) noexcept;
    // The next line cut at its first CR, LF or FF into buf (size at least
    // 2): 0, or -1 at the end of the file.
    int readline(char* buf, int size) noexcept;
    // Writes the text through the scrambler: 0 or -1.
    int write(const char* text) noexcept;
    void close() noexcept;

private:
    cab::cfd file_;
    cfenc enc_;
};

// Looks the name up in the scrambled file at path, names compared ignoring
// case: at the first record whose name equals it copies its value
// (lower-cased, at most 7999 characters, cut to vsize) and unit (at most 19,
// cut to usize; "" when the record has none) and answers 0. Null outputs
// are skipped. -1 when no record matches, for an empty name or path, or
// when the file cannot be read.
int findnamevalue(char* value, int vsize, char* unit, int usize, const char* name, const char* path) noexcept;

// The bracketed part of a text: from its first "[" on (the text read up to
// 1999 characters), with "[" and "]" trimmed at both ends, cut to size
// ("desc[user_x]" gives "user_x"). 0, or -1 for a null or empty text, a
// null destination, size <= 0 or a text without "[".
int getbracketed(char* dest, int size, const char* text) noexcept;
template <std::size_t N>
int getbracketed(char (&dest)[N], const char* text) noexcept {
    return getbracketed(dest, static_cast<int>(N), text);
}
