// The viewer on the demo data set that scripts/run serves: the stand-in's
// demo folder completed by mx-demo-fixture, its masters fetched and loaded
// by the program's own start-up roads, then a report picked for the demo
// company as the user does it.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "qvtest.h"

namespace {

using qvtest::ReportsTest;
using DemoMasters = ReportsTest;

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
    EXPECT_EQ(children(q, item(q, "Financials")), std::vector<std::string>{"Balance Sheet"});
    EXPECT_EQ(cqvdlg::reportclass("0101000"), 1);
    EXPECT_EQ(cqvdlg::reportclass("1100000"), 2);

    q->addentities("0|DEMO STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    HTREEITEM bs = item(q, "Balance Sheet");
    ASSERT_NE(bs, nullptr);
    q->tree.SelectItem(bs);
    q->treecb.lbuttondown(q, bs, 1, "Balance Sheet", 0, 0, 1, 1);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    auto* combo = static_cast<CComboBox*>(q->GetDlgItem(cqvdlg::kfmtcombo));
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(1, 1).GetString()), "Basis");
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(3, 1).GetString()), "SA");
    EXPECT_EQ(cells(q), "Total Assets|1520.75|Total Liabilities|930.10|Net Worth|590.65|");
    EXPECT_STREQ(q->last.yearlist, ":2024:2025");
    ASSERT_NE(commaster, nullptr) << "the demo's company master fetched";
    shot(q->m_hWnd, "viewer_demo");
}

}  // namespace
