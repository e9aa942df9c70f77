// cexg: the count and the limit, bulk ticks (header click, Shift-click,
// drag), selection to text and back, the range checks and the counts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "query/qgrid/cexg.h"
#include "query/qgrid/cgxchk.h"
#include "query/qdesc.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The parts of text split at a delimiter set, at most max (the last takes
// the rest).
struct splitter {
    // The entries of table point into space, so the parts live only as long as this object. A
    // plain copy would still point into the original's space.
    std::vector<char*> table;
    std::vector<char> space;
    int n = 0;
    splitter(const char* text, const char* delims, int max) : table(static_cast<std::size_t>(max)) {
        // Room for the whole text plus one terminator for each of up to max parts, with a few
        // bytes over.
        space.resize(std::strlen(text) + static_cast<std::size_t>(max) + 8);
        int used = 0;
        splitpd(table.data(), &n, max, space.data(), &used, static_cast<int>(space.size()), text, delims);
    }
};

const char* kmaxmsg = "Indicator selections attained max limit!";

// Trimming can't lengthen a text, so the length plus one for the terminator is enough, even for an
// empty cell.
std::string trimmed(const CString& v) {
    std::vector<char> out(static_cast<std::size_t>(v.GetLength()) + 1);
    strtrimlr(out.data(), v.GetString(), " \t\r\n");
    return out.data();
}

}  // namespace

// ---- count and limit -------------------------------------------------------------------

int cexg::updatecount(int change, int row, int col, int msg) {
    // A change other than 1 or 0 leaves the count as it is and just rewrites the header text. The
    // count is a running one, so each caller must report a tick or untick once, and only after the
    // cell has really changed.
    if (change == 1)
        ++selected_;
    else if (change == 0)
        --selected_;
    // Unticks reported for cells that were never counted can't push the count below zero.
    if (selected_ < 0) selected_ = 0;
    // The count is shown in the header of column 1. With header "Name", 3 ticks and a limit of 10
    // it reads "Name (3 / 10)", with a limit below 1 "Name (3)", and with no ticks plain "Name".
    if (kindcode() && ncols_ > 0) {
        char text[ktablesize + 64];
        if (selected_ < 1) {
            strncpyz(text, elems_[0].header());
        } else {
            char lim[24] = "";
            if (limit_ >= 1) std::snprintf(lim, sizeof lim, " / %d", limit_);
            std::snprintf(text, sizeof text, "%s (%d%s)", elems_[0].header(), selected_, lim);
        }
        if (GetColCount() >= 1) setcell(0, 1, text);
    }
    // Row and col name the cell just ticked; passing 0 for either skips the limit test. With a
    // limit of 10 the eleventh tick first raises the count to 11, then this branch unticks the
    // cell and brings the count back to 10.
    if (row && col && selected_ > limit_ && ischecked(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col))) {
        if (owner_ && owner_->m_hWnd) {
            owner_->Invalidate();
            owner_->UpdateWindow();
        }
        if (msg) AfxMessageBox(kmaxmsg, MB_OK | MB_ICONERROR);
        setcell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), "0");
        // The nested call takes the refused tick off again and corrects the header. Its zero row
        // and col keep it out of this branch, so it goes no deeper. The -1 tells bulk callers to
        // stop ticking.
        updatecount(0, 0, 0, 1);
        return -1;
    }
    return 0;
}

// ---- bulk ticks ------------------------------------------------------------------------

