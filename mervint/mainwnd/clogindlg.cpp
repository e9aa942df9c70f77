// clogindlg: the login dialog, its user name filter and its link.
#include "mainwnd/clogindlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "core/capndlg.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winapp.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "link/ui/cconndlg.h"
#include "win32/shellexec.h"

// Collects a user name and password, has the server link check them and ends with IDOK only on
// acceptance. onlogin hides the dialog, copies the fields, calls validate, clears the password
// copies and then calls tellrefusal; validate only stores the failure text, because the waiting
// window is still open while it runs. Edits of the name field go through filtername, which also
// says where the caret belongs. The link is worked by comparing mouse positions with its control's
// rectangle.
static_assert(clogindlg::IDD == IDD_LOGIN);

namespace {

// Characters the user name filter removes.
constexpr const char kbanned[] = " \r\n\f!\"#$%&'()*+,-/:;<=>?[\\]^`{|}~";
constexpr int kappicon = 3;  // the application's icon
constexpr const char* kforgotpath = "/divuro/bin/sr.php?kall=wuforgtpwd";
constexpr const char* kwaiting = "Authenticating user credentials. Please wait...";
constexpr const char* knoconnection = "User Validation failed. Unable to connect to Merovanix Servers!";
constexpr const char* kunexpected = "Authentication failure because of unexpected response on login!";
constexpr const char* knoconnectionlong =
    "User Validation failed. Unable to connect to Merovanix Servers!\n"
    "Please edit and test your connection settings and retry to login";

struct shellrow {
    int code;
    const char* text;
};
// shelltext searches these rows in order. Code 31 has no row because its text is put together at
// run time, and a code without a row gets a general text.
constexpr shellrow kshell[] = {
    {0, "The operating system is out of memory or resources"},
    {2, "File Not Found"},
    {3, "The specified path was not found."},
    {5, "The operating system denied access to the specified file"},
    {8, "There was not enough memory to complete the operation"},
    {11, "The .exe file is invalid (non-Win32. .exe or error in .exe image)"},
    {26, "A sharing violation occurred"},
    {27, "The file name association is incomplete or invalid"},
    {28, "The DDE transaction could not be completed because the request timed out"},
    {29, "The DDE transaction failed"},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {32, "The specified dynamic-link library was not found"},
};

void lowercase(std::string& s) {
    for (char& c : s) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

BEGIN_MESSAGE_MAP(clogindlg, CDialog)
    ON_EN_CHANGE(clogindlg::kuser, &clogindlg::onchangeuser)
    ON_BN_CLICKED(clogindlg::kconnection, &clogindlg::OnConnection)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

clogindlg::clogindlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {
    // The link cursor, resource 317, is the system's pointing hand.
    mx::register_cursor(klinkcursor, mx::cursor_shape(LoadCursor(nullptr, IDC_HAND)));
}

clogindlg::~clogindlg() { wipe(); }

// The stores go through a volatile pointer so that the compiler cannot drop them as writes nobody
// reads. The whole buffer is cleared, not just the part up to the terminator.
void clogindlg::wipe() noexcept {
    volatile char* p = password_;
    for (int i = 0; i < kbuffer; ++i) p[i] = 0;
}

// The password has no entry here: onlogin reads it from its control into a local buffer that can
// be cleared.
void clogindlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kforgot, forgot_);
    DDX_Control(dx, kregister, register_);
    DDX_Text(dx, kuser, username);
}

BOOL clogindlg::OnInitDialog() {
    // The base call must come first: it runs the data exchange that attaches forgot_ and register_
    // to their controls, and the calls on them below need those windows.
    CDialog::OnInitDialog();
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    // The mask names the fields of cf that count: bold and underline are taken from dwEffects, the
    // colour from crTextColor. Attributes outside the mask stay as the control has them.
    cf.dwMask = CFM_BOLD | CFM_UNDERLINE | CFM_COLOR;
    cf.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    cf.crTextColor = RGB(0, 0, 0);
    forgot_.SetWindowText("Forgot Password ?");
    forgot_.SetDefaultCharFormat(cf);
    forgot_.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
    register_.SetWindowText("Register New User");
    register_.SetDefaultCharFormat(cf);
    register_.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
    if (CWnd* vozure = GetDlgItem(kvozure)) vozure->ShowWindow(SW_HIDE);

    char caption[64];
    // The title is appended without a separator, and a long one is cut so that the caption has at
    // most 63 characters.
    std::snprintf(caption, sizeof caption, "Merovanix%s", capndlg::entry(glob.envno).title);
    SetWindowText(caption);
    m_hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(kappicon));
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

