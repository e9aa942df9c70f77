// The drag loop of COleDataSource::DoDragDrop: the modal responder first,
// then a driven drag (test runs) or a real Qt drag. Either way our own
// windows' drop targets are reached through the same visit.
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "mfc/wnd/ole/ole_qt.h"
#include "mfc/wnd/oledrag.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"

namespace mx {
namespace {

// Lives on DoDragDrop's stack for one drag. The loop pointer stays null in a Qt drag, which is how
// drag_finish knows that drag is not its to end.
struct drag_session {
    drop_visit visit;
    DWORD button = MK_LBUTTON;
    modal_loop* loop = nullptr;  // a driven drag's loop
    bool done = false;
};
// Non-null from the start of a drag until DoDragDrop returns, even after done is set, so it also
// bars a nested drag.
drag_session* g_session = nullptr;

// Answers the left button when none is held, as may be the case in a driven drag.
DWORD button_now() {
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if (b & Qt::RightButton) return MK_RBUTTON;
    if (b & Qt::MiddleButton) return MK_MBUTTON;
    return MK_LBUTTON;
}

DWORD button_of(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return MK_RBUTTON;
    case Qt::MiddleButton: return MK_MBUTTON;
    default: return MK_LBUTTON;
    }
}

// The window under a mouse event, with the event's point in its client
// coordinates.
HWND window_at(QObject* o, const QMouseEvent* m, POINT* client) {
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (HWND h = table_from_widget(w)) {
            // The point is mapped into the ancestor that owns the handle, not into the child
            // widget the event came to.
            QPoint p = w->mapFromGlobal(m->globalPosition().toPoint());
            *client = POINT{p.x(), p.y()};
            return h;
        }
    return nullptr;
}

// While a driven drag runs it holds the mouse and the keyboard, as the
// Windows drag loop does: moves hover, the release of the starting button
// drops, Escape cancels, nothing reaches the windows.
class drag_watch : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Once the drag is decided, events flow normally again even though the filter is still
        // installed.
        if (!g_session || g_session->done) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) drag_finish(false);
            return true;
        case QEvent::KeyRelease: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return o->isWidgetType();
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            if (!o->isWidgetType()) return false;  // the widget under it hears it next
            auto* m = static_cast<QMouseEvent*>(e);
            POINT client{};
            HWND w = window_at(o, m, &client);
            DWORD keys = keys_of(m->buttons(), m->modifiers());
            bool release = e->type() == QEvent::MouseButtonRelease;
            // On a release Qt's buttons() no longer includes the released button, so it is put
            // back for the drop target: a left release with Ctrl held gives 9 (MK_LBUTTON 1 plus
            // MK_CONTROL 8), not 8.
            if (release) keys |= button_of(m->button());
            // The hover comes before the finish so that the drop lands on the window and point of
            // the release, not of the last move.
            drag_hover(w, client, keys);
            if (release && button_of(m->button()) == g_session->button) drag_finish(true);
            return true;
        }
        default: return false;
        }
    }
};

// Lists one format per line; a format without a registered name appears as its number.
std::string format_names(const format_map& formats) {
    std::string text;
    for (const auto& [f, bytes] : formats) {
        char name[256];
        if (!text.empty()) text += "\n";
        if (GetClipboardFormatNameA(f, name, sizeof name))
            text += name;
        else
            text += std::to_string(f);
    }
    return text;
}

DROPEFFECT driven_drag(drag_session& s, std::function<void(HWND)> drive, HWND owner) {
    modal_loop loop;
    s.loop = &loop;
    drag_watch watch;
    qApp->installEventFilter(&watch);
    // Tied to the timer below: if the loop ends before the timer fires, destroying this object
    // cancels the call, which would otherwise use a dead session.
    QObject context;
    // The driver is started from inside the running loop, because drag_finish ends the drag by
    // ending that loop. It has to drop before it returns, or the drag is cancelled.
    QTimer::singleShot(0, &context, [&s, drive, owner] {
        if (drive) drive(owner);
        if (!s.done) drag_finish(false);  // the driver let go without a drop
    });
    loop.run();
    qApp->removeEventFilter(&watch);
    if (!s.done) {  // ended by a quit
        s.done = true;
        visit_leave(s.visit);
    }
    return s.visit.dropped ? s.visit.result : DROPEFFECT_NONE;
}

