// The planner pane around its list: the opening (tabs, pages, move
// buttons), the page slots, the split dragged by the user and kept over a
// resize, the paste text handed to the server's check, and a refused drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "clipboard.h"
#include "core/cglob.h"
#include "dlgtest.h"
#include "mfc/wnd/afxole.h"
#include "mfc/wnd/screen.h"
#include "planner/btpldlg.h"
#include "rcs/clipboard.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;

// A page as the planner sees it: a child window and the calls it got.
class fakepage : public cbtplpage {
public:
    // The window is made without WS_VISIBLE, so whether a page shows depends on what the planner
    // does with it. The result follows the page convention: 0 for success, -1 for failure.
    int create(cbtpldlg* planner) override {
        return w.CreateEx(0, nullptr, "page", WS_CHILD, CRect(0, 0, 10, 10), planner, 0) ? 0 : -1;
    }
    // Null until create has made the window.
    CWnd* wnd() override { return w.GetSafeHwnd() ? &w : nullptr; }
    void setqpath(const char* p) override { qpath = p; }
    int loadq(const char* p) override {
        loads.emplace_back(p);
        return 0;
    }
    int hasrows() override { return rows; }
    void hidefind() override { ++hides; }

    CWnd w;
    std::string qpath;
    std::vector<std::string> loads;
    int rows = 0, hides = 0;

    // The pages made last, by slot, which is how tests reach objects that the planner asked for.
    // SetUp empties both entries, so a pointer from an earlier test is never taken for a new page.
    static inline fakepage* made[btpl::kpages] = {};
};

cbtplpage* makequeue() { return fakepage::made[0] = new fakepage; }
cbtplpage* makehistory() { return fakepage::made[1] = new fakepage; }

// Fixture that opens the pane with fake pages in both slots and its temporary folder redirected.
// The top window is shown too, because a child counts as visible only when its parents are, and
// several tests ask for visibility or grab the screen.
class PlannerPane : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    char savedtmp[cglob::kfolder] = {};
    CWnd top;
    cbtpldlg dlg;
    // Read in SetUp, so a derived fixture has to change it in its constructor.
    bool withpages = true;

    void SetUp() override {
        // The folder is switched before the pane is created, because the queue path given to the
        // first page is built from it. The old value is kept for TearDown, as glob is shared with
        // other tests.
        strncpyz(savedtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, dir.path().c_str());
        fakepage::made[0] = fakepage::made[1] = nullptr;
        if (withpages) {
            // The creators must be in place before dlg.Create, during which the pages are made.
            btpl::setpagecreator(0, &makequeue);
            btpl::setpagecreator(1, &makehistory);
        }
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 600), nullptr, 0));
        ASSERT_TRUE(dlg.Create(cbtpldlg::IDD, &top));
        top.ShowWindow(SW_SHOW);
        dlg.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        top.DestroyWindow();
        // The creators are process-wide. Clearing them keeps later tests from getting this
        // fixture's pages.
        btpl::setpagecreator(0, nullptr);
        btpl::setpagecreator(1, nullptr);
        strncpyz(glob.tmpdir, savedtmp);
    }
    // A control's rectangle in the pane's client coordinates.
    CRect place(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    }
    std::string tabtitle(int n) {
        char buf[200];
        return dlg.tab.gettitle(buf, n);
    }
    // Gives -2 when the tab cannot be read, so that failure differs from any image index and from
    // the usual -1 for no image.
    int tabimage(int n) {
        TCITEMA item{};
        item.mask = TCIF_IMAGE;
        return dlg.tab.GetItem(n, &item) ? item.iImage : -2;
    }
};

