// Transactions, undo and redo.
#include "grid/core/gxundo.h"

#include <utility>

#include "grid/core/gxcore.h"
#include "win32/log.h"

namespace gx {

// Adds up a rough cost: a fixed charge per map node plus the heap memory its cells hold. push_step
// compares the sum with kUndoMaxBytes. With 8-byte pointers kNode is 4 * 8 + 16 = 48, so one row
// height counts 56.
std::size_t grid_state::bytes() const noexcept {
    constexpr std::size_t kNode = 4 * sizeof(void*) + 16;
    std::size_t n = sizeof(*this);
    auto add_row = [&](const row_cells& r) {
        n += kNode + sizeof(row_cells) + r.cells.capacity() * sizeof(stored_cell);
        for (const auto& c : r.cells) n += c.heap_bytes();
    };
    for (const auto& [k, r] : cells) add_row(r);
    for (const auto& [k, r] : changed_rows) {
        n += kNode;
        // A nullopt row held no cell, so it costs its node alone.
        if (r) add_row(*r);
    }
    n += (row_styles.size() + col_styles.size() + row_heights.size() + col_widths.size()) * (kNode + 8);
    n += (hidden_rows.intervals() + hidden_cols.intervals() + covers.size()) * (kNode + 16);
    return n;
}

}  // namespace gx

// Copies the model without changing it. With whole_cells false the cells are left out, and
// keep_row must then record each row before it changes.
void CGXGridCore::capture(gx::grid_state& st, bool whole_cells) const {
    st.rows = rows_;
    st.cols = cols_;
    st.whole_cells = whole_cells;
    if (whole_cells) st.cells = cells_;
    st.row_styles = row_styles_.map();
    st.col_styles = col_styles_.map();
    st.row_heights = row_heights_;
    st.col_widths = col_widths_;
    st.hidden_rows = hidden_rows_;
    st.hidden_cols = hidden_cols_;
    st.covers = covers_;
    st.row_breaks = row_breaks_;
    st.col_breaks = col_breaks_;
    st.frozen_rows = frozen_rows_;
    st.header_rows = header_rows_;
    st.frozen_cols = frozen_cols_;
    st.header_cols = header_cols_;
    st.default_row_height = default_row_height_;
    st.default_col_width = default_col_width_;
    auto* map = const_cast<CGXGridCore*>(this)->GetStylesMap();
    st.bases[0] = map->StandardStyle();
    st.bases[1] = map->ColHeaderStyle();
    st.bases[2] = map->RowHeaderStyle();
}

// Swaps st with the model: st then holds the state replaced.
void CGXGridCore::restore(gx::grid_state& st) {
    // The edit is closed and the cached row pointer dropped before any row is swapped, moved or
    // erased beneath them.
    CloseActiveEdit();
    last_row_ = nullptr;
    used_.valid = false;
    std::swap(rows_, st.rows);
    std::swap(cols_, st.cols);
    if (st.whole_cells) {
        cells_.swap(st.cells);
    } else {
        // Each kept row goes back; the row it replaces is kept instead.
        for (auto& [k, kept] : st.changed_rows) {
            auto it = cells_.find(k);
            std::optional<gx::row_cells> now;
            // The current row is moved out before its slot is overwritten. If the step created row
            // 7, kept is nullopt: undo saves today's row 7 here and erases it from the model, and
            // redo finds it and puts it back.
            if (it != cells_.end()) now = std::move(it->second);
            if (kept) {
                if (it != cells_.end())
                    it->second = std::move(*kept);
                else
                    cells_.emplace(k, std::move(*kept));
            } else if (it != cells_.end()) {
                cells_.erase(it);
            }
            kept = std::move(now);
        }
    }
    row_styles_.edit().swap(st.row_styles);
    col_styles_.edit().swap(st.col_styles);
    row_heights_.swap(st.row_heights);
    col_widths_.swap(st.col_widths);
    std::swap(hidden_rows_, st.hidden_rows);
    std::swap(hidden_cols_, st.hidden_cols);
    std::swap(covers_, st.covers);
    row_breaks_.swap(st.row_breaks);
    col_breaks_.swap(st.col_breaks);
    std::swap(frozen_rows_, st.frozen_rows);
    std::swap(header_rows_, st.header_rows);
    std::swap(frozen_cols_, st.frozen_cols);
    std::swap(header_cols_, st.header_cols);
    std::swap(default_row_height_, st.default_row_height);
    std::swap(default_col_width_, st.default_col_width);
    auto* map = GetStylesMap();
    std::swap(map->StandardStyle(), st.bases[0]);
    std::swap(map->ColHeaderStyle(), st.bases[1]);
    std::swap(map->RowHeaderStyle(), st.bases[2]);
    composed_.clear();
    // rows_ and cols_ are already the restored counts here. With the current cell in row 10 and 9
    // rows restored, the position is remembered in last_cur_row_ and last_cur_col_ and the current
    // cell becomes invalid.
    if (cur_row_ != GX_INVALID && (cur_row_ > rows_ || cur_col_ > cols_)) {
        last_cur_row_ = cur_row_;
        last_cur_col_ = cur_col_;
        cur_row_ = GX_INVALID;
        cur_col_ = GX_INVALID;
    }
    clamp_scroll();
    eval_resync();  // the engine follows the cells as they were
    ++model_seq_;
    invalidate(nullptr, GX_UPDATENOW);
}

