// Selection links: the three timers a selection change arms under their
// conditions, what each does when it fires, and the lines the report view
// gets for a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlogfile.h"
#include "linkstest.h"

namespace {

using linkstest::LinkTest;
using strings = std::vector<std::string>;

constexpr char kopts[] = " select{1} visible{1} checkunique{1}";

// A sheet of three data rows (grid rows 3-5) and columns (grid 3-5) under
// two heading rows and columns.
const gridtest::table& sheetcells() {
    static const gridtest::table t = {
        {"", "", "", "", ""},
        {"", "Name", "P1", "P2", "P3"},
        {"c1", "One", "a1", "b1", "x1"},
        {"c2", "Two", "a2", "b2", "x2"},
        {"c3", "Three", "a3", "b3", "x3"},
    };
    return t;
}

struct RepView : CView {};

class Links : public LinkTest {
protected:
    RepView view;
    void SetUp() override {
        LinkTest::SetUp();
        repview = &view;
    }
    // Loads the sheet with its layout keys as the sheet kind.
    void loadas(const char* kind, const char* rk, int flow, const char* derc, const char* oerc) {
        makesheet(kind);
        gridtest::writesheet(base, sheetcells());
        setspec(rk, flow, derc, oerc);
        cvu::cmd(sheet, "resetfvpath", base.c_str());
        ASSERT_EQ(cvu::cmd(sheet, "update", ""), 0);
        viewer.calls.clear();
    }
    bool armed(UINT_PTR id) { return mxtest::fire_timer(sheet->GetSafeHwnd(), id); }
};

TEST_F(Links, ASelectionChangeArmsTheTimersOfTheWindowsThere) {
    struct row {
        const char* kind;
        bool report, chartmade;
        int chartvisible;
        bool constituents;
        bool t1, t2, t3;
    };
    const row rows[] = {
        {"Company Sheet", true, true, 1, true, true, true, true},
        {"Company Sheet", false, false, 1, false, false, false, false},
        {"Company Sheet", true, true, 0, false, true, false, false},
        {"Aggregate Indicator Sheet", true, true, 1, false, false, true, false},
    };
    for (const row& r : rows) {
        loadas(r.kind, "Company Sheet", 1, "0", "1");
        repview = r.report ? &view : nullptr;
        chartmade = r.chartmade;
        viewer.visible = r.chartvisible;
        if (r.constituents) {
            sheet->constituents = aggregate.newdisplay(sheet);
            sheet->constituents->ShowWindow(SW_SHOW);
            sheet->constituentsshown = 1;
        }
        sheet->SelectRange(CGXRange(3, 3, 4, 3));
        // Firing one runs its link once; nothing is left armed.
        repview = nullptr;
        chartmade = false;
        EXPECT_EQ(armed(1), r.t1) << r.kind << r.report;
        EXPECT_EQ(armed(2), r.t2) << r.kind << r.report;
        EXPECT_EQ(armed(3), r.t3) << r.kind << r.report;
        EXPECT_FALSE(armed(1) || armed(2) || armed(3));
    }
    // An empty sheet cannot print: nothing is armed.
    makesheet("Company Sheet");
    sheet->FR = 5;
    repview = &view;
    chartmade = true;
    sheet->SelectRange(CGXRange(1, 1));
    EXPECT_FALSE(armed(1));
    EXPECT_FALSE(armed(2));
}

TEST_F(Links, TheChartTimerDrawsFromThisGridWithItsPath) {
    loadas("Company Sheet", "Company Sheet", 1, "0", "1");
    sheet->SelectRange(CGXRange(3, 3, 5, 4));
    ASSERT_TRUE(armed(2));
    EXPECT_EQ(viewer.calls, strings{"chartfromsel 0 " + base});
    EXPECT_EQ(viewer.grid, static_cast<CGXGridCore*>(sheet));
    // A chart dialog hidden by the time the timer fires draws nothing.
    viewer.calls.clear();
    sheet->SelectRange(CGXRange(3, 3));
    viewer.visible = 0;
    ASSERT_TRUE(armed(2));
    EXPECT_TRUE(viewer.calls.empty());
    // The arrow keys arm both timers, also on an indicator sheet, whose
    // chart link never draws.
    loadas("Aggregate Indicator Sheet", "Company Sheet", 1, "0", "1");
    viewer.visible = 1;
    sheet->SetCurrentCell(3, 3);
    sheet->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(armed(2));
    EXPECT_TRUE(viewer.calls.empty());
    EXPECT_TRUE(armed(1));
    EXPECT_FALSE(viewer.calls.empty()) << "the report link runs";
}

TEST_F(Links, TheReportViewGetsALinePerSelectedDataRow) {
    struct row {
        const char* name;
        const char* rk;
        int flow;
        const char* derc;
        const char* oerc;
        CGXRange select;  // invalid: none
        ROWCOL r, c;      // the current cell (0, 0: none)
        strings lines;    // after "clearselections"
    };
    const std::string one = std::string("0|a1 ~ b1|b1");
    const row rows[] = {
        {"a click", "Company Sheet", 1, "0|1", "1", CGXRange(), 3, 4, {"0|a1 ~ b1|b1 1"}},
        {"three rows",
         "Company Sheet",
         1,
         "0|1",
         "1",
         CGXRange().SetRows(3, 5),
         4,
         3,
         {"0|a1 ~ b1|b1 0", "0|a2 ~ b2|b2 0", "0|a3 ~ b3|b3 0", "0|a2 ~ b2|b2 1"}},
        {"heading rows", "Company Sheet", 1, "0|1", "1", CGXRange().SetRows(1, 2), 2, 3, {}},
        // Rows chosen by their headers leave no current cell: the first is
        // the current entity.
        {"rows by their headers",
         "Company Sheet",
         1,
         "0|1",
         "1",
         CGXRange().SetRows(4, 5),
         0,
         0,
         {"0|a2 ~ b2|b2 1", "0|a3 ~ b3|b3 0"}},
        {"an offset outside the grid",
         "Company Sheet",
         1,
         "0|9",
         "2|1",
         CGXRange(),
         5,
         3,
         {"0|a3 ~ |x3|b3 1"}},
        {"indicator sheet", "aggregate indicator sheet", 1, "0", "1", CGXRange(), 3, 3, {"1|a1|b1 1"}},
        // Entity cells that are all empty (here outside the grid) give lines
        // without a name or code: the viewer is left alone.
        {"empty entity cells", "Company Sheet", 1, "40", "41", CGXRange().SetRows(3, 4), 3, 4, {}},
        {"columns",
         "Company Sheet",
         2,
         "0|1",
         "2",
         CGXRange(3, 3, 4, 4),
         4,
         4,
         {"0|a1 ~ a2|a3 0", "0|b1 ~ b2|b3 0", "0|b1 ~ b2|b3 1"}},
    };
    for (const row& r : rows) {
        loadas("Company Sheet", r.rk, r.flow, r.derc, r.oerc);
        sheet->SetSelection(nullptr);
        if (r.select.IsValid()) sheet->SelectRange(r.select);
        if (r.r == 0)
            sheet->ResetCurrentCell();
        else
            sheet->SetCurrentCell(r.r, r.c);
        viewer.calls.clear();
        sheet->syncselection();
        // Lines that name no entity send nothing, not even the clearing.
        const bool leftalone = std::string(r.name) == "empty entity cells";
        strings want;
        if (!leftalone) want.push_back("clearselections");
        for (const auto& l : r.lines) want.push_back("ongo " + l + kopts);
        EXPECT_EQ(viewer.calls, want) << r.name;
    }
    // Without a report window nothing is sent.
    repview = nullptr;
    viewer.calls.clear();
    sheet->syncselection();
    EXPECT_TRUE(viewer.calls.empty());
}

}  // namespace

