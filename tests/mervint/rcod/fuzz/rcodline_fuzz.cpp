// Fuzz entry of report-code files: the text is read by the shared reader
// into a bare target, into a redirector over two targets, and into a chart
// target holding one chart "c" on an offscreen chart window made for the
// input; its lines are read as cell references too. The raw bytes (zero
// bytes included) are read as a text and as a file: both roads must hand
// over the same lines and metadata lines, each shorter than the line size,
// holding no line end and no blank or tab at either end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// What the reader hands over.
struct lines : crcod::crcodbase {
    std::vector<std::string> all, meta;
    int exec(int& result, const char* line) override {
        all.emplace_back(line);
        return crcodbase::exec(result, line);
    }
};

void keepmeta(void* ctx, const char* line) { static_cast<lines*>(ctx)->meta.emplace_back(line); }

void checkline(const std::string& l) {
    if (l.size() >= static_cast<std::size_t>(crcod::kLineSize)) std::abort();
    if (l.find_first_of("\r\n\f") != std::string::npos) std::abort();
    if (!l.empty() && (l.front() == ' ' || l.front() == '\t' || l.back() == ' ' || l.back() == '\t'))
        std::abort();
}

// The raw bytes as a text and as a file give the same lines.
void tworoads(const std::uint8_t* data, std::size_t size) {
    lines bytext, byfile;
    const char* text = reinterpret_cast<const char*>(data);
    const int n =
        crcod::feedlines(&bytext, size ? text : "", static_cast<long long>(size), keepmeta, &bytext);
    std::FILE* f = size ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : std::tmpfile();
    if (!f) return;
    const int m = crcod::feedlines(&byfile, f, keepmeta, &byfile);
    std::fclose(f);
    if (n != m || bytext.all != byfile.all || bytext.meta != byfile.meta) std::abort();
    for (const std::string& l : bytext.all) checkline(l);
    for (const std::string& l : bytext.meta) {
        checkline(l);
        if (!crcod::ismetaline(l.c_str())) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (size > 65536) return 0;
    tworoads(data, size);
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
