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

// Fallback measures, in use while no other metrics are installed. Width counts bytes rather than
// characters, and both measures round up so that text gets no less than its estimate: 10 bytes at
// 11 px give 60.5, so 61, and the height is 13.2, so 14.
class Approx : public TextMetrics {
public:
    int width(const std::string& text, int px) const override {
        return static_cast<int>(std::ceil(static_cast<double>(text.size()) * px * 0.55));
    }
    int height(int px) const override { return static_cast<int>(std::ceil(px * 1.2)); }
};
const Approx kApprox;
// Null means the built-in estimate; text_metrics() makes that choice at each call, so it can be
// switched between two layouts.
const TextMetrics* g_metrics = nullptr;

// Rounds to the nearest pixel with halves away from zero: 11 at scale 1.25 is 13.75, so 14.
int scaled(double v, double scale) { return static_cast<int>(std::lround(v * scale)); }

// Hidden series and pies neither keep an axis in use nor stretch its range; the axis helpers below
// all go through this test.
bool on_axes(const Series& s) { return s.visible() && s.drawn().drawn != Drawn::pie; }
bool barlike(Drawn d) { return d == Drawn::bar || d == Drawn::horizbar; }

bool is_top_or_right(AxisId id) { return id == AxisId::top || id == AxisId::right; }
// Left, bottom and custom axes are returned unchanged, so only top and right can follow another
// axis.
AxisId partner(AxisId id) {
    return id == AxisId::top ? AxisId::bottom : id == AxisId::right ? AxisId::left : id;
}

// Any visible series on the axis (X or Y).
bool used_axis(const Chart& c, AxisId id) {
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (on_axes(s) && (x_axis_of(s) == id || y_axis_of(s) == id)) return true;
    }
    return false;
}

// The first visible series whose X values lie along the axis.
const Series* first_x_series(const Chart& c, AxisId id) {
    // Series order decides: when several series share the axis, the first one supplies its labels.
    // The pointer refers into the chart.
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (on_axes(s) && x_axis_of(s) == id) return &s;
    }
    return nullptr;
}

// Fills in the value range and the date flag, not pixels or ticks. For an unused top or right
// axis, done must already hold the partner's finished scale, so compute_layout has to keep its
// order of calls.
AxisScale scale_of(const Chart& c, AxisId id, const std::vector<AxisScale>& done) {
    const Axis& a = c.axes().axis(id);
    AxisScale s;
    s.horizontal = a.horizontal();
    const bool own = used_axis(c, id);
    // A top or right axis that is not fully automatic keeps its own limits even when no series
    // uses it.
    if (!own && is_top_or_right(id) && a.automatic()) {
        // An unused top or right axis mirrors its partner.
        const AxisScale& from = done[static_cast<std::size_t>(partner(id))];
        s.min = from.min;
        s.max = from.max;
        s.datetime = a.dateTime() || from.datetime;
        return s;
    }
    bool any = false;
    double dmin = 0, dmax = 0;
    // Needed for axes with fixed limits too: one end may still be automatic, and then it is taken
    // from dmin or dmax below.
    auto_range(c, id, &dmin, &dmax, &any);
    const Pages& pg = c.pages();
    if (a.automatic() && pg.pointsPerPage() > 0 && id == AxisId::bottom) {
        // The page's points of the longest series, found by index.
        const Series* longest = nullptr;
        // The strict comparison keeps the earlier series when two are equally long.
        for (int i = 0; i < c.seriesCount(); ++i)
            if (on_axes(c.series(i)) && x_axis_of(c.series(i)) == id &&
                (!longest || c.series(i).count() > longest->count()))
                longest = &c.series(i);
        if (longest && longest->count() > 0) {
            // Pages count from 1. With 10 points a page, page 3 covers indexes 20 to 29; if the
            // series has 25 points, the last index is cut to 24. Both ends are held to the last
            // point so that the lookups below stay inside the values.
            const long n = pg.pointsPerPage();
            const long page = std::clamp(pg.currentPage(), 1, pg.pageCount());
            const long first = std::min<long>((page - 1) * n, longest->count() - 1);
            const long last = std::min<long>(page * n - 1, longest->count() - 1);
            const std::vector<double>& xs = longest->xValues().values();
            dmin = xs[static_cast<std::size_t>(first)];
            dmax = xs[static_cast<std::size_t>(last)];
            // X values may be stored in descending order, in which case the page's first point has
            // the larger value.
            if (dmin > dmax) std::swap(dmin, dmax);
            // Half the smallest distance between X values, or 0.5 when there is none, as with a
            // single point. Bars, candles and high-low marks have a width around their X, so the
            // page's outermost ones would be cut without it.
            const double pad = longest->extremes().min_gap > 0 ? longest->extremes().min_gap / 2 : 0.5;
            const Drawn d = longest->drawn().drawn;
            if (barlike(d) || d == Drawn::candle || d == Drawn::highlow) {
                dmin -= pad;
                dmax += pad;
            }
            any = true;
        }
    }
    if (a.automatic()) {
        if (!any) {
            s.min = 0;
            s.max = 1;
        } else {
            s.min = dmin;
            s.max = dmax;
            // A range without extent would leave nothing to divide by when values are mapped to
            // pixels. One value of 5 becomes 4 to 6. The negated test also catches limits that are
            // not numbers.
            if (!(s.max > s.min)) {
                s.min -= 1;
                s.max += 1;
            }
        }
    } else {
        // Each end is chosen on its own: an automatic end follows the data if there is some,
        // otherwise the user's value stands. Limits that are equal or reversed keep the minimum,
        // so 10 and 5 become 10 to 11.
        s.min = a.automaticMinimum() && any ? dmin : a.userMinimum();
        s.max = a.automaticMaximum() && any ? dmax : a.userMaximum();
        if (!(s.max > s.min)) s.max = s.min + 1;
    }
    s.datetime = a.dateTime();
    // Unless the axis itself is set to dates, the first series found on it decides, by its X or
    // its Y values according to the role the axis plays for it. The break keeps later series from
    // changing that.
    for (int i = 0; i < c.seriesCount() && !s.datetime; ++i) {
        const Series& sr = c.series(i);
        if (!on_axes(sr)) continue;
        if (x_axis_of(sr) == id)
            s.datetime = sr.xValues().dateTime();
        else if (y_axis_of(sr) == id)
            s.datetime = sr.yValues().dateTime();
        else
            continue;
        break;
    }
    return s;
}

