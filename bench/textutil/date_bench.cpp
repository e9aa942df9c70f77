// Date library and date texts against the C++ civil calendar, strftime_l
// and strptime. Each iteration times ours and the baseline on the same
// inputs, alternating which goes first; the counter "ratio" is our time
// over the baseline's. Targets: ratio <= 1.5 for the day numbers, the
// validity check, the formatting and the scan of "Y.M.D" texts; <= 4 for
// the scan of a mixed set that goes through all eight patterns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"

namespace {

namespace chr = std::chrono;

// Day 1 is 1753-01-01, so base0 is the day before it. The last number, 360859, is 2740-12-31: 988
// years of 365 days plus 239 leap days. These are the same limits that BM_Valid tests as 17530101
// and 27401231.
void BM_DayNumbers(benchmark::State& state) {
    const chr::sys_days base0 = chr::sys_days{chr::year{1753} / 1 / 1} - chr::days{1};
    for (int dn = 1; dn <= 360859; ++dn) {  // both sides give the same dates
        const chr::year_month_day ymd{base0 + chr::days{dn}};
        // Dates travel as one decimal number, year * 10000 + month * 100 + day: 1753-01-01 becomes
        // 17530101.
        const int v = int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
        // Both directions are checked for each day before any timing, so the ratio compares
        // functions that give equal results.
        if (daynumymd(dn) != v || ymddaynum(v) != dn)
            return state.SkipWithError("day numbers differ from std::chrono");
    }
    mxbench::interleave(
        state,
        [] {
            // Needs 64 bits: one pass over the range already adds up to 65,109,789,370. Summing
            // the results also keeps the calls from being dropped as unused.
            long long sum = 0;
            for (int r = 0; r < 10; ++r)
                for (int dn = 1; dn <= 360859; ++dn) sum += ymddaynum(daynumymd(dn));
            benchmark::DoNotOptimize(sum);
        },
        [base0] {
            long long sum = 0;
            for (int r = 0; r < 10; ++r)
                for (int dn = 1; dn <= 360859; ++dn) {
                    const chr::year_month_day ymd{base0 + chr::days{dn}};
                    // The baseline packs the date into an int and splits it again, since our two
                    // functions also meet in that form. Without this step it would do less work
                    // than ours.
                    const int v =
                        int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
                    const chr::year_month_day back{chr::year{v / 10000}, chr::month(unsigned(v / 100 % 100)),
                                                   chr::day(unsigned(v % 100))};
                    sum += (chr::sys_days{back} - base0).count();
                }
            benchmark::DoNotOptimize(sum);
        });
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_DayNumbers)->Unit(benchmark::kMillisecond);

// Ten million numbers from 17000000 to 27999999, built once from a fixed seed. They reach past
// both ends of the valid range, and their last four digits take any value, so most have an
// impossible month or day, such as 17005000 with month 50.
const std::vector<int>& randints() {
    static std::vector<int> v = [] {
        std::mt19937 rng(7);
        std::vector<int> r(10000000);
        for (int& x : r) x = 17000000 + static_cast<int>(rng() % 11000000);
        return r;
    }();
    return v;
}

void BM_Valid(benchmark::State& state) {
    const auto& v = randints();
    // Checks every seventh number, about 1.4 million of them, which keeps the untimed part short.
    for (std::size_t i = 0; i < v.size(); i += 7) {
        const int x = v[i];
        const chr::year_month_day ymd{chr::year{x / 10000}, chr::month(unsigned(x / 100 % 100)),
                                      chr::day(unsigned(x % 100))};
        // ok() alone is not enough, because it knows nothing of the library's range: 17520615 is a
        // real date but lies before 17530101. The comparison with a bool also means that ymdvalid
        // has to return exactly 0 or 1, which the sum below relies on.
        if (ymdvalid(x) != (ymd.ok() && x >= 17530101 && x <= 27401231))
            return state.SkipWithError("validity differs from std::chrono");
    }
    mxbench::interleave(
        state,
        [&] {
            int n = 0;
            for (int x : v) n += ymdvalid(x);
            benchmark::DoNotOptimize(n);
        },
        [&] {
            int n = 0;
            for (int x : v) {
                const chr::year_month_day ymd{chr::year{x / 10000}, chr::month(unsigned(x / 100 % 100)),
                                              chr::day(unsigned(x % 100))};
                n += ymd.ok() && x >= 17530101 && x <= 27401231;
            }
            benchmark::DoNotOptimize(n);
        });
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_Valid)->Unit(benchmark::kMillisecond);

void BM_Format(benchmark::State& state) {
    // The step of 13 shares no factor with the moduli 30, 12, 28, 24, 60 and 59, so the sample
    // still reaches each value of each field. For i = 13 both sides must write "14-Feb-2013
    // 13:13:13".
    for (int i = 0; i < 100000; i += 13) {  // the same texts on both sides
        char a[64], b[64];
        dtfmt(a, sizeof a, "%d-%b-%Y %H:%M:%S", 2000 + i % 30, 1 + i % 12, 1 + i % 28, i % 24, i % 60,
              i % 59);
        struct tm t {};
        // struct tm counts years from 1900 and months from 0, so 100 + i % 30 and i % 12 stand for
        // the 2000 + i % 30 and 1 + i % 12 given to dtfmt. Days stop at 28, which every month has.
        t.tm_year = 100 + i % 30, t.tm_mon = i % 12, t.tm_mday = 1 + i % 28;
        t.tm_hour = i % 24, t.tm_min = i % 60, t.tm_sec = i % 59;
        strftime_l(b, sizeof b, "%d-%b-%Y %H:%M:%S", &t, tu::c_locale());
        if (std::strcmp(a, b) != 0) return state.SkipWithError("dtfmt differs from strftime_l");
    }
    mxbench::interleave(
        state,
        [] {
            char buf[64];
            int n = 0;
            for (int i = 0; i < 100000; ++i)
                n += dtfmt(buf, sizeof buf, "%d-%b-%Y %H:%M:%S", 2000 + i % 30, 1 + i % 12, 1 + i % 28,
                           i % 24, i % 60, i % 59);
            benchmark::DoNotOptimize(n);
        },
        [] {
            char buf[64];
            size_t n = 0;
            for (int i = 0; i < 100000; ++i) {
                // Filling the struct is timed as part of the baseline, since dtfmt takes the plain
                // numbers and needs no such step.
                struct tm t {};
                t.tm_year = 100 + i % 30, t.tm_mon = i % 12, t.tm_mday = 1 + i % 28;
                t.tm_hour = i % 24, t.tm_min = i % 60, t.tm_sec = i % 59;
                n += strftime_l(buf, sizeof buf, "%d-%b-%Y %H:%M:%S", &t, tu::c_locale());
            }
            benchmark::DoNotOptimize(n);
        });
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);

// Text i is made from i alone, and scanbench works out the expected date with the same formulas,
// so a change here has to be repeated there.
std::vector<std::string> texts(bool mixed) {
    std::vector<std::string> r;
    char b[40];
    for (int i = 0; i < 100000; ++i) {
        const int y = 1990 + i % 30, m = 1 + i % 12, d = 1 + i % 28;
        switch (mixed ? i % 8 : 0) {
        case 0: tu::snprintf_c(b, sizeof b, "%04d.%02d.%02d", y, m, d); break;
        case 1: tu::snprintf_c(b, sizeof b, "%d/%d/%04d", d, m, y); break;
        case 2: tu::snprintf_c(b, sizeof b, "%04d%02d%02d", y, m, d); break;
        case 3: tu::snprintf_c(b, sizeof b, "%d%s%04d", d, monthab(m), y); break;
        case 4: tu::snprintf_c(b, sizeof b, "%02d%02d%02d", y % 100, m, d); break;
        // In this case and the next the day is moved to 13-27, so it can't be taken for a month.
        // Text 5 is "1995/06/19" and text 6 is "20.07.1996".
        case 5: tu::snprintf_c(b, sizeof b, "%04d/%02d/%02d", y, m, 13 + d % 15); break;
        case 6: tu::snprintf_c(b, sizeof b, "%02d.%02d.%04d", 13 + d % 15, m, y); break;
        default: tu::snprintf_c(b, sizeof b, "%04d-%02d-%02d", y, m, d); break;
        }
        r.emplace_back(b);
    }
    return r;
}

void scanbench(benchmark::State& state, bool mixed) {
    // Both sets are built at the first call, whichever benchmark makes it, and stay outside the
    // timing.
    static const auto plain = texts(false);
    static const auto mix = texts(true);
    const auto& t = mixed ? mix : plain;
    // Ours reads every text as the date it was made from (two-digit years
    // widen around the current year, which the texts' 1990-2019 allow);
    // strptime reads the "Y.M.D" texts alike.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int ey = 1990 + int(i) % 30, em = 1 + int(i) % 12, d0 = 1 + int(i) % 28;
        const int kind = mixed ? int(i) % 8 : 0;
        // Kinds 5 and 6 carry the shifted day: for i = 5, d0 is 6 and the text holds 13 + 6 = 19.
        const int ed = kind == 5 || kind == 6 ? 13 + d0 % 15 : d0;
        int y = 0, m = 0, d = 0;
        if (datescan(&y, &m, &d, t[i].c_str()) != 0 || y != ey || m != em || d != ed)
            return state.SkipWithError("datescan misread a text");
        if (kind == 0) {
            struct tm tm {};
            if (!strptime(t[i].c_str(), "%Y.%m.%d", &tm) || tm.tm_year + 1900 != ey || tm.tm_mon + 1 != em ||
                tm.tm_mday != ed)
                return state.SkipWithError("strptime misread a text");
        }
    }
    mxbench::interleave(
        state,
        [&] {
            int n = 0, y, m, d;
            // datescan returns 0 on success, so n counts the texts it could read.
            for (const auto& s : t) n += datescan(&y, &m, &d, s.c_str()) == 0;
            benchmark::DoNotOptimize(n);
        },
        [&] {
            int n = 0;
            for (const auto& s : t) {
                struct tm tm {};
                n += strptime(s.c_str(), "%Y.%m.%d", &tm) != nullptr;
            }
            benchmark::DoNotOptimize(n);
        });
    // The mixed set goes through all eight patterns, strptime through one.
    mxbench::target(state, mixed ? 4 : 1.5);
}
void BM_ScanYMD(benchmark::State& state) { scanbench(state, false); }
void BM_ScanMixed(benchmark::State& state) { scanbench(state, true); }
BENCHMARK(BM_ScanYMD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMixed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