TEST_F(PlannerPane, OpensWithTabsPagesAndDisabledMoveButtons) {
    ASSERT_EQ(dlg.tab.getcount(), 2);
    EXPECT_EQ(tabtitle(0), "Commands and Outputs");
    EXPECT_EQ(tabtitle(1), "History of Commands");
    EXPECT_EQ(tabimage(0), 0);
    EXPECT_EQ(tabimage(1), 1);
    EXPECT_EQ(dlg.images.GetImageCount(), 5);
    EXPECT_EQ(dlg.tab.GetCurSel(), 0);
    ASSERT_NE(fakepage::made[0], nullptr);
    ASSERT_NE(fakepage::made[1], nullptr);
    // The first page gets the queue file in the temporary folder; the second gets no path at
    // opening.
    EXPECT_EQ(fakepage::made[0]->qpath, dir.file("pendnoutq.txt"));
    EXPECT_EQ(fakepage::made[1]->qpath, "");
    EXPECT_TRUE(fakepage::made[0]->w.IsWindowVisible());
    EXPECT_FALSE(fakepage::made[1]->w.IsWindowVisible());
    // The page covers the tab control's page area, in the pane's coordinates.
    CRect area;
    // getpagerect answers in the tab control's coordinates, while place answers in the pane's. The
    // rectangle goes through screen coordinates so that the two can be compared.
    dlg.tab.getpagerect(&area.left, &area.top, &area.right, &area.bottom);
    dlg.tab.ClientToScreen(&area);
    dlg.ScreenToClient(&area);
    EXPECT_EQ(place(fakepage::made[0]->w), area);
    // A tab switch by the user shows the other page.
    CRect t1;
    dlg.tab.GetItemRect(1, &t1);
    mxtest::click_at(dlg.tab.m_hWnd, t1.CenterPoint().x, t1.CenterPoint().y);
    mxtest::pump();
    EXPECT_TRUE(fakepage::made[1]->w.IsWindowVisible());
    EXPECT_FALSE(fakepage::made[0]->w.IsWindowVisible());
    EXPECT_GE(fakepage::made[0]->hides, 1) << "a hidden page hides its find window";
    const struct {
        int id;
        const char* tip;
    } moves[] = {{cbtpldlg::kup, cbtpldlg::kuptip}, {cbtpldlg::kdown, cbtpldlg::kdowntip}};
    for (const auto& m : moves) {
        EXPECT_FALSE(dlgtest::enabled(dlg.m_hWnd, m.id));
        CString tip;
        dlg.tips.GetText(tip, dlg.GetDlgItem(m.id));
        EXPECT_STREQ(tip, m.tip);
    }
}

TEST_F(PlannerPane, PageVerbsFollowTheCurrentPagesRows) {
    EXPECT_EQ(dlg.canexec("cancopyfromgrid"), -1);
    EXPECT_EQ(dlg.canexec("canfind"), -1);
    fakepage::made[0]->rows = 1;
    EXPECT_EQ(dlg.canexec("cancopyfromgrid"), 0);
    EXPECT_EQ(dlg.canexec("canfind"), 0);
    // The new current page has no rows, so the answer drops back to -1 although the first page
    // still has one.
    dlg.tab.selectitem(1);
    EXPECT_EQ(dlg.canexec("cancopyfromgrid"), -1);
}

// Without a queue page's part the planner still opens, on blank pages
// that have no rows.
class BlankPages : public PlannerPane {
protected:
    // Runs before SetUp, which then leaves both creators unset.
    BlankPages() { withpages = false; }
};

TEST_F(BlankPages, EmptySlotsGiveBlankPages) {
    ASSERT_NE(dlg.page(0), nullptr);
    ASSERT_NE(dlg.page(1), nullptr);
    EXPECT_NE(dlg.page(0)->wnd(), nullptr);
    EXPECT_EQ(dlg.canexec("cancopyfromgrid"), -1);
    EXPECT_EQ(dlg.canexec("canfind"), -1);
    glob.outqdirty = 1;
    dlg.refresh();  // no server: the mark is cleared all the same
    EXPECT_EQ(glob.outqdirty, 0);
}

