#include "mfc/wnd/winapp.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

int __argc = 0;
char** __argv = nullptr;

namespace {
CWinApp* g_app = nullptr;
void (*g_init_hook)() = nullptr;
int g_qt_argc = 0;

// The receivers of the Qt events being delivered, innermost first: a
// destroyed window's widget is not freed while one of them is its own.
struct delivery {
    const QObject* receiver;
    delivery* outer;
};
delivery* g_delivering = nullptr;

class application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        delivery d{receiver, g_delivering};
        g_delivering = &d;
        struct pop {
            delivery& d;
            ~pop() { g_delivering = d.outer; }
        } popper{d};
        return QApplication::notify(receiver, e);
    }
};
std::unique_ptr<application> g_qapp;
}  // namespace

void mx::receivers_in_delivery(std::vector<const QObject*>* out) {
    for (const delivery* d = g_delivering; d; d = d->outer) out->push_back(d->receiver);
}

CWinApp* AfxGetApp() noexcept { return g_app; }
CWnd* AfxGetMainWnd() noexcept {
    if (!g_app || !g_app->m_pMainWnd) return nullptr;
    return mx::table_get(g_app->m_pMainWnd->m_hWnd) ? g_app->m_pMainWnd : nullptr;
}
void AfxSetProcessInitHook(void (*fn)()) { g_init_hook = fn; }

void CCommandLineInfo::ParseParam(const char*, BOOL, BOOL) {}

CWinApp::CWinApp(LPCSTR app_name) {
    if (app_name) {
        m_app_name_store = app_name;
        m_pszAppName = m_app_name_store.GetString();
    }
    m_prev_app = g_app;
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = m_prev_app;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    mx::modal_loop loop;
    mx::set_main_loop(&loop);
    int code = loop.run();
    mx::set_main_loop(nullptr);
    m_quit_code = code;
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_quit_code; }

namespace {
bool (*g_keys_first)(MSG*) = nullptr;
}
void mx::set_keys_first_hook(bool (*fn)(MSG*)) { g_keys_first = fn; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    if (!msg) return FALSE;
    if (g_keys_first && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && g_keys_first(msg))
        return TRUE;
    // From the target up to its top-level window.
    HWND w = msg->hwnd;
    while (mx::window_record* r = mx::table_get(w)) {
        if (r->object && !r->temporary && r->object->PreTranslateMessage(msg)) return TRUE;
        if (!(r->style & WS_CHILD)) break;
        w = r->parent;
    }
    return FALSE;
}

namespace {
void (*g_idle_update)() = nullptr;
}
void mx::set_idle_update_hook(void (*fn)()) { g_idle_update = fn; }

BOOL CWinApp::OnIdle(LONG n) {
    if (n == 0 && g_idle_update) g_idle_update();
    return n < 1;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (int i = 1; i < __argc; ++i) {
        const char* p = __argv[i];
        BOOL flag = FALSE;
        if (p[0] == '/' || p[0] == '-') {
            flag = TRUE;
            ++p;
        }
        info.ParseParam(p, flag, i == __argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo&) { return TRUE; }

void CWinApp::SetRegistryKey(LPCSTR key) {
    m_registry_store = key ? key : "";
    m_pszRegistryKey = m_registry_store.GetString();
}
void CWinApp::SetRegistryKey(UINT id) {
    CString s;
    s.LoadString(id);
    SetRegistryKey(s.GetString());
}
void CWinApp::LoadStdProfileSettings(UINT) {}
void CWinApp::SetAppID(LPCSTR id) { m_appid_store = id ? id : ""; }
void CWinApp::EnableTaskbarInteraction(BOOL) {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }
BOOL AfxInitRichEdit2() { return TRUE; }
void AfxEnableControlContainer() {}
BOOL AfxOleInit() { return TRUE; }
void AfxOleTerm(BOOL) {}

namespace mx {

void install_ui_table();

std::string quote_command_line(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) out += ' ';
        std::string a = argv[i] ? argv[i] : "";
        bool needs = a.empty() || a.find_first_of(" \t\"") != std::string::npos;
        if (!needs) {
            out += a;
            continue;
        }
        out += '"';
        std::size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++slashes;
            } else if (c == '"') {
                out.append(slashes * 2 + 1, '\\');
                slashes = 0;
            } else {
                out.append(slashes, '\\');
                slashes = 0;
            }
            if (c != '\\') out += c;
        }
        out.append(slashes * 2, '\\');
        out += '"';
    }
    return out;
}

