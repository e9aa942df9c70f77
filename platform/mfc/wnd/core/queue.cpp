// The posted-message queue, quitting, pumping and modal loops. Posted
// messages keep their order, are delivered by the loop (never inside the
// posting call) and are dropped for windows that died meanwhile.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <deque>

#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winapp.h"
#include "win32/clock.h"

namespace mx {
namespace {

struct posted {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool thread;  // posted to the thread (null window)
};

std::deque<posted> g_queue;
bool g_wake_pending = false;
bool g_quit_pending = false;
int g_quit_code = 0;
bool g_idle_needed = false;
bool g_in_idle = false;
std::vector<modal_loop*> g_loops;
DWORD g_msg_time = 0;

void deliver_one();

class waker : public QObject {
protected:
    void customEvent(QEvent*) override {
        g_wake_pending = false;
        deliver_one();
    }
};

waker* the_waker() {
    static waker* w = nullptr;
    if (!w && QCoreApplication::instance()) {
        w = new waker;
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
            delete w;
            w = nullptr;
        });
    }
    return w;
}

const QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::User + 0x4D58);

void wake() {
    if (g_wake_pending) return;
    if (waker* w = the_waker()) {
        g_wake_pending = true;
        QCoreApplication::postEvent(w, new QEvent(kWake));
    }
}

void dispatch_posted(const posted& p) {
    if (p.msg == WM_QUIT) {
        // Reaching a posted WM_QUIT acts as PostQuitMessage.
        PostQuitMessage(static_cast<int>(p.wp));
        return;
    }
    if (!p.thread && !table_get(p.hwnd)) return;  // the window died meanwhile
    g_msg_time = win32::tickcount();
    MSG m{p.hwnd, p.msg, p.wp, p.lp, g_msg_time, {0, 0}};
    note_activity();
    if (pretranslate(m)) return;
    if (!p.thread) deliver(m.hwnd, m.message, m.wParam, m.lParam);
}

void deliver_one() {
    if (!g_queue.empty()) {
        posted p = g_queue.front();
        g_queue.pop_front();
        dispatch_posted(p);
    }
    if (!g_queue.empty())
        wake();
    else if (g_quit_pending)
        end_loops_for_quit();
}

}  // namespace

void note_activity() noexcept { g_idle_needed = true; }

void install_idle_hook() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) return;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
        // Every loop, the main one and modal ones, frees destroyed windows
        // before it sleeps.
        free_destroyed_widgets();
        if (!g_idle_needed || g_in_idle) return;
        CWinApp* app = AfxGetApp();
        g_idle_needed = false;
        if (!app) return;
        g_in_idle = true;
        // OnIdle runs until it answers FALSE or a message arrives; the cap
        // keeps an idle handler that always answers TRUE from starving input.
        for (LONG n = 0; n < 1000; ++n) {
            if (!app->OnIdle(n)) break;
            if (!g_queue.empty()) break;
        }
        g_in_idle = false;
    });
}

bool post(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (w && !table_get(w)) return false;
    g_queue.push_back(posted{w, msg, wp, lp, w == nullptr});
    wake();
    return true;
}

std::size_t queue_length() noexcept { return g_queue.size(); }

void reset_queue() noexcept {
    g_queue.clear();
    g_quit_pending = false;
    g_quit_code = 0;
}

bool quit_pending(int* code) noexcept {
    if (code) *code = g_quit_code;
    return g_quit_pending;
}

void clear_quit() noexcept { g_quit_pending = false; }

int modal_loop::run() {
    if (running_) return -1;
    QEventLoop loop;
    loop_ = &loop;
    running_ = true;
    ended_ = false;
    exiting_ = false;
    g_loops.push_back(this);
    // Windows destroyed before a modal loop are not left for its caller's
    // return: Qt runs a deferred delete only back at the level that posted
    // it, never in a loop nested deeper.
    free_destroyed_widgets();
    if (g_quit_pending) {
        ended_ = true;
        code_ = -1;
        wake();
    } else {
        loop.exec();
    }
    std::erase(g_loops, this);
    running_ = false;
    loop_ = nullptr;
    // Outer loops see a pending quit too.
    if (g_quit_pending) wake();
    return code_;
}

