// Printing and preview: one page, the chart drawn into the printable area
// less the printer margins, through the page jobs of the window layer.
#include "chart/view/tchtchart.h"

#include <algorithm>

#include "mfc/wnd/print.h"
#include "win32/log.h"

namespace {

// first > 0: one sheet per chart page first..last, each drawn with that
// page current (the page-number tool reads it), the page shown restored.
mx::page_job chart_page(CTCHTChart* owner, int first = 0, int last = 0) {
    mx::page_job job;
    job.doc_name = "Chart";
    job.pages = first > 0 ? static_cast<UINT>(last - first + 1) : 1;
    job.draw = [owner, first](CDC& dc, CPrintInfo& info) {
        tchart::Pages& pages = owner->chart().pages();
        const int shown = pages.currentPage();
        if (first > 0) pages.setCurrentPage(first + static_cast<int>(info.m_nCurPage) - 1);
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
        CRect area(w * m.marginLeft() / 100 - ox, h * m.marginTop() / 100 - oy,
                   w - w * m.marginRight() / 100 - ox, h - h * m.marginBottom() / 100 - oy);
        area.IntersectRect(&area, &r);
        if (!area.IsRectEmpty()) owner->DrawToDC(dc.m_hDC, area);
        if (first > 0) pages.setCurrentPage(shown);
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

BOOL CTCHTPrinter::printPages(int first, int last) {
    try {
        const int count = owner_->chart().pages().pageCount();
        first = std::clamp(first, 1, count);
        last = std::clamp(last, first, count);
        return mx::print_page_job(owner_, chart_page(owner_, first, last), true) > 0 ? TRUE : FALSE;
    } catch (const std::exception& e) {
        win32::logf("chart: printing failed: %s", e.what());
        return FALSE;
    }
}

void CTCHTPrinter::setMargins(int left, int top, int right, int bottom) {
    owner_->chart().printerSettings().setMargins(left, top, right, bottom);
}

void CTCHTPrinter::showPreview() {
    try {
        mx::preview_page_job(owner_, chart_page(owner_));
    } catch (const std::exception& e) {
        win32::logf("chart: preview failed: %s", e.what());
    }
}
