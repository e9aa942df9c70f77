// The chart's two hot paths, each against its baseline in the same run:
//  1. painting a 200,000-point Line series into an 800 x 600 image (the
//     whole chart: panel, axes, labels, legend) against drawing the same
//     points, already in screen coordinates, with one drawPolyline of the
//     same pen and render hints (target <= 1.5); FastLine with 1,000,000
//     points the same way (information);
//  2. series.clicked(x, y) on a 1,000,000-point series with ascending X
//     against std::lower_bound over the same X values (target <= 3): the
//     mouse-move handler asks every series on every move;
//  3. a 100,000-point Candle series painted into 800 x 600 against drawing
//     the same wicks and bodies, already in screen coordinates, with
//     QPainter (target <= 1.5);
//  4. page 5,000 of a 1,000,000-point Candle chart at 100 points per page
//     (laid out and painted) against a 100-point chart (target <= 1.2): a
//     page is found by index, never by scanning all points;
//  5. SMA 20, EMA 20, RSI 14 and Bollinger 20/2 over 1,000,000 points as
//     studies against a plain loop computing the same values (target <= 2).
// Each ratio is printed with its target; --check exits 1 on a miss.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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
        poly << QPoint(
            L.pos(static_cast<int>(tchart::AxisId::bottom),
                  s.xValues().values()[static_cast<std::size_t>(i)]),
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

// A Candle series of n days: opens and closes wandering, wicks around them.
std::unique_ptr<tchart::Chart> make_candles(int points) {
    auto c = std::make_unique<tchart::Chart>();
    c->setCanvasSize(kWidth, kHeight);
    tchart::Series& s = c->series(c->addSeries(11));
    s.setColor(RGB(0, 0, 0));
    double close = 100;
    std::uint64_t r = 88172645463325252ull;
    for (int i = 0; i < points; ++i) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        const double open = close;
        close = open + static_cast<double>(r % 2001) / 1000.0 - 1.0;
        const double spread = static_cast<double>((r >> 16) % 500) / 1000.0;
        s.asCandle().add(40000 + i, open, std::max(open, close) + spread, std::min(open, close) - spread,
                         close);
    }
    return c;
}

void BM_PaintCandle100k(benchmark::State& state) {
    const auto c = make_candles(100000);
    const tchart::Layout L = c->layoutAt(kWidth, kHeight, 1);
    const tchart::Series& s = c->series(0);
    const int xa = static_cast<int>(tchart::AxisId::bottom), ya = static_cast<int>(tchart::AxisId::left);
    // The baseline's wicks and bodies in screen coordinates.
    struct candle {
        QLine wick;
        QRect body;
        bool up;
    };
    std::vector<candle> shapes;
    const std::vector<double>& xs = s.xValues().values();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const int x = L.pos(xa, xs[i]);
        const int yo = L.pos(ya, s.openValues().values()[i]), yc = L.pos(ya, s.yValues().values()[i]);
        shapes.push_back(
            {QLine(x, L.pos(ya, s.highValues().values()[i]), x, L.pos(ya, s.lowValues().values()[i])),
             QRect(x - 1, std::min(yo, yc), 3, std::max(1, std::abs(yo - yc))),
             s.yValues().values()[i] >= s.openValues().values()[i]});
    }
    QImage ours(kWidth, kHeight, QImage::Format_RGB32), base(kWidth, kHeight, QImage::Format_RGB32);
    mxbench::interleave(
        state,
        [&] {
            QPainter p(&ours);
            tcview::ChartPainter(*c).paint(p, c->layoutAt(kWidth, kHeight, 1), true);
        },
        [&] {
            QPainter p(&base);
            p.fillRect(base.rect(), QColor(240, 240, 240));
            const QPen pen(QColor(0, 0, 0), 1);
            for (const candle& k : shapes) {
                p.setPen(pen);
                p.drawLine(k.wick);
                p.setBrush(k.up ? QColor(Qt::white) : QColor(255, 0, 0));
                p.drawRect(k.body);
            }
        });
    // Both drew candles: the last one's wick is black in each.
    const QLine last = shapes.back().wick;
    const QPoint probe(last.x1(), (last.y1() + last.y2()) / 2);
    if (qGray(ours.pixel(probe)) > 128 && qGray(base.pixel(probe)) > 128)
        mxbench::fail("the candles are missing");
    mxbench::target(state, 1.5);
}

void BM_Page5000Of1M(benchmark::State& state) {
    const auto big = make_candles(1000000);
    const auto small = make_candles(100);
    big->pages().setPointsPerPage(100);
    big->pages().setCurrentPage(5000);
    if (big->pages().pageCount() != 10000 || big->pages().currentPage() != 5000)
        mxbench::fail("paging is off");
    QImage a(kWidth, kHeight, QImage::Format_RGB32), b(kWidth, kHeight, QImage::Format_RGB32);
    mxbench::interleave(
        state,
        [&] {
            QPainter p(&a);
            tcview::ChartPainter(*big).paint(p, big->layoutAt(kWidth, kHeight, 1), true);
        },
        [&] {
            QPainter p(&b);
            tcview::ChartPainter(*small).paint(p, small->layoutAt(kWidth, kHeight, 1), true);
        });
    // The page shows its own hundred days on the bottom axis.
    const tchart::Layout L = big->layoutAt(kWidth, kHeight, 1);
    const tchart::AxisScale& x = L.axis[static_cast<std::size_t>(tchart::AxisId::bottom)];
    if (x.min > 40000 + 499900 || x.max < 40000 + 499999 || x.max > 40000 + 500001)
        mxbench::fail("page 5000 is not shown");
    mxbench::target(state, 1.2);
}

