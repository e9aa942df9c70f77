#pragma once
// The grid core's storage: cell values apart from their attributes,
// attribute sets shared by id, intervals of hidden rows or columns and the
// covered blocks. Nothing is stored for a cell never written: a row holds
// a sorted array of its written cells, each 24 bytes with its text inline
// up to 14 bytes; equal attribute sets are stored once. The rows' arrays
// and the row map's entries come from the row memory (rowmem), which
// hands out blocks of big regions.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/core/gxrange.h"
#include "grid/core/gxstyle.h"

namespace gx {

// The row memory: blocks for the rows' cell arrays and the row map's
// entries, cut from regions of 2 MiB that the system may back with huge
// pages, so that a big sheet's first touch of its memory faults once per
// region rather than once per page. A freed block is kept for the next
// request of its size; the regions stay with the program. Requests above
// kLargest bytes go to the free store. Any thread may take and give;
// take throws std::bad_alloc as operator new does.
namespace rowmem {
constexpr std::size_t kLargest = 64 * 1024;
void* take(std::size_t bytes);
// p from take(bytes) with the same bytes; null is ignored.
void give(void* p, std::size_t bytes) noexcept;
// Bytes of the regions made so far (what the row memory holds).
std::size_t region_bytes() noexcept;
}  // namespace rowmem

// A standard allocator over the row memory (stateless: all compare equal).
template <class T>
struct row_alloc {
    using value_type = T;
    row_alloc() noexcept = default;
    template <class U>
    row_alloc(const row_alloc<U>&) noexcept {}
    static_assert(alignof(T) <= 16, "blocks are aligned to 16 bytes");
    T* allocate(std::size_t n) { return static_cast<T*>(rowmem::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { rowmem::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const row_alloc<U>&) const noexcept {
        return true;
    }
};

// One written cell: column, attribute set id, value and value type.
class stored_cell {
public:
    explicit stored_cell(ROWCOL col) noexcept : col_(col) {}
    ~stored_cell() { drop(); }
    stored_cell(const stored_cell& o) : col_(o.col_), attr_(o.attr_) { assign(o.value(), o.flags_); }
    stored_cell(stored_cell&& o) noexcept;
    stored_cell& operator=(const stored_cell& o);
    stored_cell& operator=(stored_cell&& o) noexcept;

    ROWCOL col() const noexcept { return col_; }
    void set_col(ROWCOL c) noexcept { col_ = c; }
    std::uint32_t attr() const noexcept { return attr_; }
    void set_attr(std::uint32_t a) noexcept { attr_ = a; }
    bool has_value() const noexcept { return (flags_ & kHas) != 0; }
    WORD value_type() const noexcept { return static_cast<WORD>(flags_ >> 1); }
    std::string_view value() const noexcept;
    void set_value(std::string_view text, WORD type);
    void clear_value() { assign({}, 0); }
    bool empty() const noexcept { return attr_ == 0 && !has_value(); }
    // Bytes held outside the cell (a long text).
    std::size_t heap_bytes() const noexcept;

private:
    static constexpr std::uint8_t kHas = 1;
    static constexpr std::uint8_t kHeap = 0xFF;
    static constexpr std::size_t kInline = 14;
    void assign(std::string_view text, std::uint8_t flags);
    void drop() noexcept;
    char* heap() const noexcept;

    ROWCOL col_;
    std::uint32_t attr_ = 0;
    std::uint8_t flags_ = 0;   // bit 0: has a value; bits 1-7: value type
    std::uint8_t len_ = 0;     // inline length, or kHeap
    char text_[kInline] = {};  // inline text, or a pointer to a heap block (length-prefixed)
};
static_assert(sizeof(stored_cell) == 24);

using cell_array = std::vector<stored_cell, row_alloc<stored_cell>>;

// The written cells of one row, sorted by column.
struct row_cells {
    cell_array cells;
    stored_cell* find(ROWCOL col) noexcept;
    const stored_cell* find(ROWCOL col) const noexcept;
    stored_cell& get(ROWCOL col);
    void erase_empty(ROWCOL col);
};

// Rows by number.
using row_map = std::map<ROWCOL, row_cells, std::less<ROWCOL>, row_alloc<std::pair<const ROWCOL, row_cells>>>;

// Attribute sets, each stored once; id 0 is the empty set. Sets are never
// freed while the grid lives (there are few distinct ones).
class attr_pool {
public:
    attr_pool();
    const CGXStyle& get(std::uint32_t id) const noexcept { return *sets_[id]; }
    // The id of a set equal to style's attributes (value left out).
    std::uint32_t intern(const CGXStyle& style);
    // The id of set id changed by src (its attributes only) in mode.
    std::uint32_t change(std::uint32_t id, const CGXStyle& src, GXModifyType mode);
    // The same for set id changed by set src in override mode, worked out
    // once per pair of ids.
    std::uint32_t change(std::uint32_t id, std::uint32_t src);
    std::size_t size() const noexcept { return sets_.size(); }
    std::size_t bytes() const noexcept;
    // Some set makes its cells read-only.
    bool any_read_only() const noexcept { return any_read_only_; }

private:
    std::vector<std::unique_ptr<CGXStyle>> sets_;
    bool any_read_only_ = false;
    std::unordered_multimap<std::size_t, std::uint32_t> index_;
    // The last changes, each replayed without composing when it repeats:
    // rows written cell by cell take a few styles in turn. (A change
    // depends on the set, the style and the mode only, and sets never
    // change.)
    struct memo {
        bool valid = false;
        std::uint32_t from = 0, to = 0;
        GXModifyType mode = gxOverride;
        CGXStyle src;
    };
    static constexpr int kMemos = 8;
    memo memos_[kMemos];
    int next_memo_ = 0;  // the one the next change replaces
    // Changes by pairs of ids (the set's id above the source's).
    std::unordered_map<std::uint64_t, std::uint32_t> by_ids_;
};

// The attribute set ids of whole rows (or columns) by number. The last
// lookup is kept: painting asks for one row's set cell after cell, and a
// sheet may style thousands of rows.
class line_styles {
public:
    using map_type = std::map<ROWCOL, std::uint32_t>;
    // The id of line k's set, 0 when it has none.
    std::uint32_t find(ROWCOL k) const noexcept {
        if (!kept_ || kept_k_ != k) {
            auto it = map_.find(k);
            kept_id_ = it == map_.end() ? 0 : it->second;
            kept_k_ = k;
            kept_ = true;
        }
        return kept_id_;
    }
    const map_type& map() const noexcept { return map_; }
    // The map to change; the kept lookup goes, so hold the answer only
    // for the change.
    map_type& edit() noexcept {
        kept_ = false;
        return map_;
    }

private:
    map_type map_;
    mutable ROWCOL kept_k_ = 0;
    mutable std::uint32_t kept_id_ = 0;
    mutable bool kept_ = false;
};

// A set of row (or column) numbers kept as disjoint intervals. Lookups
// are logarithmic in the number of intervals.
class span_set {
public:
    bool empty() const noexcept { return iv_.empty(); }
    bool contains(ROWCOL k) const noexcept;
    void add(ROWCOL from, ROWCOL to);
    void remove(ROWCOL from, ROWCOL to);
    // The first number >= k outside the set.
    ROWCOL next_out(ROWCOL k) const noexcept;
    // The first member >= k, GX_INVALID when none.
    ROWCOL next_in(ROWCOL k) const noexcept;
    // The last number <= k outside the set, GX_INVALID when none.
    ROWCOL prev_out(ROWCOL k) const noexcept;
    // Members in [from, to].
    ROWCOL count_in(ROWCOL from, ROWCOL to) const;
    // The number k >= from such that [from, k] holds n + 1 non-members
    // and k is one of them.
    ROWCOL nth_out(ROWCOL from, ROWCOL n) const;
    // Numbers from at on move up by n (an interval across at splits).
    void insert_gap(ROWCOL at, ROWCOL n);
    // [from, to] goes; numbers after it move down.
    void erase_range(ROWCOL from, ROWCOL to);
    std::size_t intervals() const noexcept { return iv_.size(); }

private:
    ROWCOL members_upto(ROWCOL k) const;  // members in [0, k]
    std::map<ROWCOL, ROWCOL> iv_;         // first -> last
    mutable std::vector<ROWCOL> firsts_, lasts_;
    mutable std::vector<std::uint64_t> before_;  // members before interval i
    mutable bool dirty_ = true;
};

// Covered blocks: each holds its top-left cell's style and value over its
// rectangle. Looked up by any cell inside. Each block keeps the place in
// creation order it got when it was set, through moves and resizes.
class cover_map {
public:
    bool empty() const noexcept { return blocks_.empty(); }
    // seq: the block's place in creation order (0: after every other).
    void set(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, std::uint64_t seq = 0);
    void remove(ROWCOL top, ROWCOL left);
    // The place of the block whose top-left is (top, left); 0 for none.
    std::uint64_t seq(ROWCOL top, ROWCOL left) const;
    // Every block in creation order.
    void in_order(std::vector<CGXRange>* out) const;
    // The block holding (row, col), if any.
    bool find(ROWCOL row, ROWCOL col, CGXRange* block) const;
    // Every block meeting rows [r0, r1] and columns [c0, c1].
    void collect(ROWCOL r0, ROWCOL r1, ROWCOL c0, ROWCOL c1, std::vector<CGXRange>* out) const;
    // Rows or columns inserted before at, or removed: blocks move, grow and shrink.
    void insert_rows(ROWCOL at, ROWCOL n);
    void remove_rows(ROWCOL from, ROWCOL to);
    void insert_cols(ROWCOL at, ROWCOL n);
    void remove_cols(ROWCOL from, ROWCOL to);
    std::size_t size() const noexcept { return blocks_.size(); }

private:
    static std::uint64_t key(ROWCOL r, ROWCOL c) noexcept {
        return (static_cast<std::uint64_t>(r) << 32) | c;
    }
    void rebuild(std::vector<std::pair<CGXRange, std::uint64_t>>& all);
    struct entry {
        CGXRange range;
        std::uint64_t seq;
    };
    std::map<std::uint64_t, entry> blocks_;  // by top-left
    std::uint64_t next_seq_ = 1;
    ROWCOL max_h_ = 0, max_w_ = 0;
};

}  // namespace gx