// Takes the range from s and the axis length in pixels, and adds the label settings and ticks. The
// label branch appends, so s must come in without ticks. Its ticks get position 0; compute_layout
// sets the real positions once the plot rectangle is final.
void make_ticks(const Chart& c, AxisScale& s, AxisId id, int length, const TickSpace& sp) {
    const Axis& a = c.axes().axis(id);
    const bool horizontal = a.horizontal();
    const int style = a.labels().style();
    s.show_labels = a.labels().visible() && style != 1;
    s.value_format = a.labels().valueFormat();
    s.datetime_format = a.labels().dateTimeFormat();
    s.increment = a.increment();
    // A top or right axis that follows its partner also takes the partner's point labels, since no
    // series of its own lies along it.
    AxisId xid = id;
    if (!used_axis(c, id) && is_top_or_right(id)) xid = partner(id);
    const Series* lab = first_x_series(c, xid);
    // Style 0 uses point labels if the series has them, style 4 uses them regardless, and style 3
    // writes the X values themselves. In these cases there is one tick for each point in range;
    // otherwise the ticks are computed from the range.
    if (lab && ((style == 0 && lab->hasLabels()) || style == 4 || style == 3)) {
        s.labels = true;
        const std::vector<double>& xs = lab->xValues().values();
        for (std::size_t i = 0; i < xs.size() && s.ticks.size() < 100000; ++i) {
            // Written as a negation so that an X value that is not a number is skipped as well.
            if (!(xs[i] >= s.min && xs[i] <= s.max)) continue;
            std::string t;
            if (style == 3) {
                t = s.datetime
                        ? format_date(xs[i], s.datetime_format.empty() ? "dd/mm/yy" : s.datetime_format)
                        : (s.value_format.empty() ? format_value(xs[i], 0.001)
                                                  : format_picture(xs[i], s.value_format));
                if (!s.value_format.empty() || s.datetime) {
                } else {
                    // Trim the zeros of the automatic text.
                    while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
                        // The loop ends once the point is gone, so zeros of the whole part
                        // survive: "2.500" becomes "2.5", and "10.000" becomes "10." and then
                        // "10", not "1".
                        const bool dot = t.back() == '.';
                        t.pop_back();
                        if (dot) break;
                    }
                }
            } else {
                t = lab->pointLabel(static_cast<int>(i));
            }
            s.ticks.push_back(Tick{xs[i], 0, std::move(t)});
        }
    } else if (s.datetime) {
        date_ticks(s, horizontal, length, sp);
    } else {
        numeric_ticks(s, horizontal, length, sp);
    }
    // Only the texts go; the ticks stay, with their values, for an axis without labels.
    if (!s.show_labels)
        for (Tick& t : s.ticks) t.text.clear();
}

// compute_layout must pass the same font size here as it gave make_ticks, or the reserved room
// will not match the labels.
int widest(const AxisScale& s, int font_px) {
    int w = 0;
    for (const Tick& t : s.ticks) w = std::max(w, text_metrics().width(t.text, font_px));
    return w;
}

// Cuts a strip for the title off the top or bottom of r, so each call starts where the previous
// one stopped. Two lines of 14 px with a gap of 4 move the edge by 32. Nothing is taken when the
// title is hidden or all its lines are empty, but an empty line among others keeps its height.
void place_lines(const Title& t, const Layout& L, Rect& r, bool top, int block, std::vector<TextLine>* out) {
    if (!t.visible()) return;
    const TextList& lines = t.text();
    bool any = false;
    for (int i = 0; i < lines.count(); ++i) any = any || !lines.item(i).empty();
    if (!any) return;
    const int n = lines.count();
    const int gap = scaled(4, L.scale);
    // A title whose font equals the default uses the layout's common line height; another font is
    // measured at its own scaled size, at least 1 px.
    const int lh = t.font() == Font()
                       ? L.line_h
                       : text_metrics().height(std::max(1, scaled(t.font().pixels(), L.scale)));
    int y = top ? r.top : r.bottom - n * lh;
    for (int i = 0; i < n; ++i, y += lh)
        out->push_back(TextLine{lines.item(i), Rect{r.left, y, r.right, y + lh}, t.alignment(), block});
    if (top)
        r.top += n * lh + gap;
    else
        r.bottom -= n * lh + gap;
}