void BM_Studies1M(benchmark::State& state) {
    constexpr int n = 1000000;
    tchart::Chart c;
    tchart::Series& src = c.series(c.addSeries(0));
    std::vector<double> v(n);
    double y = 100;
    std::uint64_t r = 2463534242ull;
    for (int i = 0; i < n; ++i) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        y += static_cast<double>(r % 2001) / 1000.0 - 1.0;
        v[static_cast<std::size_t>(i)] = y;
        src.addXY(i, y);
    }
    const int types[] = {8, 18, 12, 23};
    const double periods[] = {20, 20, 14, 20};
    for (int k = 0; k < 4; ++k) {
        tchart::Series& s = c.series(c.addSeries(0));
        s.setFunctionType(types[k]);
        s.setDataSource(src.name());
        s.function().setPeriod(periods[k]);
        if (types[k] == 23) s.function().bollinger().setParameter(2);
    }
    std::vector<double> sma, ema, rsi, up, down;
    mxbench::interleave(
        state,
        [&] {
            c.touch();
            c.refreshStudies();
        },
        [&] {
            // SMA 20 and its Bollinger bands.
            sma.assign(n, 0);
            up.assign(n, 0);
            down.assign(n, 0);
            double sum = 0;
            for (int i = 0; i < n; ++i) {
                sum += v[static_cast<std::size_t>(i)];
                if (i >= 20) sum -= v[static_cast<std::size_t>(i - 20)];
                if (i < 19) continue;
                const double m = sum / 20;
                sma[static_cast<std::size_t>(i)] = m;
                double q = 0;
                for (int j = i - 19; j <= i; ++j)
                    q += (v[static_cast<std::size_t>(j)] - m) * (v[static_cast<std::size_t>(j)] - m);
                const double sd = std::sqrt(q / 20);
                up[static_cast<std::size_t>(i)] = m + 2 * sd;
                down[static_cast<std::size_t>(i)] = m - 2 * sd;
            }
            // EMA 20 seeded with the first SMA.
            ema.assign(n, 0);
            double e = sma[19];
            ema[19] = e;
            for (int i = 20; i < n; ++i)
                ema[static_cast<std::size_t>(i)] = e =
                    (2.0 / 21) * v[static_cast<std::size_t>(i)] + (1 - 2.0 / 21) * e;
            // Wilder's RSI 14.
            rsi.assign(n, 0);
            double gain = 0, loss = 0;
            for (int i = 1; i <= 14; ++i) {
                const double d = v[static_cast<std::size_t>(i)] - v[static_cast<std::size_t>(i - 1)];
                (d > 0 ? gain : loss) += std::fabs(d);
            }
            gain /= 14, loss /= 14;
            rsi[14] = loss == 0 ? 100 : 100 - 100 / (1 + gain / loss);
            for (int i = 15; i < n; ++i) {
                const double d = v[static_cast<std::size_t>(i)] - v[static_cast<std::size_t>(i - 1)];
                gain = (gain * 13 + (d > 0 ? d : 0)) / 14;
                loss = (loss * 13 + (d < 0 ? -d : 0)) / 14;
                rsi[static_cast<std::size_t>(i)] = loss == 0 ? 100 : 100 - 100 / (1 + gain / loss);
            }
            benchmark::DoNotOptimize(rsi.data());
        });
    // Both computed the same: the last value of each study.
    const std::vector<double>* want[] = {&sma, &ema, &rsi, &sma};
    for (int k = 0; k < 4; ++k) {
        const std::vector<double>& got = c.series(k + 1).yValues().values();
        if (got.empty() ||
            std::fabs(got.back() - want[k]->back()) > 1e-6 * std::max(1.0, std::fabs(want[k]->back())))
            mxbench::fail("study %d differs: %g against %g", types[k], got.empty() ? 0.0 : got.back(),
                          want[k]->back());
    }
    mxbench::target(state, 2);
}

BENCHMARK(BM_PaintLine200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFastLine1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickedAscending1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCandle100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page5000Of1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Studies1M)->Unit(benchmark::kMillisecond);

// The console report, remembering every ratio over its target.
class target_reporter : public benchmark::ConsoleReporter {
public:
    std::vector<std::string> over;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto t = r.counters.find("target"), q = r.counters.find("ratio");
            if (t != r.counters.end() && q != r.counters.end() && q->second.value > t->second.value)
                over.push_back(r.benchmark_name());
        }
    }
};

}  // namespace

// With --check the program exits 1 when a ratio is over its target.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    QApplication app(argc, argv);
    tcview::install_text_metrics();
    benchmark::Initialize(&argc, argv);
    target_reporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    for (const std::string& name : report.over) std::fprintf(stderr, "over its target: %s\n", name.c_str());
    return check && !report.over.empty() ? 1 : 0;
}
