// The chart: its series list, parts, canvas size, cached layout and zoom.
#include "chart/model/tcchart.h"

#include <algorithm>

#include "chart/model/tcstate.h"
#include "chart/model/tcstudy.h"
#include "win32/log.h"

namespace tchart {

// The side axes stand in a_ in the order left, top, right, bottom. Chart code that walks them by
// number, as Zoom::zoomRect does with 0 to 3, counts on the slot number and the AxisId being the
// same.
ChartState::ChartState() {
    axes.a_[0].id_ = AxisId::left;
    axes.a_[1].id_ = AxisId::top;
    axes.a_[2].id_ = AxisId::right;
    axes.a_[3].id_ = AxisId::bottom;
    axes.a_[1].horizontal_ = axes.a_[3].horizontal_ = true;
    // Only the titles of the two upright axes are turned; top and bottom keep the angle they were
    // built with.
    axes.a_[0].title_.angle_ = axes.a_[2].title_.angle_ = 90;
    // One header line, empty, so its first line can be set.
    header.text_.add("");
    footer.alignment_ = 2;
}

// Renews every back link after the series list changed: index_ becomes the position in the list,
// and each part gets the chart it reports to. Removing series 1 of 0, 1, 2 makes the old 2 the new
// 1, so an index_ kept from before would name the wrong series.
void ChartState::adopt(Chart* c) noexcept {
    for (std::size_t i = 0; i < series.size(); ++i) series[i]->index_ = static_cast<int>(i);
    each_part([c](Part& p) { p.chart_ = c; });
}

// Walks the chart's own parts, then tools, axes and series with the parts nested in them, and
// calls fn on each. The nesting is spelled out by hand: a part added to the model has to be
// entered here too, or adopt() never sets its chart_.
void ChartState::each_part(const std::function<void(Part&)>& fn) {
    Part* more[] = {&own,
                    &subtitle,
                    &subtitle.text_,
                    &subtitle.font_,
                    &subfooter,
                    &subfooter.text_,
                    &subfooter.font_,
                    &header.font_,
                    &footer.font_,
                    &legend.frame_,
                    &legend.font_,
                    &legend.symbol_,
                    &panel,
                    &panel.gradient_,
                    &walls,
                    &walls.back_,
                    &pages,
                    &tools};
    for (Part* p : more) fn(*p);
    for (auto& t : tools.t_) {
        fn(*t);
        fn(t->pen);
        fn(t->font);
    }
    Part* parts[] = {&axes,   &legend, &header, &header.text_, &footer,        &footer.text_,
                     &aspect, &zoom,   &scroll, &canvas,       &canvas.brush_, &printer};
    for (Part* p : parts) fn(*p);
    // The same ten parts are listed in adopt_axis(); the two lists have to stay in step.
    auto axis = [&fn](Axis& a) {
        Part* ap[] = {&a,        &a.grid_,        &a.line_,  &a.labels_, &a.labels_.font_,
                      &a.title_, &a.title_.font_, &a.ticks_, &a.inner_,  &a.minor_};
        for (Part* p : ap) fn(*p);
    };
    for (Axis& a : axes.a_) axis(a);
    // Custom axes are held by pointer and can be any number, so they are walked apart from the
    // four fixed ones but with the same inner parts.
    for (auto& a : axes.custom_) axis(*a);
    for (auto& sp : series) {
        Series& s = *sp;
        Part* parts_of[] = {&s,
                            &s.x_,
                            &s.y_,
                            &s.open_,
                            &s.high_,
                            &s.low_,
                            &s.line_,
                            &s.line_.pointer_,
                            &s.line_.pen_,
                            &s.pie_,
                            &s.marks_,
                            &s.marks_.arrow_,
                            &s.marks_.font_,
                            &s.bar_,
                            &s.bar_.border_,
                            &s.candle_,
                            &s.highlow_,
                            &s.function_,
                            &s.function_.rsi_,
                            &s.function_.macd_,
                            &s.function_.boll_};
        for (Part* p : parts_of) fn(*p);
    }
}

// Links a single tool without walking the whole chart; it sets the same three parts that
// each_part() visits for a tool.
void ChartState::adopt_tool(Tool& t, Chart* c) noexcept {
    t.chart_ = c;
    t.pen.chart_ = c;
    t.font.chart_ = c;
}

void ChartState::adopt_axis(Axis& a, Chart* c) noexcept {
    Part* parts[] = {&a,        &a.grid_,        &a.line_,  &a.labels_, &a.labels_.font_,
                     &a.title_, &a.title_.font_, &a.ticks_, &a.inner_,  &a.minor_};
    for (Part* p : parts) p->chart_ = c;
}

// Takes the name and keeps next_name ahead of names that look like the automatic ones, so
// addSeries() does not hand out the same one again. With next_name at 3, the name "Series7" moves
// it to 8, while "Series2" or "Series7b" leaves it alone.
void ChartState::set_name(ChartState& st, Series& s, const std::string& name) {
    s.name_ = name;
    if (name.size() > 6 && name.compare(0, 6, "Series") == 0) {
        long n = 0;
        // The bound stops the loop once n has nine digits, so n * 10 + 9 stays below 1000000000
        // and fits a 32-bit long. The test after the loop then turns such a number down.
        for (std::size_t i = 6; i < name.size() && n < 100000000; ++i) {
            if (name[i] < '0' || name[i] > '9') return;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= st.next_name && n < 100000000) st.next_name = static_cast<int>(n) + 1;
    }
}
// The numbers are cast as they come, so the caller has to pass valid axis numbers.
void ChartState::set_axes(Series& s, int h, int v) noexcept {
    s.haxis_ = static_cast<AxisId>(h);
    s.vaxis_ = static_cast<AxisId>(v);
}
void ChartState::set_ohl(Series& s, std::vector<double> open, std::vector<double> high,
                         std::vector<double> low) {
    s.open_.v_ = std::move(open);
    s.high_.v_ = std::move(high);
    s.low_.v_ = std::move(low);
    // Has to follow the three moves, as it works from the values now in place.
    s.recompute();
}

Chart::Chart() : s_(std::make_unique<ChartState>()) { s_->adopt(this); }
Chart::~Chart() = default;

int Chart::seriesCount() const noexcept { return static_cast<int>(s_->series.size()); }

Series& Chart::series(int i) {
    // The check throws before the vector is touched, so the cast to an unsigned index never sees a
    // negative number.
    check_index("series", i, seriesCount());
    return *s_->series[static_cast<std::size_t>(i)];
}
const Series& Chart::series(int i) const {
    check_index("series", i, seriesCount());
    return *s_->series[static_cast<std::size_t>(i)];
}

namespace {
// Tells the log when a class number has no row in the kind table, such as 7, and the series
// therefore falls back to a line.
void note_kind(int index, int kind) {
    if (kind_info(kind).fallback) win32::logf("chart: series %d of class %d is drawn as a line", index, kind);
}
}  // namespace

// The series is filled in completely before it joins the list; adopt() then gives it its index and
// links its parts, and touch() makes the cached layout stale.
int Chart::addSeries(int kind) {
    auto s = std::make_unique<Series>();
    s->kind_ = kind;
    s->info_ = kind_info(kind);
    s->name_ = "Series" + std::to_string(s_->next_name++);
    // New pies take palette colours by slice.
    s->each_ = s->info_.drawn == Drawn::pie;
    // A point series would show nothing without its pointers, so they are switched on here;
    // changeSeriesType() does not do this.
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
    // Erasing destroys the Series, so references taken from series(i) earlier are dead, and later
    // series move down by one. That is why adopt() has to run again before touch().
    s_->series.erase(s_->series.begin() + i);
    s_->adopt(this);
    touch();
}

void Chart::removeAllSeries() noexcept {
    // No series is left to renumber and the other parts keep their chart, so adopt() is not
    // needed.
    s_->series.clear();
    touch();
}

void Chart::changeSeriesType(int i, int kind) {
    Series& s = series(i);
    // A series turned into a pie colours its slices as a new pie does, and
    // one turned from a pie into another kind takes one colour again: a pie
    // of one colour shows no slice apart from the next.
    const bool waspie = s.info_.drawn == Drawn::pie;
    s.kind_ = kind;
    s.info_ = kind_info(kind);
    const bool ispie = s.info_.drawn == Drawn::pie;
    // Only a change into or out of a pie resets the colouring. From bar to line, each_ stays as it
    // was set.
    if (waspie != ispie) s.each_ = ispie;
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
Title& Chart::subTitle() noexcept { return s_->subtitle; }
const Title& Chart::subTitle() const noexcept { return s_->subtitle; }
Title& Chart::subFooter() noexcept { return s_->subfooter; }
const Title& Chart::subFooter() const noexcept { return s_->subfooter; }
Panel& Chart::panel() noexcept { return s_->panel; }
const Panel& Chart::panel() const noexcept { return s_->panel; }
Tools& Chart::tools() noexcept { return s_->tools; }
const Tools& Chart::tools() const noexcept { return s_->tools; }
Pages& Chart::pages() noexcept { return s_->pages; }
const Pages& Chart::pages() const noexcept { return s_->pages; }
Walls& Chart::walls() noexcept { return s_->walls; }
const Walls& Chart::walls() const noexcept { return s_->walls; }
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
          a.aspect == b.aspect && a.zoom == b.zoom && a.scroll == b.scroll &&
          a.canvas.brush_ == b.canvas.brush_ && a.printer == b.printer &&
          a.series.size() == b.series.size() && a.subtitle == b.subtitle && a.subfooter == b.subfooter &&
          a.panel == b.panel && a.walls == b.walls && a.pages == b.pages && a.tools == b.tools))
        return false;
    // Series are compared by position, so the same series in another order make the charts
    // unequal. The sizes were found equal above, which keeps index i valid in both lists.
    for (std::size_t i = 0; i < a.series.size(); ++i)
        if (!(*a.series[i] == *b.series[i])) return false;
    return true;
}

