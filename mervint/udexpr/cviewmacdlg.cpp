// cviewmacdlg: the window, its level pages and the grid's filling.
#include "udexpr/cviewmacdlg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "client/client_ids.h"
#include "expr/macexp.h"
#include "kits/condsplit.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Shows the levels of an expression in two views that replace each other: a tab page of text per
// level, and a grid in which a token spans the rows of what it expands to. The pages come from
// clearlevels and then addlevel, which has the tab control call back into activate to create them.
// The grid needs setcols first, then setlevelheads and filltokens, and alignlevels last, since
// that removes the columns the others number. Closing only hides the window, so pages and grid
// keep their contents.
static_assert(cviewmacdlg::IDD == IDD_VIEWMAC);

namespace {

constexpr char ksplitopts[] = "mode ex langev word 20000 bare 20000 from 20000 upto 20000 wosp 200000";

// The expression splitter of the viewer, on the heap (its tables are large).
std::unique_ptr<tcwords> newsplitter() {
    // Null when memory runs out, which the callers test: filltokens then leaves the grid alone and
    // aligncolumn answers -1.
    return std::unique_ptr<tcwords>(new (std::nothrow) tcwords(ksplitopts));
}

bool isoptoken(const char* t) { return *t && strallinset(t, cviewmacdlg::kopchars); }

std::string trimmed(const CString& s) {
    char buf[cviewmacdlg::kunfold];
    strncpyz(buf, s.GetString());
    strtrimlr(buf, buf, " \t");
    return buf;
}

}  // namespace

BEGIN_MESSAGE_MAP(cviewmacdlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cviewmacdlg::ktextview, &cviewmacdlg::ontextview)
    ON_BN_CLICKED(cviewmacdlg::ktableview, &cviewmacdlg::ontableview)
END_MESSAGE_MAP()

cviewmacdlg::cviewmacdlg(CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent),
      tabs("LEVEL", nullptr, nullptr, -1, 5, 5, 5, 5),
      tabcb_(this),
      resizer_(this) {
    tabs.setqualifier(&tabcb_);
}

cviewmacdlg::~cviewmacdlg() {
    for (cvdescopdlg*& p : pages_) {
        if (p && p->m_hWnd) p->DestroyWindow();
        delete p;
        p = nullptr;
    }
}

void cviewmacdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ktab, tabs);
}

BOOL cviewmacdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(AfxLoadIconRes(IDR_MAINFRAME), TRUE);
    resizer_.relayout();
    grid.SubclassDlgItem(kgrid, this);
    grid.Initialize();
    grid.EnableIntelliMouse();
    grid.GetParam()->EnableUndo(FALSE);
    // Comes last because it shows and hides both the tabs, attached by the base call, and the
    // grid, attached above.
    showtext();
    return TRUE;
}

void cviewmacdlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
}

// EndDialog would suit a modal run only; hiding lets the same window be shown again with its
// contents.
void cviewmacdlg::OnOK() { ShowWindow(SW_HIDE); }
void cviewmacdlg::OnCancel() { ShowWindow(SW_HIDE); }
void cviewmacdlg::ontextview() { showtext(); }
void cviewmacdlg::ontableview() { showtabular(); }

// ---- the tab callbacks ----

int cviewmacdlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs;
    return 0;
}

int cviewmacdlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    cvdescopdlg* p = dlg_->getpage(static_cast<int>(page));
    if (!p || !p->m_hWnd) return 0;
    // The rectangle arrives relative to the tab control, but the pages are children of the dialog,
    // so it is converted by way of the screen.
    CRect r(left, top, right, bottom);
    dlg_->tabs.ClientToScreen(&r);
    dlg_->ScreenToClient(&r);
    p->MoveWindow(&r);
    return 0;
}

