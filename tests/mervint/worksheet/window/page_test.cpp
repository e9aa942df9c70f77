// The worksheet page with the limit raised to four: where sheets go, the
// removal rules, the on-top frame, splitter drags and the keys.
#include <map>

#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

class Page : public WindowTest {
protected:
    cawsmdlg* page = nullptr;

    void SetUp() override {
        WindowTest::SetUp();
        view->setsheetsperpage(4);
        page = view->dlg.pageof(0);
        ASSERT_NE(page, nullptr);
        // A known client size: two columns of 200, two rows of 150.
        page->MoveWindow(0, 0, 400, 300, TRUE);
        mxtest::pump();
    }
    // Sheets on the first page until it holds n.
    void fill(int n) {
        while (page->sheetcount < n) ASSERT_NE(newgrid(), nullptr);
    }
    CRect placed(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        page->ScreenToClient(&r);
        return r;
    }
};

TEST_F(Page, SheetsFillTheCellsInTheirOrderAndAFifthIsRefused) {
    // Cells less their margins of 2.
    const CRect tl(2, 2, 198, 148), tr(202, 2, 398, 148), bl(2, 152, 198, 298), br(202, 152, 398, 298);
    const CRect top(2, 2, 398, 148), bottom(2, 152, 398, 298), whole(2, 2, 398, 298);
    struct row {
        int count;
        std::vector<CRect> members;  // cells r * 2 + c, empty where unused
    } rows[] = {
        {1, {whole, {}, {}, {}}},
        {2, {top, {}, bottom, {}}},
        {3, {tl, tr, bottom, {}}},
        {4, {tl, tr, bl, br}},
    };
    for (const row& r : rows) {
        fill(r.count);
        for (int i = 0; i < 4; ++i) {
            const csheetpage::cmember& m = page->members[i];
            if (r.members[i].IsRectEmpty()) {
                EXPECT_EQ(m.unit, nullptr) << r.count << " sheets, cell " << i;
                continue;
            }
            EXPECT_EQ(CRect(m.left, m.top, m.right, m.bottom), r.members[i])
                << r.count << " sheets, cell " << i;
            EXPECT_EQ(placed(m.wnd), r.members[i]) << r.count << " sheets, window of cell " << i;
        }
    }
    EXPECT_STREQ(page->members[0].name, "WS Sheet (1)");
    EXPECT_STREQ(page->members[2].name, "WS Sheet (2)") << "the second sheet goes below the first";
    EXPECT_STREQ(page->members[1].name, "WS Sheet (3)");
    EXPECT_STREQ(page->members[3].name, "WS Sheet (4)");
    wstest::shot(page->m_hWnd, "worksheet_page4");
    EXPECT_EQ(page->addmember("extra", page->members[0].unit), -1);
    EXPECT_EQ(page->sheetcount, 4);
    // A fifth sheet from the view gets a page and tab of its own.
    casgrid* fifth = newgrid();
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(tab().getcount(), 2);
    EXPECT_EQ(fifth->tabindex, 1);
}

TEST_F(Page, RemovalClosesTheGapAndBringsTheFirstSheetOnTop) {
    struct row {
        int count;
        int gone;             // the cell removed
        const char* members;  // cells 0-3 afterwards: the letter of the sheet, '.' for none
    } rows[] = {
        {2, 0, "c..."},  // the top of two: the lower one fills the page
        {3, 2, "a.b."},  // (1,0) of three: (0,1) moves down
        {3, 1, "a.c."},  // (0,1) of three: nothing moves
        {4, 0, "dbc."},  // any of four but (1,1): (1,1) moves in
        {4, 2, "abd."}, {4, 3, "abc."},
    };
    for (const row& r : rows) {
        fill(r.count);
        std::map<cvu::cv*, char> letter;
        for (int i = 0; i < 4; ++i)
            if (page->members[i].unit) letter[page->members[i].unit] = static_cast<char>('a' + i);
        cvu::cv* gone = page->members[r.gone].unit;
        EXPECT_EQ(page->removemember(gone), 0);
        EXPECT_EQ(page->sheetcount, r.count - 1);
        for (int i = 0; i < 4; ++i) {
            const char want = r.members[i];
            const char got = page->members[i].unit ? letter[page->members[i].unit] : '.';
            EXPECT_EQ(got, want) << r.count << " sheets less cell " << r.gone << ": cell " << i;
        }
        auto* first = dynamic_cast<cawsv*>(page->members[0].unit);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ontop, 1) << "the page's first sheet comes on top";
        while (page->sheetcount > 0) page->removeat(0, 0, 0);
    }
    EXPECT_EQ(page->removeat(0, 0, -1), -1);
    EXPECT_EQ(page->removemember(nullptr), -1);
    EXPECT_EQ(page->removelabel("no such"), -1);
}

