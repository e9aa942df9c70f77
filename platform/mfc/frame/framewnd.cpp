// CFrameWnd: creation from a resource id, the view, bars and layout, the
// title and the command route.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "mfc/base/resfind.h"
#include "mfc/base/restables.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/frame/cmdui.h"
#include "mfc/frame/frameres.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/preview.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/qtbridge.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace mx {
namespace {
// The idle pass: frame titles, then the command user interface.
void idle_update() {
    for (HWND w : table_all()) {
        window_record* r = table_get(w);
        if (!r || !r->object || r->temporary) continue;
        if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, r->object))
            if (f->title_dirty()) f->update_title_now();
    }
    update_command_ui();
}
}  // namespace

BOOL load_menu(HMENU* out, const menu_res* m) {
    if (!m || !out) return FALSE;
    CMenu bar;
    if (!bar.CreateMenu()) return FALSE;
    std::vector<CMenu*> stack{&bar};
    std::vector<CMenu*> owned;
    for (std::size_t i = 0; i < m->count; ++i) {
        const menu_item_res& it = m->items[i];
        while (static_cast<int>(stack.size()) > it.depth + 1) stack.pop_back();
        CMenu* into = stack.back();
        if (it.flags & MF_POPUP) {
            auto* sub = new CMenu;
            sub->CreatePopupMenu();
            into->AppendMenu(MF_POPUP | (it.flags & ~MF_POPUP), reinterpret_cast<UINT_PTR>(sub->m_hMenu),
                             it.text);
            stack.push_back(sub);
            owned.push_back(sub);
        } else if (it.flags & MF_SEPARATOR) {
            into->AppendMenu(MF_SEPARATOR);
        } else {
            into->AppendMenu(MF_STRING | it.flags, static_cast<UINT_PTR>(it.id), it.text);
        }
    }
    for (CMenu* s : owned) {
        s->Detach();  // the bar owns its popups
        delete s;
    }
    *out = bar.Detach();
    return TRUE;
}
BOOL load_menu(HMENU* out, UINT id) { return load_menu(out, find_menu(static_cast<int>(id))); }
BOOL load_menu(HMENU* out, const char* name) { return load_menu(out, find_menu(name)); }

namespace {
// CMenu::LoadMenu (plat_mfc) reaches the menu tables through this loader,
// registered before main.
BOOL menu_loader(HMENU* out, UINT id, LPCSTR name) {
    return name ? load_menu(out, name) : load_menu(out, id);
}
struct menu_loader_registrar {
    menu_loader_registrar() { set_menu_loader(&menu_loader); }
} g_menu_loader;
}  // namespace
}  // namespace mx

// Named by plat_frame's link options: every program that links the frame
// layer keeps this file, and so has the menu loader.
extern "C" const int mx_frame_menu_loader = 1;

CFrameWnd::~CFrameWnd() {
    if (m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Frames keep FWS_ bits in their record; the window is a plain one.
    return CWnd::PreCreateWindow(cs);
}

void CFrameWnd::PostNcDestroy() {
    // The application forgets its main window as it goes, so AfxGetMainWnd
    // answers null and never the freed frame.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
    mx::set_idle_update_hook(&mx::idle_update);
    CString title;
    if (const char* s = mx::find_string(id)) {
        const char* nl = std::strchr(s, '\n');
        title = CString(s, nl ? static_cast<int>(nl - s) : static_cast<int>(std::strlen(s)));
    }
    m_strTitle = title;
    mx::load_menu(&m_hMenuDefault, id);
    m_hAccelTable = mx::find_accelerators(static_cast<int>(id));
    m_create_context = context;
    CRect rc(0, 0, 800, 600);
    BOOL ok = CreateEx(0, "MxFrame", title, style & ~WS_VISIBLE, rc, parent, 0, context);
    // A failed create has already destroyed the window, and PostNcDestroy
    // deleted this object with it: touch no member then.
    if (!ok) return FALSE;
    m_create_context = nullptr;
    // The icon of the same id, shown as the window's icon.
    m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(id));
    if (m_hIcon)
        if (const mx::asset_res* a =
                mx::resource_asset(FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_ICON)))
            if (mx::window_record* r = mx::table_get(m_hWnd); r && r->widget) {
                QImage img;
                if (img.loadFromData(a->data, static_cast<int>(a->size)))
                    r->widget->setWindowIcon(QIcon(QPixmap::fromImage(img)));
            }
    title_changed();
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* ctx = static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr);
    if (!OnCreateClient(cs, ctx)) return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* o = context->m_pNewViewClass->CreateObject();
    auto* view = o && o->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(o) : nullptr;
    if (!view) {
        delete o;
        return nullptr;
    }
    CRect rc(0, 0, 0, 0);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, id, context)) {
        delete view;
        return nullptr;
    }
    if (auto* v = DYNAMIC_DOWNCAST(CView, view))
        if (!m_pViewActive) m_pViewActive = v;
    RecalcLayout();
    return view;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old) return;
    m_pViewActive = view;
    if (notify) {
        if (old) old->OnActivateView(FALSE, view, old);
        if (view) view->OnActivateView(TRUE, view, old);
    }
    title_changed();
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

