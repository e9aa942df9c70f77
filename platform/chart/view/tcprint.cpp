// Printing and preview: one page, the chart drawn into the printable area
// less the printer margins, through the page jobs of the window layer.
#include "chart/view/tchtchart.h"
#include "mfc/wnd/print.h"
#include "win32/log.h"

namespace {

mx::page_job chart_page(CTCHTChart* owner) {
    mx::page_job job;
    job.doc_name = "Chart";
    job.pages = 1;
    job.draw = [owner](CDC& dc, CPrintInfo& info) {
        const CRect& r = info.m_rectDraw;
        const tchart::PrinterSettings& m = owner->chart().printerSettings();
        // The margins are per cent of the paper; the device's origin is the
        // printable area's corner. Without the paper's size, of the area.
        int w = dc.GetDeviceCaps(PHYSICALWIDTH), h = dc.GetDeviceCaps(PHYSICALHEIGHT);
        int ox = dc.GetDeviceCaps(PHYSICALOFFSETX), oy = dc.GetDeviceCaps(PHYSICALOFFSETY);
        if (w <= 0 || h <= 0) {
            w = r.Width();
            h = r.Height();
            ox = -r.left;
            oy = -r.top;
        }
        CRect area(w * m.marginLeft() / 100 - ox, h * m.marginTop() / 100 - oy, w - w * m.marginRight() / 100 - ox,
                   h - h * m.marginBottom() / 100 - oy);
        area.IntersectRect(&area, &r);
        if (!area.IsRectEmpty()) owner->DrawToDC(dc.m_hDC, area);
    };
    return job;
}

}  // namespace

BOOL CTCHTPrinter::print() {
    try {
        return mx::print_page_job(owner_, chart_page(owner_), true) > 0 ? TRUE : FALSE;
    } catch (const std::exception& e) {
        win32::logf("chart: printing failed: %s", e.what());
        return FALSE;
    }
}

void CTCHTPrinter::showPreview() {
    try {
        mx::preview_page_job(owner_, chart_page(owner_));
    } catch (const std::exception& e) {
        win32::logf("chart: preview failed: %s", e.what());
    }
}
