/*
 * Turns the events of a tab bar into calls on a qualifier object, and supplies a default qualifier
 * that passes page requests on to a view unit. A tab stores only a title and a page value; each
 * request rebuilds the key text from them and sends it along with the index. Selecting a tab
 * announces it, hides the other pages, sets the current tab where needed, then shows the page.
 * Insertion goes through the qualifier's activate, which calls back into the control to select the
 * tab before it places the page. Resizing refits every page, and destruction offers each page for
 * release while the tabs can still be read.
 */
#include "frame/ctabctrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Delimiters of key texts, in the order they are tried.
constexpr char kDelims[] =
    "|.~!@#$%^&*_+-=;:,?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789[]{}()";
// Page and index are printed as signed decimals between the delimiters, so a digit or sign as
// delimiter would run into the numbers.
constexpr char kNotDelims[] = "-+0123456789";

// Whoever reads a key can take its first character as the separator, because the choice avoids
// whatever the title contains. The title "a|b" rules out '|' and gets '.'. A title that holds
// every candidate gets '|' all the same.
char keydelimiter(const char* title) {
    for (const char* p = kDelims; *p; ++p)
        if (!std::strchr(kNotDelims, *p) && !std::strchr(title, *p)) return *p;
    return '|';
}

}  // namespace

// ---- the qualifier's defaults ------------------------------------------------

ctabctrl::cqualifier::cqualifier(const char*) noexcept {}
ctabctrl::cqualifier::~cqualifier() = default;

int ctabctrl::cqualifier::gettabctrl(ctabctrl** control) {
    if (control) *control = nullptr;
    return -1;
}

int ctabctrl::cqualifier::getpage(cvu::cv** unit, LPARAM) {
    if (unit) *unit = nullptr;
    return -1;
}

namespace {

// The page's window object, else its window handle, else the verb.
template <class OnWnd, class... A>
int throughunit(ctabctrl::cqualifier& q, LPARAM page, OnWnd onwnd, const char* verb, A... args) {
    cvu::cv* unit = nullptr;
    // The base getpage answers -1, so show, hide and resize do nothing for a qualifier that does
    // not override it.
    if (q.getpage(&unit, page) != 0 || !unit) return 0;
    CWnd* w = nullptr;
    if (unit->getcwnd(&w) == 0 && w) {
        // A window object settles the request even when its window is already gone; the handle and
        // the verb are not tried after it.
        if (w->m_hWnd && ::IsWindow(w->m_hWnd)) onwnd(w);
        return 0;
    }
    HWND h = nullptr;
    if (unit->gethwnd(&h) == 0 && h) {
        // FromHandle may hand out a temporary object that MFC deletes later, so the pointer serves
        // this one call and must not be kept.
        if (::IsWindow(h)) onwnd(CWnd::FromHandle(h));
        return 0;
    }
    cvu::cmd(unit, verb, args...);
    return 0;
}

}  // namespace

int ctabctrl::cqualifier::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    // MoveWindow wants a width and a height while the verb gets the four edges: 10, 30, 210, 130
    // moves the window to 10, 30 with a size of 200 by 100.
    return throughunit(
        *this, page, [&](CWnd* w) { w->MoveWindow(left, top, right - left, bottom - top, TRUE); }, "re-size",
        left, top, right, bottom);
}

int ctabctrl::cqualifier::selecting(int, LPARAM, const char*) { return 0; }

int ctabctrl::cqualifier::show(int, LPARAM page, const char*) {
    return throughunit(
        *this, page, [](CWnd* w) { w->ShowWindow(SW_SHOWNORMAL); }, "show");
}

int ctabctrl::cqualifier::hide(int, LPARAM page, const char*) {
    return throughunit(
        *this, page, [](CWnd* w) { w->ShowWindow(SW_HIDE); }, "hide");
}

int ctabctrl::cqualifier::lbuttonup(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }
int ctabctrl::cqualifier::lbuttondblclk(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }
int ctabctrl::cqualifier::lbuttondown(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }
int ctabctrl::cqualifier::rbuttonup(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }
int ctabctrl::cqualifier::rbuttondblclk(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }
int ctabctrl::cqualifier::rbuttondown(int, LPARAM, const char*, UINT, int, int, int, int, int) { return 0; }

