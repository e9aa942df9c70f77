// The chart: its series list, parts, canvas size, cached layout and zoom.
#include "chart/model/tcchart.h"

#include "chart/model/tcstate.h"
#include "win32/log.h"

namespace tchart {

ChartState::ChartState() {
    axes.a_[0].id_ = AxisId::left;
    axes.a_[1].id_ = AxisId::top;
    axes.a_[2].id_ = AxisId::right;
    axes.a_[3].id_ = AxisId::bottom;
    // The top and right axes carry no series of their own: hidden.
    axes.a_[1].visible_ = false;
    axes.a_[2].visible_ = false;
    // One header line, empty, so its first line can be set.
    header.text_.add("");
    footer.alignment_ = 2;
}

void ChartState::adopt(Chart* c) noexcept {
    Part* parts[] = {&axes, &legend, &header, &header.text_, &footer, &footer.text_, &aspect, &zoom, &scroll,
                     &canvas, &canvas.brush_, &printer};
    for (Part* p : parts) p->chart_ = c;
    for (Axis& a : axes.a_) {
        a.chart_ = c;
        a.grid_.chart_ = c;
        a.line_.chart_ = c;
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        Series& s = *series[i];
        s.index_ = static_cast<int>(i);
        Part* sp[] = {&s, &s.x_, &s.y_, &s.line_, &s.line_.pointer_, &s.pie_, &s.marks_};
        for (Part* p : sp) p->chart_ = c;
    }
}

Chart::Chart() : s_(std::make_unique<ChartState>()) { s_->adopt(this); }
Chart::~Chart() = default;

int Chart::seriesCount() const noexcept { return static_cast<int>(s_->series.size()); }

Series& Chart::series(int i) {
    check_index("series", i, seriesCount());
    return *s_->series[static_cast<std::size_t>(i)];
}
const Series& Chart::series(int i) const {
    check_index("series", i, seriesCount());
    return *s_->series[static_cast<std::size_t>(i)];
}

namespace {
void note_kind(int index, int kind) {
    if (kind_info(kind).fallback) win32::logf("chart: series %d of class %d is drawn as a line", index, kind);
}
}  // namespace

int Chart::addSeries(int kind) {
    auto s = std::make_unique<Series>();
    s->kind_ = kind;
    s->info_ = kind_info(kind);
    if (kind_info(kind).drawn == Drawn::point) s->line_.pointer_.visible_ = true;
    s_->series.push_back(std::move(s));
    s_->adopt(this);
    touch();
    const int i = seriesCount() - 1;
    note_kind(i, kind);
    return i;
}

void Chart::removeSeries(int i) {
    check_index("series", i, seriesCount());
    s_->series.erase(s_->series.begin() + i);
    s_->adopt(this);
    touch();
}

void Chart::removeAllSeries() noexcept {
    s_->series.clear();
    touch();
}

void Chart::changeSeriesType(int i, int kind) {
    Series& s = series(i);
    s.kind_ = kind;
    s.info_ = kind_info(kind);
    touch();
    note_kind(i, kind);
}

Axes& Chart::axes() noexcept { return s_->axes; }
const Axes& Chart::axes() const noexcept { return s_->axes; }
Legend& Chart::legend() noexcept { return s_->legend; }
const Legend& Chart::legend() const noexcept { return s_->legend; }
Title& Chart::header() noexcept { return s_->header; }
const Title& Chart::header() const noexcept { return s_->header; }
Title& Chart::footer() noexcept { return s_->footer; }
const Title& Chart::footer() const noexcept { return s_->footer; }
Aspect& Chart::aspect() noexcept { return s_->aspect; }
const Aspect& Chart::aspect() const noexcept { return s_->aspect; }
Zoom& Chart::zoom() noexcept { return s_->zoom; }
const Zoom& Chart::zoom() const noexcept { return s_->zoom; }
Scroll& Chart::scroll() noexcept { return s_->scroll; }
const Scroll& Chart::scroll() const noexcept { return s_->scroll; }
Canvas& Chart::canvas() noexcept { return s_->canvas; }
const Canvas& Chart::canvas() const noexcept { return s_->canvas; }
PrinterSettings& Chart::printerSettings() noexcept { return s_->printer; }
const PrinterSettings& Chart::printerSettings() const noexcept { return s_->printer; }

bool Chart::operator==(const Chart& o) const noexcept {
    const ChartState &a = *s_, &b = *o.s_;
    if (!(a.axes == b.axes && a.legend == b.legend && a.header == b.header && a.footer == b.footer &&
          a.aspect == b.aspect && a.zoom == b.zoom && a.scroll == b.scroll && a.canvas.brush_ == b.canvas.brush_ &&
          a.printer == b.printer && a.series.size() == b.series.size()))
        return false;
    for (std::size_t i = 0; i < a.series.size(); ++i)
        if (!(*a.series[i] == *b.series[i])) return false;
    return true;
}

void Chart::setSizeSource(const SizeSource* source) noexcept {
    size_source_ = source;
    touch();
}

void Chart::setCanvasSize(int width, int height) noexcept {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    touch();
}

void Chart::canvasSize(int* width, int* height) const {
    if (size_source_) {
        size_source_->clientSize(width, height);
        return;
    }
    *width = width_;
    *height = height_;
}

const Layout& Chart::layout() const {
    int w = 0, h = 0;
    canvasSize(&w, &h);
    if (layout_gen_ != generation_ || layout_.width != w || layout_.height != h || layout_.scale != 1) {
        layout_ = compute_layout(*this, w, h, 1);
        layout_gen_ = generation_;
    }
    return layout_;
}

Layout Chart::layoutAt(int width, int height, double scale) const { return compute_layout(*this, width, height, scale); }

void Zoom::zoomRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    const Layout& L = chart_->layout();
    double lo[4], hi[4];
    for (int a = 0; a < 4; ++a) {
        const bool horizontal = a == static_cast<int>(AxisId::top) || a == static_cast<int>(AxisId::bottom);
        lo[a] = L.value(a, horizontal ? left : bottom);
        hi[a] = L.value(a, horizontal ? right : top);
        if (!(lo[a] < hi[a])) return;  // no range left: nothing changes
    }
    Axes& axes = chart_->axes();
    for (int a = 0; a < 4; ++a) {
        Axis& x = axes.axis(static_cast<AxisId>(a));
        x.min_ = lo[a];
        x.max_ = hi[a];
        x.automatic_ = false;
    }
    zoomed_ = true;
    touch();
}

void Zoom::undo() {
    chart_->axes().reset();
    zoomed_ = false;
    touch();
}

}  // namespace tchart
