// The series function dialog over a chart of four series (12, 2, 5 and 5
// points): added functions with their periods and titles, the points'
// checks, deleting series, and no chart.
#include <memory>

#include "chart/model/tcchart.h"
#include "chart/model/tcseries.h"
#include "chart/view/tchtchart.h"
#include "viewer/qvfunc.h"
#include "viewertest.h"

namespace {

using mx::modal_kind;
using viewertest::ViewerTest;

// The chart that the findchart lambda in SetUp hands out. The lambda has no capture, so the
// pointer lives outside the fixture. SetUp fills it and TearDown nulls it, so it never outlasts
// the chart it points to.
CTCHTChart* thechart = nullptr;

struct Series : ViewerTest {
    std::unique_ptr<CTCHTChart> chart;
    void SetUp() override {
        ViewerTest::SetUp();
        chart = std::make_unique<CTCHTChart>();
        ASSERT_TRUE(chart->Create("chart", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 1431));
        tchart::Chart& c = chart->chart();
        // The sizes carry the expectations below: S0's 12 points are the period in
        // AllPointsOfAPeriodKind, and S1's 2 points are the limit that PointsBeyondTheSource
        // oversteps.
        const int sizes[] = {12, 2, 5, 5};
        for (int i = 0; i < 4; ++i) {
            const int s = c.addSeries(0);
            c.series(s).setTitle("S" + std::to_string(i));
            for (int p = 0; p < sizes[i]; ++p) c.series(s).add(p * 1.5);
        }
        thechart = chart.get();
        cqvfunc::findchart = [] { return thechart; };
    }
    void TearDown() override {
        // The hook and the pointer go first, so that nothing can look up the chart while it is
        // taken down. The chart window is a child of frame and therefore goes before the base
        // class tears down. Both tests at the destruction are needed because TearDown also runs
        // after a SetUp that stopped early.
        cqvfunc::findchart = nullptr;
        thechart = nullptr;
        if (chart && chart->m_hWnd) chart->DestroyWindow();
        chart.reset();
        ViewerTest::TearDown();
    }
    // Runs the dialog; drive acts on it, then it is cancelled.
    int run(int del, int kind, const std::function<void(cqvfunc&, HWND)>& drive,
            std::initializer_list<mxtest::expect> more = {}) {
        cqvfunc d(del, kind, frame);
        // The dialog is the first entry of the script, and a message box that drive provokes comes
        // after it. The closing IDCANCEL ends a dialog that drive leaves open, as in
        // PointsBeyondTheSource, where drive presses no button.
        std::vector<mxtest::expect> script{{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                                drive(d, h);
                                                mxtest::click(h, IDCANCEL);
                                            }),
                                            cqvfunc::IDD}};
        script.insert(script.end(), more.begin(), more.end());
        std::unique_ptr<mxtest::responder> r;
        // A responder is built from an initializer list, which cannot be made from a vector at run
        // time, so each length needs its own branch. The default branch passes on two entries: a
        // caller may give at most one in more.
        switch (script.size()) {
        case 1:
            r = std::make_unique<mxtest::responder>(std::initializer_list<mxtest::expect>{script[0]});
            break;
        default:
            r = std::make_unique<mxtest::responder>(
                std::initializer_list<mxtest::expect>{script[0], script[1]});
            break;
        }
        // The responder is held outside the switch so that it is still alive while DoModal runs.
        return static_cast<int>(d.DoModal());
    }
    tchart::Chart& c() { return chart->chart(); }
};

