/*
 * Hosts worksheet grids on a plain top window and writes pictures of windows to disk. SetUp
 * registers the resources and creates the top window, and make then creates sheets on it through
 * the registry. TearDown frees the sheets left in the shared list before it destroys the window
 * that is their parent.
 */
#include "wstest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace wstest {

void shot(HWND w, const char* name) {
    const char* dir = std::getenv("MX_SHOT_DIR");
    // An empty variable counts as unset.
    if (!dir || !*dir) return;
    const mxtest::image img = mxtest::grab(w);
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", img.width, img.height);
    for (COLORREF p : img.pixels) {
        // A COLORREF holds red in its lowest byte and has a spare fourth byte, so each pixel is
        // split into the three bytes that P6 wants.
        const unsigned char rgb[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

IMPLEMENT_DYNCREATE(tdoc, CDocument)
IMPLEMENT_DYNCREATE(tframe, CMDIChildWndEx)
IMPLEMENT_DYNCREATE(tview, CView)

void WorksheetTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    GXEnableWorksheetFunctions();  // as the application's start-up does
    ASSERT_TRUE(top.CreateEx(0, nullptr, "sheet host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(0, 0, 500, 300), nullptr, 0));
}

void WorksheetTest::TearDown() {
    freeall();
    top.DestroyWindow();
    mxtest::pump();
}

casgrid* WorksheetTest::make(const char* text) {
    cvu::cv* unit = nullptr;
    if (rtccreate(rtcaws, "WS Sheet", &unit, &top, text) != 0) return nullptr;
    auto* g = dynamic_cast<casgrid*>(unit);
    if (!g) return nullptr;
    g->MoveWindow(0, 0, 480, 260);
    // A new sheet starts empty, as the worksheet view makes it.
    g->clearall();
    return g;
}

void WorksheetTest::freeall() {
    cvu::cudlr list(cvu::kworksheetlist);
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it);) {
        cvu::cv* u = cvu::tocv(it);
        // Step on before the release, which may take the entry out of the list.
        it = list.right(it);
        u->release();
    }
}

}  // namespace wstest