void modal_loop::end(int code) {
    if (!running_ || exiting_) return;
    code_ = code;
    ended_ = true;
    exiting_ = true;
    static_cast<QEventLoop*>(loop_)->exit(0);
}

// The application's main loop runs and no loop inside it (no modal
// dialog, message box or tracked menu of the window layer).
bool only_main_loop_runs() noexcept { return g_loops.size() == 1 && main_loop_is(g_loops.front()); }

void end_loops_for_quit() {
    // The innermost loop that is not already ending gets the quit.
    for (auto it = g_loops.rbegin(); it != g_loops.rend(); ++it) {
        modal_loop* l = *it;
        if (l->exiting_) continue;
        bool is_main = it + 1 == g_loops.rend() && main_loop_is(l);
        if (is_main) {
            g_quit_pending = false;
            l->end(g_quit_code);
        } else {
            l->end(-1);
        }
        return;
    }
}

}  // namespace mx

void PostQuitMessage(int code) {
    mx::g_quit_pending = true;
    mx::g_quit_code = code;
    mx::wake();
}

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT remove) {
    AfxPumpPendingMessages();
    int code = 0;
    if (mx::quit_pending(&code)) {
        if (msg) *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, mx::g_msg_time, {0, 0}};
        if (remove & PM_REMOVE) mx::clear_quit();
        return TRUE;
    }
    return FALSE;
}

BOOL AfxPumpPendingMessages() {
    if (!QCoreApplication::instance()) return !mx::g_quit_pending;
    // Everything pending now is processed: Qt's events (input, timers,
    // paints) and the posted messages, including those they post, within a
    // bound so that a handler that re-posts itself cannot hold the pump.
    for (int round = 0; round < 64; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::size_t n = mx::g_queue.size();
        if (!n) break;
        for (std::size_t i = 0; i < n && !mx::g_queue.empty(); ++i) {
            mx::posted p = mx::g_queue.front();
            mx::g_queue.pop_front();
            mx::dispatch_posted(p);
        }
    }
    // Windows destroyed before or during the pump are freed now, not when
    // the handler that pumps returns.
    mx::free_destroyed_widgets();
    return !mx::g_quit_pending;
}

namespace {

// Eats the input events whose receiver is the guarded widget or lies
// inside it, while it is installed on the application.
class input_dropper : public QObject {
public:
    explicit input_dropper(QWidget* root) : root_(root) {}

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: break;
        default: return false;
        }
        auto* w = qobject_cast<QWidget*>(target);
        return w && root_ && (w == root_ || root_->isAncestorOf(w));
    }

private:
    QPointer<QWidget> root_;
};

}  // namespace

void AfxDropPendingInput(HWND w) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    mx::window_record* r = w ? mx::table_get(w) : nullptr;
    input_dropper dropper(r ? r->widget.data() : nullptr);
    app->installEventFilter(&dropper);
    // The window system's input reaches the windows in two hops (read from
    // the display connection, then delivered), each taken by one round.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    app->removeEventFilter(&dropper);
}

DWORD GetMessageTime() { return mx::g_msg_time; }

UINT RegisterWindowMessageA(LPCSTR name) {
    static std::map<std::string, UINT> ids;
    if (!name || !*name) return 0;
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    UINT id = 0xC000 + static_cast<UINT>(ids.size());
    if (id > 0xFFFF) return 0;
    ids.emplace(key, id);
    return id;
}

namespace mx {
namespace {
modal_loop* g_main_loop = nullptr;
}
bool main_loop_is(const modal_loop* l) noexcept { return l && l == g_main_loop; }
void set_main_loop(modal_loop* l) noexcept { g_main_loop = l; }
}  // namespace mx
