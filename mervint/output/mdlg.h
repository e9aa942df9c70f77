#pragma once
// cmdlg (output sheet page): the borderless child dialog (template 5064)
// that one tab of the output view shows. It holds up to four output sheets
// side by side in a 2 x 2 split layout (csplitvu), lets the user drag the
// splitters between them and frames the on-top sheet in yellow.
//
// The page never owns its sheets: it only points at their units and
// windows, and sends a sheet "delete" when it removes it. Members fill in
// arrival order (member i sits at row i / columns, column i % columns):
//   1 sheet   member 0 spans 2 x 2
//   2 sheets  members 0 (top) and 2 (bottom), each 1 x 2
//   3 sheets  members 0 and 1 (top left and right), 2 (bottom, 1 x 2)
//   4 sheets  members 0-3, each 1 x 1
// A fifth sheet is refused (-1, nothing changes). UI thread only.
#include <cstdint>

#include "frame/csplitvu.h"
#include "mfc/wnd/dialog.h"

namespace cvu {
class cv;
}

class cmdlg : public CDialogEx {
public:
    enum { IDD = 5064 };
    static constexpr int kcap = 20;         // rows and columns of the layout's records
    static constexpr int kcells = 400;      // cells and members
    static constexpr int kmaxsheets = 4;
    static constexpr int kmargin = 2;       // every cell's inset on each side
    static constexpr UINT_PTR kdragtimer = 1;
    static constexpr UINT kdragms = 50;
    static constexpr COLORREF kframe = RGB(225, 225, 0);  // the on-top sheet's frame

    // The member of a layout cell: its rectangle in page coordinates, the
    // entry name, the sheet's unit and window (null when empty). place
    // keeps the rectangle and moves the window there, repainted.
    class cmember : public csplitvu::cmember {
    public:
        int place(int row, int col, int left, int top, int right, int bottom) override;
        // No sheet, no window, empty name (the rectangle stays).
        void empty() noexcept;
        // Takes from's sheet, name and window; from is emptied.
        void takefrom(cmember& from) noexcept;

        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        char name[200] = {};
        cvu::cv* unit = nullptr;
        CWnd* wnd = nullptr;
    };

    // parent: the view's tab control (kept as the page's parent).
    explicit cmdlg(CWnd* parent = nullptr);
    ~cmdlg() override;

    // Puts the sheet into the next member (its window from the unit's
    // getcwnd, null when that fails), spans, resets the splitters, lays
    // out and counts it; no repaint. 0, or -1 on a full page.
    int additem(const char* name, cvu::cv* unit);
    // findsheet, then removeitem; -1 when the unit is not on the page.
    int removesheet(cvu::cv* unit);
    // Sends the member's sheet "delete", empties the member, closes the
    // gap by the count before removal, sends member 0's sheet "makeontop",
    // resets the splitters, lays out and invalidates. -1 for a negative
    // index or a count outside 1-4 (then nothing moves).
    int removeitem(int row, int col, int index);
    // Row, column and member index of the first used member holding unit;
    // -1 when none does (a null unit is never found). Out pointers may be
    // null.
    int findsheet(cvu::cv* unit, int* row, int* col, int* index);
    // Drag mode at a client point (see hittest in the source): 0 none, 1
    // rows, 2 columns, 3 both; *cursor the cursor it chose (may be null).
    int hittest(int x, int y, HCURSOR* cursor = nullptr);

    int initialized = 0;
    int tabindex = -1;       // the index of the page's tab
    CWnd* parentwnd = nullptr;
    int cols = -1, rows = -1;
    int dragmode = 0;        // of the last hit test
    HCURSOR cursor = nullptr;
    int dragging = 0;
    int sheetcount = 0;
    POINT dragpoint{0, 0};
    RECT dragarea{0, 0, 0, 0};
    csplitvu::cvv view;
    csplitvu::ch colrecs[kcap];
    csplitvu::ch rowrecs[kcap];
    csplitvu::ccell* rowtable[kcap] = {};
    csplitvu::ccell cells[kcells];
    csplitvu split;
    cmember members[kcells];

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Every row and column record back to the default rule.
    void resetsizes() noexcept;
    // The spans of the current count.
    void setspans() noexcept;
    // The layout in the client rectangle.
    void relayout();
    // Redraws the page at once, then inverts the splitter band(s) of the
    // drag mode across area at pt.
    void drawfeedback(POINT pt, const RECT& area);
};
