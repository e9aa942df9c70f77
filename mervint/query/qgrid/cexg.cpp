// cexg: construction, set-up, the column language, applying, resetting and
// fitting the columns, keys and the base answers of the hooks.
#include "query/qgrid/cexg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cglob.h"
#include "query/qgrid/cgxchk.h"
#include "query/qgrid/cgxshc.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Turns column descriptions into a working grid. init attaches the window and registers the two
// cell controls, setcolspec parses option text into the column elements, and applycols writes
// those elements out as header texts, column styles and widths. Parsing changes the elements and
// label tables alone, so nothing shows until applycols runs. Later size messages go through
// fitcols, and resetcols takes elements and grid back to a blank state. Cell writes go through
// setcell or setcellstyle, which lift the read-only lock for the moment of the write. The short
// methods at the end are the neutral answers that derived grids override.
BEGIN_MESSAGE_MAP(cexg, CGXGridWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

DWORD dtalign(int a) noexcept {
    return a == cexge::right ? DT_RIGHT : a == cexge::centre ? DT_CENTER : DT_LEFT;
}

// The words of the column language.
int alignword(const char* w, int* out) noexcept {
    // An empty word means the default. An unknown word leaves *out untouched and answers -1, so
    // setcolspec can refuse it without changing the element; the three word readers below follow
    // the same rule.
    if (!*w || strieq(w, "left"))
        *out = cexge::left;
    else if (strieq(w, "right"))
        *out = cexge::right;
    else if (strieq(w, "center"))
        *out = cexge::centre;
    else
        return -1;
    return 0;
}
int widthword(const char* w, int* out) noexcept {
    if (!*w || strieq(w, "fixed"))
        *out = cexge::fixed;
    else if (strieq(w, "relative"))
        *out = cexge::relative;
    else
        return -1;
    return 0;
}
int datatypeword(const char* w, int* out) noexcept {
    if (!*w || strieq(w, "st"))
        *out = 0;
    else if (strieq(w, "ui"))
        *out = 1;
    else if (strieq(w, "sd"))
        *out = 2;
    else
        return -1;
    return 0;
}
int coltypeword(const char* w, int* out) noexcept {
    if (!*w || strieq(w, "std"))
        *out = cexge::standard;
    else if (strieq(w, "chk"))
        *out = cexge::check;
    else if (strieq(w, "tre"))
        *out = cexge::tree;
    else
        return -1;
    return 0;
}

// "r, g, b": exactly three parts of digits (blanks and tabs trimmed), each
// reduced to its low byte.
int rgbvalue(const char* text, int* out) noexcept {
    char* table[10];
    char space[1000];
    int n = 0, used = 0;
    splitpd(table, &n, 10, space, &used, static_cast<int>(sizeof space), text, ",");
    if (n != 3) return -1;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        char part[200];
        strtrimlr(part, table[k], " \t");
        if (!part[0] || !strallinset(part, "0123456789")) return -1;
        // Keeping the low byte wraps large numbers instead of refusing them: 300 becomes 44, so
        // "300, 0, 1" gives 44 + 0 + 65536 = 65580. Red sits in the lowest byte, as in a COLORREF,
        // which lets applycolumn cast the value directly. A minus sign has already failed the
        // digit test.
        v[k] = static_cast<int>(std::strtoul(part, nullptr, 10) & 0xFF);
    }
    *out = v[0] + v[1] * 256 + v[2] * 65536;
    return 0;
}

}  // namespace

// A null array or a negative count gives ncols_ 0, so the loops over the elements never touch a
// null elems_.
cexg::cexg(CWnd* owner, cexge* elements, int count) noexcept
    : parents_(new nodecache), owner_(owner), elems_(elements), ncols_(elements && count > 0 ? count : 0) {
    for (int k = 0; k < ktables; ++k) sublabels_[k][0] = cmdcodes_[k][0] = 0;
}

cexg::~cexg() { limits_.clear(); }

int cexg::kindcode() const noexcept {
    if (strieq(kind_, "mac")) return 1;
    if (strieq(kind_, "fqmac")) return 2;
    return 0;
}

// The outputs are written only when the answer is 1; a caller must test the answer before using
// them.
int cexg::checkcols(int* first, int* last, int* firstrow) const noexcept {
    const int k = kindcode();
    if (k == 1) {
        *first = *last = 2;
        *firstrow = 1;
        return 1;
    }
    if (k == 2) {
        *first = 3;
        *last = 20;
        *firstrow = 2;
        return 1;
    }
    return 0;
}

