// The label edit of list and tree controls: an ordinary "Edit" child window
// over the item's label, ended by Enter, Escape or losing the focus.
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "mfc/wnd/controls/ctl_listctrl_common.h"

namespace mx {
namespace {

// Runs an in-place label edit from its creation to its end. label_editor::begin makes the edit
// window and installs this filter on its widget; the filter turns Enter, Escape and loss of focus
// into label_editor::end, which hands the text or null to the callback and destroys the window.
// The filter holds a plain pointer to its label_editor, so it must be removed before that object
// goes.
class edit_filter : public QObject {
public:
    explicit edit_filter(label_editor* owner) : owner_(owner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                owner_->end(true);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                owner_->end(false);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            owner_->end(true);
        }
        // The focus event is passed on so the edit widget still handles it; only the ending keys
        // are swallowed.
        return false;
    }

private:
    label_editor* owner_;
};

}  // namespace

UINT key_flags_now() {
    UINT f = 0;
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    // Either source is enough; a negative GetKeyState result means the key is down.
    if (m & Qt::ShiftModifier || GetKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
    if (m & Qt::ControlModifier || GetKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
    return f;
}

HWND label_editor::begin(HWND owner, const QRect& rect, const std::string& text, done_fn done) {
    // An edit still open is cancelled first, and its callback gets null.
    end(false);
    CWnd* parent = CWnd::FromHandle(owner);
    if (!parent) return nullptr;
    ensure_controls();
    CWnd maker;
    RECT rc{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    if (!maker.CreateEx(0, "Edit", "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rc, parent, 1)) return nullptr;
    // Detached so that the window outlives the local maker object.
    HWND h = maker.Detach();
    attach_control_proc(h);
    ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    window_record* r = table_get(h);
    if (!r || !r->widget) return nullptr;
    edit_ = h;
    done_ = std::move(done);
    auto* f = new edit_filter(this);
    f->setParent(r->widget);
    filter_ = f;
    r->widget->installEventFilter(f);
    if (auto* le = qobject_cast<QLineEdit*>(r->widget.data())) le->selectAll();
    r->widget->show();
    r->style |= WS_VISIBLE;
    r->widget->setFocus();
    return h;
}

bool label_editor::end(bool accept) {
    if (!edit_) return false;
    HWND h = edit_;
    // Cleared before the callback and the destruction, as both can move the focus and call end
    // again; that inner call then finds no edit and returns false, so the callback runs once.
    edit_ = nullptr;
    done_fn done = std::move(done_);
    done_ = nullptr;
    std::string text;
    if (window_record* r = table_get(h)) {
        if (filter_ && r->widget) r->widget->removeEventFilter(filter_);
        char buf[4096];
        ::SendMessageA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
        text = buf;
    }
    if (done) done(accept ? text.c_str() : nullptr);
    // Looked up again because the callback may already have destroyed the window.
    if (table_get(h)) ::DestroyWindow(h);
    return true;
}

// Destroys an open edit without running its callback.
label_editor::~label_editor() {
    if (edit_ && table_get(edit_)) {
        if (window_record* r = table_get(edit_); r && filter_ && r->widget)
            r->widget->removeEventFilter(filter_);
        ::DestroyWindow(edit_);
    }
}

}  // namespace mx
