// "Product-wise Energy Consumption" in the main frame: opened from the
// navigator by its title with its four masters on the stand-in; products
// marked by their images, energies ticked by their boxes, the commands the
// stand-in queues byte for byte; the code list of each marking, the checks
// and their messages, units, quantities, search, recall and clearing.
#include <cstdint>
#include <string>
#include <vector>

#include "cofix.h"
#include "markfix.h"
#include "products/pendlg.h"
#include "query/qdesc.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// The command from the parts that differ.
std::string command(const char* head, const char* prd, const char* eng, const char* exprs) {
    // The tail is the same for all callers, so a test that expects this text must leave the dialog
    // with "show data" on, "display product" off and the default years and currency. head carries
    // the two list parts, such as "-l{o} -ol{x}".
    return std::string(cpendlg::kverb) + " " + head + " -prdcodes{" + prd + "} -engcodes{" + eng +
           "} -exprlist{" + exprs +
           "} -dispprod{0} -showdata{1} -refyear{L} -outyear{AP} -awstmpl{pen.rcs|1} -currency{INR} "
           "-repeatcompinaws{0}";
}

constexpr char knounit[] = "@Quantity Unit|||";

// Opens the dialog on a small set of masters and gives the tests short names for user actions and
// for the state they read back. The code and energy rows come from virtual functions, so a derived
// fixture changes the data by overriding them and keeps the rest of the set-up.
class PenRoad : public cofix::road<cpendlg> {
protected:
    // The code master's rows ("code|name") and the energy master's
    // ("energy|product").
    virtual std::vector<std::string> products() {
        // Two more digits make one more level: 0101 and 0102 lie below 01. The tests name items by
        // their text, so a changed name or code here changes many expected values.
        return {"01|Steel", "0101|Flat", "0102|Long", "02|Cement", "99|Energy", "9901|Electricity"};
    }
    // 9901 appears twice, yet must give one row in the list of energies. 9999 has no product row,
    // so there is no name to show for it.
    virtual std::vector<std::string> energyrows() { return {"9901|0101", "9901|0102", "9999|0101"}; }
    void SetUp() override {
        // The base set-up comes first, then the masters are put, and only then is the dialog
        // started and opened. The virtual row functions are called here and not in a constructor,
        // where a derived fixture's override would not be reached.
        road::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cpendlg::ktitle, 1, "OSC", "pen.rcs", ""}}));
        put("masters/masters/mrprcod.dt",
            cofix::master("mrprcod", "mrprkey", {"product_code", "product_name_mst"}, products()));
        // An alias of Flat, and one of Cement equal to its name in
        // another case (left out).
        put("masters/masters/prdally.dt",
            cofix::master("prdally", "prdalk2", {"prdally_product_code", "product_alias"},
                          {"01010000000000000000|Sheet", "02000000000000000000|CEMENT"}));
        // Electricity for two products; 9999 is not in the product master.
        put("masters/masters/mrenp.dt",
            fingovtest::mastertext("mrenp", {"*mrenpk2 energy_code_mst product_code_mst"},
                                   {"energy_code_mst string l14", "product_code_mst string l14"},
                                   energyrows()));
        // Only the EQTY rows are expected among the dialog's units: Tonnes and Kwh for 9901,
        // Litres for 9999. Barrels stands under TEQTY and must stay out.
        put("masters/masters/mrprunit.dt",
            fingovtest::mastertext(
                "mrprunit", {"*mrpruk1 unit_word mrprunit_product_code prod_unit_name"},
                {"unit_word string l10", "mrprunit_product_code string l14", "prod_unit_name string l60"},
                {"EQTY|9901|Tonnes", "EQTY|9901|Kwh", "TEQTY|9901|Barrels", "EQTY|9999|Litres"}));
        start();
        open(cpendlg::ktitle);
    }
    // The text has to be the whole label with its alias, so Flat is found as "Flat {Sheet}".
    HTREEITEM item(const char* text) { return dlg->picker.tree.finditem(text, 0); }
    void mark(const char* text, UINT mods = 0) { fingovtest::clickicon(dlg->picker.tree, item(text), mods); }
    // Finds the row by the code in column 1, not by position, because a click on the heading
    // reorders the rows. Gives -1 when the code is not listed.
    int energyrow(const char* code) {
        for (int r = 0; r < dlg->energies.GetItemCount(); ++r) {
            char c[50];
            if (std::string(dlg->energies.getitemtext(c, r, 1)) == code) return r;
        }
        return -1;
    }
    void tick(const char* code) {
        // A failed ASSERT leaves only this helper; the calling test goes on with the box as it
        // was. The same holds for press.
        ASSERT_TRUE(mxtest::click_checkbox(dlg->energies.m_hWnd, energyrow(code)));
    }
    void press(int id) { ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id)); }
    void settext(int id, const char* text) { dlg->SetDlgItemText(id, text); }
    std::string text(int id) {
        char buf[300] = "";
        dlg->GetDlgItemText(id, buf, sizeof buf);
        return buf;
    }
    // The text has no -l or -ol part, since those depend on the button pressed. A test that
    // recalls it has to put them in front.
    std::string options() {
        char buf[cqdialog::kcmdmax];
        EXPECT_EQ(dlg->getoptions(buf, sizeof buf), 0);
        return buf;
    }
    // The -prdcodes value of the current marks.
    std::string codes() {
        // 10 is the length of "-prdcodes{". From "-prdcodes{01*|9901}" the result is "01*|9901",
        // and from "-prdcodes{}" it is empty. The part must be present in the options, because a
        // failed find is not checked.
        const std::string o = options();
        const std::size_t b = o.find("-prdcodes{") + 10;
        return o.substr(b, o.find('}', b) - b);
    }
    std::vector<std::string> unitlist() {
        std::vector<std::string> out;
        for (int i = 0; i < dlg->units.GetCount(); ++i) {
            CString s;
            dlg->units.GetLBText(i, s);
            out.emplace_back(s.GetString());
        }
        return out;
    }
};

