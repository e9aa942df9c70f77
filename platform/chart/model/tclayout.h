#pragma once
// The chart's layout at a size and scale: title lines, legend, plot
// rectangle, axis ranges and ticks, bar slots and the pie's place. Plain
// arithmetic over the model and a text-measuring interface, so positions,
// hit tests and the canvas size are right before the first paint, while
// hidden and headless, and equal to what the painter draws.
#include <string>
#include <vector>

#include "win32/types.h"

namespace tchart {

class Chart;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
    bool contains(int x, int y) const noexcept { return x >= left && x < right && y >= top && y < bottom; }
};

// Measures text in a font of px pixels (Liberation Sans, the substitute of
// the chart's "Arial"). The window layer installs one that measures with
// the real font; without it an approximation is used.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int width(const std::string& text, int px) const = 0;
    virtual int height(int px) const = 0;
};
void set_text_metrics(const TextMetrics* m) noexcept;
const TextMetrics& text_metrics() noexcept;

struct Tick {
    double value = 0;
    int pos = 0;  // pixel along the axis
    std::string text;
};

struct AxisScale {
    double min = 0, max = 1;  // the range in use (max > min)
    bool datetime = false;
    bool labels = false;  // ticks carry point labels
    std::vector<Tick> ticks;
    bool horizontal = false;
    bool shown = false;  // drawn: visible and used (left and bottom also when nothing is)
    bool used = false;   // a visible series is on it
    int p0 = 0, p1 = 0;  // pixels of min and max along the axis
    int at = 0;          // the axis line: x of a vertical axis, y of a horizontal one
    int side = -1;       // labels to the left or top (-1) or right or bottom (1)
    bool show_labels = true;
    double increment = 0;  // the smallest step (days or a step code on dates)
    std::string value_format, datetime_format;
};

struct TextLine {
    std::string text;
    Rect rect;
    int alignment = 2;
    int block = 0;  // 0 header, 1 subtitle, 2 footer, 3 subfooter
};

struct LegendItem {
    std::string text;
    COLORREF colour = 0;
    Rect symbol;
    int text_x = 0, text_y = 0;
    int series = -1;  // the series shown (-1 for a point's item)
    Rect check;       // its check box (empty without)
    bool checked = true;
    int text_right = 0;  // where its text is cut: the end of its cell in the legend
};

struct Layout {
    int width = 0, height = 0;
    double scale = 1;  // device pixels per screen pixel (fonts, pens, gaps)
    int font_px = 11;
    int line_h = 13;
    std::vector<TextLine> header, footer;  // footer holds the footer and subfooter lines
    int legend_font_px = 11, legend_line_h = 13;
    bool legend_shown = false;
    // The legend's box and its entries, taken from the plot's room: a left
    // or right legend in as many columns as its height needs, a top or
    // bottom one in as many rows as its width needs; an entry left out only
    // when the chart has no room for it at all.
    Rect legend;
    std::vector<LegendItem> legend_items;
    bool axes_shown = true;       // false when only pies show
    Rect plot;                    // left, top, right, bottom axis positions
    int depth = 0;                // the 3D offset (0 in 2D)
    std::vector<AxisScale> axis;  // by AxisId: the four, then the custom axes
    // Bars: per series its slot among the bar series of its kind (-1 for
    // others), the slot count and each bar's width in pixels.
    std::vector<int> bar_slot;
    int bar_slots = 0, hbar_slots = 0;
    int bar_width = 1, hbar_width = 1;
    // Stacked bars: per series the low and high value of each bar (empty
    // for bars that stand on zero).
    std::vector<std::vector<double>> bar_lo, bar_hi;
    // The pie drawn: its series (-1 for none) and bounding rectangle.
    int pie_series = -1;
    Rect pie;

    // Value to pixel before rounding by one linear map, p = k * v + o: the
    // bottom axis across the plot, any other up it (what hit tests use).
    // Kept by AxisId for every axis as the layout is made.
    struct PixelMap {
        double k = 0, o = 0;
    };
    std::vector<PixelMap> maps;

    // Value to pixel on axis a (an AxisId as int); pixel to value.
    int pos(int a, double v) const noexcept;
    double value(int a, int px) const noexcept;
    // The linear map of axis a: the one kept, else worked out.
    PixelMap map(int a) const noexcept {
        return static_cast<std::size_t>(a) < maps.size() ? maps[static_cast<std::size_t>(a)] : map_of(a);
    }
    PixelMap map_of(int a) const noexcept;
};

// The layout of chart at width x height device pixels.
Layout compute_layout(const Chart& chart, int width, int height, double scale);

// Nice increments: the smallest of 1, 2 and 5 times a power of ten that is
// at least raw.
double nice_step(double raw) noexcept;
// OLE day number to calendar date and back.
void ole_to_date(double days, int* year, int* month, int* day, int* hour, int* minute) noexcept;
double date_to_ole(int year, int month, int day) noexcept;
void ole_to_time(double days, int* year, int* month, int* day, int* hour, int* minute, int* second,
                 int* ms) noexcept;
// Value and date pictures: "#,##0.###" and "d-m-yy" styles.
std::string format_picture(double v, const std::string& picture);
std::string format_date(double days, const std::string& picture);
// A date-time increment: a step code 0..23 to days (months through
// *months, 0 for day steps); any other value is days.
double date_increment_days(double increment, int* months) noexcept;

}  // namespace tchart
