// "Address" end to end in the main frame: opened by its navigator row, its
// masters (the district tree and the expression list) fetched from the
// stand-in at the first load, filled in as a user would, and the command
// the stand-in queues compared whole; recall and paste of each sent line;
// the refusals; the state and district picker's ticks, code lists,
// recall, menus, search and views; the pattern filter and the mends of
// the options' size, the recalled location and overlong recalled values.
#include <algorithm>
#include <string>
#include <vector>

#include "coinfo/caddrdlg.h"
#include "qkit/selcmds.h"
#include "cofix.h"
#include "query/qdesc.h"
#include "rcs/clipboard.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char kmsg17[] =
    "To execute this query select at least one State/District or enter Pincode/s, or a text pattern to "
    "search in  "
    "Address. [17]";

class AddressRoad : public cofix::road<caddrdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{"Address", 1, "OSC", "addcos.rcs", ""}}));
        put("masters/masters/mrdist.dt", cofix::districts());
        putfld("masters/dozivuv/addr.fld", cofix::maclist({{"0100000", "Paid-up Capital", "Rs. Cr"},
                                                           {"0200000", "Total Income", "Rs. Cr"}}));
        start();
        open("Address");
    }
    caddrdistdlg& picker() { return *dlg->distpage; }
    ctreectrl& tree() { return picker().tree; }
    HTREEITEM item(const char* text) { return tree().finditem(text, 0); }
    // The tab chosen by a click on its title.
    void clicktab(int n) {
        CRect r;
        ASSERT_TRUE(dlg->tabs.GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(dlg->tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_EQ(dlg->curtab(), n);
    }
    // A point on the item's icon, as the tree's hit test says.
    CPoint iconpoint(HTREEITEM i) {
        tree().EnsureVisible(i);
        CRect r;
        tree().GetItemRect(i, &r, TRUE);
        for (int x = r.left - 1; x > r.left - 40; --x) {
            UINT flags = 0;
            if (tree().HitTest(CPoint(x, r.CenterPoint().y), &flags) == i && (flags & TVHT_ONITEMICON))
                return CPoint(x, r.CenterPoint().y);
        }
        ADD_FAILURE() << "no icon";
        return CPoint(0, 0);
    }
    void clickicon(const char* text, UINT mods = 0) {
        const CPoint p = iconpoint(item(text));
        ASSERT_TRUE(mxtest::click_at(tree().m_hWnd, p.x, p.y, MK_LBUTTON, mods));
        mxtest::pump();
    }
    void clicktext(const char* text) {
        CRect r;
        tree().GetItemRect(item(text), &r, TRUE);
        ASSERT_TRUE(mxtest::click_at(tree().m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
    }
    // The ticked tree items' texts, depth-first.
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
        EXPECT_EQ(picker().getcodes(buf, sizeof buf), 0);
        return buf;
    }
    std::string header() {
        char title[200] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        picker().ticked.GetColumn(0, &col);
        return title;
    }
    // A radio clicked on its button (the anchors stretch radios wider
    // than their text).
    void clickradio(int id) {
        HWND w = ::GetDlgItem(dlg->m_hWnd, id);
        CRect r;
        ::GetClientRect(w, &r);
        ASSERT_TRUE(mxtest::click_at(w, 5, r.Height() / 2));
        mxtest::pump();
        ASSERT_TRUE(dlgtest::checked(dlg->m_hWnd, id));
    }
    void typeinto(int id, const char* text, CWnd* in = nullptr) {
        HWND w = ::GetDlgItem((in ? in : dlg)->m_hWnd, id);
        ::SetFocus(w);
        ASSERT_TRUE(mxtest::type_text(w, text));
    }
    // The expression grid: a row ticked by a click, its ranges typed.
    void tickrow(ROWCOL row, const char* from, const char* to) {
        cmacgrid& g = dlg->exprgrid;
        RECT rc{};
        ASSERT_TRUE(g.GetCellRect(row, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        ASSERT_EQ(std::string(g.GetValueRowCol(row, cmacgrid::kcheck).GetString()), "1");
        for (auto [col, text] : {std::pair{cmacgrid::kfrom, from}, std::pair{cmacgrid::kto, to}}) {
            ASSERT_TRUE(g.SetCurrentCell(row, col));
            ASSERT_TRUE(mxtest::type_text(g.m_hWnd, text));
            ASSERT_TRUE(mxtest::press_key(g.m_hWnd, VK_RETURN));
        }
    }
    // The button pressed as a user would: its answer through the queue.
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        ASSERT_TRUE(dlg->GetDlgItem(id)->IsWindowVisible());
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id));
        mxtest::pump();
    }
    // After a sent command: recall into the cleared dialog and paste of
    // the line each send the same command again.
    void roundtrip(int button, const std::string& cmd) {
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(ticks(), "");
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        press(button);
        cclipboard c;
        ASSERT_EQ(c.open("w"), 0);
        c.puttext((cmd + "\r\n").c_str());
        c.close();
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
        press(button);
        EXPECT_EQ(queued(), (std::vector<std::string>{cmd, cmd, cmd}));
    }
};

TEST_F(AddressRoad, OpensOnPincodesWithRegisteredOffice) {
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_TRUE(dlg->pinpage->IsWindowVisible());
    EXPECT_FALSE(dlg->distpage->IsWindowVisible());
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, caddrdlg::kregistered));
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpatternlabel),
              "Enter Pattern for Search within Registered Office Address:");
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, cqdialog::knew), "Send to &new OSC");
    EXPECT_STREQ(dlg->getclassname(), "addrdlg");
    // The picker's tree holds the master, expanded one level.
    EXPECT_EQ(tree().GetCount(), 6u);
    EXPECT_EQ(picker().treelevel(), 1);
    EXPECT_EQ(header(), "Selected State/District Names: (0)");
    EXPECT_EQ(dlgtest::text_of(picker().m_hWnd, caddrdistdlg::klabel), "Select State/District:");
    // The picker's tips live in the dialog's tooltip control.
    const std::pair<int, const char*> tips[] = {
        {caddrdistdlg::ktree, "Tree of States and Districts"},
        {caddrdistdlg::kview, "List of States and Districts"},
        {caddrdistdlg::kautotext, "Enter text here for auto search on State/District names"},
        {caddrdistdlg::ksearchtext, "Enter text here for embedded search on State/District names"},
        {caddrdistdlg::ksearch, "Start search"},
        {caddrdistdlg::kswitch, "Toggle switch for Tree/List view"},
        {caddrdistdlg::kunselect, "Uncheck all selected State/District names"},
        {caddrdistdlg::kticked, "Selected State/District names"},
    };
    for (const auto& [id, tip] : tips) {
        CString text;
        dlg->tooltip.GetText(text, picker().GetDlgItem(id));
        EXPECT_STREQ(text.GetString(), tip) << id;
    }
    clickradio(caddrdlg::kregistrar);
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpatternlabel),
              "Enter Pattern for Search within Registrar's Office Address:");
}

