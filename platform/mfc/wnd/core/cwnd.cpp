// CWnd and the window calls over the window table: creation, destruction,
// attachment, text, styles and the family of windows.
#include <QApplication>
#include <QScreen>

#include <cstring>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/qtbridge.h"

// Ties three things together: a CWnd object, its record in the window table and the Qt widget that
// draws it. Creation builds the widget through a factory chosen by class name, records it, links
// the object and only then delivers WM_CREATE. Handles without an object get a temporary one on
// demand, which the window's end or a later Attach deletes. Destruction runs in two passes over
// the record's children, and the widget itself is deleted later. Message handlers may destroy
// windows, so records are looked up again after a delivery.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace mx {
namespace {

std::map<std::string, wnd_factory>& wnd_factories() {
    // Built at first use, so a registration made from another file's static initialiser finds a
    // constructed map.
    static std::map<std::string, wnd_factory> f;
    return f;
}
std::map<std::string, widget_factory>& widget_factories() {
    static std::map<std::string, widget_factory> f;
    return f;
}
CWnd* make_plain() { return new CWnd; }

}  // namespace

// A null factory removes the entry, and the class falls back to a plain CWnd.
void register_window_class(const char* wndclass, wnd_factory make) {
    if (!wndclass) return;
    if (make)
        wnd_factories()[wndclass] = make;
    else
        wnd_factories().erase(wndclass);
}

void register_widget_factory(const char* wndclass, widget_factory make) {
    if (!wndclass) return;
    if (make)
        widget_factories()[wndclass] = make;
    else
        widget_factories().erase(wndclass);
}

const char* window_class(HWND w) {
    window_record* r = table_get(w);
    return r ? r->wndclass.c_str() : "";
}

CWnd* object_for(HWND w) {
    window_record* r = table_get(w);
    if (!r) return nullptr;
    if (r->object) return r->object;
    // A dying window that has lost its object gets no new one.
    if (r->destroying) return nullptr;
    auto it = wnd_factories().find(r->wndclass);
    CWnd* obj = (it != wnd_factories().end() ? it->second : &make_plain)();
    obj->m_hWnd = w;
    r->object = obj;
    r->temporary = true;
    return obj;
}

// Falls back to the main window when the owner has no widget, and gives the enclosing top-level
// widget, or null when there is neither.
QWidget* owner_widget(HWND owner) {
    window_record* r = table_get(owner);
    QWidget* w = r ? r->widget.data() : nullptr;
    if (!w) {
        if (CWnd* main = AfxGetMainWnd()) {
            if (window_record* m = table_get(main->m_hWnd)) w = m->widget.data();
        }
    }
    return w ? w->window() : nullptr;
}

}  // namespace mx

struct MxWndAccess {
    static void set_temporary(CWnd* w, bool t) { w->m_temporary = t; }
};

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::~CWnd() {
    // These four hold special z-order values, not windows of the table, and are known by their
    // address.
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost) return;
    if (m_hWnd) {
        mx::window_record* r = mx::table_get(m_hWnd);
        // Deleting the object takes its live window along. The derived parts are gone by now, so
        // virtual calls made on it during this reach CWnd's own versions.
        if (r && r->object == this && !r->destroying) {
            ::DestroyWindow(m_hWnd);
        } else if (r && r->object == this) {
            // Destruction is already under way: unlinking keeps finish() from touching a deleted
            // object.
            r->object = nullptr;
        }
    }
}

CWnd* CWnd::FromHandle(HWND w) { return mx::object_for(w); }

// Never creates an object: null for a window that has none or just a temporary one.
CWnd* CWnd::FromHandlePermanent(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r && !r->temporary ? r->object : nullptr;
}

BOOL CWnd::Attach(HWND w) {
    mx::window_record* r = mx::table_get(w);
    if (!r || m_hWnd) return FALSE;
    if (r->object && !r->temporary) return FALSE;
    if (r->object) {  // a temporary object gives way
        CWnd* old = r->object;
        // Cleared first, or the old object's destructor would destroy the window being attached.
        old->m_hWnd = nullptr;
        delete old;
    }
    r->object = this;
    r->temporary = false;
    m_hWnd = w;
    return TRUE;
}

// The window lives on without an object; the next FromHandle makes a temporary one.
HWND CWnd::Detach() {
    HWND w = m_hWnd;
    mx::window_record* r = mx::table_get(w);
    if (r && r->object == this) r->object = nullptr;
    m_hWnd = nullptr;
    return w;
}

