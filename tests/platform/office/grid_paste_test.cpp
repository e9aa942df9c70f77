// A grid's copy pasted into a workbook reproduces the grid's visible cells:
// the sheet's export path through the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "grid/core/gxcore.h"
#include "office/xl.h"
#include "office_fixture.h"

using namespace office;

namespace {

class GridPaste : public officetest::OfficeTest {};

TEST_F(GridPaste, GridCopyPastesIntoTheWorkbook) {
    auto grid = std::make_unique<CGXGridCore>();
    grid->OnGridInitialUpdate();
    grid->SetRowCount(4);
    grid->SetColCount(3);
    // The texts cover what the clipboard has to quote (a tab, quotes, a line break) and what a
    // paste has to tell apart: 2.50 becomes the number 2.5, while 007 and =1+2 stay text.
    const char* const texts[4][3] = {
        {"one", "a\tb", "\"q\""},
        {"hidden", "", ""},
        {"2", "007", "=1+2"},
        {"x\r\ny", "2.50", ""},
    };
    for (ROWCOL r = 1; r <= 4; ++r)
        for (ROWCOL c = 1; c <= 3; ++c) ASSERT_TRUE(grid->SetValueRange(CGXRange(r, c), texts[r - 1][c - 1]));
    ASSERT_TRUE(grid->HideRows(2, 2));
    ASSERT_TRUE(grid->SelectRange(CGXRange(1, 1, 4, 3)));
    ASSERT_TRUE(grid->Copy());

    xl::Application* app = xl::Application::Create();
    xl::Worksheet* s = app->Workbooks().Add()->Sheets().Item(1);
    // The paste starts at row 2, column 2, so grid column c lands in sheet column c + 1.
    s->Cells(2, 2).Select();
    ASSERT_TRUE(s->Paste());
    int row = 2;
    for (ROWCOL r = 1; r <= 4; ++r) {
        if (r == 2) continue;  // hidden rows are not copied
        for (ROWCOL c = 1; c <= 3; ++c) {
            const std::string shown = static_cast<const char*>(grid->GetValueRowCol(r, c));
            double n;
            // The expected value is worked out from the text the grid shows, by the same
            // typed_number rule that pasted text follows.
            const Value want = shown.empty()                 ? Value{}
                               : xl::typed_number(shown, &n) ? Value::of_number(n)
                                                             : Value::of_text(shown);
            EXPECT_EQ(s->Cells(row, static_cast<int>(c) + 1).Value(), want) << r << "," << c;
        }
        ++row;
    }
    // The three visible rows fill sheet rows 2 to 4 and row is now 5; a value here would mean that
    // the hidden row was copied after all.
    EXPECT_TRUE(s->Cells(row, 2).Value().empty());
    app->Release();
}

}  // namespace
