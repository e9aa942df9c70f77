// Fuzz entry of the level page: the input holds the illustration rows and
// the link text (split at the first zero byte); a fresh page under a host
// window loads the links and lays its grid out as the explorer and the
// page's timer do. No cell or merge may lie outside the grid.
#include <cstdint>
#include <memory>

#include "fuzzinput.h"
#include "fuzzwindow.h"
#include "udexpr/cbflydlg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = udxfuzz::start("illustration_fuzz");
    if (!up || size > 200000) return 0;
    // No window outlives the input: the platform's tables end before the
    // exit handlers run.
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
    auto parts = mxfuzz::texts(data, size, 2);
    auto page = std::make_unique<cbflydlg>(nullptr, &host);
    if (!page->Create(cbflydlg::IDD, &host)) return 0;
    page->settexts(parts[0].c(), "", parts[1].c());
    page->setstate(0, "");
    page->loadlinks();
    page->layout();
    CGXRangeList covers;
    page->grid.GetCoveredCellsList(covers);
    for (POSITION pos = covers.GetHeadPosition(); pos;) {
        const CGXRange* g = covers.GetNext(pos);
        if (g->right > page->grid.GetColCount() || g->bottom > page->grid.GetRowCount()) __builtin_trap();
    }
    page->DestroyWindow();
    host.DestroyWindow();
    return 0;
}
