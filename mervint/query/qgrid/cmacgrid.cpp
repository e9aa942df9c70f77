// cmacgrid: the expression selection grid, and the range-cell rules it
// shares with the statement grid.
#include "query/qgrid/cmacgrid.h"

#include <cstring>
#include <string>

#include "query/qgrid/cgxshc.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// ---- the shared range-cell rules --------------------------------------------------------

namespace macgrid {

// Keeps the rows of a six-column selection grid in step with a command text, and guards what may
// be typed into its two range columns. A saved selection comes in through setcmd and ticks rows by
// way of matchrow; getcmd and getseltext go the other way, with skipsel deciding which rows count.
// The kit's edit hooks hand range cells to the macgrid helpers, whose own writes go through a
// briefly lifted read-only lock.
int rangefilter(CString& text) {
    const char* s = text.GetString();
    // Only the characters are checked, not the shape of a number: "12a5" keeps 2 characters and
    // becomes "12", "abc" becomes "", while "1-2.3." passes unchanged.
    const std::size_t keep = std::strspn(s, krangechars);
    if (s[keep] == 0) return 0;
    // The std::string copies the kept part before text is assigned, because s points into text's
    // own buffer.
    text = CString(std::string(s, keep).c_str());
    return 1;
}

BOOL putcell(CGXGridCore& grid, ROWCOL row, ROWCOL col, const char* value) {
    // The earlier lock state is remembered and put back, not simply switched on, so a caller that
    // already lifted the lock keeps it lifted.
    const BOOL was = grid.LockReadOnly(FALSE);
    const BOOL ok = grid.SetValueRange(CGXRange(row, col), value ? value : "");
    grid.LockReadOnly(was);
    return ok;
}

void filtercell(CGXGridWnd& grid, ROWCOL row, ROWCOL col) {
    CString text;
    if (!grid.GetEditText(text)) text = grid.GetValueRowCol(row, col);
    // A text that needs no cut is not written back, so ordinary typing leaves the cell alone.
    if (text.IsEmpty() || !rangefilter(text)) return;
    // Writing the cell also puts the cut text into a running edit.
    putcell(grid, row, col, text.GetString());
}

void deletecell(CGXGridWnd& grid, ROWCOL row, ROWCOL col) {
    const BOOL ok = putcell(grid, row, col, "");
    dlog("Deletion status: %s", ok ? "SUCCESS" : "FAILED");
}

BOOL canedit(const CGXGridCore& grid, ROWCOL row, ROWCOL col) {
    CGXStyle s;
    grid.ComposeStyleRowCol(row, col, &s);
    // A style that does not include the read-only attribute counts as editable, whatever its value
    // would read.
    return s.GetIncludeReadOnly() && s.GetReadOnly() ? FALSE : TRUE;
}

// Run this once per load: the blanks go in front of the present text, so a second run would indent
// again. A row of level 2 gets 8 blanks. The lock is lifted once around the loop because the name
// column is read-only.
void indentnames(cexg& grid, ROWCOL col) {
    const BOOL was = grid.LockReadOnly(FALSE);
    cgxshc::cnodeinf node;
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r) {
        node.loadcell(&grid, r, 1);
        const int lvl = grid.level(CString(node.xtra0()));
        if (lvl <= 0) continue;
        const std::string text =
            std::string(static_cast<std::size_t>(4 * lvl), ' ') + grid.GetValueRowCol(r, col).GetString();
        grid.SetValueRange(CGXRange(r, col), text.c_str());
    }
    grid.LockReadOnly(was);
}

}  // namespace macgrid

// ---- cmacgrid ---------------------------------------------------------------------------

const char* const cmacgrid::kcolspecs[6] = {
    "-header{Select Expression} -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.05} -hidden{0} "
    "-readonly{0} -coltype{tre} -filecol{0}  -incommand{0} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
    "-header{}                  -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.05} -hidden{0} "
    "-readonly{0} -coltype{chk} -filecol{-1} -incommand{0} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
    "-header{}                  -hdrhalign{center} -datahalign{left}   -wt{relative} -width{0.45} -hidden{0} "
    "-readonly{1} -coltype{std} -filecol{1}  -incommand{1} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
    "-header{Range From}        -hdrhalign{center} -datahalign{right}  -wt{relative} -width{0.09} -hidden{0} "
    "-readonly{0} -coltype{std} -filecol{-1} -incommand{1} -RGBcolor{0, 0, 0}   -greyfilecol{4}",
    "-header{Range To}          -hdrhalign{center} -datahalign{right}  -wt{relative} -width{0.09} -hidden{0} "
    "-readonly{0} -coltype{std} -filecol{-1} -incommand{1} -RGBcolor{0, 0, 0}   -greyfilecol{4}",
    "-header{Unit}              -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.10} -hidden{0} "
    "-readonly{1} -coltype{std} -filecol{2}  -incommand{1} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
};

