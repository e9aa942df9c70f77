// Record schema: box-table dumps of the tables, the memory use and the
// entry layouts.
#include <cstddef>
#include <iterator>
#include <cstring>

#include "recol/schema.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace crecol {

namespace {

// A null sink is replaced by lxlnull, so the dumps can print without testing for null.
clxl::cbase& sinkof(clxl::cbase* s) noexcept { return s ? *s : static_cast<clxl::cbase&>(lxlnull); }

// A rule line drawn under a heading: every '|' up to the heading's last one
// becomes the corner character, everything else the line character.
void rule(char* out, int size, const char* heading, char corner, char line) noexcept {
    // Anything after the last bar is ignored. The heading "| a | b |" with '+' and '-' gives
    // "+---+---+", and one without a bar gives an empty line.
    const char* lastbar = std::strrchr(heading, '|');
    int n = lastbar ? static_cast<int>(lastbar - heading) + 1 : 0;
    // Leaves room for the terminator when the heading is longer than the buffer.
    if (n > size - 1) n = size - 1;
    for (int i = 0; i < n; ++i) out[i] = heading[i] == '|' ? corner : line;
    out[n] = '\0';
}

// The rule is built from the same heading that is printed, so its corners stay under the bars when
// a column's width changes. The buffer limits it to 399 characters.
void box(clxl::cbase& o, const char* heading, char corner, char line) noexcept {
    char r[400];
    rule(r, sizeof r, heading, corner, line);
    o.printf("%s", r);
}

// Gives "10:2" for an end of 10 followed by a gap of 2, and "-" without a gap. The text may live
// in buf, so it is valid only as long as the caller's buffer.
const char* padtext(char (&buf)[32], int end, int pad) noexcept {
    if (pad == 0) return "-";
    tu::snprintf_c(buf, sizeof buf, "%d:%d", end, pad);
    return buf;
}

}  // namespace

int cschema::dumptyp(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead = "| typ | name                 | ty                   |";
    char tl[64];
    box(o, kHead, '.', '-');
    o.printf("%s typ %s", kHead, tablabel(tl, sizeof tl, typ));
    box(o, kHead, '+', '-');
    for (int t = 0; t < typ.max; ++t) {
        // One byte more than is copied, so the name is terminated even if a table taken over by
        // assign() fills all 16.
        char nm[17] = {};
        std::memcpy(nm, typat(t)->name, 16);
        char tn[64];
        o.printf("| %3d | %-20s | %-20s |", t, nm, ctymod::tyname(tn, sizeof tn, typty(t)));
    }
    box(o, kHead, '\'', '-');
    return 0;
}

int cschema::dumprec(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead =
        "| rec | name                 | PH |   fr   to  nel |  fr  to nel | el size more | vst          | rl "
        "     "
        "      |";
    char tl[64];
    box(o, kHead, '.', '-');
    o.printf("%s rec %s", kHead, tablabel(tl, sizeof tl, rec));
    box(o, kHead, '+', '-');
    for (int r = 0; r < rec.max; ++r) {
        const recdesc_t* e = recat(r);
        // Stays blank for a record without vstring columns; otherwise it shows the start, end and
        // length of the list that layrec() built.
        char vst[32] = "";
        if (e->tovst > e->frvst)
            tu::snprintf_c(vst, sizeof vst, "%4d%5d%3d", e->frvst, e->tovst, e->tovst - e->frvst);
        // P marks a packed record and H a nonzero vbig. The counts are derived from the half-open
        // ranges, so an empty range prints 0.
        o.printf("| %3d | %-20s | %c%c | %4d %4d %4d | %3d %3d %3d | %2d%5d%5d | %-12s | %6d %6d |", r,
                 recname(r, "?"), e->pack ? 'P' : '.', e->vbig ? 'H' : '.', e->frcol, e->tocol,
                 e->tocol - e->frcol, e->frndx, e->tondx, e->tondx - e->frndx, e->malign, e->elsize,
                 e->elmore, vst, e->rl[0], e->rl[1]);
    }
    box(o, kHead, '\'', '-');
    return 0;
}

