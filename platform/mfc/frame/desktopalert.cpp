// The desktop alert window and its body dialog.
#include "mfc/frame/desktopalert.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>

#include "mfc/wnd/qtbridge.h"

// Builds a small top-most popup around a dialog body, can slide it up from the bottom of the
// screen, and closes it on a timer. Create makes the window, then the body, whose size gives the
// final rectangle, and starts the timers; OnTimer then drives the slide and the automatic close.
// Timer expiry and a click in the close box both send WM_CLOSE, which leads to DestroyWindow.
// Window and body delete themselves in PostNcDestroy, so both must come from new and no pointer to
// them may be used after destruction.
IMPLEMENT_DYNCREATE(CMFCDesktopAlertDialog, CDialogEx)
BEGIN_MESSAGE_MAP(CMFCDesktopAlertDialog, CDialogEx)
END_MESSAGE_MAP()

void CMFCDesktopAlertDialog::PostNcDestroy() { delete this; }

IMPLEMENT_DYNAMIC(CMFCDesktopAlertWnd, CWnd)
BEGIN_MESSAGE_MAP(CMFCDesktopAlertWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

QRect available_area() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
}

constexpr int kMargin = 8;  // from the corner of the available area

}  // namespace

BOOL CMFCDesktopAlertWnd::Create(CWnd* owner, UINT dlg_id, HMENU, CPoint pos,
                                 const CRuntimeClass* body_class) {
    if (m_hWnd) return FALSE;
    if (mx::display_missing()) {
        std::fprintf(stderr, "desktop alert %u not shown: no display\n", dlg_id);
        return FALSE;
    }
    CObject* made = body_class ? body_class->CreateObject() : nullptr;
    auto* body = DYNAMIC_DOWNCAST(CMFCDesktopAlertDialog, made);
    // The run-time class may make an object that is not an alert dialog; the downcast then gives
    // null, and the object is deleted and replaced by the plain body.
    if (made && !body) delete made;
    if (!body) body = new CMFCDesktopAlertDialog;

    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), owner, 0)) {
        // The body has no window yet, so its PostNcDestroy will not run and it is deleted by hand.
        delete body;
        return FALSE;
    }
    mx::window_record* r = mx::table_get(m_hWnd);
    QWidget* q = r ? r->widget.data() : nullptr;
    if (q) {
        // A tool-tip kind of window: no frame, no task-bar entry, placed
        // where asked on X11, and never activated (the platforms activate
        // ordinary windows when they show, whatever their hints).
        q->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
        q->setAttribute(Qt::WA_ShowWithoutActivating);
        q->setFocusPolicy(Qt::NoFocus);
    }
    // The owner's end is the alert's end, whatever its time.
    if (mx::window_record* o = mx::table_get(owner ? owner->m_hWnd : nullptr); o && o->widget) {
        // The lambda captures the handle, not this: the alert may have closed and deleted itself
        // long before its owner goes, and the table lookup tells whether the window still exists.
        HWND self = m_hWnd;
        QObject::connect(o->widget.data(), &QObject::destroyed, QCoreApplication::instance(), [self] {
            if (mx::table_get(self)) ::DestroyWindow(self);
        });
    }

    if (!body->Create(dlg_id, this)) {
        delete body;
        DestroyWindow();
        return FALSE;
    }
    m_pBody = body;
    CRect br;
    body->GetWindowRect(&br);
    const int ch = caption_height();
    body->SetWindowPos(nullptr, 1, ch, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    body->ShowWindow(SW_SHOW);
    // The body sits 1 pixel in from the left, right below the caption, which leaves a 1-pixel
    // border at the sides and bottom. A 200 by 100 body under the 22-pixel caption gives a window
    // of 202 by 123.
    const int w = br.Width() + 2, h = br.Height() + ch + 1;
    QRect area = available_area();
    // For that 202 by 123 window and an available area of 1920 by 1080 at the origin, the default
    // place is left 1710, top 949.
    if (pos.x == -1 && pos.y == -1)
        m_final = CRect(CPoint(area.x() + area.width() - w - kMargin, area.y() + area.height() - h - kMargin),
                        CSize(w, h));
    else
        m_final = CRect(pos, CSize(w, h));

    m_slide_steps = 0;
    m_slide_done = 0;
    if (m_nAnimationType == 2) {
        // The slowest slide (speed 1) takes 500 ms.
        int ms = static_cast<int>(500 * (201 - m_nAnimationSpeed) / 200);
        // The default speed 30 gives 500 * 171 / 200 = 427 ms, so 21 steps; speed 200 gives 2 ms,
        // which would be no step at all and is raised to one.
        m_slide_steps = std::max(1, ms / slide_step_ms);
    }
    if (m_slide_steps > 0) {
        MoveWindow(m_final.left, area.y() + area.height(), w, h);
        SetTimer(slide_timer, slide_step_ms);
    } else {
        MoveWindow(&m_final);
    }
    ShowWindow(SW_SHOW);  // without activating (WA_ShowWithoutActivating)
    // The countdown starts now, so the time spent sliding is part of it. A time of 0 becomes 1 ms
    // and still closes through the timer.
    SetTimer(auto_close_timer, static_cast<UINT>(std::max(m_nAutoCloseTime, 1)));
    return TRUE;
}

