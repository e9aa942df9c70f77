// ctabwnd and cidialog::cardialog: the tab-page interface and the page base.
#include "idialog/cardialog.h"

// ---- the interface: nothing to answer for ----

int ctabwnd::isready() { return -1; }
int ctabwnd::create() { return -1; }
int ctabwnd::spare() { return -1; }
int ctabwnd::show() { return -1; }
int ctabwnd::hide() { return -1; }
int ctabwnd::move(int, int, int, int) { return -1; }
ctabwnd::~ctabwnd() = default;

// ---- the page base ----

BEGIN_MESSAGE_MAP(cidialog::cardialog, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

cidialog::cardialog::cardialog(UINT template_id, cidialog* host_)
    : CDialogEx(template_id, host_), templateid(template_id), host(host_) {}

cidialog::cardialog::~cardialog() = default;

int cidialog::cardialog::isready() { return GetSafeHwnd() ? 0 : -1; }

int cidialog::cardialog::create() {
    if (!Create(templateid, host)) return -1;
    // Made hidden: a page shows only through show(), also when the host
    // itself is shown later.
    ShowWindow(SW_HIDE);
    return 0;
}

int cidialog::cardialog::spare() { return 0; }

int cidialog::cardialog::show() {
    if (host) host->tab.setrepaintwnd(this);
    if (GetSafeHwnd()) ShowWindow(SW_SHOW);
    return 0;
}

int cidialog::cardialog::hide() {
    if (!GetSafeHwnd()) return 0;
    ShowWindow(SW_HIDE);
    Invalidate();
    return 0;
}

int cidialog::cardialog::move(int left, int top, int right, int bottom) {
    if (GetSafeHwnd()) MoveWindow(left, top, right - left, bottom - top, TRUE);
    return 0;
}

ardlgentry* cidialog::cardialog::getarlist() { return arlist; }
int* cidialog::cardialog::getarcount() { return &arcount; }
int cidialog::cardialog::getarcap() { return karcap; }

BOOL cidialog::cardialog::OnInitDialog() {
    const BOOL rc = CDialogEx::OnInitDialog();
    if (!rc) return rc;
    if (host) host->tooltip.Activate(TRUE);
    if (ardlgentry* list = getarlist()) {
        if (int* count = getarcount()) {
            // Records the template's layout; applied at the current size,
            // so nothing moves until the page is resized.
            *count = 0;
            CRect client;
            GetClientRect(&client);
            ardlgonsize(list, count, getarcap(), m_hWnd, client.Width(), client.Height());
        }
    }
    return rc;
}

void cidialog::cardialog::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!GetSafeHwnd()) return;
    if (ardlgentry* list = getarlist()) {
        if (int* count = getarcount()) ardlgonsize(list, count, getarcap(), m_hWnd, cx, cy);
    }
}

BOOL cidialog::cardialog::PreTranslateMessage(MSG* msg) {
    if (host && msg) {
        if (host->tooltip.GetSafeHwnd()) host->tooltip.RelayEvent(msg);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F2 && (::GetKeyState(VK_CONTROL) & 0x8000))
            host->PreTranslateMessage(msg);
    }
    return CDialogEx::PreTranslateMessage(msg);
}
