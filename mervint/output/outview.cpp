// coutview: showing data, making sheets, the on-top lookups and the view's
// window handling.
#include "output/outview.h"

#include <cstdio>
#include <cstring>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "settings/cwini.h"
#include "core/vu/cvu.h"
#include "mfc/frame/doc.h"
#include "mfc/frame/statusbar.h"
#include "link/net/plainname.h"
#include "output/mdlg.h"
#include "output/outv.h"
#include "textutil/dlog.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "win32/ini.h"

// Shows query data by finding the sheet whose data path ends in the wanted name, or building one,
// then loading it and setting its status and tab. The sheet in front is the shared state: addsheet
// moves the on-top flag to the sheet it makes, and the lookups, availability checks and text verbs
// start from that flag on each call instead of a stored pointer. A new sheet gets its page, tab
// and data path before "update" loads it; a load that fails takes the sheet away again.
IMPLEMENT_DYNCREATE(coutview, CView)

namespace {

// The view's sheet kinds, by group (exact names). Only some are registered;
// the others are named by the lookups and never made.
constexpr const char* kgridkinds[] = {"Company Sheet",       "Index Sheet",      "Indicators Sheet",
                                      "Years Sheet",         "Aggregates Sheet", "Aggregate Indicator Sheet",
                                      "Aggregate Year Sheet"};
constexpr char kchartkind[] = "Chart";
constexpr char knewskind[] = "News Sheet";
constexpr char ktextkind[] = "Company Text Sheet";
constexpr char ktranscriptkind[] = "Transcript Sheet";
constexpr char kratingskind[] = "Ratings Sheet";

// The kinds (ignoring case) whose "update" gets the colour options.
constexpr const char* kcolourkinds[] = {
    "Company Sheet",    "Index Sheet",          "Indicators Sheet",          "Years Sheet",
    "Aggregates Sheet", "Aggregate Year Sheet", "Aggregate Indicator Sheet", "Company Text Sheet"};

// Null answers 0, so the lookups can pass getontop's result straight in.
int is(const coutv* s, const char* kind) { return s && std::strcmp(s->name(), kind) == 0; }

// A data name must be one plain file name: it becomes a file of the
// temporary folder.
int safedataname(const char* name) {
    // dataname cuts at 199 characters, so a longer name could never equal the one read back from a
    // sheet's path.
    return mx::link::plainname(name) && std::strlen(name) < static_cast<std::size_t>(coutview::kname);
}

void colourtext(char* out, int size, const char* key) {
    out[0] = 0;
    if (cwini* item = winifindkey(key)) item->totext(out, size, nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(coutview, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

coutview::coutview() = default;

coutview::~coutview() = default;

coutview* coutview::get() {
    CDocTemplate* t = theapp.outputtemplate();
    return t ? dynamic_cast<coutview*>(theapp.getview(t)) : nullptr;
}

// ---- window handling ----------------------------------------------------------------

int coutview::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    if (!dlg.Create(coutputdlg::IDD, this)) return -1;
    dlg.ShowWindow(SW_SHOW);
    return 0;
}

void coutview::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A size message may come while the dialog has no window; there is nothing to fit then.
    if (!dlg.GetSafeHwnd()) return;
    dlg.MoveWindow(0, 0, cx, cy, TRUE);
    if (CDocument* doc = GetDocument()) doc->SetTitle("Output View");
}

void coutview::OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) {
    CView::OnActivateView(activate, activate_view, deactive_view);
    if (activate) return;
    CWnd* main = AfxGetMainWnd();
    if (auto* bar = main ? dynamic_cast<CMFCStatusBar*>(main->GetDlgItem(AFX_IDW_STATUS_BAR)) : nullptr)
        bar->SetPaneText(0, "Ready");
}

void coutview::OnDraw(CDC*) {}

// ---- kinds and names ------------------------------------------------------------------

int coutview::isgridkind(const char* kind) noexcept {
    for (const char* k : kgridkinds)
        if (kind && std::strcmp(kind, k) == 0) return 1;
    return 0;
}

int coutview::ischartkind(const char* kind) noexcept { return kind && std::strcmp(kind, kchartkind) == 0; }

char* coutview::dataname(char* out, int size, const char* path) noexcept {
    if (!out || size <= 0) return out;
    char file[coutv::kpath];
    pathfile(file, path ? path : "");
    // Cuts at the first dot, not the last: "C:\tmp\sales.q1.f" gives "sales".
    if (char* dot = std::strchr(file, '.')) *dot = 0;
    // The smaller of size and kname rules, so even a larger buffer gets at most 199 characters.
    strncpyz(out, file, size < kname ? size : kname);
    return out;
}

// Kinds are matched ignoring case here, while isgridkind wants the exact name. A kind outside the
// list leaves out as an empty string, which "update" still receives.
void coutview::loadoptions(char* out, int size, const char* kind) {
    out[0] = 0;
    for (const char* k : kcolourkinds)
        if (strieq(kind, k)) {
            char c1[64], c2[64];
            colourtext(c1, sizeof c1, "FontColor1");
            colourtext(c2, sizeof c2, "FontColor2");
            std::snprintf(out, static_cast<std::size_t>(size), "arcoldata 100 altcolor 1 %s %s value 0 1 {}",
                          c1, c2);
            return;
        }
}

// The order matters: TB_BLANKALL blanks every sheet of this name, this one included, so the
// sheet's own status has to be stored after it. With commands pending the calls are 4 then 3,
// otherwise 4 then 2.
void coutview::applycurrent(coutv* sheet, int iscurrent) {
    if (!sheet) return;
    if (iscurrent == 1) {
        sheet->setstatus(TB_BLANKALL);
        sheet->setstatus(glob.pendingcmds ? TB_DIMCURNT : TB_CURNT);
    } else {
        sheet->setstatus(TB_BLANK);
    }
}

// ---- showing data and making sheets -------------------------------------------------------

int coutview::showdata(const char* name, const char* kind, const char*, int) {
    if (!name || !*name || !kind || !*kind) return 0;
    // The name becomes both the last part of a path under glob.tmpdir and the section looked up in
    // "dvtitle.list".
    if (!safedataname(name)) {
        dlog("coutview::showdata: the data name is not a plain file name; nothing shown");
        return -1;
    }
    coutv* sheet = nullptr;
    cvu::cudlr walk(cvu::koutputlist);
    for (std::intptr_t it = walk.down(cvu::cudlr::end); walk.isvalid(it) && !sheet; it = walk.right(it)) {
        coutv* s = coutv::of(cvu::tocv(it));
        char path[coutv::kpath] = {};
        // A sheet class without a data path answers -1 from getrcspath and is passed over.
        if (!s || s->getrcspath(path, sizeof path) != 0) continue;
        char dn[kname];
        dataname(dn, sizeof dn, path);
        if (strieq(dn, name)) sheet = s;
    }
    // Kept before sheet is filled in below, because the tab is treated differently at the end for
    // a new sheet and a found one.
    const bool made = sheet == nullptr;
    if (made) {
        cvu::cv* unit = nullptr;
        if (addsheet(&unit, kind) != 0 || !(sheet = coutv::of(unit))) return -1;
        char path[cglob::kfolder + kname + 2];
        std::snprintf(path, sizeof path, "%s\\%s", glob.tmpdir, name);
        // Besides telling "update" where the data is, this path is what the walk above compares
        // when the same name is shown again.
        sheet->resetfvpath(path);
    }
    char options[400];
    loadoptions(options, sizeof options, kind);
    // deleteontop works on the sheet in front, so the failing sheet's tab is selected first. This
    // also removes a sheet that existed before the call, not just one made here.
    if (const int rc = sheet->update(options); rc != 0) {
        dlg.tab.selectitem(sheet->tabno);
        dlg.deleteontop();
        return rc;
    }
    char file[cglob::kfolder + 32];
    std::snprintf(file, sizeof file, "%s//dvtitle.list", glob.tmpdir);
    // Static keeps 20000 bytes off the stack; each call overwrites it, which relies on the UI
    // thread being the sole caller.
    static char title[kdvtitle];
    GetPrivateProfileStringA(name, "title", "", title, sizeof title, file);
    // A missing entry reads as 9999, which is not 1, so the sheet ends up TB_BLANK.
    applycurrent(sheet, static_cast<int>(GetPrivateProfileIntA(name, "iscurrent", 9999, file)));
    dlg.refreshimages();
    // A new sheet is already in front and gets its tab named, by the data name when no title is
    // listed. A found sheet behind others is not brought forward; its tab is highlighted until
    // makeontop clears that.
    if (made)
        dlg.settabtitle(title[0] ? title : name);
    else if (sheet && !sheet->ontop && dlg.tab.GetSafeHwnd())
        dlg.tab.HighlightItem(sheet->tabno, TRUE);
    return 0;
}

int coutview::addsheet(cvu::cv** out, const char* kind, int) {
    if (!isgridkind(kind) && !ischartkind(kind)) return -1;
    crtc* entry = rtcfind(rtcout, kind);
    if (!entry || !dlg.tab.GetSafeHwnd()) return -1;
    const int tabs = dlg.tab.getcount();
    cmdlg* page = tabs > 0 ? dlg.currentpage() : nullptr;
    // With sheetsperpage at 1, a page already holding one sheet is full (1 >= 1) and a new page is
    // made.
    const bool newpage = !page || page->sheetcount >= sheetsperpage;
    if (newpage) {
        page = new cmdlg(&dlg.tab);
        if (!page->Create(cmdlg::IDD, &dlg.tab)) {
            delete page;
            return -1;
        }
        // Tabs count from 0, so with 3 tabs open the page added next has index 3.
        page->tabindex = tabs;
    }
    char text[2 * coutv::ktitle];
    std::snprintf(text, sizeof text, "%s|%s", kind, cvu::koutputlist);
    cvu::cv* unit = nullptr;
    coutv* sheet = nullptr;
    // A unit that is no output sheet goes back to the entry that made it; sheet stays null and the
    // failure path below runs.
    if (entry->create(&unit, page, text) == 0 && unit && !(sheet = coutv::of(unit))) entry->destroy(unit);
    if (!sheet) {
        // A page made for the sheet gets no tab and goes again.
        if (newpage) delete page;
        return -1;
    }
    // The lookups, TB_BLANKALL and the "delete" verb all go by the sheet's name, so a chart must
    // carry exactly "Chart".
    if (ischartkind(kind)) sheet->setname(kind);
    sheet->setparent(page);
    sheet->makeontop();
    if (newpage) {
        // The page's address, pointer-wide: the tab control reads it back.
        char key[ctabctrl::kkeysize];
        // A page at address 4096 and tab number 3 give "|4096||Sheet3".
        std::snprintf(key, sizeof key, "|%lld||%s%d",
                      static_cast<long long>(reinterpret_cast<std::intptr_t>(page)), "Sheet",
                      static_cast<int>(sheet->tabno));
        dlg.tab.additem(key);
    }
    const int cur = dlg.tab.GetCurSel();
    if (dlg.tab.isvalidindex(cur))
        dlg.tab.gettitle(sheet->title, cur);
    else
        strncpyz(sheet->title, "Title not set");
    char entryname[2 * coutv::ktitle];
    // The count is read before additem, hence the + 1: the first chart on an empty page is listed
    // as "Chart (1)".
    std::snprintf(entryname, sizeof entryname, "%s (%d)", sheet->name(), page->sheetcount + 1);
    page->additem(entryname, sheet);
    dlg.refreshimages();
    page->Invalidate();
    if (out) *out = sheet;
    return 0;
}

// ---- lookups ----------------------------------------------------------------------------

coutv* coutview::getontop() const { return coutv::findontop(); }

coutv* coutview::getgridsheet() const {
    coutv* s = getontop();
    return s && isgridkind(s->name()) ? s : nullptr;
}
coutv* coutview::getchartsheet() const {
    coutv* s = getontop();
    return is(s, kchartkind) ? s : nullptr;
}
coutv* coutview::getnewssheet() const {
    coutv* s = getontop();
    return is(s, knewskind) ? s : nullptr;
}
coutv* coutview::gettextsheet() const {
    coutv* s = getontop();
    return is(s, ktextkind) ? s : nullptr;
}
coutv* coutview::gettranscriptsheet() const {
    coutv* s = getontop();
    return is(s, ktranscriptkind) ? s : nullptr;
}
coutv* coutview::getratingssheet() const {
    coutv* s = getontop();
    return is(s, kratingskind) ? s : nullptr;
}

namespace {
// *out is written before canprint is asked, so a caller can get the sheet together with the answer
// 0.
int available(coutv* s, cvu::cv** out) {
    if (!s) return 0;
    if (out) *out = s;
    return s->canprint();
}
}  // namespace

int coutview::gridavailable(cvu::cv** out) const { return available(getgridsheet(), out); }
int coutview::chartavailable(cvu::cv** out) const { return available(getchartsheet(), out); }
int coutview::newsavailable(cvu::cv** out) const { return available(getnewssheet(), out); }

// Each lookup tests the same on-top sheet against a different kind, so at most one can match and
// their order does not change the answer.
coutv* coutview::gettextverbsheet() const {
    coutv* s = getgridsheet();
    if (!s) s = getnewssheet();
    if (!s) s = gettextsheet();
    if (!s) s = gettranscriptsheet();
    if (!s) s = getratingssheet();
    if (!s) s = getchartsheet();
    return s;
}

int coutview::sendtextverb(const char* verb) {
    coutv* s = gettextverbsheet();
    return s ? cvu::cmd(s, verb) : -1;
}

int coutview::refreshstatus() {
    dlg.refreshstatus();
    return 0;
}

int coutview::deletesheet() { return dlg.deleteontop(); }