TEST_F(PenRoad, LoadsEnergiesOncePerCodeAndNamesWithAliases) {
    // Three energy rows give two list rows, as 9901 is there for two products.
    ASSERT_EQ(dlg->energies.GetItemCount(), 2);
    char name[100];
    EXPECT_STREQ(dlg->energies.getitemtext(name, energyrow("9901"), 0), "Electricity");
    EXPECT_STREQ(dlg->energies.getitemtext(name, energyrow("9999"), 0), "9999") << "named by its code";
    EXPECT_NE(item("Flat {Sheet}"), nullptr);
    EXPECT_NE(item("Cement"), nullptr);
    // One row for each of the six product rows; an alias adds no row of its own.
    EXPECT_EQ(dlg->picker.list.GetItemCount(), 6);
}

TEST_F(PenRoad, SendsTheCommandsUsersAskFor) {
    mark("Flat {Sheet}");
    tick("9901");
    settext(cpendlg::kqtyfrom, "10");
    settext(cpendlg::kqtyto, "20");
    press(cqdialog::knew);
    // queued() holds all commands sent so far, so want grows with each step and the whole list is
    // compared. That also catches an extra command sent by mistake.
    std::vector<std::string> want{
        command("-l{o} -ol{x}", "0101", "9901", "Quantity|10|20|@Quantity Unit|||")};
    EXPECT_EQ(queued(), want);

    press(cpendlg::kshowunits);
    ASSERT_EQ(unitlist(), (std::vector<std::string>{"All Units", "Kwh", "Tonnes"}));
    // Entry 2 is Tonnes, after "All Units" and Kwh. A chosen unit takes the place of the whole
    // "@Quantity Unit|||" placeholder in the expression.
    dlg->units.SetCurSel(2);
    press(cqdialog::knew);
    want.push_back(command("-l{o} -ol{x}", "0101", "9901", "Quantity|10|20|Tonnes"));
    EXPECT_EQ(queued(), want);

    // "Companies in OS", nothing chosen: "&And" sends without checks.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    press(cqdialog::kinos);
    // Clearing has switched this box off, while command() expects -showdata{1}. Without this line
    // the comparison below would fail.
    dlg->CheckDlgButton(cpendlg::kshowdata, BST_CHECKED);
    press(cqdialog::kand);
    want.push_back(command("-l{a} -ol{a}", "", "", "Quantity|||@Quantity Unit|||"));
    EXPECT_EQ(queued(), want);
}

