// The grid core: parameter object, counts, insertion and removal, styles,
// values and the locks.
#include "grid/core/gxcore.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace {

// Moves every key at or after from by delta (keys are unique, so the walk
// runs away from the direction of the move).
template <class Map>
void shift_keys(Map& m, ROWCOL from, long long delta) {
    // The moved entries wait in a map of their own, so a new key cannot meet one that has yet to
    // move. merge leaves behind an entry whose key is taken, so a caller moving keys down first
    // erases the lines they move into. Keys 3, 4 and 7 with from 4 and delta 2 become 3, 6 and 9.
    if (delta == 0) return;
    Map moved;
    for (auto it = m.lower_bound(from); it != m.end();) {
        moved.emplace(static_cast<ROWCOL>(static_cast<long long>(it->first) + delta), std::move(it->second));
        it = m.erase(it);
    }
    m.merge(moved);
}

template <class Map>
void erase_keys(Map& m, ROWCOL from, ROWCOL to) {
    // Both ends are included.
    m.erase(m.lower_bound(from), m.upper_bound(to));
}

// Columns of a row's cells at or after from move by delta.
void shift_row_cols(gx::row_cells& row, ROWCOL from, long long delta) {
    // All later columns move by the same amount, so the row stays sorted, provided the cells of
    // removed columns were taken out before.
    for (auto& c : row.cells)
        if (c.col() >= from) c.set_col(static_cast<ROWCOL>(static_cast<long long>(c.col()) + delta));
}

// Gives the shortest text that reads back as the same double, independent of the locale: 0.1 gives
// "0.1". The view points into buf, so buf has to outlive it.
void number_text(double d, char (&buf)[64], std::string_view* out) {
    if (d == 0) d = 0;  // a computed -0.0 (0 * -1) is stored as "0"
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    *out = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace

CGXGridCore::CGXGridCore() = default;

CGXGridCore::~CGXGridCore() {
    if (own_param_) delete param_;
}

// Passing the object already held changes only who owns it; another owned one is deleted first. A
// null object is never marked as owned.
void CGXGridCore::SetParam(CGXGridParam* param, BOOL must_delete) {
    if (own_param_ && param_ != param) delete param_;
    param_ = param;
    own_param_ = param && must_delete;
}

CGXGridParam* CGXGridCore::GetParam() {
    if (!param_) OnGridInitialUpdate();
    return param_;
}

// Adds only the parts that are not there yet, so it can run on each access, as GetProperties and
// GetStylesMap do, and completes a parameter object set without them.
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
    step_bracket step_(this, "Row Count");
    if (rows > GX_MAXROWCOL) return FALSE;
    // Shrinking goes through RemoveRows, so that the contents, heights, styles and breaks of the
    // cut rows go too: from 10 rows to 7 it removes 8 to 10. Growing only raises the count.
    if (rows < rows_) return RemoveRows(rows + 1, rows_, flags);
    rows_ = rows;
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL cols, UINT flags) {
    step_bracket step_(this, "Column Count");
    if (cols > GX_MAXROWCOL) return FALSE;
    // As for rows, the columns cut off are removed with what belongs to them.
    if (cols < cols_) return RemoveCols(cols + 1, cols_, flags);
    cols_ = cols;
    changed(nullptr, flags);
    return TRUE;
}

namespace {

// Lines from on move by delta (negative: they move up).
void shift_set(std::set<ROWCOL>& s, ROWCOL from, long long delta) {
    // The lines are copied out and erased before they go back in shifted, so a moved line cannot
    // fall on one still waiting to move.
    std::vector<ROWCOL> moved(s.lower_bound(from), s.end());
    s.erase(s.lower_bound(from), s.end());
    for (ROWCOL k : moved) s.insert(static_cast<ROWCOL>(static_cast<long long>(k) + delta));
}

// Lines from..to go, the ones after them move up.
void remove_from_set(std::set<ROWCOL>& s, ROWCOL from, ROWCOL to) {
    s.erase(s.lower_bound(from), s.upper_bound(to));
    shift_set(s, to + 1, -(static_cast<long long>(to) - from + 1));
}

}  // namespace

BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, UINT flags) {
    step_bracket step_(this, "Insert Rows");
    // rows_ + 1 appends behind the last row, and row 0 cannot be pushed down. The count is
    // compared with the room left, because a sum of rows_ and count could overflow.
    if (row < 1 || row > rows_ + 1 || count == 0 || count > GX_MAXROWCOL - rows_) return FALSE;
    keep_all_rows();
    // last_row_ points into an entry of cells_. shift_keys moves the rows into new entries, so the
    // pointer would be left dangling.
    last_row_ = nullptr;
    used_.valid = false;
    shift_keys(cells_, row, count);
    shift_keys(row_styles_.edit(), row, count);
    shift_keys(row_heights_, row, count);
    hidden_rows_.insert_gap(row, count);
    covers_.insert_rows(row, count);
    shift_set(row_breaks_, row, count);
    rows_ += count;
    if (row <= frozen_rows_) frozen_rows_ += count;  // inserted within the frozen band
    // The current cell stays on its contents: inserting at or above its row moves it down with
    // them.
    if (cur_row_ != GX_INVALID && cur_row_ >= row) cur_row_ += count;
    // The evaluator hears of the lines once the cells and the row count are in their new state.
    if (eval_) eval_written(eval_->insertlines(true, row, count));
    clamp_scroll();  // a band grown over the top row
    changed(nullptr, flags);
    return TRUE;
}

