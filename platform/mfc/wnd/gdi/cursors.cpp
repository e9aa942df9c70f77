// Cursors, registered window classes, the window update lock and the
// dialog-message check.
#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <map>
#include <string>

#include "mfc/base/cstring.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"
#include "win32/handles.h"

namespace mx {
namespace {

// Maps Win32 cursor handles, registered window classes and the window update lock onto Qt widgets.
// A cursor handle stands for a kernel object that holds a Qt shape number; LoadCursorA finds or
// creates it through a cache, and SetCursor and apply_window_class turn it back into a shape with
// cursor_shape. AfxRegisterWndClass records style, cursor and background under a generated name,
// which apply_window_class later looks up to dress a widget. The current cursor, show count and
// lock are plain globals shared by the functions below.
struct cursor_object : win32::kobject {
    int shape = Qt::ArrowCursor;
};

std::map<int, HCURSOR>& standard_cursors() {
    static std::map<int, HCURSOR> c;
    return c;
}
std::map<int, int>& resource_cursors() {
    static std::map<int, int> c;
    return c;
}

// Caches one handle per key. A cached handle is reused while it still resolves to a cursor object;
// otherwise a new object replaces the entry. The shape counts only on creation, so register_cursor
// must run before the first LoadCursorA of its id to take effect.
HCURSOR cursor_for_shape(int key, int shape) {
    auto& c = standard_cursors();
    auto it = c.find(key);
    if (it != c.end() && win32::handle_as<cursor_object>(it->second)) return it->second;
    auto o = std::make_shared<cursor_object>();
    o->shape = shape;
    HCURSOR h = static_cast<HCURSOR>(win32::handle_new(o));
    c[key] = h;
    return h;
}

int standard_shape(int id) {
    switch (id) {
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    // -1 means no standard cursor; callers test for >= 0 because Qt::ArrowCursor is 0.
    default: return -1;
    }
}

HCURSOR g_cursor = nullptr;
int g_show_count = 0;
bool g_hidden = false;
HWND g_locked = nullptr;

struct class_info {
    std::string name;
    UINT style;
    HCURSOR cursor;
    HBRUSH background;
};
std::vector<class_info>& registered_classes() {
    static std::vector<class_info> c;
    return c;
}

// Picks the widget whose cursor changes: the capture window first, then the window of the message
// being dispatched, then whatever lies under the pointer. A record found in the first two steps
// ends the search, even if its widget is null.
QWidget* cursor_target() {
    if (CWnd* cap = CWnd::GetCapture())
        if (window_record* r = table_get(cap->m_hWnd)) return r->widget.data();
    if (dispatch_frame* f = current_frame())
        if (window_record* r = table_get(f->msg.hwnd)) return r->widget.data();
    return QApplication::widgetAt(QCursor::pos());
}

}  // namespace

int cursor_shape(HCURSOR c) {
    auto o = win32::handle_as<cursor_object>(c);
    return o ? o->shape : -1;
}

void register_cursor(int resource_id, int shape) { resource_cursors()[resource_id] = shape; }

// A lock whose window has left the table counts as no lock, so a destroyed window can't block
// later ones.
HWND locked_window() { return table_get(g_locked) ? g_locked : nullptr; }

void apply_window_class(QWidget* w, const char* wndclass, bool top_level) {
    if (!w || !wndclass) return;
    for (const class_info& c : registered_classes()) {
        if (c.name != wndclass) continue;
        if (top_level) {
            // A top-most tool window has no task-bar entry; without a
            // parent Qt gives it an invisible owner of its own.
            w->setWindowFlag(Qt::Tool, true);
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            QRect g = w->geometry();
            g.moveCenter(screen_qrect().center());
            w->move(g.topLeft());
        }
        int shape = cursor_shape(c.cursor);
        if (shape >= 0) w->setCursor(static_cast<Qt::CursorShape>(shape));
        // A null brush leaves the palette alone, so the widget keeps its own background.
        if (auto b = gdi_get(c.background, OBJ_BRUSH); b && b->brush.lbStyle != BS_NULL) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, qcolor(b->brush.lbColor));
            w->setPalette(p);
            // Without auto-fill Qt would not paint a child widget's Window colour by itself.
            w->setAutoFillBackground(true);
        }
        return;
    }
}

}  // namespace mx

