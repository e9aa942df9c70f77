// The Qt backend of the Win32 layer's user-interface table, and the wait
// cursor.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/clipdib.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winapp.h"
#include "win32/shellexec.h"
#include "win32/ui.h"

namespace mx {

// Answers the window, clipboard, cursor and message-loop requests of the win32 layer with Qt and
// the CWnd classes. install_ui_table puts the functions' addresses into one struct and hands it to
// win32::set_ui_table. The text, class-name and child lookups start from table_get, so a handle
// without a record gives a failure value and never reaches a CWnd. Both clipboard writers go
// through clip_replace, which rebuilds the content from what the clipboard holds at that moment.
int message_box(HWND owner, const char* text, const char* caption, UINT type);

namespace {

int get_text(HWND w, char* buf, int size) {
    if (!table_get(w)) {
        if (buf && size > 0) buf[0] = '\0';
        return -1;
    }
    return CWnd::FromHandle(w)->GetWindowText(buf, size);
}
int get_text_length(HWND w) { return table_get(w) ? CWnd::FromHandle(w)->GetWindowTextLength() : -1; }
// A null text is delivered as "", and the result tells only that the window exists, not what its
// handler answered.
bool set_text(HWND w, const char* text) {
    if (!table_get(w)) return false;
    deliver(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return true;
}
int class_name(HWND w, char* buf, int size) {
    window_record* r = table_get(w);
    if (!r) {
        if (buf && size > 0) buf[0] = '\0';
        return -1;
    }
    // A size of 0 must leave here: the unsigned size - 1 below would wrap to a huge limit.
    if (!buf || size <= 0) return 0;
    // One byte is kept for the terminator: "Button" with size 5 gives n = 4 and the text "Butt".
    std::size_t n = r->wndclass.size() < static_cast<std::size_t>(size) - 1 ? r->wndclass.size() : size - 1;
    std::memcpy(buf, r->wndclass.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
LRESULT send(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return deliver(w, msg, wp, lp); }
bool is_window(HWND w) { return table_get(w) != nullptr; }
// Searches direct children only; the first one with the id wins, and a child whose record is gone
// is skipped.
HWND dlg_item(HWND dlg, int id) {
    window_record* r = table_get(dlg);
    if (!r) return nullptr;
    for (HWND c : r->children)
        if (window_record* k = table_get(c); k && k->id == id) return c;
    return nullptr;
}
bool clip_get(std::string* text) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || !text) return false;
    QString t = c->text();
    // A null string means no text on the clipboard; an empty one that is not null still succeeds.
    if (t.isNull()) return false;
    *text = from_qstring(t);
    return true;
}
// Text and image are set one at a time (as SetClipboardData adds one
// format): setting one keeps the other; empty content removes the format.
bool clip_replace(const std::string* text, const QImage* image) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    // The clipboard owns cur and setMimeData replaces it, so what is kept must be copied into m
    // before that call. Formats other than text and image are not carried over.
    const QMimeData* cur = c->mimeData();
    auto* m = new QMimeData;
    if (text) {
        if (!text->empty()) m->setText(to_qstring(*text));
    } else if (cur && cur->hasText()) {
        m->setText(cur->text());
    }
    if (image) {
        if (!image->isNull()) m->setImageData(*image);
    } else if (cur && cur->hasImage()) {
        m->setImageData(cur->imageData());
    }
    // The clipboard takes ownership of m.
    c->setMimeData(m);
    return true;
}
bool clip_set(const std::string& text) { return clip_replace(&text, nullptr); }
bool clip_has_image() {
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    return m && m->hasImage();
}
bool clip_get_image(std::string* dib) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || !dib) return false;
    QImage image = c->image();
    if (image.isNull()) return false;
    *dib = dib_from_image(image);
    return !dib->empty();
}
// Empty bytes become a null image, which makes clip_replace drop the image and keep the text.
bool clip_set_image(const std::string& dib) {
    QImage image = dib.empty() ? QImage() : image_from_dib(dib);
    if (!dib.empty() && image.isNull()) return false;  // not a DIB we read
    return clip_replace(nullptr, &image);
}
// Qt stacks override cursors, so each call with true needs one with false.
void wait_cursor(bool on) {
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
void pump() { AfxPumpPendingMessages(); }
// The desktop's opener itself: Qt's desktop services open nothing under a
// platform without them (offscreen, minimal, a framebuffer), where the
// shell's "open" then did nothing at all.
bool shell_open(const char* target) { return target && win32::xdg_open(target); }
bool has_main_window() { return AfxGetMainWnd() != nullptr; }

}  // namespace

void install_ui_table() {
    win32::ui_table t{};
    t.message_box = &message_box;
    t.get_window_text = &get_text;
    t.get_window_text_length = &get_text_length;
    t.set_window_text = &set_text;
    t.get_class_name = &class_name;
    t.send_message = &send;
    t.post_message = &post;
    t.is_window = &is_window;
    t.get_dlg_item = &dlg_item;
    t.clipboard_get = &clip_get;
    t.clipboard_set = &clip_set;
    t.wait_cursor = &wait_cursor;
    t.pump = &pump;
    t.shell_open = &shell_open;
    t.has_main_window = &has_main_window;
    t.clipboard_has_image = &clip_has_image;
    t.clipboard_get_image = &clip_get_image;
    t.clipboard_set_image = &clip_set_image;
    win32::set_ui_table(&t);
}

}  // namespace mx

CWaitCursor::CWaitCursor() : on_(true) { win32::wait_cursor(true); }
CWaitCursor::~CWaitCursor() { Restore(); }
// Clearing on_ lets an early Restore and the destructor undo the cursor only once between them.
void CWaitCursor::Restore() {
    if (on_) win32::wait_cursor(false);
    on_ = false;
}
