// "Main Product/Services Group of Company" in the main frame: opened from
// the navigator by its title with its three masters on the stand-in. The
// two classifications as the masters give them, the code lists of marks
// and their recall, the limit of 1000 codes, the menus with their
// variants, the searches, the checks, the named commands and the commands
// the stand-in records byte for byte.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/eadlg.h"
#include "fingovtest.h"
#include "markfix.h"
#include "roadfix.h"
#include "tempdir.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Products 01 "Food" with 0101 "Rice" (alias "Paddy") and 0102 "Wheat"
// (alias "wheat", its own name); NIC 01 and 0101 linked, 0102 not.
class EaRoad : public fingovtest::road<ceadlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{ceadlg::ktitle, 1, "OSC", "eacos.rcs", ""}}));
        put("masters/masters/prdally.dt",
            fingovtest::mastertext("prdally", {"#prdalk2 prdally_product_code product_alias"},
                                   {"prdally_product_code string l20", "product_alias string l60"},
                                   {"0101|Paddy", "0102|wheat"}));
        put("masters/masters/mrprcod.dt",
            fingovtest::mastertext("mrprcod", {"*mrprkey product_code"},
                                   {"product_code string l20", "product_name_mst string l60"},
                                   {"01|Food", "0101|Rice", "0102|Wheat"}));
        put("masters/masters/nicmast.dt",
            fingovtest::mastertext("nicmast", {"*nickey nicmast_product_gp_code"},
                                   {"nicmast_product_gp_code string l12", "nic_name string l60",
                                    "nic_prod_code string l20", "nic_linked_to_pcode string l2"},
                                   {"01|Agriculture|A|Y", "0101|Crops|A1|y", "0102|Livestock|A2|n"}));
        start();
        open(ceadlg::ktitle);
    }
    HTREEITEM item(int side, const char* text) {
        ctreectrl& t = dlg->tree(side);
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            char s[200];
            if (t.getitemtext(s, i) == 0 && std::string(s) == text) return i;
        }
        ADD_FAILURE() << text;
        return nullptr;
    }
    HTREEITEM prd(const char* text) { return item(ceadlg::kprd, text); }
    HTREEITEM nic(const char* text) { return item(ceadlg::knic, text); }
    // The product tree loaded afresh from the code master and the alias
    // master (index "prdalk2") at these paths.
    void loadproducts(const std::string& codes, const std::string& aliases) {
        dlg->aliasmast.reset(aliases.c_str());
        ASSERT_EQ(dlg->aliasmast.load(), 0);
        dlg->aliasndx = dlg->aliasmast.findndx("prdalk2");
        dlg->aliascol = dlg->aliasmast.findcol("product_alias");
        dlg->aliascodecol = dlg->aliasmast.findcol("prdally_product_code");
        dlg->prdmngr = std::make_unique<ceadlg::cprdtlmngr>(dlg, codes.c_str());
        dlg->prdtree.DeleteAllItems();
        ASSERT_EQ(dlg->prdmngr->loadtree(&dlg->prdtree), 0);
    }
    // The tree's items in pre-order as "text/depth:image".
    std::string tree(int side) {
        ctreectrl& t = dlg->tree(side);
        std::string out;
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            char text[200];
            t.getitemtext(text, i);
            int image = 0, depth = 0;
            t.getimage(&image, i);
            for (HTREEITEM p = t.GetParentItem(i); p; p = t.GetParentItem(p)) ++depth;
            out += std::string(out.empty() ? "" : ",") + text + "/" + std::to_string(depth) + ":" +
                   std::to_string(image);
        }
        return out;
    }
    // A list's rows: its cells "~"-joined and ":image" (none for a selected list).
    static std::string rows(clistctrl& l, bool images) {
        std::string out;
        for (int r = 0; r < l.GetItemCount(); ++r) {
            char a[200], b[200];
            out += std::string(out.empty() ? "" : ",") + l.getitemtext(a, r, 0);
            if (l.getcolumncount() > 1) out += std::string("~") + l.getitemtext(b, r, 1);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (images) out += ":" + std::to_string(l.getimage(r));
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    static std::string title(clistctrl& l) {
        char text[200] = "";
        HDITEM h{};
        h.mask = HDI_TEXT;
        h.pszText = text;
        h.cchTextMax = sizeof text;
        if (l.GetHeaderCtrl()) l.GetHeaderCtrl()->GetItem(0, &h);
        return text;
    }
    std::string codes(int side, int expect = 0) {
        char buf[20000] = "";
        EXPECT_EQ(dlg->getcodes(side, buf, sizeof buf), expect);
        return buf;
    }
    // The menu of the side's tree at the item (null: low in the tree, off
    // the items), check run while it shows, command picked.
    void menu(int side, HTREEITEM at, UINT command, std::function<void(CMenu*)> check = nullptr) {
        ctreectrl& t = dlg->tree(side);
        CRect r(0, 0, 0, 0);
        if (at) {
            t.EnsureVisible(at);
            t.GetItemRect(at, &r, TRUE);
        }
        CPoint pt = at ? r.CenterPoint() : CPoint(5, 250);
        t.ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                    if (check) check(CMenu::FromHandle(dlg->menus.showing()));
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        EXPECT_EQ(dlg->treemenu(side, pt), 1);
        mxtest::pump();
    }
    void notify(int id, UINT code, NMHDR* nm) {
        nm->hwndFrom = dlg->GetDlgItem(id)->m_hWnd;
        nm->idFrom = static_cast<UINT_PTR>(id);
        nm->code = code;
        dlg->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(nm));
    }
};

