// The Advanced Query page's expression tree and list: level codes, the
// tree file (group lines, missing parents, lines without a name), the user
// expressions read from the ".uma" file, checks by clicks and Ctrl-clicks
// kept in the selection list, the level commands of menu 413, the tree and
// list views, finding, button states, the information window and the
// right-click menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/controls/imagelist_qt.h"
#include "qtefix.h"
#include "udexpr/cviewmacdlg.h"

namespace {

using mx::modal_kind;
using qtefix::page;

TEST(QteCodes, LevelAndValueOfCodes) {
    const int two[page::klevels] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const int wide[page::klevels] = {3, 3, 4, 2, 2, 2, 2, 2, 2, 2};
    const struct {
        const int (&widths)[page::klevels];
        const char* code;
        int level, value;
    } cases[] = {
        {two, "0100000000", 0, 1},     // a top-level item
        {two, "0102000000", 1, 2},     // its child
        {two, "0102030000", 2, 3},     // a grandchild
        {two, "01", 0, 1},             // the code ends after one segment
        {two, "0100020000", 0, 1},     // segments after the first zero do not count
        {two, "0002", -1, -1},         // a first segment of 0
        {two, "", -1, -1},             // no code
        {two, "1a02", 1, 2},           // a segment read as far as it is a number
        {wide, "0010020001", 2, 1},    // widths 3, 3 and 4
        {wide, "001002000101", 3, 1},  // then 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(page::codelevel(c.code, c.widths), c.level) << c.code;
        EXPECT_EQ(page::codevalue(c.code, c.widths), c.value) << c.code;
    }
    // A code is read up to 199 characters and ten segments.
    const std::string longcode = std::string(20, '1') + std::string(300, '0');
    EXPECT_EQ(page::codelevel(longcode.c_str(), two), 9);
    char text[] = "a b  c ";
    EXPECT_STREQ(page::strdropchr(text, ' '), "abc");
}

class QteViews : public qtefix::Page {};

TEST_F(QteViews, TreeAndListFromTheFiles) {
    // Group lines: 3, 3, 4 and the others 2; eleven widths change nothing.
    const int widths[page::klevels] = {3, 3, 4, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < page::klevels; ++i) EXPECT_EQ(a->levelw[i], widths[i]) << i;
    EXPECT_EQ(children(nullptr), (std::vector<std::string>{"Income", "Ratios", "Orphan[orph_t]", "Other",
                                                           "Lost[lost_t]", "User-defined Expressions"}));
    EXPECT_EQ(children(item("Income")), (std::vector<std::string>{"Sales[sales_t]", "Costs[cost_t]"}));
    EXPECT_EQ(children(item("Costs[cost_t]")), (std::vector<std::string>{"Raw[raw_t]"}));
    EXPECT_EQ(children(item("Ratios")), (std::vector<std::string>{"Margin[margin_t]", "Plain"}));
    // Item data: the code's value; the user items count from 9000.
    const std::pair<const char*, int> data[] = {{"Income", 1},
                                                {"Costs[cost_t]", 2},
                                                {"Raw[raw_t]", 1},
                                                {"Orphan[orph_t]", -1},
                                                {"User-defined Expressions", 9000},
                                                {"Net[user_netsales]", 9000},
                                                {"usermacro[user_b]", 9001}};
    for (const auto& [t, v] : data) {
        ctreectrl::data_t got = -99;
        ASSERT_NE(item(t), nullptr) << t;
        a->tree.getitemdata(&got, item(t));
        EXPECT_EQ(got, v) << t;
    }
    EXPECT_EQ(page::itemcounter, 9002);
    // The user expressions: the name lower-cased without its hyphen, no
    // line without a value, a name only once.
    EXPECT_EQ(children(a->usergroup), (std::vector<std::string>{"Net[user_netsales]", "usermacro[user_b]"}));
    // Only named items are listed, with their units.
    EXPECT_EQ(listrows(),
              (std::vector<std::string>{"Sales[sales_t]|Rs", "Costs[cost_t]|Rs", "Raw[raw_t]|Rs",
                                        "Margin[margin_t]|%", "Orphan[orph_t]|x", "Lost[lost_t]|u",
                                        "Net[user_netsales]|Rs", "usermacro[user_b]|"}));
    EXPECT_EQ(a->explist.getitemdata(2), page::dataof(item("Raw[raw_t]")));
    EXPECT_EQ((*d)->exprchanged, 1);
    // The first top-level item is expanded.
    EXPECT_TRUE(a->tree.GetItemState(item("Income"), TVIS_EXPANDED) & TVIS_EXPANDED);

    // A second master loading makes the user group again and reads the
    // user expressions under it.
    ASSERT_EQ(a->loadmasters(), 0);
    ASSERT_NE(a->usergroup, nullptr);
    EXPECT_EQ(text(a->usergroup), "User-defined Expressions");
    EXPECT_EQ(children(a->usergroup).size(), 2u);
    EXPECT_EQ(children(nullptr).size(), 6u);
}

// The images of the tree and the list: the check-box icons 151, 156, 353
// and 441 (not the page tabs' icons, whose name the class also has).
TEST_F(QteViews, TreeImagesAreTheCheckBoxIcons) {
    const auto icons = [](std::initializer_list<UINT> ids) {
        CImageList l;
        l.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        for (UINT id : ids) l.Add(AfxLoadIconRes(id));
        return mx::imagelist_get(l.GetSafeHandle())->images;
    };
    const std::vector<QImage> boxes = icons({151, 156, 353, 441});
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_NE(boxes, icons({198, 3521, 292, 3520}));
    ASSERT_NE(a->images.GetSafeHandle(), nullptr);
    EXPECT_EQ(mx::imagelist_get(a->images.GetSafeHandle())->images, boxes);
}

TEST_F(QteViews, ClicksCheckAndTheSelectionListFollows) {
    HTREEITEM raw = item("Raw[raw_t]"), income = item("Income");
    a->tree.Expand(item("Costs[cost_t]"), TVE_COLLAPSE);
    a->tree.Expand(income, TVE_COLLAPSE);
    // A click on the text changes nothing.
    a->tcb.lbuttondown(a, raw, 0, "Raw[raw_t]", 0, 0, 0, 0);
    EXPECT_EQ(image(raw), 0);
    // A deep item checked: its ancestors open, its row is selected.
    clickimage(raw);
    EXPECT_EQ(image(raw), 1);
    EXPECT_EQ(a->explist.getimage(a->explist.findbydata(page::dataof(raw))), 1);
    EXPECT_EQ(selected(), (std::vector<std::string>{"raw_t"}));
    EXPECT_TRUE(a->tree.GetItemState(income, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(a->tree.GetItemState(item("Costs[cost_t]"), TVIS_EXPANDED) & TVIS_EXPANDED);
    char desc[200];
    EXPECT_STREQ(a->sellist.getitemtext(desc, 0, 1), "Raw");
    // Unchecked again: the row goes and the heading shows 0.
    clickimage(raw);
    EXPECT_EQ(image(raw), 0);
    EXPECT_TRUE(selected().empty());
    LVCOLUMNA col{};
    char title[100] = "";
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    a->explist.GetColumn(0, &col);
    EXPECT_STREQ(title, "Selected Expressions: (0)");
    // Ctrl on a group: the group and everything below it; only expressions
    // get rows.
    clickimage(income, 1);
    for (const char* t : {"Income", "Sales[sales_t]", "Costs[cost_t]", "Raw[raw_t]"})
        EXPECT_EQ(image(item(t)), 1) << t;
    EXPECT_EQ(image(item("Ratios")), 0);
    EXPECT_EQ(selected(), (std::vector<std::string>{"sales_t", "cost_t", "raw_t"}));
    a->explist.GetColumn(0, &col);
    EXPECT_STREQ(title, "Selected Expressions: (3)");
    // A click on a list row's image checks its tree item.
    const int row = a->explist.findbydata(page::dataof(item("Margin[margin_t]")));
    a->lcb.onlbuttondown(a, row, a->explist.getitemdata(row), "", 1, 0, 0, 0);
    EXPECT_EQ(image(item("Margin[margin_t]")), 1);
    // Unselect all clears tree, list and selection.
    a->cqtedialog::unselectall();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(a->explist.countimage(1), 0);
    for (HTREEITEM i = a->tree.GetRootItem(); i; i = a->tree.nextitem(i)) EXPECT_EQ(image(i), 0) << text(i);
}

TEST_F(QteViews, DoubleClicksInsertTheName) {
    a->condbox.SetWindowText("a");
    a->condbox.SetSel(1, 1);
    HTREEITEM sales = item("Sales[sales_t]");
    a->tcb.lbuttondblclk(a, sales, 0, "Sales[sales_t]", 0, 0, 0, 0);
    const int row = a->explist.findbydata(page::dataof(item("Raw[raw_t]")));
    a->lcb.onlbuttondblclk(a, row, a->explist.getitemdata(row), "", 0, 0, 0, 0);
    a->tcb.lbuttondblclk(a, item("Income"), 0, "Income", 0, 0, 0, 0);  // a group: nothing
    CString t;
    a->condbox.GetWindowText(t);
    EXPECT_STREQ(t.GetString(), "a sales_t raw_t");
}

// Every level command of the tree's menu, picked from the popup.
TEST_F(QteViews, LevelCommandsOfTheMenu) {
    auto pick = [&](UINT cmd) {
        mxtest::responder r({{modal_kind::popup_menu, "", "", mxtest::command(cmd)}});
        a->rclickexptree(nullptr, nullptr);
        mxtest::pump();
    };
    auto checked = [&]() {
        std::vector<std::string> out;
        for (HTREEITEM i = a->tree.GetRootItem(); i; i = a->tree.nextitem(i))
            if (image(i) == 1) out.push_back(text(i));
        return out;
    };
    auto clearall = [&]() {
        for (HTREEITEM i = a->tree.GetRootItem(); i; i = a->tree.nextitem(i)) a->tree.setimage(i, 0);
        a->explist.setimagebydata(a->explist.nonevalue(), 0);
    };
    const struct {
        const char* select;  // the selected item
        UINT cmd;
        std::vector<std::string> after;
    } cases[] = {
        {"Income", 32878, {"Sales[sales_t]", "Costs[cost_t]"}},  // "Select Level" "&2"
        {"Income", 32881, {"Raw[raw_t]"}},                       // "&3": grandchildren only
        {"Income", 33044, {"Sales[sales_t]", "Raw[raw_t]"}},     // "3 or Last": also a childless child
        {"Income", 33051, {"Sales[sales_t]", "Raw[raw_t]"}},     // "&Last"
        {"Ratios", 33042, {"Margin[margin_t]", "Plain"}},        // "2 or Last"
        {"Income",
         32887,
         {"Income", "Ratios", "Orphan[orph_t]", "Other", "Lost[lost_t]",
          "User-defined Expressions"}},  // all "&1"
        {"Raw[raw_t]",
         32889,
         {"Sales[sales_t]", "Costs[cost_t]", "Margin[margin_t]", "Plain", "Net[user_netsales]",
          "usermacro[user_b]"}},            // all levels "&2", whatever is selected
        {"Income", 32890, {"Raw[raw_t]"}},  // "&3"
        {"Income", 32892, {}},              // "&4": nothing that deep
        {"Income", 32883, {}},
        {"Income", 32884, {}},
        {"Income", 32885, {}},
        {"Income", 33046, {"Sales[sales_t]", "Raw[raw_t]"}},  // "4 or Last"
        {"Income", 33040, {"Sales[sales_t]", "Raw[raw_t]"}},
        {"Income", 33048, {"Sales[sales_t]", "Raw[raw_t]"}},
        {"Income", 32894, {}},
        {"Income", 32896, {}},
    };
    for (const auto& c : cases) {
        clearall();
        a->tree.SelectItem(item(c.select));
        pick(c.cmd);
        EXPECT_EQ(checked(), c.after) << c.cmd;
    }
    // Expanding up to a level: the level is kept and checked in the menu.
    a->tree.SelectItem(item("Income"));
    for (UINT cmd = 32983; cmd <= 32988; ++cmd) {
        pick(cmd);
        EXPECT_EQ(a->expandlevel, static_cast<int>(cmd - 32983));
    }
    pick(32984);
    EXPECT_TRUE(a->tree.GetItemState(item("Ratios"), TVIS_EXPANDED) & TVIS_EXPANDED);
    pick(32966);  // "&Collapse All"
    EXPECT_EQ(a->expandlevel, 0);
    EXPECT_FALSE(a->tree.GetItemState(item("Income"), TVIS_EXPANDED) & TVIS_EXPANDED);
    clickimage(item("Sales[sales_t]"));
    pick(32991);  // "&Unselect All" reaches the page's operation
    EXPECT_EQ(a->unselects, 1);
}

// The popup of menu 413 as the page prepares it: (text, grayed, checked).
struct entry {
    std::string text;
    bool grayed, checked;
    bool operator==(const entry&) const = default;
};
std::vector<entry> entries(CMenu* popup) {
    std::vector<entry> out;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        CString t;
        popup->GetMenuString(static_cast<UINT>(i), t, MF_BYPOSITION);
        const UINT st = popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        out.push_back({t.GetString(), (st & MF_GRAYED) != 0, (st & MF_CHECKED) != 0});
    }
    return out;
}

TEST_F(QteViews, MenusOfTreeAndList) {
    auto tree = [&](const char* at) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(page::kmenu));
        a->buildtreemenu(menu.GetSubMenu(0), item(at));
        const std::vector<entry> top = entries(menu.GetSubMenu(0));
        const UINT expand = menu.GetSubMenu(0)->GetSubMenu(3)->GetMenuState(32985, MF_BYCOMMAND);
        return std::make_pair(top, (expand & MF_CHECKED) != 0);
    };
    a->expandlevel = 2;
    const std::vector<entry> user = {{"Select Level", false, false},
                                     {"Select &All Levels", false, false},
                                     {"", false, false},
                                     {"Expand Upto Levels", false, false},
                                     {"&Collapse All", false, false},
                                     {"&Unselect All", false, false},
                                     {"", false, false},
                                     {"View Expression", false, false},
                                     {"Edit Expression", false, false},
                                     {"Delete Expression", false, false}};
    auto [got, third] = tree("Net[user_netsales]");
    EXPECT_EQ(got, user);
    EXPECT_TRUE(third) << "the third level of Expand Upto Levels";
    std::vector<entry> sys = user;
    sys[9].grayed = true;
    EXPECT_EQ(tree("Sales[sales_t]").first, sys);
    std::vector<entry> group = sys;
    group[7].grayed = group[8].grayed = true;
    EXPECT_EQ(tree("Income").first, group);
    // The list keeps its last five entries.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(page::kmenu));
    a->buildlistmenu(menu.GetSubMenu(0), a->explist.findbydata(page::dataof(item("Sales[sales_t]"))));
    EXPECT_EQ(entries(menu.GetSubMenu(0)), std::vector<entry>(sys.begin() + 5, sys.end()));
    // A command picked in the tree's popup reaches the page.
    a->tree.SelectItem(item("Ratios"));
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "", mxtest::command(32878)}});
        CRect rc;
        a->tree.GetItemRect(item("Ratios"), &rc, TRUE);
        CPoint pt = rc.CenterPoint();
        a->tree.ClientToScreen(&pt);
        a->treemenuat(pt);
    }
    mxtest::pump();
    EXPECT_EQ(image(item("Margin[margin_t]")), 1);
    EXPECT_EQ(image(item("Plain")), 1);
}

