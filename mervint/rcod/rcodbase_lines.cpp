// crcod: the report-code reader shared by the viewer, the tests and the
// fuzz program: line ends, trimming, metadata lines.
#include <cstring>
#include <new>

#include "rcod/rcodbase.h"
#include "textutil/ascii.h"

namespace {

bool prefixi(const char* s, const char* word) noexcept {
    for (; *word; ++s, ++word)
        if (!*s || tu::tolower(static_cast<unsigned char>(*s)) != *word) return false;
    return true;
}

bool lineend(char c) noexcept { return c == '\n' || c == '\r' || c == '\f'; }

// Trims the line in buf (length n) and runs it.
void runline(crcod::crcodbase* target, char* buf, int n, crcod::metafn on_meta, void* ctx,
             int& lines) {
    int a = 0;
    while (a < n && tu::isblank(buf[a])) ++a;
    while (n > a && tu::isblank(buf[n - 1])) --n;
    buf[n] = 0;
    const char* line = buf + a;
    if (crcod::ismetaline(line)) {
        if (on_meta) on_meta(ctx, line);
        return;
    }
    int result = 0;
    target->exec(result, line);
    ++lines;
}

}  // namespace

bool crcod::ismetaline(const char* line) noexcept {
    if (!line) return false;
    while (tu::isblank(*line)) ++line;
    return prefixi(line, "yearlist") || prefixi(line, "peercategory");
}

int crcod::feedlines(crcodbase* target, const char* text, long long size, metafn on_meta,
                     void* ctx) noexcept {
    if (!target || !text) return -1;
    if (size < 0) size = static_cast<long long>(std::strlen(text));
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kLineSize]);
    if (!buf) return -1;
    int lines = 0;
    long long i = 0;
    while (i < size) {
        long long j = i;
        while (j < size && !lineend(text[j])) ++j;
        long long n = j - i;
        if (n > kLineSize - 1) n = kLineSize - 1;
        // A zero byte inside a line ends the line's text.
        std::memcpy(buf.get(), text + i, static_cast<size_t>(n));
        buf[n] = 0;
        runline(target, buf.get(), static_cast<int>(std::strlen(buf.get())), on_meta, ctx, lines);
        i = j + 1;
    }
    return lines;
}

int crcod::feedlines(crcodbase* target, std::FILE* file, metafn on_meta, void* ctx) noexcept {
    if (!target || !file) return -1;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kLineSize]);
    if (!buf) return -1;
    int lines = 0;
    int n = 0;
    bool any = false;  // characters read since the last line end
    for (;;) {
        const int c = std::getc(file);
        if (c == EOF || lineend(static_cast<char>(c))) {
            if (c != EOF || any) {
                buf[n] = 0;
                runline(target, buf.get(), static_cast<int>(std::strlen(buf.get())), on_meta, ctx,
                        lines);
            }
            if (c == EOF) break;
            n = 0;
            any = false;
            continue;
        }
        any = true;
        if (n < kLineSize - 1) buf[n++] = static_cast<char>(c);
    }
    return lines;
}
