// The sheet page and the sheet tab dialog that the output and worksheet
// windows derive from: labels and cell moves, the hooks a derived page
// fills (on-top frame, paint trace, function keys), and the tab dialog's
// page plumbing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/vu/cvu.h"
#include "frame/csheetpage.h"
#include "frame/csheettabs.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

// A sheet: a child window of its page that records its verbs.
class unit : public CWnd, public cvu::cv {
public:
    // The page must have its window already, since the sheet is created as its child.
    explicit unit(CWnd* page) {
        CreateEx(0, nullptr, "sheet", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), page, 1);
    }
    ~unit() override {
        // The window may be gone by now: TearDown deletes the page first, and a window's children
        // are destroyed with it.
        if (m_hWnd) DestroyWindow();
    }
    int getcwnd(CWnd** out) noexcept override {
        if (out) *out = this;
        return 0;
    }
    int exec(void*, const char* verb, cvu::argcur&) noexcept override {
        // A null verb is recorded as an empty text, because a std::string cannot be built from a
        // null pointer.
        verbs.emplace_back(verb ? verb : "");
        return 0;
    }
    // Kept over the sheet's whole life and never cleared, so a test that compares the list also
    // proves that no other verb came.
    std::vector<std::string> verbs;
};

class page : public csheetpage {
public:
    using csheetpage::csheetpage;
    ~page() override { ++gone; }
    std::set<cvu::cv*> ontop;
    std::vector<int> traced;
    std::vector<int> keys;
    // Static because it has to be read after the pages themselves are deleted. It counts across
    // tests, so a test that uses it sets it to 0 first.
    static int gone;

protected:
    int isontop(cvu::cv* u) override { return ontop.count(u) ? 1 : 0; }
    void tracemember(int index, const cmember&) override { traced.push_back(index); }
    BOOL functionkey(int key) override {
        // The key is recorded before it is judged, so keys also shows those the page declines.
        // Only F3 is consumed.
        keys.push_back(key);
        return key == VK_F3;
    }
};
int page::gone = 0;

class SheetPage : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the parent window object.
    kittest::sets sets;
    CWnd parent;
    page* p = nullptr;
    std::vector<unit*> units;
    void SetUp() override {
        ASSERT_TRUE(
            parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        p = new page(&parent);
        ASSERT_TRUE(p->Create(csheetpage::IDD, &parent));
        p->MoveWindow(0, 0, 400, 300, TRUE);
        p->ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        // The page goes before the sheets because its member records point to them. The sheets
        // belong to the fixture, not to the page.
        delete p;
        for (unit* u : units) delete u;
        parent.DestroyWindow();
    }
    unit* add(const char* label) {
        units.push_back(new unit(p));
        EXPECT_EQ(p->addmember(label, units.back()), 0);
        return units.back();
    }
};