// Ten significant digits hide binary rounding noise, so 0.1 + 0.2 reads "0.3", and trailing zeros
// are dropped. std::to_chars ignores the locale, so the decimal sign is a point everywhere.
std::string value_text(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

// A legend entry before it has a place. series is the index of the series it stands for, or -1
// when the entry is a single point of one.
struct Item {
    std::string first;
    COLORREF second;
    int series;
    bool checked;
};

// The measures an entry of the legend is drawn with: padding inside the
// box, the gap after the symbol (twice it between entries), the line
// height, the check box with its gap (0 without), the symbol's size.
struct LegendCell {
    int pad = 0, gap = 0, lh = 0, box = 0, sym = 0, symh = 0;
};

// The entry of it whose cell starts at (x, y); its text is cut at right.
LegendItem legend_entry(const Item& it, const LegendCell& b, int x, int y, int right) {
    // Symbol and check box are each centred on the line. With a line of 14, a symbol 9 high starts
    // 2 px down; a box measure of 14 with a gap of 4 gives a 10 px box, also 2 px down, and moves
    // the symbol 14 px to the right.
    const int sy = y + (b.lh - b.symh) / 2;
    const int sx = x + b.box;
    const int cy = y + (b.lh - (b.box - b.gap)) / 2;
    return LegendItem{it.first,
                      it.second,
                      Rect{sx, sy, sx + b.sym, sy + b.symh},
                      sx + b.sym + b.gap,
                      y,
                      it.series,
                      b.box ? Rect{x, cy, x + b.box - b.gap, cy + b.box - b.gap} : Rect{},
                      it.checked,
                      right};
}

// A left or right legend: a column as tall as the room, and as many more
// beside it as the entries need, each as wide as its widest entry; the
// box no wider than the room, a column that would start outside it left
// out and the text of one reaching out of it cut.
void legend_columns(const std::vector<Item>& items, const std::vector<int>& widths, const LegendCell& b,
                    bool right, Layout& L, Rect& r) {
    const int n = static_cast<int>(items.size());
    // The added 1 admits a last row that is one pixel short of room; the box height is capped to
    // the room further down. With a height of 100, padding 4 and lines of 14, 93 / 14 gives 6
    // rows.
    const int per = std::max(0, (r.height() - 2 * b.pad + 1) / b.lh);
    const int rows = per > 0 ? per : n;  // no row fits: the box of one column, empty
    std::vector<int> colw;
    // Entries fill one column before the next starts: with 6 rows, entries 0 to 5 make the first
    // column and 6 and 7 the second.
    for (int i = 0; i < n; ++i) {
        if (i % rows == 0) colw.push_back(0);
        colw.back() = std::max(colw.back(), widths[static_cast<std::size_t>(i)]);
    }
    // Summed in 64 bits because many wide entries could pass the range of int; the result is then
    // cut to the width of the room, which fits again.
    long long total = 2LL * b.pad + 2LL * b.gap * static_cast<long long>(colw.size() - 1);
    for (int w : colw) total += w;
    const int w = static_cast<int>(std::min<long long>(total, std::max(0, r.width())));
    const int h = std::min(std::min(n, rows) * b.lh + 2 * b.pad, std::max(0, r.height()));
    const int x0 = right ? r.right - w : r.left;
    L.legend = Rect{x0, r.top, x0 + w, r.top + h};
    // The margin is taken even when the box fills the whole room, so r can end with its right edge
    // left of its left edge. compute_layout restores the order of the plot's edges afterwards.
    if (right)
        r.right -= w + 2 * b.gap;
    else
        r.left += w + 2 * b.gap;
    if (per == 0) return;
    int x = x0 + b.pad;
    for (std::size_t col = 0; col < colw.size(); ++col) {
        // x only grows, so once the check box and symbol of one column do not fit, no later column
        // can fit either.
        if (x + b.box + b.sym > L.legend.right - b.pad) break;
        // The text ends at the column's own width plus the gap, or at the edge of the box if that
        // comes first.
        const int end = std::min(x + colw[col] + b.gap, L.legend.right);
        for (int i = static_cast<int>(col) * per; i < n && i < static_cast<int>(col + 1) * per; ++i)
            L.legend_items.push_back(legend_entry(items[static_cast<std::size_t>(i)], b, x,
                                                  r.top + b.pad + (i % per) * b.lh, end));
        x += colw[col] + 2 * b.gap;
    }
}

// A top or bottom legend: its entries in a row centred across the room,
// wrapped onto as many more rows as they need, each row as many entries
// as fit across; at most as many rows as the room is tall (one at least).
// An entry wider than the room has a row of its own, its text cut.
void legend_rows(const std::vector<Item>& items, const std::vector<int>& widths, const LegendCell& b,
                 bool top, Layout& L, Rect& r) {
    const int room = std::max(0, r.width());
    std::vector<int> first, across;  // each row's first entry and its width
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int w = widths[i];
        // With a room of 200, padding and gap of 4 and three entries 60 wide, two need 8 + 60 + 8
        // + 60 = 136, but the third would bring it to 204 and so opens a second row. The first
        // entry always opens a row, whatever its width.
        if (!first.empty() && 2 * b.pad + across.back() + 2 * b.gap + w <= room) {
            across.back() += 2 * b.gap + w;
            continue;
        }
        first.push_back(static_cast<int>(i));
        across.push_back(w);
    }
    // Rows beyond the height of the room are left out together with their entries. At least one
    // remains, which max_element below depends on; that in turn needs a list with entries, which
    // place_legend ensures by returning early on an empty one.
    const int rows = std::min(static_cast<int>(first.size()), std::max(1, (r.height() - 2 * b.pad) / b.lh));
    const int total = 2 * b.pad + *std::max_element(across.begin(), across.begin() + rows);
    const int h = rows * b.lh + 2 * b.pad;
    // Centred, but never starting left of the room; a total wider than the room is cut at its
    // right edge instead.
    const int x0 = std::max(r.left, r.left + (r.width() - total) / 2);
    const int y0 = top ? r.top : r.bottom - h;
    L.legend = Rect{x0, y0, std::min(r.right, x0 + total), y0 + h};
    if (top)
        r.top += h + b.gap;
    else
        r.bottom -= h + b.gap;
    const int right = L.legend.right - b.pad;
    for (int row = 0; row < rows; ++row) {
        // A row ends where the next one begins, and the last row ends with the list. The next row
        // is looked up among all rows, including those left out, so the last row shown does not
        // swallow their entries.
        const std::size_t end = static_cast<std::size_t>(row) + 1 < first.size()
                                    ? static_cast<std::size_t>(first[static_cast<std::size_t>(row) + 1])
                                    : items.size();
        const int y = y0 + b.pad + row * b.lh;
        int x = x0 + b.pad;
        for (std::size_t i = static_cast<std::size_t>(first[static_cast<std::size_t>(row)]); i < end; ++i) {
            if (x + b.box + b.sym > right) break;
            L.legend_items.push_back(
                legend_entry(items[i], b, x, y, std::min(x + widths[i] + b.gap, L.legend.right)));
            x += widths[i] + 2 * b.gap;
        }
    }
}

