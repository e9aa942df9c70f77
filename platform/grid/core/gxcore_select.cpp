// The grid core: the selection and its queries.
#include <algorithm>

#include "grid/core/gxcore.h"

// Keeps the list of selected ranges in the grid's parameter object and answers queries on it.
// SelectRange and SetSelection edit the list and then report through OnChangedSelection, with
// changed_selection asking for a redraw first. selected_lines reads the list into sorted, merged
// spans of rows or columns, which the public getters return as spans or, through one_by_one, as
// single line numbers.
void CGXGridCore::changed_selection(const CGXRange* range, BOOL dragging, BOOL by_key) {
    invalidate(nullptr, GX_UPDATENOW);
    OnChangedSelection(range, dragging, by_key);
}

BOOL CGXGridCore::SelectRange(const CGXRange& range, BOOL select, BOOL update) {
    if (!range.IsValid()) return FALSE;
    CGXRangeList* list = GetParam()->GetRangeList();
    if (select) {
        // Duplicates and overlaps are let in; selected_lines merges them when it reads.
        list->AddTail(new CGXRange(range));
    } else {
        // The ranges that lie inside the given one go.
        const CGXRange area = range.ExpandRange(rows_, cols_);
        for (POSITION p = list->GetHeadPosition(); p;) {
            POSITION at = p;
            const CGXRange* r = list->GetNext(p);
            const CGXRange e = r->ExpandRange(rows_, cols_);
            // Both ranges are compared as cells, so deselecting rows 2 to 3 also removes a
            // selected B2. A range that lies only partly inside stays whole.
            const bool inside =
                *r == range || (area.IsValid() && e.IsValid() && e.top >= area.top &&
                                e.bottom <= area.bottom && e.left >= area.left && e.right <= area.right);
            if (inside) {
                list->RemoveAt(at);
                p = list->GetHeadPosition();  // positions after it moved: start again
            }
        }
    }
    // The notice goes out either way, even if a deselect removed nothing; update only adds the
    // redraw.
    if (update)
        changed_selection(&range, FALSE, FALSE);
    else
        OnChangedSelection(&range, FALSE, FALSE);
    return TRUE;
}

void CGXGridCore::SetSelection(POSITION pos, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
    CGXRangeList* list = GetParam()->GetRangeList();
    // A null position clears the selection and ignores the coordinates. An empty list is left
    // without a notice.
    if (!pos) {
        if (list->IsEmpty()) return;
        list->DeleteAll();
        changed_selection(nullptr, FALSE, FALSE);
        return;
    }
    if (!list->GetAt(pos)) return;
    list->SetAt(pos, new CGXRange(top, left, bottom, right));
    changed_selection(list->GetAt(pos), FALSE, FALSE);
}

BOOL CGXGridCore::IsCellSelected(ROWCOL row, ROWCOL col) const {
    return param_ && param_->GetRangeList()->FindRange(row, col) != nullptr;
}

ROWCOL CGXGridCore::selected_lines(bool rows, CRowColArray& from, CRowColArray& to, BOOL only,
                                   BOOL use_current) const {
    from.RemoveAll();
    to.RemoveAll();
    std::vector<std::pair<ROWCOL, ROWCOL>> spans;
    const ROWCOL count = rows ? rows_ : cols_;
    const CGXRangeList* list = param_ ? param_->GetRangeList() : nullptr;
    if (list) {
        for (POSITION p = list->GetHeadPosition(); p;) {
            const CGXRange* r = list->GetNext(p);
            const bool whole = r->IsTable() || (rows ? r->IsRows() : r->IsCols());
            if (!whole && only) continue;
            ROWCOL a, b;
            if (rows)
                r->GetRowSpan(count, &a, &b);
            else
                r->GetColSpan(count, &a, &b);
            a = std::max<ROWCOL>(a, 1);
            if (a <= b) spans.emplace_back(a, b);
        }
    }
    // The current cell stands in for an empty list only, not for one whose ranges were passed over
    // because of the only argument.
    if ((!list || list->IsEmpty()) && use_current && cur_row_ != GX_INVALID) {
        const ROWCOL k = rows ? cur_row_ : cur_col_;
        spans.emplace_back(k, k);
    }
    // Once sorted by start, a span need be compared only with the last one kept: 2-5, 4-8 and 9-10
    // become 2-8 and 9-10. Spans that merely touch stay apart.
    std::sort(spans.begin(), spans.end());
    for (const auto& [a, b] : spans) {
        const int n = from.GetSize();
        if (n > 0 && a <= to[n - 1]) {
            to[n - 1] = std::max(to[n - 1], b);
        } else {
            from.Add(a);
            to.Add(b);
        }
    }
    return static_cast<ROWCOL>(from.GetSize());
}

ROWCOL CGXGridCore::GetSelectedRows(CRowColArray& from, CRowColArray& to, BOOL only, BOOL use_current) {
    return selected_lines(true, from, to, only, use_current);
}

ROWCOL CGXGridCore::GetSelectedCols(CRowColArray& from, CRowColArray& to, BOOL only, BOOL use_current) {
    return selected_lines(false, from, to, only, use_current);
}

namespace {
ROWCOL one_by_one(const CRowColArray& from, const CRowColArray& to, CRowColArray& out) {
    out.RemoveAll();
    for (int i = 0; i < from.GetSize(); ++i)
        for (ROWCOL k = from[i]; k <= to[i]; ++k) {
            out.Add(k);
            // Leaves before k steps past to[i], which could wrap if the span ended at the largest
            // ROWCOL.
            if (k == to[i]) break;
        }
    return static_cast<ROWCOL>(out.GetSize());
}
}  // namespace

ROWCOL CGXGridCore::GetSelectedRows(CRowColArray& rows, BOOL only, BOOL use_current) {
    CRowColArray from, to;
    selected_lines(true, from, to, only, use_current);
    // The spans are sorted and do not overlap, so each line comes out once, in rising order.
    return one_by_one(from, to, rows);
}

ROWCOL CGXGridCore::GetSelectedCols(CRowColArray& cols, BOOL only, BOOL use_current) {
    CRowColArray from, to;
    selected_lines(false, from, to, only, use_current);
    return one_by_one(from, to, cols);
}
