// Notification conditions of the basic controls, data exchange and the
// dialog keyboard, on a test template registered by the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

// Exercises controls, data exchange and keyboard handling on dialogs whose templates are tables in
// memory. The recorder dialog logs an incoming command or notification before passing it to its
// base, and its one exchange routine serves both directions. Tests on the Controls fixture act on
// a modeless dialog, clear its log before an action where they need to and search it afterwards.
// Tests on ModalKeys run their own dialog through DoModal while a responder script presses the
// keys or gives the answer.
constexpr DWORD kCtlChild = WS_CHILD | WS_VISIBLE;
// The order of the rows is the order of creation and so the tab order. WS_GROUP on 104 opens the
// radio group and WS_GROUP on 106 closes it, leaving 104 and 105 together. The up-down 110 must
// come straight after edit 109, because UDS_AUTOBUDDY takes the previous control as its buddy.
const mx::dlg_item kCtlItems[] = {
    {"Edit", kCtlChild | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 101, "", 5, 5, 60, 12, nullptr, 0, 0},
    {"Edit", kCtlChild | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, 102, "", 5, 20, 60, 12, nullptr, 0, 0},
    {"Button", kCtlChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 103, "&Check", 5, 35, 60, 10, nullptr, 0, 0},
    {"Button", kCtlChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 104, "First choice", 5, 48, 40, 10,
     nullptr, 0, 0},
    {"Button", kCtlChild | BS_AUTORADIOBUTTON, 0, 105, "Second choice", 5, 60, 40, 10, nullptr, 0, 0},
    {"ComboBox", kCtlChild | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_SORT, 0, 106, "", 80, 5, 60, 60,
     "pear\nApple\nbanana", 0, 0},
    {"ListBox", kCtlChild | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 0, 107, "", 80, 25, 60, 40, "x\ny\nz", 0, 0},
    {"Static", kCtlChild | SS_NOTIFY, 0, 108, "&Label", 80, 70, 40, 8, nullptr, 0, 0},
    {"Edit", kCtlChild | WS_BORDER | WS_TABSTOP, 0, 109, "", 120, 70, 30, 12, nullptr, 0, 0},
    {"msctls_updown32", kCtlChild | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 0, 110, "", 150, 70, 10,
     12, nullptr, 0, 0},
    {"Edit", kCtlChild | WS_BORDER, 0, 111, "", 5, 75, 60, 12, nullptr, 0, 0},  // no tab stop
    {"Button", kCtlChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 112, "&Apply", 5, 95, 40, 14, nullptr, 0, 0},
    {"Button", kCtlChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 80, 95, 40, 14, nullptr, 0, 0},
    {"Button", kCtlChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, "Cancel", 125, 95, 40, 14, nullptr, 0, 0},
};
// A pane for the test dialog: a child template of three buttons, the
// middle one without a tab stop.
const mx::dlg_item kPaneItems[] = {
    {"Button", kCtlChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 201, "Left", 0, 0, 40, 14, nullptr, 0, 0},
    {"Button", kCtlChild | BS_PUSHBUTTON, 0, 202, "Middle", 45, 0, 40, 14, nullptr, 0, 0},
    {"Button", kCtlChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 203, "Right", 90, 0, 40, 14, nullptr, 0, 0},
};
// 9001 is the dialog and 9002 the pane. The pane has WS_CHILD because it is created inside another
// dialog. Item counts are computed from the arrays, so a new row needs no change here.
const mx::dlg_template kCtlDialogs[] = {
    {9001, "Test", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 0, 170, 115, false, "MS Sans Serif",
     8, true, kCtlItems, sizeof kCtlItems / sizeof kCtlItems[0]},
    {9002, "", WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 135, 14, false, "MS Sans Serif", 8, true,
     kPaneItems, sizeof kPaneItems / sizeof kPaneItems[0]},
};
// The 2 is the number of templates in kCtlDialogs and has to change along with that table.
const mx::resource_set kCtlSet = {"test", nullptr, 0, kCtlDialogs, 2, nullptr, 0};

