#pragma once
// PRIVATE to the platform targets: tcview::ChartPainter draws a chart
// laid out by its model's layout on any QPainter: the window, pictures,
// printer pages and DCs. Fonts and pens follow the layout's scale. It
// reads the model only; what it draws at a size is what the layout at
// that size computed, so hit tests and pixels agree.
#include <QColor>
#include <QFont>
#include <QPainter>

#include "chart/model/tcchart.h"

namespace tcview {

// The chart's font (Liberation Sans, the substitute of "Arial") at px
// pixels.
QFont chart_font(int px);
// A model font at the layout's scale (sizes clamped to 1..400 points;
// "Arial" and its relatives drawn by their Liberation substitutes).
QFont chart_font(const tchart::Font& f, double scale);
QColor qcolour(COLORREF c);
// Installs the text metrics of chart_font into the model's layout (once).
void install_text_metrics();

// Where point i's mark stands at a layout, as painted: its box (with the
// offset a drag gave it), the point it hangs from, the arrow's length and
// its text.
struct MarkPlace {
    QRect box;
    QPoint anchor;
    int arrow = 0;
    QString text;
};
MarkPlace mark_place(const tchart::Layout& L, const tchart::Series& s, int i);
// The point whose shown mark holds (x, y) (the one drawn last when marks
// overlap); -1 for none.
int mark_at(const tchart::Layout& L, const tchart::Series& s, int x, int y);

class ChartPainter {
public:
    explicit ChartPainter(const tchart::Chart& chart) : c_(chart) {}
    // Paints with the layout's (0, 0) at the painter's origin. Without
    // antialiasing every pixel takes one of the chart's colours (GIF).
    void paint(QPainter& p, const tchart::Layout& L, bool antialias = true) const;

private:
    void background(QPainter& p, const tchart::Layout& L) const;
    void walls(QPainter& p, const tchart::Layout& L) const;
    void axes(QPainter& p, const tchart::Layout& L) const;
    void series(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void lines(QPainter& p, const tchart::Layout& L, const tchart::Series& s, bool fill) const;
    void markers(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void bars(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void pie(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void candles(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void volume(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void highlow(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void study_lines(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void axis(QPainter& p, const tchart::Layout& L, int a) const;
    void tools_in_plot(QPainter& p, const tchart::Layout& L) const;
    void tools_over(QPainter& p, const tchart::Layout& L) const;

public:
    // The page the page-number tool shows (printing sets it per sheet).
    void setPage(int page, int count) {
        page_ = page;
        pages_ = count;
    }

private:
    int page_ = 0, pages_ = 0;
    void marks(QPainter& p, const tchart::Layout& L, const tchart::Series& s) const;
    void titles(QPainter& p, const tchart::Layout& L) const;
    void legend(QPainter& p, const tchart::Layout& L) const;
    const tchart::Chart& c_;
};

}  // namespace tcview
