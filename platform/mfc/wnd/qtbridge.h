#pragma once
// PRIVATE to the platform targets: the bridge between the window table and
// Qt. Client code never includes this header.
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/wnd/wnd.h"
#include "mfc/wnd/winapp.h"

class QMenuBar;

namespace mx {

// ---- text ------------------------------------------------------------------
QString to_qstring(const char* bytes);
QString to_qstring(const std::string& bytes);
std::string from_qstring(const QString& s);

// ---- the window table ------------------------------------------------------
struct window_record {
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;
    std::string wndclass;
    DWORD style = 0;
    DWORD exstyle = 0;
    int id = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;     // creation (template) order
    std::string text;               // the bytes the program gave
    bool text_from_widget = false;  // the user changed it since
    std::map<std::string, HANDLE> props;
    CWnd* object = nullptr;  // attached object (permanent or temporary)
    bool temporary = false;
    bool destroying = false;
    bool redraw = true;
    HFONT font = nullptr;      // WM_SETFONT
    WNDPROC proc = nullptr;    // for windows driven by a plain procedure
    HICON icon_big = nullptr;  // WM_SETICON
    HICON icon_small = nullptr;
    std::shared_ptr<CMenu> system_menu;  // made by GetSystemMenu
    // A no-activate window hands the activation its showing took back here.
    QPointer<QWidget> activate_back;
    // Shown while its client area was empty: Qt shows it once it has a size.
    bool shown_empty = false;
    HMENU menu = nullptr;        // SetMenu
    QPointer<QWidget> menu_bar;  // a top-level window's bar showing it
    // The last typed view of the widget widget_as answered (its type's key
    // and the widget it was taken from), so a control's procedure does not
    // cast on every message.
    const void* cast_key = nullptr;
    const QWidget* cast_from = nullptr;
    void* cast_view = nullptr;
};

// A new record for widget (which must be a Hosted<>, or null for a window
// without a widget); answers its handle.
HWND table_add(QWidget* widget, const char* wndclass, DWORD style, DWORD exstyle, int id, HWND parent,
               HWND owner);
window_record* table_get(HWND w) noexcept;
void table_remove(HWND w) noexcept;
HWND table_from_widget(const QWidget* w) noexcept;
std::vector<HWND> table_all();

// The widget of a destroyed window waits for a pump or the loop's next
// turn: DestroyWindow may run inside one of its own events.
void table_defer_free(QWidget* widget);
// Frees the waiting widgets, except one that holds an object whose Qt
// event or window message is still being handled on the stack (it waits
// for the next call). Every pump and modal loop calls it.
void free_destroyed_widgets();
// Adds the objects whose Qt event is being delivered on the stack,
// innermost first (known when platform_start made the application).
void receivers_in_delivery(std::vector<const QObject*>* out);

// The object for a window (permanent or a new temporary one).
CWnd* object_for(HWND w);

// ---- messages -----------------------------------------------------------
// Runs the window procedure synchronously.
LRESULT deliver(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The default of the frame messages (WM_SETICON, WM_GETICON,
// WM_SYSCOMMAND, WM_QUERYDRAGICON, WM_STYLECHANGED); false for any other
// message.
bool frame_default(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
// A top-level window's menu bar sits above its client area, which starts
// this many pixels down the widget (0 without a bar). Placing children,
// client coordinates, mouse messages, WM_SIZE and WM_PAINT follow it.
int client_top(const QWidget* w) noexcept;
// The client top of a child widget's parent (0 for a top-level widget).
int parent_client_top(const QWidget* child) noexcept;
// Fills bar with the items of menu h: a popup asks owner first
// (WM_INITMENUPOPUP), a chosen item posts WM_COMMAND to owner.
void fill_menu_bar(QMenuBar* bar, HMENU h, HWND owner);
// Pops the system menu of w's top-level window at the window's corner.
void track_system_menu(HWND w);
// True when the run loop chose the offscreen platform itself because
// neither X11 nor Wayland was there (an explicit QT_QPA_PLATFORM is a choice).
bool display_missing() noexcept;
// Tests play a run without a display.
void set_display_missing(bool missing) noexcept;
// The application's pre-translation; true drops the message.
bool pretranslate(MSG& msg);
// The loop wants an idle pass before it sleeps.
void note_activity() noexcept;
void install_idle_hook();

// One frame per message being dispatched: Default() reads it.
using base_event_fn = bool (*)(QWidget* self, QEvent* e);
struct dispatch_frame {
    MSG msg{};
    QWidget* widget = nullptr;     // the window's widget: not freed while the frame lives
    QEvent* event = nullptr;       // the Qt event behind the message, if any
    base_event_fn base = nullptr;  // the widget class's own event()
    bool qt_default = false;       // Default() runs base(event), else DefWindowProc
    bool defer_default = false;    // a later message of the same event runs it
    bool default_done = false;
    bool default_asked = false;
    LRESULT default_result = 0;
    bool event_result = false;
    dispatch_frame* prev = nullptr;
};
dispatch_frame* current_frame() noexcept;
struct frame_scope {
    explicit frame_scope(dispatch_frame& f) noexcept;
    ~frame_scope();
    dispatch_frame& frame;
};

// Routes a Qt event of a hosted widget into the window procedure; answers
// true with *result when it did.
bool route_event(QWidget* self, HWND w, QEvent* e, base_event_fn base, bool* result);
bool g_key_down_state(int vk);
// Notes a key press or release (QKeyEvent) wherever it goes, for
// GetKeyState: the key itself, and the modifiers another key carries.
void note_key_event(const QEvent* e);
// A file dialog's filter pairs ("Desc\0*.a;*.b\0...\0\0") as the name
// filters of Qt's file dialog.
QStringList file_name_filters(const char* pairs);
// Has every key of the application noted, whichever widget it goes to
// (once per application; the first window asks).
void watch_keys();

// A widget whose events go through the window procedure.
struct hosted_base {
    virtual ~hosted_base() = default;
    HWND hwnd = nullptr;
};
template <class W>
class Hosted : public W, public hosted_base {
public:
    using W::W;
    static bool base_event(QWidget* self, QEvent* e) { return static_cast<Hosted*>(self)->W::event(e); }

protected:
    bool event(QEvent* e) override {
        bool r = false;
        if (hwnd && route_event(this, hwnd, e, &Hosted::base_event, &r)) return r;
        return W::event(e);
    }
};
void set_hosted_hwnd(QWidget* widget, HWND w) noexcept;

// Widget factories per window class (controls register theirs); null:
// a plain hosted QWidget.
using widget_factory = QWidget* (*)(QWidget* parent, DWORD style);
void register_widget_factory(const char* wndclass, widget_factory make);

// ---- loops ----------------------------------------------------------------
// A modal loop: run() until end(code); a quit ends it with -1 (and stays
// pending for the loops outside).
class modal_loop {
public:
    int run();
    void end(int code);
    bool running() const noexcept { return running_; }

private:
    void* loop_ = nullptr;
    bool running_ = false;
    bool ended_ = false;
    int code_ = 0;
    friend void end_loops_for_quit();
    bool exiting_ = false;
};
void end_loops_for_quit();
// The application's main loop (CWinApp::Run) is this loop.
bool main_loop_is(const modal_loop* l) noexcept;
void set_main_loop(modal_loop* l) noexcept;

bool post(HWND w, UINT msg, WPARAM wp, LPARAM lp);
std::size_t queue_length() noexcept;
void reset_queue() noexcept;
bool quit_pending(int* code) noexcept;
void clear_quit() noexcept;

// ---- timers -----------------------------------------------------------------
void kill_window_timers(HWND w);
// Delivers the timer's tick now (test kit); false when there is no such timer.
bool fire_timer_now(HWND w, UINT_PTR id);

// The top-level widget a modal request should belong to.
QWidget* owner_widget(HWND owner);

}  // namespace mx
