// The output suites' fixture and fake sheets.
#include "outtest.h"

#include <cstdlib>
#include <filesystem>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/base/restables.h"
#include "textutil/strings.h"
#include "win32/changes.h"

// SetUp hands both sets to mx::add_resource_set before LoadFrame asks for IDR_MAINFRM.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace outtest {

namespace {
// The fakes answer these kinds; the newest registration wins the lookup.
trtc<fakesheet> regcompany(&rtcout, "Company Sheet");
trtc<fakesheet> regindex(&rtcout, "Index Sheet");
trtc<fakesheet> regchart(&rtcout, "Chart");
// A kind whose sheets cannot be made.
struct failsheet : fakesheet {
    // Fails without making a window or setting a name. The base constructor has already listed the
    // object in all(), so TearDown deletes it if nothing else has.
    int create(CWnd*, const char*) { return -1; }
};
trtc<failsheet> regfailing(&rtcout, "Aggregates Sheet");

// The folder is made on the first call and then shared by the whole test process: the suite's
// "config" and each test's "tmp" lie in it.
const mxtest::TempDir& root() {
    static mxtest::TempDir dir;
    return dir;
}

// Returns 0 whatever the command, so a sender's caller sees success. A null command is recorded as
// "".
int recordcmd(const char* cmd, int plan) {
    OutputTest::sent().emplace_back(cmd ? cmd : "", plan);
    return 0;
}
}  // namespace

int fakesheet::nextupdate = 0;

// Holds plain pointers: the constructor adds each sheet and the destructor takes it out, so a
// listed sheet is one not yet destroyed.
std::vector<fakesheet*>& fakesheet::all() {
    static std::vector<fakesheet*> v;
    return v;
}

// nextupdate is read here once. Changing it later leaves the sheets already made with their old
// answer.
fakesheet::fakesheet() : updateanswer(nextupdate) { all().push_back(this); }

// The sheet must unlist itself, because TearDown deletes the last entry until the list is empty
// and would otherwise never end.
fakesheet::~fakesheet() {
    auto& v = all();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == this) {
            v.erase(it);
            break;
        }
    if (m_hWnd) DestroyWindow();
}

int fakesheet::create(CWnd* parent, const char* args) {
    // args is "name|type": "Chart|outdu" gives the name "Chart" and the type "outdu". Without a
    // bar, substr takes the whole text as the name and no type is set.
    const std::string a = args ? args : "";
    const std::size_t bar = a.find('|');
    cvu::cmd(this, "setname", a.substr(0, bar).c_str());
    if (bar != std::string::npos) cvu::cmd(this, "settype", a.substr(bar + 1).c_str());
    // A sheet takes its tab number from its page.
    if (auto* page = dynamic_cast<cmdlg*>(parent)) tabno = page->tabindex;
    strncpyz(caption, name());
    return CreateEx(0, nullptr, "sheet", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 1) ? 0 : -1;
}

// Without a window the result is set to null and the call returns -1.
int fakesheet::getcwnd(CWnd** out) noexcept {
    CWnd* w = m_hWnd ? this : nullptr;
    if (out) *out = w;
    return w ? 0 : -1;
}

// The three data verbs end here. "makeontop" and "delete" are recorded and still go on to
// coutv::exec; the record comes first because "delete" can release this object. "update" records
// itself in update(), so a direct call and the verb leave the same trace.
int fakesheet::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    const std::string v = verb ? verb : "";
    if (v == "getrcspath") return getrcspath(static_cast<char*>(result), coutv::kpath);
    if (v == "resetfvpath") return resetfvpath(args.nexts());
    if (v == "update") return update(args.nexts());
    if (v == "makeontop" || v == "delete") verbs.push_back(v);
    return coutv::exec(result, verb, args);
}

int fakesheet::getrcspath(char* buf, int size) noexcept {
    strncpyz(buf, path.c_str(), size);
    return 0;
}

int fakesheet::resetfvpath(const char* p) noexcept {
    path = p ? p : "";
    return 0;
}

int fakesheet::update(const char* options) noexcept {
    updates.emplace_back(options ? options : "");
    verbs.push_back("update");
    return updateanswer;
}

std::vector<std::pair<std::string, int>>& OutputTest::sent() {
    static std::vector<std::pair<std::string, int>> v;
    return v;
}

// Runs once, before the suite's first SetUp, so that settings go to the temporary folder and not
// to the user's own configuration.
void OutputTest::SetUpTestSuite() { setenv("XDG_CONFIG_HOME", root().file("config").c_str(), 1); }

void OutputTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    namespace fs = std::filesystem;
    const std::string tmp = root().file("tmp");
    // Empties the folder, so a "dvtitle.list" written by an earlier test is not read by this one.
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::snprintf(glob.tmpdir, cglob::kfolder, "%s", tmp.c_str());
    // glob, nextupdate and sent() outlive a fixture object, so each test has to put them back to
    // their start values.
    glob.planmode = 0;
    glob.pendingcmds = 0;
    fakesheet::nextupdate = 0;
    sent().clear();
    coutputdlg::sendcmd = &recordcmd;
    app.settingsloaded = 1;
    app.deletetemplates();
    app.maketemplates();
    frame = new cmainfrm;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    CRect c, w;
    frame->GetClientRect(&c);
    frame->GetWindowRect(&w);
    // MoveWindow takes the outer size, so the frame's border is added to the wanted client size.
    // With a window 10 wider and 40 higher than its client area, this asks for 1210 x 740.
    frame->MoveWindow(0, 0, 1200 + w.Width() - c.Width(), 700 + w.Height() - c.Height());
    frame->RecalcLayout();
    mxtest::pump();
    ASSERT_NE(app.outputtemplate(), nullptr);
    app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
    mxtest::pump();
    view = coutview::get();
    ASSERT_NE(view, nullptr);
    if (auto* f = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) f->MDIMaximize();
    mxtest::pump();
}

// The sheets go first, while the windows they are children of still exist. gtest calls TearDown
// even when an ASSERT in SetUp failed, hence the tests on frame and its window.
void OutputTest::TearDown() {
    while (!fakesheet::all().empty()) delete fakesheet::all().back();
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    mxtest::pump();
    app.m_pMainWnd = nullptr;
    app.deletetemplates();
    app.settingsloaded = 0;
}

std::string OutputTest::tabtitle(int n) {
    char buf[coutputdlg::ktabtext];
    return tab().gettitle(buf, n);
}

// Returns -2 when there is no such tab, which keeps that case apart from -1, a tab without an
// image.
int OutputTest::tabimage(int n) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    return tab().GetItem(n, &item) ? item.iImage : -2;
}

void OutputTest::writetitles(const std::string& text) {
    std::FILE* f = std::fopen((std::string(glob.tmpdir) + "/dvtitle.list").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    win32::changed();  // as unpacking the list from a reply counts it
}

// The path is set only after the view has made the sheet. Null means the view failed or the unit
// it made is no fake.
fakesheet* OutputTest::addsheet(const char* kind, const std::string& path) {
    cvu::cv* unit = nullptr;
    if (view->addsheet(&unit, kind) != 0) return nullptr;
    auto* s = dynamic_cast<fakesheet*>(unit);
    if (s) s->path = path;
    return s;
}

}  // namespace outtest
