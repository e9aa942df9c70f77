#pragma once
// cscanfile (scan file): the reader of the server's reply files.
//
// A reply file is text lines (LF or CR LF). Marker lines ("DATA0",
// "DATA2") stand alone on their line, blanks, tabs, CR and LF around them
// ignored, case ignored. Value lines are key=value: the key is the text
// before the first "=" exactly as it stands (blanks count), compared
// ignoring case; the value is everything after the first "=", untrimmed.
// Keys are looked up in the whole file; the first occurrence wins. Lines
// longer than the read limits (1,999 bytes for markers, 19,999 for keys)
// are read in pieces, each piece a line of its own.
//
// The stream is the caller's (constructed before, destroyed after the
// scanner); the scanner opens and closes it but never frees it.
#include "streams/cfh.h"

class cscanfile {
public:
    cscanfile(cab::cfh& stream, const char* path) noexcept;
    virtual ~cscanfile() = default;
    cscanfile(const cscanfile&) = delete;
    cscanfile& operator=(const cscanfile&) = delete;

    // Opens the stream on the path for reading; 0, nonzero on failure.
    virtual int open() noexcept;
    virtual int close() noexcept;

    // 1 when a line equal to first and a line equal to second both occur,
    // else 0. The stream position is the same afterwards.
    int hasmarkers(const char* first, const char* second) noexcept;
    // 1 when a line equal to first comes before a line equal to second
    // (lines read as hasmarkers reads them), else 0: the markers enclose
    // the reply's values. The stream position is the same afterwards.
    int inorder(const char* first, const char* second) noexcept;
    // 1 when the file is text: no byte of it is below 0x20 but tab, line
    // feed, vertical tab, form feed and carriage return (NUL and the other
    // control bytes are no text); else 0, also when a read fails. A reply
    // of other bytes is no answer of the protocol. The stream position is
    // the same afterwards.
    int istext() noexcept;
    // From the start of the file (rewind nonzero) or from the current
    // position: 1 with the value of the first line whose key equals key in
    // dst (at most size-1 characters, terminated), the position behind that
    // line; else 0, dst untouched, the position at the end of the file.
    int getvalue(char* dst, int size, const char* key, int rewind) noexcept;
    template <int N>
    int getvalue(char (&dst)[N], const char* key, int rewind) noexcept {
        return getvalue(dst, N, key, rewind);
    }

    const char* path() const noexcept { return path_; }

    // The reply check's test of a STATUS value: true for "OK" in any case
    // ("OK", "ok", "Ok"), the value as read (untrimmed); a null value is no.
    // The login, the worker request, the acknowledgements and the
    // application's post-login check all ask this one test.
    static bool statusok(const char* value) noexcept;

private:
    cab::cfh& stream_;
    char path_[260];
};
