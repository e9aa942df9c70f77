// Formula cells copied between two formula-enabled grid windows through the
// kit's cell block: with GX_DNDEXPRESSION (0x838) they keep their formulas,
// whose relative references shift by the paste's distance; without it
// (0x38) the computed values travel.
#include <gtest/gtest.h>

#include "grid/core/gxinit.h"
#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

struct sheet {
    CWnd top;
    CGXGridWnd grid;
    sheet() {
        EXPECT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 420, 260), nullptr, 0));
        EXPECT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 400, 240), &top, 100));
        grid.Initialize();
        grid.SetRowCount(10);
        grid.SetColCount(5);
        EXPECT_TRUE(grid.EnableFormulaEngine());
    }
    ~sheet() {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST(FormulaClipboard, FormulasOrTheirValuesByTheFlag) {
    GXEnableWorksheetFunctions();
    const struct {
        UINT flags;
        const char* c3;        // the text pasted at C3 (copied from B2: "=A2*2")
        const char* c3_shown;  // what C3 shows, with B3 holding 100
        const char* c4;        // from B3: "=SUM(A2:A3)"
    } cases[] = {
        {0x838, "=B3*2", "200", "=SUM(B3:B4)"},
        {0x38, "14", "14", "17"},
    };
    for (const auto& t : cases) {
        sheet a, b;
        a.grid.GetParam()->SetClipboardFlags(t.flags);
        b.grid.GetParam()->SetClipboardFlags(t.flags);
        a.grid.SetValueRange(CGXRange(2, 1), 7.0);
        a.grid.SetValueRange(CGXRange(3, 1), 10.0);
        ASSERT_TRUE(a.grid.SetExpressionRowCol(2, 2, "=A2*2"));
        ASSERT_TRUE(a.grid.SetExpressionRowCol(3, 2, "=SUM(A2:A3)"));
        ASSERT_TRUE(a.grid.SelectRange(CGXRange(2, 2, 3, 2)));
        ASSERT_TRUE(mxtest::press_key(a.grid.m_hWnd, 'C', MK_CONTROL));

        b.grid.SetValueRange(CGXRange(3, 2), 100.0);
        b.grid.SetValueRange(CGXRange(4, 2), 1.0);
        ASSERT_TRUE(b.grid.SetCurrentCell(3, 3));
        ASSERT_TRUE(mxtest::press_key(b.grid.m_hWnd, 'V', MK_CONTROL));
        EXPECT_STREQ(b.grid.GetValueRowCol(3, 3), t.c3) << t.flags;
        EXPECT_STREQ(b.grid.GetFormattedValueRowCol(3, 3), t.c3_shown) << t.flags;
        EXPECT_STREQ(b.grid.GetValueRowCol(4, 3), t.c4) << t.flags;
        // The pasted cells take part in recalculation (formulas) or are
        // plain numbers (values).
        b.grid.SetValueRange(CGXRange(3, 2), 5.0);
        EXPECT_STREQ(b.grid.GetFormattedValueRowCol(3, 3), t.flags & 0x800 ? "10" : "14") << t.flags;
        double v = 0;
        EXPECT_TRUE(b.grid.GetComputedNumber(4, 3, &v)) << t.flags;
        EXPECT_EQ(v, t.flags & 0x800 ? 6.0 : 17.0) << t.flags;
    }
}

}  // namespace
