// The grid core: parameter object, counts, insertion and removal, styles,
// values and the locks.
#include "grid/core/gxcore.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Moves every key at or after from by delta (keys are unique, so the walk
// runs away from the direction of the move).
template <class T>
void shift_keys(std::map<ROWCOL, T>& m, ROWCOL from, long long delta) {
    if (delta == 0) return;
    std::map<ROWCOL, T> moved;
    for (auto it = m.lower_bound(from); it != m.end();) {
        moved.emplace(static_cast<ROWCOL>(static_cast<long long>(it->first) + delta), std::move(it->second));
        it = m.erase(it);
    }
    m.merge(moved);
}

template <class T>
void erase_keys(std::map<ROWCOL, T>& m, ROWCOL from, ROWCOL to) {
    m.erase(m.lower_bound(from), m.upper_bound(to));
}

}  // namespace

CGXGridCore::CGXGridCore() = default;

CGXGridCore::~CGXGridCore() {
    if (own_param_) delete param_;
}

void CGXGridCore::SetParam(CGXGridParam* param, BOOL must_delete) {
    if (own_param_ && param_ != param) delete param_;
    param_ = param;
    own_param_ = param && must_delete;
}

void CGXGridCore::OnGridInitialUpdate() {
    if (!param_) SetParam(new CGXGridParam, TRUE);
    if (!param_->GetProperties()) param_->SetProperties(new CGXProperties, TRUE);
    if (!param_->GetStylesMap()) param_->SetStylesMap(new CGXStylesMap, TRUE);
}

CGXProperties* CGXGridCore::GetProperties() {
    OnGridInitialUpdate();
    return param_->GetProperties();
}

CGXStylesMap* CGXGridCore::GetStylesMap() {
    OnGridInitialUpdate();
    return param_->GetStylesMap();
}

// ---- counts ---------------------------------------------------------------

BOOL CGXGridCore::SetRowCount(ROWCOL rows, UINT flags) {
    if (rows > GX_MAXROWCOL) return FALSE;
    if (rows < rows_) return RemoveRows(rows + 1, rows_, flags);
    rows_ = rows;
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL cols, UINT flags) {
    if (cols > GX_MAXROWCOL) return FALSE;
    if (cols < cols_) return RemoveCols(cols + 1, cols_, flags);
    cols_ = cols;
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, UINT flags) {
    if (row < 1 || row > rows_ + 1 || count == 0 || count > GX_MAXROWCOL - rows_) return FALSE;
    shift_keys(cells_, row, count);
    shift_keys(row_styles_, row, count);
    shift_keys(row_heights_, row, count);
    rows_ += count;
    if (cur_row_ != GX_INVALID && cur_row_ >= row) cur_row_ += count;
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to, UINT flags) {
    if (from > to) std::swap(from, to);
    if (from < 1 || to > rows_) return FALSE;
    const ROWCOL n = to - from + 1;
    if (cur_row_ != GX_INVALID && cur_row_ >= from && cur_row_ <= to) ResetCurrentCell(FALSE);
    erase_keys(cells_, from, to);
    erase_keys(row_styles_, from, to);
    erase_keys(row_heights_, from, to);
    shift_keys(cells_, to + 1, -static_cast<long long>(n));
    shift_keys(row_styles_, to + 1, -static_cast<long long>(n));
    shift_keys(row_heights_, to + 1, -static_cast<long long>(n));
    rows_ -= n;
    if (cur_row_ != GX_INVALID && cur_row_ > to) cur_row_ -= n;
    if (top_row_ > std::max<ROWCOL>(rows_, 1)) top_row_ = std::max<ROWCOL>(rows_, 1);
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::InsertCols(ROWCOL col, ROWCOL count, UINT flags) {
    if (col < 1 || col > cols_ + 1 || count == 0 || count > GX_MAXROWCOL - cols_) return FALSE;
    for (auto& [r, row] : cells_) shift_keys(row, col, count);
    shift_keys(col_styles_, col, count);
    shift_keys(col_widths_, col, count);
    cols_ += count;
    if (cur_col_ != GX_INVALID && cur_col_ >= col) cur_col_ += count;
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to, UINT flags) {
    if (from > to) std::swap(from, to);
    if (from < 1 || to > cols_) return FALSE;
    const ROWCOL n = to - from + 1;
    if (cur_col_ != GX_INVALID && cur_col_ >= from && cur_col_ <= to) ResetCurrentCell(FALSE);
    for (auto it = cells_.begin(); it != cells_.end();) {
        erase_keys(it->second, from, to);
        shift_keys(it->second, to + 1, -static_cast<long long>(n));
        it = it->second.empty() ? cells_.erase(it) : std::next(it);
    }
    erase_keys(col_styles_, from, to);
    erase_keys(col_widths_, from, to);
    shift_keys(col_styles_, to + 1, -static_cast<long long>(n));
    shift_keys(col_widths_, to + 1, -static_cast<long long>(n));
    cols_ -= n;
    if (cur_col_ != GX_INVALID && cur_col_ > to) cur_col_ -= n;
    if (left_col_ > std::max<ROWCOL>(cols_, 1)) left_col_ = std::max<ROWCOL>(cols_, 1);
    invalidate(nullptr, flags);
    return TRUE;
}

// ---- styles ---------------------------------------------------------------

const CGXStyle* CGXGridCore::own_style(ROWCOL row, ROWCOL col) const {
    auto r = cells_.find(row);
    if (r == cells_.end()) return nullptr;
    auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const {
    if (!style) return;
    const CGXStyle* own = own_style(row, col);
    *style = own ? *own : CGXStyle();
    auto* self = const_cast<CGXGridCore*>(this);
    CGXStylesMap* map = self->GetStylesMap();
    if (row == 0 || col == 0) {
        style->Inherit(row == 0 ? map->ColHeaderStyle() : map->RowHeaderStyle());
    } else {
        if (auto it = row_styles_.find(row); it != row_styles_.end()) style->Inherit(it->second);
        if (auto it = col_styles_.find(col); it != col_styles_.end()) style->Inherit(it->second);
    }
    style->Inherit(map->StandardStyle());
}

BOOL CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode, int type) const {
    const CGXStyle* src = nullptr;
    if (type == -1) {
        if (col == 0) {
            auto it = row_styles_.find(row);
            src = it == row_styles_.end() ? nullptr : &it->second;
        } else if (row == 0) {
            auto it = col_styles_.find(col);
            src = it == col_styles_.end() ? nullptr : &it->second;
        }
    } else {
        src = own_style(row, col);
    }
    if (mode == gxCopy) style.Free();
    if (!src) return FALSE;
    style.ChangeStyle(*src, mode);
    return TRUE;
}

CGXStyle& CGXGridCore::StandardStyle() { return GetStylesMap()->StandardStyle(); }

void CGXGridCore::ChangeStandardStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    GetStylesMap()->StandardStyle().ChangeStyle(style, mode);
    invalidate(nullptr, flags);
}
void CGXGridCore::ChangeColHeaderStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    GetStylesMap()->ColHeaderStyle().ChangeStyle(style, mode);
    invalidate(nullptr, flags);
}
void CGXGridCore::ChangeRowHeaderStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    GetStylesMap()->RowHeaderStyle().ChangeStyle(style, mode);
    invalidate(nullptr, flags);
}

