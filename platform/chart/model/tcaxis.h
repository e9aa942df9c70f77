#pragma once
// The four default axes. An automatic axis spans the data extremes of the
// series on it (bars widened by half a bar and standing on zero); zooming
// and scrolling set its minimum and maximum and switch automatic off.
// Positions and conversions come from the chart's layout at its canvas
// size, computed when asked.
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcparts.h"

namespace tchart {

// The four default axes; custom axis i has the id 4 + i.
enum class AxisId : int { left = 0, top = 1, right = 2, bottom = 3 };
inline constexpr int kFirstCustomAxis = 4;

// An axis' labels. Style 0 automatic (point labels when the series on
// the axis have them, else values), 1 none, 2 tick values, 3 one label
// per point at its X (the value), 4 point labels. Formats: the value
// format ("#,##0.###" style) and the date-time format ("d-m-yy" style);
// empty means automatic.
class AxisLabels : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int style() const noexcept { return style_; }
    // ChartError unless 0 to 4.
    void setStyle(int s);
    int angle() const noexcept { return angle_; }
    void setAngle(int deg) noexcept;
    int margin() const noexcept { return margin_; }
    void setMargin(int px) noexcept;
    const std::string& valueFormat() const noexcept { return value_format_; }
    void setValueFormat(const std::string& f);
    const std::string& dateTimeFormat() const noexcept { return datetime_format_; }
    void setDateTimeFormat(const std::string& f);
    Font& font() noexcept { return font_; }
    const Font& font() const noexcept { return font_; }
    bool operator==(const AxisLabels& o) const noexcept {
        return visible_ == o.visible_ && style_ == o.style_ && angle_ == o.angle_ && margin_ == o.margin_ &&
               value_format_ == o.value_format_ && datetime_format_ == o.datetime_format_ && font_ == o.font_;
    }

private:
    friend class ChartState;
    friend class Axes;
    bool visible_ = true;
    int style_ = 0;
    int angle_ = 0;
    int margin_ = 0;
    std::string value_format_, datetime_format_;
    Font font_;
};

// An axis' title: text, shown, angle (vertical axes 90 by default), font.
class AxisTitle : public Part {
public:
    const std::string& text() const noexcept { return text_; }
    void setText(const std::string& t);
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int angle() const noexcept { return angle_; }
    void setAngle(int deg) noexcept;
    Font& font() noexcept { return font_; }
    const Font& font() const noexcept { return font_; }
    bool operator==(const AxisTitle& o) const noexcept {
        return text_ == o.text_ && visible_ == o.visible_ && angle_ == o.angle_ && font_ == o.font_;
    }

private:
    friend class ChartState;
    friend class Axes;
    std::string text_;
    bool visible_ = true;
    int angle_ = 0;
    Font font_;
};

class Axis : public Part {
public:
    AxisId id() const noexcept { return id_; }
    bool horizontal() const noexcept { return horizontal_; }
    // The index among the custom axes (-1 for the default four).
    int customIndex() const noexcept { return static_cast<int>(id_) - kFirstCustomAxis; }

    bool automatic() const noexcept { return automatic_; }
    void setAutomatic(bool on) noexcept;
    // The range in use: the data's when automatic, else the one set.
    double minimum() const;
    double maximum() const;
    // Sets both and switches automatic off; ChartError when min > max.
    void setMinMax(double min, double max);
    void setMinimum(double v);
    void setMaximum(double v);
    // With automatic off, each end may still follow the data.
    bool automaticMinimum() const noexcept { return auto_min_; }
    bool automaticMaximum() const noexcept { return auto_max_; }
    void setAutomaticMinimum(bool on) noexcept;
    void setAutomaticMaximum(bool on) noexcept;

