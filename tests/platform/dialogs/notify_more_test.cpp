// Notification conditions of the drop-down, focus (edits, rich edits and combos), month-calendar and
// up-down rows: each row a user action or a program call and whether the
// parent hears the notification.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Builds one dialog from a template held in memory, acts on its controls as a user or as the
// program would, and checks which notifications reach the parent. The listener dialog appends what
// it hears to a list in order of arrival; a test clears that list, acts, pumps the message queue
// and then searches it. One test asks only whether a message came, the other also compares
// positions in the list to prove the order.
constexpr DWORD kNotifyChild = WS_CHILD | WS_VISIBLE;
// The order of the items matters. The up-down stands right after edit 303 because UDS_AUTOBUDDY
// takes the window before it as its buddy, and the rich edit is the last tab stop, so Shift+Tab
// from the combo, the first one, wraps round to it.
const mx::dlg_item kNotifyItems[] = {
    {"ComboBox", kNotifyChild | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 301, "", 5, 5, 60, 60, "one\ntwo\nthree", 0,
     0},
    {"Edit", kNotifyChild | WS_BORDER | WS_TABSTOP, 0, 302, "", 5, 22, 60, 12, nullptr, 0, 0},
    {"Edit", kNotifyChild | WS_BORDER | WS_TABSTOP, 0, 303, "", 5, 38, 40, 12, nullptr, 0, 0},
    {"msctls_updown32", kNotifyChild | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 0, 304, "", 45, 38,
     10, 14, nullptr, 0, 0},
    {"SysMonthCal32", kNotifyChild | WS_TABSTOP, 0, 305, "", 70, 5, 140, 100, nullptr, 0, 0},
    {"RichEdit20A", kNotifyChild | WS_BORDER | WS_TABSTOP, 0, 306, "", 5, 70, 60, 12, nullptr, 0, 0},
};
const mx::dlg_template kNotifyDialogs[] = {
    {9201, "Rows", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 220, 110, false, "MS Sans Serif", 8, true,
     kNotifyItems, sizeof kNotifyItems / sizeof kNotifyItems[0]},
};
// The 1 counts the entries of kNotifyDialogs by hand, so it has to grow with that array; the item
// count in the template follows from sizeof.
const mx::resource_set kNotifySet = {"notify", nullptr, 0, kNotifyDialogs, 1, nullptr, 0};

// (message, control id, code) of every WM_COMMAND, WM_NOTIFY and WM_VSCROLL.
class listener : public CDialog {
public:
    listener() : CDialog(9201u) {}
    std::vector<std::tuple<UINT, int, int>> seen;

protected:
    // Records first and calls the base class afterwards, so a message sent while another is being
    // handled lands behind the one that caused it.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_COMMAND) seen.emplace_back(msg, LOWORD(wp), static_cast<short>(HIWORD(wp)));
        if (msg == WM_NOTIFY) {
            auto* nm = reinterpret_cast<NMHDR*>(lp);
            // Notification codes are negative numbers kept in an unsigned field. The cast brings
            // them back to the form index_of compares: UDN_DELTAPOS is stored as 4294966574 and
            // recorded as -722.
            seen.emplace_back(msg, static_cast<int>(nm->idFrom), static_cast<int>(nm->code));
        }
        // The control's handle comes in lParam, so its id is looked up from there. Only the scroll
        // code in the low word is kept; the position in the high word is dropped.
        if (msg == WM_VSCROLL) seen.emplace_back(msg, ::GetDlgCtrlID(reinterpret_cast<HWND>(lp)), LOWORD(wp));
        return CDialog::WindowProc(msg, wp, lp);
    }
};

