// cwrcs: sorting rows and columns by key texts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "rcs/csort.h"
#include "rcs/keyprog.h"
#include "rcs/wrcs.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Joins one clause per "|"-separated word of keys into prog (at most 60
// words).
void buildprogram(char* prog, int size, const char* keys, const char* clause) {
    prog[0] = 0;
    static char wbuf[16000];
    cwords w(wbuf, sizeof wbuf, "pd | word 60 wosp 6000 pd |");
    const int n = std::min(w.split(keys), 60);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        char word[6001];
        w.getword(word, sizeof word, i, "");
        char piece[6100];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int len = std::snprintf(piece, sizeof piece, clause, word);
#pragma GCC diagnostic pop
        if (len < 0 || used + len >= size) break;
        std::memcpy(prog + used, piece, static_cast<std::size_t>(len) + 1);
        used += len;
    }
}

}  // namespace

int cwrcs::sortblock(bool byrows, int a, int b, int nr, int nc, const char* keys) noexcept {
    const int FR = getfixedrows(), FC = getfixedcols(), KR = getkr(), KC = getkc();
    const int r0 = a + FR + KR, c0 = b + FC + KC;
    if (byrows) {
        if (nr == -1) nr = nrow - (FR + KR);
        if (nc == -1) nc = ncol;
    } else {
        if (nr == -1) nr = nrow;
        if (nc == -1) nc = ncol - (FC + KC);
    }
    // The exchanged part ends at the end of the row or column: a block that
    // does not start at row or column 0 would otherwise reach into the next
    // row or past the last one.
    const int rs = std::max(r0, 0), cs = std::max(c0, 0);
    nr = std::max(0, std::min(nr, nrow - rs));
    nc = std::max(0, std::min(nc, ncol - cs));
    // Rows: column order, one element per row, nc cells wide. Columns: row
    // order, one element per column, nr cells high.
    crcs::csort s(this, byrows ? 0 : 1, r0, c0, byrows ? nr : 1, byrows ? 1 : nc, byrows ? 1 : nr,
                  byrows ? nc : 1, 0, 0);
    // With an empty key text the engine's own comparison would compare
    // positions, which exchanges nothing: the order stays as it is.
    if (!keys || !*keys) return 0;
    static char program[20000];
    buildprogram(program, sizeof program, keys, byrows ? "rdel 0 cdel %s ? " : "cdel 0 rdel %s ? ");
    static crcs::keyprog prog;
    prog.compile(program);
    crcs::keyedsort(s, prog);
    return 0;
}

int cwrcs::sortrows(int a, int b, int nr, int nc, const char* keys) noexcept {
    return sortblock(true, a, b, nr, nc, keys);
}

int cwrcs::sortcols(int a, int b, int nr, int nc, const char* keys) noexcept {
    return sortblock(false, a, b, nr, nc, keys);
}

namespace {

// Each data number n of the list becomes "%d +" with n + offset, joined by
// "|" into a 200-character text.
void bylist(char* out, int size, const char* list, const char* options, int offset) {
    out[0] = 0;
    if (!list || !*list) return;
    char wbuf[4000];
    cwords w(wbuf, sizeof wbuf, options);
    const int n = std::min(w.split(list), 20);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        char word[201];
        w.getword(word, sizeof word, i, "");
        char piece[40];
        const int len = std::snprintf(piece, sizeof piece, "%s%d +", i ? "|" : "",
                                      static_cast<int>(strint(word, nullptr, 10)) + offset);
        if (len < 0 || used + len >= size) break;
        std::memcpy(out + used, piece, static_cast<std::size_t>(len) + 1);
        used += len;
    }
}

}  // namespace

int cwrcs::sortrowsby(const char* columns) noexcept {
    const char* list = columns && *columns ? columns : getxc();
    char keys[200];
    bylist(keys, sizeof keys, list, "pd | word 20 wosp 200 pd |", getfixedcols());
    return sortrows(0, -getfixedcols(), -1, -1, keys);
}

int cwrcs::sortcolsby(const char* rows) noexcept {
    const char* list = rows && *rows ? rows : getxr();
    char keys[200];
    bylist(keys, sizeof keys, list, "pd | word 20 wosp 200", getfixedrows());
    return sortcols(-getfixedrows(), 0, -1, -1, keys);
}
