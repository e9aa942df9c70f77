// The interim dialog's saved state: what it saves at exit (selections and
// date histories, "QuerySelections" and "QueryDatesHistory" set to save and
// restore) comes back after the first load of the next dialog, left on the
// other side with another statement type: the consolidated side, its tick,
// both histories; or the Advanced Query tab with its expressions and
// statement types.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/cglob.h"
#include "fingov/findlg.h"
#include "fingovtest.h"
#include "qgridtest.h"
#include "query/cqdhost.h"
#include "settings/cwini.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

using fingovtest::made;

const std::string klist = qgridtest::head("fqmac") + "0100000|Net Sales|||Rs|x|\n";
std::map<std::string, std::string> store;  // the state file: name -> text

int getsta(const char* name, char* buf, int size, const char* contained) {
    auto it = store.find(name);
    if (it == store.end() || (contained && it->second.find(contained) == std::string::npos)) return -1;
    strncpyz(buf, it->second.c_str(), size);
    return 0;
}

struct InterimState : ::testing::Test {
    mxtest::TempDir dir;
    cglob::cexchange exchange = glob.curexchange;
    int annualise = glob.annualise;
    cqdhost host = qdhost;

    void SetUp() override {
        glob.curexchange = cglob::exchanges[0];
        glob.annualise = 0;
        qdhost.onannualise = [] { glob.annualise = !glob.annualise; };  // the application's toggle
        ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", "1"), 0);
        ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QueryDatesHistory", "1"), 0);
        qdhost.getsta = getsta;
        store.clear();
    }
    void TearDown() override {
        qdhost = host;
        winidefaults("On_Merovanix_Start_Up");
        glob.curexchange = exchange;
        glob.annualise = annualise;
    }
    // The dialog with both grids' lists and an output sheet, its masters
    // loaded.
    void prepare(made<citmdlg>& d) {
        ASSERT_NE(d.dlg, nullptr);
        d->setindfile(qgridtest::writelist(dir, "sa.fld", klist).c_str());
        d->setcoindfile(qgridtest::writelist(dir, "co.fld", klist).c_str());
        ASSERT_EQ(d->qpage.initlayout(), 0);
        coutputgrid& g = d->grid;
        g.SetRowCount(coutputgrid::krows);
        g.SetColCount(1);
        g.settypetext(1, "Output Sheet");
        g.SetValueRange(CGXRange(coutputgrid::kcode, 1), "OSC");
        g.setseltype(1);
        d->CheckDlgButton(cqdialog::kall, BST_CHECKED);
        d->mastersloaded_ = 1;
        d->postloaded = 1;
    }
    static std::string options(made<citmdlg>& d) {
        std::string buf(cficdlg::kcmdsize, '#');
        return d->getoptions(buf.data(), cficdlg::kcmdsize) == 0 ? std::string(buf.c_str()) : "<failed>";
    }
    // Both date histories, each entry once, in sorted order (restoring
    // adds the saved entries one by one to the top of the list).
    static std::string history(made<citmdlg>& d) {
        std::string out;
        for (int which = 0; which < 2; ++which) {
            char h[2000] = "";
            if ((which == 0 ? d->getrefyears(h, sizeof h, "@") : d->getoutyears(h, sizeof h, "@")) != 0)
                return "<failed>";
            std::set<std::string> items;
            std::stringstream in(h);
            for (std::string item; std::getline(in, item, '@');) items.insert(item);
            for (const auto& item : items) out += item + " ";
            out += "| ";
        }
        return out;
    }
};

TEST_F(InterimState, SideTicksTypesAndHistoriesComeBack) {
    std::string query, dates;
    {
        made<citmdlg> d("Interim Financial Statements");
        prepare(d);
        cqsitmdlg& q = d->qpage;
        q.showgrid(1);
        ASSERT_TRUE(q.grid2.SetValueRange(CGXRange(2, 3), "1"));
        q.grid2.updatecount(1, 2, 3, 0);
        d->setrefyear("L1");
        d->setrefyears("L1@L2", "@");
        d->setoutyears("AP@AP1", "@");
        query = options(d);
        dates = history(d);
        ASSERT_EQ(dates, "L1 L2 | AP AP1 | ");
        ASSERT_NE(query.find(" -type{CO}"), std::string::npos) << query;
        char name[200], text[20001];
        ASSERT_EQ(d->savestate(name, sizeof name, text, sizeof text), 0);
        store[name] = text;
    }
    made<citmdlg> d("Interim Financial Statements");
    prepare(d);
    cqsitmdlg& q = d->qpage;
    // Left on the standalone side with another statement type chosen on
    // the Advanced Query tab.
    d->selectpage(1);
    static_cast<CComboBox*>(d->GetDlgItem(cficdlg::kouttype))->SetCurSel(3);
    d->selectpage(0);
    q.showgrid(0);

    ASSERT_EQ(d->loadstate(), 0);
    EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kconsolidated), BST_CHECKED);
    EXPECT_EQ(q.grid2.countchecked(), 1);
    EXPECT_EQ(q.grid.countchecked(), 0);
    EXPECT_EQ(options(d), query);
    EXPECT_EQ(history(d), dates);
}

// Saved on the Advanced Query tab: the condition, the expression rows and
// both statement types come back, and the tab with them.
TEST_F(InterimState, AdvancedTabComesBack) {
    std::string query;
    {
        made<citmdlg> d("Interim Financial Statements");
        prepare(d);
        d->selectpage(1);
        d->setexpr("abs(1)>0");
        d->setexprhead("abs(2)$Two$$$@abs(3)$Three$$$", nullptr, nullptr, "@", "$");
        static_cast<CComboBox*>(d->GetDlgItem(cficdlg::kreftype))->SetCurSel(2);
        static_cast<CComboBox*>(d->GetDlgItem(cficdlg::kouttype))->SetCurSel(3);
        query = options(d);
        ASSERT_NE(query.find(" -refmths{Annual Interim Standalone} -outmths{Annual Interim Consolidated}"),
                  std::string::npos)
            << query;
        char name[200], text[20001];
        ASSERT_EQ(d->savestate(name, sizeof name, text, sizeof text), 0);
        store[name] = text;
    }
    made<citmdlg> d("Interim Financial Statements");
    prepare(d);
    ASSERT_EQ(d->loadstate(), 0);
    EXPECT_EQ(d->getcursel(), 1);
    EXPECT_EQ(options(d), query);
}

}  // namespace
