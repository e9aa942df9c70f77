// Timers: one per (window, id); setting it again restarts it; periods under
// 10 ms become 10 ms. A tick is pre-translated and delivered by the loop,
// also inside modal loops, and nothing arrives after KillTimer.
#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

#include "mfc/wnd/qtbridge.h"
#include "win32/clock.h"

namespace mx {
namespace {

// Links a window and id to the timer Qt runs for them. A thread timer has a null window.
struct timer_rec {
    HWND hwnd;
    UINT_PTR id;
    TIMERPROC proc;
    int qt_id;
};

std::vector<timer_rec> g_timers;
UINT_PTR g_next_thread_id = 0x7F00;

void fire(HWND w, UINT_PTR id);

class timer_host : public QObject {
protected:
    void timerEvent(QTimerEvent* e) override {
        for (const timer_rec& t : g_timers)
            if (t.qt_id == e->timerId()) {
                // The handler may add or kill timers and so invalidate this iteration. That is why
                // fire takes its arguments by value and the loop returns straight after it.
                fire(t.hwnd, t.id);
                return;
            }
    }
};

// Null until an application object exists. When that object is destroyed, the host and all timer
// records go with it, and a later application starts with an empty list.
timer_host* host() {
    static timer_host* h = nullptr;
    if (!h && QCoreApplication::instance()) {
        h = new timer_host;
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
            delete h;
            h = nullptr;
            g_timers.clear();
        });
    }
    return h;
}

timer_rec* find(HWND w, UINT_PTR id) {
    for (timer_rec& t : g_timers)
        if (t.hwnd == w && t.id == id) return &t;
    return nullptr;
}

void fire(HWND w, UINT_PTR id) {
    timer_rec* t = find(w, id);
    if (!t) return;
    // A timer whose window is gone removes itself at its next tick instead of being delivered.
    if (w && !table_get(w)) {
        KillTimer(w, id);
        return;
    }
    // Copied now, because pretranslate may run code that kills this timer or adds others, after
    // which t would dangle.
    TIMERPROC proc = t->proc;
    MSG m{w, WM_TIMER, id, reinterpret_cast<LPARAM>(proc), win32::tickcount(), {0, 0}};
    note_activity();
    if (pretranslate(m)) return;
    // A callback takes the place of the window message. A thread timer without one is seen by
    // pretranslate only.
    if (proc)
        proc(w, WM_TIMER, id, win32::tickcount());
    else if (w)
        deliver(w, WM_TIMER, id, 0);
}

}  // namespace

void kill_window_timers(HWND w) {
    for (auto it = g_timers.begin(); it != g_timers.end();) {
        if (it->hwnd == w) {
            if (timer_host* h = host()) h->killTimer(it->qt_id);
            it = g_timers.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs the tick inside this call and leaves Qt's schedule alone. True means the timer existed, not
// that a handler ran: the window may be dead or pretranslate may have taken the message.
bool fire_timer_now(HWND w, UINT_PTR id) {
    if (!find(w, id)) return false;
    fire(w, id);
    return true;
}

}  // namespace mx

UINT_PTR SetTimer(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc) {
    mx::timer_host* h = mx::host();
    if (!h) return 0;
    if (w && !mx::table_get(w)) return 0;
    if (!w) {
        // A thread timer: the id given is ignored, a fresh one is answered.
        do {
            // Counts up past ids still in use and skips 0 on wrap-around, since 0 is the failure
            // answer. The first id given is 0x7F01.
            if (++mx::g_next_thread_id == 0) mx::g_next_thread_id = 1;
        } while (mx::find(nullptr, mx::g_next_thread_id));
        id = mx::g_next_thread_id;
    }
    // Qt takes the period as an int, so larger values are capped: 3 becomes 10, 250 stays,
    // 0x80000000 becomes 0x7FFFFFFF.
    int period = ms < 10 ? 10 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
    // An existing pair keeps its record; only the Qt timer and the callback are replaced, so there
    // are never two records for one pair.
    if (mx::timer_rec* t = mx::find(w, id)) {
        h->killTimer(t->qt_id);
        t->qt_id = h->startTimer(period, Qt::PreciseTimer);
        t->proc = proc;
        return w ? (id ? id : 1) : id;
    }
    int qt = h->startTimer(period, Qt::PreciseTimer);
    if (!qt) return 0;
    mx::g_timers.push_back(mx::timer_rec{w, id, proc, qt});
    return w ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND w, UINT_PTR id) {
    for (auto it = mx::g_timers.begin(); it != mx::g_timers.end(); ++it) {
        if (it->hwnd == w && it->id == id) {
            // Qt's timer is stopped before the record that holds its id is erased.
            if (mx::timer_host* h = mx::host()) h->killTimer(it->qt_id);
            mx::g_timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