// The chart keeps the bare pointer and does not own it, so the source has to outlive its use here.
// Null brings back the size held in width_ and height_.
void Chart::setSizeSource(const SizeSource* source) noexcept {
    size_source_ = source;
    touch();
}

void Chart::setCanvasSize(int width, int height) noexcept {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    touch();
}

void Chart::setWidth(int width) {
    int w = 0, h = 0;
    // Reads the present size first, so that only the width changes and the height is passed on as
    // it is.
    canvasSize(&w, &h);
    width = std::clamp(width, 0, 100000);
    if (resizer_)
        resizer_->resize(width, h);
    else
        setCanvasSize(width, h);
    touch();
}
void Chart::setHeight(int height) {
    int w = 0, h = 0;
    canvasSize(&w, &h);
    height = std::clamp(height, 0, 100000);
    if (resizer_)
        resizer_->resize(w, height);
    else
        setCanvasSize(w, height);
    touch();
}

void Chart::canvasSize(int* width, int* height) const {
    // A source, once set, wins over the stored numbers; setCanvasSize() then changes only the
    // fallback.
    if (size_source_) {
        size_source_->clientSize(width, height);
        return;
    }
    *width = width_;
    *height = height_;
}

void Chart::refreshStudies() const noexcept {
    // The studies are current when they were computed at this generation. The second test stops a
    // study read during the pass from starting the pass again without end. studies_gen_ starts at
    // 0 and generation_ at 1, so the first call does compute.
    if (studies_gen_ == generation_ || in_studies_) return;
    const_cast<Chart*>(this)->recompute_studies();
}

