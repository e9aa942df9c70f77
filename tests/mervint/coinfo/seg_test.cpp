// "Business Segment-wise Information" end to end in the main frame: the
// product classification and indicator lists fetched from the stand-in at
// the first load, products marked, the segment kind, period, club box and
// scopes chosen, the command queued and recorded by the stand-in; the
// date boxes' cuts, the club's timer, recall and the saved history.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "coinfo/csegdlg.h"
#include "cofix.h"
#include "query/datecheck.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char knoproduct[] =
    "To execute this query at least one Product/Services should be selected.\nPlease select at least one "
    "Product/Services and execute the query again. [13]";

// The command of the table's rows, from the parts that differ.
std::string command(const char* verb, const char* qtype, const char* codes, int club, const char* reffreq,
                    const char* outfreq, const char* exprs, const char* tmpl) {
    return std::string(verb) + " -l{o} -ol{x} -qtype{" + qtype + "} " + codes +
           " -refyear{L} -outyear{AP} -club{" + std::to_string(club) + "} -reffreq{" + reffreq +
           "} -outfreq{" + outfreq + "} -exprlist{" + exprs + "} -awstmpl{" + tmpl +
           "} -currency{INR} -annualise{0} -repeatcompinaws{0}";
}

class SegRoad : public cofix::road<csegdlg> {
protected:
    // The code master's rows ("code|name").
    virtual std::vector<std::string> products() {
        return {"01|Cement", "0101|Grey Cement", "0102|White Cement", "02|Steel"};
    }
    void SetUp() override {
        road::SetUp();
        csegdlg::refhistory.clear();
        csegdlg::outhistory.clear();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Business Segment-wise Information, nonclub", 1, "OSC", "segcos.rcs", ""},
                            {"Business Segment-wise Information, club", 1, "OSC", "segclub.rcs", ""}}));
        put("masters/masters/mrprcod.dt",
            cofix::master("mrprcod", "mrprkey", {"product_code", "product_name_mst"}, products()));
        // Three aliases of Grey Cement in master order; one alias of Cement
        // equal to its name in another case.
        put("masters/masters/prdally.dt",
            cofix::master("prdally", "prdalk2", {"prdally_product_code", "product_alias"},
                          {"01000000000000000000|CEMENT", "01010000000000000000|OPC",
                           "01010000000000000000|Portland", "01010000000000000000|Grey"}));
        putfld("masters/dozivuv/segfin.fld", cofix::maclist({{"0100000", "Segment Sales", "Rs. Cr"}}));
        putfld("masters/dozivuv/segint.fld", cofix::maclist({{"0200000", "Segment Revenue", "Rs. Cr"}}));
        start();
        open(csegdlg::ktitle);
    }
    HTREEITEM item(const char* text) { return dlg->picker.tree.finditem(text, 0); }
    // A press on the item's image (Ctrl: its branch).
    void mark(const char* text, int branch) {
        HTREEITEM i = item(text);
        ASSERT_NE(i, nullptr) << text;
        dlg->picker.tcb.lbuttondown(nullptr, i, 0, "", 1, branch ? 1 : 0, 0, 0);
    }
    void press(int id) { ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id)); }
    std::string text(int id) {
        char buf[300] = "";
        dlg->GetDlgItemText(id, buf, sizeof buf);
        return buf;
    }
    // Text pasted into a date box: the whole text, then its edit change.
    void pastedate(CRCombo& combo, const char* text) {
        combo.SetWindowText(text);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_EDITCHANGE),
                         reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    int on(int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }
    cmacgrid& interim() { return dlg->interimgrid; }
};

TEST_F(SegRoad, NamesShowTheirAliasesOnce) {
    EXPECT_NE(item("Cement"), nullptr) << "the alias equal to the name in another case is left out";
    EXPECT_NE(item("Grey Cement {OPC,Portland,Grey}"), nullptr);
    EXPECT_NE(item("Steel"), nullptr);
}

