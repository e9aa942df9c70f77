// A window's icons, its system menu and its minimised state; the icon
// drawn into a DC.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "mfc/base/restables.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/qtbridge.h"

namespace {

// Icon handles carry their resource id.
QImage icon_image(HICON icon) {
    auto id = reinterpret_cast<ULONG_PTR>(icon);
    QImage image;
    // Null handles and values above 0xFFFF, which can't be resource ids, give a null image;
    // callers test for that with isNull().
    if (!id || id > 0xFFFF) return image;
    if (const mx::asset_res* a = mx::find_asset("ICON", static_cast<int>(id)); a && a->data && a->size)
        image.loadFromData(a->data, static_cast<int>(a->size));
    return image;
}

// The widget shows the small icon, else the big one (a QIcon holding both
// picks by the size asked).
void show_icons(mx::window_record* r) {
    if (!r->widget) return;
    QIcon icon;
    for (HICON h : {r->icon_small, r->icon_big})
        if (QImage image = icon_image(h); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    // When neither handle yields an image the empty QIcon is still set, so clearing both slots
    // also clears the icon on the widget.
    r->widget->setWindowIcon(icon);
}

// The item ids are the SC_ codes themselves, so the id that track_system_menu gets back can be
// sent on unchanged as the wParam of WM_SYSCOMMAND.
std::shared_ptr<CMenu> standard_system_menu() {
    auto menu = std::make_shared<CMenu>();
    menu->CreatePopupMenu();
    menu->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
    menu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    menu->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

// A top-level window's frame after a run-time style change: caption,
// system menu, sizing border, minimise and maximise boxes, tool window and
// top-most follow the style bits; the window keeps its screen rectangle.
void apply_frame_style(mx::window_record* r) {
    QWidget* q = r->widget.data();
    if (!q || !q->isWindow() || q->windowType() == Qt::ToolTip || q->windowType() == Qt::Popup) return;
    const DWORD st = r->style, ex = r->exstyle;
    Qt::WindowType type = q->windowType();  // a dialog stays a dialog
    // WS_EX_APPWINDOW outweighs WS_EX_TOOLWINDOW. A window that is no longer a tool window falls
    // back to a plain window, since its former type isn't kept.
    if ((ex & WS_EX_TOOLWINDOW) && !(ex & WS_EX_APPWINDOW))
        type = Qt::Tool;
    else if (type == Qt::Tool)
        type = Qt::Window;
    Qt::WindowFlags f = type;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a window
    // with WS_BORDER alone goes frameless.
    if ((st & WS_CAPTION) == WS_CAPTION) {
        // CustomizeWindowHint switches off Qt's default title bar hints, so a button appears only
        // when its style bit adds it below.
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (st & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (st & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
        if (st & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    } else {
        f |= Qt::FramelessWindowHint;
    }
    if (ex & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    if (ex & WS_EX_NOACTIVATE) q->setAttribute(Qt::WA_ShowWithoutActivating);
    if (q->testAttribute(Qt::WA_ShowWithoutActivating)) f |= Qt::WindowDoesNotAcceptFocus;
    // Rectangles and visibility are read before the flags change, because setWindowFlags hides the
    // window and may give it other margins.
    const QRect outer = q->frameGeometry();
    const QRect inner = q->geometry();
    const bool shown = q->isVisible();
    if (st & WS_THICKFRAME) {
        // Size limits left from an earlier fixed size would make setGeometry below clamp the
        // rectangle, so they are lifted first.
        q->setMinimumSize(0, 0);
        q->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        q->setFixedSize(inner.size());
    }
    if (q->windowFlags() != f) {
        q->setWindowFlags(f);  // hides the window
        if (shown) q->show();
    }
    // The same outer rectangle with the new frame's margins.
    const QRect now_outer = q->frameGeometry(), now_inner = q->geometry();
    // With an old outer rectangle at 100,100 of 400x300 and new margins of 8 left, right and
    // bottom and 30 on top, the client area becomes 108,130 with 384x262.
    QRect g(outer.left() + (now_inner.left() - now_outer.left()),
            outer.top() + (now_inner.top() - now_outer.top()),
            outer.width() - (now_outer.width() - now_inner.width()),
            outer.height() - (now_outer.height() - now_inner.height()));
    // The fixed size set above was the old client size; it has to move to the new one before
    // setGeometry, which respects the limits.
    if (!(st & WS_THICKFRAME)) q->setFixedSize(g.size());
    q->setGeometry(g);
}

// Climbs while the window is a WS_CHILD with a parent, so a popup that has a parent counts as its
// own top level. Gives null if a handle on the way isn't in the table.
HWND top_level(HWND w) {
    mx::window_record* r = mx::table_get(w);
    while (r && (r->style & WS_CHILD) && r->parent) {
        w = r->parent;
        r = mx::table_get(w);
    }
    return r ? w : nullptr;
}

}  // namespace

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

// A child window is not iconic even when the top-level window around it is minimised.
BOOL CWnd::IsIconic() const {
    mx::window_record* r = mx::table_get(m_hWnd);
    return r && r->widget && r->widget->isWindow() && r->widget->isMinimized();
}

// The menu is built on first request and kept in the window record, so changes made by the caller
// persist. With revert set the record drops it and null is returned; the next plain call builds a
// fresh standard menu. A pointer obtained earlier must not be used after a revert.
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r) return nullptr;
    if (revert) {
        r->system_menu.reset();
        return nullptr;
    }
    if (!r->system_menu) r->system_menu = standard_system_menu();
    return r->system_menu.get();
}

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    auto dc = mx::dc_get(m_hDC);
    QImage image = icon_image(icon);
    // FALSE means there is no DC or no image for the icon; a begin_op that returns false just
    // leaves the image undrawn.
    if (!dc || image.isNull()) return FALSE;
    mx::dc_painter out;
    if (mx::begin_op(*dc, out, mx::op_mode::copy)) out.p->drawImage(QPoint(x, y), image);
    return TRUE;
}

namespace mx {

void track_system_menu(HWND w) {
    HWND top = top_level(w);
    CWnd* obj = top ? object_for(top) : nullptr;
    if (!obj) return;
    CMenu* menu = obj->GetSystemMenu(FALSE);
    RECT rc{};
    obj->GetWindowRect(&rc);
    auto cmd = static_cast<UINT>(menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, rc.left, rc.top, obj));
    // Zero means the menu was dismissed. The window can be destroyed while the menu is open, so
    // the handle is looked up again. Going through deliver lets the window's own WM_SYSCOMMAND
    // handler see the choice first.
    if (cmd && table_get(top)) deliver(top, WM_SYSCOMMAND, cmd, 0);
}

// True means the message is answered and *result is set; false leaves it to the switch in
// CWnd::DefWindowProc. The caller must pass a valid result pointer.
bool frame_default(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    window_record* r = table_get(w);
    if (!r) return false;
    switch (msg) {
    case WM_SETICON: {
        // A wParam other than ICON_BIG selects the small slot, here and in WM_GETICON.
        HICON& slot = wp == ICON_BIG ? r->icon_big : r->icon_small;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lp);
        show_icons(r);
        *result = reinterpret_cast<LRESULT>(old);
        return true;
    }
    case WM_GETICON:
        *result = reinterpret_cast<LRESULT>(wp == ICON_BIG ? r->icon_big : r->icon_small);
        return true;
    case WM_STYLECHANGED: {
        // Only the bits of the frame change it.
        *result = 0;
        const DWORD frame_bits =
            wp == static_cast<WPARAM>(GWL_EXSTYLE)
                ? DWORD(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_APPWINDOW)
                : DWORD(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lp);
        // The XOR leaves just the bits that changed: adding WS_MAXIMIZEBOX passes the mask,
        // toggling WS_VISIBLE doesn't. apply_frame_style reads the record and not this structure,
        // so the record must already hold the new style.
        if (change && ((change->styleOld ^ change->styleNew) & frame_bits) && r->widget &&
            r->widget->isWindow() && !(r->style & WS_CHILD))
            apply_frame_style(r);
        return true;
    }
    case WM_QUERYDRAGICON:
        // No window is dragged by its icon here: nothing asks for it.
        *result = 0;
        return true;
    case WM_SYSCOMMAND:
        *result = 0;
        // The low four bits of the command are reserved for the system, so they are masked off:
        // 0xF063 is handled as 0xF060, SC_CLOSE.
        switch (wp & 0xFFF0) {
        // Closing goes through WM_CLOSE, so a handler there can still keep the window open.
        case SC_CLOSE: deliver(w, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ::ShowWindow(w, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ::ShowWindow(w, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ::ShowWindow(w, SW_RESTORE); break;
        case SC_KEYMENU:
            // A space as lParam is Alt+Space, the key for the system menu; other menu keys are
            // ignored here.
            if (lp == ' ') track_system_menu(w);
            break;
        default: break;
        }
        return true;
    default: return false;
    }
}

}  // namespace mx
