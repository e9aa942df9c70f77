// Drop targets: the registrations by window, the Qt drop events of a
// registered window, and the visit of a drag that both real drops and the
// in-process drag loop go through.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>

#include "mfc/wnd/ole/ole_qt.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

// An entry borrows its target from the caller of Register, and the target's destructor revokes it.
// The filter is a child of the window's widget, so the QPointer turns null when the widget dies
// first and deleting it then does nothing.
struct registration {
    COleDropTarget* target = nullptr;
    QPointer<QObject> filter;
};

std::map<HWND, registration>& registrations() {
    static std::map<HWND, registration> r;
    return r;
}

// The target registered at w; a registration whose window died is revoked
// here, so nothing reaches a dead window.
COleDropTarget* live_target(HWND w) {
    auto it = registrations().find(w);
    if (it == registrations().end()) return nullptr;
    if (!table_get(w)) {
        // The target forgets its window before the entry goes, so it can be registered elsewhere
        // and its own Revoke later returns at once.
        ole_access::window(*it->second.target) = nullptr;
        delete it->second.filter.data();
        registrations().erase(it);
        return nullptr;
    }
    return it->second.target;
}

// Dead handles are collected first because live_target erases from the map, which would invalidate
// the iterator of a running loop.
void prune_dead() {
    std::vector<HWND> dead;
    for (const auto& [w, reg] : registrations())
        if (!table_get(w)) dead.push_back(w);
    for (HWND w : dead) live_target(w);
}

// The visit of a drag that comes from outside the process. It outlives the single Qt events,
// because the entered window and the last answer must carry over from one event to the next.
drop_visit& external_visit() {
    static drop_visit v;
    return v;
}

// The registered window's Qt drop events, into the visit of the drag.
class drop_filter : public QObject {
public:
    drop_filter(HWND w, QObject* parent) : QObject(parent), hwnd_(w) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* d = static_cast<QDragMoveEvent*>(e);
            drop_visit& v = visit_of(d, e->type() == QEvent::DragEnter);
            DROPEFFECT eff = visit_over(v, hwnd_, point_of(d), keys_of(d->buttons(), d->modifiers()));
            if (eff) {
                d->setDropAction(preferred(eff));
                d->accept();
            } else if (e->type() == QEvent::DragEnter) {
                d->accept();  // keep hearing the moves; the drop stays refused until a move agrees
                d->setDropAction(Qt::IgnoreAction);
            } else {
                d->ignore();
            }
            return true;
        }
        case QEvent::DragLeave: {
            drop_visit& v = session_visit() ? *session_visit() : external_visit();
            // A leave for a window that is no longer the entered one is ignored, so it cannot end
            // the visit at another window.
            if (v.entered == hwnd_) visit_leave(v);
            e->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            drop_visit& v = visit_of(d, false);
            if (v.entered != hwnd_) return true;
            // visit_drop takes its point from the visit, so the drop's own position replaces that
            // of the last move.
            v.client = point_of(d);
            DROPEFFECT eff = visit_drop(v);
            if (eff) {
                d->setDropAction(preferred(eff));
                d->accept();
            } else {
                d->ignore();
            }
            return true;
        }
        default: return false;
        }
    }

private:
    // Reduces an effect mask to the one action Qt accepts, copy before move before link: copy and
    // move together (3) give CopyAction.
    static Qt::DropAction preferred(DROPEFFECT eff) {
        if (eff & DROPEFFECT_COPY) return Qt::CopyAction;
        if (eff & DROPEFFECT_MOVE) return Qt::MoveAction;
        return Qt::LinkAction;
    }
    // The event's position is in the registered window's widget, whose
    // coordinates are its client coordinates.
    static POINT point_of(const QDropEvent* d) {
        QPoint p = d->position().toPoint();
        return POINT{p.x(), p.y()};
    }
    // Our own drag keeps its bytes; another program's data is read from
    // the event's MIME data while it lasts.
    static drop_visit& visit_of(const QDropEvent* d, bool entering) {
        if (drop_visit* s = session_visit()) return *s;
        drop_visit& v = external_visit();
        // A fresh visit starts only while no window is entered; otherwise the old one stays, so
        // that visit_over can still tell the former target. The allowed effects come from the
        // source: copy and link give 1 | 4 = 5, and a target answering move (2) is then masked to
        // none.
        if (entering && !v.entered) {
            v = drop_visit{};
            v.ok = 0;
            if (d->possibleActions() & Qt::CopyAction) v.ok |= DROPEFFECT_COPY;
            if (d->possibleActions() & Qt::MoveAction) v.ok |= DROPEFFECT_MOVE;
            if (d->possibleActions() & Qt::LinkAction) v.ok |= DROPEFFECT_LINK;
        }
        // Guarded, since the MIME data belongs to the drag: once Qt deletes it, the lambda answers
        // null instead of a dangling pointer. Each event installs its own data again.
        QPointer<QMimeData> m(const_cast<QMimeData*>(d->mimeData()));
        v.data = data_from_mime([m]() -> const QMimeData* { return m.data(); });
        return v;
    }

    HWND hwnd_;
};