// Both trees and list views from the masters, with their settings.
TEST_F(EaRoad, ClassificationsFromTheMasters) {
    EXPECT_EQ(tree(ceadlg::kprd), "Food/0:0,Rice {Paddy}/1:0,Wheat/1:0");
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:0,{A2} Livestock/1:2");
    EXPECT_EQ(rows(dlg->prdview, true), "Food~:0,Rice ~Paddy:0,Wheat~:0");
    EXPECT_EQ(rows(dlg->nicview, true), " Agriculture~A:0, Crops~A1:0, Livestock~A2:2");
    EXPECT_EQ(title(dlg->nicsel), "Selected Products/Services (NIC): (0)");
    EXPECT_EQ(title(dlg->prdsel), "Selected Products/Services (Zant): (0)");
    EXPECT_STREQ(dlg->cmdname, ceadlg::kverb);
    EXPECT_STREQ(dlg->helpkey, "nicname");
    EXPECT_STREQ(dlg->getclassname(), "eadlg");
    char text[40] = "";
    dlg->refdate.gettext(text, sizeof text);
    EXPECT_STREQ(text, "L");
    dlg->GetDlgItemText(ceadlg::kinterval, text, sizeof text);
    EXPECT_STREQ(text, "Quarterly");
    for (int id : {1094, 1101, 1391, int(cqdialog::koutdates), 1740})
        EXPECT_FALSE(dlg->GetDlgItem(id)->IsWindowVisible()) << id;
}

// Each product's aliases are the run of alias records from its code on:
// a code padded equal to the one before it ("0100" after "01") has its
// own run again, the aliases of a code without a product ("0102") go
// nowhere, and an alias record's code is read trimmed and padded.
TEST_F(EaRoad, AliasRunsOfEachProduct) {
    mxtest::TempDir dir;
    const std::string codes = dir.write(
        "mrprcod.dt",
        fingovtest::mastertext("mrprcod", {"*mrprkey product_code"},
                               {"product_code string l20", "product_name_mst string l60"},
                               {"01|Food", "0100|Food again", "0101|Rice", "0103|Maize", "02|Metals"}));
    const std::string aliases = dir.write(
        "prdally.dt", fingovtest::mastertext("prdally", {"#prdalk2 prdally_product_code product_alias"},
                                             {"prdally_product_code string l20", "product_alias string l60"},
                                             {"01|Grain", "0100|Staple", "0101|Paddy", "0102|Orphan",
                                              "010300|Corn", "0103  |Cob", "02|Ore", "0200000000|Metal"}));
    ASSERT_NO_FATAL_FAILURE(loadproducts(codes, aliases));
    EXPECT_EQ(tree(ceadlg::kprd),
              "Food {Grain,Staple}/0:0,Food again {Staple}/0:0,Rice {Paddy}/1:0,Maize {Cob,Corn}/1:0,Metals "
              "{Ore,Metal}/0:0");
}