int cviewmacdlg::ctabcb::show(int index, LPARAM page, const char*) {
    if (cvdescopdlg* p = dlg_->getpage(static_cast<int>(page)); p && p->m_hWnd) {
        p->ShowWindow(SW_SHOW);
        dlg_->tabs.SetCurSel(index);
    }
    return 0;
}

int cviewmacdlg::ctabcb::hide(int, LPARAM page, const char*) {
    if (cvdescopdlg* p = dlg_->getpage(static_cast<int>(page)); p && p->m_hWnd) p->ShowWindow(SW_HIDE);
    return 0;
}

int cviewmacdlg::ctabcb::activate(int index, LPARAM page, const char*) {
    int i = static_cast<int>(page);
    if (i < 0 || i >= kpages) return 0;
    // The page is created on the first call for its slot and then reused until clearlevels empties
    // the slot. If creation fails the slot stays null, which addlevel checks before it sets the
    // text.
    if (!dlg_->pages_[i]) {
        auto* p = new (std::nothrow) cvdescopdlg(kpagetemplate, dlg_);
        if (!p) return 0;
        if (!p->Create(kpagetemplate, dlg_)) {
            delete p;
            return 0;
        }
        dlg_->pages_[i] = p;
    }
    dlg_->tabs.fitpage(index);
    // Only the first page added is shown at once. Later ones wait to be selected, and in the table
    // view, where the tabs are hidden, none is shown.
    if (dlg_->tabs.getcount() == 1 && dlg_->tabs.IsWindowVisible()) {
        show(index, page, nullptr);
    } else {
        hide(index, page, nullptr);
    }
    return 0;
}

// ---- levels ----

void cviewmacdlg::clearlevels() {
    for (cvdescopdlg*& p : pages_) {
        if (p && p->m_hWnd) p->DestroyWindow();
        delete p;
        p = nullptr;
    }
    if (tabs.m_hWnd) tabs.DeleteAllItems();
}

void cviewmacdlg::addlevel(int index, const char* text) {
    if (index < 0 || index >= kpages || !text || !*text || !tabs.m_hWnd) return;
    char key[64];
    // The number is the page's slot in pages_ and counts from 0, while the label counts from 1:
    // slot 0 is "Level 1".
    std::snprintf(key, sizeof key, "|%d||Level %d", index, index + 1);
    if (tabs.additem(key) != 0) return;
    if (pages_[index]) pages_[index]->settext(text);
}

// ---- the grid ----

void cviewmacdlg::setlock(int lock) { grid.SetReadOnly(lock ? TRUE : FALSE); }

void cviewmacdlg::setcols(int n) {
    if (!grid.m_hWnd) return;
    // Dropping the rows first clears the earlier fill; filltokens adds rows again as it needs
    // them.
    grid.SetRowCount(0);
    grid.SetColCount(n > 0 ? static_cast<ROWCOL>(n) : 0);
}

void cviewmacdlg::setlevelheads() {
    char head[40];
    for (ROWCOL c = 1; c <= grid.GetColCount(); ++c) {
        // Two columns belong to a level, its tokens and their aligned copy: columns 1 and 2 give
        // "Level 1", 3 and 4 "Level 2". The last level has just one, so three levels use 5
        // columns.
        std::snprintf(head, sizeof head, "Level %d", static_cast<int>((c + 1) / 2));
        grid.SetValueRange(CGXRange(0, c), head);
    }
}

void cviewmacdlg::filltokens(const char* text, int column) {
    if (!text || column <= 0 || !grid.m_hWnd) return;
    std::unique_ptr<tcwords> words = newsplitter();
    if (!words) return;
    int n = words->split(text);
    for (int i = 0; i < n; ++i) {
        const char* w = words->word(i);
        if (!w || !*w) continue;
        // The row is the word's index plus one, so a skipped word leaves its row blank. Rows are
        // only added, and the longest column sets their number.
        if (grid.GetRowCount() < static_cast<ROWCOL>(i + 1)) grid.SetRowCount(static_cast<ROWCOL>(i + 1));
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
        // The first character of a word is a mark and is not shown. The mark "$" puts the rest in
        // quotes, so $abc appears as "abc" with its quotes.
        std::string value = w[0] == '$' ? "\"" + std::string(w + 1) + "\"" : std::string(w + 1);
#pragma GCC diagnostic pop
        grid.SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), static_cast<ROWCOL>(column)), value.c_str());
    }
}