TEST_F(SegRoad, EachStateSendsItsCommand) {
    const std::string tmpl = "segcos.rcs|1", club = "segclub.rcs|1", annual = "Annual Finance Standalone";
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    // Nothing marked under "All Companies": refused.
    {
        mxtest::responder r({{modal_kind::message_box, "", knoproduct, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());

    mark("Cement", 1);
    const int marked = dlg->picker.selected.GetItemCount();
    ASSERT_GT(marked, 0);
    press(cqdialog::knew);
    std::vector<std::string> want{command(csegdlg::knonclubbed, "1", "-codes{01*}", 0, annual.c_str(),
                                          annual.c_str(), "Segment sales|||c", tmpl.c_str())};
    EXPECT_EQ(queued(), want);

    press(csegdlg::kclub);
    EXPECT_EQ(dlg->refdatecheck, &yrcheck_tfqmwdalln);
    press(cqdialog::knew);
    want.push_back(command(csegdlg::kclubbed, "1", "-codes{01*}", 1, annual.c_str(), annual.c_str(),
                           "Segment sales|||c", club.c_str()));
    EXPECT_EQ(queued(), want);

    // Geography: the club box cleared, no codes (two blanks), the marks kept.
    press(csegdlg::kbygeography);
    EXPECT_FALSE(on(csegdlg::kclub));
    press(cqdialog::knew);
    want.push_back(command(csegdlg::kgeography, "1", "", 0, annual.c_str(), annual.c_str(),
                           "Segment sales|||c", tmpl.c_str()));
    EXPECT_EQ(queued(), want);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), marked);

    // Back to products, "Interim Quarterly", "Consolidated" for Query-on,
    // "Segment Revenue" ticked with its range.
    press(csegdlg::kbyproducts);
    press(csegdlg::kquarterly);
    static_cast<CComboBox*>(dlg->GetDlgItem(csegdlg::krefscope))->SetCurSel(1);
    ASSERT_TRUE(interim().IsWindowVisible());
    ASSERT_FALSE(dlg->annualgrid.IsWindowVisible());
    ASSERT_EQ(interim().setseltext("Segment Revenue|10|100|Rs. Cr", "@", "|", 1), 0);
    press(cqdialog::knew);
    want.push_back(command(csegdlg::knonclubbed, "2", "-codes{01*}", 0, "Quarterly Interim Consolidated",
                           "Quarterly Interim Standalone", "Segment Revenue|10|100|Rs. Cr", tmpl.c_str()));
    EXPECT_EQ(queued(), want);

    // "clearall" then "recall": the period, the scope, the marks and the
    // indicator come back.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 0);
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_TRUE(on(csegdlg::kquarterly));
    EXPECT_EQ(static_cast<CComboBox*>(dlg->GetDlgItem(csegdlg::krefscope))->GetCurSel(), 1);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), marked);
    CString sel;
    interim().getseltext(sel, "@", "|", 1);
    EXPECT_EQ(std::string(sel.GetString()), "Segment Revenue|10|100|Rs. Cr");
}

TEST_F(SegRoad, DateBoxesCutWhatTheyCannotTake) {
    struct row {
        int output;  // the Output box, else Query-on
        const char* typed;
        const char* kept;
    };
    const row rows[] = {
        {0, "2001,2002", "2001"},
        {1, "2001,2002", "2001,2002"},
        {0, "L$5", "L"},
        {1, "AP$5", "AP"},
    };
    for (const auto& r : rows) {
        CRCombo& combo = r.output ? dlg->outdate : dlg->refdate;
        pastedate(combo, r.typed);
        char got[300] = "";
        combo.GetWindowText(got, sizeof got);
        EXPECT_STREQ(got, r.kept) << r.typed;
    }
}

TEST_F(SegRoad, ClubCutsTheQueryOnRangeWithinItsTimer) {
    // Club clear: a range stays.
    dlg->refdate.SetWindowText("L-2");
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, csegdlg::kclubtimer));
    EXPECT_EQ(text(cqdialog::kqueryon), "L-2");
    // Club checked: cut before the "-", the uncut entry gone from the list.
    press(csegdlg::kclub);
    dlg->refdate.addhistory();
    ASSERT_GE(dlg->refdate.FindStringExact(-1, "L-2"), 0);
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, csegdlg::kclubtimer));
    EXPECT_EQ(text(cqdialog::kqueryon), "L");
    EXPECT_LT(dlg->refdate.FindStringExact(-1, "L-2"), 0);
    EXPECT_GE(dlg->refdate.FindStringExact(-1, "L"), 0);
}

