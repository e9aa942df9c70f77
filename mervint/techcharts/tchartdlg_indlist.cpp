// indlist: the indicator list reader (lines, records, headings).
#include "techcharts/tchartdlg_indlist.h"

#include <cstdio>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

namespace indlist {

namespace {

constexpr int kwords = 20;
constexpr int kwosp = 2000;

// Word i of the split, trimmed of blanks and tabs and cut to size - 1.
void wordat(char* dst, int size, const cwords& w, int i) {
    char raw[kwosp + 1] = "";  // stays empty for a word the space could not hold
    w.getword(raw, sizeof raw, i, "");
    strtrimlr(raw, raw, " \t");
    std::snprintf(dst, static_cast<std::size_t>(size), "%s", raw);
}

// A heading or a separator: a code of 3 or 4 characters, or one that
// begins with "sep" in any case.
bool heading(const char* code) {
    const std::size_t n = std::strlen(code);
    if (n == 3 || n == 4) return true;
    return n >= 3 && tu::tolower(code[0]) == 's' && tu::tolower(code[1]) == 'e' && tu::tolower(code[2]) == 'p';
}

// Hands one line to each; answers 1 when the read is to stop.
int offer(const char* line, eachfn each, void* ctx, int& count) {
    record r;
    if (!parseline(line, r)) return 0;
    ++count;
    return each && each(ctx, r) != 0 ? 1 : 0;
}

}  // namespace

int parseline(const char* line, record& r) noexcept {
    r.code[0] = r.name[0] = r.key[0] = 0;
    if (!line || !line[0] || line[0] == ':') return 0;
    alignas(4) char space[4 * kwords * 4 + kwosp + 256];
    cwords w(space, sizeof space, "pd | word 20 wosp 2000");
    if (w.split(line + 1) < 1) return 0;
    // The code is judged as the list holds it, before trimming.
    char code[kwosp + 1] = "";
    w.getword(code, sizeof code, 0, "");
    if (heading(code)) return 0;
    wordat(r.code, sizeof r.code, w, 0);
    wordat(r.name, sizeof r.name, w, 1);
    wordat(r.key, sizeof r.key, w, 2);
    return 1;
}

namespace {

// Gathers bytes into lines: a line ends at LF; one of more than kline - 1
// bytes is dropped whole. A zero byte or a CR ends the line's text.
struct gatherer {
    gatherer(eachfn e, void* c) : each(e), ctx(c) {}
    eachfn each;
    void* ctx;
    int count = 0;
    int len = 0;
    bool toolong = false;
    bool stopped = false;
    char line[kline];

    void put(char c) {
        if (c != '\n') {
            if (len < kline - 1) line[len++] = c;
            else toolong = true;
            return;
        }
        end();
    }
    void end() {
        if (!toolong) {
            line[len] = 0;
            line[std::strcspn(line, "\r")] = 0;
            stopped = offer(line, each, ctx, count) != 0;
        }
        len = 0;
        toolong = false;
    }
};

}  // namespace

int read(const char* path, eachfn each, void* ctx) noexcept {
    if (!path || !path[0]) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    gatherer g(each, ctx);
    int c;
    while (!g.stopped && (c = std::getc(f)) != EOF) g.put(static_cast<char>(c));
    if (!g.stopped && (g.len > 0 || g.toolong)) g.end();
    std::fclose(f);
    return g.count;
}

int readtext(const char* text, long long size, eachfn each, void* ctx) noexcept {
    if (!text) return -1;
    if (size < 0) size = static_cast<long long>(std::strlen(text));
    gatherer g(each, ctx);
    for (long long i = 0; i < size && !g.stopped; ++i) g.put(text[i]);
    if (!g.stopped && (g.len > 0 || g.toolong)) g.end();
    return g.count;
}

}  // namespace indlist