// Records every command and notification the dialog receives.
class recorder : public CDialog {
public:
    recorder() : CDialog(9001u) {}
    // Grows until a test clears it, so an old entry can satisfy a later search.
    std::vector<std::pair<int, int>> seen;  // (id, code)
    int applied = 0;
    // Exchanged fields.
    CString name = "Ann";
    int number = 42;
    int check = 1;
    // An index within the radio group, not a control id: 0 stands for 104 and 1 for 105.
    int radio = 1;
    // An index into the sorted list, so 2 is "pear" although that string comes first in the
    // template.
    int fruit = 2;
    // Off by default, so that tests of other failures do not run into the 1 to 99 limit.
    bool range_check = false;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        // Logged before the base class runs, since its handling may end the dialog. The cast
        // through short keeps the sign of a negative 16-bit code.
        seen.emplace_back(LOWORD(wp), static_cast<short>(HIWORD(wp)));
        if (LOWORD(wp) == 112 && HIWORD(wp) == BN_CLICKED) ++applied;
        return CDialog::OnCommand(wp, lp);
    }
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
        auto* nm = reinterpret_cast<NMHDR*>(lp);
        // The header's code is unsigned, while codes such as UDN_DELTAPOS are negative when read
        // as int; the cast lets got compare them with plain int values.
        seen.emplace_back(static_cast<int>(nm->idFrom), static_cast<int>(nm->code));
        return CDialog::OnNotify(wp, lp, result);
    }
    // The order is part of the behaviour. A failed check abandons the rest of the routine, so the
    // fields after it keep their old values, and a bad name is reported before a bad number. A DDV
    // call follows the DDX of its own field, so that a failure puts the focus on the right
    // control.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 101, name);
        DDV_MaxChars(dx, name, 8);
        DDX_Text(dx, 102, number);
        if (range_check) DDV_MinMaxInt(dx, number, 1, 99);
        DDX_Check(dx, 103, check);
        // Given the first radio of the group, which must have WS_GROUP; the value is counted from
        // there.
        DDX_Radio(dx, 104, radio);
        DDX_CBIndex(dx, 106, fruit);
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&kCtlSet);
        // Creation runs the initial exchange, so the controls start from the fields' values:
        // "Ann", 42, the box checked, 105 checked and "pear" chosen. The template must be
        // registered by then.
        ASSERT_TRUE(dlg.Create(9001u));
        // The template has no WS_VISIBLE, so the dialog has to be shown before clicks and focus
        // can work.
        dlg.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        dlg.DestroyWindow();
        mx::reset_resource_sets();
    }
    HWND item(int id) { return ::GetDlgItem(dlg.m_hWnd, id); }
    // True if the pair was logged at least once since the last clear; repeats are not told apart.
    bool got(int id, int code) const {
        for (auto& s : dlg.seen)
            if (s.first == id && s.second == code) return true;
        return false;
    }
    recorder dlg;
};

// The id serves twice, as the control acted on and as the sender looked for in the log. With
// expected false the row passes when that code is absent.
struct notify_row {
    const char* what;
    int id;
    std::function<void(Controls&, HWND)> act;
    int code;
    bool expected;
};

