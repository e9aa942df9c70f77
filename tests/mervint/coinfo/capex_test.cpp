// "Capital Expenditure Projects" end to end in the main frame: opened by
// its navigator row, the industry master fetched from the stand-in at the
// first load, industries ticked on their icons, the command the stand-in
// queues compared whole with recall and paste of each sent line; the
// refusals and the 200-industry limit in both domains; recall of codes,
// the menus, the search, the list of ticked industries and a second
// master replacing the first.
#include <string>
#include <vector>

#include "coinfo/ccapexdlg.h"
#include "qkit/selcmds.h"
#include "cofix.h"
#include "rcs/clipboard.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char knoindustry[] =
    "To execute this query at least one Industry should be selected.\nPlease select at least one Industry "
    "and "
    "execute the query again. [13]";
const char kmsg14[] =
    "The selected Industry have exceeded the permissible selection limit.\nPlease scale down it to execute "
    "the "
    "query. [14]";

class CapexRoad : public cofix::road<ccapexdlg> {
protected:
    std::string indmaster = cofix::industries();
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Capital Expenditure Projects", 1, "OSC", "capcos.rcs", ""},
                            {"Capital Expenditure Projects", 2, "WS", "capws.rcs", ""}}));
        put("masters/masters/indproj.dt", indmaster);
        start();
        open("Capital Expenditure Projects");
    }
    ctreectrl& tree() { return dlg->tree; }
    HTREEITEM item(const char* text) { return tree().finditem(text, 0); }
    void clickicon(const char* text, UINT mods = 0) {
        HTREEITEM i = item(text);
        ASSERT_NE(i, nullptr) << text;
        tree().EnsureVisible(i);
        CRect r;
        tree().GetItemRect(i, &r, TRUE);
        for (int x = r.left - 1; x > r.left - 40; --x) {
            UINT flags = 0;
            if (tree().HitTest(CPoint(x, r.CenterPoint().y), &flags) == i && (flags & TVHT_ONITEMICON)) {
                ASSERT_TRUE(mxtest::click_at(tree().m_hWnd, x, r.CenterPoint().y, MK_LBUTTON, mods));
                mxtest::pump();
                return;
            }
        }
        FAIL() << "no icon for " << text;
    }
    std::string ticks() {
        std::string s;
        for (HTREEITEM i = tree().GetRootItem(); i; i = tree().nextitem(i)) {
            int image = 0;
            char text[200] = "";
            tree().getimage(&image, i);
            tree().getitemtext(text, i);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (image == 1) s += (s.empty() ? "" : ",") + std::string(text);
            MX_STRING_WARNINGS_ON
        }
        return s;
    }
    std::string codes() {
        char buf[20000] = "";
        EXPECT_EQ(dlg->getcodes(buf, sizeof buf), 0);
        return buf;
    }
    std::string header() {
        char title[200] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        dlg->sellist.GetColumn(0, &col);
        return title;
    }
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        ASSERT_TRUE(dlg->GetDlgItem(id)->IsWindowVisible());
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id));
        mxtest::pump();
    }
    void roundtrip(const std::string& cmd) {
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(ticks(), "");
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        press(cqdialog::knew);
        cclipboard c;
        ASSERT_EQ(c.open("w"), 0);
        c.puttext(cmd.c_str());
        c.close();
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
        press(cqdialog::knew);
        EXPECT_EQ(queued(), (std::vector<std::string>{cmd, cmd, cmd}));
    }
};

