// The whole chart command language: every command of the list without a
// control and with empty arguments on a real chart, and the road of a
// report chart from "clear" to the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "charthost.h"
#include "mfc/wnd/print.h"
#include "platform/chart/chartprobe.h"

namespace {

using charttest::ChartHost;

// One entry of the command table. The letter tells which cell field a refusal must also fill: 'I'
// the int, 'D' the double; for 'S' the status alone is checked.
struct command {
    const char* keyword;
    char result;  // 'S', 'I' or 'D'
};
// Stringizing turns the list's bare tokens into data: #keyword is the text to run, #result[0] the
// first character of the result kind. The other arguments are dropped. A command added to
// MX_CHART_COMMANDS joins both table tests without a change here.
#define MXT_COMMAND(k, keyword, types, result, fwd, args) {#keyword, #result[0]},
const command kCommands[] = {MX_CHART_COMMANDS(MXT_COMMAND)};
#undef MXT_COMMAND

// Without a control every command refuses: -1, or -1 in the cell.
TEST(ChartLanguage, EveryCommandWithoutAControl) {
    cchart none(nullptr);
    for (const command& c : kCommands) {
        // The cell starts at 7 in both fields, so a -1 found afterwards must have been written by
        // this very call and cannot be left from the command before.
        chartcell cell;
        cell.i = 7;
        cell.d = 7;
        const int status = none.runcmdres(&cell, c.keyword);
        EXPECT_EQ(status, -1) << c.keyword;
        if (c.result == 'I') {
            EXPECT_EQ(cell.i, -1) << c.keyword;
        }
        if (c.result == 'D') {
            EXPECT_EQ(cell.d, -1.0) << c.keyword;
        }
    }
}

using ChartLanguageOnAChart = ChartHost;

// With empty arguments on a chart with data, every command returns to its
// caller (a model error is a status, not an exception), and the chart
// still paints. The printing commands meet their dialogs, cancelled.
TEST_F(ChartLanguageOnAChart, EveryCommandWithEmptyArguments) {
    // Each round adds its own series and two points, and ends with "clear", so that a command
    // which removes or alters data does not decide what the next one meets.
    for (const command& c : kCommands) {
        ASSERT_EQ(run({"add_series Line def def", "xyadd 0 * 1 2", "xyadd 0 * 2 3"}), 0);
        chartcell cell;
        // A std::string, so that the comparisons below look at the text and not at pointers.
        const std::string k = c.keyword;
        if (k == "printchart") {
            // The responder must be alive while the command runs: it answers the modal print
            // dialog with Cancel, where otherwise the test would wait for a user.
            mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL)}});
            EXPECT_NO_THROW(obj.runcmdres(&cell, c.keyword)) << k;
        } else if (k == "shprintpreview") {
            // The preview is expected as a plain dialog, told apart by its toolbar's resource id.
            mxtest::responder r(
                {{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), AFX_IDD_PREVIEW_TOOLBAR}});
            EXPECT_NO_THROW(obj.runcmdres(&cell, c.keyword)) << k;
        } else {
            // The status is deliberately not looked at: with empty arguments both 0 and -1 are
            // fair answers, and only an exception fails.
            EXPECT_NO_THROW(obj.runcmdres(&cell, c.keyword)) << k;
        }
        // Encoding a small bitmap into memory is the proof that the chart still paints after
        // whatever the command did to it; no file is needed.
        CTCHTPicture& pic = window.exportObject().asBMP();
        pic.setWidth(300);
        pic.setHeight(200);
        std::string bytes;
        EXPECT_TRUE(pic.encode(&bytes)) << k;
        obj.runcmd("clear");
    }
}

// The lines a report chart sends, in its order, with two series of ten
// points: bars on the left axis and a line.
struct ReportRoad : ChartHost {
    // The same colours as the "seriescolor" lines send as numbers. A COLORREF keeps red in the low
    // byte and blue in the third, so RGB(0, 0, 255) is 16711680 and RGB(255, 0, 0) is 255.
    const COLORREF bars = RGB(0, 0, 255), line = RGB(255, 0, 0);
    // Builds the lines afresh for the caller. Lines that name a series by index, such as "legend 0
    // 'Sales'", must come after both "add_series" lines, because "legend" answers -1 for a series
    // that does not exist.
    std::vector<std::string> road() const {
        std::vector<std::string> l = {"clear",
                                      "chart3Dview 0",
                                      "lyautomax 0",
                                      "lyautomin 0",
                                      "legendpos bottom",
                                      "legfontsrscolor 1",
                                      "legsyblw 5",
                                      "legendstyle seriesname",
                                      "legbgvisible 0",
                                      "ptsperpage 0",
                                      "chtint_repaint",
                                      "chtzoom 0 4 Left",
                                      "add_series Bar def def",
                                      "add_series Line def def"};
        char buf[200];
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 10; ++i) {
                // The "d" after %f is a literal letter of the line: the first one reads "xyadd 0 *
                // 20090101 10.000000d". Series 0 runs from 10 to 19, series 1 from 20 to 47, both
                // over x 20090101 to 20090110.
                std::snprintf(buf, sizeof buf, "xyadd %d * %ld %fd", s, 20090101L + i,
                              s ? 20.0 + i * 3 : 10.0 + i);
                l.push_back(buf);
            }
        for (const char* t : {"seriescolor 0 16711680", "seriescolor 1 255", "legend 0 'Sales'",
                              "legend 1 'Margin'", "bxscaletype 0 value", "lyminpercent 10",
                              "lymaxpercent 10", "bxtitle 'Day'", "lylabelformat '#,##0'",
                              "atitle 'Net sales'", "btitle '(2009)'", "rbmargin 5, 25", "ltmargin 15, 5"})
            l.push_back(t);
        return l;
    }
};

