/*
 * Builds the surroundings the application tests run in and takes them down again. AppTest works on
 * the global application object and the global state: SetUp points the state at fresh folders,
 * loads the main frame with its ribbon and makes the templates last, and TearDown destroys the
 * window before the templates. Session starts a local server on a copy of the demo data, wires
 * host, downloader, user and web task to it and installs the web task globally until it is
 * destroyed. The viewer's functions close or create real windows, so tests see true frames and
 * views.
 */
#include "apptest.h"

#include <filesystem>
#include <fstream>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "unzip/unzip.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace apptest {

// The templates receive these classes as RUNTIME_CLASS and create their objects from it, which
// needs the dynamic creation support defined here.
IMPLEMENT_DYNCREATE(tdoc, CDocument)
IMPLEMENT_DYNCREATE(tframe, CMDIChildWndEx)
IMPLEMENT_DYNCREATE(tview, CView)

BEGIN_MESSAGE_MAP(mainframe, CMDIFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int mainframe::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 makes the window creation fail, so a ribbon that cannot be loaded shows up as a
    // failed LoadFrame in SetUp.
    if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
    return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON) ? 0 : -1;
}

void AppTest::layout(const std::string& name, const std::string& text) {
    std::ofstream(std::string(glob.userrepsdir) + "/" + name) << text;
}

std::vector<CView*> AppTest::views() {
    std::vector<CView*> out;
    CDocument* doc = app.repdoc();
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    while (pos) out.push_back(doc->GetNextView(pos));
    return out;
}

int viewer::closewindows(CDocument* doc, CFrameWnd* keep, int ask) {
    // With ask at 0 the box is skipped. Any answer but Yes returns -1 before a single window is
    // closed.
    if (ask && AfxMessageBox("This will close all 'Report/Chart Windows'\nWould you want to continue?",
                             MB_YESNO) != IDYES)
        return -1;
    // The frames are collected first because destroying one removes its view from the document's
    // list, which pos is still walking.
    std::vector<CFrameWnd*> frames;
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    while (pos)
        if (CFrameWnd* f = doc->GetNextView(pos)->GetParentFrame())
            if (f != keep) frames.push_back(f);
    for (CFrameWnd* f : frames) f->DestroyWindow();
    return 0;
}

int viewer::createchartexdlg(CWnd* dlg, CWnd* parent) {
    // Counts attempts, including the ones made to fail.
    ++creates;
    if (createfails > 0) {
        --createfails;
        return FALSE;
    }
    return dlg->CreateEx(0, nullptr, "chart", WS_CHILD, CRect(0, 0, 10, 10), parent, 1);
}

const mxtest::TempDir& AppTest::root() {
    static mxtest::TempDir dir;
    return dir;
}

void AppTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    namespace fs = std::filesystem;
    const struct {
        char* field;
        const char* name;
    } folders[] = {{glob.profiledir, "profile"},   {glob.tmpdir, "tmp"},
                   {glob.mastersdir, "masters"},   {glob.userrepsdir, "userreps"},
                   {glob.zantrepsdir, "zantreps"}, {glob.dldir, "downloads"},
                   {glob.startupdir, "start"}};
    for (const auto& f : folders) {
        const std::string p = folder(f.name);
        fs::remove_all(p);
        fs::create_directories(p);
        std::snprintf(f.field, cglob::kfolder, "%s", p.c_str());
    }
    // Comes after the loop, since the folder words are taken from the paths just set.
    glob.regfolderwords();
    glob.uiready = 0;
    glob.catquery = 1;
    glob.catoutput = 2;
    glob.catreport = 3;
    glob.catworksheet = 4;
    glob.catplanner = 5;
    winisettext("Report_Viewer", "Maximize_Window", "0");
    winisettext("On_Merovanix_Start_Up", "ReportChartTemplate", "");
    app.settingsloaded = 1;
    freezereports = 0;
    frame = new mainframe;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // A client area of 1000 x 500 pixels.
    for (int i = 0; i < 2; ++i) {
        CRect c;
        frame->GetClientRect(&c);
        CRect w;
        frame->GetWindowRect(&w);
        // Adds what the frame takes around the client area: a window 816 wide with a client width
        // of 800 becomes 1016. The second pass measures again, because the new layout can change
        // that difference.
        frame->MoveWindow(0, 0, 1000 + w.Width() - c.Width(), 500 + w.Height() - c.Height());
        frame->RecalcLayout();
        mxtest::pump();
    }

    templates();
}

void AppTest::templates() {
    // Deleting first lets a test call this again after changing a service.
    app.deletetemplates();
    app.maketemplates();
}

void AppTest::TearDown() {
    // The frame was made with new and is not deleted here: a frame window deletes itself once its
    // window is destroyed.
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    mxtest::pump();
    app.m_pMainWnd = nullptr;
    app.deletetemplates();
    app.settingsloaded = 0;
    // Removes a web task a test may have left installed; the cast selects the overload of install.
    glob.install(static_cast<cwebtask*>(nullptr));
}

Session::Session(const std::function<void(const mxtest::TempDir&)>& edit) {
    namespace fs = std::filesystem;
    fs::copy(MX_DEMO_FIXTURE, fix.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (edit) edit(fix);
    mx::link::global_init();
    win32::unzip_register();
    srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
    EXPECT_TRUE(srv->ok()) << srv->error();
    host.temp = tmp.path();
    // The certificate and the ports are read from the running server, so this must follow its
    // start.
    host.cabundle = mxtest::TempDir::read(srv->ca_path());
    host.primary = "127.0.0.1:" + std::to_string(srv->port("https"));
    host.fallback = host.primary;
    host.loginaddr = srv->url("https") + "/divuro/bin/sr.php";
    host.curaddr = host.loginaddr;
    host.messages = false;
    host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
    host.folders = {{"masters", glob.mastersdir}};
    dl = std::make_unique<cdownloader>(&host);
    user = std::make_unique<cuser>();
    web = std::make_unique<cwebtask>(*user, *dl);
    // Server and client are both marked as logged in directly, without a login exchange.
    srv->brain().set_logged_in("demo");
    user->setloginid("demo");
    user->setuid("D1");
    user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
    glob.install(web.get());
}

// Runs before the members are destroyed, so the global state never points at a dead web task.
Session::~Session() { glob.install(static_cast<cwebtask*>(nullptr)); }

std::vector<standin::Recorded> Session::posts(const std::string& type) const {
    std::vector<standin::Recorded> out;
    for (const auto& r : srv->requests())
        for (const auto& p : r.parts)
            if (p.name == "type" && p.data == type) out.push_back(r);
    return out;
}

void Session::rules(const std::string& text) {
    std::string err;
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(srv->add_rules_text(text, &err)) << err;
}

}  // namespace apptest