int cexg::togglecolumn(int col, int first) {
    const ROWCOL c = static_cast<ROWCOL>(col);
    const ROWCOL rows = GetRowCount();
    if (c > GetColCount()) return 0;
    // Drawing is held back during the loop. The earlier lock state is kept and put back, so a
    // caller that already holds the lock doesn't lose it.
    const BOOL lock = LockUpdate(TRUE);
    bool any = false;
    for (ROWCOL r = static_cast<ROWCOL>(first); r <= rows && !any; ++r) any = ischecked(r, c) != 0;
    for (ROWCOL r = static_cast<ROWCOL>(first); r <= rows; ++r) {
        if (any) {
            // The count follows only when the write succeeds, so a cell that refuses the value
            // doesn't distort it. Unticking can't exceed the limit, hence no row and col.
            if (ischecked(r, c) && SetValueRange(CGXRange(r, c), "0")) updatecount(0, 0, 0, 1);
        } else if (!ischecked(r, c) && SetValueRange(CGXRange(r, c), "1")) {
            // At the limit updatecount has already unticked this cell, and going on would show the
            // message again for each further row. With a limit of 3 and nothing ticked yet, rows 1
            // to 3 stay ticked, row 4 is undone and row 5 is not touched.
            if (updatecount(1, static_cast<int>(r), col, 1) == -1) break;
        }
    }
    LockUpdate(lock);
    Redraw();
    return 0;
}

// In kind 1 the header of column 1, which carries the count, toggles the ticks in column 2. In
// kind 2 each of columns 3 to 20 toggles itself from row 2 on, so row 1 keeps its state.
int cexg::onheaderclick(ROWCOL row, ROWCOL col, UINT) {
    if (row != 0) return 0;
    const int k = kindcode();
    if (k == 1 && col == 1) togglecolumn(2, 1);
    if (k == 2 && col >= 3 && col <= 20) togglecolumn(static_cast<int>(col), 2);
    return 0;
}

// The toggle runs before the kit's own click handling, whose result is the answer.
BOOL cexg::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    onheaderclick(row, col, flags);
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

// Writes value into col for the rows between a and b, given in either order and clipped to the
// existing rows. Filling runs from the top down even when the range was drawn upwards, so at the
// limit it is the lower rows that stay unticked.
int cexg::fillcheck(int a, int b, int col, const CString& value) {
    if (a > b) std::swap(a, b);
    const ROWCOL c = static_cast<ROWCOL>(col);
    const bool on = value == "1";
    const BOOL lock = LockUpdate(TRUE);
    for (int r = a < 1 ? 1 : a; r <= b && r <= static_cast<int>(GetRowCount()); ++r) {
        const ROWCOL rr = static_cast<ROWCOL>(r);
        // Read before the write, since the count may move only on a real change of state: off to
        // on adds one, on to off takes one away. A value other than "1" counts as off.
        const bool was = ischecked(rr, c) != 0;
        // Cells that already hold the value are passed over, so the row where the range began is
        // not counted twice.
        if (GetValueRowCol(rr, c) == value) continue;
        if (!SetValueRange(CGXRange(rr, c), value)) continue;
        if (!was && on) {
            if (updatecount(1, r, col, 1) == -1) break;
        } else if (was && !on) {
            updatecount(0, r, col, 1);
        }
    }
    LockUpdate(lock);
    Redraw();
    return 0;
}

// Remembers the last clicked cell as the anchor. A Shift-click copies the anchor's present value
// to the rows from the anchor to the clicked one, in the anchor's column. Then the clicked cell
// becomes the new anchor, so further Shift-clicks continue from there.
int cexg::onchkclick(int row, int col) {
    int first, last, firstrow;
    if (row < 1 || !checkcols(&first, &last, &firstrow)) return 0;
    // GetKeyState is negative while the key is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0 || (chk_ && chk_->shiftheld());
    // An anchor row of 0 or less means no usable anchor. The anchor column is tested again because
    // it must lie within the check columns as they are now.
    if (shift && col >= first && col <= last && anchorrow_ > 0 && anchorcol_ >= first && anchorcol_ <= last)
        fillcheck(anchorrow_, row, anchorcol_,
                  GetValueRowCol(static_cast<ROWCOL>(anchorrow_), static_cast<ROWCOL>(anchorcol_)));
    anchorrow_ = row;
    anchorcol_ = col;
    return 0;
}