// ---- login ------------------------------------------------------------------------

void clogindlg::OnOK() { onlogin(); }

void clogindlg::onlogin() {
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) ::SetForegroundWindow(main->m_hWnd);
    ShowWindow(SW_HIDE);
    // The area uncovered by the hidden dialog is repainted at once, before the check starts,
    // instead of waiting for a later paint message.
    if (main && main->m_hWnd)
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    char user[kbuffer] = {};
    char password[kbuffer] = {};
    GetDlgItemText(kuser, user, kbuffer);
    GetDlgItemText(kpassword, password, kbuffer);

    cmsgdlg msg;
    const bool shown = msg.Create(cmsgdlg::IDD) != FALSE;
    if (shown) {
        msg.ShowWindow(SW_SHOW);
        msg.setmsg(kwaiting);
    }
    // The name field's filter lets tabs through, so they are trimmed here. Only the user name is
    // trimmed and lowered; the password goes on exactly as typed.
    strtrimlr(user, user, " \t");
    for (char* p = user; *p; ++p) *p = static_cast<char>(tu::tolower(static_cast<unsigned char>(*p)));

    const int result = validate(user, password);
    // validate left a copy of the password in password_, and the local buffer holds another. Both
    // are cleared before tellrefusal can open a message box and hold this function up.
    wipe();
    volatile char* p = password;
    for (int i = 0; i < kbuffer; ++i) p[i] = 0;

    if (shown) msg.DestroyWindow();
    if (main && main->m_hWnd) {
        ::SetForegroundWindow(main->m_hWnd);
        main->Invalidate();
    }
    // This runs for both outcomes: after an acceptance refusal_ is empty and the call returns at
    // once. It must follow the destruction of the waiting window and precede the return of the
    // dialog.
    tellrefusal();
    if (result == 1) {
        EndDialog(IDOK);
        return;
    }
    ShowWindow(SW_SHOW);
}

void clogindlg::tellrefusal() {
    if (refusal_.IsEmpty()) return;
    // The stored failure is copied and cleared before MessageBox starts its own message loop, so a
    // call made from within that loop finds nothing to show a second time.
    const CString text = refusal_, caption = refusalcaption_;
    const bool stop = refusalstop_;
    refusal_.Empty();
    refusalcaption_.Empty();
    refusalstop_ = false;
    if (stop)
        MessageBox(text, caption, MB_OK | MB_ICONSTOP);
    else
        MessageBox(text);
}

int clogindlg::validate(const char* user, const char* password) {
    strncpyz(user_, user);
    strncpyz(password_, password);
    // An earlier failure is dropped first, so whatever tellrefusal finds afterwards belongs to
    // this call.
    refusal_.Empty();
    refusalcaption_.Empty();
    refusalstop_ = false;
    if (!user_[0] || !password_[0]) {
        refusal_ = !user_[0] && !password_[0] ? "Please Enter Username & password."
                   : !user_[0]                ? "Please Enter Username."
                                              : "Please Enter Password.";
        return 0;
    }
    cwebtask* web = glob.webtask();
    const int answer = web ? web->isvaliduser(user_, password_) : 0;
    // The answer 1 stays 1, 0 becomes -1 and any other value becomes 0. A null web counts as
    // answer 0, so it is reported like a lost connection.
    const int result = answer == 1 ? 1 : answer == 0 ? -1 : 0;

    cuser* session = glob.user();
    char title[400] = {};
    if (session) strtrimlr(title, session->geterrtitle(), " \r\n\t");
    // The 20 extra bytes hold the prefix: its 12 characters, up to 399 of title and the terminator
    // make 412, within the 420 available, so the title is never cut here.
    char caption[sizeof title + 20] = {};
    if (title[0]) std::snprintf(caption, sizeof caption, "Merovanix - %s", title);
    const char* message = session ? session->getmessage() : "";
    // A refusal or a reply that could not be read says what happened even
    // when the reply brought no message.
    if (!message || !*message) message = kunexpected;
    // The server answered with an error reply: its message, which the
    // server link showed already or kept in the record, is what happened.
    const int errorreply = result == -1 && web ? web->errorreply : 0;

    // Result 0, or -1 with errorreply 1, stores the message; -1 with errorreply 0 stores a
    // connection text. With -1 and another errorreply, such as 2, neither branch runs: refusal_
    // stays empty and the dialog comes back without a box of its own.
    if (result == 0 || errorreply == 1) {
        refusal_ = message;
    } else if (result == -1 && errorreply == 0) {
        // The longer text, which adds the advice about connection settings, is used when the
        // session gave no title.
        refusal_ = caption[0] ? knoconnection : knoconnectionlong;
    }
    // Without a title the caption stays empty and the stop flag off, so tellrefusal uses the plain
    // message box.
    if (!refusal_.IsEmpty() && caption[0]) {
        refusalcaption_ = caption;
        refusalstop_ = true;
    }
    // On acceptance the login reply's message waits in the record: the
    // application's login step shows it once the whole login succeeded,
    // never before a failure of the worker step.
    return result;
}

