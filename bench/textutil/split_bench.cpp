// The word splitter against simple baselines: mode pd against strcspn and
// memcpy into a preallocated word space, mode sh against istringstream, and
// mode ex against a token regex. Each iteration times ours and the baseline
// on the same inputs, alternating which goes first; "ratio" is our time over
// the baseline's. Targets: <= 1.5 (pd), <= 2 (sh), <= 0.25 (ex).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "textutil/words.h"

namespace {

// Ours: one splitter with the given options over every line.
void split_lines(char* buf, int size, const char* options, const std::vector<std::string>& lines) {
    cwords w(buf, size, options);
    long long n = 0;
    for (const auto& l : lines) n += w.split(l.c_str());
    benchmark::DoNotOptimize(n);
}

void BM_SplitPd(benchmark::State& state) {
    static std::vector<std::string> lines = [] {
        std::vector<std::string> r;
        for (int i = 0; i < 1000000; ++i) {
            std::string s;
            for (int f = 0; f < 10; ++f) {
                if (f) s += '|';
                s += std::to_string(i * 7 + f * 13);
            }
            r.push_back(s);
        }
        return r;
    }();
    static char buf[4000];
    {  // Both sides must cut the same words.
        cwords w(buf, sizeof buf, "pd | word 20 wosp 2000");
        for (std::size_t i = 0; i < lines.size(); i += 97) {
            const std::string& l = lines[i];
            const int n = w.split(l.c_str());
            std::vector<std::string> ref;
            std::size_t a = 0;
            for (;;) {
                const std::size_t b = l.find('|', a);
                ref.push_back(l.substr(a, b == std::string::npos ? b : b - a));
                if (b == std::string::npos) break;
                a = b + 1;
            }
            bool same = n == static_cast<int>(ref.size());
            for (int k = 0; same && k < n; ++k) same = w.word(k) && ref[k] == w.word(k);
            if (!same) return state.SkipWithError("pd: words differ from the baseline's");
        }
    }
    mxbench::interleave(
        state, [&] { split_lines(buf, sizeof buf, "pd | word 20 wosp 2000", lines); },
        [&] {
            static char space[2000];
            static char* table[21];
            long long n = 0;
            for (const auto& l : lines) {
                const char* p = l.c_str();
                int used = 0, k = 0;
                for (;;) {
                    const size_t len = std::strcspn(p, "|");
                    table[k++] = space + used;
                    std::memcpy(space + used, p, len);
                    space[used + len] = 0;
                    used += static_cast<int>(len) + 1;
                    if (!p[len]) break;
                    p += len + 1;
                }
                n += k;
            }
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(table);  // the word table is the baseline's result too
        });
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_SplitPd)->Unit(benchmark::kMillisecond);

void BM_SplitSh(benchmark::State& state) {
    static std::vector<std::string> lines = [] {
        std::vector<std::string> r;
        for (int i = 0; i < 100000; ++i)
            r.push_back("chart -type bar -from " + std::to_string(i) + " -title total_sales x y");
        return r;
    }();
    static char buf[40000];
    {  // Both sides must read the same words.
        cwords w(buf, sizeof buf, "word 2000 wosp 20000 mode sh langc");
        for (std::size_t i = 0; i < lines.size(); i += 31) {
            const int n = w.split(lines[i].c_str());
            std::istringstream in(lines[i]);
            std::string s;
            int k = 0;
            bool same = true;
            while (in >> s) same = same && k < n && w.word(k) && s == w.word(k), ++k;
            if (!same || k != n) return state.SkipWithError("sh: words differ from the baseline's");
        }
    }
    mxbench::interleave(
        state, [&] { split_lines(buf, sizeof buf, "word 2000 wosp 20000 mode sh langc", lines); },
        [&] {
            long long n = 0;
            for (const auto& l : lines) {
                std::istringstream in(l);
                std::string s;
                while (in >> s) ++n;
            }
            benchmark::DoNotOptimize(n);
        });
    mxbench::target(state, 2);
}
BENCHMARK(BM_SplitSh)->Unit(benchmark::kMillisecond);

void BM_SplitEx(benchmark::State& state) {
    static std::string text = [] {
        std::string s;
        int i = 0;
        while (s.size() < 1000000)
            s += "total_" + std::to_string(i++) + " >= (price * 12 + tax_rate) && flag != 3\n";
        return s;
    }();
    static std::unique_ptr<tcwords> w =
        std::make_unique<tcwords>("mode ex langev word 20000 bare 20000 from 20000 upto 20000 wosp 200000");
    static const std::regex re(
        R"([A-Za-z_][A-Za-z0-9_]*|[0-9]+(\.[0-9]+)?|>=|<=|==|!=|&&|\|\||[-+*/()<>=!&|])");
    {  // Both sides must find the same tokens (ours carry a class letter).
        std::vector<std::string> ours;
        const char* p = text.c_str();
        const char* e = p + text.size();
        while (p < e) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', e - p));
            const int n = w->split(p, 0, static_cast<int>((nl ? nl : e) - p));
            for (int k = 0; k < n; ++k) ours.emplace_back(w->word(k) ? w->word(k) + 1 : "?");
            p = nl ? nl + 1 : e;
        }
        std::size_t k = 0;
        bool same = true;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re);
             same && it != std::sregex_iterator(); ++it, ++k)
            same = k < ours.size() && ours[k] == it->str();
        if (!same || k != ours.size()) return state.SkipWithError("ex: tokens differ from the baseline's");
    }
    mxbench::interleave(
        state,
        [&] {
            long long n = 0;
            const char* p = text.c_str();
            const char* e = p + text.size();
            // Line by line (the token table holds 20000 tokens), each line
            // given as its own text: offsets into the whole text would make
            // every call measure the text up to the line (the splitter must
            // find the text's end before the offset), quadratic work that
            // the regex side does not do.
            while (p < e) {
                const char* nl = static_cast<const char*>(std::memchr(p, '\n', e - p));
                n += w->split(p, 0, static_cast<int>((nl ? nl : e) - p));
                p = nl ? nl + 1 : e;
            }
            benchmark::DoNotOptimize(n);
        },
        [&] {
            long long n = 0;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
                 ++it)
                ++n;
            benchmark::DoNotOptimize(n);
        });
    mxbench::target(state, 0.25);
}
BENCHMARK(BM_SplitEx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
