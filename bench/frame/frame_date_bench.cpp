// formatoutputdate over 1,000,000 dates against strftime_l with a picture
// made once, in the same run, interleaved (target ratio <= 3): with the
// setting "dd mmm yyyy" ("%d %b %Y") and with the default "Regional
// Default" in the C locale ("dd/MM/yyyy", so "%d/%m/%Y"). Both sides'
// texts are compared for a sample of the dates.
#include <benchmark/benchmark.h>

#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "common/benchutil.h"
#include "shared/frameutil.h"
#include "settings/cwini.h"
#include "textutil/dates.h"

namespace {

constexpr int kDates = 1000000;

std::vector<int> dates() {
    std::vector<int> out;
    out.reserve(kDates);
    int d = 19500101;
    for (int i = 0; i < kDates; ++i) {
        out.push_back(d);
        d = ymdnext(d);
        if (d > 27000101) d = 19500101;
    }
    return out;
}

struct setup {
    const char* setting;
    const char* picture;
};
constexpr setup kSetups[] = {{"dd mmm yyyy", "%d %b %Y"}, {"Regional Default", "%d/%m/%Y"}};

void BM_formatoutputdate(benchmark::State& state) {
    const setup& s = kSetups[state.range(0)];
    setenv("LC_ALL", "C", 1);
    winisettext("Output_sheet", "DateFormat", s.setting);
    static const std::vector<int> all = dates();
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    char ours[64], base[64];
    long sink = 0;
    auto check = [&] {
        for (int i = 0; i < kDates; i += 9973) {
            formatoutputdate(ours, all[i]);
            struct tm t {};
            t.tm_year = all[i] / 10000 - 1900;
            t.tm_mon = all[i] / 100 % 100 - 1;
            t.tm_mday = all[i] % 100;
            strftime_l(base, sizeof base, s.picture, &t, c);
            if (std::strcmp(ours, base) != 0) mxbench::fail("%d: %s / %s", all[i], ours, base);
        }
    };
    check();
    mxbench::interleave(
        state,
        [&] {
            for (int d : all) sink += formatoutputdate(ours, d)[0];
        },
        [&] {
            struct tm t {};
            for (int d : all) {
                t.tm_year = d / 10000 - 1900;
                t.tm_mon = d / 100 % 100 - 1;
                t.tm_mday = d % 100;
                strftime_l(base, sizeof base, s.picture, &t, c);
                sink += base[0];
            }
        });
    benchmark::DoNotOptimize(sink);
    freelocale(c);
    mxbench::target(state, 3);
}
BENCHMARK(BM_formatoutputdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
