// Fuzz entry of report-code files on the report grid: the text runs on a
// begun interpreter over an offscreen dialog made for the input (every
// dialog it would open answered Cancel); the grid must then lie within the
// bounds report code may ask for, and "clear" empties it before both go.
#include <cstdint>
#include <cstdlib>

#include "chart/chartbase.h"
#include "fuzzinput.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"
#include "rcod/rcodgrid.h"
#include "textutil/logsink.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

namespace {

bool start() {
    static int argc = 1;
    static char name[] = "rcodgrid_fuzz";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool up = mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    mx::add_resource_set(&res_fixtures);
    mx::set_modal_responder([](const mx::modal_request&) {
        mx::modal_reply r;
        r.mode = mx::modal_reply::answer;
        r.code = IDCANCEL;
        return r;
    });
    setchartsink(&lxlnull);
    // A first dialog with its grid makes the platform's tables before the
    // exit handler is registered, so they outlive it.
    {
        CDialog first;
        crcod::crcodgrid grid(1319, &first);
        if (first.Create(9319u)) grid.begin();
        first.DestroyWindow();
    }
    std::atexit([] { mx::platform_stop(); });
    return up;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (!up || size > 65536) return 0;
    auto parts = mxfuzz::texts(data, size, 1);
    CDialog dlg;
    if (!dlg.Create(9319u)) return 0;
    {
        crcod::crcodgrid g(1319, &dlg);
        if (g.begin() == 0) {
            crcod::feedlines(&g, parts[0].c(), -1, nullptr, nullptr);
            const CGXGridWnd* w = g.grid();
            const long long rows = w->GetRowCount(), cols = w->GetColCount();
            if (rows > crcod::crcodgrid::kMaxRows || cols > crcod::crcodgrid::kMaxCols ||
                rows * cols > crcod::crcodgrid::kMaxCells)
                std::abort();
            int result = 0;
            g.exec(result, "clear");
        }
    }
    dlg.DestroyWindow();
    // The printer's orientation is the application's: back to portrait.
    crcod::crcodgrid(0, nullptr).setprintersetting("portrait");
    return 0;
}
