// Chart-wide and series data lines on a real chart window: the state each
// sequence of lines leaves in the model, printing to PDF and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "common/tempdir.h"
#include "mfc/wnd/print.h"
#include "charthost.h"

namespace {

using charttest::ChartHost;
using tchart::AxisId;

// Drives a chart with single command lines and reads the outcome from the model. A table holds
// most cases: for each row the chart is cleared, an optional seed prepares series, axes or
// records, one line runs, its answer is compared and a check inspects the chart. Printing and the
// preview would open dialogs, so those tests place a scripted responder before the command runs.
// Printed files are then measured from outside, by the page count that pdfinfo reports.
struct ChartData : ChartHost {};

// One case of the table. The seed runs after the chart is cleared and before the line; the check
// runs even when the answer was wrong, and may send further lines through the fixture it is given.
struct row {
    const char* what;
    std::function<void(ChartData&)> seed;  // may be empty
    const char* line;
    int answer;
    std::function<void(ChartData&, tchart::Chart&)> check;
};

// A line series on the bottom and left axes, another one.
void twolines(ChartData& t) {
    t.model().addSeries(0);
    t.model().addSeries(0);
}

// One line series whose X values are dates.
void dated(ChartData& t) { t.model().series(t.model().addSeries(0)).xValues().setDateTime(true); }

// Gives "clear" something to undo in each area its check looks at: a tool, a series with a point,
// a custom axis, two header lines, moved axis ends and a record. The record points at horizontal
// axis 0, the one custom axis made here.
void full(ChartData& t) {
    tchart::Chart& c = t.model();
    c.tools().add(0);
    c.series(c.addSeries(1)).addXY(1, 2);
    c.axes().addCustom(true);
    c.header().text().add("Title");
    c.header().text().add("second");
    c.axes().left().setStartPosition(20);
    c.axes().bottom().setEndPosition(60);
    ASSERT_EQ(t.obj.addrecord("c1", 0, -1), 0);
}

TEST_F(ChartData, LinesLeaveTheModel) {
    const row rows[] = {
        {"clear on an empty chart", nullptr, "clear", 0,
         [](ChartData& t, tchart::Chart& c) {
             EXPECT_EQ(c.seriesCount(), 0);
             EXPECT_EQ(c.header().text().count(), 0);
             // The count is -1 after "clear", not 0.
             EXPECT_EQ(t.obj.recordcount(), -1);
         }},
        {"clear on a full chart", full, "clear", 0,
         [](ChartData& t, tchart::Chart& c) {
             EXPECT_EQ(c.tools().count(), 0);
             EXPECT_EQ(c.seriesCount(), 0);
             EXPECT_EQ(c.axes().customCount(), 0);
             // "clear" empties the first header line and keeps the rest, so two lines remain and
             // "second" is still there.
             ASSERT_EQ(c.header().text().count(), 2);
             EXPECT_EQ(c.header().text().item(0), "");
             EXPECT_EQ(c.header().text().item(1), "second");
             EXPECT_EQ(c.axes().left().startPosition(), 0);
             EXPECT_EQ(c.axes().left().endPosition(), 100);
             EXPECT_EQ(c.axes().bottom().startPosition(), 0);
             EXPECT_EQ(c.axes().bottom().endPosition(), 100);
             EXPECT_EQ(t.obj.recordcount(), -1);
             EXPECT_STREQ(t.obj.record(0), "");
             int out = 5;
             EXPECT_EQ(t.obj.getpropxy("c1", "X", &out), -1);
             // A name without a record is not refused here: the series is made and falls back to
             // the bottom axis. Custom axis 0 in the result would mean that the old record was
             // still found.
             EXPECT_EQ(t.obj.runcmd("add_series Line c1 def"), 0);
             EXPECT_EQ(c.series(0).horizontalAxisId(), AxisId::bottom) << "no record survives";
         }},
        {"size", nullptr, "size 300 200", 0,
         [](ChartData& t, tchart::Chart& c) {
             // The numbers are the size of the client area, and the chart's canvas follows the
             // window.
             CRect r;
             t.window.GetClientRect(&r);
             EXPECT_EQ(r.Width(), 300);
             EXPECT_EQ(r.Height(), 200);
             EXPECT_EQ(c.canvas().width(), 300);
         }},
        {"chtzoom middle", nullptr, "chtzoom 0 4 middle", 0,
         [](ChartData&, tchart::Chart& c) {
             // The numbers are the animation switch and the step count, and the word picks the
             // mouse button: 4 for middle, 2 for right in either case, and 1 for a word that is
             // neither, such as "Wheel".
             EXPECT_FALSE(c.zoom().animated());
             EXPECT_EQ(c.zoom().animationSteps(), 4);
             EXPECT_EQ(c.zoom().mouseButton(), 4);
         }},
        {"chtzoom other word", nullptr, "chtzoom 7 3 Wheel", 0,
         [](ChartData&, tchart::Chart& c) {
             EXPECT_TRUE(c.zoom().animated());
             EXPECT_EQ(c.zoom().mouseButton(), 1);
         }},
        {"chtzoom right", nullptr, "chtzoom 1 2 RIGHT", 0,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.zoom().mouseButton(), 2); }},
        {"bgcolor", nullptr, "bgcolor 65280", 0,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.panel().color(), RGB(0, 255, 0)); }},
        {"bggradient", nullptr, "bggradient sw 255 16711680", 0,
         [](ChartData&, tchart::Chart& c) {
             // A COLORREF keeps red in its lowest byte, so 255 is pure red and 16711680, which is
             // 255 times 65536, is pure blue.
             EXPECT_EQ(c.panel().gradient().direction(), 6);
             EXPECT_EQ(c.panel().gradient().startColor(), RGB(255, 0, 0));
             EXPECT_EQ(c.panel().gradient().endColor(), RGB(0, 0, 255));
             EXPECT_TRUE(c.panel().gradient().visible());
         }},
        {"bggradient unknown word", [](ChartData& t) { t.obj.runcmd("bggradient we 7 8"); }, "bggradient XY 1 2", -1,
         [](ChartData&, tchart::Chart& c) {
             // The seed's direction and colours are still there: an unknown direction word refuses
             // the whole line before the colours 1 and 2 are stored.
             EXPECT_EQ(c.panel().gradient().direction(), 2);
             EXPECT_EQ(c.panel().gradient().startColor(), 7u);
             EXPECT_EQ(c.panel().gradient().endColor(), 8u);
         }},
        {"bgimage refused", nullptr, "bgimage /nonexistent/picture.png", 0,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.panel().backImage(), ""); }},
        {"seriesimage", twolines, "seriesimage 1 /nonexistent/picture.png", 0,
         [](ChartData&, tchart::Chart& c) {
             // The tool is made and tied to series 1 although the picture cannot be loaded, and
             // the line still answers 0. A series index out of range, as in the next row, makes no
             // tool.
             ASSERT_EQ(c.tools().count(), 1);
             EXPECT_EQ(c.tools().tool(0).kind(), 9);
             EXPECT_EQ(c.tools().tool(0).asImage().series(), 1);
             EXPECT_EQ(c.tools().tool(0).image, "") << "a refused file loads nothing";
         }},
        {"seriesimage beyond the series", twolines, "seriesimage 2 x.png", -1,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.tools().count(), 0); }},
        {"sertype def", twolines, "sertype def Line", 2,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.seriesCount(), 3); }},
        {"sertype unknown word", twolines, "sertype def Bars", -1,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.seriesCount(), 2); }},
        {"sertype on a record", 
         [](ChartData& t) {
             // The order matters: the horizontal axis gets index 0 and the vertical one index 1,
             // the pair stored in the record.
             t.model().axes().addCustom(true);
             t.model().axes().addCustom(false);
             t.obj.addrecord("Vol", 0, 1);
         },
         "sertype vol Pie", 0,
         [](ChartData&, tchart::Chart& c) {
             // The answer of "sertype" is the index of the new series: 0 here on an empty chart, 2
             // in the "def" row where two series exist already.
             EXPECT_EQ(c.series(0).kind(), 5);
             EXPECT_TRUE(c.series(0).asPie().autoRadius());
             // A record's index counts custom axes from 0, and the axis id is that index added to
             // kFirstCustomAxis.
             EXPECT_EQ(c.series(0).horizontalAxisId(), static_cast<AxisId>(tchart::kFirstCustomAxis));
             EXPECT_EQ(c.series(0).verticalAxisId(), static_cast<AxisId>(tchart::kFirstCustomAxis + 1));
         }},
        {"add_series bar bottom right", nullptr, "add_series Bar BottomAxis RightAxis", 0,
         [](ChartData&, tchart::Chart& c) {
             ASSERT_EQ(c.seriesCount(), 1);
             EXPECT_EQ(c.series(0).kind(), 1);
             // Marks are expected to be hidden on a series made by a command line.
             EXPECT_FALSE(c.series(0).marks().visible());
             EXPECT_EQ(c.series(0).horizontalAxisId(), AxisId::bottom);
             EXPECT_EQ(c.series(0).verticalAxisId(), AxisId::right);
         }},
        {"add_series top left", nullptr, "add_series area 'Top Axis' def", 0,
         [](ChartData&, tchart::Chart& c) {
             EXPECT_EQ(c.series(0).kind(), 3);
             // The axis word may be spelled with a blank when quoted, and "def" in the second
             // place means the left axis.
             EXPECT_EQ(c.series(0).horizontalAxisId(), AxisId::top);
             EXPECT_EQ(c.series(0).verticalAxisId(), AxisId::left);
         }},
        {"add_series on a record with -1",
         [](ChartData& t) {
             // Three vertical axes give the record an index of 2, so a mix-up with the first
             // custom axis would show.
             for (int i = 0; i < 3; ++i) t.model().axes().addCustom(false);
             t.obj.addrecord("c1", -1, 2);
         },
         "add_series Line c1 c1", 0,
         [](ChartData&, tchart::Chart& c) {
             // The record holds -1 for the horizontal direction, so the series takes the bottom
             // axis there and the custom axis in the other direction.
             EXPECT_EQ(c.series(0).horizontalAxisId(), AxisId::bottom);
             EXPECT_EQ(c.series(0).verticalAxisId(), static_cast<AxisId>(tchart::kFirstCustomAxis + 2));
         }},
        {"add_series unknown word", nullptr, "add_series Bars def def", -1,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.seriesCount(), 0); }},
        {"xyadd on dates", dated, "xyadd 0 * 20090630 12.5 '' 0", 0,
         [](ChartData&, tchart::Chart& c) {
             const tchart::Series& s = c.series(0);
             ASSERT_EQ(s.count(), 1);
             // On a series whose X values are dates, 20090630 is read as year, month and day and
             // stored as a day number counted from 30 December 1899: 30 June 2009 is day 39994.
             EXPECT_EQ(s.xValues().value(0), 39994);
             EXPECT_EQ(s.yValues().value(0), 12.5);
             // Colour 0 in the line means the series' default colour, so black cannot be asked for
             // with 0.
             EXPECT_EQ(s.pointColor(0), tchart::kDefaultColour);
         }},
        {"xyadd on plain X", twolines, "xyadd 1 * 20090630 12.5 L -5", 0,
         [](ChartData&, tchart::Chart& c) {
             const tchart::Series& s = c.series(1);
             ASSERT_EQ(s.count(), 1);
             // Without the date setting the same digits stay a plain number.
             EXPECT_EQ(s.xValues().value(0), 20090630);
             // A negative colour goes through unchanged as its unsigned bit pattern.
             EXPECT_EQ(s.pointColor(0), static_cast<COLORREF>(-5));
             EXPECT_EQ(s.pointLabel(0), "L");
         }},
        {"xyadd a null point", twolines, "xyadd 0 ~ 731 0", 0,
         [](ChartData&, tchart::Chart& c) {
             // "~" in place of "*" adds a null point: it counts as a point and keeps its X value,
             // and a line without a colour gives the default one.
             ASSERT_EQ(c.series(0).count(), 1);
             EXPECT_TRUE(c.series(0).isNull(0));
             EXPECT_EQ(c.series(0).xValues().value(0), 731);
             EXPECT_EQ(c.series(0).pointColor(0), tchart::kDefaultColour);
         }},
        {"xyadd a day that does not exist", dated, "xyadd 0 * 20090231 1 x 0", -1,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.series(0).count(), 0); }},
        {"xyadd date 0", dated, "xyadd 0 * 0 1 x 255", 0,
         [](ChartData&, tchart::Chart& c) {
             // Date 0 is accepted and stays 0, while 20090231, a day missing from the calendar, is
             // refused and adds no point.
             EXPECT_EQ(c.series(0).xValues().value(0), 0);
             EXPECT_EQ(c.series(0).pointColor(0), RGB(255, 0, 0));
         }},
        {"xyadd beyond the series", twolines, "xyadd 2 * 1 1", -1,
         [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.series(0).count() + c.series(1).count(), 0); }},
        {"yadd", twolines, "yadd 0 * 7.25 seven 0", 0,
         [](ChartData&, tchart::Chart& c) {
             EXPECT_EQ(c.series(0).yValues().value(0), 7.25);
             EXPECT_EQ(c.series(0).pointLabel(0), "seven");
             EXPECT_EQ(c.series(0).pointColor(0), tchart::kDefaultColour);
         }},
        {"yadd a label alone",
         [](ChartData& t) {
             // A first point is needed so that the null point lands at index 1, where its X value
             // can be told from a plain 0.
             twolines(t);
             t.obj.runcmd("yadd 0 * 1 a");
         },
         "yadd 0 ~ 99 gap 255", 0,
         [](ChartData&, tchart::Chart& c) {
             ASSERT_EQ(c.series(0).count(), 2);
             EXPECT_TRUE(c.series(0).isNull(1));
             EXPECT_EQ(c.series(0).pointLabel(1), "gap");
             // "yadd" takes no X value; the point gets its own index as X, so the second point
             // stands at 1.
             EXPECT_EQ(c.series(0).xValues().value(1), 1);
         }},
        {"addcandle",
         [](ChartData& t) { t.obj.runcmd("add_series Candle def def"); },
         "addcandle 0 20230315 10 14 9 12.5", 0,
         [](ChartData&, tchart::Chart& c) {
             // The values come in the order open, high, low, close. The date is converted although
             // the seed never marks the X values as dates: 20230315 becomes day 45000.
             const tchart::Series& s = c.series(0);
             ASSERT_EQ(s.count(), 1);
             EXPECT_EQ(s.xValues().value(0), 45000);
             EXPECT_EQ(s.openValues().value(0), 10);
             EXPECT_EQ(s.highValues().value(0), 14);
             EXPECT_EQ(s.lowValues().value(0), 9);
             EXPECT_EQ(s.yValues().value(0), 12.5) << "the close";
         }},
        {"addcandle a day that does not exist", [](ChartData& t) { t.obj.runcmd("add_series Candle def def"); },
         "addcandle 0 20230229 1 2 0 1", -1, [](ChartData&, tchart::Chart& c) { EXPECT_EQ(c.series(0).count(), 0); }},
        {"addhighlow", [](ChartData& t) { t.obj.runcmd("add_series HighLow def def"); },
         "addhighlow 0 20090630 30 10 L -5", 0,
         [](ChartData&, tchart::Chart& c) {
             const tchart::Series& s = c.series(0);
             ASSERT_EQ(s.count(), 1);
             EXPECT_EQ(s.xValues().value(0), 39994);
             EXPECT_EQ(s.highValues().value(0), 30);
             EXPECT_EQ(s.lowValues().value(0), 10);
             EXPECT_EQ(s.pointLabel(0), "L");
             // Unlike "xyadd", which keeps -5 as a colour, this command turns a negative colour
             // into the default one.
             EXPECT_EQ(s.pointColor(0), tchart::kDefaultColour);
         }},
        {"negative indexes", twolines, "xyadd -1 * 1 1", -1,
         [](ChartData& t, tchart::Chart& c) {
             // The other commands that take a series index are tried here on the same chart, so
             // the empty counts below cover them too.
             for (const char* l : {"yadd -1 * 1", "addcandle -1 0 1 2 0 1", "addhighlow -1 0 2 1 x 1",
                                   "seriesimage -1 x.png"})
                 EXPECT_EQ(t.obj.runcmd(l), -1) << l;
             EXPECT_EQ(c.series(0).count(), 0);
             EXPECT_EQ(c.tools().count(), 0);
         }},
    };
    for (const row& r : rows) {
        // Names the row in the messages of failures inside a check, which do not mention it
        // themselves.
        SCOPED_TRACE(r.what);
        EXPECT_EQ(obj.runcmd("clear"), 0);
        // "clear" leaves header lines after the first, so without this "second" from the full
        // chart would stay for the later rows.
        model().header().text().clear();
        // An empty std::function tests as false; calling one would throw.
        if (r.seed) r.seed(*this);
        EXPECT_EQ(obj.runcmd(r.line), r.answer) << r.line;
        r.check(*this, model());
        // Undoes the 300 by 200 of the "size" row before the next one starts.
        window.MoveWindow(0, 0, 600, 400);
    }
}

