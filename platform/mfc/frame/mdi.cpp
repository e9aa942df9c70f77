// The MDI main frame (an MDI area in sub-window mode) and MDI child frames
// (each an MDI sub-window).
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWindow>

#include "mfc/frame/cmdreg.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/qtbridge.h"

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWndEx, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CMDIFrameWndEx, CMDIFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace mx {
namespace {
// The live MDI frame of a sub-window, or null.
CMDIFrameWnd* frame_of(QMdiSubWindow* s) {
    QMdiArea* a = s->mdiArea();
    window_record* client = a ? table_get(table_from_widget(a)) : nullptr;
    window_record* frame = client ? table_get(client->parent) : nullptr;
    if (!frame || frame->destroying || frame->temporary) return nullptr;
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, frame->object);
}
// The child frame of a sub-window, unless it is being destroyed.
CMDIChildWnd* live_child(const QMdiSubWindow* s) {
    window_record* r = s ? table_get(table_from_widget(s)) : nullptr;
    if (!r || r->destroying || r->temporary) return nullptr;
    return DYNAMIC_DOWNCAST(CMDIChildWnd, r->object);
}
// Where no window manager hands the activation on (offscreen), no window
// of the program is active any more once the active one hid or went away,
// or once an activation queued for a window that went before it came is
// delivered. The system gives the activation back to the owner, the main
// window, whose focus comes back with it; here the main frame takes it
// back once the events of the moment have run, unless it is hidden,
// minimised or disabled, a modal window or a popup is up, or a shown
// window has become active meanwhile. With a window manager it decides.
bool no_window_manager() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}
void take_activation_back(QMdiArea* a) {
    QTimer::singleShot(0, a, [a] {
        QWindow* active = QGuiApplication::focusWindow();
        if ((active && active->isVisible()) || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget())
            return;
        CMDIFrameWnd* f = nullptr;
        if (window_record* client = table_get(table_from_widget(a)))
            if (window_record* frame = table_get(client->parent);
                frame && !frame->destroying && !frame->temporary)
                f = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame->object);
        if (!f || f != AfxGetMainWnd()) return;
        QWidget* top = a->window();
        if (!top->isVisible() || top->isMinimized() || !top->isEnabled()) return;
        // The focus that comes back is the active child's, as the system
        // hands it to the active child's view, not one the main window kept
        // from another child (its return would activate that child).
        if (CMDIChildWnd* c = f->MDIGetActive()) {
            window_record* child = table_get(c->m_hWnd);
            QWidget* kept = top->focusWidget();
            if (child && child->widget && (!kept || !child->widget->isAncestorOf(kept)))
                if (CView* v = c->GetActiveView(); v && v->m_hWnd)
                    if (window_record* view = table_get(v->m_hWnd); view && view->widget)
                        view->widget->setFocus(Qt::OtherFocusReason);
        }
        top->activateWindow();
    });
}
// Watches for another top-level window hiding (also as it is destroyed)
// while it or no window is active, and for the activation going to nobody.
class activation_keeper : public QObject {
public:
    explicit activation_keeper(QMdiArea* a) : QObject(a), area_(a) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (!w) take_activation_back(area_);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            QWidget* active = QApplication::activeWindow();
            if (w->isWindow() && w != area_->window() && (!active || active == w))
                take_activation_back(area_);
        }
        return false;
    }

private:
    QMdiArea* area_;
};
QWidget* make_mdi_area(QWidget* parent, DWORD) {
    auto* a = new Hosted<QMdiArea>(parent);
    a->setViewMode(QMdiArea::SubWindowView);
    if (no_window_manager()) new activation_keeper(a);
    // A child activated by the user (a click into it, the keyboard) takes
    // the same road as one activated in code. Null means that the main
    // window lost the activation: nothing changes among the children.
    QObject::connect(a, &QMdiArea::subWindowActivated, a, [](QMdiSubWindow* s) {
        if (!s) return;
        if (CMDIFrameWnd* f = frame_of(s)) f->child_activated(live_child(s));
    });
    return a;
}
QWidget* make_mdi_child(QWidget* parent, DWORD) {
    auto* s = new Hosted<QMdiSubWindow>();
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* area = qobject_cast<QMdiArea*>(parent)) area->addSubWindow(s);
    // Maximised, minimised or restored by the program or by the user.
    QObject::connect(s, &QMdiSubWindow::windowStateChanged, s, [s] {
        if (CMDIFrameWnd* f = frame_of(s)) f->mdi_changed();
    });
    return s;
}
void register_mdi_classes() {
    register_widget_factory("MDIClient", &make_mdi_area);
    register_widget_factory("MxMDIChild", &make_mdi_child);
}
bool g_from_main = false;       // the main frame is asking its active child
bool g_in_mdiactivate = false;  // MDIActivate is activating a child
QMdiArea* area_of(HWND client) {
    window_record* r = table_get(client);
    return r ? qobject_cast<QMdiArea*>(r->widget.data()) : nullptr;
}
QMdiSubWindow* sub_of(const CWnd* w) {
    window_record* r = w ? table_get(w->m_hWnd) : nullptr;
    return r ? qobject_cast<QMdiSubWindow*>(r->widget.data()) : nullptr;
}
}  // namespace
}  // namespace mx

