// Bracket styles: the named table and styles of their own.
#include <cstring>

#include "mem/visprint.h"

namespace {
// Resolves a bracket style into its texts. parsestyle first compares the whole style with the
// named table, and splits it at its own delimiter only when no entry matches. It hands back
// pointers to constant texts or into work, so work must outlive their use. Each result leaves
// through put, which lets a caller pass null for a text it does not want.
struct named {
    const char* style;
    const char* open;
    const char* sep;
    const char* close;
    const char* empty;
};

// No entry carries a continuation mark, so a list cut under a named style ends with the close
// alone.
constexpr named kNamed[] = {
    {"{ , }", "{ ", ", ", " }", "{}"},
    {"{, }", "{", ", ", "}", "{}"},
    {"{,}", "{", ",", "}", "{}"},
    {"{}", "{", "", "}", "{}"},
    {"{ }", "{", " ", "}", "{}"},
    {"{:}", "{", ":", "}", "{}"},
    {"{.}", "{", ".", "}", "{}"},
    {"[ , ]", "[ ", ", ", " ]", "[]"},
    {"[, ]", "[", ", ", "]", "[]"},
    {"[,]", "[", ",", "]", "[]"},
    {"[]", "[", "", "]", "[]"},
    {"[ ]", "[", " ", "]", "[]"},
    {"[:]", "[", ":", "]", "[]"},
    {"[.]", "[", ".", "]", "[]"},
    {"( , )", "( ", ", ", " )", "()"},
    {"(, )", "(", ", ", ")", "()"},
    {"(,)", "(", ",", ")", "()"},
    {"()", "(", "", ")", "()"},
    {"( )", "(", " ", ")", "()"},
    {"(:)", "(", ":", ")", "()"},
    {"(.)", "(", ".", ")", "()"},
    {", ", "", ", ", "", ""},
    {",", "", ",", "", ""},
    {":", "", ":", "", ""},
    {".", "", ".", "", ""},
    {" ", "", " ", "", ""},
    {"\"\"", "\"", "", "\"", "\"\""},
};

void put(const char** out, const char* v) noexcept {
    if (out) *out = v;
}
}  // namespace

int parsestyle(const char** open, const char** sep, const char** more, const char** close, const char** empty,
               char* work, const char* style) noexcept {
    const char* parts[5] = {"", "", "", "", ""};
    if (style && *style) {
        bool found = false;
        for (const named& n : kNamed) {
            if (std::strcmp(n.style, style) == 0) {
                parts[0] = n.open;
                parts[1] = n.sep;
                parts[3] = n.close;
                parts[4] = n.empty;
                found = true;
                break;
            }
        }
        if (!found && work) {
            const char* s = style;
            char delim = *s++;
            // A backslash alone has nothing after it to take, so it is itself the delimiter and
            // all five texts are empty.
            if (delim == '\\' && *s) delim = *s++;
            std::size_t len = std::strlen(s);
            // 199 characters and the terminator fill work exactly; the rest of a longer style is
            // dropped.
            if (len > 199) len = 199;
            std::memcpy(work, s, len);
            work[len] = '\0';
            char* p = work;
            // The fifth text takes all that remains, further delimiters included. A short style
            // leaves the later texts empty: "|<|," gives open "<" and separator ",", and nothing
            // for the other three.
            for (int i = 0; i < 5; ++i) {
                parts[i] = p;
                char* d = i < 4 ? std::strchr(p, delim) : nullptr;
                if (!d) {
                    for (int j = i + 1; j < 5; ++j) parts[j] = "";
                    break;
                }
                *d = '\0';
                p = d + 1;
            }
        }
    }
    put(open, parts[0]);
    put(sep, parts[1]);
    put(more, parts[2]);
    put(close, parts[3]);
    put(empty, parts[4]);
    return 0;
}
