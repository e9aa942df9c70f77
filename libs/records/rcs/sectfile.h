#pragma once
// csectfile: a read-only text file of sections, each framed by a begin
// marker line and an end marker line, with "key=value" lines inside.
// Marker lines are compared trimmed of blanks and tabs, cut at the first CR
// or LF, ignoring case; CRLF and LF files read alike.
#include <cstdint>

#include "streams/cfh.h"

class csectfile : public cab::cfh {
public:
    static constexpr int kText = 200;   // path and marker texts
    static constexpr int kLine = 2000;  // lines are read 1,999 characters at a time

    // Texts longer than 199 characters are cut; null gives "". A range of
    // (-1, -1) means the whole file. Nothing is opened.
    csectfile(const char* path, const char* begin, const char* end, int rangestart = -1,
              int rangeend = -1) noexcept;
    ~csectfile() override = default;

    // 0; -1 with the debug-log line "FILE %s does not exists" or "File %s
    // cannot be open".
    int open() noexcept;
    int close() noexcept override { return cab::cfh::close(); }
    using cab::cfh::open;

    // The first section from the range start (the file is measured when no
    // range was given) / the next one from the current section end: 0, -1
    // no begin marker, -2 no end marker after it, -3 outside the range.
    int first() noexcept;
    int next() noexcept;
    int secbegin() const noexcept { return secbegin_; }
    int secend() const noexcept { return secend_; }

    // The value of the first line "key=value" at or after start (0: the
    // section begin) inside the section: the text after the first "=", to
    // the line end, cut to size-1 characters. The key is the text before
    // the first "=" after leading blanks and tabs, compared ignoring case.
    // Returns the position after that line; -2 when the key is not found
    // (dst untouched), -1 when start lies outside the section. The stream
    // position is restored. The delimiters are not used ("=" always).
    int getvalue(char* dst, int size, const char* key, const char* delims, int start) noexcept;

    const char* path() const noexcept { return path_; }

private:
    int find(int from) noexcept;

    char path_[kText];
    char begin_[kText];
    char end_[kText];
    std::int32_t secbegin_ = 0;
    std::int32_t secend_ = 0;
    std::int32_t rangestart_;
    std::int32_t rangeend_;
};