// Cells fill down the columns, while the index runs along the rows. In the 2 by 2 grid a goes to
// (0,0), b to (1,0) and c to (0,1), so b has index 1 * 2 + 0 = 2 and c has index 1.
TEST_F(SheetPage, LabelsFindAndRemoveTheirCells) {
    unit* a = add("a");
    unit* b = add("b");
    unit* c = add("c");
    int row = -1, col = -1, index = -1;
    ASSERT_EQ(p->findlabel("b", &row, &col, &index), 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(p->findlabel("none", nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(p->findlabel(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(p->removelabel("b"), 0);
    // The sheet only records "delete" and does not free itself, so b can still be read here.
    EXPECT_EQ(b->verbs, std::vector<std::string>{"delete"});
    EXPECT_EQ(p->members[2].unit, c) << "(0,1) moves down into the gap";
    EXPECT_STREQ(p->members[2].name, "c");
    EXPECT_EQ(p->members[1].unit, nullptr);
    EXPECT_EQ(a->verbs, std::vector<std::string>{"makeontop"});
    EXPECT_EQ(p->removelabel("b"), -1);
}

TEST_F(SheetPage, CellsMoveAndClear) {
    unit* a = add("a");
    // The destination comes first: this moves cell 0 to cell 3. Sheet, name and window travel
    // together, and the source is left empty.
    EXPECT_EQ(p->movecell(3, 0), 0);
    EXPECT_EQ(p->members[3].unit, a);
    EXPECT_STREQ(p->members[3].name, "a");
    EXPECT_EQ(p->members[3].wnd, static_cast<CWnd*>(a));
    EXPECT_EQ(p->members[0].unit, nullptr);
    EXPECT_STREQ(p->members[0].name, "");
    EXPECT_EQ(p->movecell(csheetpage::kcells, 0), -1);
    EXPECT_EQ(p->movecell(0, -1), -1);
    p->clearcell(3);
    EXPECT_EQ(p->members[3].unit, nullptr);
    EXPECT_EQ(p->members[3].wnd, nullptr);
    // Indices run from 0 to kcells - 1. Both calls lie just outside and must do nothing; there is
    // no result to check.
    p->clearcell(-1);
    p->clearcell(csheetpage::kcells);
    // A shape past the records is refused and the page keeps its own.
    EXPECT_EQ(p->setgrid(csheetpage::kcap + 1, 2), -1);
    EXPECT_EQ(p->setgrid(0, 2), -1);
    EXPECT_EQ(p->rows, 2);
    EXPECT_EQ(p->cols, 2);
}

TEST_F(SheetPage, DerivedPagesChooseTheFramedSheetAndTheKeys) {
    unit* a = add("a");
    unit* b = add("b");
    p->ontop.insert(b);
    p->Invalidate();
    mxtest::pump();
    // Every paint traces every member, in member order.
    ASSERT_GE(p->traced.size(), 4u);
    // Four cells are traced per paint, the two empty ones included. SetUp's pump may already have
    // painted, so the total is checked as a multiple of 4 and not as exactly 4.
    EXPECT_EQ(p->traced.size() % 4, 0u);
    EXPECT_EQ(std::vector<int>(p->traced.begin(), p->traced.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
    const mxtest::image img = mxtest::grab(p->m_hWnd);
    const COLORREF yellow = csheetpage::kframe;
    // The page is 300 high with two rows, so 75 and 225 are the middles of the upper and lower
    // cells. Either of the two leftmost pixels may carry the frame.
    auto framed = [&](int y) { return img.at(0, y) == yellow || img.at(1, y) == yellow; };
    EXPECT_FALSE(framed(75)) << "the upper sheet is not on top";
    EXPECT_TRUE(framed(225)) << "the lower one is";
    (void)a;

    MSG f3{p->m_hWnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    MSG f4{p->m_hWnd, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
    MSG f2{p->m_hWnd, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
    // Called directly, without the message queue. TRUE means the key was consumed and would not be
    // dispatched. F4 reaches functionkey but is declined, while F2 never gets there.
    EXPECT_TRUE(p->PreTranslateMessage(&f3));
    EXPECT_FALSE(p->PreTranslateMessage(&f4)) << "not consumed by the derived page";
    EXPECT_FALSE(p->PreTranslateMessage(&f2));
    EXPECT_EQ(p->keys, (std::vector<int>{VK_F3, VK_F4})) << "F2 is no function key of the page";
}

// The tab dialog with pages of its own.
class tabs : public csheettabs {
public:
    // Static, so that the array exists when it is passed to the base constructor, which runs
    // before this class's own members are built.
    static constexpr int kicons[] = {325, 432};
    tabs() : csheettabs(kicons, 2) {}
    std::vector<csheetpage*> chosen;

protected:
    void pagechosen(csheetpage* pg) override { chosen.push_back(pg); }
};

TEST(SheetTabs, TabsCarryTheirPagesAndDeleteThem) {
    kittest::sets sets;
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
    tabs dlg;
    ASSERT_TRUE(dlg.Create(csheettabs::IDD, &parent));
    dlg.MoveWindow(0, 0, 500, 400, TRUE);
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.images.GetImageCount(), 2);
    page* pages[2] = {};
    for (int i = 0; i < 2; ++i) {
        pages[i] = new page(&dlg.tab);
        ASSERT_TRUE(pages[i]->Create(csheetpage::IDD, &dlg.tab));
        char key[ctabctrl::kkeysize];
        // The key carries the page's address as a decimal number. The cast to csheetpage* comes
        // first so that the number is the address of that base, the type pageat hands back.
        std::snprintf(
            key, sizeof key, "|%lld||Tab%d",
            static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<csheetpage*>(pages[i]))), i);
        dlg.tab.additem(key);
    }
    mxtest::pump();
    EXPECT_EQ(dlg.pageat(0), pages[0]);
    EXPECT_EQ(dlg.pageat(1), pages[1]);
    EXPECT_EQ(dlg.pageat(2), nullptr);
    EXPECT_EQ(dlg.currenttab(), 1) << "a new tab is selected";
    EXPECT_EQ(dlg.currentpageat(), pages[1]);
    EXPECT_TRUE(pages[1]->IsWindowVisible());
    int l = 0, t = 0, r = 0, b = 0;
    dlg.tab.getpagerect(&l, &t, &r, &b);
    CRect placed;
    pages[1]->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, getpagerect in those of the tab control, so one
    // must be converted before they compare.
    dlg.tab.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(l, t, r, b)) << "the page fills the page area";
    // Drops what was recorded while the tabs were added, so that only the selection below counts.
    dlg.chosen.clear();
    dlg.tab.selectitem(0);
    EXPECT_EQ(dlg.chosen, std::vector<csheetpage*>{pages[0]});
    EXPECT_TRUE(dlg.settabtext(0, "Renamed"));
    char title[200];
    EXPECT_STREQ(dlg.tab.gettitle(title, 0), "Renamed");
    EXPECT_FALSE(dlg.settabtext(5, "x"));
    // Pages deleted by the SheetPage tests have already raised the counter.
    page::gone = 0;
    // The pages were made with new and are freed here by the dialog, so the pointers in pages must
    // not be used afterwards.
    dlg.DestroyWindow();
    EXPECT_EQ(page::gone, 2) << "the dialog's end deletes every page";
    parent.DestroyWindow();
}

}  // namespace
