// crepview: the container and its maker registry, caption and active
// mark, focus, updates, the next window and the window messages.
#include "viewer/repview.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "settings/cwini.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/repdoc.h"

// Hosts one report or chart container inside a view and passes commands, size changes and document
// updates on to it. A maker must be registered for a kind before createcontainer can build it from
// a layout line. Taking the focus moves the active mark and the title prefix to this view by way
// of the document, which clears them on all views first. Document updates move the mark as well
// but leave the titles alone.
IMPLEMENT_DYNCREATE(crepview, CView)

BEGIN_MESSAGE_MAP(crepview, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The kind words, in the order of the view's kinds 1 and 2.
constexpr const char* kwords[] = {"reportcontainer", "chartcontainer"};
crepview::maker makers[2];

int wordindex(const char* word) {
    for (int i = 0; i < 2; ++i)
        if (word && strieq(word, kwords[i])) return i;
    return -1;
}

constexpr char kactive[] = "Active ";

}  // namespace

int crepview::registermaker(const char* word, maker m) noexcept {
    const int i = wordindex(word);
    if (i < 0) return -1;
    // A maker without a make function clears the entry, after which createcontainer refuses that
    // kind.
    makers[i] = m.make ? m : maker{};
    return 0;
}

crepview::crepview() { resetchecks(); }

// The view owns its container. The window is destroyed while the container object still exists,
// and a container whose window is already gone is just deleted.
crepview::~crepview() {
    if (box) {
        if (box->m_hWnd) box->DestroyWindow();
        delete box;
    }
}

crepdoc* crepview::GetDocument() const { return dynamic_cast<crepdoc*>(m_pDocument); }

void crepview::resetchecks() { chk = {1, 0, 0, 1, 0, 0, 0, 1, 0}; }

// ---- the container -------------------------------------------------------------------

int crepview::createcontainer(const char* line) {
    // The kind is the text up to the first blank: "chartcontainer 3" gives index 1 and so boxkind
    // 2. The container's init still receives the whole line.
    char copy[kline];
    strncpyz(copy, line ? line : "");
    strtrimlr(copy, copy, " \t");
    if (char* blank = std::strchr(copy, ' ')) *blank = 0;
    const int i = wordindex(copy);
    if (i < 0) return -1;
    if (!makers[i].make) {
        dlog("no container class for %s", kwords[i]);
        return -1;
    }
    // The new container is made before the old one goes, so an unknown word or a failed make
    // leaves the current one in place.
    cbaserepchart* made = makers[i].make(this);
    if (!made) return -1;
    if (box) {
        if (box->m_hWnd) box->DestroyWindow();
        delete box;
    }
    box = made;
    boxkind = i + 1;
    boxreload = makers[i].reload;
    CRect r;
    GetWindowRect(&r);
    box->create(this);
    if (box->m_hWnd) {
        box->MoveWindow(0, 0, r.Width(), r.Height());
        box->ShowWindow(SW_SHOW);
    }
    const int rc = box->init(line);
    // A container whose init failed is only hidden. It stays the view's container, and getlayout,
    // vcmd and the other calls still reach it.
    if (rc != 0 && box->m_hWnd) box->ShowWindow(SW_HIDE);
    return rc;
}

int crepview::addentities(const char* text, int flag, const char* message) {
    if (!box || !text || !*text) return -1;
    return box->addentities(text, flag, message);
}

int crepview::getlayout() const { return box ? box->getlayout() : -1; }

int crepview::vcmd(void* result, const char* name, cvu::argcur& args) {
    return box ? box->vcmd(result, name, args) : -1;
}

void crepview::enablecontainer(int flag) {
    if (box) box->enablewindow(static_cast<unsigned char>(flag ? 1 : 0));
}

// ---- caption and marks ---------------------------------------------------------------

void crepview::setcaption(const char* text) {
    char copy[kcaption];
    strncpyz(copy, text ? text : "");  // text may be the caption itself
    strncpyz(caption, copy);
    if (CFrameWnd* f = GetParentFrame(); f && f->m_hWnd) f->SetWindowText(caption);
    // The views share one document, so its title is that of the last caption set.
    if (CDocument* doc = GetDocument()) doc->SetTitle(caption);
}

