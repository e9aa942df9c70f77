// The sheet page: the layouts of one to four sheets, removal, splitter
// drags, the on-top frame and the keys.
#include <algorithm>
#include <map>

#include "core/rtc.h"
#include "outtest.h"

namespace outtest {
namespace {

// A page of 400 x 300 client pixels over the view's tab bar, and sheets
// made on it ("Chart" fakes, so "delete" releases them).
class SheetPage : public OutputTest {
protected:
    // Made in SetUp and deleted by the fixture's own TearDown.
    cmdlg* page = nullptr;

    // The base SetUp has to run first, since tab() reaches through the view it finds. The fixed
    // size matters: the coordinates in the tests below are worked out from 400 x 300.
    void SetUp() override {
        OutputTest::SetUp();
        page = new cmdlg(&tab());
        ASSERT_TRUE(page->Create(cmdlg::IDD, &tab()));
        page->MoveWindow(0, 0, 400, 300, TRUE);
        page->ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    // The page goes before the base TearDown destroys the frame around it. Fakes still listed by
    // then are deleted by the base.
    void TearDown() override {
        delete page;
        OutputTest::TearDown();
    }
    // Makes the sheet a child window of the page but does not place it: until additem takes it, it
    // fills no member and the page does not count it.
    fakesheet* sheet() {
        auto* s = new fakesheet;
        EXPECT_EQ(s->create(page, "Chart|outdu"), 0);
        return s;
    }
    // The window's rectangle in the page's client coordinates, the same ones the members' edges
    // use, so the two can be compared directly.
    CRect placed(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        page->ScreenToClient(&r);
        return r;
    }
};

// Adds one sheet per row and checks the whole layout each time, both the members' stored edges and
// where the windows really are.
TEST_F(SheetPage, OneToFourSheetsAndNoFifth) {
    // 400 x 300: two columns of 200, two rows of 150; margins of 2.
    const CRect tl(2, 2, 198, 148), tr(202, 2, 398, 148), bl(2, 152, 198, 298), br(202, 152, 398, 298);
    // The splitters lie at 400 / 2 = 200 and 300 / 2 = 150. Each sheet keeps 2 away from them and
    // from the border, so the left column ends at 198, the right one starts at 202 and ends at
    // 398.
    const CRect top(2, 2, 398, 148), bottom(2, 152, 398, 298), whole(2, 2, 398, 298);
    struct row {
        int count;
        std::vector<CRect> members;  // members 0-3, empty where unused
    } rows[] = {
        {1, {whole, {}, {}, {}}},
        {2, {top, {}, bottom, {}}},
        {3, {tl, tr, bottom, {}}},
        {4, {tl, tr, bl, br}},
    };
    // Kept across the rows: every row adds to the sheets of the rows before it.
    std::vector<fakesheet*> made;
    for (const row& r : rows) {
        made.push_back(sheet());
        ASSERT_EQ(page->additem("Chart (1)", made.back()), 0);
        EXPECT_EQ(page->sheetcount, r.count);
        for (int i = 0; i < 4; ++i) {
            const cmdlg::cmember& m = page->members[i];
            // An empty rectangle in the table stands for a member that must hold no window.
            if (r.members[i].IsRectEmpty()) {
                EXPECT_EQ(m.wnd, nullptr) << r.count << " sheets, member " << i;
                continue;
            }
            EXPECT_EQ(CRect(m.left, m.top, m.right, m.bottom), r.members[i])
                << r.count << " sheets, member " << i;
            ASSERT_NE(m.wnd, nullptr);
            EXPECT_EQ(placed(m.wnd), r.members[i]) << r.count << " sheets, window of member " << i;
        }
    }
    // Two sheets are stacked, so the second takes member 2 and leaves member 1 empty for the
    // third. The order of adding is therefore not the order of the members.
    EXPECT_EQ(page->members[2].unit, made[1]) << "the second sheet goes below the first";
    EXPECT_EQ(page->members[1].unit, made[2]);
    // The fifth sheet is a child window of the page, yet a refused additem must leave it unknown
    // to findsheet.
    fakesheet* fifth = sheet();
    EXPECT_EQ(page->additem("Chart (5)", fifth), -1);
    EXPECT_EQ(page->sheetcount, 4);
    EXPECT_EQ(page->findsheet(fifth, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(page->findsheet(nullptr, nullptr, nullptr, nullptr), -1);
}

// Each row fills an empty page, removes one sheet and checks who holds each member. For {4, 'b',
// "adc."} member 1 is emptied, d moves there from member 3, and a and c stay.
TEST_F(SheetPage, RemovalTable) {
    // Sheets are named by the member they hold first: a top left, b top
    // right, c bottom (left), d bottom right.
    struct row {
        int count;            // sheets before
        char gone;            // the removed one
        const char* members;  // afterwards, members 0-3 ('.' empty)
    } rows[] = {
        {3, 'a', "b.c."},  // B above C
        {3, 'c', "a.b."},  // A above B
        {3, 'b', "a.c."},  // A above C
        {4, 'd', "abc."},  // the bottom right one: nothing moves
        {4, 'b', "adc."},  // the bottom right one moves into the gap
        {2, 'a', "c..."},  // the bottom one moves to the top
        {2, 'c', "a..."}, {1, 'a', "...."},
    };
    for (const row& r : rows) {
        std::map<char, fakesheet*> by;
        for (int i = 0; i < r.count; ++i) ASSERT_EQ(page->additem("Chart", sheet()), 0);
        // The letters are given by member after all sheets are placed. With three sheets, 'b' is
        // the one added last and 'c' the one added second.
        for (int i = 0; i < 4; ++i)
            if (page->members[i].unit)
                by[static_cast<char>('a' + i)] = dynamic_cast<fakesheet*>(page->members[i].unit);
        fakesheet* gone = by[r.gone];
        ASSERT_NE(gone, nullptr);
        // This deletes the sheet, so from here on gone is only compared as a pointer and must not
        // be followed.
        EXPECT_EQ(page->removesheet(gone), 0);
        EXPECT_EQ(page->sheetcount, r.count - 1);
        for (int i = 0; i < 4; ++i) {
            const char want = r.members[i];
            EXPECT_EQ(page->members[i].unit, want == '.' ? nullptr : by[want])
                << r.count << " sheets without " << r.gone << ", member " << i;
        }
        EXPECT_EQ(std::count(fakesheet::all().begin(), fakesheet::all().end(), gone), 0) << "deleted";
        // Whatever sheet is left in member 0 must have been told last to come to front. After
        // removing the only sheet there is none to ask.
        if (r.count > 1) {
            auto* first = dynamic_cast<fakesheet*>(page->members[0].unit);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->verbs.back(), "makeontop") << r.count << " without " << r.gone;
        }
        while (page->sheetcount > 0) page->removeitem(0, 0, 0);
    }
    EXPECT_EQ(page->removeitem(0, 0, -1), -1);
    // Its parent window is the page, but it was never added, so removesheet must refuse it and
    // send it no verb.
    fakesheet* stranger = sheet();
    EXPECT_EQ(page->removesheet(stranger), -1);
    EXPECT_TRUE(stranger->verbs.empty()) << "a sheet not on the page is not deleted";
}

TEST_F(SheetPage, SplitterDragAndReset) {
    for (int i = 0; i < 4; ++i) page->additem("Chart", sheet());
    // On the outer border nothing drags; on the splitter between the
    // columns the columns drag.
    mxtest::mouse_press(page->m_hWnd, 1, 75);
    EXPECT_EQ(page->dragmode, 0);
    mxtest::mouse_release(page->m_hWnd, 1, 75);
    EXPECT_EQ(page->members[0].right, 198);
    // Mode 1 drags the rows, 2 the columns, and 3 both, where the splitters cross at (200, 150).
    // The point (399, 150) is level with the row splitter but in the outer margin, so it gives 0.
    struct row {
        int x, y, mode;
    } modes[] = {{200, 75, 2}, {100, 150, 1}, {200, 150, 3}, {100, 75, 0}, {399, 150, 0}};
    for (const row& m : modes) EXPECT_EQ(page->hittest(m.x, m.y), m.mode) << m.x << "," << m.y;

    mxtest::mouse_press(page->m_hWnd, 200, 75);
    EXPECT_EQ(page->dragmode, 2);
    EXPECT_EQ(page->dragging, 1);
    mxtest::mouse_move(page->m_hWnd, 250, 75);
    // The drag timer is fired by hand, so the test does not depend on real time passing.
    mxtest::fire_timer(page->m_hWnd, cmdlg::kdragtimer);
    mxtest::mouse_release(page->m_hWnd, 250, 75);
    EXPECT_EQ(page->dragging, 0);
    // The splitter now lies at 250, and the margins of 2 give 250 - 2 = 248 on its left and 250 +
    // 2 = 252 on its right.
    EXPECT_EQ(page->members[0].right, 248) << "the column splitter moved by the drag";
    EXPECT_EQ(page->members[1].left, 252);
    page->removeitem(1, 1, 3);
    // Three sheets still have two columns on top, so 198 comes from the splitter being back at 200
    // and not from a change to one column.
    EXPECT_EQ(page->members[0].right, 198) << "a removal puts the splitter back in the middle";
}

TEST_F(SheetPage, OnTopSheetIsFramedYellow) {
    fakesheet* upper = sheet();
    fakesheet* lower = sheet();
    page->additem("Chart", upper);
    page->additem("Chart", lower);
    // Brought to front explicitly, so that the frame is expected on the sheet that was not added
    // last.
    upper->makeontop();
    page->Invalidate();
    mxtest::pump();
    const mxtest::image img = mxtest::grab(page->m_hWnd);
    const COLORREF yellow = RGB(225, 225, 0);
    // The margin is 2 pixels wide, so yellow in either column 0 or column 1 counts. The heights 75
    // and 225 are the middles of the two rows.
    auto framed = [&](int y) { return img.at(0, y) == yellow || img.at(1, y) == yellow; };
    EXPECT_TRUE(framed(75)) << "left border of the upper sheet";
    EXPECT_FALSE(framed(225)) << "the lower sheet is not on top";
    EXPECT_NE(img.at(100, 75), yellow) << "inside the sheet";
}

TEST_F(SheetPage, FunctionKeysSwitchWindowsEnterAndEscapeDoNothing) {
    page->additem("Chart", sheet());
    CFrameWnd* outframe = view->GetParentFrame();
    // Hidden first, so that being visible afterwards can only come from the key.
    outframe->ShowWindow(SW_HIDE);
    // The message goes straight to PreTranslateMessage, where TRUE means it was used up. An
    // ordinary key must give FALSE so that it goes on to normal dispatch.
    MSG f3{page->m_hWnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    EXPECT_TRUE(page->PreTranslateMessage(&f3));
    mxtest::pump();
    EXPECT_TRUE(outframe->IsWindowVisible()) << "F3 brings the output window";
    MSG other{page->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(page->PreTranslateMessage(&other));
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        mxtest::press_key(page->m_hWnd, key);
        mxtest::pump();
        // By default a dialog answers these keys with OnOK and OnCancel. Ending a modeless dialog
        // only hides it, so the window must be checked for being visible as well as for existing.
        EXPECT_TRUE(::IsWindow(page->m_hWnd));
        EXPECT_TRUE(page->IsWindowVisible());
    }
}

}  // namespace
}  // namespace outtest
