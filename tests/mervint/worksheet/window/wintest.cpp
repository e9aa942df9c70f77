// The worksheet window suites' fixture.
#include "wintest.h"

#include <cstdlib>
#include <filesystem>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/vu/cvu.h"
#include "mfc/base/restables.h"

// Declared outside the namespace so that they name the global tables, which SetUp registers before
// any window is loaded.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace wintest {

namespace {

// Made on first use and kept until the process ends, so the suites of one program share the
// folder.
const mxtest::TempDir& root() {
    static mxtest::TempDir dir;
    return dir;
}

int recordcmd(const char* cmd, int plan) {
    WindowTest::sent().emplace_back(cmd ? cmd : "", plan);
    return 0;
}

// The undo state is read during the call; reading it later from the grid could give another value.
int recordaws(CGXGridCore* grid, const char* name, const char* text) {
    WindowTest::awscalls().push_back(
        {grid, name ? name : "", text ? text : "", grid->GetParam()->IsEnableUndo()});
    return 0;
}

}  // namespace

// Static because recordcmd is a plain function with no fixture object at hand. The record outlives
// a test, so SetUp clears it.
std::vector<std::pair<std::string, int>>& WindowTest::sent() {
    static std::vector<std::pair<std::string, int>> v;
    return v;
}

std::vector<WindowTest::aws>& WindowTest::awscalls() {
    static std::vector<aws> v;
    return v;
}

// Runs once before the suite's first SetUp, and the 1 replaces a value already set, so the user's
// own configuration folder is not used.
void WindowTest::SetUpTestSuite() { setenv("XDG_CONFIG_HOME", root().file("config").c_str(), 1); }

void WindowTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    GXEnableWorksheetFunctions();
    namespace fs = std::filesystem;
    const std::string tmp = root().file("tmp");
    // Emptied for each test, so no file of an earlier test is found.
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::snprintf(glob.tmpdir, cglob::kfolder, "%s", tmp.c_str());
    glob.planmode = 0;
    glob.nocatswitch = 0;
    sent().clear();
    awscalls().clear();
    cawsdlg::sendcmd = &recordcmd;
    casview::runaws = &recordaws;
    app.settingsloaded = 1;
    // Templates of an earlier run go first. The new ones must exist before the worksheet document
    // is opened below.
    app.deletetemplates();
    app.maketemplates();
    frame = new cmainfrm;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    CRect c, w;
    frame->GetClientRect(&c);
    frame->GetWindowRect(&w);
    // MoveWindow takes the outer size, so the borders are added to the wanted client size: an
    // outer width of 816 around a client width of 800 gives 1200 + 16 = 1216.
    frame->MoveWindow(0, 0, 1200 + w.Width() - c.Width(), 700 + w.Height() - c.Height());
    frame->RecalcLayout();
    mxtest::pump();
    ASSERT_NE(app.worksheettemplate(), nullptr);
    app.worksheettemplate()->OpenDocumentFile(nullptr, TRUE);
    mxtest::pump();
    view = casview::get();
    ASSERT_NE(view, nullptr);
    if (auto* f = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) f->MDIMaximize();
    mxtest::pump();
}

void WindowTest::TearDown() {
    // TearDown also runs when an assertion ended SetUp early, so the frame may be null or have no
    // window.
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    mxtest::pump();
    // The sheets live until the application ends them.
    cvu::cudlr list(cvu::kworksheetlist);
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it);) {
        cvu::cv* u = cvu::tocv(it);
        // The next position is taken before the release, which may remove the current entry from
        // the list.
        it = list.right(it);
        u->release();
    }
    app.m_pMainWnd = nullptr;
    app.deletetemplates();
    app.settingsloaded = 0;
    casview::runaws = nullptr;
}

void WindowTest::asstarted() {
    glob.uiready = 1;
    glob.catquery = cwinappex::kcatquery;
    glob.catoutput = cwinappex::kcatoutput;
    glob.catreport = cwinappex::kcatreport;
    glob.catworksheet = cwinappex::kcatworksheet;
    glob.catplanner = cwinappex::kcatplanner;
}

std::string WindowTest::tabtitle(int n) {
    char buf[cawsdlg::ktabtext];
    return tab().gettitle(buf, n);
}

int WindowTest::tabimage(int n) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    // A missing tab gives -2, since -1 in iImage already means a tab without an image.
    return tab().GetItem(n, &item) ? item.iImage : -2;
}

void WindowTest::writetmp(const std::string& name, const std::string& text) {
    // A failed open ends only this helper; the calling test goes on.
    std::FILE* f = std::fopen((std::string(glob.tmpdir) + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

casgrid* WindowTest::newgrid() {
    cvu::cv* unit = nullptr;
    if (view->createsheet(&unit, casview::kkind) != 0) return nullptr;
    return dynamic_cast<casgrid*>(unit);
}

std::vector<casgrid*> WindowTest::grids() {
    std::vector<casgrid*> out;
    cvu::cudlr list(cvu::kworksheetlist);
    // The list runs newest first and each grid is put in front, so C, B, A comes out as A, B, C.
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it); it = list.right(it))
        if (auto* g = dynamic_cast<casgrid*>(cvu::tocv(it))) out.insert(out.begin(), g);
    return out;
}

}  // namespace wintest