// The former lock state is put back rather than simply switched on, so a call made while the lock
// is already lifted leaves it lifted. A null value writes an empty cell.
BOOL cexg::setcell(ROWCOL row, ROWCOL col, const char* value) {
    const BOOL was = LockReadOnly(FALSE);
    const BOOL ok = SetValueRange(CGXRange(row, col), value ? value : "");
    LockReadOnly(was);
    return ok;
}

BOOL cexg::setcellstyle(const CGXRange& range, const CGXStyle& style, GXModifyType mode) {
    const BOOL was = LockReadOnly(FALSE);
    const BOOL ok = SetStyleRange(range, style, mode);
    LockReadOnly(was);
    return ok;
}

int cexg::ischecked(ROWCOL row, ROWCOL col) const { return GetValueRowCol(row, col) == "1" ? 1 : 0; }

// A missing or non-numeric attribute reads as 0 through atoi; any other number, such as 2 or -1,
// counts as marked.
int cexg::usermark(int row, int col) const {
    CGXStyle s;
    GetStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), s);
    return std::atoi(s.GetUserAttribute(kmarkattr).GetString()) != 0 ? 1 : 0;
}

// The answer is a grid column, one above the element index. That leaves 0, the row-header column,
// free to mean that there is no tree column.
int cexg::treecolumn() const noexcept {
    for (int i = 0; i < ncols_; ++i)
        if (elems_[i].coltype() == cexge::tree) return i + 1;
    return 0;
}

// ---- set-up --------------------------------------------------------------------------

int cexg::init(UINT id) {
    // A second call must not subclass the window or register the controls again.
    if (ready_) return 0;
    if (id && owner_ && !m_hWnd) SubclassDlgItem(id, owner_);
    Initialize();
    EnableIntelliMouse(TRUE);
    ImplementCutPaste();
    ImplementResizeToFit();
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    GetParam()->EnableSelection(253);
    GetParam()->EnableMoveCols(FALSE);
    GetProperties()->SetDisplayHorzLines(FALSE);
    // Cell styles name these controls by id, as applycolumn does with kchkid, so both are
    // registered before the grid counts as ready.
    shc_ = new cgxshc(this);
    RegisterControl(kshcid, shc_);
    chk_ = new cgxchk(this);
    RegisterControl(kchkid, chk_);
    ready_ = 1;
    return 0;
}

// ---- the column language --------------------------------------------------------------

int cexg::setcolspec(int i, const char* text) {
    if (!text || !*text || i < 0 || i >= ncols_) return -1;
    cexge& e = elems_[i];
    int rc = 0;
    cparse p;
    p.set(text);
    char big[200];
    char word[20];
    auto refuse = [&rc] { rc = -1; };
    // A refused value only sets rc, and the loop goes on: a bad -wt followed by a good -coltype
    // still sets the column type, yet the call answers -1. Text that matches no option is stepped
    // over without being refused.
    while (p.skip(" \t"), p.more()) {
        int v = 0;
        if (p.keyfield("-header", big)) {
            e.setheader(big);
        } else if (p.keyfield("-subheader", big)) {
            // The label tables are indexed by grid column, so element 0 fills slot 1 and element
            // 28 the last slot, 29. Later elements are passed over without an error, and an empty
            // text keeps the earlier label.
            if (big[0] && i + 1 < ktables) strncpyz(sublabels_[i + 1], big);
        } else if (p.keyfield("-subhdrinfo", big)) {
            if (big[0] && i + 1 < ktables) strncpyz(cmdcodes_[i + 1], big);
        } else if (p.keyfield("-hdrhalign", word)) {
            alignword(word, &v) == 0 ? (void)e.sethdralign(v) : refuse();
        } else if (p.keyfield("-datahalign", word)) {
            alignword(word, &v) == 0 ? (void)e.setdataalign(v) : refuse();
        } else if (p.keyfield("-wt", word)) {
            widthword(word, &v) == 0 ? (void)e.setwidthtype(v) : refuse();
        } else if (p.keyfield("-width", word)) {
            // The permitted characters exclude signs and exponents, so "-5" and "1e3" are refused
            // while "0.25" is taken.
            strallinset(word, "0123456789.") ? (void)e.setwidth(std::strtod(word, nullptr)) : refuse();
        } else if (p.key("-hidden")) {
            e.sethidden(p.getint());
        } else if (p.key("-readonly")) {
            e.setreadonly(p.getint());
        } else if (p.keyfield("-datatype", word)) {
            datatypeword(word, &v) == 0 ? (void)e.setdatatype(v) : refuse();
        } else if (p.keyfield("-coltype", word)) {
            coltypeword(word, &v) == 0 ? (void)e.setcoltype(v) : refuse();
        } else if (p.keyfield("-filecol", word)) {
            strallinset(word, "-0123456789") ? (void)e.setfilecol(std::atoi(word)) : refuse();
        } else if (p.key("-incommand")) {
            e.setincommand(p.getint());
        } else if (p.keyfield("-commandname", word)) {
            e.setcmdname(word);
        } else if (p.keyfield("-RGBcolor", word)) {
            rgbvalue(word, &v) == 0 ? (void)e.setcolor(v) : refuse();
        } else if (p.keyfield("-greyfilecol", word)) {
            strallinset(word, "-0123456789") ? (void)e.setgreycol(std::atoi(word)) : refuse();
        } else {
            p.step();
        }
    }
    return rc;
}