// Collects the entries, measures them and hands them to the column or row placement, which takes
// the legend's room out of r. legend_shown is set only when there is something to list, so an
// empty legend costs no room.
void place_legend(const Chart& c, Layout& L, Rect& r) {
    const Legend& lg = c.legend();
    if (!lg.visible()) return;
    const TextMetrics& M = text_metrics();
    L.legend_font_px = lg.font() == Font() ? L.font_px : std::max(1, scaled(lg.font().pixels(), L.scale));
    L.legend_line_h = M.height(L.legend_font_px);
    std::vector<Item> items;
    int visible = 0;
    const Series* pie = nullptr;
    const Series* first = nullptr;
    auto value_of = [](const Series& s, int i) {
        return s.pointLabel(i).empty() ? value_text(s.yValues().value(i)) : s.pointLabel(i);
    };
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        // With check boxes a hidden series is still listed, as an unchecked entry; without them it
        // is absent.
        if (!s.visible() && !lg.checkBoxes()) continue;
        if (s.visible()) {
            ++visible;
            if (!first) first = &s;
            if (s.drawn().drawn == Drawn::pie) pie = &s;
        }
        std::string text = s.title().empty() ? s.name() : s.title();
        // Style 3 shows the last value that is not null in place of the name; the text stays empty
        // when the series has none.
        if (lg.style() == 3) {
            text.clear();
            for (int k = s.count() - 1; k >= 0; --k)
                if (!s.isNull(k)) {
                    text = value_text(s.yValues().value(k));
                    break;
                }
        }
        items.push_back(Item{text, s.drawnColor(), i, s.visible()});
    }
    const Series* by_point = nullptr;
    // Style 0 lists slices only when a pie is the single visible series; style 2 lists the points
    // of the first visible series of any kind. If no series is visible, by_point stays null and
    // the series entries are kept.
    if (lg.style() == 0 && visible == 1 && pie) by_point = pie;
    if (lg.style() == 2) by_point = first;
    if (by_point) {
        // One series' points: slices of a pie, values of the first series.
        items.clear();
        // At most the first 1000 points are looked at, which bounds the legend for a long series.
        for (int i = 0; i < by_point->count() && i < 1000; ++i) {
            if (by_point->isNull(i)) continue;
            // A point's own colour wins, then the palette colour for its index if the series
            // colours each point, then the colour of the series.
            const COLORREF pc = by_point->pointColor(i);
            items.push_back(Item{value_of(*by_point, i),
                                 pc != kDefaultColour         ? pc
                                 : by_point->colorEachPoint() ? palette_colour(i)
                                                              : by_point->drawnColor(),
                                 -1, true});
        }
    }
    if (items.empty()) return;
    LegendCell b;
    b.gap = b.pad = scaled(4, L.scale);
    b.lh = std::max(1, L.legend_line_h);
    // A width in per cent of the line height, or in pixels; any stored
    // value gives a width (the size is bounded below).
    const long long pct = static_cast<long long>(b.lh) * lg.symbol().width() / 100;
    const int symw = lg.symbol().widthUnit() == 0 ? static_cast<int>(std::clamp(pct, -100000LL, 100000LL))
                                                  : lg.symbol().width();
    b.sym = std::clamp(scaled(symw, L.scale), 1, 1000);
    // Holds the side of the check box plus the gap after it, and 0 switches the box off in
    // legend_entry. A line of 14 gives a side of 10.
    b.box = lg.checkBoxes() ? std::max(1, b.lh * 3 / 4) + b.gap : 0;
    b.symh = std::max(1, b.lh * 2 / 3);
    std::vector<int> widths;
    // Must add up the same parts that legend_entry lays side by side, or entries would overlap or
    // their text be cut early.
    for (auto& it : items) widths.push_back(b.box + b.sym + b.gap + M.width(it.first, L.legend_font_px));
    L.legend_shown = true;
    const int align = lg.alignment();
    // Alignment 0 is left, 1 right, 2 top, and every value above 2 is treated as bottom.
    if (align <= 1)
        legend_columns(items, widths, b, align == 1, L, r);
    else
        legend_rows(items, widths, b, align == 2, L, r);
}

// Gives each bar series a slot, stacks the values of grouped series and derives the bar widths in
// pixels. The widths come from p0 and p1 of the axes, so it must run after compute_layout has
// settled those.
void place_bars(const Chart& c, Layout& L) {
    const std::size_t ns = static_cast<std::size_t>(c.seriesCount());
    // A series that is not drawn as bars keeps slot -1. One that is not stacked keeps empty lo and
    // hi lists, which makes point_xy and bar_rect fall back to its own value and a base of 0.
    L.bar_slot.assign(ns, -1);
    L.bar_lo.assign(ns, {});
    L.bar_hi.assign(ns, {});
    // Index 0 is for vertical bars and index 1 for horizontal ones, here and in the other pairs
    // below; the two directions share neither slots nor widths.
    double gap[2] = {0, 0};
    int width_pct[2] = {70, 70};
    // Slots: side-by-side series take one each; stacked series one per
    // stack group; multi-bar 0 overlaps in slot 0.
    std::vector<std::pair<int, int>> groups[2];  // (group, slot)
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!s.visible()) continue;
        const Drawn d = s.drawn().drawn;
        if (!barlike(d)) continue;
        const int k = d == Drawn::bar ? 0 : 1;
        int& slots = k == 0 ? L.bar_slots : L.hbar_slots;
        const int mode = s.asBar().multiBar();
        int slot = -1;
        // Two side-by-side series followed by two series of one stack group take slots 0, 1, 2 and
        // 2, so three slots in all. Mode 0 reserves slot 0 but adds no further one.
        if (mode == 0) {
            slot = 0;
            slots = std::max(slots, 1);
        } else if (mode >= 2) {
            for (auto& g : groups[k])
                if (g.first == s.asBar().stackGroup()) slot = g.second;
            if (slot < 0) {
                slot = slots++;
                groups[k].emplace_back(s.asBar().stackGroup(), slot);
            }
        } else {
            slot = slots++;
        }
        L.bar_slot[static_cast<std::size_t>(i)] = slot;
        width_pct[k] = s.asBar().widthPercent();
        // The smallest distance over all series of this direction counts, so the bars are sized
        // for the densest one.
        const double g = s.extremes().min_gap;
        if (g > 0) gap[k] = gap[k] == 0 ? g : std::min(gap[k], g);
    }
    // Stacks: by point index within a stack group.
    for (int k = 0; k < 2; ++k)
        for (auto& g : groups[k]) {
            std::vector<double> pos_sum, neg_sum, total;
            std::vector<int> members;
            for (int i = 0; i < c.seriesCount(); ++i) {
                const Series& s = c.series(i);
                if (!s.visible() || !barlike(s.drawn().drawn) || (s.drawn().drawn == Drawn::bar) != (k == 0))
                    continue;
                if (s.asBar().multiBar() < 2 || s.asBar().stackGroup() != g.first) continue;
                members.push_back(i);
                const std::vector<double>& ys = s.yValues().values();
                if (total.size() < ys.size()) total.resize(ys.size(), 0);
                // Absolute values, so that negative parts add to the whole a percentage is taken
                // of instead of shrinking it.
                for (std::size_t j = 0; j < ys.size(); ++j)
                    if (!s.nulls()[j]) total[j] += std::fabs(ys[j]);
            }
            for (int i : members) {
                const Series& s = c.series(i);
                const bool pct = s.asBar().multiBar() == 3;
                const std::vector<double>& ys = s.yValues().values();
                if (pos_sum.size() < ys.size()) {
                    pos_sum.resize(ys.size(), 0);
                    neg_sum.resize(ys.size(), 0);
                }
                std::vector<double>& lo = L.bar_lo[static_cast<std::size_t>(i)];
                std::vector<double>& hi = L.bar_hi[static_cast<std::size_t>(i)];
                lo.resize(ys.size());
                hi.resize(ys.size());
                // Positive and negative values pile up separately from 0. Values 3, 5 and -2 at
                // one index give 0 to 3, 3 to 8 and 0 to -2. hi is the far end of the bar, not the
                // larger number, so for negative values it lies below lo.
                for (std::size_t j = 0; j < ys.size(); ++j) {
                    double v = s.nulls()[j] ? 0 : ys[j];
                    // A value of 3 in a total of 10 becomes 30. When everything at the index is
                    // zero or null, the share is 0 rather than a division by zero.
                    if (pct) v = total[j] > 0 ? v / total[j] * 100 : 0;
                    double& base = v >= 0 ? pos_sum[j] : neg_sum[j];
                    lo[j] = base;
                    hi[j] = base + v;
                    base += v;
                }
            }
        }
    for (int k = 0; k < 2; ++k) {
        const int slots = k == 0 ? L.bar_slots : L.hbar_slots;
        if (!slots) continue;
        // The bars' own axis: the first bar series' X axis.
        int a = static_cast<int>(k == 0 ? AxisId::bottom : AxisId::left);
        for (int i = 0; i < c.seriesCount(); ++i)
            if (L.bar_slot[static_cast<std::size_t>(i)] >= 0 &&
                (c.series(i).drawn().drawn == Drawn::bar) == (k == 0)) {
                a = static_cast<int>(x_axis_of(c.series(i)));
                break;
            }
        const AxisScale& s = L.axis[static_cast<std::size_t>(a)];
        // Without a known distance between X values, as with a single bar, one axis unit is used.
        const double g = gap[k] > 0 ? gap[k] : 1;
        const double len = std::abs(s.p1 - s.p0);
        const double px = g / (s.max - s.min) * len;
        const double pct = std::clamp(width_pct[k], 1, 100) / 100.0;
        // With a distance of 1 on a range of 10 units over 400 px, a position has 40 px; at 50 per
        // cent that leaves 20, and two slots get 10 each. The cap is applied before the conversion
        // so that the number fits an int, and a bar stays at least 1 px wide.
        const int w = std::max(1, static_cast<int>(std::min(px * pct / slots, 10000.0)));
        (k == 0 ? L.bar_width : L.hbar_width) = w;
    }
}

}  // namespace

