#pragma once
// Log sinks for tests: one that keeps every line handed to it, so that a
// listing can be compared line by line or as one text, and one that keeps
// none, for code that needs somewhere to write. Header only: a suite that
// uses it links mx_textutil (the sink base, textutil/logsink.h).
#include <cstring>
#include <string>
#include <vector>

#include "textutil/logsink.h"

namespace mxtest {

// wline keeps the line (len < 0: the text's own length; a null text is "")
// and answers 0; write and putc are the base's.
class LineSink : public clxl::cbase {
public:
    std::vector<std::string> lines;

    int wline(const char* text, int len = -1) noexcept override {
        if (!text) text = "";
        lines.emplace_back(text, len < 0 ? std::strlen(text) : static_cast<std::size_t>(len));
        return 0;
    }
    using cbase::tag;

    // The lines, each followed by eol.
    std::string text(const char* eol = "\n") const {
        std::string s;
        for (const std::string& l : lines) s += l + eol;
        return s;
    }
};

// Takes every line and keeps none: wline answers 0; write and putc are the
// base's.
class QuietSink : public clxl::cbase {
public:
    int wline(const char*, int = -1) noexcept override { return 0; }
    using cbase::tag;
};

}  // namespace mxtest
