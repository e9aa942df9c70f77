// plqueue_text: file reading, splitting and trimming for the readers.
#include "planner/io/plqueue_text.h"

#include <cstdio>

#include "textutil/ascii.h"
#include "win32/files.h"

namespace plio {

// Reads whole files into strings and cuts text into views for the readers. readwhole gathers the
// bytes in a local string and swaps them into the caller's only after a complete read, so a
// failure leaves out as it was. splitat and trimmedview copy no text: their views point into the
// text passed in and last only as long as it does, while trimmed returns a string of its own.
int readwhole(const char* path, std::string& out) {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    std::string data;
    char buf[65536];
    std::size_t n;
    try {
        // Room for the whole file at once where its size is known.
        if (std::fseek(f, 0, SEEK_END) == 0) {
            const long size = std::ftell(f);
            if (size > 0) data.reserve(static_cast<std::size_t>(size));
        }
        // rewind also clears the stream's error flag, so a failed size probe is not taken for a
        // read error below.
        std::rewind(f);
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    } catch (...) {
        std::fclose(f);
        return -1;
    }
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return -1;
    out.swap(data);
    return 0;
}

void splitat(std::string_view text, char sep, std::size_t skip, std::vector<std::string_view>& out,
             std::size_t maxparts) {
    out.clear();
    if (skip >= text.size()) {
        if (!text.empty() && skip == text.size()) out.emplace_back();
        return;
    }
    text.remove_prefix(skip);
    // With maxparts 3, "a,b,c,d" gives "a", "b" and "c,d"; 0 and 1 both give a single part.
    while (out.size() + 1 < maxparts) {
        const std::size_t at = text.find(sep);
        if (at == std::string_view::npos) break;
        out.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    out.push_back(text);
}

std::string_view trimmedview(std::string_view v, std::size_t keep) noexcept {
    while (!v.empty() && tu::isblank(v.front())) v.remove_prefix(1);
    while (!v.empty() && tu::isblank(v.back())) v.remove_suffix(1);
    if (v.size() > keep) v = v.substr(0, keep);
    return v;
}

std::string trimmed(std::string_view v, std::size_t keep) { return std::string(trimmedview(v, keep)); }

}  // namespace plio
