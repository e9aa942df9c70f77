// The list control's mouse: the callbacks a recording qualifier gets for
// clicks (a click right of the first column finds its row at x = 25 and
// selects it), the right-click timer, popup menus named by id and by text
// whose commands reach the dialog, and dragging rows with each answer of
// the qualifier, with and without an image list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listhost.h"
#include "support/testkit.h"

namespace {

using coretest::call;
using coretest::listhost;

// A list with the none value -7, two columns (Name 100 wide, City 120) and four rows whose item
// data are 10 to 13, so row i carries 10 + i. An x of 40 therefore falls in the first column and
// 150 in the second, which the tests below rely on. The optional image list is a member here and
// the list control sits in the base, so the images are destroyed first.
struct mouselist : listhost {
    CImageList images;
    explicit mouselist(bool with_images = false) : listhost(-7) {
        list.insertcolumn(0, "Name", 'l', 100, 0);
        list.insertcolumn(1, "City", 'l', 120, 0);
        if (with_images) {
            images.Create(16, 16, ILC_COLOR32, 2, 0);
            images.SetImageCount(2);
            list.SetImageList(&images, LVSIL_SMALL);
        }
        const char* rows[] = {"|~|10||a~Agra", "|~|11||b~Bhuj", "|~|12||c~Chur", "|~|13||d~Diu"};
        for (const char* r : rows) list.addrow(r, 0, -1, 0);
        // Drops whatever was recorded during set-up, so the tests can count calls from zero.
        q.calls.clear();
    }
    // The body runs before images is destroyed, so the control lets go of the image list while it
    // still exists.
    ~mouselist() { list.SetImageList(nullptr, LVSIL_SMALL); }
    std::vector<call> named(const std::string& what) const {
        std::vector<call> out;
        for (const call& c : q.calls)
            if (c.what == what) out.push_back(c);
        return out;
    }
    // The selected rows in ascending order, read from the control's own item state rather than
    // from the recorded calls.
    std::vector<int> selected() const {
        std::vector<int> s;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) s.push_back(i);
        return s;
    }
};

TEST(ListMouse, ClicksReportRowPointModifierAndImage) {
    struct row {
        const char* what;
        bool images;
        int row;  // where to click (-1: below the rows)
        int x;
        UINT mods;
        int want_row;
        int onimage;
        int modifier;
        CPoint last;  // x of the last point (y: the click's)
    } rows[] = {
        {"first column", false, 1, 40, 0, 1, 0, 0, {40, 0}},
        {"a later column: found at x = 25", false, 2, 150, 0, 2, 0, 0, {25, 0}},
        {"with Ctrl", false, 0, 150, MK_CONTROL, 0, 0, 1, {25, 0}},
        {"with Shift", false, 3, 40, MK_SHIFT, 3, 0, 2, {40, 0}},
        {"Ctrl wins over Shift", false, 3, 40, MK_SHIFT | MK_CONTROL, 3, 0, 1, {40, 0}},
        {"on the check mark", true, 1, 5, 0, 1, 1, 0, {5, 0}},
        {"right of the check mark", true, 1, 30, 0, 1, 0, 0, {30, 0}},
        {"below the rows", false, -1, 40, 0, -1, 0, 0, {25, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        mouselist m(r.images);
        // A row of -1 clicks at y = 280, a height below the four rows, to get a click that hits
        // none of them.
        CPoint p = r.row >= 0 ? m.at(r.row, r.x) : CPoint(r.x, 280);
        ASSERT_TRUE(mxtest::click_at(m.hwnd(), p.x, p.y, MK_LBUTTON, r.mods));
        std::vector<call> down = m.named("onlbuttondown");
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].row, r.want_row);
        EXPECT_EQ(down[0].a, r.onimage);
        EXPECT_EQ(down[0].b, r.modifier);
        // The callback gets the clicked point unchanged, while lastpoint() holds the point used
        // for the row. A click at x = 150 on row 2 is reported with x = 150 but leaves x = 25 in
        // lastpoint(). A click below the rows also ends at 25, because the second look at that x
        // finds nothing either.
        EXPECT_EQ(down[0].x, p.x) << "the message's own point";
        EXPECT_EQ(down[0].y, p.y);
        EXPECT_EQ(m.list.lastpoint(), CPoint(r.last.x, p.y));
        if (r.want_row >= 0) {
            char rec[clistctrl::krecordsize];
            EXPECT_EQ(down[0].record, m.list.getrowrecord(rec, r.want_row));
            EXPECT_EQ(down[0].data, 10 + r.want_row);
            // The selection is checked for plain clicks only, since Ctrl and Shift change what a
            // click selects in a list view.
            if (!r.mods) {
                EXPECT_EQ(m.selected(), std::vector<int>{r.want_row});
                EXPECT_EQ(m.list.GetNextItem(-1, LVNI_FOCUSED), r.want_row);
            }
        } else {
            EXPECT_EQ(down[0].data, -7) << "the none value";
            EXPECT_EQ(down[0].record, "");
        }
    }
}