// Refills each study series from the series named as its sources. Series are taken in index order,
// so a study fed by an earlier study reads the values just computed. Results are written straight
// into the fields, and the generation is recorded at the end.
void Chart::recompute_studies() noexcept {
    in_studies_ = true;
    ChartState& st = *s_;
    // Earlier results lend their room to the new ones.
    std::vector<std::vector<std::vector<double>>> old = std::move(st.study_lines);
    // One entry for each series, so the index of a series also finds its lines; series that are
    // not studies keep an empty entry.
    st.study_lines.assign(st.series.size(), {});
    for (std::size_t i = 0; i < st.series.size(); ++i) {
        Series& s = *st.series[i];
        if (s.function_type_ < 0) continue;
        // Sources are matched by name: each other series with that name is added, in the order of
        // sources_, and a study never feeds itself. The pointers refer to the other series' own
        // vectors, which stay in place during the call.
        std::vector<StudySource> src;
        for (const std::string& name : s.sources_)
            for (std::size_t k = 0; k < st.series.size(); ++k)
                if (k != i && st.series[k]->name_ == name) {
                    const Series& o = *st.series[k];
                    src.push_back(StudySource{&o.x_.v_, &o.y_.v_, &o.null_});
                }
        StudyPoints out;
        out.x.swap(s.x_.v_);
        out.y.swap(s.y_.v_);
        out.null.swap(s.null_);
        if (i < old.size()) out.extra.swap(old[i]);
        const FunctionPart& f = s.function();
        // MACD(p, q): the period is the slow p, the parameter the fast q;
        // Bollinger: the parameter is the deviations.
        double use[3] = {0, 0, 9};
        // The two numbers swap places here: with a period of 26 and a parameter of 12, use becomes
        // {12, 26, 9} and the period handed over separately is 0.
        if (s.function_type_ == 21) {
            use[0] = f.macd().parameter();
            use[1] = f.period();
        } else if (s.function_type_ == 23) {
            use[0] = f.bollinger().parameter();
        }
        const double period = s.function_type_ == 21 ? 0 : f.period();
        // This runs again after each change to the chart, so logged_type_ keeps an unknown type to
        // one log line per series until another unknown type is set.
        if (!compute_study(s.function_type_, src, period, use, &out) && s.logged_type_ != s.function_type_) {
            s.logged_type_ = s.function_type_;
            win32::logf("chart: study type %d of %s is not known; the series stays empty", s.function_type_,
                        s.name_.c_str());
        }
        s.x_.v_ = std::move(out.x);
        s.y_.v_ = std::move(out.y);
        s.null_ = std::move(out.null);
        // Labels, colours and open, high and low values belong to the points just replaced and
        // would no longer match the new ones.
        s.labels_.clear();
        s.colours_.clear();
        s.open_.v_.clear();
        s.high_.v_.clear();
        s.low_.v_.clear();
        // When the computation already knows the extremes they are taken over, which spares
        // another pass over the points; last_x_ is then set by hand, as recompute() is skipped.
        if (out.extent.known) {
            const StudyPoints::Extent& e = out.extent;
            s.ext_ = Series::Extremes{e.any, e.xmin, e.xmax, e.ymin, e.ymax, true, e.min_gap};
            s.last_x_ = s.x_.v_.empty() ? 0 : s.x_.v_.back();
        } else {
            s.recompute();
        }
        st.study_lines[i] = std::move(out.extra);
    }
    studies_gen_ = generation_;
    in_studies_ = false;
}

