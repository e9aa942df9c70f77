// The chart painter: panel, walls, grid and axes, series of each drawn
// kind, marks, titles and legend.
#include "chart/view/tcpainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QRadialGradient>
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

// Paints a laid-out chart through a QPainter. Positions come from the Layout, and its scale turns
// sizes given at 100 % into device pixels. The paint method goes from back to front: background,
// walls and axes, each series clipped to its pane, marks, then titles, legend and text tools, so
// later parts cover earlier ones. Drawing and hit testing of marks share mark_place, so a click
// finds a mark where it was painted. The text metrics installed here measure with the painter's
// own font family, which keeps the model's reserved room in step with the text drawn.
QFont chart_font(int px) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, px));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Common Windows font names are matched without regard to ASCII case and replaced by the
// Liberation family with the same character widths. An empty name becomes the sans face, and a
// name not listed goes to Qt unchanged.
QFont chart_font(const tchart::Font& f, double scale) {
    std::string name = f.name();
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower.empty() || lower == "arial" || lower == "helvetica" || lower == "ms sans serif" ||
        lower == "tahoma")
        name = "Liberation Sans";
    else if (lower == "times new roman" || lower == "times")
        name = "Liberation Serif";
    else if (lower == "courier new" || lower == "courier")
        name = "Liberation Mono";
    QFont q(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    // Rounded after scaling and kept at 1 or more, because Qt rejects a pixel size of zero. A font
    // of 11 pixels at scale 1.5 gives 16.5 and so 17.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixels() * scale))));
    q.setBold(f.bold());
    q.setItalic(f.italic());
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

QColor qcolour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

namespace {

// Measures with the chart's font once the application exists (before, as
// the model's approximation does).
class QtMetrics : public tchart::TextMetrics {
public:
    int width(const std::string& text, int px) const override {
        // QFontMetrics needs a running application, so until then a width of 0.55 em per byte
        // stands in: 10 bytes at 11 pixels give 60.5, rounded up to 61. Bytes are counted, not
        // characters, so UTF-8 text outside ASCII is estimated wider.
        if (!QGuiApplication::instance()) return static_cast<int>(std::ceil(text.size() * px * 0.55));
        return QFontMetrics(chart_font(px))
            .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    int height(int px) const override {
        if (!QGuiApplication::instance()) return static_cast<int>(std::ceil(px * 1.2));
        return QFontMetrics(chart_font(px)).height();
    }
};

QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
// Never less than 1, since a pen of width 0 means a hairline to Qt whatever the resolution. A
// width of 1 at scale 0.4 rounds to 0 and is lifted to 1. Lengths that may be zero or negative
// must not go through here.
int scaled(double v, const Layout& L) { return std::max(1, static_cast<int>(std::lround(v * L.scale))); }
// Darkens each channel in whole numbers, so 200 at 80 per cent becomes 160. The percentage must
// stay within 0 to 100 to keep the channels valid.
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
    // Qt's default square cap would lengthen each line by half its width at both ends; a flat cap
    // stops wide axis and grid lines at their end points.
    q.setCapStyle(Qt::FlatCap);
    return q;
}

}  // namespace

void install_text_metrics() {
    // Static because the model is handed its address, which must outlive this call.
    static const QtMetrics metrics;
    tchart::set_text_metrics(&metrics);
    // Background pictures: a known image format within 8192 x 8192
    // pixels (the model checks the file itself first).
    tchart::set_image_check([](const std::string& path) {
        QImageReader reader(QString::fromStdString(path));
        // The size is asked of the reader without decoding the picture. A format that cannot tell
        // its size gives an invalid one and is refused.
        const QSize size = reader.size();
        return reader.canRead() && size.isValid() && size.width() <= 8192 && size.height() <= 8192;
    });
}

void ChartPainter::paint(QPainter& p, const Layout& L, bool antialias) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.setRenderHint(QPainter::TextAntialiasing, antialias);
    // Intersecting keeps a clip the caller has already set on the painter, so the chart cannot
    // draw outside it.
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
    // The depth faces go up and to the right, so the area grows on those sides. A plot at (100,
    // 50) of 200 by 100 with depth 10 gives a rectangle at (100, 40) of 211 by 111; the extra
    // pixel takes in the right and bottom edge lines.
    const QRect plot(q.left, q.top - L.depth, q.width() + L.depth + 1, q.height() + L.depth + 1);
    const int m = scaled(5, L);
    const QRect over = plot.adjusted(-m, -m, m, m);
    // Taken before the plot clip is set. Each setClipRegion call below replaces the current clip,
    // so every one is built from this region to keep the canvas and caller limits.
    const QRegion outer = p.hasClipping() ? p.clipRegion() : QRegion(QRect(0, 0, L.width, L.height));
    p.setClipRect(plot, Qt::IntersectClip);
    // The pie comes first and lies under the other series. It belongs to no axis pane, so only the
    // plot limits it.
    if (L.pie_series >= 0) pie(p, L, c_.series(L.pie_series));
    for (int i = 0; i < c_.seriesCount(); ++i) {
        const Series& s = c_.series(i);
        if (!s.visible() || s.drawn().drawn == Drawn::pie || !L.axes_shown) continue;
        const Drawn d = s.drawn().drawn;
        const bool marked = d == Drawn::point || (d == Drawn::line && s.asLine().pointer().visible());
        // A series stays within its pane: the spans of its two axes.
        const tchart::AxisScale& xs = L.axis[static_cast<std::size_t>(tchart::x_axis_of(s))];
        const tchart::AxisScale& ys = L.axis[static_cast<std::size_t>(tchart::y_axis_of(s))];
        // Series with horizontal bars have their X axis upright, so the pane's width and height
        // are chosen by the axes' direction and not by X and Y.
        const tchart::AxisScale& hs = xs.horizontal ? xs : ys;
        const tchart::AxisScale& vs = xs.horizontal ? ys : xs;
        // An inverted axis has p0 beyond p1, hence the minimum and the absolute difference.
        QRect pane(std::min(hs.p0, hs.p1), std::min(vs.p0, vs.p1) - L.depth,
                   std::abs(hs.p1 - hs.p0) + L.depth + 1, std::abs(vs.p1 - vs.p0) + L.depth + 1);
        if (marked) pane = pane.adjusted(-m, -m, m, m);
        // Markers get the same extra margin on the pane and on the plot; widening only one would
        // still cut a marker in half at the edge.
        p.setClipRegion(outer.intersected(pane.intersected(marked ? over : plot)));
        series(p, L, s);
    }
    // The last series left its own pane as the clip. Tools and marks may span panes, so the clip
    // goes back to the whole plot.
    p.setClipRegion(outer.intersected(plot));
    if (L.axes_shown) tools_in_plot(p, L);
    for (int i = 0; i < c_.seriesCount(); ++i) {
        const Series& s = c_.series(i);
        if (s.visible() && s.marks().visible() && (s.drawn().drawn != Drawn::pie || i == L.pie_series))
            marks(p, L, s);
    }
    // Drops the plot clip; titles, legend and text tools lie mostly outside the plot and would
    // vanish under it.
    p.restore();
    titles(p, L);
    legend(p, L);
    tools_over(p, L);
    p.restore();
}

