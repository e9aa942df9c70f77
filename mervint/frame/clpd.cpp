// clpd: the level progress window.
#include "frame/clpd.h"

#include <cstdint>
#include <cstdio>

#include "client/client_ids.h"
#include "mfc/wnd/resimage.h"

static_assert(clpd::IDD == IDD_LEVELPROGRESS);
static_assert(clpd::kclip1 == IDA_SEARCH);
static_assert(clpd::kclip2 == IDA_LEVELRUN);

namespace {

// Control per message type 4..14 (the caption, 15, is the window's).
constexpr int kControls[] = {1037, 1063, 1060, 1013, 1023, 1058, 1041, 1047, 1054, 1051, 1055};

}  // namespace

BEGIN_MESSAGE_MAP(clpd, CDialog)
    ON_BN_CLICKED(IDABORT, &clpd::OnAbort)
END_MESSAGE_MAP()

clpd::clpd(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {
    icon = LoadIconA(nullptr, MAKEINTRESOURCEA(kicon));
}

clpd::~clpd() {
    if (m_hWnd) clpd::DestroyWindow();
    giveback();
}

int clpd::groupof(int type) noexcept {
    if (type >= 4 && type <= 8) return 1;
    if (type >= 9 && type <= 11) return 2;
    if (type >= 12 && type <= 14) return 3;
    return 0;
}

int clpd::controlof(int type) noexcept { return type >= 4 && type <= 14 ? kControls[type - 4] : 0; }

int clpd::percentof(int lower, int upper, int pos) noexcept {
    const std::int64_t span = static_cast<std::int64_t>(upper) - lower;
    if (span <= 0) return 100;
    return static_cast<int>((static_cast<std::int64_t>(pos) - lower) * 100 / span);
}

void clpd::giveback() {
    if (ownerdisabled && owner && ::IsWindow(owner->m_hWnd)) owner->EnableWindow(TRUE);
    ownerdisabled = 0;
}

void clpd::givefocusback() {
    const HWND had = hadfocus_;
    hadfocus_ = nullptr;
    // Only a focus nobody has taken since: disabling the owner took it from
    // that window, and the window goes away without handing it back.
    if (had && ::IsWindow(had) && !::GetFocus() && ::IsWindowVisible(had) && ::IsWindowEnabled(had))
        ::SetFocus(had);
}

int clpd::create() {
    owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : GetSafeOwner();
    // Only a window this one disabled is given back: nested progress
    // windows leave the owner as the outer one wants it.
    if (owner && owner->IsWindowEnabled()) {
        hadfocus_ = ::GetFocus();
        owner->EnableWindow(FALSE);
        ownerdisabled = 1;
    }
    if (!CDialog::Create(static_cast<UINT>(IDD), nullptr)) {
        giveback();
        givefocusback();
        return 0;
    }
    return 1;
}

BOOL clpd::DestroyWindow() {
    giveback();
    const BOOL done = m_hWnd ? CDialog::DestroyWindow() : FALSE;
    givefocusback();
    return done;
}

void clpd::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kbar, bar);
    DDX_Control(dx, kanim1, anim1);
    DDX_Control(dx, kanim2, anim2);
}

BOOL clpd::OnInitDialog() {
    CDialog::OnInitDialog();
    anim1.Open(kclip1);
    anim2.Open(kclip2);
    bar.SetStep(step_);
    bar.GetRange(lower_, upper_);
    pos_ = sent_ = bar.GetPos();
    CRect r;
    bar.GetClientRect(&r);
    barwidth_ = r.Width();
    setlines(1);
    anim2.ShowWindow(SW_HIDE);
    return TRUE;
}

// Enter does nothing.
void clpd::OnOK() {}

// Stop, Esc and the close box. The owner stays disabled: the operation
// still runs in its loop, and the main window must not close under it.
void clpd::OnCancel() { pressed(2); }

void clpd::OnAbort() { pressed(1); }

