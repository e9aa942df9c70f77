// Keys typed into the report grid of a viewer showing a report, as a user
// types them: a click on a cell, then keys through the application (the
// shortcut check, the window with the focus, its parents). The report is
// read-only: numbers, texts and formulas open no editor and change no
// cell; the arrows still move the current cell.
#include <string>
#include <vector>

#include "qvtest.h"

namespace {

constexpr char kkeysreport[] =
    "setrowcount 3\nsetcolcount 2\nsetst R0C0r1c1 Assets\nsetst R0C1r1c1 100\n"
    "setst R1C0r1c1 Liabilities\nsetst R1C1r1c1 60\n";

using GridKeys = qvtest::ReportsTest;

TEST_F(GridKeys, TypingChangesNoReportCell) {
    cqvdlg* q = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->run(dir.write("r.rcod", kkeysreport).c_str()), 0);
    mxtest::pump();
    const std::string before = cells(q);
    ASSERT_EQ(before.rfind("Assets|100|Liabilities|60|", 0), 0u) << before;
    for (const char* typed : {"12.5", "Steel", "=S", "=SUM(B1:B2)"}) {
        SCOPED_TRACE(typed);
        RECT rc;
        ASSERT_TRUE(q->grid.GetCellRect(2, 2, &rc));
        ASSERT_TRUE(mxtest::click_at(q->grid.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        mxtest::pump();
        ASSERT_TRUE(q->grid.IsCurrentCell(2, 2));
        ASSERT_EQ(::GetFocus(), q->grid.m_hWnd);
        ASSERT_TRUE(mxtest::keyboard_type(q->grid.m_hWnd, typed));
        EXPECT_FALSE(q->grid.IsEditing());
        ASSERT_TRUE(mxtest::keyboard_key(q->grid.m_hWnd, VK_UP));
        EXPECT_TRUE(q->grid.IsCurrentCell(1, 2)) << "the arrows still move";
    }
    EXPECT_EQ(cells(q), before);
}

}  // namespace
