#pragma once
// A series: its class number (kept as given), title, colour, points and
// the parts that shape its drawing. Points have X and Y values, a null
// flag (a gap), an optional label and an optional colour. The series keeps
// its data extremes as points arrive, so scaling and hit tests never scan
// all points; a series whose X values ascend is searched by bisection.
#include <string>
#include <vector>

#include "chart/model/tckinds.h"
#include "chart/model/tcparts.h"

namespace tchart {

class Series;
class Axis;

class ValueList : public Part {
public:
    int count() const noexcept { return static_cast<int>(v_.size()); }
    // ChartError for a bad index.
    double value(int i) const;
    // The values are dates (OLE day numbers).
    bool dateTime() const noexcept { return datetime_; }
    void setDateTime(bool on) noexcept;
    // Extremes over the non-null points; 0 when there are none.
    double minimum() const noexcept;
    double maximum() const noexcept;
    const std::vector<double>& values() const noexcept { return v_; }

private:
    friend class Series;
    friend class ChartState;
    std::vector<double> v_;
    bool datetime_ = false;
    const Series* series_ = nullptr;
    bool x_ = false;
};

// Point markers: style 0 rectangle, 1 circle, 2 triangle.
class Pointer : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int style() const noexcept { return style_; }
    // ChartError unless 0 to 2.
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

private:
    friend class Chart;
    friend class ChartState;
    friend class Series;
    Pointer pointer_;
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
    bool operator==(const PiePart& o) const noexcept { return x_ == o.x_ && y_ == o.y_; }

private:
    int x_ = 0, y_ = 0;
};

// Marks: the value written beside each point.
class Marks : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    bool operator==(const Marks& o) const noexcept { return visible_ == o.visible_; }

private:
    bool visible_ = false;
};

class Series : public Part {
public:
    Series();
    // The class number given at creation or change.
    int kind() const noexcept { return kind_; }
    KindInfo drawn() const noexcept { return info_; }
    // The index in the chart's list.
    int index() const noexcept { return index_; }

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

    // Points; each answers the new point's index. colour kDefaultColour:
    // the series' colour (a pie's slices take the palette by index).
    int addXY(double x, double y, const std::string& label = std::string(), COLORREF colour = kDefaultColour);
    // X is the point's index.
    int add(double y, const std::string& label = std::string(), COLORREF colour = kDefaultColour);
    int addNullXY(double x, double y, const std::string& label = std::string());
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
    int push(double x, double y, const std::string& label, COLORREF colour, bool null);
    void note_point(double x, double y, bool null) noexcept;
    void recompute() noexcept;
    int kind_ = 0;
    KindInfo info_ = kind_info(0);
    int index_ = 0;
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