TEST_F(Page, TheOnTopSheetAloneIsFramedYellow) {
    fill(2);
    auto* upper = dynamic_cast<casgrid*>(page->members[0].unit);
    ASSERT_NE(upper, nullptr);
    upper->makeontop();
    page->Invalidate();
    mxtest::pump();
    const mxtest::image img = mxtest::grab(page->m_hWnd);
    CRect client;
    page->GetClientRect(&client);
    const COLORREF yellow = RGB(225, 225, 0);
    auto framed = [&](int y) { return img.at(0, y) == yellow || img.at(1, y) == yellow; };
    EXPECT_TRUE(framed(client.Height() / 4)) << "left border of the upper sheet";
    EXPECT_FALSE(framed(3 * client.Height() / 4)) << "the lower sheet is not on top";
}

TEST_F(Page, DragsMoveTheSplitterOnlyWhenTheMouseMoves) {
    fill(4);
    CRect client;
    page->GetClientRect(&client);
    const int midx = client.Width() / 2, y = client.Height() / 4;
    const int right = page->members[0].right;
    // On the outer border nothing drags.
    mxtest::mouse_press(page->m_hWnd, 1, y);
    EXPECT_EQ(page->dragmode, 0);
    mxtest::mouse_release(page->m_hWnd, 1, y);
    EXPECT_EQ(page->members[0].right, right);
    // A press and release in place leaves the split.
    mxtest::mouse_press(page->m_hWnd, midx, y);
    EXPECT_EQ(page->dragmode, 2);
    mxtest::mouse_release(page->m_hWnd, midx, y);
    EXPECT_EQ(page->members[0].right, right);
    mxtest::mouse_press(page->m_hWnd, midx, y);
    mxtest::mouse_move(page->m_hWnd, midx + 50, y);
    mxtest::fire_timer(page->m_hWnd, csheetpage::kdragtimer);
    mxtest::mouse_release(page->m_hWnd, midx + 50, y);
    EXPECT_EQ(page->members[0].right, right + 50) << "the column splitter moved by the drag";
}

int findcalls = 0;
void recordfind() { ++findcalls; }

TEST_F(Page, KeysSwitchWindowsFindAndLeaveThePage) {
    CFrameWnd* wsframe = view->GetParentFrame();
    wsframe->ShowWindow(SW_HIDE);
    // F5 stands for the worksheet window in the application's switch.
    MSG f5{page->m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(page->PreTranslateMessage(&f5));
    mxtest::pump();
    EXPECT_TRUE(wsframe->IsWindowVisible()) << "F5 brings the worksheet window";
    MSG other{page->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(page->PreTranslateMessage(&other));

    findcalls = 0;
    void (*old)() = cawsmdlg::find;
    cawsmdlg::find = &recordfind;
    mxtest::press_key(page->m_hWnd, 'F', MK_CONTROL);
    mxtest::press_key(page->m_hWnd, 'F');
    cawsmdlg::find = old;
    EXPECT_EQ(findcalls, 1) << "Ctrl+F only";
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        mxtest::press_key(page->m_hWnd, key);
        mxtest::pump();
        EXPECT_TRUE(::IsWindow(page->m_hWnd));
        EXPECT_TRUE(page->IsWindowVisible());
    }
}

}  // namespace
}  // namespace wintest
