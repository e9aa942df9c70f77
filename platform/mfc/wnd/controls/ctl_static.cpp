// Statics: text (left, centred, right; '&' unless noprefix), icons and
// bitmaps from the resources, etched frames. With SS_NOTIFY a click sends
// STN_CLICKED (user only).
#include <QLabel>
#include <QMouseEvent>

#include "mfc/wnd/ctl_qt.h"

// Shows text, pictures or frames on a QLabel that answers Win32 static messages. make_static turns
// the window style into alignment and frame, static_proc keeps the label in step with the window's
// text, and set_image loads pictures by resource number. For dialog items static_init supplies the
// picture, while CStatic::Create attaches the procedure itself and then sends the text.
IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace mx {
namespace {

class static_label : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        HWND w = table_from_widget(this);
        window_record* r = table_get(w);
        // The button must come up inside the label, so dragging off it before letting go cancels
        // the click. The notification comes last, as its handler may destroy the window.
        if (r && (r->style & SS_NOTIFY) && e->button() == Qt::LeftButton &&
            rect().contains(e->position().toPoint()))
            notify_command(w, STN_CLICKED);
    }
};

QWidget* make_static(QWidget* parent, DWORD style) {
    auto* l = new Hosted<static_label>(parent);
    DWORD t = style & SS_TYPEMASK;
    // The three plain text types, left, centre and right, have the lowest type values and are the
    // ones that wrap.
    l->setWordWrap(t <= SS_RIGHT);
    Qt::Alignment h = t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    l->setAlignment(h | Qt::AlignTop);
    if (t == SS_ETCHEDFRAME) l->setFrameStyle(QFrame::Box | QFrame::Sunken);
    if (style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (t == SS_ICON || t == SS_BITMAP) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

void set_image(HWND w, const char* type, int id) {
    if (auto* l = widget_as<QLabel>(w)) {
        QPixmap p = load_resource_pixmap(type, id);
        l->setPixmap(p);
    }
}

LRESULT static_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    if (!r) return 0;
    DWORD t = r->style & SS_TYPEMASK;
    switch (msg) {
    case WM_SETTEXT:
        control_default(w, msg, wp, lp);
        // The text is stored for pictures too but not shown, since setText would replace the
        // pixmap.
        if (t != SS_ICON && t != SS_BITMAP)
            if (auto* l = widget_as<QLabel>(w))
                l->setText(display_text(r->text, (r->style & SS_NOPREFIX) != 0));
        return TRUE;
    case STM_SETICON:
    case STM_SETIMAGE: {
        // The handle's value is itself the resource number, so it is converted and not
        // dereferenced.
        int id = static_cast<int>(
            reinterpret_cast<UINT_PTR>(reinterpret_cast<void*>(msg == STM_SETICON ? wp : lp)));
        set_image(w, msg == STM_SETIMAGE && wp == IMAGE_BITMAP ? "BITMAP" : "ICON", id);
        return 0;
    }
    default: return control_default(w, msg, wp, lp);
    }
}

void static_init(HWND w, const dlg_item& item) {
    DWORD t = item.style & SS_TYPEMASK;
    if (item.res && (t == SS_ICON || t == SS_BITMAP))
        set_image(w, t == SS_ICON ? "ICON" : "BITMAP", item.res);
}

CWnd* make_object() { return new CStatic; }

}  // namespace

void register_static() {
    register_control({"Static", &make_static, &static_proc, &make_object, &static_init});
}

}  // namespace mx

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    if (!CWnd::Create("Static", text, style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    // The procedure was attached only after the window was made, so the text is sent again to
    // reach the label through static_proc.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return TRUE;
}
HICON CStatic::SetIcon(HICON icon) {
    ::SendMessage(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    return nullptr;
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    ::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    return nullptr;
}