class MoreRows : public ::testing::Test {
public:
    void SetUp() override {
        // The template has to be registered before Create, which finds it by the number 9201.
        mx::add_resource_set(&kNotifySet);
        ASSERT_TRUE(dlg.Create(9201u));
        dlg.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        mx::reset_resource_sets();
    }
    HWND item(int id) { return ::GetDlgItem(dlg.m_hWnd, id); }
    // Gives the place of the first match in the list, or -1 when the message never came. Tests use
    // the sign to ask whether it came and the value to ask in what order.
    int index_of(UINT msg, int id, int code) const {
        for (std::size_t i = 0; i < dlg.seen.size(); ++i)
            if (dlg.seen[i] == std::make_tuple(msg, id, code)) return static_cast<int>(i);
        return -1;
    }
    // A day in the middle of the shown month, in the calendar's coordinates.
    QPoint middle_day() {
        auto* cal = qobject_cast<QCalendarWidget*>(mx::table_get(item(305))->widget.data());
        auto* view = cal ? cal->findChild<QTableView*>() : nullptr;
        if (!view) return {};
        // Cell 3,3 is away from the edges of the grid, where days of the neighbouring months can
        // stand. Its rectangle is in the viewport's coordinates and is mapped to the calendar,
        // because the click is aimed at the calendar's own window.
        QRect cell = view->visualRect(view->model()->index(3, 3));
        return view->viewport()->mapTo(cal, cell.center());
    }
    listener dlg;
};

TEST_F(MoreRows, NotificationConditions) {
    // Both SetCurSel rows hold this by reference, so it must outlive the table, and what one row
    // changes the next one sees.
    SYSTEMTIME day{};
    day.wYear = 2024;
    day.wMonth = 5;
    day.wDay = 14;
    struct row {
        const char* what;
        int id;
        std::function<void(MoreRows&)> act;
        UINT msg;
        int code;
        bool expected;
    };
    const row rows[] = {
        {"user opens a drop list (F4)", 301, [](MoreRows& t) { mxtest::press_key(t.item(301), VK_F4); },
         WM_COMMAND, CBN_DROPDOWN, true},
        {"CB_SHOWDROPDOWN", 301, [](MoreRows& t) { ::SendMessageA(t.item(301), CB_SHOWDROPDOWN, TRUE, 0); },
         WM_COMMAND, CBN_DROPDOWN, false},
        {"user clicks into an edit", 302, [](MoreRows& t) { mxtest::click_at(t.item(302), 4, 4); },
         WM_COMMAND, EN_SETFOCUS, true},
        {"SetFocus on an edit", 302, [](MoreRows& t) { ::SetFocus(t.item(302)); }, WM_COMMAND, EN_SETFOCUS,
         true},
        {"focus leaves an edit", 302,
         [](MoreRows& t) {
             ::SetFocus(t.item(302));
             // Lets the edit really gain the focus before the click takes it away; without that
             // there might be no loss to report.
             mxtest::pump();
             mxtest::click_at(t.item(303), 4, 4);
         },
         WM_COMMAND, EN_KILLFOCUS, true},
        // A rich edit tells of its focus whatever its event mask.
        {"user clicks into a rich edit", 306, [](MoreRows& t) { mxtest::click_at(t.item(306), 4, 4); },
         WM_COMMAND, EN_SETFOCUS, true},
        {"SetFocus on a rich edit", 306, [](MoreRows& t) { ::SetFocus(t.item(306)); }, WM_COMMAND,
         EN_SETFOCUS, true},
        {"Shift+Tab into a rich edit (the last in the tab order)", 306,
         [](MoreRows& t) {
             ::SetFocus(t.item(301));
             mxtest::pump();
             mxtest::keyboard_key(t.item(301), VK_TAB, MK_SHIFT);
         },
         WM_COMMAND, EN_SETFOCUS, true},
        {"focus leaves a rich edit by a click", 306,
         [](MoreRows& t) {
             ::SetFocus(t.item(306));
             mxtest::pump();
             mxtest::click_at(t.item(302), 4, 4);
         },
         WM_COMMAND, EN_KILLFOCUS, true},
        {"focus leaves a rich edit by Tab", 306,
         [](MoreRows& t) {
             ::SetFocus(t.item(306));
             mxtest::pump();
             mxtest::keyboard_key(t.item(306), VK_TAB);
         },
         WM_COMMAND, EN_KILLFOCUS, true},
        {"a rich edit's text set by the program", 306,
         [](MoreRows& t) { ::SetWindowTextA(t.item(306), "x"); }, WM_COMMAND, EN_SETFOCUS, false},
        {"SetFocus on a combo", 301, [](MoreRows& t) { ::SetFocus(t.item(301)); }, WM_COMMAND, CBN_SETFOCUS,
         true},
        {"focus leaves a combo", 301,
         [](MoreRows& t) {
             ::SetFocus(t.item(301));
             mxtest::pump();
             ::SetFocus(t.item(302));
         },
         WM_COMMAND, CBN_KILLFOCUS, true},
        {"user clicks a day", 305,
         [](MoreRows& t) {
             QPoint p = t.middle_day();
             mxtest::click_inside(t.item(305), p.x(), p.y());
         },
         WM_NOTIFY, MCN_SELECT, true},
        {"SetCurSel on a calendar gives no MCN_SELECT", 305,
         [&day](MoreRows& t) { static_cast<CMonthCalCtrl*>(CWnd::FromHandle(t.item(305)))->SetCurSel(&day); },
         WM_NOTIFY, MCN_SELECT, false},
        {"SetCurSel on a calendar gives no MCN_SELCHANGE", 305,
         [&day](MoreRows& t) {
             // The row before has already selected the 14th. Moving to the 20th makes this a real
             // change of selection, so the silence that is expected means something.
             day.wDay = 20;
             static_cast<CMonthCalCtrl*>(CWnd::FromHandle(t.item(305)))->SetCurSel(&day);
         },
         WM_NOTIFY, MCN_SELCHANGE, false},
    };
    // All rows run on the same dialog, so each starts from a known state: the focus is parked on
    // edit 303, whose own messages no row looks for, and the drop-down list is closed again at the
    // end for the next row.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ::SetFocus(item(303));  // focus elsewhere first
        mxtest::pump();
        // Clearing comes after the pump because parking the focus makes the control that had it
        // report its loss, and that report could be taken for the row's own result.
        dlg.seen.clear();
        r.act(*this);
        mxtest::pump();
        EXPECT_EQ(index_of(r.msg, r.id, r.code) >= 0, r.expected);
        ::SendMessageA(item(301), CB_SHOWDROPDOWN, FALSE, 0);
    }
}

