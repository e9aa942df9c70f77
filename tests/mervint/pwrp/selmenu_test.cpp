// The shared selection menus over a small code tree written by the test:
// the tree commands with their variants, the expand check mark, the
// control of the last right click, the list view's popup and the list
// menus' enabling and marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "frame/ctlmngr.h"
#include "pwrp/cselmenu.h"
#include "rcs/clipboard.h"
#include "support/testkit.h"
#include "tempdir.h"

// The client's resources (after the window headers it relies on).
#include "dlgtest.h"

namespace {

using mx::modal_kind;

const char* const kindustrycodes[][2] = {
    {"01", "Agriculture"}, {"0101", "Crops"}, {"010101", "Rice"}, {"010102", "Wheat"},
    {"0102", "Livestock"}, {"02", "Mining"},  {"0201", "Coal"},   {"03", "Services"},
};

std::string industries() {
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
        "!!schema |ind|code string l10|name string l40|*bycode code\n"
        "!!datasize " +
        std::to_string(std::size(kindustrycodes)) + "\n!!specline |code|name\n";
    for (const auto& c : kindustrycodes) s += std::string("!!dataline |") + c[0] + "|" + c[1] + "\n";
    return s;
}

// The dialog stand-in: the menus' commands come back here.
class owner : public CWnd {
public:
    cselmenu menus;
    std::vector<UINT> others;  // ids the menus did not take
    int marked = -1;           // the last list command's answer

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        const UINT id = LOWORD(wp);
        if (lp != 0 || menus.treecommand(id)) return TRUE;
        const int n = menus.listcommand(id);
        if (n >= 0)
            marked = n;
        else
            others.push_back(id);
        return TRUE;
    }
};

struct fix {
    dlgtest::sets res;
    mxtest::TempDir dir;
    std::string path = dir.write("ind.dt", industries());
    owner w;
    ctreectrl tree, tree2;
    clistctrl view{-1}, list{-1};
    CImageList images;
    ctlmngr m{path.c_str(), "bycode", "code", "2|2|2", "name", nullptr};
    ctlmngr m2{path.c_str(), "bycode", "code", "2|2|2", "name", nullptr};

    fix() {
        w.CreateEx(0, nullptr, "menus", WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 500), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 400), &w, 1000);
        tree2.Create(WS_CHILD | WS_VISIBLE, CRect(260, 0, 510, 400), &w, 1001);
        view.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(520, 0, 650, 200), &w, 1002);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(520, 210, 800, 400), &w, 1003);
        images.Create(16, 16, ILC_COLOR32, 4, 0);
        for (auto* t : {&tree, &tree2}) {
            t->bindudlr();
            t->SetImageList(&images, TVSIL_NORMAL);
        }
        for (auto* l : {&view, &list}) l->SetImageList(&images, LVSIL_SMALL);
        m.filltree(&tree, 0);
        m2.filltree(&tree2, 0);
        cselmenu::tree t;
        t.ctl = &tree;
        t.mngr = &m;
        w.menus.settree(0, t);
    }
    HTREEITEM item(const char* text, ctreectrl* t = nullptr) { return (t ? t : &tree)->finditem(text, 0); }
    std::string marks(ctreectrl* t = nullptr) {
        char b[2000] = "";
        (t ? t : &tree)->listbyimage(b, sizeof b, 1, 1, ",");
        return b;
    }
    // The screen point of an item (null: below the items).
    CPoint at(HTREEITEM x, ctreectrl* t = nullptr) {
        t = t ? t : &tree;
        CRect r(0, 0, 0, 0);
        CRect client;
        t->GetClientRect(&client);
        if (x) t->GetItemRect(x, &r, TRUE);
        CPoint pt = x ? r.CenterPoint() : CPoint(5, client.bottom - 5);
        return pt;
    }
    // A right click at the item, then the tree's menu there, picking
    // command from the menu whose entries include text.
    void menuat(int which, const char* text, UINT command, const char* menutext, UINT withitem = 169,
                UINT without = 168) {
        ctreectrl* t = which ? &tree2 : &tree;
        const HTREEITEM x = text ? item(text, t) : nullptr;
        CPoint pt = at(x, t);
        mxtest::click_at(t->m_hWnd, pt.x, pt.y, MK_RBUTTON);
        mxtest::pump();
        t->ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", menutext, mxtest::run([command](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        EXPECT_EQ(w.menus.treepopup(which, pt, &w, withitem, without), 1);
        mxtest::pump();
    }
};

