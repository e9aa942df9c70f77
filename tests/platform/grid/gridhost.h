#pragma once
// A grid window (of type G) in a top-level host window, for the grid's
// window suites: the grid 480 x 280 inside a 500 x 300 host, the row
// header 30 pixels wide, rows and columns as the suite asks.
#include <gtest/gtest.h>

#include "grid/view/gxall.h"

template <class G = CGXGridWnd>
struct gridhost : ::testing::Test {
    CWnd top;
    G grid;
    void open(ROWCOL rows, ROWCOL cols) {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 500, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 480, 280), &top, 100));
        grid.Initialize();
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        grid.SetColWidth(0, 0, 30);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};
