// crcod::crcodgrid: charts in cells ("makechart"), each shown by a window
// cell control registered under its entry's cell-control id.
#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mfc/wnd/screen.h"
#include "query/qgrid/cgwndwrapper.h"
#include "rcod/rcodgrid.h"

namespace {

// The control id every chart window of a cell is created with.
constexpr UINT kChartId = 10;

// A new chart's first look: empty, flat, without legend or header, on the
// window colour.
void firstlook(cchart* c) {
    crcod::crcodchart::send(c, "clear");
    crcod::crcodchart::send(c, "chart3Dview 0");
    crcod::crcodchart::send(c, "showlegend 0");
    if (!c->ctrl) return;
    tchart::Chart& chart = c->ctrl->chart();
    try {
        chart.panel().setColor(static_cast<COLORREF>(GetSysColor(COLOR_WINDOW)));
        chart.removeAllSeries();
        chart.scroll().setEnable(0);
        chart.header().setAlignment(2);
        chart.header().text().clear();
        chart.setUnnamed(24, 1);
        chart.setUnnamed(2703, 0);
        chart.setUnnamed(1706, 0);
        chart.setUnnamed(210, 1);
        chart.setUnnamed(4703, 0);
        chart.repaint();
    } catch (...) {
        // A setting the chart refuses leaves the rest of the look as it is.
    }
}

}  // namespace

int crcod::crcodgrid::makechart(const range_t& range, const char* options) {
    if (!begun || !grid_) return -1;
    if (range.top < 0 || range.left < 0) return 0;
    const ROWCOL row = static_cast<ROWCOL>(range.top), col = static_cast<ROWCOL>(range.left);
    if (row > grid_->GetRowCount() || col > grid_->GetColCount()) return 0;
    RECT rect{0, 0, 0, 0};
    grid_->GetCellRect(row, col, &rect);
    const int i = chart_.addchart(options, WS_CHILD | WS_VISIBLE, rect, grid_, kChartId, nullptr);
    if (i < 0) return 0;
    cchart* chart = chart_.chartat(i);
    if (!chart || !chart->ctrl) return 0;
    const int id = crcodchart::cellcontrolid(i);
    if (id < 0) {
        // No cell control is left for it: the chart goes again.
        chart_.deletechart(i);
        return 0;
    }
    chartgrid_ = grid_->GetSafeHwnd();
    auto* cell = new cgwndwrapper(chart->ctrl, grid_, chart->ctrl, FALSE, FALSE, TRUE);
    grid_->RegisterControl(static_cast<WORD>(id), cell);
    const BOOL lock = grid_->LockReadOnly(FALSE);
    grid_->SetStyleRange(CGXRange(row, col), CGXStyle().SetControl(static_cast<WORD>(id)), gxOverride, 0,
                         GX_UPDATENOW);
    grid_->LockReadOnly(lock);
    char key[48];
    cellkey(key, range.top, range.left);
    store_.putst(key, chart_.nameat(i));
    firstlook(chart);
    // The cell's control takes up the chart: over its cell while the cell
    // shows.
    if (grid_->GetRegisteredControl(static_cast<WORD>(id)) == cell) cell->Init(row, col);
    return 0;
}

void crcod::crcodgrid::dropchartcontrols(int from, int to) noexcept {
    if (!grid_ || !chartgrid_ || grid_->GetSafeHwnd() != chartgrid_) return;
    for (int i = from; i <= to; ++i) {
        const int id = crcodchart::cellcontrolid(i);
        if (id >= 0 && chart_.chartat(i)) grid_->UnregisterControl(static_cast<WORD>(id));
    }
}