// The base and its six elements are complete when this body runs, so the specs can be stored in
// them. Elements count from 0 and grid columns from 1: spec 2 belongs to kname, column 3.
cmacgrid::cmacgrid(CWnd* owner) noexcept : ctexg<6>(owner) {
    for (int i = 0; i < 6; ++i)
        if (setcolspec(i, kcolspecs[i]) != 0) break;
}

cmacgrid::~cmacgrid() = default;

int cmacgrid::init(UINT id) {
    const int rc = cexg::init(id);
    if (rc != 0) return rc;
    applycols();
    // Row 0 is the header; only the first of the three covered columns has a header text.
    SetCoveredCellsRowCol(0, 1, 0, kname);
    return 0;
}

int cmacgrid::validate(int* badrow, int msg) {
    return checkranges(kcheck, kname, kfrom, kto, 1, static_cast<int>(GetRowCount()), badrow, msg);
}

int cmacgrid::postload(const char* path) {
    const int rc = cexg::postload(path);
    // Only a successful load is indented.
    if (rc == 0) macgrid::indentnames(*this, kname);
    return rc;
}

int cmacgrid::skipsel(int row) {
    const ROWCOL r = static_cast<ROWCOL>(row);
    // The tests run from left to right, so cexg::skipsel is asked only about a ticked row that
    // carries the user mark.
    if (GetValueRowCol(r, kcheck) == "1" && usermark(row, kname) == 1 && cexg::skipsel(row) == 0) return 0;
    return -1;
}

int cmacgrid::matchrow(int n, char* const* fields, int row, int flag) {
    if (const int rc = cexg::matchrow(n, fields, row, flag); rc != 0) return rc;
    if (n < 1 || !fields || !fields[0]) return -1;
    const ROWCOL r = static_cast<ROWCOL>(row);
    CString name = GetValueRowCol(r, kname);
    // indentnames put blanks before the names of lower levels, so an unindented field 0 equals
    // such a name only when flag is set.
    if (flag) name.TrimLeft(" \t");
    if (std::strcmp(name.GetString(), fields[0]) != 0) return -1;
    // A row that is already ticked is first taken out of the count, so that the call after the
    // tick does not count it twice.
    if (GetValueRowCol(r, kcheck) == "1") updatecount(0, row, kcheck, 0);
    macgrid::putcell(*this, r, kcheck, "1");
    updatecount(1, row, kcheck, 1);
    showcell(row, kname);
    return 0;
}

int cmacgrid::findexpr(const char* pattern, int first, int col, const char* options) {
    return search(pattern, first, col, options);
}

int cmacgrid::getcmd(char* buf, int size, const char* rowsep, const char* colsep, int trim) {
    // The buffer is emptied before the window test, so a caller without a window still reads "".
    if (buf && size > 0) buf[0] = 0;
    if (!m_hWnd) return 0;
    return getselbuf(buf, size, rowsep, colsep, trim);
}

int cmacgrid::setcmd(const char* text, const char* rowsep, const char* colsep, int flag) {
    if (m_hWnd) setsel(text, rowsep, colsep, flag);
    return 0;
}

int cmacgrid::getseltext(CString& out, const char* rowsep, const char* colsep, int trim) {
    // The ranges are checked with messages on and no bad row reported; a failure empties out, so
    // no text of an earlier call remains in it.
    if (const int rc = validate(nullptr, 1); rc != 0) {
        out.Empty();
        return rc;
    }
    return getsel(out, rowsep, colsep, trim);
}

BOOL cmacgrid::OnTrackColWidth(ROWCOL col) { return IsColHidden(col) ? FALSE : TRUE; }
BOOL cmacgrid::OnTrackRowHeight(ROWCOL) { return FALSE; }
BOOL cmacgrid::OnStartEditing(ROWCOL row, ROWCOL col) { return macgrid::canedit(*this, row, col); }

void cmacgrid::OnModifyCell(ROWCOL row, ROWCOL col) {
    // Only the two range columns are filtered; edits elsewhere stay as typed.
    if (col == kfrom || col == kto) macgrid::filtercell(*this, row, col);
}

BOOL cmacgrid::OnDeleteCell(ROWCOL row, ROWCOL col) {
    if (col == kfrom || col == kto) macgrid::deletecell(*this, row, col);
    // FALSE in every case: a range cell has already been emptied by deletecell, and the other
    // columns are to keep their contents.
    return FALSE;
}

void cmacgrid::OnClickedButtonRowCol(ROWCOL, ROWCOL) {}