// Runs in a fixed order: the current cell leaves the doomed rows, what they hold is erased, the
// rest moves up, then the counts and the frozen band are adjusted and the evaluator is told. The
// current cell is set again only when all this is done.
BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to, UINT flags) {
    step_bracket step_(this, "Remove Rows");
    if (from > to) std::swap(from, to);
    if (from < 1 || to > rows_) return FALSE;
    const ROWCOL n = to - from + 1;
    // The current cell in a removed row moves to the nearest row left.
    const ROWCOL movecol =
        cur_row_ != GX_INVALID && cur_row_ >= from && cur_row_ <= to ? cur_col_ : GX_INVALID;
    if (movecol != GX_INVALID) ResetCurrentCell(FALSE);
    keep_all_rows();
    last_row_ = nullptr;
    used_.valid = false;
    // Erasing comes before shifting: the rows below move onto these keys, and shift_keys needs
    // them free.
    erase_keys(cells_, from, to);
    erase_keys(row_styles_.edit(), from, to);
    erase_keys(row_heights_, from, to);
    shift_keys(cells_, to + 1, -static_cast<long long>(n));
    shift_keys(row_styles_.edit(), to + 1, -static_cast<long long>(n));
    shift_keys(row_heights_, to + 1, -static_cast<long long>(n));
    hidden_rows_.erase_range(from, to);
    covers_.remove_rows(from, to);
    remove_from_set(row_breaks_, from, to);
    rows_ -= n;
    // Only the removed rows inside the band shorten it. With 3 frozen rows, removing 2 to 5 takes
    // 3 - 2 + 1 = 2 off and leaves 1. The header rows are part of the band and never exceed it.
    if (from <= frozen_rows_) {
        frozen_rows_ -= std::min(frozen_rows_, to) - from + 1;
        header_rows_ = std::min(header_rows_, frozen_rows_);
    }
    if (cur_row_ != GX_INVALID && cur_row_ > to) cur_row_ -= n;
    if (eval_) eval_written(eval_->removelines(true, from, to));
    clamp_scroll();
    // The row that moved up into from takes the current cell: removing 2 to 3 of 6 puts it in row
    // 2. Removing 4 to 6 leaves 3 rows, so it goes to row 3. With no row left there is no cell to
    // set.
    if (movecol != GX_INVALID && rows_ >= 1) SetCurrentCell(from <= rows_ ? from : rows_, movecol, 0);
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::InsertCols(ROWCOL col, ROWCOL count, UINT flags) {
    step_bracket step_(this, "Insert Columns");
    if (col < 1 || col > cols_ + 1 || count == 0 || count > GX_MAXROWCOL - cols_) return FALSE;
    keep_all_rows();
    used_.valid = false;
    // The columns are stored inside each row, so the cells are renumbered in place. No row entry
    // moves, which is why last_row_ may stay here, unlike in InsertRows.
    for (auto& [r, row] : cells_) shift_row_cols(row, col, count);
    shift_keys(col_styles_.edit(), col, count);
    shift_keys(col_widths_, col, count);
    hidden_cols_.insert_gap(col, count);
    covers_.insert_cols(col, count);
    shift_set(col_breaks_, col, count);
    cols_ += count;
    if (col <= frozen_cols_) frozen_cols_ += count;
    if (cur_col_ != GX_INVALID && cur_col_ >= col) cur_col_ += count;
    if (eval_) eval_written(eval_->insertlines(false, col, count));
    clamp_scroll();  // a band grown over the left column
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to, UINT flags) {
    step_bracket step_(this, "Remove Columns");
    if (from > to) std::swap(from, to);
    if (from < 1 || to > cols_) return FALSE;
    const ROWCOL n = to - from + 1;
    // Done while the columns still exist. Unlike RemoveRows, this sets no new current cell
    // afterwards.
    if (cur_col_ != GX_INVALID && cur_col_ >= from && cur_col_ <= to) ResetCurrentCell(FALSE);
    keep_all_rows();
    // The loop below erases rows that have no cell left, and last_row_ may point to one of them.
    last_row_ = nullptr;
    used_.valid = false;
    // In each row the removed columns go first and the later ones then move left, so no two cells
    // share a column in between.
    for (auto it = cells_.begin(); it != cells_.end();) {
        auto& v = it->second.cells;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](const gx::stored_cell& c) { return c.col() >= from && c.col() <= to; }),
                v.end());
        shift_row_cols(it->second, to + 1, -static_cast<long long>(n));
        it = v.empty() ? cells_.erase(it) : std::next(it);
    }
    erase_keys(col_styles_.edit(), from, to);
    erase_keys(col_widths_, from, to);
    shift_keys(col_styles_.edit(), to + 1, -static_cast<long long>(n));
    shift_keys(col_widths_, to + 1, -static_cast<long long>(n));
    hidden_cols_.erase_range(from, to);
    covers_.remove_cols(from, to);
    remove_from_set(col_breaks_, from, to);
    cols_ -= n;
    // The same sum as for rows: only the removed columns that lie in the frozen band are taken off
    // it.
    if (from <= frozen_cols_) {
        frozen_cols_ -= std::min(frozen_cols_, to) - from + 1;
        header_cols_ = std::min(header_cols_, frozen_cols_);
    }
    if (cur_col_ != GX_INVALID && cur_col_ > to) cur_col_ -= n;
    if (eval_) eval_written(eval_->removelines(false, from, to));
    clamp_scroll();
    changed(nullptr, flags);
    return TRUE;
}

// ---- cells ------------------------------------------------------------------

