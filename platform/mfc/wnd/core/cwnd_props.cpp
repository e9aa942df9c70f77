// CWnd's text, geometry, visibility, focus, styles, family and properties.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/redraw.h"
#include "win32/standin.h"

namespace {

mx::window_record* rec(HWND w) { return mx::table_get(w); }
QWidget* widget_of(HWND w) {
    mx::window_record* r = rec(w);
    return r ? r->widget.data() : nullptr;
}

// The record's bytes, unless the user changed the widget's text since.
std::string text_of(mx::window_record* r) { return r ? r->text : std::string(); }

}  // namespace

void CWnd::SetWindowText(LPCSTR text) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int CWnd::GetWindowText(LPSTR buf, int size) const {
    if (!buf || size <= 0) return 0;
    std::string t = text_of(rec(m_hWnd));
    std::size_t n = mx::utf8_cut(t.data(), t.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

void CWnd::GetWindowText(CString& text) const { text = CString(text_of(rec(m_hWnd))); }
int CWnd::GetWindowTextLength() const { return static_cast<int>(text_of(rec(m_hWnd)).size()); }

namespace {
// A dialog without a sizing border is fixed at its size for the user; the
// program may still resize it, and it stays fixed at the new size.
// g is in the parent's client coordinates.
void place(QWidget* q, const QRect& g) {
    if (q->isWindow() && q->minimumSize() == q->maximumSize() && g.size() != q->size())
        q->setFixedSize(g.size());
    q->setGeometry(g.translated(0, mx::parent_client_top(q)));
    // A window shown while it had no size appears once it has one.
    mx::window_record* r = mx::table_get(mx::table_from_widget(q));
    if (r && r->shown_empty && !g.isEmpty()) {
        r->shown_empty = false;
        q->show();
    }
}
}  // namespace

void CWnd::MoveWindow(int x, int y, int w, int h, BOOL) {
    if (QWidget* q = widget_of(m_hWnd)) place(q, QRect(x, y, w > 0 ? w : 0, h > 0 ? h : 0));
}
void CWnd::MoveWindow(LPCRECT r, BOOL repaint) {
    if (r) MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    QWidget* q = widget_of(m_hWnd);
    if (!q) return FALSE;
    QRect g = q->geometry().translated(0, -mx::parent_client_top(q));
    if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
    if (!(flags & SWP_NOSIZE)) g.setSize(QSize(cx > 0 ? cx : 0, cy > 0 ? cy : 0));
    place(q, g);
    if (!(flags & SWP_NOZORDER) && after) {
        // Among its siblings (a child) or the top-level windows.
        if (after == &wndTop) {
            q->raise();
        } else if (after == &wndBottom) {
            q->lower();
        } else if (after == &wndTopMost || after == &wndNoTopMost) {
            if (q->isWindow()) {
                mx::window_record* r = rec(m_hWnd);
                const bool top = after == &wndTopMost;
                if (r) r->exstyle = top ? (r->exstyle | WS_EX_TOPMOST) : (r->exstyle & ~DWORD(WS_EX_TOPMOST));
                const bool shown = q->isVisible();
                q->setWindowFlag(Qt::WindowStaysOnTopHint, top);
                if (shown) q->show();
            }
            q->raise();
        } else if (QWidget* other = widget_of(after->m_hWnd); other && other != q) {
            q->stackUnder(other);
        }
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetClientRect(LPRECT r) const {
    if (!r) return;
    QWidget* q = widget_of(m_hWnd);
    *r = q ? RECT{0, 0, q->width(), std::max(0, q->height() - mx::client_top(q))} : RECT{0, 0, 0, 0};
    if (mx::is_desktop(m_hWnd)) {
        QRect s = mx::screen_qrect();
        *r = RECT{0, 0, s.width(), s.height()};
    }
}

void CWnd::GetWindowRect(LPRECT r) const {
    if (!r) return;
    QWidget* q = widget_of(m_hWnd);
    if (!q) {
        QRect s = mx::is_desktop(m_hWnd) ? mx::screen_qrect() : QRect();
        *r = RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()};
        return;
    }
    if (q->isWindow()) {
        // A top-level window's rectangle includes its frame.
        QRect f = q->frameGeometry();
        *r = RECT{f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
    } else {
        QPoint tl = q->mapToGlobal(QPoint(0, 0));
        *r = RECT{tl.x(), tl.y(), tl.x() + q->width(), tl.y() + q->height()};
    }
}

void CWnd::ClientToScreen(LPPOINT p) const {
    QWidget* q = widget_of(m_hWnd);
    if (!p || !q) return;
    QPoint g = q->mapToGlobal(QPoint(p->x, p->y + mx::client_top(q)));
    p->x = g.x();
    p->y = g.y();
}
void CWnd::ClientToScreen(LPRECT r) const {
    if (!r) return;
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ScreenToClient(LPPOINT p) const {
    QWidget* q = widget_of(m_hWnd);
    if (!p || !q) return;
    QPoint c = q->mapFromGlobal(QPoint(p->x, p->y));
    p->x = c.x();
    p->y = c.y() - mx::client_top(q);
}
void CWnd::ScreenToClient(LPRECT r) const {
    if (!r) return;
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::CenterWindow(CWnd* alternate) {
    QWidget* q = widget_of(m_hWnd);
    if (!q) return;
    QRect area;
    QWidget* other = alternate ? widget_of(alternate->m_hWnd) : nullptr;
    if (!other && q->isWindow()) other = q->parentWidget() ? q->parentWidget()->window() : nullptr;
    if (!q->isWindow()) other = q->parentWidget();
    if (other && other->isVisible())
        area = q->isWindow() ? other->frameGeometry() : other->rect();
    else
        area = mx::screen_qrect();
    // A window moves by its frame's corner: its frame is what is centred.
    QRect g = q->geometry();
    if (q->isWindow()) g.setSize(q->frameGeometry().size().expandedTo(g.size()));
    g.moveCenter(area.center());
    if (q->isWindow()) {
        // A window larger than its owner stays on the owner's screen: it
        // is kept inside the work area, its top-left corner first.
        g.moveTopLeft(mx::fit_into(g, mx::work_area(area.center())).topLeft());
    }
    q->move(g.topLeft());
}

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
CWnd* CWnd::SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return CWnd::FromHandle(::GetFocus()); }

namespace {
HWND g_capture = nullptr;
}
CWnd* CWnd::SetCapture() {
    HWND old = g_capture;
    if (QWidget* q = widget_of(m_hWnd)) {
        q->grabMouse();
        g_capture = m_hWnd;
    }
    return CWnd::FromHandle(old);
}
CWnd* CWnd::GetCapture() { return CWnd::FromHandle(g_capture); }
BOOL ReleaseCapture() {
    if (QWidget* q = widget_of(g_capture)) q->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
// The window hears of a change (WM_STYLECHANGED): list boxes change their
// selection, top-level windows their frame.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    mx::window_record* r = rec(m_hWnd);
    if (!r) return FALSE;
    DWORD before = r->style;
    r->style = (r->style & ~remove) | add;
    if (before == r->style) return FALSE;
    STYLESTRUCT change{before, r->style};
    SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    mx::window_record* r = rec(m_hWnd);
    if (!r) return FALSE;
    DWORD before = r->exstyle;
    r->exstyle = (r->exstyle & ~remove) | add;
    if (before == r->exstyle) return FALSE;
    STYLESTRUCT change{before, r->exstyle};
    SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), reinterpret_cast<LPARAM>(&change));
    return TRUE;
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) {
    mx::window_record* r = rec(m_hWnd);
    if (!r) return 0;
    int old = r->id;
    r->id = id;
    return old;
}

CWnd* CWnd::GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) {
    mx::window_record* r = rec(m_hWnd);
    if (!r) return nullptr;
    HWND old = r->parent;
    mx::window_record* np = rec(parent ? parent->m_hWnd : nullptr);
    if (mx::window_record* op = rec(old)) std::erase(op->children, m_hWnd);
    r->parent = np ? np->hwnd : nullptr;
    if (np) np->children.push_back(m_hWnd);
    if (r->widget && (r->style & WS_CHILD)) r->widget->setParent(np ? np->widget.data() : nullptr);
    return CWnd::FromHandle(old);
}
CWnd* CWnd::GetOwner() const {
    mx::window_record* r = rec(m_hWnd);
    return r ? CWnd::FromHandle(r->owner ? r->owner : r->parent) : nullptr;
}
void CWnd::SetOwner(CWnd* owner) {
    if (mx::window_record* r = rec(m_hWnd)) r->owner = owner ? owner->m_hWnd : nullptr;
}
CWnd* CWnd::GetTopLevelParent() const {
    HWND w = m_hWnd;
    for (mx::window_record* r = rec(w); r && r->parent && (r->style & WS_CHILD); r = rec(w)) w = r->parent;
    return CWnd::FromHandle(w);
}
CWnd* CWnd::GetSafeOwner() const {
    CWnd* top = GetTopLevelParent();
    if (top && top != this) return top;
    mx::window_record* r = rec(m_hWnd);
    if (r && r->owner) return CWnd::FromHandle(r->owner);
    return AfxGetMainWnd();
}
CWnd* CWnd::GetDlgItem(int id) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetWindow(UINT cmd) const { return CWnd::FromHandle(::GetWindow(m_hWnd, cmd)); }
BOOL CWnd::IsChild(const CWnd* w) const {
    if (!w) return FALSE;
    for (mx::window_record* r = rec(w->m_hWnd); r && r->parent && (r->style & WS_CHILD); r = rec(r->parent))
        if (r->parent == m_hWnd) return TRUE;
    return FALSE;
}

BOOL CWnd::SetProp(LPCSTR name, HANDLE data) { return SetPropA(m_hWnd, name, data); }
HANDLE CWnd::GetProp(LPCSTR name) const { return GetPropA(m_hWnd, name); }
HANDLE CWnd::RemoveProp(LPCSTR name) { return RemovePropA(m_hWnd, name); }

void CWnd::Invalidate(BOOL) {
    mx::overlay_clear(m_hWnd);
    mx::window_record* r = rec(m_hWnd);
    if (r && r->widget && r->redraw) r->widget->update();
}
void CWnd::InvalidateRect(LPCRECT rc, BOOL erase) {
    mx::overlay_clear(m_hWnd);
    mx::window_record* r = rec(m_hWnd);
    if (!r || !r->widget || !r->redraw) return;
    if (!rc) {
        Invalidate(erase);
        return;
    }
    const int top = mx::client_top(r->widget.data());
    r->widget->update(QRect(rc->left, rc->top + top, rc->right - rc->left, rc->bottom - rc->top));
}
void CWnd::UpdateWindow() {
    // An explicit update paints now, also while redraw is off.
    mx::paint_now(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT r, HRGN, UINT flags) {
    if (flags & RDW_INVALIDATE) InvalidateRect(r, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}
void CWnd::SetRedraw(BOOL redraw) {
    mx::window_record* r = rec(m_hWnd);
    if (!r) return;
    r->redraw = redraw != FALSE;
    if (r->widget) r->widget->setUpdatesEnabled(r->redraw);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wp, LPARAM lp) { return mx::deliver(m_hWnd, msg, wp, lp); }
BOOL CWnd::PostMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::PostMessageA(m_hWnd, msg, wp, lp); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) {
    return m_hWnd ? ::SetTimer(m_hWnd, id, ms, proc) : 0;
}
BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppTitle(), type);
}

// ---- maximised top-level windows ----------------------------------------------

namespace mx {
namespace {
const char kNormal[] = "mxNormalGeometry";  // the rectangle before a maximise
const char kFilled[] = "mxFilledGeometry";  // the work area it then took
const char kZoomed[] = "mxZoomed";          // maximised here, not by the platform

// The offscreen platform maximises to its own small screen (800 x 600),
// not to the 1920 x 1080 the window layer answers for it.
bool offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }
}  // namespace

bool is_maximized(const QWidget* q) {
    if (q->isMaximized()) return true;
    return q->property(kZoomed).toBool() && q->geometry() == q->property(kFilled).toRect();
}

void show_maximized_window(QWidget* q) {
    const QRect area = work_area(q->geometry().center());
    if (!is_maximized(q)) {
        q->setProperty(kNormal, q->geometry());
        q->setProperty(kFilled, QVariant());
        q->setProperty(kZoomed, QVariant());
        // Where nothing maximises a window (a display without a window
        // manager) it still fills the work area: it takes it before it
        // first shows.
        if (!q->isVisible() || offscreen()) {
            q->setGeometry(area);
            q->setProperty(kFilled, area);
        }
    }
    if (offscreen()) {
        q->show();
        // The rectangle it has now is the maximised one (its client area
        // the work area's size).
        q->setProperty(kFilled, q->geometry());
        q->setProperty(kZoomed, true);
        return;
    }
    q->showMaximized();
}

QRect normal_rect(const QWidget* q) {
    if (!is_maximized(q) && !q->isMinimized()) return q->geometry();
    const QRect before = q->property(kNormal).toRect();
    if (q->property(kZoomed).toBool() && before.isValid()) return before;
    const QRect qt = q->normalGeometry();
    const QVariant filled = q->property(kFilled);
    // Qt's own record holds the work area taken at the first show: the
    // rectangle before it counts.
    if (before.isValid() && (qt.isEmpty() || (filled.isValid() && qt == filled.toRect()))) return before;
    return qt.isEmpty() ? q->geometry() : qt;
}

void hand_on_activation(HWND owner) {
    mx::window_record* o = table_get(owner);
    QWidget* top = o && o->widget ? o->widget->window() : nullptr;
    if (top && top->isVisible() && top->isEnabled()) top->activateWindow();
}

void restore_window(QWidget* q) {
    const QRect normal = normal_rect(q);
    const bool zoomed = is_maximized(q);
    q->setProperty(kZoomed, QVariant());
    q->showNormal();
    if (zoomed) q->setGeometry(normal);
}

}  // namespace mx

