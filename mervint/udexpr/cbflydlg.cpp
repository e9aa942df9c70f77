// cbflydlg: the page, its states and views, the links and the grid's
// layout from the illustration rows.
#include "udexpr/cbflydlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "client/client_ids.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/screen.h"
#include "textutil/dlog.h"
#include "textutil/natnum.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "udexpr/ceedlg.h"

// Draws one level of an expression as a two-sided tree in a grid and switches between that grid
// and a plain text view. settexts keeps the three texts; loadlinks turns the link text into a
// store by name, and the timer later runs layout, which sizes the grid from the first row and then
// fills it row by row. Marks are looked up in that store while a row is laid out, so loadlinks has
// to come before layout. Mouse moves and clicks pass from the nested grid to ismark and clickmark,
// which work from the cell values and the number carried in a mark's style.
static_assert(cbflydlg::IDD == IDD_BFLYDLG);

BEGIN_MESSAGE_MAP(cbflydlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(cbflydlg::killustration, &cbflydlg::onillustration)
    ON_BN_CLICKED(cbflydlg::kexpression, &cbflydlg::onexpression)
END_MESSAGE_MAP()

namespace {

constexpr char kblanks[] = " \t";
constexpr int kfield = 2000;  // a field copied out of a row: 1999 characters

// Column 3 takes the first colour and the seven repeat, so column 10 looks like column 3. j must
// be at least 3, or the index turns negative.
COLORREF levelcolour(int j) { return cbflydlg::klevelcolours[(j - 3) % 7]; }

// The header letter of left level column 3 + k: "A" plus k, then "AA" on.
void levelletter(char (&buf)[8], int k) {
    // k = 27 gives 27 / 26 - 1 = 0 and 27 % 26 = 1, hence "AB". With both levels at their limit of
    // 100, k reaches 200, which is "GS", so two letters are enough.
    if (k < 26) {
        buf[0] = static_cast<char>('A' + k);
        buf[1] = 0;
    } else {
        buf[0] = static_cast<char>('A' + k / 26 - 1);
        buf[1] = static_cast<char>('A' + k % 26);
        buf[2] = 0;
    }
}

// A text of the numeric characters only (and not empty).
bool isnumeric(const char* text) { return *text && strallinset(text, cbflydlg::knumeric); }

}  // namespace

// The fields of one row: a list whose first character is its separator.
// At most 20 are read; the twentieth keeps the rest of the row.
struct cbflydlg::rowfields {
    // The fields point into the row's own text and carry no terminator, so each is used with its
    // length and only while that text stands.
    const char* at[krowfields] = {};
    int len[krowfields] = {};
    int n = 0;
    rowfields(const char* p, const char* end) {
        if (p >= end) return;
        // "|D|2|1|Sales|R|12.5" gives six fields, with "D" at 0 and "12.5" at 5. A separator at
        // the very end adds one empty field.
        const char sep = *p++;
        for (;;) {
            const char* stop =
                n == krowfields - 1 ? end : static_cast<const char*>(std::memchr(p, sep, end - p));
            if (!stop) stop = end;
            at[n] = p;
            len[n] = static_cast<int>(stop - p);
            ++n;
            if (stop == end) break;
            p = stop + 1;
        }
    }
    // Field i as a terminated text (cut to 1999 characters).
    void copy(int i, char (&buf)[kfield]) const {
        const int m = len[i] < kfield - 1 ? len[i] : kfield - 1;
        std::memcpy(buf, at[i], static_cast<std::size_t>(m));
        buf[m] = 0;
    }
    int number(int i) const { return mtol(at[i], len[i]); }
    bool is(int i, const char* text) const {
        return len[i] == static_cast<int>(std::strlen(text)) && std::memcmp(at[i], text, len[i]) == 0;
    }
};

cbflydlg::cbflydlg(ceedlg* explorer, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), grid(this), explorer_(explorer), resizer_(this) {
    // The mark cursor, resource 317, is the system's pointing hand.
    mx::register_cursor(khandcursor, mx::cursor_shape(LoadCursor(nullptr, IDC_HAND)));
}

cbflydlg::~cbflydlg() = default;

cbflydlg::cbflygrid::~cbflygrid() = default;

// The three "done once" flags are not reset here, so a text replaced after its step has run is not
// taken up. A text that was still empty left its flag at 0 and can be supplied later.
void cbflydlg::settexts(const char* rows, const char* text, const char* links) {
    strncpyz(rows_, rows);
    strncpyz(expr_, text);
    strncpyz(links_, links);
}

BOOL cbflydlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    resizer_.setanchor(kgroup, "L *0 +1 R *1000 -1");
    resizer_.setanchor(killustration, "L *0 +5 R *500 -5");
    resizer_.setanchor(kexpression, "L *500 +5 R *1000 -5");
    // The grid is bound to the template's control first, since Initialize and the settings after
    // it work on that window.
    grid.SubclassDlgItem(kgrid, this);
    grid.Initialize();
    grid.EnableIntelliMouse();
    grid.GetParam()->EnableUndo(FALSE);
    if (CGXProperties* props = grid.GetProperties()) props->SetGridLineColor(RGB(230, 230, 230));
    grid.SetRowCount(0);
    grid.SetColCount(0);
    showillustration();
    return TRUE;
}

void cbflydlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
}

// Enter and Escape never close the page.
void cbflydlg::OnOK() {}
void cbflydlg::OnCancel() {}

void cbflydlg::onillustration() { showillustration(); }
void cbflydlg::onexpression() { showexpression(); }

// Buttons and windows are set together here and in showexpression, so the checked button matches
// the view even when the call does not come from a click.
void cbflydlg::showillustration() {
    CheckDlgButton(killustration, BST_CHECKED);
    CheckDlgButton(kexpression, BST_UNCHECKED);
    grid.ShowWindow(SW_SHOW);
    GetDlgItem(ktext)->ShowWindow(SW_HIDE);
}

void cbflydlg::showexpression() {
    CheckDlgButton(killustration, BST_UNCHECKED);
    CheckDlgButton(kexpression, BST_CHECKED);
    grid.ShowWindow(SW_HIDE);
    GetDlgItem(ktext)->ShowWindow(SW_SHOW);
}

// IsWindowVisible also looks at the parents, so a page that is itself hidden answers 2 whichever
// view was chosen.
int cbflydlg::viewmode() const { return grid.m_hWnd && grid.IsWindowVisible() ? 1 : 2; }

void cbflydlg::setstate(int failed, const char* text) {
    const int shown = failed ? SW_HIDE : SW_SHOW;
    grid.ShowWindow(shown);
    for (int id : {ktext, killustration, kexpression, kgroup}) GetDlgItem(id)->ShowWindow(shown);
    auto* error = static_cast<CRichEditCtrl*>(GetDlgItem(kerror));
    error->ShowWindow(failed ? SW_SHOW : SW_HIDE);
    // The loop above has shown the text box along with the grid; choosing the illustration hides
    // it again.
    if (!failed) {
        showillustration();
        return;
    }
    if (text && *text) {
        error->SetBackgroundColor(FALSE, kerrorcolour);
        std::string shownerr = std::string("ERROR:\n") + text;
        error->SetWindowText(shownerr.c_str());
    }
}

void cbflydlg::loadlinks() {
    if (linksloaded_ || !*links_) return;
    // Set before the allocation, so a failure there is not tried again.
    linksloaded_ = 1;
    // The words at the leading separator; their space is the text's size.
    char* table[klinkwords];
    // Room for the longest link text plus a terminator for each of the 2000 words.
    auto space = std::unique_ptr<char[]>(new (std::nothrow) char[ktextsize + klinkwords]);
    if (!space) return;
    int count = 0, used = 0;
    splitld(table, &count, klinkwords, space.get(), &used, ktextsize + klinkwords, links_, 1);
    if (count > klinkwords) count = klinkwords;
    char value[2 * kfield + 2];
    // "|Sales|120|A" stores "Sales" as "120|A". One or two words left over at the end form no
    // triple and are dropped.
    for (int i = 0; i + 2 < count; i += 3) {
        std::snprintf(value, sizeof value, "%.1999s|%.1999s", table[i + 1], table[i + 2]);
        store_.putst(table[i], value);
    }
}

int cbflydlg::getlink(const char* name, char* buf, int size) { return store_.getst(name, buf, size); }

// A repeated call only restarts the timer, and layout returns at once when the grid is already
// done.
void cbflydlg::starttimer() { SetTimer(ktimer, ktimerms, nullptr); }

void cbflydlg::showtext() {
    if (textshown_ || !*expr_) return;
    textshown_ = 1;
    SetDlgItemText(ktext, expr_);
}