// The code lists of icon presses (Ctrl: the branch), and their recall
// giving back the same list.
TEST_F(EaRoad, CodeListsRoundTrip) {
    const struct {
        int side;
        std::vector<std::pair<const char*, UINT>> clicks;
        const char* codes;
        const char* marks;  // the tree afterwards (the recall marks the same)
        bool same;          // the recall marks the same items
    } cases[] = {
        {ceadlg::kprd, {{"Food", MK_CONTROL}}, "01*", "Food/0:1,Rice {Paddy}/1:1,Wheat/1:1", true},
        {ceadlg::kprd, {{"Wheat", 0}}, "0102", "Food/0:0,Rice {Paddy}/1:0,Wheat/1:1", true},
        {ceadlg::kprd, {{"Food", 0}, {"Wheat", 0}}, "0102|01", "Food/0:1,Rice {Paddy}/1:0,Wheat/1:1", true},
        // The unlinked code is marked (image 3) but neither sent nor lets
        // its branch become "*"; the recall leaves it unmarked.
        {ceadlg::knic,
         {{"{A} Agriculture", MK_CONTROL}},
         "0101|01",
         "{A} Agriculture/0:1,{A1} Crops/1:1,{A2} Livestock/1:3",
         false},
        {ceadlg::knic,
         {{"{A2} Livestock", 0}},
         "",
         "{A} Agriculture/0:0,{A1} Crops/1:0,{A2} Livestock/1:3",
         false},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        for (const auto& k : c.clicks)
            fingovtest::clickicon(dlg->tree(c.side), item(c.side, k.first), k.second);
        EXPECT_EQ(tree(c.side), c.marks);
        EXPECT_EQ(codes(c.side), c.codes);
        dlg->clearall();
        const std::string opt = c.side == ceadlg::knic ? "-niccodes{" : "-prdcodes{";
        ASSERT_EQ(dlg->recallcmd((opt + c.codes + "}").c_str(), 0), 0);
        EXPECT_EQ(codes(c.side), c.codes);
        if (c.same) {
            EXPECT_EQ(tree(c.side), c.marks);
        }
    }
    // A recalled "01*" marks the whole NIC branch, the unlinked code as 3.
    dlg->clearall();
    ASSERT_EQ(dlg->recallcmd("-niccodes{01*} -prdcodes{0101}", 0), 0);
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:1,{A1} Crops/1:1,{A2} Livestock/1:3");
    EXPECT_EQ(tree(ceadlg::kprd), "Food/0:0,Rice {Paddy}/1:1,Wheat/1:0");
    EXPECT_EQ(rows(dlg->nicsel, false), "{A} Agriculture,{A1} Crops");
    EXPECT_EQ(title(dlg->nicsel), "Selected Products/Services (NIC): (2)");
    EXPECT_EQ(rows(dlg->nicview, true), " Agriculture~A:1, Crops~A1:1, Livestock~A2:3");
}

