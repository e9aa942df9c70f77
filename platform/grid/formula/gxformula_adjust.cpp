// Reference adjustment: formula texts rewritten token by token for copies,
// inserts, removals, moves and sorts, and the cells moved with them.
#include <algorithm>
#include <functional>
#include <optional>

#include "grid/formula/gxformula_impl.h"

namespace gxf {

namespace {

// One corner of a reference as written.
struct Corner {
    // Counted from 1; the default 0 fails valid().
    int row = 0, col = 0;
    // Set for a part written with "$". Only shiftmap honours these flags; inserts, removals and
    // moves adjust "$" parts too, since the cell itself has moved.
    bool absrow = false, abscol = false;
};

// Maps a reference (a == b for a single cell) in place; false: it no
// longer names cells ("#REF!").
using Mapper = std::function<bool(Corner& a, Corner& b, bool range)>;

// Final check in rewrite on what a mapper produced, so no reference outside the number space is
// written back.
bool valid(const Corner& c) noexcept {
    return c.row >= 1 && c.row <= kMaxRow && c.col >= 1 && c.col <= kMaxCol;
}

// The block of src's size at (row, col), cut at the end of the number space.
Rect block(const Rect& src, int row, int col) noexcept {
    // Widened so the sum cannot overflow int. A block of 3 rows and 2 columns placed at (10, 4)
    // ends at row 12, column 5. A start beyond the last row gives r2 below r1, a rectangle that
    // contains no cell.
    const long long r2 = static_cast<long long>(row) + src.r2 - src.r1;
    const long long c2 = static_cast<long long>(col) + src.c2 - src.c1;
    return {row, col, static_cast<int>(std::min<long long>(r2, kMaxRow)),
            static_cast<int>(std::min<long long>(c2, kMaxCol))};
}

// Moves v by d; false when it leaves 1..maxv.
bool moveby(int& v, int d, int maxv) noexcept {
    // Computed in a wider type so a large offset cannot wrap around; v keeps its value on failure.
    const long long x = static_cast<long long>(v) + d;
    if (x < 1 || x > maxv) return false;
    v = static_cast<int>(x);
    return true;
}

// The text with each reference token rewritten by m, keeping its form;
// the rest byte for byte. A text that does not tokenize comes back as it is.
std::string rewrite(const std::string& text, const Mapper& m) {
    // Works by copying the stretches between references and replacing the references alone.
    // Shifted by one row and one column, "=SUM(A1:B2)*$C3" becomes "=SUM(B2:C3)*$C4".
    if (text.empty() || text[0] != '=') return text;
    std::vector<Token> t;
    if (!lex(text, 1, t)) return text;
    std::string out;
    int at = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::ref) continue;
        // Two references joined by ":" are mapped together, because a removal or move must judge
        // the whole range, not each corner.
        const bool range = i + 2 < t.size() && t[i + 1].kind == Token::op && t[i + 1].str == ":" &&
                           t[i + 2].kind == Token::ref;
        const Token& ta = t[i];
        const Token& tb = range ? t[i + 2] : t[i];
        Corner a{ta.row, ta.col, ta.absrow, ta.abscol}, b{tb.row, tb.col, tb.absrow, tb.abscol};
        out.append(text, at, ta.pos - at);
        // A failed range becomes a single "#REF!" that replaces both corners and the colon.
        if (!m(a, b, range) || !valid(a) || !valid(b)) {
            out += errtext(Err::ref);
        } else {
            out += reftext(a.row, a.col, a.absrow, a.abscol, ta.lower);
            if (range) {
                // Keeps the colon and whatever was typed around it.
                out.append(text, ta.pos + ta.len, tb.pos - (ta.pos + ta.len));
                out += reftext(b.row, b.col, b.absrow, b.abscol, tb.lower);
            }
        }
        at = tb.pos + tb.len;
        // Skips the colon and second corner, which would otherwise be rewritten again as a
        // reference of their own.
        if (range) i += 2;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Copy and fill: relative parts move by the offset.
Mapper shiftmap(int drow, int dcol) {
    return [=](Corner& a, Corner& b, bool range) {
        for (Corner* c : {&a, &b}) {
            // "$" parts are passed over here, so "$A1" copied two rows down and one column right
            // becomes "$A3".
            if (!c->absrow && !moveby(c->row, drow, kMaxRow)) return false;
            if (!c->abscol && !moveby(c->col, dcol, kMaxCol)) return false;
            if (!range) break;
        }
        if (!range) b = a;
        return true;
    };
}

// The span lo..hi of a reference along rows or columns, written back to
// its corners in their own order.
struct Span {
    // Both point into the caller's corners, so writing through them keeps the typed order: B9:B2
    // stays written from the larger row to the smaller.
    int* lo;
    int* hi;
};
Span span(Corner& a, Corner& b, bool rows) {
    int* x = rows ? &a.row : &a.col;
    int* y = rows ? &b.row : &b.col;
    return *x <= *y ? Span{x, y} : Span{y, x};
}

Mapper insertmap(bool rows, int at, int count) {
    return [=](Corner& a, Corner& b, bool range) {
        const Span s = span(a, b, rows);
        // Lines from at onward move by count. Inserting 2 rows at 5 turns A5 into A7 and stretches
        // A3:A8 to A3:A10, while A1:A4 stays.
        const long long lo = *s.lo >= at ? static_cast<long long>(*s.lo) + count : *s.lo;
        const long long hi = *s.hi >= at ? static_cast<long long>(*s.hi) + count : *s.hi;
        // Checked before either corner is written; a reference pushed past the last line is lost
        // as a whole.
        if (hi > (rows ? kMaxRow : kMaxCol)) return false;
        *s.lo = static_cast<int>(lo);
        *s.hi = static_cast<int>(hi);
        if (!range) b = a;
        return true;
    };
}

Mapper removemap(bool rows, int first, int last) {
    const int k = last - first + 1;
    return [=](Corner& a, Corner& b, bool range) {
        const Span s = span(a, b, rows);
        const int lo = *s.lo, hi = *s.hi;
        // Only a reference lying entirely within the removed lines is lost; otherwise the range
        // shrinks. Removing rows 3..5 (k = 3) turns A1:A4 into A1:A2, A4:A8 into A3:A5 and A2:A8
        // into A2:A5.
        if (lo >= first && hi <= last) return false;
        *s.lo = lo < first ? lo : (lo > last ? lo - k : first);
        *s.hi = hi < first ? hi : (hi > last ? hi - k : first - 1);
        if (!range) b = a;
        return true;
    };
}

// Corners may be typed in either order, so they are sorted before any containment test.
Rect normal(const Corner& a, const Corner& b) {
    return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}
// Tests full containment, not overlap: a range that only partly touches the block is left as
// written by movemap.
bool inside(const Rect& r, const Rect& outer) {
    return r.r1 >= outer.r1 && r.r2 <= outer.r2 && r.c1 >= outer.c1 && r.c2 <= outer.c2;
}

// A move of src by the offset: references wholly in the block follow it;
// references wholly in the overwritten cells become "#REF!".
Mapper movemap(const Rect& src, int drow, int dcol) {
    const Rect dst = block(src, src.r1 + drow, src.c1 + dcol);
    return [=](Corner& a, Corner& b, bool range) {
        const Rect r = normal(a, b);
        // The source is tested before the destination. When the two overlap, a reference in the
        // shared cells follows the move instead of becoming "#REF!".
        if (inside(r, src)) {
            for (Corner* c : {&a, &b})
                if (!moveby(c->row, drow, kMaxRow) || !moveby(c->col, dcol, kMaxCol)) return false;
            if (!range) b = a;
            return true;
        }
        return !inside(r, dst);
    };
}

}  // namespace

std::string shifted(const std::string& text, int drow, int dcol) {
    return rewrite(text, shiftmap(drow, dcol));
}

namespace {

// Where a cell goes (nullopt: it is removed) and how a formula's text at
// its old place is rewritten.
using Placer = std::function<std::optional<std::pair<int, int>>(int row, int col)>;
using Texter = std::function<std::string(const Formula& f, const std::string& text)>;

// Moves every cell by place, rewrites every formula by text, rebuilds the
// index and marks everything for recalculation. Answers the rewritten
// formulas' earlier texts at their new places.
std::vector<Change> restructure(Engine::Impl& d, const Placer& place, const Texter& text) {
    // The cells go into a second store, so a cell arriving at a place cannot overwrite one that
    // has yet to leave it. This relies on place never sending two cells to the same spot.
    std::vector<Change> changes;
    CellStore moved;
    std::vector<int> dropped;
    d.cells.all([&](int row, int col, Cell& cell) {
        const auto np = place(row, col);
        if (!np) {
            if (cell.fid >= 0) dropped.push_back(cell.fid);
            return;
        }
        if (cell.fid >= 0) {
            Formula& f = d.fs[cell.fid];
            // Runs before f.row and f.col are updated, because permute's text function reads the
            // old place from f.
            std::string now = text(f, cell.entered);
            if (now != cell.entered) {
                // Recorded under the new place, where an undo will find the formula after the
                // move.
                changes.push_back({np->first, np->second, std::move(cell.entered)});
                cell.entered = std::move(now);
            }
            f.row = np->first;
            f.col = np->second;
        }
        moved.get(np->first, np->second) = std::move(cell);
    });
    // Slots of removed formulas are reset and put on the free list, once the walk over the cells
    // is done.
    for (int fid : dropped) {
        d.fs[fid] = Formula{};
        d.freefs.push_back(fid);
        --d.nformulas;
    }
    d.cells.swap(moved);
    // Programs are compiled from the final texts, and rebuild comes last, when places, texts and
    // programs agree.
    d.cells.all([&](int, int, Cell& cell) {
        if (cell.fid >= 0) compile(cell.entered, d.fs[cell.fid].prog);
    });
    d.rebuild();
    return changes;
}

std::vector<Change> insertlines(Engine::Impl& d, bool rows, int at, int count) {
    // A bad position or count changes nothing and returns an empty list.
    if (at < 1 || count < 1) return {};
    const int maxv = rows ? kMaxRow : kMaxCol;
    // The mapper applies the same rule to references as the placer below applies to cells; the two
    // must stay in step.
    const Mapper m = insertmap(rows, at, count);
    return restructure(
        d,
        [&](int r, int c) -> std::optional<std::pair<int, int>> {
            const long long v = rows ? r : c;
            const long long x = v >= at ? v + count : v;
            // Cells pushed beyond the last line are dropped.
            if (x > maxv) return std::nullopt;
            return rows ? std::make_pair(static_cast<int>(x), c) : std::make_pair(r, static_cast<int>(x));
        },
        [&](const Formula&, const std::string& text) { return rewrite(text, m); });
}

std::vector<Change> removelines(Engine::Impl& d, bool rows, int first, int last) {
    if (first < 1 || last < first) return {};
    const int k = last - first + 1;
    const Mapper m = removemap(rows, first, last);
    return restructure(
        d,
        [&](int r, int c) -> std::optional<std::pair<int, int>> {
            const int v = rows ? r : c;
            if (v >= first && v <= last) return std::nullopt;
            // With rows 3..5 removed, row 8 becomes row 5 and row 2 stays.
            const int x = v > last ? v - k : v;
            return rows ? std::make_pair(x, c) : std::make_pair(r, x);
        },
        [&](const Formula&, const std::string& text) { return rewrite(text, m); });
}

}  // namespace

// The flag picks the axis: true for rows, false for columns.
std::vector<Change> Engine::insertrows(int at, int count) { return insertlines(*d_, true, at, count); }
std::vector<Change> Engine::insertcols(int at, int count) { return insertlines(*d_, false, at, count); }
std::vector<Change> Engine::removerows(int first, int last) { return removelines(*d_, true, first, last); }
std::vector<Change> Engine::removecols(int first, int last) { return removelines(*d_, false, first, last); }

std::vector<Change> Engine::copy(const Rect& src, int row, int col) {
    std::vector<Change> changes;
    if (src.r1 < 1 || src.c1 < 1 || src.r2 < src.r1 || src.c2 < src.c1 || row < 1 || col < 1) return changes;
    const int dr = row - src.r1, dc = col - src.c1;
    const Rect dst = block(src, row, col);
    // Source cells are copied before anything is dropped, since source and destination may
    // overlap.
    std::vector<std::pair<std::uint64_t, Cell>> from;
    d_->eachcell(src, [&](int r, int c, const Cell& cell) { from.emplace_back(cellkey(r, c), cell); });
    // Places are gathered first and dropped afterwards, so the store is not altered during the
    // walk. Every destination cell is cleared, so an empty source cell leaves an empty cell
    // behind.
    std::vector<std::pair<int, int>> stale;
    d_->eachcell(dst, [&](int r, int c, const Cell& cell) {
        changes.push_back({r, c, cell.entered});
        stale.emplace_back(r, c);
    });
    for (const auto& [r, c] : stale) d_->drop(r, c);
    for (auto& [k, cell] : from) {
        int r = keyrow(k), c = keycol(k);
        // Cells that would land past the last row or column are skipped.
        if (!moveby(r, dr, kMaxRow) || !moveby(c, dc, kMaxCol)) continue;
        if (cell.fid >= 0) {
            // A formula is entered as a fresh cell with only its text, so it does not share the
            // source's formula slot.
            Cell n;
            n.entered = shifted(cell.entered, dr, dc);
            d_->put(r, c, std::move(n), true);
        } else {
            cell.fid = -1;
            d_->put(r, c, std::move(cell), false);
        }
    }
    return changes;
}

std::vector<Change> Engine::move(const Rect& src, int row, int col) {
    if (src.r1 < 1 || src.c1 < 1 || src.r2 < src.r1 || src.c2 < src.c1 || row < 1 || col < 1) return {};
    const int dr = row - src.r1, dc = col - src.c1;
    const Rect dst = block(src, row, col);
    std::vector<Change> overwritten;
    // restructure reports only rewritten formulas, so the texts about to be overwritten are
    // collected while they still exist. Cells also in src are left out, because they move rather
    // than vanish.
    d_->eachcell(dst, [&](int r, int c, const Cell& cell) {
        if (!src.contains(r, c)) overwritten.push_back({r, c, cell.entered});
    });
    const Mapper m = movemap(src, dr, dc);
    std::vector<Change> changes = restructure(
        *d_,
        [&](int r, int c) -> std::optional<std::pair<int, int>> {
            // The source test comes first here as well: with overlapping blocks, a cell in both
            // belongs to the moved block and must not be removed as overwritten.
            if (src.contains(r, c)) {
                if (static_cast<long long>(r) + dr > kMaxRow || static_cast<long long>(c) + dc > kMaxCol)
                    return std::nullopt;
                return std::make_pair(r + dr, c + dc);
            }
            if (dst.contains(r, c)) return std::nullopt;
            return std::make_pair(r, c);
        },
        [&](const Formula&, const std::string& text) { return rewrite(text, m); });
    changes.insert(changes.end(), overwritten.begin(), overwritten.end());
    return changes;
}

namespace {

// Row (or column) first + k receives the old line order[k].
std::vector<Change> permute(Engine::Impl& d, bool rows, int first, int last, const std::vector<int>& order) {
    if (first < 1 || last < first || order.size() != static_cast<size_t>(last - first + 1)) return {};
    std::vector<int> dest(order.size(), -1);  // old line -> new line
    for (size_t k = 0; k < order.size(); ++k) {
        const int o = order[k];
        // With the length already matched, values in range and without repeats make a permutation.
        // A bad order is refused before any cell moves.
        if (o < first || o > last || dest[o - first] >= 0) return {};  // not a permutation
        dest[o - first] = first + static_cast<int>(k);
    }
    return restructure(
        d,
        [&](int r, int c) -> std::optional<std::pair<int, int>> {
            const int v = rows ? r : c;
            if (v < first || v > last) return std::make_pair(r, c);
            return rows ? std::make_pair(dest[v - first], c) : std::make_pair(r, dest[v - first]);
        },
        [&](const Formula& f, const std::string& text) {
            // Still the old line, as restructure updates the formula's place after this call.
            const int v = rows ? f.row : f.col;
            if (v < first || v > last) return text;
            // In the example above, the formula from row 6 gets delta -2, so its "=A6" becomes
            // "=A4" while "=A$6" stays.
            const int delta = dest[v - first] - v;
            return rewrite(text, rows ? shiftmap(delta, 0) : shiftmap(0, delta));
        });
}

}  // namespace

// order lists old row numbers by their new position, not new positions by old row.
std::vector<Change> Engine::sortrows(int first, int last, const std::vector<int>& order) {
    return permute(*d_, true, first, last, order);
}

// The column form shifts only the column parts of references in moved formulas; row parts stay.
std::vector<Change> Engine::sortcols(int first, int last, const std::vector<int>& order) {
    return permute(*d_, false, first, last, order);
}

}  // namespace gxf
