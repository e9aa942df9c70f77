// "Energy Consumption" in the main frame: opened from the navigator by its
// title with its three masters and expression list on the stand-in. One
// row per distinct energy, the units of the marked energies, the checks of
// each button, the output sheet's kind, the menu and sorting, the recall
// of codes and units, and the commands the stand-in records byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/engdlg.h"
#include "fingovtest.h"
#include "markfix.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

class EngRoad : public cofix::road<cengdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cengdlg::ktitle, 1, "OSC", "engcos.rcs", ""},
                                                          {cengdlg::ktitle, 2, "OSC", "eng2.rcs", ""},
                                                          {cengdlg::ktitle, 3, "OSC", "eng3.rcs", ""},
                                                          {cengdlg::ktitle, 5, "OSC", "eng5.rcs", ""}}));
        // Energies E01 (two products), E02 and E03 (no product name);
        // units by product, two of them under other words than TEQTY.
        put("masters/masters/mrenp.dt",
            fingovtest::mastertext("mrenp", {"*mrenpk2 energy_code_mst product_code_mst"},
                                   {"energy_code_mst string l14", "product_code_mst string l14"},
                                   {"E02|P9", "E01|P1", "E03|P2", "E01|P2"}));
        put("masters/masters/mrprcod.dt",
            fingovtest::mastertext("mrprcod", {"*mrprkey product_code"},
                                   {"product_code string l14", "product_name_mst string l60"},
                                   {"E01|Coal", "E02|Natural Gas", "E09|Steam"}));
        put("masters/masters/mrprunit.dt",
            fingovtest::mastertext(
                "mrprunit", {"*mrpruk1 unit_word mrprunit_product_code prod_unit_name"},
                {"unit_word string l10", "mrprunit_product_code string l14", "prod_unit_name string l60"},
                {"TEQTY|E01|Kilolitres", "TEQTY|E01|Tonnes", "TEQTY|E02|Tonnes", "TEQTY|E02|Cubic Metres",
                 "OTHER|E02|Barrels", "XQTY|E01|Gallons"}));
        putfld("masters/dozivuv/eng.fld", cofix::maclist({{"0100000", "Quantity Consumed", "Tonnes"}}));
        start();
        open(cengdlg::ktitle);
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int r = 0; r < dlg->list.GetItemCount(); ++r) {
            char name[200], code[200];
            out.push_back(std::string(dlg->list.getitemtext(name, r, 0)) + "=" +
                          dlg->list.getitemtext(code, r, 1));
        }
        return out;
    }
    int row(const char* code) {
        for (int r = 0; r < dlg->list.GetItemCount(); ++r) {
            char c[200];
            if (std::string(dlg->list.getitemtext(c, r, 1)) == code) return r;
        }
        return -1;
    }
    void clickicon(const char* code) { fingovtest::clickicon(dlg->list, row(code)); }
    std::vector<std::string> units() {
        std::vector<std::string> out;
        for (int i = 0; i < dlg->units.GetCount(); ++i) {
            CString t;
            dlg->units.GetLBText(i, t);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            out.push_back((i == dlg->units.GetCurSel() ? "*" : "") + std::string(t.GetString()));
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    void showunits() { ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cengdlg::kshowunits)); }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
    // Rows added with code "X<n>" up to n rows in all.
    void addrows(int n) {
        for (int r = dlg->list.GetItemCount(); r < n; ++r) {
            char code[16];
            std::snprintf(code, sizeof code, "X%d", r);
            const int at = dlg->list.setcell(r, 0, 0, code, 0);
            dlg->list.setcell(at, 1, 0, code, 0);
        }
    }
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // The button sends cmd; "clearall", "recall" and the button again send
    // it once more.
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
        ASSERT_FALSE(posts().empty());
        EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(dlg->list.countimage(1), 0);
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
    }
};

const std::string kengend = " -currency{INR} -annualise{0}";