TEST_F(Controls, NotificationConditions) {
    // Changes made by the program to a check box, combo or list give no notification, while
    // changes to an edit do, whoever makes them. The rows share one dialog, so their order
    // matters: with "kiwi" added, "ban" selects "banana" at index 1, which leaves Down a row to
    // move to, and selecting list row 2 lets Up move to row 1.
    const notify_row rows[] = {
        {"user clicks a check box", 103, [](Controls&, HWND w) { mxtest::click(::GetParent(w), 103); },
         BN_CLICKED, true},
        {"SetCheck", 103, [](Controls&, HWND w) { ::SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0); },
         BN_CLICKED, false},
        {"BM_CLICK", 112, [](Controls&, HWND w) { ::SendMessageA(w, BM_CLICK, 0, 0); }, BN_CLICKED, true},
        {"user types in an edit", 101, [](Controls&, HWND w) { mxtest::type_text(w, "x"); }, EN_CHANGE, true},
        {"SetWindowText on an edit", 101, [](Controls&, HWND w) { ::SetWindowTextA(w, "abc"); }, EN_CHANGE,
         true},
        {"SetWindowText gives EN_UPDATE", 101, [](Controls&, HWND w) { ::SetWindowTextA(w, "abd"); },
         EN_UPDATE, true},
        {"ReplaceSel", 101,
         [](Controls&, HWND w) { ::SendMessageA(w, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("q")); },
         EN_CHANGE, true},
        {"SetCurSel on a combo", 106, [](Controls&, HWND w) { ::SendMessageA(w, CB_SETCURSEL, 1, 0); },
         CBN_SELCHANGE, false},
        {"AddString on a combo", 106,
         [](Controls&, HWND w) { ::SendMessageA(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kiwi")); },
         CBN_SELCHANGE, false},
        {"SelectString on a combo", 106,
         [](Controls&, HWND w) {
             ::SendMessageA(w, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ban"));
         },
         CBN_SELCHANGE, false},
        {"user picks in a combo", 106, [](Controls&, HWND w) { mxtest::press_key(w, VK_DOWN); },
         CBN_SELCHANGE, true},
        {"SetCurSel on a list", 107, [](Controls&, HWND w) { ::SendMessageA(w, LB_SETCURSEL, 2, 0); },
         LBN_SELCHANGE, false},
        {"user moves in a list", 107, [](Controls&, HWND w) { mxtest::press_key(w, VK_UP); }, LBN_SELCHANGE,
         true},
        {"user clicks a notify static", 108, [](Controls&, HWND w) { mxtest::click_at(w, 3, 3); },
         STN_CLICKED, true},
        {"up-down SetPos writes its buddy", 109, [](Controls&, HWND) {}, EN_CHANGE, true},
    };
    for (const notify_row& r : rows) {
        SCOPED_TRACE(r.what);
        // Removes what earlier rows and the dialog's creation logged, so that a match comes from
        // this row.
        dlg.seen.clear();
        HWND w = item(r.id);
        ASSERT_NE(w, nullptr);
        // This row acts on the up-down 110 but looks for the notification of its buddy 109, so the
        // action is written here and the one in the table is empty.
        if (r.id == 109) {
            auto* spin = static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(item(110)));
            // Set before the position, because a position outside the range is limited to it; 7
            // lies within 0 to 50.
            spin->SetRange32(0, 50);
            spin->SetPos(7);
            CString t;
            CWnd::FromHandle(w)->GetWindowText(t);
            EXPECT_STREQ(t.GetString(), "7");
            EXPECT_FALSE(got(110, UDN_DELTAPOS));  // the program's change: no UDN_DELTAPOS
        } else {
            ::SetFocus(w);
            r.act(*this, w);
            // Lets posted messages arrive before the log is searched.
            mxtest::pump();
        }
        EXPECT_EQ(got(r.id, r.code), r.expected);
    }
}

// A list with nothing selected gets the focus on its first row: the keys
// that stay on that row (Home, Up; Down and End in a list of one) choose
// it, as they choose the row they move to.
TEST_F(Controls, ListKeysChooseTheRowTheyStayOn) {
    // With no selection the keys start from row 0. Down in three rows moves to 1, but in a list of
    // one it has nowhere to go and chooses 0.
    const struct {
        const char* what;
        std::vector<const char*> rows;
        UINT vk;
        int chosen;
    } cases[] = {
        {"Home", {"x", "y", "z"}, VK_HOME, 0},        {"Up", {"x", "y", "z"}, VK_UP, 0},
        {"Down", {"x", "y", "z"}, VK_DOWN, 1},        {"End", {"x", "y", "z"}, VK_END, 2},
        {"Down in a list of one", {"x"}, VK_DOWN, 0}, {"End in a list of one", {"x"}, VK_END, 0},
    };
    HWND list = item(107);
    // The focus goes to the edit first, so that the list gains it anew after its rows have been
    // replaced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetFocus(item(101));
        ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const char* r : c.rows) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r));
        ::SetFocus(list);
        mxtest::pump();
        // Gaining the focus must not select a row, or the keys below would start from a real
        // selection.
        ASSERT_EQ(::SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
        // Cleared after the set-up, so the selection change found below was caused by the key.
        dlg.seen.clear();
        mxtest::keyboard_key(list, c.vk);
        mxtest::pump();
        EXPECT_EQ(::SendMessageA(list, LB_GETCURSEL, 0, 0), c.chosen);
        EXPECT_TRUE(got(107, LBN_SELCHANGE));
    }
}

