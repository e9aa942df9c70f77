#pragma once
// The small parts of a chart: pens, brushes, title blocks, the legend, the
// aspect, the canvas, panning and the printer's margins. Each part belongs
// to one chart and tells it of every change, so the chart's layout is
// recomputed when next asked. Codes outside their range throw ChartError
// and change nothing.
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

namespace tchart {

class Chart;

// "Default colour": the panel colour for the canvas brush, the palette
// colour of a series by its index.
inline constexpr COLORREF kDefaultColour = 0x20000000;
// The palette colour of series (or pie slice) i (wraps around).
COLORREF palette_colour(int i) noexcept;
// The panel colour (the window face colour).
inline constexpr COLORREF kPanelColour = 0x00F0F0F0;

class Part {
public:
    Part() = default;
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

public:
    // Settings made by number that have no role here: kept, without
    // effect, and read back.
    void setUnnamed(int id, double v);
    double unnamed(int id) const noexcept;
    // The chart the part belongs to (null before it is adopted).
    Chart* chart() const noexcept { return chart_; }
    void touched() const noexcept { touch(); }

protected:
    void touch() const noexcept;
    Chart* chart_ = nullptr;
    std::vector<std::pair<int, double>> unnamed_;
    friend class Chart;
    friend class ChartState;
};

class Pen : public Part {
public:
    explicit Pen(COLORREF colour = 0, bool visible = true) : colour_(colour), visible_(visible) {}
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    // Width in pixels at 96 dots per inch; below 1 becomes 1.
    int width() const noexcept { return width_; }
    void setWidth(int w) noexcept;
    bool operator==(const Pen& o) const noexcept {
        return visible_ == o.visible_ && colour_ == o.colour_ && width_ == o.width_;
    }

private:
    COLORREF colour_;
    bool visible_;
    int width_ = 1;
};

class Brush : public Part {
public:
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    bool operator==(const Brush& o) const noexcept { return colour_ == o.colour_; }

private:
    COLORREF colour_ = kDefaultColour;
};

// A text font: face ("Arial" is drawn as its substitute), size in
// points, bold, italic and colour. Sizes outside 1..400 points are drawn
// clamped (kept as given).
class Font : public Part {
public:
    const std::string& name() const noexcept { return name_; }
    void setName(const std::string& n);
    int size() const noexcept { return size_; }
    void setSize(int pt) noexcept;
    bool bold() const noexcept { return bold_; }
    void setBold(bool b) noexcept;
    bool italic() const noexcept { return italic_; }
    void setItalic(bool b) noexcept;
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    // The size drawn, in pixels at 96 dots per inch.
    int pixels() const noexcept;
    bool operator==(const Font& o) const noexcept {
        return name_ == o.name_ && size_ == o.size_ && bold_ == o.bold_ && italic_ == o.italic_ &&
               colour_ == o.colour_;
    }

private:
    std::string name_ = "Arial";
    int size_ = 8;
    bool bold_ = false, italic_ = false;
    COLORREF colour_ = 0;
};

// The lines of a title block, drawn in order.
class TextList : public Part {
public:
    int count() const noexcept { return static_cast<int>(lines_.size()); }
    // ChartError for a bad index.
    const std::string& item(int i) const;
    void setItem(int i, const std::string& text);
    void remove(int i);
    // Appends a line; answers its index.
    int add(const std::string& text);
    void clear() noexcept;
    bool operator==(const TextList& o) const noexcept { return lines_ == o.lines_; }

private:
    std::vector<std::string> lines_;
};

// A header or footer: its lines, alignment (0 left, 1 right, 2 centre) and
// visibility.
class Title : public Part {
public:
    TextList& text() noexcept { return text_; }
    const TextList& text() const noexcept { return text_; }
    int alignment() const noexcept { return alignment_; }
    // ChartError unless 0, 1 or 2.
    void setAlignment(int a);
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    // The block's background (kDefaultColour: none, the panel shows).
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    Font& font() noexcept { return font_; }
    const Font& font() const noexcept { return font_; }
    bool operator==(const Title& o) const noexcept {
        return text_ == o.text_ && alignment_ == o.alignment_ && visible_ == o.visible_ &&
               colour_ == o.colour_ && font_ == o.font_;
    }

private:
    friend class Chart;
    friend class ChartState;
    TextList text_;
    int alignment_ = 2;
    bool visible_ = true;
    COLORREF colour_ = kDefaultColour;
    Font font_;
};

// The legend's symbols: width in per cent of the text height or pixels.
class LegendSymbol : public Part {
public:
    int width() const noexcept { return width_; }
    void setWidth(int w) noexcept;
    // 0 per cent, 1 pixels; ChartError otherwise.
    int widthUnit() const noexcept { return unit_; }
    void setWidthUnit(int u);
    bool operator==(const LegendSymbol& o) const noexcept { return width_ == o.width_ && unit_ == o.unit_; }

private:
    int width_ = 12, unit_ = 1;
};

// The legend: the series' titles with their colours. Alignment 0 left,
// 1 right (the default), 2 top, 3 bottom; hiding keeps it.
class Legend : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int alignment() const noexcept { return alignment_; }
    // ChartError unless 0 to 3.
    void setAlignment(int a);
    // A check box before each series' symbol; a click shows or hides it.
    bool checkBoxes() const noexcept { return check_; }
    void setCheckBoxes(bool on) noexcept;
    bool textInSeriesColours() const noexcept { return series_colours_; }
    void setTextInSeriesColours(bool on) noexcept;
    // 0 automatic, 1 series names, 2 the values of the first series,
    // 3 each series' last value; ChartError otherwise.
    int style() const noexcept { return style_; }
    void setStyle(int s);
    bool transparent() const noexcept { return transparent_; }
    void setTransparent(bool on) noexcept;
    COLORREF color() const noexcept { return colour_; }
    void setColor(COLORREF c) noexcept;
    int shadowSize() const noexcept { return shadow_; }
    void setShadowSize(int px) noexcept;
    // The frame (and the background with its shadow) with round corners.
    bool roundFrame() const noexcept { return round_; }
    void setRoundFrame(bool on) noexcept;
    Pen& framePen() noexcept { return frame_; }
    const Pen& framePen() const noexcept { return frame_; }
    Font& font() noexcept { return font_; }
    const Font& font() const noexcept { return font_; }
    LegendSymbol& symbol() noexcept { return symbol_; }
    const LegendSymbol& symbol() const noexcept { return symbol_; }
    bool operator==(const Legend& o) const noexcept {
        return visible_ == o.visible_ && alignment_ == o.alignment_ && check_ == o.check_ &&
               series_colours_ == o.series_colours_ && style_ == o.style_ && transparent_ == o.transparent_ &&
               colour_ == o.colour_ && shadow_ == o.shadow_ && round_ == o.round_ && frame_ == o.frame_ &&
               font_ == o.font_ && symbol_ == o.symbol_;
    }

private:
    friend class ChartState;
    bool visible_ = true;
    int alignment_ = 1;
    bool check_ = false, series_colours_ = false;
    int style_ = 0;
    bool transparent_ = false;
    COLORREF colour_ = RGB(255, 255, 255);
    int shadow_ = 0;
    bool round_ = false;
    Pen frame_{0};
    Font font_;
    LegendSymbol symbol_;
};