void cbflydlg::OnTimer(UINT_PTR id) {
    if (id != ktimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Stopped before layout runs: its message box has a message loop of its own, and a further
    // tick there would start a second layout while gridloaded_ is still 0.
    KillTimer(ktimer);
    layout();
}

// ---- the grid's layout ----

int cbflydlg::layout() {
    if (gridloaded_ || !*rows_) return -1;
    CWaitCursor wait;
    const BOOL locked = grid.LockUpdate(TRUE);
    grid.SetRowCount(0, GX_INVALIDATE);
    grid.SetColCount(0, GX_INVALIDATE);
    // Rows: the text at its leading separator.
    const char sep = rows_[0];
    const char* const end = rows_ + std::strlen(rows_);
    int rows = 0;
    // Counts the separators after the leading one; the last row has none behind it and is added
    // below. "#a#b" finds one separator and ends with 2 rows.
    for (const char* p = rows_ + 1;; ++rows) {
        p = static_cast<const char*>(std::memchr(p, sep, end - p));
        if (!p) break;
        ++p;
    }
    ++rows;
    if (rows > kmaxrows) {
        char msg[300];
        std::snprintf(msg, sizeof msg, ktoomany, rows, kmaxrows, kmaxrows);
        AfxMessageBox(msg, MB_OK);
        rows = kmaxrows;
    }
    // Set before the levels are checked, so a refused text is not parsed again on the next tick.
    gridloaded_ = 1;
    const char* p = rows_ + 1;
    const char* stop = static_cast<const char*>(std::memchr(p, sep, end - p));
    if (!stop) stop = end;
    const rowfields first(p, stop);
    // A first row without exactly six fields yields -1 and is refused by the range check below.
    const int left = first.n == 6 ? first.number(1) : -1;
    const int right = first.n == 6 ? first.number(2) : -1;
    if (left < 0 || right < 0 || left > kmaxlevel || right > kmaxlevel) {
        ::dlog("cbflydlg::layout(): the first row's levels %d and %d are not 0 to %d; nothing laid out", left,
               right, kmaxlevel);
        grid.LockUpdate(locked);
        grid.Redraw();
        return -1;
    }
    // The grid gets its full size before a cell is written, so the row and column numbers used
    // below exist.
    grid.SetRowCount(static_cast<ROWCOL>(rows), GX_INVALIDATE);
    setupcolumns(left, right);
    std::vector<std::pair<ROWCOL, int>> names;
    names.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        stop = static_cast<const char*>(std::memchr(p, sep, end - p));
        if (!stop) stop = end;
        const rowfields f(p, stop);
        if (f.n == 6) {
            const int namecol = layoutrow(static_cast<ROWCOL>(r + 1), f);
            if (namecol > 0) names.emplace_back(static_cast<ROWCOL>(r + 1), namecol);
        }
        // Past the end p stays at end, which gives a row without fields that is left blank.
        p = stop < end ? stop + 1 : end;
    }
    // fitnames works from the widths this call sets, so the two must stay in this order.
    grid.ResizeColWidthsToFit(CGXRange().SetTable(), TRUE, GX_INVALIDATE);
    fitnames(names);
    grid.LockUpdate(locked);
    grid.Redraw();
    return 0;
}

// Columns 1 and 2 hold the marks, then come the left levels, the centre and the mirrored right
// side. Levels 2 and 1 give 2 * 3 + 5 = 11 columns with the centre at 7; the left side is 3 to 6
// and the right side 8 to 11.
void cbflydlg::setupcolumns(int left, int right) {
    levelsl_ = left;
    levelsr_ = right;
    const int cols = 2 * (left + right) + 5;
    const int centre = left + right + 4;
    grid.SetColCount(static_cast<ROWCOL>(cols), GX_INVALIDATE);
    // An explicit empty header leaves the mark columns and the centre without a letter.
    for (int c : {1, 2, centre})
        grid.SetValueRange(CGXRange(0, static_cast<ROWCOL>(c)), "", gxOverride, 0, GX_INVALIDATE);
    char letter[8];
    for (int j = 3; j < centre; ++j) {
        levelletter(letter, j - 3);
        CGXStyle s;
        s.SetValue(letter).SetTextColor(levelcolour(j));
        grid.SetStyleRange(CGXRange(0, static_cast<ROWCOL>(j)), s, gxOverride, 0, GX_INVALIDATE);
        // The mirror of column j is cols + 3 - j: with 11 columns, 3 pairs with 11 and 6 with 8,
        // and both get the same letter and colour.
        grid.SetStyleRange(CGXRange(0, static_cast<ROWCOL>(cols + 3 - j)), s, gxOverride, 0, GX_INVALIDATE);
    }
}