// Only the pointer is kept, so the object must outlive every layout and measurement made with it;
// null brings back the built-in estimate.
void set_text_metrics(const TextMetrics* m) noexcept { g_metrics = m; }
const TextMetrics& text_metrics() noexcept { return g_metrics ? *g_metrics : kApprox; }

// The axis the X values lie along, which for horizontal bars is the vertical one. Code that places
// points should ask this function and y_axis_of rather than the series, or horizontal bars come
// out transposed.
AxisId x_axis_of(const Series& s) noexcept {
    return s.drawn().drawn == Drawn::horizbar ? s.verticalAxisId() : s.horizontalAxisId();
}
AxisId y_axis_of(const Series& s) noexcept {
    return s.drawn().drawn == Drawn::horizbar ? s.horizontalAxisId() : s.verticalAxisId();
}

void auto_range(const Chart& c, AxisId id, double* mn, double* mx, bool* any) {
    // An unused top or right axis follows its partner.
    const AxisId base = is_top_or_right(id) && !used_axis(c, id) ? partner(id) : id;
    // bars records that something with a width stands along this axis, zero that bars grow along
    // it; each widens the range in its own way after the loop.
    double lo = 0, hi = 0, gap = 0;
    bool have = false, bars = false, zero = false;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const Series& s = c.series(i);
        if (!on_axes(s) || !s.extremes().any) continue;
        const Series::Extremes& e = s.extremes();
        const bool is_x = x_axis_of(s) == base, is_y = y_axis_of(s) == base;
        if (!is_x && !is_y) continue;
        double a = is_x ? e.xmin : e.ymin, b = is_x ? e.xmax : e.ymax;
        const Drawn d = s.drawn().drawn;
        if (barlike(d) && is_y && s.asBar().multiBar() >= 2) {
            // Stacks: the sums by point.
            std::vector<double> pos, neg;
            // Adds up the whole stack group by point index, so each member yields the same sums.
            // Grouping and the split by sign must match place_bars, or stacks would outgrow the
            // axis. With 3, 5 and -2 at one point the range reaches from -2 to 8.
            for (int j = 0; j < c.seriesCount(); ++j) {
                const Series& t = c.series(j);
                if (!on_axes(t) || t.drawn().drawn != d || t.asBar().multiBar() < 2 ||
                    t.asBar().stackGroup() != s.asBar().stackGroup())
                    continue;
                const std::vector<double>& ys = t.yValues().values();
                if (pos.size() < ys.size()) {
                    pos.resize(ys.size(), 0);
                    neg.resize(ys.size(), 0);
                }
                for (std::size_t k = 0; k < ys.size(); ++k)
                    if (!t.nulls()[k]) (ys[k] >= 0 ? pos[k] : neg[k]) += ys[k];
            }
            if (s.asBar().multiBar() == 3) {
                a = 0;
                b = 100;
            } else {
                for (double v : pos) b = std::max(b, v);
                for (double v : neg) a = std::min(a, v);
            }
        }
        lo = have ? std::min(lo, a) : a;
        hi = have ? std::max(hi, b) : b;
        have = true;
        if ((barlike(d) || d == Drawn::highlow || d == Drawn::candle) && is_x) {
            bars = true;
            if (e.min_gap > 0) gap = gap == 0 ? e.min_gap : std::min(gap, e.min_gap);
        }
        if (barlike(d) && is_y) zero = true;
    }
    *any = have;
    if (!have) {
        *mn = *mx = 0;
        return;
    }
    // Bars are drawn from 0, so 0 has to be on the axis: values from 5 to 9 give a range of 0 to
    // 9.
    if (zero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    if (bars) {
        // Half a position on each side keeps the first and last bar whole: X values 1 to 5 with a
        // distance of 1 give 0.5 to 5.5.
        const double pad = (gap > 0 ? gap : 1) / 2;
        lo -= pad;
        hi += pad;
    }
    *mn = lo;
    *mx = hi;
}

// Linear from p0 at the minimum to p1 at the maximum. With p0 = 300, p1 = 100 and a range of 0 to
// 10, the value 2.5 lands on 250. An unknown axis gives 0, and a value that is not a number or an
// empty range gives p0.
int Layout::pos(int a, double v) const noexcept {
    if (a < 0 || static_cast<std::size_t>(a) >= axis.size()) return 0;
    const AxisScale& s = axis[static_cast<std::size_t>(a)];
    const double span = s.max - s.min;
    double f = span > 0 ? (v - s.min) / span : 0;
    if (!std::isfinite(f)) f = 0;
    // Values far outside the axis are held at a distant but bounded place, because std::lround has
    // no defined result for numbers its type cannot hold.
    f = std::clamp(f, -1e4, 1e4);
    const double p = s.p0 + f * (s.p1 - s.p0);
    return static_cast<int>(std::lround(std::clamp(p, -1e7, 1e7)));
}