// 999 entries of one classification are sent; 1000 are refused with
// message 14, nothing sent.
TEST_F(EaRoad, ThousandCodesAreRefused) {
    HTREEITEM crops = nic("{A1} Crops");
    std::vector<HTREEITEM> added;
    for (int k = 1; k <= 1000; ++k)
        added.push_back(
            dlg->nictree.insertitem(-1, crops, k % 100 + 1, ("Code " + std::to_string(k)).c_str(), 0, 0));
    for (int k = 0; k < 999; ++k) dlg->nictree.setimage(added[k], 1);
    const std::string sent = codes(ceadlg::knic);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '|'), 998);
    dlg->nictree.setimage(added[999], 1);  // Crops' children all marked: still 1000 entries
    codes(ceadlg::knic, -2);
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    const std::size_t before = queued().size();
    {
        mxtest::responder r({fingovtest::box(14, "NIC codes")});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    EXPECT_EQ(queued().size(), before);
}

// The tree menus as the user picks them: Select Level absolute within the
// top-level branch, siblings without the unlinked codes, Collapse All
// keeping the level, Select All Levels greyed, Unselect All of the list
// view under the click; the caption follows.
TEST_F(EaRoad, Menus) {
    auto alllevels = [](UINT& state) {
        return [&state](CMenu* m) {
            for (int k = 0, n = m->GetMenuItemCount(); k < n; ++k)
                if (CMenu* sub = m->GetSubMenu(k); sub && sub->GetMenuItemID(0) == 32887)
                    state = m->GetMenuState(k, MF_BYPOSITION);
        };
    };
    UINT state = 0;
    menu(ceadlg::kprd, prd("Rice {Paddy}"), 32878, alllevels(state));  // Select Level "&2" on a leaf
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_EQ(tree(ceadlg::kprd), "Food/0:0,Rice {Paddy}/1:1,Wheat/1:1");
    EXPECT_EQ(title(dlg->prdsel), "Selected Products/Services (Zant): (2)");
    state = 0;
    menu(ceadlg::knic, nullptr, 32887, alllevels(state));  // menu 168: greyed, does nothing
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:0,{A2} Livestock/1:2");
    menu(ceadlg::knic, nic("{A1} Crops"), 32899);  // Select All Siblings
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:1,{A2} Livestock/1:2");
    menu(ceadlg::knic, nic("{A} Agriculture"), 33051);  // Last: unlinked leaves become 3
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:1,{A2} Livestock/1:3");
    EXPECT_EQ(title(dlg->nicsel), "Selected Products/Services (NIC): (1)");
    menu(ceadlg::knic, nullptr, 32984);  // Expand Upto Levels "&2"
    EXPECT_EQ(dlg->menus.gettree(ceadlg::knic)->level, 1);
    menu(ceadlg::knic, nullptr, 32966);  // Collapse All: the level stays
    EXPECT_EQ(dlg->menus.gettree(ceadlg::knic)->level, 1);
    EXPECT_FALSE(dlg->nictree.GetItemState(nic("{A} Agriculture"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // The NIC list view's menu holds Unselect All alone.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::knicswitch));
    ASSERT_TRUE(dlg->nicview.IsWindowVisible());
    int entries = 0;
    {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "Unselect All", mxtest::run([&](HWND) {
                                    entries = CMenu::FromHandle(dlg->menus.showing())->GetMenuItemCount();
                                    EXPECT_TRUE(mxtest::pick_menu(32991));
                                })}});
        CRect r;
        ASSERT_TRUE(dlg->nicview.GetItemRect(0, &r, LVIR_BOUNDS));
        CPoint pt(60, r.CenterPoint().y);
        dlg->nicview.ClientToScreen(&pt);
        EXPECT_EQ(dlg->viewmenu(ceadlg::knic, pt), 1);
        mxtest::pump();
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:0,{A2} Livestock/1:2");
    EXPECT_EQ(rows(dlg->nicview, true), " Agriculture~A:0, Crops~A1:0, Livestock~A2:2");
    EXPECT_EQ(tree(ceadlg::kprd), "Food/0:0,Rice {Paddy}/1:1,Wheat/1:1");
    EXPECT_EQ(title(dlg->nicsel), "Selected Products/Services (NIC): (0)");
}

// Searches in tree and list form; the list view's marks follow icon presses.
TEST_F(EaRoad, SearchesAndListViews) {
    dlg->SetDlgItemText(ceadlg::kprdsearchtext, "  paddy ");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::kprdsearch));
    EXPECT_EQ(dlg->prdtree.GetSelectedItem(), prd("Rice {Paddy}"));
    dlg->SetDlgItemText(ceadlg::kprdsearchtext, "barley");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::kprdsearch));
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONINFORMATION});
    // List form: the radios show; "By NIC Code" looks in column 1.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::knicswitch));
    EXPECT_TRUE(dlg->GetDlgItem(ceadlg::kbyniccode)->IsWindowVisible());
    char caption[40];
    dlg->GetDlgItemText(ceadlg::knicswitch, caption, sizeof caption);
    EXPECT_STREQ(caption, "Tree View");
    dlg->CheckRadioButton(ceadlg::kbynicname, ceadlg::kbyniccode, ceadlg::kbyniccode);
    dlg->SetDlgItemText(ceadlg::knicsearchtext, "a2");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::knicsearch));
    EXPECT_EQ(dlg->nicview.GetNextItem(-1, LVNI_SELECTED), 2);
    fingovtest::clickicon(dlg->nicview, 1);
    EXPECT_EQ(tree(ceadlg::knic), "{A} Agriculture/0:0,{A1} Crops/1:1,{A2} Livestock/1:2");
    EXPECT_EQ(rows(dlg->nicsel, false), "{A1} Crops");
    // Double click on the selected row unmarks it.
    dlg->nicsel.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    NMHDR nm{};
    notify(ceadlg::knicsel, NM_DBLCLK, &nm);
    EXPECT_EQ(rows(dlg->nicview, true), " Agriculture~A:0, Crops~A1:0, Livestock~A2:2");
    EXPECT_EQ(dlg->nicsel.GetItemCount(), 0);
}

