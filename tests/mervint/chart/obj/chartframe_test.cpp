// Panel, margin, title and footer lines on a real chart window: which
// block a line reaches, that each margin is its own setting, that the "c"
// forms change nothing, and the title as the user sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "charthost.h"
#include "platform/chart/chartprobe.h"

namespace {

using charttest::ChartHost;
using tchart::Chart;

struct ChartFrame : ChartHost {
    // The lines of a block joined with "|".
    static std::string lines(const tchart::Title& t) {
        std::string s;
        for (int i = 0; i < t.text().count(); ++i) s += (i ? "|" : "") + t.text().item(i);
        return s;
    }
};

// Each line against the model state it must leave; every row starts from
// a chart whose subtitle has three lines and whose footer is hidden.
TEST_F(ChartFrame, LinesAndTheStateTheyLeave) {
    struct row {
        const char* line;
        std::function<bool(Chart&)> holds;
    } rows[] = {
        {"atitle 'Net sales'", [](Chart& c) { return lines(c.header()) == "Net sales"; }},
        {"atitle", [](Chart& c) { return c.header().text().count() == 1 && lines(c.header()).empty(); }},
        {"btitle '(2009)'",
         [](Chart& c) {
             return lines(c.subTitle()) == "(2009)|two|three" && c.header().text().count() == 0;
         }},
        {"afooter 'Source: MX'",
         [](Chart& c) { return lines(c.footer()) == "Source: MX" && !c.footer().visible(); }},
        {"bfooter small", [](Chart& c) { return lines(c.subFooter()) == "small"; }},
        {"atitlecolor 255",
         [](Chart& c) { return c.header().color() == 255u && c.header().font().color() == RGB(1, 2, 3); }},
        {"bfootercolor 65280", [](Chart& c) { return c.subFooter().color() == 65280u; }},
        {"btitlefont '14ibCourier New'",
         [](Chart& c) {
             const tchart::Font& f = c.subTitle().font();
             return f.italic() && f.bold() && f.name() == "Courier New" && f.size() == 14;
         }},
        {"afooterfont '09--Times'",
         [](Chart& c) {
             const tchart::Font& f = c.footer().font();
             return !f.italic() && !f.bold() && f.name() == "Times" && f.size() == 9;
         }},
        {"afooterhalign 0", [](Chart& c) { return c.footer().alignment() == 0; }},
        {"bfooterhalign 1", [](Chart& c) { return c.subFooter().alignment() == 1; }},
        {"ltrbmargin 1 2 3 4",
         [](Chart& c) {
             const tchart::Panel& p = c.panel();
             return p.marginLeft() == 1 && p.marginTop() == 2 && p.marginRight() == 3 &&
                    p.marginBottom() == 4;
         }},
        {"ltmargin 15, 5",
         [](Chart& c) {
             const tchart::Panel& p = c.panel();
             return p.marginLeft() == 15 && p.marginTop() == 5 && p.marginRight() == 7 &&
                    p.marginBottom() == 8;
         }},
        {"rbmargin 5, 25",
         [](Chart& c) {
             const tchart::Panel& p = c.panel();
             return p.marginLeft() == 6 && p.marginTop() == 9 && p.marginRight() == 5 &&
                    p.marginBottom() == 25;
         }},
        {"ltwhmargin 10 11 500 300",
         [](Chart& c) {
             int w = 0, h = 0;
             c.canvasSize(&w, &h);
             return c.panel().marginLeft() == 10 && c.panel().marginTop() == 11 &&
                    c.panel().marginRight() == 7 && w == 500 && h == 300;
         }},
        {"chart3Dview 2", [](Chart& c) { return c.aspect().view3D(); }},
        {"chart3Dview 0", [](Chart& c) { return !c.aspect().view3D(); }},
    };
    for (const row& r : rows) {
        ASSERT_EQ(run({"clear", "size 600 400"}), 0);
        Chart& c = model();
        c.header().text().clear();
        c.subTitle().text().clear();
        for (const char* l : {"one", "two", "three"}) c.subTitle().text().add(l);
        c.footer().setVisible(false);
        c.header().font().setColor(RGB(1, 2, 3));
        c.panel().setMargins(6, 9, 7, 8);
        c.aspect().setView3D(r.line == std::string("chart3Dview 0"));
        EXPECT_EQ(obj.runcmd(r.line), 0) << r.line;
        EXPECT_TRUE(r.holds(c)) << r.line;
        EXPECT_FALSE(c.footer().visible()) << r.line << ": no line shows a hidden block";
    }
}

// "whmargin" and "size" are one setting.
TEST_F(ChartFrame, WhMarginIsSize) {
    ASSERT_EQ(obj.runcmd("whmargin 420 260"), 0);
    int w1 = 0, h1 = 0;
    model().canvasSize(&w1, &h1);
    ASSERT_EQ(obj.runcmd("size 300 200"), 0);
    ASSERT_EQ(obj.runcmd("whmargin 420 260"), 0);
    int w2 = 0, h2 = 0;
    model().canvasSize(&w2, &h2);
    EXPECT_EQ(w1, 420);
    EXPECT_EQ(h1, 260);
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(h2, h1);
}

// The "c" letter names no block: whatever the argument, the model's value
// stays byte for byte.
TEST_F(ChartFrame, CFormsChangeNothing) {
    model().header().text().add("kept");
    model().footer().text().add("kept too");
    const tchart::ChartValue before = model().saveToStream(true);
    for (const char* l : {"ctitle 'New'", "ctitlecolor 255", "ctitlefont '20ibCourier'", "ctitlehalign 1",
                          "ctitlevalign 2", "cfooter x", "cfooterfont 10", "cfootercolor 65280",
                          "cfooterhalign 0", "cfootervalign -7", "ctitle", "cfooterhalign"})
        EXPECT_EQ(obj.runcmd(l), 0) << l;
    EXPECT_EQ(model().saveToStream(true).bytes, before.bytes);
}

// An alignment the model has no place for is an error of the model: the
// line answers -1, the footer keeps its alignment.
TEST_F(ChartFrame, AlignmentOutsideTheModel) {
    model().footer().setAlignment(1);
    EXPECT_EQ(obj.runcmd("afooterhalign 7"), -1);
    EXPECT_EQ(model().footer().alignment(), 1);
}

// The title's text shows as ink in the band above the plot.
TEST_F(ChartFrame, TitleDrawnAboveThePlot) {
    ASSERT_EQ(run({"add_series Bar def def", "yadd 0 * 5", "yadd 0 * 7", "showlegend 0"}), 0);
    model().header().text().clear();
    auto ink = [](const mxtest::image& img, const tchart::Rect& r) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(img.height, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(img.width, r.right); ++x) {
                const COLORREF c = img.at(x, y);
                n += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
            }
        return n;
    };
    ASSERT_TRUE(model().layout().header.empty());
    ASSERT_EQ(obj.runcmd("atitle 'Net sales'"), 0);
    const mxtest::image after = mxtest::grab(window.m_hWnd);
    const tchart::Layout& L = model().layout();
    ASSERT_EQ(L.header.size(), 1u);
    const tchart::Rect band = L.header.front().rect;
    // Above the plot only the title draws in the band.
    EXPECT_LE(band.bottom, L.plot.top);
    EXPECT_GT(ink(after, band), 30) << "the title's text above the plot";
}

}  // namespace