gx::row_cells* CGXGridCore::row_of(ROWCOL row) {
    // The shortcut for repeated writes to one row. While changed_rows_ is set it counts only for a
    // row already passed to keep_row: cell() also sets last_row_, but marks it as not kept, so the
    // first write after a read takes the long way.
    if (last_row_ && last_row_key_ == row && (last_row_kept_ || !changed_rows_)) return last_row_;
    // Comes before the row is made or handed out for writing, so that keep_row meets it unchanged.
    if (changed_rows_) keep_row(row);
    // A new row takes room for as many cells as the row written last:
    // rows are mostly written one after another and alike, and a row
    // grown cell by cell would be moved several times.
    const std::size_t like = last_row_ ? last_row_->cells.size() : 0;
    auto [at, made] = cells_.try_emplace(row);
    gx::row_cells* r = &at->second;
    if (made && like > 0) r->cells.reserve(like);
    last_row_key_ = row;
    last_row_ = r;
    last_row_kept_ = changed_rows_ != nullptr;
    return r;
}

// A lookup that never makes a row. A hit is remembered for the next call, as reads tend to stay in
// one row; the pointer answered lasts only until that row's cells change.
const gx::stored_cell* CGXGridCore::cell(ROWCOL row, ROWCOL col) const {
    if (last_row_ && last_row_key_ == row) return last_row_->find(col);
    auto r = cells_.find(row);
    if (r == cells_.end()) return nullptr;
    last_row_key_ = row;
    last_row_ = const_cast<gx::row_cells*>(&r->second);
    // Reading does not pass the row to keep_row, so the next write must not take row_of's shortcut
    // on it.
    last_row_kept_ = false;
    return r->second.find(col);
}

// A written cell moves the kept used range: a value grows it; a cell left
// without one shrinks it only when it lay on the range's edge, which is
// then walked again on the next ask.
void CGXGridCore::used_note(ROWCOL row, ROWCOL col, const gx::stored_cell& c) noexcept {
    // An invalid range is not worth updating, as it will be walked anew anyway. Headers, row 0 and
    // column 0, never count as used.
    if (!used_.valid || row < 1 || row > rows_ || col < 1 || col > cols_) return;
    // A value with an empty text counts as none. With rows 2 to 5 used, a value in row 8 makes the
    // bottom 8, while clearing a cell strictly inside the range leaves it as it is.
    if (c.has_value() && !c.value().empty()) {
        if (!used_.any) {
            used_.any = TRUE;
            used_.top = used_.bottom = row;
            used_.left = used_.right = col;
            return;
        }
        used_.top = std::min(used_.top, row);
        used_.bottom = std::max(used_.bottom, row);
        used_.left = std::min(used_.left, col);
        used_.right = std::max(used_.right, col);
    } else if (used_.any &&
               (row == used_.top || row == used_.bottom || col == used_.left || col == used_.right)) {
        used_.valid = false;
    }
}

// May free the cell and its row, so a caller must not touch a reference to either afterwards; this
// is why it comes last in set_cell_value and apply_to_cell.
void CGXGridCore::drop_if_empty(ROWCOL row, ROWCOL col) {
    auto it = cells_.find(row);
    if (it == cells_.end()) return;
    // The row is about to change, so it goes to keep_row first, unless last_row_ shows that this
    // was already done.
    if (changed_rows_ && !(last_row_ == &it->second && last_row_kept_)) keep_row(row);
    it->second.erase_empty(col);
    if (it->second.cells.empty()) {
        // The shortcut is dropped before the entry it points to is erased.
        if (last_row_ == &it->second) last_row_ = nullptr;
        cells_.erase(it);
    }
}

// Counts header cells and cells that hold only attributes as well.
std::size_t CGXGridCore::GetStoredCellCount() const noexcept {
    std::size_t n = 0;
    for (const auto& r : cells_) n += r.second.cells.size();
    return n;
}

std::size_t CGXGridCore::GetStoredCellBytes() const noexcept {
    // A map node: the key and value plus three links and a colour word.
    constexpr std::size_t kNode = sizeof(ROWCOL) + sizeof(gx::row_cells) + 4 * sizeof(void*);
    std::size_t n = 0;
    for (const auto& [k, r] : cells_) {
        // The capacity is taken, not the size, because the room reserved ahead in row_of is memory
        // in use too.
        n += kNode + r.cells.capacity() * sizeof(gx::stored_cell);
        for (const auto& c : r.cells) n += c.heap_bytes();
    }
    return n;
}

// ---- the own-style hooks ---------------------------------------------------

namespace {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using get_fn = BOOL (*)(const CGXGridCore*, ROWCOL, ROWCOL, CGXStyle&, GXModifyType, int);
using store_fn = BOOL (*)(CGXGridCore*, ROWCOL, ROWCOL, const CGXStyle*, GXModifyType, int);
// The function a call of the hooks on g reaches (GCC's bound member
// function extension: a look into the object's virtual table).
get_fn get_of(const CGXGridCore& g) { return (get_fn)(g.*(&CGXGridCore::GetStyleRowCol)); }
// The address is only compared in hooked(), never called through.
store_fn store_of(CGXGridCore& g) { return (store_fn)(g.*(&CGXGridCore::StoreStyleRowCol)); }
#pragma GCC diagnostic pop
#endif
}  // namespace

// Tells whether a derived class overrides one of the two style hooks. If so, reads and writes have
// to go through the virtual calls; if not, they go straight to the stored cells and save building
// a style each time.
bool CGXGridCore::hooked() const noexcept {
#if defined(__GNUC__) && !defined(__clang__)
    // The answer depends only on the object's virtual table, whose address
    // is the object's first word under GCC's ABI: looked up once per table.
    const void* vtable = *reinterpret_cast<const void* const*>(this);
    // The answer is remembered with its table, not just once per object: while constructors run,
    // the object's table changes from class to class, and with it possibly the answer.
    if (vtable == hook_vtable_) return hook_answer_;
    // One plain core, made on first use and kept for good, supplies the addresses of the base
    // functions to compare with.
    static CGXGridCore* const plain = new CGXGridCore;
    static const get_fn base_get = get_of(*plain);
    static const store_fn base_store = store_of(*plain);
    hook_answer_ = get_of(*this) != base_get || store_of(*const_cast<CGXGridCore*>(this)) != base_store;
    hook_vtable_ = vtable;
    return hook_answer_;
#else
    // Without a way to tell, every read and write takes the virtual calls.
    return true;
#endif
}

