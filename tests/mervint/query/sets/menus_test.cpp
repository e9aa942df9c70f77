// The editor's context menu by pane, its commands, and the buttons under
// the panes: show companies, delete companies, the view toggles, "Clear &
// Reload All".
#include <string>
#include <vector>

#include "setstest.h"

namespace mxtest {
void install_base_responder();
}

namespace {

using mx::modal_kind;
using setstest::Sets;
using strings = std::vector<std::string>;

// Runs fn and answers the one popup menu it tracks with command; the
// menu's item texts, one a line.
template <class F>
std::string menuof(F fn, UINT command = 0) {
    std::string texts;
    int menus = 0;
    mx::set_modal_responder([&](const mx::modal_request& r) {
        mx::modal_reply reply;
        reply.mode = mx::modal_reply::answer;
        if (r.kind == modal_kind::popup_menu) {
            texts = r.text;
            ++menus;
            reply.command = command;
        }
        return reply;
    });
    fn();
    mxtest::install_base_responder();
    EXPECT_EQ(menus, 1);
    return texts;
}

TEST_F(Sets, ContextMenuByPane) {
    open();
    dlg->usertree.expandtolevel(3);
    struct {
        int source;
        const char* selectuser;
        const char* items;
    } cases[] = {
        {1, nullptr, "&Unselect All\n&Show Companies\n"},
        {2, nullptr, "&Collapse All\n&Unselect All\n&Show Companies\n"},
        {3, nullptr, "&Unselect All\n&Show Companies\nDelete User Sets\nView Description\n"},
        {4, "f1", "&Collapse All\n&Unselect All\n"},
        {4, "a.psu", "&Collapse All\n&Unselect All\n&Show Companies\nDelete User Sets\nView Description\n"},
        {5, nullptr, "Save New User Set\nDelete Selected Companies\n"},
    };
    for (const auto& c : cases) {
        if (c.selectuser) dlg->usertree.SelectItem(usernode(c.selectuser));
        EXPECT_EQ(menuof([&] { dlg->contextmenu(c.source); }), c.items) << c.source;
        EXPECT_EQ(dlg->menusource, c.source);
    }
}

TEST_F(Sets, ContextMenuCommands) {
    open();
    // Show Companies from the maker tree's menu.
    dlg->makertree.SelectItem(maker("Agriculture"));
    menuof([&] { dlg->contextmenu(2); }, csdialog::kshowcos);
    mxtest::pump();
    EXPECT_EQ(companies().size(), 2u);
    // Unselect All from the maker list's menu, then the company list's
    // menu deletes the highlighted company.
    clickicon(dlg->makertree, maker("Coal"));
    menuof([&] { dlg->contextmenu(1); }, csdialog::kunselectall);
    mxtest::pump();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(companies().empty());
    dlg->makertree.SelectItem(maker("Agriculture"));
    dlg->showsetcos(nullptr);
    dlg->companylist.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    menuof([&] { dlg->contextmenu(5); }, cssdialog::kcmddelcos);
    mxtest::pump();
    EXPECT_EQ(companies(), (strings{"Beta Steel|500020"}));
    // Collapse All on the maker tree.
    menuof([&] { dlg->contextmenu(2); }, csdialog::kcollapseall);
    mxtest::pump();
    EXPECT_FALSE(dlg->makertree.GetItemState(maker("Agriculture"), TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(Sets, ButtonsUnderThePanes) {
    open();
    HWND w = dlg->m_hWnd;
    EXPECT_FALSE(dlgtest::enabled(w, cssdialog::ksave));
    EXPECT_FALSE(dlgtest::enabled(w, cssdialog::kdelcos));
    // Show Cos. with nothing picked.
    dlg->makertree.SelectItem(nullptr);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please Select one ZANT Set", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(w, cssdialog::kmakershow));
    }
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please Select one User Set", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(w, cssdialog::kusershow));
    }
    {
        // The button is disabled while the list is empty; its menu command
        // still comes here.
        mxtest::responder r({{modal_kind::message_box, "", "No Companies Selected", mxtest::answer(IDOK)}});
        dlg->deletecompanies();
    }
    dlg->makertree.SelectItem(maker("Agriculture"));
    ASSERT_TRUE(mxtest::click(w, cssdialog::kmakershow));
    EXPECT_TRUE(dlgtest::enabled(w, cssdialog::ksave));
    EXPECT_TRUE(dlgtest::enabled(w, cssdialog::kdelcos));
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please Make Some Selection", mxtest::answer(IDOK)}});
        dlg->deletecompanies();
    }
    for (int r = 0; r < 2; ++r) dlg->companylist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    dlg->deletecompanies();
    EXPECT_EQ(dlgtest::text_of(w, csdialog::kcount), "No. of Companies: 0");
    EXPECT_FALSE(dlgtest::enabled(w, cssdialog::ksave));
    // The view toggles.
    ASSERT_TRUE(mxtest::click(w, cssdialog::kmakerview));
    EXPECT_EQ(dlgtest::text_of(w, cssdialog::kmakerview), "&Tree View");
    EXPECT_EQ(dlg->viewmode(1), 2);
    ASSERT_TRUE(mxtest::click(w, csdialog::kuserview));
    EXPECT_EQ(dlgtest::text_of(w, csdialog::kuserview), "Tree V&iew");
    EXPECT_EQ(dlg->viewmode(2), 2);
}

TEST_F(Sets, ClearAndReloadAll) {
    open();
    clickicon(dlg->makertree, maker("Coal"));
    dlg->usertree.expandtolevel(3);
    clickicon(dlg->usertree, usernode("b.psu"));
    dlg->makertree.SelectItem(maker("Agriculture"));
    dlg->showsetcos(nullptr);
    dlg->SetDlgItemText(csdialog::kmakeredit, "rice");
    dlg->SetDlgItemText(csdialog::kusersearchedit, "b");
    const int listings = typed("usersets");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, csdialog::kreload));
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(companies().empty());
    EXPECT_EQ(makerimage("Coal"), 0);
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, csdialog::kmakeredit), "");
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, csdialog::kusersearchedit), "");
    EXPECT_EQ(typed("usersets"), listings + 1);
}