namespace {

// The services' null forms until the report viewer, the chart dialog and
// the aggregates install theirs: nothing shown, failure answered, one
// "pending" line per operation.
TEST(NullServices, AnswerFailureAndSaySoOnce) {
    mxtest::DlogFile log;
    svcviewer& viewer = svc::viewer();
    svcaggregate& agg = svc::aggregate();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(viewer.plotrcs(nullptr, nullptr, 0, 0, 1), -1);
        EXPECT_EQ(viewer.chartvisible(nullptr), 0);
        EXPECT_EQ(viewer.showchart(nullptr), -1);
        EXPECT_EQ(viewer.hidechartcontrols(nullptr), -1);
        EXPECT_EQ(viewer.repcmd(nullptr, "clearselections", nullptr, 0, nullptr), -1);
        EXPECT_EQ(agg.newdisplay(nullptr), nullptr);
        EXPECT_EQ(agg.loadrcs(nullptr, "rcs, tmp_0001"), -1);
        EXPECT_EQ(agg.settitle(nullptr, "t"), -1);
        EXPECT_EQ(agg.showdisplay(nullptr), -1);
        agg.destroydisplay(nullptr);
    }
    const std::string text = log.text();
    for (const char* op : {"plotrcs", "chartvisible", "showchart", "hidechartcontrols", "repcmd",
                           "newdisplay", "loadrcs", "settitle", "showdisplay", "destroydisplay"}) {
        const std::string line = std::string("pending: ") + op + "\n";
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        EXPECT_EQ(n, 1u) << op << "\n" << text;
    }
}

}  // namespace