// Type 0 asks for the cell's own style, not that of its row or column; without an answer from the
// hook the style stays empty.
CGXStyle CGXGridCore::hooked_own(ROWCOL row, ROWCOL col) const {
    CGXStyle own;
    GetStyleRowCol(row, col, own, gxCopy, 0);
    return own;
}

// The one place where a cell's style write chooses between hook and store, so a loop over a range
// need not care which applies.
void CGXGridCore::store_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode) {
    if (hooked())
        StoreStyleRowCol(row, col, &style, mode, 0);
    else
        apply_to_cell(row, col, style, mode);
}

void CGXGridCore::store_value(ROWCOL row, ROWCOL col, std::string_view text, WORD type, GXModifyType mode) {
    if (!hooked()) {
        set_cell_value(row, col, text, type, mode);
        return;
    }
    // A hook takes styles, so the value is wrapped in one that includes nothing else. The direct
    // way above saves this for each cell.
    CGXStyle s;
    s.SetValue(CString(text)).SetValueType(type);
    StoreStyleRowCol(row, col, &s, mode, 0);
}

BOOL CGXGridCore::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode,
                                   int type) {
    static const CGXStyle kEmpty;
    // No style means clearing: under gxCopy and gxExclude alike it becomes a copy of the empty
    // style. The other modes have nothing to apply and are refused.
    if (!style) {
        if (mode != gxCopy && mode != gxExclude) return FALSE;
        style = &kEmpty;
        mode = gxCopy;
    }
    // Type -1 addresses a whole line: column 0 names the row's style, row 0 the column's. (0, 0)
    // goes to the row styles under key 0, and a cell with both numbers above 0 is refused.
    if (type == -1) {
        std::map<ROWCOL, std::uint32_t>* m = col == 0   ? &row_styles_.edit()
                                             : row == 0 ? &col_styles_.edit()
                                                        : nullptr;
        if (!m) return FALSE;
        const ROWCOL key = col == 0 ? row : col;
        auto it = m->find(key);
        const std::uint32_t id = attrs_.change(it == m->end() ? 0 : it->second, *style, mode);
        // Id 0 is the empty attribute set. It is not stored, so a line found in the map really has
        // a style of its own.
        if (id == 0)
            m->erase(key);
        else
            (*m)[key] = id;
        return TRUE;
    }
    if (row > rows_ || col > cols_) return FALSE;
    apply_to_cell(row, col, *style, mode);
    return TRUE;
}

// ---- styles ---------------------------------------------------------------

void CGXGridCore::check_bases() const {
    // The base styles can be changed in place (StandardStyle() answers a
    // reference, and a styles map may be shared): compare with what the
    // cached compositions were made from.
    auto* self = const_cast<CGXGridCore*>(this);
    CGXStylesMap* map = self->GetStylesMap();
    // Compared by value, because a change through the reference leaves the map's address the same.
    // On a difference the cache is emptied, since its entries have the old base attributes mixed
    // in.
    if (map != base_map_seen_ || !(map->StandardStyle() == base_seen_[0]) ||
        !(map->ColHeaderStyle() == base_seen_[1]) || !(map->RowHeaderStyle() == base_seen_[2])) {
        composed_.clear();
        base_map_seen_ = map;
        base_seen_[0] = map->StandardStyle();
        base_seen_[1] = map->ColHeaderStyle();
        base_seen_[2] = map->RowHeaderStyle();
    }
}

// Builds the attributes a cell shows and caches them by the ids of the cell's, row's and column's
// sets, so cells with the same sets share one entry. The cell's value is no part of it. Callers
// run check_bases first, as a stale base is not noticed here. The reference lasts until the cache
// is emptied, which a later call may do.
const CGXStyle& CGXGridCore::ComposedStyle(ROWCOL row, ROWCOL col) const {
    compose_key k{0, 0, 0, 0};
    if (hooked()) {
        // The override's answer, shared like a stored set, so the cache
        // stays keyed by attribute sets.
        const CGXStyle own = hooked_own(row, col);
        k.own = own.HasAttributes() ? const_cast<gx::attr_pool&>(attrs_).intern(own) : 0;
    } else if (const gx::stored_cell* c = cell(row, col)) {
        k.own = c->attr();
    }
    // The header row is asked first, so a corner cell that is both gets the column header style.
    // Row and column styles stay out of the key for header cells, which do not use them.
    if (IsHeaderRow(row)) {
        k.kind = 1;
    } else if (IsHeaderCol(col)) {
        k.kind = 2;
    } else {
        k.row = row_styles_.find(row);
        k.col = col_styles_.find(col);
    }
    auto it = composed_.find(k);
    if (it != composed_.end()) return *it->second;
    // A plain bound on memory: beyond 4096 entries the cache starts afresh. This comes before the
    // new entry is made, so the reference answered is not hit by it.
    if (composed_.size() > 4096) composed_.clear();
    // The order sets the precedence: the cell's own attributes first, then the row's, the column's
    // and last the standard style. A row style therefore wins over a column style where both set
    // the same attribute.
    auto s = std::make_unique<CGXStyle>(attrs_.get(k.own));
    CGXStylesMap* map = const_cast<CGXGridCore*>(this)->GetStylesMap();
    if (k.kind == 1) {
        s->Inherit(map->ColHeaderStyle());
    } else if (k.kind == 2) {
        s->Inherit(map->RowHeaderStyle());
    } else {
        if (k.row) s->Inherit(attrs_.get(k.row));
        if (k.col) s->Inherit(attrs_.get(k.col));
    }
    s->Inherit(map->StandardStyle());
    return *composed_.emplace(k, std::move(s)).first->second;
}