void call_leave(COleDropTarget* t, HWND w) { t->OnDragLeave(CWnd::FromHandle(w)); }

}  // namespace

// Climbs the parent chain from w itself. A null or unknown handle has no record and ends the walk
// at once.
HWND drop_window_for(HWND w) {
    for (window_record* r = table_get(w); r; r = table_get(r->parent))
        if (live_target(r->hwnd)) return r->hwnd;
    return nullptr;
}

DROPEFFECT visit_over(drop_visit& v, HWND rw, POINT client, DWORD keys) {
    v.keys = keys;
    COleDropTarget* t = rw ? live_target(rw) : nullptr;
    if (!t) {
        visit_leave(v);
        return DROPEFFECT_NONE;
    }
    COleDataObject data;
    ole_access::attach(data, v.data);
    CPoint pt(client.x, client.y);
    DROPEFFECT eff;
    // The first call over a window asks OnDragEnter alone and takes its answer as the effect;
    // OnDragOver is asked from the next call on. The old target is left before entered is set, or
    // the leave would go to the new window.
    if (v.entered != rw) {
        visit_leave(v);
        v.entered = rw;
        v.client = client;
        eff = t->OnDragEnter(CWnd::FromHandle(rw), &data, keys, pt);
    } else {
        v.client = client;
        eff = t->OnDragOver(CWnd::FromHandle(rw), &data, keys, pt);
    }
    // Effects the source does not allow are dropped: an answer of copy and move (3) against an ok
    // of copy (1) leaves 1.
    v.effect = eff & v.ok;
    return v.effect;
}

// The visit is reset before the target is called, so a nested call made from OnDragLeave finds
// nothing entered and sends no second leave. A window that died meanwhile gets no call.
void visit_leave(drop_visit& v) {
    HWND w = v.entered;
    v.entered = nullptr;
    v.effect = DROPEFFECT_NONE;
    if (COleDropTarget* t = w ? live_target(w) : nullptr) call_leave(t, w);
}

DROPEFFECT visit_drop(drop_visit& v) {
    HWND w = v.entered;
    COleDropTarget* t = w ? live_target(w) : nullptr;
    if (!t || !v.effect) {
        visit_leave(v);
        return DROPEFFECT_NONE;
    }
    // The answer is saved because the visit is reset before OnDrop runs; a leave arriving during a
    // long OnDrop then has no effect. The target receives the whole masked effect, which may hold
    // several bits.
    DROPEFFECT eff = v.effect;
    v.entered = nullptr;
    v.effect = DROPEFFECT_NONE;
    COleDataObject data;
    ole_access::attach(data, v.data);
    BOOL ok = t->OnDrop(CWnd::FromHandle(w), &data, eff, CPoint(v.client.x, v.client.y));
    v.dropped = ok != FALSE;
    v.result = ok ? eff : DROPEFFECT_NONE;
    return v.result;
}

}  // namespace mx

// Takes the entry out of the map before the object is gone, so no event reaches a destroyed
// target. The call is qualified because a derived override no longer applies here.
COleDropTarget::~COleDropTarget() { COleDropTarget::Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
    // Must precede the hwnd_ test below: if this target's former window has died, pruning clears
    // hwnd_ and the target can register again.
    mx::prune_dead();
    mx::window_record* r = wnd ? mx::table_get(wnd->m_hWnd) : nullptr;
    // Refuses a window without a record or widget, a target that is already registered, and a
    // window that already has a target.
    if (!r || !r->widget || hwnd_ || mx::live_target(r->hwnd)) return FALSE;
    QWidget* q = r->widget.data();
    auto* filter = new mx::drop_filter(r->hwnd, q);
    q->installEventFilter(filter);
    q->setAcceptDrops(true);
    mx::registrations()[r->hwnd] = mx::registration{this, filter};
    hwnd_ = r->hwnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (!hwnd_) return;
    auto it = mx::registrations().find(hwnd_);
    // The entry is removed only if it still names this target. Deleting the filter also takes it
    // off the widget.
    if (it != mx::registrations().end() && it->second.target == this) {
        delete it->second.filter.data();
        if (mx::window_record* r = mx::table_get(hwnd_); r && r->widget) r->widget->setAcceptDrops(false);
        mx::registrations().erase(it);
    }
    hwnd_ = nullptr;
}

// The defaults refuse everything. A derived target must answer an effect from OnDragEnter or
// OnDragOver to receive a drop, because visit_drop calls OnDrop only after a nonzero answer.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
