// Ranges of cells, rows and columns; the range list.
#include "grid/core/gxrange.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

CGXRange& CGXRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) {
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = std::min(l, r);
    right = std::max(l, r);
    kind_ = cells;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetRows(ROWCOL first, ROWCOL last) {
    top = std::min(first, last);
    bottom = std::max(first, last);
    left = right = 0;
    kind_ = rows;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetCols(ROWCOL first, ROWCOL last) {
    left = std::min(first, last);
    right = std::max(first, last);
    top = bottom = 0;
    kind_ = cols;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetTable() {
    top = left = bottom = right = 0;
    kind_ = table;
    m_bValid = TRUE;
    return *this;
}

BOOL CGXRange::IsCellInRange(ROWCOL row, ROWCOL col) const noexcept {
    if (!m_bValid) return FALSE;
    bool r = kind_ == cols || kind_ == table || (row >= top && row <= bottom);
    bool c = kind_ == rows || kind_ == table || (col >= left && col <= right);
    return r && c;
}

void CGXRange::GetRowSpan(ROWCOL row_count, ROWCOL* first, ROWCOL* last) const noexcept {
    if (kind_ == cols || kind_ == table) {
        *first = 0;
        *last = row_count;
    } else {
        *first = top;
        *last = std::min(bottom, row_count);
    }
}

void CGXRange::GetColSpan(ROWCOL col_count, ROWCOL* first, ROWCOL* last) const noexcept {
    if (kind_ == rows || kind_ == table) {
        *first = 0;
        *last = col_count;
    } else {
        *first = left;
        *last = std::min(right, col_count);
    }
}

CGXRange CGXRange::ExpandRange(ROWCOL row_count, ROWCOL col_count) const {
    CGXRange out;
    if (!m_bValid) return out;
    ROWCOL t, l, b, r;
    GetRowSpan(row_count, &t, &b);
    GetColSpan(col_count, &l, &r);
    if (t > b || l > r) return out;
    return out.SetCells(t, l, b, r);
}

// ---- CGXRangeList ----------------------------------------------------------------
// A position is the item's index plus one.

namespace {
POSITION pos_of(std::size_t i) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)); }
std::size_t index_of(POSITION p) { return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p)) - 1; }
}  // namespace

CGXRangeList::~CGXRangeList() { DeleteAll(); }

POSITION CGXRangeList::GetHeadPosition() const noexcept { return items_.empty() ? nullptr : pos_of(0); }
POSITION CGXRangeList::GetTailPosition() const noexcept {
    return items_.empty() ? nullptr : pos_of(items_.size() - 1);
}

CGXRange* CGXRangeList::GetNext(POSITION& pos) const noexcept {
    if (!pos) return nullptr;
    const std::size_t i = index_of(pos);
    if (i >= items_.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < items_.size() ? pos_of(i + 1) : nullptr;
    return items_[i];
}

CGXRange* CGXRangeList::GetAt(POSITION pos) const noexcept {
    if (!pos) return nullptr;
    const std::size_t i = index_of(pos);
    return i < items_.size() ? items_[i] : nullptr;
}

void CGXRangeList::SetAt(POSITION pos, CGXRange* range) {
    if (!pos || index_of(pos) >= items_.size()) {
        delete range;
        return;
    }
    CGXRange*& slot = items_[index_of(pos)];
    if (slot != range) delete slot;
    slot = range;
}

POSITION CGXRangeList::AddTail(CGXRange* range) {
    if (!range) return nullptr;
    items_.push_back(range);
    return pos_of(items_.size() - 1);
}

void CGXRangeList::RemoveAt(POSITION pos) {
    if (!pos || index_of(pos) >= items_.size()) return;
    const std::size_t i = index_of(pos);
    delete items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

void CGXRangeList::DeleteAll() {
    for (CGXRange* r : items_) delete r;
    items_.clear();
}

const CGXRange* CGXRangeList::FindRange(ROWCOL row, ROWCOL col) const noexcept {
    for (const CGXRange* r : items_)
        if (r->IsCellInRange(row, col)) return r;
    return nullptr;
}

// ---- range groups ------------------------------------------------------------------

namespace {
bool meet(const CGXRange& a, const CGXRange& b) noexcept {
    return a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
}
}  // namespace

bool GXRangeGroup::Holds(ROWCOL row, ROWCOL col) const noexcept {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const CGXRange& r) { return r.IsCellInRange(row, col); });
}

std::vector<GXRangeGroup> GXGroupRanges(const std::vector<CGXRange>& cells) {
    std::vector<GXRangeGroup> groups;
    for (const CGXRange& r : cells) {
        if (!r.IsValid()) continue;
        GXRangeGroup g;
        g.box = CGXRange(r.top, r.left, r.bottom, r.right);
        g.parts.push_back(g.box);
        groups.push_back(std::move(g));
    }
    // A merge widens a box, which may then meet a group it missed before.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < groups.size(); ++i)
            for (std::size_t j = i + 1; j < groups.size();) {
                if (!meet(groups[i].box, groups[j].box)) {
                    ++j;
                    continue;
                }
                GXRangeGroup& a = groups[i];
                const GXRangeGroup& b = groups[j];
                a.box.SetCells(std::min(a.box.top, b.box.top), std::min(a.box.left, b.box.left),
                               std::max(a.box.bottom, b.box.bottom), std::max(a.box.right, b.box.right));
                a.parts.insert(a.parts.end(), b.parts.begin(), b.parts.end());
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    return groups;
}
