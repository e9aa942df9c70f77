#pragma once
// What the technical chart dialog's suites share: the report windows of
// the viewer suites with the chart dialog registered as the chart
// container, and the data masters the dialog reads written into a folder
// of the test and loaded: companies 10 ACME ALPHA, 20 ACME BETA and 35
// ACME GAMMA; the industry BANKS (code 0201, index 5002 BANK NIFTY) and
// AUTOS (no companies); the maker templates macd1 (technical), rsi2
// (indicator, code 98...) and grid1 (not a chart). The user and maker set
// folders are the test's folder.
#include <string>

#include "tempdir.h"
#include "techcharts/tchartdlg.h"
#include "viewertest.h"

namespace tchartdlgtest {

class TchartTest : public viewertest::ViewerTest {
public:
    static bool shown(ctchartdlg* d, int id);
    static CRect rectof(ctchartdlg* d, int id);

protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a report window on the line; the new window's dialog.
    ctchartdlg* openchart(const char* line);
    // The list's rows as "name/code" lines, and the selected ones.
    static std::string rows(ctchartdlg* d, bool selected = false);
    // The document's selection.
    std::string selection();
    // Writes the window's picture as a PPM when MX_SHOT_DIR is set.
    static void shot(HWND w, const char* name);

    mxtest::TempDir dir;
};

}  // namespace tchartdlgtest
