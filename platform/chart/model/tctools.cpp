// Tools: the list and the facets' setters.
#include "chart/model/tctools.h"

#include <sys/stat.h>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"
#include "win32/log.h"

namespace tchart {

// The accepted numbers have gaps, so a range test would not do; add() refuses whatever is not
// listed here.
bool Tools::known(int kind) noexcept {
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 8:
    case 9:
    case 10:
    case 12: return true;
    }
    return false;
}

// Refuses an unknown kind before anything changes. The new tool goes to the end, so the index
// returned is the last one and earlier indices hold.
int Tools::add(int kind) {
    if (!known(kind)) throw ChartError("tool kind " + std::to_string(kind) + " not known");
    auto t = std::make_unique<Tool>();
    t->kind_ = kind;
    if (kind == 12) t->text = "Page %d of %d";
    t_.push_back(std::move(t));
    // t was moved from above, so the tool is reached through the list. A list without a chart
    // skips the adoption.
    if (chart_) ChartState::adopt_tool(*t_.back(), chart_);
    touch();
    return count() - 1;
}
Tool& Tools::tool(int i) {
    // Has to come before the cast, which would turn a negative index into a huge one.
    check_index("tool", i, count());
    return *t_[static_cast<std::size_t>(i)];
}
const Tool& Tools::tool(int i) const {
    check_index("tool", i, count());
    return *t_[static_cast<std::size_t>(i)];
}
// Destroys the tools, so references handed out by tool() must not be used afterwards.
void Tools::clear() noexcept {
    t_.clear();
    touch();
}
void Tools::remove(int i) {
    check_index("tool", i, count());
    // Later tools move down one index. They are held by pointer, so references to the remaining
    // ones stay valid.
    t_.erase(t_.begin() + i);
    touch();
}
// Compares the tools themselves, not their pointers, and in order: the same tools in another order
// are unequal.
bool Tools::operator==(const Tools& o) const noexcept {
    if (t_.size() != o.t_.size()) return false;
    for (std::size_t i = 0; i < t_.size(); ++i)
        if (!(*t_[i] == *o.t_[i])) return false;
    return true;
}

void Tool::setActive(bool on) noexcept {
    active_ = on;
    touch();
}
// The selected line is not compared, so two tools that differ just in their selection are equal.
// Drawn lines must match in order and with exact coordinates.
bool Tool::operator==(const Tool& o) const noexcept {
    auto same = [](const std::vector<DrawnLine>& a, const std::vector<DrawnLine>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x0 != b[i].x0 || a[i].y0 != b[i].y0 || a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1)
                return false;
        return true;
    };
    return kind_ == o.kind_ && active_ == o.active_ && series == o.series && button == o.button &&
           same(lines, o.lines) && corner == o.corner && left == o.left && top == o.top &&
           transparent == o.transparent && text == o.text && axis == o.axis && start == o.start &&
           end == o.end && colour == o.colour && transparency == o.transparency && image == o.image &&
           pen == o.pen && font == o.font;
}

namespace {
// A series index handed over as a 16-bit value: checked against the chart.
void check_series(Tool* t, int i) {
    Chart* c = t->chart();
    // -1 passes as no series, and a tool without a chart has no series count to be checked
    // against.
    if (i != -1 && c) check_index("series", i, c->seriesCount());
}
}  // namespace

