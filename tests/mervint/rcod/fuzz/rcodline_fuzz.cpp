// Fuzz entry of report-code files: the text is read by the shared reader
// into a bare target, into a redirector over two targets, and into a chart
// target holding one chart "c" on an offscreen chart window made for the
// input; its lines are read as cell references too.
#include <cstdint>
#include <cstdlib>

#include "chart/chartbase.h"
#include "fuzzinput.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "rcod/rcodbase.h"
#include "rcod/rcodchart.h"
#include "rcod/rcodredir.h"
#include "textutil/logsink.h"

namespace {

bool start() {
    static int argc = 1;
    static char name[] = "rcodline_fuzz";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool up = mx::platform_start(argc, argv);
    // A first window makes the platform's tables before the exit handler
    // is registered, so they outlive it.
    {
        CWnd first;
        first.CreateEx(0, nullptr, "rcod fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0);
        first.DestroyWindow();
    }
    std::atexit([] { mx::platform_stop(); });
    setchartsink(&lxlnull);  // no trace lines of the chart language
    return up;
}

void onmeta(void*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (size > 65536) return 0;
    auto parts = mxfuzz::texts(data, size, 1);
    const char* text = parts[0].c();
    crcod::crcodbase base;
    crcod::feedlines(&base, text, -1, onmeta, nullptr);

    crcod::crcodbase a, b;
    crcod::crcodredir redir;
    redir.addtarget(&a);
    redir.addtarget(&b);
    redir.begin();
    crcod::feedlines(&redir, text, -1, nullptr, nullptr);
    redir.end();

    crcod::range_t out{};
    base.range(out, text);
    a.range(out, text);

    if (up) {
        CWnd top;
        top.CreateEx(0, nullptr, "rcod fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 440), nullptr, 0);
        crcod::crcodchart chart;
        chart.addchart("-chartobj{c}", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, &top, 10, nullptr);
        crcod::feedlines(&chart, text, -1, nullptr, nullptr);
        chart.reset();
        crcodsetcaxis("def");
        top.DestroyWindow();
    }
    return 0;
}
