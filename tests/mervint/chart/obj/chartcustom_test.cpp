// Custom axes and property lists on a real chart window: panes made by
// "createcustaxis" as the user sees them, the records they leave, showing
// labels and axis lines, and the option lists of series and axes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charthost.h"
#include "platform/chart/chartprobe.h"

namespace {

using charttest::ChartHost;

// Sends command lines to a chart and compares their answers with the records read back as text,
// the axes and series of the model and, in the pane test, the pixels of the painted window. A
// record reads name|horizontal|vertical, where the numbers are indexes of custom axes and -1
// stands for a direction without one. A line names a record, the record gives the index, and the
// model shows whether that axis changed. Within a test, state carries from line to line until
// "clear" or a reset in the loop removes it.
struct ChartCustom : ChartHost {};

// A price pane over the top three quarters and a volume pane over the
// bottom fifth, on one bottom axis.
TEST_F(ChartCustom, PanesDrawWhereTheirAxesStand) {
    // The six numbers after the name are position, start and end in per cent, first for a
    // horizontal axis and then for a vertical one. Three zeros make no axis in that direction, so
    // "price 0 0 0 0 0 75" gives one vertical axis from 0 to 75.
    ASSERT_EQ(run({"createcustaxis price 0 0 0 0 0 75", "createcustaxis vol 0 0 0 0 80 100", "showlegend 0",
                   "add_series Line def price", "add_series Volume def vol", "seriescolor 0 255",
                   "seriescolor 1 16711680"}),
              0);
    // The two value ranges, 10 to 20 and 100 to 200, lie far apart, so the series need their own
    // vertical axes to fill their panes.
    for (int i = 0; i <= 10; ++i) {
        ASSERT_EQ(obj.runcmd(("xyadd 0 * " + std::to_string(i) + " " + std::to_string(10 + i)).c_str()), 0);
        ASSERT_EQ(obj.runcmd(("xyadd 1 * " + std::to_string(i) + " " + std::to_string(100 + 10 * i)).c_str()),
                  0);
    }
    // The vertical axes are numbered in the order they were made, so price holds custom axis 0 and
    // vol holds 1.
    EXPECT_STREQ(obj.record(0), "price|-1|0");
    EXPECT_STREQ(obj.record(1), "vol|-1|1");
    EXPECT_EQ(obj.recordcount(), 2);
    ASSERT_EQ(model().axes().customCount(), 2);
    EXPECT_FALSE(model().axes().custom(1).horizontal());
    EXPECT_EQ(model().axes().custom(1).startPosition(), 80);
    EXPECT_TRUE(model().axes().custom(1).automaticMinimum());

    const mxtest::image img = mxtest::grab(window.m_hWnd);
    const int top = model().axes().top().position(), bottom = model().axes().bottom().position();
    const int left = model().axes().left().position(), right = model().axes().right().position();
    // Keeps the divisor below well away from zero and makes one pixel row less than one per cent
    // of the plot, fine enough for limits that stand one per cent off the panes.
    ASSERT_GT(bottom - top, 100);
    const int h = bottom - top;
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    int reds = 0, blues = 0, stray = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left + 2; x < right - 1; ++x) {
            // With a plot 200 pixels high, the row 160 pixels below its top is at 80, where the
            // volume pane starts.
            const double at = 100.0 * (y - top) / h;  // per cent of the plot from its top
            if (chartprobe::near_colour(img, x, y, red, 0)) {
                ++reds;
                // The price pane ends at 75 and the volume pane starts at 80; both limits leave
                // one per cent for pixels on the pane's edge.
                if (at > 76) ++stray;
            } else if (chartprobe::near_colour(img, x, y, blue, 0)) {
                ++blues;
                if (at < 79) ++stray;
            }
        }
    // Without these lower bounds a chart that drew neither series would pass, since it has no
    // stray pixels either.
    EXPECT_GT(reds, 50);
    EXPECT_GT(blues, 20);
    EXPECT_EQ(stray, 0) << "each series within its own pane, none between them";
}