TEST(SelMenu, TreeCommandsWithTheirVariants) {
    fix f;
    f.tree.expandtolevel(-1);
    const struct {
        const char* at;  // null: below the items (the menu without "Select Level")
        UINT command;
        int absolute;
        const char* exclude;
        const char* marks;
    } cases[] = {
        // "Select Level" "&2" on a leaf: nothing; "2 or Last" there: the leaf.
        {"Rice", 32878, 0, "", ""},
        {"Rice", 33042, 0, "", "Rice"},
        // "&2" on a top item: its children; "3 or Last" on a second-level
        // item: depth 3 does not exist, so its childless items.
        {"Agriculture", 32878, 0, "", "Crops,Livestock"},
        {"Crops", 33044, 0, "", "Rice,Wheat"},
        // "&Last" on a top item: the leaves of its branch only.
        {"Agriculture", 33051, 0, "", "Rice,Wheat,Livestock"},
        // "Select &All Levels" "&1": the top items alone.
        {nullptr, 32887, 0, "", "Agriculture,Mining,Services"},
        {"Coal", 32889, 0, "", "Crops,Livestock,Coal"},
        // The absolute form: depth n - 1 in the target's top-level branch.
        {"Rice", 32878, 1, "", "Crops,Livestock"},
        // Siblings, and with image 2 kept out (Livestock carries it).
        {"Crops", 32899, 0, "", "Crops,Livestock"},
        {"Crops", 32899, 0, "2", "Crops"},
    };
    for (const auto& c : cases) {
        f.tree.setallimages(0);
        f.tree.setimage(f.item("Livestock"), c.exclude[0] ? 2 : 0);
        f.w.menus.var.absolute = c.absolute;
        f.w.menus.var.exclude = c.exclude;
        f.menuat(0, c.at, c.command, c.at ? "Select Level" : "Select &All Levels");
        EXPECT_EQ(f.marks(), c.marks) << (c.at ? c.at : "(below)") << " " << c.command;
    }
    // "&Unselect All" clears every mark.
    f.menuat(0, "Rice", 32991, "&Unselect All");
    EXPECT_EQ(f.marks(), "");
}

TEST(SelMenu, UnhandledAllLevelsStayGreyAndDoNothing) {
    fix f;
    f.w.menus.var.alllevels = 0;
    CPoint screen = f.at(f.item("Agriculture"));
    f.tree.ClientToScreen(&screen);
    f.tree.SelectItem(f.item("Agriculture"));
    UINT state = 0;
    mxtest::responder rsp({{modal_kind::popup_menu, "", "Select Level", mxtest::run([&](HWND) {
                                CMenu* menu = CMenu::FromHandle(f.w.menus.showing());
                                ASSERT_NE(menu, nullptr);
                                for (int k = 0, n = menu->GetMenuItemCount(); k < n; ++k)
                                    if (CMenu* sub = menu->GetSubMenu(k);
                                        sub && sub->GetMenuItemID(0) == 32887)
                                        state = menu->GetMenuState(k, MF_BYPOSITION);
                                EXPECT_TRUE(mxtest::pick_menu(32887));
                            })}});
    f.w.menus.treepopup(0, screen, &f.w, 169, 168);
    mxtest::pump();
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_EQ(f.w.others, std::vector<UINT>{32887});
    EXPECT_EQ(f.marks(), "");
}

TEST(SelMenu, ExpandRecordsItsLevelAndChecksItNextTime) {
    fix f;
    auto open = [&](const char* text) {
        return (f.tree.GetItemState(f.item(text), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    f.menuat(0, nullptr, 32983, "Expand Upto Levels");
    EXPECT_EQ(f.w.menus.gettree(0)->level, 0);
    EXPECT_FALSE(open("Agriculture"));
    UINT first = 0, second = 0;
    CPoint pt = f.at(nullptr);
    f.tree.ClientToScreen(&pt);
    {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                    CMenu* menu = CMenu::FromHandle(f.w.menus.showing());
                                    ASSERT_NE(menu, nullptr);
                                    first = menu->GetMenuState(32983, MF_BYCOMMAND);
                                    second = menu->GetMenuState(32984, MF_BYCOMMAND);
                                    EXPECT_TRUE(mxtest::pick_menu(32984));
                                })}});
        f.w.menus.treepopup(0, pt, &f.w, 169, 168);
        mxtest::pump();
    }
    EXPECT_TRUE(first & MF_CHECKED);
    EXPECT_FALSE(second & MF_CHECKED);
    EXPECT_EQ(f.w.menus.gettree(0)->level, 1);
    EXPECT_TRUE(open("Agriculture"));
    EXPECT_FALSE(open("Crops"));
    // Collapse All keeps the level unless the dialog resets it.
    f.menuat(0, nullptr, 32966, "&Collapse All");
    EXPECT_FALSE(open("Agriculture"));
    EXPECT_EQ(f.w.menus.gettree(0)->level, 1);
    f.w.menus.var.resetlevel = 1;
    f.menuat(0, nullptr, 32966, "&Collapse All");
    EXPECT_EQ(f.w.menus.gettree(0)->level, 0);
}

