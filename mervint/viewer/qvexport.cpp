// cqvdlg's copy of the report grid into a workbook: the cells with their
// texts, sizes, colours, fonts and borders, the charts of cells as
// pictures, the covered ranges as merged cells; blocks boxed one below the
// other; the export progress; and the export of one entity's reports.
#include <cstdio>
#include <cstring>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "frame/clpd.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/screen.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/qvkit.h"
#include "tplwrap/xlwrap.h"

namespace {

// COLORREF keeps blue in the high byte and red in the low one, so this is pure blue, not red.
constexpr COLORREF kboxcolour = 0xFF0000;
// Also the row count of both tables in exportreportxl and the limit handed to splitfields there,
// so the three have to change together.
constexpr int kmaxreports = 200;
constexpr char knoreport[] = "There is no report to export. Please open a report first.";
constexpr char knotexported[] = "The report could not be exported to Excel.";

// The Part's codes of the application's underline.
constexpr std::int32_t kunderline = 2, knounderline = -4142;

// Whether a cell interior of the system window colour is skipped: it is
// the grid's own background while the grid shows its lines. The display
// property of the horizontal lines decides on screen, the print one while
// the grid prints.
bool skipwindowcolour(CGXGridWnd& grid) {
    CGXGridParam* param = grid.GetParam();
    CGXProperties* props = param ? param->GetProperties() : nullptr;
    // Without properties nothing is skipped, and a fill in the window colour is then written like
    // any other.
    if (!props) return false;
    return (grid.IsPrinting() ? props->GetPrintHorzLines() : props->GetDisplayHorzLines()) != FALSE;
}

}  // namespace