void clpd::pressed(int state) {
    stop = state;
    for (int id : {IDCANCEL, IDABORT})
        if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
}

LRESULT clpd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
#ifdef WM_QUERYDRAGICON
    if (msg == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(icon);
#endif
    return CDialog::WindowProc(msg, wp, lp);
}

void clpd::setlines(int n) {
    if (n <= shown || !m_hWnd) return;
    int want = 70;
    if (n == 2)
        want = 121;
    else if (n == 3)
        want = 173;
    else if (n != 1)
        n = 0;
    CRect outer, client;
    GetWindowRect(&outer);
    GetClientRect(&client);
    MoveWindow(outer.left, outer.top, outer.Width(), outer.Height() - client.Height() + want, TRUE);
    shown = n;
}

void clpd::grow(int type) {
    if (int g = groupof(type)) setlines(g);
}

void clpd::pumpmessages() {
    if (pump) AfxPumpPendingMessages();
}

void clpd::setmsg(const char* text, int type) {
    grow(type);
    pumpmessages();
    if (!m_hWnd || type < 4 || type > kcaptiontype || type == 7 || type == 8) return;
    const char* t = text ? text : "";
    std::string& last = texts_[type];
    if (last == t) return;
    last = t;
    if (type == kcaptiontype)
        SetWindowText(t);
    else
        SetDlgItemText(controlof(type), t);
}

void clpd::startanim(int type) {
    grow(type);
    if (!m_hWnd || type != 7) return;
    anim1.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    if (anim2.IsWindowVisible()) anim2.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
}

void clpd::showanim(int show) {
    if (m_hWnd && anim2.m_hWnd) anim2.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void clpd::setrange(int lower, int upper, int type, int pos) {
    grow(type);
    if (m_hWnd && type == 8) {
        bar.SetRange32(lower, upper);
        lower_ = lower;
        upper_ = upper;
        resent_ = true;
        setpos(pos, 8);
    }
    showpercent(type);
}

void clpd::setpos(int pos, int type) {
    grow(type);
    pumpmessages();
    if (m_hWnd && type == 8) moveto(pos);
    showpercent(type);
}

void clpd::setstep(int step, int type) {
    grow(type);
    pumpmessages();
    if (m_hWnd && type == 8) {
        bar.SetStep(step);
        step_ = step;
    }
    showpercent(type);
}

void clpd::stepit(int type, int delta) {
    grow(type);
    pumpmessages();
    if (m_hWnd && type == 8) {
        if (delta == 0) {
            // As the bar steps: past the end it starts over from the beginning.
            const long long next = static_cast<long long>(pos_) + step_;
            moveto(next > (upper_ > lower_ ? upper_ : lower_) ? lower_ : next);
        } else {
            moveto(static_cast<long long>(pos_) + delta);
        }
    }
    showpercent(type);
}

// The bar's position, kept within its range as the bar keeps it. The bar
// is told only when its drawn length changes or the position reaches an
// end: a download's per-block steps stay cheap.
void clpd::moveto(long long pos) {
    const int hi = upper_ > lower_ ? upper_ : lower_;
    pos_ = static_cast<int>(pos < lower_ ? lower_ : pos > hi ? hi : pos);
    const long long span = static_cast<long long>(hi) - lower_;
    auto drawn = [&](int p) {
        return span > 0 ? (static_cast<long long>(p) - lower_) * barwidth_ / span : 0;
    };
    if (resent_ || pos_ == lower_ || pos_ == hi || drawn(pos_) != drawn(sent_)) {
        bar.SetPos(pos_);
        sent_ = pos_;
        resent_ = false;
    }
}

void clpd::showpercent(int type) {
    if (type != 8 || !m_hWnd) return;
    const int percent = percentof(lower_, upper_, pos_);
    // Per-block updates stay cheap: the text is set only when it changes.
    if (percent == percent_) return;
    percent_ = percent;
    char text[32];
    std::snprintf(text, sizeof text, "%d%% Done", percent);
    setmsg(text, 6);
}
