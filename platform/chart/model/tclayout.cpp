// The layout: title lines, legend, plot rectangle, axis scales and ticks,
// bar slots and the pie's place, at a size and scale.
#include "chart/model/tclayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"
#include "chart/model/tcticks.h"

namespace tchart {

namespace {

class Approx : public TextMetrics {
public:
    int width(const std::string& text, int px) const override {
        return static_cast<int>(std::ceil(static_cast<double>(text.size()) * px * 0.55));
    }
    int height(int px) const override { return static_cast<int>(std::ceil(px * 1.2)); }
};
const Approx kApprox;
const TextMetrics* g_metrics = nullptr;

int scaled(double v, double scale) { return static_cast<int>(std::lround(v * scale)); }

bool on_axes(const Series& s) { return s.visible() && s.drawn().drawn != Drawn::pie; }

AxisId follow(AxisId id) {
    return id == AxisId::top ? AxisId::bottom : id == AxisId::right ? AxisId::left : id;
}

// The first visible series whose X values lie along the axis.
const Series* first_x_series(const Chart& c, AxisId id) {
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (on_axes(s) && x_axis_of(s) == id) return &s;
    }
    return nullptr;
}

AxisScale scale_of(const Chart& c, AxisId id) {
    const Axis& a = c.axes().axis(id);
    AxisScale s;
    const AxisId base = follow(id);
    const Axis& from = a.automatic() ? c.axes().axis(base) : a;
    if (from.automatic()) {
        bool any = false;
        auto_range(c, base, &s.min, &s.max, &any);
        if (!any) {
            s.min = 0;
            s.max = 1;
        } else if (!(s.max > s.min)) {
            s.min -= 1;
            s.max += 1;
        }
    } else {
        s.min = from.userMinimum();
        s.max = from.userMaximum();
        if (!(s.max > s.min)) s.max = s.min + 1;
    }
    s.datetime = a.dateTime() || c.axes().axis(base).dateTime();
    for (int i = 0; i < c.seriesCount() && !s.datetime; ++i) {
        const Series& sr = c.series(i);
        if (!on_axes(sr)) continue;
        if (x_axis_of(sr) == base) s.datetime = sr.xValues().dateTime();
        else if (y_axis_of(sr) == base) s.datetime = sr.yValues().dateTime();
        break;
    }
    return s;
}

void make_ticks(const Chart& c, AxisScale& s, AxisId id, int length, const TickSpace& sp) {
    const bool horizontal = id == AxisId::top || id == AxisId::bottom;
    const Series* lab = first_x_series(c, follow(id));
    if (lab && lab->hasLabels()) {
        s.labels = true;
        const std::vector<double>& xs = lab->xValues().values();
        for (std::size_t i = 0; i < xs.size() && s.ticks.size() < 100000; ++i)
            if (xs[i] >= s.min && xs[i] <= s.max)
                s.ticks.push_back(Tick{xs[i], 0, lab->pointLabel(static_cast<int>(i))});
    } else if (s.datetime) {
        date_ticks(s, horizontal, length, sp);
    } else {
        numeric_ticks(s, horizontal, length, sp);
    }
}

int widest(const AxisScale& s, int font_px) {
    int w = 0;
    for (const Tick& t : s.ticks) w = std::max(w, text_metrics().width(t.text, font_px));
    return w;
}

void place_lines(const Title& t, const Layout& L, Rect& r, bool top, std::vector<TextLine>* out) {
    if (!t.visible()) return;
    const TextList& lines = t.text();
    bool any = false;
    for (int i = 0; i < lines.count(); ++i) any = any || !lines.item(i).empty();
    if (!any) return;
    const int n = lines.count();
    const int gap = scaled(4, L.scale);
    int y = top ? r.top : r.bottom - n * L.line_h;
    for (int i = 0; i < n; ++i, y += L.line_h)
        out->push_back(TextLine{lines.item(i), Rect{r.left, y, r.right, y + L.line_h}, t.alignment()});
    if (top) r.top += n * L.line_h + gap;
    else r.bottom -= n * L.line_h + gap;
}

std::string value_text(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

void place_legend(const Chart& c, Layout& L, Rect& r) {
    if (!c.legend().visible()) return;
    const TextMetrics& M = text_metrics();
    std::vector<std::pair<std::string, COLORREF>> items;
    int visible = 0;
    const Series* pie = nullptr;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!s.visible()) continue;
        ++visible;
        if (s.drawn().drawn == Drawn::pie) pie = &s;
        items.emplace_back(s.title().empty() ? "Series" + std::to_string(i + 1) : s.title(), s.drawnColor());
    }
    if (visible == 1 && pie) {
        // One pie: its slices.
        items.clear();
        for (int i = 0; i < pie->count() && i < 1000; ++i) {
            if (pie->isNull(i)) continue;
            const COLORREF pc = pie->pointColor(i);
            items.emplace_back(pie->pointLabel(i).empty() ? value_text(pie->yValues().value(i)) : pie->pointLabel(i),
                               pc == kDefaultColour ? palette_colour(i) : pc);
        }
    }
    if (items.empty()) return;
    const int gap = scaled(4, L.scale), sym = scaled(12, L.scale), pad = gap;
    const int symh = std::max(1, L.line_h * 2 / 3);
    const int align = c.legend().alignment();
    L.legend_shown = true;
    if (align <= 1) {
        int tw = 0;
        for (auto& it : items) tw = std::max(tw, M.width(it.first, L.font_px));
        const int w = pad + sym + gap + tw + pad;
        const int h = std::min(static_cast<int>(items.size()) * L.line_h + 2 * pad, std::max(0, r.height()));
        const int x0 = align == 1 ? r.right - w : r.left;
        L.legend = Rect{x0, r.top, x0 + w, r.top + h};
        if (align == 1) r.right -= w + 2 * gap;
        else r.left += w + 2 * gap;
        int y = r.top + pad;
        for (auto& it : items) {
            if (y + L.line_h > L.legend.bottom - pad + 1) break;
            const int sy = y + (L.line_h - symh) / 2;
            L.legend_items.push_back(
                LegendItem{it.first, it.second, Rect{x0 + pad, sy, x0 + pad + sym, sy + symh}, x0 + pad + sym + gap, y});
            y += L.line_h;
        }
        return;
    }
    int total = 2 * pad;
    std::vector<int> widths;
    for (auto& it : items) {
        widths.push_back(sym + gap + M.width(it.first, L.font_px));
        total += widths.back();
    }
    total += static_cast<int>(items.size() - 1) * 2 * gap;
    const int h = L.line_h + 2 * pad;
    const int x0 = std::max(r.left, r.left + (r.width() - total) / 2);
    const int y0 = align == 2 ? r.top : r.bottom - h;
    L.legend = Rect{x0, y0, std::min(r.right, x0 + total), y0 + h};
    if (align == 2) r.top += h + gap;
    else r.bottom -= h + gap;
    int x = x0 + pad;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (x + widths[i] > L.legend.right) break;
        const int sy = y0 + pad + (L.line_h - symh) / 2;
        L.legend_items.push_back(LegendItem{items[i].first, items[i].second, Rect{x, sy, x + sym, sy + symh},
                                            x + sym + gap, y0 + pad});
        x += widths[i] + 2 * gap;
    }
}

