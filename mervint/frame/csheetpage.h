#pragma once
// csheetpage (sheet page): the borderless child dialog (template 5064) that
// one tab of a sheet window shows. It holds up to four sheets (view units)
// in a 2 x 2 split layout (csplitvu), lets the user drag the splitters
// between them and frames the on-top sheet in yellow. The output view and
// the worksheet view derive their pages from it; a derived page says which
// sheet is on top, may trace its painting and handles the function keys.
//
// The page never owns its sheets: it only points at their units and
// windows, and sends a sheet "delete" when it removes it. The member of
// row r and column c is member r * 2 + c; sheets fill them by the count
// before each addition:
//   1 sheet   (0,0) spans 2 x 2
//   2 sheets  (0,0) and (1,0), each 1 x 2 (stacked)
//   3 sheets  (0,0) and (0,1) 1 x 1, (1,0) 1 x 2 below
//   4 sheets  all four, each 1 x 1
// A fifth sheet is refused (-1, nothing changes). UI thread only.
#include <cstdint>

#include "frame/csplitvu.h"
#include "mfc/wnd/dialog.h"

namespace cvu {
class cv;
}

class csheetpage : public CDialogEx {
public:
    enum { IDD = 5064 };
    static constexpr int kcap = 20;     // rows and columns of the layout's records
    static constexpr int kcells = 400;  // cells and members
    static constexpr int kmaxsheets = 4;
    static constexpr int kmargin = 2;   // every cell's inset on each side
    static constexpr int klabel = 200;  // a member's label: at most 199 characters
    static constexpr UINT_PTR kdragtimer = 1;
    static constexpr UINT kdragms = 50;
    static constexpr COLORREF kframe = RGB(225, 225, 0);  // the on-top sheet's frame

    // The member of a layout cell: its rectangle in page coordinates, the
    // label, the sheet's unit and window (null when empty). place keeps
    // the rectangle and moves the window there, repainted.
    class cmember : public csplitvu::cmember {
    public:
        int place(int row, int col, int left, int top, int right, int bottom) override;
        // No sheet, no window, empty label (the rectangle stays).
        void empty() noexcept;
        // Takes from's sheet, label and window; from is emptied.
        void takefrom(cmember& from) noexcept;

        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        char name[klabel] = {};
        cvu::cv* unit = nullptr;
        CWnd* wnd = nullptr;
    };

    // parent: the view's tab control (kept as the page's parent).
    explicit csheetpage(CWnd* parent = nullptr);
    ~csheetpage() override;

    // The layout's shape: rows x cols (at most kcap each, at most kcells
    // cells), the default size rules, margins and members. 0, or -1 for a
    // shape that does not fit (nothing changes).
    int setgrid(int rows, int cols);
    // Puts the sheet into the next member (its window from the unit's
    // getcwnd, null when that fails), spans, resets the splitters, lays
    // out and counts it; no repaint. 0, or -1 on a full page.
    int addmember(const char* label, cvu::cv* unit);
    // findmember / findlabel, then removeat; -1 when nothing matches.
    int removemember(cvu::cv* unit);
    int removelabel(const char* label);
    // Sends the member's sheet "delete", empties the member, closes the
    // gap by the count before removal, sends member 0's sheet "makeontop",
    // resets the splitters, lays out and invalidates. -1 for an index
    // outside the members or a count outside 1-4 (then nothing moves).
    int removeat(int row, int col, int index);
    // Row, column and member index of the first member (member order)
    // holding unit, or whose label equals label; -1 when none does (a null
    // unit or label is never found). Out pointers may be null.
    int findmember(cvu::cv* unit, int* row, int* col, int* index);
    int findlabel(const char* label, int* row, int* col, int* index);
    // The member loses sheet, window and label; out-of-range indexes are
    // passed over.
    void clearcell(int index) noexcept;
    // Clears to, moves from's sheet, label and window into it and clears
    // from. 0, or -1 for an index out of range.
    int movecell(int to, int from) noexcept;
    // Drag mode at a client point (see hittest in the source): 0 none, 1
    // rows, 2 columns, 3 both; *cursor the cursor it chose (may be null).
    int hittest(int x, int y, HCURSOR* cursor = nullptr);

    int initialized = 0;
    int tabindex = -1;  // the index of the page's tab
    CWnd* parentwnd = nullptr;
    int cols = -1, rows = -1;
    int dragmode = 0;  // of the last hit test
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
    // F3-F9 and F12 go to functionkey; consumed when it answers TRUE.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // 1 when the sheet is the on-top sheet (framed); the base: 0.
    virtual int isontop(cvu::cv* unit);
    // Called for every member while painting, in member order; the base
    // does nothing.
    virtual void tracemember(int index, const cmember& member);
    // A function key pressed on the page: TRUE consumes it. The base: FALSE.
    virtual BOOL functionkey(int key);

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
    int membercount() const noexcept { return rows > 0 && cols > 0 ? rows * cols : 0; }
};
