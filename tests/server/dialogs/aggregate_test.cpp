// "Aggregate Annual Financial Statements" on the demo: opened from the
// navigator, the industry "Steel" marked as the set, "Sales" sent to the
// indicator grid with the default function "Sum", "Generate Aggregate"
// sends the query to the aggregate queue (the main queue gets nothing);
// the stand-in answers from the demo database, Continue downloads the
// sheet and the output view shows the Steel companies' sales summed for
// each year of the default span. "Check Availability" with the same set
// runs the check's own conversation with the stand-in and shows, in the
// dialog's display sheet, the number of Steel companies with statements in
// each year. The default span is the three year ends up to the demo's
// latest, whatever today's date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregate/aggckdispdlg.h"
#include "aggregate/aggcosdlg.h"
#include "aggregate/aggfindlg.h"
#include "aggregate/agginddlg.h"
#include "demofix.h"
#include "markfix.h"
#include "server/demo/demo_db.h"

namespace {

class AggregateDemo : public demofix::road<caggfindlg> {
protected:
    void mark(ctreectrl& tree, const char* text, UINT mods = 0) {
        fingovtest::clickicon(tree, tree.finditem(text, 0), mods);
    }
    // The last command of the aggregate queue, where the client's
    // aggregate queries go, or "".
    std::string lastaggregate() const {
        const auto q = this->link.srv->brain().queue(true);
        return q.empty() ? std::string() : q.back().command;
    }
};

TEST_F(AggregateDemo, SteelSalesSummedForEachYear) {
    open(caggfindlg::ktitle);
    dlg->ShowWindow(SW_SHOW);
    caggcosdlg& cos = *dlg->cospage;
    cagginddlg& ind = *dlg->indpage;
    mark(cos.indtree, "Steel", MK_CONTROL);
    dlg->GetDlgItem(caggfindlg::kindsel)->SendMessage(BM_CLICK, 0, 0);
    mxtest::pump();
    mark(ind.tree, "Sales[sales]");
    ASSERT_TRUE(mxtest::click(ind.m_hWnd, cidialog::cqtedialog::kaddgrid));
    ASSERT_EQ(ind.expgrid.GetRowCount(), 1u);
    const std::size_t main = queued().size();
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, caggfindlg::kgenerate));
    EXPECT_EQ(queued().size(), main) << "nothing in the main queue";
    const std::string sent = lastaggregate();
    EXPECT_NE(sent.find("QueryOnFinanceAggregate"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-aggfunc{sum}"), std::string::npos) << sent;

    fetch();
    const demodb::db& d = demodb::get();
    const auto rows = shown();
    const std::vector<std::string>* steel = demofix::rowof(rows, "Steel");
    ASSERT_NE(steel, nullptr) << "no row of the industry";
    int steelcode = -1;
    for (std::size_t g = 0; g < d.industries.size(); ++g)
        if (d.industries[g].name == "Steel") steelcode = static_cast<int>(g);
    const std::size_t sales = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
    int compared = 0;
    for (std::size_t y = 0; y < d.years.size(); ++y) {
        const std::size_t col = demofix::column(rows, "Sales " + demodb::monthyear(d.years[y]));
        if (!col) continue;
        double sum = 0;
        for (std::size_t c = 0; c < d.companies.size(); ++c)
            if (d.companies[c].industry == steelcode) sum += d.annual[c][y][sales];
        EXPECT_NEAR(demofix::number(steel->at(col)), sum, 0.01) << demodb::monthyear(d.years[y]);
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no year of the demo shown";
    // The span the dialog starts with, the three year ends up to the
    // demo's latest (its statements' dates master), holds each of them.
    EXPECT_EQ(compared, 3) << "every year of the span";
    EXPECT_NE(demofix::column(rows, "Sales " + demodb::monthyear(d.years.back())), 0u) << "the latest year";
}

TEST_F(AggregateDemo, CheckAvailabilityShowsTheSteelCompaniesWithStatements) {
    open(caggfindlg::ktitle);
    dlg->ShowWindow(SW_SHOW);
    mark(dlg->cospage->indtree, "Steel", MK_CONTROL);
    ASSERT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kstmtavail), BST_CHECKED) << "statement availability";
    const std::size_t main = queued().size();
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, caggfindlg::kcheck));
    mxtest::pump();
    EXPECT_EQ(queued().size(), main) << "the check does not use the queue";
    EXPECT_EQ(lastaggregate(), "") << "nor the aggregate queue";
    auto* shown = dynamic_cast<caggckdispdlg*>(dlg->sheet);
    ASSERT_NE(shown, nullptr) << "no display sheet made";
    EXPECT_TRUE(shown->IsWindowVisible());
    std::vector<std::vector<std::string>> rows;
    for (ROWCOL r = 1; r <= shown->grid.GetRowCount(); ++r) {
        rows.emplace_back();
        for (ROWCOL c = 1; c <= shown->grid.GetColCount(); ++c)
            rows.back().push_back(shown->grid.GetValueRowCol(r, c).GetString());
    }
    // Every Steel company has its statements in each year of the demo.
    const demodb::db& d = demodb::get();
    int steel = 0;
    for (const demodb::company& c : d.companies)
        steel += d.industries[static_cast<std::size_t>(c.industry)].name == "Steel";
    ASSERT_GT(steel, 0);
    const std::vector<std::string>* row = demofix::rowof(rows, "Steel");
    ASSERT_NE(row, nullptr) << "no row of the industry";
    // The set marked is the one group: its heading rows, then its own.
    EXPECT_EQ(rows.size(), 3u);
    int compared = 0;
    for (std::size_t y = 0; y < d.years.size(); ++y) {
        const std::size_t col =
            demofix::column(rows, "Sales " + demodb::monthyear(d.years[y]) + " (Number of Companies)");
        if (!col) continue;
        EXPECT_EQ(demofix::number(row->at(col)), steel) << demodb::monthyear(d.years[y]);
        ++compared;
    }
    // Each year end of the dialog's default span, the three up to the
    // demo's latest.
    EXPECT_EQ(compared, 3) << "every year of the span";
    EXPECT_NE(demofix::column(rows, "Sales " + demodb::monthyear(d.years.back()) + " (Number of Companies)"),
              0u)
        << "the latest year";
}

}  // namespace