void place_bars(const Chart& c, Layout& L) {
    L.bar_slot.assign(static_cast<std::size_t>(c.seriesCount()), -1);
    double gap[2] = {0, 0};
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!s.visible()) continue;
        const Drawn d = s.drawn().drawn;
        if (d != Drawn::bar && d != Drawn::horizbar) continue;
        const int k = d == Drawn::bar ? 0 : 1;
        L.bar_slot[static_cast<std::size_t>(i)] = k == 0 ? L.bar_slots++ : L.hbar_slots++;
        const double g = s.extremes().min_gap;
        if (g > 0) gap[k] = gap[k] == 0 ? g : std::min(gap[k], g);
    }
    for (int k = 0; k < 2; ++k) {
        const int slots = k == 0 ? L.bar_slots : L.hbar_slots;
        if (!slots) continue;
        const int a = static_cast<int>(k == 0 ? AxisId::bottom : AxisId::left);
        const AxisScale& s = L.axis[a];
        const double g = gap[k] > 0 ? gap[k] : 1;
        const double len = k == 0 ? L.plot.width() : L.plot.height();
        const double px = g / (s.max - s.min) * len;
        const int w = std::max(1, static_cast<int>(px * 0.7 / slots));
        (k == 0 ? L.bar_width : L.hbar_width) = w;
    }
}

}  // namespace

void set_text_metrics(const TextMetrics* m) noexcept { g_metrics = m; }
const TextMetrics& text_metrics() noexcept { return g_metrics ? *g_metrics : kApprox; }

