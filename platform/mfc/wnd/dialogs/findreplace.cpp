// CFindReplaceDialog: the find dialog's layout, its choices and the
// notices to the owner.
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/findreplace.h"

// Runs the modeless find dialog and reports its use to the owner window. Create fills m_fr, the
// record holding flags and search text, and build lays out the controls from a pixel table and
// sets them from those flags. Find Next and Cancel read the controls back into m_fr and send the
// registered find message with its address, which GetNotifier turns back into the dialog. The
// object must come from new, because PostNcDestroy deletes it when its window goes.
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

namespace {

// Client size in pixels. Unlike a template's, these numbers and those in kparts are not scaled by
// base units.
constexpr int kwidth = 354;
constexpr int kheight = 94;

// The dialogs alive now, for GetNotifier.
std::vector<CFindReplaceDialog*>& live() {
    // Made on first use, so the order of static construction doesn't matter.
    static std::vector<CFindReplaceDialog*> dialogs;
    return dialogs;
}

// Registering the same string gives the same number throughout the session, so an owner that
// registers FINDMSGSTRING itself listens for this very message.
UINT findmsg() {
    static const UINT id = ::RegisterWindowMessageA(FINDMSGSTRING);
    return id;
}

// One control of the dialog, placed in client pixels. A flag field of 0 matches no bit, so such a
// control is neither hidden nor disabled by the caller's flags.
struct part {
    const char* cls;
    DWORD style;
    int id;
    const char* text;
    int x, y, w, h;
    DWORD hideflag;     // hidden when this FR_HIDE* flag is given
    DWORD disableflag;  // disabled when this FR_NO* flag is given
};

// In tab order.
constexpr part kparts[] = {
    {"Static", SS_LEFT, IDC_STATIC, "Fi&nd what:", 8, 14, 66, 16, 0, 0},
    {"Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CFindReplaceDialog::kwhat, "", 76, 10, 180, 22, 0, 0},
    {"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, "&Find Next", 266, 8, 80, 24, 0, 0},
    {"Button", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, "Cancel", 266, 38, 80, 24, 0, 0},
    {"Button", BS_AUTOCHECKBOX | WS_TABSTOP, CFindReplaceDialog::kwholeword, "Match &whole word only", 8, 44,
     150, 18, FR_HIDEWHOLEWORD, FR_NOWHOLEWORD},
    {"Button", BS_AUTOCHECKBOX | WS_TABSTOP, CFindReplaceDialog::kmatchcase, "Match &case", 8, 66, 150, 18,
     FR_HIDEMATCHCASE, FR_NOMATCHCASE},
    {"Button", BS_GROUPBOX, CFindReplaceDialog::kdirection, "Direction", 162, 40, 94, 46, FR_HIDEUPDOWN, 0},
    {"Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CFindReplaceDialog::kup, "&Up", 170, 58, 38, 18,
     FR_HIDEUPDOWN, FR_NOUPDOWN},
    {"Button", BS_AUTORADIOBUTTON, CFindReplaceDialog::kdown, "&Down", 208, 58, 46, 18, FR_HIDEUPDOWN,
     FR_NOUPDOWN},
};

}  // namespace

// m_fr points into this object's own text buffer. While lpstrFindWhat is set, it also tells
// PostNcDestroy that the object may delete itself.
CFindReplaceDialog::CFindReplaceDialog() {
    m_fr.lStructSize = sizeof m_fr;
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = kfindsize;
    live().push_back(this);
}

CFindReplaceDialog::~CFindReplaceDialog() {
    auto& l = live();
    // Off the list first, so GetNotifier can't hand out a dialog that is being destroyed.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // Deleted with its window still up: the window goes without a second
    // delete from PostNcDestroy.
    m_fr.lpstrFindWhat = nullptr;
    if (m_hWnd) DestroyWindow();
}

// Compares lp with the addresses of living dialogs and never reads through it, so a value left
// from a deleted dialog gives null.
CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lp) {
    for (CFindReplaceDialog* d : live())
        if (reinterpret_cast<LPARAM>(&d->m_fr) == lp) return d;
    return nullptr;
}

// Makes the find form only: a request for the replace form, or a second call while the window is
// up, returns FALSE. The replacement text is ignored.
BOOL CFindReplaceDialog::Create(BOOL find_only, LPCSTR findwhat, LPCSTR, DWORD flags, CWnd* parent) {
    if (!find_only || m_hWnd) return FALSE;
    CWnd* owner = parent ? parent : AfxGetMainWnd();
    m_pParentWnd = owner;
    m_fr.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    // The event bits belong to notify; a caller's copy of them would look like a notice already
    // under way.
    m_fr.Flags = flags & ~static_cast<DWORD>(FR_FINDNEXT | FR_DIALOGTERM | FR_REPLACE | FR_REPLACEALL);
    // Cuts a text that is too long for the buffer and still ends it with a null.
    std::snprintf(m_szFindWhat, sizeof m_szFindWhat, "%s", findwhat ? findwhat : "");
    if (!build(owner ? owner->GetTopLevelParent() : nullptr)) {
        if (m_hWnd) {
            // Detached before it is destroyed, so that the half-built window's end doesn't reach
            // PostNcDestroy and delete the object under a caller who is only told FALSE.
            HWND self = m_hWnd;
            Detach();
            ::DestroyWindow(self);
        }
        return FALSE;
    }
    // Over its owner's window, as a dialog opens, and inside the screen.
    CenterWindow();
    ShowWindow(SW_SHOW);
    if (CWnd* what = GetDlgItem(kwhat)) GotoDlgCtrl(what);
    return TRUE;
}

bool CFindReplaceDialog::build(CWnd* owner) {
    mx::ensure_controls();
    int bx, by, px, combo;
    // Only px is used, for the font; the layout is fixed in pixels.
    mx::dialog_base_units("MS Shell Dlg", 8, &bx, &by, &px, &combo);
    RECT rc{0, 0, kwidth, kheight};
    if (!CWnd::CreateEx(0, "#32770", "Find", WS_POPUP | WS_CAPTION | WS_SYSMENU, rc, owner, 0)) return false;
    QWidget* dw = mx::table_get(m_hWnd)->widget.data();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    dw->setFont(f);
    dw->setAutoFillBackground(true);
    dw->setFixedSize(kwidth, kheight);
    dw->winId();  // its frame, which Create centres, is known from now on
    const DWORD flags = m_fr.Flags;
    for (const part& p : kparts) {
        CWnd maker;
        RECT r{p.x, p.y, p.x + p.w, p.y + p.h};
        if (!maker.CreateEx(0, p.cls, "", p.style | WS_CHILD, r, this, static_cast<UINT>(p.id))) return false;
        HWND h = maker.Detach();
        mx::attach_control_proc(h);
        if (*p.text) ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(p.text));
        const bool shown = !(flags & p.hideflag);
        ::ShowWindow(h, shown ? SW_SHOW : SW_HIDE);
        // The whole style can be compared because the group box row carries no other bits.
        if (mx::window_record* rec = mx::table_get(h); rec && rec->widget && p.style == BS_GROUPBOX)
            rec->widget->lower();
        if (flags & p.disableflag) ::EnableWindow(h, FALSE);
    }
    SetDlgItemText(kwhat, m_szFindWhat);
    CheckDlgButton(kwholeword, (flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kmatchcase, (flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    // Without FR_DOWN the search starts with Up checked, so flags of 0 mean upwards.
    CheckRadioButton(kup, kdown, (flags & FR_DOWN) ? kdown : kup);
    if (!m_szFindWhat[0]) GetDlgItem(IDOK)->EnableWindow(FALSE);
    return true;
}

// Copies the controls into m_fr. The three choice bits are cleared before they are set again, so
// an unticked box removes its flag, while the FR_HIDE and FR_NO bits stay as given.
void CFindReplaceDialog::readchoices() {
    GetDlgItemText(kwhat, m_szFindWhat, kfindsize);
    DWORD f = m_fr.Flags & ~static_cast<DWORD>(FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN);
    if (IsDlgButtonChecked(kmatchcase) == BST_CHECKED) f |= FR_MATCHCASE;
    if (IsDlgButtonChecked(kwholeword) == BST_CHECKED) f |= FR_WHOLEWORD;
    if (IsDlgButtonChecked(kdown) == BST_CHECKED) f |= FR_DOWN;
    m_fr.Flags = f;
}

// Puts kind in place of the previous event bit, so the owner sees one event per notice. The send
// waits for the owner, which may destroy the dialog before it returns.
void CFindReplaceDialog::notify(DWORD kind) {
    m_fr.Flags =
        (m_fr.Flags & ~static_cast<DWORD>(FR_FINDNEXT | FR_DIALOGTERM | FR_REPLACE | FR_REPLACEALL)) | kind;
    if (m_fr.hwndOwner && ::IsWindow(m_fr.hwndOwner))
        ::SendMessageA(m_fr.hwndOwner, findmsg(), 0, reinterpret_cast<LPARAM>(&m_fr));
}

// Doesn't call the base class, so the dialog stays open for the next search.
void CFindReplaceDialog::OnOK() {
    readchoices();
    // Enter with an empty text finds nothing, as the disabled button says.
    if (!m_szFindWhat[0]) return;
    notify(FR_FINDNEXT);
}

void CFindReplaceDialog::OnCancel() {
    // Read before the notice, so the owner can keep the last text and choices.
    readchoices();
    notify(FR_DIALOGTERM);
    // The owner may have destroyed the dialog while it heard the notice.
    if (m_hWnd) DestroyWindow();
}

BOOL CFindReplaceDialog::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == kwhat && HIWORD(wp) == EN_CHANGE) {
        // Find Next follows the edit's length: enabled from the first character, disabled again
        // when the text is emptied.
        if (CWnd* next = GetDlgItem(IDOK)) next->EnableWindow(GetDlgItem(kwhat)->GetWindowTextLength() > 0);
        return TRUE;
    }
    return CDialog::OnCommand(wp, lp);
}

void CFindReplaceDialog::PostNcDestroy() {
    // Not while the destructor itself takes the window down.
    if (m_fr.lpstrFindWhat) delete this;
}
