// cosfile: the start set reader (lines, trimming, separators).
#include "techcharts/tchartdlg_cosfile.h"

#include <cstdio>
#include <cstring>

#include "techcharts/tchartdlg_lines.h"
#include "win32/files.h"

namespace cosfile {

namespace {

// A byte trimmed from both ends of a line's text.
bool trimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct reading {
    eachfn each;
    void* ctx;
    int count = 0;
};

// One line: trimmed, separators and empty lines skipped, the code handed on.
int offer(void* c, char* line) {
    reading& r = *static_cast<reading*>(c);
    char* a = line;
    char* z = line + std::strlen(line);
    while (a < z && trimmed(*a)) ++a;
    while (z > a && trimmed(z[-1])) --z;
    *z = 0;
    if (a == z || (z - a == 1 && *a == ';')) return 0;
    ++r.count;
    return r.each && r.each(r.ctx, a) != 0;
}

}  // namespace

int read(std::FILE* f, eachfn each, void* ctx) noexcept {
    if (!f) return -1;
    reading r{each, ctx};
    char line[kline];
    tclines::read(f, line, kline, offer, &r);
    return r.count;
}

int read(const char* path, eachfn each, void* ctx) noexcept {
    if (!path || !path[0]) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    const int count = read(f, each, ctx);
    std::fclose(f);
    return count;
}

int readtext(const char* text, long long size, eachfn each, void* ctx) noexcept {
    if (!text) return -1;
    if (size < 0) size = static_cast<long long>(std::strlen(text));
    reading r{each, ctx};
    char line[kline];
    tclines::readtext(text, static_cast<std::size_t>(size), line, kline, offer, &r);
    return r.count;
}

}  // namespace cosfile