// A branch marked with Ctrl is sent as one code with a star, a single item as its bare code. The
// order of the codes does not simply follow the clicks: Energy is marked before Cement, yet the
// result is "02|99*". A child stands before its parent, as in "0101|01".
TEST_F(PenRoad, CodeListFollowsTheMarks) {
    struct {
        std::vector<std::pair<const char*, UINT>> clicks;  // item, MK_CONTROL for its branch
        const char* codes;
    } cases[] = {
        {{{"Steel", MK_CONTROL}}, "01*"},
        {{{"Steel", 0}}, "01"},
        {{{"Flat {Sheet}", 0}, {"Long", 0}}, "0101|0102"},
        {{{"Flat {Sheet}", 0}, {"Steel", 0}}, "0101|01"},
        {{{"Energy", MK_CONTROL}, {"Cement", 0}}, "02|99*"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // Marks add up from click to click, so each case starts from none. The last case clicks
        // nothing and expects an empty list.
        press(cpendlg::kunselect);
        ASSERT_EQ(dlg->picker.selected.GetItemCount(), 0);
        for (const auto& [name, mods] : c.clicks) mark(name, mods);
        EXPECT_EQ(codes(), c.codes);
    }
}

// The first two rows differ only in the radio button: an empty choice is refused with message 13
// under kall but goes through under kinos. The other rows therefore use kinos, so that the
// quantities alone decide. Equal bounds, 5 and 5, are accepted.
TEST_F(PenRoad, ChecksRefuseWithTheirMessages) {
    struct {
        int domain;
        const char* from;
        const char* to;
        int code;  // the query message, 0 when the command goes
        const char* arg;
    } cases[] = {
        {cqdialog::kall, "", "", 13, "Product or Source of Energy"},
        {cqdialog::kinos, "", "", 0, ""},
        {cqdialog::kinos, "1.2.3", "", 25, "1.2.3"},
        {cqdialog::kinos, "1", "4.5.6", 25, "4.5.6"},
        {cqdialog::kinos, "10", "5", 99, "10 is greater than 5"},
        {cqdialog::kinos, "5", "5", 0, ""},
        {cqdialog::kinos, "0.5", "", 0, ""},
    };
    for (const auto& c : cases) {
        press(c.domain);
        settext(cpendlg::kqtyfrom, c.from);
        settext(cpendlg::kqtyto, c.to);
        const std::size_t before = queued().size();
        if (c.code) {
            // The answer has to be in place before the button is pressed, because the message box
            // is modal and press returns only after it closes.
            mxtest::responder r({cofix::querybox(c.code, c.arg)});
            press(cqdialog::knew);
        } else {
            press(cqdialog::knew);
        }
        // The queue keeps the commands of earlier cases, so the count is compared with the one
        // before the press: unchanged after a refusal, one more after a sent command.
        EXPECT_EQ(queued().size(), before + (c.code ? 0 : 1)) << c.from << " " << c.to;
    }
    // "n" refuses an empty choice under "Companies in OS" too.
    {
        mxtest::responder r({cofix::querybox(13, "Product or Source of Energy")});
        // Nothing is marked and the last case left kinos chosen. The New button accepted that
        // state above, whereas this check must refuse it.
        EXPECT_EQ(dlg->validate("N"), -1);
    }
    // "&And" and "Add data" refuse a bad quantity as the others do.
    struct {
        int button;
        const char* from;
        const char* to;
        int code;
        const char* arg;
    } joins[] = {
        {cqdialog::kand, "1.2.3", "", 25, "1.2.3"},
        {cqdialog::kaddcol, "1.2.3", "", 25, "1.2.3"},
        {cqdialog::kand, "1", "4.5.6", 25, "4.5.6"},
        {cqdialog::kaddcol, "10", "5", 99, "10 is greater than 5"},
        {cqdialog::kand, "5", "7", 0, ""},
        {cqdialog::kaddcol, "0.5", "", 0, ""},
    };
    // "Add data to OSC" is enabled while an output sheet is current.
    dlg->GetDlgItem(cqdialog::kaddcol)->EnableWindow(TRUE);
    // The domain is still kinos here, so the empty product choice raises no message 13 and only
    // the quantities can be refused.
    for (const auto& c : joins) {
        settext(cpendlg::kqtyfrom, c.from);
        settext(cpendlg::kqtyto, c.to);
        const std::size_t before = queued().size();
        if (c.code) {
            mxtest::responder r({cofix::querybox(c.code, c.arg)});
            press(c.button);
        } else {
            press(c.button);
        }
        EXPECT_EQ(queued().size(), before + (c.code ? 0 : 1)) << c.button << " " << c.from << " " << c.to;
    }
}

TEST_F(PenRoad, QuantitiesKeepTheirLeadingNumber) {
    // The text is cut at the first character that cannot belong to a number, so the 4 after the
    // letter is lost too. Points are kept even when there are several: "1.2.3" stays in the field
    // and is refused only when the query is sent.
    settext(cpendlg::kqtyfrom, "12a4");
    EXPECT_EQ(text(cpendlg::kqtyfrom), "12");
    settext(cpendlg::kqtyto, "3.5");
    EXPECT_EQ(text(cpendlg::kqtyto), "3.5");
}

TEST_F(PenRoad, UnitsFollowTheTickedEnergies) {
    // With no energy ticked the general entry stands alone.
    EXPECT_EQ(unitlist(), (std::vector<std::string>{"All Units"}));
    tick("9901");
    EXPECT_FALSE(dlg->units.IsWindowEnabled()) << "offered only with Show Available Units";
    press(cpendlg::kshowunits);
    EXPECT_TRUE(dlg->units.IsWindowEnabled());
    // The tick made while the box was disabled counts as soon as the units are shown. Barrels is
    // missing because its row is not an EQTY one.
    EXPECT_EQ(unitlist(), (std::vector<std::string>{"All Units", "Kwh", "Tonnes"}));
    tick("9999");
    // Litres comes after Tonnes, so the names are in alphabetical order within the units of 9901
    // but not over the whole list.
    EXPECT_EQ(unitlist(), (std::vector<std::string>{"All Units", "Kwh", "Tonnes", "Litres"}));
    press(cpendlg::kshowunits);
    EXPECT_FALSE(dlg->units.IsWindowEnabled());
    // Hiding the units disables the box without emptying it: "All Units" and three unit names
    // remain.
    EXPECT_EQ(unitlist().size(), 4u) << "the contents stay";
}

TEST_F(PenRoad, RecallGivesTheSameCommandBack) {
    mark("Steel", MK_CONTROL);
    mark("Electricity");
    tick("9999");
    settext(cpendlg::kqtyfrom, "7");
    press(cpendlg::kshowunits);
    // Only 9999 is ticked, so the list is "All Units" and Litres, and entry 1 is Litres.
    dlg->units.SetCurSel(1);
    dlg->CheckDlgButton(cpendlg::kdispprod, BST_CHECKED);
    const std::string before = options();
    ASSERT_NE(before.find("-prdcodes{01*|9901}"), std::string::npos) << before;
    ASSERT_NE(before.find("-exprlist{Quantity|7||Litres}"), std::string::npos) << before;
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // Clearing switches "show data" off, so the recall below has to switch it on again besides
    // restoring marks, tick, quantity and unit.
    EXPECT_NE(options().find("-showdata{0}"), std::string::npos);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 0);
    dlg->recallcmd((std::string(cpendlg::kverb) + " -l{o} -ol{x}" + before).c_str(), 1);
    // Comparing the whole text covers all these parts at once, including the star that tells the
    // marked branch 01 from the single item 01.
    EXPECT_EQ(options(), before);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cpendlg::kshowunits), BST_CHECKED) << "the units offered again";
}

