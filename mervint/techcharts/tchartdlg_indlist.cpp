// indlist: the indicator list reader (lines, records, headings).
#include "techcharts/tchartdlg_indlist.h"

#include <cstdio>
#include <cstring>

#include "techcharts/tchartdlg_lines.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

namespace indlist {

namespace {

constexpr int kwords = 20;
constexpr int kwosp = 2000;

// Word i of the split, trimmed of blanks and tabs and cut to size - 1; a
// cut that ends in a blank is trimmed again.
void wordat(char* dst, int size, const cwords& w, int i) {
    char raw[kwosp + 1] = "";  // stays empty for a word the space could not hold
    w.getword(raw, sizeof raw, i, "");
    strtrimlr(raw, raw, " \t");
    std::snprintf(dst, static_cast<std::size_t>(size), "%s", raw);
    strtrimlr(dst, dst, " \t");
}

// A heading or a separator: a code of 3 or 4 characters, or one that
// begins with "sep" in any case.
bool heading(const char* code) {
    const std::size_t n = std::strlen(code);
    if (n == 3 || n == 4) return true;
    return n >= 3 && tu::tolower(code[0]) == 's' && tu::tolower(code[1]) == 'e' &&
           tu::tolower(code[2]) == 'p';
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

struct reading {
    eachfn each;
    void* ctx;
    int count = 0;
};

// One line: its text ends at a CR; records are handed on.
int online(void* c, char* line) {
    reading& r = *static_cast<reading*>(c);
    line[std::strcspn(line, "\r")] = 0;
    return offer(line, r.each, r.ctx, r.count);
}

}  // namespace

int read(const char* path, eachfn each, void* ctx) noexcept {
    if (!path || !path[0]) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    reading r{each, ctx};
    char line[kline];
    tclines::read(f, line, kline, online, &r);
    std::fclose(f);
    return r.count;
}

int readtext(const char* text, long long size, eachfn each, void* ctx) noexcept {
    if (!text) return -1;
    if (size < 0) size = static_cast<long long>(std::strlen(text));
    reading r{each, ctx};
    char line[kline];
    tclines::readtext(text, static_cast<std::size_t>(size), line, kline, online, &r);
    return r.count;
}

}  // namespace indlist
