// tclines: text lines in a caller's buffer, long lines dropped whole.
#include "techcharts/tchartdlg_lines.h"

#include <cstring>

namespace tclines {

namespace {

struct gatherer {
    char* line;
    int size;
    linefn fn;
    void* ctx;
    int len = 0;
    bool toolong = false;
    bool stopped = false;

    // The bytes of a block, up to a stop.
    void put(const char* p, std::size_t n) {
        const char* const end = p + n;
        while (p < end && !stopped) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = lf ? lf : end;
            const std::size_t take = static_cast<std::size_t>(stop - p);
            if (!toolong && static_cast<std::size_t>(len) + take <= static_cast<std::size_t>(size - 1)) {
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
        if (!toolong) {
            line[len] = 0;
            stopped = fn(ctx, line) != 0;
        }
        len = 0;
        toolong = false;
    }
    // The end of the input: a last line without its LF.
    void close() {
        if (!stopped && (len > 0 || toolong)) finish();
    }
};

}  // namespace

void read(std::FILE* f, char* buf, int size, linefn fn, void* ctx) noexcept {
    if (!f || !buf || size < 1 || !fn) return;
    gatherer g{buf, size, fn, ctx};
    char block[16384];
    std::size_t n;
    while (!g.stopped && (n = std::fread(block, 1, sizeof block, f)) > 0) g.put(block, n);
    g.close();
}

void readtext(const char* text, std::size_t n, char* buf, int size, linefn fn, void* ctx) noexcept {
    if (!text || !buf || size < 1 || !fn) return;
    gatherer g{buf, size, fn, ctx};
    g.put(text, n);
    g.close();
}

}  // namespace tclines