// Parts left out of an expression read as empty: "Quantity|3" sets only the lower bound and
// "Quantity" neither. The cases run on one dialog, so they also show that a recall replaces the
// former state: the 3 of the second case must be gone in the third.
TEST_F(PenRoad, RecallReadsShortExpressionsAndDescribes) {
    struct {
        const char* cmd;
        const char* from;
        const char* to;
        const char* desc;
        const char* codes;
    } cases[] = {
        {"-prdcodes{0101} -engcodes{9901} -exprlist{Quantity|1|2|@Quantity Unit|||}", "1", "2",
         " for the specified Product & Energy codes", "0101"},
        {"-prdcodes{} -engcodes{9901} -exprlist{Quantity|3}", "3", "", " for the specified Energy codes", ""},
        {"-prdcodes{01*} -exprlist{Quantity}", "", "", " for the specified Product codes", "01*"},
        {"-prdcodes{0102|01} -engcodes{}", "", "", " for the specified Product codes", "0102|01"},
        {"-prdcodes{} -engcodes{}", "", "", "", ""},
    };
    for (const auto& c : cases) {
        qdesc::start();
        dlg->recallcmd((std::string(cpendlg::kverb) + " -l{o} -ol{x} " + c.cmd).c_str(), 1);
        // The description is copied before stop() ends its collection.
        const std::string desc = qdesc::text;
        qdesc::stop();
        EXPECT_EQ(text(cpendlg::kqtyfrom), c.from) << c.cmd;
        EXPECT_EQ(text(cpendlg::kqtyto), c.to) << c.cmd;
        EXPECT_NE(desc.find(c.desc), std::string::npos) << desc;
        // An empty string is found in any text, so the check above proves nothing for the last
        // case. This one makes sure that no codes are mentioned.
        if (!*c.desc) {
            EXPECT_EQ(desc.find("for the specified"), std::string::npos) << desc;
        }
        EXPECT_EQ(codes(), c.codes) << c.cmd;
    }
}