int cexg::ondragcheck(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col, UINT flags,
                      WORD hit_state) {
    int first, last, firstrow;
    // Nothing happens until the button is released at the end of the drag; the intermediate calls
    // are ignored.
    if (!(hit_state & GX_HITEND) || hit_row == GX_INVALID || hit_row < 1 || hit_row > GetRowCount()) return 0;
    // With Shift held the range belongs to onchkclick, so it isn't filled here as well.
    if (!checkcols(&first, &last, &firstrow) || (flags & MK_SHIFT)) return 0;
    const int hc = static_cast<int>(hit_col), dc = static_cast<int>(drag_col);
    if (hit_col == GX_INVALID || hc < first || hc > last || dc < first || dc > last) return 0;
    const int from = drag_row < 1 ? 1 : static_cast<int>(drag_row);
    const std::string v = trimmed(GetValueRowCol(hit_row, hit_col));
    // The start cell's value spreads over the dragged rows in the start column, even if the
    // pointer ended in another check column. Rows past the end are clipped by fillcheck.
    return fillcheck(static_cast<int>(hit_row), from, hc, CString(v.c_str()));
}

BOOL cexg::OnLButtonHitRowCol(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col, CPoint pt,
                              UINT flags, WORD hit_state) {
    ondragcheck(hit_row, hit_col, drag_row, drag_col, flags, hit_state);
    return CGXGridWnd::OnLButtonHitRowCol(hit_row, hit_col, drag_row, drag_col, pt, flags, hit_state);
}

// ---- selection to text and back -----------------------------------------------------------

int cexg::getsel(CString& out, const char* rowsep, const char* colsep, int trim) {
    if (!m_hWnd) return 0;
    // A nonzero answer from the hook ends the call with that code and leaves out unchanged.
    if (const int rc = beforegetsel()) return rc;
    if (!rowsep) rowsep = "";
    if (!colsep) colsep = "";
    ROWCOL cr, cc;
    if (GetCurrentCell(&cr, &cc)) SetCurrentCell(cr, cc);
    const int k = kindcode();
    std::string acc, rt;
    CString t;
    const ROWCOL rows = GetRowCount();
    // Elements count from 0 and grid columns from 1. A column that doesn't exist or isn't part of
    // the command gives an empty text, so the fields after it keep their position.
    auto value = [&](int i, ROWCOL r) -> std::string {
        if (i >= ncols_ || !elems_[i].incommand()) return std::string();
        return GetValueRowCol(r, static_cast<ROWCOL>(i + 1)).GetString();
    };
    for (ROWCOL r = 1; r <= rows && k; ++r) {
        if (skipsel(static_cast<int>(r))) continue;
        rt.clear();
        if (k == 1) {
            for (int i = 0; i < ncols_; ++i) {
                if (!elems_[i].incommand()) continue;
                if (!rt.empty()) rt += colsep;
                // A text supplied by celltext takes precedence; otherwise the cell's stored value
                // is used.
                if (celltext(t, static_cast<int>(r), i + 1) > 0)
                    rt += t.GetString();
                else
                    rt += GetValueRowCol(r, static_cast<ROWCOL>(i + 1)).GetString();
            }
        } else {
            char extra[200] = "";
            // If rowextra fails, whatever it left in the buffer is dropped and the field stays
            // empty.
            if (rowextra(extra, sizeof extra, static_cast<int>(r)) != 0) extra[0] = 0;
            extra[sizeof extra - 1] = 0;
            // Five fields with all four separators, even around empty ones: with "|" and only the
            // first filled, "A||||".
            rt = value(1, r) + colsep + extra + colsep + value(20, r) + colsep + value(21, r) + colsep +
                 value(22, r);
        }
        // Only leading white space goes. For a row of nothing but white space the search finds no
        // position, the whole text is erased and the row is skipped below.
        if (trim) rt.erase(0, rt.find_first_not_of(" \t\r\n"));
        if (rt.empty()) continue;
        if (!acc.empty()) acc += rowsep;
        acc += rt;
    }
    aftergetsel();
    out = acc.c_str();
    return 0;
}

