// cardialoglist: the auto-resize table a dialog embeds, over the ardlg
// functions.
#include "core/cardialoglist.h"

namespace {
// The list's own move, for ardlgapply.
int movethrough(void* context, HWND w, int x, int y, int cx, int cy, int repaint) {
    // The context is the list that sizehwnd or relayouthwnd passed as this, so the virtual call
    // reaches a derived class's move.
    return static_cast<cardialoglist*>(context)->move(w, x, y, cx, cy, repaint);
}
}  // namespace

cardialoglist::~cardialoglist() = default;

int cardialoglist::move(HWND w, int x, int y, int cx, int cy, int repaint) {
    return ardlgmove(nullptr, w, x, y, cx, cy, repaint);
}

// Without a table, the null countptr makes the layout and anchor methods return before they use
// entries.
ardlgentry* cardialoglist::entries() { return nullptr; }
int* cardialoglist::countptr() { return nullptr; }
int cardialoglist::capacity() { return 0; }

// A stored 0 or 1 makes the next layout rebuild the table from the children; n is not compared
// with capacity().
int cardialoglist::setcount(int n) {
    int* c = countptr();
    if (!c) return -1;
    *c = n;
    return n;
}

int cardialoglist::onsize(int w, int h) {
    if (dialog_) sizewindow(dialog_, w, h);
    if (window_) sizehwnd(window_, w, h);
    return 0;
}

int cardialoglist::sizewindow(CWnd* window, int w, int h) {
    return window ? sizehwnd(window->m_hWnd, w, h) : 0;
}

int cardialoglist::sizehwnd(HWND window, int w, int h) {
    if (!window || !countptr()) return 0;
    return ardlgapply(entries(), countptr(), capacity(), window, w, h, &movethrough, this);
}

int cardialoglist::relayout() {
    if (dialog_) relayoutwindow(dialog_);
    if (window_) relayouthwnd(window_);
    return 0;
}

int cardialoglist::relayoutwindow(CWnd* window) { return window ? relayouthwnd(window->m_hWnd) : 0; }

int cardialoglist::relayouthwnd(HWND window) {
    if (!window || !countptr()) return 0;
    RECT r{};
    if (!GetClientRect(window, &r)) return 0;
    // A client rectangle starts at 0,0, so these differences are the width and height that WM_SIZE
    // would carry.
    return ardlgapply(entries(), countptr(), capacity(), window, r.right - r.left, r.bottom - r.top,
                      &movethrough, this);
}

int cardialoglist::resize() {
    const MSG* m = CWnd::GetCurrentMessage();
    if (!m) return 0;
    if (m->message == WM_INITDIALOG) return relayout();
    // The low word is the width and the high word the height: 0x012C0190 gives 400 x 300.
    if (m->message == WM_SIZE) return onsize(LOWORD(m->lParam), HIWORD(m->lParam));
    return 0;
}

HWND cardialoglist::hwnd() const { return dialog_ ? dialog_->m_hWnd : window_; }

int cardialoglist::setanchor(int id, const char* text) {
    HWND dlg = hwnd();
    int* count = countptr();
    if (!dlg || !count) return -1;
    // Only direct children are searched, and the first with the id wins. The table must already be
    // built, since an empty one has no entry to match and gives -1.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == id) return ardlganchorwnd(entries(), *count, c, text);
    return -1;
}

int cardialoglist::setanchorwnd(HWND window, const char* text) {
    int* count = countptr();
    return count ? ardlganchorwnd(entries(), *count, window, text) : -1;
}

int cardialoglist::dump(const cbpair* sink) {
    int* count = countptr();
    // A missing count is dumped as zero entries, leaving just the heads and the foot.
    return ardlgdump(sink, entries(), count ? *count : 0);
}
