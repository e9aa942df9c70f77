// The grid core's storage: hidden spans and covered blocks.
#include <algorithm>
#include <iterator>

#include "grid/core/gxstore.h"

namespace gx {

// ---- span_set --------------------------------------------------------------------------

bool span_set::contains(ROWCOL k) const noexcept {
    // The interval before the first one that starts after k is the only one that can hold k. With
    // 2..4 and 8..9, k = 5 lands on 2..4 and fails the test 5 <= 4.
    auto it = iv_.upper_bound(k);
    if (it == iv_.begin()) return false;
    --it;
    return k <= it->second;
}

// Joins the new range with intervals it overlaps or touches: adding 5..7 to 2..4 and 8..9 leaves
// the single interval 2..9. Reversed ends are swapped first.
void span_set::add(ROWCOL from, ROWCOL to) {
    if (from > to) std::swap(from, to);
    // Merge with overlapping or adjacent intervals.
    auto it = iv_.upper_bound(from);
    if (it != iv_.begin()) {
        auto prev = std::prev(it);
        if (prev->second != GX_INVALID && prev->second + 1 >= from) {
            from = prev->first;
            to = std::max(to, prev->second);
            it = iv_.erase(prev);
        }
    }
    // A range that runs to GX_INVALID swallows every later interval, and testing that first avoids
    // computing to + 1 past the end.
    while (it != iv_.end() && (to == GX_INVALID || it->first <= to + 1)) {
        to = std::max(to, it->second);
        it = iv_.erase(it);
    }
    iv_.emplace(from, to);
    // The tables of members_upto no longer match iv_; the next count builds them again.
    dirty_ = true;
}

void span_set::remove(ROWCOL from, ROWCOL to) {
    if (from > to) std::swap(from, to);
    auto it = iv_.upper_bound(from);
    // The interval before may start below from and still reach into the range, so the walk begins
    // there.
    if (it != iv_.begin()) --it;
    std::vector<std::pair<ROWCOL, ROWCOL>> keep;
    while (it != iv_.end() && it->first <= to) {
        const ROWCOL a = it->first, b = it->second;
        if (b < from) {
            ++it;
            continue;
        }
        it = iv_.erase(it);
        // Taking 4..6 out of 2..9 leaves 2..3 and 7..9. The two tests also guard the arithmetic:
        // from is above 0 in the first, and to is below b in the second.
        if (a < from) keep.emplace_back(a, from - 1);
        if (b > to) keep.emplace_back(to + 1, b);
    }
    for (auto& [a, b] : keep) iv_.emplace(a, b);
    dirty_ = true;
}

// One step past the interval is enough because touching intervals are joined, so the number after
// an interval is outside the set.
ROWCOL span_set::next_out(ROWCOL k) const noexcept {
    auto it = iv_.upper_bound(k);
    if (it == iv_.begin()) return k;
    --it;
    if (k > it->second) return k;
    return it->second == GX_INVALID ? GX_INVALID : it->second + 1;
}

// When k is not a member, upper_bound has already found the next interval, whose first number is
// the answer.
ROWCOL span_set::next_in(ROWCOL k) const noexcept {
    auto it = iv_.upper_bound(k);
    if (it != iv_.begin() && k <= std::prev(it)->second) return k;
    return it == iv_.end() ? GX_INVALID : it->first;
}

ROWCOL span_set::prev_out(ROWCOL k) const noexcept {
    auto it = iv_.upper_bound(k);
    if (it == iv_.begin()) return k;
    --it;
    if (k > it->second) return k;
    // An interval that starts at 0 has no number below it to return.
    return it->first == 0 ? GX_INVALID : it->first - 1;
}

// Counts by binary search over running totals. For 2..4 and 8..9, before_ is 0 and 3, so k = 8
// gives 3 + (8 - 8 + 1) = 4. Though const, it may rebuild the mutable tables, so calls from
// several threads need a lock around them.
ROWCOL span_set::members_upto(ROWCOL k) const {
    if (dirty_) {
        firsts_.clear();
        lasts_.clear();
        before_.clear();
        std::uint64_t n = 0;
        for (auto& [a, b] : iv_) {
            firsts_.push_back(a);
            lasts_.push_back(b);
            before_.push_back(n);
            n += static_cast<std::uint64_t>(b) - a + 1;
        }
        dirty_ = false;
    }
    auto it = std::upper_bound(firsts_.begin(), firsts_.end(), k);
    if (it == firsts_.begin()) return 0;
    const std::size_t i = static_cast<std::size_t>(it - firsts_.begin()) - 1;
    const ROWCOL last = std::min(lasts_[i], k);
    return static_cast<ROWCOL>(before_[i] + (last - firsts_[i] + 1));
}

// The difference of two running totals; from = 0 is treated apart because from - 1 would leave the
// range.
ROWCOL span_set::count_in(ROWCOL from, ROWCOL to) const {
    if (iv_.empty() || from > to) return 0;
    return members_upto(to) - (from == 0 ? 0 : members_upto(from - 1));
}

// n counts from zero. The binary search works because the non-members in [from, k] never decrease
// as k grows. With 2..4 in the set, from = 1 and n = 1, hi starts at 1 + 1 + 3 = 5 and the search
// ends at 5, the second non-member after 1.
ROWCOL span_set::nth_out(ROWCOL from, ROWCOL n) const {
    if (iv_.empty()) return from + n;
    // The smallest k with n + 1 non-members in [from, k].
    std::uint64_t lo = from, hi = static_cast<std::uint64_t>(from) + n + count_in(from, GX_INVALID - 1);
    // Keeps mid within what a ROWCOL holds and the search below GX_INVALID.
    hi = std::min<std::uint64_t>(hi, GX_INVALID - 1);
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        const std::uint64_t outs = (mid - from + 1) - count_in(from, static_cast<ROWCOL>(mid));
        if (outs >= static_cast<std::uint64_t>(n) + 1)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<ROWCOL>(lo);
}

void span_set::insert_gap(ROWCOL at, ROWCOL n) {
    if (n == 0 || iv_.empty()) return;
    // Keys of a map cannot be changed in place, so the shifted intervals go into a new one.
    std::map<ROWCOL, ROWCOL> out;
    for (auto [a, b] : iv_) {
        if (b < at) {
            out.emplace(a, b);
        } else if (a >= at) {
            out.emplace(a + n, b + n);
        } else {
            // The inserted numbers start outside the set: 2..5 with two numbers inserted at 4
            // becomes 2..3 and 6..7. An interval starting exactly at the gap moves whole instead.
            out.emplace(a, at - 1);
            out.emplace(at + n, b + n);
        }
    }
    iv_.swap(out);
    dirty_ = true;
}

// Needs from <= to, since n is worked out from the ends as given.
void span_set::erase_range(ROWCOL from, ROWCOL to) {
    if (iv_.empty()) return;
    // Once the range is cut out, no interval straddles it, so a > to alone decides whether a whole
    // interval moves.
    remove(from, to);
    const ROWCOL n = to - from + 1;
    std::map<ROWCOL, ROWCOL> out;
    for (auto [a, b] : iv_) {
        if (a > to)
            out.emplace(a - n, b - n);
        else
            out.emplace(a, b);
    }
    iv_.swap(out);
    // Intervals that now touch join.
    std::vector<std::pair<ROWCOL, ROWCOL>> all(iv_.begin(), iv_.end());
    // Adding each interval again does the joining: 2..4 and 8..9 without 5..7 become 2..4 and
    // 5..6, then 2..6.
    iv_.clear();
    for (auto [a, b] : all) add(a, b);
    dirty_ = true;
}

// ---- cover_map -------------------------------------------------------------------------

void cover_map::set(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, std::uint64_t seq) {
    // Blocks that meet the new one go.
    std::vector<CGXRange> meet;
    // Blocks are dropped whole, not clipped, so that blocks do not overlap and find may stop at
    // its first hit.
    collect(top, bottom, left, right, &meet);
    for (const CGXRange& b : meet) blocks_.erase(key(b.top, b.left));
    // A single cell is not stored as a block; setting one only clears what covered it.
    if (bottom > top || right > left) {
        blocks_[key(top, left)] = entry{CGXRange(top, left, bottom, right), seq ? seq : next_seq_++};
        // The largest height and width bound how far back find and collect must look. They may be
        // too large after a removal, which costs time but misses nothing; too small, and blocks
        // would be overlooked.
        max_h_ = std::max(max_h_, bottom - top + 1);
        max_w_ = std::max(max_w_, right - left + 1);
    }
}

// Only the exact top-left cell names a block; another cell inside it removes nothing.
void cover_map::remove(ROWCOL top, ROWCOL left) { blocks_.erase(key(top, left)); }

std::uint64_t cover_map::seq(ROWCOL top, ROWCOL left) const {
    auto it = blocks_.find(key(top, left));
    return it == blocks_.end() ? 0 : it->second.seq;
}

// Appends to out without clearing it. The sort is needed because the map is ordered by top-left
// cell.
void cover_map::in_order(std::vector<CGXRange>* out) const {
    std::vector<const entry*> all;
    all.reserve(blocks_.size());
    for (const auto& kv : blocks_) all.push_back(&kv.second);
    std::sort(all.begin(), all.end(), [](const entry* a, const entry* b) { return a->seq < b->seq; });
    for (const entry* e : all) out->push_back(e->range);
}

bool cover_map::find(ROWCOL row, ROWCOL col, CGXRange* block) const {
    if (blocks_.empty()) return false;
    // A block holding the cell cannot start further up than this: for row 10 and a greatest height
    // of 3, rows 8 to 10 are searched.
    const ROWCOL r0 = row >= max_h_ ? row - max_h_ + 1 : 0;
    const ROWCOL c0 = col >= max_w_ ? col - max_w_ + 1 : 0;
    // Testing before the decrement makes t run from row down to r0 inclusive, also when r0 is 0.
    for (ROWCOL t = row + 1; t-- > r0;) {
        auto it = blocks_.upper_bound(key(t, col));
        while (it != blocks_.begin()) {
            --it;
            // Left of c0 even the widest block would end before col, so the search goes on with
            // the row above.
            if (it->first < key(t, c0)) break;
            const CGXRange& b = it->second.range;
            // The walk has already ensured that the block starts at or before row and col, so only
            // its far edges are tested.
            if (b.bottom >= row && b.right >= col) {
                if (block) *block = b;
                return true;
            }
        }
    }
    return false;
}

void cover_map::collect(ROWCOL r0, ROWCOL r1, ROWCOL c0, ROWCOL c1, std::vector<CGXRange>* out) const {
    if (blocks_.empty()) return;
    const ROWCOL first = r0 >= max_h_ ? r0 - max_h_ + 1 : 0;
    for (auto it = blocks_.lower_bound(key(first, 0)); it != blocks_.end(); ++it) {
        const CGXRange& b = it->second.range;
        // Keys sort by top row first, so no later block can meet the rows either.
        if (b.top > r1) break;
        if (b.bottom >= r0 && b.left <= c1 && b.right >= c0) out->push_back(b);
    }
}

// Works out both maxima afresh and drops blocks that have shrunk to one cell. Each block keeps its
// seq, and next_seq_ is left alone so that later blocks still get fresh places.
void cover_map::rebuild(std::vector<std::pair<CGXRange, std::uint64_t>>& all) {
    blocks_.clear();
    max_h_ = max_w_ = 0;
    for (const auto& [b, seq] : all)
        if (b.IsValid() && (b.bottom > b.top || b.right > b.left)) {
            blocks_[key(b.top, b.left)] = entry{b, seq};
            max_h_ = std::max(max_h_, b.bottom - b.top + 1);
            max_w_ = std::max(max_w_, b.right - b.left + 1);
        }
}

namespace {
// One dimension of a block when n lines are inserted before at.
void grow(ROWCOL& a, ROWCOL& b, ROWCOL at, ROWCOL n) {
    // Lines inserted right at the block's start push it along; only those inserted further inside
    // enlarge it, as 2..4 becomes 2..6 with two lines at 3.
    if (a >= at) {
        a += n;
        b += n;
    } else if (b >= at) {
        b += n;
    }
}
// One dimension when [from, to] goes; false when nothing is left.
bool shrink(ROWCOL& a, ROWCOL& b, ROWCOL from, ROWCOL to) {
    const ROWCOL n = to - from + 1;
    if (b < from) return true;
    if (a > to) {
        a -= n;
        b -= n;
        return true;
    }
    // The lines lost are the overlap: 5..9 without 3..6 loses 2, and the 3 that remain become
    // 3..5.
    const ROWCOL cut = std::min(b, to) - std::max(a, from) + 1;
    if (cut == b - a + 1) return false;
    const ROWCOL len = b - a + 1 - cut;
    // A block that began inside the removed range now begins where that range was.
    if (a > from) a = from;
    b = a + len - 1;
    return true;
}
}  // namespace

// The top row is part of the key, so the blocks are copied out, adjusted and stored anew.
void cover_map::insert_rows(ROWCOL at, ROWCOL n) {
    if (blocks_.empty()) return;
    std::vector<std::pair<CGXRange, std::uint64_t>> all;
    for (auto& [k, e] : blocks_) {
        CGXRange c = e.range;
        grow(c.top, c.bottom, at, n);
        all.emplace_back(c, e.seq);
    }
    rebuild(all);
}

void cover_map::remove_rows(ROWCOL from, ROWCOL to) {
    if (blocks_.empty()) return;
    std::vector<std::pair<CGXRange, std::uint64_t>> all;
    for (auto& [k, e] : blocks_) {
        CGXRange c = e.range;
        // A block lying wholly within the removed rows is left out and so disappears.
        if (shrink(c.top, c.bottom, from, to)) all.emplace_back(c, e.seq);
    }
    rebuild(all);
}

void cover_map::insert_cols(ROWCOL at, ROWCOL n) {
    if (blocks_.empty()) return;
    std::vector<std::pair<CGXRange, std::uint64_t>> all;
    for (auto& [k, e] : blocks_) {
        CGXRange c = e.range;
        grow(c.left, c.right, at, n);
        all.emplace_back(c, e.seq);
    }
    rebuild(all);
}

// The left column is in the key too, so this goes through rebuild as the row changes do.
void cover_map::remove_cols(ROWCOL from, ROWCOL to) {
    if (blocks_.empty()) return;
    std::vector<std::pair<CGXRange, std::uint64_t>> all;
    for (auto& [k, e] : blocks_) {
        CGXRange c = e.range;
        if (shrink(c.left, c.right, from, to)) all.emplace_back(c, e.seq);
    }
    rebuild(all);
}

}  // namespace gx