namespace {
bool g_no_display = false;
}
bool display_missing() noexcept { return g_no_display; }
void set_display_missing(bool missing) noexcept { g_no_display = missing; }

bool platform_start(int& argc, char** argv) {
    if (QCoreApplication::instance()) return true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const char* platform = "offscreen";
        g_no_display =
            qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            platform = "xcb";
        else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            platform = "wayland";
        qputenv("QT_QPA_PLATFORM", platform);
    }
    g_qt_argc = argc;
    g_qapp = std::make_unique<application>(g_qt_argc, argv);
    // Commands print "%f": numbers always use the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* s = QStyleFactory::create("Fusion")) QApplication::setStyle(s);
    static const char* const kSans[] = {"MS Sans Serif", "MS Shell Dlg", "Microsoft Sans Serif",
                                        "Tahoma",        "Arial",        "Segoe UI"};
    for (const char* f : kSans) QFont::insertSubstitutions(f, {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans"});
    install_palette();
    install_ui_table();
    install_idle_hook();
    // Every control class is known from the start, so FromHandle and
    // GetDlgItem answer the typed control object for any control window.
    ensure_controls();
    return true;
}

void platform_stop() {
    for (HWND w : table_all()) DestroyWindow(w);
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    free_destroyed_widgets();
    reset_queue();
    g_qapp.reset();
}

}  // namespace mx

namespace mx {
// The application's main loop runs and no loop inside it (queue.cpp).
bool only_main_loop_runs() noexcept;
}  // namespace mx

namespace {

// An end asked from outside the program (SIGTERM, SIGINT, SIGHUP: a
// session that ends, Ctrl+C in the terminal, kill) is taken as the user's
// close: the main window gets WM_CLOSE, whose handler runs the program's
// own shut-down, as the close box does. While a dialog runs over the main
// window (or the start-up has none yet) that dialog's loop ends as a quit
// ends it, and the close is tried again shortly; after ten seconds of
// dialogs the main loop ends instead. The signal only writes a byte into
// a pipe; the loop reads it.
constinit int g_end_pipe[2] = {-1, -1};
int g_end_tries = 0;
bool g_close_posted = false;
constexpr int kEndRetryMs = 200;
constexpr int kEndTries = 50;

void on_end_signal(int) {
    const int saved = errno;
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g_end_pipe[1], &b, 1);  // a full pipe already asks
    errno = saved;
}

void end_on_request() {
    CWnd* main = AfxGetMainWnd();
    if (++g_end_tries > kEndTries) {
        PostQuitMessage(0);
        return;
    }
    if (main && main->m_hWnd && mx::only_main_loop_runs() && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget()) {
        // The close road takes it from here, once: it may run loops of its
        // own while it uploads, and a second close must not start there.
        g_close_posted = true;
        main->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    // A dialog of Qt's own (a file dialog) or an open menu closes as its
    // Escape closes it; the window layer's loops end as a quit ends them.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    else if (QWidget* modal = QApplication::activeModalWidget(); modal && !mx::table_from_widget(modal))
        modal->close();
    else
        mx::end_loops_for_quit();
    QTimer::singleShot(kEndRetryMs, qApp, [] { end_on_request(); });
}

void take_end_requests() {
    if (g_end_pipe[0] >= 0 || ::pipe2(g_end_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_end_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(g_end_pipe[0], buf, sizeof buf) > 0) {}
        if (!g_close_posted) end_on_request();
    });
    struct sigaction sa {};
    sa.sa_handler = &on_end_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

int AfxWinMain(int argc, char** argv, std::initializer_list<const mx::resource_set*> sets) {
    __argc = argc;
    __argv = argv;
    if (g_init_hook) g_init_hook();
    for (const mx::resource_set* s : sets) mx::add_resource_set(s);
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    if (!mx::platform_start(argc, argv)) return -1;
    take_end_requests();
    if (app->m_pszAppName) AfxSetAppTitle(app->m_pszAppName);
    app->m_cmdline_store = mx::quote_command_line(argc, argv).c_str();
    app->m_lpCmdLine = app->m_cmdline_store.GetBuffer();
    int code;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    mx::platform_stop();
    return code;
}

namespace mx {
bool pretranslate(MSG& msg) {
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(&msg) != FALSE;
    HWND w = msg.hwnd;
    while (window_record* r = table_get(w)) {
        if (r->object && !r->temporary && r->object->PreTranslateMessage(&msg)) return true;
        if (!(r->style & WS_CHILD)) break;
        w = r->parent;
    }
    return false;
}
}  // namespace mx
