// The stock chart's draw of 5 companies with 2,500 rows each, a line and a
// volume series per company and one computed study (a weighted average of
// period 10), against adding the same points straight to the chart model
// with addXY (target 4); and against running the very lines the draw sends
// (recorded through the route's tap) straight through runcmd (target 2.5),
// which shows what the draw adds to the command language's own cost. The
// sides must leave the same points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "common/benchutil.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "fields/ffvf.h"
#include "rcharts/rcscht.h"
#include "rcharts/rcstudy.h"
#include "rcod/rcodchart.h"
#include "rcs/wrcs.h"
#include "streams/cfd.h"
#include "textutil/dates.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace {

constexpr int kCompanies = 5;
constexpr int kRows = 2500;
constexpr int kPeriod = 10;
constexpr int kFr = 8, kFc = 4;

// The values of company i, row k (earliest first).
double close(int i, int k) { return 100 + i * 10 + (k * 37 % 101) * 0.25; }
double volume(int i, int k) { return 1000 + i + (k * 53 % 211); }
int date(int k) { return daynumymd(ymddaynum(20000101) + k); }

struct world {
    mxbench::scratch dir{"rcharts"};
    world() {
        strncpyz(glob.workdir, dir.dir().c_str());
        strncpyz(glob.mastersdir, dir.dir().c_str());
        glob.curexchange = cglob::exchanges[1];
        std::string stocks =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |cobkstk|code si|name string l20|*bkstk1 code\n!!datasize 5\n"
            "!!specline |code|name\n";
        for (int i = 0; i < kCompanies; ++i) stocks += "!!dataline |" + std::to_string(100 + i) + "|c\n";
        mxbench::writefile(dir.path("cobkstk.dt"), stocks.data(), stocks.size());
        mcobkstk.reset(dir.path("cobkstk.dt").c_str());
        mcobkstk.load();
        const std::string defs = "-Name{price} -Value{close}\n";
        cab::cfd file;
        file.fopen(dir.path("stknse.exp").c_str(), "wb");
        cfenc enc(&file);
        enc.write(defs.data(), static_cast<int>(defs.size()));
        file.close();
        crcscht::setmd5step([](const char*, const char*) { return 0; });
        writesheet();
    }
    ~world() {
        crcscht::setmd5step(nullptr);
        mcobkstk.reset(nullptr);
    }
    void writesheet() {
        chfvkv::cffvf f(dir.path("s.f").c_str(), dir.path("s.v").c_str());
        cwrcs w(&f);
        w.load();
        w.sethead(0, 0);
        // The last column first: the table then grows by rows only.
        w.setsi(kFr - 7, kFc + 2 * kCompanies - 1, 0);
        for (int i = 0; i < kCompanies; ++i) {
            const int c = kFc + 2 * i;
            w.setsi(kFr - 7, c, 100 + i);
            w.setst(kFr - 2, c, "close");
            w.setsi(kFr - 7, c + 1, 100 + i);
            w.setst(kFr - 2, c + 1, "volume");
            const int at = kFr + 2 + i * (kRows + 2);
            w.setst(at, kFc - 1, ("STK|" + std::to_string(100 + i)).c_str());
            w.setst(at, c, "Close");
            w.setst(at, c + 1, "Volume");
            for (int k = 0; k < kRows; ++k) {
                const int r = at + 1 + k;
                w.setsi(r, 0, date(k));
                w.setsd(r, c, close(i, k));
                w.setsd(r, c + 1, volume(i, k));
            }
            w.setst(at + 1, 1, "DT START");
            w.setst(at + kRows, 1, "DT END");
        }
        w.setfr(kFr);
        w.setfc(kFc);
        w.setqvtrc(0);
        w.save(0);
    }
};

// The points of the draw, added straight: per company the close line, the
// volume series, then per company the study.
void straight(tchart::Chart& c) {
    std::vector<double> x(kRows);
    for (int k = 0; k < kRows; ++k) x[k] = ymddaynum(date(k)) - ymddaynum(18991230);
    for (int i = 0; i < kCompanies; ++i) {
        tchart::Series& a = c.series(c.addSeries(0));
        tchart::Series& b = c.series(c.addSeries(14));
        for (int k = 0; k < kRows; ++k) a.addXY(x[k], close(i, k), "", 0x20000000);
        for (int k = 0; k < kRows; ++k) b.addXY(x[k], volume(i, k), "", 0x20000000);
    }
    for (int i = 0; i < kCompanies; ++i) {
        std::vector<double> y(kRows);
        for (int k = 0; k < kRows; ++k) y[k] = close(i, k);
        const rcstudy::line l = rcstudy::wma(y, kPeriod);
        tchart::Series& s = c.series(c.addSeries(0));
        for (std::size_t k = 0; k < l.v.size(); ++k) s.addXY(x[l.first + k], l.v[k], "", 0x20000000);
    }
}

