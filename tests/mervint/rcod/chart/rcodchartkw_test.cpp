// The chart keywords: the lines each sends to its chart, byte for byte as
// they go through the target's route, and its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mfc/wnd/afxwin.h"
#include "rcod/rcodchart.h"
#include "support/testkit.h"

namespace {

// The tests here are tables: each row gives a keyword line, the answer expected and the exact
// lines the chart should be sent. runcases plays the rows in order against one live chart, with a
// tap recording what goes out. Commands that the chart itself might refuse can still be checked,
// since it is the text sent that is compared. The current custom axis name is shared by all
// targets and changes which commands are sent, so TearDown puts it back.
struct RcodKeywords : ::testing::Test {
    CWnd top;
    crcod::crcodchart target;
    std::vector<std::string> lines;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "report host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_EQ(
            target.addchart("-chartobj{c}", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &top, 10, nullptr),
            0);
        // Two series to add points to.
        ASSERT_EQ(target.chartat(0)->runcmd("add_series Line def def"), 0);
        // Makes series 1. Indexes 0 and 1 are now valid and 2 is the first that is not, which the
        // "addxy" rows rely on.
        ASSERT_EQ(target.chartat(0)->runcmd("add_series Line def def"), 0);
        // The recorder is shared by every target, so it also catches lines sent by a second one
        // made inside a test.
        crcod::crcodchart::settap(
            [](void* ctx, const cchart*, const char* line) {
                static_cast<std::vector<std::string>*>(ctx)->emplace_back(line);
            },
            &lines);
    }
    // The tap is dropped while lines still exists, the shared axis name returns to "def" for the
    // next test, and the chart closes before the window that holds it.
    void TearDown() override {
        crcod::crcodchart::settap(nullptr, nullptr);
        crcodsetcaxis("def");
        target.reset();
        top.DestroyWindow();
    }
};

// An empty sent list does not imply failure: some keywords answer 0 and send nothing. The line is
// a bare pointer, so its text must outlive the run of the table.
struct Case {
    const char* line;
    int answer;
    std::vector<std::string> sent;
};

// Rows share one chart and are not isolated: what a row changes, such as the current axis name, is
// still there for the next. The checks are EXPECTs, so a failing row does not stop the rest, and
// the trace names the row.
void runcases(RcodKeywords& f, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        f.lines.clear();
        // A value that no row expects, so the check on result proves that exec wrote its answer
        // there as well as returning it.
        int result = 12345;
        EXPECT_EQ(f.target.exec(result, c.line), c.answer);
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(f.lines, c.sent);
    }
}

