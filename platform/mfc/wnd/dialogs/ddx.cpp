// Dialog data exchange and validation without exceptions: a failed pass
// is a flag that makes the later exchanges of the pass do nothing.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/dialog.h"

namespace {

// Moves values between dialog controls and variables, in the direction given by
// m_bSaveAndValidate, and checks limits when saving. The value exchanges look up their control
// through PrepareCtrl or PrepareEditCtrl, which also record it as the last control. A DDV check
// must therefore directly follow the exchange of its own value, because Fail returns the focus to
// that recorded control. A failure shows a message and sets m_bFailed; skip then makes later
// exchanges return at once, so one pass reports one error at most. Variables saved before the
// failure keep their new values.
constexpr UINT kParseInt = 61712;
constexpr UINT kParseReal = 61713;
constexpr UINT kIntRange = 61714;
constexpr UINT kRealRange = 61715;
constexpr UINT kStringSize = 61716;

// The fallback is used only when the lookup gives null; an empty resource text is returned as it
// is.
std::string framework_text(UINT id, const char* fallback) {
    const char* t = mx::find_string(id);
    return t ? t : fallback;
}

// "%1" and "%2" replaced by a and b.
std::string fill(std::string text, const std::string& a, const std::string& b = std::string()) {
    // Each search restarts at the beginning, so the inserted text must not contain the placeholder
    // itself. The callers pass plain numbers: 1 and 10 turn "between %1 and %2" into "between 1
    // and 10".
    for (std::size_t p; (p = text.find("%1")) != std::string::npos;) text.replace(p, 2, a);
    for (std::size_t p; (p = text.find("%2")) != std::string::npos;) text.replace(p, 2, b);
    return text;
}

// The message comes first because the box takes the focus while it is open; Fail can then put the
// focus on the control for good.
void fail_with(CDataExchange* dx, const std::string& text) {
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

// A null exchange counts as a failed one, so callers may use dx freely after this test.
bool skip(CDataExchange* dx) { return !dx || dx->m_bFailed; }

std::string window_text(HWND w) {
    CWnd* o = CWnd::FromHandle(w);
    if (!o) return std::string();
    CString t;
    o->GetWindowText(t);
    return t.GetString();
}

void set_text(HWND w, const char* text) { ::SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

// Only the ends are cut: " 1 2 " becomes "1 2", and a text of blanks alone becomes empty.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Whole-text integer in [lo, hi]; false on anything else.
bool parse_integer(const std::string& s, long long lo, long long hi, long long* out) {
    // Trailing blanks must go before parsing, because strtoll stops at them and the whole-text
    // test below would then refuse "12 ".
    std::string t = trimmed(s);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise look
    // like a failed parse.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno || !end || *end) return false;
    // The range is tested in long long, before any narrowing: 3000000000 parses well but is
    // refused for an int.
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// lo and hi must lie within T, since the cast after parsing relies on them. On a failed parse,
// value keeps its old content.
template <class T>
void ddx_integer(CDataExchange* dx, int id, T& value, long long lo, long long hi) {
    if (skip(dx)) return;
    HWND w = dx->PrepareEditCtrl(id);
    if (!w) return;
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!parse_integer(window_text(w), lo, hi, &v)) {
            fail_with(dx, framework_text(kParseInt, "Please enter an integer."));
            return;
        }
        value = static_cast<T>(v);
    } else {
        set_text(w, std::to_string(value).c_str());
    }
}

std::string number_text(double v) {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is shown as 0.3. The longest
    // such text is far shorter than the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// The handle is recorded even when it is null, so that a later Fail cannot send the focus to the
// control of an earlier exchange.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND w = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    m_idLastControl = w;
    m_bEditLastControl = FALSE;
    return w;
}

// The flag is set after PrepareCtrl because that call clears it.
HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND w = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return w;
}

void CDataExchange::Fail() {
    m_bFailed = true;
    // While loading, a failure only sets the flag and leaves the focus alone.
    if (m_bSaveAndValidate && m_idLastControl) {
        if (auto* d = dynamic_cast<CDialog*>(m_pDlgWnd))
            d->GotoDlgCtrl(CWnd::FromHandle(m_idLastControl));
        else
            ::SetFocus(m_idLastControl);
        // With the whole text selected, the user's next typing replaces the refused entry.
        if (m_bEditLastControl) ::SendMessageA(m_idLastControl, EM_SETSEL, 0, -1);
    }
}

// Works in both directions. An object that already has a window is left alone, so repeated passes
// attach it just once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (skip(dx) || control.m_hWnd) return;
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (skip(dx)) return;
    HWND w = dx->PrepareEditCtrl(id);
    if (!w) return;
    if (dx->m_bSaveAndValidate)
        value = CString(window_text(w).c_str());
    else
        set_text(w, value.GetString());
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ddx_integer(dx, id, value, INT32_MIN, INT32_MAX); }
// The lower bound of 0 makes "-1" fail here instead of wrapping to a large value.
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ddx_integer(dx, id, value, 0, UINT32_MAX); }
// Entry is held to 32 bits even on platforms where long is wider.
void DDX_Text(CDataExchange* dx, int id, long& value) { ddx_integer(dx, id, value, INT32_MIN, INT32_MAX); }

