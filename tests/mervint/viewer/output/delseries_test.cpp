// The output view's Delete Series runs the series dialog on the chart of
// its on-top chart sheet.
#include <gtest/gtest.h>

#include "chart/model/tcchart.h"
#include "chart/model/tcseries.h"
#include "cmdtest.h"
#include "textutil/strwarn.h"
#include "viewer/qvfunc.h"

namespace {

using DeleteSeries = cmdtest::CmdTest;

// The dialog is driven from the responder while the command is still running, so its caption and
// row count are copied out and checked afterwards.
TEST_F(DeleteSeries, RemovesTheChosenSeriesOfTheSheetOnTop) {
    cmdtest::chartsheet* sheet = addchart({1, 1, 1});
    ASSERT_NE(sheet, nullptr);
    tchart::Chart& c = sheet->chart();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 3; ++i) c.series(i).setTitle("T" + std::to_string(i));
    MX_STRING_WARNINGS_ON
    int rows = -1;
    std::string caption;
    mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              auto* d = CWnd::FromHandle(h);
                              CString t;
                              d->GetWindowText(t);
                              caption = t.GetString();
                              CListBox* list = static_cast<CListBox*>(d->GetDlgItem(1415));
                              rows = list->GetCount();
                              // Row 0 is cleared and row 1 selected, so T1 is the only series the
                              // test itself picks.
                              list->SetSel(0, FALSE);
                              list->SetSel(1, TRUE);
                              // OK carries out the deletion and Cancel follows; T1 has to stay
                              // deleted after both.
                              mxtest::click(h, IDOK);
                              mxtest::click(h, IDCANCEL);
                          }),
                          cqvfunc::IDD}});
    command(32971);
    EXPECT_EQ(caption, "Delete series");
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(c.seriesCount(), 2);
    // The titles show which series went. A count of 2 alone would also fit the loss of T0 or T2,
    // whereas T0 followed by T2 means the middle one was removed.
    EXPECT_EQ(c.series(0).title(), "T0");
    EXPECT_EQ(c.series(1).title(), "T2");
}

}  // namespace
