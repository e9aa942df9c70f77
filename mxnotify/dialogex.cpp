// The notifier's hidden main dialog.
#include "mxnotify/dialogex.h"

#include "mxnotify/aboutdlg.h"
#include "notifier/notifier_ids.h"

// Hosts a single job in a modal loop: initialising shrinks the window to nothing and starts a
// timer, and the first tick stops the timer, hides the window and calls check. The loop then runs
// until finish or OnCancel ends it. Both set m_ended, so a finish that arrives after either one is
// counted but does nothing more.
BEGIN_MESSAGE_MAP(cdialogex, CDialogEx)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

cdialogex::cdialogex(CWnd* parent) : CDialogEx(kidd, parent) {}

BOOL cdialogex::OnInitDialog() {
    CDialogEx::OnInitDialog();
    CString about;
    about.LoadString(IDS_NOTIFY_ABOUTBOX);
    if (!about.IsEmpty()) {
        if (CMenu* menu = GetSystemMenu(FALSE)) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, kaboutcmd, about);
        }
    }
    m_hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_NOTIFY_APP));
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    MoveWindow(0, 0, 0, 0);
    SetTimer(kchecktimer, kcheckms, nullptr);
    return TRUE;
}

void cdialogex::OnTimer(UINT_PTR id) {
    if (id != kchecktimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // The timer would repeat, so it is stopped before check runs; a check that pumps messages
    // cannot then be entered again by a later tick.
    KillTimer(kchecktimer);
    ShowWindow(SW_HIDE);
    if (check) check(this);
}

void cdialogex::finish() {
    ++m_finishcalls;
    if (m_ended) return;
    m_ended = 1;
    CDialogEx::OnOK();
}

void cdialogex::OnCancel() {
    KillTimer(kchecktimer);
    // Set before the base call, so a late finish does not end the dialog a second time.
    m_ended = 1;
    CDialogEx::OnCancel();
}

void cdialogex::OnSysCommand(UINT id, LPARAM lp) {
    // The system uses the low four bits of a system command itself, so they are masked off: 0x13
    // still matches 0x10.
    if ((id & 0xFFF0) == kaboutcmd) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialogEx::OnSysCommand(id, lp);
}

// Minimised, the dialog shows its icon centred.
void cdialogex::OnPaint() {
    if (!IsIconic()) {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    int cx = 0, cy = 0;
    GetIconSize(m_hIcon, &cx, &cy);
    // Adding 1 rounds the half up: a width of 35 and an icon of 32 give an offset of 2.
    dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
}

HCURSOR cdialogex::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }
