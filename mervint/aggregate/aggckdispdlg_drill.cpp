// caggckdispdlg's links: the drill-down from an aggregate value to the
// companies behind it (a child window of the same class), and the report
// view following the selection.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "aggregate/aggckdispdlg.h"
#include "core/svc/svcviewer.h"
#include "fields/ffvf.h"
#include "mfc/wnd/screen.h"
#include "rcs/gdspec.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

constexpr char kongo[] = "select{1} visible{1} checkunique{1}";
constexpr char kaggsheet[] = "Aggregates Sheet";
constexpr int kmaxnumbers = 20;

// Cursor 317, the system's pointing hand, registered once.
HCURSOR drillcursor() {
    // The comma expression registers the cursor and yields true, so the static's initialisation is
    // what limits the registration to the first call.
    static const bool registered =
        (mx::register_cursor(caggckdispdlg::kdrillcursor, mx::cursor_shape(::LoadCursor(nullptr, IDC_HAND))),
         true);
    (void)registered;
    return ::LoadCursor(nullptr, MAKEINTRESOURCE(caggckdispdlg::kdrillcursor));
}

// Trims carriage returns, line feeds, tabs and blanks at both ends.
void trim(char* text) {
    const auto blank = [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
    // A text of blanks only is used up by this first loop: n reaches 0 and the second loop stops
    // at once on the terminator.
    std::size_t n = std::strlen(text);
    while (n && blank(text[n - 1])) text[--n] = '\0';
    std::size_t i = 0;
    while (blank(text[i])) ++i;
    // The extra 1 moves the terminator along: a tab, a blank and "AB" give n 4 and i 2, so 3 bytes
    // move.
    if (i) std::memmove(text, text + i, n - i + 1);
}

// The numbers of a "|" list, at most kmaxnumbers.
std::vector<long> numbers(const char* list) {
    // "3|0|12" gives 3, 0 and 12, and a trailing bar adds nothing. A piece without digits counts
    // as 0, as strtol answers that. Null and empty lists give no numbers.
    std::vector<long> out;
    for (const char* p = list ? list : ""; *p && static_cast<int>(out.size()) < kmaxnumbers;) {
        out.push_back(std::strtol(p, nullptr, 10));
        const char* bar = std::strchr(p, '|');
        if (!bar) break;
        p = bar + 1;
    }
    return out;
}

}  // namespace

// ---- drill-down -----------------------------------------------------------------------------

BOOL caggckdispdlg::crcsrcod::OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    // The same area that drilllabels accepts, so the two tests must change together. The last head
    // column (col equal to FC) belongs to it, since a double-click there opens the whole row.
    if (dlg && dlg->constrcs[0] && static_cast<long long>(row) > FR && static_cast<long long>(col) >= FC)
        ::SetCursor(drillcursor());
    else
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return cthegrid::OnMouseMoveOver(row, col, flags, pt);
}

BOOL caggckdispdlg::crcsrcod::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    // The labels are taken now, while the clicked cell is known; the timer later runs
    // showconstituents, which needs only the stored labels. The grid thus finishes its own
    // double-click handling before the child window comes up.
    if (dlg && dlg->drilllabels(row, col) == 0) {
        dlg->SetTimer(ktimerdrill, kdrilldelay, nullptr);
        return cthegrid::OnLButtonDblClkRowCol(row, col, flags, pt);
    }
    return cthegrid::OnLButtonDblClkRowCol(row, col, flags, pt);
}

// Leaves three fields for showconstituents: the row's label from column FC, the column's label
// from row FR, the last head row, and in drillcount how many constituent columns to take, -1
// standing for one.
int caggckdispdlg::drilllabels(ROWCOL row, ROWCOL col) {
    const long long FR = grid.FR, FC = grid.FC;
    if (!constrcs[0] || static_cast<long long>(row) <= FR || static_cast<long long>(col) < FC) return -1;
    const ROWCOL cols = grid.GetColCount();
    // The labels are cut to the fields.
    strncpyz(rowlabel, grid.GetValueRowCol(row, static_cast<ROWCOL>(FC)).GetString());
    // With FC 2 and 7 grid columns, a click in column 2 takes the label of column 3 and a
    // drillcount of 7 - 2 = 5. A click in column 4 takes its own label and -1.
    const ROWCOL labelcol = static_cast<long long>(col) == FC ? static_cast<ROWCOL>(FC) + 1 : col;
    strncpyz(collabel,
             labelcol <= cols ? grid.GetValueRowCol(static_cast<ROWCOL>(FR), labelcol).GetString() : "");
    drillcount = static_cast<long long>(col) == FC ? static_cast<int>(static_cast<long long>(cols) - FC) : -1;
    return 0;
}