// ---- free calls -------------------------------------------------------------

BOOL IsWindowVisible(HWND w) {
    QWidget* q = widget_of(w);
    return q && q->isVisible();
}
BOOL IsWindowEnabled(HWND w) {
    QWidget* q = widget_of(w);
    return q && q->isEnabled();
}
BOOL EnableWindow(HWND w, BOOL enable) {
    mx::window_record* r = rec(w);
    if (!r || !r->widget) return FALSE;
    BOOL was_disabled = !r->widget->isEnabled();
    r->widget->setEnabled(enable != FALSE);
    if (enable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    return was_disabled;
}
BOOL ShowWindow(HWND w, int cmd) {
    if (win32::standin_is(w)) return win32::standin_show(w, cmd != SW_HIDE) ? TRUE : FALSE;
    mx::window_record* r = rec(w);
    if (!r || !r->widget) return FALSE;
    BOOL was = r->widget->isVisible() || r->shown_empty;
    QWidget* q = r->widget.data();
    // A top-level window without a client area shows nothing (the
    // notifier's main dialog runs so, at (0, 0) with size 0): Qt keeps it
    // hidden until it gets a size.
    r->shown_empty = cmd != SW_HIDE && q->isWindow() && q->geometry().isEmpty();
    if (r->shown_empty) {
        r->style |= WS_VISIBLE;
        return was;
    }
    // A no-activate window gives back the activation its showing takes on
    // platforms that activate every window they show.
    if (cmd != SW_HIDE && q->isWindow() && !q->isVisible() && (r->exstyle & WS_EX_NOACTIVATE))
        r->activate_back = QApplication::activeWindow();
    const bool was_active = cmd == SW_HIDE && q->isWindow() && QApplication::activeWindow() == q;
    switch (cmd) {
    case SW_HIDE:
        r->widget->hide();
        if (was_active) mx::hand_on_activation(r->owner);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: r->widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED:
        if (q->isWindow())
            mx::show_maximized_window(q);
        else
            q->showMaximized();
        break;
    case SW_RESTORE:
        if (q->isWindow())
            mx::restore_window(q);
        else
            q->showNormal();
        break;
    default: r->widget->show(); break;
    }
    if (cmd == SW_HIDE)
        r->style &= ~WS_VISIBLE;
    else
        r->style |= WS_VISIBLE;
    return was;
}
HWND GetParent(HWND w) {
    mx::window_record* r = rec(w);
    if (!r) return nullptr;
    return (r->style & WS_CHILD) ? r->parent : r->owner;
}
HWND GetWindow(HWND w, UINT cmd) {
    mx::window_record* r = rec(w);
    if (!r) return nullptr;
    if (cmd == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
    if (cmd == GW_OWNER) return r->owner;
    mx::window_record* p = rec(r->parent);
    if (!p) return nullptr;
    auto& sib = p->children;
    auto it = std::find(sib.begin(), sib.end(), w);
    if (it == sib.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}
int GetDlgCtrlID(HWND w) {
    mx::window_record* r = rec(w);
    return r ? r->id : 0;
}
LONG GetWindowLong(HWND w, int index) {
    mx::window_record* r = rec(w);
    if (!r) return 0;
    switch (index) {
    case GWL_STYLE: {
        DWORD s = r->style & ~(WS_VISIBLE | WS_DISABLED);
        // The window's own flag: a child of a hidden window that would show
        // with it has WS_VISIBLE (IsWindowVisible looks at the ancestors).
        QWidget* up = r->widget ? r->widget->parentWidget() : nullptr;
        if (r->widget && (up && !r->widget->isWindow() ? r->widget->isVisibleTo(up) : r->widget->isVisible()))
            s |= WS_VISIBLE;
        if (r->widget && !r->widget->isEnabled()) s |= WS_DISABLED;
        return static_cast<LONG>(s);
    }
    case GWL_EXSTYLE: return static_cast<LONG>(r->exstyle);
    case GWL_ID: return r->id;
    default: return 0;
    }
}
LONG SetWindowLong(HWND w, int index, LONG value) {
    mx::window_record* r = rec(w);
    if (!r) return 0;
    LONG old = GetWindowLong(w, index);
    if (index == GWL_STYLE) r->style = static_cast<DWORD>(value);
    if (index == GWL_EXSTYLE) r->exstyle = static_cast<DWORD>(value);
    if (index == GWL_ID) r->id = value;
    return old;
}
HWND GetFocus() { return mx::table_from_widget(QApplication::focusWidget()); }
// The active top-level window of this program, or null when none of ours is active.
HWND GetActiveWindow() { return mx::table_from_widget(QApplication::activeWindow()); }
HWND SetFocus(HWND w) {
    HWND old = GetFocus();
    if (QWidget* q = widget_of(w)) {
        // As the system does, the focus activates the window it lies in:
        // given inside an inactive window (after a progress or message
        // window that was the active one went away) it would be lost. A
        // hidden or disabled window, or one under a modal window or a
        // popup, is not activated.
        QWidget* top = q->window();
        QWidget* modal = QApplication::activeModalWidget();
        if (q->isWindow())
            q->activateWindow();
        else if (top != QApplication::activeWindow() && top->isVisible() && q->isEnabled() &&
                 (!modal || modal == top) && !QApplication::activePopupWidget())
            top->activateWindow();
        q->setFocus(Qt::OtherFocusReason);
    }
    return old;
}
BOOL GetClientRect(HWND w, LPRECT r) {
    if (!rec(w) || !r) return FALSE;
    CWnd::FromHandle(w)->GetClientRect(r);
    return TRUE;
}
BOOL GetWindowRect(HWND w, LPRECT r) {
    if (!rec(w) || !r) return FALSE;
    CWnd::FromHandle(w)->GetWindowRect(r);
    return TRUE;
}
BOOL SetPropA(HWND w, LPCSTR name, HANDLE data) {
    mx::window_record* r = rec(w);
    if (!r || !name) return FALSE;
    r->props[name] = data;
    return TRUE;
}
HANDLE GetPropA(HWND w, LPCSTR name) {
    mx::window_record* r = rec(w);
    if (!r || !name) return nullptr;
    auto it = r->props.find(name);
    return it == r->props.end() ? nullptr : it->second;
}
HANDLE RemovePropA(HWND w, LPCSTR name) {
    mx::window_record* r = rec(w);
    if (!r || !name) return nullptr;
    auto it = r->props.find(name);
    if (it == r->props.end()) return nullptr;
    HANDLE h = it->second;
    r->props.erase(it);
    return h;
}
