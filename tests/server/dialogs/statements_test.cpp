// "Annual Financial Statements" on the demo: opened from the navigator,
// "Sales" ticked in the indicator tree of the demo's list, the default
// years kept, the query sent; the stand-in answers from the demo
// database, Continue downloads the sheet and the output view shows every
// demo company with its sales of the latest year; "Clear All" on that
// sheet clears it on the server too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demofix.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "fingov/findlg.h"
#include "server/demo/demo_db.h"

namespace {

class AnnualDemo : public demofix::road<cfindlg> {
protected:
    // The row of the indicator tree named name ticked by a click on its icon.
    void tick(const char* name) {
        cqstgidialog& q = dlg->qpage;
        q.tree.expandtolevel(-1);
        char t[2000];
        for (HTREEITEM x = q.tree.GetRootItem(); x; x = q.tree.nextitem(x))
            if (q.tree.getitemtext(t, x) == 0 && std::string(t) == name) {
                CRect r;
                ASSERT_TRUE(q.tree.GetItemRect(x, &r, TRUE));
                ASSERT_TRUE(mxtest::click_at(q.tree.m_hWnd, r.left - 8, (r.top + r.bottom) / 2));
                mxtest::pump();
                return;
            }
        FAIL() << "no " << name << " in the demo's tree";
    }
};

TEST_F(AnnualDemo, SalesOfTheLatestYearForEveryCompany) {
    open(cfindlg::ktitle);
    tick("Sales");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::string sent = lastsent();
    EXPECT_NE(sent.find("QueryOnFinanceStatements"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-ficexprlist{Sales|"), std::string::npos) << sent;

    fetch();
    const demodb::db& d = demodb::get();
    const auto rows = shown();
    const std::string head = "Sales " + demodb::monthyear(d.years.back());
    const std::size_t col = demofix::column(rows, head);
    ASSERT_NE(col, 0u) << "no column " << head;
    const std::size_t sales = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
    // The first, a middle and the last company of the database.
    for (const std::size_t c : {std::size_t{0}, d.companies.size() / 2, d.companies.size() - 1}) {
        const demodb::company& co = d.companies[c];
        const std::vector<std::string>* r = demofix::rowof(rows, co.name);
        ASSERT_NE(r, nullptr) << co.name;
        EXPECT_NEAR(demofix::number(r->at(col)), d.annual[c].back()[sales], 0.005) << co.name;
    }
}

// "Clear All" on the sheet in front empties the grid and tells the server
// ("ClearSheet" with the sheet's file name); the stand-in carries it out
// on the stored sheet, so a later download of it is empty too.
TEST_F(AnnualDemo, ClearEmptiesTheSheetHereAndOnTheServer) {
    open(cfindlg::ktitle);
    tick("Sales");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    fetch();
    ASSERT_GT(shown().size(), 2u);
    auto* g = dynamic_cast<coutdvgrid*>(coutview::get()->getontop());
    ASSERT_NE(g, nullptr);
    const std::string before = lastsent();
    ASSERT_EQ(cvu::cmd(g, "clear"), 0);
    EXPECT_EQ(g->GetRowCount(), 0u);
    const std::string sent = lastsent();
    ASSERT_NE(sent, before) << "nothing sent";
    EXPECT_EQ(sent.rfind("ClearSheet -rcsname{dm", 0), 0u) << sent;
    this->link.srv->brain().advance();
    const auto q = this->link.srv->brain().queue();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back().status, "OK") << q.back().errormsg;
    // The stored sheet keeps its fixed rows and columns only.
    std::string name = sent.substr(sent.find('{') + 1, sent.find('}') - sent.find('{') - 1);
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    const std::string base = this->link.srv->brain().root() + "/results/" + name;
    chfvkv::cffvf store((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs stored(&store);
    ASSERT_EQ(stored.load(), 0);
    EXPECT_EQ(stored.nrows(), stored.getfixedrows());
    EXPECT_EQ(stored.ncols(), stored.getfixedcols());
    stored.save(0);
}

}  // namespace
