// coutview: the items of the "Chart" panel's menus (Change Type, Legend,
// Grid Line, Standard Plot, Extended Plot, Marks, Axis Labels, BackGround)
// on the chart of the sheet in front. One table names each item's command,
// what it does to the chart, when it is enabled and when it shows checked.
#include <cstdio>

#include "chart/model/tckinds.h"
#include "chart/view/tchtchart.h"
#include "client/client_ids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/wnd/commdlg.h"
#include "output/outv.h"
#include "output/outview.h"
#include "textutil/dlog.h"

namespace {

using tchart::Chart;
using tchart::Series;

// ---- the series' class: Change Type and Standard Plot ----

bool hasseries(const Chart& c) { return c.seriesCount() > 0; }

// Every series (at least one) of class kind.
bool allof(const Chart& c, int kind) {
    const int n = c.seriesCount();
    for (int i = 0; i < n; ++i)
        if (c.series(i).kind() != kind) return false;
    return n > 0;
}

void settype(Chart& c, int kind) {
    for (int i = 0; i < c.seriesCount(); ++i) c.changeSeriesType(i, kind);
}

// Change Type: the class of every series, the view (2D or 3D) kept.
template <int kind>
void changetype(Chart& c) {
    settype(c, kind);
}
template <int kind>
bool istype(const Chart& c) {
    return allof(c, kind);
}

// Standard Plot: the class of every series, drawn flat.
template <int kind>
void standardplot(Chart& c) {
    settype(c, kind);
    c.aspect().setView3D(false);
}
template <int kind>
bool isstandard(const Chart& c) {
    return allof(c, kind) && !c.aspect().view3D();
}

// ---- Extended Plot ----

// A series loaded with its highs and lows (and opens) point by point, as
// candles and high-low bars are; it keeps them through a change of class.
bool carries(const Series& s, bool opens) {
    const int n = s.count();
    return n > 0 && s.highValues().count() == n && s.lowValues().count() == n &&
           (!opens || s.openValues().count() == n);
}
// Candles need the open, high and low of every point of every series,
// high-low bars the high and low.
template <bool opens>
bool everycarries(const Chart& c) {
    const int n = c.seriesCount();
    for (int i = 0; i < n; ++i)
        if (!carries(c.series(i), opens)) return false;
    return n > 0;
}
// The chart control draws no point-and-figure columns.
bool noplot(const Chart&) { return false; }
void nothing(Chart&) {}

// ---- Legend ----

void togglelegend(Chart& c) { c.legend().setVisible(!c.legend().visible()); }
bool legendshown(const Chart& c) { return c.legend().visible(); }
// Alignment 0 left, 1 right, 2 top, 3 bottom: shown there.
template <int at>
void legendat(Chart& c) {
    c.legend().setVisible(true);
    c.legend().setAlignment(at);
}
template <int at>
bool islegendat(const Chart& c) {
    return c.legend().visible() && c.legend().alignment() == at;
}

// ---- Grid Line: the left axis draws the horizontal lines, the bottom axis
// the vertical ones ----

template <tchart::AxisId id>
void togglegrid(Chart& c) {
    tchart::Pen& p = c.axes().axis(id).gridPen();
    p.setVisible(!p.visible());
}
template <tchart::AxisId id>
bool gridshown(const Chart& c) {
    return c.axes().axis(id).gridPen().visible();
}
void nogrid(Chart& c) {
    c.axes().left().gridPen().setVisible(false);
    c.axes().bottom().gridPen().setVisible(false);
}
bool isnogrid(const Chart& c) {
    return !c.axes().left().gridPen().visible() && !c.axes().bottom().gridPen().visible();
}

// ---- Marks of every series ----

bool allmarks(const Chart& c) {
    const int n = c.seriesCount();
    for (int i = 0; i < n; ++i)
        if (!c.series(i).marks().visible()) return false;
    return n > 0;
}
// Shows them on every series unless every series shows them.
void togglemarks(Chart& c) {
    const bool on = !allmarks(c);
    for (int i = 0; i < c.seriesCount(); ++i) c.series(i).marks().setVisible(on);
}
// Style 0 value, 1 per cent of the total, 2 the point's label (its value
// when it has none): shown in that style.
template <int style>
void marksas(Chart& c) {
    for (int i = 0; i < c.seriesCount(); ++i) {
        c.series(i).marks().setStyle(style);
        c.series(i).marks().setVisible(true);
    }
}
template <int style>
bool ismarksas(const Chart& c) {
    if (!allmarks(c)) return false;
    for (int i = 0; i < c.seriesCount(); ++i)
        if (c.series(i).marks().style() != style) return false;
    return true;
}

// ---- Axis Labels ----

template <tchart::AxisId id>
void togglelabels(Chart& c) {
    tchart::AxisLabels& l = c.axes().axis(id).labels();
    l.setVisible(!l.visible());
}
template <tchart::AxisId id>
bool labelsshown(const Chart& c) {
    return c.axes().axis(id).labels().visible();
}

// ---- BackGround: the panel's colour, gradient and picture ----

bool plain(const Chart& c) { return !c.panel().gradient().visible() && c.panel().backImage().empty(); }
bool iscoloured(const Chart& c) { return plain(c) && c.panel().color() != tchart::kDefaultColour; }
void togglegradient(Chart& c) {
    tchart::Gradient& g = c.panel().gradient();
    g.setVisible(!g.visible());
}
bool gradientshown(const Chart& c) { return c.panel().gradient().visible(); }
void nobackground(Chart& c) {
    c.panel().gradient().setVisible(false);
    c.panel().clearBackImage();
    c.panel().setColor(tchart::kDefaultColour);
}
bool isnobackground(const Chart& c) { return plain(c) && c.panel().color() == tchart::kDefaultColour; }
bool always(const Chart&) { return true; }

using actfn = void (*)(Chart&);
using askfn = bool (*)(const Chart&);

struct menuitem {
    UINT id;
    actfn run;      // null: the colour dialog's choice (Colour)
    askfn enabled;  // with a chart sheet in front
    askfn checked;  // null: never checked
};

using tchart::AxisId;
const menuitem kitems[] = {
    // Change Type
    {ID_CHTYPE_BAR, &changetype<tchart::kBar>, &hasseries, &istype<tchart::kBar>},
    {ID_CHTYPE_LINE, &changetype<tchart::kLine>, &hasseries, &istype<tchart::kLine>},
    {ID_CHTYPE_AREA, &changetype<tchart::kArea>, &hasseries, &istype<tchart::kArea>},
    {ID_CHTYPE_PIE, &changetype<tchart::kPie>, &hasseries, &istype<tchart::kPie>},
    {ID_CHTYPE_POINT, &changetype<tchart::kPoint>, &hasseries, &istype<tchart::kPoint>},
    // Legend.
    {ID_CHLEGEND_SHOW, &togglelegend, &always, &legendshown},
    {ID_CHLEGEND_TOP, &legendat<2>, &always, &islegendat<2>},
    {ID_CHLEGEND_BOTTOM, &legendat<3>, &always, &islegendat<3>},
    {ID_CHLEGEND_LEFT, &legendat<0>, &always, &islegendat<0>},
    {ID_CHLEGEND_RIGHT, &legendat<1>, &always, &islegendat<1>},
    // Grid Line.
    {ID_CHGRID_HORZ, &togglegrid<AxisId::left>, &always, &gridshown<AxisId::left>},
    {ID_CHGRID_VERT, &togglegrid<AxisId::bottom>, &always, &gridshown<AxisId::bottom>},
    {ID_CHGRID_NONE, &nogrid, &always, &isnogrid},
    // Standard Plot.
    {ID_CHPLOT_LINE, &standardplot<tchart::kLine>, &hasseries, &isstandard<tchart::kLine>},
    {ID_CHPLOT_BAR, &standardplot<tchart::kBar>, &hasseries, &isstandard<tchart::kBar>},
    {ID_CHPLOT_AREA, &standardplot<tchart::kArea>, &hasseries, &isstandard<tchart::kArea>},
    {ID_CHPLOT_PIE, &standardplot<tchart::kPie>, &hasseries, &isstandard<tchart::kPie>},
    // Extended Plot.
    {ID_CHPLOT_CANDLE, &changetype<tchart::kCandle>, &everycarries<true>, &istype<tchart::kCandle>},
    {ID_CHPLOT_HILO, &changetype<tchart::kHighLow>, &everycarries<false>, &istype<tchart::kHighLow>},
    {ID_CHPLOT_VOLUME, &changetype<tchart::kVolume>, &hasseries, &istype<tchart::kVolume>},
    {ID_CHPLOT_PNF, &nothing, &noplot, nullptr},
    // Marks.
    {ID_CHMARKS_SHOW, &togglemarks, &hasseries, &allmarks},
    {ID_CHMARKS_VALUES, &marksas<0>, &hasseries, &ismarksas<0>},
    {ID_CHMARKS_LABELS, &marksas<2>, &hasseries, &ismarksas<2>},
    {ID_CHMARKS_PERCENT, &marksas<1>, &hasseries, &ismarksas<1>},
    // Axis Labels.
    {ID_CHAXIS_LEFT, &togglelabels<AxisId::left>, &always, &labelsshown<AxisId::left>},
    {ID_CHAXIS_BOTTOM, &togglelabels<AxisId::bottom>, &always, &labelsshown<AxisId::bottom>},
    {ID_CHAXIS_RIGHT, &togglelabels<AxisId::right>, &always, &labelsshown<AxisId::right>},
    {ID_CHAXIS_TOP, &togglelabels<AxisId::top>, &always, &labelsshown<AxisId::top>},
    // BackGround.
    {ID_CHBG_COLOUR, nullptr, &always, &iscoloured},
    {ID_CHBG_GRADIENT, &togglegradient, &always, &gradientshown},
    {ID_CHBG_NONE, &nobackground, &always, &isnobackground},
};

const menuitem* finditem(UINT id) {
    for (const menuitem& m : kitems)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace

CTCHTChart* coutview::frontchart() const {
    coutv* sheet = getchartsheet();
    CWnd* w = nullptr;
    if (!sheet || sheet->getcwnd(&w) != 0) return nullptr;
    return dynamic_cast<CTCHTChart*>(w);
}

int coutview::ischartmenu(UINT id) { return finditem(id) != nullptr; }

int coutview::updatechartmenu(UINT id, CCmdUI* ui) const {
    const menuitem* m = finditem(id);
    if (!m || !ui) return -1;
    CTCHTChart* w = frontchart();
    int on = 0, check = 0;
    try {
        if (w) {
            on = m->enabled(w->chart()) ? 1 : 0;
            check = on && m->checked && m->checked(w->chart()) ? 1 : 0;
        }
    } catch (const std::exception& e) {
        dlog("coutview chart menu %u: %s", id, e.what());
        on = check = 0;
    }
    ui->Enable(on ? TRUE : FALSE);
    ui->SetCheck(check);
    return 0;
}

int coutview::runchartmenu(UINT id) {
    const menuitem* m = finditem(id);
    CTCHTChart* w = frontchart();
    if (!m || !w) return -1;
    try {
        Chart& c = w->chart();
        if (!m->enabled(c)) return -1;
        if (m->run) {
            m->run(c);
        } else {
            // Colour: the panel in the colour chosen, without gradient or picture.
            const COLORREF now = c.panel().color();
            CColorDialog dlg(now == tchart::kDefaultColour ? tchart::kPanelColour : now, 0, this);
            if (dlg.DoModal() != IDOK) return 0;
            c.panel().gradient().setVisible(false);
            c.panel().clearBackImage();
            c.panel().setColor(dlg.GetColor());
        }
        c.repaint();
    } catch (const std::exception& e) {
        dlog("coutview chart menu %u: %s", id, e.what());
        return -1;
    }
    return 0;
}
