// cgwndwrapper: inactive on scroll; a chart's own drawing on paper.
#include "query/qgrid/cgwndwrapper.h"

#include "chart/view/tchtchart.h"

cgwndwrapper::cgwndwrapper(CWnd* owner, CGXGridCore* grid, CWnd* wnd, BOOL need_destroy, BOOL can_activate,
                           BOOL invert_borders) noexcept
    : CGXWndWrapper(grid, wnd, need_destroy, can_activate, invert_borders), owner_(owner) {}

cgwndwrapper::cgwndwrapper(CWnd* owner, CGXGridCore* grid) noexcept
    : CGXWndWrapper(grid, nullptr), owner_(owner) {}

cgwndwrapper::~cgwndwrapper() = default;

BOOL cgwndwrapper::OnGridWindowProc(UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        SetActive(FALSE);
        // The wrapper may hold no window, or one not yet created; there is nothing to refresh
        // then.
        if (CWnd* w = GetWnd(); w && w->m_hWnd) w->Invalidate();
    }
    return FALSE;
}

void cgwndwrapper::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                        const CGXStyle* standard) {
    // Null both for an empty wrapper and for a window of another class; these, like drawing on
    // screen, take the kit's path below.
    auto* chart = dynamic_cast<CTCHTChart*>(GetWnd());
    if (!dc || !dc->IsPrinting() || !chart || !chart->m_hWnd) {
        CGXWndWrapper::Draw(dc, rect, row, col, style, standard);
        return;
    }
    // The cell's look beneath, then the chart's own drawing on the paper.
    CGXControl::Draw(dc, rect, row, col, style, standard);
    // Must follow the cell's own drawing, which would otherwise paint over the chart.
    // CGXControl::Draw is named directly to step past the wrapper's window drawing.
    chart->DrawToDC(dc->GetSafeHdc(), rect);
}
