// Buttons: push and default buttons, check boxes (two and three states),
// radio buttons and group boxes. BN_CLICKED comes from a user click or
// BM_CLICK, after an automatic button changed its state; SetCheck sends
// nothing. Automatic radio buttons clear the others of their group (from
// one WS_GROUP control to the next, in template order).
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "mfc/wnd/ctl_qt.h"

// Ties the button messages to Qt widgets. make_button picks a widget for the type bits and
// button_proc serves the messages; style and text sit in the window record, while the check state
// lives in the widget alone. A user click and BM_CLICK both end in Qt's clicked signal, where
// on_clicked adjusts the state to the button type and then notifies. The CButton members go
// through messages too, so they need a window made by Create or from a template.
IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace mx {
namespace {

// A window without a record gives 0, which reads as a plain push button with no check state to
// manage.
DWORD style_of(HWND w) {
    window_record* r = table_get(w);
    return r ? r->style : 0;
}
DWORD type_of(HWND w) { return style_of(w) & BS_TYPEMASK; }
bool is_radio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool is_check(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

void set_state(HWND w, int state) {
    QAbstractButton* b = widget_as<QAbstractButton>(w);
    if (!b) return;
    // Keeps the widget's toggled and state signals quiet while the state is set from code.
    QSignalBlocker block(b);
    if (auto* c = dynamic_cast<QCheckBox*>(b)) {
        c->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked
                         : state == BST_CHECKED     ? Qt::Checked
                                                    : Qt::Unchecked);
    } else if (b->isCheckable()) {
        // A push-like button has only two states, so BST_INDETERMINATE leaves it up, the same as
        // unchecked.
        b->setChecked(state == BST_CHECKED);
    }
}

int get_state(HWND w) {
    QAbstractButton* b = widget_as<QAbstractButton>(w);
    if (!b) return BST_UNCHECKED;
    if (auto* c = dynamic_cast<QCheckBox*>(b))
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
               : c->checkState() == Qt::Checked        ? BST_CHECKED
                                                       : BST_UNCHECKED;
    return b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

}  // namespace

// The members of w's radio group, in template order.
std::vector<HWND> radio_group(HWND w) {
    std::vector<HWND> out;
    window_record* r = table_get(w);
    window_record* p = r ? table_get(r->parent) : nullptr;
    if (!p) return out;
    const auto& kids = p->children;
    auto it = std::find(kids.begin(), kids.end(), w);
    if (it == kids.end()) return out;
    std::size_t start = static_cast<std::size_t>(it - kids.begin());
    // Walks back to the nearest WS_GROUP control, w itself included, or to the first child. With
    // WS_GROUP on children 1 and 4 and w at 3, start goes 3, 2, 1 and the loop below collects 1, 2
    // and 3.
    while (start > 0) {
        window_record* k = table_get(kids[start]);
        if (k && (k->style & WS_GROUP)) break;
        --start;
    }
    for (std::size_t i = start; i < kids.size(); ++i) {
        window_record* k = table_get(kids[i]);
        if (!k) continue;
        // The control at start may carry WS_GROUP itself, so only a later one ends the group.
        if (i > start && (k->style & WS_GROUP)) break;
        out.push_back(kids[i]);
    }
    return out;
}

namespace {

// Qt has already changed the widget's state when clicked arrives, so now is the state after the
// click. A BS_CHECKBOX that was clear reads as checked here and is cleared again.
void on_clicked(HWND w) {
    DWORD t = type_of(w);
    int now = get_state(w);
    switch (t) {
    case BS_CHECKBOX:
    case BS_3STATE:
    case BS_RADIOBUTTON:
        // Manual buttons keep their state: the program sets it.
        set_state(w, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE: break;
    case BS_AUTORADIOBUTTON:
        // With Qt's exclusivity off, clicking a radio button that is already set would clear it;
        // this sets it again.
        set_state(w, BST_CHECKED);
        // The group can hold controls of other kinds, so the type is tested before clearing.
        for (HWND o : radio_group(w))
            if (o != w && type_of(o) == BS_AUTORADIOBUTTON) set_state(o, BST_UNCHECKED);
        break;
    // BS_AUTOCHECKBOX lands here because Qt has toggled it already; push buttons have no state to
    // settle.
    default: break;
    }
    // Comes last so that a handler calling GetCheck sees the settled state.
    notify_command(w, BN_CLICKED);
}

QWidget* make_button(QWidget* parent, DWORD style) {
    DWORD t = style & BS_TYPEMASK;
    QAbstractButton* b;
    // Handled first and returned early: QGroupBox is no QAbstractButton, so it has no clicked
    // signal to connect.
    if (t == BS_GROUPBOX) {
        auto* g = new Hosted<QGroupBox>(parent);
        // A group box is a sibling frame: below the others, deaf to the mouse.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    }
    if ((is_check(t) || is_radio(t)) && (style & BS_PUSHLIKE)) {
        // A push-like check box or radio button: a button that stays down
        // while it is checked.
        auto* p = new Hosted<QPushButton>(parent);
        // Inside a QDialog Qt makes push buttons auto-default, so one could become the default
        // button just by taking focus.
        p->setAutoDefault(false);
        p->setCheckable(true);
        b = p;
    } else if (is_check(t)) {
        auto* c = new Hosted<QCheckBox>(parent);
        c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
        b = c;
    } else if (is_radio(t)) {
        auto* rb = new Hosted<QRadioButton>(parent);
        // Qt would otherwise group all radio buttons of one parent, ignoring WS_GROUP, and would
        // refuse to clear the checked one.
        rb->setAutoExclusive(false);
        b = rb;
    } else {
        auto* p = new Hosted<QPushButton>(parent);
        p->setAutoDefault(false);
        p->setDefault(t == BS_DEFPUSHBUTTON);
        b = p;
    }
    // Without WS_TABSTOP the button still takes focus from a click, but the Tab key passes it by.
    b->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The handle is looked up at each click because this function is given none; a widget with no
    // handle ignores the click.
    QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        if (HWND w = table_from_widget(b)) on_clicked(w);
    });
    return b;
}

// A button of the icon or bitmap style shows its picture alone once it has
// one; its text stays the window's text.
void show_text(QAbstractButton* b, const window_record* r) {
    const bool picture = (r->style & (BS_ICON | BS_BITMAP)) && !b->icon().isNull();
    b->setText(picture ? QString() : to_qstring(r->text));
}

LRESULT button_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    if (!r) return 0;
    switch (msg) {
    case WM_SETTEXT: {
        // Runs first because the widgets below take their text from the record, not from lp.
        control_default(w, msg, wp, lp);
        if (auto* g = widget_as<QGroupBox>(w)) g->setTitle(to_qstring(r->text));
        if (auto* b = widget_as<QAbstractButton>(w)) show_text(b, r);
        return TRUE;
    }
    case BM_GETCHECK: return get_state(w);
    case BM_SETCHECK: {
        program_change guard;
        set_state(w, static_cast<int>(wp));
        return 0;
    }
    case BM_GETSTATE: return get_state(w);
    case BM_CLICK:
        // click() takes the same path as the mouse, so the state changes and BN_CLICKED is sent.
        if (auto* b = widget_as<QAbstractButton>(w); b && b->isEnabled()) b->click();
        return 0;
    case BM_SETSTYLE: {
        DWORD t = static_cast<DWORD>(wp) & BS_TYPEMASK;
        // Only the type bits change. on_clicked reads them from the record, so a new type counts
        // from the next click.
        r->style = (r->style & ~static_cast<DWORD>(BS_TYPEMASK)) | t;
        if (auto* p = widget_as<QPushButton>(w)) p->setDefault(t == BS_DEFPUSHBUTTON);
        return 0;
    }
    case BM_SETIMAGE: {
        auto* b = widget_as<QAbstractButton>(w);
        if (!b) return 0;
        // lp carries a resource id in the form of a handle, not a pointer to an image.
        int id = static_cast<int>(reinterpret_cast<UINT_PTR>(reinterpret_cast<void*>(lp)));
        QPixmap p = load_resource_pixmap(wp == IMAGE_ICON ? "ICON" : "BITMAP", id);
        b->setIcon(QIcon(p));
        if (!p.isNull()) b->setIconSize(p.size());
        // Must follow setIcon, since show_text tests the icon; if the picture failed to load, the
        // text comes back.
        show_text(b, r);
        return 0;
    }
    default: return control_default(w, msg, wp, lp);
    }
}

void button_init(HWND w, const dlg_item& item) {
    // Template items with a resource id get their picture at creation; when both style bits are
    // set, the icon is chosen.
    if (item.res && (item.style & (BS_ICON | BS_BITMAP)))
        button_proc(w, BM_SETIMAGE, (item.style & BS_ICON) ? IMAGE_ICON : IMAGE_BITMAP,
                    static_cast<LPARAM>(item.res));
}

CWnd* make_object() { return new CButton; }

}  // namespace

void register_button() {
    register_control({"Button", &make_button, &button_proc, &make_object, &button_init});
}

}  // namespace mx

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    if (!CWnd::Create("Button", text, style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    // Sent once the control procedure is attached, so that the widget shows the text; null counts
    // as empty.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return TRUE;
}
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
// The low 16 bits hold all button styles, BS_PUSHLIKE and BS_ICON included, not just the type;
// window styles such as WS_TABSTOP lie above them.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
HICON CButton::SetIcon(HICON icon) {
    ::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    return nullptr;
}
