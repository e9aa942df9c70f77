// The three panes: the bars' hit test, dragging by mouse in outline and
// live mode with the 47-pixel stop, a drag ended by the focus moving away,
// the inverted bar gone after the drag, and a dialog widened by half.
#include <string>

#include "setstest.h"

namespace {

using setstest::Sets;

// 1 when some pixel of the column x, rows y..y+3, is dark (an inverted
// white pixel of the bar).
bool darkat(const mxtest::image& im, int x, int y) {
    for (int dy = 0; dy < 4; ++dy) {
        const COLORREF c = im.at(x, y + dy);
        if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) return true;
    }
    return false;
}

TEST_F(Sets, SplitterHitTestIncludesTheEdges) {
    open();
    const CRect p1 = dlg->pane1, p2 = dlg->pane2, p3 = dlg->pane3;
    ASSERT_EQ(p2.left - p1.right, 3);
    const int y = p1.CenterPoint().y;
    struct {
        int x, y, bar;
    } cases[] = {{p1.right, y, 1},          {p2.left, y, 1},
                 {p1.right - 1, y, 0},      {p2.left + 1, y, 0},
                 {p2.right, y, 2},          {p3.left, y, 2},
                 {p1.right, p1.top, 1},     {p1.right, p1.bottom, 1},
                 {p1.right, p1.top - 1, 0}, {p1.right, p1.bottom + 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(dlg->hitsplitter(c.x, c.y), c.bar) << c.x << "," << c.y;
}

TEST_F(Sets, OutlineDragStopsAt47Pixels) {
    open();
    const CRect p1 = dlg->pane1;
    const int y = p1.CenterPoint().y + 20;
    HWND w = dlg->m_hWnd;
    ASSERT_TRUE(mxtest::mouse_press(w, p1.right + 1, y));
    ASSERT_EQ(dlg->dragging, 1);
    ASSERT_EQ(dlg->hitbar, 1);
    // Outline: the panes stay while the bar moves.
    ASSERT_TRUE(mxtest::mouse_move(w, p1.left + 100, y, MK_LBUTTON));
    EXPECT_EQ(dlg->barrect.left, p1.left + 100);
    EXPECT_EQ(dlg->pane1.right, p1.right);
    ASSERT_TRUE(mxtest::mouse_move(w, p1.left + 46, y, MK_LBUTTON));
    EXPECT_EQ(dlg->barrect.left, p1.left + 100);  // too close: the bar stays
    ASSERT_TRUE(mxtest::mouse_move(w, p1.left + 47, y, MK_LBUTTON));
    EXPECT_EQ(dlg->barrect.left, p1.left + 47);
    ASSERT_TRUE(mxtest::mouse_release(w, p1.left + 20, y));
    EXPECT_EQ(dlg->dragging, 0);
    EXPECT_EQ(dlg->pane1.right, p1.left + 47);
    EXPECT_EQ(dlg->pane2.left, p1.left + 50);
    CRect list;
    dlg->makerlist.GetWindowRect(&list);
    dlg->ScreenToClient(&list);
    EXPECT_EQ(list.right, p1.left + 47);
    // The titles follow their panes.
    CRect title;
    dlg->GetDlgItem(csdialog::kcount)->GetWindowRect(&title);
    dlg->ScreenToClient(&title);
    EXPECT_EQ(title.left, dlg->pane2.left);
}

TEST_F(Sets, FocusLossEndsTheDragAndTheBarIsGone) {
    open();
    const CRect p2 = dlg->pane2, p3 = dlg->pane3;
    const int y = p2.CenterPoint().y;
    HWND w = dlg->m_hWnd;
    const int to = p2.right - 60;  // inside the company list (white)
    ASSERT_TRUE(mxtest::mouse_press(w, p2.right + 1, y));
    ASSERT_TRUE(mxtest::mouse_move(w, to, y, MK_LBUTTON));
    mxtest::image during = mxtest::grab(w);
    EXPECT_TRUE(darkat(during, to + 1, y));
    ::SendMessageA(w, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(dlg->dragging, 0);
    EXPECT_EQ(dlg->pane2.right, to);
    EXPECT_EQ(dlg->pane3.left, to + 3);
    EXPECT_EQ(dlg->pane3.right, p3.right);
    mxtest::pump();
    mxtest::image after = mxtest::grab(w);
    EXPECT_FALSE(darkat(after, to + 1, y));
}

TEST_F(Sets, LiveDragMovesAtOnce) {
    open();
    dlg->setsplitmode(2);
    EXPECT_EQ(dlg->getsplitmode(), 2);
    const CRect p1 = dlg->pane1;
    HWND w = dlg->m_hWnd;
    const int y = p1.CenterPoint().y;
    ASSERT_TRUE(mxtest::mouse_press(w, p1.right, y));
    ASSERT_TRUE(mxtest::mouse_move(w, p1.right + 80, y, MK_LBUTTON));
    EXPECT_EQ(dlg->pane1.right, p1.right + 80);
    ASSERT_TRUE(mxtest::mouse_release(w, p1.right + 80, y));
    EXPECT_EQ(dlg->pane2.left, p1.right + 83);
}

TEST_F(Sets, WideningByHalfKeepsTheShares) {
    open();
    const CRect p1 = dlg->pane1, p2 = dlg->pane2;
    CRect before;
    dlg->GetWindowRect(&before);
    dlg->MoveWindow(0, 0, before.Width() * 3 / 2, before.Height());
    mxtest::pump();
    const int wc = before.Width() * 3 / 2;
    EXPECT_EQ(dlg->pane1.Width(), wc * p1.Width() / before.Width());
    EXPECT_EQ(dlg->pane2.Width(), wc * p2.Width() / before.Width());
    EXPECT_EQ(dlg->pane2.left, dlg->pane1.right + 3);
    EXPECT_EQ(dlg->pane3.left, dlg->pane2.right + 3);
    EXPECT_EQ(dlg->pane3.right, wc - 3);
    // The editor's buttons follow: the maker row in thirds under pane 1.
    CRect b;
    dlg->GetDlgItem(cssdialog::kmakerview)->GetWindowRect(&b);
    dlg->ScreenToClient(&b);
    EXPECT_EQ(b.right, dlg->pane1.right);
    EXPECT_EQ(b.top, dlg->pane1.bottom + 3);
}

}  // namespace