TEST_F(SegRoad, RecallOfTheClubVerbLeavesItsHandlerToClub) {
    // The verb checks the box without its handler: the club's date checks
    // come only with a later "-club{1}".
    dlg->recallcmd("QueryOnSegmentwiseInformationClubbed -refyear{L}", 0);
    EXPECT_TRUE(on(csegdlg::kclub));
    EXPECT_EQ(dlg->refdatecheck, &yrcheck_tqmwdn);
    dlg->recallcmd("QueryOnSegmentwiseInformationClubbed -refyear{L} -club{1}", 0);
    EXPECT_EQ(dlg->refdatecheck, &yrcheck_tfqmwdalln);
    EXPECT_EQ(dlg->outdatecheck, &yocheck_tfqmwdalln);
}

TEST_F(SegRoad, OverlongRecalledDatesAreSkipped) {
    const std::string year(csegdlg::kdatemax + 1, '2');
    dlg->recallcmd(("QueryOnSegmentwiseInformationNonClubbed -refyear{" + year + "} -outyear{2001}").c_str(),
                   0);
    EXPECT_EQ(text(cqdialog::kqueryon), "L");
    EXPECT_EQ(text(cqdialog::koutdates), "2001");
}

TEST_F(SegRoad, HistoryIsCopiedOnlyWithRoomForItsEnd) {
    csegdlg::refhistory = {"L", "", "2001"};
    csegdlg::outhistory = {"AP"};
    const std::string want = " -rhistory{@L@2001} -ohistory{@AP}";
    std::vector<char> buf(want.size() + 1, 'x');
    EXPECT_EQ(dlg->gethistory(buf.data(), static_cast<int>(want.size())), -1) << "no room for the terminator";
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(dlg->gethistory(buf.data(), static_cast<int>(buf.size())), 0);
    EXPECT_EQ(std::string(buf.data()), want);
}