// One chart serves all four rows, so it grows as they run: the first row finds 4 series and adds
// index 4, the second adds index 5. New series go to the end, which keeps the source indexes 0, 2
// and 3 on S0, S2 and S3.
TEST_F(Series, AddedFunctions) {
    const struct {
        int kind;
        int source;
        bool allpoints;  // as the dialog opens
        int period;
        const char* title;
        const char* caption;
    } rows[] = {
        {8, 0, false, 1, "1 point(s) Moving Average for S0 ", "Function Moving Average"},
        {5, 0, true, 0, "All point(s) Average for S0 ", "Function Average"},
        {10, 2, false, 2, "2 point(s) Momentum for S2 ", "Function Momentum"},
        {15, 3, true, 0, "All point(s) Function Unknown for S3 ", "Function Function Unknown"},
    };
    for (const auto& r : rows) {
        const int before = c().seriesCount();
        std::string caption;
        run(0, r.kind, [&](cqvfunc& d, HWND h) {
            CString t;
            d.GetWindowText(t);
            caption = t.GetString();
            // The check box 1421 and the points field 1417 exclude each other: a kind that opens
            // with all points checked has its field disabled.
            EXPECT_EQ(d.IsDlgButtonChecked(1421) != 0, r.allpoints) << r.kind;
            EXPECT_EQ(d.GetDlgItem(1417)->IsWindowEnabled() != FALSE, !r.allpoints) << r.kind;
            d.list.SetCurSel(r.source);
            mxtest::click(h, IDOK);
        });
        EXPECT_EQ(caption, r.caption);
        ASSERT_EQ(c().seriesCount(), before + 1) << r.kind;
        const tchart::Series& s = c().series(before);
        EXPECT_EQ(s.functionType(), r.kind);
        // The source is stored by the series' name, while the new title is built from the source's
        // title.
        EXPECT_EQ(s.dataSource(), std::vector<std::string>{c().series(r.source).name()});
        // A kind that opens with all points stores period 0. This differs from checking the box by
        // hand for kind 8, which stores the source's point count (AllPointsOfAPeriodKind).
        EXPECT_EQ(s.function().period(), r.period) << r.kind;
        EXPECT_EQ(s.title(), r.title);
    }
}

// Kind 8 opens with the box unchecked, so one click checks it and disables the field. No source is
// selected here, and the title shows that the dialog took S0 by itself. The period becomes 12, the
// number of points in S0, although the title says "All".
TEST_F(Series, AllPointsOfAPeriodKind) {
    run(0, 8, [&](cqvfunc& d, HWND h) {
        mxtest::click(h, 1421);
        EXPECT_FALSE(d.GetDlgItem(1417)->IsWindowEnabled());
        mxtest::click(h, IDOK);
    });
    ASSERT_EQ(c().seriesCount(), 5);
    EXPECT_EQ(c().series(4).function().period(), 12);
    EXPECT_EQ(c().series(4).title(), "All point(s) Moving Average for S0 ");
}

// Row 1 is S1 with 2 points, so a 3 typed into the field is one too many. The message box is
// answered from the script, and the field then reads 2, the most that S1 allows. Starting after at
// -1 shows a drive that never got as far as reading it.
TEST_F(Series, PointsBeyondTheSource) {
    int after = -1;
    run(0, 10,
        [&](cqvfunc& d, HWND) {
            d.list.SetCurSel(1);
            d.SetDlgItemText(1417, "3");
            mxtest::pump();
            after = static_cast<int>(d.GetDlgItemInt(1417));
        },
        {{modal_kind::message_box, "", "Data points out of range", mxtest::answer(IDOK)}});
    EXPECT_EQ(after, 2);
}

TEST_F(Series, DeleteRows) {
    std::vector<std::string> left;
    std::string button;
    run(1, -1, [&](cqvfunc& d, HWND h) {
        CString t;
        d.GetDlgItemText(IDOK, t);
        button = t.GetString();
        EXPECT_FALSE(d.GetDlgItem(1417)->IsWindowVisible());
        // Row 0 is deselected first, so that a row selected at opening is not deleted along with
        // rows 1 and 3.
        d.list.SetSel(0, FALSE);
        d.list.SetSel(1, TRUE);
        d.list.SetSel(3, TRUE);
        mxtest::click(h, IDOK);
        // The list is read after OK and before the cancel that run sends, so it shows the rows the
        // open dialog has left. With S1 and S3 gone, S2 moves from index 2 to index 1 in the list
        // and in the chart.
        for (int i = 0; i < d.list.GetCount(); ++i) {
            CString s;
            d.list.GetText(i, s);
            left.emplace_back(s.GetString());
        }
    });
    EXPECT_EQ(button, "&Delete");
    EXPECT_EQ(left, (std::vector<std::string>{"S0", "S2"}));
    ASSERT_EQ(c().seriesCount(), 2);
    EXPECT_EQ(c().series(1).title(), "S2");
}

TEST_F(Series, NoChart) {
    // Replaces the hook from SetUp, and TearDown clears it again. The fixture's chart still
    // exists, so c() can show that OK added nothing to its four series.
    cqvfunc::findchart = [] { return static_cast<CTCHTChart*>(nullptr); };
    run(0, 5,
        [&](cqvfunc& d, HWND h) {
            EXPECT_EQ(d.list.GetCount(), 0);
            mxtest::click(h, IDOK);
        },
        {{modal_kind::message_box, "", "Invalid selections", mxtest::answer(IDOK)}});
    EXPECT_EQ(c().seriesCount(), 4);
}

}  // namespace
