#pragma once
// A series: its class number (kept as given), title, colour, points and
// the parts that shape its drawing. Points have X and Y values, a null
// flag (a gap), an optional label and an optional colour. The series keeps
// its data extremes as points arrive, so scaling and hit tests never scan
// all points; a series whose X values ascend is searched by bisection.
#include <string>
#include <vector>

#include "chart/model/tcaxis.h"
#include "chart/model/tckinds.h"
#include "chart/model/tcparts.h"

namespace tchart {

class Series;

class ValueList : public Part {
public:
    int count() const noexcept;
    // ChartError for a bad index.
    double value(int i) const;
    // The values are dates (OLE day numbers).
    bool dateTime() const noexcept { return datetime_; }
    void setDateTime(bool on) noexcept;
    // Extremes over the non-null points; 0 when there are none.
    double minimum() const noexcept;
    double maximum() const noexcept;
    const std::vector<double>& values() const noexcept;

private:
    friend class Series;
    friend class Chart;
    friend class ChartState;
    friend class CandlePart;
    friend class HighLowPart;
    std::vector<double> v_;
    bool datetime_ = false;
    const Series* series_ = nullptr;
    bool x_ = false;
    int which_ = 1;  // 0 X, 1 Y, 2 open, 3 high, 4 low
};

// Point markers: style 0 rectangle, 1 circle, 2 triangle, 3 down
// triangle, 4 cross, 5 diagonal cross, 6 star, 7 diamond, 8 dot, 9 none.
class Pointer : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int style() const noexcept { return style_; }
    // ChartError unless 0 to 9.
    void setStyle(int s);
    bool operator==(const Pointer& o) const noexcept { return visible_ == o.visible_ && style_ == o.style_; }

private:
    friend class Chart;
    friend class ChartState;
    bool visible_ = false;
    int style_ = 0;
};

// The parts of a series drawn as a line (kept for every series, used when
// it is drawn as one).
class LinePart : public Part {
public:
    Pointer& pointer() noexcept { return pointer_; }
    const Pointer& pointer() const noexcept { return pointer_; }
    // The line's pen: its width and visibility (the colour is the
    // series' unless set).
    Pen& pen() noexcept { return pen_; }
    const Pen& pen() const noexcept { return pen_; }

private:
    friend class Chart;
    friend class ChartState;
    friend class Series;
    Pointer pointer_;
    Pen pen_{kDefaultColour};
};

// Bars: width in per cent of the point spacing (70), multi-bar mode 0
// none (overlapping), 1 side by side, 2 stacked, 3 stacked to 100 %;
// series of one stack group stack within it, groups stand side by side.
class BarPart : public Part {
public:
    int widthPercent() const noexcept { return width_; }
    void setWidthPercent(int p) noexcept;
    int multiBar() const noexcept { return multi_; }
    // ChartError unless 0 to 3.
    void setMultiBar(int m);
    int stackGroup() const noexcept { return group_; }
    void setStackGroup(int g) noexcept;
    Pen& borderPen() noexcept { return border_; }
    const Pen& borderPen() const noexcept { return border_; }
    bool operator==(const BarPart& o) const noexcept {
        return width_ == o.width_ && multi_ == o.multi_ && group_ == o.group_ && border_ == o.border_;
    }

private:
    friend class ChartState;
    int width_ = 70, multi_ = 1, group_ = 0;
    Pen border_{0};
};

// The parts of a series drawn as a pie: its X and Y radius in pixels (0:
// fitted to the plot, a circle).
class PiePart : public Part {
public:
    int xRadius() const noexcept { return x_; }
    int yRadius() const noexcept { return y_; }
    // Below 0 becomes 0 (fitted).
    void setXRadius(int r) noexcept;
    void setYRadius(int r) noexcept;
    // On: the largest circle that fits, the radii aside.
    bool autoRadius() const noexcept { return auto_; }
    void setAutoRadius(bool on) noexcept;
    bool operator==(const PiePart& o) const noexcept { return x_ == o.x_ && y_ == o.y_ && auto_ == o.auto_; }

private:
    int x_ = 0, y_ = 0;
    bool auto_ = false;
};