void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const {
    if (!style) return;
    check_bases();
    *style = ComposedStyle(row, col);
    // The composition is shared between cells, so the cell's own value is laid over the caller's
    // copy and not over the cached style.
    if (hooked()) {
        const CGXStyle own = hooked_own(row, col);
        if (own.GetIncludeValue()) style->SetValue(own.GetValue()).SetValueType(own.GetValueType());
    } else if (const gx::stored_cell* c = cell(row, col); c && c->has_value()) {
        style->SetValue(CString(c->value()));
        style->SetValueType(c->value_type());
    }
}

// Answers only what is stored for the cell, or with type -1 for its row or column; nothing
// inherited is mixed in. ComposeStyleRowCol gives the full style.
BOOL CGXGridCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode, int type) const {
    CGXStyle src;
    bool found = false;
    if (type == -1) {
        const std::map<ROWCOL, std::uint32_t>* m = col == 0   ? &row_styles_.map()
                                                   : row == 0 ? &col_styles_.map()
                                                              : nullptr;
        if (m) {
            auto it = m->find(col == 0 ? row : col);
            if (it != m->end()) {
                src = attrs_.get(it->second);
                found = true;
            }
        }
    } else if (const gx::stored_cell* c = cell(row, col)) {
        src = attrs_.get(c->attr());
        if (c->has_value()) {
            src.SetValue(CString(c->value()));
            src.SetValueType(c->value_type());
        }
        found = true;
    }
    // Happens even when nothing is stored: under gxCopy the caller then gets an emptied style
    // along with FALSE. The other modes leave the style as it was in that case.
    if (mode == gxCopy) style.Free();
    if (!found) return FALSE;
    style.ChangeStyle(src, mode);
    return TRUE;
}

// A change made through this reference neither repaints nor counts as a change; check_bases finds
// it at the next composition.
CGXStyle& CGXGridCore::StandardStyle() { return GetStylesMap()->StandardStyle(); }

void CGXGridCore::ChangeStandardStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    step_bracket step_(this, "Standard Style");
    // The cached compositions are not dropped here, as check_bases sees the difference. The whole
    // grid is announced as changed, because the standard style lies under each cell.
    GetStylesMap()->StandardStyle().ChangeStyle(style, mode);
    changed(nullptr, flags);
}
void CGXGridCore::ChangeColHeaderStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    step_bracket step_(this, "Column Header Style");
    GetStylesMap()->ColHeaderStyle().ChangeStyle(style, mode);
    changed(nullptr, flags);
}
void CGXGridCore::ChangeRowHeaderStyle(const CGXStyle& style, GXModifyType mode, UINT flags) {
    step_bracket step_(this, "Row Header Style");
    GetStylesMap()->RowHeaderStyle().ChangeStyle(style, mode);
    changed(nullptr, flags);
}

// Reports the composed attribute, so a row, column or base style can make a cell read-only.
// Whether the lock is on is not looked at.
BOOL CGXGridCore::IsReadOnlyRowCol(ROWCOL row, ROWCOL col) const {
    check_bases();
    return ComposedStyle(row, col).GetReadOnly();
}

// The quick answer before a range is walked: with no read-only set in the pool and none of the
// base styles read-only, the cells need not be composed one by one.
bool CGXGridCore::none_read_only() const {
    if (attrs_.any_read_only()) return false;
    CGXStylesMap* map = const_cast<CGXGridCore*>(this)->GetStylesMap();
    return !map->StandardStyle().GetReadOnly() && !map->ColHeaderStyle().GetReadOnly() &&
           !map->RowHeaderStyle().GetReadOnly();
}

bool CGXGridCore::range_touches_read_only(const CGXRange& range) const {
    if (none_read_only()) return false;
    check_bases();
    if (range.IsCells()) {
        for (ROWCOL r = range.top; r <= range.bottom; ++r)
            for (ROWCOL c = range.left; c <= range.right; ++c)
                if (ComposedStyle(r, c).GetReadOnly()) return true;
        return false;
    }
    // Whole rows or columns: the written cells in them and their own row or
    // column styles (a full walk of a million-row column would be too
    // slow, and unwritten cells there share the column's state).
    auto* self = const_cast<CGXGridCore*>(this);
    // A read-only standard style reaches the unwritten cells as well, so it decides without a
    // walk.
    if (self->GetStylesMap()->StandardStyle().GetReadOnly()) return true;
    for (const auto& [r, row] : cells_)
        for (const auto& c : row.cells)
            if (range.IsCellInRange(r, c.col()) && ComposedStyle(r, c.col()).GetReadOnly()) return true;
    if (range.IsRows() || range.IsTable())
        for (const auto& [r, id] : row_styles_.map()) {
            const CGXStyle& s = attrs_.get(id);
            // Column 1 only serves as a probe: a range of whole rows holds the row at each column.
            // A style that does not mention the attribute leaves it to others and does not count.
            if (range.IsCellInRange(r, 1) && s.GetIncludeReadOnly() && s.GetReadOnly()) return true;
        }
    if (range.IsCols() || range.IsTable())
        for (const auto& [c, id] : col_styles_.map()) {
            const CGXStyle& s = attrs_.get(id);
            if (range.IsCellInRange(1, c) && s.GetIncludeReadOnly() && s.GetReadOnly()) return true;
        }
    return false;
}