// Builds a new sheet pair from the constituents sheet, its fixed columns plus the columns that
// match the stored labels, and has the child window load it by name.
void caggckdispdlg::showconstituents() {
    char cf[1100], cv[1100];
    pairpaths(constrcs, cf, cv);
    if (!constrcs[0] || !fexist(cf)) return;
    // A new pair name from a counter seeded at random, stepped until no
    // pair of that name exists, so that no other window's sheet is replaced.
    static unsigned counter = std::random_device{}();
    char name[kname + 8] = "";
    char nf[1100], nv[1100];
    bool free = false;
    for (int i = 0; i < kmaxdraws && !free; ++i) {
        // A counter at 12345 gives the sheet name followed by "_2345". The counter is shared by
        // the windows of this class, so successive drill-downs move on to other numbers.
        std::snprintf(name, sizeof name, "%s_%04d", constrcs, static_cast<int>(counter++ % kmaxdraws));
        pairpaths(name, nf, nv);
        free = !fexist(nf) && !fexist(nv);
    }
    // Without a free name nothing is written and no window opens; an existing pair is not
    // overwritten.
    if (!free) return;

    chfvkv::cffvf consfiles(cf, cv), newfiles(nf, nv);
    cwrcs cons(&consfiles), made(&newfiles);
    if (cons.load() != 0) return;
    if (made.load() != 0) {
        // The constituents store is already loaded here, so it is closed off with save as on the
        // normal path.
        cons.save(0);
        return;
    }
    const int F = cons.getfc() < 0 ? 0 : cons.getfc();
    const int consfr = cons.getfr() < 0 ? 0 : cons.getfr();
    const int R = cons.nrows(), C = cons.ncols();
    // From here getst counts from the first data cell, so rows -2 and -1 are the last two head
    // rows. The copy calls count from the sheet's corner, hence F + i there against i here.
    cons.sethead(consfr, F);
    // The F fixed columns go over first, for all rows including the head. If no column matches
    // below, they are all that the new sheet holds.
    crcs::copy(&made, 0, 0, &cons, 0, 0, R, F, 1, 0, 0);
    for (int i = 0; F + i < C; ++i) {
        char first[2000] = "", second[200] = "";
        cons.getst(first, -2, i);
        cons.getst(second, -1, i);
        trim(first);
        trim(second);
        if (!strieq(first, rowlabel) || !strieq(second, collabel)) continue;
        // The first match is the left edge of a block: with F 1, a match at i 4 and a drillcount
        // of 5, columns 5 to 9 are copied. This relies on a row's constituent columns standing
        // side by side.
        const int n = drillcount == -1 ? 1 : drillcount;
        crcs::copy(&made, 0, F, &cons, 0, F + i, R, n, 1, 0, 0);
        break;
    }
    // Both stores are saved before the child is told to load, since it reads the new pair from
    // disk.
    cons.save(0);
    made.save(0);
    strncpyz(drillname, name);

    if (!childmade) {
        // Set before the attempt, so a failed Create is not tried again; child then stays null and
        // later drill-downs end at the check below.
        childmade = 1;
        child = new caggckdispdlg(nullptr, nullptr, 0);
        if (!child->Create(kidd, this)) {
            delete child;
            child = nullptr;
        }
    }
    if (!child || !child->GetSafeHwnd()) return;
    char text[kname + 20];
    std::snprintf(text, sizeof text, "rcs,%s", name);
    child->loadcmd(text);
    // The caption carries the sheet name, so it is set after loadcmd has changed that name.
    child->settitle("Constituents");
    child->ShowWindow(SW_SHOW);
}

// ---- the report view follows the selection ------------------------------------------------

void caggckdispdlg::crcsrcod::OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) {
    cthegrid::OnChangedSelection(changed, dragging, by_key);
    if (!dlg || !dlg->GetSafeHwnd()) return;
    // While loadrcs rebuilds the grid, the new FR and FC are already set but the row count passes
    // through 0. Selection notices from that moment are dropped here.
    if (static_cast<long long>(GetRowCount()) < FR || static_cast<long long>(GetColCount()) < FC) return;
    // Setting a running timer again restarts it, so a drag across many cells leads to one update,
    // 500 ms after the last change.
    if (svc::viewer().getrepview()) dlg->SetTimer(ktimerlink, klinkdelay, nullptr);
}

