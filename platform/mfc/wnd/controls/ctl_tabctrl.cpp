// The tab bar: items in a strip along one side (top, bottom, left or
// right), the current item, highlighting and hit tests on icon and label.
// Only the user's changes of the current item are reported. A top or
// bottom strip whose items do not fit its width shows two scroll arrows at
// its right end; the current item is scrolled into view.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include "mfc/wnd/controls/ctl_listctrl_common.h"
#include "mfc/wnd/controls/imagelist_qt.h"
#include "mfc/wnd/tabctrl.h"

// Draws and runs a tab bar on a plain QWidget, with no Qt tab class behind it. tab_widget holds
// the items, the current index and the scroll position, and works out all geometry afresh from
// item_rect, which painting, hit tests and scrolling share. tab_proc turns TCM_ messages into
// changes of that state without notifying the parent, while mouse and keys go through user_select,
// which does. After a change of the items or the current index, show_item has to run so that the
// scroll position fits again. The CTabCtrl methods only pack their arguments into messages.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace mx {
namespace {

// One tab. An image of -1 means no icon, and state holds TCIS_ bits such as the highlight.
struct tab_item {
    std::string text;
    int image = -1;
    LPARAM data = 0;
    DWORD state = 0;
};

class tab_widget : public QWidget {
public:
    explicit tab_widget(QWidget* parent) : QWidget(parent) {}
    std::vector<tab_item> items;
    // Either -1 for no current tab or a valid index. Inserting and deleting items must keep it so.
    int cur = -1;
    // While this is -1, TCM_GETCURFOCUS answers with the current tab.
    int focus_item = -1;
    int first = 0;          // the first item shown when the strip scrolls
    bool on_arrow = false;  // the left button went down on a scroll arrow
    // Borrowed from the caller: nothing here frees it.
    HIMAGELIST images = nullptr;

    // Read from the window record at each call, so a changed style takes effect without being
    // copied here. Without a window it counts as 0, a strip along the top.
    DWORD style() const {
        window_record* r = table_get(table_from_widget(this));
        return r ? r->style : 0;
    }
    bool vertical() const { return (style() & TCS_VERTICAL) != 0; }
    // TCS_BOTTOM and TCS_RIGHT are the same bit, so this means the bottom for a horizontal strip
    // and the right for a vertical one.
    bool far_side() const { return (style() & TCS_BOTTOM) != 0; }
    // The strip's thickness across the tabs, and also the side of a scroll arrow: a font 16 pixels
    // high gives 24.
    int strip() const { return QFontMetrics(font()).height() + 8; }
    bool valid(int i) const { return i >= 0 && i < static_cast<int>(items.size()); }

