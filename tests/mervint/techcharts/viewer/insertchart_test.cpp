// The output view's Insert Chart with the application's one chart viewer,
// made through the viewer service: the viewer is shown and charts the
// selection of the sheet on top, its whole columns starting below the
// sheet's two header rows (read from the sheet's own file pair).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "client/client_ids.h"
#include "cmdtest.h"
#include "core/svc/svcviewer.h"
#include "gridtest.h"
#include "techcharts/ctchartexdlg.h"

namespace {

// The viewer the service makes here: it records its commands and draws.
class recorder : public ctchartexdlg {
public:
    int drawcommand(CGXGridCore* grid, const char* command, int awsdata) override {
        commands.emplace_back(command);
        return ctchartexdlg::drawcommand(grid, command, awsdata);
    }
    std::vector<std::string> commands;
};

class InsertChart : public cmdtest::CmdTest {
protected:
    svcviewer::chartexhookset saved = svcviewer::chartexhooks;

    void SetUp() override {
        cmdtest::CmdTest::SetUp();
        svcviewer::chartexhooks.make = []() -> CWnd* { return new recorder; };
    }
    void TearDown() override {
        svcviewer::chartexhooks = saved;
        cmdtest::CmdTest::TearDown();
    }
};

TEST_F(InsertChart, OutputSheetSelectionReachesTheViewer) {
    const std::string base = dir.file("tmp/two");
    gridtest::layout l;
    l.hr = 2;
    l.fr = 3;
    gridtest::writesheet(base, gridtest::companies(), l);
    coutdvgrid* g = addempty();
    ASSERT_NE(g, nullptr);
    cvu::cmd(g, "resetfvpath", base.c_str());
    ASSERT_EQ(cvu::cmd(g, "update", ""), 0);
    ASSERT_STREQ(g->path, base.c_str());
    g->SelectRange(CGXRange().SetCols(3, 4));
    command(ID_CHART_INSERT);
    auto* v = dynamic_cast<recorder*>(theapp.getchartexdlg());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsWindowVisible());
    const std::string rows = std::to_string(g->GetRowCount());
    // The last drawing is the view's (the viewer's own start-up may have
    // asked for one before).
    ASSERT_FALSE(v->commands.empty());
    EXPECT_EQ(v->commands.back(), "ChartFromGridData -selerect_ltrb{3, 3, 4, " + rows +
                                      "} -isrowwise{0} -isxdtaxis{0} -srstype{0}");
    EXPECT_GE(v->chart.chart().seriesCount(), 1);
    v->ShowWindow(SW_HIDE);
}

}  // namespace
