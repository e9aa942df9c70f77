#pragma once
// A chart window in a top-level host window offscreen, with a chart object
// over it: lines run through the object, the model read back through
// model(). Shared by the chart object's window suites.
#include <gtest/gtest.h>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mfc/wnd/afxwin.h"
#include "support/testkit.h"

namespace charttest {

constexpr UINT kChartId = 1432;

struct ChartHost : ::testing::Test {
    CWnd top;
    CTCHTChart window;
    cchart obj{&window};
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_TRUE(window.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, kChartId));
    }
    void TearDown() override {
        window.DestroyWindow();
        top.DestroyWindow();
    }
    tchart::Chart& model() { return window.chart(); }
    // Runs each line; the answer of the last.
    int run(std::initializer_list<const char*> lines) {
        int r = 0;
        for (const char* l : lines) r = obj.runcmd(l);
        return r;
    }
};

}  // namespace charttest
