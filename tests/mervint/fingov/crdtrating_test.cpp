// "Credit Ratings" in the main frame: opened from the navigator by its
// title with its four masters on the stand-in. The lists and trees as the
// masters give them, the codes of tree marks and their recall, the menus
// of the instrument tree, the search, the checks of each button, paste,
// and the commands the stand-in records byte for byte.
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/crdtratingdlg.h"
#include "fingovtest.h"
#include "markfix.h"
#include "rcs/clipboard.h"
#include "roadfix.h"
#include "triggerrec.h"
#include "textutil/strwarn.h"

namespace {

using mx::modal_kind;

// Agencies "CRA1" (grades AAA, AA), "CRA2" (BBB, which the grade master
// lacks) and 25 more with long names; flagged instruments 01 (0101, 0102;
// 0103 unflagged), 0201 under the unflagged 02, 03 with 0301; statuses 01
// and 02.
class CrdRoad : public fingovtest::road<ccrdtratingdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{ccrdtratingdlg::ktitle, 1, "OSC", "ratcos.rcs", ""}}));
        std::vector<std::string> ratings = {"CRA1|AAA|01|1", "CRA1|AA|0101|2", "CRA1|AAA|0102|3",
                                            "CRA2|BBB|01|4"};
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (int i = 1; i <= 25; ++i)
            ratings.push_back("Rating Agency Number " + std::to_string(100 + i) + "|AA|01|" +
                              std::to_string(10 + i));
        MX_STRING_WARNINGS_ON
        put("masters/masters/mrasr.dt",
            fingovtest::mastertext(
                "mrasr",
                {"#mrasrk rating_agency_mst rating_grade rating_inst",
                 "#mrasrk2 ^rating_pos rating_grade rating_agency_mst rating_inst rating_seq"},
                {"rating_agency_mst string l40", "rating_grade string l10", "rating_inst string l20",
                 "rating_seq string l10", "=rating_pos si"},
                ratings));
        put("masters/masters/mrgrdord.dt",
            fingovtest::mastertext("mrgrdord", {"*mrgrdok1 mrgrdord_grade"},
                                   {"mrgrdord_grade string l10", "mrgrdord_order si"}, {"AA|2", "AAA|1"}));
        put("masters/masters/mrsectype.dt",
            fingovtest::mastertext(
                "mrsectype", {"*mrseck1 sectype_code"},
                {"sectype_code string l20", "sectype_name string l60", "sec_rating_flag string l4"},
                {"01|Bonds|Y", "0101|Secured|Y", "0102|Unsecured|y", "0103|Deposits|N", "02|Loans|N",
                 "0201|Term Loans|Y", "03|Paper|Y", "0301|Short Paper|Y"}));
        put("masters/masters/mratst.dt",
            fingovtest::mastertext("mratst", {"*mratstk1 rating_status_code"},
                                   {"rating_status_code string l14", "rating_status_name string l60"},
                                   {"01|Assigned", "02|Withdrawn"}));
        start();
        open(ccrdtratingdlg::ktitle);
    }
    static std::vector<std::string> texts(clistctrl& list) {
        std::vector<std::string> out;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            char t[200];
            out.push_back(list.getitemtext(t, r, 0));
        }
        return out;
    }
    // The tree's items in pre-order as "text/depth", "*" in front of marked ones.
    static std::string tree(ctreectrl& t) {
        std::string out;
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            char text[200];
            t.getitemtext(text, i);
            int image = 0, depth = 0;
            t.getimage(&image, i);
            for (HTREEITEM p = t.GetParentItem(i); p; p = t.GetParentItem(p)) ++depth;
            out += std::string(out.empty() ? "" : ",") + (image == 1 ? "*" : "") + text + "/" +
                   std::to_string(depth);
        }
        return out;
    }
    HTREEITEM item(ctreectrl& t, const char* text) {
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            char s[200];
            if (t.getitemtext(s, i) == 0 && std::string(s) == text) return i;
        }
        ADD_FAILURE() << text;
        return nullptr;
    }
    HTREEITEM inst(const char* text) { return item(dlg->insttree, text); }
    std::string instcodes() {
        char buf[2000] = "";
        EXPECT_EQ(dlg->getinstcodes(buf, sizeof buf), 0);
        return buf;
    }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
    // The instrument tree's menu at the item (or low in the tree for none)
    // with command picked.
    void menu(HTREEITEM at, UINT command, const char* text) {
        CRect r(0, 0, 0, 0);
        if (at) dlg->insttree.GetItemRect(at, &r, TRUE);
        CPoint pt = at ? r.CenterPoint() : CPoint(5, 300);
        dlg->insttree.ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", text, mxtest::run([command](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        dlg->instmenu(pt);
        mxtest::pump();
    }
    // A click on the radio's button.
    void pick(int id) {
        CWnd* radio = dlg->GetDlgItem(id);
        ASSERT_NE(radio, nullptr);
        CRect r;
        radio->GetClientRect(&r);
        ASSERT_TRUE(mxtest::click_at(radio->m_hWnd, 8, r.Height() / 2));
        ASSERT_EQ(dlg->IsDlgButtonChecked(id), BST_CHECKED);
    }
};

