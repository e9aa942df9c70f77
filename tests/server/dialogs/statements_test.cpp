// "Annual Financial Statements" on the demo: opened from the navigator,
// "Sales" ticked in the indicator tree of the demo's list, the default
// years kept, the query sent; the stand-in answers from the demo
// database, Continue downloads the sheet and the output view shows every
// demo company with its sales of the latest year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demofix.h"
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

}  // namespace