// Marks: a text beside each point. Styles: 0 value, 1 per cent of the
// total, 2 label (the value when empty), 3 label and per cent, 4 label
// and value, 5 legend text, 6 per cent and total, 7 label, per cent and
// total, 8 X (a date on a date-time list), 9 X and Y.
class Marks : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int style() const noexcept { return style_; }
    // ChartError unless 0 to 9.
    void setStyle(int s);
    // Every n-th point gets a mark (1: all).
    int drawEvery() const noexcept { return every_; }
    void setDrawEvery(int n) noexcept;
    Pen& arrowPen() noexcept { return arrow_; }
    const Pen& arrowPen() const noexcept { return arrow_; }
    int arrowLength() const noexcept { return arrow_len_; }
    void setArrowLength(int px) noexcept;
    // 0 rectangle, 1 rounded.
    int shape() const noexcept { return shape_; }
    void setShape(int s);
    bool multiLine() const noexcept { return multi_; }
    void setMultiLine(bool on) noexcept;
    bool transparent() const noexcept { return transparent_; }
    void setTransparent(bool on) noexcept;
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    Font& font() noexcept { return font_; }
    const Font& font() const noexcept { return font_; }
    // Marks moved by dragging go back to their places.
    void resetPositions() noexcept;
    // The pixel offset of point i's mark (dragged), 0 0 when not moved.
    void offset(int i, int* dx, int* dy) const noexcept;
    void setOffset(int i, int dx, int dy);
    // The text of point i's mark.
    std::string text(int i) const;
    bool operator==(const Marks& o) const noexcept {
        return visible_ == o.visible_ && style_ == o.style_ && every_ == o.every_ && arrow_ == o.arrow_ &&
               arrow_len_ == o.arrow_len_ && shape_ == o.shape_ && multi_ == o.multi_ &&
               transparent_ == o.transparent_ && colour_ == o.colour_ && font_ == o.font_;
    }

private:
    friend class ChartState;
    friend class Series;
    bool visible_ = false;
    int style_ = 0, every_ = 1;
    Pen arrow_{RGB(128, 128, 128)};
    int arrow_len_ = 8, shape_ = 0;
    bool multi_ = false, transparent_ = false;
    COLORREF colour_ = RGB(255, 255, 225);
    Font font_;
    std::vector<std::pair<int, int>> offsets_;  // by point; empty until a drag
    const Series* series_ = nullptr;
};

// A study: a series computed from others (see tcstudy.h).
class FunctionPart : public Part {
public:
    // Points per group (0: one group of all points).
    double period() const noexcept { return period_; }
    void setPeriod(double d) noexcept;
    // The parameters of RSI (1: kept), MACD (the fast, slow and signal
    // periods, 12 26 9) and Bollinger (the deviations, 2).
    class Parameter : public Part {
    public:
        double parameter() const noexcept { return v_; }
        void setParameter(double v) noexcept;
        bool operator==(const Parameter& o) const noexcept { return v_ == o.v_; }

    private:
        friend class FunctionPart;
        friend class ChartState;
        double v_ = 0;
    };
    Parameter& rsi() noexcept { return rsi_; }
    Parameter& macd() noexcept { return macd_; }
    Parameter& bollinger() noexcept { return boll_; }
    const Parameter& rsi() const noexcept { return rsi_; }
    const Parameter& macd() const noexcept { return macd_; }
    const Parameter& bollinger() const noexcept { return boll_; }
    bool operator==(const FunctionPart& o) const noexcept {
        return period_ == o.period_ && rsi_ == o.rsi_ && macd_ == o.macd_ && boll_ == o.boll_;
    }

private:
    friend class ChartState;
    double period_ = 0;
    Parameter rsi_, macd_, boll_;
};

class Series;
// Candles: open, high, low and close at a date (Y holds the closes).
class CandlePart : public Part {
public:
    int add(double date, double open, double high, double low, double close);

private:
    friend class Series;
    Series* s_ = nullptr;
};
// High-low bars: a bar from low to high (Y holds the highs).
class HighLowPart : public Part {
public:
    int add(double date, double high, double low, const std::string& label = std::string(),
            COLORREF colour = kDefaultColour);

private:
    friend class Series;
    Series* s_ = nullptr;
};

class Series : public Part {
public:
    Series();
    // Leaves its point storage to the thread's next series (tcruns.h).
    ~Series();
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;
    // The class number given at creation or change.
    int kind() const noexcept { return kind_; }
    KindInfo drawn() const noexcept { return info_; }
    // The index in the chart's list.
    int index() const noexcept { return index_; }
    // The unique name "Series<n>" (a per-chart counter, never reused).
    const std::string& name() const noexcept { return name_; }

    // The axes: horizontal 0 top, 1 bottom; vertical 0 left, 1 right;
    // or custom axis i (ChartError when it does not exist).
    void setHorizontalAxis(int a);
    void setVerticalAxis(int a);
    void setCustomHorizontalAxis(int i);
    void setCustomVerticalAxis(int i);
    AxisId horizontalAxisId() const noexcept { return haxis_; }
    AxisId verticalAxisId() const noexcept { return vaxis_; }
    // Default-coloured points take palette colours by index.
    bool colorEachPoint() const noexcept { return each_; }
    void setColorEachPoint(bool on) noexcept;

    const std::string& title() const noexcept { return title_; }
    void setTitle(const std::string& t);
    // The colour set, kDefaultColour for the palette's.
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    // The colour drawn: the one set, else the palette colour of the index.
    COLORREF drawnColor() const noexcept;
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    // The line's width in pixels (1 or more).
    int lineWidth() const noexcept { return line_width_; }
    void setLineWidth(int w) noexcept;