TEST_F(QteViews, ViewsButtonsAndFinding) {
    // Button states: a group, a system and a user expression.
    const struct {
        const char* t;
        bool view, del;
    } states[] = {
        {"Income", false, false}, {"Sales[sales_t]", true, false}, {"Net[user_netsales]", true, true}};
    for (const auto& s : states) {
        a->updateexpbuttons(item(s.t));
        EXPECT_EQ(dlgtest::enabled(w(), page::kview), s.view) << s.t;
        EXPECT_EQ(dlgtest::enabled(w(), page::kedit), s.view) << s.t;
        EXPECT_EQ(dlgtest::enabled(w(), page::kdelete), s.del) << s.t;
    }
    // The list view disables Delete until a row is selected again.
    a->explist.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    a->onchangeview();
    EXPECT_TRUE(dlgtest::visible(w(), page::klist));
    EXPECT_FALSE(dlgtest::visible(w(), page::ktree));
    EXPECT_EQ(dlgtest::text_of(w(), page::kchangeview), "Tree &View");
    EXPECT_FALSE(dlgtest::enabled(w(), page::kdelete));
    // List search with nothing selected: the first row is examined last.
    a->SetDlgItemText(page::klistsearch, " _t] ");
    EXPECT_EQ(a->findexpr(), 0);
    EXPECT_EQ(a->explist.GetNextItem(-1, LVNI_SELECTED), 1);
    {
        mxtest::responder r({qtefix::box("'zzz' not found!")});
        a->SetDlgItemText(page::klistsearch, "zzz");
        EXPECT_EQ(a->findexpr(), -1);
    }
    // Type-ahead: "abx" where rows begin "ab" leaves "ab" and the caret at
    // its end.
    a->explist.addrow("|~|77||abacus~", 0, 1, 0);
    a->SetDlgItemText(page::ktypeahead, "abx");
    a->searchexplist();
    EXPECT_EQ(dlgtest::text_of(w(), page::ktypeahead), "ab");
    int s = -1, e = -1;
    static_cast<CEdit*>(a->GetDlgItem(page::ktypeahead))->GetSel(s, e);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(a->explist.GetNextItem(-1, LVNI_SELECTED), a->explist.GetItemCount() - 1);
    a->onchangeview();
    EXPECT_TRUE(dlgtest::visible(w(), page::ktree));
    EXPECT_EQ(dlgtest::text_of(w(), page::kchangeview), "List &View");
    // Tree search from the selection, round once, the start itself last.
    a->tree.SelectItem(item("Costs[cost_t]"));
    a->SetDlgItemText(page::klistsearch, "S[");
    EXPECT_EQ(a->findexpr(), 0);
    EXPECT_EQ(text(a->tree.GetSelectedItem()), "Sales[sales_t]");
    a->tree.SelectItem(item("Raw[raw_t]"));
    EXPECT_EQ(a->findexptree("raw"), 0);
    EXPECT_EQ(text(a->tree.GetSelectedItem()), "Raw[raw_t]");
    EXPECT_EQ(a->findexptree("cost"), 0);
    EXPECT_EQ(text(a->tree.GetSelectedItem()), "Costs[cost_t]");
    EXPECT_EQ(a->findexptree(""), -1);
}

