// The grid core's storage: cells, shared attribute sets, hidden spans and
// covered blocks.
#include "grid/core/gxstore.h"

#include <algorithm>
#include <cstring>

namespace gx {

// ---- stored_cell -------------------------------------------------------------------

char* stored_cell::heap() const noexcept {
    // Copied bytewise because text_ starts at offset 10, which is not aligned for a pointer.
    // Meaningful only while len_ is kHeap.
    char* p;
    std::memcpy(&p, text_, sizeof p);
    return p;
}

// The view points into the cell or its heap block, so it ends when the cell is changed, moved or
// destroyed.
std::string_view stored_cell::value() const noexcept {
    if (len_ != kHeap) return std::string_view(text_, len_);
    char* p = heap();
    std::uint32_t n;
    std::memcpy(&n, p, sizeof n);
    return std::string_view(p + sizeof n, n);
}

std::size_t stored_cell::heap_bytes() const noexcept {
    return len_ == kHeap ? value().size() + sizeof(std::uint32_t) : 0;
}

void stored_cell::drop() noexcept {
    if (len_ == kHeap) delete[] heap();
    // Without this a second drop would free the block again.
    len_ = 0;
}

void stored_cell::assign(std::string_view text, std::uint8_t flags) {
    // The new block is made and filled before the old one is dropped, so a failing new leaves the
    // cell as it was.
    char* block = nullptr;
    if (text.size() > kInline) {
        const auto n = static_cast<std::uint32_t>(text.size());
        block = new char[sizeof n + n];
        std::memcpy(block, &n, sizeof n);
        std::memcpy(block + sizeof n, text.data(), n);
    }
    drop();
    if (block) {
        std::memcpy(text_, &block, sizeof block);
        len_ = kHeap;
    } else {
        // An empty view may have a null data pointer, which memcpy must not be given.
        if (!text.empty()) std::memcpy(text_, text.data(), text.size());
        len_ = static_cast<std::uint8_t>(text.size());
    }
    flags_ = flags;
}

void stored_cell::set_value(std::string_view text, WORD type) {
    // The type keeps its low seven bits, above the has-a-value bit: type 5 is stored as 11, and
    // value_type shifts it back to 5.
    assign(text, static_cast<std::uint8_t>(kHas | ((type & 0x7F) << 1)));
}

stored_cell::stored_cell(stored_cell&& o) noexcept
    : col_(o.col_), attr_(o.attr_), flags_(o.flags_), len_(o.len_) {
    // Takes over the inline text or the block's pointer, whichever the bytes are; clearing o.len_
    // then keeps o from freeing that block.
    std::memcpy(text_, o.text_, kInline);
    o.len_ = 0;
    o.flags_ = 0;
}

stored_cell& stored_cell::operator=(const stored_cell& o) {
    if (this != &o) {
        col_ = o.col_;
        attr_ = o.attr_;
        assign(o.value(), o.flags_);
    }
    return *this;
}

stored_cell& stored_cell::operator=(stored_cell&& o) noexcept {
    // Moving a cell onto itself must do nothing, as drop would free the very text to be taken.
    if (this != &o) {
        drop();
        col_ = o.col_;
        attr_ = o.attr_;
        flags_ = o.flags_;
        len_ = o.len_;
        std::memcpy(text_, o.text_, kInline);
        o.len_ = 0;
        o.flags_ = 0;
    }
    return *this;
}

// ---- row_cells ---------------------------------------------------------------------------

namespace {
auto by_col = [](const stored_cell& c, ROWCOL col) { return c.col() < col; };
}

stored_cell* row_cells::find(ROWCOL col) noexcept {
    // Tries the last cell before searching, which suits rows written from left to right.
    if (!cells.empty() && cells.back().col() == col) return &cells.back();
    auto it = std::lower_bound(cells.begin(), cells.end(), col, by_col);
    return it != cells.end() && it->col() == col ? &*it : nullptr;
}

const stored_cell* row_cells::find(ROWCOL col) const noexcept {
    // The cast is harmless because the other overload changes nothing.
    return const_cast<row_cells*>(this)->find(col);
}

stored_cell& row_cells::get(ROWCOL col) {
    // Rows are mostly written left to right: the end is the common place.
    if (cells.empty() || cells.back().col() < col) {
        // Grows by half rather than leaving it to the vector: capacities asked for run 4, 6, 9,
        // 13. Any growth, insertion or erasure can invalidate references that get returned
        // earlier.
        if (cells.size() == cells.capacity())
            cells.reserve(cells.size() < 4 ? 4 : cells.size() + cells.size() / 2);
        return cells.emplace_back(col);
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col, by_col);
    if (it != cells.end() && it->col() == col) return *it;
    // Inserting at the lower bound keeps the columns sorted, which every binary search here relies
    // on.
    return *cells.emplace(it, col);
}

// Removes the cell only when it has neither a value nor an attribute set.
void row_cells::erase_empty(ROWCOL col) {
    auto it = std::lower_bound(cells.begin(), cells.end(), col, by_col);
    if (it != cells.end() && it->col() == col && it->empty()) cells.erase(it);
}

// ---- attr_pool ------------------------------------------------------------------------

attr_pool::attr_pool() { sets_.push_back(std::make_unique<CGXStyle>()); }

std::uint32_t attr_pool::intern(const CGXStyle& style) {
    // Id 0 is the empty set made by the constructor; it is not entered in index_.
    if (!style.HasAttributes()) return 0;
    const std::size_t h = style.AttributeHash();
    // Different sets can share a hash, so each candidate is compared in full.
    auto [a, b] = index_.equal_range(h);
    for (auto it = a; it != b; ++it)
        if (sets_[it->second]->SameAttributes(style)) return it->second;
    auto s = std::make_unique<CGXStyle>(style);
    s->SetIncludeValue(FALSE);
    if (s->GetIncludeReadOnly() && s->GetReadOnly()) any_read_only_ = true;
    // An id is the position in sets_. Sets are only ever appended, so ids stay valid.
    const auto id = static_cast<std::uint32_t>(sets_.size());
    sets_.push_back(std::move(s));
    index_.emplace(h, id);
    return id;
}

std::uint32_t attr_pool::change(std::uint32_t id, const CGXStyle& src, GXModifyType mode) {
    for (const memo& m : memos_)
        if (m.valid && m.from == id && m.mode == mode && m.src.SameAttributes(src)) return m.to;
    // Works on a copy, because the stored set is shared by all cells with this id.
    CGXStyle s = get(id);
    if (mode == gxCopy) {
        s = src;
        s.SetIncludeValue(FALSE);
    } else {
        s.ChangeStyle(src, mode);
    }
    const std::uint32_t to = intern(s);
    // The memos are replaced in turn, so the ninth new change overwrites the first.
    memo& m = memos_[next_memo_];
    next_memo_ = (next_memo_ + 1) % kMemos;
    m.valid = true;
    m.from = id;
    m.to = to;
    m.mode = mode;
    m.src = src;
    return to;
}

std::uint32_t attr_pool::change(std::uint32_t id, std::uint32_t src) {
    // The order of the pair matters: set 3 changed by set 5 has another key than 5 changed by 3.
    const std::uint64_t key = static_cast<std::uint64_t>(id) << 32 | src;
    auto it = by_ids_.find(key);
    if (it != by_ids_.end()) return it->second;
    const std::uint32_t to = change(id, get(src), gxOverride);
    by_ids_.emplace(key, to);
    return to;
}

std::size_t attr_pool::bytes() const noexcept {
    // An estimate from the number of sets; memos_ and by_ids_ are not counted.
    return sets_.size() * (sizeof(CGXStyle) + sizeof(void*) + 32);
}

}  // namespace gx
