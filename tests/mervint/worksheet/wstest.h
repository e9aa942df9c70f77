#pragma once
// What the worksheet suites share: worksheet grids made through the sheet
// kind registry on a plain top window, a test "asheet" template with a
// bare view, and a recording chart viewer behind the viewer service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/rtc.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "mfc/base/restables.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"

namespace wstest {

class tdoc : public CDocument {
    DECLARE_DYNCREATE(tdoc)
};
class tframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(tframe)
};
class tview : public CView {
    DECLARE_DYNCREATE(tview)
};

// The chart viewer: a dialog window that the test shows or hides, and the
// chartfromsel calls it receives.
struct viewer : svcviewer {
    struct call {
        CWnd* dlg;
        CGXGridCore* grid;
        int awsdata;
        const char* sheet;
    };
    std::vector<call> calls;
    CWnd* newchartexdlg() override { return new CWnd; }
    int createchartexdlg(CWnd* dlg, CWnd*) override {
        return dlg->CreateEx(0, nullptr, "chart", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 80), nullptr, 0);
    }
    int chartfromsel(CWnd* dlg, CGXGridCore* grid, int awsdata, const char* sheet) override {
        calls.push_back({dlg, grid, awsdata, sheet});
        return 0;
    }
};

// With MX_SHOT_DIR set, the window's grab is written there as name.ppm
// (binary PPM) for a look by eye; otherwise nothing.
void shot(HWND w, const char* name);

// The style the grid draws cell (r, c) with, all its layers composed.
inline CGXStyle composed(casgrid* g, ROWCOL r, ROWCOL c) {
    CGXStyle s;
    g->ComposeStyleRowCol(r, c, &s);
    return s;
}

class WorksheetTest : public ::testing::Test {
protected:
    CWnd top;
    void SetUp() override;
    void TearDown() override;
    // A new sheet through the registry on the top window ("WS Sheet|awsdu"),
    // cleared to 100 x 100 cells.
    casgrid* make(const char* text = "WS Sheet|awsdu");
    // Frees every sheet still in the list.
    static void freeall();
};

}  // namespace wstest