// Folds the mapping into a factor and an offset, so a value needs one multiplication and one
// addition. A bottom axis from 0 to 10 with the plot at 50 and 400 wide gives 40 and 50, placing 2
// at 130. It divides by the span, so the maximum must lie above the minimum.
Layout::PixelMap Layout::map_of(int a) const noexcept {
    const AxisScale& s = axis[static_cast<std::size_t>(a)];
    const bool horizontal = a == static_cast<int>(AxisId::bottom);
    const double k = (horizontal ? plot.width() : -plot.height()) / (s.max - s.min);
    return {k, (horizontal ? plot.left : plot.bottom) - s.min * k};
}

// The inverse of pos: with p0 = 300, p1 = 100 and a range of 0 to 10, pixel 250 gives 2.5. Pixels
// beyond the ends give values beyond the range, and an axis without length gives its minimum.
double Layout::value(int a, int px) const noexcept {
    if (a < 0 || static_cast<std::size_t>(a) >= axis.size()) return 0;
    const AxisScale& s = axis[static_cast<std::size_t>(a)];
    const double len = s.p1 - s.p0;
    if (len == 0) return s.min;
    return s.min + (px - s.p0) / len * (s.max - s.min);
}

namespace {

// Bounds sizes that come from chart settings, so that adding several of them cannot overflow an
// int.
constexpr int kMaxPixels = 10000;
int clamp_px(int v) { return std::clamp(v, -kMaxPixels, kMaxPixels); }
double clamp_pct(double v) { return std::clamp(v, -1000.0, 1000.0); }

// The room an axis title takes beside the labels.
int title_room(const Axis& a, const Layout& L) {
    // A hidden or empty title takes no room, not even its margin.
    if (!a.title().visible() || a.title().text().empty()) return 0;
    return L.line_h + clamp_px(static_cast<int>(std::lround(a.titleMargin() * L.scale))) + scaled(4, L.scale);
}

}  // namespace