TEST_F(Sets, TheBatchesTitle) {
    // Into the stand-in's copy of its fixture, which it took at its start.
    ASSERT_EQ(srv->brain().root(), run.path());
    for (const char* f : {"userfiles/ubatch/x.bat", "masters/cbatch/rice.psc"})
        uitest::put(run, f, "500020\n");
    open("Ready Batches to Pick Stocks");
    // Its listing is "ubatch.lst", fetched only while it is missing.
    EXPECT_EQ(typed("ubatch"), 1);
    EXPECT_EQ(typed("usersets"), 0);
    EXPECT_TRUE(uitest::exists(tmp + "/ubatch.lst"));
    dlg->refreshusersets();
    EXPECT_EQ(typed("ubatch"), 1);
    // A missing maker-set file is fetched as "cbatch" into its own place.
    dlg->makertree.SelectItem(maker("Rice"));
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);
    EXPECT_EQ(typed("cbatch"), 1);
    EXPECT_TRUE(uitest::exists(zantsets + "/rice.psc"));
    EXPECT_EQ(companies(), (strings{"Beta Steel|500020"}));
}

TEST_F(Sets, CompanySelectionMoves) {
    open();
    dlg->makertree.SelectItem(maker("Agriculture"));
    dlg->showsetcos(nullptr);
    cvu::argcur none;
    EXPECT_EQ(dlg->exec(nullptr, "ongo", none), 0);
    EXPECT_EQ(dlg->gos, 1);
    CRect r;
    dlg->companylist.GetItemRect(1, &r, LVIR_LABEL);
    ASSERT_TRUE(mxtest::click_at(dlg->companylist.m_hWnd, r.left + 5, r.CenterPoint().y));
    EXPECT_EQ(dlg->gos, 2);
    ASSERT_TRUE(mxtest::press_key(dlg->companylist.m_hWnd, VK_UP));
    EXPECT_EQ(dlg->gos, 3);
    ASSERT_TRUE(mxtest::press_key(dlg->companylist.m_hWnd, VK_F5));
    EXPECT_EQ(dlg->gos, 3);
}

}  // namespace
