// Push-button cells: the caption on a raised face, a click reaching
// OnClickedButtonRowCol; the control numbers callers set by number; fitting
// widths to boxes, faces and their labels.
#include <gtest/gtest.h>

#include "grid/view/gxall.h"
#include "support/testkit.h"

namespace {

// Keeps the row and column of each click the grid reports, in order, so a test can check both
// which cells were reported and that no others were.
struct button_grid : CGXGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> clicked;
    void OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override { clicked.emplace_back(r, c); }
};

TEST(GridButtons, CaptionShowsAndClicksReachTheHook) {
    CWnd top;
    button_grid grid;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300),
                             nullptr, 0));
    ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 480, 280), &top, 100));
    grid.Initialize();
    grid.SetRowCount(5);
    grid.SetColCount(4);
    grid.SetColWidth(0, 0, 30);
    const CGXStyle button = CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList("Go");
    // The choice list supplies the caption while the value is separate data. Giving the cell a
    // value other than "Go" lets the test see that a click does not write the caption into it.
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle(button).SetValue("kept"));
    grid.SetStyleRange(CGXRange(3, 2), CGXStyle(button).SetEnabled(FALSE));
    // Cell (2, 2) spans x 94..157, y 38..56.
    const mxtest::image img = mxtest::grab(grid.m_hWnd);
    // This point is just inside the cell's left edge, clear of the centred caption, so it shows
    // the plain face colour.
    EXPECT_EQ(img.at(98, 41), RGB(225, 225, 225)) << "the face";
    // Pixels with a red part below 100 are counted in the middle of the cell. The face has 225
    // there and does not count, so the dark ones can come from the caption.
    int dark = 0;
    for (int y = 40; y < 55; ++y)
        for (int x = 110; x < 140; ++x)
            if (GetRValue(img.at(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 5) << "the caption";
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 125, 47));
    // This click is 19 pixels below the first, which puts it in row 3. Its button is disabled, so
    // the list compared next must still hold the one entry for (2, 2).
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 125, 66));  // disabled
    EXPECT_EQ(grid.clicked, (std::vector<std::pair<ROWCOL, ROWCOL>>{{2, 2}}));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "kept");
    // The 3D check box and radio buttons answer to 52516 and 52524.
    EXPECT_EQ(grid.GetRegisteredControl(52516)->GetLook(), CGXControl::lookCheckBox);
    EXPECT_EQ(grid.GetRegisteredControl(52524)->GetLook(), CGXControl::lookRadio);
    EXPECT_STREQ(GXGetControlName(GX_IDS_CTRL_PUSHBTN), "Pushbutton");
    grid.DestroyWindow();
    top.DestroyWindow();
}

}  // namespace

// Column 1 holds the label as plain text and serves as the measure for the others. Comparing
// widths against it keeps the test independent of the font's real metrics.
TEST(GridButtons, FitMeasuresBoxesAndFacesWithTheirLabels) {
    CWnd top;
    CGXGridWnd grid;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300),
                             nullptr, 0));
    ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 480, 280), &top, 100));
    grid.Initialize();
    grid.SetRowCount(2);
    grid.SetColCount(5);
    const char* kLabel = "Include the totals";
    grid.SetValueRange(CGXRange(1, 1), kLabel);  // the label as plain text
    grid.SetStyleRange(CGXRange(1, 2),
                       CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList(kLabel).SetValue("1"));
    grid.SetStyleRange(CGXRange(1, 3), CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList(kLabel));
    grid.SetStyleRange(CGXRange(1, 4), CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN).SetChoiceList("a\nb\nc"));
    grid.SetStyleRange(CGXRange(1, 5), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("0"));
    ASSERT_TRUE(grid.ResizeColWidthsToFit(CGXRange(1, 1, 1, 5)));
    const int text = grid.GetColWidth(1);
    // Guards the sums below: if the fit had not measured the label at all, the differences between
    // columns could still agree by chance.
    EXPECT_GT(text, 60);
    EXPECT_EQ(grid.GetColWidth(2), text + 13 + 4) << "box, gap, label";
    EXPECT_EQ(grid.GetColWidth(3), text + 8) << "the button's face";
    // The cell's value "0" adds nothing to the width; without a label the column needs just the
    // box and 5 pixels, 18 in all.
    EXPECT_EQ(grid.GetColWidth(5), 13 + 5) << "a box without a label";
    // Three buttons stand in the one cell, one for each line of the choice list, so the width must
    // exceed three boxes with their gaps, 51 pixels, by the room for the labels.
    EXPECT_GT(grid.GetColWidth(4), 3 * (13 + 4));
    grid.DestroyWindow();
    top.DestroyWindow();
}