// When getsel stops early, text is still empty, so buf receives an empty string and the code is
// passed on. A text longer than size leaves buf unwritten.
int cexg::getselbuf(char* buf, int size, const char* rowsep, const char* colsep, int trim) {
    CString text;
    const int rc = getsel(text, rowsep, colsep, trim);
    if (!buf || size <= 0 || text.GetLength() > size) return -1;
    strncpyz(buf, text.GetString(), size);
    return rc;
}

int cexg::setselstr(const CString& text, const char* rowsep, const char* colsep, int flag) {
    return setsel(text.GetString(), rowsep, colsep, flag);
}

int cexg::setsel(const char* text, const char* rowsep, const char* colsep, int flag) {
    if (!m_hWnd) return 0;
    const BOOL lock = LockUpdate(TRUE);
    // Both ways out restore the update lock taken above.
    if (const int rc = beforesetsel()) {
        LockUpdate(lock);
        return rc;
    }
    // A null or empty text leaves the present selection alone; the old ticks are cleared only when
    // there is something to apply.
    if (text && *text && GetRowCount() > 0) {
        clearfrom(1);
        // Separators that are null or empty fall back to "@" between rows and "|" between fields.
        splitter rowsplit(text, rowsep && *rowsep ? rowsep : "@", 400);
        for (int k = 0; k < rowsplit.n; ++k) {
            char rowtext[4000];
            // The second split needs the row as a text of its own; the bounded copy cuts it to the
            // buffer.
            strncpyz(rowtext, rowsplit.table[static_cast<std::size_t>(k)]);
            if (!rowtext[0]) continue;
            splitter f(rowtext, colsep && *colsep ? colsep : "|", kmaxfields);
            for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
                // Zero means the row matches. As matchrow stands first in the test it is called
                // for every kind, while the cell writes below are for kind 1 only. The loop
                // doesn't stop at a match, so several rows can take the same text.
                if (matchrow(f.n, f.table.data(), static_cast<int>(r), flag) != 0 || kindcode() != 1)
                    continue;
                int field = 0;
                // Fields go in order to the command columns alone. If columns 1 and 3 are command
                // columns, the second field lands in column 3. Surplus fields are dropped, and
                // columns without a field keep their value.
                for (int i = 0; i < ncols_ && field < f.n; ++i) {
                    if (!elems_[i].incommand()) continue;
                    SetValueRange(CGXRange(r, static_cast<ROWCOL>(i + 1)),
                                  f.table[static_cast<std::size_t>(field)]);
                    ++field;
                }
            }
        }
    }
    aftersetsel();
    LockUpdate(lock);
    Redraw();
    if (qdesc::on) qdesc::append(" for the selected indicators");
    return 0;
}

// ---- range checks -----------------------------------------------------------------------