// A gradient: direction 0 top to bottom, 1 bottom to top, 2 left to
// right, 3 right to left, 4 from the centre, 5 top-left to bottom-right,
// 6 bottom-left to top-right.
class Gradient : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    int direction() const noexcept { return direction_; }
    // ChartError unless 0 to 6.
    void setDirection(int d);
    COLORREF startColor() const noexcept { return start_; }
    COLORREF endColor() const noexcept { return end_; }
    void setStartColor(COLORREF c) noexcept;
    void setEndColor(COLORREF c) noexcept;
    bool operator==(const Gradient& o) const noexcept {
        return visible_ == o.visible_ && direction_ == o.direction_ && start_ == o.start_ && end_ == o.end_;
    }

private:
    bool visible_ = false;
    int direction_ = 0;
    COLORREF start_ = RGB(255, 255, 255), end_ = RGB(255, 255, 0);
};

// The panel behind everything: colour (the canvas brush's), a background
// picture, a gradient and the margins around the chart in per cent.
class Panel : public Part {
public:
    COLORREF color() const noexcept;
    void setColor(COLORREF c) noexcept;
    // Loads a picture from a regular file through a bounded reader (32
    // MiB, 8192 x 8192 pixels); false, the panel as it was and a log line
    // otherwise. The window layer installs the reader.
    bool loadBackImage(const std::string& path);
    const std::string& backImage() const noexcept { return image_; }
    void clearBackImage() noexcept;
    Gradient& gradient() noexcept { return gradient_; }
    const Gradient& gradient() const noexcept { return gradient_; }
    double marginLeft() const noexcept { return m_[0]; }
    double marginTop() const noexcept { return m_[1]; }
    double marginRight() const noexcept { return m_[2]; }
    double marginBottom() const noexcept { return m_[3]; }
    void setMargins(double left, double top, double right, double bottom) noexcept;
    bool operator==(const Panel& o) const noexcept {
        return image_ == o.image_ && gradient_ == o.gradient_ && m_[0] == o.m_[0] && m_[1] == o.m_[1] &&
               m_[2] == o.m_[2] && m_[3] == o.m_[3];
    }

private:
    friend class ChartState;
    friend class Chart;
    std::string image_;
    Gradient gradient_;
    double m_[4] = {3, 4, 3, 4};
};
// Checks a picture file: a regular file within the size limits. The window
// layer installs one that decodes; without it only the file checks apply.
using ImageCheck = bool (*)(const std::string& path);
void set_image_check(ImageCheck check) noexcept;

