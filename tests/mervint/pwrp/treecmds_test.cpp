// The grouped picker's tree commands through its right-click menus (169 on
// an item, 168 below the items, none on an empty tree) and the tree
// search (length limit, not found with its beep).
#include <gtest/gtest.h>

#include <string>

#include "pwrptest.h"

namespace {

using mx::modal_kind;
using pwrptest::tgfix;

TEST(TreeCommands, LevelsLeavesAndSiblingsFromTheMenus) {
    tgfix f;
    f.showall();
    const struct {
        const char* at;  // null: below the items (menu 168)
        UINT command;
        const char* menutext;  // a text of the menu shown
        const char* ticks;     // afterwards, from a clean tree
    } cases[] = {
        // "Select Level" "&2" on a top item: its children only.
        {"Income Statement", 32878, "Select Level", "Net Sales,Other Income"},
        // "3 or Last" on a top item: grandchildren and childless children.
        {"Income Statement", 33044, "3 or Last", "Net Sales,Rent"},
        // "2 or Last" on a leaf: the leaf itself.
        {"Cash Flow", 33042, "2 or Last", "Cash Flow"},
        // "&Last" on a leaf: itself; on a group: its leaves.
        {"Cash Flow", 33051, "&Last", "Cash Flow"},
        {"Balance Sheet", 33051, "&Last", "Total Assets,Net Sales"},
        // "Select &All Levels" "&1" (enabled on the item menu): the top items.
        {"Rent", 32887, "Select &All Levels",
         "Income Statement,Balance Sheet,Cash Flow,User-defined Expressions"},
        {nullptr, 32889, "Select &All Levels", "Net Sales,Other Income,Total Assets,Net Sales,MyMargin"},
        // "Select All Siblings" on a right click inside the tree.
        {"Other Income", 32899, "Select All Siblings", "Net Sales,Other Income"},
    };
    for (const auto& c : cases) {
        f.q.unselectall();
        ASSERT_EQ(f.ticks(), "");
        f.menuat(c.at ? f.item(c.at) : nullptr, c.command, c.menutext);
        EXPECT_EQ(f.ticks(), c.ticks) << (c.at ? c.at : "(below)") << " " << c.command;
    }
    // The grid follows: every ticked leaf has its row.
    EXPECT_EQ(f.rows(), "Net Sales:3,Other Income:3");
    // "&Unselect All" from the menu.
    f.menuat(f.item("Rent"), 32991, "&Unselect All");
    EXPECT_EQ(f.ticks(), "");
    EXPECT_EQ(f.rows(), "");
}

TEST(TreeCommands, WithoutASelectionItemCommandsDoNothing) {
    tgfix f;
    f.showall();
    f.q.tree.SelectItem(nullptr);
    for (UINT id : {32878u, 33051u, 33042u, 32899u}) {
        EXPECT_EQ(f.q.runcommand(id), 1);
        EXPECT_EQ(f.ticks(), "") << id;
    }
    EXPECT_EQ(f.q.runcommand(12345), 0) << "not a tree command";
}

TEST(TreeCommands, ExpandCollapseAndTheCheckMark) {
    tgfix f;
    auto expanded = [&](const char* text) {
        return (f.q.tree.GetItemState(f.item(text), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    f.menuat(nullptr, 32988, "Expand Upto Levels");
    EXPECT_EQ(f.q.expandlevel, 5);
    EXPECT_TRUE(expanded("Other Income"));
    f.menuat(f.item("Rent"), 32966, "&Collapse All");
    EXPECT_EQ(f.q.expandlevel, 0);
    EXPECT_FALSE(expanded("Income Statement"));
    // The next menu carries its check mark on "Expand Upto Levels" "&1".
    UINT first = 0, sixth = 0;
    {
        CRect client;
        f.q.tree.GetClientRect(&client);
        CPoint pt(5, client.bottom - 5);
        f.q.tree.ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                    CMenu* m = CMenu::FromHandle(f.q.lastmenu);
                                    ASSERT_NE(m, nullptr);
                                    first = m->GetMenuState(32983, MF_BYCOMMAND);
                                    sixth = m->GetMenuState(32988, MF_BYCOMMAND);
                                    EXPECT_TRUE(mxtest::pick_menu(32984));
                                })}});
        f.q.onrclick(pt);
        mxtest::pump();
    }
    EXPECT_TRUE(first & MF_CHECKED);
    EXPECT_FALSE(sixth & MF_CHECKED);
    EXPECT_EQ(f.q.expandlevel, 1);
    EXPECT_TRUE(expanded("Income Statement"));
    EXPECT_FALSE(expanded("Other Income"));
    // A collapse whose right click lay outside the tree collapses nothing
    // but still resets the level.
    f.q.rpoint = {-5000, -5000};
    f.q.runcommand(32966);
    EXPECT_TRUE(expanded("Income Statement"));
    EXPECT_EQ(f.q.expandlevel, 0);
}

TEST(TreeCommands, NoMenuOnAnEmptyTree) {
    tgfix f("");
    f.q.setumafile("");
    f.q.exec("refreshgrid");
    ASSERT_EQ(f.q.tree.GetCount(), 0u);
    CPoint pt(5, 5);
    f.q.tree.ClientToScreen(&pt);
    EXPECT_EQ(f.q.onrclick(pt), 0);  // the strict responder fails on any menu
    mxtest::pump();
}

TEST(TreeCommands, SearchLengthNotFoundAndFound) {
    tgfix f;
    const HWND w = f.q.m_hWnd;
    const HWND edit = ::GetDlgItem(w, cqstgidialog::ktreesearch);
    EXPECT_FALSE(dlgtest::enabled(w, cqstgidialog::ktreefind));
    f.q.SetDlgItemText(cqstgidialog::ktreesearch, std::string(196, 'a').c_str());
    EXPECT_TRUE(dlgtest::enabled(w, cqstgidialog::ktreefind)) << "196 characters are taken";
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Search string too long. Please reduce the search string.",
              mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::type_text(edit, "a"));
    }
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Search string too long. Please reduce the search string.",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(f.q.ontreesearch(), -1);
    }
    f.q.SetDlgItemText(cqstgidialog::ktreesearch, "   ");
    EXPECT_EQ(f.q.ontreesearch(), -1) << "blank: nothing said";
    f.q.SetDlgItemText(cqstgidialog::ktreesearch, " sales ");
    ASSERT_TRUE(mxtest::click(w, cqstgidialog::ktreefind));
    EXPECT_EQ(f.q.tree.GetSelectedItem(), f.item("Net Sales"));
    ASSERT_TRUE(mxtest::click(w, cqstgidialog::ktreefind));
    EXPECT_EQ(f.q.tree.GetSelectedItem(), f.item("Net Sales", 1)) << "the next match";
    f.q.SetDlgItemText(cqstgidialog::ktreesearch, "Goodwill");
    ::SetFocus(f.d->m_hWnd);  // activates the dialog
    ASSERT_TRUE(mxtest::run_until([&] { return ::GetFocus() != nullptr; }));
    ::SetFocus(edit);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(w, cqstgidialog::ktreefind));
    }
    ASSERT_FALSE(mxtest::beeps().empty());
    EXPECT_EQ(mxtest::beeps().back(), static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(mxtest::run_until([&] { return ::GetFocus() == ::GetDlgItem(w, cqstgidialog::ktreefind); }))
        << "the Search button takes the focus";
}

}  // namespace
