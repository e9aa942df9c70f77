// The items of the "Chart" panel's menus on the chart sheet in front: each
// family pressed through the frame as the ribbon presses it, the chart's
// state read afterwards, with the items' enabled and checked states.
#include <string>
#include <vector>

#include "cmdtest.h"
#include "chart/model/tckinds.h"
#include "client/client_ids.h"

namespace cmdtest {
namespace {

using ChartMenus = CmdTest;
using tchart::AxisId;

// Every series of the chart of class kind.
bool allkind(const tchart::Chart& c, int kind) {
    for (int i = 0; i < c.seriesCount(); ++i)
        if (c.series(i).kind() != kind) return false;
    return c.seriesCount() > 0;
}

TEST_F(ChartMenus, ChangeTypeKeepsTheViewAndStandardPlotDrawsFlat) {
    struct row {
        UINT id;
        const char* name;
        int kind;
        bool flat;  // Standard Plot: the 3D view goes
    };
    const row rows[] = {
        {32855, "Bar", tchart::kBar, false},     {32847, "Line", tchart::kLine, false},
        {32848, "Area", tchart::kArea, false},   {32849, "Pie", tchart::kPie, false},
        {32850, "Point", tchart::kPoint, false}, {32860, "Line Plot", tchart::kLine, true},
        {32961, "Bar Plot", tchart::kBar, true}, {32962, "Area Plot", tchart::kArea, true},
        {32963, "Pie Plot", tchart::kPie, true}, {32968, "Volume", tchart::kVolume, false},
    };
    chartsheet* c = addchart({tchart::kBar, tchart::kPoint});
    ASSERT_NE(c, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        c->chart().aspect().setView3D(true);
        EXPECT_TRUE(update(r.id).m_enabled);
        EXPECT_EQ(update(r.id).m_check, 0);
        command(r.id);
        EXPECT_TRUE(allkind(c->chart(), r.kind));
        EXPECT_EQ(c->chart().series(0).count(), 3);  // the points stay
        EXPECT_EQ(c->chart().aspect().view3D(), !r.flat);
        EXPECT_EQ(update(r.id).m_check, 1);
        // A choice: the other class shows unchecked.
        EXPECT_EQ(update(r.kind == tchart::kLine ? 32848 : 32847).m_check, 0);
    }
    // A Standard Plot shows checked only while the chart is flat.
    command(32961);
    EXPECT_EQ(update(32961).m_check, 1);
    command(ID_CHART_3D);
    EXPECT_EQ(update(32961).m_check, 0);
    EXPECT_EQ(update(32847).m_check, 0);

    // Without a series these items would change nothing: disabled, and a
    // press does nothing.
    chartsheet* empty = addchart({});
    ASSERT_NE(empty, nullptr);
    for (const row& r : rows) EXPECT_FALSE(update(r.id).m_enabled) << r.name;
    command(32847);
    EXPECT_EQ(empty->chart().seriesCount(), 0);
}

TEST_F(ChartMenus, ExtendedPlotsOnlyWhereTheSeriesCarryTheirValues) {
    chartsheet* lines = addchart({tchart::kLine});
    ASSERT_NE(lines, nullptr);
    // Plain closes: no candles, no high-low bars, never point and figure.
    for (UINT id : {32964u, 32967u, 32969u}) {
        EXPECT_FALSE(update(id).m_enabled) << id;
        command(id);
        EXPECT_TRUE(allkind(lines->chart(), tchart::kLine)) << id;
    }
    EXPECT_TRUE(update(32968).m_enabled);

    // A series loaded with opens, highs and lows takes either.
    chartsheet* prices = addchart({});
    ASSERT_NE(prices, nullptr);
    tchart::Chart& c = prices->chart();
    const int s = c.addSeries(tchart::kLine);
    c.series(s).asCandle().add(45000, 10, 12, 9, 11);
    c.series(s).asCandle().add(45001, 11, 13, 10, 12);
    EXPECT_TRUE(update(32964).m_enabled);
    EXPECT_TRUE(update(32967).m_enabled);
    EXPECT_FALSE(update(32969).m_enabled);
    command(32964);
    EXPECT_TRUE(allkind(c, tchart::kCandle));
    EXPECT_EQ(update(32964).m_check, 1);
    command(32967);
    EXPECT_TRUE(allkind(c, tchart::kHighLow));
    EXPECT_EQ(update(32967).m_check, 1);
    EXPECT_EQ(update(32964).m_check, 0);
    // A second series of plain values turns both off again.
    prices->addseries(tchart::kLine);
    EXPECT_FALSE(update(32964).m_enabled);
    EXPECT_FALSE(update(32967).m_enabled);
}

TEST_F(ChartMenus, LegendShowsAndStandsOnItsSide) {
    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    const tchart::Legend& l = c->chart().legend();
    ASSERT_TRUE(l.visible());
    EXPECT_EQ(update(32851).m_check, 1);
    EXPECT_EQ(update(32856).m_check, 1);  // right, where it starts
    command(32851);
    EXPECT_FALSE(l.visible());
    EXPECT_EQ(update(32851).m_check, 0);
    EXPECT_EQ(update(32856).m_check, 0);  // hidden: no side checked
    command(32851);
    EXPECT_TRUE(l.visible());
    const struct {
        UINT id;
        int alignment;
    } sides[] = {{32852, 2}, {32853, 3}, {32854, 0}, {32856, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.id);
        command(32851);  // hidden first: a side shows it again
        command(side.id);
        EXPECT_TRUE(l.visible());
        EXPECT_EQ(l.alignment(), side.alignment);
        for (const auto& other : sides) EXPECT_EQ(update(other.id).m_check, other.id == side.id ? 1 : 0);
    }
}

TEST_F(ChartMenus, GridLinesToggleEachWayAndGoTogether) {
    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    const tchart::Pen& h = c->chart().axes().left().gridPen();
    const tchart::Pen& v = c->chart().axes().bottom().gridPen();
    ASSERT_TRUE(h.visible() && v.visible());
    EXPECT_EQ(update(32859).m_check, 0);
    command(32857);
    EXPECT_FALSE(h.visible());
    EXPECT_TRUE(v.visible());
    EXPECT_EQ(update(32857).m_check, 0);
    EXPECT_EQ(update(32858).m_check, 1);
    command(32858);
    EXPECT_FALSE(v.visible());
    EXPECT_EQ(update(32859).m_check, 1);
    command(32857);
    command(32858);
    EXPECT_TRUE(h.visible() && v.visible());
    command(32859);
    EXPECT_FALSE(h.visible() || v.visible());
    EXPECT_EQ(update(32859).m_check, 1);
    EXPECT_EQ(update(32857).m_check, 0);
}

TEST_F(ChartMenus, MarksShowOnEverySeriesInTheStyleChosen) {
    chartsheet* c = addchart({tchart::kLine, tchart::kBar});
    ASSERT_NE(c, nullptr);
    tchart::Chart& ch = c->chart();
    const auto shown = [&ch](int style) {
        for (int i = 0; i < ch.seriesCount(); ++i)
            if (!ch.series(i).marks().visible() || (style >= 0 && ch.series(i).marks().style() != style))
                return false;
        return true;
    };
    EXPECT_EQ(update(32970).m_check, 0);
    command(32970);
    EXPECT_TRUE(shown(-1));
    EXPECT_EQ(update(32970).m_check, 1);
    command(32970);
    EXPECT_FALSE(ch.series(0).marks().visible() || ch.series(1).marks().visible());
    // One series showing them: Show Marks shows them on all.
    ch.series(1).marks().setVisible(true);
    command(32970);
    EXPECT_TRUE(shown(-1));
    command(32970);
    const struct {
        UINT id;
        int style;  // value, label, per cent
    } styles[] = {{32972, 0}, {32973, 2}, {32974, 1}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.id);
        command(s.id);
        EXPECT_TRUE(shown(s.style));
        for (const auto& other : styles) EXPECT_EQ(update(other.id).m_check, other.id == s.id ? 1 : 0);
        EXPECT_EQ(update(32970).m_check, 1);
    }
    EXPECT_EQ(ch.series(0).marks().text(0), "25 %");  // 3 of 3 + 5 + 4
}

TEST_F(ChartMenus, AxisLabelsToggleEachAxis) {
    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    const struct {
        UINT id;
        AxisId axis;
    } rows[] = {{32975, AxisId::left}, {32976, AxisId::bottom}, {32977, AxisId::right}, {32978, AxisId::top}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const tchart::AxisLabels& l = c->chart().axes().axis(r.axis).labels();
        ASSERT_TRUE(l.visible());
        EXPECT_EQ(update(r.id).m_check, 1);
        command(r.id);
        EXPECT_FALSE(l.visible());
        EXPECT_EQ(update(r.id).m_check, 0);
        // The other axes keep theirs.
        for (const auto& o : rows) {
            if (o.id == r.id) continue;
            EXPECT_TRUE(c->chart().axes().axis(o.axis).labels().visible()) << o.id;
        }
        command(r.id);
        EXPECT_TRUE(l.visible());
    }
}

TEST_F(ChartMenus, BackgroundColourGradientAndNone) {
    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    const tchart::Panel& p = c->chart().panel();
    EXPECT_EQ(update(32990).m_check, 1);
    EXPECT_EQ(update(32979).m_check, 0);
    mx::modal_reply teal = mxtest::answer(IDOK);
    teal.colour = RGB(0, 128, 128);
    {
        mxtest::responder r({{mx::modal_kind::color_dialog, "", "", teal},
                             {mx::modal_kind::color_dialog, "", "", mxtest::answer(IDCANCEL)}});
        command(32979);
        EXPECT_EQ(p.color(), RGB(0, 128, 128));
        command(32979);  // Cancel: the colour stays
    }
    EXPECT_EQ(p.color(), RGB(0, 128, 128));
    EXPECT_EQ(update(32979).m_check, 1);
    EXPECT_EQ(update(32990).m_check, 0);
    command(32980);
    EXPECT_TRUE(p.gradient().visible());
    EXPECT_EQ(update(32980).m_check, 1);
    EXPECT_EQ(update(32979).m_check, 0);
    command(32980);
    EXPECT_FALSE(p.gradient().visible());
    command(32980);
    command(32990);
    EXPECT_FALSE(p.gradient().visible());
    EXPECT_EQ(p.color(), tchart::kDefaultColour);
    EXPECT_EQ(update(32990).m_check, 1);
    EXPECT_EQ(update(32980).m_check, 0);
}

// Every item: disabled without a chart sheet in front, and a press then
// reaches no chart.
TEST_F(ChartMenus, NothingWithoutAChartSheetInFront) {
    const UINT ids[] = {32847, 32848, 32849, 32850, 32851, 32852, 32853, 32854, 32856, 32857, 32858,
                        32859, 32860, 32961, 32962, 32963, 32964, 32967, 32968, 32969, 32970, 32972,
                        32973, 32974, 32975, 32976, 32977, 32978, 32979, 32980, 32990};
    for (UINT id : ids) EXPECT_FALSE(update(id).m_enabled) << id;
    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    // Plain values: all but Candle, High-Low and Point and Figure.
    for (UINT id : ids)
        EXPECT_EQ(update(id).m_enabled, id == 32964 || id == 32967 || id == 32969 ? FALSE : TRUE) << id;
    ASSERT_NE(addgrid("MS1"), nullptr);
    for (UINT id : ids) {
        EXPECT_FALSE(update(id).m_enabled) << id;
        command(id);  // no colour dialog: the strict responder would fail it
    }
    const tchart::Chart& ch = c->chart();
    EXPECT_TRUE(allkind(ch, tchart::kBar));
    EXPECT_TRUE(ch.legend().visible());
    EXPECT_TRUE(ch.axes().left().gridPen().visible());
    EXPECT_FALSE(ch.series(0).marks().visible());
    EXPECT_TRUE(ch.axes().top().labels().visible());
    EXPECT_FALSE(ch.panel().gradient().visible());
}

}  // namespace
}  // namespace cmdtest
