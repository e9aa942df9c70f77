#pragma once
// Chart tools: kinds 0 crosshair, 1 marks dragging, 3 line drawing,
// 5 colour band, 8 mark tips, 9 image, 10 annotation, 12 page number.
// A tool holds every setting of its kind; the facets (asColorBand()...)
// are typed views onto it. Indexes are checked (ChartError).
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcparts.h"

namespace tchart {

class Tool;

struct DrawnLine {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // values on the series' axes
};

class DrawLineFacet {
public:
    explicit DrawLineFacet(Tool* t) : t_(t) {}
    void setSeries(int i);
    void setActive(bool on);
    // 1 left, 2 right, 4 middle.
    void setButton(int b);
    Pen& pen();
    // Removes the selected line (none: nothing).
    void deleteSelected();
    struct Lines {
        Tool* t;
        int count() const;
        void clear();
        const DrawnLine& line(int i) const;
        int add(const DrawnLine& l);
    };
    Lines lines() { return Lines{t_}; }
    int selected() const;
    void select(int i);

private:
    Tool* t_;
};

class AnnotationShape {
public:
    explicit AnnotationShape(Tool* t) : t_(t) {}
    // Pixels from the chart's left and top (-1: the corner decides).
    void setLeft(int px);
    void setTop(int px);
    void setTransparent(bool on);
    Font& font();

private:
    Tool* t_;
};

class AnnotationFacet {
public:
    explicit AnnotationFacet(Tool* t) : t_(t) {}
    // 0 left top, 1 left bottom, 2 right top, 3 right bottom.
    void setCorner(int c);
    void setText(const std::string& text);
    const std::string& text() const;
    AnnotationShape shape() { return AnnotationShape(t_); }

private:
    Tool* t_;
};

class ColorBandFacet {
public:
    explicit ColorBandFacet(Tool* t) : t_(t) {}
    // 0 left, 1 top, 2 right, 3 bottom, 5 + i custom axis i.
    void setAxis(int code);
    void setStartValue(double v);
    void setEndValue(double v);
    void setColor(COLORREF c);
    // Per cent (0 opaque .. 100 invisible).
    void setTransparency(int pct);
    Pen& pen();

private:
    Tool* t_;
};

class SeriesFacet {
public:
    explicit SeriesFacet(Tool* t) : t_(t) {}
    void setSeries(int i);
    int series() const;
    bool loadImage(const std::string& path);

private:
    Tool* t_;
};

class PageNumberFacet {
public:
    explicit PageNumberFacet(Tool* t) : t_(t) {}
    // "%d" is the page, a second "%d" the page count.
    void setText(const std::string& text);

private:
    Tool* t_;
};

class Tool : public Part {
public:
    int kind() const noexcept { return kind_; }
    DrawLineFacet asDrawLine() { return DrawLineFacet(this); }
    AnnotationFacet asAnnotation() { return AnnotationFacet(this); }
    ColorBandFacet asColorBand() { return ColorBandFacet(this); }
    SeriesFacet asImage() { return SeriesFacet(this); }
    SeriesFacet asMarksDrag() { return SeriesFacet(this); }
    SeriesFacet asCrosshair() { return SeriesFacet(this); }
    SeriesFacet asMarkTips() { return SeriesFacet(this); }
    PageNumberFacet asPageNumber() { return PageNumberFacet(this); }
    bool active() const noexcept { return active_; }
    void setActive(bool on) noexcept;

    // Settings, read by the painter, the window and the stream.
    int series = -1;
    int button = 1;
    std::vector<DrawnLine> lines;
    int selected = -1;
    int corner = 0, left = -1, top = -1;
    bool transparent = false;
    std::string text;
    int axis = 0;
    double start = 0, end = 0;
    COLORREF colour = RGB(255, 255, 0);
    int transparency = 50;
    std::string image;
    Pen pen{0};
    Font font;
    bool operator==(const Tool& o) const noexcept;

private:
    friend class Tools;
    friend class ChartState;
    int kind_ = 0;
    bool active_ = true;
};

class Tools : public Part {
public:
    // A known kind (0, 1, 3, 5, 8, 9, 10, 12); answers the index.
    int add(int kind);
    Tool& tool(int i);
    const Tool& tool(int i) const;
    int count() const noexcept { return static_cast<int>(t_.size()); }
    void clear() noexcept;
    void remove(int i);
    static bool known(int kind) noexcept;
    bool operator==(const Tools& o) const noexcept;

private:
    friend class ChartState;
    std::vector<std::unique_ptr<Tool>> t_;
};

}  // namespace tchart