// ---- columns ---------------------------------------------------------------------------

void cexg::applycolumn(int i, int width) {
    const cexge& e = elems_[i];
    const ROWCOL col = static_cast<ROWCOL>(i + 1);
    const BOOL lock = m_hWnd ? LockUpdate(TRUE) : FALSE;
    setcellstyle(
        CGXRange(0, col),
        CGXStyle().SetValue(e.header()).SetHorizontalAlignment(dtalign(e.hdralign())).SetReadOnly(TRUE));
    const ROWCOL rows = GetRowCount();
    // Cells can carry styles of their own that win over the column style, so existing rows are
    // written as well. Coming from applycols the row count is already 0 and this is skipped.
    if (rows > 0)
        setcellstyle(CGXRange(1, col, rows, col), CGXStyle().SetReadOnly(e.readonly() ? TRUE : FALSE));
    // The whole column's style: the data alignment and what every data
    // cell of the element gets (text colour, read-only, the check box), so
    // rows added later carry only what is their own.
    const bool check = e.coltype() == cexge::check;
    CGXStyle cs;
    cs.SetHorizontalAlignment(check ? DT_CENTER : dtalign(e.dataalign()))
        .SetTextColor(static_cast<COLORREF>(e.color()))
        .SetReadOnly(e.readonly() ? TRUE : FALSE);
    // Only check columns get the control; they are also centred whatever data alignment the
    // element asks for.
    if (check) cs.SetControl(kchkid);
    setcellstyle(CGXRange().SetCols(col), cs);
    // This record has to match the column style just set, because addcell relies on it to leave
    // out what the column already supplies. Columns past kmaxcols are not recorded.
    if (i < kmaxcols) colstyle_[i] = {true, e.color(), e.readonly() ? 1 : 0, check};
    if (width > 0) SetColWidth(col, col, static_cast<int>(e.width() * width));
    if (e.hidden()) HideCols(col, col, TRUE);
    if (rows > 0)
        setcellstyle(CGXRange(1, col, rows, col), CGXStyle().SetTextColor(static_cast<COLORREF>(e.color())));
    if (m_hWnd) {
        LockUpdate(lock);
        Redraw();
    }
}

int cexg::applycols() {
    SetRowHeight(0, 0, 2 * GetDefaultRowHeight());
    // Columns hidden by an earlier set-up are shown again first; applycolumn then hides just those
    // the current elements mark as hidden.
    if (ncols_ > 0) HideCols(0, static_cast<ROWCOL>(ncols_), FALSE);
    HideCols(0, 0, TRUE);
    SetRowCount(0);
    SetColCount(static_cast<ROWCOL>(ncols_));
    // Without a window the width stays 0, which makes applycolumn leave the column widths alone.
    int w = 0;
    if (m_hWnd) {
        CRect r;
        GetClientRect(&r);
        w = r.Width();
    }
    for (int i = 0; i < ncols_; ++i) applycolumn(i, w);
    return 0;
}

int cexg::resetcols() {
    if (!m_hWnd) return 0;
    const BOOL lock = LockUpdate(TRUE);
    for (int i = 0; i < ncols_; ++i) {
        cexge& e = elems_[i];
        const int keep = e.dataalign();
        e = cexge();
        e.setdataalign(keep);
        const ROWCOL col = static_cast<ROWCOL>(i + 1);
        // An element beyond the grid's columns is still reset in memory; only its grid part is
        // skipped.
        if (col > GetColCount()) continue;
        setcellstyle(CGXRange(0, col),
                     CGXStyle().SetValue("").SetHorizontalAlignment(DT_LEFT).SetReadOnly(TRUE));
        SetColWidth(col, col, 10);
        HideCols(col, col, FALSE);
        // gxExclude takes the control attribute out of the column style. The default override mode
        // could only replace it with another control.
        setcellstyle(CGXRange().SetCols(col), CGXStyle().SetControl(kchkid), gxExclude);
        setcellstyle(CGXRange().SetCols(col), CGXStyle().SetReadOnly(TRUE).SetTextColor(0));
        // Kept in step with the styles written here: black text, read-only, no check box.
        if (i < kmaxcols) colstyle_[i] = {true, 0, 1, false};
        if (GetRowCount() > 0)
            setcellstyle(CGXRange(1, col, GetRowCount(), col), CGXStyle().SetReadOnly(TRUE).SetTextColor(0));
    }
    SetRowCount(0);
    LockUpdate(lock);
    Redraw();
    return 0;
}