void ChartPainter::tools_in_plot(QPainter& p, const Layout& L) const {
    const tchart::Tools& tools = c_.tools();
    for (int k = 0; k < tools.count(); ++k) {
        const tchart::Tool& t = tools.tool(k);
        if (!t.active()) continue;
        if (t.kind() == 5) {
            // Tool axis numbers up to 3 index the layout directly, while 5 and up count the custom
            // axes: 5 is the first of them, 6 the second. The test below skips a number the layout
            // has no axis for.
            const int a = t.axis <= 3 ? t.axis : t.axis - 5 + tchart::kFirstCustomAxis;
            if (a < 0 || static_cast<std::size_t>(a) >= L.axis.size()) continue;
            const tchart::AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            const int p1 = L.pos(a, t.start), p2 = L.pos(a, t.end);
            // The two ends may come in either order on screen, through an inverted axis or a start
            // above the end, so the band is built from the smaller position and the distance.
            const QRect band = s.horizontal
                                   ? QRect(std::min(p1, p2), L.plot.top, std::abs(p2 - p1), L.plot.height())
                                   : QRect(L.plot.left, std::min(p1, p2), L.plot.width(), std::abs(p2 - p1));
            QColor c = qcolour(t.colour);
            // Transparency is a percentage turned into alpha: 25 gives 255 * 75 / 100, which is
            // 191 in whole numbers.
            c.setAlpha(255 * (100 - t.transparency) / 100);
            p.fillRect(band, c);
            if (t.pen.visible()) {
                p.setPen(pen_of(t.pen, L));
                p.setBrush(Qt::NoBrush);
                if (s.horizontal) {
                    p.drawLine(p1, L.plot.top, p1, L.plot.bottom);
                    p.drawLine(p2, L.plot.top, p2, L.plot.bottom);
                } else {
                    p.drawLine(L.plot.left, p1, L.plot.right, p1);
                    p.drawLine(L.plot.left, p2, L.plot.right, p2);
                }
            }
        } else if (t.kind() == 3) {
            // Lines follow the axes of the tool's series, or the bottom and left axes when it
            // names no existing series.
            int xa = static_cast<int>(AxisId::bottom), ya = static_cast<int>(AxisId::left);
            if (t.series >= 0 && t.series < c_.seriesCount()) {
                xa = static_cast<int>(tchart::x_axis_of(c_.series(t.series)));
                ya = static_cast<int>(tchart::y_axis_of(c_.series(t.series)));
            }
            for (std::size_t i = 0; i < t.lines.size(); ++i) {
                const tchart::DrawnLine& l = t.lines[i];
                QPen pen = pen_of(t.pen, L);
                if (static_cast<int>(i) == t.selected) pen.setStyle(Qt::DashLine);
                p.setPen(pen);
                // The ends are stored as axis values and converted at each paint, so a drawn line
                // keeps its place in the data when the chart is zoomed or panned.
                p.drawLine(L.pos(xa, l.x0), L.pos(ya, l.y0), L.pos(xa, l.x1), L.pos(ya, l.y1));
            }
        } else if (t.kind() == 9 && !t.image.empty() && t.series >= 0 && t.series < c_.seriesCount()) {
            const Series& s = c_.series(t.series);
            if (s.count() == 0) continue;
            // The file is opened again at each paint, so its size is checked here before decoding.
            // A file that has gone or cannot be read leaves only this tool out.
            QImageReader reader(QString::fromStdString(t.image));
            const QSize size = reader.size();
            if (!size.isValid() || size.width() > 8192 || size.height() > 8192) continue;
            const QImage img = reader.read();
            if (img.isNull()) continue;
            const bool bars = s.drawn().drawn == Drawn::bar || s.drawn().drawn == Drawn::horizbar;
            if (bars) {
                // Each bar gets its own stretched copy, and the bound of 10,000 limits the time
                // one paint can take.
                for (int i = 0; i < s.count() && i < 10000; ++i)
                    if (!s.isNull(i)) p.drawImage(qrect(tchart::bar_rect(L, s, i)), img);
            } else {
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                for (int i = 0; i < s.count(); ++i) {
                    int x = 0, y = 0;
                    tchart::point_xy(L, s, i, &x, &y);
                    // The first point starts the bounding box. Starting from zero would stretch
                    // the picture to the canvas corner.
                    if (i == 0) {
                        x0 = x1 = x;
                        y0 = y1 = y;
                    }
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
                // At least one pixel each way, so a single point or a level line still gives a
                // valid target.
                p.drawImage(QRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)), img);
            }
        }
    }
}

