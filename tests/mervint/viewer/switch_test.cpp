// The template viewer switch: the maker's rows from the zantmqv master and
// the user's from the reports folder, with kinds and descriptions, the
// start-up mark, OK without a row, a double click, a missing master, and
// the switch end to end through the viewer's layout command.
#include <fstream>

#include "client/client_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcpicker.h"
#include "settings/cwini.h"
#include "viewer/qvstyledlg.h"
#include "viewertest.h"

namespace {

using mx::modal_kind;
using viewertest::ViewerTest;

// Fixture with three templates that can be listed: two of the maker's, named in the master, and
// the user's x. The tests rely on their row numbers: 0 Standard, 1 my-layout, 2 x.
struct Switch : ViewerTest {
    mxtest::TempDir dir;
    void SetUp() override {
        ViewerTest::SetUp();
        // Maker rows: an empty name between two others, a name with a dash,
        // and a name from a hostile server.
        const std::string master = dir.file("zantmqv.dt");
        // Four data lines of which two become rows: 02 has no file name, and 04 would lead out of
        // the reports folder. Standard.mqv is given with its extension and my-layout without, yet
        // both are listed without it. The temporary stream closes at the end of the statement, so
        // the file is complete before reset opens it.
        std::ofstream(master)
            << "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
               "!!schema |mqv|mqv_code string l40|mqv_template_filename string l200|*zantmqk2 mqv_code\n"
               "!!datasize 4\n"
               "!!specline |mqv_code|mqv_template_filename\n"
               "!!dataline |01|Standard.mqv\n"
               "!!dataline |02|\n"
               "!!dataline |03|my-layout\n"
               "!!dataline |04|../escape\n";
        ASSERT_EQ(mzantmqv.reset(master.c_str()), 0);
        ASSERT_EQ(mzantmqv.load(), 0);
        const std::string maker = glob.zantrepsdir;
        // The description files cover the parsing: "DESC=a=b" gives "a", since the text ends at a
        // second equals sign, and a file without such a line gives an empty description. The
        // user's file has blanks around the line and a key in mixed case, and still gives "the
        // user's x".
        std::ofstream(maker + "/Standard.mqv") << "DESC=a=b\r\nReportContainer -type{SR}\r\n";
        std::ofstream(maker + "/my-layout.mqv") << "# no description\nReportContainer -type{SR}\n";
        layoutfile("x.mqv", "  Desc=the user's x  \nChartContainer -type{GG}\n");
    }
    void TearDown() override {
        // The master is a global object, so it is detached here to keep the next test from seeing
        // this one's rows. In MissingMasterCancels this is the second reset.
        mzantmqv.reset(nullptr);
        ViewerTest::TearDown();
    }
    struct row {
        std::string name, kind, desc;
        bool operator==(const row&) const = default;
    };
    static std::vector<row> rows(cqvstyledlg& d) {
        std::vector<row> out;
        for (int i = 0; i < d.list.GetItemCount(); ++i)
            out.push_back({d.list.GetItemText(i, 0).GetString(), d.list.GetItemText(i, 1).GetString(),
                           d.list.GetItemText(i, 2).GetString()});
        return out;
    }
    // Starting at -1 makes the search include row 0. The result is a list rather than one index,
    // so that a second marked row would fail the comparison.
    static std::vector<int> selected(cqvstyledlg& d) {
        std::vector<int> out;
        for (int i = d.list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = d.list.GetNextItem(i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
};

TEST_F(Switch, RowsKindsAndDescriptions) {
    cqvstyledlg d(frame);
    std::vector<row> seen;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND) {
                              // The rows are copied while the dialog is open, as its list control
                              // is gone once DoModal returns. The expected order is the maker's
                              // rows as the master has them, then the user's.
                              seen = rows(d);
                              d.EndDialog(IDCANCEL);
                          }),
                          cqvstyledlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    const std::vector<row> want = {
        {"Standard", "ZANT", "a"}, {"my-layout", "ZANT", ""}, {"x", "User", "the user's x"}};
    EXPECT_EQ(seen, want);
}

TEST_F(Switch, MarksTheStartupTemplate) {
    const struct {
        const char* setting;
        int row;  // -1: none
        const char* label;
    } cases[] = {
        {"ZANT-my-layout", 1, "Default Template set as: my-layout (ZANT)"},
        {"user-X", 2, "Default Template set as: X (user)"},
        {"USER-gone", -1, "Default Template set as: gone (USER)"},
    };
    for (const auto& c : cases) {
        winisettext("On_Merovanix_Start_Up", "ReportChartTemplate", c.setting);
        // A new dialog for each case, opened after the setting is written, because the mark and
        // the label are checked as they stand at opening.
        cqvstyledlg d(frame);
        std::vector<int> sel;
        CString label;
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND) {
                                  sel = selected(d);
                                  d.GetDlgItemText(1713, label);
                                  d.EndDialog(IDCANCEL);
                              }),
                              cqvstyledlg::IDD}});
        d.DoModal();
        EXPECT_EQ(sel, c.row < 0 ? std::vector<int>{} : std::vector<int>{c.row}) << c.setting;
        EXPECT_EQ(std::string(label.GetString()), c.label) << c.setting;
    }
}

