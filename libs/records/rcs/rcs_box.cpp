// crcs::box: tables printed side by side as a box table.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "rcs/rcs.h"
#include "textutil/ascii.h"
#include "textutil/numscan.h"

namespace crcs {
namespace {

constexpr int kLine = 20000;
// Non-null tables beyond this number are left out of the output.
constexpr int kMaxTables = 64;

// Widths in characters; 0 means not set, so a global width or, for the label, a computed one can
// take its place.
struct widths {
    int label = 0;
    int data = 0;
};

// Appends a formatted piece to the line, never past its end.
struct linebuf {
    char text[kLine];
    int len = 0;
    void add(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
};

void linebuf::add(const char* fmt, ...) noexcept {
    if (len >= kLine - 1) return;
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf returns the length the whole piece would need, so a cut piece must not advance len
    // by that value; len stops at kLine - 1, where the terminator sits.
    const int n = std::vsnprintf(text + len, static_cast<std::size_t>(kLine - len), fmt, ap);
    va_end(ap);
    if (n > 0) len = len + n < kLine - 1 ? len + n : kLine - 1;
}

const char* dashes() noexcept {
    static char run[2000];
    // The static run starts zeroed, so an empty first byte means it has not been filled yet.
    if (!run[0]) {
        std::memset(run, '-', 1999);
        run[1999] = 0;
    }
    return run;
}

// A word at p with the boundary test: a word ending in a letter must not be
// followed by a letter.
bool word(const char*& p, const char* w) noexcept {
    const std::size_t n = std::strlen(w);
    if (std::strncmp(p, w, n) != 0) return false;
    // Keeps WD from matching the start of WDATA, while a digit may follow directly, as in "WD12".
    if (tu::isalpha(static_cast<unsigned char>(w[n - 1])) && tu::isalpha(static_cast<unsigned char>(p[n])))
        return false;
    p += n;
    return true;
}

int readnum(const char*& p) noexcept {
    char* cur = const_cast<char*>(p);
    const int v = cursorint(&cur);
    p = cur;
    return v;
}

// Capital words set the global widths, small ones those of table cur; the first unknown word ends
// the reading and keeps what was read so far.
void readspec(const char* spec, widths& global, widths* per, int count) noexcept {
    if (!spec) return;
    const char* p = spec;
    int cur = 0;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return;
        if (word(p, "WDATA") || word(p, "WDAT") || word(p, "WDA") || word(p, "WD")) {
            global.data = readnum(p);
        } else if (word(p, "WROW") || word(p, "WRO") || word(p, "WR")) {
            global.label = readnum(p);
        } else if (word(p, "wdata") || word(p, "wdat") || word(p, "wda") || word(p, "wd")) {
            const int v = readnum(p);
            // After more semicolons than there are tables, the number is still consumed but
            // dropped.
            if (cur < count) per[cur].data = v;
        } else if (word(p, "wrow") || word(p, "wro") || word(p, "wr")) {
            const int v = readnum(p);
            if (cur < count) per[cur].label = v;
        } else if (*p == ';') {
            ++p;
            ++cur;
        } else {
            return;
        }
    }
}

// 1999 is the length of the dash run and leaves room in the 2048-byte cell buffers.
int clampw(int w) noexcept { return w < 0 ? 0 : (w > 1999 ? 1999 : w); }

// Writes table t's share of output line j: -3 top border, -2 column numbers, -1 separator, 0 to
// rows-1 cells, rows the bottom border, blanks beyond. Each form has the same width, so the tables
// to its right stay aligned.
void piece(linebuf& line, cbase* t, int j, int L, int W) noexcept {
    const int rows = t->nrow, cols = t->ncol;
    const char* d = dashes();
    if (j == -3 || j == -1 || j == rows) {
        const char* open = j == -3 ? ".-" : (j == -1 ? "+-" : "'-");
        const char* mid = j == -3 ? "-.-" : (j == -1 ? "-+-" : "-'-");
        const char* close = j == -3 ? "-." : (j == -1 ? "-+" : "-'");
        // Width and precision together pad or cut the text to exactly L characters.
        line.add("%s%-*.*s", open, L, L, d);
        for (int c = 0; c < cols; ++c) line.add("%s%-*.*s", mid, W, W, d);
        line.add("%s", close);
    } else if (j == -2) {
        char rc[40];
        std::snprintf(rc, sizeof rc, "%d:%d", rows, cols);
        line.add("| %-*.*s", L, L, rc);
        for (int c = 0; c < cols; ++c) {
            char num[2048];
            // Right-aligned first, then cut on the right by the next call: column 12 at width 1
            // shows as 1.
            std::snprintf(num, sizeof num, "%*d", W, c);
            line.add(" | %-*.*s", W, W, num);
        }
        line.add(" |");
    } else if (j >= 0 && j < rows) {
        char num[2048];
        std::snprintf(num, sizeof num, "%*d", L, j);
        line.add("| %-*.*s", L, L, num);
        for (int c = 0; c < cols; ++c) {
            char el[chfv::kTextArea];
            // Leaves the cell blank when there is no store or nothing gets written.
            el[0] = 0;
            if (t->fv) t->fv->visfrange(el, sizeof el, t->cellndx(j, c), "");
            char cell[2048];
            std::snprintf(cell, sizeof cell, "%*.*s", W, W, el);
            line.add(" | %-*.*s", W, W, cell);
        }
        line.add(" |");
    } else {
        // Stands in for a table that has already ended: with L = 3, W = 5 and 2 columns, 2 + 3 +
        // 16 + 2 = 23 blanks, as wide as its borders.
        line.add("%*s", 2 + L + cols * (3 + W) + 2, "");
    }
}

}  // namespace

int box(clxl::cbase* log, cbase* const* tables, int count, const char* spec) noexcept {
    if (!log || !tables || count <= 0) return 0;
    cbase* list[kMaxTables];
    int n = 0;
    for (int i = 0; i < count && n < kMaxTables; ++i)
        if (tables[i]) list[n++] = tables[i];
    widths global;
    widths per[kMaxTables];
    // Null tables are already squeezed out, so a semicolon in the spec steps through the remaining
    // tables only.
    readspec(spec, global, per, n);
    int maxrows = 0;
    for (int i = 0; i < n; ++i) {
        // A table's own width wins over the global one, but an explicit 0 counts as unset. A data
        // width left at 0 prints columns without text.
        if (per[i].data == 0 && global.data != 0) per[i].data = global.data;
        if (per[i].label == 0 && global.label != 0) per[i].label = global.label;
        if (per[i].label < 1) {
            char rc[40];
            // snprintf returns the length written, so "12:3" gives a label width of 4; row numbers
            // below nrow have no more digits than nrow and fit too.
            per[i].label = std::snprintf(rc, sizeof rc, "%d:%d", list[i]->nrow, list[i]->ncol);
        }
        per[i].label = clampw(per[i].label);
        per[i].data = clampw(per[i].data);
        if (list[i]->nrow > maxrows) maxrows = list[i]->nrow;
    }
    // One buffer serves all calls, so calls must not overlap; it is emptied for every output line.
    static linebuf line;  // 20,000 bytes: kept off the stack
    // Runs up to maxrows inclusive, because the tallest table has its bottom border at that index.
    for (int j = -3; j <= maxrows; ++j) {
        line.len = 0;
        line.text[0] = 0;
        for (int i = 0; i < n; ++i) piece(line, list[i], j, per[i].label, per[i].data);
        // Drops the blanks that finished tables leave at the right end; those between tables stay
        // for alignment.
        while (line.len > 0 && (line.text[line.len - 1] == ' ' || line.text[line.len - 1] == '\t'))
            --line.len;
        line.text[line.len] = 0;
        // Passed as an argument, so a percent sign in a cell is not read as a format.
        log->printf("%s", line.text);
    }
    return 0;
}

int box(clxl::cbase* log, cbase* table, const char* spec) noexcept {
    cbase* t[1] = {table};
    return box(log, t, 1, spec);
}

int box(clxl::cbase* log, cbase* t1, cbase* t2, const char* spec) noexcept {
    cbase* t[2] = {t1, t2};
    return box(log, t, 2, spec);
}

int box(clxl::cbase* log, cbase* t1, cbase* t2, cbase* t3, const char* spec) noexcept {
    cbase* t[3] = {t1, t2, t3};
    return box(log, t, 3, spec);
}

int cbase::box(clxl::cbase* log, const char* spec) noexcept { return crcs::box(log, this, spec); }

}  // namespace crcs