void CGXGridCore::set_cell_value(ROWCOL row, ROWCOL col, std::string_view text, WORD type,
                                 GXModifyType mode) {
    // The cell is made if it is not there, and dropped again at the end if the mode left it empty.
    gx::row_cells* r = row_of(row);
    gx::stored_cell& c = r->get(col);
    switch (mode) {
    case gxApplyNew:
        // gxApplyNew fills only a cell without a value; an existing one stays, whatever its text.
        if (!c.has_value()) c.set_value(text, type);
        break;
    case gxExclude: c.clear_value(); break;
    default: c.set_value(text, type); break;
    }
    // The evaluator and the used range hear of the cell while the reference is still good;
    // drop_if_empty may end it.
    eval_set(row, col, &c);
    used_note(row, col, c);
    if (c.empty()) drop_if_empty(row, col);
}

void CGXGridCore::apply_to_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode) {
    gx::row_cells* r = row_of(row);
    gx::stored_cell& c = r->get(col);
    // The value part.
    if (style.GetIncludeValue()) {
        // Under gxExclude the style's value only marks that the value is to go; its text is not
        // compared with the cell's.
        if (mode == gxExclude)
            c.clear_value();
        else if (mode != gxApplyNew || !c.has_value())
            c.set_value(style.GetValue().str(), style.GetValueType());
    } else if (mode == gxCopy) {
        // A copy makes the cell equal to the style, so a value the style does not include has to
        // go.
        c.clear_value();
    }
    // The attribute part, shared.
    if (style.HasAttributes() || mode == gxCopy) c.set_attr(attrs_.change(c.attr(), style, mode));
    // Only a write that can change the value reaches the evaluator; pure formatting leaves it
    // alone.
    if (style.GetIncludeValue() || mode == gxCopy) eval_set(row, col, &c);
    used_note(row, col, c);
    if (c.empty()) drop_if_empty(row, col);
}

// Sets the attributes of a block of cells without touching values, hooks or the evaluator, so
// callers come here only for unhooked writes that carry no value. The change given must answer the
// same id for the same set, because its results are reused.
template <class Change>
void CGXGridCore::change_cell_attrs(const CGXRange& r, Change&& change) {
    // A set met before in this range takes the id its first change gave, so
    // the rows of a column share one composition.
    std::pair<std::uint32_t, std::uint32_t> seen[16];
    // Sets beyond the first 16 are still changed correctly, only with a fresh call of change for
    // each cell.
    int nseen = 0;
    gx::cell_array merged;
    std::vector<ROWCOL> emptied;
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        // The row's missing cells of the range are made in one pass
        // (cells stay sorted by column), not one insertion each.
        gx::cell_array& v = row_of(row)->cells;
        auto from = std::lower_bound(v.begin(), v.end(), r.left,
                                     [](const gx::stored_cell& c, ROWCOL col) { return c.col() < col; });
        std::size_t have = 0;
        for (auto it = from; it != v.end() && it->col() <= r.right; ++it) ++have;
        const std::size_t width = r.right - r.left + 1;
        // An index, because from no longer points into v once the arrays are swapped.
        const std::size_t at = static_cast<std::size_t>(from - v.begin());
        // Fills the gaps so that the range lies in one run. A row with columns 2 and 5 and a range
        // of 3 to 5 has one of three cells; merged becomes 2, 3, 4, 5 with at = 1, and column 5 is
        // then v[1 + 2].
        if (have < width) {
            merged.clear();
            merged.reserve(v.size() + width - have);
            auto it = v.begin();
            for (; it != from; ++it) merged.push_back(std::move(*it));
            for (ROWCOL col = r.left; col <= r.right; ++col) {
                if (it != v.end() && it->col() == col)
                    merged.push_back(std::move(*it++));
                else
                    merged.emplace_back(col);
            }
            for (; it != v.end(); ++it) merged.push_back(std::move(*it));
            v.swap(merged);
        }
        emptied.clear();
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            gx::stored_cell& c = v[at + (col - r.left)];
            const std::uint32_t was = c.attr();
            std::uint32_t to = 0;
            bool known = false;
            for (int k = 0; k < nseen && !known; ++k)
                if (seen[k].first == was) {
                    to = seen[k].second;
                    known = true;
                }
            if (!known) {
                to = change(was);
                if (nseen < 16) seen[nseen++] = {was, to};
            }
            c.set_attr(to);
            used_note(row, col, c);
            // Only noted here: erasing now would shift the cells behind and spoil the index used
            // above.
            if (c.empty()) emptied.push_back(col);
        }
        // Emptied cells go as apply_to_cell drops them (which may
        // drop the row), once the row's cells are written.
        for (ROWCOL col : emptied) drop_if_empty(row, col);
    }
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mode, int,
                                UINT flags) {
    step_bracket step_(this, "Format Cells");
    if (!range.IsValid()) return FALSE;
    CGXRange r = range;
    if (r.IsCells()) {
        if (r.top > rows_ || r.left > cols_) return FALSE;
        // A block reaching beyond the grid is cut to it; one that begins outside was refused
        // above.
        r.SetCells(r.top, r.left, std::min(r.bottom, rows_), std::min(r.right, cols_));
    }
    // Looked at before the first write, so one read-only cell refuses the whole call and no cell
    // is half formatted.
    if (lock_read_only_ && range_touches_read_only(r)) return FALSE;

    if (r.IsCells()) {
        // The shortcut skips the hooks and the evaluator and leaves values alone, so it is ruled
        // out for hooked grids, for styles with a value and for gxCopy, which clears values.
        if (!hooked() && !style.GetIncludeValue() && mode != gxCopy && style.HasAttributes() &&
            (r.bottom - r.top + 1) * (r.right - r.left + 1) > 1) {
            // Attributes only, over many cells: each cell's set changes as
            // apply_to_cell changes it.
            change_cell_attrs(r, [&](std::uint32_t was) { return attrs_.change(was, style, mode); });
        } else {
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                for (ROWCOL col = r.left; col <= r.right; ++col) store_cell(row, col, style, mode);
        }
        // Told only when a value was written over the current cell.
        if (style.GetIncludeValue() && cur_row_ != GX_INVALID && r.IsCellInRange(cur_row_, cur_col_))
            OnValuesWritten(r);
        changed(&r, flags);
        return TRUE;
    }

    // What a row or column style clears from the cells it covers: its
    // attributes, never the cells' values.
    auto clear_cells = [&](auto in_range) {
        // A cell's own attributes win over its row's and column's, so an overriding line style
        // would not show where a cell sets the same attribute. Just the attributes the new style
        // includes are taken out; the other modes leave the cells alone.
        if (mode != gxOverride || !style.HasAttributes()) return;
        keep_all_rows();
        last_row_ = nullptr;
        used_.valid = false;
        for (auto it = cells_.begin(); it != cells_.end();) {
            auto& v = it->second.cells;
            // Header cells are passed over: they take no line styles and are written one by one
            // further down.
            for (auto& c : v)
                if (!IsHeaderRow(it->first) && !IsHeaderCol(c.col()) && in_range(it->first, c.col()))
                    c.set_attr(attrs_.change(c.attr(), style, gxExclude));
            v.erase(std::remove_if(v.begin(), v.end(), [](const gx::stored_cell& c) { return c.empty(); }),
                    v.end());
            it = v.empty() ? cells_.erase(it) : std::next(it);
        }
    };
    const bool hooks = hooked();
    auto store = [&](std::map<ROWCOL, std::uint32_t>& m, ROWCOL key) {
        if (hooks) {
            // Which of the two maps was handed in tells whether the key is a row or a column; the
            // other number is 0, as StoreStyleRowCol expects for type -1.
            StoreStyleRowCol(&m == &row_styles_.map() ? key : 0, &m == &row_styles_.map() ? 0 : key, &style,
                             mode, -1);
            return;
        }
        auto it = m.find(key);
        const std::uint32_t id = attrs_.change(it == m.end() ? 0 : it->second, style, mode);
        if (id == 0)
            m.erase(key);
        else
            m[key] = id;
    };

    if (r.IsRows() || r.IsTable()) {
        ROWCOL first, last;
        r.GetRowSpan(rows_, &first, &last);
        // For the whole table row 0 is taken in as well, so the header there is formatted too.
        if (r.IsTable()) first = 0;
        clear_cells([&](ROWCOL row, ROWCOL) { return row >= first && row <= last; });
        for (ROWCOL row = first; row <= last; ++row) {
            // ComposedStyle ignores row styles in header rows, so the style has to go into each
            // cell of the row, column 0 included.
            if (IsHeaderRow(row)) {
                for (ROWCOL col = 0; col <= cols_; ++col) store_cell(row, col, style, mode);
            } else {
                store(row_styles_.edit(), row);
            }
        }
    } else {
        ROWCOL first, last;
        r.GetColSpan(cols_, &first, &last);
        clear_cells([&](ROWCOL, ROWCOL col) { return col >= first && col <= last; });
        for (ROWCOL col = first; col <= last; ++col) {
            // The same for header columns, whose cells do not look at column styles.
            if (IsHeaderCol(col)) {
                for (ROWCOL row = 0; row <= rows_; ++row) store_cell(row, col, style, mode);
            } else {
                store(col_styles_.edit(), col);
            }
        }
    }
    changed(nullptr, flags);
    return TRUE;
}