TEST(SelMenu, ACommandActsOnTheControlOfTheLastRightClick) {
    fix f;
    cselmenu::tree t2;
    t2.ctl = &f.tree2;
    t2.mngr = &f.m2;
    f.w.menus.settree(1, t2);
    for (auto* t : {&f.tree, &f.tree2}) t->setallimages(1);
    // The second tree's menu: the second tree alone is cleared.
    f.menuat(1, "Mining", 32991, "&Unselect All");
    EXPECT_EQ(f.marks(&f.tree2), "");
    EXPECT_NE(f.marks(), "");
    // A remembered point outside both trees: nothing.
    f.tree2.setallimages(1);
    f.w.menus.setclickpoint(CPoint(-5000, -5000));
    EXPECT_EQ(f.w.menus.treecommand(32991), 1);
    EXPECT_NE(f.marks(&f.tree2), "");
    EXPECT_NE(f.marks(), "");
}

TEST(SelMenu, NoMenuOnAnEmptyTreeOrListView) {
    fix f;
    f.tree.DeleteAllItems();
    cselmenu::tree t = *f.w.menus.gettree(0);
    t.listview = &f.view;
    f.w.menus.settree(0, t);
    CPoint pt(5, 5);
    f.tree.ClientToScreen(&pt);
    EXPECT_EQ(f.w.menus.treepopup(0, pt, &f.w, 169, 168), 0);  // the strict responder fails on any menu
    EXPECT_EQ(f.w.menus.viewpopup(0, pt, &f.w, cselmenu::kmenuview), 0);
}

TEST(SelMenu, TheListViewShowsUnselectAllAlone) {
    fix f;
    cselmenu::tree t = *f.w.menus.gettree(0);
    t.listview = &f.view;
    f.w.menus.settree(0, t);
    f.m.filllist(&f.view, &f.tree, 0, nullptr, 0);
    ASSERT_GT(f.view.GetItemCount(), 0);
    f.tree.setallimages(1);
    CRect r;
    f.view.GetWindowRect(&r);
    mxtest::responder rsp({{modal_kind::popup_menu, "", "Unselect All", mxtest::run([&](HWND) {
                                CMenu* menu = CMenu::FromHandle(f.w.menus.showing());
                                ASSERT_NE(menu, nullptr);
                                EXPECT_EQ(menu->GetMenuItemCount(), 1);
                                EXPECT_TRUE(mxtest::pick_menu(32991));
                            })}});
    EXPECT_EQ(f.w.menus.viewpopup(0, r.CenterPoint(), &f.w, cselmenu::kmenuview), 1);
    mxtest::pump();
    EXPECT_EQ(f.marks(), "");
}