// Takes the contents out of *st, so the caller must not use that state afterwards. A new step
// makes the redo list meaningless, so that list is emptied even when the step turns out too large
// to hold.
void CGXGridCore::push_step(std::shared_ptr<gx::grid_state> st, const CString& name) {
    CGXGridParam* p = GetParam();
    auto step = std::make_unique<gx::undo_step>();
    step->name = name;
    step->state = std::move(*st);
    step->bytes = step->state.bytes();
    p->EmptyRedoList();
    if (step->bytes > gx::kUndoMaxBytes) {
        win32::logf("grid: an undo step of %zu bytes passes the limit; undo and redo lists emptied",
                    step->bytes);
        p->EmptyUndoList();
        return;
    }
    auto& list = p->UndoList();
    list.push_back(std::move(step));
    while (list.size() > gx::kUndoMaxSteps) list.pop_front();
}

BOOL CGXGridCore::BeginTrans(LPCSTR name) {
    // Nested calls just count. The name, sequence number and state belong to the outermost
    // transaction.
    if (trans_depth_++ > 0) return TRUE;
    trans_name_ = name ? name : "";
    trans_seq_ = model_seq_;
    trans_state_.reset();
    changed_rows_ = nullptr;
    // A grid without its parameter object yet records nothing (and is not
    // made to create one here). The cells are kept row by row as the
    // transaction changes them.
    if (param_ && param_->IsEnableUndo()) {
        trans_state_ = std::make_shared<gx::grid_state>();
        capture(*trans_state_, false);
        // Points into *trans_state_, so it must be cleared before that state is moved away or
        // released. Null means that no rows are being recorded.
        changed_rows_ = &trans_state_->changed_rows;
        last_row_kept_ = false;
    }
    return TRUE;
}

// Must run before the row is modified, and only while changed_rows_ is set. The first call for a
// row wins: on a second change to row 5 the key exists, so the original copy is not replaced by a
// half-changed one.
void CGXGridCore::keep_row(ROWCOL row) {
    auto [it, fresh] = changed_rows_->try_emplace(row);
    if (!fresh) return;
    auto c = cells_.find(row);
    if (c != cells_.end()) it->second = c->second;
}

// Switches the open transaction from single rows to all cells. It has to run before lines move,
// because the kept rows are keyed by their old numbers.
void CGXGridCore::keep_all_rows() {
    if (!changed_rows_) return;
    gx::grid_state& st = *trans_state_;
    // The cells as the transaction found them: today's with the kept rows
    // put back.
    st.cells = cells_;
    for (auto& [k, kept] : st.changed_rows) {
        if (kept)
            st.cells[k] = std::move(*kept);
        else
            st.cells.erase(k);
    }
    st.changed_rows.clear();
    st.whole_cells = true;
    // With every cell held, there is nothing left to record row by row.
    changed_rows_ = nullptr;
}

BOOL CGXGridCore::CommitTrans() {
    if (trans_depth_ == 0) return FALSE;
    if (--trans_depth_ > 0) return TRUE;
    changed_rows_ = nullptr;
    // An unchanged sequence number means nothing was altered, so neither a step nor the modified
    // flag results.
    const bool did = model_seq_ != trans_seq_;
    auto st = std::move(trans_state_);
    // Undo is tested again because it may have been switched off since BeginTrans.
    if (did && st && param_ && param_->IsEnableUndo()) push_step(std::move(st), trans_name_);
    if (did) SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::Rollback() {
    if (trans_depth_ == 0) return FALSE;
    // Ends all nesting levels at once, so a CommitTrans still due from an outer level finds depth
    // 0 and returns FALSE.
    trans_depth_ = 0;
    changed_rows_ = nullptr;
    auto st = std::move(trans_state_);
    // No state was captured when undo was off at BeginTrans; the transaction ends with its changes
    // in place.
    if (!st) return FALSE;
    if (model_seq_ != trans_seq_) restore(*st);
    return TRUE;
}

// Refused inside a transaction, whose captured state would no longer match a model swapped beneath
// it.
BOOL CGXGridCore::CanUndo() { return trans_depth_ == 0 && !GetParam()->UndoList().empty(); }
BOOL CGXGridCore::CanRedo() { return trans_depth_ == 0 && !GetParam()->RedoList().empty(); }

CString CGXGridCore::GetUndoText() {
    auto& list = GetParam()->UndoList();
    return list.empty() ? CString() : list.back()->name;
}

BOOL CGXGridCore::Undo() {
    if (!CanUndo()) return FALSE;
    auto& from = GetParam()->UndoList();
    std::unique_ptr<gx::undo_step> step = std::move(from.back());
    from.pop_back();
    // The state replaced goes to the redo list under the same name.
    restore(step->state);
    // After the swap the record holds the other side of the step, which may differ in size.
    step->bytes = step->state.bytes();
    GetParam()->RedoList().push_back(std::move(step));
    SetModifiedFlag(TRUE);
    return TRUE;
}

// Mirror of Undo: the newest redo record is swapped in and, now holding the state before the step,
// returns to the undo list.
BOOL CGXGridCore::Redo() {
    if (!CanRedo()) return FALSE;
    auto& from = GetParam()->RedoList();
    std::unique_ptr<gx::undo_step> step = std::move(from.back());
    from.pop_back();
    restore(step->state);
    step->bytes = step->state.bytes();
    auto& list = GetParam()->UndoList();
    list.push_back(std::move(step));
    while (list.size() > gx::kUndoMaxSteps) list.pop_front();
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CGXGridCore::SetModifiedFlag(BOOL modified) { modified_ = modified ? TRUE : FALSE; }