    ValueList& xValues() noexcept { return x_; }
    ValueList& yValues() noexcept { return y_; }
    const ValueList& xValues() const noexcept { return x_; }
    const ValueList& yValues() const noexcept { return y_; }
    LinePart& asLine() noexcept { return line_; }
    const LinePart& asLine() const noexcept { return line_; }
    PiePart& asPie() noexcept { return pie_; }
    const PiePart& asPie() const noexcept { return pie_; }
    Marks& marks() noexcept { return marks_; }
    const Marks& marks() const noexcept { return marks_; }
    BarPart& asBar() noexcept { return bar_; }
    const BarPart& asBar() const noexcept { return bar_; }
    CandlePart& asCandle() noexcept { return candle_; }
    HighLowPart& asHighLow() noexcept { return highlow_; }
    // Open, high and low of candles (high and low of high-low bars);
    // empty lists for other series.
    const ValueList& openValues() const noexcept { return open_; }
    const ValueList& highValues() const noexcept { return high_; }
    const ValueList& lowValues() const noexcept { return low_; }

    // Studies: the type (-1 none), the names of the source series and
    // the function's settings; the chart recomputes the points whenever
    // a source changes.
    int functionType() const noexcept { return function_type_; }
    void setFunctionType(int t) noexcept;
    const std::vector<std::string>& dataSource() const noexcept { return sources_; }
    // Names separated by commas or blanks.
    void setDataSource(const std::string& names);
    FunctionPart& function() noexcept { return function_; }
    const FunctionPart& function() const noexcept { return function_; }

    // Points; each answers the new point's index. colour kDefaultColour:
    // the series' colour (a pie's slices take the palette by index).
    int addXY(double x, double y, const std::string& label = std::string(), COLORREF colour = kDefaultColour);
    // X is the point's index.
    int add(double y, const std::string& label = std::string(), COLORREF colour = kDefaultColour);
    int addNullXY(double x, double y, const std::string& label = std::string());
    // n points at once, each as addXY(x[i], y[i], "", colour) adds it, or
    // addNullXY(x[i], y[i]) where null is given and null[i] is not 0; the
    // chart is told once. Answers the first new point's index (count() for
    // n <= 0).
    int addXYs(const double* x, const double* y, const unsigned char* null, int n,
               COLORREF colour = kDefaultColour);
    int count() const noexcept { return x_.count(); }
    void clear() noexcept;
    // ChartError for a bad index.
    void remove(int i);
    bool isNull(int i) const;
    const std::string& pointLabel(int i) const;
    // The point's own colour, or kDefaultColour.
    COLORREF pointColor(int i) const;
    // Any point has a label.
    bool hasLabels() const noexcept { return !labels_.empty(); }

    // The axes the series' X and Y values go on (a horizontal bar turns
    // them: X along the left axis, Y along the bottom).
    const Axis& xAxis() const;
    const Axis& yAxis() const;
    // Pixel positions of point i, and the point under (x, y) in client
    // coordinates (-1 for none).
    int calcXPos(int i) const;
    int calcYPos(int i) const;
    int clicked(int x, int y) const;
    // Client positions to values through the bottom and left axes.
    double xScreenToValue(int x) const;
    double yScreenToValue(int y) const;

    // The extremes and ordering the series keeps.
    struct Extremes {
        bool any = false;  // a non-null point exists
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        bool ascending = true;  // X never decreases
        double min_gap = 0;     // the smallest X step between points (0: none)
    };
    const Extremes& extremes() const noexcept { return ext_; }
    const std::vector<unsigned char>& nulls() const noexcept { return null_; }

    bool operator==(const Series& o) const noexcept;

private:
    friend class Chart;
    friend class ChartState;
    friend class Axes;
    friend class ValueList;
    friend class CandlePart;
    friend class HighLowPart;
    void default_axes() noexcept;
    int push(double x, double y, const std::string& label, COLORREF colour, bool null);
    void push_ohl(double open, double high, double low);
    void note_point(double x, double y, bool null) noexcept;
    void note_points(std::size_t from) noexcept;
    void recompute() noexcept;
    int kind_ = 0;
    KindInfo info_ = kind_info(0);
    int index_ = 0;
    std::string name_;
    AxisId haxis_ = AxisId::bottom, vaxis_ = AxisId::left;
    bool each_ = false;
    ValueList open_, high_, low_;
    BarPart bar_;
    CandlePart candle_;
    HighLowPart highlow_;
    int function_type_ = -1;
    int logged_type_ = -1;
    std::vector<std::string> sources_;
    FunctionPart function_;
    std::string title_;
    COLORREF colour_ = kDefaultColour;
    bool visible_ = true;
    int line_width_ = 1;
    ValueList x_, y_;
    std::vector<unsigned char> null_;
    std::vector<std::string> labels_;  // empty until a label is given
    std::vector<COLORREF> colours_;    // empty until a colour is given
    LinePart line_;
    PiePart pie_;
    Marks marks_;
    Extremes ext_;
    double last_x_ = 0;
};

}  // namespace tchart
