// The main frame suites' fixture and fake query dialogs.
#include "mainwndtest.h"

#include <cstdlib>
#include <filesystem>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "settings/cwini.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/navbar.h"
#include "mainwnd/querykinds.h"
#include "mfc/base/restables.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace mwtest {

namespace {
#ifndef MWTEST_REAL_DIALOGS
// The fakes answer these item names (a program built with the real query
// dialogs, MWTEST_REAL_DIALOGS, registers none).
trtc<fakeqd> regaddress(&rtcqd, "Address");
trtc<fakeqd> regassoc(&rtcqd, "Select Company by Associates");
trtc<fakeqd> regname(&rtcqd, "Select Company by Name");
trtc<fakeqd> regannual(&rtcqd, "Annual Financial Statements");
trtc<fakeqd> regmna(&rtcqd, "Mergers & Acquisitions");
#endif

// One temporary directory, made on first use, serves all tests of the program; SetUp empties the
// folders it uses below it.
const mxtest::TempDir& root() {
    static mxtest::TempDir dir;
    return dir;
}
}  // namespace

// The list of living fakes: the constructor adds to it and the destructor removes from it, so
// tests can reach dialogs that the program created.
std::vector<fakeqd*>& fakeqd::all() {
    static std::vector<fakeqd*> v;
    return v;
}

fakeqd::fakeqd() : cvu::cv(cvu::kquerylist) { all().push_back(this); }

// Taking itself off the list is what ends TearDown's loop, which deletes the last entry until the
// list is empty.
fakeqd::~fakeqd() {
    auto& v = all();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == this) {
            v.erase(it);
            break;
        }
}

int fakeqd::create(CWnd* parent, const char* a) {
    args = a ? a : "";
    // The item name is the part before the first bar: "Address|5" gives "Address". Without a bar,
    // find() returns npos and the whole string is the name.
    item = args.substr(0, args.find('|'));
    // With nexttemplate set, the fake becomes a dialog made from that template; otherwise it is a
    // plain 10 by 10 child window.
    if (nexttemplate) return dialog.Create(nexttemplate, parent) ? 0 : -1;
    return wnd.CreateEx(0, nullptr, "fake", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 1) ? 0 : -1;
}

int fakeqd::getcwnd(CWnd** out) noexcept {
    // The dialog wins if it was created. When nowindow is set or neither window exists, the caller
    // gets null and -1.
    CWnd* made = dialog.GetSafeHwnd() ? static_cast<CWnd*>(&dialog) : &wnd;
    CWnd* w = nowindow || !made->GetSafeHwnd() ? nullptr : made;
    if (out) *out = w;
    return w ? 0 : -1;
}

int fakeqd::activate(int on) noexcept {
    active = on;
    return 0;
}

int fakeqd::exec(void* result, const char* verb, cvu::argcur& a) noexcept {
    const std::string v = verb ? verb : "";
    if (v == "setsize") {
        // Width comes before height, and each nexti() moves the cursor on, so the two reads must
        // stay separate and in this order.
        lastw = a.nexti();
        lasth = a.nexti();
    }
    if (v == "setsize" || v == "paste" || v == "setontopwnd" || v == "setontopvu") {
        verbs.push_back(v);
        // The verb is recorded before the callback runs, so onpaste already finds "paste" in
        // verbs.
        if (v == "paste" && onpaste) onpaste();
        return 0;
    }
    return cvu::cv::exec(result, verb, a);
}

std::string MainWndTest::folder(const char* name) { return root().file(name); }

// This runs once before the suite's first test, so configuration looked up through XDG_CONFIG_HOME
// stays inside the temporary directory.
void MainWndTest::SetUpTestSuite() { setenv("XDG_CONFIG_HOME", root().file("config").c_str(), 1); }

void MainWndTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    namespace fs = std::filesystem;
    const struct {
        char* field;
        const char* name;
    } folders[] = {{glob.profiledir, "profile"}, {glob.tmpdir, "tmp"}, {glob.userrepsdir, "userreps"}};
    for (const auto& f : folders) {
        const std::string p = folder(f.name);
        // Each folder is removed and made again, so no test sees files from the one before. The
        // settings file lies in the profile folder and goes with it.
        fs::remove_all(p);
        fs::create_directories(p);
        std::snprintf(f.field, cglob::kfolder, "%s", p.c_str());
    }
    std::snprintf(glob.settingsini, cglob::kfolder, "%s", (folder("profile") + "/user_settings.ini").c_str());
    glob.uiready = 1;
    // The tests use these category numbers as literals, such as categorychanged(1), so a change
    // here has to be made there too.
    glob.catquery = 1;
    glob.catoutput = 2;
    glob.catreport = 3;
    glob.catworksheet = 4;
    glob.catplanner = 5;
    glob.planmode = 0;
    glob.annualise = 0;
    freezereports = 0;
    navset::section = "On_Merovanix_Start_Up";
    winisettext("On_Merovanix_Start_Up", "ShowQueryNavigator", "1");
    winisettext("On_Merovanix_Start_Up", "MinNavigatorWidth(%)", "15");
    qkinds::reset();
    triggerpos = 0;
    recordtriggers = 1;
    app.settingsloaded = 1;
    app.deletetemplates();
    app.maketemplates();
    frame = new cmainfrm;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    for (int i = 0; i < 2; ++i) {
        CRect c, w;
        frame->GetClientRect(&c);
        frame->GetWindowRect(&w);
        // The difference between window and client size is the border, which is added to get a
        // client area of 1200 by 700. A window 816 wide with a client width of 800 has 16 of
        // border and becomes 1216 wide. The second pass measures again, in case the border changed
        // with the size.
        frame->MoveWindow(0, 0, 1200 + w.Width() - c.Width(), 700 + w.Height() - c.Height());
        frame->RecalcLayout();
        mxtest::pump();
    }
}

// The fakes go first, while the windows they were created in still exist. The frame follows unless
// a test has already destroyed it, and the templates go last, after the pump has handled the
// messages left by the destroy.
void MainWndTest::TearDown() {
    while (!fakeqd::all().empty()) delete fakeqd::all().back();
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    mxtest::pump();
    app.m_pMainWnd = nullptr;
    app.deletetemplates();
    app.settingsloaded = 0;
    navset::section = "On_Merovanix_Start_Up";
}

cchildfrm* MainWndTest::openquery() {
    CDocTemplate* t = app.querytemplate();
    if (!t) return nullptr;
    // A query window that already exists is kept, even a hidden one. The result is null without a
    // template or when the frame found is no cchildfrm.
    if (!app.findframe(t)) t->OpenDocumentFile(nullptr, TRUE);
    mxtest::pump();
    return dynamic_cast<cchildfrm*>(app.findframe(t));
}

cqdview* MainWndTest::view() { return cqdview::get(); }

}  // namespace mwtest