TEST_F(RcodKeywords, SeriesAndData) {
    // The chart holds two series while the "addxy" rows run.
    runcases(
        *this,
        {
            {"addxy -chartobj{c}-seriesix{1}-xdata{3.7}-ydata{2}-title{t}-color{255:0:0}",
             0,
             {"getseriescount", "xyadd 1 * 3.700000 2.000000 \"t\" 255"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{3.7}-ydata{2}",
             0,
             {"getseriescount", "xyadd 0 * 3 2.000000 \"\" 536870912"}},
            {"addxy -chartobj{c}-seriesix{2}-xdata{1}-ydata{2}", -1, {"getseriescount"}},
            // Mended: a date x that truncates to no int was cast all the same
            // (undefined); it makes no date, and no point line goes out.
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{2147483647.9}-ydata{2}",
             0,
             {"getseriescount", "xyadd 0 * 2147483647 2.000000 \"\" 536870912"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{-2147483648.9}-ydata{2}",
             0,
             {"getseriescount", "xyadd 0 * -2147483648 2.000000 \"\" 536870912"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{2147483648}-ydata{2}", -1, {"getseriescount"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{-2147483649}-ydata{2}", -1, {"getseriescount"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{1e300}-ydata{2}", -1, {"getseriescount"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{-inf}-ydata{2}", -1, {"getseriescount"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{1}-xdata{-nan}-ydata{2}", -1, {"getseriescount"}},
            {"addxy -chartobj{c}-seriesix{0}-isdate{0}-xdata{2147483648}-ydata{2}",
             0,
             {"getseriescount", "xyadd 0 * 2147483648.000000 2.000000 \"\" 536870912"}},
            {"addxy -chartobj{c}-seriesix{0}-xdata{1}", -1, {}},
            {"addseries -chartobj{c}-stype{Bar}", 0, {"add_series Bar def def"}},
            {"addseries '-chartobj{c} -stype{Line} -xaxis{bx} -caxis{a1}'", 0, {"add_series Line bx a1"}},
            {"addseries '-chartobj{c} -stype{Line} -caxis{a1} -yaxis{a2}'", 0, {"add_series Line def a2"}},
            {"addseries -chartobj{x}-stype{Bar}", -1, {}},
            {"addseries ''", -1, {}},
            {"addcustom -chartobj{c}-caxis{a1}-xpos{1}-xstpos{2}-xendpos{3}-ypos{4}-ystpos{5}-yendpos{6}",
             0,
             {"createcustaxis a1 1 2 3 4 5 6"}},
            {"addcustom -chartobj{c}-caxis{a1}-xpos{1}-xstpos{2}-xendpos{3}-ypos{4}-ystpos{5}", -1, {}},
            {"addfuncsma -chartobj{c}-seriesix{1}-srcseriesix{0}-days{20}",
             0,
             {"addfunc4 1 0 20 \"Simple Moving Average\""}},
            {"addfuncsma -chartobj{c}-seriesix{1}-srcseriesix{0}", -1, {}},
            {"addfunc -chartobj{c}-funcname{RSI}-seriesix{1}-datasrcix{0}-param1{14}-param2{2.5}",
             0,
             {"addfunc5 1 0 14 2.500000d \"RSI\""}},
            {"addfunc -chartobj{c}-funcname{RSI}-seriesix{1}-datasrcix{0}-param2{2.5}",
             0,
             {"addfunc5 1 0 -9999999 2.500000d \"RSI\""}},
            {"addfunc -chartobj{c}-funcname{RSI}-seriesix{1}-datasrcix{0}-param1{14}",
             0,
             {"addfunc5 1 0 14 0 \"RSI\""}},
            {"addfunc -chartobj{c}-funcname{RSI}-seriesix{1}-datasrcix{0}", -1, {}},
            {"setmultibar -chartobj{c}-seriesix{1}", 0, {"setmultibar -chartobj{c}-seriesix{1} 1"}},
            {"setstackgroup -chartobj{c}-seriesix{1}-value{2}", 0, {"setstackgroup 1 2"}},
            {"setstackgroup -chartobj{c}-seriesix{1}", -1, {}},
            {"setsrscolor -chartobj{c}-seriesix{1}-color{1:2:3}", 0, {"seriescolor 1 197121"}},
            {"setsrscolor -chartobj{c}-seriesix{1}", -1, {}},
            {"legend '-chartobj{c} -seriesix{0} -legend{Net sales}'", 0, {"legend 0 \"Net sales\""}},
            {"setsermarks -chartobj{c}-style{Value}-seriesix{0}", 0, {"seriesmarks 0 'Value'"}},
            {"setbserwidth -chartobj{c}-seriesix{1}", 0, {"setserprop '-serno{1} -serwidth{-9999999}'"}},
            {"setlserwidth -chartobj{c}-seriesix{1}-width{3}", 0, {"lbsetwidth 1 3"}},
            {"setlserwidth -chartobj{c}-srstype{Area}-seriesix{1}-width{3}", 0, {}},
        });
}

// Left, Right, Top and Bottom, in either case, pick the ly, ry, tx and bx commands. Another name
// is taken as a custom axis, and xyaxis then chooses between the x and y command. Without xyaxis
// most of these keywords answer -1, but gridvisible answers 0 and sends nothing. An answer of -1
// does not mean the chart was untouched: setdtformat on a1 has already sent its date scale line
// when it gives up.
TEST_F(RcodKeywords, Axes) {
    // The font text is built by position: size in two places, i or a blank, b or a blank, then the
    // name, with Arial when none is given. Size 10, italic and bold gives "10ibArial"; size 8 in
    // Tahoma gives " 8  Tahoma". A colour part may be negative, so 0:0:-1 is -65536, while a
    // colour of two parts counts as missing. The setdincrement values are looked up by phrase in
    // either case: "One Day" is 15, "Four Months" 21, "six months" 22.
    runcases(
        *this,
        {
            {"setaxisprop -chartobj{c}-axis{a}", 0, {"setaxisprop '-chartobj{c}-axis{a}'"}},
            {"setserborder -chartobj{x}-chartobj{c}", 0, {"setserborder '-chartobj{x}-chartobj{c}'"}},
            {"setdatetime -chartobj{c}-seriesix{1}", 0, {"bxscaletype 1 date"}},
            {"setdtformat -chartobj{c}-axisname{Bottom}-format{dd/mm}",
             0,
             {"bxscaletype 0 date", "bxlabelformat 'dd/mm'"}},
            {"setdtformat -chartobj{c}-axisname{a1}-format{dd/mm}", -1, {"bxscaletype 0 date"}},
            {"setaxislabelfmt -chartobj{c}-axisname{top}-format{0.0}", 0, {"txlabelformat 0.0"}},
            {"setaxislabelfmt -chartobj{c}-axisname{LEFT}-format{0.0}", 0, {"lylabelformat 0.0"}},
            {"setaxislabelfmt -chartobj{c}-axisname{a1}-format{0.0}-xyaxis{X}",
             0,
             {"xlabelformat 'a1' '0.0'"}},
            {"setaxislabelfmt -chartobj{c}-axisname{a1}-format{0.0}-xyaxis{Y}",
             0,
             {"ylabelformat 'a1' '0.0'"}},
            {"setlabelstyle -chartobj{c}-seriesix{0}-angle{90}", 0, {"bxlabelangle 90"}},
            {"setlaxissize -chartobj{c}-size{40}", 0, {"lylabelmargin 40"}},
            {"setlaxissize -chartobj{c}", -1, {}},
            {"setdefaxislabelfont -chartobj{c}-axisname{Left}-fsize{10}-isitalic{1}-isbold{1}",
             0,
             {"lylabelfont '10ibArial'"}},
            {"setdefaxislabelfont -chartobj{c}-axisname{Bottom}-fsize{8}-fontname{Tahoma}",
             0,
             {"bxlabelfont ' 8  Tahoma'"}},
            {"setdefaxislabelfont -chartobj{c}-axisname{Left}", -1, {}},
            {"setdefaxislabelfont -chartobj{c}-axisname{a1}-fsize{8}", -1, {}},
            {"setcustaxislabelfont -chartobj{c}-axisname{a1}-fsize{9}-xyaxis{y}",
             0,
             {"ylabelfont a1 ' 9  Arial'"}},
            {"setcustaxislabelfont -chartobj{c}-axisname{a1}-fsize{9}-xyaxis{z}", -1, {}},
            {"setbxlabelcolor -chartobj{c}-color{0:0:-1}", 0, {"bxlabelcolor -65536"}},
            {"setbxlabelcolor -chartobj{c}-color{0:1}", 0, {"bxlabelcolor 536870912"}},
            {"gridvisible -chartobj{c}-axisname{Right}-flag{1}", 0, {"rxvgridvisible 1"}},
            {"gridvisible -chartobj{c}-axisname{a1}-xyaxis{x}-flag{1}", 0, {"xvgridvisible 'a1' 1"}},
            {"gridvisible -chartobj{c}-axisname{a1}", 0, {}},
            {"wallvisible -chartobj{c}-wall{Back}-flag{1}", 0, {"bsetwall 1"}},
            {"wallvisible -chartobj{c}-wall{left}-flag{1}", -1, {}},
            {"showlabel -chartobj{c}-axisname{Left}-showlabel{0}", 0, {"defshowlabel Left 0"}},
            {"showaxis -chartobj{c}-axisname{top}-showaxis{1}", 0, {"defshowaxis top 1"}},
            {"showaxis -chartobj{c}-axisname{a1}-xyaxis{Y}-showaxis{1}", 0, {"custshowaxis a1 Y 1"}},
            {"showaxis -chartobj{c}-axisname{a1}", -1, {}},
            {"setaxismitick -chartobj{c}-axisname{Right}-showhide{1}", 0, {"rymitickhide 1"}},
            {"setaxismitick -chartobj{c}-axisname{a1}-xyaxis{X}-showhide{1}", 0, {"xmitickhide a1 1"}},
            {"setlabelangle -chartobj{c}-axisname{Left}-showlabel{45}", 0, {"lylabelangle 45"}},
            {"setlabelangle -chartobj{c}-axisname{a1}-xyaxis{y}-showlabel{45}", 0, {"ylabelangle 'a1' 45"}},
            {"setlabelangle -chartobj{c}-axisname{a1}-showlabel{45}", -1, {}},
            {"setdincrement '-chartobj{c} -axisname{Bottom} -value{One Day}'", 0, {"bxdincrement  15"}},
            {"setdincrement '-chartobj{c} -axisname{bottom} -value{Four Months}'", 0, {"bxdincrement  21"}},
            {"setdincrement '-chartobj{c} -axisname{a1} -xyaxis{X} -value{six months}'",
             0,
             {"xdincrement a1 22"}},
            {"setdincrement '-chartobj{c} -axisname{a1} -value{One Year}'", -1, {}},
            {"setdincrement '-chartobj{c} -axisname{Left} -value{Two Years}'", -1, {}},
            {"setaxistitle '-chartobj{c} -axisname{Left Axis} -title{Sales}'", 0, {"lytitle 'Sales'"}},
            {"setaxistitle '-chartobj{c} -axisname{tx} -title{T}'", 0, {"txtitle 'T'"}},
            {"setaxistitle '-chartobj{c} -axisname{a1} -xyaxis{Y} -title{T}'", 0, {"ytitle a1 'T'"}},
            {"setaxistitle '-chartobj{c} -axisname{a1} -title{T}'", -1, {}},
        });
}

// One keyword can need several lines: setlegend shows the legend and its check boxes before it
// sets the frame. In setmargin a missing top is sent as 3 and a missing right or bottom as 0.
// Naming an axis changes the outcome: left 20 and top 9 then go out as 10 and 3, while right 1 is
// kept. An axisname that is present but empty is refused.
TEST_F(RcodKeywords, LegendTitlesFrame) {
    // A subtitle is either the given title, sent without quotes, or a date text built from format
    // and dates. 20240105 is read as year, month, day, so "dd Mmm yyyy" gives (05 Jan 2024), and a
    // todate adds the second half after a dash. The case of Mmm shapes the month, but DD and dd
    // both give 05. Dates with no format answer -1.
    runcases(
        *this,
        {
            {"setlegend -chartobj{c}-shframe{0}", 0, {"showlegend 1", "legendcheck 1", "legfrmvisible 0"}},
            {"setlegendpos -chartobj{c}-pos{Left}", 0, {"legendpos Left"}},
            {"setlegendpos -chartobj{c}-pos{middle}", -1, {}},
            {"setlegendstyle -chartobj{c}-style{values}", 0, {"legendstyle values"}},
            {"setlegendfont -chartobj{c}-fontname{Arial}-fsize{10}-isbold{1}", 0, {"legendfont '10 bArial'"}},
            {"setlegendfont -chartobj{c}-fontname{Arial}", -1, {}},
            {"setlegsymbolwidth -chartobj{c}-width{20}", 0, {"legsymbolwidth 20 1"}},
            {"setlegshadowsize -chartobj{c}-shadowsize{3}", 0, {"legshadowsize 3"}},
            {"atitle '-chartobj{c} -title{Net Sales}'", 0, {"atitle \"Net Sales\""}},
            {"setmargin -chartobj{c}-left{20}", 0, {"ltrbmargin 20 3 0 0"}},
            {"setmargin -chartobj{c}-axisname{a1}-left{20}-top{9}-right{1}", 0, {"ltrbmargin 10 3 1 0"}},
            {"setmargin -chartobj{c}-axisname{}", -1, {}},
            {"setchterr '-chartobj{c} -errmsg{No data}'", 0, {"addannotation4 400 300 No data 0 1"}},
            {"chartsubtitle '-chartobj{c} -title{Q1 results}'", 0, {"btitle Q1 results"}},
            {"chartsubtitle '-chartobj{c} -format{dd Mmm yyyy} -frdate{20240105}'",
             0,
             {"btitle '(05 Jan 2024)'"}},
            {"chartsubtitle '-chartobj{c} -format{DD/mm/yy} -frdate{20240105} -todate{20241231}'",
             0,
             {"btitle '(05/01/24 - 31/12/24)'"}},
            {"chartsubtitle '-chartobj{c} -frdate{20240105}'", -1, {}},
        });
}

// The current custom-axis name set through one target steers another's.
TEST_F(RcodKeywords, CustomAxisNameCrossesTargets) {
    // A second target with its own chart in the same window. It never receives setcurrcaxis
    // itself, so a changed command from it can come only from the shared name.
    crcod::crcodchart other;
    ASSERT_EQ(other.addchart("-chartobj{o}", WS_CHILD, RECT{0, 0, 100, 100}, &top, 11, nullptr), 0);
    // The name is stored and nothing is sent; the effect shows in later keywords.
    runcases(*this, {{"setcurrcaxis -chartobj{c}-caxis{a1}", 0, {}}});
    EXPECT_STREQ(crcodcaxis(), "a1");
    // runcases always uses the fixture's own target, so this step clears the lines and calls exec
    // by hand.
    lines.clear();
    int result = 0;
    EXPECT_EQ(other.exec(result, "setdatetime -chartobj{o}-seriesix{2}"), 0);
    // Under "def" this keyword sends bxscaletype; now it sends xscaletype with the axis name. The
    // series index 2 is passed on as given, although this chart was given no series.
    EXPECT_EQ(lines, (std::vector<std::string>{"xscaletype a1 2 date"}));
    // The same keywords as in the Axes table, now steered to a1. The label angle brings a margin
    // line with it, and setlaxissize sends a fixed margin in which the size 40 does not appear.
    // For showlabel the axisname gives just the direction, Y, and the shared name gives the axis.
    runcases(
        *this,
        {
            {"setlabelstyle -chartobj{c}-seriesix{0}-angle{90}", 0, {"xlabelangle a1 90", "rbmargin 5, 25"}},
            {"setlaxissize -chartobj{c}-size{40}", 0, {"ltmargin 15, 5"}},
            {"showlabel -chartobj{c}-axisname{Y}-showlabel{1}", 0, {"custshowlabel a1 Y 1"}},
        });
    // Closed here, while the parent window it sits in still exists; TearDown destroys that window.
    other.reset();
}

// Mended: values longer than their widths are cut, and a line longer than
// its buffer is not sent.
TEST_F(RcodKeywords, LongValuesAndLines) {
    // At 500 characters the title is too long for atitle, yet setchterr sends the same text whole,
    // so the limit differs by keyword.
    const std::string longtitle(500, 't');
    // The strings built in these rows are temporaries. They last until the whole runcases call
    // ends, which is what keeps the c_str() pointers in the table valid; a table stored in a
    // variable first would be left with dangling ones. The last row shows that percent signs in a
    // value reach the chart as plain text and are not taken as a format.
    runcases(*this, {
                        {("atitle '-chartobj{c} -title{" + longtitle + "}'").c_str(), -1, {}},
                        {("setchterr '-chartobj{c} -errmsg{" + longtitle + "}'").c_str(),
                         0,
                         {"addannotation4 400 300 " + longtitle + " 0 1"}},
                        {"setlegendstyle '-chartobj{c} -style{%s%s%n}'", 0, {"legendstyle %s%s%n"}},
                    });
}

}  // namespace