// Copies grid cells r1..r2 by c1..c2 to the sheet with their top left at row, col. The return
// value covers only the arguments and the grid window: -1 means nothing was written, while 0 does
// not tell whether each workbook call worked, since their results are not collected.
int cqvdlg::gridtoexcel(cxlwrap* xl, int row, int col, int r1, int c1, int r2, int c2) {
    if (!xl || !grid.GetSafeHwnd()) return -1;
    const int rows = static_cast<int>(grid.GetRowCount()), cols = static_cast<int>(grid.GetColCount());
    // -1 stands for the whole grid here, row 0 and column 0 included. The source corner must be
    // settled first, because a target of -1 then takes its value and the block lands at the same
    // coordinates it has in the grid.
    if (r1 == -1) r1 = 0;
    if (c1 == -1) c1 = 0;
    if (r2 == -1) r2 = rows;
    if (c2 == -1) c2 = cols;
    if (row == -1) row = r1;
    if (col == -1) col = c1;
    if (!cxlwrap::isvalidcell(row, col) || !cxlwrap::isvalidcell(r1, c1, 0, 0) ||
        !cxlwrap::isvalidcell(r2, c2, 0, 0))
        return -1;
    // Added to a grid coordinate this gives the sheet coordinate: with row 30 and r1 1, roff is 29
    // and grid row 4 goes to sheet row 33.
    const int roff = row - r1, coff = col - c1;
    const bool skipwindow = skipwindowcolour(grid);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const bool charts = interp.charts().chartcount() > 0;
    static constexpr GXBorderType ksides[4] = {gxBorderTop, gxBorderLeft, gxBorderBottom, gxBorderRight};

    CGXStyle style;
    cxlwrap::cxlstyles rec;
    // The second bound clips a range that reaches past the grid, so a too large r2 is no error.
    for (int r = r1; r <= r2 && r <= rows; ++r) {
        const int tr = r + roff;
        xl->setrowheight(tr, col, grid.GetRowHeight(static_cast<ROWCOL>(r)));
        for (int c = c1; c <= c2 && c <= cols; ++c) {
            const int tc = c + coff;
            grid.ComposeStyleRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c), &style);
            const CString& value = style.GetValue();
            // Numbers go in as numbers, so that the workbook can sum them.
            double number = 0;
            // An empty value writes no content at all, but the cell still gets its style and
            // borders below.
            if (qv::reportnumber(value.GetString(), &number))
                xl->setdouble(tr, tc, number);
            else if (!value.IsEmpty())
                xl->settext(tr, tc, value.GetString());
            // A column has one width for all its rows, so the first copied row settles it.
            if (r == r1) xl->setcolwidth(tr, tc, grid.GetColWidth(static_cast<ROWCOL>(c)));

            // One record serves all cells. Without the reset, a cell that sets no colour or font
            // would inherit those of the cell before it.
            rec.reset();
            if (style.GetIncludeInterior()) {
                const COLORREF bg = style.GetInterior().GetColor();
                if (!(skipwindow && bg == window)) rec.setbgcolor(bg);
            }
            if (style.GetIncludeTextColor()) rec.setfontcolor(style.GetTextColor());
            if (style.GetIncludeFont()) {
                const CGXFont& f = style.GetFont();
                if (f.GetIncludeFaceName()) rec.setfontname(f.GetFaceName().GetString());
                if (f.GetIncludeSize()) rec.setfontsize(f.GetSize());
                if (f.GetIncludeUnderline()) rec.setunderline(f.GetUnderline() ? kunderline : knounderline);
                // An included weight is written either way: 700 and up is bold, while 600 is
                // explicitly not bold.
                if (f.GetIncludeWeight()) rec.setbold(f.GetWeight() >= 700 ? 1 : 0);
            }
            xl->setstyle(tr, tc, rec);
            for (GXBorderType side : ksides) {
                if (!style.GetIncludeBorders(side)) continue;
                const CGXPen& pen = style.GetBorders(side);
                // A side can be included and still carry a null pen, which draws nothing, so no
                // line is made from it.
                if (pen.GetStyle() == PS_NULL) continue;
                switch (side) {
                case gxBorderTop: xl->settopborder(tr, tc, tr, tc, pen.GetColor()); break;
                case gxBorderLeft: xl->setleftborder(tr, tc, tr, tc, pen.GetColor()); break;
                case gxBorderBottom: xl->setbottomborder(tr, tc, tr, tc, pen.GetColor()); break;
                // Stands for the right side, the only one of ksides without a case of its own.
                default: xl->setrightborder(tr, tc, tr, tc, pen.GetColor()); break;
                }
            }
            if (charts) {
                char name[20];
                // Only a cell whose hyperlink name matches a known chart with a live control gets
                // a picture.
                cchart* chart = interp.getashyperlink(name, sizeof name, r, c) == 0
                                    ? interp.charts().findchart(name)
                                    : nullptr;
                if (chart && chart->ctrl) {
                    const int w = grid.GetColWidth(static_cast<ROWCOL>(c)),
                              h = grid.GetRowHeight(static_cast<ROWCOL>(r));
                    CRect at;
                    chart->ctrl->GetWindowRect(&at);
                    grid.ScreenToClient(&at);
                    // The control takes the cell's width and height before the copy, so that the
                    // bitmap fits the cell. Its top left corner is kept, and FALSE avoids a
                    // repaint.
                    chart->ctrl->MoveWindow(at.left, at.top, w, h, FALSE);
                    // The picture travels through the clipboard and replaces what was there. The
                    // paste goes to the selection, so the target cell must be selected first.
                    if (chart->ctrl->exportObject().copyToClipboardBitmap() && xl->selectcell(tr, tc) == 0)
                        xl->paste();
                    xl->selectcell(1, 1);
                }
            }
        }
    }
    // Covered ranges come from the whole grid, not just r1..r2, and move by the same offsets as
    // the cells: with roff 29, grid rows 2 to 3 merge as sheet rows 31 to 32.
    CGXRangeList covered;
    if (grid.GetCoveredCellsList(covered)) {
        for (POSITION p = covered.GetHeadPosition(); p;) {
            const CGXRange* g = covered.GetNext(p);
            if (!g) continue;
            xl->mergecells(static_cast<int>(g->top) + roff, static_cast<int>(g->left) + coff,
                           static_cast<int>(g->bottom) + roff, static_cast<int>(g->right) + coff);
        }
    }
    return 0;
}