AxisId x_axis_of(const Series& s) noexcept {
    return s.drawn().drawn == Drawn::horizbar ? AxisId::left : AxisId::bottom;
}
AxisId y_axis_of(const Series& s) noexcept {
    return s.drawn().drawn == Drawn::horizbar ? AxisId::bottom : AxisId::left;
}

void auto_range(const Chart& c, AxisId id, double* mn, double* mx, bool* any) {
    const AxisId base = follow(id);
    double lo = 0, hi = 0, gap = 0;
    bool have = false, bars = false, zero = false;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!on_axes(s) || !s.extremes().any) continue;
        const Series::Extremes& e = s.extremes();
        const bool is_x = x_axis_of(s) == base, is_y = y_axis_of(s) == base;
        if (!is_x && !is_y) continue;
        const double a = is_x ? e.xmin : e.ymin, b = is_x ? e.xmax : e.ymax;
        lo = have ? std::min(lo, a) : a;
        hi = have ? std::max(hi, b) : b;
        have = true;
        const Drawn d = s.drawn().drawn;
        const bool barlike = d == Drawn::bar || d == Drawn::horizbar;
        if (barlike && is_x) {
            bars = true;
            if (e.min_gap > 0) gap = gap == 0 ? e.min_gap : std::min(gap, e.min_gap);
        }
        if (barlike && is_y) zero = true;
    }
    *any = have;
    if (!have) {
        *mn = *mx = 0;
        return;
    }
    if (zero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    if (bars) {
        const double pad = (gap > 0 ? gap : 1) / 2;
        lo -= pad;
        hi += pad;
    }
    *mn = lo;
    *mx = hi;
}

int Layout::pos(int a, double v) const noexcept {
    const AxisScale& s = axis[a];
    const double span = s.max - s.min;
    double f = span > 0 ? (v - s.min) / span : 0;
    if (!std::isfinite(f)) f = 0;
    f = std::clamp(f, -1e4, 1e4);
    const bool horizontal = a == static_cast<int>(AxisId::top) || a == static_cast<int>(AxisId::bottom);
    const double p = horizontal ? plot.left + f * plot.width() : plot.bottom - f * plot.height();
    return static_cast<int>(std::lround(p));
}

double Layout::value(int a, int px) const noexcept {
    const AxisScale& s = axis[a];
    const bool horizontal = a == static_cast<int>(AxisId::top) || a == static_cast<int>(AxisId::bottom);
    const double len = horizontal ? plot.width() : plot.height();
    if (len <= 0) return s.min;
    const double f = horizontal ? (px - plot.left) / len : (plot.bottom - px) / len;
    return s.min + f * (s.max - s.min);
}

