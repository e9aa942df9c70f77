// The chart painter: panel, walls, grid and axes, series of each drawn
// kind, marks, titles and legend.
#include "chart/view/tcpainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "chart/model/tcstate.h"

namespace tcview {

using tchart::AxisId;
using tchart::Drawn;
using tchart::Layout;
using tchart::Rect;
using tchart::Series;

QFont chart_font(int px) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, px));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QColor qcolour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

namespace {

// Measures with the chart's font once the application exists (before, as
// the model's approximation does).
class QtMetrics : public tchart::TextMetrics {
public:
    int width(const std::string& text, int px) const override {
        if (!QGuiApplication::instance()) return static_cast<int>(std::ceil(text.size() * px * 0.55));
        return QFontMetrics(chart_font(px)).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    int height(int px) const override {
        if (!QGuiApplication::instance()) return static_cast<int>(std::ceil(px * 1.2));
        return QFontMetrics(chart_font(px)).height();
    }
};

QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
int scaled(double v, const Layout& L) { return std::max(1, static_cast<int>(std::lround(v * L.scale))); }
QColor shade(QColor c, int percent) {
    return QColor(c.red() * percent / 100, c.green() * percent / 100, c.blue() * percent / 100);
}

// The colour of point i: its own, else (bars and pies of one series by
// point) the palette's, else the series'.
QColor point_colour(const Series& s, int i, bool by_point) {
    const COLORREF pc = s.pointColor(i);
    if (pc != tchart::kDefaultColour) return qcolour(pc);
    if (by_point) return qcolour(tchart::palette_colour(i));
    return qcolour(s.drawnColor());
}

QPen pen_of(const tchart::Pen& pen, const Layout& L, Qt::PenStyle style = Qt::SolidLine) {
    QPen q(qcolour(pen.color()), scaled(pen.width(), L), style);
    q.setCapStyle(Qt::FlatCap);
    return q;
}

std::string mark_text(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace

void install_text_metrics() {
    static const QtMetrics metrics;
    tchart::set_text_metrics(&metrics);
}

void ChartPainter::paint(QPainter& p, const Layout& L, bool antialias) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.setRenderHint(QPainter::TextAntialiasing, antialias);
    p.setClipRect(QRect(0, 0, L.width, L.height), Qt::IntersectClip);
    background(p, L);
    if (L.axes_shown) {
        walls(p, L);
        axes(p, L);
    }
    // Series stay inside the plot (with the room of their depth faces);
    // markers may stand over its edges.
    p.save();
    const Rect& q = L.plot;
    const QRect plot(q.left, q.top - L.depth, q.width() + L.depth + 1, q.height() + L.depth + 1);
    const int m = scaled(5, L);
    const QRect over = plot.adjusted(-m, -m, m, m);
    const QRegion outer = p.hasClipping() ? p.clipRegion() : QRegion(QRect(0, 0, L.width, L.height));
    p.setClipRect(plot, Qt::IntersectClip);
    if (L.pie_series >= 0) pie(p, L, c_.series(L.pie_series));
    for (int i = 0; i < c_.seriesCount(); ++i) {
        const Series& s = c_.series(i);
        if (!s.visible() || s.drawn().drawn == Drawn::pie || !L.axes_shown) continue;
        const Drawn d = s.drawn().drawn;
        const bool marked = d == Drawn::point || (d == Drawn::line && s.asLine().pointer().visible());
        p.setClipRegion(outer.intersected(marked ? over : plot));
        series(p, L, s);
    }
    p.setClipRegion(outer.intersected(plot));
    for (int i = 0; i < c_.seriesCount(); ++i) {
        const Series& s = c_.series(i);
        if (s.visible() && s.marks().visible() && (s.drawn().drawn != Drawn::pie || i == L.pie_series)) marks(p, L, s);
    }
    p.restore();
    titles(p, L);
    legend(p, L);
    p.restore();
}

void ChartPainter::background(QPainter& p, const Layout& L) const {
    const COLORREF b = c_.canvas().brush().color();
    p.fillRect(QRect(0, 0, L.width, L.height), qcolour(b == tchart::kDefaultColour ? tchart::kPanelColour : b));
}

void ChartPainter::walls(QPainter& p, const Layout& L) const {
    if (!L.depth) return;
    // The back wall behind the plot and the floor and side joining it.
    const Rect& q = L.plot;
    const int d = L.depth;
    p.setPen(QPen(QColor(128, 128, 128), scaled(1, L)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(q.left + d, q.top - d, q.width(), q.height()));
    p.drawLine(q.left, q.top, q.left + d, q.top - d);
    p.drawLine(q.left, q.bottom, q.left + d, q.bottom - d);
    p.drawLine(q.right, q.bottom, q.right + d, q.bottom - d);
}

void ChartPainter::axes(QPainter& p, const Layout& L) const {
    const Rect& q = L.plot;
    const int d = L.depth;
    const int ticklen = scaled(4, L), gap = scaled(4, L);
    const tchart::Axis& left = c_.axes().left();
    const tchart::Axis& bottom = c_.axes().bottom();
    const tchart::AxisScale& ls = L.axis[static_cast<int>(AxisId::left)];
    const tchart::AxisScale& bs = L.axis[static_cast<int>(AxisId::bottom)];
    // Grid lines on the back wall: the left axis' horizontal, the bottom
    // axis' vertical.
    if (left.visible() && left.gridPen().visible()) {
        p.setPen(pen_of(left.gridPen(), L, Qt::DotLine));
        for (const tchart::Tick& t : ls.ticks)
            if (t.pos >= q.top && t.pos <= q.bottom) p.drawLine(q.left + d, t.pos - d, q.right + d, t.pos - d);
    }
    if (bottom.visible() && bottom.gridPen().visible()) {
        p.setPen(pen_of(bottom.gridPen(), L, Qt::DotLine));
        for (const tchart::Tick& t : bs.ticks)
            if (t.pos >= q.left && t.pos <= q.right) p.drawLine(t.pos + d, q.top - d, t.pos + d, q.bottom - d);
    }
    p.setFont(chart_font(L.font_px));
    if (left.visible()) {
        p.setPen(pen_of(left.axisPen(), L));
        p.drawLine(q.left, q.top, q.left, q.bottom);
        p.setPen(Qt::black);
        for (const tchart::Tick& t : ls.ticks) {
            if (t.pos < q.top || t.pos > q.bottom) continue;
            p.drawLine(q.left - ticklen, t.pos, q.left, t.pos);
            const QRect r(0, t.pos - L.line_h / 2, q.left - ticklen - gap / 2, L.line_h);
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, qtext(t.text));
        }
    }
    if (bottom.visible()) {
        p.setPen(pen_of(bottom.axisPen(), L));
        p.drawLine(q.left, q.bottom, q.right, q.bottom);
        p.setPen(Qt::black);
        for (const tchart::Tick& t : bs.ticks) {
            if (t.pos < q.left || t.pos > q.right) continue;
            p.drawLine(t.pos, q.bottom, t.pos, q.bottom + ticklen);
            const QRect r(t.pos - 2000, q.bottom + ticklen, 4000, L.line_h);
            p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, qtext(t.text));
        }
    }
}

void ChartPainter::series(QPainter& p, const Layout& L, const Series& s) const {
    switch (s.drawn().drawn) {
    case Drawn::bar:
    case Drawn::horizbar: bars(p, L, s); break;
    case Drawn::area: lines(p, L, s, true); break;
    case Drawn::point: markers(p, L, s); break;
    case Drawn::fastline: lines(p, L, s, false); break;
    case Drawn::line:
        lines(p, L, s, false);
        if (s.asLine().pointer().visible()) markers(p, L, s);
        break;
    case Drawn::pie: break;
    }
}

void ChartPainter::lines(QPainter& p, const Layout& L, const Series& s, bool fill) const {
    const std::vector<double>& xs = s.xValues().values();
    const std::vector<double>& ys = s.yValues().values();
    const std::vector<unsigned char>& nulls = s.nulls();
    const QColor colour = qcolour(s.drawnColor());
    const int n = static_cast<int>(xs.size());
    const int bx = static_cast<int>(AxisId::bottom), ly = static_cast<int>(AxisId::left);
    QPen pen(fill ? QColor(Qt::black) : colour, scaled(s.lineWidth(), L));
    pen.setJoinStyle(Qt::BevelJoin);
    QPolygon run;
    run.reserve(std::min(n, 1 << 20));
    auto flush = [&]() {
        if (run.size() >= 1 && fill) {
            const int base = L.plot.bottom;
            if (L.depth) {
                // The depth face along the top edge.
                p.setPen(Qt::NoPen);
                p.setBrush(shade(colour, 80));
                for (int k = 0; k + 1 < run.size(); ++k) {
                    const QPoint a = run[k], b = run[k + 1];
                    const QPoint face[4] = {a, b, b + QPoint(L.depth, -L.depth), a + QPoint(L.depth, -L.depth)};
                    p.drawPolygon(face, 4);
                }
            }
            QPolygon poly = run;
            poly << QPoint(run.back().x(), base) << QPoint(run.front().x(), base);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(poly);
            p.setBrush(Qt::NoBrush);
        }
        if (run.size() >= 2) {
            p.setPen(pen);
            p.drawPolyline(run);
        }
        run.clear();
    };
    // Consecutive points on one pixel draw nothing new.
    int lx = 0, lyp = 0;
    bool have = false;
    for (int i = 0; i < n; ++i) {
        if (nulls[static_cast<std::size_t>(i)]) {
            flush();
            have = false;
            continue;
        }
        const int x = L.pos(bx, xs[static_cast<std::size_t>(i)]);
        const int y = L.pos(ly, ys[static_cast<std::size_t>(i)]);
        if (have && x == lx && y == lyp) continue;
        run << QPoint(x, y);
        lx = x;
        lyp = y;
        have = true;
    }
    flush();
}

void ChartPainter::markers(QPainter& p, const Layout& L, const Series& s) const {
    const int r = scaled(4, L);
    const int style = s.asLine().pointer().style();
    p.setPen(QPen(Qt::black, scaled(1, L)));
    const int n = s.count();
    for (int i = 0; i < n; ++i) {
        if (s.isNull(i)) continue;
        int x = 0, y = 0;
        tchart::point_xy(L, s, i, &x, &y);
        p.setBrush(point_colour(s, i, false));
        if (style == 1) {
            p.drawEllipse(QPoint(x, y), r, r);
        } else if (style == 2) {
            const QPoint tri[3] = {QPoint(x, y - r), QPoint(x + r, y + r), QPoint(x - r, y + r)};
            p.drawPolygon(tri, 3);
        } else {
            p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r));
        }
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::bars(QPainter& p, const Layout& L, const Series& s) const {
    const int n = s.count();
    const int d = L.depth;
    for (int i = 0; i < n; ++i) {
        if (s.isNull(i)) continue;
        const Rect b = tchart::bar_rect(L, s, i);
        const QColor colour = point_colour(s, i, false);
        if (d) {
            p.setPen(Qt::NoPen);
            // Top (or, for horizontal bars, end) face, then the side face.
            p.setBrush(shade(colour, 80));
            const QPoint top[4] = {QPoint(b.left, b.top), QPoint(b.right, b.top), QPoint(b.right + d, b.top - d),
                                   QPoint(b.left + d, b.top - d)};
            p.drawPolygon(top, 4);
            p.setBrush(shade(colour, 60));
            const QPoint side[4] = {QPoint(b.right, b.top), QPoint(b.right + d, b.top - d),
                                    QPoint(b.right + d, b.bottom - d), QPoint(b.right, b.bottom)};
            p.drawPolygon(side, 4);
        }
        p.setPen(QPen(Qt::black, scaled(1, L)));
        p.setBrush(colour);
        p.drawRect(QRect(b.left, b.top, std::max(1, b.width()), std::max(1, b.height())));
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::pie(QPainter& p, const Layout& L, const Series& s) const {
    std::vector<double> start, sweep;
    tchart::pie_angles(s, &start, &sweep);
    const QRect r = qrect(L.pie);
    if (r.width() <= 0 || r.height() <= 0) return;
    const int n = s.count();
    p.setPen(Qt::NoPen);
    for (int k = L.depth; k > 0; --k)
        for (int i = 0; i < n; ++i) {
            if (sweep[static_cast<std::size_t>(i)] <= 0) continue;
            p.setBrush(shade(point_colour(s, i, true), 60));
            p.drawPie(r.translated(0, k), static_cast<int>(std::lround(start[static_cast<std::size_t>(i)] * 16)),
                      static_cast<int>(std::lround(sweep[static_cast<std::size_t>(i)] * 16)));
        }
    p.setPen(QPen(Qt::black, scaled(1, L)));
    for (int i = 0; i < n; ++i) {
        if (sweep[static_cast<std::size_t>(i)] <= 0) continue;
        p.setBrush(point_colour(s, i, true));
        p.drawPie(r, static_cast<int>(std::lround(start[static_cast<std::size_t>(i)] * 16)),
                  static_cast<int>(std::lround(sweep[static_cast<std::size_t>(i)] * 16)));
    }
    if (s.drawn().hole) {
        const COLORREF b = c_.canvas().brush().color();
        p.setBrush(qcolour(b == tchart::kDefaultColour ? tchart::kPanelColour : b));
        p.drawEllipse(QRectF(r).adjusted(r.width() / 4.0, r.height() / 4.0, -r.width() / 4.0, -r.height() / 4.0));
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::marks(QPainter& p, const Layout& L, const Series& s) const {
    p.setFont(chart_font(L.font_px));
    const QFontMetrics fm(chart_font(L.font_px));
    if (s.drawn().drawn == Drawn::pie) return;  // a pie's values show in the legend
    const int n = std::min(s.count(), 1000);
    const int pad = scaled(2, L);
    for (int i = 0; i < n; ++i) {
        if (s.isNull(i)) continue;
        int x = 0, y = 0;
        tchart::point_xy(L, s, i, &x, &y);
        if (s.drawn().drawn == Drawn::bar) y = tchart::bar_rect(L, s, i).top;
        const QString t = qtext(s.pointLabel(i).empty() ? mark_text(s.yValues().value(i)) : s.pointLabel(i));
        const int w = fm.horizontalAdvance(t) + 2 * pad, h = fm.height();
        const QRect box(x - w / 2, y - h - scaled(8, L), w, h);
        p.setPen(QPen(QColor(128, 128, 128), scaled(1, L)));
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(box);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, t);
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::titles(QPainter& p, const Layout& L) const {
    p.setFont(chart_font(L.font_px));
    p.setPen(Qt::black);
    auto draw = [&](const std::vector<tchart::TextLine>& lines) {
        for (const tchart::TextLine& t : lines) {
            const int h = t.alignment == 0 ? Qt::AlignLeft : t.alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter;
            p.drawText(qrect(t.rect), h | Qt::AlignVCenter, qtext(t.text));
        }
    };
    draw(L.header);
    draw(L.footer);
}

void ChartPainter::legend(QPainter& p, const Layout& L) const {
    if (!L.legend_shown) return;
    p.setPen(QPen(Qt::black, scaled(1, L)));
    p.setBrush(Qt::white);
    p.drawRect(qrect(L.legend));
    p.setFont(chart_font(L.font_px));
    for (const tchart::LegendItem& it : L.legend_items) {
        p.setPen(QPen(Qt::black, scaled(1, L)));
        p.setBrush(qcolour(it.colour));
        p.drawRect(qrect(it.symbol));
        p.setPen(Qt::black);
        p.drawText(QRect(it.text_x, it.text_y, L.legend.right - it.text_x, L.line_h), Qt::AlignLeft | Qt::AlignVCenter,
                   qtext(it.text));
    }
    p.setBrush(Qt::NoBrush);
}

}  // namespace tcview
