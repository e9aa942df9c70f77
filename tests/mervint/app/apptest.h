#pragma once
// What the application suites share: document, frame and view classes for
// the templates, recording neighbour services, a main frame with the
// client's ribbon, the client's folders in a private tree, and a session
// on the stand-in started on a copy of the demo data set.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "linktest.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "support/testkit.h"
#include "dlogfile.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace apptest {

// The debug log on into a file of its own while the object lives.
using logfile = mxtest::DlogFile;

class tdoc : public CDocument {
    DECLARE_DYNCREATE(tdoc)
};
class tframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(tframe)
};
class tview : public CView {
    DECLARE_DYNCREATE(tview)
public:
    int updates = 0;
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
};

// A neighbour answering the test classes (or none).
template <class S>
struct classes : S {
    bool has = true;
    classes() { svc::install(static_cast<S*>(this)); }
    ~classes() override { svc::install(static_cast<S*>(nullptr)); }
    int docclasses(svc::docclasses& o) override {
        if (!has) return -1;
        o = {RUNTIME_CLASS(tdoc), RUNTIME_CLASS(tframe), RUNTIME_CLASS(tview)};
        return 0;
    }
};

// The report viewer: records containers, keeps marks and kinds per view.
struct viewer : classes<svcviewer> {
    std::vector<std::string> containers;
    std::map<std::string, int> containerrc;  // answer per text (default 0)
    std::map<CView*, int> active, kinds, allowed;
    int single = 0;
    int singleupdates = 0;
    std::string layoutname;
    int chooseanswer = IDCANCEL;
    std::string choosename;
    int chooseuser = 0;
    int createok = 0;  // createchartexdlg answers: the first createfails calls fail
    int createfails = 0;
    int creates = 0;

    int opencontainer(CView*, const char* text) override {
        containers.emplace_back(text);
        auto it = containerrc.find(text);
        return it == containerrc.end() ? 0 : it->second;
    }
    int isactive(CView* v) override { return active[v]; }
    void setactive(CView* v, int on) override { active[v] = on; }
    int layoutkind(CView* v) override { return kinds[v]; }
    void allowinput(CView* v, int allow) override { allowed[v] = allow; }
    int singlelayout(CDocument*) override { return single; }
    void updatesinglelayout(CDocument*) override { ++singleupdates; }
    void setlayoutname(CDocument*, const char* name) override { layoutname = name; }
    int closewindows(CDocument* doc, CFrameWnd* keep, int ask) override;
    int chooselayout(CWnd*, char* name, int size, int* user) override {
        if (chooseanswer != IDOK) return chooseanswer;
        std::snprintf(name, static_cast<std::size_t>(size), "%s", choosename.c_str());
        *user = chooseuser;
        return IDOK;
    }
    CWnd* newchartexdlg() override { return new CWnd; }
    int createchartexdlg(CWnd* dlg, CWnd* parent) override;
};

// The client's main frame as far as these suites need it.
class mainframe : public CMDIFrameWndEx {
public:
    cmfcribbonbar ribbon;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()
};

// The application with its templates on the test classes, a main frame
// of about 1000 x 500 client pixels (the platform may keep it a little
// larger), and the client's folders under one tree.
class AppTest : public ::testing::Test {
protected:
    classes<svcmainwnd> querysvc;
    classes<svcoutput> outputsvc;
    classes<svcworksheet> sheetsvc;
    classes<svcplanner> plansvc;
    viewer view;
    mainframe* frame = nullptr;
    cwinappex& app = theapp;

    void SetUp() override;
    void TearDown() override;
    // Makes the templates (after a test changed the services).
    void templates();
    // The folder tree shared by the program (the global state's folder
    // words are fixed once); emptied before each test.
    static const mxtest::TempDir& root();
    static std::string folder(const char* name) { return root().file(name); }
    // Writes a layout file into the user's report folder.
    static void layout(const std::string& name, const std::string& text);
    // The report document's views, in its order.
    std::vector<CView*> views();
};

// A stand-in on a copy of the demo data set, with a logged-in session and
// the server link installed in the global state.
class Session {
public:
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost host;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;

    // edit may change the fixture copy before the server starts.
    explicit Session(const std::function<void(const mxtest::TempDir&)>& edit = {});
    ~Session();
    // The worker posts whose form has type=<type>.
    std::vector<standin::Recorded> posts(const std::string& type) const;
    void rules(const std::string& text);
    // The checked-in demo data set.
    static const char* demo() { return MX_DEMO_FIXTURE; }
};

}  // namespace apptest