BOOL CGXGridCore::IsReadOnlyRowCol(ROWCOL row, ROWCOL col) const {
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    return s.GetReadOnly();
}

std::size_t CGXGridCore::GetStoredCellCount() const noexcept {
    std::size_t n = 0;
    for (const auto& r : cells_) n += r.second.size();
    return n;
}

bool CGXGridCore::range_touches_read_only(const CGXRange& range) const {
    if (range.IsCells()) {
        for (ROWCOL r = range.top; r <= range.bottom; ++r)
            for (ROWCOL c = range.left; c <= range.right; ++c)
                if (IsReadOnlyRowCol(r, c)) return true;
        return false;
    }
    // Whole rows or columns: the stored cells in them and their own row or
    // column styles (a full walk of a million-row column would be too
    // slow, and unstyled cells there share the column's state).
    auto* self = const_cast<CGXGridCore*>(this);
    if (self->GetStylesMap()->StandardStyle().GetReadOnly()) return true;
    for (const auto& [r, row] : cells_)
        for (const auto& [c, s] : row)
            if (range.IsCellInRange(r, c) && IsReadOnlyRowCol(r, c)) return true;
    if (range.IsRows() || range.IsTable())
        for (const auto& [r, s] : row_styles_)
            if (range.IsCellInRange(r, 1) && s.GetIncludeReadOnly() && s.GetReadOnly()) return true;
    if (range.IsCols() || range.IsTable())
        for (const auto& [c, s] : col_styles_)
            if (range.IsCellInRange(1, c) && s.GetIncludeReadOnly() && s.GetReadOnly()) return true;
    return false;
}