TEST_F(Controls, AutomaticButtonsChangeStateBeforeTheClick) {
    ASSERT_EQ(dlg.IsDlgButtonChecked(105), static_cast<UINT>(BST_CHECKED));  // the initial exchange
    // The click must have unchecked 105 as well as checked 104, with no code in the dialog doing
    // so.
    mxtest::click(dlg.m_hWnd, 104);
    EXPECT_EQ(dlg.IsDlgButtonChecked(104), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dlg.IsDlgButtonChecked(105), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(got(104, BN_CLICKED));
    // Clicking the checked one again keeps it checked.
    mxtest::click(dlg.m_hWnd, 104);
    EXPECT_EQ(dlg.IsDlgButtonChecked(104), static_cast<UINT>(BST_CHECKED));
    // The check box (checked by the initial exchange) is not in the group.
    EXPECT_EQ(dlg.IsDlgButtonChecked(103), static_cast<UINT>(BST_CHECKED));
}

TEST_F(Controls, ComboAndListKeepOrderBytesAndData) {
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(item(106)));
    // Sorted ignoring case; no selection until one is made.
    CString t;
    // CBS_SORT turns the template's pear, Apple, banana into Apple, banana, pear; a comparison by
    // bytes would have ordered mixed-case strings differently in general.
    combo->GetLBText(0, t);
    EXPECT_STREQ(t.GetString(), "Apple");
    combo->GetLBText(2, t);
    EXPECT_STREQ(t.GetString(), "pear");
    EXPECT_EQ(combo->GetCurSel(), 2);  // the initial exchange chose it
    // Clearing the selection returns CB_ERR even when it works, so the next line checks the
    // effect.
    EXPECT_EQ(combo->SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    // Sorted in between "banana" and "pear", giving Apple, banana, Cherry, pear.
    EXPECT_EQ(combo->AddString("Cherry"), 2);
    // InsertString keeps its position in a sorted combo too.
    EXPECT_EQ(combo->InsertString(0, "zeta"), 0);
    // With "zeta" put in front, index 3 is now "Cherry". The data belongs to that row, and the
    // search below finds the same row.
    EXPECT_EQ(combo->SetItemData(3, static_cast<DWORD_PTR>(0x7FFF1234)), 0);
    EXPECT_EQ(combo->GetItemData(3), static_cast<DWORD_PTR>(0x7FFF1234));
    EXPECT_EQ(combo->FindStringExact(-1, "CHERRY"), 3);
    // A match on the beginning of the string is enough here, whereas FindStringExact needs the
    // whole string; both ignore case.
    EXPECT_EQ(combo->SelectString(-1, "ban"), 2);
    combo->GetWindowText(t);
    EXPECT_STREQ(t.GetString(), "banana");
    // An index past the end fails and also drops the current selection, as the next line shows.
    EXPECT_EQ(combo->SetCurSel(99), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    // Bytes that are not UTF-8 come back unchanged.
    int i = combo->AddString("caf\xE9");
    // Uses the index AddString returned, since the list is sorted and the new row need not be
    // last.
    combo->GetLBText(i, t);
    EXPECT_STREQ(t.GetString(), "caf\xE9");
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(item(107)));
    EXPECT_EQ(list->GetCount(), 3);
    // Row 5 does not exist among the three, so the call fails and the rows stay.
    EXPECT_EQ(list->DeleteString(5), LB_ERR);
    EXPECT_EQ(list->SetCurSel(1), 1);
    list->GetText(1, t);
    EXPECT_STREQ(t.GetString(), "y");
}

TEST_F(Controls, DataExchangeRoundTrips) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CString t;
    dlg.GetDlgItemText(101, t);
    EXPECT_STREQ(t.GetString(), "Ann");
    dlg.GetDlgItemText(102, t);
    EXPECT_STREQ(t.GetString(), "42");
    EXPECT_EQ(dlg.IsDlgButtonChecked(103), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(105), 1u);
    EXPECT_EQ(::SendMessageA(item(106), CB_GETCURSEL, 0, 0), 2);
    // The user changes everything.
    dlg.SetDlgItemText(101, "Bob");
    // ES_NUMBER limits what is typed, not text set by the program, so the minus sign and spaces
    // get in. The exchange skips the spaces and reads -7.
    dlg.SetDlgItemText(102, " -7 ");
    dlg.CheckDlgButton(103, 0);
    dlg.CheckRadioButton(104, 105, 104);
    ::SendMessageA(item(106), CB_SETCURSEL, 0, 0);
    // Copies the controls back into the fields, the opposite direction of the call at the start.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ(dlg.name.GetString(), "Bob");
    EXPECT_EQ(dlg.number, -7);
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 0);
    EXPECT_EQ(dlg.fruit, 0);
}

