// The pattern search of the subsidiaries page over a master of 100,000
// names, run through the page's hooks as the base's search runs them (no
// progress window), against a loop that walks the same key index with
// first/next and tests each name with strmatch (target ratio <= 1.5).
// Both must find the same names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "coinfo/csuballdlg.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/wildcard.h"

namespace {

constexpr int kNames = 100000;
constexpr char kPattern[] = "SHAH";

struct fixture {
    mxbench::scratch dir{"names"};
    csuballdlg page;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |mrsbsdi|subsi_name_mst string l60|*mrsbskey subsi_name_mst\n!!datasize " +
            std::to_string(kNames) + "\n!!specline |subsi_name_mst\n";
        // One name in ten holds the pattern.
        for (int i = 0; i < kNames; ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "!!dataline |%s %06d HOLDINGS LTD\n",
                          i % 10 == 3 ? "SHAH" : "MEHTA", i);
            s += line;
        }
        const std::string path = dir.path("mrsbsdi.dt");
        mxbench::writefile(path, s.data(), s.size());
        if (page.subs.load(path.c_str()) != 0 || !page.subs.isready()) mxbench::fail("no master");
    }
};

// The page's hooks, as cfdialog::embsearch calls them.
void throughhooks(csuballdlg& page, std::vector<std::string>& out) {
    out.clear();
    char msg[2000], text[2000];
    int start = 0, end = 0;
    if (page.beginembsearch(msg, sizeof msg, kPattern, &start, &end) == 0) {
        int steps = 0, matches = 0;
        for (int last = 0; last == 0 || last == -2; ++steps) {
            long id = 0;
            int merge = 0;
            last =
                page.nextembsearch(msg, sizeof msg, text, sizeof text, kPattern, steps, matches, &id, &merge);
            if (last == 0) {
                out.emplace_back(text);
                ++matches;
            }
        }
    }
    page.endembsearch();
}

// The plain walk of the same index.
void plainwalk(crecol::cmaster& m, std::vector<std::string>& out) {
    out.clear();
    const int ndx = m.findndx("mrsbskey"), col = m.findcol("subsi_name_mst");
    m.openndx(ndx);
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) {
        const char* name = m.getstr(col);
        if (name && strmatch(name, kPattern, 1, -1)) out.emplace_back(name);
    }
    m.closendx(ndx);
}

void BM_patternsearch(benchmark::State& state) {
    fixture f;
    std::vector<std::string> ours, base;
    ours.reserve(kNames / 5);
    base.reserve(kNames / 5);
    mxbench::interleave(
        state, [&] { throughhooks(f.page, ours); }, [&] { plainwalk(f.page.subs.master(), base); },
        {.after = [&] {
            if (ours != base || ours.size() != kNames / 10)
                mxbench::fail("found %zu / %zu", ours.size(), base.size());
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_patternsearch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {}); }
