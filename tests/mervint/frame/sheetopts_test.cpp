// The look options of a result sheet on a bare grid core: the alternating
// row colours over a long sheet, and the pump hook that lets the window
// messages through between their rows.
#include <gtest/gtest.h>

#include "frame/sheetopts.h"
#include "grid/core/gxcore.h"

namespace {

COLORREF textcolour(CGXGridCore& g, ROWCOL r, ROWCOL c) {
    CGXStyle s;
    g.ComposeStyleRowCol(r, c, &s);
    return s.GetTextColor();
}

// Every second data row from the second takes the second colour, however
// long the sheet; the pump is called before the first such row and then
// once every kpumprows of them; a pump that answers true stops the pass
// at that point with -1.
TEST(SheetOpts, AlternateRowsPumpInSteps) {
    constexpr ROWCOL k = sheetopts::kpumprows;
    const struct {
        ROWCOL rows;
        int stopat;  // the pump call that answers true (0: none)
        int pumps;   // calls expected
        int result;
    } cases[] = {
        {10, 0, 1, 0},         // rows 4, 6, 8, 10
        {2 * k + 3, 0, 1, 0},  // k rows of colour: one call
        {2 * k + 4, 0, 2, 0},  // k + 1 rows: the second call before the last
        {20000, 0, 40, 0},     // 9,999 rows of colour
        {20000, 1, 1, -1},     // stopped before any row
        {20000, 3, 3, -1},     // stopped after 2 * k rows
    };
    for (const auto& t : cases) {
        CGXGridCore g;
        g.OnGridInitialUpdate();
        g.SetRowCount(t.rows);
        g.SetColCount(4);
        int calls = 0;
        sheetopts::hooks h;
        h.pump = [&] { return ++calls == t.stopat; };
        const int rc = sheetopts::apply(g, "altcolor 1 0 0 255 0 128 0", {2, 1, 1, 1}, h);
        EXPECT_EQ(rc, t.result) << t.rows << " " << t.stopat;
        EXPECT_EQ(calls, t.pumps) << t.rows << " " << t.stopat;
        if (t.result == 0) {
            EXPECT_EQ(textcolour(g, 3, 2), RGB(0, 0, 255)) << t.rows;
            EXPECT_EQ(textcolour(g, 4, 2), RGB(0, 128, 0)) << t.rows;
            const ROWCOL lastcoloured = t.rows % 2 ? t.rows - 1 : t.rows;
            EXPECT_EQ(textcolour(g, lastcoloured, 4), RGB(0, 128, 0)) << t.rows;
            EXPECT_EQ(textcolour(g, lastcoloured - 1, 4), RGB(0, 0, 255)) << t.rows;
        } else {
            // The rows before the stop are coloured, those after it not.
            const ROWCOL done = static_cast<ROWCOL>(t.stopat - 1) * k;  // rows of colour set
            if (done > 0) {
                EXPECT_EQ(textcolour(g, 4 + 2 * (done - 1), 2), RGB(0, 128, 0));
            }
            EXPECT_EQ(textcolour(g, 4 + 2 * done, 2), RGB(0, 0, 255));
        }
    }
}

}  // namespace