void DrawLineFacet::setSeries(int i) {
    // Checked before the assignment, so a refused index leaves the tool as it was.
    check_series(t_, i);
    t_->series = i;
    t_->touched();
}
void DrawLineFacet::setActive(bool on) { t_->setActive(on); }
void DrawLineFacet::setButton(int b) {
    if (b != 1 && b != 2 && b != 4) throw ChartError("mouse button " + std::to_string(b) + " not 1, 2 or 4");
    t_->button = b;
    t_->touched();
}
Pen& DrawLineFacet::pen() { return t_->pen; }
void DrawLineFacet::deleteSelected() {
    // With nothing selected, or an index past the end, this does nothing and reports no change.
    if (t_->selected < 0 || t_->selected >= static_cast<int>(t_->lines.size())) return;
    t_->lines.erase(t_->lines.begin() + t_->selected);
    // The next line has just moved into this index and would otherwise become selected unasked.
    t_->selected = -1;
    t_->touched();
}
int DrawLineFacet::Lines::count() const { return static_cast<int>(t->lines.size()); }
void DrawLineFacet::Lines::clear() {
    t->lines.clear();
    // The old index would point past the end of the emptied list.
    t->selected = -1;
    t->touched();
}
const DrawnLine& DrawLineFacet::Lines::line(int i) const {
    check_index("line", i, count());
    return t->lines[static_cast<std::size_t>(i)];
}
int DrawLineFacet::Lines::add(const DrawnLine& l) {
    // Appending leaves existing indices alone, so the selection still points at the same line.
    t->lines.push_back(l);
    t->touched();
    return count() - 1;
}
int DrawLineFacet::selected() const { return t_->selected; }
void DrawLineFacet::select(int i) {
    // -1 clears the selection; other values must name an existing line.
    if (i != -1) check_index("line", i, static_cast<int>(t_->lines.size()));
    t_->selected = i;
    t_->touched();
}

void AnnotationShape::setLeft(int px) {
    t_->left = px;
    t_->touched();
}
void AnnotationShape::setTop(int px) {
    t_->top = px;
    t_->touched();
}
void AnnotationShape::setTransparent(bool on) {
    t_->transparent = on;
    t_->touched();
}
Font& AnnotationShape::font() { return t_->font; }
void AnnotationFacet::setCorner(int c) {
    if (c < 0 || c > 3) throw ChartError("annotation corner " + std::to_string(c) + " not in 0..3");
    t_->corner = c;
    t_->touched();
}
void AnnotationFacet::setText(const std::string& text) {
    t_->text = text;
    t_->touched();
}
const std::string& AnnotationFacet::text() const { return t_->text; }

void ColorBandFacet::setAxis(int code) {
    Chart* c = t_->chart();
    // Codes from 5 up stand for custom axes, counted from 0: code 6 needs a chart with at least
    // two of them. Code 4 is refused, and without a chart just 0 to 3 pass.
    const bool ok = (code >= 0 && code <= 3) || (code >= 5 && c && code - 5 < c->axes().customCount());
    if (!ok) throw ChartError("band axis " + std::to_string(code) + " does not exist");
    t_->axis = code;
    t_->touched();
}
void ColorBandFacet::setStartValue(double v) {
    t_->start = v;
    t_->touched();
}
void ColorBandFacet::setEndValue(double v) {
    t_->end = v;
    t_->touched();
}
void ColorBandFacet::setColor(COLORREF c) {
    t_->colour = c;
    t_->touched();
}
void ColorBandFacet::setTransparency(int pct) {
    // Out-of-range values are clamped instead of refused: 130 becomes 100 and -5 becomes 0.
    t_->transparency = pct < 0 ? 0 : pct > 100 ? 100 : pct;
    t_->touched();
}
Pen& ColorBandFacet::pen() { return t_->pen; }

void SeriesFacet::setSeries(int i) {
    check_series(t_, i);
    t_->series = i;
    t_->touched();
}
int SeriesFacet::series() const { return t_->series; }
bool SeriesFacet::loadImage(const std::string& path) {
    struct stat st {};
    // Directories and other non-regular files are refused, as is anything above 33554432 bytes; a
    // file of exactly that size passes. On refusal the earlier picture stays.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (32L << 20)) {
        win32::logf("chart: tool picture \"%s\" refused (not a regular file within 32 MiB)", path.c_str());
        return false;
    }
    // Just the path is kept; the picture itself is not read here.
    t_->image = path;
    t_->touched();
    return true;
}

void PageNumberFacet::setText(const std::string& text) {
    t_->text = text;
    t_->touched();
}

}  // namespace tchart