// The position carries over from row to row: it starts at 4, the up arrow makes it 5, and the down
// arrow brings it back to 4. Swapping the rows would change the expected values.
TEST_F(MoreRows, UpDownClickNotifiesThenScrollsThenWritesItsBuddy) {
    auto* spin = static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(item(304)));
    spin->SetRange32(0, 10);
    spin->SetPos(4);
    dlg.seen.clear();
    CRect rc;
    ::GetClientRect(item(304), &rc);
    struct row {
        const char* what;
        int y;
        const char* text;
        int pos;
    };
    // The two arrows are stacked, so a click 2 pixels from the top hits the upper one and a click
    // near the bottom edge hits the lower one.
    const row rows[] = {
        {"the up arrow", 2, "5", 5},
        {"the down arrow", rc.Height() - 3, "4", 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this the second click could be satisfied by the messages of the first, since
        // index_of finds the earliest match.
        dlg.seen.clear();
        ASSERT_TRUE(mxtest::click_inside(item(304), rc.Width() / 2, r.y));
        mxtest::pump();
        int delta = index_of(WM_NOTIFY, 304, UDN_DELTAPOS);
        int scroll = index_of(WM_VSCROLL, 304, SB_THUMBPOSITION);
        int change = index_of(WM_COMMAND, 303, EN_CHANGE);
        // Once this is known to be 0 or more, the two comparisons below prove presence as well as
        // order: places 0, 1, 2 pass, while a missing message gives -1 and fails.
        ASSERT_GE(delta, 0);
        EXPECT_GT(scroll, delta);
        EXPECT_GT(change, scroll);
        char text[16] = "";
        ::GetWindowTextA(item(303), text, sizeof text);
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(spin->GetPos32(), r.pos);
    }
}

}  // namespace
