#pragma once
// The small parts of a chart: pens, brushes, title blocks, the legend, the
// aspect, the canvas, panning and the printer's margins. Each part belongs
// to one chart and tells it of every change, so the chart's layout is
// recomputed when next asked. Codes outside their range throw ChartError
// and change nothing.
#include <string>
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

protected:
    void touch() const noexcept;
    Chart* chart_ = nullptr;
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
    bool operator==(const Title& o) const noexcept {
        return text_ == o.text_ && alignment_ == o.alignment_ && visible_ == o.visible_;
    }

private:
    friend class Chart;
    friend class ChartState;
    TextList text_;
    int alignment_ = 2;
    bool visible_ = true;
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
    bool operator==(const Legend& o) const noexcept { return visible_ == o.visible_ && alignment_ == o.alignment_; }

private:
    bool visible_ = true;
    int alignment_ = 1;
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