// The dialog's own checks before the base's.
TEST_F(EaRoad, Checks) {
    const struct {
        std::function<void()> setup;
        UINT button;
        const char* message;  // null: sent
    } cases[] = {
        {[] {}, cqdialog::knew, "Select at least one Product Name or NIC Name."},
        {[this] { ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos)); }, cqdialog::kand, nullptr},
        {[this] { fingovtest::clickicon(dlg->nictree, nic("{A2} Livestock")); }, cqdialog::knew,
         "No data is available for the selected NIC code/s for any reference year.\nKindly select valid NIC "
         "code/s."},
        {[this] { dlg->refdate.settext("", 0); }, cqdialog::knew, "Please Enter Refence Date"},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kall));
        c.setup();
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        if (c.message) {
            mxtest::responder r({{modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.button));
        } else {
            ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.button));
        }
        EXPECT_EQ(queued().size(), before + (c.message ? 0 : 1)) << (c.message ? c.message : "sent");
    }
}

// The named commands: rows deleted through their items, clearall keeping
// the interval where the clear operation picks "Quarterly".
TEST_F(EaRoad, NamedCommands) {
    fingovtest::clickicon(dlg->prdtree, prd("Food"), MK_CONTROL);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1);
    dlg->prdsel.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), 0);
    EXPECT_EQ(cvu::cmd(dlg, "delrows"), 0);
    EXPECT_EQ(codes(ceadlg::kprd), "0102|01");
    auto* interval = static_cast<CComboBox*>(dlg->GetDlgItem(ceadlg::kinterval));
    interval->SetCurSel(1);
    dlg->CheckDlgButton(ceadlg::kshowcode, BST_CHECKED);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(interval->GetCurSel(), 1);
    EXPECT_EQ(codes(ceadlg::kprd), "");
    EXPECT_EQ(dlg->IsDlgButtonChecked(ceadlg::kshowcode), BST_UNCHECKED);
    dlg->clearall();
    EXPECT_EQ(interval->GetCurSel(), 0);
}

