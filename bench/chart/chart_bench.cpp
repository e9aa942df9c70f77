// The chart's two hot paths, each against its baseline in the same run:
//  1. painting a 200,000-point Line series into an 800 x 600 image (the
//     whole chart: panel, axes, labels, legend) against drawing the same
//     points, already in screen coordinates, with one drawPolyline of the
//     same pen and render hints (target <= 1.5); FastLine with 1,000,000
//     points the same way (information);
//  2. series.clicked(x, y) on a 1,000,000-point series with ascending X
//     against std::lower_bound over the same X values (target <= 3): the
//     mouse-move handler asks every series on every move.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "chart/model/tcchart.h"
#include "chart/view/tcpainter.h"
#include "common/benchutil.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

std::unique_ptr<tchart::Chart> make_chart(int kind, int points) {
    auto c = std::make_unique<tchart::Chart>();
    c->setCanvasSize(kWidth, kHeight);
    tchart::Series& s = c->series(c->addSeries(kind));
    s.setColor(RGB(255, 0, 0));
    double y = 100;
    std::uint64_t r = 88172645463325252ull;
    for (int i = 0; i < points; ++i) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        y += static_cast<double>(r % 2001) / 1000.0 - 1.0;
        s.addXY(i, y);
    }
    return c;
}

// The series' points as the layout places them.
QPolygon screen_points(const tchart::Chart& c, const tchart::Layout& L) {
    const tchart::Series& s = c.series(0);
    QPolygon poly;
    poly.reserve(s.count());
    for (int i = 0; i < s.count(); ++i)
        poly << QPoint(L.pos(static_cast<int>(tchart::AxisId::bottom), s.xValues().values()[static_cast<std::size_t>(i)]),
                       L.pos(static_cast<int>(tchart::AxisId::left), s.yValues().values()[static_cast<std::size_t>(i)]));
    return poly;
}

void paint_pair(benchmark::State& state, int kind, int points, double target) {
    const auto c = make_chart(kind, points);
    const tchart::Layout L = c->layoutAt(kWidth, kHeight, 1);
    const QPolygon poly = screen_points(*c, L);
    QImage ours(kWidth, kHeight, QImage::Format_RGB32), base(kWidth, kHeight, QImage::Format_RGB32);
    mxbench::interleave(
        state,
        [&] {
            QPainter p(&ours);
            tcview::ChartPainter(*c).paint(p, c->layoutAt(kWidth, kHeight, 1), true);
        },
        [&] {
            QPainter p(&base);
            p.setRenderHint(QPainter::Antialiasing, true);
            QPen pen(QColor(255, 0, 0), 1);
            pen.setJoinStyle(Qt::BevelJoin);
            p.setPen(pen);
            p.drawPolyline(poly);
        });
    // Both drew the series: a pixel on the line is red in each.
    const QPoint mid = poly[poly.size() / 2];
    if (qRed(ours.pixel(mid)) < 128 || qRed(base.pixel(mid)) < 128) mxbench::fail("the line is missing");
    if (target > 0) mxbench::target(state, target);
}

void BM_PaintLine200k(benchmark::State& state) { paint_pair(state, 0, 200000, 1.5); }
void BM_PaintFastLine1M(benchmark::State& state) { paint_pair(state, 6, 1000000, 0); }

void BM_ClickedAscending1M(benchmark::State& state) {
    const auto c = make_chart(0, 1000000);
    const tchart::Series& s = c->series(0);
    const tchart::Layout& L = c->layout();
    const std::vector<double>& xs = s.xValues().values();
    // Cursor positions over the plot, the same for both sides.
    std::vector<QPoint> at;
    std::uint64_t r = 2463534242ull;
    for (int i = 0; i < 1024; ++i) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        at.emplace_back(L.plot.left + static_cast<int>(r % static_cast<unsigned>(L.plot.width())),
                        L.plot.top + static_cast<int>((r >> 20) % static_cast<unsigned>(L.plot.height())));
    }
    long hits_ours = 0, hits_base = 0;
    mxbench::interleave(
        state,
        [&] {
            for (const QPoint& p : at) hits_ours += s.clicked(p.x(), p.y()) >= 0;
        },
        [&] {
            for (const QPoint& p : at) {
                const double v = L.value(static_cast<int>(tchart::AxisId::bottom), p.x());
                hits_base += std::lower_bound(xs.begin(), xs.end(), v) != xs.end();
            }
        });
    if (hits_base == 0) mxbench::fail("the baseline found nothing");
    benchmark::DoNotOptimize(hits_ours);
    mxbench::target(state, 3);
}

BENCHMARK(BM_PaintLine200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFastLine1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickedAscending1M)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    tcview::install_text_metrics();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