// One row per distinct energy, named from the product master (a code it
// lacks shows itself); the header counts them; units "All Units" alone.
TEST_F(EngRoad, OneRowPerEnergy) {
    EXPECT_EQ(rows(), (std::vector<std::string>{"Coal=E01", "Natural Gas=E02", "E03=E03"}));
    char title[100] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    ASSERT_TRUE(dlg->list.GetColumn(0, &col));
    EXPECT_STREQ(title, "Select Sources of Energy: 3");
    EXPECT_EQ(dlg->list.GetColumnWidth(1), 0);
    EXPECT_EQ(units(), std::vector<std::string>{"*All Units"});
    EXPECT_FALSE(dlg->units.IsWindowEnabled());
    EXPECT_STREQ(dlg->helpkey, "engname");
    EXPECT_EQ(dlg->outputkind, 'd');
}

// The units of the marked energies once each after "All Units"; unticked,
// the command names "All Units" whatever the list shows.
TEST_F(EngRoad, UnitsOfTheMarkedEnergies) {
    clickicon("E01");
    clickicon("E02");
    EXPECT_EQ(dlg->markedcodes(), "E01|E02");
    showunits();
    EXPECT_TRUE(dlg->units.IsWindowEnabled());
    EXPECT_EQ(units(), (std::vector<std::string>{"*All Units", "Kilolitres", "Tonnes", "Cubic Metres"}));
    dlg->units.SetCurSel(3);
    EXPECT_NE(options().find(" -unitinfo{Total energy quantity@Cubic Metres} "), std::string::npos);
    clickicon("E02");  // unmarked: its own unit goes
    EXPECT_EQ(units(), (std::vector<std::string>{"*All Units", "Kilolitres", "Tonnes"}));
    dlg->units.SetCurSel(1);
    showunits();
    EXPECT_FALSE(dlg->units.IsWindowEnabled());
    EXPECT_NE(options().find(" -unitinfo{Total energy quantity@All Units} "), std::string::npos);
}

// Which buttons check what: And and Add data send with nothing marked;
// the others need a mark for all companies (Not always), and at most 1000.
TEST_F(EngRoad, ChecksOfEachButton) {
    const struct {
        UINT domain;
        UINT button;
        int marked;   // rows marked (rows added past the masters' as needed)
        int message;  // 0: sent
    } cases[] = {
        {cqdialog::kall, cqdialog::knew, 0, 13},     {cqdialog::kall, cqdialog::kor, 0, 13},
        {cqdialog::kall, cqdialog::kreplace, 0, 13}, {cqdialog::kinos, cqdialog::knot, 0, 13},
        {cqdialog::kinos, cqdialog::knew, 0, 0},     {cqdialog::kinos, cqdialog::kand, 0, 0},
        {cqdialog::kinos, cqdialog::kaddcol, 0, 0},  {cqdialog::kall, cqdialog::knew, 1000, 0},
        {cqdialog::kall, cqdialog::knew, 1001, 14},  {cqdialog::kinos, cqdialog::kand, 1001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " with " << c.marked);
        dlg->clearall();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.domain));
        addrows(c.marked);
        for (int r = 0; r < c.marked; ++r) dlg->list.setimage(r, 1);
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        if (c.message) {
            mxtest::responder box({fingovtest::box(c.message, cengdlg::kwhat)});
            ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.button));
        } else {
            ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.button));
        }
        EXPECT_EQ(queued().size(), before + (c.message ? 0 : 1));
    }
}

// The output sheet's number decides "-osctype"; 5 writes none.
TEST_F(EngRoad, OutputSheetKinds) {
    const struct {
        const char* sheet;
        const char* part;
    } cases[] = {
        {"|1", " -unitinfo{Total energy quantity@All Units} -osctype{1} -refyear{L}"},
        {"|2", " -unitinfo{Total energy quantity@All Units} -osctype{2} -refyear{L}"},
        {"|3", " -unitinfo{Total energy quantity@All Units} -osctype{1} -awstmpl{eng3.rcs|3} -refyear{L}"},
        {"|5", " -unitinfo{Total energy quantity@All Units} -refyear{L}"},
    };
    for (const auto& c : cases) {
        dlg->setoutputsel(c.sheet);
        EXPECT_NE(options().find(c.part), std::string::npos) << c.sheet << ": " << options();
    }
}