// One row per agency, grades the grade master holds in their order, the
// flagged instruments (0201 under the latest top item), the statuses.
TEST_F(CrdRoad, ListsAndTreesFromTheMasters) {
    const auto agencies = texts(dlg->agencies);
    ASSERT_EQ(agencies.size(), 27u);
    EXPECT_EQ(agencies[0], "CRA1");
    EXPECT_EQ(agencies[1], "CRA2");
    EXPECT_EQ(texts(dlg->grades), (std::vector<std::string>{"AAA", "AA"}));
    EXPECT_EQ(tree(dlg->insttree), "Bonds/0,Secured/1,Unsecured/1,Term Loans/1,Paper/0,Short Paper/1");
    EXPECT_EQ(tree(dlg->statustree), "Assigned/0,Withdrawn/0");
    EXPECT_EQ(dlg->islatest(), 0);
    EXPECT_STREQ(dlg->cmdname, ccrdtratingdlg::kallverb);
    EXPECT_STREQ(dlg->helpkey, "ratname");
    EXPECT_EQ(dlg->expandlevel(), 1);
}

// The codes of the instrument marks, and their recall marking the same items.
TEST_F(CrdRoad, CodesOfTheMarksRoundTrip) {
    const struct {
        std::vector<std::pair<const char*, UINT>> clicks;  // item, modifier keys
        const char* codes;
        bool same;  // the recall marks the same items ("Term Loans" shares 0101)
    } cases[] = {
        {{{"Bonds", MK_CONTROL}}, "01*", true},
        {{{"Unsecured", 0}}, "0102", true},
        {{{"Bonds", 0}, {"Unsecured", 0}}, "0102|01", true},
        {{{"Paper", MK_CONTROL}, {"Secured", 0}}, "0101|03*", false},
        {{{"Short Paper", 0}}, "0301", true},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        for (const auto& k : c.clicks) fingovtest::clickicon(dlg->insttree, inst(k.first), k.second);
        const std::string marks = tree(dlg->insttree);
        EXPECT_EQ(instcodes(), c.codes);
        dlg->clearall();
        ASSERT_EQ(dlg->recallcmd((std::string("-instcode{") + c.codes + "}").c_str(), 0), 0);
        if (c.same) {
            EXPECT_EQ(tree(dlg->insttree), marks) << c.codes;
        }
    }
    // A recalled "01*" marks the item and everything below it.
    dlg->clearall();
    ASSERT_EQ(dlg->recallcmd("-instcode{01*} -ratingstatus{02}", 0), 0);
    EXPECT_EQ(tree(dlg->insttree), "*Bonds/0,*Secured/1,*Unsecured/1,*Term Loans/1,Paper/0,Short Paper/1");
    EXPECT_EQ(tree(dlg->statustree), "Assigned/0,*Withdrawn/0");
}