    // The tab's length along the strip. A label 40 pixels wide with a 16-pixel icon takes 40 + 12
    // + 16 + 4 = 72. On a vertical strip the label is turned but the icon stays upright, so the
    // icon's height counts.
    int extent(const tab_item& t) const {
        int e = QFontMetrics(font()).horizontalAdvance(to_qstring(t.text)) + 12;
        int cx, cy;
        if (t.image >= 0 && imagelist_size(images, &cx, &cy)) e += (vertical() ? cy : cx) + 4;
        return e;
    }
    // The width of all items side by side.
    int total() const {
        // The same lead-in of 2 pixels with which item_rect starts.
        int e = 2;
        for (const tab_item& t : items) e += extent(t);
        return e;
    }
    // A horizontal strip whose items are wider than the window scrolls.
    bool scrolls() const { return !vertical() && !items.empty() && total() > width(); }
    // The two arrows at the strip's right end, back and forward; empty
    // rectangles when the strip does not scroll.
    QRect arrow_rect(bool forward) const {
        if (!scrolls()) return {};
        const int s = strip();
        const int top = far_side() ? height() - s : 0;
        // In a window 200 wide with a strip of 24, the back arrow starts at 152 and the forward
        // arrow at 176. items_end gives 152 to match.
        return QRect(width() - (forward ? s : 2 * s), top, s, s);
    }
    // Where the items end: the arrows' left edge, or the window's width.
    int items_end() const { return scrolls() ? width() - 2 * strip() : width(); }
    bool can_scroll(bool forward) const {
        if (!scrolls()) return false;
        if (!forward) return first > 0;
        const QRect last = item_rect(static_cast<int>(items.size()) - 1);
        // QRect::right is the last pixel inside, so an edge equal to items_end already lies under
        // the arrows. Forward scrolling is possible until the last tab is wholly visible.
        return last.right() >= items_end();
    }
    void scroll(bool forward) {
        if (!can_scroll(forward)) return;
        first += forward ? 1 : -1;
        update();
    }
    // Scrolls so that item i is shown whole where it can be.
    void show_item(int i) {
        // Example for what follows: five tabs of 50 in a window 200 wide, with the tabs ending at
        // 152. Showing tab 4 finds its right edge at 251, then 201, then 151, so first ends at 2.
        if (!scrolls()) {
            first = 0;
            return;
        }
        if (!valid(i)) return;
        // A tab scrolled off to the left becomes the first one shown. The next loop handles a tab
        // hidden on the right, and its bound of i keeps a tab wider than the strip from being
        // scrolled past.
        if (i < first) first = i;
        while (first < i && item_rect(i).right() >= items_end()) ++first;
        // No empty room is left behind the last item while earlier ones
        // are scrolled away.
        while (first > 0) {
            // Continuing the example: when the fifth tab is deleted with first at 2, the last
            // right edge is 101. Another 50 makes 151, which still fits before 152, so first goes
            // back to 1.
            const int back = extent(items[static_cast<std::size_t>(first - 1)]);
            if (item_rect(static_cast<int>(items.size()) - 1).right() + back >= items_end()) break;
            --first;
        }
        update();
    }
    // Item i lies in the shown part of the strip.
    bool shown(int i) const {
        if (!valid(i)) return false;
        if (vertical() || !scrolls()) return true;
        // A tab cut off by the arrows still counts as shown. Painting clips it, and hit leaves out
        // the part beneath the arrows.
        return i >= first && item_rect(i).left() < items_end();
    }
    // Adds up the lengths of the tabs before i and takes off those scrolled away, so a tab before
    // first lands left of the window. The index must be valid. Nothing is cached, so a new text,
    // font or icon needs no update of stored positions.
    QRect item_rect(int i) const {
        int pos = 2;
        for (int k = 0; k < i; ++k) pos += extent(items[static_cast<std::size_t>(k)]);
        if (scrolls())
            for (int k = 0; k < first && k < static_cast<int>(items.size()); ++k)
                pos -= extent(items[static_cast<std::size_t>(k)]);
        int e = extent(items[static_cast<std::size_t>(i)]);
        int s = strip();
        if (vertical()) return QRect(far_side() ? width() - s : 0, pos, s, e);
        return QRect(pos, far_side() ? height() - s : 0, e, s);
    }
    // Empty when the tab has no image or the list gives no size, and callers test for that. The
    // icon sits 6 pixels from the tab's start and is centred across the strip.
    QRect icon_rect(int i) const {
        const tab_item& t = items[static_cast<std::size_t>(i)];
        int cx, cy;
        if (t.image < 0 || !imagelist_size(images, &cx, &cy)) return {};
        QRect r = item_rect(i);
        if (vertical()) return QRect(r.left() + (r.width() - cx) / 2, r.top() + 6, cx, cy);
        return QRect(r.left() + 6, r.top() + (r.height() - cy) / 2, cx, cy);
    }
    // Returns the index of the tab under the point, or -1. flags may be null, as in
    // mousePressEvent.
    int hit(POINT pt, UINT* flags) const {
        // A partly shown tab reaches in under the arrows. Points there must not select it.
        const bool under_arrows = scrolls() && pt.x >= items_end();
        for (int i = 0; i < static_cast<int>(items.size()) && !under_arrows; ++i) {
            if (!shown(i) || !item_rect(i).contains(pt.x, pt.y)) continue;
            if (flags) *flags = icon_rect(i).contains(pt.x, pt.y) ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
            return i;
        }
        if (flags) *flags = TCHT_NOWHERE;
        return -1;
    }
    // What remains of r for the page: the strip is taken off its side, then 2 pixels all round.
    // Also the base for the frame in paintEvent and for TCM_ADJUSTRECT.
    QRect display_area(QRect r) const {
        int s = strip();
        if (vertical()) {
            if (far_side())
                r.setRight(r.right() - s);
            else
                r.setLeft(r.left() + s);
        } else if (far_side()) {
            r.setBottom(r.bottom() - s);
        } else {
            r.setTop(r.top() + s);
        }
        return r.adjusted(2, 2, -2, -2);
    }
    // The user's change: TCN_SELCHANGING may refuse it.
    void user_select(int i) {
        if (!valid(i) || i == cur) return;
        HWND w = table_from_widget(this);
        NMHDR nm{};
        if (notify_parent(w, &nm, static_cast<int>(TCN_SELCHANGING))) return;
        // The handler just called may have destroyed the window or removed tabs, so both are
        // checked again before the index is used.
        if (!table_get(w) || !valid(i)) return;
        // All state is in place before TCN_SELCHANGE goes out, so that a handler asking for the
        // current tab gets the new one. Nothing follows that call, as the handler may destroy the
        // window.
        cur = i;
        focus_item = i;
        show_item(i);
        update();
        NMHDR nm2{};
        notify_parent(w, &nm2, static_cast<int>(TCN_SELCHANGE));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kFaceColour());
        p.setPen(kShadowColour());
        // Takes the 2-pixel inset back out to get the frame around the page. Right and bottom grow
        // by 1 only, because drawRect draws those edges one pixel further out.
        QRect body = display_area(rect()).adjusted(-2, -2, 1, 1);
        p.drawRect(body);
        p.setFont(font());
        p.save();
        // Keeps a tab that is only partly visible from being painted beneath the arrows. The
        // restore after the loop lifts the clip again, or the arrows themselves would not appear.
        if (scrolls()) p.setClipRect(QRect(0, 0, items_end(), height()));
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (!shown(i)) continue;
            QRect r = item_rect(i);
            const tab_item& t = items[static_cast<std::size_t>(i)];
            QColor fill = i == cur ? kWindowColour() : kFaceColour();
            // Tested after the current tab's colour, so a highlight wins over it.
            if (t.state & TCIS_HIGHLIGHTED) fill = kHighlightColour();
            p.fillRect(r.adjusted(1, 1, -1, -1), fill);
            p.setPen(kShadowColour());
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QRect ic = icon_rect(i);
            if (!ic.isNull()) imagelist_draw(p, images, t.image, ic.left(), ic.top());
            p.setPen((t.state & TCIS_HIGHLIGHTED) ? kHighlightTextColour() : kTextColour());
            QRect tr = r;
            if (vertical()) {
                p.save();
                p.translate(r.center());
                p.rotate(far_side() ? 90 : -90);
                // After moving the origin to the tab's centre and turning the axes, the text box
                // is the tab with width and height exchanged, centred on zero.
                QRect rr(-r.height() / 2, -r.width() / 2, r.height(), r.width());
                // The icon is at the top of the tab. On the right side the text runs downwards and
                // the top is where the box starts, so its left edge moves in. On the left the text
                // runs upwards and the right edge moves. An icon 16 high takes 24 pixels.
                if (!ic.isNull())
                    rr.adjust(far_side() ? ic.height() + 8 : 0, 0, far_side() ? 0 : -(ic.height() + 8), 0);
                p.drawText(rr, Qt::AlignCenter, to_qstring(t.text));
                p.restore();
            } else {
                if (!ic.isNull()) tr.setLeft(ic.right() + 2);
                p.drawText(tr, Qt::AlignCenter, to_qstring(t.text));
            }
        }
        p.restore();
        if (scrolls()) {
            paint_arrow(p, false);
            paint_arrow(p, true);
        }
    }
    // A scroll arrow: a button with a triangle, grey when it cannot scroll.
    void paint_arrow(QPainter& p, bool forward) {
        const QRect r = arrow_rect(forward);
        p.fillRect(r, kFaceColour());
        p.setPen(kShadowColour());
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QColor ink = can_scroll(forward) ? kTextColour() : kShadowColour();
        // h is half the triangle's height, at least 3 pixels so that it stays visible on a thin
        // strip: an arrow of 24 gives 6.
        const int cx = r.center().x(), cy = r.center().y(), h = std::max(3, r.height() / 4);
        QPolygon tri;
        if (forward)
            tri << QPoint(cx - h / 2, cy - h) << QPoint(cx + h / 2 + 1, cy) << QPoint(cx - h / 2, cy + h);
        else
            tri << QPoint(cx + h / 2, cy - h) << QPoint(cx - h / 2 - 1, cy) << QPoint(cx + h / 2, cy + h);
        p.setBrush(ink);
        p.setPen(ink);
        p.drawPolygon(tri);
        p.setBrush(Qt::NoBrush);
    }
    // A narrower window may hide the current tab, and a wider one may leave room at the end or
    // need no scrolling at all. show_item deals with each case.
    void resizeEvent(QResizeEvent*) override { show_item(cur); }
    void wheelEvent(QWheelEvent* e) override {
        if (!scrolls()) return;
        // A wheel or touchpad that moves only sideways is followed too. A negative delta scrolls
        // forward, by one tab for each event.
        const int d = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        if (d != 0) scroll(d < 0);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        QPoint pt = e->position().toPoint();
        // The arrows are tested before the tabs. When the strip does not scroll their rectangles
        // are empty and contain no point.
        for (bool forward : {false, true})
            if (arrow_rect(forward).contains(pt)) {
                // Set even if the arrow cannot scroll any further, so that the release is
                // swallowed in that case as well.
                on_arrow = true;
                scroll(forward);
                return;
            }
        // The tab changes on the press, while NM_CLICK follows on the release. The parent
        // therefore sees TCN_SELCHANGE before the click.
        int i = hit(POINT{pt.x(), pt.y()}, nullptr);
        if (i >= 0) user_select(i);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The arrows are a part of their own: no click of the bar.
        if (on_arrow) {
            on_arrow = false;
            return;
        }
        HWND w = table_from_widget(this);
        NMHDR nm{};
        if (e->button() == Qt::LeftButton)
            notify_parent(w, &nm, NM_CLICK);
        else if (e->button() == Qt::RightButton)
            notify_parent(w, &nm, NM_RCLICK);
    }
    void keyPressEvent(QKeyEvent* e) override {
        bool back = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up;
        bool fwd = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down;
        if (!back && !fwd) return;
        if (items.empty()) return;
        // Without a current tab either direction starts at the first one. At the ends the target
        // is not a valid index, so the selection stays and does not wrap round.
        int to = cur < 0 ? 0 : cur + (fwd ? 1 : -1);
        if (valid(to)) user_select(to);
    }
};

