// The dialog keyboard, looked at before the focused control sees a key:
// Enter presses the focused push button, else the default button, else
// sends IDOK; Escape sends IDCANCEL; Tab and Shift+Tab walk the template
// order, a pane's controls (a child dialog inside a dialog: the file
// dialog's template pane, a property page) in the pane's place in the
// order of the dialog around it; arrow keys move and check within a radio
// group; Alt+letter goes to the control whose text marks that letter.
#include <QWidget>

#include <cstring>

#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/dialog.h"

namespace mx {
std::vector<HWND> radio_group(HWND w);
}

namespace {

bool is_push(mx::window_record* r) {
    if (!r || r->wndclass != "Button") return false;
    DWORD t = r->style & BS_TYPEMASK;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}
bool is_radio(mx::window_record* r) {
    if (!r || r->wndclass != "Button") return false;
    DWORD t = r->style & BS_TYPEMASK;
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The control of this dialog that holds or contains w.
HWND own_control(HWND dlg, HWND w) {
    while (mx::window_record* r = mx::table_get(w)) {
        if (r->parent == dlg) return w;
        if (!(r->style & WS_CHILD)) return nullptr;
        w = r->parent;
    }
    return nullptr;
}

// A pane: a child dialog inside a dialog. Its controls belong to the tab
// order of the dialog around it, so Tab leaves the pane after its last
// control and Shift+Tab before its first.
bool is_pane(HWND w) {
    mx::window_record* r = mx::table_get(w);
    if (!r || r->wndclass != "#32770" || !(r->style & WS_CHILD)) return false;
    mx::window_record* p = mx::table_get(r->parent);
    return p && p->wndclass == "#32770";
}

// The dialog whose tab order holds dlg's controls: the outermost of a nest
// of panes (dlg itself when it is no pane).
HWND tab_root(HWND dlg) {
    while (is_pane(dlg)) dlg = mx::table_get(dlg)->parent;
    return dlg;
}

// Every control of dlg in template order, the controls of a shown pane in
// the pane's place (a hidden or disabled pane adds none).
void tab_walk(HWND dlg, std::vector<HWND>& out) {
    mx::window_record* r = mx::table_get(dlg);
    if (!r) return;
    const std::vector<HWND> kids = r->children;
    for (HWND k : kids) {
        if (!is_pane(k)) {
            out.push_back(k);
            continue;
        }
        mx::window_record* c = mx::table_get(k);
        if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) tab_walk(k, out);
    }
}

bool takes_tab(HWND w) {
    mx::window_record* c = mx::table_get(w);
    if (!c || (c->style & (WS_TABSTOP | WS_VISIBLE)) != (WS_TABSTOP | WS_VISIBLE) || (c->style & WS_DISABLED))
        return false;
    return !c->widget || c->widget->isEnabled();
}

// The control Tab (Shift+Tab when back is set) goes to from the one that
// holds from (the first or the last when none does) in root's order,
// wrapping around; null when no control takes the focus by Tab.
HWND next_tab_item(HWND root, HWND from, bool back) {
    std::vector<HWND> order;
    tab_walk(root, order);
    const int n = static_cast<int>(order.size());
    int at = -1;
    // A control inside a control (a combo's edit) counts as the outer one.
    for (HWND h = from; at < 0 && h && h != root;) {
        for (int i = 0; i < n; ++i)
            if (order[static_cast<std::size_t>(i)] == h) at = i;
        mx::window_record* r = mx::table_get(h);
        if (!r || !(r->style & WS_CHILD)) break;
        h = r->parent;
    }
    for (int step = 1; step <= n; ++step) {
        const int i = at < 0 ? (back ? n - step : step - 1) : ((at + (back ? -step : step)) % n + n) % n;
        if (takes_tab(order[static_cast<std::size_t>(i)])) return order[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

char mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = text[i + 1];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

// The control the key goes to keeps it from the dialog when it says so
// (WM_GETDLGCODE with the key's message): an open drop-down list takes
// Enter and Escape itself.
bool control_wants(const MSG* msg) {
    const LRESULT code = ::SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    return (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
}

// The focus moves by the keyboard: the window shows the focus mark on its
// controls from now on, as after Qt's own Tab.
void keyboard_focus(HWND dlg) {
    if (mx::window_record* r = mx::table_get(dlg); r && r->widget)
        r->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!msg || !m_hWnd) return FALSE;
    if (msg->hwnd != m_hWnd && !own_control(m_hWnd, msg->hwnd)) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    return handle_key(msg) ? TRUE : FALSE;
}

bool CDialog::handle_key(MSG* msg) {
    HWND focus_ctl = own_control(m_hWnd, msg->hwnd);
    mx::window_record* fr = mx::table_get(focus_ctl);
    UINT vk = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_SYSKEYDOWN) {
        if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return false;
        mx::window_record* r = mx::table_get(m_hWnd);
        if (!r) return false;
        std::vector<HWND> kids = r->children;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            mx::window_record* c = mx::table_get(kids[i]);
            if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
            if (c->wndclass == "Static" && (c->style & SS_NOPREFIX)) continue;
            if (mnemonic_of(c->text) != static_cast<char>(vk)) continue;
            keyboard_focus(m_hWnd);
            if (c->wndclass == "Static" ||
                (c->wndclass == "Button" && (c->style & BS_TYPEMASK) == BS_GROUPBOX)) {
                // A label hands the focus to the next control that takes it.
                if (CWnd* next = GetNextDlgTabItem(CWnd::FromHandle(kids[i]))) GotoDlgCtrl(next);
            } else if (c->wndclass == "Button") {
                ::SendMessageA(kids[i], BM_CLICK, 0, 0);
            } else {
                GotoDlgCtrl(CWnd::FromHandle(kids[i]));
            }
            return true;
        }
        return false;
    }
    switch (vk) {
    case VK_RETURN: {
        if (control_wants(msg)) return false;
        if (fr && fr->wndclass == "Edit" && (fr->style & ES_MULTILINE) && (fr->style & ES_WANTRETURN))
            return false;
        if (fr && fr->wndclass == "RichEdit20A" && (fr->style & ES_WANTRETURN)) return false;
        if (is_push(fr)) {
            ::SendMessageA(focus_ctl, BM_CLICK, 0, 0);
            return true;
        }
        DWORD def = GetDefID();
        UINT id = HIWORD(def) == 0x534B ? LOWORD(def) : IDOK;
        HWND b = ::GetDlgItem(m_hWnd, static_cast<int>(id));
        if (b && !::IsWindowEnabled(b)) return true;
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b));
        return true;
    }
    case VK_ESCAPE: {
        if (control_wants(msg)) return false;
        HWND b = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (b && !::IsWindowEnabled(b)) return true;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(b));
        return true;
    }
    case VK_TAB: {
        if (fr && (fr->wndclass == "Edit" || fr->wndclass == "RichEdit20A") && (fr->style & ES_MULTILINE) &&
            (GetKeyState(VK_CONTROL) & 0x8000))
            return false;
        bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        keyboard_focus(m_hWnd);
        if (HWND next = next_tab_item(tab_root(m_hWnd), fr ? msg->hwnd : nullptr, back))
            GotoDlgCtrl(CWnd::FromHandle(next));
        return true;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        if (!is_radio(fr)) return false;
        std::vector<HWND> group = mx::radio_group(focus_ctl);
        std::vector<HWND> radios;
        for (HWND h : group) {
            mx::window_record* c = mx::table_get(h);
            if (is_radio(c) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) radios.push_back(h);
        }
        auto it = std::find(radios.begin(), radios.end(), focus_ctl);
        if (radios.size() < 2 || it == radios.end()) return true;
        std::size_t at = static_cast<std::size_t>(it - radios.begin());
        bool fwd = vk == VK_DOWN || vk == VK_RIGHT;
        HWND to = radios[(at + (fwd ? 1 : radios.size() - 1)) % radios.size()];
        keyboard_focus(m_hWnd);
        ::SetFocus(to);
        ::SendMessageA(to, BM_CLICK, 0, 0);
        return true;
    }
    default: return false;
    }
}