int cexg::fitcols(UINT, int cx, int) {
    // Tiny widths, such as the 0 reported for a minimised window, would crush the relative
    // columns, so the present widths are kept.
    if (cx <= 40) return 0;
    const BOOL lock = LockUpdate(TRUE);
    for (int i = 0; i < ncols_; ++i) {
        const cexge& e = elems_[i];
        const ROWCOL col = static_cast<ROWCOL>(i + 1);
        if (col > GetColCount()) break;
        // A relative width is a share of the client width, a fixed one is in pixels: 0.25 of 400
        // gives 100, while a fixed 80 stays 80. Fractions of a pixel are dropped.
        const double w = e.widthtype() == cexge::relative ? e.width() * cx : e.width();
        int width = static_cast<int>(w);
        // A shown column with a title of its own (not one spread over
        // several columns) is never narrower than its title.
        CGXRange block;
        // If the share gives 100 pixels but the title needs 119, the column becomes 120, so the
        // columns together may exceed the client width. A computed width of 0 stays 0, and fixed
        // columns may cut their titles.
        if (width > 0 && e.widthtype() == cexge::relative && !GetValueRowCol(0, col).IsEmpty() &&
            !GetCoveredCellsRowCol(0, col, block))
            width = std::max(width, static_cast<int>(TextNeeds(0, col).cx) + 1);
        SetColWidth(col, col, width);
    }
    LockUpdate(lock);
    Redraw();
    return 0;
}

void cexg::OnSize(UINT type, int cx, int cy) {
    CGXGridWnd::OnSize(type, cx, cy);
    // Size messages can arrive before any column properties are loaded; until props_ is set there
    // are no widths worth fitting.
    if (props_) fitcols(type, cx, cy);
}

// ---- keys ------------------------------------------------------------------------------

int cexg::onkeys(UINT message, UINT ch, UINT repeat, UINT flags) {
    if (owner_) {
        const int shift = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
        const int ctrl = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
        // Only the answer 1 consumes the key; with any other answer the grid handles it as usual.
        if (glob.onkeytab(owner_, this, message, ch, shift, ctrl) == 1) return 1;
    }
    // The call names the base class because ProcessKeys is overridden to come back here; an
    // unqualified call would recurse without end.
    return CGXGridWnd::ProcessKeys(this, message, ch, repeat, flags) ? 1 : 0;
}

BOOL cexg::ProcessKeys(CWnd*, UINT message, UINT ch, UINT repeat, UINT flags) {
    return onkeys(message, ch, repeat, flags) ? TRUE : FALSE;
}

// ---- base answers of the hooks ---------------------------------------------------------

int cexg::reserved1() { return 0; }
int cexg::reserved2(int, int) { return 0; }
int cexg::rangestate() { return rangestate_; }
int cexg::rowextra(char*, int, int) { return 0; }
// The base answer is a failure, so a derived grid has to override this before a range check can
// succeed.
int cexg::validate(int*, int) { return -1; }
// Only stores the limit; rows already picked are neither counted again nor unticked.
int cexg::setmaxsel(int limit) {
    limit_ = limit;
    return 0;
}
int cexg::beforeclear() { return 0; }
int cexg::skipclear(int) { return 0; }
int cexg::afterclear() { return 0; }
int cexg::beforeload(const char*) { return 0; }
int cexg::filterrow(int, char* const*, int) { return 0; }
int cexg::reserved3(int) { return 0; }
int cexg::reserved4(int, int, int, int) { return 0; }
int cexg::reserved5(int) { return 0; }
int cexg::beforegetsel() { return 0; }
int cexg::skipsel(int) { return 0; }
int cexg::celltext(CString&, int, int) { return 0; }
int cexg::aftergetsel() { return 0; }
int cexg::beforesetsel() { return 0; }
// Answering 0 accepts the row whatever the fields hold, so a derived grid must override this to
// compare them.
int cexg::matchrow(int, char* const*, int, int) { return 0; }
int cexg::aftersetsel() { return 0; }
int cexg::reserved6() { return 0; }
int cexg::reserved7() { return 0; }

// The limits are keyed by the row number in decimal, so row 12 is looked up as "12". When rows
// shift, their entries must be moved to the new numbers, or a row would read another row's limits.
int cexg::rowlimits(char* buf, int size, int row) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", row);
    return limits_.getst(key, buf, size) < 0 ? -1 : 0;
}
