// The entity picker on the ownership dialog: code lists from the marks,
// recall, the headings, the menu commands through the responder, both
// searches, the selection list's timer and double click, the shared sort
// direction and the limit of the code table.
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/owndlg.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

class Picker : public groupqfix::road<cowndlg> {
protected:
    void SetUp() override {
        road::SetUp();
        putmasters();
        begin();
        openrow("Ownership Classification", 1);
    }
    centpicker& p() { return dlg->picker; }
    HTREEITEM item(const char* text) { return p().tree.finditem(text, 0); }
    void click(const char* text, UINT mods = 0) { groupqfix::clickicon(p().tree, item(text), mods); }
    std::string marked() { return groupqfix::marked(p().tree); }
    std::string codes() {
        char buf[20000] = "";
        EXPECT_EQ(p().getcodes(buf, sizeof buf), 0);
        return buf;
    }
    std::string heading() {
        char title[200] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        p().selected.GetColumn(0, &col);
        return title;
    }
    std::vector<std::string> selrows() { return groupqfix::column(p().selected, 0); }
    // The right click's menu on an item (or at a point beside the tree
    // when item is null) answered with command id.
    void menu(const char* text, UINT id) {
        CPoint pt;
        if (text) {
            CRect r;
            p().tree.GetItemRect(item(text), &r, TRUE);
            pt = r.CenterPoint();
            p().tree.ClientToScreen(&pt);
        } else {
            CRect r;
            p().tree.GetWindowRect(&r);
            pt = CPoint(r.right + 50, r.top + 5);
        }
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(id)}});
        p().treemenu(pt);
        mxtest::pump();
    }
};

TEST_F(Picker, CodeListsFollowTheMarks) {
    const struct {
        const char* click;
        UINT mods;
        const char* codes;
    } steps[] = {
        {"Indian Promoters", 0, "010100000000"},
        {"Mutual Funds", MK_CONTROL, "010100000000|0201*"},
        {"Institutions", 0, "010100000000|0201*|020000000000"},
        {"Institutions", MK_CONTROL, "010100000000"},  // the subtree unmarked
        {"Foreign Promoters", 0, "010100000000|010200000000"},
        {"Promoters", 0, "01*"},  // every item of the subtree marked
        {"Foreign Promoters", 0, "010100000000|010000000000"},
        {"Equity Funds", 0, "010100000000|010000000000|020101000000"},  // a leaf never "*"
    };
    for (const auto& s : steps) {
        click(s.click, s.mods);
        EXPECT_EQ(codes(), s.codes) << s.click;
    }
    EXPECT_EQ(selrows(), (std::vector<std::string>{"Indian Promoters", "Promoters", "Equity Funds"}));
}

TEST_F(Picker, HeadingsCountTheSelection) {
    EXPECT_EQ(heading(), "Selected Ownership Groups: (0)");
    click("Banks");
    EXPECT_EQ(heading(), "Selected Ownership Groups: (1)");
    menu("Institutions", 33051);  // "&Last"
    EXPECT_EQ(heading(), "Selected Ownership Groups (2)");
    EXPECT_EQ(marked(), "Equity Funds,Banks");
    EXPECT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kunselect));
    EXPECT_EQ(heading(), "Selected Owner(s) (0)");
    EXPECT_EQ(marked(), "");
}

TEST_F(Picker, RecallMarksTheCodes) {
    const struct {
        const char* codes;
        const char* marks;
        const char* again;
    } cases[] = {
        {"0201*", "Mutual Funds,Equity Funds", "0201*"},
        {"0201", "Mutual Funds", "020100000000"},
        {"020100000000|01*", "Promoters,Indian Promoters,Foreign Promoters,Mutual Funds", "01*|020100000000"},
        {"9999|0202", "Banks", "020200000000"},
    };
    for (const auto& c : cases) {
        click("Indian Promoters");
        const std::string cmd = std::string("QueryOnOwnerShip -l{o} -ol{x} -ownercodes{") + c.codes + "}";
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 0), 0);
        EXPECT_EQ(marked(), c.marks) << c.codes;
        EXPECT_EQ(codes(), c.again) << c.codes;
    }
    // A paste replaces earlier marks.
    paste("QueryOnOwnerShip -l{o} -ol{x} -ownercodes{0202}");
    EXPECT_EQ(marked(), "Banks");
}