// Columns are reached through the records' ranges, not by running over the table, so a column
// outside every range does not appear.
int cschema::dumpcol(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead =
        "| col  | rec | name                                | tymod            | base nel elsize next | fill "
        "  | def  "
        "                          | lcol   | cl          |";
    char tl[64];
    box(o, kHead, '.', '-');
    o.printf("%s col %s", kHead, tablabel(tl, sizeof tl, col));
    // The last column printed, kept across records: a '?' after a column number shows that it
    // doesn't follow directly on the one before, which means the ranges have a hole or overlap.
    int prev = -1;
    for (int r = 0; r < rec.max; ++r) {
        const recdesc_t* re = recat(r);
        char rl[400];
        rule(rl, sizeof rl, kHead, '+', '-');
        o.printf("%s %4d: %4d %4d %s", rl, r, re->frcol, re->tocol, recname(r, "?"));
        for (int c = re->frcol; c < re->tocol; ++c) {
            const coldesc_t* e = colat(c);
            // A range that reaches past the table ends the record's list here instead of following
            // a null entry.
            if (!e) break;
            const ctymod::cmawpm m = colmod(c);
            char mt[ctymod::kAwpmTextSize];
            m.awpmtext(mt);
            char ft[32];
            // A column without a default, or with an offset outside the text space, prints "-";
            // the raw offset stands beside it to tell the two apart.
            const char* deftext = e->def >= 0 ? textat(e->def, "-") : "-";
            // The "next" figure is the end of the column's data: base 4 with three elements of 4
            // bytes gives 16. The following column's base exceeds it by the gap. A '?' after the
            // record number means the entry names another record than the one whose range holds
            // it.
            o.printf(
                "| %4d%c| %3d%c| %-35s | %2d %-6s %-6s | %4d %3d %6d %4d | %-6s | %3d %-26s | %6d | %5d %5d "
                "| "
                "%2d %s",
                c, c == prev + 1 ? ' ' : '?', e->recno, e->recno == r ? ' ' : '?', colname(c, "?"), e->ty,
                coltyname(c), mt, e->base, e->nel, e->elsize, e->base + e->elsize * e->nel,
                padtext(ft, fillend(e->fill), fillpad(e->fill)), e->def, deftext, e->vst, e->cl[0], e->cl[1],
                e->ty, coltyname(c));
            prev = c;
        }
    }
    box(o, kHead, '\'', '-');
    return 0;
}

int cschema::dumpndx(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead =
        "| ndx | rec | UA | colsno               |  fr  to nel | elsize | name                               "
        " |";
    char tl[64];
    box(o, kHead, '.', '-');
    o.printf("%s ndx %s", kHead, tablabel(tl, sizeof tl, ndx));
    box(o, kHead, '+', '-');
    // Runs on across records as in dumpcol(), so the '?' marks also catch a break between one
    // record's indexes and the next.
    int prev = -1;
    for (int r = 0; r < rec.max; ++r) {
        const recdesc_t* re = recat(r);
        for (int n = re->frndx; n < re->tondx; ++n) {
            const ndxdesc_t* e = ndxat(n);
            if (!e) break;
            char cl[200] = "-";
            // An index without a column keeps the "-". A negative subcolumn is shown as 0, so the
            // label can't tell it from a real 0.
            if (e->colno >= 0) ellabel(cl, sizeof cl, e->colno, e->subcolno < 0 ? 0 : e->subcolno);
            o.printf("| %3d%c| %3d%c| %c%c | %-20s | %3d %3d %3d | %2d%4d | %-35s |", n,
                     n == prev + 1 ? ' ' : '?', e->recno, e->recno == r ? ' ' : '?', e->uniq ? 'U' : '_',
                     e->asc ? 'A' : '_', cl, e->frseg, e->toseg, e->toseg - e->frseg, e->malign, e->elsize,
                     ndxname(n, "?"));
            prev = n;
        }
    }
    box(o, kHead, '\'', '-');
    return 0;
}

