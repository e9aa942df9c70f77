// The application's message filter step against a plain count:
//  - msgfilter: 10^7 counted messages (mouse moves) through the filter's
//    counting step (no base filter), against a loop that increments a
//    counter through a virtual call (target ratio <= 2).
// The count is set back below the expiry threshold outside the timing.
#include <benchmark/benchmark.h>

#include "app/cwinappex.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "mfc/wnd/afxwin.h"

namespace {

constexpr long kMessages = 10000000;
constexpr int kRounds = 10;

struct counter {
    virtual ~counter() = default;
    virtual void count(const MSG* m) = 0;
};
struct plain : counter {
    long n = 0;
    __attribute__((noinline)) void count(const MSG* m) override { n += m->message != 0; }
};

void BM_msgfilter(benchmark::State& state) {
    CWnd main;
    main.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    CWnd* saved = theapp.m_pMainWnd;
    theapp.m_pMainWnd = &main;
    glob.expired = 0;
    plain base;
    counter* volatile c = &base;  // read anew for every message: the call stays virtual
    MSG m{};
    m.hwnd = main.m_hWnd;
    m.message = WM_MOUSEMOVE;
    long answered = 0;
    mxbench::pairopts opts;
    opts.rounds = kRounds;
    opts.after = [] { theapp.inactivity = 1; };
    mxbench::interleave(
        state,
        [&] {
            for (long i = 0; i < kMessages / kRounds; ++i) answered += theapp.countmessage(&m);
            theapp.inactivity = 1;
        },
        [&] {
            for (long i = 0; i < kMessages / kRounds; ++i) c->count(&m);
            benchmark::ClobberMemory();
        },
        opts);
    if (answered != 0 || glob.expired) state.SkipWithError("the session expired");
    benchmark::DoNotOptimize(base.n);
    theapp.m_pMainWnd = saved;
    main.DestroyWindow();
    mxbench::target(state, 2);
}
BENCHMARK(BM_msgfilter)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::platformmain(argc, argv); }