TEST_F(PlannerPane, DragUpStopsAHundredPixelsBelowTheTabsTop) {
    for (const char* t : {"SortRows 1", "SortRows 2"}) dlg.addcmd(t);
    dlg.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const CRect tab0 = place(dlg.tab), list0 = place(dlg.list);
    ASSERT_LT(tab0.bottom, list0.top);
    // A rectangle's bottom edge lies just outside it, so tab0.bottom is the first pixel below the
    // tabs, where a drag can start.
    const int x = (tab0.left + tab0.right) / 2, gap = tab0.bottom;
    ASSERT_TRUE(mxtest::mouse_press(dlg.m_hWnd, x, gap));
    EXPECT_EQ(CWnd::GetCapture(), &dlg);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    // The user drags upward in steps of 10 pixels, past the limit.
    int last = gap;
    // last follows the final position still accepted. With tabs from 10 to 300, the moves go 290,
    // 280 and so on. 120 is still below the limit of 110, while 110 itself is refused, so last
    // ends at 120.
    for (int y = gap - 10; y > tab0.top; y -= 10) {
        mxtest::mouse_move(dlg.m_hWnd, x, y, MK_LBUTTON);
        if (y > tab0.top + 100) last = y;
    }
    // Released far above the limit: the release must not move the split either.
    mxtest::mouse_release(dlg.m_hWnd, x, tab0.top + 5);
    mxtest::pump();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    const CRect tab1 = place(dlg.tab), list1 = place(dlg.list);
    EXPECT_EQ(tab1.top, tab0.top);
    // The split leaves 2 pixels on either side of the mouse position. With last at 120 the tabs
    // end at 118 and the list starts at 122.
    EXPECT_EQ(tab1.bottom, last - 2);
    EXPECT_EQ(list1.top, last + 2);
    EXPECT_EQ(list1.bottom, list0.bottom);
    CRect win;
    dlg.GetWindowRect(&win);
    // The shares are thousandths of the window's height, rounded down: a bottom of 118 in a height
    // of 590 gives 200.
    EXPECT_EQ(dlg.tabmille(), tab1.bottom * 1000 / win.Height());
    EXPECT_EQ(dlg.listmille(), list1.bottom * 1000 / win.Height());
    // The list's first row, selected, shows at its new place.
    CRect row;
    dlg.list.GetItemRect(0, &row, LVIR_BOUNDS);
    dlg.list.ClientToScreen(&row);
    dlg.ScreenToClient(&row);
    ASSERT_LT(row.bottom, list1.top + 60);
    const mxtest::image shot = mxtest::grab(dlg.m_hWnd);
    // A pixel near the list's bottom, far below the two rows, gives the empty list's colour. The
    // selected row must differ from it, which shows that the row was really painted at its new
    // place.
    const COLORREF face = shot.at(list1.right - 40, list1.bottom - 8);
    EXPECT_NE(shot.at(list1.right - 40, (row.top + row.bottom) / 2), face) << "the selected first row";
    EXPECT_EQ(shot.at(list1.right - 40, tab1.bottom + 1), RGB(240, 240, 240)) << "the gap";
}

TEST_F(PlannerPane, DragDownStopsFortyPixelsAboveTheListsBottomAndResizeKeepsTheShare) {
    const CRect tab0 = place(dlg.tab), list0 = place(dlg.list);
    const int x = (tab0.left + tab0.right) / 2;
    ASSERT_TRUE(mxtest::mouse_press(dlg.m_hWnd, x, tab0.bottom));
    int last = tab0.bottom;
    for (int y = tab0.bottom + 10; y < list0.bottom; y += 10) {
        mxtest::mouse_move(dlg.m_hWnd, x, y, MK_LBUTTON);
        // The limit is strict here too. With tabs ending at 300 and a list ending at 500, the move
        // to 450 counts and the one to 460 does not, so the tabs end at 448 and the list starts at
        // 452.
        if (y < list0.bottom - 40) last = y;
    }
    mxtest::mouse_release(dlg.m_hWnd, x, list0.bottom);
    EXPECT_EQ(place(dlg.tab).bottom, last - 2);
    EXPECT_EQ(place(dlg.list).top, last + 2);
    const int tabmille = dlg.tabmille(), listmille = dlg.listmille();
    ASSERT_GT(tabmille, 0);
    // A taller window: the tabs end at the same share, the list right below.
    dlg.MoveWindow(0, 0, 1300, 700, TRUE);
    mxtest::pump();
    CRect up;
    dlg.GetDlgItem(cbtpldlg::kup)->GetWindowRect(&up);
    // The new places come from the stored shares with integer division. A share of 640 in a height
    // of 700 puts the tabs' bottom at 448 and the list's top at 449, so the 4 pixel gap of the
    // drag becomes 1.
    EXPECT_EQ(place(dlg.tab).bottom, 700 * tabmille / 1000);
    EXPECT_EQ(place(dlg.list).top, 700 * tabmille / 1000 + 1);
    // The list's share marks where the area for list and buttons ends, so the button height is
    // taken off. A share of 860 gives 602; with buttons 25 high and tabs down to 448, the list is
    // 602 - 25 - 448 + 1 = 130 high.
    EXPECT_EQ(place(dlg.list).Height(), 700 * listmille / 1000 - up.Height() - 700 * tabmille / 1000 + 1);
    // A resize uses the share but does not compute it again, so rounding errors cannot pile up
    // over many resizes.
    EXPECT_EQ(dlg.tabmille(), tabmille);
}

