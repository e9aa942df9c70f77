#pragma once
// cgwndwrapper (window cell): the kit's window wrapper for a chart placed
// in a grid cell. A scroll of the grid switches the window inactive and
// refreshes its cell (the grid still scrolls); on paper a chart window
// draws itself into the printer's device context within the cell, any
// other window as the kit draws it. The owner is the chart in the report
// grids; the wrapper does not own it.
#include "grid/view/gxwnd.h"

class cgwndwrapper : public CGXWndWrapper {
public:
    cgwndwrapper(CWnd* owner, CGXGridCore* grid, CWnd* wnd, BOOL need_destroy = FALSE,
                 BOOL can_activate = FALSE, BOOL invert_borders = FALSE) noexcept;
    cgwndwrapper(CWnd* owner, CGXGridCore* grid) noexcept;
    ~cgwndwrapper() override;

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standard) override;
    BOOL OnGridWindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

    // The same under their own names.
    void draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle* standard) {
        Draw(dc, rect, row, col, style, standard);
    }
    BOOL onmessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        return OnGridWindowProc(msg, wp, lp, result);
    }
    CWnd* owner() const noexcept { return owner_; }

private:
    CWnd* owner_;
};