// Delete in the selected list shows the row's item and keeps its mark; a
// double click unmarks it; Space on the tree toggles its selected item.
TEST_F(PenRoad, SelectedListAndTreeKeys) {
    // Sends the dialog the notification a control would send. The header is the first member of
    // the larger structures used below, so a handler can get from its address to the key or the
    // row.
    auto notify = [&](int id, UINT code, NMHDR* nm) {
        nm->hwndFrom = dlg->GetDlgItem(id)->m_hWnd;
        nm->idFrom = static_cast<UINT_PTR>(id);
        nm->code = code;
        dlg->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(nm));
    };
    mark("Flat {Sheet}");
    mark("Long");
    clistctrl& sel = dlg->picker.selected;
    ASSERT_EQ(sel.GetItemCount(), 2);
    // Each selected row carries its tree item as data, so Long is found by that and no order of
    // the rows is assumed.
    const int row =
        sel.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item("Long"))));
    ASSERT_GE(row, 0);
    sel.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // The tree's selection is first put on another item, so that Delete has to move it to Long for
    // the check to pass.
    dlg->picker.tree.SelectItem(item("Cement"));
    NMLVKEYDOWN del{};
    del.wVKey = VK_DELETE;
    notify(cpendlg::kselected, LVN_KEYDOWN, &del.hdr);
    EXPECT_EQ(dlg->picker.tree.GetSelectedItem(), item("Long"));
    EXPECT_EQ(sel.GetItemCount(), 2) << "Delete removes no mark";
    NMITEMACTIVATE dbl{};
    dbl.iItem = row;
    notify(cpendlg::kselected, NM_DBLCLK, &dbl.hdr);
    EXPECT_EQ(codes(), "0101");
    dlg->picker.tree.SelectItem(item("Cement"));
    NMTVKEYDOWN space{};
    space.wVKey = VK_SPACE;
    notify(cpendlg::ktree, TVN_KEYDOWN, &space.hdr);
    EXPECT_EQ(codes(), "0101|02");
    // The second Space on the same item takes the mark away again, which leaves Flat alone.
    notify(cpendlg::ktree, TVN_KEYDOWN, &space.hdr);
    EXPECT_EQ(codes(), "0101");
}

TEST_F(PenRoad, SearchFindsOrBeepsAndSays) {
    // The spaces around the word must not prevent the match.
    settext(cpendlg::ksearchtext, "  Long ");
    press(cpendlg::ksearch);
    EXPECT_EQ(dlg->picker.tree.GetSelectedItem(), item("Long"));
    {
        settext(cpendlg::ksearchtext, "Copper");
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        press(cpendlg::ksearch);
    }
    EXPECT_EQ(mxtest::beeps(), (std::vector<UINT>{MB_ICONINFORMATION}));
    // The list view looks in the alias column with "Alias".
    press(cpendlg::kviewbutton);
    // The button names the view it leads back to, so this text means that the list is now showing.
    EXPECT_EQ(text(cpendlg::kviewbutton), "&Tree View");
    press(cpendlg::kbyalias);
    // Written in lower case on purpose: the search has to find "Sheet" regardless of case.
    settext(cpendlg::ksearchtext, "sheet");
    press(cpendlg::ksearch);
    const int row = dlg->picker.list.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(row, 0);
    char name[100];
    EXPECT_STREQ(dlg->picker.list.getitemtext(name, row, 1), "Sheet");
}

