// Property sheets: pages made when first shown, leaving a page through
// its OnKillActive, OK and Apply through every shown page's OnApply,
// Cancel through OnQueryCancel and OnCancel, the Apply button following
// SetModified, the modeless form without buttons, and pages added and
// removed while the sheet shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/propsheet.h"
#include "support/testkit.h"

namespace {

// Page classes append every overridden call to one shared log, and each test compares that log, in
// order, with the sequence it expects. For modal sheets the checks sit in a lambda that the
// responder runs while DoModal is still busy, driving tabs, buttons and keys from inside; the
// modeless test calls the sheet directly. Page templates come from a resource set registered
// before the pages are added. The fixture empties the log for each test, so a test that runs the
// sheet twice sees the calls of both runs in one list.
constexpr int kNamePage = 9401, kNumberPage = 9402, kWidePage = 9403;
constexpr int kNameEdit = 101, kNumberEdit = 201;

const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
const mx::dlg_item kNameItems[] = {{"Edit", kEdit, 0, kNameEdit, "", 10, 10, 100, 12, nullptr, 0, 0}};
const mx::dlg_item kNumberItems[] = {{"Edit", kEdit, 0, kNumberEdit, "", 10, 30, 40, 12, nullptr, 0, 0}};
// Sizes are in dialog units. Name and Number together need 160 by 100, so Wide, 240 across, does
// not fit a sheet measured for those two. The last number of each entry is the length of its item
// list, which has to be kept in step.
const mx::dlg_template kPages[] = {
    {kNamePage, "Name", WS_CHILD | DS_SETFONT, 0, 0, 0, 160, 80, false, "MS Shell Dlg", 8, true, kNameItems,
     1},
    {kNumberPage, "Number", WS_CHILD | DS_SETFONT, 0, 0, 0, 120, 100, false, "MS Shell Dlg", 8, true,
     kNumberItems, 1},
    {kWidePage, "Wide", WS_CHILD | DS_SETFONT, 0, 0, 0, 240, 40, false, "MS Shell Dlg", 8, true, nullptr, 0},
};
const mx::resource_set kSheetSet = {"propsheet-test", nullptr, 0, kPages, 3, nullptr, 0};

// Entries read "call:tag", with "!" added when the answer was FALSE, as in "kill:name!".
std::vector<std::string> g_pagelog;

// A page that logs its calls; refuse_* make the matching call answer FALSE.
class LogPage : public CPropertyPage {
public:
    LogPage(UINT id, const char* tag) : CPropertyPage(id), tag_(tag) {}
    bool refuse_leave = false, refuse_apply = false, refuse_cancel = false;
    BOOL OnSetActive() override { return note("set", CPropertyPage::OnSetActive()); }
    // With refuse_leave set the base class is not called, so the page's fields are not read
    // either. Otherwise the base runs the data exchange, and a failed validation is logged as
    // "kill:number!" without any refuse flag.
    BOOL OnKillActive() override { return note("kill", !refuse_leave && CPropertyPage::OnKillActive()); }
    BOOL OnApply() override {
        if (refuse_apply) return note("apply", FALSE);
        // Logged before the base call, because the base OnApply calls OnOK; the other way round
        // "ok" would stand before "apply" in the log.
        note("apply", TRUE);
        return CPropertyPage::OnApply();
    }
    void OnOK() override { note("ok", TRUE); }
    void OnCancel() override { note("cancel", TRUE); }
    BOOL OnQueryCancel() override { return note("query", !refuse_cancel); }

private:
    // Hands the answer back so that an override can log and return in one expression. The argument
    // is worked out first, so the entry follows whatever the base call did.
    BOOL note(const char* what, BOOL answer) {
        g_pagelog.push_back(std::string(what) + ":" + tag_ + (answer ? "" : "!"));
        return answer;
    }
    std::string tag_;
};

class NamePage : public LogPage {
public:
    NamePage() : LogPage(kNamePage, "name") {}
    CString name = "first";
    // Runs in both directions: it fills the edit with "first" when the page is made, and copies
    // the text back into name when the page is left or applied.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kNameEdit, name); }
};

class NumberPage : public LogPage {
public:
    NumberPage() : LogPage(kNumberPage, "number") {}
    int number = 7;
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kNumberEdit, number);
        // Has to follow the DDX_Text for the same control, since it checks the value just read.
        // Out of range, as 150 is, it shows a message box and makes the exchange fail, which keeps
        // the page active.
        DDV_MinMaxInt(dx, number, 0, 99);
    }
};