// ---- the main frame --------------------------------------------------------

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    mx::register_mdi_classes();
    CWnd client;
    CRect rc(0, 0, 0, 0);
    if (!client.CreateEx(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, this,
                         AFX_IDW_PANE_FIRST))
        return FALSE;
    m_hWndMDIClient = client.Detach();
    return TRUE;
}

CWnd* CMDIFrameWnd::client_window() const {
    return m_hWndMDIClient ? CWnd::FromHandle(m_hWndMDIClient) : nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    if (maximized) *maximized = FALSE;
    QMdiArea* a = mx::area_of(m_hWndMDIClient);
    if (!a) return nullptr;
    QMdiSubWindow* s = a->activeSubWindow();
    if (!mx::live_child(s)) {
        // Offscreen there is no window activation: the last one activated
        // in code, else the top of the stacking order, is the active child.
        // A child being destroyed is no longer a candidate.
        QList<QMdiSubWindow*> l = a->subWindowList(QMdiArea::StackingOrder);
        s = nullptr;
        for (auto it = l.rbegin(); it != l.rend() && !s; ++it)
            if ((*it)->isVisible() && mx::live_child(*it)) s = *it;
    }
    CMDIChildWnd* c = mx::live_child(s);
    if (c && maximized) *maximized = s->isMaximized();
    return c;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
    QMdiArea* a = mx::area_of(m_hWndMDIClient);
    QMdiSubWindow* s = mx::sub_of(child);
    if (!a || !s) return;
    // A child the program hid comes back as a fresh activation.
    if (s->isHidden() && child->m_hWnd == m_hWndActivated) m_hWndActivated = nullptr;
    if (!s->isVisible()) s->show();
    s->raise();
    bool was = mx::g_in_mdiactivate;
    mx::g_in_mdiactivate = true;
    a->setActiveSubWindow(s);
    // Offscreen the area may not report the activation: the road is taken
    // here as well (a second call for the same child does nothing).
    child_activated(mx::live_child(s));
    mx::g_in_mdiactivate = was;
    mdi_changed();
}

void CMDIFrameWnd::child_activated(CMDIChildWnd* child) {
    if (!child || !child->m_hWnd || child->m_hWnd == m_hWndActivated) return;
    m_hWndActivated = child->m_hWnd;
    // As the system's MDI activation does: the focus goes to the child
    // frame, which hands it to its active view, so the view gets
    // WM_SETFOCUS (where views switch the ribbon to their tab).
    CView* v = child->GetActiveView();
    if (!v || !v->m_hWnd) return;
    // Activated by the user, a window inside the view that already holds
    // the focus (the control a click went to) takes it back, as a click's
    // own focus comes after the activation's; not when the view's handler
    // activated another child meanwhile. MDIActivate leaves it on the view.
    HWND had = mx::g_in_mdiactivate ? nullptr : ::GetFocus();
    const bool inside = had && had != v->m_hWnd && v->IsChild(CWnd::FromHandle(had));
    v->SetFocus();
    if (inside && mx::table_get(had) && m_hWndActivated == child->m_hWnd && ::GetFocus() != had)
        ::SetFocus(had);
}

void CMDIFrameWnd::MDINext() { activate_neighbour(1); }
void CMDIFrameWnd::MDIPrev() { activate_neighbour(-1); }

bool CMDIFrameWnd::activate_neighbour(int step) {
    QMdiArea* a = mx::area_of(m_hWndMDIClient);
    if (!a) return false;
    // Children the program hid (a frame kept for later) are passed over.
    QList<QMdiSubWindow*> l;
    for (QMdiSubWindow* s : a->subWindowList(QMdiArea::CreationOrder))
        if (!s->isHidden() && mx::live_child(s)) l.push_back(s);
    if (l.isEmpty()) return false;
    CMDIChildWnd* cur = MDIGetActive();
    qsizetype i = cur ? l.indexOf(mx::sub_of(cur)) : -1;
    qsizetype n = l.size();
    qsizetype next = i < 0 ? 0 : ((i + step) % n + n) % n;
    MDIActivate(CWnd::FromHandlePermanent(mx::table_from_widget(l[next])));
    return true;
}

