// The record dictionary's listings: the slot tables, the records of a record
// type and the one-line description of a key search.
#include <cstring>

#include "recol/dataict.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace crecol {

// Prints one table for the record slots and one for the index slots. The result is 0 whether or
// not there was a sink.
int cdataict::dump(clxl::cbase* sink) noexcept {
    if (!sink) return 0;
    sink->printf(
        ".------------.--------.--------.--------.--------.--------.--------.-----.--------.-------.");
    sink->printf(
        "| recno|name | rec    | dimrec | sch-rs | memory | next   | maxrec | opl | loc    | dirty |");
    sink->printf(
        "+------------+--------+--------+--------+--------+--------+--------+-----+--------+-------+");
    for (int r = 0; r < reccnt_; ++r) {
        const recslot_t& s = rectab_[r];
        // The memory and next cells are computed from this size: with data 100, size 20 and dimrec
        // 5, memory is 100 and next is 200, the offset just past the slot's space.
        const int es = schema->recsize(r);
        sink->printf("| %3d %-7.7s| %6d | %6d | %6d | %6d | %6d | %6d | %3d | %6d | %5s |", r,
                     schema->recname(r, "?"), s.data, s.dimrec, es, es * s.dimrec, s.data + es * s.dimrec,
                     s.maxrec, s.opl, s.loc, s.dirty ? "dirty" : "clean");
    }
    sink->printf(
        "'------------'--------'--------'--------'--------'--------'--------'-----'--------'-------'");
    sink->printf(".------------.--------.--------.--------.--------.-----.");
    sink->printf("| xcode|name | here   | pivot  | llo    | lhi    | dir |");
    sink->printf("+------------+--------+--------+--------+--------+-----+");
    for (int x = 0; x < ndxcnt_; ++x) {
        const ndxslot_t& s = ndxtab_[x];
        // A value outside printable ASCII, such as 0 or a control character, is shown as a
        // question mark so that it cannot cut or garble the row.
        const char dir = s.dir >= 32 && s.dir <= 126 ? static_cast<char>(s.dir) : '?';
        sink->printf("| %3d %-7.7s| %6d | %6d | %6d | %6d |  %c  |", x, schema->ndxname(x, "?"), s.here,
                     s.pivot, s.llo, s.lhi, dir);
    }
    sink->printf("'------------'--------'--------'--------'--------'-----'");
    return 0;
}