int ctabctrl::cqualifier::activate(int index, LPARAM page, const char* key) {
    ctabctrl* c = nullptr;
    if (gettabctrl(&c) != 0 || !c) return 0;
    // The control's own selection sequence runs here and calls its qualifier for selecting, hide
    // and show before this method places the page. An override of those must therefore expect to
    // be entered from inside activate.
    c->selectitem(index);
    int l = 0, t = 0, r = 0, b = 0;
    c->getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    return 0;
}

int ctabctrl::cqualifier::removing(int, LPARAM, const char*, int) { return 0; }
int ctabctrl::cqualifier::destroy(int, LPARAM, const char*) { return 0; }

// ---- the control ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(ctabctrl, CTabCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &ctabctrl::OnSelChange)
END_MESSAGE_MAP()

ctabctrl::ctabctrl(const char*, cqualifier* qualifier, CWnd* repaint, LPARAM defpage, int left, int top,
                   int right, int bottom) noexcept
    : qualifier_(qualifier ? qualifier : &defq_),
      repaint_(repaint),
      defpage_(defpage),
      margin_{left, top, right, bottom} {}

ctabctrl::~ctabctrl() = default;

const char* ctabctrl::pagetext(LPARAM page) {
    // One buffer serves all controls, so the next call overwrites the text; a caller that needs it
    // longer has to copy it.
    static char text[32];
    return pagetext(text, sizeof text, page);
}

char* ctabctrl::pagetext(char* buf, int size, LPARAM page) {
    if (!buf || size <= 0) return buf;
    std::snprintf(buf, static_cast<std::size_t>(size), "%lld", static_cast<long long>(page));
    return buf;
}

// Only the numbers change here. Pages move when the area is next computed, for instance on the
// next size message or fitpage.
int ctabctrl::setmargins(int left, int top, int right, int bottom) noexcept {
    margin_[0] = left;
    margin_[1] = top;
    margin_[2] = right;
    margin_[3] = bottom;
    return 0;
}

int ctabctrl::setqualifier(cqualifier* qualifier) noexcept {
    qualifier_ = qualifier ? qualifier : &defq_;
    return 0;
}

int ctabctrl::additem(const char* text) {
    if (!text || !m_hWnd) return -1;
    // The 20 words and 2000 characters appear both in this size and in the option text below;
    // change them together.
    alignas(4) char space[4 * 20 * 4 + 2000 + 256];
    cwords w(space, sizeof space, "ld 1 word 20 wosp 2000");
    if (w.split(text) < 3) return -1;
    const char* pagef = w.word(0);
    const char* posf = w.word(1);
    const char* title = w.word(2);
    if (!pagef || !posf || !title) return -1;
    LPARAM page = static_cast<LPARAM>(std::strtoll(pagef, nullptr, 10));
    // An empty field is told apart from "0": empty means append, 0 means in front of the first
    // tab. Text without digits also reads as 0.
    int pos = *posf ? static_cast<int>(std::strtol(posf, nullptr, 10)) : -1;
    int count = GetItemCount();
    // With three tabs, the positions -1, 3 and 9 all become 3, the place after the last tab.
    if (pos < 0 || pos >= count) pos = count;
    char cut[ktitlesize];
    strncpyz(cut, title);
    LONG at = InsertItem(TCIF_TEXT | TCIF_PARAM, pos, cut, 0, page);
    if (at < 0) return -1;
    // The tab must exist before this call, since an index that is not yet valid would be refused.
    // The qualifier's answer is dropped: 0 from additem says only that the tab went in.
    activatepage(static_cast<int>(at));
    return 0;
}

// The -1 keeps loops over the tabs from running and lets isvalidindex refuse every index, so
// callers need no window check of their own.
int ctabctrl::getcount() const { return m_hWnd ? GetItemCount() : -1; }

// An extra of 1 also admits the place after the last tab: with three tabs, 3 passes.
int ctabctrl::isvalidindex(int n, int extra) const { return n >= 0 && n < getcount() + extra ? 1 : 0; }

LPARAM ctabctrl::getpage(int n) const {
    if (!isvalidindex(n)) return defpage_;
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    if (!GetItem(n, &item)) return defpage_;
    return item.lParam;
}

