// ccaldlg: the calendar that fills a date field.
#include "core/ccaldlg.h"

#include <cstdio>

#include "client/client_ids.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

static_assert(ccaldlg::IDD == IDD_CALENDAR);

BEGIN_MESSAGE_MAP(ccaldlg, CDialogEx)
    ON_NOTIFY(MCN_SELCHANGE, ccaldlg::kcalendar, &ccaldlg::onselchange)
    ON_NOTIFY(MCN_SELECT, ccaldlg::kcalendar, &ccaldlg::onselect)
    ON_MESSAGE(ccaldlg::kplacemsg, &ccaldlg::onplace)
END_MESSAGE_MAP()

ccaldlg::ccaldlg(CWnd* target, const char* caption, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), hascaption_(caption != nullptr), target_(target) {
    strncpyz(caption_, caption);
}

ccaldlg::~ccaldlg() = default;

void ccaldlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kcalendar, calendar_);
}

BOOL ccaldlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (hascaption_) SetWindowText(caption_);
    int y = 0, m = 0, d = 0;
    nowymd(&y, &m, &d);
    SYSTEMTIME today{};
    today.wYear = static_cast<WORD>(y);
    today.wMonth = static_cast<WORD>(m);
    today.wDay = static_cast<WORD>(d);
    calendar_.SetCurSel(&today);
    SYSTEMTIME shown{};
    if (!calendar_.GetCurSel(&shown)) shown = today;
    writedate(shown);
    calendar_.SetColor(MCSC_TITLEBK, RGB(0, 150, 255));
    place();
    // Once shown, again: only then does the window have its frame.
    PostMessage(kplacemsg);
    return TRUE;
}

// Under the field: the window's top-left corner at the field's bottom-left
// one, the size kept. Measured after the move, so that the corner lands
// there whether a move places the frame or the client area.
void ccaldlg::place() {
    if (!target_ || !target_->m_hWnd || !m_hWnd) return;
    CRect field, self;
    target_->GetWindowRect(&field);
    SetWindowPos(nullptr, field.left, field.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(&self);
    if (self.left != field.left || self.top != field.bottom)
        SetWindowPos(nullptr, 2 * field.left - self.left, 2 * field.bottom - self.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
}

LRESULT ccaldlg::onplace(WPARAM, LPARAM) {
    place();
    return 0;
}

void ccaldlg::writedate(const SYSTEMTIME& day) {
    std::snprintf(lastdate_, sizeof lastdate_, "%02d/%02d/%d", day.wDay, day.wMonth, day.wYear);
    if (target_ && target_->m_hWnd) target_->SetWindowText(lastdate_);
}

void ccaldlg::onselchange(NMHDR* nm, LRESULT* result) {
    writedate(reinterpret_cast<NMSELCHANGE*>(nm)->stSelStart);
    *result = 0;
}

void ccaldlg::onselect(NMHDR* nm, LRESULT* result) {
    writedate(reinterpret_cast<NMSELCHANGE*>(nm)->stSelStart);
    *result = 0;
    EndDialog(IDOK);
}
