// The command suites' fixture and chart sheet.
#include "cmdtest.h"

#include <filesystem>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "frame/cfiledialog.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/print.h"
#include "output/mdlg.h"
#include "textutil/strings.h"

// Builds the setting the command suites run in: a real frame with one maximised output view,
// scratch folders and a recorder in place of the command sender. SetUp makes all of this before
// each test, and TearDown empties the view's tabs before it destroys the frame. Sheets are added
// through the view itself, and chartsheet stands in as its "Chart" class, logging chart editor
// requests. Tests then read command states through update and the sent commands through sent.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace cmdtest {

namespace {

// Takes the place of the sheets' sendcmd: the text and plan mode are kept in order and 0 is
// returned. A null command is kept as "".
int recordcmd(const char* cmd, int plan) {
    CmdTest::sent().emplace_back(cmd ? cmd : "", plan);
    return 0;
}

// Registered on first use, after every static registration: the newest
// entry of a name is the one the view makes.
void registerchart() { static trtc<chartsheet> reg(&rtcout, "Chart"); }

}  // namespace

chartsheet::chartsheet() : coutv(cvu::koutputlist) {}

chartsheet::~chartsheet() {
    // Destroyed while the object is still a chartsheet; once the base destructors run, its
    // overrides are no longer reached.
    if (m_hWnd) DestroyWindow();
}

// args is "name|type": "A|B" sets name A and type B. Without a bar, find gives npos, substr takes
// the whole text as the name and no type is set.
int chartsheet::create(CWnd* parent, const char* args) {
    const std::string a = args ? args : "";
    const std::size_t bar = a.find('|');
    cvu::cmd(this, "setname", a.substr(0, bar).c_str());
    if (bar != std::string::npos) cvu::cmd(this, "settype", a.substr(bar + 1).c_str());
    if (auto* page = dynamic_cast<cmdlg*>(parent)) tabno = page->tabindex;
    strncpyz(caption, "Chart");
    return Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 1, 1), parent, 1431) ? 0 : -1;
}

int chartsheet::getcwnd(CWnd** out) noexcept {
    CWnd* w = m_hWnd ? this : nullptr;
    if (out) *out = w;
    return w ? 0 : -1;
}

int chartsheet::canprint() noexcept { return chart().seriesCount() > 0 ? 1 : 0; }

// Verbs not handled here go on to coutv with args unread; only charteditor takes an argument
// itself.
int chartsheet::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    const std::string v = verb ? verb : "";
    if (v == "canzoom") return canzoom();
    if (v == "3dview") return view3d();
    if (v == "charteditor") return charteditor(args.nexti());
    return coutv::exec(result, verb, args);
}

// 0 allows zooming and -1 refuses it: an empty chart refuses, and one pie among several series is
// enough to refuse.
int chartsheet::canzoom() noexcept {
    if (chart().seriesCount() == 0) return -1;
    for (int i = 0; i < chart().seriesCount(); ++i)
        if (chart().series(i).kind() == tchart::kPie) return -1;
    return 0;
}

int chartsheet::view3d() noexcept {
    chart().aspect().setView3D(!chart().aspect().view3D());
    return 0;
}

int chartsheet::charteditor(int tab) noexcept {
    verbs.push_back("charteditor " + std::to_string(tab));
    return 0;
}

void chartsheet::addseries(int kind) {
    const int s = chart().addSeries(kind);
    // The values add up to 12, so the first point is 3 / 12, or 25 per cent.
    for (double y : {3.0, 5.0, 4.0}) chart().series(s).add(y, "p");
}

// Static, since recordcmd is a plain function with no fixture to reach; SetUp clears it so that no
// test sees another's commands.
std::vector<std::pair<std::string, int>>& CmdTest::sent() {
    static std::vector<std::pair<std::string, int>> v;
    return v;
}

