// Cells dragged with the mouse: the fill handle fills in the direction the
// pointer went, the selection's outline moves (Ctrl: copies) its cells,
// each one undo step; a destination that does not fit changes nothing;
// a press on the outline that goes nowhere is a click; selections dragged
// past the bottom scroll when auto-scroll is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridhost.h"
#include "grid/view/gxall.h"
#include "mfc/wnd/afxole.h"
#include "support/testkit.h"

namespace {

// Drives a grid window with simulated mouse input and checks the resulting cell values, selection,
// undo list and scroll position. The fixture opens a fresh grid for each test; the helpers turn
// cell coordinates into window points and run a press, moves and release between them. Tests that
// check undo empty the list after filling in their cells, so that what CanUndo reports comes from
// the drag alone. Cells are addressed by row first, then column, both counted from 1.
struct DragTest : gridhost<> {
    void SetUp() override {
        open(12, 5);
        grid.GetParam()->EnableUndo(TRUE);
        grid.ImplementExcelLikeFill();
        grid.ImplementDirectCopyMoveCells();
        mxtest::pump();
    }
    // EXPECT is used because ASSERT needs a function returning void; a failed lookup marks the
    // test failed, but the caller still gets a point.
    CPoint centre(ROWCOL r, ROWCOL c) {
        RECT rc{};
        EXPECT_TRUE(grid.GetCellRect(r, c, &rc));
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // The fill handle of a range ending at (r, c).
    CPoint handle(ROWCOL r, ROWCOL c) {
        // A RECT's right and bottom lie just outside it, so one less on each gives the last pixel
        // inside the cell's lower right corner.
        RECT rc{};
        EXPECT_TRUE(grid.GetCellRect(r, c, &rc));
        return CPoint(rc.right - 1, rc.bottom - 1);
    }
    // The midway move lets the grid see motion before the destination is reached. The modifiers go
    // with the moves and the release but not with the press, so Ctrl counts only once the drag is
    // under way. A failed ASSERT leaves this helper only, and the calling test runs on.
    void drag(CPoint from, CPoint to, UINT mods = 0) {
        ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, from.x, from.y));
        ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, (from.x + to.x) / 2, (from.y + to.y) / 2, mods));
        ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, to.x, to.y, mods));
        ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, to.x, to.y, MK_LBUTTON, mods));
    }
    // Returning std::string makes EXPECT_EQ compare text with the const char* literals instead of
    // comparing addresses.
    std::string value(ROWCOL r, ROWCOL c) { return grid.GetValueRowCol(r, c).GetString(); }
};

TEST_F(DragTest, FillHandleFillsTheWayThePointerWent) {
    struct row {
        const char* what;
        CGXRange source;
        // Listed row by row, left to right; there must be one for every source cell, as the loop
        // that fills them in does not check the count.
        std::vector<const char*> values;  // the source's cells, in order
        ROWCOL to_row, to_col;            // where the pointer is released
        UINT mods;
        std::vector<std::pair<CGXRange, const char*>> want;
    };
    // Two numbers set a step: 1, 3 goes on by 2, giving 5 in row 3 and 9 in row 5. Upwards the
    // step is taken away: above 10, 20 come 0 and then -10.
    const row rows[] = {
        {"a series down",
         CGXRange(1, 1, 2, 1),
         {"1", "3"},
         5,
         1,
         0,
         {{CGXRange(3, 1), "5"}, {CGXRange(5, 1), "9"}}},
        {"a series up",
         CGXRange(4, 2, 5, 2),
         {"10", "20"},
         2,
         2,
         0,
         {{CGXRange(3, 2), "0"}, {CGXRange(2, 2), "-10"}}},
        {"one number repeats",
         CGXRange(1, 3),
         {"4"},
         3,
         3,
         0,
         {{CGXRange(2, 3), "4"}, {CGXRange(3, 3), "4"}}},
        {"Ctrl counts one number on",
         CGXRange(1, 3),
         {"4"},
         3,
         3,
         MK_CONTROL,
         {{CGXRange(2, 3), "5"}, {CGXRange(3, 3), "6"}}},
        {"a counted text", CGXRange(6, 1), {"Q1"}, 8, 1, 0, {{CGXRange(7, 1), "Q2"}, {CGXRange(8, 1), "Q3"}}},
        // Two columns right against one row down: the longer way wins.
        {"to the right",
         CGXRange(10, 1),
         {"a"},
         11,
         3,
         0,
         {{CGXRange(10, 2), "a"}, {CGXRange(10, 3), "a"}, {CGXRange(11, 1), ""}}},
    };
    for (const row& r : rows) {
        // Removing the rows and adding them again clears what the last case left behind; the check
        // after the undo relies on empty target cells.
        grid.SetRowCount(0);
        grid.SetRowCount(12);
        grid.GetParam()->EmptyUndoList();
        ROWCOL k = 0;
        for (ROWCOL i = r.source.top; i <= r.source.bottom; ++i)
            for (ROWCOL j = r.source.left; j <= r.source.right; ++j)
                grid.SetValueRange(CGXRange(i, j), r.values[k++]);
        grid.GetParam()->EmptyUndoList();
        grid.SetSelection(nullptr);
        grid.SetCurrentCell(r.source.top, r.source.left);
        // A single source cell is left unselected, so those cases drag the handle of the current
        // cell alone.
        if (r.source.top != r.source.bottom || r.source.left != r.source.right) grid.SelectRange(r.source);
        mxtest::pump();
        // The handle is at the source's lower right even when the fill goes up, so that drag
        // crosses the source first.
        drag(handle(r.source.bottom, r.source.right), centre(r.to_row, r.to_col), r.mods);
        for (const auto& [at, want] : r.want) EXPECT_EQ(value(at.top, at.left), want) << r.what;
        EXPECT_TRUE(grid.CanUndo()) << r.what;
        ASSERT_TRUE(grid.Undo()) << r.what;
        EXPECT_FALSE(grid.CanUndo()) << r.what << ": one step";
        // Undo must empty the filled cells, while a listed cell within the source would keep its
        // value and is passed over.
        for (const auto& [at, want] : r.want) {
            if (at.top >= r.source.top && at.top <= r.source.bottom && at.left >= r.source.left &&
                at.left <= r.source.right)
                continue;
            EXPECT_EQ(value(at.top, at.left), "") << r.what << " after the undo";
        }
    }
}

