#pragma once
// The report grid suites' fixture: a dialog of the test resources whose
// control 1319 is the grid window an interpreter takes over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/wnd/dialog.h"
#include "rcod/rcodgrid.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

namespace rcodtest {

// The test dialog and the id of its grid control.
inline constexpr UINT kHostDialog = 9319;
inline constexpr int kGridControl = 1319;

class GridTest : public ::testing::Test {
protected:
    CDialog dlg;
    std::unique_ptr<crcod::crcodgrid> g;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&res_fixtures);
        ASSERT_TRUE(dlg.Create(kHostDialog));
        dlg.ShowWindow(SW_SHOW);
        g = std::make_unique<crcod::crcodgrid>(kGridControl, &dlg);
    }
    void TearDown() override {
        g.reset();
        dlg.DestroyWindow();
    }
    // Runs one line of report code; the line's answer.
    int run(const char* line) {
        int result = -77;
        return g->exec(result, line);
    }
    // Begins and sizes the grid (rows x columns from the home).
    void start(int rows, int cols) {
        ASSERT_EQ(g->begin(), 0);
        ASSERT_EQ(run(("setrowcount " + std::to_string(rows)).c_str()), 0);
        ASSERT_EQ(run(("setcolcount " + std::to_string(cols)).c_str()), 0);
    }
    CGXGridWnd& grid() { return *g->grid(); }
    CGXStyle style(ROWCOL row, ROWCOL col) {
        CGXStyle s;
        grid().ComposeStyleRowCol(row, col, &s);
        return s;
    }
    std::string value(ROWCOL row, ROWCOL col) { return grid().GetValueRowCol(row, col).GetString(); }
    // The pixel at the centre of a cell in a grab of the grid window.
    COLORREF cellpixel(ROWCOL row, ROWCOL col) {
        RECT r{};
        if (!grid().GetCellRect(row, col, &r)) return 0xFFFFFFFF;
        const mxtest::image img = mxtest::grab(grid().m_hWnd);
        return img.at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

}  // namespace rcodtest