// The picker's menus, keys, sorts and searches on the small classification.
class SegPicker : public SegRoad {
protected:
    // The selected list's rows in order, joined by ",".
    std::string selrows() {
        std::string out;
        char t[2000];
        for (int r = 0; r < dlg->picker.selected.GetItemCount(); ++r) {
            dlg->picker.selected.GetItemText(r, 0, t, sizeof t);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            out += (out.empty() ? "" : ",") + std::string(t);
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    // The same in text order.
    std::string marked() {
        std::vector<std::string> rows;
        char t[2000];
        for (int r = 0; r < dlg->picker.selected.GetItemCount(); ++r) {
            dlg->picker.selected.GetItemText(r, 0, t, sizeof t);
            rows.emplace_back(t);
        }
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const auto& r : rows) out += (out.empty() ? "" : ",") + r;
        return out;
    }
    // The screen point of the item's text, or below every item.
    CPoint at(const char* text) {
        CRect r(0, 0, 0, 0);
        CPoint pt;
        if (text) {
            dlg->picker.tree.EnsureVisible(item(text));
            dlg->picker.tree.GetItemRect(item(text), &r, TRUE);
            pt = r.CenterPoint();
        } else {
            dlg->picker.tree.GetClientRect(&r);
            pt = CPoint(5, r.bottom - 5);
        }
        dlg->picker.tree.ClientToScreen(&pt);
        return pt;
    }
    // The tree's menu at the item (null: off the items); check runs while
    // it shows; command picked.
    void treemenu(const char* where, UINT command, std::function<void(CMenu*)> check = nullptr) {
        mxtest::responder r({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                  if (check) check(CMenu::FromHandle(dlg->menus.showing()));
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        EXPECT_EQ(dlg->ontreemenu(at(where)), 1);
        mxtest::pump();
    }
    void notify(int id, UINT code, NMHDR* nm) {
        nm->hwndFrom = dlg->GetDlgItem(id)->m_hWnd;
        nm->idFrom = static_cast<UINT_PTR>(id);
        nm->code = code;
        dlg->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(nm));
    }
    void selkey(WORD vk) {
        NMLVKEYDOWN k{};
        k.wVKey = vk;
        notify(csegdlg::kselected, LVN_KEYDOWN, &k.hdr);
    }
    void columnclick(int id, int column) {
        NMLISTVIEW l{};
        l.iSubItem = column;
        notify(id, LVN_COLUMNCLICK, &l.hdr);
    }
    void selectrow(int row) {
        dlg->picker.selected.SetItemState(-1, 0, LVIS_SELECTED);
        if (row >= 0) dlg->picker.selected.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
};

TEST_F(SegPicker, TreeMenuCommands) {
    const std::string grey = "Grey Cement {OPC,Portland,Grey}";
    const struct {
        const char* at;
        UINT command;
        std::string marked;
    } rows[] = {
        {"Cement", 32878, grey + ",White Cement"},        // Select Level 2: the children
        {"Steel", 32878, ""},                             // ... of a leaf: nothing
        {"Steel", 33042, "Steel"},                        // 2 or Last: the leaf itself
        {"Cement", 33051, grey + ",White Cement"},        // Last: the branch's leaves
        {"White Cement", 32899, grey + ",White Cement"},  // Select All Siblings
        {"Cement", 32887, ""},                            // Select All Levels: no handler here
    };
    dlg->picker.tree.expandtolevel(-1);
    for (const auto& r : rows) {
        dlg->picker.unselectall();
        treemenu(r.at, r.command);
        EXPECT_EQ(marked(), r.marked) << r.at << " " << r.command;
    }
    // "Unselect All" from the menu.
    mark("Cement", 1);
    ASSERT_NE(selrows(), "");
    treemenu("Cement", csegdlg::kunselectcmd);
    EXPECT_EQ(selrows(), "");
    // Off an item "Select Level" is greyed; Expand Upto Levels 1 collapses
    // the tree first and is checked on the next popup.
    UINT first = 0, one = 0;
    treemenu(nullptr, 32983, [&](CMenu* m) { first = m->GetMenuState(0, MF_BYPOSITION); });
    EXPECT_TRUE(first & MF_GRAYED);
    EXPECT_FALSE(dlg->picker.tree.GetItemState(item("Cement"), TVIS_EXPANDED) & TVIS_EXPANDED);
    treemenu("Steel", 32966, [&](CMenu* m) {
        one = m->GetMenuState(32983, MF_BYCOMMAND);
        first = m->GetMenuState(0, MF_BYPOSITION);
    });
    EXPECT_TRUE(one & MF_CHECKED);
    EXPECT_FALSE(first & MF_GRAYED);
}

TEST_F(SegPicker, ListViewMenuOffersUnselectAllAlone) {
    press(csegdlg::kviewbutton);
    ASSERT_TRUE(dlg->picker.list.IsWindowVisible());
    mark("Cement", 1);
    ASSERT_EQ(dlg->picker.selected.GetItemCount(), 3);
    int entries = 0;
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Unselect All", mxtest::run([&](HWND) {
                                  entries = CMenu::FromHandle(dlg->menus.showing())->GetMenuItemCount();
                                  EXPECT_TRUE(mxtest::pick_menu(csegdlg::kunselectcmd));
                              })}});
        CRect area;
        dlg->picker.list.GetWindowRect(&area);
        EXPECT_EQ(dlg->onlistviewmenu(area.CenterPoint()), 1);
        mxtest::pump();
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(selrows(), "");
}

TEST_F(SegPicker, SelectedListKeysAndFollowTimer) {
    mark("Steel", 0);
    mark("White Cement", 0);
    ASSERT_EQ(selrows(), "Steel,White Cement");
    // Delete with no row highlighted does nothing.
    selectrow(-1);
    selkey(VK_DELETE);
    EXPECT_EQ(selrows(), "Steel,White Cement");
    // A moving key starts the follow timer: the tree selects the row's item.
    selectrow(1);
    selkey(VK_DOWN);
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, csegdlg::kfollowtimer));
    EXPECT_EQ(dlg->picker.tree.GetSelectedItem(), item("White Cement"));
    EXPECT_FALSE(mxtest::fire_timer(dlg->m_hWnd, csegdlg::kfollowtimer)) << "stopped on its tick";
    selkey(VK_DELETE);
    EXPECT_EQ(selrows(), "Steel");
    // Space on the tree marks its selected item; with Ctrl the branch.
    dlg->picker.tree.SelectItem(item("Cement"));
    ASSERT_TRUE(mxtest::press_key(dlg->picker.tree.m_hWnd, VK_SPACE, MK_CONTROL));
    mxtest::pump();
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 4);
}