// Puts the grid without its row 0 and column 0 on the current sheet, starting at sheet row offset,
// or at row 1 for -1, and boxes it. At offset 30 a grid of 10 rows fills and boxes rows 30 to 39.
int cqvdlg::copyblock(cxlwrap& xl, int offset) {
    const int rows = grid.GetSafeHwnd() ? static_cast<int>(grid.GetRowCount()) : 0;
    const int cols = grid.GetSafeHwnd() ? static_cast<int>(grid.GetColCount()) : 0;
    if (rows + offset >= cxlwrap::kMaxRow) return -1;
    if (gridtoexcel(&xl, offset, -1, 1, 1, -1, -1) != 0) return -1;
    const int first = offset == -1 ? 1 : offset;
    if (rows > 0 && cols > 0) xl.setboxborder(first, 1, first + rows - 1, cols, kboxcolour);
    return 0;
}

// ---- the export progress --------------------------------------------------------------------------------

int cqvdlg::openprogress(int n) {
    if (progress) return 0;
    progress = new clpd(this);
    if (!progress->create()) {
        delete progress;
        progress = nullptr;
        return 0;
    }
    progress->stop = 0;
    progress->setlines(1);
    if (CWnd* stop = progress->GetDlgItem(IDCANCEL)) stop->ShowWindow(SW_SHOW);
    if (CWnd* abort = progress->GetDlgItem(IDABORT)) abort->ShowWindow(SW_HIDE);
    progress->setmsg("Exporting to Excel.....", clpd::kcaptiontype);
    progress->ShowWindow(SW_SHOW);
    progress->startanim(7);
    // exportstep advances this same bar 8 by one step per report, so n has to be the total number
    // of report runs: 3 reports for 4 entities need 12.
    progress->setrange(0, n, 8, 0);
    progress->setstep(1, 8);
    return 1;
}

void cqvdlg::closeprogress() {
    if (!progress) return;
    // The window goes before its object, and the pointer is cleared so that the next openprogress
    // starts afresh.
    if (progress->m_hWnd) progress->DestroyWindow();
    delete progress;
    progress = nullptr;
}

// ---- one entity's reports into one workbook -----------------------------------------------------------

int cqvdlg::exportreportxl(const char* cmd) {
    char path[260] = "", list[4000] = "";
    if (!cmd || delegate->parseexportcmd(view, path, sizeof path, list, sizeof list, cmd) != 0 || !path[0])
        return 0;
    // Static because of the size: 40000 bytes here and 120000 for parts would weigh on the stack.
    // Old contents stay between calls, so only the first n entries count.
    static thread_local char reports[kmaxreports][200];
    int n = 0;
    // A list that begins with 99 is one report and is not split at "|".
    if (list[0] == '9' && list[1] == '9') {
        strncpyz(reports[0], list);
        n = 1;
    } else if (list[0]) {
        n = qv::splitfields(list, '|', reports, kmaxreports);
    }
    // The old workbook stays until a save replaces it.
    if (n <= 0) return 0;
    // Without a report (none shown: an empty code) nothing is written.
    static thread_local char parts[kmaxreports][3][200];
    // All entries are checked before a workbook is opened: each needs exactly two fields around
    // "~" and a first one that is not empty. One bad entry refuses the whole export.
    for (int i = 0; i < n; ++i)
        if (qv::splitfields(reports[i], '~', parts[i], 3) != 2 || !parts[i][0][0]) {
            MessageBox(knoreport, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
    CWaitCursor wait;
    cxlwrap xl;
    int rc = 0;
    // -2 from a run counts as good enough to copy, here and in the checks below; other nonzero
    // results end the loop.
    for (int i = 0; i < n && (rc == 0 || rc == -2) && xl.isattached(); ++i) {
        const int opened =
            i == 0 ? xl.newworkbook(nullptr, 0) : (xl.openworkbook(path, 0) == 0 ? xl.addsheet(nullptr) : -1);
        if (opened != 0) {
            rc = -1;
            break;
        }
        // The report must be set and then run before copyblock, which reads whatever the grid
        // holds at that moment.
        rc = delegate->setreport(view, parts[i][0], parts[i][1]);
        if (rc == 0) rc = runreport();
        if (rc != 0 && rc != -2) {
            // A report that does not run leaves the file as it was.
            xl.saveas(0);
            break;
        }
        copyblock(xl, -1);
        xl.showgridlines(0);
        // Done before the last save, so that the file is stored with its first sheet active.
        if (i == n - 1 && n >= 2) xl.activatefirstsheet();
        xl.saveas(1, path);
    }
    if (rc != 0 && rc != -2) MessageBox(knotexported, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return rc;
}