// Works from the outside in: margins, titles and legend shrink one rectangle, the axes take their
// room from what is left, and bars, pie and pixel maps are derived from the final plot. Each step
// reads what the earlier ones left behind, so their order matters. Negative sizes count as 0 and a
// scale that is not positive as 1.
Layout compute_layout(const Chart& c, int width, int height, double scale) {
    Layout L;
    L.width = std::max(0, width);
    L.height = std::max(0, height);
    L.scale = scale > 0 ? scale : 1;
    L.font_px = std::max(1, scaled(11, L.scale));
    L.line_h = text_metrics().height(L.font_px);
    const int gap = scaled(4, L.scale);
    const Panel& panel = c.panel();
    // Panel margins are per cent of the panel's size: 3 per cent of 400 px is 12. The percentage
    // is bounded before the multiplication, so an extreme setting still converts to an int.
    auto margin = [](double pct, int size) {
        return std::clamp(static_cast<int>(std::lround(std::clamp(pct, -1000.0, 1000.0) / 100.0 * size)),
                          -10000, 10000);
    };
    Rect r{margin(panel.marginLeft(), L.width), margin(panel.marginTop(), L.height), 0, 0};
    r.right = L.width - margin(panel.marginRight(), L.width);
    r.bottom = L.height - margin(panel.marginBottom(), L.height);
    // Margins that together exceed the panel leave an empty rectangle instead of a reversed one.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    // Each call takes the outermost strip still free: the header lies above the subtitle, and the
    // sub-footer, placed first, lies below the footer. The legend comes after them and shares only
    // the room they leave.
    place_lines(c.header(), L, r, true, 0, &L.header);
    place_lines(c.subTitle(), L, r, true, 1, &L.header);
    place_lines(c.subFooter(), L, r, false, 3, &L.footer);
    place_lines(c.footer(), L, r, false, 2, &L.footer);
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
    // The axes disappear when pies are the only visible series. With no visible series at all they
    // stay, so an empty chart still shows its frame of reference.
    L.axes_shown = c.axes().visible() && !(pies && !others);
    if (c.aspect().view3D()) L.depth = scaled(15, L.scale);
    const int n = c.axes().total();
    L.axis.assign(static_cast<std::size_t>(n), AxisScale{});
    // The four first (left and bottom before the top and right that may
    // mirror them), then the custom axes.
    for (int a : {0, 3, 1, 2})
        L.axis[static_cast<std::size_t>(a)] = scale_of(c, static_cast<AxisId>(a), L.axis);
    for (int a = 4; a < n; ++a)
        L.axis[static_cast<std::size_t>(a)] = scale_of(c, static_cast<AxisId>(a), L.axis);
    bool vany = false, hany = false;
    for (int a = 0; a < n; ++a) {
        AxisScale& s = L.axis[static_cast<std::size_t>(a)];
        s.used = used_axis(c, static_cast<AxisId>(a));
        if (s.used) (s.horizontal ? hany : vany) = true;
    }
    for (int a = 0; a < n; ++a) {
        AxisScale& s = L.axis[static_cast<std::size_t>(a)];
        const Axis& x = c.axes().axis(static_cast<AxisId>(a));
        // An axis is shown when a series uses it. The left axis also stands in when no vertical
        // axis is used, and the bottom axis when no horizontal one is.
        s.shown = L.axes_shown && x.visible() &&
                  (s.used || (a == static_cast<int>(AxisId::left) && !vany) ||
                   (a == static_cast<int>(AxisId::bottom) && !hany));
        s.side = (a == static_cast<int>(AxisId::right) || a == static_cast<int>(AxisId::bottom)) ? 1 : -1;
    }

    Rect p = r;
    if (L.axes_shown) {
        auto tick_of = [&](const Axis& x) {
            return std::max(0, clamp_px(static_cast<int>(std::lround(x.tickLength() * L.scale))));
        };
        // Labels with the default font share the layout's font and line height; any other font is
        // measured at its own scaled size.
        auto space_of = [&](const Axis& x) {
            TickSpace sp{L.font_px, L.line_h, gap};
            if (!(x.labels().font() == Font())) {
                sp.font_px = std::max(1, scaled(x.labels().font().pixels(), L.scale));
                sp.line_h = text_metrics().height(sp.font_px);
            }
            return sp;
        };
        // A horizontal axis's labels take a line; turned, they take the
        // height of the widest one at its angle (measured on the ticks the
        // whole width would give).
        auto label_room = [&](const Axis& x, const AxisScale& s, AxisId id) {
            if (!s.show_labels) return 0;
            const TickSpace sp = space_of(x);
            int h = sp.line_h;
            // At 0 or 180 degrees the text is still one line high. At 45 degrees a widest label of
            // 60 with a line of 14 needs 42.4 + 9.9, rounded up to 53.
            if (x.labels().angle() % 180 != 0) {
                // The ticks are tried out on a copy, because make_ticks fills the scale it is
                // given and the real ticks come later, when the final width is known.
                AxisScale probe = s;
                make_ticks(c, probe, id, std::max(1, r.width()), sp);
                const double a = x.labels().angle() * 3.14159265358979323846 / 180.0;
                h = static_cast<int>(std::ceil(std::abs(widest(probe, sp.font_px) * std::sin(a)) +
                                               std::abs(sp.line_h * std::cos(a))));
                h = std::max(h, sp.line_h);
            }
            return clamp_px(h + clamp_px(scaled(x.labels().margin(), L.scale)));
        };
        auto edge_room = [&](AxisId id) {
            const Axis& x = c.axes().axis(id);
            return label_room(x, L.axis[static_cast<std::size_t>(id)], id) + tick_of(x) + gap / 2 +
                   title_room(x, L);
        };
        AxisScale& bs = L.axis[static_cast<std::size_t>(AxisId::bottom)];
        const Axis& bottom = c.axes().bottom();
        // The top edge makes room for the top axis and for any custom
        // horizontal axis standing there (their labels and titles go above
        // it); the bottom edge for the bottom axis.
        int top_room = 0;
        for (int a = 0; a < n; ++a) {
            const AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            if (!s.horizontal || !s.shown || s.side > 0 || a == static_cast<int>(AxisId::bottom)) continue;
            if (a != static_cast<int>(AxisId::top) &&
                c.axes().axis(static_cast<AxisId>(a)).positionPercent() != 0)
                continue;
            // Axes on the same edge overlap in one strip, so the largest need counts and not the
            // sum.
            top_room = std::max(top_room, edge_room(static_cast<AxisId>(a)));
        }
        p.top = r.top + L.line_h / 2 + L.depth + top_room;
        p.bottom = r.bottom - (bs.shown ? edge_room(AxisId::bottom) : 0);
        if (p.bottom < p.top) p.bottom = p.top;
        // The height has to be settled first: it determines the vertical ticks, whose widest label
        // sets the side room, which leaves the width for the horizontal axes.
        const int H = p.bottom - p.top;
        // Vertical axes: their spans, ticks and the room their labels take.
        int left_room = 0, right_room = 0;
        for (int a = 0; a < n; ++a) {
            AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            if (s.horizontal) continue;
            const Axis& x = c.axes().axis(static_cast<AxisId>(a));
            // Start and end are per cent of the plot height measured from the top. With the top at
            // 100 and a height of 200, 50 to 100 per cent spans 200 to 300. Pixels grow downwards,
            // so the minimum value goes to the lower end: p0 = 300, p1 = 200.
            const int y0 = p.top + static_cast<int>(std::lround(clamp_pct(x.startPosition()) / 100.0 * H));
            const int y1 = p.top + static_cast<int>(std::lround(clamp_pct(x.endPosition()) / 100.0 * H));
            s.p0 = y1;
            s.p1 = y0;
            make_ticks(c, s, static_cast<AxisId>(a), std::abs(y1 - y0), space_of(x));
            // Hidden axes have their span and ticks by now, since series are placed through them
            // as well; they just claim no side room.
            if (!s.shown) continue;
            const int w = (s.show_labels ? widest(s, space_of(x).font_px) +
                                               clamp_px(scaled(x.labels().margin(), L.scale))
                                         : 0) +
                          tick_of(x) + gap + title_room(x, L);
            // Axes standing inside the plot take no room of their own.
            if (x.positionPercent() != 0) continue;
            // Custom vertical axes standing at the edge count towards the left side, as only the
            // right axis itself adds to the right.
            if (a == static_cast<int>(AxisId::right))
                right_room = std::max(right_room, w);
            else
                left_room = std::max(left_room, w);
        }
        p.left = r.left + left_room;
        p.right = r.right - L.depth - gap - right_room;
        if (p.right < p.left) p.right = p.left;
        // Horizontal axes.
        for (int a = 0; a < n; ++a) {
            AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            if (!s.horizontal) continue;
            const Axis& x = c.axes().axis(static_cast<AxisId>(a));
            const int W = p.right - p.left;
            s.p0 = p.left + static_cast<int>(std::lround(clamp_pct(x.startPosition()) / 100.0 * W));
            s.p1 = p.left + static_cast<int>(std::lround(clamp_pct(x.endPosition()) / 100.0 * W));
            make_ticks(c, s, static_cast<AxisId>(a), std::abs(s.p1 - s.p0), space_of(x));
        }
        // Room on the right already reserved for an axis is left to take the overhang; otherwise
        // the plot is narrowed.
        if (!bs.ticks.empty() && bs.shown && bs.show_labels && right_room == 0) {
            // Room for the half of the last label that overhangs the plot.
            const int half = text_metrics().width(bs.ticks.back().text, space_of(bottom).font_px) / 2;
            const int right = std::max(p.left, std::min(p.right, r.right - L.depth - half));
            if (right != p.right) {
                // Shrinks each horizontal span in proportion, so an axis starting halfway still
                // does: from 400 to 380 px the factor is 0.95 and an offset of 200 becomes 190.
                // The tick values are kept and only get their pixels afterwards.
                const double f =
                    p.right > p.left ? static_cast<double>(right - p.left) / (p.right - p.left) : 1;
                p.right = right;
                for (int a = 0; a < n; ++a) {
                    AxisScale& s = L.axis[static_cast<std::size_t>(a)];
                    if (!s.horizontal) continue;
                    s.p0 = p.left + static_cast<int>(std::lround((s.p0 - p.left) * f));
                    s.p1 = p.left + static_cast<int>(std::lround((s.p1 - p.left) * f));
                }
            }
        }
        L.plot = p;
        const int W = p.width();
        for (int a = 0; a < n; ++a) {
            AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            const Axis& x = c.axes().axis(static_cast<AxisId>(a));
            // The position is measured inwards from the axis's own edge: upwards for the bottom
            // axis, leftwards for the right one, and down or to the right for the rest.
            const double pct = clamp_pct(x.positionPercent()) / 100.0;
            if (s.horizontal) {
                s.at = a == static_cast<int>(AxisId::bottom)
                           ? p.bottom - static_cast<int>(std::lround(pct * H))
                           : p.top + static_cast<int>(std::lround(pct * H));
            } else {
                s.at = a == static_cast<int>(AxisId::right) ? p.right - static_cast<int>(std::lround(pct * W))
                                                            : p.left + static_cast<int>(std::lround(pct * W));
            }
            // Has to wait until p0 and p1 have their last values; thin_ticks follows because it is
            // then given ticks with real positions.
            for (Tick& t : s.ticks) t.pos = L.pos(a, t.value);
            thin_ticks(s, s.horizontal, space_of(x));
        }
    } else {
        // Without axes only the 3D depth is taken off, at the top and right. The scales still get
        // their spans across the whole plot, as the code after this needs them, but no ticks are
        // made.
        if (L.depth) {
            p.top += L.depth;
            p.right -= L.depth;
        }
        if (p.right < p.left) p.right = p.left;
        if (p.bottom < p.top) p.bottom = p.top;
        L.plot = p;
        for (int a = 0; a < n; ++a) {
            AxisScale& s = L.axis[static_cast<std::size_t>(a)];
            s.p0 = s.horizontal ? p.left : p.bottom;
            s.p1 = s.horizontal ? p.right : p.top;
        }
    }
    place_bars(c, L);
    if (L.pie_series >= 0) {
        const Rect& q = L.plot;
        const PiePart& part = c.series(L.pie_series).asPie();
        // The largest radius that fits with a gap around it: a plot of 400 by 300 without depth
        // and a gap of 4 gives 150 - 4 = 146. A plot too small for that gives 0.
        const int fit = std::max(0, std::min(q.width(), q.height() - L.depth) / 2 - gap);
        const bool fitted = part.autoRadius();
        // Radii set on the series count only if they are positive and automatic sizing is off; a
        // missing vertical radius copies the horizontal one. With depth a vertical radius that was
        // not set is flattened to seven tenths, 146 to 102, while one that was set stays as it is.
        const int rad = !fitted && part.xRadius() > 0 ? clamp_px(scaled(part.xRadius(), L.scale)) : fit;
        int ry = !fitted && part.yRadius() > 0 ? clamp_px(scaled(part.yRadius(), L.scale)) : rad;
        if (L.depth && (fitted || part.yRadius() <= 0)) ry = rad * 7 / 10;
        const int cx = q.left + q.width() / 2, cy = q.top + (q.height() - L.depth) / 2;
        L.pie = Rect{cx - rad, cy - ry, cx + rad, cy + ry};
    }
    // Computed last, because map_of reads the final plot rectangle and scales; a later change to
    // either would leave these maps out of date.
    L.maps.resize(L.axis.size());
    for (std::size_t a = 0; a < L.axis.size(); ++a) L.maps[a] = L.map_of(static_cast<int>(a));
    return L;
}