void ChartPainter::tools_over(QPainter& p, const Layout& L) const {
    const tchart::Tools& tools = c_.tools();
    for (int k = 0; k < tools.count(); ++k) {
        const tchart::Tool& t = tools.tool(k);
        if (!t.active() || (t.kind() != 10 && t.kind() != 12)) continue;
        std::string text = t.text;
        if (t.kind() == 12) {
            // A page or count set on the painter wins over the model's own, and zero or less means
            // not set. This lets a caller number a sheet without changing the chart's current
            // page.
            const int count = pages_ > 0 ? pages_ : c_.pages().pageCount();
            const int page = page_ > 0 ? page_ : c_.pages().currentPage();
            std::string out;
            int used = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                // The first "%d" becomes the page and the second the count; later ones stay as
                // text. On page 2 of 5, "Page %d of %d" becomes "Page 2 of 5". The text is scanned
                // by hand and not used as a format string, so other per cent signs do no harm.
                if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd' && used < 2) {
                    out += std::to_string(used++ == 0 ? page : count);
                    ++i;
                } else {
                    out += text[i];
                }
            }
            text = out;
        }
        const QFont font = chart_font(t.font, L.scale);
        const QFontMetrics fm(font);
        const QString q = qtext(text);
        const QStringList lines = q.split(QLatin1Char('\n'));
        int w = 0;
        // The box is as wide as the longest line, because horizontalAdvance does not break text at
        // line ends.
        for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
        const int pad = scaled(4, L);
        w += 2 * pad;
        const int h = fm.height() * static_cast<int>(lines.size()) + 2 * pad;
        const int m = scaled(8, L);
        // Corners 2 and 3 are on the right and 1 and 3 at the bottom; another value falls to the
        // top left.
        int x = (t.corner == 2 || t.corner == 3) ? L.width - w - m : m;
        int y = (t.corner == 1 || t.corner == 3) ? L.height - h - m : m;
        // A position of zero or more replaces the corner's, separately for each direction, so a
        // tool can have a fixed left edge and still hang from the bottom.
        if (t.left >= 0) x = std::clamp(static_cast<int>(std::lround(t.left * L.scale)), -10000, 10000);
        if (t.top >= 0) y = std::clamp(static_cast<int>(std::lround(t.top * L.scale)), -10000, 10000);
        const QRect box(x, y, w, h);
        if (!t.transparent) {
            p.setPen(QPen(Qt::black, scaled(1, L)));
            p.setBrush(Qt::white);
            p.drawRect(box);
        }
        p.setFont(font);
        p.setPen(qcolour(t.font.color()));
        p.drawText(box, Qt::AlignCenter, q);
    }
    // Leaves no fill behind for later outlines; the other drawing methods end the same way.
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::background(QPainter& p, const Layout& L) const {
    const COLORREF b = c_.canvas().brush().color();
    const QRect all(0, 0, L.width, L.height);
    // The default colour marks a brush that was not set, which shows the standard panel colour.
    // This solid fill also lies under a gradient or picture that is partly transparent.
    p.fillRect(all, qcolour(b == tchart::kDefaultColour ? tchart::kPanelColour : b));
    const tchart::Gradient& g = c_.panel().gradient();
    if (g.visible()) {
        const QColor from = qcolour(g.startColor()), to = qcolour(g.endColor());
        const double w = L.width, h = L.height;
        if (g.direction() == 4) {
            // The radius is half the longer side, so on an oblong canvas the end colour is reached
            // at the two far edges and fills the rest.
            QRadialGradient rg(w / 2, h / 2, std::max(w, h) / 2);
            rg.setColorAt(0, from);
            rg.setColorAt(1, to);
            p.fillRect(all, rg);
        } else {
            // Each row holds the start and end points as fractions of the width and height,
            // indexed by the direction. Row 0 runs from top to bottom and row 5 from the top left
            // to the bottom right. Row 4 only holds the place of the radial case above, so the
            // direction must lie within 0 to 6.
            static const double kEnds[][4] = {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0},
                                              {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}};
            const double* e = kEnds[g.direction()];
            QLinearGradient lg(e[0] * w, e[1] * h, e[2] * w, e[3] * h);
            lg.setColorAt(0, from);
            lg.setColorAt(1, to);
            p.fillRect(all, lg);
        }
    }
    const std::string& path = c_.panel().backImage();
    if (!path.empty()) {
        QImageReader reader(QString::fromStdString(path));
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= 8192 && size.height() <= 8192) {
            const QImage img = reader.read();
            // Stretched over the whole canvas without keeping its proportions, and above the
            // gradient.
            if (!img.isNull()) p.drawImage(all, img);
        }
    }
}

void ChartPainter::walls(QPainter& p, const Layout& L) const {
    if (!L.depth || !c_.walls().back().visible()) return;
    // The back wall behind the plot and the floor and side joining it.
    const Rect& q = L.plot;
    const int d = L.depth;
    p.setPen(QPen(QColor(128, 128, 128), scaled(1, L)));
    p.setBrush(Qt::NoBrush);
    // The back wall is the plot moved right and up by the depth. With depth 10, the plot's bottom
    // left at (100, 150) joins the wall at (110, 140).
    p.drawRect(QRect(q.left + d, q.top - d, q.width(), q.height()));
    p.drawLine(q.left, q.top, q.left + d, q.top - d);
    p.drawLine(q.left, q.bottom, q.left + d, q.bottom - d);
    p.drawLine(q.right, q.bottom, q.right + d, q.bottom - d);
}

void ChartPainter::axes(QPainter& p, const Layout& L) const {
    for (int a = 0; a < static_cast<int>(L.axis.size()); ++a)
        if (L.axis[static_cast<std::size_t>(a)].shown) axis(p, L, a);
}

