// CDialog and CDialogEx: modal and modeless dialogs from templates, the
// end of a dialog, data exchange and the dialog-item calls of CWnd.
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mfc/base/restables.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/observe.h"
#include "mfc/wnd/screen.h"

// Builds dialogs from resource templates and runs them to their end. DoModal first asks the
// responder, which may supply the result without a window; otherwise it builds the window, calls
// OnInitDialog, disables the owner and runs a modal_loop until EndDialog stops it. Create shares
// the building and OnInitDialog steps but returns at once, and EndDialog then hides the window
// instead of destroying it. m_loop tells EndDialog which case it is in, while m_bModalEnded and
// m_result carry an end requested before the loop starts. The CWnd item calls find controls by id
// and mostly work through window messages.
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

namespace {

// A template named by a number text ("#5024" or "5024") or by an id name
// is looked up by number; the resource generator keeps no names.
UINT template_number(LPCSTR name) {
    // The result 0 means no usable template number.
    if (!name) return 0;
    // A pointer value below 0x10000 is a resource number passed in place of a string, so it must
    // be recognised before the name is read as text.
    if (reinterpret_cast<std::uintptr_t>(name) < 0x10000)
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    const char* p = name[0] == '#' ? name + 1 : name;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // The whole text has to be a positive number: "#5024" gives 5024, while "5024x", "-3" and an
    // empty text give 0.
    return end && *end == '\0' && v > 0 ? static_cast<UINT>(v) : 0;
}

}  // namespace

CDialog::CDialog(UINT template_id, CWnd* parent) : m_pParentWnd(parent), m_nIDTemplate(template_id) {}
CDialog::CDialog(LPCSTR template_name, CWnd* parent)
    : m_lpszTemplateName(template_name),
      m_pParentWnd(parent),
      m_nIDTemplate(template_number(template_name)) {}
CDialog::~CDialog() = default;

const mx::dlg_template* CDialog::GetDialogTemplate() const {
    return mx::find_dialog(static_cast<int>(m_nIDTemplate));
}

// Returns the code given to EndDialog or by the responder, and -1 when there is no template, the
// object already has a window, or building fails.
INT_PTR CDialog::DoModal() {
    const mx::dlg_template* t = GetDialogTemplate();
    if (!t || m_hWnd) return -1;
    mx::modal_request req;
    req.kind = mx::modal_kind::dialog;
    req.template_id = static_cast<int>(m_nIDTemplate);
    req.caption = t->caption;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The top-level window is taken because disabling just a child would leave the rest of the
    // owner's window usable.
    if (owner) owner = owner->GetTopLevelParent();
    req.handle = owner ? owner->m_hWnd : nullptr;
    mx::modal_reply reply = mx::ask_responder(req);
    // An answered request ends here: no window is built and OnInitDialog does not run.
    if (reply.mode == mx::modal_reply::answer) return reply.code;
    if (!build(t, owner)) {
        // A failed build can leave a window behind, which would make the next DoModal or Create
        // refuse to start.
        if (m_hWnd) ::DestroyWindow(m_hWnd);
        return -1;
    }
    // The handle is kept locally so that the window table can still be asked about this window
    // after handlers have run.
    HWND self = m_hWnd;
    mx::observe_dialog_created(t->id, self);
    BOOL focus_default = OnInitDialog();
    // OnInitDialog may have destroyed the window; nothing below may touch it then.
    if (!mx::table_get(self)) return m_result;
    mx::template_created(t->id, self);
    mx::modal_loop loop;
    // From here on EndDialog stops this loop. During OnInitDialog m_loop was still null, so an
    // early end was only noted in m_bModalEnded.
    m_loop = &loop;
    // The earlier state is remembered so that an owner already disabled, for example by an outer
    // modal dialog, is not enabled at the end.
    bool owner_was_enabled = owner && owner->IsWindowEnabled();
    if (owner_was_enabled) ::EnableWindow(owner->m_hWnd, FALSE);
    if (QWidget* w = mx::table_get(self)->widget.data()) {
        w->setWindowModality(Qt::ApplicationModal);
        w->setEnabled(true);
    }
    // A dialog ended in OnInitDialog is neither shown nor run; its m_result is already set.
    if (!m_bModalEnded) {
        ShowWindow(SW_SHOW);
        // OnInitDialog returns FALSE when it has placed the focus itself.
        if (focus_default) {
            if (CWnd* first = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
        }
        if (reply.mode == mx::modal_reply::run && reply.drive) {
            auto drive = reply.drive;
            // The zero timer delays the call until the loop below handles events. With the widget
            // as its context, the call is dropped if the widget dies first.
            QTimer::singleShot(0, mx::table_get(self)->widget.data(), [drive, self] { drive(self); });
        }
        int code = loop.run();
        // The loop can also stop without EndDialog, and then its own code becomes the result.
        if (!m_bModalEnded) m_result = code;
    }
    // The loop is a local object, so the pointer must not outlive this call.
    m_loop = nullptr;
    // The owner is enabled before the dialog is destroyed so that it can take the activation back.
    // It may itself have been destroyed meanwhile, hence the table lookup.
    if (owner_was_enabled && mx::table_get(owner->m_hWnd)) ::EnableWindow(owner->m_hWnd, TRUE);
    // The result is copied before the reset, which readies the same object for another DoModal.
    int result = m_result;
    if (mx::table_get(self)) ::DestroyWindow(self);
    m_bModalEnded = false;
    m_result = 0;
    return result;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    m_nIDTemplate = template_id;
    // A null parent keeps the one given to the constructor.
    if (parent) m_pParentWnd = parent;
    const mx::dlg_template* t = GetDialogTemplate();
    if (!t || m_hWnd) return FALSE;
    // A child dialog cannot exist without a parent window.
    if ((t->style & WS_CHILD) && !m_pParentWnd) return FALSE;
    if (!build(t, m_pParentWnd)) {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
        return FALSE;
    }
    HWND self = m_hWnd;
    mx::observe_dialog_created(t->id, self);
    BOOL focus_default = OnInitDialog();
    if (!mx::table_get(self)) return FALSE;
    mx::template_created(t->id, self);
    // Without WS_VISIBLE in the template, the dialog stays hidden until the caller shows it.
    if (t->style & WS_VISIBLE) {
        ShowWindow(SW_SHOW);
        // A child dialog does not pull the focus away from the window it sits in.
        if (focus_default && !(t->style & WS_CHILD))
            if (CWnd* first = GetNextDlgTabItem(nullptr)) GotoDlgCtrl(first);
    }
    return TRUE;
}

BOOL CDialog::Create(LPCSTR name, CWnd* parent) { return Create(template_number(name), parent); }

// Loads the controls from the variables; an override that does not call this must load them
// itself.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange has already shown its message, and the dialog stays open for correction.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Nothing is saved from the controls on this path.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    m_result = result;
    // The flag tells DoModal that m_result is already final, so the loop's return value does not
    // replace it.
    if (m_loop) {
        m_bModalEnded = true;
        m_loop->end(result);
    } else if (m_hWnd && !(GetStyle() & WS_CHILD)) {
        // A modeless dialog only hides; a modal one ending in OnInitDialog
        // is never shown.
        m_bModalEnded = true;
        ShowWindow(SW_HIDE);
    }
}