TEST_F(ChartCustom, RecordsAndShowingLabelsAndLines) {
    ASSERT_EQ(obj.runcmd("createcustaxis c1 0 0 0 0 80 100"), 0);
    EXPECT_STREQ(obj.record(0), "c1|-1|0");
    // Vertical numbers 0, 80 and 100 were given: position 0 and end 100 are read back here.
    const tchart::Axis& c1 = model().axes().custom(0);
    EXPECT_EQ(c1.positionPercent(), 0);
    EXPECT_EQ(c1.endPosition(), 100);
    EXPECT_TRUE(c1.automatic() && c1.automaticMaximum() && c1.automaticMinimum());

    EXPECT_EQ(obj.runcmd("custshowlabel c1 X 0"), 0) << "no horizontal axis: nothing to change";
    EXPECT_TRUE(model().axes().custom(0).labels().visible());
    // The rows run in order on one axis and build on each other: labels hidden by the first row
    // stay hidden until "c1 Y 7" shows them. Moving a row changes what the later ones must expect.
    // Names and directions match in either case, and 7 and -1 show as 1 would. "DEF" is accepted
    // but leaves this axis alone, while an unknown direction or name answers -1.
    struct row {
        const char* line;
        int answer;
        bool labels, line_drawn;  // of custom axis 0 afterwards
    } rows[] = {
        {"custshowlabel c1 y 0", 0, false, true},   {"custshowaxis C1 Y 0", 0, false, false},
        {"custshowlabel DEF Y 1", 0, false, false}, {"custshowlabel c1 Z 1", -1, false, false},
        {"custshowaxis c2 Y 1", -1, false, false},  {"custshowlabel c1 Y 7", 0, true, false},
        {"custshowaxis c1 y -1", 0, true, true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(obj.runcmd(r.line), r.answer) << r.line;
        EXPECT_EQ(model().axes().custom(0).labels().visible(), r.labels) << r.line;
        EXPECT_EQ(model().axes().custom(0).axisPen().visible(), r.line_drawn) << r.line;
    }

    EXPECT_EQ(obj.runcmd("createcustaxis none 0 0 0 0 0 0"), 0);
    EXPECT_EQ(obj.recordcount(), 1) << "six zeros make nothing and write nothing";
    EXPECT_EQ(model().axes().customCount(), 1);

    // Both directions: the horizontal one first.
    EXPECT_EQ(obj.runcmd("createcustaxis both 5 0 0 0 0 1"), 0);
    // c1 took index 0, so the horizontal axis of "both" becomes 1 and its vertical one 2.
    EXPECT_STREQ(obj.record(1), "both|1|2");
    EXPECT_TRUE(model().axes().custom(1).horizontal());
    EXPECT_EQ(model().axes().custom(1).positionPercent(), 5);
    EXPECT_EQ(model().axes().custom(2).endPosition(), 1);

    // Two records of one name: both spellings find the first.
    ASSERT_EQ(run({"createcustaxis Price 0 0 0 0 10 20", "createcustaxis PRICE 0 0 0 0 30 40"}), 0);
    // c1, both, Price and PRICE: a name that differs in case alone is stored as a further record,
    // not merged.
    EXPECT_EQ(obj.recordcount(), 4);
    for (const char* n : {"price", "PRICE"}) {
        // Starts at a value that is no axis index, so an output left unwritten fails the check.
        // The first of the two records holds axis 3, the second axis 4.
        int y = -9;
        EXPECT_EQ(obj.getpropxy(n, "Y", &y), 0);
        EXPECT_EQ(y, 3) << n;
    }

    ASSERT_EQ(obj.runcmd("clear"), 0);
    EXPECT_EQ(obj.runcmd("custshowaxis c1 Y 0"), -1) << "clear forgets the records";
}

TEST_F(ChartCustom, DefaultAxisWords) {
    // The predicate tells whether the row's change is in place. It has to hold on the model after
    // the line and fail on the copy taken before it, which shows that this line made the change
    // and not an earlier row.
    struct row {
        const char* line;
        int answer;
        std::function<bool(const tchart::Axes&)> changed;
    } rows[] = {
        {"defshowaxis bottom 0", 0, [](const tchart::Axes& a) { return !a.bottom().axisPen().visible(); }},
        {"defshowlabel LEFT 0", 0, [](const tchart::Axes& a) { return !a.left().labels().visible(); }},
        {"defshowlabel Right 0", 0, [](const tchart::Axes& a) { return !a.right().labels().visible(); }},
        {"defshowaxis top 0", 0, [](const tchart::Axes& a) { return !a.top().axisPen().visible(); }},
    };
    for (const row& r : rows) {
        // The copy goes through the value stream, so later lines on the window's chart do not
        // reach it.
        tchart::Chart before;
        ASSERT_TRUE(before.loadFromStream(model().saveToStream(true)));
        EXPECT_EQ(obj.runcmd(r.line), r.answer) << r.line;
        EXPECT_TRUE(r.changed(model().axes())) << r.line;
        EXPECT_FALSE(r.changed(before.axes())) << r.line;
    }
    // The line alone: labels and ticks stay.
    EXPECT_TRUE(model().axes().bottom().labels().visible());
    EXPECT_TRUE(model().axes().bottom().ticksPen().visible());
    EXPECT_EQ(obj.runcmd("defshowaxis bottom 1"), 0);
    EXPECT_TRUE(model().axes().bottom().axisPen().visible());
    // Taken after the last accepted line, so the comparison below covers the refused lines alone.
    // They try an unknown word, an empty one and a known word with a letter too many.
    tchart::Chart before;
    ASSERT_TRUE(before.loadFromStream(model().saveToStream(true)));
    for (const char* l : {"defshowaxis Middle 1", "defshowlabel '' 1", "defshowlabel Leftx 0"}) {
        EXPECT_EQ(obj.runcmd(l), -1) << l;
        EXPECT_TRUE(model() == before) << l;
    }
}

TEST_F(ChartCustom, AxisOptionLists) {
    // Values may stand in braces or parentheses. A bare number may be followed by more options,
    // but a bare axis word has to end the list. Where "-endpos" is given twice, as 60 and then 90,
    // the later value holds. The rows answered with -1 expect the values set before the line, so a
    // refused list changes none of the four.
    struct row {
        const char* guide;
        int answer;
        bool labels;
        double pos, start, end;  // of the left axis afterwards
    } rows[] = {
        {"-axis{Left} -showlabel{2} -pos{50}", 0, true, 50, 0, 100},
        {"-showlabel 0 -axis Left", 0, false, 0, 0, 100},  // the word last: the rest of the list
        {"-pos 30 -axis {left} -showlabel{1} -stpos{10} -endpos 60 -endpos 90", 0, true, 30, 10, 90},
        {"-axis Left -pos 50", -1, true, 0, 0, 100},  // no second "L": the word is the rest
        {"-pos 50 -stpos 5", -1, true, 0, 0, 100},    // no axis
        {"", -1, true, 0, 0, 100},
        {"-axis{Middle} -pos 50", -1, true, 0, 0, 100},
        {"x-axis(LEFT)x-pos(25)", 0, true, 25, 0, 100},  // names inside longer words
    };
    for (const row& r : rows) {
        // Puts back the four settings the rows check, since the chart is not cleared between rows.
        tchart::Axis& left = model().axes().left();
        left.labels().setVisible(true);
        left.setPositionPercent(0);
        left.setStartPosition(0);
        left.setEndPosition(100);
        // The quotes make the whole list, blanks included, one argument of the command.
        EXPECT_EQ(obj.runcmd(("setaxisprop '" + std::string(r.guide) + "'").c_str()), r.answer) << r.guide;
        const tchart::Axis& a = model().axes().left();
        EXPECT_EQ(a.labels().visible(), r.labels) << r.guide;
        EXPECT_EQ(a.positionPercent(), r.pos) << r.guide;
        EXPECT_EQ(a.startPosition(), r.start) << r.guide;
        EXPECT_EQ(a.endPosition(), r.end) << r.guide;
    }
    // The same option on another axis: "-axis" decides which one changes, and the left axis keeps
    // its 100.
    ASSERT_EQ(obj.runcmd("setaxisprop '-axis{bottom} -endpos{70}'"), 0);
    EXPECT_EQ(model().axes().bottom().endPosition(), 70);
    EXPECT_EQ(model().axes().left().endPosition(), 100);
}

TEST_F(ChartCustom, SeriesOptionLists) {
    struct row {
        const char* guide;
        int answer;
        int width;  // of the bar series 1 afterwards
    } rows[] = {
        {"-serno{1} -serwidth{40}", 0, 40},
        {"-serno 1 -serwidth 55", 0, 55},
        {"-serwidth{40}", -1, 70},           // no series number
        {"-serno{0} -serwidth{40}", 0, 70},  // a line series: nothing set
        {"-serno{1}", 0, 70},
        {"-serno{2} -serwidth{40}", -1, 70},
        {"-serno{-1} -serwidth{40}", -1, 70},
        {"", -1, 70},
    };
    for (const row& r : rows) {
        // Builds the chart anew for each row, which brings the bar width back to 70; a width of 40
        // from the first row would otherwise show in the refused ones.
        ASSERT_EQ(run({"clear", "add_series Line def def", "add_series Bar def def"}), 0);
        EXPECT_EQ(obj.runcmd(("setserprop '" + std::string(r.guide) + "'").c_str()), r.answer) << r.guide;
        EXPECT_EQ(model().series(1).asBar().widthPercent(), r.width) << r.guide;
        // The line series has a bar width to read as well, and it has to stay at 70 even when the
        // list names series 0.
        EXPECT_EQ(model().series(0).asBar().widthPercent(), 70) << r.guide;
    }
}

// Axes made without a record could never be named: refused before any is made.
TEST_F(ChartCustom, NamesThatCouldNotBeFoundAgain) {
    // Each line makes one vertical axis and one record, so both counts reach the limit together.
    for (int i = 0; i < cchart::kRecords; ++i)
        ASSERT_EQ(obj.runcmd(("createcustaxis n" + std::to_string(i) + " 0 0 0 0 0 50").c_str()), 0);
    EXPECT_EQ(obj.runcmd("createcustaxis n20 0 0 0 0 0 50"), -1);
    // The refused line left no axis behind: the room for a record is checked before the axis is
    // made.
    EXPECT_EQ(model().axes().customCount(), cchart::kRecords);
    EXPECT_EQ(obj.recordcount(), cchart::kRecords);

    ASSERT_EQ(obj.runcmd("clear"), 0);
    // The bar separates the fields of a record, so a name that holds one could not be told from
    // the numbers after it.
    EXPECT_EQ(obj.runcmd("createcustaxis a|b 0 0 0 0 0 50"), -1);
    // 199 characters with "|-1|0" pass a slot; 194 fit exactly.
    const std::string fits(194, 'n');
    // The suffix "|-1|0" takes 5 characters: 194 and 5 make 199, which fits, while 195 and 5 make
    // 200, which does not. The name of 199 would fit by itself and fails through the suffix.
    for (const std::string& longer : {std::string(195, 'n'), std::string(199, 'n')})
        EXPECT_EQ(obj.runcmd(("createcustaxis " + longer + " 0 0 0 0 0 50").c_str()), -1) << longer.size();
    EXPECT_EQ(model().axes().customCount(), 0);
    EXPECT_EQ(obj.recordcount(), -1);
    EXPECT_EQ(obj.runcmd(("createcustaxis " + fits + " 0 0 0 0 0 50").c_str()), 0);
    // Finding the axis by the full name shows that the longest accepted name was stored uncut.
    EXPECT_EQ(obj.runcmd(("yaxissize " + fits + " 3").c_str()), 0);
    EXPECT_EQ(model().axes().custom(0).axisPen().width(), 3);
}

}  // namespace
