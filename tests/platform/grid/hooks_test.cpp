// The own-style hooks: a grid overriding GetStyleRowCol and
// StoreStyleRowCol sees every read (composition, shown text, values,
// copy, fill) and every write (values, styles, the user's edits, paste,
// fill, copy and move), and the composed-style cache follows the
// override's answer as the values change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/core/gxcore.h"

namespace {

// Right-aligns its numeric cells (as a spreadsheet does) and stores every
// text value upper-cased, logging the cells written.
struct hooked_grid : CGXGridCore {
    std::vector<std::string> stores;
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode = gxCopy,
                        int type = 0) const override {
        const BOOL ok = CGXGridCore::GetStyleRowCol(row, col, style, mode, type);
        if (type == 0 && row && col && style.GetIncludeValueType() && style.GetValueType() == GX_VT_NUMERIC &&
            !style.GetIncludeHorizontalAlignment())
            style.SetHorizontalAlignment(DT_RIGHT);
        return ok;
    }
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode = gxOverride,
                          int type = 0) override {
        stores.push_back(std::to_string(row) + "," + std::to_string(col) + (type == -1 ? "s" : ""));
        if (!style || !style->GetIncludeValue() || style->GetValueType() != GX_VT_STRING)
            return CGXGridCore::StoreStyleRowCol(row, col, style, mode, type);
        CGXStyle upper(*style);
        CString v = style->GetValue();
        v.MakeUpper();
        upper.SetValue(v).SetValueType(GX_VT_STRING);
        return CGXGridCore::StoreStyleRowCol(row, col, &upper, mode, type);
    }
};

struct Hooks : ::testing::Test {
    hooked_grid g;
    void SetUp() override {
        g.SetRowCount(6);
        g.SetColCount(4);
    }
    DWORD align(ROWCOL r, ROWCOL c) {
        CGXStyle s;
        g.ComposeStyleRowCol(r, c, &s);
        return s.GetHorizontalAlignment();
    }
};

TEST_F(Hooks, ReadsSeeTheOverrideAndTheCacheFollowsValues) {
    g.SetValueRange(CGXRange(1, 1), 12.5);
    g.SetValueRange(CGXRange(1, 2), "abc");
    g.SetValueRange(CGXRange(2, 1), 7.0);
    EXPECT_EQ(align(1, 1), static_cast<DWORD>(DT_RIGHT));
    EXPECT_EQ(align(1, 2), static_cast<DWORD>(DT_LEFT));
    EXPECT_EQ(align(2, 1), static_cast<DWORD>(DT_RIGHT));
    // Same stored attributes, another value type: another answer.
    g.SetValueRange(CGXRange(1, 1), "text");
    EXPECT_EQ(align(1, 1), static_cast<DWORD>(DT_LEFT));
    // An own alignment wins over the override's.
    g.SetStyleRange(CGXRange(2, 1), CGXStyle().SetHorizontalAlignment(DT_CENTER));
    EXPECT_EQ(align(2, 1), static_cast<DWORD>(DT_CENTER));
    // Values and shown texts come through the hook too.
    EXPECT_STREQ(g.GetValueRowCol(1, 2), "ABC");
    EXPECT_STREQ(g.GetFormattedValueRowCol(1, 1), "TEXT");
    EXPECT_STREQ(g.GetFormattedValueRowCol(0, 3), "3");
    // A copied block carries what the hook answered.
    CGXCellArchive block;
    ASSERT_TRUE(g.CopyCellsToArchive(CGXRange(2, 1), block, 0));
    g.SetValueRange(CGXRange(3, 1), 1.0);
    CGXCellArchive numeric;
    ASSERT_TRUE(g.CopyCellsToArchive(CGXRange(3, 1), numeric, 0));
    EXPECT_EQ(numeric.GetStyle(0, 0).GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
}

TEST_F(Hooks, EveryWritePathStoresThroughTheHook) {
    const struct {
        const char* what;
        std::function<BOOL(hooked_grid&)> act;
        std::vector<std::string> stores;
    } rows[] = {
        {"value", [](hooked_grid& h) { return h.SetValueRange(CGXRange(1, 1, 1, 2), "x"); }, {"1,1", "1,2"}},
        {"style",
         [](hooked_grid& h) { return h.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("y")); },
         {"2,2"}},
        {"row style",
         [](hooked_grid& h) {
             return h.SetStyleRange(CGXRange().SetRows(3), CGXStyle().SetInterior(RGB(1, 2, 3)));
         },
         {"3,0s"}},
        {"user edit", [](hooked_grid& h) { return h.StoreValueByUser(4, 4, "z"); }, {"4,4"}},
        {"copy", [](hooked_grid& h) { return h.CopyCells(CGXRange(1, 1), 5, 3); }, {"5,3"}},
        {"move", [](hooked_grid& h) { return h.MoveCells(CGXRange(1, 2), 6, 4); }, {"1,2", "6,4"}},
        {"fill",
         [](hooked_grid& h) { return h.ExcelLikeFillCells(CGXRange(1, 1), CGXRange(1, 1, 3, 1)); },
         {"2,1", "3,1"}},
    };
    for (const auto& row : rows) {
        g.stores.clear();
        EXPECT_TRUE(row.act(g)) << row.what;
        EXPECT_EQ(g.stores, row.stores) << row.what;
    }
    // The hook's form is what was stored, and undo gives back the state
    // before the hook ran.
    EXPECT_STREQ(g.GetValueRowCol(2, 2), "Y");
    EXPECT_STREQ(g.GetValueRowCol(6, 4), "X");
    EXPECT_STREQ(g.GetValueRowCol(1, 2), "");
}

TEST_F(Hooks, PasteStoresThroughTheHookInOneStep) {
    g.GetParam()->EnableUndo(TRUE);
    hooked_grid src;
    src.SetRowCount(2);
    src.SetColCount(2);
    src.SetValueRange(CGXRange(1, 1), "p");
    src.SetValueRange(CGXRange(2, 2), 3.0);
    CGXCellArchive block;
    ASSERT_TRUE(src.CopyCellsToArchive(CGXRange(1, 1, 2, 2), block, 0));
    g.stores.clear();
    ASSERT_TRUE(g.PasteCellsFromArchive(block, CGXRange(4, 3), TRUE));
    EXPECT_EQ(g.stores, (std::vector<std::string>{"4,3", "4,4", "5,3", "5,4"}));
    EXPECT_STREQ(g.GetValueRowCol(4, 3), "P");
    EXPECT_EQ(align(5, 4), static_cast<DWORD>(DT_RIGHT));
    EXPECT_TRUE(g.Undo());
    EXPECT_STREQ(g.GetValueRowCol(4, 3), "");
}

}  // namespace
