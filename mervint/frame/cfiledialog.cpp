// cfiledialog and cspfiledlg: the file dialogs with their own templates.
#include "frame/cfiledialog.h"

#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/ddx.h"

// Two file dialogs add controls from their own templates to the standard file dialog. Both pass
// FALSE as CFileDialog's last argument, which selects the older dialog style that accepts a
// template. The template window is a child of the standard dialog, so cfiledialog reaches the
// standard controls through GetParent(). It lines its own controls up with them once, from a
// timer, and its Next button stands in for OK. cspfiledlg offers two choices and keeps the last
// one clicked in choice, for the caller to read after the dialog has closed.
static_assert(cfiledialog::IDD == IDD_FILEDLG_DESCRIBE);
static_assert(cspfiledlg::IDD == IDD_FILEDLG_CHOICE);

namespace {

// The standard parts the arrangement reads.
constexpr int ktypelabel = 1089;
constexpr int kname = 1148;
constexpr int ktype = 1136;
constexpr int kgrow = 100;

// A control's window rectangle in the client coordinates of pane.
CRect placeof(CWnd* pane, CWnd* ctl) {
    // Controls of the standard dialog and of the template have different parents; going through
    // screen coordinates makes their places comparable.
    CRect r;
    ctl->GetWindowRect(&r);
    pane->ScreenToClient(&r);
    return r;
}

}  // namespace

// ---- cfiledialog ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(cfiledialog, CFileDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(cfiledialog::knext, &cfiledialog::OnNext)
    ON_EN_CHANGE(cfiledialog::kdescription, &cfiledialog::OnChangeDescription)
END_MESSAGE_MAP()

cfiledialog::cfiledialog(BOOL open, LPCSTR defext, LPCSTR filename, DWORD flags, LPCSTR filter, CWnd* parent,
                         int next, int ro)
    : CFileDialog(open, defext, filename, flags, filter, parent, 0, FALSE), nextmode(next), readonly(ro) {
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD);
    // Only the pointer is stored, so the folder text must stay in place until the dialog has run.
    m_ofn.lpstrInitialDir = glob.usersetsdir;
}

cfiledialog::~cfiledialog() = default;

void cfiledialog::DoDataExchange(CDataExchange* dx) {
    CFileDialog::DoDataExchange(dx);
    DDX_Text(dx, kdescription, description);
}

BOOL cfiledialog::OnInitDialog() {
    CFileDialog::OnInitDialog();
    if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(kdescription))) edit->LimitText(kmaxdesc);
    // The arrangement waits for a timer because the standard dialog has not finished placing its
    // own controls when the template is initialised.
    SetTimer(ktimer, ktimerms, nullptr);
    return TRUE;
}

void cfiledialog::OnTimer(UINT_PTR id) {
    if (id == ktimer) arrange();
}

void cfiledialog::arrange() {
    // Stopped first, so the arrangement runs once; a second run would widen the boxes again.
    KillTimer(ktimer);
    CWnd* std_dlg = GetParent();
    CWnd* typelabel = std_dlg ? std_dlg->GetDlgItem(ktypelabel) : nullptr;
    CWnd* name = std_dlg ? std_dlg->GetDlgItem(kname) : nullptr;
    CWnd* type = std_dlg ? std_dlg->GetDlgItem(ktype) : nullptr;
    if (name) name->SetFocus();
    CWnd* label = GetDlgItem(klabel);
    CWnd* edit = GetDlgItem(kdescription);
    CWnd* next = GetDlgItem(knext);
    // All or nothing: if one control is missing no control is moved, though the name box already
    // has the focus.
    if (!typelabel || !name || !type || !label || !edit || !next) return;

    CRect l = placeof(this, label);
    l.MoveToX(placeof(this, typelabel).left);
    label->MoveWindow(&l);
    if (readonly) edit->EnableWindow(FALSE);

    CRect n = placeof(this, name);
    CRect e = placeof(this, edit);
    if (nextmode) {
        // The two boxes grow in the standard dialog's own coordinates.
        CRect sn, st;
        name->GetWindowRect(&sn);
        std_dlg->ScreenToClient(&sn);
        type->GetWindowRect(&st);
        std_dlg->ScreenToClient(&st);
        sn.right += kgrow;
        st.right += kgrow;
        name->MoveWindow(&sn);
        type->MoveWindow(&st);
        // n is widened by the same amount instead of being measured again. A name box from 80 to
        // 300 ends at 400, the description becomes 320 wide, and a Next button 75 wide starts at
        // 325.
        n.right += kgrow;
        edit->MoveWindow(n.left, e.top, n.Width(), e.Height());
        CRect b = placeof(this, next);
        next->MoveWindow(n.right - b.Width(), b.top, b.Width(), b.Height());
        // Next takes the place of OK here, and OnNext still sends the OK command to the standard
        // dialog although its button is hidden.
        if (CWnd* ok = std_dlg->GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
        if (CWnd* cancel = std_dlg->GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
    } else {
        edit->MoveWindow(n.left, e.top, n.Width(), e.Height());
        next->ShowWindow(SW_HIDE);
    }
}

void cfiledialog::OnNext() {
    // Posted rather than sent, so this handler returns before the dialog acts on OK and may
    // destroy this window.
    if (CWnd* std_dlg = GetParent()) std_dlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void cfiledialog::OnChangeDescription() {
    UpdateData(TRUE);
    CString text;
    // Read on every change, so description holds the current text without waiting for a final
    // exchange.
    if (CWnd* edit = GetDlgItem(kdescription)) edit->GetWindowText(text);
    description = text;
}

// ---- cspfiledlg -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(cspfiledlg, CFileDialog)
    ON_BN_CLICKED(cspfiledlg::kfirst, &cspfiledlg::OnFirst)
    ON_BN_CLICKED(cspfiledlg::ksecond, &cspfiledlg::OnSecond)
END_MESSAGE_MAP()

cspfiledlg::cspfiledlg(LPCSTR t, LPCSTR first, LPCSTR second, BOOL open, LPCSTR defext, LPCSTR filename,
                       DWORD flags, LPCSTR filter, CWnd* parent, int h)
    : CFileDialog(open, defext, filename, flags, filter, parent, 0, FALSE),
      hide(h),
      firstcaption(first ? first : ""),
      secondcaption(second ? second : "") {
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD);
    if (t && *t) {
        title = t;
        // lpstrTitle points into the member title, which must not change while the dialog runs. A
        // null or empty t leaves the system's own caption.
        m_ofn.lpstrTitle = title.GetString();
    }
    // Matches the first button, which OnInitDialog checks. With hide set neither button is shown,
    // so 1 is what the caller finds.
    choice = 1;
}

cspfiledlg::~cspfiledlg() = default;

BOOL cspfiledlg::OnInitDialog() {
    CFileDialog::OnInitDialog();
    CButton* first = static_cast<CButton*>(GetDlgItem(kfirst));
    CButton* second = static_cast<CButton*>(GetDlgItem(ksecond));
    if (first) {
        if (hide) {
            first->ShowWindow(SW_HIDE);
        } else {
            first->ShowWindow(SW_SHOW);
            first->SetCheck(BST_CHECKED);
            first->SetWindowText(firstcaption.GetString());
        }
    }
    if (second) {
        if (hide) {
            second->ShowWindow(SW_HIDE);
        } else {
            second->ShowWindow(SW_SHOW);
            second->SetWindowText(secondcaption.GetString());
        }
    }
    return TRUE;
}

void cspfiledlg::OnFirst() { choice = 1; }
void cspfiledlg::OnSecond() { choice = 2; }