char* ctabctrl::gettitle(char* buf, int size, int n) const {
    if (!buf) return nullptr;
    if (size <= 0) return buf;
    buf[0] = 0;
    if (!isvalidindex(n)) return buf;
    char title[ktitlesize] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = ktitlesize;
    // A tab control may point pszText at its own storage instead of filling the buffer, so the
    // text is read through the item and not from title.
    if (GetItem(n, &item)) strncpyz(buf, item.pszText ? item.pszText : title, size);
    return buf;
}

int ctabctrl::makekey(char* buf, int size, int n) const {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (!isvalidindex(n)) return -1;
    char title[ktitlesize];
    gettitle(title, n);
    // Page 7 at index 2 with the title "Map" gives "|7|2|Map"; with the title "a|b" it gives
    // ".7.2.a|b".
    char d = keydelimiter(title);
    // Bounded: a long page and title lose the title's tail, never overrun.
    std::snprintf(buf, static_cast<std::size_t>(size), "%c%lld%c%d%c%s", d,
                  static_cast<long long>(getpage(n)), d, n, d, title);
    return 0;
}

// Starts from the whole client area and lets each tab push back the edge on its own side. Going
// over all tabs, not just the first, is what clears several rows of them.
int ctabctrl::getpagerect(int* left, int* top, int* right, int* bottom) const {
    CRect area(0, 0, 0, 0);
    if (m_hWnd) {
        GetClientRect(&area);
        DWORD style = GetStyle();
        // TCS_BOTTOM and TCS_RIGHT are the same bit, so it means the right side once TCS_VERTICAL
        // is set.
        bool vertical = (style & TCS_VERTICAL) != 0, far = (style & TCS_BOTTOM) != 0;
        char side = vertical ? (far ? 'R' : 'L') : (far ? 'B' : 'T');
        for (int i = 0, n = GetItemCount(); i < n; ++i) {
            CRect r;
            if (!GetItemRect(i, &r)) continue;
            switch (side) {
            case 'T':
                // Rows ending at 22 and 42 leave the top at 42; a top margin of 4 then starts the
                // page at 46.
                if (r.bottom > area.top) area.top = r.bottom;
                break;
            case 'B':
                if (r.top < area.bottom) area.bottom = r.top;
                break;
            case 'L':
                if (r.right > area.left) area.left = r.right;
                break;
            default:
                if (r.left < area.right) area.right = r.left;
                break;
            }
        }
    }
    // Without a window the area is all zeros and the answers are the bare margins, the right and
    // bottom ones negated.
    if (left) *left = area.left + margin_[0];
    if (top) *top = area.top + margin_[1];
    if (right) *right = area.right - margin_[2];
    if (bottom) *bottom = area.bottom - margin_[3];
    return 0;
}

// The other pages are hidden before page n is shown, so two pages do not overlap on screen. An
// invalid n hides them all and shows none.
int ctabctrl::runselect(int n, bool setsel) {
    selectingpage(n);
    for (int i = 0, count = getcount(); i < count; ++i)
        if (i != n) hidepage(i);
    // SetCurSel sends no TCN_SELCHANGE, so this does not start the sequence a second time through
    // OnSelChange.
    if (setsel && m_hWnd) SetCurSel(n);
    return showpage(n);
}

int ctabctrl::selectitem(int n) { return runselect(n, true); }

// ---- page requests ---------------------------------------------------------------

#define MX_TAB_REQUEST(n, call)                    \
    if (!qualifier_ || !isvalidindex(n)) return 0; \
    char key[kkeysize];                            \
    makekey(key, n);                               \
    LPARAM page = getpage(n);                      \
    return qualifier_->call;

// The macro is the whole body: it returns 0 for an invalid index, then declares the key and page
// that the call in its argument refers to.
int ctabctrl::resizepage(int n, int left, int top, int right, int bottom) {
    MX_TAB_REQUEST(n, resize(n, page, key, left, top, right, bottom))
}
int ctabctrl::fitpage(int n) {
    int l = 0, t = 0, r = 0, b = 0;
    getpagerect(&l, &t, &r, &b);
    return resizepage(n, l, t, r, b);
}
int ctabctrl::selectingpage(int n) { MX_TAB_REQUEST(n, selecting(n, page, key)) }
int ctabctrl::showpage(int n) { MX_TAB_REQUEST(n, show(n, page, key)) }
int ctabctrl::hidepage(int n) { MX_TAB_REQUEST(n, hide(n, page, key)) }
int ctabctrl::activatepage(int n) { MX_TAB_REQUEST(n, activate(n, page, key)) }
int ctabctrl::notifyremove(int n, int reserved) { MX_TAB_REQUEST(n, removing(n, page, key, reserved)) }
int ctabctrl::destroypage(int n) { MX_TAB_REQUEST(n, destroy(n, page, key)) }

#undef MX_TAB_REQUEST

// ---- messages --------------------------------------------------------------------

void ctabctrl::onclick(click which, UINT flags, CPoint pt) {
    TCHITTESTINFO hit{};
    hit.pt = pt;
    int n = HitTest(&hit);
    // The point is kept before the hit is judged, so getlastpoint also tells of clicks beside the
    // tabs.
    lastx_ = pt.x;
    lasty_ = pt.y;
    if (n < 0 || !isvalidindex(n)) return;
    int onicon = hit.flags == TCHT_ONITEMICON ? 1 : 0;
    CPoint menu = pt;
    ClientToScreen(&menu);
    menu.x += 5;
    menu.y += 5;
    char key[kkeysize];
    makekey(key, n);
    LPARAM page = getpage(n);
    switch (which) {
    case click::ldown:
        qualifier_->lbuttondown(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y);
        break;
    case click::lup: qualifier_->lbuttonup(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y); break;
    case click::ldbl:
        qualifier_->lbuttondblclk(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y);
        break;
    case click::rdown:
        qualifier_->rbuttondown(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y);
        break;
    case click::rup: qualifier_->rbuttonup(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y); break;
    case click::rdbl:
        qualifier_->rbuttondblclk(n, page, key, flags, onicon, pt.x, pt.y, menu.x, menu.y);
        break;
    }
}

// Each click reaches the qualifier, then the platform (when the window
// survived the callback).
#define MX_TAB_CLICK(handler, kind)                         \
    void ctabctrl::handler(UINT flags, CPoint pt) {         \
        HWND self = m_hWnd;                                 \
        onclick(click::kind, flags, pt);                    \
        if (::IsWindow(self)) CTabCtrl::handler(flags, pt); \
    }
// The handle is copied before the callback because a qualifier that destroys the window may leave
// m_hWnd cleared or the object itself gone.
MX_TAB_CLICK(OnLButtonDown, ldown)
MX_TAB_CLICK(OnLButtonUp, lup)
MX_TAB_CLICK(OnLButtonDblClk, ldbl)
MX_TAB_CLICK(OnRButtonDown, rdown)
MX_TAB_CLICK(OnRButtonUp, rup)
MX_TAB_CLICK(OnRButtonDblClk, rdbl)
#undef MX_TAB_CLICK

void ctabctrl::OnPaint() {
    // Setting a timer that is already running restarts it, so further early paints put the repaint
    // off until the window has been quiet for krepaintms.
    if (paintcount_ == 0) SetTimer(krepainttimer, krepaintms);
    CTabCtrl::OnPaint();
}

void ctabctrl::OnTimer(UINT_PTR id) {
    if (id != krepainttimer) {
        CTabCtrl::OnTimer(id);
        return;
    }
    // The timer would go on firing by itself; stopping it makes the repaint a single event.
    KillTimer(krepainttimer);
    if (repaint_ && paintcount_ == 0) {
        // A count of 1 stops OnPaint from arming the timer again. Without a repaint window it
        // stays 0, so a window set later still gets its repaint.
        paintcount_ = 1;
        if (repaint_->m_hWnd) repaint_->Invalidate(TRUE);
    }
}

void ctabctrl::OnSize(UINT type, int cx, int cy) {
    // The base class goes first so that the tabs are laid out for the new size before fitpage
    // measures them. Hidden pages are fitted too and are in place when they are shown.
    CTabCtrl::OnSize(type, cx, cy);
    for (int i = 0, n = getcount(); i < n; ++i) fitpage(i);
}

void ctabctrl::OnDestroy() {
    // This has to come before the base handler, while the tabs still give their count, pages and
    // titles.
    for (int i = 0, n = getcount(); i < n; ++i) destroypage(i);
    CTabCtrl::OnDestroy();
}

void ctabctrl::OnSelChange(NMHDR*, LRESULT* result) {
    int n = GetCurSel();
    // The user's click has already moved the selection, so the sequence runs without setting it.
    if (n >= 0) runselect(n, false);
    if (result) *result = 0;
}