int crepview::getcaption(char* buf, int size) const {
    if (!buf || size < 1) return -1;
    strncpyz(buf, caption, size);
    return 0;
}

// ---- window messages -----------------------------------------------------------------

BOOL crepview::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CView::PreCreateWindow(cs);
}

int crepview::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    setcaption("");
    return 0;
}

void crepview::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (box && box->m_hWnd) {
        box->MoveWindow(0, 0, cx, cy);
        box->Invalidate();
    }
}

void crepview::OnSetFocus(CWnd* old) {
    if (box) {
        // The title must be read before the marks change below, since the prefix in it tells
        // whether this window was already the active one. In that case the find window stays open;
        // otherwise the previous view's find window is hidden.
        if (auto* current = dynamic_cast<crepview*>(theapp.getactiverepview())) {
            CString title;
            if (CFrameWnd* f = GetParentFrame()) f->GetWindowText(title);
            cbaserepchart* other = current->container();
            if (other && other->findwnd && other->findwnd->m_hWnd && other->findwnd->IsWindowVisible() &&
                !std::strstr(title.GetString(), kactive))
                other->findwnd->ShowWindow(SW_HIDE);
        }
        if (crepdoc* doc = GetDocument()) doc->clearactive(1);
        // clearactive also clears this view's mark and prefix, so both are set after it. The
        // prefixed title goes straight to the frame and not through setcaption, which would store
        // the prefix in the caption.
        active = 1;
        char title[kcaption + sizeof kactive];
        std::snprintf(title, sizeof title, "%s%s", kactive, caption);
        if (CFrameWnd* f = GetParentFrame(); f && f->m_hWnd) f->SetWindowText(title);
        Invalidate();
    }
    cmfcribbonbar* bar = theapp.getribbon();
    if (bar && !bar->IsMinimized() && !glob.nocatswitch) {
        CMFCRibbonCategory* c = bar->GetCategory(glob.catreport);
        if (c && bar->GetActiveCategory() != c) bar->SetActiveCategory(c);
    }
    // The flag suppresses the ribbon switch for one focus change only, so it is cleared here even
    // when no switch was due.
    glob.nocatswitch = 0;
    CView::OnSetFocus(old);
}

BOOL crepview::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_F5)
            nextview();
        else if (msg->wParam == 'F' && (GetKeyState(VK_CONTROL) & 0x8000))
            OnViewFind();
    }
    // F5 and Ctrl+F are not swallowed: the message goes on to the base class after the action.
    return CView::PreTranslateMessage(msg);
}

// The base handler is not called, so activation by itself sets no focus here; the mark follows
// OnSetFocus.
void crepview::OnActivateView(BOOL, CView*, CView*) {}

void crepview::OnDraw(CDC*) {}

void crepview::OnUpdate(CView*, LPARAM, CObject*) {
    if (!box) return;
    // The marks are cleared without new captions, so this view is the only one marked while its
    // container refreshes. crepdoc::updated has the application set the mark again after all views
    // are done.
    if (crepdoc* doc = GetDocument()) doc->clearactive(0);
    active = 1;
    box->refresh();
    resetchecks();
}

// ---- the next window -------------------------------------------------------------------

void crepview::nextview() {
    CDocument* doc = GetDocument();
    if (!doc) return;
    std::vector<CView*> all;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) all.push_back(doc->GetNextView(pos));
    if (all.empty()) return;
    CView* target = all.back();
    // The step wraps round: with three views, index 2 leads to (2 + 1) % 3 = 0. A single view
    // leads to itself.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == this) target = all[(i + 1) % all.size()];
    auto* f = dynamic_cast<CMDIChildWnd*>(target->GetParentFrame());
    if (!f || !f->m_hWnd) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // The placement is read before the activation, so the test below sees the state the window had
    // until then.
    f->GetWindowPlacement(&wp);
    f->ActivateFrame();
    int maximise = 0;
    if (cwini* item = winifind("Report_Viewer", "Maximize_Window")) {
        char buf[40] = {};
        item->totext(buf);
        maximise = std::atoi(buf);
    }
    // A missing setting, or a text that is not a number, counts as 0 and restores the window.
    if (maximise == 0)
        f->MDIRestore();
    else if (wp.showCmd != SW_SHOWMAXIMIZED)
        f->MDIMaximize();
}