// Row 1: pincodes typed, "Send to new OSC".
TEST_F(AddressRoad, PincodesReachTheQueue) {
    typeinto(caddrpindlg::kpins, "400001,400050-400099", dlg->pinpage.get());
    press(cqdialog::knew);
    const std::string cmd =
        "QueryOnAddressByPincode -l{o} -ol{x}  -atype{Registered Office} -pin{400001,400050-400099} "
        "-address{} "
        "-awstmpl{addcos.rcs|1} -exprlist{} -currency{INR} -annualise{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    roundtrip(cqdialog::knew, cmd);
    EXPECT_EQ(dlgtest::text_of(dlg->pinpage->m_hWnd, caddrpindlg::kpins), "400001,400050-400099");
}

// Row 2: office type, districts ticked with the mouse, a pattern and an
// expression with its ranges.
TEST_F(AddressRoad, DistrictsPatternAndExpressionReachTheQueue) {
    clickradio(caddrdlg::kregistrar);
    clicktab(1);
    EXPECT_TRUE(dlg->distpage->IsWindowVisible());
    EXPECT_FALSE(dlg->pinpage->IsWindowVisible());
    clickicon("MAHARASHTRA", MK_CONTROL);
    clickicon("NEW DELHI");
    typeinto(caddrdlg::kpattern, "Andheri");
    tickrow(1, "10", "500");
    press(cqdialog::knew);
    const std::string cmd =
        "QueryOnAddressByDistcode -l{o} -ol{x}  -atype{Registrar Address} -sdcodes{0705|27*} "
        "-address{Andheri} "
        "-awstmpl{addcos.rcs|1} -exprlist{Paid-up Capital|10|500|Rs. Cr} -currency{INR} -annualise{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    roundtrip(cqdialog::knew, cmd);
    EXPECT_EQ(ticks(), "NEW DELHI,MAHARASHTRA,MUMBAI,PUNE");
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, caddrdlg::kregistrar));
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "Andheri");
}