// The id answered can be passed to SetAttributesRange again and again, which saves looking the
// style up for each range.
std::uint32_t CGXGridCore::InternAttributes(const CGXStyle& style) { return attrs_.intern(style); }

BOOL CGXGridCore::SetAttributesRange(const CGXRange& range, std::uint32_t id, UINT flags) {
    if (id >= attrs_.size()) return FALSE;
    // Where a bracket could record a step or join an open one, or a hook
    // must see the write, or the range is no block of cells, the style
    // call does it all.
    if (id == 0 || !range.IsValid() || !range.IsCells() || !bracketfree())
        return SetStyleRange(range, attrs_.get(id), gxOverride, 0, flags);
    // From here on the same clipping and lock test as in SetStyleRange, so both ways refuse and
    // accept the same blocks.
    if (range.top > rows_ || range.left > cols_) return FALSE;
    const CGXRange r(range.top, range.left, std::min(range.bottom, rows_), std::min(range.right, cols_));
    if (lock_read_only_ && range_touches_read_only(r)) return FALSE;
    change_cell_attrs(r, [&](std::uint32_t was) { return attrs_.change(was, id); });
    changed(&r, flags);
    // What closing the bracket does after a change.
    SetModifiedFlag(TRUE);
    return TRUE;
}

// Counts from 1, so 0 can stand for no serial. Being atomic, it gives two threads different
// numbers.
std::uint64_t CGXGridCore::next_serial() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

