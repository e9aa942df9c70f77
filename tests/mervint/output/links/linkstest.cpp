// The link and plot suites' fixtures and fakes.
#include "linkstest.h"

#include <cstdio>
#include <filesystem>

#include "fields/ffvf.h"
#include "link/net/host.h"
#include "unzip/unzip.h"
#include "rcs/wrcs.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace linkstest {

// Copies the store into text cells by absolute position: with both heading counts at zero, r and c
// reach the heading rows and columns too. The caller's counts are put back before returning. A
// cell that cannot be read, or is of a kind not handled below, stays "".
gridtest::table cellsof(cwrcs& store) {
    int hr = 0, hc = 0;
    store.gethead(&hr, &hc);
    store.sethead(0, 0);
    // Sized only after the heading counts are zeroed, so nrows() and ncols() agree with the
    // positions the loops use.
    gridtest::table out(static_cast<std::size_t>(store.nrows()),
                        std::vector<std::string>(static_cast<std::size_t>(store.ncols())));
    for (int r = 0; r < store.nrows(); ++r)
        for (int c = 0; c < store.ncols(); ++c) {
            if (r == 0 && c == 0) continue;  // the layout text
            ckv::kv_t v;
            if (store.getcell(&v, r, c) != 0) continue;
            std::string& t = out[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            char buf[64];
            switch (v.kind) {
            case KV_KNA: t = "na"; break;
            case KV_KSN: t = "n:" + std::to_string(v.payload.sn); break;
            case KV_KSR:
                // %g drops trailing zeros and keeps six significant digits: 110.0 becomes "r:110"
                // and 10.50 becomes "r:10.5", the forms the tests compare with.
                std::snprintf(buf, sizeof buf, "r:%g", v.payload.sr);
                t = buf;
                break;
            case KV_KST:
                // Copied by the stored length, so no terminator is relied on.
                t.assign(static_cast<const char*>(v.payload.st.chars),
                         static_cast<std::size_t>(v.payload.st.length));
                break;
            default: break;
            }
        }
    store.sethead(hr, hc);
    return out;
}

// ---- fakes ---------------------------------------------------------------------

int fakeviewer::chartfromsel(CWnd*, CGXGridCore* g, int awsdata, const char* sheet) {
    grid = g;
    // A null sheet is spelled out, so a test can tell it from an empty name.
    calls.push_back("chartfromsel " + std::to_string(awsdata) + " " + (sheet ? sheet : "(null)"));
    return 0;
}
int fakeviewer::plotrcs(CWnd*, cwrcs* store, int flag1, int flag2, int type) {
    calls.push_back("plotrcs " + std::to_string(flag1) + " " + std::to_string(flag2) + " " +
                    std::to_string(type));
    // The cells are copied during the call, so tests can compare them after the store is gone. A
    // null store leaves an empty table.
    plotted = store ? cellsof(*store) : gridtest::table{};
    return 0;
}
// Answers without recording, so the question never shows up in the compared call lists.
int fakeviewer::chartvisible(CWnd*) { return visible; }
int fakeviewer::showchart(CWnd*) {
    calls.push_back("showchart");
    return 0;
}
int fakeviewer::hidechartcontrols(CWnd*) {
    calls.push_back("hidechartcontrols");
    return 0;
}
int fakeviewer::repcmd(CView*, const char* verb, const char* line, int flag, const char* options) {
    std::string text = verb ? verb : "";
    // Without a line, the flag and options are left out as well and only the verb is recorded.
    if (line) text += std::string(" ") + line + " " + std::to_string(flag) + " " + (options ? options : "");
    calls.push_back(text);
    return 0;
}

CWnd* fakeaggregate::newdisplay(CWnd* parent) {
    // Counts attempts, including one whose window fails; "newdisplay" is recorded only on success.
    ++made;
    auto* w = new CWnd;
    // Created without WS_VISIBLE, so it stays hidden until showdisplay. The caller holds the
    // window until it hands it to destroydisplay.
    if (!w->CreateEx(0, nullptr, "display", WS_POPUP, CRect(0, 0, 200, 100), parent, 0)) {
        delete w;
        return nullptr;
    }
    calls.push_back("newdisplay");
    return w;
}
int fakeaggregate::loadrcs(CWnd*, const char* text) {
    calls.push_back(std::string("loadrcs ") + (text ? text : ""));
    // The sheet name is what follows the first ", ": "x, tmp_0001" gives "tmp_0001". Without that
    // separator the name is empty.
    const char* name = text ? std::strstr(text, ", ") : nullptr;
    shownname = name ? name + 2 : "";
    shown = gridtest::readsheet(std::string(glob.tmpdir) + "/" + shownname);
    return 0;
}
int fakeaggregate::settitle(CWnd*, const char* title) {
    calls.push_back(std::string("settitle ") + (title ? title : ""));
    return 0;
}
int fakeaggregate::showdisplay(CWnd* dlg) {
    calls.push_back("showdisplay");
    if (dlg) dlg->ShowWindow(SW_SHOW);
    return 0;
}
void fakeaggregate::destroydisplay(CWnd* dlg) {
    if (!dlg) return;
    // The window has to go while its CWnd still exists, hence the destroy before the delete.
    dlg->DestroyWindow();
    delete dlg;
}

// ---- fixtures ----------------------------------------------------------------

LinkTest* LinkTest::current = nullptr;

void LinkTest::SetUp() {
    // Set before the hooks below, which capture nothing and find the fixture through it. They read
    // its fields at each call, so a test may change repview or chartmade midway.
    current = this;
    strncpyz(oldtmp, glob.tmpdir);
    strncpyz(glob.tmpdir, tmp.path().c_str());
    svc::install(&viewer);
    svc::install(&aggregate);
    coutdvgrid::repview = [] { return current ? current->repview : nullptr; };
    coutdvgrid::chartdlg = [] { return current && current->chartmade ? &current->chartdlg : nullptr; };
    gridtest::GridTest::SetUp();
    ASSERT_TRUE(chartdlg.CreateEx(0, nullptr, "chart dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100),
                                  nullptr, 0));
}

void LinkTest::TearDown() {
    // The base is torn down first, while the fakes and hooks its grid may call are still
    // installed.
    gridtest::GridTest::TearDown();
    // TearDown also runs after a failed SetUp, when this window may not exist.
    if (chartdlg.GetSafeHwnd()) chartdlg.DestroyWindow();
    svc::install(static_cast<svcviewer*>(nullptr));
    svc::install(static_cast<svcaggregate*>(nullptr));
    coutdvgrid::repview = nullptr;
    coutdvgrid::chartdlg = nullptr;
    strncpyz(glob.tmpdir, oldtmp);
    current = nullptr;
}

void LinkTest::setspec(const char* rk, int oeflow, const char* derc, const char* oerc) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    // Loaded before the keys are set, so that saving keeps the cells already written at base. A
    // failed assertion leaves only this function, not the calling test.
    ASSERT_EQ(w.load(), 0);
    w.setrk(rk);
    w.setoeflow(oeflow);
    w.setderc(derc);
    w.setoerc(oerc);
    ASSERT_EQ(w.save(0), 0);
}