DROPEFFECT qt_drag(drag_session& s, const format_map& formats) {
    QObject* source = QApplication::activeWindow();
    auto* drag = new QDrag(source ? source : static_cast<QObject*>(qApp));  // Qt deletes it
    drag->setMimeData(mime_from_map(formats));
    Qt::DropActions allowed = actions_of(s.visit.ok);
    // With several effects allowed, copy is preferred to move and move to link.
    Qt::DropAction preferred = (s.visit.ok & DROPEFFECT_COPY)   ? Qt::CopyAction
                               : (s.visit.ok & DROPEFFECT_MOVE) ? Qt::MoveAction
                                                                : Qt::LinkAction;
    // Blocks until the drag ends. Meanwhile our own windows can fill s.visit through
    // session_visit.
    Qt::DropAction a = drag->exec(allowed, preferred);
    s.done = true;
    if (s.visit.entered) visit_leave(s.visit);
    // A drop on one of our windows reports the effect recorded in the visit rather than Qt's
    // action.
    if (s.visit.dropped) return s.visit.result;
    return effect_of(a) & s.visit.ok;  // another program's drop
}

}  // namespace

drop_visit* session_visit() noexcept { return g_session ? &g_session->visit : nullptr; }
bool drag_active() noexcept { return g_session && !g_session->done; }
DWORD drag_button() noexcept { return g_session ? g_session->button : 0; }

DROPEFFECT drag_hover(HWND w, POINT client, DWORD keys) {
    if (!drag_active()) return DROPEFFECT_NONE;
    drop_visit& v = g_session->visit;
    window_record* r = table_get(w);
    HWND rw = r ? drop_window_for(w) : nullptr;
    if (!rw) return visit_over(v, nullptr, client, keys);
    // The drop target can be a different window from the one under the mouse, so the point is
    // carried through global coordinates into that window's client area.
    if (rw != w) {
        window_record* t = table_get(rw);
        if (!r->widget || !t || !t->widget) return visit_over(v, nullptr, client, keys);
        QPoint p = t->widget->mapFromGlobal(r->widget->mapToGlobal(QPoint(client.x, client.y)));
        client = POINT{p.x(), p.y()};
    }
    return visit_over(v, rw, client, keys);
}

void drag_finish(bool drop) {
    if (!drag_active() || !g_session->loop) return;
    // Set before the target is called, so that a hover or finish made from within its drop or
    // leave handling does nothing.
    g_session->done = true;
    if (drop)
        visit_drop(g_session->visit);
    else
        visit_leave(g_session->visit);
    g_session->loop->end(0);
}

}  // namespace mx

DROPEFFECT COleDataSource::DoDragDrop(DWORD ok_effects, LPCRECT, COleDropSource*) {
    if (mx::g_session) return DROPEFFECT_NONE;  // one drag at a time
    mx::modal_request req;
    req.kind = mx::modal_kind::drag;
    req.text = mx::format_names(formats_);
    req.flags = ok_effects;
    req.handle = mx::table_from_widget(QApplication::activeWindow());
    mx::modal_reply reply = mx::ask_responder(req);
    // A ready answer ends the call here: no session starts and no drop target is visited.
    if (reply.mode == mx::modal_reply::answer) return reply.effect;

    mx::drag_session s;
    s.visit.data = mx::data_from_map(formats_);
    // Other bits, such as the scroll flag, are dropped so the targets are offered only real
    // effects.
    s.visit.ok = ok_effects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    s.button = mx::button_now();
    mx::g_session = &s;
    DROPEFFECT result = reply.mode == mx::modal_reply::run ? mx::driven_drag(s, reply.drive, req.handle)
                                                           : mx::qt_drag(s, formats_);
    // Cleared before s goes out of scope, as the pointer would otherwise dangle and block later
    // drags.
    mx::g_session = nullptr;
    return result;
}