BOOL CWnd::SubclassWindow(HWND w) { return Attach(w); }
HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    return CreateEx(0, cls, name, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h,
                    HWND parent, HMENU id, LPVOID param) {
    CRect rc(x, y, x + w, y + h);
    return CreateEx(exstyle, cls, name, style, rc, CWnd::FromHandle(parent),
                    static_cast<UINT>(reinterpret_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = name;
    cs.lpszClass = cls && *cls ? cls : "AfxWnd";
    cs.dwExStyle = exstyle;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    // PreCreateWindow may edit cs, so style, class, rectangle and parent are read from it
    // afterwards.
    if (!PreCreateWindow(cs)) return FALSE;
    style = static_cast<DWORD>(cs.style);
    bool child = (style & WS_CHILD) != 0;
    mx::window_record* pr = mx::table_get(cs.hwndParent);
    if (child && (!pr || !pr->widget)) return FALSE;

    QWidget* pw = pr ? pr->widget.data() : nullptr;
    QWidget* widget;
    auto it = mx::widget_factories().find(cs.lpszClass);
    if (it != mx::widget_factories().end()) {
        widget = it->second(child ? pw : nullptr, style);
    } else {
        auto* h = new mx::Hosted<QWidget>(child ? pw : nullptr);
        h->setMouseTracking(true);
        widget = h;
    }
    if (!child) {
        // Top-level: an owned window stays above its owner, unless it is an
        // application window, which stands on its own (a task-bar entry).
        const bool app = (exstyle & WS_EX_APPWINDOW) != 0;
        // Both branches set the whole set of window flags, so the single hints below must come
        // after them.
        if (pw && !app) {
            widget->setParent(pw->window(), Qt::Window);
        } else {
            widget->setWindowFlags(Qt::Window);
        }
        if ((exstyle & WS_EX_TOOLWINDOW) && !app) widget->setWindowFlag(Qt::Tool, true);
        if (exstyle & WS_EX_TOPMOST) widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (exstyle & WS_EX_NOACTIVATE) {
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
            widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
        }
    }
    const int below_bar = child ? mx::client_top(pw) : 0;  // a parent's menu bar
    // With a bar 20 pixels high, a child at client y 5 lands at widget y 25. Negative sizes become
    // 0.
    widget->setGeometry(cs.x, cs.y + below_bar, cs.cx > 0 ? cs.cx : 0, cs.cy > 0 ? cs.cy : 0);
    mx::apply_window_class(widget, cs.lpszClass, !child);
    // WS_VISIBLE is left out until ShowWindow sets it. A child records its id and parent, a
    // top-level window an owner and id 0.
    HWND w =
        mx::table_add(widget, cs.lpszClass, style & ~WS_VISIBLE, exstyle, child ? static_cast<int>(id) : 0,
                      child ? cs.hwndParent : nullptr, child ? nullptr : cs.hwndParent);
    if (!w) {
        delete widget;
        return FALSE;
    }
    mx::window_record* r = mx::table_get(w);
    r->text = name ? name : "";
    widget->setWindowTitle(mx::to_qstring(r->text));
    // Linked before WM_CREATE, so that FromHandle gives this object during the handler.
    r->object = this;
    r->temporary = false;
    m_hWnd = w;
    if (style & WS_DISABLED) widget->setEnabled(false);
    if (mx::deliver(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(w);
        // The destruction calls PostNcDestroy on a linked object, so one that deletes itself there
        // is gone before the caller sees FALSE.
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window, and perhaps this object with it, so the
    // local handle is tested, not a member.
    if (!mx::table_get(w)) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

namespace {

// First pass, parents before children: the flag makes a nested DestroyWindow on the same window
// return FALSE. The child list is copied because handlers may change it.
void send_destroy(HWND w) {
    mx::window_record* r = mx::table_get(w);
    if (!r) return;
    r->destroying = true;
    mx::deliver(w, WM_DESTROY, 0, 0);
    r = mx::table_get(w);
    if (!r) return;
    std::vector<HWND> kids = r->children;
    for (HWND k : kids) send_destroy(k);
}

// Second pass, children before parents. For P with child C the order is WM_DESTROY to P, then C,
// then WM_NCDESTROY to C, then P.
void finish(HWND w) {
    mx::window_record* r = mx::table_get(w);
    if (!r) return;
    std::vector<HWND> kids = r->children;
    for (HWND k : kids) finish(k);
    r = mx::table_get(w);
    if (!r) return;
    mx::deliver(w, WM_NCDESTROY, 0, 0);
    r = mx::table_get(w);
    if (!r) return;
    mx::kill_window_timers(w);
    // A top-level window's menu goes with it.
    if (r->menu && !(r->style & WS_CHILD)) ::DestroyMenu(r->menu);
    r->menu = nullptr;
    // Copied out because the record is gone after table_remove.
    CWnd* obj = r->object;
    bool temporary = r->temporary;
    r->object = nullptr;
    mx::table_remove(w);
    if (obj) {
        // With no handle left, the destructor does not try to destroy the window again, whether
        // run here or from PostNcDestroy.
        obj->m_hWnd = nullptr;
        if (temporary)
            delete obj;
        else
            obj->PostNcDestroy();
    }
}

}  // namespace

BOOL DestroyWindow(HWND w) {
    mx::window_record* r = mx::table_get(w);
    if (!r || r->destroying) return FALSE;
    // Handlers may delete the widget, which turns this pointer null. Owner and activation are also
    // read now, before the record goes and the widget hides.
    QPointer<QWidget> widget = r->widget;
    bool child_widget = widget && !widget->isWindow();
    const HWND owner = r->owner;
    const bool was_active = widget && widget->isWindow() && QApplication::activeWindow() == widget;
    send_destroy(w);
    finish(w);
    if (widget) {
        // The handle is dead now; the widget goes at the next pump or turn
        // of the loop, because this may run inside one of its own events.
        widget->hide();
        if (was_active) mx::hand_on_activation(owner);
        // Leaves the parent widget at once, although the deletion waits.
        if (child_widget) widget->setParent(nullptr);
        widget->deleteLater();
        mx::table_defer_free(widget);
    }
    return TRUE;
}