TEST_F(Switch, OkNeedsARowAndDoubleClickChooses) {
    cqvstyledlg d(frame);
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              // OK without a selected row brings the message box of the script's
                              // second entry and leaves the dialog open, with the clicks below
                              // still to come. The single click that follows must not end it
                              // either.
                              ASSERT_TRUE(mxtest::click(h, IDOK));
                              mxtest::pump();
                              CRect rc;
                              // Row 2 is x, the only user template. The click lands 30 pixels in
                              // from the row's left edge, at half its height.
                              d.list.GetItemRect(2, &rc, LVIR_BOUNDS);
                              ASSERT_TRUE(mxtest::click_at(d.list.m_hWnd, rc.left + 30, rc.CenterPoint().y));
                              mxtest::pump();
                              ASSERT_TRUE(
                                  mxtest::double_click_at(d.list.m_hWnd, rc.left + 30, rc.CenterPoint().y));
                              mxtest::pump();
                              // An empty name means that the double click chose nothing. The
                              // dialog is then ended by hand, since DoModal would otherwise not
                              // return and the test would hang instead of failing.
                              if (!d.name()[0]) {
                                  ADD_FAILURE() << "the double click did not end the dialog";
                                  d.EndDialog(IDCANCEL);
                              }
                          }),
                          cqvstyledlg::IDD},
                         {modal_kind::message_box, "", "Please Select Template", mxtest::answer(IDOK)}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_STREQ(d.name(), "x");
    EXPECT_EQ(d.kind(), 1);
}

// The drive does nothing: after the failure message the dialog has to cancel itself, or DoModal
// would not return.
TEST_F(Switch, MissingMasterCancels) {
    mzantmqv.reset(nullptr);
    cqvstyledlg d(frame);
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([](HWND) {}), cqvstyledlg::IDD},
         {modal_kind::message_box, "", "Failed to load ZANT templates!", mxtest::answer(IDOK)}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.list.m_hWnd, nullptr);
}

TEST_F(Switch, SwitchEndToEnd) {
    ASSERT_EQ(open("ReportContainer -type{SR}"), 0);
    ASSERT_NE(svcfindpicker("qvstyledlg"), nullptr);
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              // The layout command creates the dialog itself, so the test has no
                              // object of its own and gets it from the window handle.
                              auto* d = dynamic_cast<cqvstyledlg*>(CWnd::FromHandle(h));
                              ASSERT_NE(d, nullptr);
                              d->list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
                              mxtest::click(h, IDOK);
                          }),
                          cqvstyledlg::IDD},
                         {modal_kind::message_box, "", crepchildframe::kquestion, mxtest::answer(IDYES)}});
    // SendMessage returns when the command is done, with the dialog and the question behind it, so
    // the results can be checked at once. Choosing row 2 and answering yes stores "USER-x" as the
    // start-up template and replaces the report view with the chart view that x.mqv describes,
    // leaving one view and not two.
    frame->SendMessage(WM_COMMAND, ID_LOADREPCHART_LAYOUT);
    char buf[300] = {};
    winifind("On_Merovanix_Start_Up", "ReportChartTemplate")->totext(buf);
    EXPECT_STREQ(buf, "USER-x");
    ASSERT_EQ(views().size(), 1u);
    EXPECT_EQ(views()[0]->containerkind(), crepview::kchart) << "the windows of x";
}

}  // namespace