TEST_F(SegPicker, ColumnClicksToggleTheSort) {
    mark("White Cement", 0);
    mark("Steel", 0);
    mark("Cement", 0);
    ASSERT_EQ(selrows(), "White Cement,Steel,Cement");
    columnclick(csegdlg::kselected, 0);
    EXPECT_EQ(selrows(), "Cement,Steel,White Cement");
    columnclick(csegdlg::kselected, 0);
    EXPECT_EQ(selrows(), "White Cement,Steel,Cement");
    // The list view sorts by its own direction, first click ascending.
    columnclick(csegdlg::klistview, 0);
    char first[200] = "";
    dlg->picker.list.GetItemText(0, 0, first, sizeof first);
    EXPECT_STREQ(first, "Cement");
    columnclick(csegdlg::klistview, 0);
    dlg->picker.list.GetItemText(0, 0, first, sizeof first);
    EXPECT_STREQ(first, "White Cement");
}

TEST_F(SegPicker, AutoSearchKeepsOnlyWhatIsFound) {
    const struct {
        int listview;
        const char* typed;
        const char* kept;
    } rows[] = {
        {1, "Gr", "Gr"},
        {1, "Gx", "G"},
        {0, "S", ""},
    };
    for (const auto& r : rows) {
        if (dlg->picker.islistview() != r.listview) press(csegdlg::kviewbutton);
        dlg->SetDlgItemText(csegdlg::kautosearch, r.typed);
        mxtest::pump();
        EXPECT_EQ(text(csegdlg::kautosearch), r.kept) << r.typed;
    }
    // The search button: a miss beeps, says so and gives the focus back.
    dlg->SetDlgItemText(csegdlg::ksearchtext, "Zinc");
    CWnd* top = dlg->GetTopLevelParent();
    top->ShowWindow(SW_SHOW);
    ::SetFocus(top->m_hWnd);  // activates the main frame
    ASSERT_TRUE(mxtest::run_until([&] { return ::GetFocus() != nullptr; }));
    ::SetFocus(dlg->GetDlgItem(csegdlg::kviewbutton)->m_hWnd);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        press(csegdlg::ksearch);
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONASTERISK});
    EXPECT_TRUE(
        mxtest::run_until([&] { return ::GetFocus() == ::GetDlgItem(dlg->m_hWnd, csegdlg::ksearchtext); }));
}

// Eleven groups of 91 products each: 1001 codes to mark one by one.
class SegManyRoad : public SegRoad {
protected:
    std::vector<std::string> products() override {
        std::vector<std::string> rows;
        for (int g = 1; g <= 11; ++g) {
            char code[8];
            std::snprintf(code, sizeof code, "%02d", g);
            rows.push_back(std::string(code) + "|Group " + code);
            for (int p = 1; p <= 91; ++p) {
                char leaf[8];
                std::snprintf(leaf, sizeof leaf, "%02d%02d", g, p);
                rows.push_back(std::string(leaf) + "|Product " + leaf);
            }
        }
        return rows;
    }
    // The first n products' codes, "|"-joined.
    static std::string codes(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            char leaf[24];
            std::snprintf(leaf, sizeof leaf, "%02d%02d", i / 91 + 1, i % 91 + 1);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            out += (out.empty() ? "" : "|") + std::string(leaf);
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
};

TEST_F(SegManyRoad, ACommandTakesFewerThanAThousandCodes) {
    const char kmsg14[] =
        "The selected Product/Services have exceeded the permissible selection limit.\nPlease scale down it "
        "to "
        "execute the query. [14]";
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    dlg->recallcmd(("QueryOnSegmentwiseInformationNonClubbed -codes{" + codes(999) + "}").c_str(), 0);
    press(cqdialog::knew);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_NE(queued()[0].find("-codes{" + codes(999) + "}"), std::string::npos);

    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    dlg->recallcmd(("QueryOnSegmentwiseInformationNonClubbed -codes{" + codes(1000) + "}").c_str(), 0);
    MX_STRING_WARNINGS_ON {
        mxtest::responder r({{modal_kind::message_box, "", kmsg14, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_EQ(queued().size(), 1u) << "nothing sent";
}

}  // namespace