TEST_F(PlannerPane, APressOutsideTheGapStartsNoDrag) {
    const CRect tab0 = place(dlg.tab), list0 = place(dlg.list);
    ASSERT_TRUE(mxtest::mouse_press(dlg.m_hWnd, 5, list0.bottom + 20));
    mxtest::mouse_move(dlg.m_hWnd, 5, list0.bottom - 100, MK_LBUTTON);
    mxtest::mouse_release(dlg.m_hWnd, 5, list0.bottom - 100);
    EXPECT_EQ(place(dlg.tab), tab0);
    // -1 means that the user has not dragged the split yet.
    EXPECT_EQ(dlg.tabmille(), -1);
}

// A drag going on while the window loses its height keeps the shares it
// had instead of dividing by the height.
TEST_F(PlannerPane, ZeroHeightKeepsTheShares) {
    const CRect tab0 = place(dlg.tab);
    const int x = (tab0.left + tab0.right) / 2;
    ASSERT_TRUE(mxtest::mouse_press(dlg.m_hWnd, x, tab0.bottom));
    mxtest::mouse_move(dlg.m_hWnd, x, tab0.bottom - 30, MK_LBUTTON);
    const int tabmille = dlg.tabmille(), listmille = dlg.listmille();
    ASSERT_GT(tabmille, 0);
    // The height drops to zero while the mouse button is still down, so the next move would
    // compute its share from a height of 0. Both shares must come out as they were.
    dlg.MoveWindow(0, 0, 1300, 0, TRUE);
    mxtest::mouse_move(dlg.m_hWnd, x, tab0.bottom - 60, MK_LBUTTON);
    mxtest::mouse_release(dlg.m_hWnd, x, tab0.bottom - 60);
    EXPECT_EQ(dlg.tabmille(), tabmille);
    EXPECT_EQ(dlg.listmille(), listmille);
}

// The clipboard's bytes as a test gives them, 0xFF included.
struct bytesclip : cclipbackend {
    std::string text;
    int empty() noexcept override {
        text.clear();
        return 1;
    }
    int hastext() noexcept override { return !text.empty(); }
    int gettext(std::string* out) noexcept override {
        *out = text;
        // Returns 1 when there is text and 0 when there is none; out is written in both cases.
        return text.empty() ? 0 : 1;
    }
    int settext(const std::string& t) noexcept override {
        text = t;
        return 1;
    }
};

TEST_F(PlannerPane, CtrlVWritesTheCleanedLinesForTheCheck) {
    bytesclip clip;
    // The backend is a process-wide pointer to a local object, so the old one is put back before
    // the checks.
    cclipbackend* old = setclipbackend(&clip);
    // Trailing blank and tab go from the first line, the empty line stays, and the stray carriage
    // return before "SortCols" disappears. The byte 0xFF passes unchanged, and "last" gets the
    // newline it lacked.
    clip.text = std::string("SortRows a \t\r\n\r\n\rSortCols \xff b\r\nlast");
    mxtest::press_key(dlg.list.m_hWnd, 'V', MK_CONTROL);
    mxtest::pump();
    setclipbackend(old);
    // No server here: nothing comes back, nothing is added.
    EXPECT_EQ(mxtest::TempDir::read(dir.file("tmppl.txt")),
              std::string("SortRows a\n\nSortCols \xff b\nlast\n"));
    EXPECT_EQ(dlg.rowcount(), 0);
}

TEST_F(PlannerPane, ADropIsRefusedAndAddsNothing) {
    COleDataSource source;
    // 11 bytes: the ten characters of "SortRows 1" and the closing zero that CF_TEXT needs.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 11);
    std::memcpy(GlobalLock(h), "SortRows 1", 11);
    GlobalUnlock(h);
    source.CacheGlobalData(CF_TEXT, h);
    // Starts as a copy, so the final DROPEFFECT_NONE can only have come from the drag.
    DROPEFFECT effect = DROPEFFECT_COPY;
    {
        mxtest::responder r{{modal_kind::drag, "", "", mxtest::run([&](HWND) {
                                 EXPECT_TRUE(mxtest::drag_over(dlg.list.m_hWnd, 30, 30));
                                 EXPECT_TRUE(mxtest::drag_to(dlg.list.m_hWnd, 40, 40));
                             })}};
        effect = source.DoDragDrop(DROPEFFECT_COPY);
    }
    EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(dlg.rowcount(), 0);
}

}  // namespace
