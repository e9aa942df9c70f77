// Fuzz entry of chart command lines on a real chart: the input is cut into
// lines (at most 64), each run through the entry points of a chart object
// over an offscreen chart window made for the input; "clear" starts every
// input and a picture of the chart is painted at its end. Lines naming
// the printing commands are left out: they open the print dialogs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "fuzzinput.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "textutil/logsink.h"

namespace {

bool start() {
    static int argc = 1;
    static char name[] = "chartcmd_fuzz";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool up = mx::platform_start(argc, argv);
    // The platform stops before its application object goes at exit, and
    // after its tables do: a first window makes them before the handler
    // is registered.
    {
        CWnd first;
        first.CreateEx(0, nullptr, "chart fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0);
        first.DestroyWindow();
    }
    std::atexit([] { mx::platform_stop(); });
    return up;
}

struct host {
    CWnd top;
    CTCHTChart window;
    cchart obj{&window};
    host() {
        top.CreateEx(0, nullptr, "chart fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 440), nullptr, 0);
        window.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1);
    }
    ~host() {
        window.DestroyWindow();
        top.DestroyWindow();
    }
};

// Any line holding their keywords, however quoted or spaced.
bool printing(const std::string& line) {
    return line.find("printchart") != std::string::npos || line.find("shprintpreview") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    setchartsink(&lxlnull);
    static const bool started = start();
    (void)started;
    // The window lives for one input: windows must be gone before the
    // platform's per-thread tables go at exit.
    std::unique_ptr<host> h(new host);
    h->obj.runcmd("clear");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (int n = 0; n < 64 && at <= text.size(); ++n) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (printing(line)) continue;
        const mxfuzz::part p =
            mxfuzz::makepart(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
        chartcell cell;
        h->obj.runcmdres(&cell, p.c());
    }
    CTCHTPicture& pic = h->window.exportObject().asBMP();
    pic.setWidth(320);
    pic.setHeight(200);
    std::string bytes;
    pic.encode(&bytes);
    return 0;
}