QWidget* make_tab(QWidget* parent, DWORD style) {
    auto* t = new Hosted<tab_widget>(parent);
    // Without WS_TABSTOP the bar can still be focused by a click, but not with the Tab key.
    t->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return t;
}

LRESULT tab_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* t = widget_as<tab_widget>(w);
    if (!t) return control_default(w, msg, wp, lp);
    // For the messages about a single tab wp is its index. A -1 from the wrapper comes back as -1
    // and is caught by the checks below.
    int i = static_cast<int>(wp);
    switch (msg) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(t->items.size());
    case TCM_INSERTITEMA: {
        auto* it = reinterpret_cast<const TCITEMA*>(lp);
        if (!it || i < 0) return -1;
        tab_item n;
        if ((it->mask & TCIF_TEXT) && it->pszText) n.text = it->pszText;
        if (it->mask & TCIF_IMAGE) n.image = it->iImage;
        if (it->mask & TCIF_PARAM) n.data = it->lParam;
        // Only the state bits named in dwStateMask are taken, the others start at zero.
        if (it->mask & TCIF_STATE) n.state = it->dwState & it->dwStateMask;
        // An index beyond the end appends: 99 in a bar of three tabs gives 3, which is also the
        // value returned.
        int at = std::min(i, static_cast<int>(t->items.size()));
        // The current index is adjusted next so that it stays with the same tab: with tab 2
        // current, an insertion at 1 makes it 3.
        t->items.insert(t->items.begin() + at, n);
        // The first item becomes current, without a notification.
        if (t->cur < 0 && t->items.size() == 1)
            t->cur = 0;
        else if (t->cur >= at)
            ++t->cur;
        t->show_item(t->cur);
        t->update();
        return at;
    }
    case TCM_DELETEITEM: {
        if (!t->valid(i)) return FALSE;
        // Deleting the current tab leaves none current, and no other is chosen or reported.
        // Deleting one before it moves the index down: with 3 current, removing 1 makes it 2.
        t->items.erase(t->items.begin() + i);
        if (t->cur == i)
            t->cur = -1;
        else if (t->cur > i)
            --t->cur;
        if (t->focus_item >= static_cast<int>(t->items.size())) t->focus_item = -1;
        // Must be put right before show_item, which measures from first.
        if (t->first >= static_cast<int>(t->items.size())) t->first = 0;
        // With no current tab the first visible one stands in, so that room left behind the last
        // tab is still filled.
        t->show_item(t->cur >= 0 ? t->cur : t->first);
        t->update();
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        t->items.clear();
        t->cur = -1;
        t->focus_item = -1;
        t->first = 0;
        t->update();
        return TRUE;
    case TCM_GETITEMA: {
        auto* it = reinterpret_cast<TCITEMA*>(lp);
        if (!it || !t->valid(i)) return FALSE;
        const tab_item& n = t->items[static_cast<std::size_t>(i)];
        // Text is copied only into a buffer given with a positive size.
        if ((it->mask & TCIF_TEXT) && it->pszText && it->cchTextMax > 0)
            copy_out(n.text, it->pszText, static_cast<std::size_t>(it->cchTextMax));
        if (it->mask & TCIF_IMAGE) it->iImage = n.image;
        if (it->mask & TCIF_PARAM) it->lParam = n.data;
        if (it->mask & TCIF_STATE) it->dwState = n.state & it->dwStateMask;
        return TRUE;
    }
    case TCM_SETITEMA: {
        auto* it = reinterpret_cast<const TCITEMA*>(lp);
        if (!it || !t->valid(i)) return FALSE;
        tab_item& n = t->items[static_cast<std::size_t>(i)];
        // A null text empties the label.
        if (it->mask & TCIF_TEXT) n.text = it->pszText ? it->pszText : "";
        if (it->mask & TCIF_IMAGE) n.image = it->iImage;
        if (it->mask & TCIF_PARAM) n.data = it->lParam;
        // Bits outside dwStateMask keep their value, so setting one flag does not clear the
        // highlight.
        if (it->mask & TCIF_STATE) n.state = (n.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
        // A new text or icon changes the tab's length and may push the current tab out of view.
        t->show_item(t->cur);
        t->update();
        return TRUE;
    }
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r || !t->valid(i)) return FALSE;
        // QRect's right and bottom are the last pixels inside, RECT's are one beyond, hence the
        // added 1 below.
        QRect q = t->item_rect(i);
        *r = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        return TRUE;
    }
    case TCM_GETCURSEL: return t->cur;
    // Selects without TCN_SELCHANGING or TCN_SELCHANGE. The result is the old index, and -1 means
    // either that none was current or that the new index is invalid.
    case TCM_SETCURSEL: {
        if (!t->valid(i)) return -1;
        int old = t->cur;
        t->cur = i;
        t->focus_item = i;
        t->show_item(i);
        t->update();
        return old;
    }
    case TCM_GETCURFOCUS: return t->focus_item >= 0 ? t->focus_item : t->cur;
    case TCM_SETCURFOCUS:
        if (t->valid(i)) {
            t->focus_item = i;
            // Setting the focus also makes the tab current, again without telling the parent.
            t->cur = i;
            t->show_item(i);
            t->update();
        }
        return 0;
    case TCM_HIGHLIGHTITEM: {
        if (!t->valid(i)) return FALSE;
        DWORD& s = t->items[static_cast<std::size_t>(i)].state;
        // The low word of lp switches the highlight on or off, and the other state bits are kept.
        s = LOWORD(lp) ? (s | TCIS_HIGHLIGHTED) : (s & ~static_cast<DWORD>(TCIS_HIGHLIGHTED));
        t->update();
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* hi = reinterpret_cast<TCHITTESTINFO*>(lp);
        return hi ? t->hit(hi->pt, &hi->flags) : -1;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        QRect q(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
        // The margins are measured on a trial square. display_area takes off fixed amounts, so any
        // size gives the same result. A strip of 24 at the top gives 2 on the left, 26 on top and
        // 2 on the other two sides.
        QRect inner = t->display_area(QRect(0, 0, 1000, 1000));
        int dl = inner.left(), dt = inner.top(), dr = 999 - inner.right(), db = 999 - inner.bottom();
        // With those margins, a window rectangle of 0, 0, 300, 200 shrinks to the display
        // rectangle 2, 26, 298, 198. The other direction undoes exactly that.
        if (wp)
            q.adjust(-dl, -dt, dr, db);  // display rectangle to window rectangle
        else
            q.adjust(dl, dt, -dr, -db);
        *r = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        return 0;
    }
    case TCM_SETIMAGELIST: {
        // The former list is handed back and not destroyed, since the bar does not own it.
        HIMAGELIST old = t->images;
        t->images = reinterpret_cast<HIMAGELIST>(lp);
        t->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(t->images);
    default: return control_default(w, msg, wp, lp);
    }
}

