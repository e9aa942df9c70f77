// The designation page's marking from a recalled code list:
// cdsgsmpldlg::markcodes of 2000 codes (every fifth designation, in a
// scattered order, with a repeat and an unknown code) into a list of
// 10,000 designations, against one pass over the rows of a second page
// with a hash look-up of the codes (target ratio <= 3). Both pages start
// unmarked and must end with the same marks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_set>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "fingov/dsgsmpldlg.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRows = 10000;
constexpr int kCodes = 2000;

std::string codeof(int k) {
    char code[16];
    std::snprintf(code, sizeof code, "D%05d", k);
    return code;
}

struct fixture {
    CWnd parent;
    cdsgsmpldlg ours, base;
    std::string codes;
    fixture() {
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
        for (cdsgsmpldlg* p : {&ours, &base}) {
            if (!p->Create(cdsgsmpldlg::kidd, &parent)) mxbench::fail("no page");
            p->list.beginbatch();
            for (int k = 0; k < kRows; ++k) {
                const std::string record =
                    "|~|" + std::to_string(k) + "||Director " + std::to_string(k) + "~" + codeof(k);
                if (p->list.addrow(record.c_str(), 0, 1, 0) != 0) mxbench::fail("no row %d", k);
            }
            p->list.endbatch();
        }
        // Every fifth designation, the later half first; one repeat, one
        // code the list does not hold.
        for (int i = 0; i < kCodes - 2; ++i) {
            const int k = ((i + kCodes / 2) % kCodes) * 5;
            if (!codes.empty()) codes += '|';
            codes += codeof(k);
        }
        codes += '|';
        codes += codeof(5);
        codes += "|X99999";
    }
    ~fixture() {
        ours.DestroyWindow();
        base.DestroyWindow();
        parent.DestroyWindow();
    }
};

// One pass over the rows: a row is marked when its code is one of the
// codes (each code marks its first row only).
void onepass(cdsgsmpldlg& page, const std::string& codes) {
    std::unordered_set<std::string> wanted;
    std::size_t at = 0;
    for (;;) {
        const std::size_t bar = codes.find('|', at);
        wanted.insert(codes.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    char code[cdsgsmpldlg::kcodesize];
    for (int row = 0, n = page.list.GetItemCount(); row < n; ++row) {
        page.list.getitemtext(code, row, 1);
        const auto hit = wanted.find(code);
        if (hit == wanted.end()) continue;
        wanted.erase(hit);
        if (page.list.getimage(row) != 1) page.list.setimage(row, 1);
    }
    page.setheader();
}

void BM_markcodes(benchmark::State& state) {
    fixture f;
    mxbench::interleave(
        state, [&] { f.ours.markcodes(f.codes.c_str()); }, [&] { onepass(f.base, f.codes); }, {.after = [&] {
            int marked = 0;
            for (int row = 0; row < kRows; ++row) {
                const int a = f.ours.list.getimage(row), b = f.base.list.getimage(row);
                if (a != b) mxbench::fail("row %d: %d / %d", row, a, b);
                marked += a == 1;
            }
            if (marked != kCodes - 2) mxbench::fail("%d marked", marked);
            f.ours.unselectall();
            f.base.unselectall();
        }});
    mxbench::target(state, 3);
}
BENCHMARK(BM_markcodes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
