// The grid window offscreen: painting probed in a grab, check-box and
// drop-down cells through user simulation, in-place editing ended by a
// move of the current cell, and the dialog templates' "GXWND" control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/view/gxall.h"
#include "gridcolours.h"
#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

using gridtest::kBlue;
using gridtest::kFace;
using gridtest::kRed;
using gridtest::kWhite;
const COLORREF kLine = RGB(192, 192, 192);

// A grid that records its hooks in order.
struct test_grid : CGXGridWnd {
    std::vector<std::string> calls;
    static std::string at(ROWCOL r, ROWCOL c) { return std::to_string(r) + "," + std::to_string(c); }
    BOOL OnLButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT f, CPoint p) override {
        calls.push_back("click " + at(r, c));
        return CGXGridWnd::OnLButtonClickedRowCol(r, c, f, p);
    }
    BOOL OnLButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT f, CPoint p) override {
        calls.push_back("dblclk " + at(r, c));
        return CGXGridWnd::OnLButtonDblClkRowCol(r, c, f, p);
    }
    void OnModifyCell(ROWCOL r, ROWCOL c) override { calls.push_back("modify " + at(r, c)); }
    void OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override { calls.push_back("button " + at(r, c)); }
};

// Rows are 19 pixels high, the header column 30 wide and columns 64: cell
// (r, c) for r, c >= 1 spans x 30+64(c-1) .. and y 19r ...
struct GridViewTest : ::testing::Test {
    CWnd top;
    test_grid grid;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 100));
        grid.Initialize();
        grid.SetRowCount(20);
        grid.SetColCount(4);
        grid.SetColWidth(0, 0, 30);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    static CPoint centre(ROWCOL r, ROWCOL c) {
        return CPoint(30 + 64 * static_cast<int>(c - 1) + 32, 19 * static_cast<int>(r) + 9);
    }
    void click(ROWCOL r, ROWCOL c) {
        CPoint p = centre(r, c);
        ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, p.x, p.y));
    }
};

TEST_F(GridViewTest, PaintsHeadersCellsLinesAndOnlyTheScrolledWindow) {
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(kRed)));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(12, 1), CGXStyle().SetInterior(kBlue)));
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    ASSERT_GE(img.width, 300);
    EXPECT_EQ(img.at(15, 9), kFace) << "corner";
    EXPECT_EQ(img.at(34, 9), kFace) << "column header";
    EXPECT_EQ(img.at(5, 30), kFace) << "row header";
    EXPECT_EQ(img.at(40, 25), kRed) << "cell 1,1";
    EXPECT_EQ(img.at(120, 25), kWhite) << "cell 1,2";
    EXPECT_EQ(img.at(120, 37), kLine) << "line under row 1";
    EXPECT_EQ(img.at(93, 25), kLine) << "line right of column 1";

    // Without the display switches' lines, scrolled so row 12 is first.
    grid.GetProperties()->SetDisplayHorzLines(FALSE);
    ASSERT_TRUE(grid.SetTopRow(12));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(120, 37), kWhite);
    EXPECT_EQ(img.at(93, 25), kLine);
    EXPECT_EQ(img.at(40, 25), kBlue) << "row 12 shows at the top";
    EXPECT_EQ(grid.CalcRowFromClientY(25), 12u);

    // The preview look follows the print switches: black and white, and
    // the print lines instead of the display lines.
    grid.SetPrintLook(TRUE);
    grid.GetProperties()->SetBlackWhite(TRUE);
    grid.GetProperties()->SetPrintHorzLines(TRUE);
    grid.GetProperties()->SetPrintVertLines(FALSE);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(40, 25), kWhite);
    EXPECT_EQ(img.at(120, 37), RGB(0, 0, 0));
    EXPECT_EQ(img.at(93, 25), kWhite);
    grid.GetProperties()->SetBlackWhite(FALSE);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(40, 25), kBlue);
    EXPECT_EQ(img.at(120, 37), kLine);
}

