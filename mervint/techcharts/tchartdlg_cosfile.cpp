// cosfile: the start set reader (lines, trimming, separators).
#include "techcharts/tchartdlg_cosfile.h"

#include <cstdio>
#include <cstring>

#include "win32/files.h"

namespace cosfile {

namespace {

// A byte trimmed from both ends of a line's text.
bool trimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Gathers bytes into lines and hands their codes over: a line ends at LF;
// one of more than kline - 1 bytes is dropped whole.
struct gatherer {
    gatherer(eachfn e, void* c) : each(e), ctx(c) {}
    eachfn each;
    void* ctx;
    int count = 0;
    int len = 0;
    bool toolong = false;
    bool stopped = false;
    char line[kline];

    // The bytes of a block, up to a stop.
    void put(const char* p, std::size_t n) {
        const char* const end = p + n;
        while (p < end && !stopped) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = lf ? lf : end;
            const std::size_t take = static_cast<std::size_t>(stop - p);
            if (!toolong && static_cast<std::size_t>(len) + take <= static_cast<std::size_t>(kline - 1)) {
                std::memcpy(line + len, p, take);
                len += static_cast<int>(take);
            } else {
                toolong = true;
            }
            if (!lf) return;
            finish();
            p = lf + 1;
        }
    }
    // The line gathered so far is complete.
    void finish() {
        if (!toolong) offer();
        len = 0;
        toolong = false;
    }
    void offer() {
        line[len] = 0;
        char* a = line;
        char* z = line + std::strlen(line);
        while (a < z && trimmed(*a)) ++a;
        while (z > a && trimmed(z[-1])) --z;
        *z = 0;
        if (a == z || (z - a == 1 && *a == ';')) return;
        ++count;
        stopped = each && each(ctx, a) != 0;
    }
    // The end of the input: a last line without its LF.
    void close() {
        if (!stopped && (len > 0 || toolong)) finish();
    }
};

}  // namespace

int read(std::FILE* f, eachfn each, void* ctx) noexcept {
    if (!f) return -1;
    gatherer g(each, ctx);
    char block[16384];
    std::size_t n;
    while (!g.stopped && (n = std::fread(block, 1, sizeof block, f)) > 0) g.put(block, n);
    g.close();
    return g.count;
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
    gatherer g(each, ctx);
    g.put(text, static_cast<std::size_t>(size));
    g.close();
    return g.count;
}

}  // namespace cosfile