TEST(ListMouse, DoubleClicksOfBothButtons) {
    mouselist m;
    CPoint p = m.at(2, 150);
    ASSERT_TRUE(mxtest::double_click_at(m.hwnd(), p.x, p.y));
    ASSERT_EQ(m.named("onlbuttondblclk").size(), 1u);
    EXPECT_EQ(m.named("onlbuttondblclk")[0].row, 2);
    // Same point with the right button; the last check below makes sure the left count stayed at 1
    // from the first double click.
    ASSERT_TRUE(mxtest::double_click_at(m.hwnd(), p.x, p.y, MK_RBUTTON));
    ASSERT_EQ(m.named("onrbuttondblclk").size(), 1u);
    EXPECT_EQ(m.named("onrbuttondblclk")[0].row, 2);
    EXPECT_TRUE(m.named("onlbuttondblclk").size() == 1u) << "a right double-click is not a left one";
}

// A right press and its release more than 10 ms apart: ontimer runs for
// each, with what each found.
TEST(ListMouse, RightPressAndReleaseEachReachTheTimer) {
    mouselist m;
    CPoint down = m.at(0, 150), up = m.at(2, 40);
    ASSERT_TRUE(mxtest::mouse_press(m.hwnd(), down.x, down.y, MK_RBUTTON, MK_SHIFT));
    // Waiting here lets the press be reported before the release comes. Without the wait the
    // release would replace the press's snapshot, which is the case tested at the end.
    EXPECT_TRUE(mxtest::run_until([&] { return m.named("ontimer").size() == 1; }));
    ASSERT_TRUE(mxtest::mouse_release(m.hwnd(), up.x, up.y, MK_RBUTTON));
    EXPECT_TRUE(mxtest::run_until([&] { return m.named("ontimer").size() == 2; }));
    std::vector<call> t = m.named("ontimer");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].row, 0);
    EXPECT_EQ(t[0].b, 2);
    EXPECT_EQ(t[0].x, down.x);
    EXPECT_EQ(t[0].y, down.y);
    EXPECT_EQ(t[1].row, 2);
    // The Shift of the press (modifier 2) must not linger into the release, which was sent without
    // a key.
    EXPECT_EQ(t[1].b, 0);
    EXPECT_EQ(t[1].y, up.y);
    // The timer ran once each: nothing more comes.
    EXPECT_FALSE(mxtest::run_until([&] { return m.named("ontimer").size() > 2; }, 60));
    // A snapshot replaced before the timer fires is reported once.
    m.q.calls.clear();
    // Press and release with no wait between them, then one timer message: a single ontimer call
    // with the release's row 2, not the press's row 0.
    ASSERT_TRUE(mxtest::mouse_press(m.hwnd(), down.x, down.y, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(m.hwnd(), up.x, up.y, MK_RBUTTON));
    ASSERT_TRUE(mxtest::fire_timer(m.hwnd(), clistctrl::kmenutimer));
    ASSERT_EQ(m.named("ontimer").size(), 1u);
    EXPECT_EQ(m.named("ontimer")[0].row, 2);
}

TEST(ListMouse, MenusByIdAndByNameSendCommandsToTheDialog) {
    {
        mouselist m;
        // A left click shows a menu when onlbuttondown answers 1; the neutral answer in the other
        // tests shows none.
        m.q.answers["onlbuttondown"] = 1;
        m.q.menuid = coretest::kMenuById;
        // The responder stands in for the user: it expects a popup menu holding the given item and
        // answers it with that item's command, so no menu waits for input.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "&Open", mxtest::command(coretest::kCmdOpen)}});
        CPoint p = m.at(1, 40);
        ASSERT_TRUE(mxtest::click_at(m.hwnd(), p.x, p.y));
        // Lets waiting messages be handled before the dialog's list of commands is read.
        mxtest::pump();
        EXPECT_EQ(m.dlg.commands, std::vector<UINT>{coretest::kCmdOpen});
        std::vector<call> g = m.named("getcontextmenu");
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].row, 1);
        EXPECT_EQ(g[0].a, 1) << "id 0 and an empty name on entry";
        EXPECT_EQ(g[0].b, -1);
        EXPECT_EQ(m.list.lastpoint(), p);
    }
    {
        mouselist m;
        // For the right button the answer that asks for a menu comes from ontimer, so the menu
        // appears only after the timer has run, not during the press.
        m.q.answers["ontimer"] = 1;
        m.q.menuname = "listrows";  // names ignore case
        mxtest::responder r(
            {{mx::modal_kind::popup_menu, "", "&Remove", mxtest::command(coretest::kCmdRemove)}});
        CPoint p = m.at(3, 40);
        ASSERT_TRUE(mxtest::mouse_press(m.hwnd(), p.x, p.y, MK_RBUTTON));
        ASSERT_TRUE(mxtest::run_until([&] { return r.seen() == 1; }));
        mxtest::pump();
        EXPECT_EQ(m.dlg.commands, std::vector<UINT>{coretest::kCmdRemove});
        mxtest::mouse_release(m.hwnd(), p.x, p.y, MK_RBUTTON);
        // The release starts the timer again. With the answer still 1, that second ontimer would
        // ask for another menu, which the responder has no answer for. The wait that follows lets
        // the timer run before the list goes away.
        m.q.answers.clear();
        mxtest::run_until([&] { return m.named("ontimer").size() == 2; });
    }
    // No menu named, or one that does not exist: nothing is shown.
    mouselist m;
    // The recorder names no menu yet: menuid is 0 and menuname is empty.
    EXPECT_EQ(m.list.showmenu(0, 10, 10), -1);
    m.q.menuid = 4242;
    EXPECT_EQ(m.list.showmenu(0, 10, 10), -1);
    // Clears the id so that only the unknown name is left to be looked up.
    m.q.menuid = 0;
    m.q.menuname = "no such menu";
    EXPECT_EQ(m.list.showmenu(0, 10, 10), -1);
}

