// Legend lines on a real chart window: the settings each leaves, and where
// the legend is drawn.
#include <gtest/gtest.h>

#include <functional>

#include "charthost.h"

namespace {

using charttest::ChartHost;

// Adds nothing to the host; it gives the suite its own name. Each test still gets a fresh window
// and chart.
struct ChartLegend : ChartHost {};

// The rows run in order on one chart with no reset between them, so a row may rely on what earlier
// ones left. "legendpos centre" is refused and expects alignment 1 only because "legendpos right"
// ran before it. Moving or removing a row can break those after it.
TEST_F(ChartLegend, LinesSetTheLegend) {
    using check = std::function<void(const tchart::Chart&)>;
    // A line, the status it must answer, and a check of the model afterwards. Refused lines have a
    // check too, which shows that a -1 left the setting as it was.
    struct row {
        const char* line;
        int answer;
        check expect;
    } rows[] = {
        {"legend 0 x", -1, [](const tchart::Chart& c) { EXPECT_EQ(c.seriesCount(), 0); }},
        {"legendpos left", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 0); }},
        {"legendpos TOP", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 2); }},
        {"legendpos Bottom", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 3); }},
        {"legendpos right", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 1); }},
        {"legendpos centre", -1, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 1); }},
        {"legendpos bottomx", -1, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().alignment(), 1); }},
        {"showlegend 0", 0, [](const tchart::Chart& c) { EXPECT_FALSE(c.legend().visible()); }},
        {"showlegend -3", 0, [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().visible()); }},
        {"legendcheck 2", 0, [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().checkBoxes()); }},
        {"legendcheck 0", 0, [](const tchart::Chart& c) { EXPECT_FALSE(c.legend().checkBoxes()); }},
        {"legfontsrscolor 1", 0,
         [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().textInSeriesColours()); }},
        {"legsyblw 5", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().symbol().width(), 5); }},
        {"legendstyle lastvalue", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().style(), 3); }},
        {"legendstyle AUTO", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().style(), 0); }},
        {"legendstyle seriesvalue", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().style(), 2); }},
        {"legendstyle names", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().style(), 1); }},
        {"legbgvisible 2", 0, [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().transparent()); }},
        {"legbgvisible 1", 0, [](const tchart::Chart& c) { EXPECT_FALSE(c.legend().transparent()); }},
        {"legbgvisible 0", 0, [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().transparent()); }},
        {"legbgcolor 300 0 0", 0,
         [](const tchart::Chart& c) {
             // The background was made transparent by "legbgvisible 0" in the row before, so this
             // shows that setting a colour also makes it opaque. The red part keeps its low byte
             // only: 300 - 256 = 44, and red is the lowest byte of the colour.
             EXPECT_FALSE(c.legend().transparent());
             EXPECT_EQ(c.legend().color(), 44u);
         }},
        {"legbgcolor 0 255 0", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().color(), 65280u); }},
        {"legshadowsize 4", 0, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().shadowSize(), 4); }},
        {"legfrmvisible 2", 0, [](const tchart::Chart& c) { EXPECT_FALSE(c.legend().framePen().visible()); }},
        {"legfrmvisible 1", 0, [](const tchart::Chart& c) { EXPECT_TRUE(c.legend().framePen().visible()); }},
        {"legendfont '08-bCourier New'", 0,
         [](const tchart::Chart& c) {
             // The description is a two-digit size, an italic mark, a bold mark, then the face.
             // "08-b" is therefore size 8, not italic, bold; the leading zero does not disturb the
             // number.
             EXPECT_FALSE(c.legend().font().italic());
             EXPECT_TRUE(c.legend().font().bold());
             EXPECT_EQ(c.legend().font().name(), "Courier New");
             EXPECT_EQ(c.legend().font().size(), 8);
         }},
        {"legendfont 12i-Serif", 0,
         [](const tchart::Chart& c) {
             // The reverse of the row before, so both flags have to change: "i" sets italic, and
             // "-" in the second place clears the bold left over.
             EXPECT_TRUE(c.legend().font().italic());
             EXPECT_FALSE(c.legend().font().bold());
             EXPECT_EQ(c.legend().font().size(), 12);
         }},
        {"legsymbolwidth 20 1", 0,
         [](const tchart::Chart& c) {
             // The second argument and the model's unit run opposite ways: 1 gives unit 0 here,
             // and 0 gives unit 1 in the next row.
             EXPECT_EQ(c.legend().symbol().widthUnit(), 0);
             EXPECT_EQ(c.legend().symbol().width(), 20);
         }},
        {"legsymbolwidth 20 0", 0,
         [](const tchart::Chart& c) { EXPECT_EQ(c.legend().symbol().widthUnit(), 1); }},
        // The frame's corners do not touch the legend's style.
        {"legfrmstyle 'Round Frame'", 0,
         [](const tchart::Chart& c) {
             // Style 1 was left by "legendstyle names" further up and must survive. The name is
             // accepted with a space in it, and the next row's in lower case without one.
             EXPECT_EQ(c.legend().style(), 1);
             EXPECT_TRUE(c.legend().roundFrame());
         }},
        {"legfrmstyle rectangleframe", 0,
         [](const tchart::Chart& c) {
             // The round frame set by the row before has to go again.
             EXPECT_EQ(c.legend().style(), 1);
             EXPECT_FALSE(c.legend().roundFrame());
         }},
        {"legfrmstyle Oval", -1, [](const tchart::Chart& c) { EXPECT_EQ(c.legend().style(), 1); }},
    };
    // Failed expectations do not stop the loop, but the state carries over, so one wrong row can
    // make later ones fail; the first failure is the one to look at.
    for (const row& r : rows) {
        EXPECT_EQ(obj.runcmd(r.line), r.answer) << r.line;
        r.expect(model());
    }
    // Series are added only now, because the first row needs a chart without any.
    ASSERT_EQ(run({"add_series Line def def", "add_series Bar def def"}), 0);
    // Indexes count from 0, so this names the second series and the first keeps its empty title.
    // With two series, 2 is the first index past the end, and -1 lies before the start.
    EXPECT_EQ(obj.runcmd("legend 1 \"Net sales\""), 0);
    EXPECT_EQ(model().series(1).title(), "Net sales");
    EXPECT_EQ(model().series(0).title(), "");
    EXPECT_EQ(obj.runcmd("legend 2 x"), -1);
    EXPECT_EQ(obj.runcmd("legend -1 x"), -1);
}