void CMDIFrameWnd::mdi_changed() {
    title_changed();
    for (const bar& b : m_bars)
        if (auto* rb = DYNAMIC_DOWNCAST(CMFCRibbonBar, b.wnd)) rb->RecalcLayout();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    // The keys of the children's window menu: Ctrl+F4 closes the active
    // child (through its WM_CLOSE, which it may refuse), Ctrl+F6 and
    // Ctrl+Shift+F6 activate the next and the previous one. Without
    // children the keys go on.
    if (msg && msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        if (msg->wParam == VK_F4 && !shift)
            if (CMDIChildWnd* c = MDIGetActive()) {
                c->SendMessage(WM_CLOSE);
                return TRUE;
            }
        if (msg->wParam == VK_F6 && activate_neighbour(shift ? -1 : 1)) return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMDIFrameWnd::MDIMaximize(CWnd* child) {
    if (QMdiSubWindow* s = mx::sub_of(child)) s->showMaximized();
    mdi_changed();
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
    if (QMdiSubWindow* s = mx::sub_of(child)) s->showNormal();
    mdi_changed();
}
void CMDIFrameWnd::MDITile(int how) {
    QMdiArea* a = mx::area_of(m_hWndMDIClient);
    if (!a) return;
    if (how == MDITILE_HORIZONTAL) {
        // One row per child, top to bottom.
        QList<QMdiSubWindow*> l;
        for (QMdiSubWindow* s : a->subWindowList(QMdiArea::CreationOrder))
            if (s->isVisible() && !s->isMinimized()) l.push_back(s);
        if (l.isEmpty()) return;
        int h = a->viewport()->height() / static_cast<int>(l.size());
        int y = 0;
        for (QMdiSubWindow* s : l) {
            s->showNormal();
            s->setGeometry(0, y, a->viewport()->width(), h);
            y += h;
        }
    } else {
        a->tileSubWindows();
    }
}
void CMDIFrameWnd::MDICascade() {
    if (QMdiArea* a = mx::area_of(m_hWndMDIClient)) a->cascadeSubWindows();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* c = MDIGetActive();
    return c ? static_cast<CFrameWnd*>(c) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    CMDIChildWnd* c = MDIGetActive();
    return c ? c->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // The active child routes through its view, document and template,
    // then itself; then this frame, then the application.
    if (CMDIChildWnd* c = MDIGetActive()) {
        bool was = mx::g_from_main;
        mx::g_from_main = true;
        BOOL done = c->OnCmdMsg(id, code, extra, info);
        mx::g_from_main = was;
        if (done) return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE) || !add_to_title) return;
    BOOL maximized = FALSE;
    CMDIChildWnd* c = MDIGetActive(&maximized);
    CString text = m_strTitle;
    CDocument* doc = c ? c->GetActiveDocument() : nullptr;
    if (c && maximized) {
        CString child;
        c->GetWindowText(child);
        // A child without a title adds nothing (no empty brackets).
        if (!child.IsEmpty()) text = m_strTitle + " - [" + child + "]";
    } else if (doc && !doc->GetTitle().IsEmpty()) {
        text = (GetStyle() & FWS_PREFIXTITLE) ? doc->GetTitle() + " - " + m_strTitle
                                              : m_strTitle + " - " + doc->GetTitle();
    }
    SetWindowText(text);
}

BOOL CMDIFrameWndEx::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
    if (!CMDIFrameWnd::LoadFrame(id, style, parent, context)) return FALSE;
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp())) {
        // The state hooks run when the main frame's state is loaded.
        app->PreLoadState();
        app->LoadCustomState();
    }
    return TRUE;
}

void CMDIFrameWndEx::OnClose() {
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp()))
        if (app->m_pMainWnd == this) {
            // The main frame's size and place for the next run.
            WINDOWPLACEMENT wp{};
            if (GetWindowPlacement(&wp))
                app->StoreWindowPlacement(CRect(wp.rcNormalPosition), static_cast<int>(wp.flags),
                                          static_cast<int>(wp.showCmd));
            app->SaveCustomState();
        }
    // A child's print preview ends first, as its Close button ends it: the
    // preview's printer and job do not outlive the windows that close.
    if (QMdiArea* a = mx::area_of(m_hWndMDIClient))
        for (QMdiSubWindow* s : a->subWindowList())
            if (CMDIChildWnd* c = mx::live_child(s); c && c->IsPrintPreview()) c->close_preview();
    CFrameWnd::OnClose();
}