CRect CMFCDesktopAlertWnd::close_box_rect() const {
    CRect rc;
    GetClientRect(&rc);
    // The 22-pixel caption gives a box of 16 pixels, from y 3 to 19; the small 14-pixel caption
    // gives one of 8.
    const int ch = caption_height(), side = ch - 6;
    return CRect(rc.right - side - 4, 3, rc.right - 4, 3 + side);
}

void CMFCDesktopAlertWnd::slide_step() {
    ++m_slide_done;
    // The last step uses m_final itself, so rounding in the earlier steps cannot leave the window
    // off its place.
    if (m_slide_done >= m_slide_steps) {
        KillTimer(slide_timer);
        MoveWindow(&m_final);
        return;
    }
    const int bottom = available_area().y() + available_area().height();
    // Multiplying before dividing keeps the fraction: with bottom 1080, final top 949 and 21
    // steps, step 1 gives y 1074 and step 20 gives 956.
    const int y = bottom - (bottom - m_final.top) * m_slide_done / m_slide_steps;
    MoveWindow(m_final.left, y, m_final.Width(), m_final.Height());
}

void CMFCDesktopAlertWnd::OnTimer(UINT_PTR id) {
    switch (id) {
    case auto_close_timer:
        KillTimer(auto_close_timer);
        // OnClose destroys the window inside this call and the object deletes itself, so no member
        // may be touched afterwards.
        SendMessage(WM_CLOSE);
        return;
    case slide_timer: slide_step(); return;
    default: CWnd::OnTimer(id); return;
    }
}

void CMFCDesktopAlertWnd::OnClose() { DestroyWindow(); }

void CMFCDesktopAlertWnd::OnLButtonUp(UINT, CPoint pt) {
    if (close_box_rect().PtInRect(pt)) SendMessage(WM_CLOSE);
}

void CMFCDesktopAlertWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int ch = caption_height();
    dc.FillSolidRect(0, 0, rc.Width(), ch, GetSysColor(COLOR_ACTIVECAPTION));
    dc.FillSolidRect(0, ch, rc.Width(), rc.Height() - ch, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    int x = 4;
    if (!m_bSmallCaption) {
        if (HICON icon = GetIcon(FALSE)) {
            dc.DrawIcon(x, (ch - 16) / 2, icon);
            x += 20;
        }
        CString title;
        GetWindowText(title);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
        CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
        CRect text(x, 0, close_box_rect().left - 4, ch);
        dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    CRect box = close_box_rect();
    CPen pen(PS_SOLID, 2, GetSysColor(COLOR_CAPTIONTEXT));
    CPen* old_pen = dc.SelectObject(&pen);
    box.DeflateRect(3, 3);
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.MoveTo(box.right, box.top);
    dc.LineTo(box.left, box.bottom);
    // The pen is declared after dc and so is destroyed before it; it must be out of the device
    // context by then.
    dc.SelectObject(old_pen);
}

void CMFCDesktopAlertWnd::PostNcDestroy() { delete this; }