void DDX_Text(CDataExchange* dx, int id, double& value) {
    if (skip(dx)) return;
    HWND w = dx->PrepareEditCtrl(id);
    if (!w) return;
    if (dx->m_bSaveAndValidate) {
        std::string t = trimmed(window_text(w));
        char* end = nullptr;
        errno = 0;
        double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
        // A blank text is an error, not zero. strtod also accepts "inf" and "nan", which isfinite
        // refuses, while a text such as "1e999" is caught by ERANGE.
        if (t.empty() || !end || *end || errno == ERANGE || !std::isfinite(v)) {
            fail_with(dx, framework_text(kParseReal, "Please enter a number."));
            return;
        }
        value = v;
    } else {
        set_text(w, number_text(value).c_str());
    }
}

// Saving stores the button's state: 0 unchecked, 1 checked, 2 indeterminate. When loading, a value
// outside 0 to 2 is shown as unchecked.
void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (skip(dx)) return;
    HWND w = dx->PrepareCtrl(id);
    if (!w) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(w, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(w, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// value is the zero-based place of the checked button in its group, or -1 for none. With the
// second of three checked, saving gives 1; loading 1 checks the second and clears the others.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    if (skip(dx)) return;
    HWND first = dx->PrepareCtrl(id);
    mx::window_record* r = mx::table_get(first);
    mx::window_record* p = r ? mx::table_get(r->parent) : nullptr;
    if (!p) return;
    // The group's radio buttons, from the first up to the next group.
    auto it = std::find(p->children.begin(), p->children.end(), first);
    // Starting from -1 lets the loop use value < 0 to mean that no checked button was found yet,
    // so the first one wins.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (auto k = it; k != p->children.end(); ++k) {
        mx::window_record* c = mx::table_get(*k);
        if (!c) continue;
        // The first button usually carries WS_GROUP itself, so it must not end its own group.
        if (k != it && (c->style & WS_GROUP)) break;
        DWORD t = c->style & BS_TYPEMASK;
        // Other controls between the radio buttons are passed over without using up an index.
        if (c->wndclass != "Button" || (t != BS_RADIOBUTTON && t != BS_AUTORADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(*k, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0) value = index;
        } else {
            ::SendMessageA(*k, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// The index -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
    if (skip(dx)) return;
    HWND w = dx->PrepareCtrl(id);
    if (!w) return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(w, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(w, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    if (skip(dx)) return;
    HWND w = dx->PrepareCtrl(id);
    mx::window_record* r = mx::table_get(w);
    if (!r) return;
    if (dx->m_bSaveAndValidate) {
        value = CString(window_text(w).c_str());
        return;
    }
    // A matching item is selected; a drop-down shows any other text.
    int i = static_cast<int>(::SendMessageA(w, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(value.GetString())));
    // The two low style bits are compared as a number: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is
    // 3, so testing a single bit would also match the list without an edit field.
    if (i < 0 && (r->style & 0x3) == CBS_DROPDOWN) set_text(w, value.GetString());
}

namespace {
// Both bounds are allowed values, and a NaN fails the comparison. a and b are the bounds already
// turned into text, so each caller chooses the number format.
template <class T>
void ddv_range(CDataExchange* dx, T value, T lo, T hi, bool real, const std::string& a,
               const std::string& b) {
    if (skip(dx) || !dx->m_bSaveAndValidate) return;
    if (value >= lo && value <= hi) return;
    fail_with(dx, fill(framework_text(real ? kRealRange : kIntRange,
                                      real ? "Please enter a number between %1 and %2."
                                           : "Please enter an integer between %1 and %2."),
                       a, b));
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) {
    ddv_range(dx, v, lo, hi, false, std::to_string(lo), std::to_string(hi));
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) {
    ddv_range(dx, v, lo, hi, false, std::to_string(lo), std::to_string(hi));
}
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) {
    ddv_range(dx, v, lo, hi, false, std::to_string(lo), std::to_string(hi));
}
// The bounds go through number_text, so the message writes them just as an edit control would show
// them.
void DDV_MinMaxDouble(CDataExchange* dx, const double& v, double lo, double hi) {
    ddv_range(dx, v, lo, hi, true, number_text(lo), number_text(hi));
}

// When loading, this limits the control of the preceding exchange, and only if that was an edit
// exchange. When saving, a text of exactly count characters passes.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (skip(dx)) return;
    if (!dx->m_bSaveAndValidate) {
        // Loading: the edit refuses longer input from now on.
        if (dx->m_idLastControl && dx->m_bEditLastControl)
            ::SendMessageA(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
        return;
    }
    if (value.GetLength() > count)
        fail_with(dx, fill(framework_text(kStringSize, "Please enter no more than %1 characters."),
                           std::to_string(count)));
}