TEST_F(Picker, MenuCommands) {
    const struct {
        const char* on;  // the right-clicked item; null beside the tree
        UINT id;
        const char* marks;
    } cases[] = {
        {"Banks", 32878, ""},                                        // "Select Level" "&2" on a leaf
        {"Banks", 33042, "Banks"},                                   // "2 or Last" on a leaf
        {"Institutions", 32878, "Mutual Funds,Banks"},               // "&2" below the item
        {"Institutions", 32881, "Equity Funds"},                     // "&3"
        {"Promoters", 33051, "Indian Promoters,Foreign Promoters"},  // "&Last"
        {nullptr, 32887, "Promoters,Institutions"},                  // "Select &All Levels" "&1"
        {nullptr, 32889, "Indian Promoters,Foreign Promoters,Mutual Funds,Banks"},  // "&2"
        {"Mutual Funds", 32899, "Mutual Funds,Banks"},                              // siblings
    };
    for (const auto& c : cases) {
        p().unselectall();
        menu(c.on, c.id);
        EXPECT_EQ(marked(), c.marks) << c.id << " " << (c.on ? c.on : "");
    }
    // Marks are only added.
    click("Indian Promoters");
    menu("Promoters", 33051);
    EXPECT_EQ(marked(), "Indian Promoters,Foreign Promoters,Mutual Funds,Banks");
    // Siblings and "Unselect All" need the right click inside the tree.
    p().unselectall();
    p().tree.SelectItem(item("Banks"));
    p().rpoint = CPoint(-500, -500);
    EXPECT_EQ(p().runcommand(32899), 1);
    EXPECT_EQ(marked(), "");
    click("Banks");
    EXPECT_EQ(p().runcommand(32991), 1);
    EXPECT_EQ(marked(), "Banks");
    menu("Banks", 32991);
    EXPECT_EQ(marked(), "");
}

TEST_F(Picker, ExpandAndCollapse) {
    EXPECT_EQ(p().treelevel, 1);
    EXPECT_TRUE(p().tree.GetItemState(item("Institutions"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(p().tree.GetItemState(item("Mutual Funds"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menu("Banks", 32985);  // "Expand Upto Levels" "&3"
    EXPECT_EQ(p().treelevel, 2);
    EXPECT_TRUE(p().tree.GetItemState(item("Mutual Funds"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menu("Banks", 32966);  // "&Collapse All"
    EXPECT_EQ(p().treelevel, 0);
    EXPECT_FALSE(p().tree.GetItemState(item("Institutions"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // The flat list: every level at first, then the top level only.
    EXPECT_EQ(p().list.GetItemCount(), 7);
    EXPECT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kview));
    EXPECT_EQ(p().viewflag, 0);
    {
        CRect r;
        p().list.GetItemRect(0, &r, LVIR_LABEL);
        CPoint pt = r.CenterPoint();
        p().list.ClientToScreen(&pt);
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(32983)}});
        p().listmenu(pt);
        mxtest::pump();
    }
    EXPECT_EQ(p().list.GetItemCount(), 2);
    EXPECT_EQ(p().listlevel, 0);
}

// The flat list's rows mirror the tree's marks, and their icons mark the
// tree's items.
TEST_F(Picker, FlatListFollowsTheTree) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kview));
    clistctrl& l = p().list;
    auto row = [&](const char* text) { return l.findbytext(text); };
    click("Banks");
    EXPECT_EQ(l.getimage(row("Banks")), 1);
    groupqfix::clickicon(l, row("Promoters"), MK_CONTROL);
    EXPECT_EQ(marked(), "Promoters,Indian Promoters,Foreign Promoters,Banks");
    EXPECT_EQ(l.getimage(row("Foreign Promoters")), 1);
    groupqfix::clickicon(l, row("Banks"));
    EXPECT_EQ(marked(), "Promoters,Indian Promoters,Foreign Promoters");
    EXPECT_EQ(codes(), "01*");
    EXPECT_EQ(heading(), "Selected Ownership Groups: (3)");
}

TEST_F(Picker, Searches) {
    // Auto search in the list view cuts a text that begins no row back.
    EXPECT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kview));
    CWnd* edit = dlg->GetDlgItem(cowndlg::kautoedit);
    ASSERT_TRUE(edit->IsWindowVisible());
    ASSERT_TRUE(mxtest::type_text(edit->m_hWnd, "Inz"));
    char text[200] = "";
    edit->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "In");
    const int row = p().list.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(row, 0);
    EXPECT_STREQ(p().list.getitemtext(text, row, 0), "Indian Promoters");
    // The embedded search in the tree: the next match on each press.
    EXPECT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kview));
    dlg->SetDlgItemText(cowndlg::ksearchedit, "  fund ");
    for (const char* want : {"Mutual Funds", "Equity Funds", "Mutual Funds"}) {
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::ksearch));
        p().tree.getitemtext(text, p().tree.GetSelectedItem());
        EXPECT_STREQ(text, want);
    }
    {
        mxtest::responder resp({{modal_kind::message_box, "", centpicker::knotfound, mxtest::answer(IDOK)}});
        dlg->SetDlgItemText(cowndlg::ksearchedit, "zzz");
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::ksearch));
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONINFORMATION});
    {
        mxtest::responder resp({{modal_kind::message_box, "", centpicker::ktoolong, mxtest::answer(IDOK)}});
        dlg->SetDlgItemText(cowndlg::ksearchedit, std::string(197, 'a').c_str());
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::ksearch));
    }
    // 196 characters are searched.
    mxtest::responder resp({{modal_kind::message_box, "", centpicker::knotfound, mxtest::answer(IDOK)}});
    dlg->SetDlgItemText(cowndlg::ksearchedit, std::string(196, 'a').c_str());
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::ksearch));
}

