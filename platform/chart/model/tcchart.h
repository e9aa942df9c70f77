#pragma once
// tchart::Chart: the chart model. It owns its series, the four axes, legend,
// header and footer, aspect, zoom, scroll, canvas and printer settings;
// accessors are typed and index-checked (a bad index throws ChartError and
// changes nothing). Its layout is computed on demand from the model and the
// canvas size (asked of the window through a size source) and kept until
// the next change. The value stream ("MXCHART 1") saves the chart, with or
// without its points, and loads it all or nothing.
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcaxis.h"
#include "chart/model/tcerror.h"
#include "chart/model/tclayout.h"
#include "chart/model/tcparts.h"
#include "chart/model/tcseries.h"
#include "chart/model/tctools.h"

namespace tchart {

class Chart;
class ChartState;

// The chart as one value: the bytes of its stream.
struct ChartValue {
    std::string bytes;
};

// Zoom to a rectangle of client pixels and back.
class Zoom : public Part {
public:
    // Sets every axis to the values under the rectangle (automatic off); a
    // rectangle without width or height, or one that would leave an axis
    // without range, does nothing.
    void zoomRect(int left, int top, int right, int bottom);
    // Every axis automatic again.
    void undo();
    bool isZoomed() const noexcept { return zoomed_; }
    // Mouse zooming allowed (the default).
    bool enable() const noexcept { return enable_; }
    void setEnable(bool on) noexcept;
    // A mouse zoom is shown growing from its rectangle in steps (the
    // window's part: at most one second, whatever the steps).
    bool animated() const noexcept { return animated_; }
    void setAnimated(bool on) noexcept;
    int animationSteps() const noexcept { return steps_; }
    // Below 1 becomes 1.
    void setAnimationSteps(int n) noexcept;
    // The button that drags the zoom: 1 left, 2 right, 4 middle; ChartError
    // otherwise.
    int mouseButton() const noexcept { return button_; }
    void setMouseButton(int b);
    bool operator==(const Zoom& o) const noexcept {
        return enable_ == o.enable_ && animated_ == o.animated_ && steps_ == o.steps_ && button_ == o.button_;
    }

private:
    friend class Chart;
    friend class ChartState;
    bool zoomed_ = false;
    bool enable_ = true;
    bool animated_ = false;
    int steps_ = 8;
    int button_ = 1;
};

// Where the canvas size comes from: the window's client size.
class SizeSource {
public:
    virtual ~SizeSource() = default;
    virtual void clientSize(int* width, int* height) const = 0;
    // Resizes the window (top-left kept); the default sets nothing.
    virtual void resize(int /*width*/, int /*height*/) {}
    // Repaints the window: later (now false) or before answering.
    virtual void repaint(bool /*now*/) {}
};

class Chart {
public:
    Chart();
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    int seriesCount() const noexcept;
    // ChartError for a bad index.
    Series& series(int i);
    const Series& series(int i) const;
    // A new series of class number kind; answers its index.
    int addSeries(int kind);
    void removeSeries(int i);
    void removeAllSeries() noexcept;
    // Changes the class number, keeping points, title and colour.
    void changeSeriesType(int i, int kind);

    Axes& axes() noexcept;
    const Axes& axes() const noexcept;
    Legend& legend() noexcept;
    const Legend& legend() const noexcept;
    Title& header() noexcept;
    const Title& header() const noexcept;
    Title& footer() noexcept;
    const Title& footer() const noexcept;
    Title& subTitle() noexcept;
    const Title& subTitle() const noexcept;
    Title& subFooter() noexcept;
    const Title& subFooter() const noexcept;
    Panel& panel() noexcept;
    const Panel& panel() const noexcept;
    Tools& tools() noexcept;
    const Tools& tools() const noexcept;
    Pages& pages() noexcept;
    const Pages& pages() const noexcept;
    Walls& walls() noexcept;
    const Walls& walls() const noexcept;
    Aspect& aspect() noexcept;
    const Aspect& aspect() const noexcept;
    Zoom& zoom() noexcept;
    const Zoom& zoom() const noexcept;
    Scroll& scroll() noexcept;
    const Scroll& scroll() const noexcept;
    Canvas& canvas() noexcept;
    const Canvas& canvas() const noexcept;
    PrinterSettings& printerSettings() noexcept;
    const PrinterSettings& printerSettings() const noexcept;

    // The stream, with or without the points.
    ChartValue saveToStream(bool with_data) const;
    // Parses into a new model and takes it only when the whole stream is
    // valid; false (the chart unchanged) for a wrong magic, an unknown
    // major version, a malformed line or a count beyond the limits.
    bool loadFromStream(const ChartValue& value);

    // Settings and points equal (sizes and zoom state aside).
    bool operator==(const Chart& o) const noexcept;

    // The canvas size: the source's when set, else the size set here
    // (400 x 250 at first).
    void setSizeSource(const SizeSource* source) noexcept;
    void setResizer(SizeSource* source) noexcept { resizer_ = source; }
    void setCanvasSize(int width, int height) noexcept;
    // The window's width and height (through the size source), else the
    // canvas size set here; below 0 becomes 0.
    void setWidth(int width);
    void setHeight(int height);
    void canvasSize(int* width, int* height) const;

    // The chart's own settings without a role (methods made by number),
    // kept, streamed and read back.
    void setUnnamed(int id, double v);
    double unnamed(int id) const noexcept;

    // Has the window paint the chart again: repaint() when the event loop
    // next runs, internalRepaint() at once. Without a window, nothing.
    void repaint();
    void internalRepaint();

    // The layout at the canvas size (kept until the next change).
    const Layout& layout() const;
    // The layout at another size and scale (printing, pictures).
    Layout layoutAt(int width, int height, double scale) const;

    // Every change counts; the layout is recomputed when this moved. The
    // first change after a paint has the window paint again when the event
    // loop next runs, as the control repaints itself when its data change:
    // points added after a paint (a chart drawn into a window already on
    // screen) are never left unshown.
    unsigned long generation() const noexcept { return generation_; }
    void touch() noexcept {
        ++generation_;
        if (!repaint_asked_ && resizer_) {
            repaint_asked_ = true;
            resizer_->repaint(false);
        }
    }
    // The window's paint: changes made while it paints (studies brought up
    // to date) ask for no paint of their own; the next change after it does.
    void paintBegins() noexcept { repaint_asked_ = true; }
    void paintEnds() noexcept { repaint_asked_ = false; }

    // Studies are recomputed from their sources when the chart changed
    // since (reading a study's values or laying out does it).
    void refreshStudies() const noexcept;
    // The lines a study draws beside its points (Bollinger bands, the
    // MACD signal), by series index; empty for others.
    const std::vector<std::vector<double>>& studyLines(int series) const;

private:
    friend class ChartState;
    friend class Zoom;
    void recompute_studies() noexcept;
    std::unique_ptr<ChartState> s_;
    mutable unsigned long studies_gen_ = 0;
    mutable bool in_studies_ = false;
    const SizeSource* size_source_ = nullptr;
    SizeSource* resizer_ = nullptr;
    int width_ = 400, height_ = 250;
    unsigned long generation_ = 1;
    bool repaint_asked_ = false;
    mutable Layout layout_;
    mutable unsigned long layout_gen_ = 0;
};

// Stream limits.
inline constexpr long kMaxStreamPoints = 10000000;    // points of one series
inline constexpr std::size_t kMaxStreamText = 65535;  // bytes of one text
inline constexpr int kMaxStreamSeries = 65535;
inline constexpr int kMaxStreamLines = 65535;  // lines of one title block

}  // namespace tchart
