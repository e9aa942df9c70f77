// cqdialog: the named verbs and the six output-option buttons.
#include <cstring>

#include "query/cqdialog.h"
#include "textutil/strings.h"

// Turns verb strings into calls on the dialog and runs the six option buttons. exec compares its
// own verbs by exact case, takes their arguments from args in order and hands a null or unknown
// verb to cvu::cv::exec. The return value is a status, and verbs that yield a value write it
// through result. The button handlers share press, which lets validate stop a command before
// execute sees it.
int cqdialog::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb) return cvu::cv::exec(result, verb, args);
    auto is = [verb](const char* v) { return std::strcmp(verb, v) == 0; };
    if (is("")) return 0;
    if (is("settitle")) {
        strncpyz(title, args.nexts());
        return 0;
    }
    if (is("canqv")) {
        if (result) *static_cast<int*>(result) = 0;
        return 0;
    }
    if (is("clear")) return clear();
    if (is("getontopdv") || is("isvisible")) return 0;
    if (is("setsize")) {
        // The width must be read before the height, as each call advances args; both are consumed
        // even when there is no window yet.
        const int w = args.nexti(), h = args.nexti();
        if (GetSafeHwnd()) {
            MoveWindow(0, 0, w, h, TRUE);
            Invalidate();
        }
        return 0;
    }
    // The answer is the status itself, -1 when there is no last command; result is not written.
    if (is("canrecall")) return lastcmd.IsEmpty() ? -1 : 0;
    if (is("recall")) return recall();
    if (is("paste")) return paste();
    if (is("clearall")) return clearall();
    if (is("pumpmessage")) return pumpmessage();
    if (is("disableopt")) {
        disableopt(args.nexts());
        return 0;
    }
    if (is("setfocus")) {
        if (GetSafeHwnd()) SetFocus();
        return 0;
    }
    if (is("not_avail") || is("addcol_avail")) {
        if (result) *static_cast<int*>(result) = 1;
        return 0;
    }
    if (is("setontopwnd")) {
        CWnd* old = setontopwnd(static_cast<CWnd*>(args.nextp()));
        if (result) *static_cast<CWnd**>(result) = old;
        return 0;
    }
    if (is("setontopvu")) {
        const std::intptr_t old = setontopvu(reinterpret_cast<std::intptr_t>(args.nextp()));
        if (result) *static_cast<std::intptr_t*>(result) = old;
        return 0;
    }
    if (is("getontopvu")) {
        // With no value set, -1 is returned and result stays untouched, so the caller must check
        // the status before reading it.
        if (!result || !ontopvu) return -1;
        *static_cast<std::intptr_t*>(result) = ontopvu;
        return 0;
    }
    if (is("getontopwnd")) {
        if (!result || !ontopwnd) return -1;
        *static_cast<CWnd**>(result) = ontopwnd;
        return 0;
    }
    return cvu::cv::exec(result, verb, args);
}

namespace {
int press(cqdialog& d, const char* code) {
    // A nonzero code from validate goes back unchanged and nothing is executed.
    const int rc = d.validate(code);
    return rc != 0 ? rc : d.execute(code);
}
}  // namespace

int cqdialog::onand() { return press(*this, "a"); }
int cqdialog::onor() { return press(*this, "o"); }
int cqdialog::onnot() { return press(*this, "n"); }
int cqdialog::onnewsheet() { return press(*this, "x"); }
int cqdialog::onreplace() { return press(*this, "r"); }
int cqdialog::onadddata() { return press(*this, "ao"); }