// Works from the plot outwards: grid, axis line, ticks, labels, title. The order matters for the
// title, whose distance depends on the largest label measured on the way.
void ChartPainter::axis(QPainter& p, const Layout& L, int a) const {
    const Rect& q = L.plot;
    const int d = L.depth;
    const tchart::AxisScale& s = L.axis[static_cast<std::size_t>(a)];
    const tchart::Axis& x = c_.axes().axis(static_cast<AxisId>(a));
    const int gap = scaled(4, L);
    // Unlike scaled(), this lets zero and negative sizes through, since a margin may pull text
    // towards the axis. Tick lengths are cut at zero below.
    auto px = [&](int v) { return std::clamp(static_cast<int>(std::lround(v * L.scale)), -10000, 10000); };
    const int ticklen = std::max(0, px(x.tickLength())), inner = std::max(0, px(x.innerTickLength()));
    const int minor = std::max(0, px(x.minorTickLength()));
    const int lo = std::min(s.p0, s.p1), hi = std::max(s.p0, s.p1);
    // Ticks beyond the axis' own span are skipped, so an axis that takes part of the plot does not
    // draw into its neighbour's pane.
    auto inside = [&](int pos) { return pos >= lo && pos <= hi; };
    // Grid lines: a vertical axis' across the plot at its ticks, a
    // horizontal axis' across the spans of the vertical axes in use.
    if (x.gridPen().visible()) {
        p.setPen(pen_of(x.gridPen(), L, Qt::DotLine));
        if (!s.horizontal) {
            // Grid lines lie on the back wall, so they are moved right and up by the depth.
            // Without depth they run through the plot itself.
            for (const tchart::Tick& t : s.ticks)
                if (inside(t.pos)) p.drawLine(q.left + d, t.pos - d, q.right + d, t.pos - d);
        } else {
            std::vector<std::pair<int, int>> spans;
            for (const tchart::AxisScale& v : L.axis)
                if (!v.horizontal && (v.used || v.shown))
                    spans.emplace_back(std::min(v.p0, v.p1), std::max(v.p0, v.p1));
            if (spans.empty()) spans.emplace_back(q.top, q.bottom);
            // Merging compares each span only with the last one kept, so the spans must be in
            // ascending order. Spans 50 to 150, 150 to 250 and 300 to 400 become 50 to 250 and 300
            // to 400: overlapping panes get one dotted line, and the gap between panes stays
            // empty.
            std::sort(spans.begin(), spans.end());
            std::vector<std::pair<int, int>> merged;
            for (auto& sp : spans) {
                if (!merged.empty() && sp.first <= merged.back().second)
                    merged.back().second = std::max(merged.back().second, sp.second);
                else
                    merged.push_back(sp);
            }
            for (const tchart::Tick& t : s.ticks)
                if (inside(t.pos))
                    for (auto& m : merged) p.drawLine(t.pos + d, m.first - d, t.pos + d, m.second - d);
        }
    }
    if (x.axisPen().visible()) {
        p.setPen(pen_of(x.axisPen(), L));
        if (s.horizontal)
            p.drawLine(s.p0, s.at, s.p1, s.at);
        else
            p.drawLine(s.at, s.p0, s.at, s.p1);
    }
    // The sign of the direction away from the plot: positive is down or right, negative up or
    // left. Inner ticks use the opposite sign.
    const int dir = s.side;
    auto tick = [&](int pos, int len, int toward) {
        if (len <= 0) return;
        if (s.horizontal)
            p.drawLine(pos, s.at, pos, s.at + toward * len);
        else
            p.drawLine(s.at, pos, s.at + toward * len, pos);
    };
    if (x.ticksPen().visible()) {
        p.setPen(pen_of(x.ticksPen(), L));
        for (const tchart::Tick& t : s.ticks)
            if (inside(t.pos)) tick(t.pos, ticklen, dir);
    }
    if (x.innerTicksPen().visible() && inner > 0) {
        p.setPen(pen_of(x.innerTicksPen(), L));
        for (const tchart::Tick& t : s.ticks)
            if (inside(t.pos)) tick(t.pos, inner, -dir);
    }
    if (x.minorTicksPen().visible() && x.minorTickCount() > 0 && s.ticks.size() >= 2 && minor > 0) {
        p.setPen(pen_of(x.minorTicksPen(), L));
        // The cap bounds the work for a very large count.
        const int m = std::min(x.minorTickCount(), 100);
        for (std::size_t k = 0; k + 1 < s.ticks.size(); ++k)
            for (int j = 1; j <= m; ++j) {
                // Four minor ticks between 100 and 150 fall at 110, 120, 130 and 140. Multiplying
                // before dividing keeps rounding errors from adding up along the way.
                const int pos = s.ticks[k].pos + (s.ticks[k + 1].pos - s.ticks[k].pos) * j / (m + 1);
                if (inside(pos)) tick(pos, minor, dir);
            }
    }
    const QFont font = chart_font(x.labels().font(), L.scale);
    const QFontMetrics fm(font);
    const int lh = fm.height();
    const int margin = std::clamp(px(x.labels().margin()), -10000, 10000);
    int outer = 0;  // the labels' extent away from the axis
    if (s.show_labels) {
        p.setFont(font);
        p.setPen(qcolour(x.labels().font().color()));
        const int angle = x.labels().angle();
        const double rad = angle * 3.14159265358979323846 / 180.0;
        const double sn = std::sin(rad), cs = std::cos(rad);
        for (const tchart::Tick& t : s.ticks) {
            if (!inside(t.pos) || t.text.empty()) continue;
            const QString text = qtext(t.text);
            const int w = fm.horizontalAdvance(text);
            // The room the label takes away from the axis, at its angle.
            const double across =
                s.horizontal ? std::abs(w * sn) + std::abs(lh * cs) : std::abs(w * cs) + std::abs(lh * sn);
            // The deepest label decides. A label 40 wide and 12 high turned by 30 degrees on a
            // horizontal axis takes 20 + 10.39, rounded up to 31 pixels.
            outer = std::max(
                outer, angle % 360 == 0 ? (s.horizontal ? lh : w) : static_cast<int>(std::ceil(across)));
            QPoint anchor;
            int flags = 0;
            QRect box;
            if (s.horizontal) {
                const int y = s.at + dir * (ticklen + margin);
                // The box is far wider than a label and centred on the tick; the alignment flags
                // do the placing, so the text is not cut at the box edge.
                box = dir > 0 ? QRect(t.pos - 2000, y, 4000, lh) : QRect(t.pos - 2000, y - lh, 4000, lh);
                flags = Qt::AlignHCenter | (dir > 0 ? Qt::AlignTop : Qt::AlignBottom);
                anchor = QPoint(t.pos, y);
            } else {
                // Labels beside a vertical axis stand half a gap further out than those of a
                // horizontal axis. The title offset below includes this half gap for both.
                const int xx = s.at + dir * (ticklen + gap / 2 + margin);
                box = dir < 0 ? QRect(xx - 4000, t.pos - lh / 2, 4000, lh)
                              : QRect(xx, t.pos - lh / 2, 4000, lh);
                flags = (dir < 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                anchor = QPoint(xx, t.pos);
            }
            if (angle % 360 == 0) {
                p.drawText(box, flags, text);
            } else {
                // A turned label hangs away from the plot: it ends at the
                // anchor when its reading direction points towards the
                // plot, else it starts there.
                const bool ends = s.horizontal ? (dir > 0) == (sn > 0) : dir < 0;
                p.save();
                p.translate(anchor);
                // Qt turns clockwise for positive angles, so the sign is reversed to make the
                // model's angles run anticlockwise. At 90 degrees under a bottom axis the text
                // reads upwards and ends at its tick.
                p.rotate(-static_cast<double>(angle));
                p.drawText(QRect(ends ? -w : 0, -lh / 2, w, lh),
                           Qt::AlignVCenter | (ends ? Qt::AlignRight : Qt::AlignLeft), text);
                p.restore();
            }
        }
    }
    const tchart::AxisTitle& title = x.title();
    if (title.visible() && !title.text().empty()) {
        const QFont tf = chart_font(title.font(), L.scale);
        p.setFont(tf);
        p.setPen(qcolour(title.font().color()));
        const QString text = qtext(title.text());
        const int th = QFontMetrics(tf).height();
        // The distance from the axis to the middle of the title. With ticks of 4, a label margin
        // of 3, a gap of 4, labels of 12, no title margin and a title 14 high it is 4 + 3 + 2 + 12
        // + 4 + 0 + 7, or 32.
        const int off = ticklen + margin + gap / 2 + outer + gap + px(x.titleMargin()) + th / 2;
        const int mid = (s.p0 + s.p1) / 2;
        p.save();
        if (s.horizontal)
            p.translate(mid, s.at + dir * off);
        else
            p.translate(s.at + dir * off, mid);
        // The origin has been moved to the title's centre, so it turns about its own middle and
        // stays centred along the axis.
        p.rotate(-static_cast<double>(title.angle()));
        p.drawText(QRect(-2000, -th / 2, 4000, th), Qt::AlignCenter, text);
        p.restore();
    }
}

void ChartPainter::series(QPainter& p, const Layout& L, const Series& s) const {
    // A pie does nothing here because paint draws it beforehand, outside the axis panes.
    switch (s.drawn().drawn) {
    case Drawn::bar:
    case Drawn::horizbar: bars(p, L, s); break;
    case Drawn::area: lines(p, L, s, true); break;
    case Drawn::point: markers(p, L, s); break;
    case Drawn::fastline: lines(p, L, s, false); break;
    case Drawn::line:
        lines(p, L, s, false);
        // Markers follow the line so that they cover it at each point.
        if (s.asLine().pointer().visible()) markers(p, L, s);
        break;
    case Drawn::candle:
    case Drawn::volume:
    case Drawn::highlow:
        // Upright lines and boxes on whole pixels: drawn crisp.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        if (s.drawn().drawn == Drawn::candle)
            candles(p, L, s);
        else if (s.drawn().drawn == Drawn::volume)
            volume(p, L, s);
        else
            highlow(p, L, s);
        p.restore();
        break;
    case Drawn::pie: break;
    }
    // Drawn last, so a function's extra lines lie over the series they belong to.
    if (s.functionType() >= 0) study_lines(p, L, s);
}

namespace {
// The points of s that can show on its X axis, [first, last): when X
// ascends, found by bisection with one point beyond each end (so lines
// leave the plot at its edges); else all of them. A page of a long series
// or a zoomed chart draws its own points only.
std::pair<std::size_t, std::size_t> visible_span(const Layout& L, const Series& s) {
    const std::vector<double>& xs = s.xValues().values();
    // Bisection needs sorted values, so a series whose X goes back and forth is walked in full.
    if (!s.extremes().ascending || xs.empty()) return {0, xs.size()};
    const tchart::AxisScale& sc = L.axis[static_cast<std::size_t>(tchart::x_axis_of(s))];
    const double lo = std::min(sc.min, sc.max), hi = std::max(sc.min, sc.max);
    // With X values 0 to 9 and an axis from 3 to 5, the searches give 3 and 6, and the extra
    // points widen this to 2 and 7: points 2 to 6 are drawn. The end is exclusive.
    std::size_t first = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), lo) - xs.begin());
    std::size_t last = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), hi) - xs.begin());
    first = first > 0 ? first - 1 : 0;
    last = std::min(xs.size(), last + 1);
    return {first, std::max(first, last)};
}