// Walks the indexes and their segment ranges directly; the record number comes from the index
// entry, not from the record table.
int cschema::dumpseg(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead =
        "| rec | ndx | seg | A | name                                | base els | fill   |";
    char tl[64];
    box(o, kHead, '.', '-');
    o.printf("%s seg %s", kHead, tablabel(tl, sizeof tl, seg));
    int prev = -1;
    for (int n = 0; n < ndx.max; ++n) {
        const ndxdesc_t* ne = ndxat(n);
        for (int s = ne->frseg; s < ne->toseg; ++s) {
            const segdesc_t* e = segat(s);
            if (!e) break;
            // The rule goes above each segment: '=' opens a new index and '-' separates the
            // segments within it, so an index without segments draws nothing.
            box(o, kHead, '+', s == ne->frseg ? '=' : '-');
            char nm[200];
            tu::snprintf_c(nm, sizeof nm, "%d:%d %s", e->colno, e->subcolno, colname(e->colno, "?"));
            char ft[32];
            // The three marks test different links: the column belongs to the index's record, the
            // segment names this index, and the segment number follows the previous one.
            o.printf("| %3d%c| %3d%c| %3d%c| %c | %-35s | %4d %3d | %-6s |", ne->recno,
                     colrec(e->colno) == ne->recno ? ' ' : '?', n, e->ndxno == n ? ' ' : '?', s,
                     s == prev + 1 ? ' ' : '?', e->asc ? 'A' : '_', nm, e->base, e->elsize,
                     padtext(ft, fillend(e->fill), fillpad(e->fill)));
            prev = s;
        }
    }
    box(o, kHead, '\'', '-');
    return 0;
}

// The sink is passed on as it came, null included, because each dump resolves it for itself.
int cschema::dump(clxl::cbase* sink) const noexcept {
    dumptyp(sink);
    dumprec(sink);
    dumpcol(sink);
    dumpndx(sink);
    dumpseg(sink);
    return 0;
}

// Compares the filled part of each table with its dimension, in entries and in bytes. Only the
// headers are read, so it also works when no area is attached.
int cschema::dumpmem(clxl::cbase* sink) const noexcept {
    clxl::cbase& o = sinkof(sink);
    static constexpr const char* kHead = "| member | es | max      | bytes    | dim      | bytes    | use |";
    box(o, kHead, '.', '-');
    o.printf("%s", kHead);
    box(o, kHead, '+', '-');
    const tabdesc_t* t[7] = {&typ, &rec, &col, &ndx, &seg, &ssp, &bsp};
    static constexpr const char* kNames[7] = {"typ", "rec", "col", "ndx", "seg", "ssp", "bsp"};
    // Entry sizes in the order of the headers and names above; the three arrays are read with one
    // index and must stay in step.
    static constexpr int kEs[7] = {kTypSize, kRecSize, kColSize, kNdxSize, kSegSize, 1, 1};
    std::int64_t used = 0, laid = 0;
    for (int i = 0; i < 7; ++i) {
        // The products and totals are kept in 64 bits and narrowed only for printing, where the
        // format expects an int.
        const std::int64_t ub = std::int64_t{t[i]->max} * kEs[i];
        const std::int64_t db = std::int64_t{t[i]->dim} * kEs[i];
        used += ub;
        laid += db;
        // Rounded down: 30 of 40 entries give 75, and 2 of 3 give 66. A table without room prints
        // -39 instead of dividing by zero.
        const int use = t[i]->dim > 0 ? static_cast<int>(std::int64_t{t[i]->max} * 100 / t[i]->dim) : -39;
        o.printf("| %-6s | %2d | %8d | %8d | %8d | %8d | %3d |", kNames[i], kEs[i], t[i]->max,
                 static_cast<int>(ub), t[i]->dim, static_cast<int>(db), use);
    }
    box(o, kHead, '+', '-');
    // The overall percentage is weighted by bytes, not averaged over the tables, so a large empty
    // space lowers it more than a small empty table does.
    o.printf("|        |    |          | %8d |          | %8d | %3d |", static_cast<int>(used),
             static_cast<int>(laid), laid > 0 ? static_cast<int>(used * 100 / laid) : -39);
    box(o, kHead, '\'', '-');
    return 0;
}

