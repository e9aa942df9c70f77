// cfqmacgrid: the statement expression grid.
#include "query/qgrid/cfqmacgrid.h"

#include <cstring>
#include <string>
#include <vector>

#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The parts of the check-column specs: what precedes the header
// and what follows it.
#define MX_CHK \
    "-datatype{} -coltype{chk} -wt{relative} -incommand{1} -commandname{} -filecol{-1} -greyfilecol{-1} "
// The pieces are joined by string literal concatenation, so each ends in a blank that keeps the
// next option apart.
#define MX_CHKTAIL \
    "-hdrhalign{CENTER} -datahalign{CENTER} -width{0.10} -hidden{0} -readonly{0} -RGBcolor{255, 0, 0} "
// For check columns that lie under a heading begun further left: columns 6 to 8, for instance, are
// covered by the heading that column 5 carries.
constexpr char kempty[] = MX_CHK "-header{}                   " MX_CHKTAIL;

// Grid columns 3-20: the sub-label (header row 1) and the command code.
constexpr const char* ksub[18] = {"S", "C", "SA", "SQ", "CA", "CQ", "A", "B", "A",
                                  "B", "C", "D",  "A",  "B",  "A",  "B", "C", "D"};
// Runs parallel to ksub, index by index. The labels repeat but the codes must stay distinct,
// because matchrow takes the first column whose code fits: the label "A" of columns 9, 11, 15 and
// 17 has the codes A1, A2, A3 and A4.
constexpr const char* kcode[18] = {"S",  "C",  "SA", "SQ", "CA", "CQ", "A1", "B1", "A2",
                                   "B2", "C2", "D2", "A3", "B3", "A4", "B4", "C4", "D4"};

// The header groups of row 0: first and last column.
constexpr int kgroups[][2] = {{1, 2}, {3, 4}, {5, 8}, {9, 10}, {11, 14}, {15, 16}, {17, 20}};

}  // namespace

// Element i describes column i + 1. The order must agree with the column numbers of the enum, with
// ksub and kcode, and with kgroups, whose first column holds the heading that is shown.
const char* const cfqmacgrid::kcolspecs[23] = {
    "-datatype{} -coltype{tre} -wt{relative} -incommand{0} -commandname{} -filecol{0}  -greyfilecol{-1} "
    "-header{Select Expression}  -hdrhalign{CENTER} -datahalign{CENTER} -width{0.05} -hidden{0} -readonly{0} "
    "-RGBcolor{255, 0, 0} ",
    "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{1}  -greyfilecol{-1} "
    "-header{}                   -hdrhalign{CENTER} -datahalign{LEFT}   -width{0.45} -hidden{0} -readonly{1} "
    "-RGBcolor{0, 0, 160} ",
    MX_CHK "-header{Financials}         " MX_CHKTAIL,
    kempty,
    MX_CHK "-header{Interim Financials} " MX_CHKTAIL,
    kempty,
    kempty,
    kempty,
    MX_CHK "-header{SPAN 1}             " MX_CHKTAIL,
    kempty,
    MX_CHK "-header{SPAN 2}             " MX_CHKTAIL,
    kempty,
    kempty,
    kempty,
    MX_CHK "-header{SPAN 3}             " MX_CHKTAIL,
    kempty,
    MX_CHK "-header{SPAN 4}             " MX_CHKTAIL,
    kempty,
    kempty,
    kempty,
    "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{2}  -greyfilecol{1}  "
    "-header{Range From}         -hdrhalign{CENTER} -datahalign{RIGHT}  -width{0.10} -hidden{0} -readonly{0} "
    "-RGBcolor{0, 0, 0}   ",
    "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{3}  -greyfilecol{1}  "
    "-header{Range To}           -hdrhalign{CENTER} -datahalign{RIGHT}  -width{0.10} -hidden{0} -readonly{0} "
    "-RGBcolor{0, 0, 0}   ",
    "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{4}  -greyfilecol{-1} "
    "-header{Unit}               -hdrhalign{CENTER} -datahalign{CENTER} -width{0.10} -hidden{0} -readonly{1} "
    "-RGBcolor{255, 0, 0} ",
};
#undef MX_CHK
#undef MX_CHKTAIL

cfqmacgrid::cfqmacgrid(CWnd* owner) noexcept : ctexg<23>(owner) {
    for (int c = kfirstchk; c <= klastchk; ++c) {
        // The tables of the grid are indexed by column number, the constants from 0: column 9
        // takes entry 6, the label "A" and the code "A1".
        strncpyz(sublabels_[c], ksub[c - kfirstchk]);
        strncpyz(cmdcodes_[c], kcode[c - kfirstchk]);
    }
    // Specs go in by element index, so spec 0 sets up column 1.
    for (int i = 0; i < 23; ++i)
        if (setcolspec(i, kcolspecs[i]) != 0) break;
}