int cbflydlg::layoutrow(ROWCOL row, const rowfields& f) {
    const int l = f.number(1), r = f.number(2);
    // Levels beyond the first row's would reach past the grid.
    if (l < 0 || r < 0 || l > levelsl_ || r > levelsr_) return -1;
    const int cols = 2 * (levelsl_ + levelsr_) + 5;
    const int centre = levelsl_ + levelsr_ + 4;
    // l is at most levelsl_, so the name starts no later than centre - 1.
    const int namecol = l + 3;
    const COLORREF valuecolour = levelcolour(cols + 2 - centre);  // the mirror of column F-1
    auto put = [&](int col, const CGXStyle& s) {
        grid.SetStyleRange(CGXRange(row, static_cast<ROWCOL>(col)), s, gxOverride, 0, GX_INVALIDATE);
    };
    // The level columns: dots on the left, on the right beyond the value's
    // reach, every one in its level's colour.
    for (int j = 3; j < centre; ++j) {
        if (j == namecol) continue;
        CGXStyle s;
        s.SetValue(kdots).SetHorizontalAlignment(DT_LEFT).SetTextColor(levelcolour(j));
        put(j, s);
    }
    for (int j = centre + 1; j <= cols; ++j) {
        CGXStyle s;
        s.SetTextColor(levelcolour(cols + 3 - j));
        if (j >= centre + r + 1 && j != centre + 1) s.SetValue(kdots).SetHorizontalAlignment(DT_RIGHT);
        if (j != centre + 1) put(j, s);
    }
    if (f.is(0, "D")) {
        CGXStyle s;
        s.SetValue(":").SetHorizontalAlignment(DT_CENTER);
        put(centre, s);
    }
    char name[kfield], shown[kfield + 8];
    f.copy(3, name);
    // 1999 characters, 8 blanks and the terminator fill shown exactly. clickmark trims the blanks
    // before it uses the name.
    std::snprintf(shown, sizeof shown, "%s        ", name);
    {
        CGXStyle s;
        s.SetValue(shown).SetHorizontalAlignment(DT_LEFT).SetTextColor(levelcolour(namecol));
        put(namecol, s);
        // The name spreads over the rest of the left side, hiding the dots written there. A name
        // already in the last left column has nothing to merge with.
        if (centre - 1 > namecol)
            grid.SetCoveredCellsRowCol(row, static_cast<ROWCOL>(namecol), row,
                                       static_cast<ROWCOL>(centre - 1), GX_INVALIDATE);
    }
    setmarks(row, f, valuecolour);
    // The value.
    char value[kfield], trimmed[kfield], out[kfield];
    f.copy(5, value);
    strtrimlr(trimmed, value, kblanks);
    DWORD align = DT_LEFT;
    const char* text = value;
    // "X" keeps the value as received and left-aligned. For other kinds a numeric value gets two
    // decimals, so " 12.5 " is shown as "12.50", and "R" or "C" chooses the alignment.
    if (!f.is(4, "X")) {
        if (isnumeric(trimmed)) {
            std::snprintf(out, sizeof out, "%.2f", std::strtod(trimmed, nullptr));
            text = out;
        }
        if (f.is(4, "R")) align = DT_RIGHT;
        if (f.is(4, "C")) align = DT_CENTER;
    }
    CGXStyle s;
    s.SetValue(text).SetHorizontalAlignment(align).SetTextColor(valuecolour);
    put(centre + 1, s);
    // r is at most levelsr_, so the last merged column, centre + 1 + r, stays within the grid.
    if (r > 0)
        grid.SetCoveredCellsRowCol(row, static_cast<ROWCOL>(centre + 1), row,
                                   static_cast<ROWCOL>(centre + 1 + r), GX_INVALIDATE);
    return namecol;
}

// Fitting leaves merged cells out; a name merged over its level columns
// gets what it lacks added to the last of them, which every name shares.
void cbflydlg::fitnames(const std::vector<std::pair<ROWCOL, int>>& names) {
    const int last = levelsl_ + levelsr_ + 3;
    int have[2 * kmaxlevel + 8] = {};
    // have[c] is the summed width of columns 3 to c, so the span from col to last is one
    // subtraction plus the last column. The last column is left out of the sums.
    for (int c = 3; c < last; ++c) have[c] = have[c - 1] + grid.GetColWidth(static_cast<ROWCOL>(c));
    int lack = 0;
    for (const auto& [row, col] : names) {
        // With columns 3 to 6 at 20, 20, 30 and 40 pixels, a name in column 4 has 90. If it needs
        // 120, the lack is 30 and column 6 grows to 70.
        const int shown = have[last - 1] - have[col - 1] + grid.GetColWidth(static_cast<ROWCOL>(last));
        const int need = grid.textwidth(row, static_cast<ROWCOL>(col)) + 4;
        // The largest lack is enough, because widening the last column lengthens every name's span
        // by the same amount.
        if (need - shown > lack) lack = need - shown;
    }
    if (lack > 0)
        grid.SetColWidth(static_cast<ROWCOL>(last), static_cast<ROWCOL>(last),
                         grid.GetColWidth(static_cast<ROWCOL>(last)) + lack, nullptr, GX_INVALIDATE);
}