// Agencies past 199 characters and past 20 names are sent and recalled
// whole.
TEST_F(CrdRoad, EveryAgencyIsSentAndRecalled) {
    dlg->agencies.setimage(-1, 1);
    const std::string sent = options();
    const std::size_t from = sent.find(" -agency{"), to = sent.find('}', from);
    ASSERT_NE(to, std::string::npos);
    EXPECT_GT(to - from, 600u);
    dlg->clearall();
    EXPECT_EQ(dlg->agencies.countimage(1), 0);
    ASSERT_EQ(dlg->recallcmd(sent.c_str(), 0), 0);
    EXPECT_EQ(dlg->agencies.countimage(1), 27);
}

// The instrument tree's menus as the user picks them.
TEST_F(CrdRoad, InstrumentMenus) {
    menu(inst("Bonds"), 32878, "Select Level");  // "&2": the children of the item
    EXPECT_EQ(tree(dlg->insttree), "Bonds/0,*Secured/1,*Unsecured/1,*Term Loans/1,Paper/0,Short Paper/1");
    menu(nullptr, 32991, "&Unselect All");
    menu(nullptr, 32887, "Select &All Levels");  // "&1": every top item
    EXPECT_EQ(tree(dlg->insttree), "*Bonds/0,Secured/1,Unsecured/1,Term Loans/1,*Paper/0,Short Paper/1");
    menu(nullptr, 32991, "&Unselect All");
    menu(inst("Unsecured"), 32899, "Select All Siblings");
    EXPECT_EQ(tree(dlg->insttree), "Bonds/0,*Secured/1,*Unsecured/1,*Term Loans/1,Paper/0,Short Paper/1");
    menu(nullptr, 32966, "&Collapse All");  // the point lies in the tree
    EXPECT_EQ(dlg->expandlevel(), 0);
    EXPECT_FALSE(dlg->insttree.GetItemState(inst("Bonds"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menu(nullptr, 32984, "Expand Upto Levels");
    EXPECT_EQ(dlg->expandlevel(), 1);
    EXPECT_TRUE(dlg->insttree.GetItemState(inst("Bonds"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // Collapse All remembered outside the tree: the level only.
    dlg->menus.setclickpoint(CPoint(-500, -500));
    dlg->SendMessage(WM_COMMAND, 32966, 0);
    EXPECT_EQ(dlg->expandlevel(), 0);
    EXPECT_TRUE(dlg->insttree.GetItemState(inst("Bonds"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // Menu 351 on the agency list; no menu at all on an empty tree.
    {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "&Select All", mxtest::run([](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(cselmenu::kselectall));
                                })}});
        CRect r;
        ASSERT_TRUE(dlg->agencies.GetItemRect(0, &r, LVIR_BOUNDS));
        ASSERT_TRUE(mxtest::click_at(dlg->agencies.m_hWnd, 60, r.CenterPoint().y, MK_RBUTTON));
        mxtest::pump();
    }
    EXPECT_EQ(dlg->agencies.countimage(1), 27);
    dlg->insttree.DeleteAllItems();
    dlg->instmenu(CPoint(20, 20));
    mxtest::pump();
}

TEST_F(CrdRoad, Search) {
    dlg->SetDlgItemText(ccrdtratingdlg::ksearchtext, std::string(197, 's').c_str());
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Search string too long. Please reduce the search string.",
              mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccrdtratingdlg::ksearch));
    }
    dlg->SetDlgItemText(ccrdtratingdlg::ksearchtext, std::string(196, 's').c_str());
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccrdtratingdlg::ksearch));
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONINFORMATION});
    dlg->SetDlgItemText(ccrdtratingdlg::ksearchtext, "  paper ");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccrdtratingdlg::ksearch));
    EXPECT_EQ(dlg->insttree.GetSelectedItem(), inst("Paper"));
}