TEST_F(Picker, SelectionListLeadsTheTree) {
    click("Indian Promoters");
    click("Banks");
    click("Mutual Funds");
    clistctrl& s = p().selected;
    // Two quick clicks: the row selected when the timer fires wins.
    for (int row : {0, 1}) {
        CRect r;
        s.GetItemRect(row, &r, LVIR_LABEL);
        ASSERT_TRUE(mxtest::click_at(s.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    }
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, centpicker::kfollowtimer));
    EXPECT_EQ(p().tree.GetSelectedItem(), item("Banks"));
    // A double click unmarks the row's group.
    CRect r;
    s.GetItemRect(0, &r, LVIR_LABEL);
    ASSERT_TRUE(mxtest::double_click_at(s.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
    EXPECT_EQ(marked(), "Mutual Funds,Banks");
    // One sort flag for both lists: ascending on the flat list, then the
    // selection list the other way.
    p().sortcolumn(1, 0);
    p().sortcolumn(0, 0);
    EXPECT_EQ(selrows(), (std::vector<std::string>{"Mutual Funds", "Banks"}));
    p().sortcolumn(0, 0);
    EXPECT_EQ(selrows(), (std::vector<std::string>{"Banks", "Mutual Funds"}));
    // Space on the tree toggles its selected item; Ctrl+Space its subtree.
    p().tree.SelectItem(item("Promoters"));
    ASSERT_TRUE(mxtest::press_key(p().tree.m_hWnd, VK_SPACE, MK_CONTROL));
    EXPECT_EQ(codes(), "01*|020100000000|020200000000");
    ASSERT_TRUE(mxtest::press_key(p().tree.m_hWnd, VK_SPACE));
    EXPECT_EQ(codes(), "010100000000|010200000000|020100000000|020200000000");
}

// A master of 2000 leaves: each marked on its own needs an entry, one too
// many for the table.
class PickerLimit : public groupqfix::road<cowndlg> {
protected:
    void SetUp() override {
        road::SetUp();
        putmasters();
        put("masters/masters/mrown.dt", groupqfix::bigownmaster(2000));
        begin();
        openrow("Ownership Classification", 1);
    }
};

TEST_F(PickerLimit, TooManyEntriesAreRefused) {
    std::string list;
    for (int g = 1, n = 0; n < 2000; ++g)
        for (int l = 1; l <= 99 && n < 2000; ++l, ++n) {
            char code[24];  // any two ints
            std::snprintf(code, sizeof code, "%02d%02d", g, l);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            list += (list.empty() ? "" : "|") + std::string(code);
            MX_STRING_WARNINGS_ON
        }
    ASSERT_EQ(dlg->recallcmd(("QueryOnOwnerShip -ownercodes{" + list + "}").c_str(), 0), 0);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 2000);
    {
        mxtest::responder resp({groupqfix::box(14, cowndlg::kword)});
        triggerrec::ticker ticker;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
    }
    EXPECT_TRUE(queued().empty());
    // One leaf less fits the table, but its codes not the command.
    dlg->picker.togglemark(dlg->picker.tree.finditem("Leaf 21.19", 0), 0, 0);
    {
        mxtest::responder resp({groupqfix::box(8, "")});
        triggerrec::ticker ticker;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
    }
    EXPECT_TRUE(queued().empty());
}

}  // namespace