const std::vector<std::vector<double>>& Chart::studyLines(int series) const {
    check_index("series", series, seriesCount());
    refreshStudies();
    // Static, so that the reference returned stays valid after the call.
    static const std::vector<std::vector<double>> none;
    const std::size_t i = static_cast<std::size_t>(series);
    return i < s_->study_lines.size() ? s_->study_lines[i] : none;
}

// Studies come first, as their points take part in the layout. The size is compared as well as the
// generation because a window can change size without a touch(). The reference shows new contents
// once a later call recomputes.
const Layout& Chart::layout() const {
    refreshStudies();
    int w = 0, h = 0;
    canvasSize(&w, &h);
    if (layout_gen_ != generation_ || layout_.width != w || layout_.height != h || layout_.scale != 1) {
        layout_ = compute_layout(*this, w, h, 1);
        layout_gen_ = generation_;
    }
    return layout_;
}

void Chart::setUnnamed(int id, double v) { s_->own.setUnnamed(id, v); }
double Chart::unnamed(int id) const noexcept { return s_->own.unnamed(id); }

void Chart::repaint() {
    if (resizer_) resizer_->repaint(false);
}
void Chart::internalRepaint() {
    if (resizer_) resizer_->repaint(true);
}

// Answers a fresh layout and leaves the cached one alone, so printing at another size does not
// disturb the screen.
Layout Chart::layoutAt(int width, int height, double scale) const {
    refreshStudies();
    return compute_layout(*this, width, height, scale);
}

// Works in two passes: the first reads all four ranges from the current layout, the second writes
// them. A return in the first pass thus leaves no axis half zoomed.
void Zoom::zoomRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    const Layout& L = chart_->layout();
    double lo[4], hi[4];
    for (int a = 0; a < 4; ++a) {
        const bool horizontal = a == static_cast<int>(AxisId::top) || a == static_cast<int>(AxisId::bottom);
        // Pixel rows grow downwards, so an upright axis takes its low value from the bottom edge
        // and its high value from the top.
        lo[a] = L.value(a, horizontal ? left : bottom);
        hi[a] = L.value(a, horizontal ? right : top);
        // Written as a negated test so that a NaN is turned down too.
        if (!(lo[a] < hi[a])) return;  // no range left: nothing changes
    }
    Axes& axes = chart_->axes();
    for (int a = 0; a < 4; ++a) {
        Axis& x = axes.axis(static_cast<AxisId>(a));
        // The fields are set directly, with a single touch() at the end covering all four axes.
        x.min_ = lo[a];
        x.max_ = hi[a];
        x.automatic_ = false;
        x.auto_min_ = x.auto_max_ = false;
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