// Builds the text "flag|d|o" for one line from the sheet's specification in cell (1, 1): its two
// number lists say which cells to join, d with " ~ " and o with "|".
int caggckdispdlg::crcsrcod::ongoline(char* buf, int size, ROWCOL r, ROWCOL c, int flow) noexcept {
    try {
        if (GetRowCount() < 1 || GetColCount() < 1) return -1;
        const CString spectext = GetValueRowCol(1, 1);
        cgdspec spec(spectext.GetString());
        const long long rows = GetRowCount(), cols = GetColCount();
        const auto text = [&](long long row, long long col) -> std::string {
            if (row < 0 || col < 0 || row > rows || col > cols) return {};
            return GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetString();
        };
        // The numbers count from the first data cell, and negative ones reach back into the head:
        // with FC 3, -1 is column 3 and 0 is column 4. Positions outside the grid give an empty
        // text.
        const auto cell = [&](long k) {
            return flow == 1 ? text(static_cast<long long>(r), static_cast<long long>(FC) + 1 + k)
                             : text(static_cast<long long>(FR) + 1 + k, static_cast<long long>(c));
        };
        std::string d, o;
        const std::vector<long> derc = numbers(spec.getderc()), oerc = numbers(spec.getoerc());
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (std::size_t i = 0; i < derc.size(); ++i) d += (i ? " ~ " : "") + cell(derc[i]);
        for (std::size_t i = 0; i < oerc.size(); ++i) o += (i ? "|" : "") + cell(oerc[i]);
        MX_STRING_WARNINGS_ON
        const int flag = strieq(spec.getrk(), kaggsheet) ? 1 : 0;
        // Lists "-2|-1" and "-3" over cells A, B and C give "1|A ~ B|C" on an aggregates sheet. A
        // line longer than the buffer is cut.
        std::snprintf(buf, static_cast<std::size_t>(size), "%d|%s|%s", flag, d.c_str(), o.c_str());
        return 0;
    } catch (...) {
        // The function is noexcept, so a failed allocation in the strings or vectors has to end
        // here as -1 and not leave it.
        return -1;
    }
}

int caggckdispdlg::crcsrcod::sendongo() {
    CView* view = svc::viewer().getrepview();
    if (!view) return 0;
    svcviewer& viewer = svc::viewer();
    // Cleared before the checks below, so the report view drops its old selection even when this
    // sheet has nothing to send.
    viewer.repcmd(view, "clearselections", nullptr, 0, nullptr);
    if (GetRowCount() < 1 || GetColCount() < 1) return 0;
    const CString spectext = GetValueRowCol(1, 1);
    cgdspec spec(spectext.GetString());
    if (strieq(spec.getrt(), "aggiye")) return 0;
    const int flow = spec.getoeflow();
    std::vector<char> line(64000);
    const auto send = [&](ROWCOL r, ROWCOL c, int flag) {
        if (ongoline(line.data(), static_cast<int>(line.size()), r, c, flow) == 0)
            viewer.repcmd(view, "ongo", line.data(), flag, kongo);
    };
    CRowColArray rows, cols;
    const ROWCOL nr = GetSelectedRows(rows, FALSE, FALSE);
    const ROWCOL nc = GetSelectedCols(cols, FALSE, FALSE);
    CGXRangeList* list = GetParam() ? GetParam()->GetRangeList() : nullptr;
    // A single selected line is left to the current-cell step at the end; only larger selections
    // are sent range by range.
    if (list && !list->IsEmpty() && (nr > 1 || nc > 1)) {
        const ROWCOL lastrow = GetRowCount(), lastcol = GetColCount();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const CGXRange* range = list->GetNext(pos);
            if (!range || !range->IsValid()) continue;
            const bool allrows = range->IsCols() || range->IsTable();
            const bool allcols = range->IsRows() || range->IsTable();
            // Whole-row, whole-column and table ranges are open on a side, so that side is
            // replaced by the grid's own limits.
            const ROWCOL top = allrows ? 1 : range->top, bottom = allrows ? lastrow : range->bottom;
            const ROWCOL left = allcols ? 1 : range->left, right = allcols ? lastcol : range->right;
            if (flow == 1) {
                // One line is sent per row, whatever the width of the range, because with flow 1
                // the text depends on the row alone. Head rows are passed over.
                for (ROWCOL r = top; r <= bottom && r >= 1; ++r)
                    if (static_cast<long long>(r) > FR) send(r, left, 0);
            } else {
                for (ROWCOL c = left; c <= right && c >= 1; ++c)
                    if (static_cast<long long>(c) > FC) send(top, c, 0);
            }
        }
    }
    ROWCOL r = 0, c = 0;
    // The current cell goes last and with flag 1, which sets it apart from the range lines sent
    // with 0.
    if (GetCurrentCell(&r, &c)) {
        if ((flow == 1 && static_cast<long long>(r) > FR) || (flow == 2 && static_cast<long long>(c) > FC))
            send(r, c, 1);
    }
    return 0;
}
