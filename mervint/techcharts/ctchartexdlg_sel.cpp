// ctchartexdlg: the selection text of a grid, the chart command built from
// it and the two drawings through the chart-from-grid object.
#include <cstdio>
#include <cstring>

#include "app/cwinappex.h"
#include "fields/ffvf.h"
#include "grid/core/gxcore.h"
#include "grid/core/gxparam.h"
#include "grid/core/gxrange.h"
#include "mfc/wnd/cursor.h"
#include "rcharts/pgrid2chart.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "techcharts/ctchartexdlg.h"

namespace {

// The header rows and columns of the sheet pair at base (base.f or base.v
// present), else 0 and 0.
void headcounts(const char* base, int* rows, int* cols) noexcept {
    *rows = *cols = 0;
    if (!base || !*base) return;
    char f[1100], v[1100];
    // snprintf returns the length it needed, so a base path too long for the buffer ends here with
    // both counts 0 instead of opening a cut name.
    if (std::snprintf(f, sizeof f, "%s.f", base) >= static_cast<int>(sizeof f)) return;
    if (std::snprintf(v, sizeof v, "%s.v", base) >= static_cast<int>(sizeof v)) return;
    if (!fexist(f) && !fexist(v)) return;
    chfvkv::cffvf files(f, v);
    cwrcs store(&files);
    if (store.load() != 0) return;
    store.sethead(store.getfr(), store.getfc());
    *rows = store.gethr() < 0 ? 0 : store.gethr();
    *cols = store.gethc() < 0 ? 0 : store.gethc();
    store.save(0);
}

}  // namespace

int ctchartexdlg::selectiontext(CGXGridCore* grid, const char* sheet, char* out, int size) noexcept {
    // With a usable buffer, out is emptied before the grid is looked at, so a return of 0 leaves
    // an empty string there.
    if (!out || size <= 0) return 0;
    *out = 0;
    if (!grid) return 0;
    CRowColArray rows, cols;
    const ROWCOL nrows = grid->GetSelectedRows(rows, FALSE, TRUE);
    const ROWCOL ncols = grid->GetSelectedCols(cols, FALSE, TRUE);
    CGXRangeList* list = grid->GetParam() ? grid->GetParam()->GetRangeList() : nullptr;
    if ((nrows > 1 || ncols > 1) && list && list->GetCount() > 0) {
        const bool complete = sheet != nullptr;
        int hr = 0, hc = 0;
        if (complete) headcounts(sheet, &hr, &hc);
        const int rowcount = static_cast<int>(grid->GetRowCount());
        const int colcount = static_cast<int>(grid->GetColCount());
        int used = 0;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const CGXRange* range = list->GetNext(pos);
            if (!range) continue;
            int t = static_cast<int>(range->top), b = static_cast<int>(range->bottom);
            int l = static_cast<int>(range->left), r = static_cast<int>(range->right);
            // A bound of 0 stands for the whole extent in that direction. With 2 header rows and
            // 50 grid rows, top 0 and bottom 0 become 3 and 50; without a sheet the zeros go into
            // the text as they are.
            if (complete) {
                if (t == 0) t = hr + 1;
                if (b == 0) b = rowcount;
                if (l == 0) l = hc + 1;
                if (r == 0) r = colcount;
            }
            char one[64];
            // The separating bar belongs to the later range and counts in n: "2, 3, 4, 9" takes 10
            // characters, and "|1, 3, 1, 9" after it takes 11, so used ends at 21.
            const int n = std::snprintf(one, sizeof one, "%s%d, %d, %d, %d", used ? "|" : "", l, t, r, b);
            // Whole ranges only: the first that does not fit ends the text.
            if (n < 0 || used + n > size - 1) break;
            // The extra byte is the terminator, so out is a complete string after each range.
            std::memcpy(out + used, one, static_cast<std::size_t>(n) + 1);
            used += n;
        }
        // Nothing was used when the first range was already too long, and the current cell is not
        // tried instead.
        return used > 0 ? 1 : 0;
    }
    ROWCOL row = 0, col = 0;
    if (!grid->GetCurrentCell(&row, &col)) return 0;
    // One cell is written as a range with equal corners: column 4, row 7 gives "4, 7, 4, 7".
    const int n = std::snprintf(out, static_cast<std::size_t>(size), "%d, %d, %d, %d", static_cast<int>(col),
                                static_cast<int>(row), static_cast<int>(col), static_cast<int>(row));
    // A cut text could name another cell, so it is dropped whole.
    if (n < 0 || n > size - 1) {
        *out = 0;
        return 0;
    }
    return 1;
}

int ctchartexdlg::chartfromsel(CGXGridCore* grid, int awsdata, const char* sheet) {
    if (!grid) return -1;
    CWaitCursor wait;
    char text[kseltext];
    if (selectiontext(grid, sheet, text, sizeof text)) drawselection(grid, text, awsdata);
    return 0;
}

int ctchartexdlg::drawselection(CGXGridCore* grid, const char* selection, int awsdata) {
    // Without a window the flags keep their values and selectedtype gives 0.
    if (m_hWnd) UpdateData(TRUE);
    char command[kseltext + 128];
    // The selection "2, 3, 4, 9" drawn as bars in columns gives "ChartFromGridData
    // -selerect_ltrb{2, 3, 4, 9} -isrowwise{0} -isxdtaxis{0} -srstype{1}".
    std::snprintf(command, sizeof command, "%s -selerect_ltrb{%s} -isrowwise{%d} -isxdtaxis{%d} -srstype{%d}",
                  awsdata ? "ChartFromAwsData" : "ChartFromGridData", selection ? selection : "", rowwise,
                  dateaxis, selectedtype());
    // The viewer is the current chart window while the command draws.
    setcurchtwnd(this);
    drawcommand(grid, command, awsdata);
    setcurchtwnd(nullptr);
    return 0;
}

int ctchartexdlg::drawcommand(CGXGridCore* grid, const char* command, int awsdata) {
    cpgrid2chart drawing(&chart);
    drawing.chartfgrid(grid, command, awsdata);
    return 0;
}

int ctchartexdlg::chartfromrcs(cwrcs* store, int startcol, int flag, int type) {
    // A nonzero flag or a null store draws nothing and still answers 0, so the result does not
    // tell whether a chart was made.
    if (flag != 0 || !store) return 0;
    setcurchtwnd(this);
    // The series type comes from the caller here, not from the type box.
    cpgrid2chart drawing(&chart, nullptr, 0, 0, type);
    drawing.chartfgrid(store, startcol, flag);
    return 0;
}