// EnableWindowsDialog: mgrdialogs.cpp.
void CMDIFrameWndEx::RecalcLayout(BOOL notify) { CMDIFrameWnd::RecalcLayout(notify); }

// ---- child frames ----------------------------------------------------------

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, parent ? parent : AfxGetMainWnd());
    if (!main || !main->m_hWndMDIClient) return FALSE;
    mx::register_mdi_classes();
    if (const char* s = mx::find_string(id)) {
        const char* nl = std::strchr(s, '\n');
        m_strTitle = CString(s, nl ? static_cast<int>(nl - s) : static_cast<int>(std::strlen(s)));
    }
    m_create_context = context;
    CRect rc(0, 0, 400, 300);
    BOOL ok = CreateEx(0, "MxMDIChild", m_strTitle, (style | WS_CHILD) & ~WS_VISIBLE, rc,
                       CWnd::FromHandle(main->m_hWndMDIClient), 0, context);
    // A failed create has already destroyed the window and this object.
    if (!ok) return FALSE;
    m_create_context = nullptr;
    // The view is the sub-window's widget (its focus and activation), but
    // the frame's layout alone places it, beside the frame's bars: the
    // sub-window's own layout would stretch it over the whole content area,
    // under a docked pane, whenever a child of the frame shows, hides or
    // goes (the view's return from a print preview).
    if (QMdiSubWindow* s = mx::sub_of(this))
        if (CView* v = GetActiveView())
            if (mx::window_record* r = mx::table_get(v->m_hWnd)) {
                s->setWidget(r->widget);
                if (QLayout* l = s->layout()) l->removeWidget(r->widget);
                RecalcLayout();
            }
    title_changed();
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    CWnd* client = GetParent();
    return client ? DYNAMIC_DOWNCAST(CMDIFrameWnd, client->GetParent()) : nullptr;
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* f = GetMDIFrame()) f->MDIActivate(this);
}
void CMDIChildWnd::MDIMaximize() {
    if (CMDIFrameWnd* f = GetMDIFrame()) f->MDIMaximize(this);
}
void CMDIChildWnd::MDIRestore() {
    if (CMDIFrameWnd* f = GetMDIFrame()) f->MDIRestore(this);
}
void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }
BOOL CMDIChildWnd::IsIconic() const {
    QMdiSubWindow* s = mx::sub_of(this);
    return s && s->isMinimized();
}
BOOL CMDIChildWnd::IsZoomed() const {
    QMdiSubWindow* s = mx::sub_of(this);
    return s && s->isMaximized();
}
BOOL CMDIChildWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
    if (!wp || !m_hWnd) return FALSE;
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof *wp;
    QMdiSubWindow* s = mx::sub_of(this);
    if (!s) return FALSE;
    wp->showCmd = s->isMinimized() ? SW_SHOWMINIMIZED : s->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    QRect g = s->normalGeometry().isValid() ? s->normalGeometry() : s->geometry();
    wp->rcNormalPosition = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}
void CMDIChildWnd::BringWindowToTop() { MDIActivate(); }

void CMDIChildWnd::ActivateFrame(int cmd) {
    ShowWindow(cmd == -1 ? SW_SHOW : cmd);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    if (!m_hWnd || !add_to_title) return;
    CDocument* doc = GetActiveDocument();
    if ((GetStyle() & FWS_ADDTOTITLE) && doc) SetWindowText(doc->GetTitle());
    if (CMDIFrameWnd* f = GetMDIFrame()) f->title_changed();
}

BOOL CMDIChildWnd::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // View (document, template), then this frame; the main frame and the
    // application follow in the main frame's route.
    if (m_pViewActive && m_pViewActive->m_hWnd && m_pViewActive->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
    // Sent to the child directly: the main frame's own map and the
    // application follow.
    if (!mx::g_from_main)
        if (CMDIFrameWnd* f = GetMDIFrame()) {
            if (mx::cmd_map(f, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
            if (CWinApp* app = AfxGetApp())
                if (mx::cmd_map(app, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
            return mx::cmd_registered(id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info));
        }
    return FALSE;
}

void CMDIChildWnd::OnDestroy() {
    CFrameWnd::OnDestroy();
    if (CMDIFrameWnd* f = GetMDIFrame()) {
        if (f->m_hWndActivated == m_hWnd) f->m_hWndActivated = nullptr;
        f->mdi_changed();
    }
}