// "legendpos top" puts the legend above the plot, "legendpos bottom" below.
TEST_F(ChartLegend, PositionMovesTheLegendsPixels) {
    // The legend gets a solid blue background so that it can be found by colour alone.
    ASSERT_EQ(run({"add_series Bar def def", "legend 0 Volume", "xyadd 0 * 1 4", "xyadd 0 * 2 6",
                   "legbgcolor 0 0 255", "legendstyle seriesname"}),
              0);
    const COLORREF blue = RGB(0, 0, 255);
    struct row {
        const char* line;
        bool above;
    } rows[] = {{"legendpos top", true}, {"legendpos bottom", false}};
    for (const row& r : rows) {
        ASSERT_EQ(obj.runcmd(r.line), 0);
        // Read again for each row, after the line has run, since the plot may move to make room
        // for the legend.
        const int top = model().axes().top().position(), bottom = model().axes().bottom().position();
        const mxtest::image img = mxtest::grab(window.m_hWnd);
        int above = 0, below = 0, inside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // An exact match: blended edge pixels are left out.
                if (img.at(x, y) != blue) continue;
                (y < top ? above : y > bottom ? below : inside) += 1;
            }
        // Rows on the axes themselves count as inside, so the legend may not even touch the plot's
        // edge. It also shows that nothing in the plot is drawn in this blue.
        EXPECT_EQ(inside, 0) << r.line;
        EXPECT_GT(r.above ? above : below, 100) << r.line;
        // In the second row this proves that the legend has left its old place at the top and was
        // not drawn twice.
        EXPECT_EQ(r.above ? below : above, 0) << r.line;
    }
}

}  // namespace
