#pragma once
// aggsplit (aggregate text helpers): the small text steps the aggregate
// pages and dialogs share: splitting a field list, trimming, and the check
// that a text may stand inside an option's braces. Header only; nothing
// throws past the standard library's allocation.
#include <cstring>
#include <string>
#include <vector>

namespace aggsplit {

// The parts of text between the characters of delims, at most most of
// them (the rest goes into the last); "" gives none, an empty part stays.
inline std::vector<std::string> split(const char* text, const char* delims, int most) {
    std::vector<std::string> out;
    if (!text || !*text || most <= 0) return out;
    const char* p = text;
    while (static_cast<int>(out.size()) < most - 1) {
        const std::size_t n = std::strcspn(p, delims);
        out.emplace_back(p, n);
        if (!p[n]) return out;
        p += n + 1;
    }
    out.emplace_back(p);
    return out;
}

// text without the characters of set at both ends.
inline std::string trim(const std::string& text, const char* set = " \t\r\n") {
    const std::size_t b = text.find_first_not_of(set);
    if (b == std::string::npos) return "";
    const std::size_t e = text.find_last_not_of(set);
    return text.substr(b, e - b + 1);
}

// 1 when text may stand inside an option's braces: no "{", "}" and no
// control character, so it cannot end the option or start another.
inline int bracesafe(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (*p == '{' || *p == '}' || static_cast<unsigned char>(*p) < 0x20) return 0;
    return 1;
}

}  // namespace aggsplit