struct ddv_row {
    const char* name;
    const char* number;
    bool range;
    const char* message;  // null: passes
};

TEST_F(Controls, ValidationFailuresStopWithTheFrameworkText) {
    // 100 is one above the upper limit and "Annabelle" has 9 characters against 8. "99999999999"
    // is made of digits but does not fit an int, so it fails as not being an integer. The name is
    // checked first, so its row never gets to the number.
    const ddv_row rows[] = {
        {"Ann", "12", true, nullptr},
        {"Ann", "12x", false, "Please enter an integer."},
        {"Ann", "", false, "Please enter an integer."},
        {"Ann", "99999999999", false, "Please enter an integer."},
        {"Ann", "100", true, "Please enter an integer between 1 and 99."},
        {"Annabelle", "5", false, "Please enter no more than 8 characters."},
    };
    for (const ddv_row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "/" + r.number);
        dlg.range_check = r.range;
        // Both texts are set again for each row, so a bad value from the row before cannot cause
        // the failure.
        dlg.SetDlgItemText(101, r.name);
        dlg.SetDlgItemText(102, r.number);
        if (!r.message) {
            EXPECT_TRUE(dlg.UpdateData(TRUE));
            continue;
        }
        // Must exist before UpdateData, which shows the message box and waits for its answer
        // before returning false.
        mxtest::responder script{{mx::modal_kind::message_box, "", r.message, mxtest::answer(IDOK)}};
        EXPECT_FALSE(dlg.UpdateData(TRUE));
    }
}

TEST_F(Controls, TabWalksTemplateOrderSkippingWhatTakesNoTab) {
    // Starts and ends with 101 so that the last Tab tests the wrap from Cancel to the first
    // control.
    const int order[] = {101, 102, 103, 104, 106, 107, 109, 112, IDOK, IDCANCEL, 101};
    // 105 (no tab stop in its group), 108 (static), 110 (up-down), 111
    // (no tab stop) are skipped; 109 has one.
    ::EnableWindow(item(109), FALSE);
    ::SetFocus(item(101));
    for (std::size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        int want = order[i] == 109 ? 112 : order[i];
        // 109 is disabled above, so no Tab is pressed for it: the one pressed on 107 has to land
        // on 112.
        if (order[i] == 109) continue;
        mxtest::press_key(::GetFocus(), VK_TAB);
        mxtest::pump();
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), want) << "after " << order[i - 1];
    }
    // The focus is back on 101 here, so going backwards must wrap to the last control.
    mxtest::press_key(::GetFocus(), VK_TAB, MK_SHIFT);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);
}

// A pane (a child dialog inside the dialog) takes part in the dialog's tab
// order in its place: Tab goes into it after the dialog's last control and
// out of it to the first, Shift+Tab the other way; a hidden pane is passed
// over.
TEST_F(Controls, TabWalksThroughAPaneInItsPlace) {
    CDialog pane;
    // Created after the dialog's own controls, which places it behind Cancel in the tab order.
    ASSERT_TRUE(pane.Create(9002u, &dlg));
    // The pane is searched first, then the dialog; the two templates share no ids, so a number is
    // enough to tell where a control is.
    auto control = [&](int id) {
        HWND h = ::GetDlgItem(pane.m_hWnd, id);
        return h ? h : item(id);
    };
    struct step {
        const char* what;
        int from;
        UINT mods;
        int to;
    };
    // A row sets its own starting focus, so it does not depend on the one before. 202 can hold the
    // focus when given it directly, but Tab from 201 goes past it to 203.
    const step steps[] = {
        {"Tab into the pane", IDCANCEL, 0, 201},
        {"Tab over the pane's control without a tab stop", 201, 0, 203},
        {"Tab out of the pane to the dialog's first", 203, 0, 101},
        {"Shift+Tab into the pane", 101, MK_SHIFT, 203},
        {"Shift+Tab out of the pane", 201, MK_SHIFT, IDCANCEL},
        {"Tab from a control of the pane without a tab stop", 202, 0, 203},
    };
    for (const step& s : steps) {
        ::SetFocus(control(s.from));
        mxtest::pump();
        mxtest::keyboard_key(::GetFocus(), VK_TAB, s.mods);
        mxtest::pump();
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), s.to) << s.what;
    }
    // With the pane hidden, Tab from Cancel must go to 101, where it went to 201 in the first row
    // above.
    pane.ShowWindow(SW_HIDE);
    ::SetFocus(item(IDCANCEL));
    mxtest::pump();
    mxtest::keyboard_key(::GetFocus(), VK_TAB);
    mxtest::pump();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 101) << "a hidden pane is passed over";
    // Destroyed while its parent still exists; the fixture takes the dialog down afterwards.
    pane.DestroyWindow();
}

