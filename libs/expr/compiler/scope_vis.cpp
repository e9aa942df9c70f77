// Texts of name tables and scopes: self-descriptions, entry lists and the
// dump table.
#include <cstring>

#include "expr/scope.h"
#include "expr/textbuf.h"
#include "textutil/logsink.h"

namespace cev {

namespace {

struct liststyle {
    const char* key;
    const char* open;
    const char* sep;
    const char* close;
    const char* empty;
};

// Longer keys first so that a style is matched by its whole key.
constexpr liststyle kStyles[] = {
    {"{ , }", "{ ", ", ", " }", "{}"}, {"{, }", "{", ", ", "}", "{}"}, {"{,}", "{", ",", "}", "{}"},
    {"{ }", "{ ", " ", " }", "{}"},    {"{}", "{", " ", "}", "{}"},    {" --", "", " ", "", "--"},
    {" -", "", " ", "", "-"},          {" ", "", " ", "", ""},
};

// Matches the key as a prefix, so the style may go on after it; scopes_t::vis uses that remainder
// for its tables.
const liststyle* findstyle(const char* style) noexcept {
    if (!style) return nullptr;
    for (const auto& s : kStyles)
        if (std::strncmp(style, s.key, std::strlen(s.key)) == 0) return &s;
    return nullptr;
}

char printable(char c) noexcept { return c >= 32 && c < 127 ? c : '?'; }

}  // namespace

// Without a known style the table describes itself: letter g with 3 of 10 entries, mark 6 and max
// 8 gives "g.@:3/10:6/8". An empty table shows its capacity alone, and ":-" stands for mark and
// max both 0. With a style, the entries are listed instead.
char* symtab_t::vis(char* buf, int size, const char* style) const noexcept {
    textbuf t(buf, size);
    const liststyle* ls = findstyle(style);
    if (!ls) {
        t.printf("%c.%s", printable(letter), entries ? "@" : "null");
        if (count != 0)
            t.printf(":%d/%d", count, capacity);
        else
            t.printf(":%d", capacity);
        if (mark == 0 && max == 0)
            t.put(":-");
        else
            t.printf(":%d/%d", mark, max);
        return buf;
    }
    if (count <= 0 || !entries) {
        t.put(ls->empty);
        return buf;
    }
    t.put(ls->open);
    // Must hold 260 bytes, the bound sym_t::vis writes under. It is reused for each entry, which
    // is copied to t before the next one.
    char v[260];
    for (int i = 0; i < count; ++i) {
        if (i) t.put(ls->sep);
        t.put(entries[i].vis(v));
    }
    t.put(ls->close);
    return buf;
}

// The style's first key frames the whole and the rest goes to each table: "{ , }{,}" puts "{ " and
// " }" around the five tables and lists each table's entries as "{a,b}".
char* scopes_t::vis(char* buf, int size, const char* style) const noexcept {
    textbuf t(buf, size);
    const symtab_t* tabs[5] = {c, g, l, x, p};
    const char letters[5] = {'c', 'g', 'l', 'x', 'p'};
    const liststyle* ls = findstyle(style);
    char part[4000];
    if (!ls) {
        t.put("{ ");
        for (int i = 0; i < 5; ++i) {
            t.put(tabs[i] ? tabs[i]->vis(part, sizeof part, "") : "null");
            t.put(", ");
        }
        t.printf("wto %c }", wto);
        return buf;
    }
    // A non-null ls means style is non-null and starts with the whole key, so this stays within
    // the text.
    const char* rest = style + std::strlen(ls->key);
    for (int i = 0; i < 5; ++i)
        t.printf("%s%c %s", i ? ls->sep : ls->open, letters[i],
                 tabs[i] ? tabs[i]->vis(part, sizeof part, rest) : "null");
    t.printf("%swto %c", ls->sep, wto);
    t.put(ls->close);
    return buf;
}

int scopes_t::dump(clxl::cbase* sink) const noexcept {
    if (!sink) return -1;
    char head[2000];
    vis(head, sizeof head, "");
    sink->wline(".-------.--------.----------------------.----------------------.");
    sink->printf("| cglxp | seq    | id                   | u                    | %s", head);
    // The same order as the letters in order below; both are indexed by k, so they must change
    // together.
    const symtab_t* tabs[5] = {c, g, l, x, p};
    const char* order = "cglxp";
    int seq = 0;
    for (int k = 0; k < 5; ++k) {
        const symtab_t* tb = tabs[k];
        // Absent or empty tables get no separator row and use up no sequence numbers.
        if (!tb || !tb->entries || tb->count <= 0) continue;
        char tv[200];
        sink->printf("+-------+--------+----------------------+----------------------+ %c: %s", order[k],
                     tb->vis(tv, sizeof tv, ""));
        for (int i = 0; i < tb->count; ++i) {
            const sym_t& s = tb->entries[i];
            char col1[16];
            textbuf c1(col1, sizeof col1);
            // An entry whose scope agrees with its table shows the capital letter indented by k,
            // so an l entry gives two spaces and "L". A mismatch shows both letters, as in "lg"
            // for scope g in table l.
            if (s.scope == order[k]) {
                for (int b = 0; b < k; ++b) c1.putc(' ');
                c1.putc(static_cast<char>(order[k] - 'a' + 'A'));
            } else {
                c1.putc(order[k]);
                c1.putc(s.scope >= 32 && s.scope < 127 ? s.scope : '_');
            }
            char col3[200];
            textbuf c3(col3, sizeof col3);
            c3.printf("%2d %s", s.len, s.name);
            char vt[100];
            // seq runs on across the tables while i restarts in each. The widths only pad, so a
            // long name pushes the later columns right instead of being cut. vt has the 100 bytes
            // valtext takes as its bound.
            sink->printf("| %-5s | %3d%3d | %-20s | %-20s |", col1, seq, i, col3, s.valtext(vt));
            ++seq;
        }
    }
    sink->wline("'-------'--------'----------------------'----------------------'");
    return 0;
}

}  // namespace cev