TEST_F(ReportRoad, DrawsTheReportChart) {
    for (const std::string& l : road()) ASSERT_EQ(obj.runcmd(l.c_str()), 0) << l;
    tchart::Chart& c = model();
    EXPECT_FALSE(c.aspect().view3D());
    const tchart::Axis& left = c.axes().left();
    EXPECT_FALSE(left.automatic());
    // The percentage is taken of the bound itself, not of the span: 10 per cent of the span 37
    // would give 6.3 and 50.7 instead of 9 and 51.7. The lowest value comes from the bars and the
    // highest from the line, so both series must count.
    EXPECT_DOUBLE_EQ(left.minimum(), 10 - 1.0);  // lowest 10 less 10 per cent
    EXPECT_DOUBLE_EQ(left.maximum(), 47 + 4.7);  // highest 47 plus 10 per cent
    EXPECT_EQ(c.legend().alignment(), 3);
    EXPECT_TRUE(c.legend().textInSeriesColours());
    EXPECT_EQ(c.legend().symbol().width(), 5);
    EXPECT_EQ(c.legend().style(), 1);
    EXPECT_TRUE(c.legend().transparent());
    EXPECT_EQ(c.pages().pointsPerPage(), 0);
    // "chtzoom 0 4 Left" in its three parts: no animation, four steps, mouse button 1.
    EXPECT_FALSE(c.zoom().animated());
    EXPECT_EQ(c.zoom().animationSteps(), 4);
    EXPECT_EQ(c.zoom().mouseButton(), 1);
    ASSERT_EQ(c.seriesCount(), 2);
    EXPECT_EQ(c.series(0).count(), 10);
    EXPECT_EQ(c.series(1).count(), 10);
    EXPECT_EQ(c.header().text().item(0), "Net sales");
    // "rbmargin" and "ltmargin" set two sides each; all four values hold only if the second line
    // leaves the first one's sides alone.
    EXPECT_DOUBLE_EQ(c.panel().marginRight(), 5);
    EXPECT_DOUBLE_EQ(c.panel().marginBottom(), 25);
    EXPECT_DOUBLE_EQ(c.panel().marginLeft(), 15);
    EXPECT_DOUBLE_EQ(c.panel().marginTop(), 5);

    const mxtest::image img = mxtest::grab(window.m_hWnd);
    const tchart::Layout& L = c.layout();
    // Counts pixels near a colour in a rectangle, right and bottom edges excluded. The rectangle
    // is clipped to the picture first, so no pixel outside it is read.
    auto count = [&](COLORREF col, const tchart::Rect& r) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(img.height, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(img.width, r.right); ++x)
                if (chartprobe::near_colour(img, x, y, col, 0)) ++n;
        return n;
    };
    // Only the plot is searched, because the legend writes its text in the series colours and
    // would add blue and red of its own. The limits are low floors, not expected counts.
    EXPECT_GT(count(bars, L.plot), 500) << "the bars";
    EXPECT_GT(count(line, L.plot), 50) << "the line";
    EXPECT_TRUE(L.legend_shown);
    EXPECT_GE(L.legend.top, L.plot.bottom) << "the legend below the plot";
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_FALSE(L.header.empty());
    EXPECT_LE(L.header.front().rect.bottom, L.plot.top) << "the title above the plot";
    int ink = 0;
    const tchart::Rect& t = L.header.front().rect;
    for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) {
            const COLORREF p = img.at(x, y);
            // Dark means all three channels below 128, so pure red or blue does not count as ink.
            // The bool adds 0 or 1.
            ink += GetRValue(p) < 128 && GetGValue(p) < 128 && GetBValue(p) < 128;
        }
    EXPECT_GT(ink, 30) << "the title's text drawn";
}

}  // namespace