// Row 3: "Companies in OS" needs no location.
TEST_F(AddressRoad, CompaniesInOsNeedNoLocation) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, cqdialog::kand), "Ret&ain matched cos. in OSC");
    press(cqdialog::kand);
    const std::string cmd =
        "QueryOnAddressByPincode -l{a} -ol{a}  -atype{Registered Office} -pin{} -address{} "
        "-awstmpl{addcos.rcs|1} "
        "-exprlist{} -currency{INR} -annualise{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    roundtrip(cqdialog::kand, cmd);
}

// Row 4, and the other refusals: nothing is sent.
TEST_F(AddressRoad, RefusalsSendNothing) {
    {
        mxtest::responder r({{modal_kind::message_box, "", kmsg17, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    // The code "n" asks for a location in either domain; on tab 1 too.
    clicktab(1);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    {
        mxtest::responder r({{modal_kind::message_box, "", kmsg17, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnot(), -1);
    }
    // A wrong pincode: the page's own box.
    clicktab(0);
    dlg->pinpage->SetDlgItemText(caddrpindlg::kpins, "40001");
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "Pincode should not be more or less than 6 digits.", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnot(), -1);
    }
    // Options that outgrow their work text: message 8, never a shorter
    // command that asks something else.
    dlg->pinpage->SetDlgItemText(caddrpindlg::kpins, "400001");
    dlg->SetDlgItemText(caddrdlg::kpattern, std::string(19800, 'a').c_str());
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "Query command is too large to execute. Please reduce the selections. [8]",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnewsheet(), -1);
    }
    char buf[20000];
    EXPECT_EQ(dlg->getoptions(buf, sizeof buf), -1);
    // A pattern alone stands for the location.
    dlg->SetDlgItemText(caddrdlg::kpattern, "Fort");
    dlg->pinpage->SetDlgItemText(caddrpindlg::kpins, "");
    EXPECT_EQ(dlg->getoptions(buf, 10), -1);  // the caller's room counts too
    EXPECT_EQ(dlg->validate("n"), 0);
    EXPECT_TRUE(queued().empty());
}

TEST_F(AddressRoad, PickerTicksOnIconsOnly) {
    clicktab(1);
    clicktext("PUNE");
    EXPECT_EQ(ticks(), "");
    clickicon("MAHARASHTRA", MK_CONTROL);
    EXPECT_EQ(ticks(), "MAHARASHTRA,MUMBAI,PUNE");
    EXPECT_EQ(header(), "Selected State/District Names: (3)");
    clickicon("NEW DELHI");
    EXPECT_EQ(codes(), "0705|27*");
    clickicon("PUNE");
    EXPECT_EQ(codes(), "0705|2701|27");
    // The ticked list's icon unticks its row.
    caddrdistdlg& p = picker();
    const int row = p.ticked.findbydata(selcmds::todata(item("MUMBAI")));
    ASSERT_GE(row, 0);
    CRect r;
    ASSERT_TRUE(p.ticked.GetItemRect(row, &r, LVIR_ICON));
    ASSERT_TRUE(mxtest::click_at(p.ticked.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
    EXPECT_EQ(ticks(), "NEW DELHI,MAHARASHTRA");
    EXPECT_EQ(header(), "Selected State/District Names: (2)");
    // Ctrl on a ticked state unticks its branch.
    clickicon("MAHARASHTRA", MK_CONTROL);
    EXPECT_EQ(ticks(), "NEW DELHI");
    EXPECT_EQ(p.validate("x"), 0);
    EXPECT_EQ(p.unselectall(), 0);
    EXPECT_EQ(p.validate("x"), -1);
}

TEST_F(AddressRoad, PickerCodeLists) {
    caddrdistdlg& p = picker();
    const struct {
        std::vector<std::pair<const char*, int>> ticks;  // item, with its branch
        const char* codes;
    } cases[] = {
        {{{"MAHARASHTRA", 1}, {"NEW DELHI", 0}}, "0705|27*"},
        {{{"MAHARASHTRA", 1}, {"NEW DELHI", 0}, {"PUNE", 0}}, "0705|2701|27"},
        {{{"MAHARASHTRA", 0}}, "27"},
        {{{"TAMIL NADU", 0}}, "33"},  // a whole branch of one item has no "*"
        {{{"DELHI", 1}}, "07*"},
        {{{"MUMBAI", 0}, {"PUNE", 0}}, "2701|2702"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        p.unselectall();
        for (const auto& [text, branch] : c.ticks) p.toggleitem(item(text), branch, 0);
        EXPECT_EQ(codes(), c.codes) << c.codes;
    }
    char small[3];  // "07*" needs four
    p.unselectall();
    p.toggleitem(item("DELHI"), 1, 0);
    EXPECT_EQ(p.getcodes(small, sizeof small), -1);
}

// 2000 collected items or more fail; the collection never writes past
// its 2000 places, even while a whole branch is still to fold.
TEST_F(AddressRoad, PickerCollectsFewerThanTwoThousand) {
    caddrdistdlg& p = picker();
    HTREEITEM state = item("TAMIL NADU");
    std::vector<HTREEITEM> districts;
    for (int i = 1; i <= 2001; ++i) districts.push_back(tree().appenditem(state, i, "District", 0));
    for (int i = 0; i < 1999; ++i) tree().setimage(districts[static_cast<std::size_t>(i)], 1);
    std::vector<char> buf(20000);
    EXPECT_EQ(p.getcodes(buf.data(), 20000), 0);
    EXPECT_EQ(std::count(buf.begin(), buf.end(), '|'), 1998);
    tree().setimage(districts[1999], 1);
    EXPECT_EQ(p.getcodes(buf.data(), 20000), -1);
    tree().setimage(districts[2000], 1);
    tree().setimage(state, 1);
    EXPECT_EQ(p.getcodes(buf.data(), 20000), 0);
    EXPECT_STREQ(buf.data(), "33*");
}

TEST_F(AddressRoad, PickerRecall) {
    caddrdistdlg& p = picker();
    const struct {
        const char* sdcodes;
        const char* ticks;
    } cases[] = {
        {"27*", "MAHARASHTRA,MUMBAI,PUNE"},
        {"0705", "NEW DELHI"},
        {"9999", ""},
        {"07|2702", "DELHI,PUNE"},
        {"", ""},
    };
    for (const auto& c : cases) {
        p.toggleitem(item("TAMIL NADU"), 0, 1);
        qdesc::start();
        EXPECT_EQ(p.recall((std::string("QueryOnAddressByDistcode -sdcodes{") + c.sdcodes + "}").c_str(), 0),
                  0);
        EXPECT_EQ(ticks(), c.ticks) << c.sdcodes;
        EXPECT_STREQ(qdesc::text, *c.sdcodes ? " for the specified State / District codes" : "") << c.sdcodes;
        qdesc::stop();
    }
    EXPECT_EQ(header(), "Selected State/District Names: (0)");
    // A district command recalled while the pincode tab is current picks
    // the district tab (a saved state carries no verb).
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(dlg->recallcmd("-l{o} -ol{x} -atype{head office} -sdcodes{0705} -address{Fort}", 0), 0);
    EXPECT_EQ(dlg->curtab(), 1);
    EXPECT_EQ(ticks(), "NEW DELHI");
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, caddrdlg::khead));
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "Fort");
    EXPECT_EQ(dlg->recallcmd("-pin{400001} -atype{Nowhere}", 0), 0);
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(dlg->atype(), std::string());
    // Overlong values are skipped whole.
    EXPECT_EQ(
        dlg->recallcmd(
            ("-atype{" + std::string(250, 'x') + "} -address{" + std::string(2100, 'y') + "}").c_str(), 0),
        0);
    EXPECT_EQ(dlg->atype(), std::string());
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "Fort");
    // Paste of another query's line clears and refuses.
    cclipboard c;
    ASSERT_EQ(c.open("w"), 0);
    c.puttext("QueryOnBasicInformation -exprlist{}");
    c.close();
    EXPECT_EQ(dlg->paste(), -1);
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "");
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, caddrdlg::kregistered));
}