class PropSheet : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&kSheetSet);
        g_pagelog.clear();
        // The order of adding gives the page indexes used throughout: name is 0, number is 1.
        sheet.AddPage(&name);
        sheet.AddPage(&number);
    }
    NamePage name;
    NumberPage number;
    // The sheet keeps pointers to the pages and does not own them. Declared last, it is destroyed
    // first, while both pages still exist.
    CPropertySheet sheet{"Settings"};
};

// Clicks tab index of the sheet's tab bar as the user would.
void click_tab(CPropertySheet* s, int index) {
    CTabCtrl* tab = s->GetTabControl();
    ASSERT_NE(tab, nullptr);
    CRect r;
    // The rectangle is in the tab bar's client coordinates, which is why the click goes to the tab
    // bar's window and not to the sheet.
    ASSERT_TRUE(tab->GetItemRect(index, &r));
    mxtest::click_at(tab->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    mxtest::pump();
}

// Brings a window's rectangle into the sheet's client coordinates, so that the tab bar, pages and
// buttons can be compared with one another.
CRect in_sheet(CPropertySheet* s, CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    s->ScreenToClient(&r);
    return r;
}

TEST_F(PropSheet, ModalRunTakesChangesOfShownPagesThroughOkAndApply) {
    CPropertySheet* s = &sheet;
    mxtest::responder r({
        {mx::modal_kind::dialog, "Settings", "", mxtest::run([&](HWND) {
             // First page shown, the second not yet made; Apply off.
             EXPECT_EQ(s->GetActivePage(), &name);
             EXPECT_NE(name.m_hWnd, nullptr);
             EXPECT_EQ(number.m_hWnd, nullptr);
             CWnd* apply = s->GetDlgItem(ID_APPLY_NOW);
             ASSERT_NE(apply, nullptr);
             EXPECT_FALSE(apply->IsWindowEnabled());
             TCITEMA item{};
             char text[32];
             item.mask = TCIF_TEXT;
             item.pszText = text;
             item.cchTextMax = sizeof text;
             ASSERT_TRUE(s->GetTabControl()->GetItem(1, &item));
             EXPECT_STREQ(text, "Number");

             // The pages lie inside the tab bar's display area and the
             // buttons below it, all inside the client area.
             CRect tab = in_sheet(s, s->GetTabControl()), page = in_sheet(s, &name), client;
             s->GetClientRect(&client);
             CRect display = tab;
             // With FALSE, AdjustRect turns the tab control's whole rectangle into the area left
             // for a page.
             s->GetTabControl()->AdjustRect(FALSE, &display);
             EXPECT_EQ(page.TopLeft(), display.TopLeft());
             EXPECT_LE(page.right, display.right);
             EXPECT_LE(page.bottom, display.bottom);
             CRect ok = in_sheet(s, s->GetDlgItem(IDOK));
             EXPECT_GE(ok.top, tab.bottom);
             EXPECT_LE(in_sheet(s, apply).right, client.right);
             EXPECT_LE(ok.bottom, client.bottom);

             // Cleared first so that the typed text replaces "first" and does not join it.
             name.GetDlgItem(kNameEdit)->SetWindowText("");
             mxtest::type_text(name.GetDlgItem(kNameEdit)->m_hWnd, "abc");
             // NamePage has no handler for edit changes, so the test marks the page as modified
             // itself; that is what enables Apply.
             name.SetModified();
             EXPECT_TRUE(apply->IsWindowEnabled());
             click_tab(s, 1);
             EXPECT_EQ(s->GetActivePage(), &number);
             EXPECT_FALSE(name.IsWindowVisible());
             EXPECT_TRUE(number.IsWindowVisible());
             EXPECT_EQ(s->GetTabControl()->GetCurSel(), 1);
             EXPECT_STREQ(name.name, "abc");  // taken when the page was left

             // Apply: both pages shown so far apply, Apply goes off, the
             // sheet stays.
             mxtest::click(s->m_hWnd, ID_APPLY_NOW);
             EXPECT_FALSE(apply->IsWindowEnabled());
             EXPECT_FALSE(name.IsModified());

             // A bad number keeps the sheet open on its page.
             number.GetDlgItem(kNumberEdit)->SetWindowText("150");
             // 150 is outside 0 to 99, so OnKillActive of the active page fails and no page's
             // OnApply is called. The message box this raises is answered by the second entry of
             // the responder.
             mxtest::click(s->m_hWnd, IDOK);
             EXPECT_TRUE(s->IsWindowVisible());
             EXPECT_EQ(s->GetActivePage(), &number);
             number.GetDlgItem(kNumberEdit)->SetWindowText("42");
             // Return inside the edit acts as the default button, OK, and this time 42 passes the
             // check.
             mxtest::press_key(number.GetDlgItem(kNumberEdit)->m_hWnd, VK_RETURN);
         })},
        {mx::modal_kind::message_box, "", "", mxtest::answer(IDOK)},
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_STREQ(name.name, "abc");
    EXPECT_EQ(number.number, 42);
    // The windows are gone after DoModal, but the page objects and the values they took remain.
    EXPECT_EQ(name.m_hWnd, nullptr);
    // In steps: the tab click gives the first three entries, Apply the next five, OK with 150 the
    // single "kill:number!", and OK with 42 the last five. Apply and OK both begin by asking the
    // active page through OnKillActive, then go through the shown pages in index order.
    const std::vector<std::string> want = {"set:name",     "kill:name",   "set:number",   "kill:number",
                                           "apply:name",   "ok:name",     "apply:number", "ok:number",
                                           "kill:number!", "kill:number", "apply:name",   "ok:name",
                                           "apply:number", "ok:number"};
    EXPECT_EQ(g_pagelog, want);
}

TEST_F(PropSheet, RefusalsKeepThePageOrTheSheet) {
    CPropertySheet* s = &sheet;
    name.refuse_leave = true;
    number.refuse_apply = true;
    mxtest::responder r({{mx::modal_kind::dialog, "Settings", "", mxtest::run([&](HWND) {
                              // Leaving refused: the tab and the page stay,
                              // the second page is never made.
                              click_tab(s, 1);
                              EXPECT_EQ(s->GetActivePage(), &name);
                              EXPECT_EQ(s->GetTabControl()->GetCurSel(), 0);
                              EXPECT_EQ(number.m_hWnd, nullptr);
                              // A change of page made in code asks OnKillActive just as a click
                              // does, hence the second "kill:name!" in the log.
                              EXPECT_FALSE(s->SetActivePage(1));
                              name.refuse_leave = false;
                              EXPECT_TRUE(s->SetActivePage(&number));
                              // A refused apply shows its page; a refused
                              // cancel keeps the sheet.
                              s->SetActivePage(0);
                              // Name agrees to be left and is applied before number refuses, so
                              // "apply:name" and "ok:name" are already in the log when the sheet
                              // stays open. The refusing page is then activated without a second
                              // "kill:name".
                              mxtest::click(s->m_hWnd, IDOK);
                              EXPECT_EQ(s->GetActivePage(), &number);
                              name.refuse_cancel = true;
                              s->SetActivePage(0);
                              // Escape in a page's control counts as Cancel of the whole sheet.
                              // The active page alone is queried here, and its refusal stops the
                              // cancel before any OnCancel.
                              mxtest::press_key(name.GetDlgItem(kNameEdit)->m_hWnd, VK_ESCAPE);
                              EXPECT_TRUE(s->IsWindowVisible());
                              name.refuse_cancel = false;
                              mxtest::close_box(s->m_hWnd);
                          })}});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The last three entries come from the close box: name, the active page, is queried, then both
    // pages get OnCancel because both have been shown.
    const std::vector<std::string> want = {
        "set:name",    "kill:name!", "kill:name!",  "kill:name",  "set:number",    "kill:number",
        "set:name",    "kill:name",  "apply:name",  "ok:name",    "apply:number!", "set:number",
        "kill:number", "set:name",   "query:name!", "query:name", "cancel:name",   "cancel:number"};
    EXPECT_EQ(g_pagelog, want);
}

TEST_F(PropSheet, AnsweredWithoutShowingAndWithoutApply) {
    {
        // The responder sees the sheet's caption; nothing is made.
        mxtest::expect e{mx::modal_kind::dialog, "Settings", "", mxtest::answer(IDOK)};
        e.template_id = 0;
        mxtest::responder r({e});
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_TRUE(g_pagelog.empty());
    }
    CPropertySheet* s = &sheet;
    // The flag has to be set before DoModal, which makes the buttons.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // There is no window yet, so this merely picks the page to start on; nothing is logged and
    // name is not made.
    EXPECT_TRUE(sheet.SetActivePage(1));
    mxtest::responder r({{mx::modal_kind::dialog, "Settings", "", mxtest::run([&](HWND) {
                              EXPECT_EQ(s->GetDlgItem(ID_APPLY_NOW), nullptr);
                              EXPECT_EQ(s->GetActivePage(), &number);
                              EXPECT_EQ(name.m_hWnd, nullptr);
                              EXPECT_FALSE(s->PressButton(PSBTN_HELP));
                              EXPECT_TRUE(s->PressButton(PSBTN_CANCEL));
                          })}});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Name was not shown in this run, so it gets neither a query nor a cancel.
    EXPECT_EQ(g_pagelog, (std::vector<std::string>{"set:number", "query:number", "cancel:number"}));
    CPropertySheet empty("Empty");
    // A sheet without pages cannot run, and DoModal reports this as -1.
    EXPECT_EQ(empty.DoModal(), -1);
}

TEST_F(PropSheet, ModelessSheetAddsAndRemovesPagesWhileShown) {
    ASSERT_TRUE(sheet.Create());
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &name);
    // A local page dies before the fixture's sheet does, so it has to be taken out with RemovePage
    // before the test ends.
    LogPage wide(kWidePage, "wide");
    sheet.AddPage(&wide);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 3);
    EXPECT_TRUE(sheet.SetActivePage(2));
    // Added later and wider than the sheet was made for: still shown in
    // full at the display area's corner.
    CRect display = in_sheet(&sheet, sheet.GetTabControl());
    sheet.GetTabControl()->AdjustRect(FALSE, &display);
    EXPECT_EQ(in_sheet(&sheet, &wide).TopLeft(), display.TopLeft());
    // Removing the shown page shows its neighbour; the page object stays.
    sheet.RemovePage(&wide);
    EXPECT_EQ(wide.m_hWnd, nullptr);
    EXPECT_EQ(wide.GetSheet(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &number);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
    // The sheet has no buttons, yet PressButton still carries out Apply and OK, with the same
    // calls as a click in the modal sheet.
    EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    // OK hides a modeless sheet but does not destroy it, so the test calls DestroyWindow itself.
    EXPECT_FALSE(sheet.IsWindowVisible());
    // The closing ten entries are the same five twice, once for Apply and once for OK. Name is
    // applied each time although it was not marked as modified: having been shown is enough.
    const std::vector<std::string> want = {
        "set:name",     "kill:name", "set:wide",    "set:number", "kill:number", "apply:name",   "ok:name",
        "apply:number", "ok:number", "kill:number", "apply:name", "ok:name",     "apply:number", "ok:number"};
    EXPECT_EQ(g_pagelog, want);
    sheet.DestroyWindow();
}

}  // namespace
