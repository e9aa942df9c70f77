#pragma once
// clogindlg (login dialog): the modal "User Login" dialog (416) that the
// application's login step shows once at start-up. The user name and the
// password go to the receptionist (cwebtask::isvaliduser of the global
// state); the dialog ends with IDOK only when the server accepts them.
// Every failure is explained in a message box (a reply without a message,
// or an empty one, as "Authentication failure because of unexpected
// response on login!"; an error reply by its own message, once) and the
// dialog comes back with both fields as they were; Esc and the close box
// give IDCANCEL. On acceptance the login reply's message stays in the
// session record for the application's login step, which shows it when the
// whole login succeeded.
//
// The user name is filtered as it is typed: lower case, and none of blank,
// CR, LF, FF and !"#$%&'()*+,-/:;<=>?[\]^`{|}~ (letters, digits, ".", "@",
// "_" and tab stay). The password is held only while it is checked: its
// buffer is wiped when validate returns, and it never reaches a log line
// or a message. Link 1747 opens the maker's forgot-password page (the
// deployment value HomePage); button 1743 the connection dialog. While the
// check runs the dialog is hidden and the message window says so. UI
// thread only.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class clogindlg : public CDialog {
public:
    enum { IDD = 416 };
    static constexpr int kuser = 1820;
    static constexpr int kpassword = 1741;
    static constexpr int kforgot = 1747;
    static constexpr int kregister = 1748;
    static constexpr int kconnection = 1743;
    static constexpr int kvozure = 1742;
    static constexpr int kbuffer = 200;  // each field: at most 199 characters
    static constexpr int klinkcursor = 317;

    explicit clogindlg(CWnd* parent = nullptr);
    ~clogindlg() override;

    // The Login button (and Enter).
    void onlogin();
    // 1 accepted, 0 refused or incomplete (nothing sent when a field is
    // empty), -1 no connection or an error reply. The failure's message
    // box is kept for tellrefusal(), which onlogin calls once the message
    // window is gone, so that each failure is shown once and over nothing.
    int validate(const char* user, const char* password);
    // Shows the message box the last validate kept, if any, and forgets it.
    void tellrefusal();
    // The filter of the user name field.
    void onchangeuser();

    // The forgot-password address ("%s/divuro/bin/sr.php?kall=wuforgtpwd"
    // with HomePage), and the shell's text for a failed open (code 31
    // names the address).
    static CString forgotaddress();
    static CString shelltext(int code);
    // The user name filter on one text: lower case, the characters of the
    // set removed one kind at a time; *caret the position of the last
    // kind removed, or -1 when none was.
    static CString filtername(const char* text, int* caret);

    // The user name as bound to field 1820.
    CString username;
    // The dialog's small icon (the application's icon 3).
    HICON m_hIcon = nullptr;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnConnection();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
    // The dialog's password buffer (all zero outside a check).
    const char* heldpassword() const noexcept { return password_; }

private:
    bool overlink(CPoint client) const;
    void wipe() noexcept;

    char user_[kbuffer] = {};
    char password_[kbuffer] = {};
    // The message box of the last failure: its text, caption ("" the
    // default one) and whether it shows the stop icon; "" none.
    CString refusal_, refusalcaption_;
    bool refusalstop_ = false;
    CRichEditCtrl forgot_;
    CRichEditCtrl register_;
};