TEST(SelMenu, ListMenusEnableByRowsAndClipboardAndMarkEveryRow) {
    fix f;
    cclipboard clip;
    clip.puttext("");
    CPoint pt;
    {
        CRect r;
        f.list.GetWindowRect(&r);
        pt = r.CenterPoint();
    }
    // The entries' states when the menu shows; Copy is picked to close it.
    auto probe = [&](std::vector<std::pair<UINT, bool>> want) {
        mxtest::responder rsp(
            {{modal_kind::popup_menu, "", "Report Viewer/Chart Plotter", mxtest::run([&](HWND) {
                  CMenu* menu = CMenu::FromHandle(f.w.menus.showing());
                  ASSERT_NE(menu, nullptr);
                  for (const auto& [id, on] : want)
                      EXPECT_EQ((menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) == 0, on) << id;
                  EXPECT_TRUE(mxtest::pick_menu(cselmenu::kcopy));
              })}});
        f.w.menus.listpopup(&f.list, pt, &f.w, cselmenu::kmenuentity, 1);
        mxtest::pump();
    };
    f.list.insertcolumn(0, "Names", 'l', 100, 0);
    f.list.addrow("|~|1||ALPHA", 0, 0, 0);
    f.list.addrow("|~|2||BETA", 0, 0, 0);
    probe({{cselmenu::kpaste, false},
           {cselmenu::kclear, true},
           {cselmenu::kcopy, true},
           {cselmenu::kviewer, true}});
    clip.puttext("ALPHA");
    probe({{cselmenu::kpaste, true},
           {cselmenu::kclear, true},
           {cselmenu::kcopy, true},
           {cselmenu::kviewer, true}});
    EXPECT_EQ(f.w.others, (std::vector<UINT>{cselmenu::kcopy, cselmenu::kcopy}));

    // Menu 351: every row marked, then none.
    for (UINT id : {cselmenu::kselectall, cselmenu::kunselectall}) {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "&Select All",
                                mxtest::run([id](HWND) { EXPECT_TRUE(mxtest::pick_menu(id)); })}});
        f.w.menus.listpopup(&f.list, pt, &f.w, cselmenu::kmenumarks, 0);
        mxtest::pump();
        const int image = id == cselmenu::kselectall ? 1 : 0;
        EXPECT_EQ(f.w.marked, image ? 2 : 0);
        EXPECT_EQ(f.list.getimage(0), image);
        EXPECT_EQ(f.list.getimage(1), image);
    }
    // A list with check boxes gets its boxes ticked.
    f.list.SetExtendedStyle(f.list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    EXPECT_EQ(cselmenu::markall(&f.list, 1), 2);
    EXPECT_TRUE(f.list.GetCheck(0));
    EXPECT_TRUE(f.list.GetCheck(1));
    // And a tree every item marked.
    EXPECT_EQ(cselmenu::markall(&f.tree, 1), 8);
    EXPECT_EQ(f.marks(), "Agriculture,Crops,Rice,Wheat,Livestock,Mining,Coal,Services");
}

TEST(SelMenu, MenusHoldTheirEntriesAndIds) {
    // Every menu's entries as the user reads them, in order, with the ids
    // out of order where they are ("5 or Last" below "2 or Last").
    const struct {
        UINT menu;
        const char* texts;
    } cases[] = {
        {410,
         "Select &All Levels\n&1\n&2\n&3\n&4\n&5\n&6\n&7\n&8\n&9\n&10\nSelect All Siblings\n"
         "Expand Upto Levels\n&1\n&2\n&3\n&4\n&5\n&6\n&7\n&8\n&9\n&10 && above\n&Collapse All\n&Unselect "
         "All\n"},
        {371, "Paste\nClear\nCopy\nReport Viewer/Chart Plotter\n"},
        {223, "Expand Upto Levels\n&1\n&2\n&3\n&4\n&5\n&6\nUnselect All\n"},
    };
    fix f;
    for (const auto& c : cases) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(c.menu)) << c.menu;
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        std::string texts;
        std::function<void(CMenu*)> walk = [&](CMenu* m) {
            for (int i = 0, n = m->GetMenuItemCount(); i < n; ++i) {
                CString s;
                m->GetMenuString(i, s, MF_BYPOSITION);
                if (s.IsEmpty()) continue;
                texts += std::string(s.GetString()) + "\n";
                if (CMenu* sub = m->GetSubMenu(i)) walk(sub);
            }
        };
        walk(popup);
        EXPECT_EQ(texts, c.texts) << c.menu;
    }
}

// The absolute form's deepest entries: the tree's wholeat names the n of
// "Select Level" and "Select &All Levels" that marks whole subtrees; the
// relative form leaves it alone.
TEST(SelMenu, AbsoluteDeepestEntryMarksWholeSubtrees) {
    fix f;
    f.tree.expandtolevel(-1);
    f.w.menus.gettree(0)->wholeat = 2;
    const struct {
        int absolute;
        const char* at;  // null: below the items
        UINT command;
        const char* marks;
    } cases[] = {
        {1, "Rice", 32878, "Crops,Rice,Wheat,Livestock"},
        {1, "Rice", 32881, "Rice,Wheat"},
        {1, nullptr, 32889, "Crops,Rice,Wheat,Livestock,Coal"},
        {1, nullptr, 32887, "Agriculture,Mining,Services"},
        {0, "Agriculture", 32878, "Crops,Livestock"},
        {0, nullptr, 32889, "Crops,Livestock,Coal"},
    };
    for (const auto& c : cases) {
        f.tree.setallimages(0);
        f.w.menus.var.absolute = c.absolute;
        f.menuat(0, c.at, c.command, c.at ? "Select Level" : "Select &All Levels");
        EXPECT_EQ(f.marks(), c.marks) << (c.at ? c.at : "(below)") << " " << c.command;
    }
}

}  // namespace