TEST_F(AddressRoad, PickerMenus) {
    clicktab(1);
    caddrdistdlg& p = picker();
    auto menuat = [&](HTREEITEM at, UINT command, const char* texts) {
        CRect r(0, 0, 0, 0);
        if (at) tree().GetItemRect(at, &r, TRUE);
        CPoint pt = at ? r.CenterPoint() : CPoint(5, 150);
        tree().ClientToScreen(&pt);
        mxtest::responder rsp({{modal_kind::popup_menu, "", texts, mxtest::run([command](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        p.treemenu(pt);
        mxtest::pump();
    };
    // "Select &All Levels" "&1" from an item's menu (enabled there).
    menuat(item("PUNE"), 32887, "Select Level");
    EXPECT_EQ(ticks(), "DELHI,MAHARASHTRA,TAMIL NADU");
    // "Select Level" "&2" under MAHARASHTRA: its districts.
    p.unselectall();
    menuat(item("MAHARASHTRA"), 32878, "Select Level");
    EXPECT_EQ(ticks(), "MUMBAI,PUNE");
    EXPECT_EQ(header(), "Selected State/District Names: (2)");
    // "2 or Last" under TAMIL NADU: the childless state itself.
    menuat(item("TAMIL NADU"), 33042, "Select Level");
    EXPECT_EQ(ticks(), "MUMBAI,PUNE,TAMIL NADU");
    // "&Last" under DELHI.
    menuat(item("DELHI"), 33051, "Select Level");
    EXPECT_EQ(ticks(), "NEW DELHI,MUMBAI,PUNE,TAMIL NADU");
    // Away from the items: menu 168; "Collapse All", then "&6 && above".
    menuat(nullptr, 32966, "Select &All Levels");
    EXPECT_EQ(p.treelevel(), 0);
    EXPECT_FALSE(tree().GetItemState(item("MAHARASHTRA"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menuat(nullptr, 32988, "Expand Upto Levels");
    EXPECT_EQ(p.treelevel(), 5);
    EXPECT_TRUE(tree().GetItemState(item("MAHARASHTRA"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // "Select All Siblings" does nothing; "&Unselect All" clears.
    menuat(item("PUNE"), 32899, "Select All Siblings");
    EXPECT_EQ(ticks(), "NEW DELHI,MUMBAI,PUNE,TAMIL NADU");
    menuat(item("PUNE"), 32991, "&Unselect All");
    EXPECT_EQ(ticks(), "");
    // The list view's menu holds "Unselect All" alone.
    ASSERT_TRUE(mxtest::click(p.m_hWnd, caddrdistdlg::kswitch));
    p.toggleitem(item("PUNE"), 0, 0);
    {
        mxtest::responder rsp({{modal_kind::popup_menu, "", "Unselect All", mxtest::command(32991)}});
        p.viewmenu(CPoint(10, 10));
        mxtest::pump();
    }
    EXPECT_EQ(ticks(), "");
}

TEST_F(AddressRoad, PickerSearchAndViews) {
    clicktab(1);
    caddrdistdlg& p = picker();
    p.SetDlgItemText(caddrdistdlg::ksearchtext, "  pune ");
    ASSERT_TRUE(mxtest::click(p.m_hWnd, caddrdistdlg::ksearch));
    EXPECT_EQ(tree().GetSelectedItem(), item("PUNE"));
    p.SetDlgItemText(caddrdistdlg::ksearchtext, "Goa");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(p.m_hWnd, caddrdistdlg::ksearch));
        mxtest::pump();
    }
    EXPECT_EQ(mxtest::beeps(), std::vector<UINT>{MB_ICONINFORMATION});
    // Blanks alone search nothing.
    p.SetDlgItemText(caddrdistdlg::ksearchtext, "   ");
    EXPECT_EQ(p.search(), -1);
    // The list view carries the same marks and is searched in its view.
    p.toggleitem(item("NEW DELHI"), 0, 0);
    ASSERT_TRUE(mxtest::click(p.m_hWnd, caddrdistdlg::kswitch));
    EXPECT_EQ(p.viewmode(), 2);
    EXPECT_EQ(dlgtest::text_of(p.m_hWnd, caddrdistdlg::kswitch), "Tree V&iew");
    EXPECT_TRUE(p.listview.IsWindowVisible());
    EXPECT_FALSE(tree().IsWindowVisible());
    const int row = p.listview.findbydata(selcmds::todata(item("NEW DELHI")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(p.listview.getimage(row), 1);
    p.SetDlgItemText(caddrdistdlg::ksearchtext, "mumbai");
    EXPECT_EQ(p.search(), 0);
    EXPECT_EQ(p.listview.getselected(), p.listview.findbydata(selcmds::todata(item("MUMBAI"))));
    // A tick from the list view's icon reaches the tree.
    CRect r;
    const int mumbai = p.listview.getselected();
    ASSERT_TRUE(p.listview.GetItemRect(mumbai, &r, LVIR_ICON));
    ASSERT_TRUE(mxtest::click_at(p.listview.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
    EXPECT_EQ(ticks(), "NEW DELHI,MUMBAI");
    ASSERT_TRUE(mxtest::click(p.m_hWnd, caddrdistdlg::kswitch));
    EXPECT_EQ(dlgtest::text_of(p.m_hWnd, caddrdistdlg::kswitch), "List V&iew");
    EXPECT_TRUE(tree().IsWindowVisible());
    EXPECT_EQ(ticks(), "NEW DELHI,MUMBAI");
}

TEST_F(AddressRoad, PatternLosesBraces) {
    typeinto(caddrdlg::kpattern, "An{dh}eri");
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "Andheri");
    // The caret stays where the user was: typed after a pasted brace.
    CEdit* edit = static_cast<CEdit*>(dlg->GetDlgItem(caddrdlg::kpattern));
    edit->SetSel(2, 2);
    edit->ReplaceSel("}x{");
    ASSERT_TRUE(mxtest::type_text(edit->m_hWnd, "y"));
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, caddrdlg::kpattern), "Anxydheri");
}

}  // namespace