TEST_F(QteViews, InformationWindowLevelsAreColumns) {
    // Depth 0: a name that does not expand; 1: sales_t; 2: margin_t (uses
    // sales_t and cost_t), whose level columns the viewer merges; user_b
    // (its user macro read as "user_net-sales" does not expand).
    struct level {
        const char* t;
        int tabs, cols;
        const char* type;
    };
    const level cases[] = {
        {"Orphan[orph_t]", 1, 1, "ZANT Expression"},
        {"Sales[sales_t]", 1, 1, "ZANT Expression"},
        {"Margin[margin_t]", 2, -1, "ZANT Expression"},
        {"usermacro[user_b]", 1, 1, "User Defined Expression"},
        {"Deep[deep_t]", 3, -1, "ZANT Expression"},
    };
    a->tree.insertitem(-1, item("Ratios"), 9, "Deep[deep_t]", 0, 0);
    for (const level& c : cases) {
        a->tree.SelectItem(item(c.t));
        a->viewexpr();
        auto* v = static_cast<cviewmacdlg*>(a->infownd.get());
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->IsWindowVisible());
        EXPECT_EQ(v->tabs.GetItemCount(), c.tabs) << c.t;
        if (c.cols > 0) {
            EXPECT_EQ(static_cast<int>(v->grid.GetColCount()), c.cols) << c.t;
        }
        EXPECT_EQ(dlgtest::text_of(v->m_hWnd, cviewmacdlg::ktype), c.type) << c.t;
        if (c.tabs == 3) {
            // Level n holds the name expanded n levels deep.
            ASSERT_NE(v->getpage(0), nullptr);
            ASSERT_NE(v->getpage(2), nullptr);
        }
    }
    // Another selection refreshes the visible window.
    a->tree.SelectItem(item("Raw[raw_t]"));
    EXPECT_EQ(dlgtest::text_of(a->infownd->m_hWnd, cviewmacdlg::kname), "raw_t");
}

}  // namespace
