// clockdlg: the overlay's shape, place and painting.
#include "chartdlg/clockdlg.h"

#include "client/client_ids.h"
#include "mfc/wnd/screen.h"

// These checks tie the numbers written in the header to the resource identifiers, so a change to
// just one of them stops the build.
static_assert(clockdlg::IDD == IDD_LOCKOVERLAY);
static_assert(clockdlg::kpicture == IDB_LOCKOVERLAY);

BEGIN_MESSAGE_MAP(clockdlg, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

clockdlg::clockdlg() : CDialog(static_cast<UINT>(IDD)) { picture.LoadBitmap(kpicture); }

clockdlg::~clockdlg() = default;

void clockdlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // OnPaint also uses this handle as its sign that info is filled in; until a size event has set
    // it, no picture is drawn.
    handle = static_cast<HBITMAP>(picture.GetSafeHandle());
    if (!handle) {
        MessageBox("Error loading bitmap", nullptr, MB_OK);
        return;
    }
    ::GetObject(handle, sizeof info, &info);
    CDC* wdc = GetDC();
    CDC mem;
    mem.CreateCompatibleDC(wdc);
    CBitmap* old = mem.SelectObject(&picture);
    shape(mem);
    // Halves toward zero, on the primary screen, in the parent's client
    // coordinates.
    const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2 - info.bmWidth / 2;
    // For a screen 1080 high and a picture 32 high this gives 540 - 16 = 524.
    const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - info.bmHeight / 2;
    SetWindowPos(&CWnd::wndTop, x, y, info.bmWidth, info.bmHeight, SWP_NOACTIVATE);
    // The picture must leave this DC, because a bitmap can be selected into only one DC at a time
    // and OnPaint selects it again.
    mem.SelectObject(old);
    mem.DeleteDC();
    ReleaseDC(wdc);
}

void clockdlg::shape(CDC& dc) {
    CRgn region;
    // CombineRgn needs an existing region as its target, so the union starts from an empty one.
    region.CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < info.bmHeight; ++y) {
        int x = 0;
        while (x < info.bmWidth) {
            while (x < info.bmWidth && dc.GetPixel(x, y) == kbackground) ++x;
            const int start = x;
            while (x < info.bmWidth && dc.GetPixel(x, y) != kbackground) ++x;
            // Only background was left in the row. In a row 32 wide with the sign on pixels 10 to
            // 21, the first pass adds the run from 10 up to 22, and the second reaches 32 with
            // nothing to add.
            if (x == start) continue;
            CRgn run;
            run.CreateRectRgn(start, y, x, y + 1);
            region.CombineRgn(&region, &run, RGN_OR);
        }
    }
    // The window owns the region from here on.
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
}

void clockdlg::OnPaint() {
    if (handle) {
        CPaintDC dc(this);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&picture);
        // The whole rectangle is copied, background included; the window region cuts the
        // background away.
        dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        mem.DeleteDC();
    }
    CDialog::OnPaint();
}

void clockdlg::OnLButtonDown(UINT flags, CPoint pt) {
    // Drawing in the overlay is held from the press until OnLButtonUp releases it.
    LockWindowUpdate();
    CDialog::OnLButtonDown(flags, pt);
}

void clockdlg::OnLButtonUp(UINT flags, CPoint pt) {
    UnlockWindowUpdate();
    CDialog::OnLButtonUp(flags, pt);
}
