// The executed-options window: rows from options texts, the command text,
// missing arguments, the 20-part limit, column widths after resizing, and
// Enter and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/csscryptdlg.h"
#include "kittest.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

// Joins the two data columns of each grid row as "left=right", so a row with both cells blank
// reads "=".
std::vector<std::string> rows_of(csscryptdlg& d) {
    std::vector<std::string> out;
    // Row 0 holds the headings, so the data runs from 1 up to and including the row count.
    for (ROWCOL r = 1; r <= d.grid().GetRowCount(); ++r)
        out.push_back(std::string(d.grid().GetValueRowCol(r, 1).GetString()) + "=" +
                      d.grid().GetValueRowCol(r, 2).GetString());
    return out;
}

TEST(ExecutedOptions, RowsFromOptions) {
    kittest::sets s;
    csscryptdlg dlg;
    ASSERT_TRUE(dlg.Create(csscryptdlg::IDD));
    EXPECT_EQ(dlg.grid().GetValueRowCol(0, 1), CString("Options"));
    EXPECT_EQ(dlg.grid().GetValueRowCol(0, 2), CString("Executed options data"));
    EXPECT_EQ(dlg.grid().GetColWidth(0), 0);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, 1102)));
    EXPECT_TRUE(::GetWindowLong(::GetDlgItem(dlg.m_hWnd, csscryptdlg::kcommand), GWL_STYLE) & ES_READONLY);

    std::string many = "trig";
    // The trigger and 24 pairs make 25 parts. With the limit of 20, the trigger and n1 to n19
    // remain, which is what first20 lists.
    for (int i = 1; i < 25; ++i) many += "#n" + std::to_string(i) + ",v" + std::to_string(i);
    std::vector<std::string> first20 = {"Query Trigger Name=trig"};
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i < 20; ++i) first20.push_back("n" + std::to_string(i) + "=v" + std::to_string(i));
    MX_STRING_WARNINGS_ON

    struct row {
        // Also passed to setdata as the command text, so each case checks the command field with a
        // different value.
        const char* name;
        std::string options;
        // The first part becomes the value of the trigger row. Later parts are split at their
        // first comma, so "x,y,z" gives "x=y,z", and a part without a comma gives a blank row.
        std::vector<std::string> rows;
    } rows[] = {
        {"three parts",
         "Stock Prices#-from, 2020#-to,  2021 ",
         {"Query Trigger Name=Stock Prices", "-from=2020", "-to=2021"}},
        {"a comment", "/* saved 12:00 */ Dividends #a,b", {"Query Trigger Name=Dividends", "a=b"}},
        {"no #", "only a trigger", {}},
        {"no comma, nothing after it", "t#nocomma#empty,#x,y,z", {"Query Trigger Name=t", "=", "=", "x=y,z"}},
        {"an unclosed comment", "/* open t#a,b", {"Query Trigger Name=/* open t", "a=b"}},
        {"25 parts", many, first20},
        {"empty", "", {}},
    };
    // One dialog serves all cases, so each setdata must also remove the rows of the case before
    // it: "no #" follows a filled grid and expects none.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(dlg.setdata(r.options.c_str(), r.name), 0);
        EXPECT_EQ(rows_of(dlg), r.rows);
        EXPECT_EQ(kittest::text_of(dlg.m_hWnd, csscryptdlg::kcommand), r.name);
    }
    // Sets a known state. The two calls with a null argument must fail without touching either the
    // grid or the command text.
    dlg.setdata("t#a,b", "cmd");
    EXPECT_EQ(dlg.setdata(nullptr, "other"), -1);
    EXPECT_EQ(dlg.setdata("x#y,z", nullptr), -1);
    EXPECT_EQ(rows_of(dlg), (std::vector<std::string>{"Query Trigger Name=t", "a=b"}));
    EXPECT_EQ(kittest::text_of(dlg.m_hWnd, csscryptdlg::kcommand), "cmd");
    EXPECT_TRUE(dlg.grid().IsReadOnlyRowCol(0, 2));
    dlg.DestroyWindow();
}

TEST(ExecutedOptions, WidthsFollowTheSizeAndCancelHides) {
    kittest::sets s;
    csscryptdlg dlg;
    ASSERT_TRUE(dlg.Create(csscryptdlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    dlg.setdata("t#a,b", "cmd");
    for (int width : {500, 731, 900}) {
        // SWP_NOMOVE makes the zero position ignored, so only the size changes.
        dlg.SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER);
        mxtest::pump();
        CRect rc;
        dlg.grid().GetClientRect(&rc);
        EXPECT_GT(rc.Width(), 0);
        EXPECT_EQ(dlg.grid().GetColWidth(0), 0);
        // Both shares are cut to whole pixels separately, so they may not fill the width: 731
        // would give 255 and 475, one pixel short.
        EXPECT_EQ(dlg.grid().GetColWidth(1), rc.Width() * 35 / 100) << width;
        EXPECT_EQ(dlg.grid().GetColWidth(2), rc.Width() * 65 / 100) << width;
    }
    mxtest::press_key(dlg.m_hWnd, VK_RETURN);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // Escape and the close box only hide the window. The handle stays valid, so the same dialog
    // can be shown again, and the test has to destroy it itself.
    mxtest::press_key(dlg.m_hWnd, VK_ESCAPE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    dlg.ShowWindow(SW_SHOW);
    mxtest::close_box(dlg.m_hWnd);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    dlg.DestroyWindow();
}

}  // namespace