// Aligns level column c into c+1 against the reference column ref.
int cviewmacdlg::aligncolumn(cmacexp* expander, int c, int ref, int rows) {
    std::unique_ptr<tcwords> words = newsplitter();
    std::unique_ptr<char[]> one(new (std::nothrow) char[kunfold]);
    if (!words || !one) return -1;
    const ROWCOL out = static_cast<ROWCOL>(c + 1);
    // i walks the tokens of column c and r the rows of the output column. They part as soon as a
    // token spans several rows, or an empty cell is skipped.
    int r = 1;
    for (int i = 1; i <= rows && r <= rows; ++i) {
        const std::string tok = trimmed(grid.GetValueRowCol(static_cast<ROWCOL>(i), static_cast<ROWCOL>(c)));
        if (tok.empty()) continue;
        if (isoptoken(tok.c_str())) {
            grid.SetValueRange(CGXRange(static_cast<ROWCOL>(r), out), tok.c_str());
            ++r;
            continue;
        }
        // Cleared first, so that an expansion that writes nothing reads as empty; such a token
        // takes no output row.
        one[0] = 0;
        expander->expand(one.get(), kunfold, tok.c_str(), 1);
        if (!one[0]) continue;
        const int n = words->split(one.get());
        // n cells of the reference column from row r; a merged cell is one.
        std::string joined;
        int row = r;
        for (int k = 0; k < n && row <= rows; ++k) {
            joined += grid.GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(ref)).GetString();
            CGXRange covered;
            if (grid.GetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(ref), covered))
                row = static_cast<int>(covered.bottom) + 1;
            else
                ++row;
        }
        // The joined cells have no blanks between them, so the expansion must lose its own before
        // the two are compared.
        strpackdrop(one.get(), " ");
        std::string stripped = joined;
        if (strieq(one.get(), stripped.c_str())) {
            // The height comes from this expansion and not from n, because a reference cell may
            // itself span rows. If "m" gives a+b and b ends as five tokens, n is 3 but m is 7, and
            // the cell covers 7 rows.
            expander->expand(one.get(), kunfold, tok.c_str(), -1);
            int m = words->split(one.get());
            if (m < 1) m = 1;
            // The span must not pass the last row: with 10 rows, r 8 and m 5 it ends at row 10.
            int last = r + m - 1 <= rows ? r + m - 1 : rows;
            if (last > r)
                grid.SetCoveredCellsRowCol(static_cast<ROWCOL>(r), out, static_cast<ROWCOL>(last), out);
            CGXStyle style;
            style.SetValue(tok.c_str());
            style.SetVerticalAlignment(DT_VCENTER);
            grid.SetStyleRange(CGXRange(static_cast<ROWCOL>(r), out), style);
            r += m;
        } else {
            // A token that does not match the reference keeps a single row, and the walk goes on
            // below it.
            grid.SetValueRange(CGXRange(static_cast<ROWCOL>(r), out), tok.c_str());
            ++r;
        }
    }
    return 0;
}