HCURSOR LoadCursorA(HINSTANCE hinst, LPCSTR name) {
    if (!name) return nullptr;
    // An integer resource is an id of at most 0xFFFF stored in the pointer itself; anything above
    // that is a real string.
    if (!IS_INTRESOURCE(name)) return nullptr;  // named cursors are not kept
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    // Without a module the standard ids come first; an id that is not standard still falls through
    // to the registered ones.
    if (!hinst) {
        int shape = mx::standard_shape(id);
        if (shape >= 0) return mx::cursor_for_shape(id, shape);
    }
    auto it = mx::resource_cursors().find(id);
    if (it == mx::resource_cursors().end()) {
        // The program's own module also answers the standard ids.
        int shape = mx::standard_shape(id);
        return shape >= 0 ? mx::cursor_for_shape(id, shape) : nullptr;
    }
    // The offset keeps program ids apart from standard ids in the shared cache: program id 32512
    // is stored under 98048, so it can't return the standard arrow.
    return mx::cursor_for_shape(0x10000 + id, it->second);
}

HCURSOR SetCursor(HCURSOR cursor) {
    // The old handle is reported only while it still resolves to a cursor.
    HCURSOR old = mx::cursor_shape(mx::g_cursor) >= 0 ? mx::g_cursor : nullptr;
    mx::g_cursor = cursor;
    if (!QCoreApplication::instance()) return old;
    int shape = mx::cursor_shape(cursor);
    // A null or unknown cursor hides the pointer over the target widget, since its shape is -1.
    if (QWidget* w = mx::cursor_target())
        w->setCursor(shape >= 0 ? static_cast<Qt::CursorShape>(shape) : Qt::BlankCursor);
    return old;
}

HCURSOR GetCursor() { return mx::cursor_shape(mx::g_cursor) >= 0 ? mx::g_cursor : nullptr; }

int ShowCursor(BOOL show) {
    mx::g_show_count += show ? 1 : -1;
    bool hide = mx::g_show_count < 0;
    // Qt keeps override cursors on a stack, so the code pushes or pops only when visibility
    // changes. Counts 0, -1, -2, -1, 0 give one push at the first -1 and one pop at the final 0.
    if (QCoreApplication::instance() && hide != mx::g_hidden) {
        if (hide)
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    mx::g_hidden = hide;
    return mx::g_show_count;
}

BOOL LockWindowUpdate(HWND w) {
    using mx::g_locked;
    if (w) {
        mx::window_record* r = mx::table_get(w);
        // One window can be locked at a time; a second request fails until
        // LockWindowUpdate(nullptr) releases the first.
        if (!r || mx::locked_window()) return FALSE;
        g_locked = w;
        if (r->widget) r->widget->setUpdatesEnabled(false);
        return TRUE;
    }
    mx::window_record* r = mx::table_get(g_locked);
    g_locked = nullptr;
    // With redraw switched off in the record, updates stay disabled after the unlock.
    if (r && r->widget && r->redraw) {
        r->widget->setUpdatesEnabled(true);  // also schedules the repaint
        r->widget->update();
    }
    return TRUE;
}

// FALSE tells the message loop that nothing was consumed, so it goes on to dispatch the message.
BOOL IsDialogMessageA(HWND, LPMSG) { return FALSE; }

// Style, cursor and background together identify a class; the icon takes no part. The class count
// goes into the name, so the third class starts with "Afx:2:".
LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON) {
    auto& classes = mx::registered_classes();
    for (const auto& c : classes)
        if (c.style == style && c.cursor == cursor && c.background == background) return c.name.c_str();
    CString name;
    name.Format("Afx:%u:%x:%p:%p", static_cast<unsigned>(classes.size()), style, static_cast<void*>(cursor),
                static_cast<void*>(background));
    classes.push_back({static_cast<const char*>(name), style, cursor, background});
    // The vector may move its strings: keep each name at a stable address.
    static std::vector<std::unique_ptr<std::string>> names;
    names.push_back(std::make_unique<std::string>(classes.back().name));
    return names.back()->c_str();
}