TEST_F(GridViewTest, CheckBoxClickTogglesAndRaisesTheChangedHook) {
    ASSERT_TRUE(
        grid.SetStyleRange(CGXRange(1, 1, 2, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue(0L)));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 1), CGXStyle().SetReadOnly(TRUE)));
    click(1, 1);
    EXPECT_STREQ(grid.GetValueRowCol(1, 1), "1");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"click 1,1", "modify 1,1", "button 1,1"}));
    EXPECT_TRUE(grid.IsCurrentCell(1, 1));

    // Space on the current check box is a click too.
    grid.calls.clear();
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_SPACE));
    EXPECT_STREQ(grid.GetValueRowCol(1, 1), "0");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"modify 1,1", "button 1,1"}));

    // A read-only check box does not change, and no changed hook follows.
    grid.calls.clear();
    click(2, 1);
    EXPECT_STREQ(grid.GetValueRowCol(2, 1), "0");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"click 2,1"}));

    // A click hook answering FALSE stops the control.
    struct vetoing : test_grid {
        BOOL OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint) override { return FALSE; }
    };
    vetoing v;
    ASSERT_TRUE(v.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 101));
    v.SetRowCount(2);
    v.SetColCount(2);
    v.SetColWidth(0, 0, 30);
    ASSERT_TRUE(v.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue("0")));
    CPoint p = centre(1, 1);
    ASSERT_TRUE(mxtest::click_at(v.m_hWnd, p.x, p.y));
    EXPECT_STREQ(v.GetValueRowCol(1, 1), "0");
    EXPECT_TRUE(v.calls.empty());
}

TEST_F(GridViewTest, DropDownChoiceIsAUserChange) {
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), CGXStyle()
                                                       .SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST)
                                                       .SetChoiceList("Line\nBar\nPoint")
                                                       .SetValue("Bar")));
    click(3, 2);
    ASSERT_TRUE(grid.IsDropDownOpen());
    EXPECT_EQ(grid.GetDropDownCount(), 3);
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_DOWN));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_RETURN));
    EXPECT_FALSE(grid.IsDropDownOpen());
    EXPECT_STREQ(grid.GetValueRowCol(3, 2), "Point");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"click 3,2", "modify 3,2"}));

    // Picking the value it already has changes nothing; Escape closes.
    grid.calls.clear();
    ASSERT_TRUE(grid.OpenDropDown(3, 2));
    EXPECT_TRUE(grid.PickDropDown(2));
    EXPECT_TRUE(grid.calls.empty());
    ASSERT_TRUE(grid.OpenDropDown(3, 2));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_ESCAPE));
    EXPECT_FALSE(grid.IsDropDownOpen());
    EXPECT_FALSE(grid.PickDropDown(0));

    // A read-only drop-down cell does not open; the program still writes
    // it with the lock lifted.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetReadOnly(TRUE)));
    EXPECT_FALSE(grid.OpenDropDown(3, 2));
    EXPECT_FALSE(grid.SetValueRange(CGXRange(3, 2), "Line"));
    grid.LockReadOnly(FALSE);
    EXPECT_TRUE(grid.SetValueRange(CGXRange(3, 2), "Line"));
    grid.LockReadOnly(TRUE);
    EXPECT_STREQ(grid.GetValueRowCol(3, 2), "Line");
}

TEST_F(GridViewTest, MovingTheCurrentCellEndsAnEditAndStoresIt) {
    ASSERT_TRUE(grid.SetCurrentCell(1, 3));
    // The typed character is the change; storing the edit is not another.
    grid.calls.clear();
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "7"));
    ASSERT_TRUE(grid.IsEditing());
    ASSERT_TRUE(grid.SetCurrentCell(2, 3));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_STREQ(grid.GetValueRowCol(1, 3), "7");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"modify 1,3"}));

    // A double click edits; cancelling keeps the value.
    CPoint p = centre(1, 3);
    ASSERT_TRUE(mxtest::double_click_at(grid.m_hWnd, p.x, p.y));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_TRUE(grid.TransferCurrentCell(FALSE));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_STREQ(grid.GetValueRowCol(1, 3), "7");

    // Read-only cells and a read-only grid are never edited.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(4, 3), CGXStyle().SetReadOnly(TRUE)));
    ASSERT_TRUE(grid.SetCurrentCell(4, 3));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "x"));
    EXPECT_FALSE(grid.IsEditing());
    grid.SetReadOnly(TRUE);
    ASSERT_TRUE(grid.SetCurrentCell(5, 3));
    EXPECT_FALSE(grid.StartEditing());
}