    // The range set by setMinMax, zoom or scroll (used when not automatic).
    double userMinimum() const noexcept { return min_; }
    double userMaximum() const noexcept { return max_; }
    // One end of that range; the automatic switches stay as they are, and
    // the other end follows when it would pass this one. ChartError (and
    // nothing changed) for a value that is not finite.
    void setUserMinimum(double v);
    void setUserMaximum(double v);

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

    // The extremes of the visible series on the axis (candles and high-low
    // count low and high, nulls excluded); 0 and 0 without data.
    double minXValue() const;
    double maxXValue() const;
    double minYValue() const;
    double maxYValue() const;

    // Where the axis stands: per cent of the plot width (vertical axes)
    // or height (horizontal) from its own edge (the left, right, top or
    // bottom edge; a custom vertical axis counts from the left, a custom
    // horizontal one from the top); start and end in per cent of the
    // plot's height from the top (vertical) or width from the left.
    double positionPercent() const noexcept { return pos_percent_; }
    void setPositionPercent(double p) noexcept;
    double startPosition() const noexcept { return start_; }
    double endPosition() const noexcept { return end_; }
    void setStartPosition(double p) noexcept;
    void setEndPosition(double p) noexcept;
    // The smallest label step: a value (0 automatic), on a date-time
    // axis a step code 0..23 or, for any other value, days.
    double increment() const noexcept { return increment_; }
    void setIncrement(double v) noexcept;
    int titleMargin() const noexcept { return title_margin_; }
    void setTitleMargin(int px) noexcept;

    AxisLabels& labels() noexcept { return labels_; }
    const AxisLabels& labels() const noexcept { return labels_; }
    AxisTitle& title() noexcept { return title_; }
    const AxisTitle& title() const noexcept { return title_; }
    // Ticks: outer, inner (into the plot) and minor, lengths in pixels.
    Pen& ticksPen() noexcept { return ticks_; }
    const Pen& ticksPen() const noexcept { return ticks_; }
    Pen& innerTicksPen() noexcept { return inner_; }
    const Pen& innerTicksPen() const noexcept { return inner_; }
    Pen& minorTicksPen() noexcept { return minor_; }
    const Pen& minorTicksPen() const noexcept { return minor_; }
    int tickLength() const noexcept { return tick_len_; }
    int innerTickLength() const noexcept { return inner_len_; }
    int minorTickLength() const noexcept { return minor_len_; }
    int minorTickCount() const noexcept { return minor_count_; }
    void setTickLength(int px) noexcept;
    void setInnerTickLength(int px) noexcept;
    void setMinorTickLength(int px) noexcept;
    void setMinorTickCount(int n) noexcept;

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
    bool horizontal_ = false;
    bool automatic_ = true;
    bool auto_min_ = false, auto_max_ = false;
    double pos_percent_ = 0, start_ = 0, end_ = 100, increment_ = 0;
    int title_margin_ = 0;
    AxisLabels labels_;
    AxisTitle title_;
    Pen ticks_{0}, inner_{0}, minor_{0};
    int tick_len_ = 4, inner_len_ = 0, minor_len_ = 2, minor_count_ = 0;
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
    // A default or custom axis; ChartError for a custom axis that does
    // not exist.
    Axis& axis(AxisId id);
    const Axis& axis(AxisId id) const;
    // Custom axes: added horizontal or vertical, answering the index.
    int customCount() const noexcept { return static_cast<int>(custom_.size()); }
    Axis& custom(int i);
    const Axis& custom(int i) const;
    int addCustom(bool horizontal);
    // Series on a custom axis go back to the default one.
    void removeAllCustom() noexcept;
    // Every axis, default and custom: 4 + customCount().
    int total() const noexcept { return 4 + customCount(); }
    // Every axis automatic again.
    void reset() noexcept;
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    bool operator==(const Axes& o) const noexcept;

private:
    friend class Chart;
    friend class ChartState;
    Axis a_[4];
    std::vector<std::unique_ptr<Axis>> custom_;
    bool visible_ = true;
};

}  // namespace tchart