cfqmacgrid::~cfqmacgrid() = default;

int cfqmacgrid::init(UINT id) {
    const int rc = cexg::init(id);
    if (rc != 0) return rc;
    return layoutheaders();
}

int cfqmacgrid::layoutheaders() {
    applycols();
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    // Merges the row 0 cells of each group, so that the heading of its first column spans the
    // rest: "Interim Financials" of column 5 runs across columns 5 to 8.
    for (const auto& g : kgroups)
        SetCoveredCellsRowCol(0, static_cast<ROWCOL>(g[0]), 0, static_cast<ROWCOL>(g[1]));
    // The extra row makes room for the sub-labels and must be there before row 1 is frozen and
    // filled.
    SetRowCount(GetRowCount() + 1);
    SetFrozenCols(2, 0);
    // One frozen row that is also a header row. GetHeaderRows then counts row 1, which is what
    // skipclear and matchrow rely on to leave the sub-labels alone.
    SetFrozenRows(1, 1);
    // The read-only lock would refuse the label writes, so it is lifted here and put back to its
    // former state afterwards.
    const BOOL was = LockReadOnly(FALSE);
    for (int c = kfirstchk; c <= klastchk; ++c) {
        char label[20] = "";
        sublabel(label, sizeof label, c);
        SetValueRange(CGXRange(1, static_cast<ROWCOL>(c)), label);
    }
    LockReadOnly(was);
    return 0;
}

int cfqmacgrid::rowextra(char* buf, int size, int row) {
    std::string codes;
    CString code;
    for (int c = kfirstchk; c <= klastchk; ++c) {
        // Elements count from 0, columns from 1.
        const cexge* e = element(c - 1);
        // A ticked column still stays out of the text when its spec has incommand 0.
        if (!e || !e->incommand() || celltext(code, row, c) <= 0) continue;
        if (!codes.empty()) codes += "~";
        codes += code.GetString();
    }
    if (codes.empty()) return -1;
    // With the codes of kcode the cut is not reached: all 18 ticked give 34 characters and 17
    // separators, 51 in all.
    if (codes.size() > 199) codes.resize(199);
    if (buf && size > 0) strncpyz(buf, codes.c_str(), size);
    return 0;
}

int cfqmacgrid::validate(int* badrow, int msg) {
    const int rows = static_cast<int>(GetRowCount());
    // The range columns are tested once per check column over rows 1 to the last. The first
    // non-zero result ends the loop and is returned, with badrow as that call left it.
    for (int c = kfirstchk; c <= klastchk; ++c)
        if (const int rc = checkranges(c, kname, kfrom, kto, 1, rows, badrow, msg); rc != 0) return rc;
    return 0;
}

// With one header row, rows 0 and 1 answer 1 and row 2 is the first that may be cleared.
int cfqmacgrid::skipclear(int row) { return row <= static_cast<int>(GetHeaderRows()) ? 1 : 0; }

int cfqmacgrid::postload(const char* path) {
    const int rc = cexg::postload(path);
    // Names are indented only after a successful load. A later matchrow needs its flag set to drop
    // such leading blanks before it compares.
    if (rc == 0) macgrid::indentnames(*this, kname);
    return rc;
}

// Answers 0 for a row that goes into the command and -1 for one left out. A row needs a tick in
// columns 3 to 20, a usermark of 1 and the consent of the base class; the tick scan stops at the
// first "1".
int cfqmacgrid::skipsel(int row) {
    const ROWCOL r = static_cast<ROWCOL>(row);
    bool any = false;
    for (ROWCOL c = kfirstchk; c <= klastchk && !any; ++c) any = GetValueRowCol(r, c) == "1";
    if (any && usermark(row, kname) == 1 && cexg::skipsel(row) == 0) return 0;
    return -1;
}

// Outside columns 3 to 20 text is left as it was; an unticked box empties it. A ticked column with
// an empty code also answers 0, so rowextra doesn't put two separators side by side.
int cfqmacgrid::celltext(CString& text, int row, int col) {
    if (col < kfirstchk || col > klastchk) return 0;
    text =
        GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)) == "1" ? cexg::cmdcode(col) : "";
    return text.IsEmpty() ? 0 : 1;
}