TEST_F(GridViewTest, RegisteredControlReplacesTheKindForThisGrid) {
    // A new combo box under the drop-down kind's id: the old one is freed
    // (the sanitizer would report a leak) and cells of the kind use it.
    auto* combo = new CGXComboBox(&grid);
    grid.RegisterControl(GX_IDS_CTRL_CBS_DROPDOWNLIST, combo);
    EXPECT_EQ(grid.GetRegisteredControl(GX_IDS_CTRL_CBS_DROPDOWNLIST), combo);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST)));
    EXPECT_EQ(grid.GetControl(1, 1), combo);
    EXPECT_EQ(grid.GetControl(1, 2)->GetLook(), CGXControl::lookEdit);
    EXPECT_EQ(grid.GetRegisteredControl(12345)->GetLook(), CGXControl::lookEdit) << "unknown ids edit";
}

TEST(GridTemplateTest, TheDialogsGridControlBecomesTheGrid) {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    struct sets_reset {
        ~sets_reset() { mx::reset_resource_sets(); }
    } reset;
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(5024u));
    test_grid grid;
    ASSERT_TRUE(grid.SubclassDlgItem(1207, &dlg));
    char cls[32] = {};
    ::GetClassNameA(grid.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "GXWND");
    grid.Initialize();
    grid.EnableIntelliMouse();
    grid.SetRowCount(3);
    grid.SetColCount(1);
    grid.SetColWidth(0, 0, 180);
    grid.SetColWidth(1, 1, 250);
    ASSERT_TRUE(grid.SetValueRange(CGXRange(0, 0), "Setting Names"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(0, 1), "Click Below to Change Settings"));
    ASSERT_TRUE(
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(kRed).SetValue("Click to set color")));
    EXPECT_EQ(grid.GetParam() != nullptr, true);
    CGXStyle s;
    grid.ComposeStyleRowCol(1, 1, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), kRed) << "a cell's interior read back as a colour";
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.width, 360);
    EXPECT_EQ(img.at(184, 20), kRed);
    EXPECT_EQ(img.at(3, 9), kFace);
    grid.DestroyWindow();
    dlg.DestroyWindow();
}

// A grid with a drop-down cell in a dialog (the settings template), keys
// typed through the application as the keyboard gives them. While the list
// is open, Enter picks the highlighted choice and Escape closes the list,
// the dialog keeps its place; with the list closed the dialog's own Enter
// (its default button) and Escape (Cancel) stay.
TEST(GridTemplateTest, AnOpenListKeepsEnterAndEscapeFromTheDialog) {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    struct sets_reset {
        ~sets_reset() { mx::reset_resource_sets(); }
    } reset;
    struct buttons_dialog : CDialog {
        std::vector<std::string> pressed;
        void OnOK() override { pressed.push_back("OK"); }
        void OnCancel() override { pressed.push_back("Cancel"); }
    };
    const struct {
        bool open;
        std::vector<UINT> keys;
        const char* value;  // the cell's value afterwards
        std::vector<std::string> pressed;
    } cases[] = {
        {true, {VK_DOWN, VK_RETURN}, "Point", {}}, {true, {VK_RETURN}, "Bar", {}},
        {true, {VK_DOWN, VK_ESCAPE}, "Bar", {}},   {false, {VK_RETURN}, "Bar", {"OK"}},
        {false, {VK_ESCAPE}, "Bar", {"Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open ? "open" : "closed") + ", last key " + std::to_string(c.keys.back()));
        buttons_dialog dlg;
        ASSERT_TRUE(dlg.Create(5024u));
        dlg.ShowWindow(SW_SHOW);
        test_grid grid;
        ASSERT_TRUE(grid.SubclassDlgItem(1207, &dlg));
        grid.Initialize();
        grid.SetRowCount(3);
        grid.SetColCount(1);
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 1), CGXStyle()
                                                           .SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST)
                                                           .SetChoiceList("Line\nBar\nPoint")
                                                           .SetValue("Bar")));
        grid.SetFocus();
        ASSERT_TRUE(grid.SetCurrentCell(2, 1));
        if (c.open) ASSERT_TRUE(grid.OpenDropDown(2, 1));
        for (UINT vk : c.keys) ASSERT_TRUE(mxtest::keyboard_key(grid.m_hWnd, vk));
        EXPECT_FALSE(grid.IsDropDownOpen());
        EXPECT_STREQ(grid.GetValueRowCol(2, 1), c.value);
        EXPECT_EQ(dlg.pressed, c.pressed);
        grid.DestroyWindow();
        dlg.DestroyWindow();
    }
}

}  // namespace