// A modal dialog driven by keys: Enter gives the default button (or the
// focused push button), Escape IDCANCEL, a DDV failure keeps it open.
class ModalKeys : public ::testing::Test {
protected:
    // No dialog is created here, because DoModal creates its window itself; the templates just
    // have to be findable by then.
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&kCtlSet);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

struct key_row {
    const char* what;
    int focus;
    UINT vk;
    int result;
};

TEST_F(ModalKeys, EnterAndEscape) {
    // The last row tells the focused button from the default one: with Cancel focused, Enter gives
    // IDCANCEL although OK is the default.
    const key_row rows[] = {
        {"Enter in an edit: the default button", 101, VK_RETURN, IDOK},
        {"Escape", 101, VK_ESCAPE, IDCANCEL},
        {"Enter on a focused push button presses it", IDCANCEL, VK_RETURN, IDCANCEL},
    };
    for (const key_row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new object for each row, so no row sees fields or log entries from another.
        recorder dlg;
        int focus = r.focus;
        UINT vk = r.vk;
        mxtest::responder script{{mx::modal_kind::dialog, "Test", "", mxtest::run([focus, vk](HWND w) {
                                      ::SetFocus(::GetDlgItem(w, focus));
                                      mxtest::press_key(::GetDlgItem(w, focus), vk);
                                  }),
                                  9001}};
        // Closing with IDOK also runs the exchange, which passes here because the initial "Ann"
        // and 42 are valid.
        EXPECT_EQ(dlg.DoModal(), r.result);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(ModalKeys, FailedValidationKeepsTheDialogOpen) {
    recorder dlg;
    // Brings in the 1 to 99 check, which the 500 set in the script will fail.
    dlg.range_check = true;
    bool still_open = false;
    mxtest::responder script{
        {mx::modal_kind::dialog, "Test", "", mxtest::run([&](HWND w) {
             ::SetWindowTextA(::GetDlgItem(w, 102), "500");
             // Check box 103 comes after the number in the exchange, so whether this change
             // reaches the field shows if the exchange stopped at the failure.
             CWnd::FromHandle(w)->CheckDlgButton(103, BST_UNCHECKED);
             // Enter chooses OK, the exchange fails on 500 and the message box opens inside this
             // call; the script's second entry answers it. The dialog must then still be there.
             mxtest::press_key(::GetDlgItem(w, 101), VK_RETURN);
             still_open = ::IsWindow(w) && ::IsWindowVisible(w);
             mxtest::pump();
             // The failed check sends the focus back to the field at fault, although the key was
             // pressed in 101.
             EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 102);
             // Cancelling does no exchange, so the dialog can be left with 500 still in the field.
             mxtest::press_key(::GetDlgItem(w, 101), VK_ESCAPE);
         }),
         9001},
        {mx::modal_kind::message_box, "", "between 1 and 99", mxtest::answer(IDOK)},
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(dlg.check, 1);  // the exchanges after the failure did nothing
}

TEST_F(ModalKeys, ResponderAnswerBuildsNothing) {
    recorder dlg;
    // A plain answer in place of a run script: its code becomes the result of DoModal, and no keys
    // or controls are involved.
    mxtest::responder script{{mx::modal_kind::dialog, "Test", "", mxtest::answer(IDOK), 9001}};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
