// Axis title and label lines on a real chart window: which titles a text
// shows, fonts from descriptions, the format a label style takes, and the
// titles as the user sees them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charthost.h"
#include "platform/chart/chartprobe.h"

namespace {

using charttest::ChartHost;
using tchart::Axis;

struct ChartLabels : ChartHost {
    void SetUp() override {
        ChartHost::SetUp();
        ASSERT_EQ(run({"createcustaxis c1 10 0 100 10 0 100", "add_series Line def def", "xyadd 0 * 1 5",
                       "xyadd 0 * 2 9", "showlegend 0"}),
                  0);
    }
    // Ink (text drawn on the light panel, antialiased) in a rectangle of a grab.
    static int dark(const mxtest::image& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (chartprobe::near_colour(img, x, y, RGB(60, 60, 60), 0)) ++n;
        return n;
    }
};

// The horizontal forms show the title they name, the vertical ones leave
// a hidden title hidden.
TEST_F(ChartLabels, TitleTextShowsOnlyHorizontalTitles) {
    struct row {
        const char* line;
        std::function<Axis&(tchart::Chart&)> axis;
        bool shown;
    } rows[] = {
        {"bxtitle Years", [](tchart::Chart& c) -> Axis& { return c.axes().bottom(); }, true},
        {"txtitle Years", [](tchart::Chart& c) -> Axis& { return c.axes().top(); }, true},
        {"xtitle c1 Years", [](tchart::Chart& c) -> Axis& { return c.axes().custom(0); }, true},
        {"lytitle Years", [](tchart::Chart& c) -> Axis& { return c.axes().left(); }, false},
        {"rytitle Years", [](tchart::Chart& c) -> Axis& { return c.axes().right(); }, false},
        {"ytitle c1 Years", [](tchart::Chart& c) -> Axis& { return c.axes().custom(1); }, false},
    };
    for (const row& r : rows) {
        r.axis(model()).title().setVisible(false);
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        EXPECT_EQ(r.axis(model()).title().text(), "Years") << r.line;
        EXPECT_EQ(r.axis(model()).title().visible(), r.shown) << r.line;
    }
    EXPECT_EQ(obj.runcmd("xtitle nosuch Years"), -1);
}

// A description without marks clears both flags and still sets face and size.
TEST_F(ChartLabels, FontsFromDescriptions) {
    struct row {
        const char* line;
        std::function<tchart::Font&(tchart::Chart&)> font;
    } rows[] = {
        {"bxtitlefont '12--Times New Roman'",
         [](tchart::Chart& c) -> tchart::Font& { return c.axes().bottom().title().font(); }},
        {"ytitlefont c1 '12--Times New Roman'",
         [](tchart::Chart& c) -> tchart::Font& { return c.axes().custom(1).title().font(); }},
        {"lylabelfont '12--Times New Roman'",
         [](tchart::Chart& c) -> tchart::Font& { return c.axes().left().labels().font(); }},
        {"xlabelfont c1 '12--Times New Roman'",
         [](tchart::Chart& c) -> tchart::Font& { return c.axes().custom(0).labels().font(); }},
    };
    for (const row& r : rows) {
        tchart::Font& f = r.font(model());
        f.setBold(true);
        f.setItalic(true);
        f.setColor(255);
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        EXPECT_FALSE(f.bold()) << r.line;
        EXPECT_FALSE(f.italic()) << r.line;
        EXPECT_EQ(f.name(), "Times New Roman") << r.line;
        EXPECT_EQ(f.size(), 12) << r.line;
        EXPECT_EQ(f.color(), 255u) << r.line << ": the colour has commands of its own";
    }
    EXPECT_EQ(obj.runcmd("ylabelfont nosuch 10ibArial"), -1);
    EXPECT_EQ(obj.runcmd("txtitlecolor -16"), 0);
    EXPECT_EQ(model().axes().top().title().font().color(), static_cast<COLORREF>(-16));
}

// Only styles 0, 2 and 3 take a format: the date-time one on a date-time
// axis, else the value one; the other format stays.
TEST_F(ChartLabels, FormatsByLabelStyle) {
    struct row {
        std::function<void(tchart::Chart&)> prepare;
        const char* lines;     // run before the format line
        bool datetime, value;  // which format the line sets
    } rows[] = {
        {[](tchart::Chart&) {}, "", false, true},  // style 0 on values
        {[](tchart::Chart&) {}, "bxscaletype 0 date", true, false},
        {[](tchart::Chart&) {}, "bxscaletype 0 value", false, true},
        {[](tchart::Chart&) {}, "bxscaletype 0 date;bxscaletype 0 value", true, false},  // style 2, dates
        {[](tchart::Chart& c) { c.series(0).xValues().setDateTime(true); }, "", true,
         false},  // style 0, dated values
        {[](tchart::Chart&) {}, "bxscaletype 0 text", false, false},
        {[](tchart::Chart& c) { c.axes().bottom().labels().setStyle(1); }, "", false, false},
    };
    for (const row& r : rows) {
        ASSERT_EQ(run({"clear", "add_series Line def def", "xyadd 0 * 1 5"}), 0);
        Axis& b = model().axes().bottom();
        b.setDateTime(false);
        b.labels().setStyle(0);
        b.labels().setValueFormat("v");
        b.labels().setDateTimeFormat("d");
        r.prepare(model());
        std::string lines = r.lines;
        for (std::size_t at = 0; !lines.empty();) {
            const std::size_t end = lines.find(';', at);
            ASSERT_EQ(obj.runcmd(lines.substr(at, end - at).c_str()), 0);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        EXPECT_EQ(obj.runcmd("bxlabelformat 'dd-mmm-yyyy'"), 0) << r.lines;
        EXPECT_EQ(b.labels().dateTimeFormat(), r.datetime ? "dd-mmm-yyyy" : "d") << r.lines;
        EXPECT_EQ(b.labels().valueFormat(), r.value ? "dd-mmm-yyyy" : "v") << r.lines;
    }
    ASSERT_EQ(obj.runcmd("lyscaletype 0 text"), 0);
    model().axes().left().labels().setValueFormat("v");
    EXPECT_EQ(obj.runcmd("lylabelformat '#,##0.00'"), 0);
    EXPECT_EQ(model().axes().left().labels().valueFormat(), "v");
    EXPECT_EQ(obj.runcmd("xlabelformat nosuch '#,##0.00'"), -1);
}

// "bxtitle" writes under the bottom axis; "lytitle" on a hidden title
// changes nothing on the screen, "lytitle" on a shown one does.
TEST_F(ChartLabels, TitlesAsTheUserSeesThem) {
    model().axes().left().title().setVisible(false);
    const int left = model().axes().left().position();
    const int b0 = model().axes().bottom().position();
    const mxtest::image img0 = mxtest::grab(window.m_hWnd);
    ASSERT_EQ(obj.runcmd("bxtitle 'Years'"), 0);
    const int b1 = model().axes().bottom().position();
    const mxtest::image img1 = mxtest::grab(window.m_hWnd);
    EXPECT_GT(dark(img1, left, b1 + 1, img1.width, img1.height),
              dark(img0, left, b0 + 1, img0.width, img0.height) + 20)
        << "the title's text below the axis";

    ASSERT_EQ(obj.runcmd("lytitle 'Net sales'"), 0);
    EXPECT_TRUE(mxtest::grab(window.m_hWnd).pixels == img1.pixels) << "a hidden title stays hidden";
    model().axes().left().title().setVisible(true);
    const int x1 = model().axes().left().position();
    EXPECT_GT(dark(mxtest::grab(window.m_hWnd), 0, 0, x1, b1), dark(img1, 0, 0, left, b1) + 20)
        << "shown, the text stands left of the axis";
}

}  // namespace
