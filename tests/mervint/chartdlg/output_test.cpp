// The chart host and the output view, in the output command suites'
// application: Export makes a "Chart" sheet that shows this chart, Import
// takes the chart sheet on top in place of this chart, and without a chart
// sheet on top this chart stays as it was.
#include <gtest/gtest.h>

#include "chartdlg/cbasechart.h"
#include "cmdtest.h"

namespace {

class ChartHostOutput : public cmdtest::CmdTest {
protected:
    cbasechart dlg;

    void SetUp() override {
        cmdtest::CmdTest::SetUp();
        ASSERT_TRUE(dlg.Create(cbasechart::kviewer, nullptr));
    }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        cmdtest::CmdTest::TearDown();
    }
    tchart::Chart& model() { return dlg.chart.chart(); }
    void fill() {
        tchart::Chart& c = model();
        c.header().setVisible(true);
        c.header().text().setItem(0, "Prices");
        tchart::Series& s = c.series(c.addSeries(1));
        s.setTitle("ACME");
        for (int i = 0; i < 6; ++i) s.addXY(i, 10 + i * i);
    }
};

TEST_F(ChartHostOutput, ExportShowsThisChartOnANewChartSheet) {
    fill();
    model().zoom().zoomRect(100, 100, 300, 300);
    ASSERT_TRUE(model().zoom().isZoomed());
    dlg.SendMessage(WM_COMMAND, 33067, 0);
    auto* sheet = dynamic_cast<cmdtest::chartsheet*>(view->getchartsheet());
    ASSERT_NE(sheet, nullptr) << "a chart sheet on top";
    EXPECT_FALSE(model().zoom().isZoomed()) << "the zoom is undone first";
    EXPECT_TRUE(sheet->chart() == model());
    ASSERT_EQ(sheet->chart().seriesCount(), 1);
    EXPECT_EQ(sheet->chart().series(0).title(), "ACME");
    EXPECT_EQ(sheet->chart().series(0).yValues().count(), 6);
    EXPECT_EQ(sheet->chart().header().text().item(0), "Prices");
}

TEST_F(ChartHostOutput, ImportTakesTheChartSheetOnTop) {
    fill();
    model().axes().addCustom(false);
    model().tools().add(0);
    cmdtest::chartsheet* sheet = addchart({1, 0});
    ASSERT_NE(sheet, nullptr);
    for (UINT id : {32825u, 33072u}) {
        model().tools().add(8);
        dlg.SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(model() == sheet->chart()) << id;
        EXPECT_EQ(model().seriesCount(), 2) << id;
        EXPECT_EQ(model().axes().customCount(), 0) << id;
        EXPECT_EQ(model().tools().count(), 0) << id;
        EXPECT_EQ(dlg.navigator.GetChartLink(), dlg.chart.GetChartLink());
    }
}

TEST_F(ChartHostOutput, ImportWithoutAChartSheetLeavesThisChart) {
    fill();
    addchart({1});
    ASSERT_NE(addgrid("companies"), nullptr) << "a grid sheet on top";
    const std::string was = model().saveToStream(true).bytes;
    dlg.SendMessage(WM_COMMAND, 32825, 0);
    EXPECT_EQ(model().saveToStream(true).bytes, was);
}

}  // namespace
