#pragma once
// What the link and plot suites share: the grid sheet fixture with
// recording fakes behind the viewer service (report view, chart dialog)
// and the aggregates service (the constituents window), a report view and
// a chart dialog of the test, and a stand-in serving members sheets into
// the temporary folder.
#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcaggregate.h"
#include "core/svc/svcviewer.h"
#include "gridtest.h"
#include "linktest.h"
#include "mfc/frame/view.h"
#include "link/net/user.h"
#include "link/net/webtask.h"

class cwrcs;

namespace linkstest {

// The cells of a store by kind as gridtest writes them ("n:5", "r:2.5",
// "na", text; "" empty), rows and columns from (0, 0).
gridtest::table cellsof(cwrcs& store);

class fakeviewer : public svcviewer {
public:
    std::vector<std::string> calls;  // one line per call
    int visible = 1;                 // the chart dialog's answer
    CGXGridCore* grid = nullptr;     // the grid of the last chartfromsel
    gridtest::table plotted;         // the sheet of the last plotrcs

    int chartfromsel(CWnd* dlg, CGXGridCore* g, int awsdata, const char* sheet) override;
    int plotrcs(CWnd* dlg, cwrcs* store, int flag1, int flag2, int type) override;
    int chartvisible(CWnd* dlg) override;
    int showchart(CWnd* dlg) override;
    int hidechartcontrols(CWnd* dlg) override;
    int repcmd(CView* view, const char* verb, const char* line, int flag, const char* options) override;
};

class fakeaggregate : public svcaggregate {
public:
    int made = 0;
    std::vector<std::string> calls;
    gridtest::table shown;  // the sheet of the last loadrcs
    std::string shownname;

    CWnd* newdisplay(CWnd* parent) override;
    int loadrcs(CWnd* dlg, const char* text) override;
    int settitle(CWnd* dlg, const char* title) override;
    int showdisplay(CWnd* dlg) override;
    void destroydisplay(CWnd* dlg) override;
};

class LinkTest : public gridtest::GridTest {
protected:
    fakeviewer viewer;
    fakeaggregate aggregate;
    CWnd chartdlg;             // the chart dialog's window
    CView* repview = nullptr;  // what getrepview answers (null: no report window)
    bool chartmade = true;     // whether getchartexdlg answers chartdlg
    mxtest::TempDir tmp;       // the client's temporary folder
    char oldtmp[sizeof(glob.tmpdir)] = {};

    void SetUp() override;
    void TearDown() override;
    // The layout keys of the sheet at base (written with writesheet).
    void setspec(const char* rk, int oeflow, const char* derc, const char* oerc);
    static LinkTest* current;
};

// LinkTest with the stand-in logged in and the server link installed;
// members sheets are written into its results folder.
class PlotTest : public LinkTest {
protected:
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost nethost;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;

    void SetUp() override;
    void TearDown() override;
    // The sheet pair name in the server's results folder.
    void serve(const std::string& name, const gridtest::table& cells, gridtest::layout l);
    // The rcs downloads asked of the server, by name.
    std::vector<std::string> fetches() const;
};

}  // namespace linkstest
