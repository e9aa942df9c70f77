// The small parts: pens, brushes, title blocks, legend, aspect, canvas,
// scroll and printer settings.
#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"

#include <string>

namespace tchart {

void check_index(const char* what, int index, int count) {
    if (index < 0 || index >= count)
        throw ChartError(std::string(what) + " " + std::to_string(index) + " out of range 0.." +
                         std::to_string(count - 1));
}

namespace {
void check_code(const char* what, int code, int last) {
    if (code < 0 || code > last)
        throw ChartError(std::string(what) + " " + std::to_string(code) + " not in 0.." + std::to_string(last));
}
}  // namespace

COLORREF palette_colour(int i) noexcept {
    static constexpr COLORREF kPalette[] = {
        RGB(255, 0, 0),   RGB(0, 128, 0),   RGB(255, 255, 0), RGB(0, 0, 255),     RGB(128, 128, 128),
        RGB(255, 0, 255), RGB(0, 128, 128), RGB(0, 0, 128),   RGB(128, 0, 0),     RGB(0, 255, 0),
        RGB(128, 128, 0), RGB(128, 0, 128), RGB(192, 192, 192), RGB(0, 255, 255), RGB(0, 0, 0),
    };
    constexpr int n = sizeof kPalette / sizeof kPalette[0];
    return kPalette[((i % n) + n) % n];
}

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

void Brush::setColor(COLORREF c) noexcept {
    if (colour_ == c) return;  // the window resets it on every mouse move
    colour_ = c;
    touch();
}

const std::string& TextList::item(int i) const {
    check_index("text line", i, count());
    return lines_[static_cast<std::size_t>(i)];
}
void TextList::setItem(int i, const std::string& text) {
    check_index("text line", i, count());
    lines_[static_cast<std::size_t>(i)] = text;
    touch();
}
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
    check_code("pointer style", s, 2);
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

void Zoom::setEnable(bool on) noexcept {
    enable_ = on;
    touch();
}

}  // namespace tchart