TEST(ListMouse, DraggingRows) {
    const std::vector<std::string> unmoved = {"a|Agra", "b|Bhuj", "c|Chur", "d|Diu"};
    const std::vector<std::string> moved = {"b|Bhuj", "c|Chur", "a|Agra", "d|Diu"};
    // begin and up are the answers for onbegindrag and onlbuttonup, where 0 accepts and 1 refuses.
    // ups is how many times onlbuttonup is expected: a drop on the row itself or outside the rows
    // beeps once and never asks the qualifier, while a refused drop asks it and stays silent.
    struct row {
        const char* what;
        bool images;
        int begin, up;
        int target;  // row to drop on, -1 below the rows
        std::vector<std::string> want;
        std::size_t beeps;
        std::size_t ups;
    } rows[] = {
        {"the neutral qualifier drags nothing", false, 1, 1, 2, unmoved, 0, 0},
        {"without images, accepted", false, 0, 0, 2, moved, 0, 1},
        {"with images, accepted", true, 0, 0, 2, moved, 0, 1},
        {"with images, the drop refused", true, 0, 1, 2, unmoved, 0, 1},
        {"dropped on its own row", false, 0, 0, 0, unmoved, 1, 0},
        {"dropped outside the rows", true, 0, 0, -1, unmoved, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        mouselist m(r.images);
        // The beep record outlives each list, so it is emptied for every case.
        mx::reset_beeps();
        m.q.answers["onbegindrag"] = r.begin;
        m.q.answers["onlbuttonup"] = r.up;
        CPoint from = m.at(0, 25);
        CPoint to = r.target >= 0 ? m.at(r.target, 60) : CPoint(60, 280);
        ASSERT_TRUE(mxtest::mouse_press(m.hwnd(), from.x, from.y));
        // A list view starts a drag only once the pointer has moved past the system's drag
        // distance; 8 pixels is beyond the usual 4.
        ASSERT_TRUE(mxtest::mouse_move(m.hwnd(), from.x + 8, from.y));
        ASSERT_EQ(m.named("onbegindrag").size(), 1u);
        EXPECT_EQ(m.named("onbegindrag")[0].row, 0);
        EXPECT_EQ(m.named("onbegindrag")[0].a, 1);
        // Only an accepted drag sets the dragging state; a refusal leaves the later move and
        // release without effect.
        EXPECT_EQ(m.list.isdragging(), r.begin == 0 ? 1 : 0);
        bool captured = CWnd::GetCapture() && CWnd::GetCapture()->m_hWnd == m.hwnd();
        // Without an image list the row is dragged with no capture, so both conditions are needed
        // here.
        EXPECT_EQ(captured, r.begin == 0 && r.images) << "the image drag captures the mouse";
        ASSERT_TRUE(mxtest::mouse_move(m.hwnd(), to.x, to.y));
        ASSERT_TRUE(mxtest::mouse_release(m.hwnd(), to.x, to.y));
        // However the drag ended, accepted, refused or dropped outside, the dragging state and the
        // capture must both be gone.
        EXPECT_EQ(m.list.isdragging(), 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(m.rows(2), r.want);
        EXPECT_EQ(mxtest::beeps(), std::vector<UINT>(r.beeps, MB_OK));
        std::vector<call> ups = m.named("onlbuttonup");
        ASSERT_EQ(ups.size(), r.ups);
        if (r.ups) {
            // Here the row is the one dropped on, while onbegindrag above reported the dragged row
            // 0.
            EXPECT_EQ(ups[0].row, r.target);
            EXPECT_EQ(ups[0].a, 1);
            EXPECT_EQ(ups[0].x, to.x);
        }
    }
}

}  // namespace