BOOL CGXGridCore::set_value_range(const CGXRange& range, std::string_view text, WORD type, GXModifyType mode,
                                  UINT flags) {
    step_bracket step_(this, "Typing");
    if (!range.IsValid()) return FALSE;
    // A whole row's or column's value is not composed: the style call
    // stores what else it holds.
    if (!range.IsCells())
        return SetStyleRange(range, CGXStyle().SetValue(CString(text)).SetValueType(type), mode, 0, flags);
    if (range.top > rows_ || range.left > cols_) return FALSE;
    CGXRange r(range.top, range.left, std::min(range.bottom, rows_), std::min(range.right, cols_));
    // All cells are asked before the first is written, so a refusal leaves the range unchanged.
    // Where nothing can be read-only the walk is skipped.
    if (lock_read_only_ && !none_read_only()) {
        check_bases();
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col)
                if (ComposedStyle(row, col).GetReadOnly()) return FALSE;
    }
    for (ROWCOL row = r.top; row <= r.bottom; ++row)
        for (ROWCOL col = r.left; col <= r.right; ++col) store_value(row, col, text, type, mode);
    if (cur_row_ != GX_INVALID && r.IsCellInRange(cur_row_, cur_col_)) OnValuesWritten(r);
    changed(&r, flags);
    return TRUE;
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, LPCSTR value, GXModifyType mode, int, UINT flags) {
    // A null text is written as an empty one, not taken as a request to clear the cell.
    return set_value_range(range, value ? std::string_view(value) : std::string_view(), GX_VT_STRING, mode,
                           flags);
}
BOOL CGXGridCore::SetValueRange(const CGXRange& range, long value, GXModifyType mode, int, UINT flags) {
    // Goes through the double form, so 5 and 5.0 are stored as the same text, "5".
    return SetValueRange(range, static_cast<double>(value), mode, 0, flags);
}
BOOL CGXGridCore::SetValueRange(const CGXRange& range, double value, GXModifyType mode, int, UINT flags) {
    char buf[64];
    std::string_view text;
    // Numbers are kept as text marked GX_VT_NUMERIC. text points into buf, which lives until the
    // write below is done.
    number_text(value, buf, &text);
    return set_value_range(range, text, GX_VT_NUMERIC, mode, flags);
}

// The stored value, without any format; what the cell displays comes from ShownText.
CString CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const {
    if (hooked()) return hooked_own(row, col).GetValue();
    const gx::stored_cell* c = cell(row, col);
    return c && c->has_value() ? CString(c->value()) : CString();
}

CString CGXGridCore::ShownText(ROWCOL row, ROWCOL col, const CGXStyle& s) const {
    if (hooked()) {
        const CGXStyle own = hooked_own(row, col);
        // A header cell without a value of its own shows its number: column 3 has "3" at the top.
        // The corner, where both are 0, stays blank.
        if (!own.GetIncludeValue() && (row == 0 || col == 0)) {
            char buf[16] = "";
            if (row == 0 && col > 0) std::snprintf(buf, sizeof buf, "%u", col);
            if (col == 0 && row > 0) std::snprintf(buf, sizeof buf, "%u", row);
            return CString(buf);
        }
        if (eval_ && row && col && eval_->isformula(row, col)) {
            // As in the unhooked case below, only a result that number() accepts goes through the
            // format; other results are shown as they are.
            double v = 0;
            const CString result(eval_->computed(row, col).c_str());
            return eval_->number(row, col, &v) ? GXFormatValue(s, result) : result;
        }
        return own.GetIncludeValue() ? GXFormatValue(s, own.GetValue()) : CString();
    }
    const gx::stored_cell* c = cell(row, col);
    // Headers without a value are numbered just as under a hook; a header given a value shows that
    // instead.
    if ((!c || !c->has_value()) && (row == 0 || col == 0)) {
        char buf[16] = "";
        if (row == 0 && col > 0) std::snprintf(buf, sizeof buf, "%u", col);
        if (col == 0 && row > 0) std::snprintf(buf, sizeof buf, "%u", row);
        return CString(buf);
    }
    if (eval_ && row && col && eval_->isformula(row, col)) {
        // A formula shows its result: a number under the cell's format,
        // a text or an error as it is.
        double v = 0;
        const CString result(eval_->computed(row, col).c_str());
        return eval_->number(row, col, &v) ? GXFormatValue(s, result) : result;
    }
    if (!c || !c->has_value()) return CString();
    return GXFormatValue(s, CString(c->value()));
}

CString CGXGridCore::GetFormattedValueRowCol(ROWCOL row, ROWCOL col) const {
    // Needed before ComposedStyle, which trusts its cache.
    check_bases();
    return ShownText(row, col, ComposedStyle(row, col));
}

// ---- locks, repainting, transactions ---------------------------------------------

BOOL CGXGridCore::LockReadOnly(BOOL lock) {
    // Answers the former state, so a caller can put it back. It is a flag and not a count: one
    // call with FALSE lifts the lock however often it was set.
    BOOL old = lock_read_only_;
    lock_read_only_ = lock ? TRUE : FALSE;
    return old;
}

// Lifting the lock does not repaint what changed meanwhile; the caller follows it with a Redraw.
BOOL CGXGridCore::LockUpdate(BOOL lock) {
    BOOL old = lock_update_;
    lock_update_ = lock ? TRUE : FALSE;
    return old;
}

// Goes straight to OnInvalidate, so an explicit redraw works even while updates are locked; only
// invalidate() heeds the lock. A null range stands for the whole grid.
void CGXGridCore::Redraw(UINT flags, BOOL) { OnInvalidate(nullptr, (flags & GX_UPDATENOW) != 0); }

void CGXGridCore::RedrawRowCol(const CGXRange& range, UINT flags, BOOL) {
    OnInvalidate(&range, (flags & GX_UPDATENOW) != 0);
}

void CGXGridCore::invalidate(const CGXRange* range, UINT flags) {
    if (lock_update_) return;
    OnInvalidate(range, (flags & GX_UPDATENOW) != 0);
}

void CGXGridCore::changed(const CGXRange* range, UINT flags) {
    // Counted even while repainting is locked, so a comparison of numbers still shows that the
    // model changed.
    ++model_seq_;
    invalidate(range, flags);
}

// The core has no window of its own: these defaults do nothing, and a derived class overrides them
// to paint, to follow written values and to answer for an open editor.
void CGXGridCore::OnInvalidate(const CGXRange*, BOOL) {}
void CGXGridCore::OnValuesWritten(const CGXRange&) {}
bool CGXGridCore::ActiveEditText(CString*) { return false; }
void CGXGridCore::CloseActiveEdit() {}