void PlotTest::SetUp() {
    mx::link::global_init();
    win32::unzip_register();
    // The fixture has to be complete before the server starts, since the server copies it then.
    // The uid matches the one given to the client's user below.
    fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
    std::filesystem::create_directories(fix.file("results"));
    srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
    ASSERT_TRUE(srv->ok()) << srv->error();
    LinkTest::SetUp();
    // The same folder as glob.tmpdir, so downloads land where the grid side looks for sheets.
    nethost.temp = tmp.path();
    nethost.cabundle = mxtest::TempDir::read(srv->ca_path());
    nethost.primary = "127.0.0.1:" + std::to_string(srv->port("https"));
    nethost.fallback = nethost.primary;
    nethost.loginaddr = srv->url("https") + "/divuro/bin/sr.php";
    nethost.curaddr = nethost.loginaddr;
    nethost.messages = false;
    nethost.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
    dl = std::make_unique<cdownloader>(&nethost);
    user = std::make_unique<cuser>();
    // The task is built from the user and the downloader, and the downloader from nethost. Their
    // declaration order in the class destroys them in reverse.
    web = std::make_unique<cwebtask>(*user, *dl);
    // Both sides are marked as logged in directly, so no test has to go through a login.
    srv->brain().set_logged_in("ann");
    user->setloginid("ann");
    user->setuid("U1");
    user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
    glob.install(web.get());
}

void PlotTest::TearDown() {
    // The global link is withdrawn before the fixture's members, which own the task, are
    // destroyed.
    glob.install(static_cast<cwebtask*>(nullptr));
    LinkTest::TearDown();
}

void PlotTest::serve(const std::string& name, const gridtest::table& cells, gridtest::layout l) {
    // The server's copy of the fixture (made at its start) is what it serves.
    const std::string dir = run.path() + "/results";
    std::filesystem::create_directories(dir);
    gridtest::writesheet(dir + "/" + name, cells, l);
}

std::vector<std::string> PlotTest::fetches() const {
    std::vector<std::string> out;
    // Requests keep their order and repeats, and a name the server could not supply is listed too.
    for (const auto& r : srv->requests())
        if (r.field("type") == "rcs") out.push_back(r.field("filename"));
    return out;
}

}  // namespace linkstest
