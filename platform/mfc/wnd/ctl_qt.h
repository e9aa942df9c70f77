#pragma once
// PRIVATE to plat_mfc: what the control implementations share. Each control
// class has a window procedure (its own behaviour for messages, reached by
// Default()) and a widget factory.
#include <QFocusEvent>

#include <string>
#include <string_view>

#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {

// Registers every basic control class once (widget factory, procedure and
// the object class that FromHandle makes for it).
void ensure_controls();

struct control_class {
    const char* wndclass;
    widget_factory widget;
    WNDPROC proc;
    wnd_factory object;
    // Sets up a control made from a template item (items, limits, images).
    void (*init)(HWND w, const dlg_item& item);
};
void register_control(const control_class& c);
const control_class* find_control(const char* wndclass) noexcept;
// Gives a control window its class procedure (after creation).
void attach_control_proc(HWND w) noexcept;

// WM_COMMAND with the control's id and code to its parent.
void notify_command(HWND ctl, int code);
// WM_NOTIFY to the parent; hdr's fields are filled in.
LRESULT notify_parent(HWND ctl, NMHDR* hdr, int code);

// While one lives, a member call is changing the control: user-only
// notifications are dropped.
struct program_change {
    program_change() noexcept;
    ~program_change();
    program_change(const program_change&) = delete;
    program_change& operator=(const program_change&) = delete;
};
bool in_program_change() noexcept;

// The behaviour every control shares for messages its class does not
// handle: text in the record, WM_CLOSE does nothing for a child.
LRESULT control_default(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The record's bytes follow a change the user made in the widget.
void text_from_user(HWND w, const std::string& utf8);
// Text for display: '&' marks a mnemonic unless noprefix ("&&" shows '&').
QString display_text(const std::string& bytes, bool noprefix);
// Copies s into the caller's buffer of at least size bytes (terminated).
LRESULT copy_out(const std::string& s, char* buf, std::size_t size);

template <class W>
W* widget_as(HWND w) {
    static const char key = 0;  // one per widget type
    window_record* r = table_get(w);
    if (!r) return nullptr;
    QWidget* q = r->widget.data();
    if (q && r->cast_key == &key && r->cast_from == q) return static_cast<W*>(r->cast_view);
    W* view = dynamic_cast<W*>(q);
    if (view) {
        r->cast_key = &key;
        r->cast_from = q;
        r->cast_view = view;
    }
    return view;
}

// A control's widget that tells its parent of its focus changes, as the
// edit controls do (EN_SETFOCUS and EN_KILLFOCUS): by a click, by Tab and
// by SetFocus alike, after the widget's own handling, so the parent sees
// the control as focused or not. A popup menu takes no focus from it, as
// menus take none in the system.
template <class W, int SetCode, int KillCode>
class focus_notifier : public W {
public:
    using W::W;

protected:
    void focusInEvent(QFocusEvent* e) override {
        W::focusInEvent(e);
        if (e->reason() == Qt::PopupFocusReason) return;
        if (HWND w = table_from_widget(this)) notify_command(w, SetCode);
    }
    void focusOutEvent(QFocusEvent* e) override {
        W::focusOutEvent(e);
        if (e->reason() == Qt::PopupFocusReason) return;
        if (HWND w = table_from_widget(this)) notify_command(w, KillCode);
    }
};

// The combo box's widget and procedure, which the extended combo box
// builds on.
QWidget* make_combo_widget(QWidget* parent, DWORD style);
LRESULT combo_window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Pixmap of an icon or bitmap resource (null pixmap when missing).
class QPixmap load_resource_pixmap(const char* type, int id);

// Three-way comparison of two byte texts, ASCII letters folded (sorted
// lists, combo boxes and trees).
int compare_nocase(std::string_view a, std::string_view b);

}  // namespace mx