void CmdTest::SetUp() {
    registerchart();
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    mx::set_system_printers_visible(false);
    mx::set_default_printer("");
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(dir.file("user"));
    fs::create_directories(dir.file("work"));
    std::snprintf(glob.tmpdir, cglob::kfolder, "%s", dir.file("tmp").c_str());
    std::snprintf(glob.userdir, cglob::kfolder, "%s", dir.file("user").c_str());
    std::snprintf(glob.workdir, cglob::kfolder, "%s", dir.file("work").c_str());
    glob.planmode = 0;
    glob.pendingcmds = 0;
    glob.uiready = 1;
    glob.ribbonsuppress = 0;
    sent().clear();
    // Hooked before the frame and view exist, so whatever they send through these two pointers is
    // recorded.
    coutputdlg::sendcmd = &recordcmd;
    coutdvgrid::sendcmd = &recordcmd;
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
    // Sizes the client area to 1200 by 700 by adding the borders: a 1016 by 739 window with a 1000
    // by 700 client area becomes 1216 by 739.
    frame->MoveWindow(0, 0, 1200 + w.Width() - c.Width(), 700 + w.Height() - c.Height());
    frame->RecalcLayout();
    mxtest::pump();
    ASSERT_NE(app.outputtemplate(), nullptr);
    app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
    mxtest::pump();
    view = coutview::get();
    ASSERT_NE(view, nullptr);
    if (auto* f = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) f->MDIMaximize();
    // From 1, the first sort toggle of each kind sorts ascending.
    view->rowsort = view->colsort = 1;
    mxtest::pump();
}

// Also runs when an assertion ended SetUp early, hence the checks of view and frame.
void CmdTest::TearDown() {
    // The sheets belong to their classes: each tab's sheet is deleted
    // before the frame takes the pages.
    while (view && view->dlg.tab.GetSafeHwnd() && view->dlg.tab.getcount() > 0) {
        view->dlg.tab.selectitem(0);
        // A refused deletion leaves the count as it was, so the loop must stop here.
        if (view->dlg.deleteontop() != 0) break;
    }
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    mxtest::pump();
    app.m_pMainWnd = nullptr;
    app.deletetemplates();
    app.settingsloaded = 0;
    glob.uiready = 0;
    glob.planmode = 0;
    mx::set_system_printers_visible(true);
}

// The files are written first, because update loads them from the path set just before it. A
// failed load fails the test but still returns the sheet.
coutdvgrid* CmdTest::addgrid(const std::string& name, const gridtest::table& cells, const char* kind,
                             const std::string& sub) {
    const std::string folder = sub.empty() ? dir.file("tmp") : dir.file("tmp/" + sub);
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + name;
    gridtest::writesheet(base, cells);
    coutdvgrid* g = addempty(kind);
    if (!g) return nullptr;
    cvu::cmd(g, "resetfvpath", base.c_str());
    EXPECT_EQ(cvu::cmd(g, "update", ""), 0);
    return g;
}

coutdvgrid* CmdTest::addempty(const char* kind) {
    cvu::cv* unit = nullptr;
    if (view->addsheet(&unit, kind) != 0) return nullptr;
    return dynamic_cast<coutdvgrid*>(coutv::of(unit));
}

// An empty kinds gives a chart without series, for which canprint is 0 and canzoom is -1.
chartsheet* CmdTest::addchart(std::vector<int> kinds) {
    cvu::cv* unit = nullptr;
    if (view->addsheet(&unit, "Chart") != 0) return nullptr;
    auto* c = dynamic_cast<chartsheet*>(coutv::of(unit));
    if (!c) return nullptr;
    for (int k : kinds) c->addseries(k);
    return c;
}

CCmdUI CmdTest::update(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    // TRUE disables an item that no handler takes, so such a command reads as disabled.
    ui.DoUpdate(frame, TRUE);
    return ui;
}

mxtest::expect savedialog(const char* title, bool second) {
    return {mx::modal_kind::file_dialog, title, "", mxtest::run([second](HWND std_dlg) {
                // The click is sent and so finishes before the posted IDOK is handled; without
                // second the loop is skipped.
                for (HWND w = ::GetWindow(std_dlg, GW_CHILD); second && w; w = ::GetWindow(w, GW_HWNDNEXT))
                    if (HWND b = ::GetDlgItem(w, cspfiledlg::ksecond)) ::SendMessageA(b, BM_CLICK, 0, 0);
                ::PostMessageA(std_dlg, WM_COMMAND, IDOK, 0);
            }),
            cspfiledlg::IDD};
}

mx::modal_reply printto(const std::string& pdf, mx::modal_reply::print_range_t range, int from, int to) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.print_range = range;
    r.from_page = from;
    r.to_page = to;
    r.print_to_file = true;
    r.paths.push_back(pdf);
    return r;
}

}  // namespace cmdtest