namespace {

// One row of a layout box: the label, the byte offset in the entry and the length in bytes.
struct member {
    const char* name;
    int pos;
    int size;
};

// Takes label, offset and size from the field itself, so the rows follow the real layout when a
// field moves or changes its type.
#define MX_M(T, f) \
    member { #f, static_cast < int>(offsetof(T, f)), static_cast < int>(sizeof(T::f)) }
// One 4-byte word of a wider field, numbered by k, under a label of its own; this splits arrays
// and the two halves of awpm into separate rows.
#define MX_MW(T, f, label, k) \
    member { label, static_cast<int>(offsetof(T, f)) + 4 * (k), 4 }

// Draws an entry with one character per byte: a member at 8 with size 4 in a 20-byte entry gets 8
// blanks, 4 marks and 8 blanks.
void layoutbox(clxl::cbase& o, const char* tname, int tsize, const member* ms, int n) noexcept {
    char head[400];
    // The star width makes the last column as wide as the entry is long, so the rules drawn from
    // this heading fit the bars below.
    tu::snprintf_c(head, sizeof head, "| member    | pos | size | %-*s |", tsize, "");
    box(o, head, '.', '-');
    o.printf("| member    | pos | size | %-*s | %s %d", tsize, "", tname, tsize);
    box(o, head, '+', '-');
    // The precision in the row format cuts this string to the member's size, so a member longer
    // than the string would be drawn too short.
    static constexpr char kBar[] =
        "################################################################################";
    for (int i = 0; i < n; ++i) {
        // Clamped when printed, because printf takes a negative star width as left alignment with
        // the positive width and would add blanks instead of none.
        const int after = tsize - ms[i].pos - ms[i].size;
        o.printf("| %-9.9s | %3d | %4d | %*s%.*s%*s |", ms[i].name, ms[i].pos, ms[i].size, ms[i].pos, "",
                 ms[i].size, kBar, after > 0 ? after : 0, "");
    }
    box(o, head, '\'', '-');
}

}  // namespace

// Uses only offsets and sizes fixed at compile time, so the output doesn't depend on what the
// schema holds.
int cschema::dumplayout(clxl::cbase* sink) noexcept {
    clxl::cbase& o = sinkof(sink);
    using T = typdesc_t;
    using R = recdesc_t;
    using C = coldesc_t;
    using N = ndxdesc_t;
    using S = segdesc_t;
    // These lists are kept by hand: a field added to an entry needs a row here, or its bytes show
    // up only as a gap between the bars.
    const member typm[] = {MX_M(T, name), MX_M(T, ty)};
    const member recm[] = {MX_M(R, name),     MX_M(R, pack),           MX_M(R, vbig),
                           MX_M(R, frcol),    MX_M(R, tocol),          MX_M(R, frndx),
                           MX_M(R, tondx),    MX_M(R, malign),         MX_M(R, elsize),
                           MX_M(R, elmore),   MX_M(R, frvst),          MX_M(R, tovst),
                           MX_M(R, bprivate), MX_M(R, sprivate),       MX_M(R, bforeign),
                           MX_M(R, sforeign), MX_MW(R, rl, "rl 0", 0), MX_MW(R, rl, "rl 1", 1)};
    // The awpm field takes two rows: its first word holds the packed values that cola(), colw()
    // and colp() unpack, and its second is labelled as the mask.
    const member colm[] = {MX_M(C, name),
                           MX_M(C, recno),
                           MX_M(C, ty),
                           MX_MW(C, awpm, "awpm", 0),
                           MX_MW(C, awpm, "awpm mask", 1),
                           MX_M(C, base),
                           MX_M(C, nel),
                           MX_M(C, elsize),
                           MX_M(C, def),
                           MX_M(C, fill),
                           MX_M(C, vst),
                           MX_MW(C, cl, "cl 0", 0),
                           MX_MW(C, cl, "cl 1", 1)};
    const member ndxm[] = {MX_M(N, name),   MX_M(N, recno),  MX_M(N, colno),   MX_M(N, subcolno),
                           MX_M(N, uniq),   MX_M(N, asc),    MX_M(N, frseg),   MX_M(N, toseg),
                           MX_M(N, malign), MX_M(N, elsize), MX_M(N, reserved)};
    const member segm[] = {MX_M(S, ndxno), MX_M(S, colno),  MX_M(S, subcolno), MX_M(S, asc),
                           MX_M(S, base),  MX_M(S, elsize), MX_M(S, fill)};
    // The row count is taken from the array, so adding a row needs no change here; the entry size
    // sets the width of the box.
    layoutbox(o, "crecol::cschema::typdesc_t", kTypSize, typm, static_cast<int>(std::size(typm)));
    layoutbox(o, "crecol::cschema::recdesc_t", kRecSize, recm, static_cast<int>(std::size(recm)));
    layoutbox(o, "crecol::cschema::coldesc_t", kColSize, colm, static_cast<int>(std::size(colm)));
    layoutbox(o, "crecol::cschema::ndxdesc_t", kNdxSize, ndxm, static_cast<int>(std::size(ndxm)));
    layoutbox(o, "crecol::cschema::segdesc_t", kSegSize, segm, static_cast<int>(std::size(segm)));
    return 0;
}

#undef MX_M
#undef MX_MW

}  // namespace crecol
