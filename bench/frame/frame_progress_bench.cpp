// clpd::stepit 100,000 times over a range of 100,000 (the percentage text
// changes 100 times) against 100,000 calls of AfxPumpPendingMessages() on
// an empty queue, in the same run, interleaved (target ratio <= 3).
#include <benchmark/benchmark.h>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "frame/clpd.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

// Drives a visible progress window through its whole range and compares the cost with pumping an
// empty message queue as many times. The window needs the application's main window, which the
// benchmark supplies and later withdraws.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kSteps = 100000;

void BM_clpd_stepit(benchmark::State& state) {
    CWnd mainwnd;
    mainwnd.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0);
    AfxGetApp()->m_pMainWnd = &mainwnd;
    clpd p;
    if (!p.create()) mxbench::fail("no progress window");
    p.ShowWindow(SW_SHOW);
    p.setstep(1, 8);
    mxbench::interleave(
        state,
        [&] {
            // Restarts the range each round. With a step of 1, the 100,000 calls must leave the
            // bar at exactly kSteps, which the check requires.
            p.setrange(0, kSteps, 8, 0);
            for (int i = 0; i < kSteps; ++i) p.stepit(8, 0);
        },
        [&] {
            for (int i = 0; i < kSteps; ++i) AfxPumpPendingMessages();
        },
        {.after = [&] {
            if (p.bar.GetPos() != kSteps) mxbench::fail("bar at %d", p.bar.GetPos());
        }});
    p.DestroyWindow();
    // Cleared before mainwnd is destroyed, so the application keeps no pointer to a local object.
    AfxGetApp()->m_pMainWnd = nullptr;
    mainwnd.DestroyWindow();
    mxbench::target(state, 3);
}
BENCHMARK(BM_clpd_stepit)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