CFrameWnd* CFrameWnd::GetParentFrame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    return nullptr;
}

void CFrameWnd::SetTitle(LPCSTR title) {
    m_strTitle = title ? title : "";
    title_changed();
}

void CFrameWnd::update_title_now() {
    m_title_dirty = false;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE) || !add_to_title) return;
    CDocument* doc = GetActiveDocument();
    CString text = m_strTitle;
    if (doc && !doc->GetTitle().IsEmpty()) {
        if (GetStyle() & FWS_PREFIXTITLE)
            text = doc->GetTitle() + " - " + m_strTitle;
        else
            text = m_strTitle + " - " + doc->GetTitle();
    }
    SetWindowText(text);
}

void CFrameWnd::add_bar(CWnd* bar, bar_side side) {
    remove_bar(bar);
    m_bars.push_back({bar, side});
    RecalcLayout();
}
void CFrameWnd::remove_bar(CWnd* bar) {
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it)
        if (it->wnd == bar) {
            m_bars.erase(it);
            return;
        }
}

CWnd* CFrameWnd::client_window() const {
    // In preview mode the preview view takes the client area.
    if (m_preview) return m_preview;
    CWnd* w = GetDlgItem(AFX_IDW_PANE_FIRST);
    return w ? w : m_pViewActive;
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    for (const bar& b : m_bars) {
        mx::window_record* r = mx::table_get(b.wnd->m_hWnd);
        if (!r || !r->widget || !(r->style & WS_VISIBLE)) continue;
        QSize hint = r->widget->sizeHint();
        // A bar without a size hint (a dialog bar) keeps its own height.
        if (hint.height() <= 0) hint.setHeight(r->widget->height());
        if (b.side == bar_top) {
            int h = std::max(hint.height(), 0);
            b.wnd->MoveWindow(rc.left, rc.top, rc.Width(), h, TRUE);
            rc.top += h;
        } else if (b.side == bar_bottom) {
            int h = std::max(hint.height(), 0);
            b.wnd->MoveWindow(rc.left, rc.bottom - h, rc.Width(), h, TRUE);
            rc.bottom -= h;
        } else {
            int wdt = r->widget->width() > 0 ? r->widget->width() : std::max(hint.width(), 0);
            b.wnd->MoveWindow(rc.left, rc.top, wdt, rc.Height(), TRUE);
            rc.left += wdt;
        }
    }
    if (CWnd* c = client_window())
        if (c->m_hWnd)
            c->MoveWindow(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()), TRUE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL make_visible) {
    // Every view of the frame gets its initial update.
    if (mx::window_record* r = mx::table_get(m_hWnd)) {
        std::vector<HWND> kids = r->children;
        for (HWND k : kids) {
            CWnd* w = CWnd::FromHandlePermanent(k);
            if (auto* v = DYNAMIC_DOWNCAST(CView, w)) v->OnInitialUpdate();
        }
    }
    title_changed();
    if (make_visible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int cmd) { ShowWindow(cmd == -1 ? SW_SHOW : cmd); }

// ---- placement of a top-level frame -------------------------------------------

namespace {
QWidget* top_widget(HWND w) {
    mx::window_record* r = w ? mx::table_get(w) : nullptr;
    return r && r->widget && r->widget->isWindow() ? r->widget.data() : nullptr;
}
}  // namespace

BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
    QWidget* q = top_widget(m_hWnd);
    if (!wp || !q) return FALSE;
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof *wp;
    const bool maximised = mx::is_maximized(q);
    wp->showCmd = q->isMinimized() ? SW_SHOWMINIMIZED : maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (q->isMinimized() && maximised) wp->flags |= WPF_RESTORETOMAXIMIZED;
    const QRect g = mx::normal_rect(q);
    wp->rcNormalPosition = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) {
    QWidget* q = top_widget(m_hWnd);
    if (!wp || !q) return FALSE;
    const RECT& n = wp->rcNormalPosition;
    if (n.right <= n.left || n.bottom <= n.top) return FALSE;
    // A screen that changed since the placement was taken: the frame is
    // kept inside the work area of the screen it would stand on.
    QRect g(n.left, n.top, n.right - n.left, n.bottom - n.top);
    g = mx::fit_into(g, mx::work_area(g.center()));
    // SW_MAXIMIZE is SW_SHOWMAXIMIZED.
    const bool maximised =
        wp->showCmd == SW_SHOWMAXIMIZED || ((wp->showCmd == SW_SHOWMINIMIZED || wp->showCmd == SW_MINIMIZE) &&
                                            (wp->flags & WPF_RESTORETOMAXIMIZED));
    if (mx::is_maximized(q) || q->isMinimized()) mx::restore_window(q);
    q->setGeometry(g);
    if (maximised)
        ShowWindow(SW_SHOWMAXIMIZED);
    else if (wp->showCmd != SW_HIDE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWinAppEx::ReloadWindowPlacement(CFrameWnd* frame) {
    CRect normal;
    int flags = 0, show = 0;
    if (!frame || !frame->m_hWnd || !LoadWindowPlacement(normal, flags, show)) return FALSE;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.flags = static_cast<UINT>(flags);
    // A frame that closed hidden or minimised comes back shown.
    wp.showCmd = show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED
                 : (show == SW_SHOWMINIMIZED || show == SW_MINIMIZE) && (flags & WPF_RESTORETOMAXIMIZED)
                     ? SW_SHOWMAXIMIZED
                     : SW_SHOWNORMAL;
    wp.rcNormalPosition = normal;
    return frame->SetWindowPlacement(&wp);
}

void CFrameWnd::OnClose() {
    if (m_preview) {
        // The close box ends the preview, as its Close button does.
        close_preview();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) {
        DestroyWindow();
        PostQuitMessage(0);
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
    // A frame hands the focus to its active view (outside a preview, whose
    // own window takes the keys), so the view gets WM_SETFOCUS as well.
    if (!m_preview && m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
        return;
    }
    CWnd::OnSetFocus(old);
}

void CFrameWnd::OnDestroy() {
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    if (m_pViewActive && m_pViewActive->m_hWnd && m_pViewActive->OnCmdMsg(id, code, extra, info)) return TRUE;
    if (mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
    // A top-level frame ends the route with the application.
    if (!(GetStyle() & WS_CHILD))
        if (CWinApp* app = AfxGetApp()) {
            if (mx::cmd_map(app, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
            // The commands the libraries registered.
            if (mx::cmd_registered(id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
            // The application's own Exit when its map has none: the main
            // window is asked to close, as its close box asks (a question
            // it puts may still keep it open). A query for a handler (info)
            // only answers that there is one.
            if (id == ID_APP_EXIT && code == CN_COMMAND) {
                if (!info && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
                    app->m_pMainWnd->SendMessage(WM_CLOSE);
                return TRUE;
            }
        }
    return FALSE;
}

namespace {

// While the main frame's ribbon shows its key tips it hears every key
// pressed in the frame, as the bar that holds the keyboard then: a page or
// grid that has the focus would otherwise take Escape (a dialog page's
// Cancel) and the tips could not be stepped back.
bool ribbon_keys_first(MSG* msg) {
    auto* f = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!f || !f->m_hWnd) return false;
    // Only a key for the frame or a window inside it (not a dialog's).
    HWND w = msg->hwnd;
    while (w && w != f->m_hWnd) {
        mx::window_record* r = mx::table_get(w);
        if (!r || !(r->style & WS_CHILD)) return false;
        w = r->parent;
    }
    return w && f->keytip_key(msg);
}

struct keys_first_registrar {
    keys_first_registrar() { mx::set_keys_first_hook(&ribbon_keys_first); }
} const kkeys_first;

}  // namespace

BOOL CFrameWnd::keytip_key(MSG* msg) {
    for (const bar& b : m_bars)
        if (auto* rb = DYNAMIC_DOWNCAST(CMFCRibbonBar, b.wnd))
            if (rb->IsKeyTipMode()) return rb->OnKeyTipKey(msg->message, static_cast<UINT>(msg->wParam));
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // The keys of a print preview come before the frame's own.
    if (m_preview && m_preview->take_key(msg)) return TRUE;
    // Key tips of the frame's ribbon: Alt starts them, letters pick a tab
    // and then an element; a click ends them.
    if (msg)
        for (const bar& b : m_bars)
            if (auto* rb = DYNAMIC_DOWNCAST(CMFCRibbonBar, b.wnd)) {
                switch (msg->message) {
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                case WM_KEYUP:
                case WM_SYSKEYUP:
                    if (rb->OnKeyTipKey(msg->message, static_cast<UINT>(msg->wParam))) return TRUE;
                    break;
                case WM_LBUTTONDOWN:
                case WM_RBUTTONDOWN:
                case WM_MBUTTONDOWN: rb->CancelKeyTips(); break;
                default: break;
                }
            }
    // Accelerators of the frame's resource turn key presses into commands.
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_hAccelTable) {
        auto* t = static_cast<const mx::accel_table_res*>(m_hAccelTable);
        bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0,
             alt = GetKeyState(VK_MENU) < 0;
        for (std::size_t i = 0; i < t->count; ++i) {
            const mx::accel_res& a = t->items[i];
            if (!(a.fVirt & 0x1) || a.key != msg->wParam) continue;
            if (((a.fVirt & 0x8) != 0) != ctrl || ((a.fVirt & 0x4) != 0) != shift ||
                ((a.fVirt & 0x10) != 0) != alt)
                continue;
            // A command its route disables (or has no handler for) is not
            // sent; the key is still taken. It goes as a menu's command
            // does (code 0), which the command route takes.
            CCmdUI ui;
            ui.m_nID = a.cmd;
            ui.DoUpdate(this, TRUE);
            if (ui.m_enabled) SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 0), 0);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}