Layout compute_layout(const Chart& c, int width, int height, double scale) {
    Layout L;
    L.width = std::max(0, width);
    L.height = std::max(0, height);
    L.scale = scale > 0 ? scale : 1;
    L.font_px = std::max(1, scaled(11, L.scale));
    L.line_h = text_metrics().height(L.font_px);
    const int gap = scaled(4, L.scale);
    Rect r{scaled(L.width * 0.03, 1), scaled(L.height * 0.04, 1), 0, 0};
    r.right = L.width - r.left;
    r.bottom = L.height - r.top;
    place_lines(c.header(), L, r, true, &L.header);
    place_lines(c.footer(), L, r, false, &L.footer);
    place_legend(c, L, r);

    bool pies = false, others = false;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!s.visible()) continue;
        if (s.drawn().drawn == Drawn::pie) {
            pies = true;
            if (L.pie_series < 0) L.pie_series = i;
        } else {
            others = true;
        }
    }
    L.axes_shown = c.axes().visible() && !(pies && !others);
    if (c.aspect().view3D()) L.depth = scaled(15, L.scale);
    for (int a = 0; a < 4; ++a) L.axis[a] = scale_of(c, static_cast<AxisId>(a));

    TickSpace sp{L.font_px, L.line_h, gap};
    const int ticklen = scaled(4, L.scale);
    Rect p = r;
    if (L.axes_shown) {
        const Axis& left = c.axes().left();
        const Axis& bottom = c.axes().bottom();
        p.top = r.top + L.line_h / 2 + L.depth;
        p.bottom = r.bottom - (bottom.visible() ? L.line_h + ticklen + gap / 2 : 0);
        const int vlen = std::max(0, p.bottom - p.top);
        AxisScale& ls = L.axis[static_cast<int>(AxisId::left)];
        make_ticks(c, ls, AxisId::left, vlen, sp);
        p.left = r.left + (left.visible() ? widest(ls, L.font_px) + ticklen + gap : 0);
        p.right = r.right - L.depth - gap;
        AxisScale& bs = L.axis[static_cast<int>(AxisId::bottom)];
        make_ticks(c, bs, AxisId::bottom, std::max(0, p.right - p.left), sp);
        if (!bs.ticks.empty() && bottom.visible()) {
            // Room for the half of the last label that overhangs the plot.
            const int half = text_metrics().width(bs.ticks.back().text, L.font_px) / 2;
            p.right = std::min(p.right, r.right - L.depth - half);
        }
        if (p.right < p.left) p.right = p.left;
        if (p.bottom < p.top) p.bottom = p.top;
        L.plot = p;
        for (int a : {static_cast<int>(AxisId::left), static_cast<int>(AxisId::bottom)}) {
            for (Tick& t : L.axis[a].ticks) t.pos = L.pos(a, t.value);
            thin_ticks(L.axis[a], a == static_cast<int>(AxisId::bottom), sp);
        }
    } else {
        if (L.depth) {
            p.top += L.depth;
            p.right -= L.depth;
        }
        if (p.right < p.left) p.right = p.left;
        if (p.bottom < p.top) p.bottom = p.top;
        L.plot = p;
    }
    place_bars(c, L);
    if (L.pie_series >= 0) {
        const Rect& q = L.plot;
        const PiePart& part = c.series(L.pie_series).asPie();
        const int fit = std::max(0, std::min(q.width(), q.height() - L.depth) / 2 - gap);
        const int rad = part.xRadius() > 0 ? scaled(part.xRadius(), L.scale) : fit;
        int ry = part.yRadius() > 0 ? scaled(part.yRadius(), L.scale) : rad;
        if (L.depth && part.yRadius() <= 0) ry = rad * 7 / 10;
        const int cx = q.left + q.width() / 2, cy = q.top + (q.height() - L.depth) / 2;
        L.pie = Rect{cx - rad, cy - ry, cx + rad, cy + ry};
    }
    return L;
}

void point_xy(const Layout& L, const Series& s, int i, int* x, int* y) noexcept {
    const double xv = s.xValues().values()[static_cast<std::size_t>(i)];
    const double yv = s.yValues().values()[static_cast<std::size_t>(i)];
    const Drawn d = s.drawn().drawn;
    const int slot = static_cast<std::size_t>(s.index()) < L.bar_slot.size() ? L.bar_slot[static_cast<std::size_t>(s.index())] : -1;
    if (d == Drawn::horizbar) {
        *x = L.pos(static_cast<int>(AxisId::bottom), yv);
        *y = L.pos(static_cast<int>(AxisId::left), xv);
        if (slot >= 0) *y += static_cast<int>((slot - (L.hbar_slots - 1) / 2.0) * L.hbar_width);
        return;
    }
    *x = L.pos(static_cast<int>(AxisId::bottom), xv);
    *y = L.pos(static_cast<int>(AxisId::left), yv);
    if (d == Drawn::bar && slot >= 0) *x += static_cast<int>((slot - (L.bar_slots - 1) / 2.0) * L.bar_width);
}

Rect bar_rect(const Layout& L, const Series& s, int i) noexcept {
    int x = 0, y = 0;
    point_xy(L, s, i, &x, &y);
    if (s.drawn().drawn == Drawn::horizbar) {
        const int x0 = L.pos(static_cast<int>(AxisId::bottom), 0);
        const int h = L.hbar_width;
        return Rect{std::min(x, x0), y - h / 2, std::max(x, x0), y - h / 2 + h};
    }
    const int y0 = L.pos(static_cast<int>(AxisId::left), 0);
    const int w = L.bar_width;
    return Rect{x - w / 2, std::min(y, y0), x - w / 2 + w, std::max(y, y0)};
}

void pie_angles(const Series& s, std::vector<double>* start, std::vector<double>* sweep) {
    const std::vector<double>& ys = s.yValues().values();
    const std::vector<unsigned char>& nulls = s.nulls();
    double total = 0;
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (!nulls[i]) total += std::fabs(ys[i]);
    start->assign(ys.size(), 0);
    sweep->assign(ys.size(), 0);
    double a = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        (*start)[i] = a;
        if (nulls[i] || total <= 0) continue;
        (*sweep)[i] = std::fabs(ys[i]) / total * 360;
        a += (*sweep)[i];
    }
}

}  // namespace tchart
