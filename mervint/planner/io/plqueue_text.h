#pragma once
// plqueue_text (planner queue text steps): the small text steps the planner's
// file readers share: whole-file reading, line walking, splitting and
// trimming. Internal to mx_plannerio.
#include <string>
#include <string_view>
#include <vector>

namespace plio {

// Longest line read; the rest of a longer line is dropped.
inline constexpr std::size_t klinekeep = 19999;

// The whole file into out: 0, or -1 for a null or empty path or a file that
// cannot be read.
int readwhole(const char* path, std::string& out);

// Calls each(line) for every line of data: split at line feeds, a CR before
// the line feed dropped, cut to klinekeep characters. A last line without
// line feed counts; nothing follows a final line feed.
template <class F>
void eachline(const char* data, long len, F&& each) {
    std::string_view all(data ? data : "", data ? static_cast<std::size_t>(len) : 0);
    while (!all.empty()) {
        const std::size_t nl = all.find('\n');
        std::string_view l = all.substr(0, nl);
        all = nl == std::string_view::npos ? std::string_view{} : all.substr(nl + 1);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (l.size() > klinekeep) l = l.substr(0, klinekeep);
        each(l);
    }
}

// Splits text at sep (empty parts kept) after skipping `skip` leading
// characters, at most maxparts parts (the last holds the rest). Empty text
// gives no part.
void splitat(std::string_view text, char sep, std::size_t skip, std::vector<std::string_view>& out,
             std::size_t maxparts = 20);
// The same into an array of N parts (at most N, the last holding the
// rest), without allocating: the part count.
template <std::size_t N>
std::size_t splitat(std::string_view text, char sep, std::size_t skip, std::string_view (&out)[N]) {
    if (skip >= text.size()) {
        if (!text.empty() && skip == text.size()) {
            out[0] = {};
            return 1;
        }
        return 0;
    }
    text.remove_prefix(skip);
    std::size_t n = 0;
    while (n + 1 < N) {
        const std::size_t at = text.find(sep);
        if (at == std::string_view::npos) break;
        out[n++] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    out[n++] = text;
    return n;
}

// Text without blanks and tabs at both ends, cut to keep characters.
std::string trimmed(std::string_view v, std::size_t keep);
// The same as a view into v, for writing into a string that keeps its room.
std::string_view trimmedview(std::string_view v, std::size_t keep) noexcept;

}  // namespace plio