// ---- the user name filter ---------------------------------------------------------

CString clogindlg::filtername(const char* text, int* caret) {
    std::string s = text ? text : "";
    lowercase(s);
    int at = -1;
    for (;;) {
        // The explicit length leaves out the array's terminator. Each pass removes every copy of
        // the first banned character found, so the loop ends after at most one pass per kind. "A+b
        // c+" is lowered, loses both "+" (found at 1) to give "ab c", then the blank (found at 2)
        // to give "abc", with the caret at 2.
        const std::size_t found = s.find_first_of(kbanned, 0, sizeof kbanned - 1);
        if (found == std::string::npos) break;
        const char c = s[found];
        // Everything before this position is already free of banned characters, so later passes
        // cannot shift it and it remains a valid caret position in the final text.
        at = static_cast<int>(found);
        std::string kept;
        for (char k : s)
            if (k != c) kept += k;
        s = kept;
    }
    if (caret) *caret = at;
    return CString(s.c_str());
}

void clogindlg::onchangeuser() {
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(kuser));
    if (!edit) return;
    CString shown;
    edit->GetWindowText(shown);
    int start = 0, end = 0;
    edit->GetSel(start, end);
    int caret = -1;
    username = filtername(shown.GetString(), &caret);
    // This also stops recursion: if SetWindowText below raises another change notification, the
    // text is already filtered, compares equal and ends here.
    if (username == shown) return;
    edit->SetWindowText(username.GetString());
    // When only the case changed, filtername gives -1; the length is then the same, so the old end
    // of the selection still fits.
    const int pos = caret >= 0 ? caret : end;
    edit->SetSel(pos, pos);
}

// ---- buttons, link and keys -------------------------------------------------------

void clogindlg::OnConnection() {
    cconndlg dlg(0, nullptr);
    dlg.DoModal();
}

bool clogindlg::overlink(CPoint client) const {
    CWnd* link = GetDlgItem(kforgot);
    if (!link) return false;
    CRect r;
    link->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, so the dialog's client point is converted before the
    // test.
    CPoint screen = client;
    ClientToScreen(&screen);
    return r.PtInRect(screen) != FALSE;
}

void clogindlg::OnMouseMove(UINT flags, CPoint point) {
    if (overlink(point)) {
        SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(klinkcursor)));
        // While the pointer is on the link the dialog holds the mouse capture, so it also receives
        // the move that leaves the link and can release the capture then.
        SetCapture();
    } else {
        ReleaseCapture();
    }
    CDialog::OnMouseMove(flags, point);
}

CString clogindlg::forgotaddress() {
    std::string url = std::string(glob.deploy.homepage) + kforgotpath;
    return CString(url.c_str());
}

CString clogindlg::shelltext(int code) {
    if (code == 31) {
        std::string text =
            std::string("There is no application associated to invoke '") + glob.deploy.homepage + "'";
        return CString(text.c_str());
    }
    for (const shellrow& row : kshell)
        if (row.code == code) return CString(row.text);
    return CString("Unhandled Error");
}

void clogindlg::OnLButtonDown(UINT flags, CPoint point) {
    if (overlink(point)) {
        CWaitCursor wait;
        const CString url = forgotaddress();
        const auto code = reinterpret_cast<std::intptr_t>(
            ShellExecuteA(m_hWnd, "open", url.GetString(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecute reports success with a value above 32; anything up to 32 is an error code
        // for shelltext.
        if (code <= 32) MessageBox(shelltext(static_cast<int>(code)).GetString());
    }
    CDialog::OnLButtonDown(flags, point);
}

// TRUE marks the help request as handled, so F1 opens nothing from this dialog.
BOOL clogindlg::OnHelpInfo(HELPINFO*) { return TRUE; }