// Paging: n points per page show points (page-1)*n .. page*n-1 of the
// longest series and scale the bottom axis to them; 0 ends paging.
class Pages : public Part {
public:
    int pointsPerPage() const noexcept { return per_page_; }
    // Below 0 counts as 0.
    void setPointsPerPage(int n) noexcept;
    // ceil(most points / n), at least 1.
    int pageCount() const;
    int currentPage() const noexcept { return current_; }
    // Clamped to 1..pageCount().
    void setCurrentPage(int page);
    bool operator==(const Pages& o) const noexcept {
        return per_page_ == o.per_page_ && current_ == o.current_;
    }

private:
    int per_page_ = 0, current_ = 1;
};

// The back wall (shown in 3D).
class Wall : public Part {
public:
    bool visible() const noexcept { return visible_; }
    void setVisible(bool v) noexcept;
    bool operator==(const Wall& o) const noexcept { return visible_ == o.visible_; }

private:
    bool visible_ = true;
};
class Walls : public Part {
public:
    Wall& back() noexcept { return back_; }
    const Wall& back() const noexcept { return back_; }
    bool operator==(const Walls& o) const noexcept { return back_ == o.back_; }

private:
    friend class ChartState;
    Wall back_;
};

// The three-dimensional view: a fixed depth face on bars, areas and pies
// and an offset back wall.
class Aspect : public Part {
public:
    bool view3D() const noexcept { return view3d_; }
    void setView3D(bool on) noexcept;
    bool operator==(const Aspect& o) const noexcept { return view3d_ == o.view3d_; }

private:
    bool view3d_ = false;
};

// The drawing surface: its size in pixels (the window's client size, asked
// each time) and the background brush.
class Canvas : public Part {
public:
    int width() const;
    int height() const;
    Brush& brush() noexcept { return brush_; }
    const Brush& brush() const noexcept { return brush_; }

private:
    friend class Chart;
    friend class ChartState;
    Brush brush_;
};

// Panning with the mouse: 0 none, 1 horizontal, 2 vertical, 3 both (the
// default).
class Scroll : public Part {
public:
    int enable() const noexcept { return enable_; }
    // ChartError unless 0 to 3.
    void setEnable(int mode);
    bool operator==(const Scroll& o) const noexcept { return enable_ == o.enable_; }

private:
    int enable_ = 3;
};

// The printed page's margins in per cent of the page: left 15, top 24,
// right 15, bottom 24 unless set.
class PrinterSettings : public Part {
public:
    int marginLeft() const noexcept { return m_[0]; }
    int marginTop() const noexcept { return m_[1]; }
    int marginRight() const noexcept { return m_[2]; }
    int marginBottom() const noexcept { return m_[3]; }
    // ChartError unless each is 0 to 45.
    void setMargins(int left, int top, int right, int bottom);
    bool operator==(const PrinterSettings& o) const noexcept {
        return m_[0] == o.m_[0] && m_[1] == o.m_[1] && m_[2] == o.m_[2] && m_[3] == o.m_[3];
    }

private:
    int m_[4] = {15, 24, 15, 24};
};

}  // namespace tchart