// Answers 0 when the row was matched and filled, 1 for a header row and -1 when the name differs
// or is missing; a non-zero result of the base class is handed on first. Nothing is written to the
// row here before the name has matched.
int cfqmacgrid::matchrow(int n, char* const* fields, int row, int flag) {
    if (const int rc = cexg::matchrow(n, fields, row, flag); rc != 0) return rc;
    if (row <= static_cast<int>(GetHeaderRows())) return 1;
    if (n < 1 || !fields || !fields[0]) return -1;
    const ROWCOL r = static_cast<ROWCOL>(row);
    CString name = GetValueRowCol(r, kname);
    if (flag) name.TrimLeft(" \t");
    // The name must agree in case, unlike the codes below.
    if (std::strcmp(name.GetString(), fields[0]) != 0) return -1;
    if (n > 1 && fields[1]) {
        char* table[20];
        char space[2000];
        int count = 0, used = 0;
        // Cuts the code list into at most 20 pieces: "S~sa~A1" gives three, which tick columns 3,
        // 5 and 9.
        splitpd(table, &count, 20, space, &used, static_cast<int>(sizeof space), fields[1], "~");
        for (int k = 0; k < count; ++k) {
            int col = 0;
            for (int c = kfirstchk; c <= klastchk && !col; ++c)
                if (table[k] && table[k][0] && strieq(cexg::cmdcode(c), table[k])) col = c;
            // An unknown or empty code is passed over and the remaining ones still count.
            if (!col) continue;
            // A box that is already ticked is taken out of the count first, since the updatecount
            // call below counts it again.
            if (GetValueRowCol(r, static_cast<ROWCOL>(col)) == "1") updatecount(0, row, col, 0);
            macgrid::putcell(*this, r, static_cast<ROWCOL>(col), "1");
            // A refusal ends only the ticking; the ranges are still filled and the row still
            // answers 0.
            if (updatecount(1, row, col, 1) == -1) break;
        }
    }
    // A missing or null field leaves the cell with its present value.
    if (n > 2 && fields[2]) macgrid::putcell(*this, r, kfrom, fields[2]);
    if (n > 3 && fields[3]) macgrid::putcell(*this, r, kto, fields[3]);
    showcell(row, kname);
    return 0;
}

int cfqmacgrid::findexpr(const char* pattern, int first, int col, const char* options) {
    return search(pattern, first, col, options);
}

int cfqmacgrid::sublabel(char* buf, int size, int col) {
    if (buf && size > 0 && col >= kfirstchk && col <= klastchk) strncpyz(buf, cexg::sublabel(col), size);
    return 0;
}

int cfqmacgrid::cmdcode(char* buf, int size, int col) {
    if (buf && size > 0 && col >= kfirstchk && col <= klastchk) strncpyz(buf, cexg::cmdcode(col), size);
    return 0;
}

int cfqmacgrid::getcmd(char* buf, int size, const char* rowsep, const char* colsep, int trim) {
    // Emptied before the window test, so a grid without a window yields an empty text rather than
    // old contents.
    if (buf && size > 0) buf[0] = 0;
    if (!m_hWnd) return 0;
    return getselbuf(buf, size, rowsep, colsep, trim);
}

int cfqmacgrid::setcmd(const char* text, const char* rowsep, const char* colsep, int flag) {
    // The result of setsel is not passed on; the answer is 0 either way.
    if (m_hWnd) setsel(text, rowsep, colsep, flag);
    return 0;
}

// A hidden column can't be dragged open with the mouse.
BOOL cfqmacgrid::OnTrackColWidth(ROWCOL col) { return IsColHidden(col) ? FALSE : TRUE; }
BOOL cfqmacgrid::OnTrackRowHeight(ROWCOL) { return FALSE; }
BOOL cfqmacgrid::OnStartEditing(ROWCOL row, ROWCOL col) { return macgrid::canedit(*this, row, col); }

void cfqmacgrid::OnModifyCell(ROWCOL row, ROWCOL col) {
    // Filtering applies to the two range columns alone; changes to ticks and names pass through
    // untouched.
    if (col == kfrom || col == kto) macgrid::filtercell(*this, row, col);
}

BOOL cfqmacgrid::OnDeleteCell(ROWCOL row, ROWCOL col) {
    if (col == kfrom || col == kto) macgrid::deletecell(*this, row, col);
    // FALSE for either kind of cell; outside the range columns nothing is deleted here.
    return FALSE;
}

// The empty body replaces the inherited handler, so a button click does nothing more.
void cfqmacgrid::OnClickedButtonRowCol(ROWCOL, ROWCOL) {}