void cbflydlg::setmarks(ROWCOL row, const rowfields& f, COLORREF colour) {
    CGXStyle zero;
    zero.SetUserAttribute(kcarried, 0L);
    char name[kfield], link[2 * kfield + 2];
    f.copy(3, name);
    const char* bar = store_.getst(name, link, sizeof link) == 0 ? std::strchr(link, '|') : nullptr;
    // A name that is not in the store, or whose entry has more than one "|", gets no marks; both
    // cells then carry 0.
    if (!bar || std::strchr(bar + 1, '|')) {
        grid.SetStyleRange(CGXRange(row, 1, row, 2), zero, gxOverride, 0, GX_INVALIDATE);
        return;
    }
    // The number before the bar is the field number that clickmark puts into the description
    // page's query.
    CGXStyle q;
    q.SetValue("?").SetHorizontalAlignment(DT_CENTER).SetTextColor(colour).SetUserAttribute(
        kcarried, static_cast<long>(mtol(link, static_cast<int>(bar - link))));
    grid.SetStyleRange(CGXRange(row, 1), q, gxOverride, 0, GX_INVALIDATE);
    char value[kfield], trimmed[kfield];
    f.copy(5, value);
    strtrimlr(trimmed, value, kblanks);
    // The "A" mark needs a value that is a plain figure as well as the link's own "A".
    if (std::strcmp(bar + 1, "A") == 0 && isnumeric(trimmed)) {
        // Carries the column of the name, level + 3 (level 2 gives 5), because clickmark reads the
        // expression from that cell.
        CGXStyle a;
        a.SetValue("A").SetHorizontalAlignment(DT_CENTER).SetTextColor(colour).SetUserAttribute(
            kcarried, static_cast<long>(f.number(1) + 3));
        grid.SetStyleRange(CGXRange(row, 2), a, gxOverride, 0, GX_INVALIDATE);
    } else {
        grid.SetStyleRange(CGXRange(row, 2), zero, gxOverride, 0, GX_INVALIDATE);
    }
}

// ---- the marks ----

int cbflydlg::ismark(ROWCOL row, ROWCOL col) const {
    // The mouse also passes over headers, which are row or column 0, and before layout the grid
    // has no columns at all.
    if (row < 1 || row > grid.GetRowCount() || col < 1 || col > 2 || col > grid.GetColCount()) return 0;
    const CString v = grid.GetValueRowCol(row, col);
    return (col == 1 && v == "?") || (col == 2 && v == "A") ? 1 : 0;
}

void cbflydlg::clickmark(ROWCOL row, ROWCOL col) {
    if (!ismark(row, col)) return;
    CGXStyle s;
    grid.ComposeStyleRowCol(row, col, &s);
    const long carried = std::atol(s.GetUserAttribute(kcarried).GetString());
    if (col == 1) {
        ceedlg::openpage({{"kall", "wdbinfo"}, {"vname", "mervint"}, {"fldno", std::to_string(carried)}});
        return;
    }
    // The column comes from the cell's attribute and is checked against the grid before the cell
    // is read.
    if (carried <= 0 || static_cast<ROWCOL>(carried) > grid.GetColCount()) return;
    char text[kfield], trimmed[kfield];
    strncpyz(text, grid.GetValueRowCol(row, static_cast<ROWCOL>(carried)).GetString());
    strtrimlr(trimmed, text, kblanks);
    if (explorer_ && *trimmed) explorer_->exploreexpr(trimmed);
}

BOOL cbflydlg::cbflygrid::OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    const bool mark = page_->ismark(row, col) != 0;
    ::SetCursor(mark ? ::LoadCursor(nullptr, MAKEINTRESOURCE(khandcursor))
                     : ::LoadCursor(nullptr, IDC_ARROW));
    return cgrid::OnMouseMoveOver(row, col, flags, pt);
}

BOOL cbflydlg::cbflygrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    page_->clickmark(row, col);
    // The base class still gets the click once the mark has been handled, so its own processing
    // goes on.
    return cgrid::OnLButtonClickedRowCol(row, col, flags, pt);
}

// Refuses editing for the whole grid; its cells change through the layout code.
BOOL cbflydlg::cbflygrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }

int cbflydlg::cbflygrid::textwidth(ROWCOL row, ROWCOL col) {
    const CGXStyle& s = ComposedStyle(row, col);
    return CalcCellWidth(s, ShownText(row, col, s));
}
