// The worksheet grid: the selection helpers and the unit's own verbs.
#include "worksheet/asgrid.h"

#include <cstring>

#include "core/rtc.h"
#include "textutil/ascii.h"
#include "worksheet/awsrecover.h"

// Ends a worksheet grid's life and works out what is selected in it. A deletion by the user comes
// in through exec, which sets a mark that release reads to decide whether unsaved work is kept.
// The selection helpers read the grid's range list and, apart from seltext, turn to the current
// cell when that list is empty.
casgrid::~casgrid() {
    // Forgotten first: its window goes without a notice to the grid.
    CWnd* find = finddialog();
    findwnd_ = nullptr;
    if (find) find->DestroyWindow();
    // The assistant is a member, so only its window is destroyed here; the object itself goes
    // after this body.
    if (formuladlg.m_hWnd) formuladlg.DestroyWindow();
}

// Guards nest: an inner one finds undo off and puts back off, and the outer one restores the first
// state. The grid must outlive the guard.
casgrid::undooff::undooff(casgrid* g) : g_(g), was_(g->GetParam()->IsEnableUndo()) {
    g_->GetParam()->EnableUndo(FALSE);
}
casgrid::undooff::~undooff() { g_->GetParam()->EnableUndo(was_); }

int casgrid::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb) return -1;
    if (!*verb) return 0;
    if (std::strcmp(verb, "delete") == 0) {
        crtc* entry = rtcfind(rtcaws, name());
        if (!entry) return -1;
        // Set only once the entry is found, so a failed delete leaves the sheet's unsaved work
        // eligible for recovery.
        userdeleted = 1;
        wsrecover::discard(this);
        // The entry frees this object: nothing of it is read afterwards.
        entry->destroy(static_cast<cvu::cv*>(this));
        return 0;
    }
    return cawsv::exec(result, verb, args);
}

int casgrid::getcwnd(CWnd** out) noexcept {
    if (!out) return -1;
    *out = this;
    return 0;
}

int casgrid::release() noexcept {
    if (!created_) return 0;
    // Ended by anything but the user (the application's end, an expired
    // session): unsaved work is kept for the next start.
    if (modified && !userdeleted) wsrecover::keep(this);
    // Comes after the recovery write, which needs the grid whole, and before the delete.
    if (m_hWnd) DestroyWindow();
    delete this;
    return 0;
}

bool casgrid::selranges(std::vector<CGXRange>& out, bool withheaders) {
    out.clear();
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    const ROWCOL first = withheaders ? 0 : 1;
    const CGXRangeList* list = GetParam()->GetRangeList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CGXRange* r = list->GetNext(pos);
        if (!r || !r->IsValid()) continue;
        ROWCOL t = r->top, b = r->bottom, l = r->left, rt = r->right;
        // In a grid of 100 rows, column 3 selected whole becomes rows 1 to 100 of column 3, or 0
        // to 100 with headers.
        if (r->IsCols() || r->IsTable()) t = first, b = rows;
        if (r->IsRows() || r->IsTable()) l = first, rt = cols;
        if (!withheaders) t = t < 1 ? 1 : t, l = l < 1 ? 1 : l;
        b = b > rows ? rows : b;
        rt = rt > cols ? cols : rt;
        // A range of row 0 alone, without headers, has become top 1, bottom 0 and is dropped.
        if (t > b || l > rt) continue;
        out.emplace_back(t, l, b, rt);
    }
    // A selection clipped away entirely answers false; the current cell does not stand in for it.
    if (!list->IsEmpty()) return !out.empty();
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return false;
    out.emplace_back(row, col);
    return true;
}

int casgrid::makeroom(int n, int m, ROWCOL* top, ROWCOL* left) {
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return -1;
    row = row < 1 ? 1 : row;
    col = col < 1 ? 1 : col;
    // Row 98 with n = 5 needs 98 + 5 - 1 = 102 rows. Signed 64-bit sums keep a zero or negative
    // size from wrapping into a huge count.
    const long long needcols = static_cast<long long>(col) + m - 1;
    const long long needrows = static_cast<long long>(row) + n - 1;
    if (needcols > static_cast<long long>(GetColCount())) SetColCount(static_cast<ROWCOL>(needcols));
    if (needrows > static_cast<long long>(GetRowCount())) SetRowCount(static_cast<ROWCOL>(needrows));
    if (top) *top = row;
    if (left) *left = col;
    return 0;
}

int casgrid::getselrange(CGXRange& out) {
    const CGXRangeList* list = GetParam()->GetRangeList();
    if (const CGXRange* r = list->GetHead()) {
        ROWCOL t = r->top, l = r->left, b = r->bottom, rt = r->right;
        if (r->IsCols() || r->IsTable()) t = 1, b = GetRowCount();
        if (r->IsRows() || r->IsTable()) l = 1, rt = GetColCount();
        out.SetCells(t, l, b, rt);
        return 0;
    }
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return -1;
    out.SetCells(row, col);
    return 0;
}

int casgrid::ismultiple() {
    if (GetParam()->GetRangeList()->GetCount() > 1) return 0;
    CGXRange r;
    if (getselrange(r) != 0) return -1;
    // Here 0 means yes: two cells side by side have width 2 and give 0, a single cell gives -1.
    return r.GetHeight() > 1 || r.GetWidth() > 1 ? 0 : -1;
}

CString casgrid::seltext() {
    CString all;
    const CGXRangeList* list = GetParam()->GetRangeList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CGXRange* r = list->GetNext(pos);
        CString one;
        // Skipped before the separator is added, so a range without text leaves no stray comma.
        if (!r || !RangeToText(*r, one)) continue;
        if (!all.IsEmpty()) all += ", ";
        all += one;
    }
    return all;
}

int casgrid::hascomma(const char* text) noexcept { return text && std::strchr(text, ',') ? 1 : 0; }

int casgrid::isdigits(const char* text) noexcept {
    // A sign, blank or decimal point counts as a non-digit: "12" gives 2, "1.5" gives 1.
    for (const char* p = text ? text : ""; *p; ++p)
        if (!tu::isdigit(static_cast<unsigned char>(*p))) return 1;
    return 2;
}