int cexg::checkranges(int a, int b, int c, int d, int first, int last, int* badrow, int msg) {
    if (first == -1) first = 1;
    if (last == -1) last = static_cast<int>(GetRowCount());
    rangestate_ = 0;
    int rc = 0;
    auto cellof = [this](int r, int col) {
        return trimmed(GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(col)));
    };
    for (int row = first < 1 ? 1 : first; row <= last && row <= static_cast<int>(GetRowCount()); ++row) {
        if (GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(a)) != "1") continue;
        const std::string from = cellof(row, c), to = cellof(row, d);
        const std::string name = GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(b)).GetString();
        const double fv = std::atof(from.c_str()), tv = std::atof(to.c_str());
        if (!from.empty() && !to.empty()) {
            // Equal values pass, so From 5 and To 5 is a valid range. A reversed range ends the
            // check at once, with or without a message.
            if (tv < fv) {
                const std::string text =
                    "Expression '" + name + "' Range From value is greater than Range To value.";
                if (msg) AfxMessageBox(text.c_str(), MB_OK);
                if (badrow) *badrow = row;
                return -1;
            }
            // Once a ticked row has both values, the state stays 3 for the rest of the run.
            rangestate_ = 3;
        } else if (!from.empty() && rangestate_ != 3) {
            rangestate_ = 1;
        } else if (!to.empty() && rangestate_ != 3) {
            rangestate_ = 2;
        }
        // Reached with messages off after a row has broken its limits. Later rows then only have
        // From compared with To, so badrow keeps the first such row unless a reversed range
        // replaces it.
        if (rc == -1) continue;
        char limits[64];
        if (rowlimits(limits, sizeof limits, row) < 0) continue;
        splitter lp(limits, "|", 4);
        // The limits must read as minimum, maximum and a number flag. Anything other than three
        // parts leaves the row without a limit check.
        if (lp.n != 3) continue;
        const std::string mn = lp.table[0], mx = lp.table[1];
        const int isfloat = std::atoi(lp.table[2]);
        char text[4200] = "";
        auto check = [&](double v, const char* which) {
            // The first failure keeps its text, so a row reports one problem, From before To. With
            // limits "0|100|0", 2.5 fails as not an integer and 150 fails the maximum, while 0 and
            // 100 themselves pass. An empty minimum or maximum sets no bound.
            if (text[0]) return;
            if (isfloat == 0 && v != std::floor(v))
                std::snprintf(text, sizeof text, "'%s' Range %s has to be an integer value.", name.c_str(),
                              which);
            else if (!mn.empty() && std::atof(mn.c_str()) > v)
                std::snprintf(text, sizeof text, "'%s' Range %s Value fails to meet minimum criteria: %s",
                              name.c_str(), which, mn.c_str());
            else if (!mx.empty() && std::atof(mx.c_str()) < v)
                std::snprintf(text, sizeof text, "'%s' Range %s Value fails to meet maximum criteria: %s",
                              name.c_str(), which, mx.c_str());
        };
        if (rangestate_ == 1 || rangestate_ == 3) check(fv, "From");
        if (rangestate_ == 2 || rangestate_ == 3) check(tv, "To");
        if (!text[0]) continue;
        if (badrow) *badrow = row;
        rc = -1;
        if (msg) {
            AfxMessageBox(text, MB_OK);
            return -1;
        }
    }
    return rc;
}

// ---- counts --------------------------------------------------------------------------------

int cexg::hasusersel() {
    const int k = kindcode();
    const int markcol = k == 1 ? 3 : k == 2 ? 2 : 0;
    if (!markcol) return 0;
    for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
        if (!usermark(static_cast<int>(r), markcol)) continue;
        for (int i = 0; i < ncols_; ++i)
            if (elems_[i].coltype() == cexge::check && ischecked(r, static_cast<ROWCOL>(i + 1))) return 1;
    }
    return 0;
}

// Counts rows, not ticks: the inner loop stops at a row's first tick, so a row with three ticks
// adds one. It reads the cells afresh and doesn't use the running count.
int cexg::countchecked() {
    int n = 0;
    for (ROWCOL r = 1; r <= GetRowCount(); ++r)
        for (int i = 0; i < ncols_; ++i)
            if (elems_[i].coltype() == cexge::check && ischecked(r, static_cast<ROWCOL>(i + 1))) {
                ++n;
                break;
            }
    return n;
}

int cexg::countfirstchk() {
    // Grid columns start at 1 here, so 0 can stand for no check column found.
    int col = 0;
    for (int i = 0; i < ncols_ && !col; ++i)
        if (elems_[i].coltype() == cexge::check) col = i + 1;
    if (!col) return 0;
    int n = 0;
    // Adds up the answers of ischecked, which gives a count as long as it answers 0 or 1.
    for (ROWCOL r = 1; r <= GetRowCount(); ++r) n += ischecked(r, static_cast<ROWCOL>(col));
    return n;
}