void same(const tchart::Chart& a, const tchart::Chart& b) {
    if (a.seriesCount() != b.seriesCount())
        mxbench::fail("%d and %d series", a.seriesCount(), b.seriesCount());
    for (int s = 0; s < a.seriesCount(); ++s) {
        const tchart::Series& p = a.series(s);
        const tchart::Series& q = b.series(s);
        if (p.count() != q.count()) mxbench::fail("series %d: %d and %d points", s, p.count(), q.count());
        for (int k = 0; k < p.count(); ++k)
            if (p.xValues().value(k) != q.xValues().value(k) ||
                std::abs(p.yValues().value(k) - q.yValues().value(k)) > 1e-5)
                mxbench::fail("series %d point %d differs", s, k);
    }
}

// The whole draw as the chart-file builder drives it.
void draw(CTCHTChart& window) {
    std::string codes;
    for (int i = 0; i < kCompanies; ++i) {
        codes += '|';
        codes += std::to_string(100 + i);
    }
    const std::string options = "QueryOnStockForChart -cocode{" + codes + "} -rcspath{s.f|s.v} -shexdt{0} ";
    crcscht chart(&window);
    if (chart.setopts(options.c_str()) != 0) mxbench::fail("setopts");
    chart.adddataseries("-dataindicator{price} -datapltype{Line} -dataplpos{Full Left} -datapltitle{A|B}");
    chart.adddataseries("-dataindicator{volume} -datapltype{Volume} -dataplpos{Split Left 25}");
    chart.setmaxidata(2);
    chart.addfuncseries(
        "-funcindi{Weighted Mov. Avg} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left} "
        "-funcpltitle{WMA} -fparam1{I~10} -funcmaxp{1}");
    chart.setmaxifunc(1);
    if (chart.draw() != 0) mxbench::fail("draw");
}

void BM_DrawAgainstAddXY(benchmark::State& state) {
    setchartsink(&lxlnull);
    static world w;
    CTCHTChart ours, base;
    const mxbench::pairtimes t = mxbench::interleave(
        state, [&] { draw(ours); }, [&] { straight(base.chart()); }, {.after = [&] {
            same(ours.chart(), base.chart());
            cchart(&ours).runcmd("clear");
            base.chart().removeAllSeries();
        }});
    // Each side's own time: the baseline's moves with how warm the
    // allocator is, and the ratio with it.
    state.counters["ours_ms"] = 1000 * t.ours / static_cast<double>(state.iterations());
    state.counters["base_ms"] = 1000 * t.base / static_cast<double>(state.iterations());
    mxbench::target(state, 4);
    setchartsink(nullptr);
}
BENCHMARK(BM_DrawAgainstAddXY)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DrawAgainstItsLines(benchmark::State& state) {
    setchartsink(&lxlnull);
    static world w;
    CTCHTChart ours, base;
    // The lines of one draw, as the route saw them (of this repetition's
    // draw alone: the function runs once a repetition).
    static std::vector<std::string> lines;
    lines.clear();
    crcod::crcodchart::settap([](void*, const cchart*, const char* line) { lines.emplace_back(line); },
                              nullptr);
    draw(ours);
    crcod::crcodchart::settap(nullptr, nullptr);
    cchart(&ours).runcmd("clear");
    cchart replay(&base);
    mxbench::interleave(
        state, [&] { draw(ours); },
        [&] {
            for (const std::string& l : lines) replay.runcmd(l.c_str());
        },
        {.after = [&] {
            same(ours.chart(), base.chart());
            cchart(&ours).runcmd("clear");
            replay.runcmd("clear");
        }});
    mxbench::target(state, 2.5);
    setchartsink(nullptr);
}
BENCHMARK(BM_DrawAgainstItsLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