CWnd* make_tab_object() { return new CTabCtrl; }

}  // namespace

void register_tab_control() {
    register_control({"SysTabControl32", &make_tab, &tab_proc, &make_tab_object, nullptr});
}

}  // namespace mx

namespace {
LRESULT send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(w, m, wp, lp); }
// Widens through a signed type, so that -1 survives the trip and tab_proc reads it as -1 again.
WPARAM W(int i) { return static_cast<WPARAM>(static_cast<INT_PTR>(i)); }
}  // namespace

void mx_register_common_controls();

// The class must be registered before the window is made, and the message procedure is attached
// once the handle exists.
BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    mx_register_common_controls();
    if (!CWnd::Create("SysTabControl32", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}

int CTabCtrl::GetItemCount() const { return static_cast<int>(send(m_hWnd, TCM_GETITEMCOUNT)); }
LONG CTabCtrl::InsertItem(int index, const TCITEMA* item) {
    return static_cast<LONG>(send(m_hWnd, TCM_INSERTITEMA, W(index), reinterpret_cast<LPARAM>(item)));
}
LONG CTabCtrl::InsertItem(int index, LPCSTR text) { return InsertItem(TCIF_TEXT, index, text, 0, 0); }
LONG CTabCtrl::InsertItem(int index, LPCSTR text, int image) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}
// The overloads taking text all end here. The mask tells tab_proc which fields count, so the zeros
// passed for the others have no effect.
LONG CTabCtrl::InsertItem(UINT mask, int index, LPCSTR text, int image, LPARAM data) {
    TCITEMA it{};
    it.mask = mask;
    // The cast only satisfies the structure's type. On insertion tab_proc reads the text as const
    // and copies it into the item.
    it.pszText = const_cast<LPSTR>(text);
    it.iImage = image;
    it.lParam = data;
    return InsertItem(index, &it);
}
BOOL CTabCtrl::DeleteItem(int index) { return static_cast<BOOL>(send(m_hWnd, TCM_DELETEITEM, W(index))); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(send(m_hWnd, TCM_DELETEALLITEMS)); }
BOOL CTabCtrl::GetItem(int index, TCITEMA* item) const {
    return static_cast<BOOL>(send(m_hWnd, TCM_GETITEMA, W(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, TCITEMA* item) {
    return static_cast<BOOL>(send(m_hWnd, TCM_SETITEMA, W(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(send(m_hWnd, TCM_GETITEMRECT, W(index), reinterpret_cast<LPARAM>(rect)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(send(m_hWnd, TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int index) { return static_cast<int>(send(m_hWnd, TCM_SETCURSEL, W(index))); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(send(m_hWnd, TCM_GETCURFOCUS)); }
void CTabCtrl::SetCurFocus(int index) { send(m_hWnd, TCM_SETCURFOCUS, W(index)); }
BOOL CTabCtrl::HighlightItem(int index, BOOL highlight) {
    return static_cast<BOOL>(send(m_hWnd, TCM_HIGHLIGHTITEM, W(index), MAKELPARAM(highlight ? 1 : 0, 0)));
}
// Returns the index of the tab and also writes to info->flags whether the icon, the label or
// nothing was hit.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
    return static_cast<int>(send(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
// With larger set, a display rectangle grows to the window rectangle around it. Otherwise a window
// rectangle shrinks to its display area.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
    send(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}
// A null list takes the icons away. The result wraps the list that was set before.
CImageList* CTabCtrl::SetImageList(CImageList* list) {
    LRESULT old =
        send(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(send(m_hWnd, TCM_GETIMAGELIST)));
}