// The commands of the user's actions, byte for byte, and again after
// clearing and recalling.
TEST_F(EaRoad, Commands) {
    const std::string kend = " -awstmpl{eacos.rcs|1} -repeatcompinaws{0}";
    fingovtest::clickicon(dlg->prdtree, prd("Food"), MK_CONTROL);
    sends(cqdialog::knew,
          "QueryOnMainProductServiceGroup -l{o} -ol{x}  -niccodes{} -prdcodes{01*} -refyear{L} "
          "-reffreq{Quarterly} -showall{0} -showcode{0}" +
              kend,
          fingovtest::again::posted);
    dlg->clearall();
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::knicswitch));
    fingovtest::clickicon(dlg->nicview, 1);
    static_cast<CComboBox*>(dlg->GetDlgItem(ceadlg::kinterval))->SetCurSel(1);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ceadlg::kshowcode));
    sends(cqdialog::knew,
          "QueryOnMainProductServiceGroup -l{o} -ol{x}  -niccodes{0101} -prdcodes{} -refyear{L} "
          "-reffreq{Annual} -showall{0} -showcode{1}" +
              kend,
          fingovtest::again::posted);
}

// The dialog as the user sees it, with a mark of each kind.
TEST_F(EaRoad, Look) {
    fingovtest::clickicon(dlg->prdtree, prd("Food"), MK_CONTROL);
    fingovtest::clickicon(dlg->nictree, nic("{A} Agriculture"), MK_CONTROL);
    mxtest::pump();
    const mxtest::image im = mxtest::grab(dlg->m_hWnd);
    ASSERT_GT(im.width, 0);
    // With MX_EADLG_PICTURE the grab is written as a PPM file to look at.
    if (const char* out = std::getenv("MX_EADLG_PICTURE"); out && *out) {
        std::FILE* f = std::fopen(out, "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "P6 %d %d 255\n", im.width, im.height);
        for (COLORREF c : im.pixels) {
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
}

// The item texts of a products tree: names and aliases trimmed, aliases
// equal to the name (case ignored) or blank left out, no blank before the
// braces of a product without a name, a code of other characters than
// digits looked up afresh, and a long text cut to what an item holds.
TEST_F(EaRoad, ProductTextsFromNamesAndAliases) {
    const std::string longname(1995, 'x');
    mxtest::TempDir dir;
    const std::string codes = dir.write(
        "mrprcod.dt", fingovtest::mastertext("mrprcod", {"*mrprkey product_code"},
                                             {"product_code string l20", "product_name_mst string l1999"},
                                             {"01|  Food  ", "0101|", "0102|Wheat", "02|Metals",
                                              "02A|Ore lump", "03|" + longname}));
    const std::string aliases = dir.write(
        "prdally.dt", fingovtest::mastertext("prdally", {"#prdalk2 prdally_product_code product_alias"},
                                             {"prdally_product_code string l20", "product_alias string l200"},
                                             {"01|  Grain ", "01|FOOD", "01|   ", "0101|Paddy", "0102|Spelt",
                                              "0102|WHEAT", "02A|Chunk", "03|Ore"}));
    ASSERT_NO_FATAL_FAILURE(loadproducts(codes, aliases));
    std::vector<std::string> texts;
    for (HTREEITEM i = dlg->prdtree.GetRootItem(); i; i = dlg->prdtree.nextitem(i)) {
        char text[ctreectrl::ktextsize] = "";
        dlg->prdtree.getitemtext(text, i);
        texts.emplace_back(text);
    }
    const std::vector<std::string> want = {"Food {Grain}",     "{Paddy}",
                                           "Wheat {Spelt}",    "Metals",
                                           "Ore lump {Chunk}", (longname + " {Ore}").substr(0, 1999)};
    EXPECT_EQ(texts, want);
}

}  // namespace
