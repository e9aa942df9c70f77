// Message boxes on QMessageBox: every button set, icon and default button;
// the default caption is the application title; Escape gives Cancel (OK in
// an OK box, nothing in a Yes/No box). Answered, the box gives the keyboard
// back to its owner's window.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"

namespace mx {
namespace {

// Made on first use, so it can be set from another file's static initialisation too.
modal_responder& responder() {
    static modal_responder r;
    return r;
}

// With escape_allowed off, both Escape and the close box are ignored and the user must press a
// button.
class box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool escape_allowed = true;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !escape_allowed) return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!escape_allowed) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

}  // namespace

const char* modal_kind_name(modal_kind k) noexcept {
    switch (k) {
    case modal_kind::message_box: return "message box";
    case modal_kind::dialog: return "dialog";
    case modal_kind::popup_menu: return "popup menu";
    case modal_kind::file_dialog: return "file dialog";
    case modal_kind::color_dialog: return "colour dialog";
    case modal_kind::folder_dialog: return "folder dialog";
    case modal_kind::print_dialog: return "print dialog";
    case modal_kind::drag: return "drag";
    }
    return "?";
}

void set_modal_responder(modal_responder fn) { responder() = std::move(fn); }

modal_reply ask_responder(const modal_request& req) {
    if (!responder()) return modal_reply{};
    // The call runs on a copy, so a responder may replace itself through set_modal_responder
    // without destroying the function being run.
    modal_responder copy = responder();
    return copy(req);
}

int message_box(HWND owner, const char* text, const char* caption, UINT type) {
    modal_request req;
    req.kind = modal_kind::message_box;
    req.caption = caption ? caption : AfxGetAppTitle();
    req.text = text ? text : "";
    req.flags = type;
    req.handle = owner;
    modal_reply reply = ask_responder(req);
    // An answered request returns here, before any widget or table entry is made.
    if (reply.mode == modal_reply::answer) return reply.code;

    // The row is the MB_ type number and zeros fill unused places: MB_YESNO is 4, which gives Yes
    // and No.
    static const int kButtons[6][3] = {
        {IDOK, 0, 0},     {IDOK, IDCANCEL, 0},   {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0}};
    unsigned set = type & MB_TYPEMASK;
    // A type beyond the table falls back to a plain OK box.
    if (set > 5) set = 0;
    box mb(owner_widget(owner));
    mb.setWindowTitle(to_qstring(req.caption));
    mb.setText(to_qstring(req.text));
    // Keeps Qt from taking tags in the message for rich text; they appear as typed.
    mb.setTextFormat(Qt::PlainText);
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: mb.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: mb.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: mb.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: mb.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct spec {
        int id;
        QMessageBox::StandardButton b;
    };
    static const spec kSpecs[] = {{IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel},
                                  {IDABORT, QMessageBox::Abort},   {IDRETRY, QMessageBox::Retry},
                                  {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
                                  {IDNO, QMessageBox::No}};
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int id : kButtons[set]) {
        if (!id) continue;
        for (const spec& s : kSpecs)
            if (s.id == id) {
                QPushButton* b = mb.addButton(s.b);
                b->setProperty("mxid", id);
                buttons.emplace_back(b, id);
            }
    }
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, the second button. An index past the
    // last button, such as the third in a Yes/No box, leaves the choice to Qt.
    unsigned def = (type & MB_DEFMASK) >> 8;
    if (def < buttons.size()) mb.setDefaultButton(static_cast<QPushButton*>(buttons[def].first));
    QAbstractButton* escape = nullptr;
    for (auto& [b, id] : buttons)
        if (id == IDCANCEL) escape = b;
    // An OK box has no Cancel, so its only button takes that part. Yes/No and Abort/Retry/Ignore
    // are left with no escape button, which turns escape_allowed off.
    if (set == 0) escape = buttons[0].first;
    mb.escape_allowed = escape != nullptr;
    if (escape) mb.setEscapeButton(escape);

    // The box gets a table entry so that it has a window handle, which drive receives and window
    // lookups can find. The entry points to a local object and must be removed before this
    // function returns.
    HWND hwnd = table_add(nullptr, "#32770", WS_POPUP | WS_CAPTION, 0, 0, nullptr, owner);
    if (window_record* r = table_get(hwnd)) {
        r->widget = &mb;
        r->text = req.caption;
    }
    int answer = 0;
    modal_loop loop;
    // The answer is stored before the loop ends, because the code after run() tells a click from a
    // quit by it.
    QObject::connect(&mb, &QMessageBox::buttonClicked, [&](QAbstractButton* b) {
        for (auto& [btn, id] : buttons)
            if (btn == b) answer = id;
        loop.end(answer);
    });
    mb.setWindowModality(Qt::ApplicationModal);
    mb.show();
    if (reply.mode == modal_reply::run && reply.drive) {
        auto drive = reply.drive;
        // Runs once the loop below is turning, when the box is already shown.
        QTimer::singleShot(0, &mb, [drive, hwnd] { drive(hwnd); });
    }
    int code = loop.run();
    table_remove(hwnd);
    mb.hide();
    // The box gone, its owner's window is active again and has the keyboard
    // where it left it, as the window system hands an owned window's
    // activation back to its owner.
    if (QWidget* back = mb.parentWidget(); back && back->isVisible() && back->isEnabled()) {
        back->activateWindow();
        // Activating the window alone may not restore the focus, so the widget that last had it
        // inside that window is given it explicitly.
        if (QWidget* f = back->focusWidget()) f->setFocus(Qt::ActiveWindowFocusReason);
    }
    // If a button was clicked before the quit arrived, answer is already set and is kept.
    if (code == -1 && !answer) {
        // Ended by a quit: the answer a closed box gives.
        answer = escape ? buttons.back().second : buttons[0].second;
        for (auto& [b, id] : buttons)
            if (b == escape) answer = id;
    }
    return answer;
}

}  // namespace mx