// Menu 351 marks or unmarks every row; a column click sorts, ascending
// first; the marks go with their rows.
TEST_F(EngRoad, MenuAndSorting) {
    auto menu = [&](UINT command, const char* text) {
        mxtest::responder r({{modal_kind::popup_menu, "", text, mxtest::run([command](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        CRect rc;
        ASSERT_TRUE(dlg->list.GetItemRect(0, &rc, LVIR_BOUNDS));
        ASSERT_TRUE(mxtest::click_at(dlg->list.m_hWnd, 60, rc.CenterPoint().y, MK_RBUTTON));
        mxtest::pump();
    };
    menu(cselmenu::kselectall, "Select All");
    EXPECT_EQ(dlg->markedcodes(), "E01|E02|E03");
    menu(cselmenu::kunselectall, "UnSelect All");
    EXPECT_EQ(dlg->markedcodes(), "");
    clickicon("E02");
    auto heading = [&] {
        ASSERT_TRUE(mxtest::click_at(dlg->list.m_hWnd, 40, 5));
        mxtest::pump();
    };
    heading();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Coal=E01", "E03=E03", "Natural Gas=E02"}));
    heading();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Natural Gas=E02", "E03=E03", "Coal=E01"}));
    EXPECT_EQ(dlg->markedcodes(), "E02");
}

// Every recalled code is marked (any case), also past 200; a unit other
// than "All Units" ticks "Show Units" and is chosen; a command without a
// unit shows the units with "All Units" chosen.
TEST_F(EngRoad, RecallOfCodesAndUnits) {
    addrows(303);
    std::string codes = "e02";
    for (int r = 3; r < 303; ++r) codes += "|X" + std::to_string(r);
    ASSERT_EQ(dlg->recallcmd((std::string(cengdlg::kverb) + " -engcodes{" + codes +
                              "} -unitinfo{Total energy quantity@All Units} -osctype{2}")
                                 .c_str(),
                             0),
              0);
    EXPECT_EQ(dlg->list.countimage(1), 301);
    EXPECT_EQ(dlg->list.getimage(row("E02")), 1);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cengdlg::kshowunits), BST_UNCHECKED);
    EXPECT_NE(options().find(" -osctype{2} "), std::string::npos);

    ASSERT_EQ(dlg->recallcmd(
                  "QueryOnTotalEnergyConsumption -engcodes{E01} -unitinfo{Total energy quantity@Kilo}", 0),
              0);
    EXPECT_EQ(dlg->markedcodes(), "E01");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cengdlg::kshowunits), BST_CHECKED);
    EXPECT_EQ(units(), (std::vector<std::string>{"All Units", "*Kilolitres", "Tonnes"}));

    ASSERT_EQ(dlg->recallcmd("QueryOnTotalEnergyConsumption -engcodes{E01}", 0), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cengdlg::kshowunits), BST_CHECKED);
    EXPECT_EQ(units(), (std::vector<std::string>{"*All Units", "Kilolitres", "Tonnes"}));

    char history[30];
    EXPECT_EQ(dlg->gethistory(history, sizeof history), -1);
}

// The commands of the user's actions, byte for byte, and again after
// clearing and recalling.
TEST_F(EngRoad, Commands) {
    clickicon("E01");
    sends(cqdialog::knew,
          "QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{E01} -exprlist{} -unitinfo{Total energy "
          "quantity@All Units} -osctype{1} -refyear{L} -outyear{AP} -repeatcompinaws{0}" +
              kengend);
    dlg->clearall();
    clickicon("E01");
    showunits();
    dlg->units.SelectString(-1, "Tonnes");
    sends(cqdialog::knew,
          "QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{E01} -exprlist{} -unitinfo{Total energy "
          "quantity@Tonnes} -osctype{1} -refyear{L} -outyear{AP} -repeatcompinaws{0}" +
              kengend);
    dlg->clearall();
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    sends(cqdialog::kand,
          "QueryOnTotalEnergyConsumption -l{a} -ol{a} -engcodes{} -exprlist{} -unitinfo{Total energy "
          "quantity@All Units} -osctype{1} -refyear{L} -outyear{AP} -repeatcompinaws{0}" +
              kengend);
}

}  // namespace
