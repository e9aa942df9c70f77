#pragma once
// The four default axes. An automatic axis spans the data extremes of the
// series on it (bars widened by half a bar and standing on zero); zooming
// and scrolling set its minimum and maximum and switch automatic off.
// Positions and conversions come from the chart's layout at its canvas
// size, computed when asked.
#include "chart/model/tcparts.h"

namespace tchart {

enum class AxisId : int { left = 0, top = 1, right = 2, bottom = 3 };

class Axis : public Part {
public:
    AxisId id() const noexcept { return id_; }
    bool horizontal() const noexcept { return id_ == AxisId::top || id_ == AxisId::bottom; }

    bool automatic() const noexcept { return automatic_; }
    void setAutomatic(bool on) noexcept;
    // The range in use: the data's when automatic, else the one set.
    double minimum() const;
    double maximum() const;
    // Sets both and switches automatic off; ChartError when min > max.
    void setMinMax(double min, double max);
    void setMinimum(double v);
    void setMaximum(double v);

    // The range set by setMinMax, zoom or scroll (used when not automatic).
    double userMinimum() const noexcept { return min_; }
    double userMaximum() const noexcept { return max_; }

    // The data extremes of the series on this axis (the automatic range).
    double dataMinimum() const;
    double dataMaximum() const;

    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    // Grid lines: the left axis draws horizontal lines, the bottom axis
    // vertical ones.
    Pen& gridPen() noexcept { return grid_; }
    const Pen& gridPen() const noexcept { return grid_; }
    Pen& axisPen() noexcept { return line_; }
    const Pen& axisPen() const noexcept { return line_; }

    // Date-time labels set for the axis.
    bool dateTime() const noexcept { return datetime_; }
    void setDateTime(bool on) noexcept;
    // The axis holds dates: set so, or the values of its first series on
    // it are date-time (OLE day numbers, 0 = 30 December 1899).
    bool isDateTime() const;

    // The pixel position: x of a vertical axis, y of a horizontal one.
    int position() const;
    // Value to pixel and back along the axis.
    int calcPosValue(double value) const;
    double calcPosPoint(int pixel) const;
    // Moves the range by delta; with check_limits never past the data
    // extremes (a move that has no room changes nothing).
    void scroll(double delta, bool check_limits);

    bool operator==(const Axis& o) const noexcept;

private:
    friend class Chart;
    friend class ChartState;
    friend class Zoom;
    friend class Axes;
    AxisId id_ = AxisId::left;
    bool automatic_ = true;
    double min_ = 0, max_ = 0;
    bool visible_ = true;
    bool datetime_ = false;
    Pen grid_{0x00808080};
    Pen line_{0};
};

class Axes : public Part {
public:
    Axis& left() noexcept { return a_[0]; }
    Axis& top() noexcept { return a_[1]; }
    Axis& right() noexcept { return a_[2]; }
    Axis& bottom() noexcept { return a_[3]; }
    const Axis& left() const noexcept { return a_[0]; }
    const Axis& top() const noexcept { return a_[1]; }
    const Axis& right() const noexcept { return a_[2]; }
    const Axis& bottom() const noexcept { return a_[3]; }
    Axis& axis(AxisId id) noexcept { return a_[static_cast<int>(id)]; }
    const Axis& axis(AxisId id) const noexcept { return a_[static_cast<int>(id)]; }
    // Every axis automatic again.
    void reset() noexcept;
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    bool operator==(const Axes& o) const noexcept;

private:
    friend class Chart;
    friend class ChartState;
    Axis a_[4];
    bool visible_ = true;
};

}  // namespace tchart