// And and Add data send without checks; the other buttons need an
// agency for all companies (Not always); a recalled amount range is
// checked though hidden.
TEST_F(CrdRoad, ChecksOfEachButton) {
    const struct {
        UINT domain;
        UINT button;  // 0: And, 1: Add data, called as the buttons do
        bool sends;
    } cases[] = {
        {cqdialog::kall, 0, true},
        {cqdialog::kall, 1, true},
        {cqdialog::kall, cqdialog::kor, false},
        {cqdialog::kall, cqdialog::knew, false},
        {cqdialog::kall, cqdialog::kreplace, false},
        {cqdialog::kinos, cqdialog::knot, false},
        {cqdialog::kinos, cqdialog::knew, true},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.domain));
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        auto press = [&] {
            if (c.button == 0)
                dlg->onand();
            else if (c.button == 1)
                dlg->onadddata();
            else
                ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.button));
        };
        if (c.sends) {
            press();
        } else {
            mxtest::responder r(
                {{modal_kind::message_box, "", "No agency selected. [6]", mxtest::answer(IDOK)}});
            press();
        }
        EXPECT_EQ(queued().size(), before + (c.sends ? 1 : 0)) << c.button;
    }
    dlg->clearall();
    fingovtest::clickicon(dlg->agencies, 0);
    ASSERT_EQ(dlg->recallcmd("-from{5} -to{3}", 0), 0);
    mxtest::responder r({{modal_kind::message_box, "", "5 is greater than 3 [99]", mxtest::answer(IDOK)}});
    EXPECT_NE(dlg->validate("x"), 0);
}

// Only a "QueryOnCreditRatings" line is pasted: it clears, switches to
// "All Ratings" and restores its marks.
TEST_F(CrdRoad, Paste) {
    auto clip = [](const char* text) {
        cclipboard c;
        ASSERT_EQ(c.open("w"), 0);
        c.puttext(text);
        c.close();
    };
    pick(ccrdtratingdlg::klatest);
    fingovtest::clickicon(dlg->agencies, 1);
    clip("QueryOnLatestCreditRatings -agency{CRA1}\r\nsecond");
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_EQ(dlg->islatest(), 1);
    EXPECT_EQ(dlg->checkedrows(dlg->agencies), "CRA2");
    clip("  queryoncreditratings -agency{CRA1} -ratinggrd{AA} -coperating{y}\nnext");
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_EQ(dlg->islatest(), 0);
    EXPECT_EQ(dlg->checkedrows(dlg->agencies), "CRA1");
    EXPECT_EQ(dlg->checkedrows(dlg->grades), "AA");
    EXPECT_EQ(dlg->IsDlgButtonChecked(ccrdtratingdlg::kcoperating), BST_CHECKED);
}

// The commands of the user's actions, byte for byte, and again after
// clearing and recalling.
TEST_F(CrdRoad, Commands) {
    const std::string kend = " -awstmpl{ratcos.rcs|1} -repeatcompinaws{0} -currency{INR}";
    auto mark = [&] {
        fingovtest::clickicon(dlg->agencies, 0);
        fingovtest::clickicon(dlg->insttree, inst("Bonds"), MK_CONTROL);
        fingovtest::clickicon(dlg->grades, 0);
    };
    mark();
    sends(cqdialog::knew,
          "QueryOnCreditRatings -l{o} -ol{x}  -agency{CRA1} -instcode{01*} -ratinggrd{AAA} "
          "-ratingstatus{} -refyear{D365} -outyear{AP}" +
              kend,
          fingovtest::again::posted);
    dlg->clearall();
    mark();
    pick(ccrdtratingdlg::klatest);
    dlg->CheckDlgButton(ccrdtratingdlg::kcoperating, BST_CHECKED);
    sends(cqdialog::knew,
          "QueryOnLatestCreditRatings -l{o} -ol{x}  -agency{CRA1} -instcode{01*} -ratinggrd{AAA} "
          "-ratingstatus{} -coperating{Y} -refyear{D365}" +
              kend,
          fingovtest::again::posted);
    pick(ccrdtratingdlg::kallratings);
    EXPECT_EQ(dlg->islatest(), 0);
    dlg->clearall();
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    sends(cqdialog::knew,
          "QueryOnCreditRatings -l{a} -ol{x}  -agency{} -instcode{} -ratinggrd{} -ratingstatus{} "
          "-refyear{D365} -outyear{AP}" +
              kend,
          fingovtest::again::posted);
}

}  // namespace
