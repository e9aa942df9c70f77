#pragma once
// fields (split texts): a text cut at any of a set of delimiters into at
// most max parts, the last taking the rest; parts keep their blanks. An
// empty text gives one empty part.
#include <cstring>
#include <string_view>
#include <vector>

namespace pwrp {

inline int splitfields(std::vector<std::string_view>& out, std::string_view text, const char* delims,
                       int max) {
    out.clear();
    std::size_t start = 0;
    while (static_cast<int>(out.size()) + 1 < max) {
        std::size_t at = text.find_first_of(delims, start);
        if (at == std::string_view::npos) break;
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
    return static_cast<int>(out.size());
}

}  // namespace pwrp