// Each call starts with a fresh exchange, so a failure in one pass does not block the next.
BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        // The close box means Cancel, through the message map.
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        // Sending the command lets an override or map entry for IDCANCEL decide. It is sent even
        // if the dialog has no such button, and returning 0 keeps the default handling from
        // closing the window.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    return CWnd::DefWindowProc(msg, wp, lp);
}

void CDialog::GotoDlgCtrl(CWnd* ctl) {
    if (!ctl || !ctl->m_hWnd) return;
    // Only a visible dialog is activated.
    if (mx::window_record* r = mx::table_get(m_hWnd); r && r->widget && r->widget->isVisible())
        r->widget->window()->activateWindow();
    ctl->SetFocus();
    if (std::strcmp(mx::window_class(ctl->m_hWnd), "Edit") == 0)
        ::SendMessageA(ctl->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const {
    // The walk starts at the focused control and wraps around, so the last control leads back to
    // the first.
    CWnd* next = GetNextDlgTabItem(CWnd::GetFocus(), FALSE);
    if (next) const_cast<CDialog*>(this)->GotoDlgCtrl(next);
}
void CDialog::PrevDlgCtrl() const {
    CWnd* prev = GetNextDlgTabItem(CWnd::GetFocus(), TRUE);
    if (prev) const_cast<CDialog*>(this)->GotoDlgCtrl(prev);
}

// Demotes other default buttons and promotes the one with this id. The type is read once per
// button, so a button just changed is not changed back. Without a window the id is not stored.
void CDialog::SetDefID(UINT id) {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r) return;
    for (HWND k : r->children) {
        mx::window_record* c = mx::table_get(k);
        if (!c || c->wndclass != "Button") continue;
        DWORD t = c->style & BS_TYPEMASK;
        if (t == BS_DEFPUSHBUTTON && c->id != static_cast<int>(id))
            ::SendMessageA(k, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (t == BS_PUSHBUTTON && c->id == static_cast<int>(id))
            ::SendMessageA(k, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    m_defid = id;
}

// A real default button wins over the stored id, which serves when no button has that style. The
// id is in the low word and the marker in the high word; 0 means no default.
DWORD CDialog::GetDefID() const {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (r)
        for (HWND k : r->children) {
            mx::window_record* c = mx::table_get(k);
            if (c && c->wndclass == "Button" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return MAKELONG(static_cast<WORD>(c->id), 0x534B);  // DC_HASDEFID
        }
    return m_defid ? MAKELONG(static_cast<WORD>(m_defid), 0x534B) : 0;
}

// Converts dialog units to pixels: four horizontal units make m_bx pixels and eight vertical units
// make m_by. With m_bx 8 and m_by 16, a left of 10 and a top of 10 both become 20.
void CDialog::MapDialogRect(LPRECT r) const {
    if (!r) return;
    r->left = mx::mul_div(r->left, m_bx, 4);
    r->right = mx::mul_div(r->right, m_bx, 4);
    r->top = mx::mul_div(r->top, m_by, 8);
    r->bottom = mx::mul_div(r->bottom, m_by, 8);
}

void CDialogEx::SetBackgroundColor(COLORREF c, BOOL) {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r || !r->widget) return;
    // The palette is copied, changed and set back, so the other colour roles stay as they were.
    QPalette pal = r->widget->palette();
    pal.setColor(QPalette::Window, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    r->widget->setPalette(pal);
}

// ---- dialog items of CWnd ---------------------------------------------------

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // An object that already has a window is refused, so it cannot lose its current handle.
    if (!parent || m_hWnd) return FALSE;
    HWND w = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    if (!w) return FALSE;
    mx::attach_control_proc(w);
    return Attach(w);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    if (HWND w = ::GetDlgItem(m_hWnd, id))
        ::SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}
int CWnd::GetDlgItemText(int id, LPSTR buf, int size) const {
    if (!buf || size <= 0) return 0;
    // The buffer is ended first, so the caller gets an empty string even if the control does not
    // exist.
    buf[0] = '\0';
    HWND w = ::GetDlgItem(m_hWnd, id);
    return w ? static_cast<int>(
                   ::SendMessageA(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)))
             : 0;
}
int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    CWnd* w = GetDlgItem(id);
    if (!w) return 0;
    w->GetWindowText(text);
    return text.GetLength();
}
// The same bits print differently by sign: 4294967295 is written as "-1" when signed. The longest
// text has 11 characters.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) {
    char buf[24];
    if (is_signed)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    SetDlgItemText(id, buf);
}
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL is_signed) const {
    // Setting this first makes every early return below report failure, which lets a caller tell
    // an entered 0 from an error.
    if (ok) *ok = FALSE;
    CString t;
    if (!GetDlgItem(id)) return 0;
    GetDlgItemText(id, t);
    const char* p = t.GetString();
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return 0;
    char* end = nullptr;
    errno = 0;
    long long v = is_signed ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (!end || *end || errno) return 0;
    // strtoull accepts a minus sign and wraps: "-18446744073709551615" gives 1, which only the
    // test for '-' refuses.
    if (is_signed ? (v < INT32_MIN || v > INT32_MAX)
                  : (v < 0 || v > static_cast<long long>(UINT32_MAX) || *p == '-'))
        return 0;
    if (ok) *ok = TRUE;
    // A negative entry comes back as its unsigned pattern, -5 as 4294967291, and the caller casts
    // it to int.
    return static_cast<UINT>(v);
}
void CWnd::CheckDlgButton(int id, UINT check) {
    if (HWND w = ::GetDlgItem(m_hWnd, id)) ::SendMessageA(w, BM_SETCHECK, check, 0);
}
// A missing control reads the same as an unchecked one.
UINT CWnd::IsDlgButtonChecked(int id) const {
    HWND w = ::GetDlgItem(m_hWnd, id);
    return w ? static_cast<UINT>(::SendMessageA(w, BM_GETCHECK, 0, 0)) : 0;
}
// All ids in the range are visited and those without a control are passed by. A check outside the
// range clears the whole group.
void CWnd::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}
// The lowest checked id wins, and 0 means none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) {
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const {
    // Template order; hidden, disabled and non-tab-stop controls are
    // skipped, and the walk wraps around.
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r || r->children.empty()) return nullptr;
    const auto& kids = r->children;
    int n = static_cast<int>(kids.size());
    // -1 means no starting point, also when ctl is not inside this window. The walk then begins at
    // the first child, or at the last when going back.
    int at = -1;
    if (ctl) {
        // A control inside a child (a combo's edit) counts as its ancestor.
        HWND h = ctl->m_hWnd;
        while (mx::window_record* c = mx::table_get(h)) {
            if (c->parent == m_hWnd) break;
            h = c->parent;
        }
        for (int i = 0; i < n; ++i)
            if (kids[static_cast<std::size_t>(i)] == h) at = i;
    }
    // The last step returns to the start itself, so a lone tab stop is its own successor. Adding n
    // keeps the index from going negative: with five children, one step back from 0 gives (-1 + 5)
    // % 5 = 4.
    for (int step = 1; step <= n; ++step) {
        int i;
        if (at < 0)
            i = previous ? n - step : step - 1;
        else
            i = ((at + (previous ? -step : step)) % n + n) % n;
        mx::window_record* c = mx::table_get(kids[static_cast<std::size_t>(i)]);
        if (!c) continue;
        if ((c->style & (WS_TABSTOP | WS_VISIBLE)) != (WS_TABSTOP | WS_VISIBLE) || (c->style & WS_DISABLED))
            continue;
        // The widget is asked too, since Qt also reports it as disabled when one of its ancestors
        // is.
        if (c->widget && !c->widget->isEnabled()) continue;
        return CWnd::FromHandle(c->hwnd);
    }
    return nullptr;
}