// 21 groups of 99 products each and 101 sources of energy: the limits.
class PenLimits : public PenRoad {
protected:
    // Gives 21 x 99 = 2079 product codes besides the group rows. 20 groups would give only 1980,
    // too few for the case of 2001 codes.
    std::vector<std::string> products() override {
        std::vector<std::string> rows;
        for (int g = 1; g <= 21; ++g) {
            rows.push_back(two(g) + "|Group " + two(g));
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            for (int p = 1; p <= 99; ++p) rows.push_back(two(g) + two(p) + "|Product " + two(g) + two(p));
            MX_STRING_WARNINGS_ON
        }
        return rows;
    }
    // One more than the 100 energies a query may carry. Adding 1000 keeps the codes equally long,
    // E1001 to E1101.
    std::vector<std::string> energyrows() override {
        std::vector<std::string> rows;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (int e = 1; e <= 101; ++e) rows.push_back("E" + std::to_string(1000 + e) + "|0101");
        MX_STRING_WARNINGS_ON
        return rows;
    }
    // Pads to the two digits of one code level; meant for 1 to 99.
    static std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
    // The first n products' codes, "|"-joined.
    static std::string firstcodes(int n) {
        // Counts through the products and leaves the group codes out: i = 98 gives 0199, i = 99
        // gives 0201, and the last of 1000 codes is 1110.
        std::string codes;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (int i = 0; i < n; ++i) codes += (i ? "|" : "") + two(i / 99 + 1) + two(i % 99 + 1);
        MX_STRING_WARNINGS_ON
        return codes;
    }
    // Marks the products through a recalled command, which spares up to 2001 clicks on icons.
    void recall(const std::string& codes) {
        dlg->recallcmd((std::string(cpendlg::kverb) + " -l{a} -ol{a} -prdcodes{" + codes + "}").c_str(), 1);
    }
};

TEST_F(PenLimits, CodesAndEnergiesUpToTheLimitGo) {
    press(cqdialog::kinos);
    struct {
        int codes;
        int energies;
        UINT button;
        int code;  // the query message, 0 when the command goes
        const char* arg;
    } cases[] = {
        {1000, 0, cqdialog::knew, 0, ""},
        {1001, 0, cqdialog::knew, 14, "Product codes"},
        // "&And" and "Add data" run the same checks as the other buttons.
        {1000, 0, cqdialog::kand, 0, ""},
        {1001, 0, cqdialog::kand, 14, "Product codes"},
        {2000, 0, cqdialog::kand, 14, "Product codes"},
        {2001, 0, cqdialog::kand, 14, "Product codes"},
        {1000, 0, cqdialog::kaddcol, 0, ""},
        {1001, 0, cqdialog::kaddcol, 14, "Product codes"},
        {1, 100, cqdialog::knew, 0, ""},
        {1, 101, cqdialog::knew, 14, "Source of Energy"},
        {1, 101, cqdialog::kand, 14, "Source of Energy"},
        {1, 101, cqdialog::kaddcol, 14, "Source of Energy"},
    };
    for (const auto& c : cases) {
        recall(firstcodes(c.codes));
        // "Add data to OSC" is enabled while an output sheet is current.
        dlg->GetDlgItem(cqdialog::kaddcol)->EnableWindow(TRUE);
        ASSERT_EQ(dlg->picker.selected.GetItemCount(), c.codes) << "every recalled code is marked";
        // Sets every row, not just the first ones, so ticks left by an earlier case are removed.
        for (int r = 0; r < dlg->energies.GetItemCount(); ++r) dlg->energies.SetCheck(r, r < c.energies);
        const std::size_t before = queued().size();
        if (c.code) {
            mxtest::responder r({cofix::querybox(c.code, c.arg)});
            press(static_cast<int>(c.button));
        } else {
            press(static_cast<int>(c.button));
        }
        ASSERT_EQ(queued().size(), before + (c.code ? 0 : 1)) << c.codes << " " << c.energies;
        // 1000 codes of four digits with 999 separators make 4999 characters. The whole list must
        // arrive in the command, uncut and in order.
        if (!c.code && c.energies == 0) {
            EXPECT_NE(queued().back().find("-prdcodes{" + firstcodes(c.codes) + "}"), std::string::npos);
        }
    }
}