// Runs pdfinfo on a file: its page count, or -1 when the tool is missing.
int pdf_pages(const std::string& pdf) {
    // The path is quoted for the shell, and error output is dropped so that a missing tool does
    // not clutter the test log.
    const std::string cmd = "pdfinfo '" + pdf + "' 2>/dev/null";
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return -1;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // popen succeeds once the shell has started, so a tool that is not installed shows up here, as
    // a nonzero exit status.
    if (::pclose(f) != 0) return -1;
    const std::size_t at = text.find("Pages:");
    // Skips the 6 characters of "Pages:"; atoi passes over the blanks that follow, so "Pages:   3"
    // gives 3.
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}

TEST_F(ChartData, PrintsPagesOrTheChartOnce) {
    // With no system printer and no default one, the result does not depend on the machine that
    // runs the test.
    mx::set_system_printers_visible(false);
    mx::set_default_printer("");
    mxtest::TempDir dir;
    // Each row prints 25 points. 0 points per page puts the chart on one sheet; 10 per page needs
    // three, with 10, 10 and 5 points.
    struct row {
        const char* pages;
        int sheets;
    } rows[] = {{"ptsperpage 0", 1}, {"ptsperpage 10", 3}};
    int i = 0;
    for (const row& r : rows) {
        // Each row writes a file of its own, so the second count cannot read the first row's
        // pages.
        const std::string pdf = dir.file("chart" + std::to_string(i++) + ".pdf");
        // The scripted reply to the print dialog: OK, printing to a file, with the path to write
        // to.
        mx::modal_reply to_file;
        to_file.mode = mx::modal_reply::answer;
        to_file.code = IDOK;
        to_file.print_to_file = true;
        to_file.paths = {pdf};
        ASSERT_EQ(run({"clear", "add_series Line def def"}), 0);
        for (int k = 0; k < 25; ++k)
            ASSERT_EQ(obj.runcmd(("xyadd 0 * " + std::to_string(k) + " 3").c_str()), 0);
        ASSERT_EQ(obj.runcmd(r.pages), 0);
        {
            // Has to exist before "printchart" runs, since the command opens the dialog from
            // within the call; the inner block ends its life before the file is read.
            mxtest::responder resp({{mx::modal_kind::print_dialog, "", "", to_file}});
            EXPECT_EQ(obj.runcmd("printchart 1 -1"), 0);
        }
        const int pages = pdf_pages(pdf);
        // Ends the test at the first row whose pages cannot be counted, and reports it as skipped
        // rather than failed.
        if (pages < 0) GTEST_SKIP() << "pdfinfo is missing";
        EXPECT_EQ(pages, r.sheets) << r.pages;
    }
}

TEST_F(ChartData, PreviewAsksForThePreviewWindow) {
    // Expects the dialog with the preview's resource id and answers it with cancel, which still
    // lets the command answer 0.
    mxtest::responder r(
        {{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), AFX_IDD_PREVIEW_TOOLBAR}});
    EXPECT_EQ(obj.runcmd("shprintpreview"), 0);
    // The answer 0 alone would not show that a window was asked for; the responder's count does,
    // and it also rules out a second one.
    EXPECT_EQ(r.seen(), 1u);
}

}  // namespace