// The pixel width of a candle or high-low bar: 70 % of the point spacing,
// at least 3 pixels.
int candle_width(const Layout& L, const Series& s) {
    const tchart::AxisScale& xs = L.axis[static_cast<std::size_t>(tchart::x_axis_of(s))];
    // A series without a positive smallest gap, such as one with a single point, counts as spaced
    // by 1.
    const double gap = s.extremes().min_gap > 0 ? s.extremes().min_gap : 1;
    // A gap of 1 on an axis from 0 to 10 over 450 pixels is 45 pixels, and 70 % of it gives a
    // width of 31. The cap below holds the value in range when a deep zoom makes the spacing huge.
    const double px = gap / (xs.max - xs.min) * std::abs(xs.p1 - xs.p0);
    return std::max(3, static_cast<int>(std::min(px * 0.7, 10000.0)));
}
}  // namespace

void ChartPainter::candles(QPainter& p, const Layout& L, const Series& s) const {
    const std::vector<double>& xs = s.xValues().values();
    const std::vector<double>& cl = s.yValues().values();
    const std::vector<double>& op = s.openValues().values();
    const std::vector<double>& hi = s.highValues().values();
    const std::vector<double>& lo = s.lowValues().values();
    const int xa = static_cast<int>(tchart::x_axis_of(s)), ya = static_cast<int>(tchart::y_axis_of(s));
    const int w = candle_width(L, s);
    const QColor colour = qcolour(s.drawnColor());
    const QPen pen(colour, scaled(1, L));
    // The shortest column sets the limit, so columns of unequal length are not read past their
    // ends.
    const std::size_t n = std::min({xs.size(), cl.size(), op.size(), hi.size(), lo.size()});
    const auto [first, last] = visible_span(L, s);
    for (std::size_t i = first; i < n && i < last; ++i) {
        if (s.nulls()[i]) continue;
        const int x = L.pos(xa, xs[i]);
        const int yo = L.pos(ya, op[i]), yc = L.pos(ya, cl[i]);
        p.setPen(pen);
        // The line from high to low goes first and the body then covers its middle part.
        p.drawLine(x, L.pos(ya, hi[i]), x, L.pos(ya, lo[i]));
        // A close at or above the open is white, a lower one red; the series' own colour shows
        // only in the outline and the line.
        p.setBrush(cl[i] >= op[i] ? QColor(Qt::white) : QColor(255, 0, 0));
        // At least one pixel high, so a candle whose open equals its close still shows as a dash.
        p.drawRect(QRect(x - w / 2, std::min(yo, yc), w, std::max(1, std::abs(yo - yc))));
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::volume(QPainter& p, const Layout& L, const Series& s) const {
    const std::vector<double>& xs = s.xValues().values();
    const std::vector<double>& ys = s.yValues().values();
    const int xa = static_cast<int>(tchart::x_axis_of(s)), ya = static_cast<int>(tchart::y_axis_of(s));
    const tchart::AxisScale& sc = L.axis[static_cast<std::size_t>(ya)];
    // Lines rise from zero when the axis shows it, else from the axis minimum. On an axis from 100
    // to 500 they start at 100, which keeps the base inside the pane.
    const double base = (0 >= sc.min && 0 <= sc.max) ? 0 : sc.min;
    const int y0 = L.pos(ya, base);
    p.setPen(QPen(qcolour(s.drawnColor()), scaled(s.lineWidth(), L)));
    const auto [first, last] = visible_span(L, s);
    for (std::size_t i = first; i < xs.size() && i < last; ++i) {
        if (s.nulls()[i]) continue;
        const int x = L.pos(xa, xs[i]);
        p.drawLine(x, y0, x, L.pos(ya, ys[i]));
    }
}

void ChartPainter::highlow(QPainter& p, const Layout& L, const Series& s) const {
    const std::vector<double>& xs = s.xValues().values();
    const std::vector<double>& hi = s.highValues().values();
    const std::vector<double>& lo = s.lowValues().values();
    const int xa = static_cast<int>(tchart::x_axis_of(s)), ya = static_cast<int>(tchart::y_axis_of(s));
    const int w = candle_width(L, s);
    // Without an outline the box keeps exactly the width candle_width worked out, and the fill
    // alone gives the colour.
    p.setPen(Qt::NoPen);
    const std::size_t n = std::min({xs.size(), hi.size(), lo.size()});
    const auto [first, last] = visible_span(L, s);
    for (std::size_t i = first; i < n && i < last; ++i) {
        if (s.nulls()[i]) continue;
        const int x = L.pos(xa, xs[i]);
        const int y1 = L.pos(ya, hi[i]), y2 = L.pos(ya, lo[i]);
        // Each bar may have its own colour, so the brush is set inside the loop.
        p.setBrush(point_colour(s, static_cast<int>(i), s.colorEachPoint()));
        p.drawRect(QRect(x - w / 2, std::min(y1, y2), w, std::max(1, std::abs(y1 - y2))));
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::study_lines(QPainter& p, const Layout& L, const Series& s) const {
    // The extra lines a function yields beside its main values. They share the series' X values by
    // index, so the shorter of the two ends the line.
    const std::vector<std::vector<double>>& extra = c_.studyLines(s.index());
    if (extra.empty()) return;
    const std::vector<double>& xs = s.xValues().values();
    const int xa = static_cast<int>(tchart::x_axis_of(s)), ya = static_cast<int>(tchart::y_axis_of(s));
    QPen pen(qcolour(s.drawnColor()), scaled(1, L), Qt::DashLine);
    p.setPen(pen);
    for (const std::vector<double>& line : extra) {
        QPolygon run;
        for (std::size_t i = 0; i < line.size() && i < xs.size(); ++i) {
            // A value that is not finite marks a place where the function has no result, such as
            // the start of a moving average. The line breaks there, and a stretch of a single
            // point draws nothing.
            if (!std::isfinite(line[i])) {
                if (run.size() >= 2) p.drawPolyline(run);
                run.clear();
                continue;
            }
            run << QPoint(L.pos(xa, xs[i]), L.pos(ya, line[i]));
        }
        if (run.size() >= 2) p.drawPolyline(run);
    }
}

void ChartPainter::lines(QPainter& p, const Layout& L, const Series& s, bool fill) const {
    const std::vector<double>& xs = s.xValues().values();
    const std::vector<double>& ys = s.yValues().values();
    const std::vector<unsigned char>& nulls = s.nulls();
    const QColor colour = qcolour(s.drawnColor());
    const int n = static_cast<int>(xs.size());
    const int bx = static_cast<int>(tchart::x_axis_of(s)), ly = static_cast<int>(tchart::y_axis_of(s));
    const tchart::Pen& lp = s.asLine().pen();
    // A hidden pen leaves a line series with nothing to draw, but an area still needs its fill.
    if (!fill && !lp.visible()) return;
    const QColor line_colour = lp.color() == tchart::kDefaultColour ? colour : qcolour(lp.color());
    // The wider of the series' and the pen's width is used. An area's outline is black, because
    // the series' colour is already in its fill.
    QPen pen(fill ? QColor(Qt::black) : line_colour, scaled(std::max(s.lineWidth(), lp.width()), L));
    // Mitred corners would shoot out as long spikes where dense data turns sharply; bevelled ones
    // stay near the line.
    pen.setJoinStyle(Qt::BevelJoin);
    QPolygon run;
    // The reservation is capped at about a million points; the polygon grows by itself beyond
    // that.
    run.reserve(std::min(n, 1 << 20));
    // Draws the points gathered so far as one unbroken piece and empties the run. It is called at
    // each null and once after the loop; without that last call the final piece would be missing.
    auto flush = [&]() {
        if (run.size() >= 1 && fill) {
            const tchart::AxisScale& ys = L.axis[static_cast<std::size_t>(ly)];
            // Screen Y grows downwards, so the larger position is the lower edge of the axis, also
            // when the axis is inverted.
            const int base = std::max(ys.p0, ys.p1);
            if (L.depth) {
                // The depth face along the top edge.
                p.setPen(Qt::NoPen);
                p.setBrush(shade(colour, 80));
                for (int k = 0; k + 1 < run.size(); ++k) {
                    const QPoint a = run[k], b = run[k + 1];
                    const QPoint face[4] = {a, b, b + QPoint(L.depth, -L.depth),
                                            a + QPoint(L.depth, -L.depth)};
                    p.drawPolygon(face, 4);
                }
            }
            QPolygon poly = run;
            // Closes the shape by going down below the last point and back along the base to below
            // the first.
            poly << QPoint(run.back().x(), base) << QPoint(run.front().x(), base);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(poly);
            p.setBrush(Qt::NoBrush);
        }
        if (run.size() >= 2) {
            // The outline follows the fill, which would otherwise cover its lower half.
            p.setPen(pen);
            p.drawPolyline(run);
        }
        run.clear();
    };
    // Consecutive points on one pixel draw nothing new.
    int lx = 0, lyp = 0;
    bool have = false;
    const auto span = visible_span(L, s);
    for (int i = static_cast<int>(span.first); i < n && i < static_cast<int>(span.second); ++i) {
        if (nulls[static_cast<std::size_t>(i)]) {
            flush();
            // Forgets the last pixel, so a point after the gap starts the new run even when it
            // falls on the same pixel as the one before it.
            have = false;
            continue;
        }
        const int x = L.pos(bx, xs[static_cast<std::size_t>(i)]);
        const int y = L.pos(ly, ys[static_cast<std::size_t>(i)]);
        // A long series squeezed into few pixels shrinks to the points that make a visible
        // difference. Only neighbours are compared, so the shape of the line is unchanged.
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
    const auto span = visible_span(L, s);
    for (int i = static_cast<int>(span.first); i < n && i < static_cast<int>(span.second); ++i) {
        if (s.isNull(i)) continue;
        int x = 0, y = 0;
        tchart::point_xy(L, s, i, &x, &y);
        p.setBrush(point_colour(s, i, s.colorEachPoint()));
        // Y grows downwards, so style 2 points up and style 3 down. Styles 4 to 6 are strokes in
        // the black pen and do not use the brush. Style 8 is a single dot, 9 draws nothing, and an
        // unlisted style gives a square.
        switch (style) {
        case 1: p.drawEllipse(QPoint(x, y), r, r); break;
        case 2: {
            const QPoint tri[3] = {QPoint(x, y - r), QPoint(x + r, y + r), QPoint(x - r, y + r)};
            p.drawPolygon(tri, 3);
            break;
        }
        case 3: {
            const QPoint tri[3] = {QPoint(x, y + r), QPoint(x + r, y - r), QPoint(x - r, y - r)};
            p.drawPolygon(tri, 3);
            break;
        }
        case 4:
            p.drawLine(x - r, y, x + r, y);
            p.drawLine(x, y - r, x, y + r);
            break;
        case 5:
            p.drawLine(x - r, y - r, x + r, y + r);
            p.drawLine(x - r, y + r, x + r, y - r);
            break;
        case 6:
            p.drawLine(x - r, y, x + r, y);
            p.drawLine(x, y - r, x, y + r);
            p.drawLine(x - r, y - r, x + r, y + r);
            p.drawLine(x - r, y + r, x + r, y - r);
            break;
        case 7: {
            const QPoint dia[4] = {QPoint(x, y - r), QPoint(x + r, y), QPoint(x, y + r), QPoint(x - r, y)};
            p.drawPolygon(dia, 4);
            break;
        }
        case 8: p.drawPoint(x, y); break;
        case 9: break;
        default: p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r)); break;
        }
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::bars(QPainter& p, const Layout& L, const Series& s) const {
    const int n = s.count();
    const int d = L.depth;
    const auto span = visible_span(L, s);
    for (int i = static_cast<int>(span.first); i < n && i < static_cast<int>(span.second); ++i) {
        if (s.isNull(i)) continue;
        const Rect b = tchart::bar_rect(L, s, i);
        const QColor colour = point_colour(s, i, s.colorEachPoint());
        // The faces come before the front so that the front's border lies over the shared edges.
        // The top is shaded to 80 per cent and the side to 60, which sets them apart from the
        // front.
        if (d) {
            p.setPen(Qt::NoPen);
            // Top (or, for horizontal bars, end) face, then the side face.
            p.setBrush(shade(colour, 80));
            const QPoint top[4] = {QPoint(b.left, b.top), QPoint(b.right, b.top),
                                   QPoint(b.right + d, b.top - d), QPoint(b.left + d, b.top - d)};
            p.drawPolygon(top, 4);
            p.setBrush(shade(colour, 60));
            const QPoint side[4] = {QPoint(b.right, b.top), QPoint(b.right + d, b.top - d),
                                    QPoint(b.right + d, b.bottom - d), QPoint(b.right, b.bottom)};
            p.drawPolygon(side, 4);
        }
        const tchart::Pen& border = s.asBar().borderPen();
        if (border.visible())
            p.setPen(pen_of(border, L));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // A bar of zero height or width still shows as a line one pixel thick.
        p.drawRect(QRect(b.left, b.top, std::max(1, b.width()), std::max(1, b.height())));
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::pie(QPainter& p, const Layout& L, const Series& s) const {
    std::vector<double> start, sweep;
    tchart::pie_angles(s, &start, &sweep);
    const QRect r = qrect(L.pie);
    // A chart too small to leave room for the pie draws none.
    if (r.width() <= 0 || r.height() <= 0) return;
    const int n = s.count();
    p.setPen(Qt::NoPen);
    // The depth is a stack of darker copies, each one pixel higher than the one before. Going from
    // the lowest up to offset 1 lets the nearer copies cover the farther ones, and the coloured
    // top follows at offset 0.
    for (int k = L.depth; k > 0; --k)
        for (int i = 0; i < n; ++i) {
            // Qt draws a slice of no extent as a bare radius line, so points without a share are
            // left out.
            if (sweep[static_cast<std::size_t>(i)] <= 0) continue;
            p.setBrush(shade(point_colour(s, i, s.colorEachPoint()), 60));
            p.drawPie(r.translated(0, k),
                      static_cast<int>(std::lround(start[static_cast<std::size_t>(i)] * 16)),
                      static_cast<int>(std::lround(sweep[static_cast<std::size_t>(i)] * 16)));
        }
    p.setPen(QPen(Qt::black, scaled(1, L)));
    for (int i = 0; i < n; ++i) {
        if (sweep[static_cast<std::size_t>(i)] <= 0) continue;
        p.setBrush(point_colour(s, i, s.colorEachPoint()));
        // Angles are in degrees, while drawPie counts sixteenths of a degree: a quarter of the
        // circle, 90, is passed as 1440.
        p.drawPie(r, static_cast<int>(std::lround(start[static_cast<std::size_t>(i)] * 16)),
                  static_cast<int>(std::lround(sweep[static_cast<std::size_t>(i)] * 16)));
    }
    // A ring is a full pie with its middle painted over in the canvas colour. A quarter is taken
    // off on each side, so a pie 200 pixels wide gets a hole of 100.
    if (s.drawn().hole) {
        const COLORREF b = c_.canvas().brush().color();
        p.setBrush(qcolour(b == tchart::kDefaultColour ? tchart::kPanelColour : b));
        p.drawEllipse(
            QRectF(r).adjusted(r.width() / 4.0, r.height() / 4.0, -r.width() / 4.0, -r.height() / 4.0));
    }
    p.setBrush(Qt::NoBrush);
}

namespace {
// The marks drawn: every drawEvery-th point from the first that shows, at
// most 1,000.
void mark_range(const Layout& L, const Series& s, int* from, int* to, int* every) {
    // The start is rounded down to a multiple of the step, so the same points keep their marks
    // while the chart is panned. With the first visible point 23 and a step of 10 the marks begin
    // at 20 and end before 10,020 at the latest.
    const auto span = visible_span(L, s);
    *every = std::max(1, s.marks().drawEvery());
    *from = static_cast<int>(span.first) / *every * *every;
    *to = static_cast<int>(std::min<long>(
        {static_cast<long>(s.count()), static_cast<long>(span.second), *from + 1000L * *every}));
}
}  // namespace

// The one place where a mark's box is worked out, for painting and for hit testing alike. The
// scale must be the one painted with, or the two would disagree.
MarkPlace mark_place(const Layout& L, const Series& s, int i) {
    const tchart::Marks& m = s.marks();
    const QFont font = chart_font(m.font(), L.scale);
    const QFontMetrics fm(font);
    const int pad = scaled(2, L);
    const int arrow = std::clamp(static_cast<int>(std::lround(m.arrowLength() * L.scale)), -10000, 10000);
    MarkPlace mp;
    int x = 0, y = 0;
    tchart::point_xy(L, s, i, &x, &y);
    // Marks of upright bars stand on the bar's top edge, and those of high-low bars and candles on
    // the high value, so they do not cover the shape.
    if (s.drawn().drawn == Drawn::bar) y = tchart::bar_rect(L, s, i).top;
    if (s.drawn().drawn == Drawn::highlow || s.drawn().drawn == Drawn::candle)
        y = L.pos(static_cast<int>(tchart::y_axis_of(s)), s.highValues().value(i));
    mp.text = qtext(m.text(i));
    const QStringList lines = mp.text.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    w += 2 * pad;
    const int h = fm.height() * static_cast<int>(lines.size());
    int dx = 0, dy = 0;
    // The offset moves the box but not the anchor, so the arrow of a displaced mark still starts
    // at its point.
    m.offset(i, &dx, &dy);
    mp.anchor = QPoint(x, y);
    // Centred over the point with the arrow's length between them. For a point at (100, 80), a box
    // of 40 by 14 and an arrow of 10, the box starts at (80, 56) and its lower edge is at 70.
    mp.box = QRect(x - w / 2 + dx, y - h - arrow + dy, w, h);
    mp.arrow = arrow;
    return mp;
}

int mark_at(const Layout& L, const Series& s, int x, int y) {
    // The same conditions under which paint leaves marks out, so a mark that is not drawn cannot
    // be hit. The answer -1 means no mark.
    if (!s.visible() || !s.marks().visible() || s.drawn().drawn == Drawn::pie) return -1;
    int from = 0, to = 0, every = 1;
    mark_range(L, s, &from, &to, &every);
    int hit = -1;
    for (int i = from; i < to; i += every)
        if (!s.isNull(i) && mark_place(L, s, i).box.contains(x, y)) hit = i;  // the last drawn is on top
    return hit;
}

void ChartPainter::marks(QPainter& p, const Layout& L, const Series& s) const {
    const tchart::Marks& m = s.marks();
    const QFont font = chart_font(m.font(), L.scale);
    p.setFont(font);
    if (s.drawn().drawn == Drawn::pie) return;  // a pie's values show in the legend
    int from = 0, to = 0, every = 1;
    mark_range(L, s, &from, &to, &every);
    for (int i = from; i < to; i += every) {
        if (s.isNull(i)) continue;
        const MarkPlace mp = mark_place(L, s, i);
        const QRect& box = mp.box;
        if (m.arrowPen().visible() && mp.arrow > 0) {
            p.setPen(pen_of(m.arrowPen(), L));
            // Drawn before the box, which then covers the arrow's end. It meets the box at the
            // middle of its lower edge.
            p.drawLine(mp.anchor.x(), mp.anchor.y(), box.center().x(), box.bottom());
        }
        if (!m.transparent()) {
            p.setPen(QPen(QColor(128, 128, 128), scaled(1, L)));
            p.setBrush(qcolour(m.color()));
            if (m.shape() == 1)
                p.drawRoundedRect(box, 3 * L.scale, 3 * L.scale);
            else
                p.drawRect(box);
        }
        p.setPen(qcolour(m.font().color()));
        p.drawText(box, Qt::AlignCenter, mp.text);
    }
    p.setBrush(Qt::NoBrush);
}

void ChartPainter::titles(QPainter& p, const Layout& L) const {
    // A text line's block number indexes this array, so the order must match the numbers the
    // layout gives out. The clamp below turns a number out of range into the nearest block.
    const tchart::Title* blocks[] = {&c_.header(), &c_.subTitle(), &c_.footer(), &c_.subFooter()};
    auto draw = [&](const std::vector<tchart::TextLine>& lines) {
        for (const tchart::TextLine& t : lines) {
            const tchart::Title& b = *blocks[std::clamp(t.block, 0, 3)];
            if (b.color() != tchart::kDefaultColour) p.fillRect(qrect(t.rect), qcolour(b.color()));
            // A title whose font was left at the default takes the layout's pixel size as it
            // stands; a font set by the user is scaled here.
            p.setFont(b.font() == tchart::Font() ? chart_font(L.font_px) : chart_font(b.font(), L.scale));
            p.setPen(qcolour(b.font().color()));
            const int h = t.alignment == 0   ? Qt::AlignLeft
                          : t.alignment == 1 ? Qt::AlignRight
                                             : Qt::AlignHCenter;
            // The layout has already broken the text into lines, each with its own rectangle, so
            // only the alignment within it is left to do.
            p.drawText(qrect(t.rect), h | Qt::AlignVCenter, qtext(t.text));
        }
    };
    draw(L.header);
    draw(L.footer);
}

void ChartPainter::legend(QPainter& p, const Layout& L) const {
    if (!L.legend_shown) return;
    const tchart::Legend& lg = c_.legend();
    const QRect box = qrect(L.legend);
    // Round corners: a radius of a fifth of the shorter side, at most 8
    // pixels at 100 %.
    const double radius =
        lg.roundFrame() ? std::min(8.0 * L.scale, std::min(box.width(), box.height()) / 5.0) : 0;
    // Frame, shadow and fill all go through this one choice between round and square corners, so
    // their outlines match.
    const auto shape = [&](const QRect& r, const QPen& pen, const QBrush& brush) {
        p.setPen(pen);
        p.setBrush(brush);
        if (radius > 0)
            p.drawRoundedRect(r, radius, radius);
        else
            p.drawRect(r);
    };
    if (!lg.transparent()) {
        // A shadow size of 3 at scale 2 becomes 6 pixels. A negative size counts as none, and the
        // shadow is painted first so that the legend's fill covers all but its edge.
        const int sh = std::clamp(static_cast<int>(std::lround(lg.shadowSize() * L.scale)), 0, 10000);
        if (sh > 0) {
            if (radius > 0)
                shape(box.translated(sh, sh), Qt::NoPen, QColor(128, 128, 128));
            else
                p.fillRect(box.translated(sh, sh), QColor(128, 128, 128));
        }
        if (radius > 0)
            shape(box, Qt::NoPen, qcolour(lg.color()));
        else
            p.fillRect(box, qcolour(lg.color()));
    }
    // The frame is separate from the fill, so a transparent legend can still have one.
    if (lg.framePen().visible()) shape(box, pen_of(lg.framePen(), L), Qt::NoBrush);
    p.setFont(lg.font() == tchart::Font() ? chart_font(L.font_px) : chart_font(lg.font(), L.scale));
    for (const tchart::LegendItem& it : L.legend_items) {
        // Entries without a check box have an empty rectangle here.
        if (it.check.width() > 0) {
            p.setPen(QPen(Qt::black, scaled(1, L)));
            p.setBrush(Qt::white);
            const QRect cb = qrect(it.check);
            p.drawRect(cb);
            if (it.checked) {
                // The tick is two strokes that meet near the bottom middle of the box, kept two
                // pixels off its edges.
                p.drawLine(cb.left() + 2, cb.center().y(), cb.center().x(), cb.bottom() - 2);
                p.drawLine(cb.center().x(), cb.bottom() - 2, cb.right() - 2, cb.top() + 2);
            }
        }
        p.setPen(QPen(Qt::black, scaled(1, L)));
        p.setBrush(qcolour(it.colour));
        p.drawRect(qrect(it.symbol));
        p.setPen(lg.textInSeriesColours() ? qcolour(it.colour) : qcolour(lg.font().color()));
        // The text keeps to its entry's cell, so that a long one does not
        // run over the next column's.
        const int right = it.text_right > it.text_x ? it.text_right : L.legend.right;
        // An entry whose right limit does not lie beyond its text start uses the legend's right
        // edge instead.
        p.drawText(QRect(it.text_x, it.text_y, right - it.text_x, L.legend_line_h),
                   Qt::AlignLeft | Qt::AlignVCenter, qtext(it.text));
    }
    p.setBrush(Qt::NoBrush);
}

}  // namespace tcview
