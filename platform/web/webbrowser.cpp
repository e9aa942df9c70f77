// CWebBrowser2: the "Shell Embedding" host, its "Internet Explorer_Server"
// page window, navigation and the window classes for dialog templates.
#include "web/webbrowser.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

#include "mfc/wnd/ctl_qt.h"
#include "web/webview.h"
#include "win32/path.h"
#include "win32/ui.h"

// Builds the browser control out of two nested windows and decides what each navigation shows. The
// control object keeps no pointer to its page: calls look it up through the host's child records,
// and Create, Navigate and template set-up make it when it is missing. Navigate sorts its text by
// scheme; local files are read and rendered in the page view, while web addresses and PDF files go
// to the desktop and leave a link. The window classes must be registered before a host can be
// made, which a static object and the constructor both see to.
IMPLEMENT_DYNAMIC(CWebBrowser2, CWnd)

namespace {

constexpr const char* kHostClass = "Shell Embedding";
constexpr const char* kPageClass = "Internet Explorer_Server";

// The host lays its one child over its whole client area.
class HostWidget : public QWidget {
public:
    explicit HostWidget(QWidget* parent) : QWidget(parent) {
        // ensure_page later fetches this layout through the host's widget to add the page, which
        // then follows the host's size.
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
};

web::PageView* page_of(HWND host) {
    mx::window_record* r = mx::table_get(host);
    if (!r) return nullptr;
    for (HWND k : r->children) {
        mx::window_record* c = mx::table_get(k);
        if (c && c->wndclass == kPageClass) return dynamic_cast<web::PageView*>(c->widget.data());
    }
    return nullptr;
}

// Makes the page window inside a host that has none yet.
web::PageView* ensure_page(HWND host) {
    // Looking first makes repeated calls harmless: a host that has its page gets no second one.
    if (web::PageView* p = page_of(host)) return p;
    mx::window_record* r = mx::table_get(host);
    if (!r || !r->widget) return nullptr;
    RECT rc{0, 0, r->widget->width(), r->widget->height()};
    CWnd maker;
    if (!maker.CreateEx(0, kPageClass, "", WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(host), 0))
        return nullptr;
    // Detach takes the window away from the local CWnd, so the page outlives maker when this
    // function returns.
    HWND page = maker.Detach();
    mx::attach_control_proc(page);
    mx::window_record* pr = mx::table_get(page);
    if (!pr || !pr->widget) return nullptr;
    if (QLayout* l = r->widget->layout()) l->addWidget(pr->widget.data());
    pr->widget->show();
    return dynamic_cast<web::PageView*>(pr->widget.data());
}

LRESULT page_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // PageView::restart_marquee sets this timer on the page window; other timers and messages take
    // the control default.
    if (msg == WM_TIMER && wp == mx::kMarqueeTimer) {
        if (auto* v = mx::widget_as<web::PageView>(w)) v->step();
        return 0;
    }
    return mx::control_default(w, msg, wp, lp);
}

void host_init(HWND w, const mx::dlg_item&) {
    // A template names the control by its class id; the window itself is
    // the "Shell Embedding" host as everywhere else.
    if (mx::window_record* r = mx::table_get(w)) r->wndclass = kHostClass;
    ensure_page(w);
}

CWnd* make_browser() { return new CWebBrowser2; }

bool is_scheme(const std::string& s, const char* scheme) {
    std::size_t n = std::strlen(scheme);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

// "name:" with a scheme of two or more letters (a drive letter is a path).
bool has_other_scheme(const std::string& s) {
    std::size_t colon = s.find(':');
    // "C:\x" has its colon at index 1 and counts as a path; "mailto:x" has it at 6 and counts as a
    // scheme. In "dir/a:b" the slash fails the loop below, so that is a path too.
    if (colon == std::string::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

void show_local(web::PageView* v, const std::string& host_path) {
    QString qpath = mx::to_qstring(host_path);
    QUrl url = QUrl::fromLocalFile(QFileInfo(qpath).absoluteFilePath());
    // The location is set before the file is opened, so it changes even when the file cannot be
    // read; bytes then stays empty and, unless the name ends in pdf, a blank page is shown.
    v->set_location(mx::from_qstring(url.toString()), host_path);
    QFile f(qpath);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    QString suffix = QFileInfo(qpath).suffix().toLower();
    // The content test catches a PDF under another name, the suffix test one that could not be
    // read.
    if (bytes.startsWith("%PDF") || suffix == QLatin1String("pdf")) {
        // Documents go to the desktop's viewer; the control shows a link.
        win32::ui().shell_open(mx::from_qstring(QFileInfo(qpath).absoluteFilePath()).c_str());
        v->show_link(url.toString());
        return;
    }
    QString text = mx::to_qstring(bytes.toStdString());
    if (suffix == QLatin1String("txt")) text = QStringLiteral("<pre>%1</pre>").arg(text.toHtmlEscaped());
    v->show_html(text, url);
}

}  // namespace

namespace mx {

void register_web_browser() {
    static bool done = false;
    if (done) return;
    done = true;
    ensure_controls();
    control_class host{};
    host.wndclass = kHostClass;
    host.widget = [](QWidget* parent, DWORD) -> QWidget* { return new mx::Hosted<HostWidget>(parent); };
    host.proc = &control_default;
    host.object = &make_browser;
    host.init = &host_init;
    register_control(host);
    // The copy shares host_init, which renames a window made by class id to kHostClass.
    control_class by_id = host;
    by_id.wndclass = MX_WEBBROWSER_CLSID;
    register_control(by_id);
    control_class page{};
    page.wndclass = kPageClass;
    page.widget = [](QWidget* parent, DWORD) -> QWidget* { return new mx::Hosted<web::PageView>(parent); };
    page.proc = &page_proc;
    page.object = nullptr;
    page.init = nullptr;
    register_control(page);
}

namespace {
// Templates may name the control before any browser object exists.
struct registrar {
    registrar() { register_web_browser(); }
} g_registrar;
}  // namespace

}  // namespace mx

// A browser object with static lifetime may be built before g_registrar, so the constructor
// registers too.
CWebBrowser2::CWebBrowser2() { mx::register_web_browser(); }

BOOL CWebBrowser2::Create(LPCSTR, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    if (!CWnd::Create(kHostClass, name, style | WS_CHILD, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return ensure_page(m_hWnd) ? TRUE : FALSE;
}

void CWebBrowser2::Navigate(LPCSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    web::PageView* v = ensure_page(m_hWnd);
    if (!v || !url) return;
    std::string s = url;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    if (s.empty()) return;
    if (is_scheme(s, "http://") || is_scheme(s, "https://")) {
        // Remote pages are the desktop browser's; the control shows a link.
        win32::ui().shell_open(s.c_str());
        v->set_location(s, std::string());
        v->show_link(mx::to_qstring(s));
        return;
    }
    // This test must come before has_other_scheme, which would also accept "file:" and drop the
    // address.
    if (is_scheme(s, "file:")) {
        QString local = QUrl(mx::to_qstring(s)).toLocalFile();
        if (local.isEmpty()) return;
        show_local(v, mx::from_qstring(local));
        return;
    }
    // javascript:, about:, mailto: and the like are not followed.
    if (has_other_scheme(s)) return;
    show_local(v, win32::hostpath(s));
}

CString CWebBrowser2::get_LocationURL() const {
    web::PageView* v = page_of(m_hWnd);
    return CString(v ? v->location().c_str() : "");
}

CString CWebBrowser2::shown_text() const {
    web::PageView* v = page_of(m_hWnd);
    return CString(v ? mx::from_qstring(v->shown_text()).c_str() : "");
}

void CWebBrowser2::Refresh() {
    web::PageView* v = page_of(m_hWnd);
    // Navigate passes an empty path for web addresses, which leaves no file to show again.
    if (!v || v->local_path().empty()) return;
    std::string path = v->local_path();
    // This runs the whole local route again: the file is reread, a marquee restarts, and a PDF is
    // handed to the desktop's viewer once more.
    show_local(v, path);
}
