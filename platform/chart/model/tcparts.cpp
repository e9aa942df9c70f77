// The small parts: pens, brushes, title blocks, legend, aspect, canvas,
// scroll and printer settings.
#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "win32/log.h"

namespace tchart {

// Valid indexes run from 0 to count - 1, so with a count of 0 every index throws and the message
// ends in "0..-1". Callers run it before they touch their data, which leaves the part unchanged
// when it throws.
void check_index(const char* what, int index, int count) {
    if (index < 0 || index >= count)
        throw ChartError(std::string(what) + " " + std::to_string(index) + " out of range 0.." +
                         std::to_string(count - 1));
}

namespace {
// Unlike the count given to check_index, last is itself a valid code. A setter that calls this
// must not be noexcept, since a ChartError leaving a noexcept function ends the program.
void check_code(const char* what, int code, int last) {
    if (code < 0 || code > last)
        throw ChartError(std::string(what) + " " + std::to_string(code) + " not in 0.." +
                         std::to_string(last));
}
}  // namespace

COLORREF palette_colour(int i) noexcept {
    // The third colour is a dark gold where yellow was: a series or its
    // legend text in yellow cannot be read on the white the charts stand on.
    static constexpr COLORREF kPalette[] = {
        RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(184, 134, 11),  RGB(0, 0, 255),   RGB(128, 128, 128),
        RGB(255, 0, 255), RGB(0, 128, 128), RGB(0, 0, 128),     RGB(128, 0, 0),   RGB(0, 255, 0),
        RGB(128, 128, 0), RGB(128, 0, 128), RGB(192, 192, 192), RGB(0, 255, 255), RGB(0, 0, 0),
    };
    constexpr int n = sizeof kPalette / sizeof kPalette[0];
    // C++ gives a negative remainder for a negative i, so n is added and the remainder taken
    // again. With the 15 colours here, 15 wraps to entry 0, and -1 becomes -1 + 15 = 14, the last
    // entry.
    return kPalette[((i % n) + n) % n];
}

// An id already stored is overwritten in place, so each id occurs at most once. There is no
// touch(), because these values have no effect on the layout.
void Part::setUnnamed(int id, double v) {
    for (auto& e : unnamed_)
        if (e.first == id) {
            e.second = v;
            return;
        }
    // At 1000 different ids a further new one is dropped silently, while those already stored can
    // still be changed.
    if (unnamed_.size() < 1000) unnamed_.emplace_back(id, v);
}
// An id that was never stored reads as 0, the same as one stored with the value 0.
double Part::unnamed(int id) const noexcept {
    for (const auto& e : unnamed_)
        if (e.first == id) return e.second;
    return 0;
}

// Every setter that changes what is shown ends here. Before the part is adopted chart_ is null and
// the change is only stored.
void Part::touch() const noexcept {
    if (chart_) chart_->touch();
}

void Pen::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Pen::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
void Pen::setWidth(int w) noexcept {
    width_ = w < 1 ? 1 : w;
    touch();
}

void Font::setName(const std::string& n) {
    name_ = n;
    touch();
}
void Font::setSize(int pt) noexcept {
    size_ = pt;
    touch();
}
void Font::setBold(bool b) noexcept {
    bold_ = b;
    touch();
}
void Font::setItalic(bool b) noexcept {
    italic_ = b;
    touch();
}
void Font::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
int Font::pixels() const noexcept {
    const int pt = size_ < 1 ? 1 : size_ > 400 ? 400 : size_;
    // Points become pixels at 96/72, and adding 36, half the divisor, rounds to the nearest. The
    // default 8 points give (768 + 36) / 72 = 11 pixels.
    return (pt * 96 + 36) / 72;
}

void Brush::setColor(COLORREF c) noexcept {
    // Leaving before touch() means an unchanged colour does not cause the layout to be worked out
    // again.
    if (colour_ == c) return;  // the window resets it on every mouse move
    colour_ = c;
    touch();
}

// The reference points into the list's own storage, so adding, removing or clearing lines can
// invalidate it.
const std::string& TextList::item(int i) const {
    check_index("text line", i, count());
    return lines_[static_cast<std::size_t>(i)];
}
void TextList::setItem(int i, const std::string& text) {
    check_index("text line", i, count());
    lines_[static_cast<std::size_t>(i)] = text;
    touch();
}
// Later lines move down by one, so indexes held for them must be adjusted.
void TextList::remove(int i) {
    check_index("text line", i, count());
    lines_.erase(lines_.begin() + i);
    touch();
}
int TextList::add(const std::string& text) {
    lines_.push_back(text);
    touch();
    return count() - 1;
}
void TextList::clear() noexcept {
    lines_.clear();
    touch();
}

void Title::setAlignment(int a) {
    check_code("title alignment", a, 2);
    alignment_ = a;
    touch();
}
void Title::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}

void Legend::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Legend::setAlignment(int a) {
    check_code("legend alignment", a, 3);
    alignment_ = a;
    touch();
}

void Aspect::setView3D(bool on) noexcept {
    view3d_ = on;
    touch();
}

// The chart reports both sizes at once, and the height is discarded here. A canvas without a chart
// has width 0.
int Canvas::width() const {
    int w = 0, h = 0;
    if (chart_) chart_->canvasSize(&w, &h);
    return w;
}
int Canvas::height() const {
    int w = 0, h = 0;
    if (chart_) chart_->canvasSize(&w, &h);
    return h;
}

void Scroll::setEnable(int mode) {
    check_code("scroll mode", mode, 3);
    enable_ = mode;
    touch();
}