// A three-level branch for the level commands.
class PenLevels : public PenRoad {
protected:
    // Long ends at the second level while Flat goes down to the third. This is what makes "Level
    // 3" and "Last" give different results.
    std::vector<std::string> products() override {
        return {"01|Steel", "0101|Flat", "010101|Sheet", "010102|Coil", "0102|Long", "02|Cement"};
    }
    // The tree's menu on the item; command picked.
    void treemenu(const char* where, UINT command) {
        // The menu runs modally inside ontreemenu, so the responder that picks the command must
        // exist before the call.
        mxtest::responder r({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        CRect rc;
        // The item is scrolled into view first, as a tree gives no rectangle for an item that is
        // not visible. The rectangle covers the text only, so its centre is on the item, and it is
        // converted because ontreemenu is given a screen point.
        dlg->picker.tree.EnsureVisible(item(where));
        dlg->picker.tree.GetItemRect(item(where), &rc, TRUE);
        CPoint pt = rc.CenterPoint();
        dlg->picker.tree.ClientToScreen(&pt);
        EXPECT_EQ(dlg->ontreemenu(pt), 1);
        mxtest::pump();
    }
    void energymenu(UINT command, const char* text) {
        mxtest::responder r({{modal_kind::popup_menu, "", text, mxtest::run([&](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        CRect rc;
        // Unlike the tree's menu, this one is opened by a real right click on the first row.
        ASSERT_TRUE(dlg->energies.GetItemRect(0, &rc, LVIR_BOUNDS));
        ASSERT_TRUE(mxtest::click_at(dlg->energies.m_hWnd, 60, rc.CenterPoint().y, MK_RBUTTON));
        mxtest::pump();
    }
};

TEST_F(PenLevels, TreeMenuMarksBelowTheItem) {
    // Levels count from the top of the tree, so Steel itself is level 1. "Last" stops at the end
    // of each path and so includes 0102 along with the two items of level 3. The "All Levels"
    // commands ignore the clicked item: 32887 also marks 02, while 32889 gets nothing from Cement,
    // which has no children.
    const struct {
        UINT command;
        const char* codes;
    } cases[] = {
        {32878, "0101|0102"},           // Select Level 2: the item's children
        {32881, "010101|010102"},       // Select Level 3: its grandchildren
        {33042, "0101|0102"},           // 2 or Last
        {33051, "010101|010102|0102"},  // Last: its leaves
        {32887, "01|02"},               // Select All Levels 1: the whole tree's top
        {32889, "0101|0102"},           // Select All Levels 2
    };
    for (const auto& c : cases) {
        press(cpendlg::kunselect);
        treemenu("Steel", c.command);
        EXPECT_EQ(codes(), c.codes) << c.command;
        EXPECT_EQ(text(cpendlg::kselected), "") << "the list's own text is unused";
    }
    // The last case left 0101 and 0102 marked, so the command has something to remove.
    treemenu("Steel", cpendlg::kunselectcmd);
    EXPECT_EQ(codes(), "");
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 0);
}

TEST_F(PenLevels, EnergyMenuAndSorting) {
    energymenu(cselmenu::kselectall, "Select All");
    int n = 0;
    EXPECT_EQ(dlg->checkedenergies(&n), "9901|9999");
    energymenu(cselmenu::kunselectall, "UnSelect All");
    EXPECT_EQ(dlg->checkedenergies(&n), "");
    tick("9999");
    auto heading = [&] {
        // A height of 5 falls on the heading, not on a row. A failed ASSERT leaves just this
        // lambda.
        ASSERT_TRUE(mxtest::click_at(dlg->energies.m_hWnd, 40, 5));
        mxtest::pump();
    };
    char name[50];
    // Both energies are named by their codes here (no product rows).
    heading();
    EXPECT_STREQ(dlg->energies.getitemtext(name, 0, 0), "9901") << "ascending first";
    heading();
    EXPECT_STREQ(dlg->energies.getitemtext(name, 0, 0), "9999");
    // 9999 was ticked in the second row and is now in the first. A tick that stayed with its
    // position would give 9901 instead.
    EXPECT_EQ(dlg->checkedenergies(&n), "9999") << "the boxes go with their rows";
}

}  // namespace
