// The viewer on the demo data set that scripts/run serves: the stand-in's
// demo folder completed by mx-demo-fixture, its masters fetched and loaded
// by the program's own start-up roads, then a report picked for the demo
// company as the user does it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "qvtest.h"
#include "server/demo/demo_db.h"

namespace {

using qvtest::ReportsTest;
using DemoMasters = ReportsTest;

// The cells of the demo's balance sheet of a company as this test reads
// them from the database: the currency, the last five years, then a row per
// item with its figures (money in crores, or millions for "Rs. Million").
std::string balancesheet(int cocode, const std::string& currency) {
    const demodb::db& d = demodb::get();
    const auto& years = d.annual[static_cast<std::size_t>(d.coindex(cocode))];
    const double per = currency == "Rs. Million" ? 10 : 1;
    const char* const items[][2] = {{"Share Capital", "share_capital"},
                                    {"Reserves and Surplus", "reserves"},
                                    {"Net Worth", "net_worth"},
                                    {"Borrowings", "borrowings"},
                                    {"Current Liabilities and Provisions", "current_liabilities"},
                                    {"Total Liabilities", "total_liabilities"},
                                    {"Net Fixed Assets", "net_fixed_assets"},
                                    {"Investments", "investments"},
                                    {"Current Assets", "current_assets"},
                                    {"Total Assets", "total_assets"}};
    std::string t = currency + "|";
    for (std::size_t y = years.size() - 5; y < years.size(); ++y) t += demodb::monthyear(d.years[y]) + "|";
    for (const auto& it : items) {
        t += std::string(it[0]) + "|";
        const auto i = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), it[1]));
        for (std::size_t y = years.size() - 5; y < years.size(); ++y) {
            char v[64];
            std::snprintf(v, sizeof v, "%.2f|", years[y][i] * per);
            t += v;
        }
    }
    return t;
}

// The first rows of the demo's quarterly profit and loss account of a
// company: the currency, the eight quarters, its sales in each.
std::string quarterlysales(int cocode, const std::string& currency) {
    const demodb::db& d = demodb::get();
    const auto& quarters = d.interim[static_cast<std::size_t>(d.coindex(cocode))];
    const auto i = static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_sales"));
    std::string t = currency + "|";
    for (int end : d.quarters) t += demodb::monthyear(end) + "|";
    t += "Sales|";
    for (const auto& q : quarters) {
        char v[64];
        std::snprintf(v, sizeof v, "%.2f|", q[i] * (currency == "Rs. Million" ? 10 : 1));
        t += v;
    }
    return t;
}

// The demo folder as scripts/run makes it.
void demofolder(const mxtest::TempDir& fix) {
#ifndef MX_DEMO_FIXTURE_PROGRAM
#define MX_DEMO_FIXTURE_PROGRAM "mx-demo-fixture"
#endif
    const std::string cmd = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + fix.path() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(DemoMasters, TheViewerShowsTheDemoReports) {
    apptest::Session s(demofolder);
    ASSERT_EQ(app.loadcriticalmasters(), 0);
    loadcodelevels();
    EXPECT_EQ(glob.replvlsum, 7) << "the demo's report code levels 2,2,3";
    ASSERT_EQ(app.loadrepmasters(), 0);
    // The company master comes on demand, as in the program.
    delete commaster;
    commaster = nullptr;

    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(children(q, nullptr),
              (std::vector<std::string>{"Financials", "Key Ratios", "Favourites", "User reports"}));
    EXPECT_EQ(children(q, item(q, "Financials")),
              (std::vector<std::string>{"Balance Sheet", "Profit & Loss", "Cash Flow"}));
    EXPECT_EQ(cqvdlg::reportclass("0101000"), 1);
    EXPECT_EQ(cqvdlg::reportclass("1100000"), 2);

    q->addentities("0|DEMO STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    HTREEITEM bs = item(q, "Balance Sheet");
    ASSERT_NE(bs, nullptr);
    q->tree.SelectItem(bs);
    q->treecb.lbuttondown(q, bs, 1, "Balance Sheet", 0, 0, 1, 1);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(1, 1).GetString()), "Basis");
    // Its one shade.
    std::string shades;
    for (ROWCOL r = 2; r <= q->strip.GetRowCount(); ++r)
        shades += std::string(q->strip.GetValueRowCol(r, 1).GetString()) + "|";
    EXPECT_NE(shades.find("SA|"), std::string::npos) << shades;
    EXPECT_EQ(shades.find("CO|"), std::string::npos) << shades;
    // The server made the report from the demo database.
    EXPECT_EQ(cells(q), balancesheet(123, glob.curcurrency.name));
    EXPECT_STREQ(q->last.yearlist, ":20210331:20220331:20230331:20240331:20250331");
    // The profit and loss account comes in two formats.
    HTREEITEM pl = item(q, "Profit & Loss");
    ASSERT_NE(pl, nullptr);
    q->tree.SelectItem(pl);
    q->treecb.lbuttondown(q, pl, 1, "Profit & Loss", 0, 0, 1, 1);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    auto* combo = static_cast<CComboBox*>(q->GetDlgItem(cqvdlg::kfmtcombo));
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_STREQ(q->last.file, "profitloss");
    // Its Quarterly format: the quarters of the demo database.
    combo->SetCurSel(1);
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kfmtcombo, CBN_SELCHANGE), 0);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    EXPECT_STREQ(q->last.file, "profitloss_quarterly");
    const std::string sales = quarterlysales(123, glob.curcurrency.name);
    EXPECT_EQ(cells(q).substr(0, sales.size()), sales);
    // The format chosen is the viewer's until changed: back to Default.
    combo->SetCurSel(0);
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kfmtcombo, CBN_SELCHANGE), 0);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    EXPECT_STREQ(q->last.file, "profitloss");
    ASSERT_NE(commaster, nullptr) << "the demo's company master fetched";
    shot(q->m_hWnd, "viewer_demo");
}

}  // namespace
