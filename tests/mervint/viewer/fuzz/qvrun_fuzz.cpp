// Fuzz entry of loading a report-code file into the viewer: the bytes are
// the file, read by cqvdlg::run on a grid-only viewer made once, with the
// real interpreter (every dialog a line would open answered Cancel). The
// file always opens, so the load answers 0; the grid stays within the
// bounds report code may ask for, the year list and the peer category are
// empty or start with the ":" of their line and fit their fields; a missing
// file then empties the grid.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzinput.h"
#include "qvfuzz.h"
#include "textutil/logsink.h"

namespace {

using qvfuzz::viewer;
constexpr const char* kline = "ReportContainer -type{GG}";

bool start() {
    const bool up = qvfuzz::startplatform("qvrun_fuzz");
    // A first viewer makes the platform's tables before the exit handler
    // is registered, so that they outlive it.
    {
        viewer first(kline);
        if (!first.ok()) std::abort();
    }
    std::atexit([] { mx::platform_stop(); });
    return up;
}

void field(const char* text) {
    const std::size_t n = strnlen(text, sizeof cqvdlg::lastrun::yearlist);
    if (n >= sizeof cqvdlg::lastrun::yearlist) std::abort();
    if (n > 0 && text[0] != ':') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (!up || size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/f.rcod";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    viewer v(kline);
    if (!v.ok()) std::abort();
    cqvdlg& q = v.q;
    q.last = cqvdlg::lastrun{};
    if (q.run(path.c_str()) != 0) std::abort();
    const long long rows = q.grid.GetRowCount(), cols = q.grid.GetColCount();
    if (rows > crcod::crcodgrid::kMaxRows || cols > crcod::crcodgrid::kMaxCols ||
        rows * cols > crcod::crcodgrid::kMaxCells)
        std::abort();
    field(q.last.yearlist);
    field(q.last.peercategory);
    if (q.run((mxfuzz::scratch() + "/missing.rcod").c_str()) != -1 || q.grid.GetRowCount() != 0) std::abort();
    // The printer's orientation is the application's: back to portrait.
    crcod::crcodgrid(0, nullptr).setprintersetting("portrait");
    return 0;
}