void PrinterSettings::setMargins(int left, int top, int right, int bottom) {
    const int v[4] = {left, top, right, bottom};
    // All four values are checked before any is stored, so one bad margin leaves the old set
    // whole. The limit of 45 keeps two opposite margins to at most 90 per cent of the page.
    for (int x : v) check_code("printer margin", x, 45);
    for (int i = 0; i < 4; ++i) m_[i] = v[i];
    touch();
}

void Marks::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Pointer::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Pointer::setStyle(int s) {
    check_code("pointer style", s, 9);
    style_ = s;
    touch();
}

void PiePart::setXRadius(int r) noexcept {
    x_ = r < 0 ? 0 : r;
    touch();
}
void PiePart::setYRadius(int r) noexcept {
    y_ = r < 0 ? 0 : r;
    touch();
}
void PiePart::setAutoRadius(bool on) noexcept {
    auto_ = on;
    touch();
}

void Title::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
void LegendSymbol::setWidth(int w) noexcept {
    width_ = w;
    touch();
}
void LegendSymbol::setWidthUnit(int u) {
    check_code("symbol width unit", u, 1);
    unit_ = u;
    touch();
}
void Legend::setCheckBoxes(bool on) noexcept {
    check_ = on;
    touch();
}
void Legend::setTextInSeriesColours(bool on) noexcept {
    series_colours_ = on;
    touch();
}
void Legend::setStyle(int st) {
    check_code("legend style", st, 3);
    style_ = st;
    touch();
}
void Legend::setTransparent(bool on) noexcept {
    transparent_ = on;
    touch();
}
void Legend::setColor(COLORREF c) noexcept {
    colour_ = c;
    touch();
}
void Legend::setShadowSize(int px) noexcept {
    shadow_ = px;
    touch();
}
void Legend::setRoundFrame(bool on) noexcept {
    round_ = on;
    touch();
}
void Gradient::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}
void Gradient::setDirection(int d) {
    check_code("gradient direction", d, 6);
    direction_ = d;
    touch();
}
void Gradient::setStartColor(COLORREF c) noexcept {
    start_ = c;
    touch();
}
void Gradient::setEndColor(COLORREF c) noexcept {
    end_ = c;
    touch();
}
// The panel stores no colour itself: it reads and writes the canvas brush, so both show the same
// value.
COLORREF Panel::color() const noexcept { return chart_ ? chart_->canvas().brush().color() : kDefaultColour; }
void Panel::setColor(COLORREF c) noexcept {
    // Without a chart the colour is dropped. Otherwise the brush's setter does the touch().
    if (chart_) chart_->canvas().brush().setColor(c);
}
namespace {
// One check shared by all charts; while it is null only the file tests in loadBackImage apply.
ImageCheck g_image_check = nullptr;
}
void set_image_check(ImageCheck check) noexcept { g_image_check = check; }
bool Panel::loadBackImage(const std::string& path) {
    struct stat st {};
    // The cheap file tests come first, so the installed check runs only on a regular file of at
    // most 32 MiB. A file of exactly that size passes.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (32L << 20) ||
        (g_image_check && !g_image_check(path))) {
        win32::logf(
            "chart: background picture \"%s\" refused (not a readable picture file within the limits)",
            path.c_str());
        return false;
    }
    // Only the path is kept, not the picture's contents.
    image_ = path;
    touch();
    return true;
}
void Panel::clearBackImage() noexcept {
    image_.clear();
    touch();
}
void Panel::setMargins(double l, double t, double r, double b) noexcept {
    const double v[4] = {l, t, r, b};
    // Each margin stands alone: a NaN or infinite value keeps that side's old margin while the
    // finite ones are still stored.
    for (int i = 0; i < 4; ++i)
        if (std::isfinite(v[i])) m_[i] = v[i];
    touch();
}
void Pages::setPointsPerPage(int n) noexcept {
    per_page_ = n < 0 ? 0 : n;
    touch();
}
int Pages::pageCount() const {
    if (per_page_ <= 0 || !chart_) return 1;
    long most = 0;
    for (int i = 0; i < chart_->seriesCount(); ++i) most = std::max<long>(most, chart_->series(i).count());
    // Rounds up, so a part-filled last page counts: 10 points at 3 per page give (10 + 2) / 3 = 4.
    // With no points the division gives 0, which becomes 1.
    return static_cast<int>(std::max<long>(1, (most + per_page_ - 1) / per_page_));
}
void Pages::setCurrentPage(int page) {
    // std::clamp needs its low bound not above its high one, which holds because pageCount() is at
    // least 1. With 4 pages, 9 becomes 4 and 0 becomes 1.
    current_ = std::clamp(page, 1, pageCount());
    touch();
}

void Wall::setVisible(bool v) noexcept {
    visible_ = v;
    touch();
}

void Zoom::setEnable(bool on) noexcept {
    enable_ = on;
    touch();
}
void Zoom::setAnimated(bool on) noexcept {
    animated_ = on;
    touch();
}
void Zoom::setAnimationSteps(int n) noexcept {
    steps_ = n < 1 ? 1 : n;
    touch();
}
void Zoom::setMouseButton(int b) {
    // The valid codes are not a continuous range, so check_code does not fit: 3 lies between valid
    // codes and must still throw.
    if (b != 1 && b != 2 && b != 4)
        throw ChartError("zoom button " + std::to_string(b) + " is not 1, 2 or 4");
    button_ = b;
    touch();
}

}  // namespace tchart