TEST_F(DragTest, OutlineMovesOrCopiesTheCells) {
    grid.SetValueRange(CGXRange(2, 2), "x");
    // The colour shows whether a move takes the cell's style along with its value.
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetInterior(RGB(255, 0, 0)));
    grid.GetParam()->EmptyUndoList();
    grid.SetCurrentCell(2, 2);
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(grid.GetCellRect(2, 2, &rc));
    // The left edge of the current cell's outline, dropped on (4, 3).
    drag(CPoint(rc.left + 1, (rc.top + rc.bottom) / 2), centre(4, 3));
    EXPECT_EQ(value(2, 2), "");
    EXPECT_EQ(value(4, 3), "x");
    CGXStyle s;
    grid.ComposeStyleRowCol(4, 3, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), RGB(255, 0, 0));
    // The current cell goes with the moved cells, which is why it is set back to (2, 2) before the
    // copy.
    EXPECT_TRUE(grid.IsCurrentCell(4, 3));
    ASSERT_TRUE(grid.Undo());
    EXPECT_FALSE(grid.CanUndo());
    EXPECT_EQ(value(2, 2), "x");
    EXPECT_EQ(value(4, 3), "");

    // With Ctrl at the release: a copy.
    grid.SetCurrentCell(2, 2);
    mxtest::pump();
    drag(CPoint(rc.left + 1, (rc.top + rc.bottom) / 2), centre(5, 4), MK_CONTROL);
    EXPECT_EQ(value(2, 2), "x");
    EXPECT_EQ(value(5, 4), "x");
}

TEST_F(DragTest, DestinationThatDoesNotFitChangesNothing) {
    for (ROWCOL r = 1; r <= 3; ++r) grid.SetValueRange(CGXRange(r, 1), std::to_string(r).c_str());
    grid.GetParam()->EmptyUndoList();
    grid.SetCurrentCell(1, 1);
    grid.SelectRange(CGXRange(1, 1, 3, 1));
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(grid.GetCellRect(1, 1, &rc));
    // Grabbed at row 1, dropped at row 11 of 12: three rows do not fit.
    drag(CPoint(rc.left + 1, (rc.top + rc.bottom) / 2), centre(11, 2));
    // The block would need rows 11 to 13. It is neither cut short nor shifted to fit: the source
    // keeps all three values and the target stays empty.
    for (ROWCOL r = 1; r <= 3; ++r) EXPECT_EQ(value(r, 1), std::to_string(r));
    EXPECT_EQ(value(11, 2), "");
    EXPECT_FALSE(grid.CanUndo());
}

