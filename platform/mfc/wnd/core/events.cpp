// Qt events of hosted widgets become window messages. Input is queued
// (pre-translated first); Default() runs the widget's own handling.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

#include "mfc/wnd/qtbridge.h"
#include "win32/clock.h"

namespace mx {
namespace {

UINT mk_flags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    UINT f = 0;
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

LPARAM pack(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

struct key_pair {
    int qt;
    UINT vk;
};
const key_pair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},      {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};

UINT vk_of(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    for (const key_pair& k : kKeys)
        if (k.qt == key) return k.vk;
    return 0;
}

bool g_key_down[256];
}  // namespace
bool g_key_down_state(int vk) { return vk > 0 && vk < 256 && g_key_down[vk]; }
void note_key_event(const QEvent* e) {
    const auto* ke = static_cast<const QKeyEvent*>(e);
    const UINT vk = vk_of(ke->key());
    if (vk < 256) g_key_down[vk] = e->type() == QEvent::KeyPress;
    // A modifier released while a window outside the table had the
    // keyboard (a popup menu opened by Alt+F) never came here: another
    // key's own modifiers tell which are held now.
    if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) {
        const Qt::KeyboardModifiers held = ke->modifiers();
        g_key_down[VK_SHIFT] = (held & Qt::ShiftModifier) != 0;
        g_key_down[VK_CONTROL] = (held & Qt::ControlModifier) != 0;
        g_key_down[VK_MENU] = (held & Qt::AltModifier) != 0;
    }
}

namespace {
// Sees every key before its widget does: an edit of Qt's own inside a
// window (the ribbon's trigger field) passes Ctrl's press on to the
// window but keeps its release, which would leave Ctrl held for good.
class key_watch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) note_key_event(e);
        return false;
    }
};
}  // namespace