void CGXGridCore::apply_to_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode) {
    auto& cells = cells_[row];
    CGXStyle& own = cells[col];
    own.ChangeStyle(style, mode);
    if (own.IsEmpty()) {
        cells.erase(col);
        if (cells.empty()) cells_.erase(row);
    }
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mode, int, UINT flags) {
    if (!range.IsValid()) return FALSE;
    CGXRange r = range;
    if (r.IsCells()) {
        if (r.top > rows_ || r.left > cols_) return FALSE;
        r.SetCells(r.top, r.left, std::min(r.bottom, rows_), std::min(r.right, cols_));
    }
    if (lock_read_only_ && range_touches_read_only(r)) return FALSE;

    if (r.IsCells()) {
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col) apply_to_cell(row, col, style, mode);
        invalidate(&r, flags);
        return TRUE;
    }

    // What a row or column style clears from the cells it covers: its
    // attributes, never the cells' values.
    CGXStyle cleared = style;
    cleared.SetIncludeValue(FALSE);
    auto clear_cells = [&](auto in_range) {
        if (mode != gxOverride) return;
        for (auto it = cells_.begin(); it != cells_.end();) {
            for (auto c = it->second.begin(); c != it->second.end();) {
                if (it->first != 0 && c->first != 0 && in_range(it->first, c->first)) {
                    c->second.ChangeStyle(cleared, gxExclude);
                    if (c->second.IsEmpty()) {
                        c = it->second.erase(c);
                        continue;
                    }
                }
                ++c;
            }
            it = it->second.empty() ? cells_.erase(it) : std::next(it);
        }
    };
    auto store = [&](std::map<ROWCOL, CGXStyle>& m, ROWCOL key) {
        CGXStyle& s = m[key];
        s.ChangeStyle(style, mode);
        s.SetIncludeValue(FALSE);
        if (s.IsEmpty()) m.erase(key);
    };

    if (r.IsRows() || r.IsTable()) {
        const ROWCOL last = std::min(r.bottom, rows_);
        clear_cells([&](ROWCOL row, ROWCOL) { return row >= r.top && row <= last; });
        for (ROWCOL row = r.top; row <= last; ++row) {
            if (row == 0) {
                for (ROWCOL col = 0; col <= cols_; ++col) apply_to_cell(0, col, style, mode);
            } else {
                store(row_styles_, row);
            }
        }
    } else {
        const ROWCOL last = std::min(r.right, cols_);
        clear_cells([&](ROWCOL, ROWCOL col) { return col >= r.left && col <= last; });
        for (ROWCOL col = r.left; col <= last; ++col) {
            if (col == 0) {
                for (ROWCOL row = 0; row <= rows_; ++row) apply_to_cell(row, 0, style, mode);
            } else {
                store(col_styles_, col);
            }
        }
    }
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, LPCSTR value, GXModifyType mode, int type, UINT flags) {
    return SetStyleRange(range, CGXStyle().SetValue(value), mode, type, flags);
}
BOOL CGXGridCore::SetValueRange(const CGXRange& range, long value, GXModifyType mode, int type, UINT flags) {
    return SetStyleRange(range, CGXStyle().SetValue(value), mode, type, flags);
}
BOOL CGXGridCore::SetValueRange(const CGXRange& range, double value, GXModifyType mode, int type, UINT flags) {
    return SetStyleRange(range, CGXStyle().SetValue(value), mode, type, flags);
}

CString CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
    const CGXStyle* s = own_style(row, col);
    return s ? s->GetValue() : CString();
}

CString CGXGridCore::GetFormattedValueRowCol(ROWCOL row, ROWCOL col) const {
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    if (!s.GetIncludeValue() && (row == 0 || col == 0)) {
        char buf[16] = "";
        if (row == 0 && col > 0) std::snprintf(buf, sizeof buf, "%u", col);
        if (col == 0 && row > 0) std::snprintf(buf, sizeof buf, "%u", row);
        return CString(buf);
    }
    return GXFormatValue(s, s.GetValue());
}

// ---- locks and repainting ----------------------------------------------------

BOOL CGXGridCore::LockReadOnly(BOOL lock) {
    BOOL old = lock_read_only_;
    lock_read_only_ = lock ? TRUE : FALSE;
    return old;
}

BOOL CGXGridCore::LockUpdate(BOOL lock) {
    BOOL old = lock_update_;
    lock_update_ = lock ? TRUE : FALSE;
    return old;
}

void CGXGridCore::Redraw(UINT flags, BOOL) { OnInvalidate(nullptr, (flags & GX_UPDATENOW) != 0); }

void CGXGridCore::RedrawRowCol(const CGXRange& range, UINT flags, BOOL) {
    OnInvalidate(&range, (flags & GX_UPDATENOW) != 0);
}

void CGXGridCore::invalidate(const CGXRange* range, UINT flags) {
    if (lock_update_) return;
    OnInvalidate(range, (flags & GX_UPDATENOW) != 0);
}

void CGXGridCore::OnInvalidate(const CGXRange*, BOOL) {}
bool CGXGridCore::ActiveEditText(CString*) { return false; }
void CGXGridCore::CloseActiveEdit() {}