TEST_F(CapexRoad, ShowsTheFirstBranchOnly) {
    EXPECT_EQ(tree().GetCount(), 3u);
    EXPECT_EQ(item("Services"), nullptr);
    EXPECT_EQ(item("Banking"), nullptr);
    EXPECT_TRUE(tree().GetItemState(item("Manufacturing"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(dlg->expandlevel(), 1);
    EXPECT_EQ(header(), "Selected Industry: (0)");
    EXPECT_STREQ(dlg->getclassname(), "cqdialog");
    EXPECT_FALSE(dlgtest::enabled(dlg->m_hWnd, ccapexdlg::ksearch));
}

// Row 5: two industries ticked on their icons.
TEST_F(CapexRoad, TickedIndustriesReachTheQueue) {
    clickicon("Cement");
    clickicon("Steel");
    EXPECT_EQ(header(), "Selected Industry: (2)");
    press(cqdialog::knew);
    const std::string cmd =
        "QueryOnCapex -l{o} -ol{x} -industries{0101|0102} -awstmpl{capcos.rcs|1} -repeatcompinaws{0} "
        "-currency{INR} -annualise{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    EXPECT_EQ(ticks(), "Cement,Steel");  // the ticks stay after a send
    roundtrip(cmd);
    EXPECT_EQ(ticks(), "Cement,Steel");
}

// Row 6: the worksheet type chosen on its header radio.
TEST_F(CapexRoad, SecondOutputTypeAddsItsOption) {
    clickicon("Cement");
    clickicon("Steel");
    coutputgrid& g = dlg->grid;
    RECT r{};
    ASSERT_TRUE(g.GetCellRect(0, 2, &r));
    ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    mxtest::pump();
    ASSERT_EQ(g.getselcol(), 2);
    press(cqdialog::knew);
    const std::string cmd =
        "QueryOnCapex -l{o} -ol{x} -industries{0101|0102} -osctype{2} -awstmpl{capws.rcs|2} "
        "-repeatcompinaws{0} "
        "-currency{INR} -annualise{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    roundtrip(cmd);
}

// Row 7, "And" and "Add data" without the checks, the Ctrl tick.
TEST_F(CapexRoad, RefusalsAndTheButtonsWithoutChecks) {
    {
        mxtest::responder r({{modal_kind::message_box, "", knoindustry, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    // "Companies in OS": nothing ticked passes, with empty braces.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    press(cqdialog::kand);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].rfind("QueryOnCapex -l{a} -ol{a} -industries{} -awstmpl{capcos.rcs|1}", 0), 0u)
        << queued()[0];
    // A parent ticked with Ctrl: its children and itself, each written.
    clickicon("Manufacturing", MK_CONTROL);
    EXPECT_EQ(ticks(), "Manufacturing,Cement,Steel");
    EXPECT_EQ(codes(), "0101|0102|01");
    EXPECT_EQ(header(), "Selected Industry: (3)");
    dlg->setrepeatcomp(1);
    EXPECT_EQ(dlg->onadddata(), 0);
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_EQ(
        queued()[1],
        "QueryOnCapex -l{a} -ol{ao} -industries{0101|0102|01} -awstmpl{capcos.rcs|1} -repeatcompinaws{1} "
        "-currency{INR} -annualise{0}");
    clickicon("Manufacturing", MK_CONTROL);
    EXPECT_EQ(ticks(), "");
    EXPECT_EQ(header(), "Selected Industry: (0)");
}

TEST_F(CapexRoad, RecallTicksCodes) {
    const struct {
        const char* industries;
        const char* ticks;
    } cases[] = {
        {"01*", "Manufacturing,Cement,Steel"},
        {"0102", "Steel"},
        {"01", "Manufacturing"},
        {"0201", ""},  // not shown in the tree
        {"9999|0101", "Cement"},
    };
    for (const auto& c : cases) {
        dlg->selectitem(item("Steel"), 0, 1);
        EXPECT_EQ(
            dlg->recallcmd(
                (std::string("QueryOnCapex -l{o} -ol{x} -industries{") + c.industries + "}").c_str(), 0),
            0);
        EXPECT_EQ(ticks(), c.ticks) << c.industries;
    }
    // A clear keeps the output choices and empties the search.
    dlg->SetDlgItemText(ccapexdlg::ksearchtext, "Steel");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    EXPECT_EQ(dlg->clearall(), 0);
    EXPECT_EQ(ticks(), "");
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, ccapexdlg::ksearchtext), "");
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, cqdialog::kinos));
}

TEST_F(CapexRoad, SearchMenusAndList) {
    dlg->SetDlgItemText(ccapexdlg::ksearchtext, "steel");
    EXPECT_TRUE(dlgtest::enabled(dlg->m_hWnd, ccapexdlg::ksearch));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccapexdlg::ksearch));
    EXPECT_EQ(tree().GetSelectedItem(), item("Steel"));
    dlg->SetDlgItemText(ccapexdlg::ksearchtext, std::string(197, 's').c_str());
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Search string too long. Please reduce the search string.",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->search(), -1);
    }
    dlg->SetDlgItemText(ccapexdlg::ksearchtext, std::string(196, 's').c_str());
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->search(), -1);
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONINFORMATION});
    auto menuat = [&](HTREEITEM at, UINT command, const char* texts) {
        CRect r(0, 0, 0, 0);
        if (at) tree().GetItemRect(at, &r, TRUE);
        CPoint pt = at ? r.CenterPoint() : CPoint(5, 200);
        tree().ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", texts, mxtest::run([command](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        dlg->treemenu(pt);
        mxtest::pump();
    };
    menuat(item("Manufacturing"), 32878, "Select Level");  // "Select Level" "&2": the children
    EXPECT_EQ(ticks(), "Cement,Steel");
    menuat(nullptr, 32887, "Select &All Levels");  // "&1": the top level
    EXPECT_EQ(ticks(), "Manufacturing,Cement,Steel");
    EXPECT_EQ(header(), "Selected Industry: (3)");
    menuat(nullptr, 32991, "&Unselect All");
    EXPECT_EQ(ticks(), "");
    menuat(nullptr, 32966, "&Collapse All");  // the point lies in the tree
    EXPECT_EQ(dlg->expandlevel(), 0);
    EXPECT_FALSE(tree().GetItemState(item("Manufacturing"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menuat(nullptr, 32984, "Expand Upto Levels");
    EXPECT_EQ(dlg->expandlevel(), 1);
    EXPECT_TRUE(tree().GetItemState(item("Manufacturing"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menuat(item("Cement"), 33051, "Select Level");  // "&Last" on a leaf: itself
    EXPECT_EQ(ticks(), "Cement");
    // Collapse All from a point outside the tree keeps the tree open.
    {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "", mxtest::command(0)}});
        dlg->treemenu(CPoint(-500, -500));
    }
    EXPECT_EQ(dlg->runcommand(32966), 1);
    EXPECT_EQ(dlg->expandlevel(), 0);
    EXPECT_TRUE(tree().GetItemState(item("Manufacturing"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(dlg->runcommand(32899), 1);  // "Select All Siblings": nothing
    EXPECT_EQ(ticks(), "Cement");
    // A double click on a row of the ticked list unticks it.
    ASSERT_EQ(dlg->sellist.GetItemCount(), 1);
    CRect r;
    ASSERT_TRUE(dlg->sellist.GetItemRect(0, &r, LVIR_LABEL));
    ASSERT_TRUE(mxtest::click_at(dlg->sellist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, ccapexdlg::klisttimer));
    EXPECT_EQ(tree().GetSelectedItem(), item("Cement"));
    ASSERT_TRUE(mxtest::double_click_at(dlg->sellist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
    EXPECT_EQ(ticks(), "");
}

// A second master replaces the first and its manager (freed, as the one
// the dialog holds at its end: the leak check sees both). The second
// master's industries differ, so the tree shows which manager fills it.
TEST_F(CapexRoad, SecondMasterReplacesTheFirst) {
    clickicon("Cement");
    ASSERT_NE(dlg->manager(), nullptr);
    link.work.write(
        "masters/indproj2.dt",
        cofix::master("indproj", "indprk1", {"industry_gp_code", "industry_name"},
                      {"01|Mining", "0101|Coal", "0102|Iron Ore", "0103|Bauxite", "02|Services"}));
    dlg->setmasters("-indproj{|masters~indproj2.dt}");
    ASSERT_NE(dlg->manager(), nullptr);
    EXPECT_EQ(tree().GetCount(), 0u);
    EXPECT_EQ(header(), "Selected Industry: (0)");
    EXPECT_EQ(dlg->filltree(), 0);
    EXPECT_EQ(tree().GetCount(), 4u);
    EXPECT_NE(item("Coal"), nullptr);
    EXPECT_EQ(item("Cement"), nullptr);
    EXPECT_EQ(ticks(), "");
    // A master that does not load leaves no manager.
    dlg->setmasters("-indproj{|masters~nosuch.dt}");
    EXPECT_EQ(dlg->manager(), nullptr);
    EXPECT_EQ(dlg->filltree(), -1);
}

// More than 200 industries: refused in both domains, counted from the
// ticks of the moment.
class CapexBigRoad : public CapexRoad {
protected:
    void SetUp() override {
        std::vector<std::string> rows{"01|Manufacturing"};
        for (int g = 1; g <= 10; ++g) {
            char code[16];
            std::snprintf(code, sizeof code, "01%02d", g);
            rows.push_back(std::string(code) + "|Group " + std::to_string(g));
            for (int k = 1; k <= 20; ++k) {
                char sub[32];
                std::snprintf(sub, sizeof sub, "%s%02d", code, k);
                rows.push_back(std::string(sub) + "|Item " + sub);
            }
        }
        indmaster = cofix::master("indproj", "indprk1", {"industry_gp_code", "industry_name"}, rows);
        CapexRoad::SetUp();
    }
};

TEST_F(CapexBigRoad, TwoHundredIndustriesAtMost) {
    tree().expandtolevel(3);
    clickicon("Manufacturing", MK_CONTROL);
    EXPECT_EQ(dlg->sellist.GetItemCount(), 211);
    for (int domain : {cqdialog::kall, cqdialog::kinos}) {
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, domain));
        mxtest::responder r({{modal_kind::message_box, "", kmsg14, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnewsheet(), -1) << domain;
    }
    EXPECT_TRUE(queued().empty());
    // Eleven fewer: 200 pass.
    clickicon("Group 1", MK_CONTROL);
    EXPECT_EQ(dlg->sellist.GetItemCount(), 190);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    EXPECT_EQ(dlg->validate("x"), 0);
}

}  // namespace