// Two blanks per parenthesis level beyond the first; the rows under a
// merged cell's first are cleared.
void cviewmacdlg::indentcolumn(int c, int rows) {
    const ROWCOL col = static_cast<ROWCOL>(c);
    int depth = 0;
    for (int row = 1; row <= rows; ++row) {
        std::string t = trimmed(grid.GetValueRowCol(static_cast<ROWCOL>(row), col));
        if (t == "(") ++depth;
        // The outermost parenthesis gets no indent, a nested one two blanks, the next four. The
        // depth falls only after a ")" is written, so it lines up with its "(".
        std::string shown = std::string(static_cast<std::size_t>(depth > 1 ? 2 * (depth - 1) : 0), ' ') + t;
        grid.SetValueRange(CGXRange(static_cast<ROWCOL>(row), col), shown.c_str());
        if (t == ")") --depth;
        CGXRange covered;
        if (grid.GetCoveredCellsRowCol(static_cast<ROWCOL>(row), col, covered) &&
            covered.bottom > static_cast<ROWCOL>(row)) {
            for (ROWCOL below = static_cast<ROWCOL>(row) + 1; below <= covered.bottom; ++below)
                grid.SetValueRange(CGXRange(below, col), "");
            // The loop's own increment then moves to the first row below the merged cell.
            row = static_cast<int>(covered.bottom);
        }
    }
    grid.ResizeColWidthsToFit(CGXRange(0, col, static_cast<ROWCOL>(rows), col));
}

void cviewmacdlg::alignlevels(cmacexp* expander) {
    if (!grid.m_hWnd) return;
    const int rows = static_cast<int>(grid.GetRowCount());
    const int cols = static_cast<int>(grid.GetColCount());
    BOOL locked = grid.LockUpdate(TRUE);
    if (expander) {
        // Runs from right to left because each level is measured against the aligned copy of the
        // next. With 5 columns, column 3 goes into 4 against 5, then column 1 into 2 against 4.
        for (int c = cols - 2; c >= 1; c -= 2) aligncolumn(expander, c, c + 2 == cols ? cols : c + 3, rows);
    }
    // Removes the unaligned columns, leaving 2, 4 and 5 of five. Going from the right keeps the
    // numbers of those still to be removed valid.
    for (int c = cols - 2; c >= 1; c -= 2) grid.RemoveCols(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c));
    for (ROWCOL c = 1; c <= grid.GetColCount(); ++c) indentcolumn(static_cast<int>(c), rows);
    grid.LockUpdate(locked);
    grid.Redraw();
}

// ---- header and views ----

void cviewmacdlg::setheader(const char* type, const char* name, const char* desc, const char* unit,
                            const char* expr) {
    strncpyz(name_, name);
    if (!m_hWnd) return;
    SetDlgItemText(ktype, type ? type : "");
    SetDlgItemText(kname, name ? name : "");
    SetDlgItemText(kdesc, desc ? desc : "");
    SetDlgItemText(kunit, unit ? unit : "");
    // An empty or null expression leaves the note as it was.
    if (expr && *expr) SetDlgItemText(knote, mxkits::hascond(expr) ? kcondnote : "");
}

void cviewmacdlg::showtext() {
    if (!m_hWnd) return;
    CheckDlgButton(ktextview, BST_CHECKED);
    CheckDlgButton(ktableview, BST_UNCHECKED);
    grid.ShowWindow(SW_HIDE);
    tabs.ShowWindow(SW_SHOW);
    if (tabs.getcount() > 0) tabs.selectitem(0);
}

void cviewmacdlg::showtabular() {
    if (!m_hWnd) return;
    CheckDlgButton(ktableview, BST_CHECKED);
    CheckDlgButton(ktextview, BST_UNCHECKED);
    grid.ShowWindow(SW_SHOW);
    // The pages are children of the dialog and not of the tab control, so hiding the tabs would
    // leave them on screen.
    for (cvdescopdlg* p : pages_)
        if (p && p->m_hWnd) p->ShowWindow(SW_HIDE);
    tabs.ShowWindow(SW_HIDE);
    grid.Redraw();
}

// Answers 2 for the table and 1 for the text view, also before the grid has a window. The style
// bit is the grid's own, so the answer holds while the whole dialog is hidden, when
// IsWindowVisible would be false.
int cviewmacdlg::viewmode() const { return grid.m_hWnd && (grid.GetStyle() & WS_VISIBLE) ? 2 : 1; }