TEST_F(DragTest, PressOnTheOutlineThatGoesNowhereIsAClick) {
    grid.SetCurrentCell(2, 2);
    grid.SetValueRange(CGXRange(2, 2), "x");
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(grid.GetCellRect(2, 3, &rc));
    // The right edge of (2, 2) lies on (2, 3)'s left border.
    const CPoint p(rc.left, (rc.top + rc.bottom) / 2);
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, p.x, p.y));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, p.x, p.y));
    EXPECT_EQ(value(2, 2), "x");
    // Only the row is checked, since the point lies on the border between columns 2 and 3 and the
    // click may count for either.
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
    EXPECT_EQ(r, 2u);
    // And a press inside another cell still drags a selection.
    drag(centre(5, 1), centre(6, 3));
    const CGXRangeList* list = grid.GetParam()->GetRangeList();
    ASSERT_FALSE(list->IsEmpty());
    // The tail is the range added last; the list must not be empty, or there is no position to
    // read.
    const CGXRange* sel = list->GetAt(list->GetTailPosition());
    EXPECT_EQ(sel->top, 5u);
    EXPECT_EQ(sel->right, 3u);
    EXPECT_EQ(value(2, 2), "x");
}

TEST_F(DragTest, FillHandleShowsAndSelectionsScrollPastTheBottom) {
    grid.SetCurrentCell(2, 2);
    mxtest::pump();
    const CPoint h = handle(2, 2);
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    // The handle is painted black at the very pixel the other tests press, here for a current cell
    // with no selection.
    EXPECT_EQ(img.at(h.x, h.y), RGB(0, 0, 0));

    grid.SetRowCount(100);
    grid.EnableAutoScroll(TRUE);
    const ROWCOL top = grid.GetTopRow();
    const CPoint from = centre(3, 1);
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, from.x, from.y));
    // Each move below the bottom edge scrolls by one row, so five moves raise the top row by 5.
    // The changing y keeps any two moves from being the same point.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, from.x, 300 + i));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, from.x, 304));
    EXPECT_EQ(grid.GetTopRow(), top + 5);
    const CGXRangeList* list = grid.GetParam()->GetRangeList();
    ASSERT_FALSE(list->IsEmpty());
    // The selection grows with the scrolling, down to the last row in view.
    EXPECT_EQ(list->GetAt(list->GetTailPosition())->bottom, grid.GetLastVisibleRow());
}

TEST_F(DragTest, MoveLeavingTheWindowBecomesAnOleDrag) {
    grid.EnableOleDataSource(GX_DNDTEXT | GX_DNDCELLS);
    grid.SetValueRange(CGXRange(2, 2), "x");
    RECT rc{};
    ASSERT_TRUE(grid.GetCellRect(2, 2, &rc));
    const CPoint grab(rc.left + 1, (rc.top + rc.bottom) / 2);
    // The move comes last because it empties the cell; the two answers before it leave "x" in
    // place for the next pass, and the Undo after the loop needs the move's step.
    for (const DROPEFFECT effect : {DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_MOVE}) {
        grid.GetParam()->EmptyUndoList();
        grid.SetCurrentCell(2, 2);
        mxtest::pump();
        mx::modal_reply reply;
        reply.mode = mx::modal_reply::answer;
        reply.effect = effect;
        {
            // The drop's answer: copied, refused, moved elsewhere.
            mxtest::responder r{{mx::modal_kind::drag, "", "", reply}};
            ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, grab.x, grab.y));
            // x = -30 is left of the window while y stays in row 2, so the pointer leaves
            // sideways.
            ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, -30, grab.y));
            ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, -30, grab.y));
        }
        EXPECT_EQ(value(2, 2), effect == DROPEFFECT_MOVE ? "" : "x") << effect;
        // (2, 1) is the cell the pointer crosses on its way out, where a move kept inside the grid
        // could have landed.
        EXPECT_EQ(value(2, 1), "") << "no move inside the grid, " << effect;
        // Comparing with FALSE turns the BOOL into a bool, so it can be matched with the
        // condition: only a completed move leaves an undo step.
        EXPECT_EQ(grid.CanUndo() != FALSE, effect == DROPEFFECT_MOVE) << effect;
    }
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(value(2, 2), "x");
}

TEST_F(DragTest, ScrollTipShowsTheTopRowWhileTheThumbIsDragged) {
    // There must be well over 40 rows for row 40 to become the top one.
    grid.SetRowCount(200);
    grid.EnableScrollTips(TRUE);
    ASSERT_TRUE(grid.SetTopRow(40));
    mxtest::pump();
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    // The message carries position 0, yet the tip names row 40: the text follows the grid's top
    // row, not the number sent.
    EXPECT_STREQ(grid.GetScrollTipText().GetString(), "Row 40");
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_STREQ(grid.GetScrollTipText().GetString(), "");
    // Without scroll tips, or for a move that is not a drag, none shows.
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_STREQ(grid.GetScrollTipText().GetString(), "");
    grid.EnableScrollTips(FALSE);
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    // The same thumb message that gave "Row 40" before gives no text once tips are off.
    EXPECT_STREQ(grid.GetScrollTipText().GetString(), "");
}

}  // namespace
