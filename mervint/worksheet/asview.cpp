// casview: making sheets, the on-top lookups and the view's window
// handling.
#include "worksheet/asview.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/rtc.h"
#include "core/vu/cvu.h"
#include "mfc/frame/doc.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsmdlg.h"
#include "worksheet/awsrecover.h"

IMPLEMENT_DYNCREATE(casview, CView)

BEGIN_MESSAGE_MAP(casview, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The timer that offers kept worksheets once the start-up is over: it
// looks every kofferms until the interface is ready and no dialog holds
// the main window, offers them once and stops.
constexpr UINT kofferstimer = 0x5753;
constexpr UINT kofferms = 250;

// The start-up has finished and nothing modal runs over the main window.
bool mayoffer() {
    CWnd* main = AfxGetMainWnd();
    return glob.uiready == 1 && main && main->m_hWnd && main->IsWindowEnabled();
}

// The kept worksheets are offered once a start, by whichever view's timer
// comes first: Cancel keeps them for the next start, not for the next
// worksheet opened. A start-up still running (again) may offer anew.
bool g_offered = false;
}  // namespace

casview::casview() = default;

casview::~casview() = default;

casview* casview::get() {
    CDocTemplate* t = theapp.worksheettemplate();
    return t ? dynamic_cast<casview*>(theapp.getview(t)) : nullptr;
}

// ---- window handling ----------------------------------------------------------------

int casview::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    if (!dlg.Create(cawsdlg::IDD, this)) return -1;
    dlg.ShowWindow(SW_SHOW);
    newsheet();
    wsrecover::setstamp(std::time(nullptr));
    loadstylenames();
    SetTimer(kkeeptimer, kkeepms, nullptr);
    // Kept worksheets are offered once the start-up has finished, after
    // this window is up: the view is made during the start-up.
    if (glob.uiready != 1) g_offered = false;
    SetTimer(kofferstimer, kofferms, nullptr);
    return 0;
}

void casview::OnTimer(UINT_PTR id) {
    if (id == kkeeptimer) {
        wsrecover::keepchanged();
    } else if (id == kofferstimer) {
        if (!mayoffer()) {
            if (glob.uiready != 1) g_offered = false;
            return;
        }
        KillTimer(kofferstimer);
        if (g_offered) return;
        g_offered = true;
        offerrecovered();
    } else {
        CView::OnTimer(id);
    }
}

void casview::OnDestroy() {
    KillTimer(kkeeptimer);
    KillTimer(kofferstimer);
    // The view goes with the main window, at the application's end: the
    // sheets changed since their last recovery file keep their work for
    // the next start before their windows go.
    wsrecover::keepchanged();
    CView::OnDestroy();
}

void casview::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (dlg.GetSafeHwnd()) {
        dlg.MoveWindow(0, 0, cx, cy, TRUE);
        dlg.Invalidate();
    }
    if (CDocument* doc = GetDocument()) doc->SetTitle(ktitle);
}

void casview::OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) {
    CView::OnActivateView(activate, activate_view, deactive_view);
    if (CDocument* doc = GetDocument()) doc->SetTitle(ktitle);
}

void casview::OnSetFocus(CWnd* old) {
    cmfcribbonbar* bar = theapp.getribbon();
    if (bar && !bar->IsMinimized() && !glob.nocatswitch)
        bar->SetActiveCategory(bar->GetCategory(cwinappex::kcatworksheet));
    glob.nocatswitch = 0;
    CView::OnSetFocus(old);
}

void casview::OnDraw(CDC*) {}

// ---- lookups ------------------------------------------------------------------------

cawsv* casview::findontop() const { return cawsv::findontop(); }

cawsv* casview::getontop() const {
    cawsv* s = findontop();
    return s && std::strcmp(s->name(), kkind) == 0 ? s : nullptr;
}

int casview::getactivegrid(cvu::cv** out) const {
    cawsv* s = getontop();
    if (!s) return 0;
    if (out) *out = s;
    return 1;
}

int casview::getcurpage(cawsmdlg** out) const {
    if (!dlg.tab.GetSafeHwnd() || dlg.tab.getcount() <= 0) return -1;
    const int cur = dlg.tab.GetCurSel();
    if (cur < 0) return -1;
    cawsmdlg* page = dlg.pageof(cur);
    if (out) *out = page;
    if (!page) return -1;
    if (sheetsperpage >= 5) return 0;
    return page->sheetcount >= sheetsperpage ? -1 : 0;
}

void casview::find() {
    if (auto* grid = dynamic_cast<casgrid*>(getontop())) grid->showfind();
}

// ---- making sheets ----------------------------------------------------------------------

int casview::createsheet(cvu::cv** out, const char* kind) {
    if (!kind || std::strcmp(kind, kkind) != 0 || !dlg.tab.GetSafeHwnd()) return -1;
    crtc* entry = rtcfind(rtcaws, kind);
    if (!entry) return -1;
    cawsmdlg* page = nullptr;
    const bool newpage = getcurpage(&page) != 0;
    if (newpage) {
        page = new cawsmdlg(&dlg.tab);
        if (!page->Create(cawsmdlg::IDD, &dlg.tab)) {
            delete page;
            return -1;
        }
        page->tabindex = dlg.tab.getcount();
    }
    char text[2 * kname];
    std::snprintf(text, sizeof text, "%s|%s", entry->name(), "awsdu");
    cvu::cv* unit = nullptr;
    cawsv* sheet = nullptr;
    if (entry->create(&unit, page, text) == 0 && unit && !(sheet = dynamic_cast<cawsv*>(unit)))
        entry->destroy(unit);
    if (!sheet) {
        // A page made for the sheet gets no tab and goes again.
        if (newpage) delete page;
        return -1;
    }
    cvu::cmd(sheet, "setparent", static_cast<CWnd*>(page));
    sheet->settabstate(TB_CURNT);
    sheet->makeontop();
    if (newpage) {
        // The page's address, pointer-wide: the tab control reads it back.
        char key[ctabctrl::kkeysize];
        std::snprintf(key, sizeof key, "|%lld||%s%d",
                      static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<csheetpage*>(page))),
                      "WS-Sheet", sheet->tabindex);
        dlg.tab.additem(key);
    }
    const int cur = dlg.tab.GetCurSel();
    if (dlg.tab.isvalidindex(cur))
        dlg.tab.gettitle(sheet->tabname, cur);
    else
        strncpyz(sheet->tabname, "Title not set");
    char label[2 * kname];
    std::snprintf(label, sizeof label, "%s (%d)", sheet->name(), page->sheetcount + 1);
    page->addmember(label, sheet);
    dlg.refreshicons();
    page->Invalidate();
    if (out) *out = sheet;
    return 0;
}

int casview::newsheet() {
    cvu::cv* unit = nullptr;
    if (createsheet(&unit, kkind) != 0) return -1;
    auto* sheet = dynamic_cast<cawsv*>(unit);
    dlg.ShowWindow(SW_SHOW);
    if (sheet) dlg.tab.selectitem(sheet->tabindex);
    if (auto* grid = dynamic_cast<casgrid*>(unit)) {
        const BOOL was = grid->GetParam()->IsEnableUndo();
        grid->GetParam()->EnableUndo(FALSE);
        grid->SetRowCount(100, GX_UPDATENOW);
        grid->SetColCount(100, GX_UPDATENOW);
        grid->GetParam()->EnableUndo(was);
        grid->modified = 0;
    }
    return 0;
}