void watch_keys() {
    static QPointer<QCoreApplication> watched;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watched == app) return;
    watched = app;
    auto* watch = new key_watch;
    watch->setParent(app);  // goes with the application
    app->installEventFilter(watch);
}
namespace {

struct pending_msg {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Runs a series of messages for one Qt event; the event's own handling runs
// once, when every message of the series asked for it (or had no entry).
bool run_series(QWidget* self, HWND w, QEvent* e, base_event_fn base, const pending_msg* msgs, int n,
                bool queued, bool qt_default, bool* result) {
    QPoint gp = QCursor::pos();
    if (queued) {
        MSG m{w, msgs[0].msg, msgs[0].wp, msgs[0].lp, win32::tickcount(), {gp.x(), gp.y()}};
        if (pretranslate(m)) {
            e->accept();
            *result = true;
            return true;
        }
    }
    bool all_asked = true;
    bool event_done = false;
    bool event_result = false;
    for (int i = 0; i < n; ++i) {
        if (!table_get(w)) break;
        CWnd* obj = object_for(w);
        if (!obj) break;
        dispatch_frame f;
        f.msg = MSG{w, msgs[i].msg, msgs[i].wp, msgs[i].lp, win32::tickcount(), {gp.x(), gp.y()}};
        f.widget = self;
        f.event = e;
        f.base = base;
        f.qt_default = qt_default;
        f.defer_default = i + 1 < n;
        if (!all_asked) f.default_done = true;  // an earlier handler swallowed the event
        {
            frame_scope scope(f);
            obj->WindowProc(msgs[i].msg, msgs[i].wp, msgs[i].lp);
        }
        if (f.defer_default) {
            if (!f.default_asked) all_asked = false;
        } else if (f.default_done && f.qt_default && f.event) {
            event_done = f.default_asked && all_asked;
            event_result = f.event_result;
        }
    }
    if (queued) note_activity();
    if (!qt_default) {
        // Messages with our own default: the Qt event itself is consumed.
        e->ignore();
        *result = true;
        return true;
    }
    if (!event_done) e->accept();
    *result = event_done ? event_result : true;
    return true;
}

}  // namespace

bool route_event(QWidget* self, HWND w, QEvent* e, base_event_fn base, bool* result) {
    if (!table_get(w)) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // A disabled window gets no mouse messages: Qt hands the event on
        // to the parent, so the nearest enabled ancestor gets it in its
        // own client coordinates.
        if (!self->isEnabled()) return false;
        break;
    default: break;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        int row;
        switch (me->button()) {
        case Qt::LeftButton: row = 0; break;
        case Qt::RightButton: row = 1; break;
        case Qt::MiddleButton: row = 2; break;
        default: return false;
        }
        static const UINT kMsgs[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
        int col = e->type() == QEvent::MouseButtonPress ? 0 : e->type() == QEvent::MouseButtonRelease ? 1 : 2;
        QPoint p = me->position().toPoint() - QPoint(0, client_top(self));
        pending_msg m{kMsgs[row][col], mk_flags(me->buttons(), me->modifiers()), pack(p.x(), p.y())};
        return run_series(self, w, e, base, &m, 1, true, true, result);
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        QPoint p = me->position().toPoint() - QPoint(0, client_top(self));
        pending_msg m{WM_MOUSEMOVE, mk_flags(me->buttons(), me->modifiers()), pack(p.x(), p.y())};
        return run_series(self, w, e, base, &m, 1, true, true, result);
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint g = we->globalPosition().toPoint();
        int delta = we->angleDelta().y();
        pending_msg m{WM_MOUSEWHEEL,
                      MAKEWPARAM(mk_flags(we->buttons(), we->modifiers()),
                                 static_cast<WORD>(static_cast<short>(delta))),
                      pack(g.x(), g.y())};
        return run_series(self, w, e, base, &m, 1, true, true, result);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        UINT vk = vk_of(ke->key());
        bool press = e->type() == QEvent::KeyPress;
        note_key_event(e);
        bool alt = (ke->modifiers() & Qt::AltModifier) != 0 || vk == VK_F10;
        if (!vk && ke->text().isEmpty()) return false;
        LPARAM lp = 1 | (press ? 0 : (1 << 30) | (1u << 31));
        pending_msg msgs[2];
        int n = 0;
        if (press) {
            msgs[n++] = {static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, lp};
            std::string text = from_qstring(ke->text());
            unsigned char c = text.size() == 1 ? static_cast<unsigned char>(text[0]) : 0;
            if (!alt && c && !(ke->modifiers() & Qt::ControlModifier && c >= 0x20))
                msgs[n++] = {WM_CHAR, c, lp};
        } else {
            msgs[n++] = {static_cast<UINT>(alt ? WM_SYSKEYUP : WM_KEYUP), vk, lp};
        }
        run_series(self, w, e, base, msgs, n, true, true, result);
        // Alt+Space reaching a top-level window (no control took it) asks
        // for its system menu, as the system does.
        if (press && vk == VK_SPACE && (ke->modifiers() & Qt::AltModifier) && self->isWindow() &&
            table_get(w))
            deliver(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        if (press && vk == VK_F1 && table_get(w)) {
            HELPINFO hi{
                sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(w), reinterpret_cast<HANDLE>(w), 0, {0, 0}};
            deliver(w, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
        }
        return true;
    }
    case QEvent::Resize: {
        auto* re = static_cast<QResizeEvent*>(e);
        const int top = client_top(self);
        if (window_record* r = top ? table_get(w) : nullptr; r && r->menu_bar)
            r->menu_bar->setGeometry(0, 0, re->size().width(), top);
        const int client_height = std::max(0, re->size().height() - top);
        pending_msg m{WM_SIZE, SIZE_RESTORED, pack(re->size().width(), client_height)};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    case QEvent::Move: {
        auto* mv = static_cast<QMoveEvent*>(e);
        // The client area's place: below a top-level window's menu bar, in
        // the parent's client coordinates for a child.
        const int y = mv->pos().y() + client_top(self) - parent_client_top(self);
        pending_msg m{WM_MOVE, 0, pack(mv->pos().x(), y)};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    case QEvent::Paint: {
        pending_msg m{WM_PAINT, 0, 0};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    case QEvent::WindowActivate: {
        // A no-activate window activated by its showing hands the
        // activation back to the window that had it.
        window_record* r = table_get(w);
        if (r && r->activate_back && (r->exstyle & WS_EX_NOACTIVATE)) {
            QPointer<QWidget> back = r->activate_back;
            r->activate_back = nullptr;
            if (back->isVisible()) back->activateWindow();
        }
        return false;
    }
    case QEvent::FocusIn: {
        pending_msg m{WM_SETFOCUS, 0, 0};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    case QEvent::FocusOut: {
        pending_msg m{WM_KILLFOCUS, 0, 0};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    case QEvent::Close: {
        // Windows end only by DestroyWindow: the close box sends WM_CLOSE,
        // whose default destroys the window. A disabled window ignores it.
        e->ignore();
        *result = true;
        if (!self->isEnabled()) return true;
        pending_msg m{WM_CLOSE, 0, 0};
        bool r = false;
        run_series(self, w, e, base, &m, 1, false, false, &r);
        e->ignore();
        return true;
    }
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        pending_msg m{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w),
                      pack(ce->globalPos().x(), ce->globalPos().y())};
        return run_series(self, w, e, base, &m, 1, false, true, result);
    }
    default: return false;
    }
}

}  // namespace mx

SHORT GetKeyState(int vk) {
    Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    bool down = mx::g_key_down_state(vk);
    if (vk == VK_SHIFT) down = down || (m & Qt::ShiftModifier);
    if (vk == VK_CONTROL) down = down || (m & Qt::ControlModifier);
    if (vk == VK_MENU) down = down || (m & Qt::AltModifier);
    return static_cast<SHORT>(down ? 0x8000 : 0);
}
