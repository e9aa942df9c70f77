// Helpers shared by the benchmark programs.
//
// Every program times our code and its baseline in the same run, on the same
// inputs, and reports "ours / baseline" as a ratio:
// - Google Benchmark functions call interleave(), which times both sides
//   inside the benchmark loop and sets the counter "ratio";
// - programs with their own main add up pairtimes/pairline and print one
//   line per pair with print().
// The rest are small tools several programs need: a scratch folder that
// removes itself, sizes from the environment, pseudo-random bytes, whole-file
// reads and writes, and the md5sum program as a baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mxbench {

using steady = std::chrono::steady_clock;

// Seconds from a to b.
inline double elapsed(steady::time_point a, steady::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Seconds that one call of f takes.
template <class F>
double seconds(F&& f) {
    const auto t0 = steady::now();
    f();
    return elapsed(t0, steady::now());
}

// Total times of ours and of the baseline.
struct pairtimes {
    double ours = 0, base = 0;

    // Times ours, then the baseline, and adds both times; a warm-up pass
    // (keep false) runs both and keeps neither time.
    template <class Ours, class Base>
    void time(Ours&& o, Base&& b, bool keep = true) {
        const double to = seconds(o);
        const double tb = seconds(b);
        if (keep) ours += to, base += tb;
    }
    // ours / base, or 0 while the baseline has no time.
    double ratio() const { return base > 0 ? ours / base : 0; }
};

// A named pair of a program with its own main, printed as one line with the
// ratio the pair should stay at or below.
struct pairline : pairtimes {
    const char* name;
    double target;

    pairline(const char* n, double t) : name(n), target(t) {}
    pairline(const char* n, double t, double o, double b) : name(n), target(t) {
        ours = o;
        base = b;
    }
    void print() const;
};

// Takes `flag` (such as "--check") out of the arguments; true when it was
// there.
bool takeflag(int& argc, char** argv, const char* flag);
// Prints every line; with check, 1 when a pair is over its target, else 0.
// A name with several lines (one for each measurement) is over its target
// when the median of their ratios is.
int report(const std::vector<pairline>& lines, bool check);

// The pair lines of a Google Benchmark program that prints them again after
// its table: one line for each repetition of each benchmark, so that no
// line is a single measurement. The library runs a function more than once
// while it sizes the iterations of the first repetition and then runs the
// other repetitions with that count; a run whose iteration count is not the
// one of the name's last run takes the place of the runs kept so far, so the
// runs kept are those the library reports.
class pairlog {
public:
    void add(const benchmark::State& state, const char* name, double target, double ours, double base);
    const std::vector<pairline>& lines() const { return lines_; }

private:
    std::vector<pairline> lines_;
    std::vector<benchmark::IterationCount> iterations_;  // of each line's run
};

// Which side goes first in interleave().
enum class order {
    alternate,   // ours first, then the baseline first, and so on
    ours_first,  // always ours, then the baseline
};

struct pairopts {
    order first = order::alternate;
    // Pairs of runs per benchmark iteration.
    int rounds = 1;
    // Reports ours' time as the iteration time (for UseManualTime).
    bool manual_time = false;
    // Called after every iteration, outside the timing: checks that both
    // sides gave the same result, moves inputs on.
    std::function<void()> after = nullptr;
};

// Runs ours and the baseline on the same inputs in every iteration of the
// benchmark loop, times each, and sets the counter "ratio". The totals are
// returned for further counters.
template <class Ours, class Base>
pairtimes interleave(benchmark::State& state, Ours&& ours, Base&& base, const pairopts& opts = {}) {
    pairtimes t;
    bool ours_first = true;
    for (auto _ : state) {
        double iter = 0;
        for (int r = 0; r < opts.rounds; ++r) {
            if (ours_first) {
                iter += seconds(ours);
                t.base += seconds(base);
            } else {
                t.base += seconds(base);
                iter += seconds(ours);
            }
            if (opts.first == order::alternate) ours_first = !ours_first;
        }
        t.ours += iter;
        if (opts.manual_time) state.SetIterationTime(iter);
        if (opts.after) opts.after();
    }
    state.counters["ratio"] = t.ratio();
    return t;
}

// Ours and the baseline each handle n items per iteration, in `rounds`
// interleaved rounds of n / rounds items, ours first in each round; both
// are called with the item count of a round.
template <class Ours, class Base>
pairtimes interleave_items(benchmark::State& state, long n, int rounds, Ours&& ours, Base&& base) {
    const long part = n / rounds;
    return interleave(
        state, [&] { ours(part); }, [&] { base(part); }, {.first = order::ours_first, .rounds = rounds});
}

// Sets the counter "target": the ratio this benchmark should stay at or
// below. `scripts/bench --summary` lists every ratio beside its target and
// marks those over it; call it in the benchmark that sets the ratio, so
// that the target stays beside what it measures.
inline void target(benchmark::State& state, double ratio) { state.counters["target"] = ratio; }

// Mean nanoseconds per item of a total time over all iterations of the
// benchmark, each iteration handling `items` items.
double ns_per_item(const benchmark::State& state, double total_seconds, double items);
// Mean milliseconds per iteration of a total time.
double ms_per_iteration(const benchmark::State& state, double total_seconds);

// Prints a message to standard error and ends the program with an abort
// (two sides gave different results).
[[noreturn]] void fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A fresh folder mxbench_<tag>XXXXXX in the temporary folder (TMPDIR, else
// /tmp), removed with everything in it when the object goes. Ends the program when no folder can be made.
class scratch {
public:
    explicit scratch(const char* tag);
    ~scratch();
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const char* name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// The positive whole number in environment variable `name`, else `def`.
long long envsize(const char* name, long long def);

// Pseudo-random bytes (xorshift64), so that nothing can take a shortcut over
// an input. Successive fills continue the same sequence.
struct xorshift {
    std::uint64_t x;
    void fill(void* p, std::size_t n);
};

// Writes n bytes as the whole file at path (created or truncated) with
// open/write; false when that fails.
bool writefile(const std::string& path, const void* data, std::size_t n);
// The whole file at path, read with open/fstat/read; empty when it cannot
// be read.
std::vector<unsigned char> readfile(const std::string& path);

// The hex digest that the md5sum program prints for the file, or "" when
// the program cannot run.
std::string md5sum(const std::string& path);

}  // namespace mxbench