// Lays out one table column per column element, then walks the records with seekrec. The record
// position is not put back afterwards, so a caller that depends on it must seek again.
int cdataict::dumprecs(clxl::cbase* sink, int r) noexcept {
    if (!sink || !isrec(r)) return 0;
    constexpr int kMaxPairs = 200, kMaxWidth = 20, kLine = 20000;
    colel_t pairs[kMaxPairs + 2];
    int n = schema->recels(r, pairs, kMaxPairs + 2);
    // labels and widths hold kMaxPairs entries; elements beyond that are left out of the listing.
    if (n > kMaxPairs) n = kMaxPairs;
    char labels[kMaxPairs][kMaxWidth + 1];
    int widths[kMaxPairs];
    for (int i = 0; i < n; ++i) {
        const int c = pairs[i].col;
        // Only element 0 carries the column name; the ones after it are headed by their number, as
        // in :1 and :2.
        if (pairs[i].el == 0)
            tu::snprintf_c(labels[i], sizeof labels[i], "%s", schema->colname(c, "?"));
        else
            tu::snprintf_c(labels[i], sizeof labels[i], ":%d", pairs[i].el);
        // The wider of label and column width wins, up to kMaxWidth: a 6-character label over
        // width 10 gives 10, and a width of 35 is cut to 20.
        int w = static_cast<int>(std::strlen(labels[i]));
        const int cw = schema->colw(c);
        if (cw > w) w = cw;
        widths[i] = w > kMaxWidth ? kMaxWidth : w;
    }
    // Static storage keeps the 20000 bytes off the stack and lets the add helper use the buffer
    // without capturing it. Each row starts again at offset 0, so a row must be printed before the
    // next is begun.
    static thread_local char line[kLine];
    // Every format below is one of this function's literals, which the two
    // helpers pass on: the check cannot see them through the helpers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    auto add = [](int& at, const char* fmt, auto... args) {
        if (at < kLine - 1) {
            // The returned length may exceed the room left. From 19990, a length of 30 would give
            // 20020; clamping to 19999 keeps at inside the buffer, and later calls then add
            // nothing.
            const int k = tu::snprintf_c(line + at, static_cast<std::size_t>(kLine - at), fmt, args...);
            at += k > 0 ? k : 0;
            if (at > kLine - 1) at = kLine - 1;
        }
    };
    static const char dashes[] = "--------------------";
    // Draws a horizontal line whose cells match the rows: width 5 gives 7 dashes, for the text and
    // the blank on either side. The dashes literal must be at least kMaxWidth long.
    auto rule = [&](const char* head, const char* cell) {
        int at = 0;
        add(at, "%s", head);
        for (int i = 0; i < n; ++i) add(at, cell, widths[i], widths[i], dashes);
        // Passed as an argument, not as the format, so a percent sign in a label or value is
        // printed as it is.
        sink->printf("%s", line);
    };
    rule(".-------.", "-%-*.*s-.");
    {
        int at = 0;
        add(at, "%s", "| recno |");
        for (int i = 0; i < n; ++i) add(at, " %-*.*s |", widths[i], widths[i], labels[i]);
        sink->printf("%s", line);
    }
    rule("+-------+", "-%-*.*s-+");
    for (int p = 0;; ++p) {
        // No record count is consulted: the listing ends at the first position seekrec refuses.
        if (seekrec(r, p, 0) != 0) break;
        int at = 0;
        add(at, "| %5d |", p);
        // Taken anew after each seekrec, because recaddr is given only the record type and not the
        // position.
        const char* rec0 = static_cast<const char*>(recaddr(r));
        for (int i = 0; i < n; ++i) {
            const int c = pairs[i].col;
            const cschema::coldesc_t* cd = schema->colat(c);
            const ctymod::cty* d = schema->typty(cd->ty);
            const ctymod::cmawpm m = schema->colmod(c);
            char text[2000];
            // A column without a type entry skips print and shows as a blank cell.
            text[0] = '\0';
            // The element's place is the column base plus whole elements: base 8, element size 4
            // and element 2 give offset 16.
            if (d) d->print(&m, text, sizeof text, rec0 + cd->base + pairs[i].el * cd->elsize);
            if (m.geta() == 2)
                add(at, " %*.*s |", widths[i], widths[i], text);
            else
                add(at, " %-*.*s |", widths[i], widths[i], text);
        }
        sink->printf("%s", line);
    }
    rule("'-------'", "-%-*.*s-'");
#pragma GCC diagnostic pop
    return 0;
}

// The range excludes its end: 3 to 5 lists types 3 and 4. Numbers that are no record type print
// nothing.
int cdataict::dumprecs(clxl::cbase* sink, int from, int to) noexcept {
    for (int r = from; r < to; ++r) dumprecs(sink, r);
    return 0;
}

// Describes a search even when its index does not exist: the index fields then fall back to -1 or
// 0. Without a usable buffer, buf is returned untouched.
char* cdataict::finddesc(char* buf, int size, const findctx_t& c) const noexcept {
    if (!buf || size <= 0) return buf;
    static const char* const modes[6] = {"lt", "le", "eq", "ge", "gt", "ne"};
    const cschema::ndxdesc_t* x = schema->ndxat(c.ndxno);
    char rl[200], xl[200], cl[200], st[ctymod::kAwpmTextSize];
    schema->reclabel(rl, sizeof rl, x ? x->recno : -1);
    schema->ndxlabel(xl, sizeof xl, c.ndxno);
    schema->collabel(cl, sizeof cl, x ? x->colno : -1);
    schema->colmod(x ? x->colno : -1).awpmtext(st);
    tu::snprintf_c(
        buf, static_cast<std::size_t>(size),
        "rec %s, ndx:csc:mod %s:%s:%s, seg %d+%d, rb:rs %s:%s^%d/%d, kb:mode %s:%d, xx %s, s:h:l %d:%d:%d",
        rl, xl, cl, st, x ? x->frseg : -1, x ? x->toseg - x->frseg : 0, c.pptr ? "@" : "null",
        c.buf ? "@" : "null", c.plen ? *c.plen : 0, c.reserved, c.key ? "@" : "null", c.mode,
        c.mode >= 0 && c.mode < 6 ? modes[c.mode] : "??", c.s, c.here, c.l);
    return buf;
}

}  // namespace crecol