// The pixel a point is drawn at, and for bars the middle of the far end. i must be a valid point
// index, as it is not checked here. Stacked bars use the top of their stack segment instead of the
// point's own value.
void point_xy(const Layout& L, const Series& s, int i, int* x, int* y) noexcept {
    const double xv = s.xValues().values()[static_cast<std::size_t>(i)];
    const double yv = s.yValues().values()[static_cast<std::size_t>(i)];
    const Drawn d = s.drawn().drawn;
    // A series whose index lies outside the layout's tables is placed without a slot shift and by
    // its own value.
    const int slot = static_cast<std::size_t>(s.index()) < L.bar_slot.size()
                         ? L.bar_slot[static_cast<std::size_t>(s.index())]
                         : -1;
    const std::vector<double>* hi = static_cast<std::size_t>(s.index()) < L.bar_hi.size()
                                        ? &L.bar_hi[static_cast<std::size_t>(s.index())]
                                        : nullptr;
    const double top =
        hi && static_cast<std::size_t>(i) < hi->size() ? (*hi)[static_cast<std::size_t>(i)] : yv;
    const int xa = static_cast<int>(x_axis_of(s)), ya = static_cast<int>(y_axis_of(s));
    if (d == Drawn::horizbar) {
        *x = L.pos(ya, top);
        *y = L.pos(xa, xv);
        // Slots are centred on the X value: with three slots of 14 px the shifts are -14, 0 and
        // 14. With an even number the middle falls between two bars, and half pixels are cut
        // towards 0.
        if (slot >= 0) *y += static_cast<int>((slot - (L.hbar_slots - 1) / 2.0) * L.hbar_width);
        return;
    }
    *x = L.pos(xa, xv);
    *y = L.pos(ya, d == Drawn::bar ? top : yv);
    if (d == Drawn::bar && slot >= 0) *x += static_cast<int>((slot - (L.bar_slots - 1) / 2.0) * L.bar_width);
}

// Spans from the base of the bar, which is the stack's lower end or 0, to the point found by
// point_xy. The min and max put the edges in order for negative values and reversed axes, where
// the far end lies on the other side of the base.
Rect bar_rect(const Layout& L, const Series& s, int i) noexcept {
    int x = 0, y = 0;
    point_xy(L, s, i, &x, &y);
    const std::size_t si = static_cast<std::size_t>(s.index());
    const std::vector<double>* lo = si < L.bar_lo.size() ? &L.bar_lo[si] : nullptr;
    const double base =
        lo && static_cast<std::size_t>(i) < lo->size() ? (*lo)[static_cast<std::size_t>(i)] : 0;
    const int ya = static_cast<int>(y_axis_of(s));
    if (s.drawn().drawn == Drawn::horizbar) {
        const int x0 = L.pos(ya, base);
        const int h = L.hbar_width;
        // Adding the full size to the first edge keeps odd sizes exact: 15 gives -7 to 8, where
        // halving twice would lose a pixel.
        return Rect{std::min(x, x0), y - h / 2, std::max(x, x0), y - h / 2 + h};
    }
    const int y0 = L.pos(ya, base);
    const int w = L.bar_width;
    return Rect{x - w / 2, std::min(y, y0), x - w / 2 + w, std::max(y, y0)};
}

// Angles in degrees, summing to 360 in point order and sized by absolute value: 1, 1 and 2 give
// sweeps of 90, 90 and 180 starting at 0, 90 and 180. Both lists get one entry per point, so
// indexes match the series.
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
        // A null point keeps a start angle but no sweep, so the next slice begins at the same
        // place. When all values are zero or null, no slice has a sweep and the division is never
        // reached.
        if (nulls[i] || total <= 0) continue;
        (*sweep)[i] = std::fabs(ys[i]) / total * 360;
        a += (*sweep)[i];
    }
}

}  // namespace tchart
