// The list view's rows and columns, layout, painting and user input.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "mfc/wnd/controls/ctl_listctrl_qt.h"
#include "mfc/wnd/controls/imagelist_qt.h"

namespace mx {
namespace {

// A check box of a list row: a 13-pixel square centred in r, ticked when on.
void draw_checkbox(QPainter& p, QRect r, bool on) {
    const int side = 13;
    QRect box(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    p.fillRect(box, QColor(255, 255, 255));
    p.setPen(QColor(28, 28, 28));
    // drawRect with a 1-pixel pen reaches one pixel past the rectangle's width and height, so the
    // outline is shrunk by 1 to stay inside the 13 pixels.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (!on) return;
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(2);
    p.setPen(pen);
    // The tick is two strokes that meet at (5, 9) in the box.
    p.drawLine(box.left() + 3, box.top() + 6, box.left() + 5, box.top() + 9);
    p.drawLine(box.left() + 5, box.top() + 9, box.left() + 10, box.top() + 3);
}

}  // namespace

QColor colour_or(COLORREF c, QColor fallback) {
    // CLR_NONE and CLR_DEFAULT are markers and not colours; splitting them into red, green and
    // blue would paint a colour nobody chose.
    return c == CLR_NONE || c == CLR_DEFAULT ? fallback : QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Defined with the header control; header() installs it on the window it makes.
LRESULT list_header_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// With tracking on, moves arrive without a button held; mouseMoveEvent drops them through its
// track_col_ and pressed_ tests.
list_widget::list_widget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
list_widget::~list_widget() = default;

// The cached handle is used only while its record still points at this widget. Otherwise the table
// is searched again and the result kept.
HWND list_widget::hwnd() const {
    if (self_) {
        window_record* r = table_get(self_);
        if (r && r->widget.data() == this) return self_;
    }
    self_ = table_from_widget(this);
    return self_;
}

DWORD list_widget::style() const {
    // The window found before, when it still shows this widget, as hwnd()
    // checks it.
    if (self_) {
        window_record* r = table_get(self_);
        if (r && r->widget.data() == this) return r->style;
    }
    window_record* r = table_get(hwnd());
    return r ? r->style : 0;
}

HWND list_widget::header() {
    // Made on first use, and made again if its record has gone. The list is its parent: that is
    // how list_header_proc finds the columns and why the header's notices go to the list.
    if (header_ && table_get(header_)) return header_;
    HWND self = hwnd();
    if (!self) return nullptr;
    header_ = table_add(nullptr, "SysHeader32", WS_CHILD | WS_VISIBLE, 0, 0, self, nullptr);
    if (window_record* r = table_get(header_)) r->proc = &list_header_proc;
    return header_;
}

int list_widget::header_height() const {
    // 0 means the rows start at the top edge; hit testing, row layout and painting all build on
    // this value.
    if (!report() || (style() & LVS_NOCOLUMNHEADER)) return 0;
    return QFontMetrics(font()).height() + 6;
}

int list_widget::row_height() const {
    // At least 16 pixels, then whatever is tallest. A 15-pixel font gives 19; 16-pixel images ask
    // for 17 and change nothing, 32-pixel ones raise it to 33.
    int h = std::max(16, QFontMetrics(font()).height() + 4);
    int cx, cy;
    if (imagelist_size(small, &cx, &cy)) h = std::max(h, cy + 1);
    if (imagelist_size(state_list, &cx, &cy)) h = std::max(h, cy + 1);
    return h;
}

int list_widget::per_page() const {
    if (!report())
        return std::max(1, cells_per_line()) * std::max(1, height() / std::max(1, cell_rect(0).height()));
    // Counts rows that fit whole: 200 pixels with a 21-pixel header and 19-pixel rows hold 179 /
    // 19 = 9. A window shorter than its header gives 0.
    return std::max(0, (height() - header_height()) / row_height());
}

// Asked with c equal to the number of columns, it gives their total width, which item_rect and
// paintEvent rely on.
int list_widget::column_left(int c) const {
    int x = 0;
    for (int k = 0; k < c && k < static_cast<int>(cols.size()); ++k)
        x += cols[static_cast<std::size_t>(k)].width;
    return x;
}

int list_widget::text_width(const std::string& s) const {
    return QFontMetrics(font()).horizontalAdvance(to_qstring(s));
}

LRESULT list_widget::notify_lv(UINT code, int item, int sub, UINT newst, UINT oldst, UINT changed, QPoint pt,
                               LPARAM lp) {
    // The structure lives only for the call, and the parent's answer comes back, 0 when there is
    // no parent. A handler may change rows or destroy the list meanwhile, so code that goes on
    // afterwards has to check again.
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newst;
    nm.uOldState = oldst;
    nm.uChanged = changed;
    nm.ptAction = POINT{pt.x(), pt.y()};
    nm.lParam = lp;
    return notify_parent(hwnd(), &nm.hdr, static_cast<int>(code));
}

// Returns where the row ended up, which can differ from iItem: past the end it is clamped, and a
// sorting list chooses the place itself. Sub-items and negative indexes give -1.
int list_widget::insert(const LVITEMA& it) {
    if (it.iSubItem != 0 || it.iItem < 0) return -1;
    lv_row r;
    // A row always has texts[0], empty if need be; place, find and painting index it without a
    // check.
    r.texts.push_back((it.mask & LVIF_TEXT) && it.pszText ? it.pszText : "");
    if (it.mask & LVIF_IMAGE) r.image = it.iImage;
    if (it.mask & LVIF_PARAM) r.data = it.lParam;
    if (it.mask & LVIF_STATE) r.state = it.state & it.stateMask;
    if (it.mask & LVIF_INDENT) r.indent = it.iIndent;
    // State image 1 is the unticked box and 2 the ticked one. A state image the caller passed is
    // left alone.
    if ((exstyle & LVS_EX_CHECKBOXES) && !(r.state & LVIS_STATEIMAGEMASK))
        r.state |= INDEXTOSTATEIMAGEMASK(1);
    const int at = place(std::move(r), it.iItem);
    // Sent after the row is in, so the parent can already read it at the index it is told.
    notify_lv(LVN_INSERTITEM, at, 0, 0, 0, 0, {}, 0);
    update();
    return at;
}

// Needs an index of 0 or more and a texts[0]. In a sorting list the given index is dropped and the
// row goes after its equals: with "a" and "c" ascending, "B" passes "a", stops at "c" and lands at
// 1.
int list_widget::place(lv_row&& r, int at) {
    at = std::min(at, static_cast<int>(rows.size()));
    DWORD s = style();
    if (s & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool desc = (s & LVS_SORTDESCENDING) != 0;
        at = 0;
        while (at < static_cast<int>(rows.size())) {
            int c = compare_nocase(rows[static_cast<std::size_t>(at)].texts[0], r.texts[0]);
            if (desc ? c < 0 : c > 0) break;
            ++at;
        }
    }
    rows.insert(rows.begin() + at, std::move(r));
    // The row under the label editor has moved down by one. With no edit running, editing is -1
    // and the test fails.
    if (editing >= at) ++editing;
    return at;
}

// Neither this nor append_rows sends LVN_INSERTITEM, unlike insert.
int list_widget::append(const LVAPPENDROWA& row, UINT mask) {
    const int at = append_one(row, mask, (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0);
    // A hidden list (a store filled in bulk) has nothing to repaint, and
    // update() asks nothing else of it.
    if (at >= 0 && isVisible()) update();
    return at;
}

int list_widget::append_rows(const LVAPPENDROWA* list, int count, UINT mask) {
    const bool sorted = (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0;
    // Room grows by doubling, as one row at a time makes it: a list
    // filled in blocks does not move its rows for every block.
    const std::size_t need = rows.size() + static_cast<std::size_t>(count);
    // With 100 rows at capacity 100, a block of 10 reserves 200 and not 110.
    if (!sorted && need > rows.capacity()) rows.reserve(std::max(need, rows.capacity() * 2));
    int added = 0;
    for (int i = 0; i < count; ++i)
        if (append_one(list[i], mask, sorted) >= 0) ++added;
    if (added && isVisible()) update();
    return added;
}

int list_widget::append_one(const LVAPPENDROWA& row, UINT mask, bool sorted) {
    // A refused row returns -1, and append_rows leaves it out of its count.
    if (!row.texts || row.count < 1) return -1;
    // A list that does not sort puts the row at its end: it is made there
    // rather than moved there.
    lv_row made;
    // For an unsorted list r refers into rows, so nothing may add to or remove from rows while it
    // is in use.
    lv_row& r = sorted ? made : rows.emplace_back();
    try {
        // Texts past the columns are refused by set; the item's own always
        // stays.
        const int n = std::max(1, std::min(row.count, static_cast<int>(cols.size())));
        r.texts.reserve(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) r.texts.emplace_back(row.texts[c] ? row.texts[c] : "");
    } catch (...) {
        // If a text cannot be stored, the half-made row is taken off again. A sorting list has not
        // been touched yet.
        if (!sorted) rows.pop_back();
        throw;
    }
    if (mask & LVIF_IMAGE) r.image = row.iImage;
    // The item data is taken whatever the mask says.
    r.data = row.lParam;
    if ((exstyle & LVS_EX_CHECKBOXES) && !(r.state & LVIS_STATEIMAGEMASK))
        r.state |= INDEXTOSTATEIMAGEMASK(1);
    return sorted ? place(std::move(made), static_cast<int>(rows.size())) : static_cast<int>(rows.size()) - 1;
}

bool list_widget::remove(int i) {
    if (!valid(i)) return false;
    // The editor must not outlive its row, so an edit on this one ends first.
    if (editing == i) editor.end(false);
    // Sent while the row still exists, so the parent can read it and release what its data refers
    // to. The handler may delete rows itself, hence the second check of i.
    notify_lv(LVN_DELETEITEM, i, 0, 0, 0, 0, {}, rows[static_cast<std::size_t>(i)].data);
    if (!valid(i)) return false;
    rows.erase(rows.begin() + i);
    // Keeps editing on the same row after the shift.
    if (editing > i) --editing;
    // top stays on an existing row; with none left the inner minimum is -1 and the outer maximum
    // makes it 0.
    top = std::max(0, std::min(top, static_cast<int>(rows.size()) - 1));
    update();
    return true;
}

bool list_widget::remove_all() {
    if (editing >= 0) editor.end(false);
    // A handler answering TRUE to LVN_DELETEALLITEMS wants no per-item
    // notifications.
    bool quiet = notify_lv(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, {}, 0) != 0;
    // rows.size() is read afresh at each turn, so a handler that shrinks the list ends the loop
    // early. The rows stay until they have been announced.
    if (!quiet)
        for (std::size_t i = 0; i < rows.size(); ++i)
            notify_lv(LVN_DELETEITEM, static_cast<int>(i), 0, 0, 0, 0, {}, rows[i].data);
    rows.clear();
    top = 0;
    update();
    return true;
}

bool list_widget::get(LVITEMA& it) const {
    if (!valid(it.iItem)) return false;
    const lv_row& r = rows[static_cast<std::size_t>(it.iItem)];
    if (it.mask & LVIF_TEXT) {
        // Sub-item 0 exists even without columns; the others need theirs.
        if (it.iSubItem < 0 || (it.iSubItem > 0 && it.iSubItem >= static_cast<int>(cols.size())))
            return false;
        std::size_t s = static_cast<std::size_t>(it.iSubItem);
        const std::string empty;
        // A row stores only the texts it was given, so a column beyond them reads as empty.
        const std::string& t = s < r.texts.size() ? r.texts[s] : empty;
        if (it.pszText && it.cchTextMax > 0) copy_out(t, it.pszText, static_cast<std::size_t>(it.cchTextMax));
    }
    if (it.mask & LVIF_IMAGE) it.iImage = r.image;
    if (it.mask & LVIF_PARAM) it.lParam = r.data;
    // Only the bits in stateMask come back; a caller that leaves it 0 gets 0.
    if (it.mask & LVIF_STATE) it.state = r.state & it.stateMask;
    if (it.mask & LVIF_INDENT) it.iIndent = r.indent;
    return true;
}

bool list_widget::set(const LVITEMA& it) {
    if (!valid(it.iItem)) return false;
    lv_row& r = rows[static_cast<std::size_t>(it.iItem)];
    // A sub-item has nothing but a text: other mask bits are ignored and the answer is still true.
    if (it.iSubItem > 0) {
        if (it.iSubItem >= static_cast<int>(cols.size())) return false;
        if (it.mask & LVIF_TEXT) {
            std::size_t s = static_cast<std::size_t>(it.iSubItem);
            // Columns skipped on the way get empty texts.
            if (r.texts.size() <= s) r.texts.resize(s + 1);
            r.texts[s] = it.pszText ? it.pszText : "";
        }
        update();
        return true;
    }
    if (it.iSubItem < 0) return false;
    if (it.mask & LVIF_TEXT) r.texts[0] = it.pszText ? it.pszText : "";
    if (it.mask & LVIF_IMAGE) r.image = it.iImage;
    if (it.mask & LVIF_PARAM) r.data = it.lParam;
    if (it.mask & LVIF_INDENT) r.indent = it.iIndent;
    update();
    // State comes last and through set_state, which notifies and can be refused; the other fields
    // are stored by then. r is not used afterwards, since a handler may have moved the rows.
    if (it.mask & LVIF_STATE) return set_state(it.iItem, it.state, it.stateMask);
    return true;
}

// Changes the state of an existing row, asking the parent before and telling it after. False means
// an invalid row or a refusal; a change that alters nothing is true and sends nothing.
bool list_widget::set_state(int i, UINT state, UINT mask) {
    if (i == -1) {
        bool ok = true;
        // The call stands left of the &&, so one refusal does not keep the later rows from being
        // tried.
        for (int k = 0; k < static_cast<int>(rows.size()); ++k) ok = set_state(k, state, mask) && ok;
        return ok;
    }
    if (!valid(i)) return false;
    HWND self = hwnd();
    // Exclusive bits leave the other items first (old item first).
    UINT exclusive = 0;
    // Focus belongs to one row at a time, and under LVS_SINGLESEL so does the selection.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) exclusive |= LVIS_FOCUSED;
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (style() & LVS_SINGLESEL))
        exclusive |= LVIS_SELECTED;
    if (exclusive)
        for (int k = 0; k < static_cast<int>(rows.size()); ++k)
            if (k != i && (rows[static_cast<std::size_t>(k)].state & exclusive)) {
                // Clearing passes state 0, so the inner call has no exclusive bits and goes no
                // deeper. A row that refuses to let go stops the whole change.
                if (!set_state(k, 0, exclusive)) return false;
                // The handlers may have destroyed the list or removed row i.
                if (!table_get(self) || !valid(i)) return false;
            }
    lv_row& r = rows[static_cast<std::size_t>(i)];
    UINT old = r.state;
    // Bits outside mask survive: old 0x1003 with state 0x2000 and mask 0xF000 becomes 0x2003, the
    // box ticked and focus and selection kept.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    // Copied because the second notice needs it after handlers have run.
    LPARAM data = r.data;
    // A non-zero answer to LVN_ITEMCHANGING refuses the change before anything is stored.
    if (notify_lv(LVN_ITEMCHANGING, i, 0, now, old, LVIF_STATE, {}, data)) return false;
    if (!table_get(self) || !valid(i)) return false;
    // Indexed again, because r may no longer refer to the row once the handler has run.
    rows[static_cast<std::size_t>(i)].state = now;
    update();
    notify_lv(LVN_ITEMCHANGED, i, 0, now, old, LVIF_STATE, {}, data);
    return true;
}

bool list_widget::toggle_check(int i) {
    if (!valid(i)) return false;
    // The mask holds the state image bits alone, so selection and focus stay.
    return set_state(i, INDEXTOSTATEIMAGEMASK(checked(i) ? 1 : 2), LVIS_STATEIMAGEMASK);
}

bool list_widget::on_checkbox(int i, QPoint pt) const {
    int cx = 0, cy = 0;
    // A state image list takes the place of the built-in box, so with one set no point counts as
    // on it.
    if (!valid(i) || !(exstyle & LVS_EX_CHECKBOXES) || !report() || imagelist_size(state_list, &cx, &cy))
        return false;
    return pt.x() >= 0 && pt.x() < kCheckBoxWidth;
}

// start itself is left out, so -1 finds the first match. The wanted bits must all be set at once;
// with none wanted the neighbouring row answers.
int list_widget::next_item(int start, UINT flags) const {
    int n = static_cast<int>(rows.size());
    UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    auto ok = [&](int k) { return (rows[static_cast<std::size_t>(k)].state & want) == want; };
    if (flags & LVNI_ABOVE) {
        for (int k = start - 1; k >= 0; --k)
            if (ok(k)) return k;
        return -1;
    }
    // A start below -1 makes k negative at first, and the loop steps over those values.
    for (int k = start + 1; k < n; ++k)
        if (k >= 0 && ok(k)) return k;
    return -1;
}

int list_widget::find(const LVFINDINFOA& f, int start) const {
    int n = static_cast<int>(rows.size());
    if (n == 0) return -1;
    // The search begins after start. With 5 rows, start 3 and LVFI_WRAP it visits 4, 0, 1, 2, 3;
    // without wrapping only 4.
    int first = start < -1 || start >= n ? 0 : start + 1;
    int span = (f.flags & LVFI_WRAP) ? n : n - first;
    const bool bydata = (f.flags & LVFI_PARAM) != 0;
    if (!bydata && !(f.flags & (LVFI_STRING | LVFI_PARTIAL))) return -1;
    const std::string_view want = f.psz ? f.psz : "";
    const bool partial = (f.flags & LVFI_PARTIAL) != 0;
    // Texts compare ignoring ASCII case, the whole text or its start.
    auto matches = [&](std::string_view text) {
        // A partial search cuts the row's text to the length of want, so "to" finds "Total" and an
        // empty want accepts the first row looked at.
        return compare_nocase(partial ? text.substr(0, want.size()) : text, want) == 0;
    };
    for (int k = 0; k < span; ++k) {
        int i = first + k < n ? first + k : first + k - n;
        const lv_row& r = rows[static_cast<std::size_t>(i)];
        if (bydata ? r.data == f.lParam : matches(r.texts[0])) return i;
    }
    return -1;
}

bool list_widget::sort(PFNLVCOMPARE fn, LPARAM data) {
    if (!fn) return false;
    // Sorting gives rows new indexes, which editing would not follow.
    if (editing >= 0) editor.end(false);
    // The callback may read the list while it compares (by item data, as
    // callers commonly do), so the rows stay in place until the order is
    // known; a sort that moved rows meanwhile would hand it half-moved rows.
    std::vector<LPARAM> keys;
    keys.reserve(rows.size());
    // fn receives item data and not indexes, so the data is copied and a list of positions is
    // sorted by it. Rows that compare equal keep their order.
    for (const lv_row& r : rows) keys.push_back(r.data);
    std::vector<std::size_t> order(rows.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return fn(keys[a], keys[b], data) < 0; });
    if (order.size() != rows.size()) return false;  // the callback changed the list
    std::vector<lv_row> sorted;
    sorted.reserve(rows.size());
    // Whole rows move, so state, image and texts stay with their item.
    for (std::size_t k : order) sorted.push_back(std::move(rows[k]));
    rows = std::move(sorted);
    update();
    return true;
}

int list_widget::cells_per_line() const {
    QRect c = cell_rect(0);
    // At least 1, also in a window narrower than a cell.
    return std::max(1, width() / std::max(1, c.width()));
}

QRect list_widget::cell_rect(int i) const {
    QFontMetrics fm(font());
    int cx = 32, cy = 32;
    bool big = (style() & LVS_TYPEMASK) == LVS_ICON;
    HIMAGELIST l = big ? normal : small;
    if (!imagelist_size(l, &cx, &cy)) {
        // Without an image list the layout still keeps room for an icon of 32 or 16 pixels.
        cx = big ? 32 : 16;
        cy = cx;
    }
    int w = big ? 75 : std::max(100, cx + 120);
    int h = big ? cy + fm.height() + 10 : std::max(cy, fm.height()) + 3;
    int per = std::max(1, width() / w);
    int row = i / per - top / per;
    return QRect((i % per) * w, row * h, w, h);
}

int list_widget::hit_test(LVHITTESTINFO& hi, bool subitem) const {
    // Fills flags, iItem and iSubItem and returns the row or -1. Outside the window the directions
    // add up, so a point above and left of it gets both bits.
    hi.flags = 0;
    hi.iItem = -1;
    hi.iSubItem = 0;
    int x = hi.pt.x, y = hi.pt.y;
    if (y < 0) hi.flags |= LVHT_ABOVE;
    if (y >= height()) hi.flags |= LVHT_BELOW;
    if (x < 0) hi.flags |= LVHT_TOLEFT;
    if (x >= width()) hi.flags |= LVHT_TORIGHT;
    if (hi.flags) return -1;
    if (icon_layout()) {
        // Cells do not overlap, so the first one that holds the point is the answer.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            QRect c = cell_rect(i);
            if (!c.contains(x, y)) continue;
            bool big = (style() & LVS_TYPEMASK) == LVS_ICON;
            int cx = big ? 32 : 16, cy = cx;
            imagelist_size(big ? normal : small, &cx, &cy);
            QRect icon = big ? QRect(c.left() + (c.width() - cx) / 2, c.top() + 2, cx, cy)
                             : QRect(c.left(), c.top(), cx, c.height());
            hi.flags = icon.contains(x, y) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            hi.iItem = i;
            return i;
        }
        hi.flags = LVHT_NOWHERE;
        return -1;
    }
    int hh = header_height();
    if (y < hh) {
        hi.flags = LVHT_NOWHERE;
        return -1;
    }
    // With top 10, a 21-pixel header and 19-pixel rows, y 60 gives 39 / 19 = 2 and so row 12.
    int i = top + (y - hh) / row_height();
    if (!valid(i)) {
        hi.flags = LVHT_NOWHERE;
        return -1;
    }
    int c = column_at(x);
    // -1 marks the space right of the last column.
    if (subitem) hi.iSubItem = c < 0 ? -1 : c;
    int w0 = cols.empty() ? width() : cols[0].width;
    if (x < w0) {
        // Walks the first column in drawing order: state image or box, small image, text. A part
        // already found blocks the later tests.
        int pos = 0, cx, cy;
        if (imagelist_size(state_list, &cx, &cy)) {
            if (x < pos + cx) hi.flags = LVHT_ONITEMSTATEICON;
            pos += cx;
        } else if (exstyle & LVS_EX_CHECKBOXES) {
            if (x < pos + kCheckBoxWidth) hi.flags = LVHT_ONITEMSTATEICON;
            pos += kCheckBoxWidth;
        }
        if (!hi.flags && imagelist_size(small, &cx, &cy)) {
            if (x < pos + cx) hi.flags = LVHT_ONITEMICON;
            pos += cx;
        }
        if (!hi.flags) hi.flags = LVHT_ONITEMLABEL;
        hi.iItem = i;
        return i;
    }
    // Beyond the first column only a full-row-select list hits.
    if ((exstyle & LVS_EX_FULLROWSELECT) || (subitem && c > 0)) {
        // A caller that asks for sub-items hits here as well, since iSubItem tells it the column.
        hi.flags = LVHT_ONITEMLABEL;
        hi.iItem = i;
        return i;
    }
    hi.flags = LVHT_NOWHERE;
    return -1;
}

bool list_widget::item_rect(int i, int code, QRect* out) const {
    // Rows scrolled off above get a rectangle higher than the first visible row and are not
    // clipped. edit_label calls ensure_visible first for that reason.
    if (!valid(i)) return false;
    if (icon_layout()) {
        *out = cell_rect(i);
        return true;
    }
    int h = row_height();
    int y = header_height() + (i - top) * h;
    int total = column_left(static_cast<int>(cols.size()));
    int w0 = cols.empty() ? width() : cols[0].width;
    // With 16-pixel state and small images and a 100-pixel first column, LVIR_ICON covers x 16 to
    // 32 and LVIR_LABEL 32 to 100.
    int icons = 0, cx, cy;
    if (imagelist_size(state_list, &cx, &cy)) icons += cx;
    int icon_left = icons;
    if (imagelist_size(small, &cx, &cy)) icons += cx;
    switch (code) {
    case LVIR_ICON: *out = QRect(icon_left, y, icons - icon_left, h); break;
    case LVIR_LABEL: *out = QRect(icons, y, std::max(0, w0 - icons), h); break;
    case LVIR_SELECTBOUNDS:
        *out = (exstyle & LVS_EX_FULLROWSELECT) ? QRect(0, y, total, h) : QRect(0, y, w0, h);
        break;
    // LVIR_BOUNDS, like a code not listed above, covers all columns.
    default: *out = QRect(0, y, total, h); break;
    }
    return true;
}

bool list_widget::subitem_rect(int i, int sub, int code, QRect* out) const {
    if (!valid(i) || sub < 0 || sub >= static_cast<int>(cols.size())) return false;
    // Only column 0 has separate parts, so code is not looked at for the others.
    if (sub == 0) return item_rect(i, code, out);
    int h = row_height();
    *out = QRect(column_left(sub), header_height() + (i - top) * h, cols[static_cast<std::size_t>(sub)].width,
                 h);
    return true;
}

bool list_widget::ensure_visible(int i) {
    if (!valid(i)) return false;
    // At least 1: with a page of 0 the scroll below would put top one past i.
    int page = std::max(1, report() ? per_page() : cells_per_line());
    if (report()) {
        // Scrolls as little as needed: with 9 rows a page and top 0, row 12 sets top to 12 - 9 + 1
        // = 4 and becomes the last one shown.
        if (i < top)
            top = i;
        else if (i >= top + page)
            top = i - page + 1;
    }
    update();
    return true;
}

bool list_widget::set_column_width(int c, int w) {
    if (c < 0 || c >= static_cast<int>(cols.size())) return false;
    lv_column& col = cols[static_cast<std::size_t>(c)];
    if (w == LVSCW_AUTOSIZE || w == LVSCW_AUTOSIZE_USEHEADER) {
        int m = 0;
        // In a column after the first, a widest text of 80 gives 92, and a title of 100 raises
        // that to 112 under LVSCW_AUTOSIZE_USEHEADER. Column 0 adds the width of its images.
        for (const lv_row& r : rows)
            if (static_cast<std::size_t>(c) < r.texts.size())
                m = std::max(m, text_width(r.texts[static_cast<std::size_t>(c)]));
        m += 12;
        int cx, cy;
        if (c == 0 && imagelist_size(small, &cx, &cy)) m += cx;
        if (c == 0 && imagelist_size(state_list, &cx, &cy)) m += cx;
        if (w == LVSCW_AUTOSIZE_USEHEADER) m = std::max(m, text_width(col.text) + 12);
        w = m;
    }
    // The two AUTOSIZE codes have been replaced by now, so a negative width left here becomes 0
    // and hides the column.
    col.width = std::max(0, w);
    update();
    return true;
}

int list_widget::divider_at(int x) const {
    // The last divider within reach, so a hidden (zero-width) column after
    // a visible one is the one dragged, as on Windows.
    int found = -1, edge = 0;
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
        edge += cols[static_cast<std::size_t>(c)].width;
        // With widths 50, 0 and 30 the edges are 50, 50 and 80, so x 52 answers 1, the hidden
        // column.
        if (x >= edge - 4 && x <= edge + 4) found = c;
    }
    return found;
}

// The pixel at a column's right edge belongs to the next one, and a zero-width column holds no
// point.
int list_widget::column_at(int x) const {
    int left = 0;
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
        int w = cols[static_cast<std::size_t>(c)].width;
        if (x >= left && x < left + w) return c;
        left += w;
    }
    return -1;
}

LRESULT list_widget::notify_header(UINT code, int item, int button, int width) {
    // Sent from the header's handle, so its parent, the list's window, receives it. hd lives only
    // for the call, so a handler must copy what it wants to keep.
    HWND h = header();
    HDITEMA hd{};
    hd.mask = HDI_WIDTH;
    hd.cxy = width;
    NMHEADERA nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = &hd;
    return notify_parent(h, &nm.hdr, static_cast<int>(code));
}

// Starts the edit and returns while it runs; the lambda finishes it later. Null comes back for an
// invalid row, a list without LVS_EDITLABELS or a parent that refuses.
HWND list_widget::edit_label(int i) {
    if (!valid(i) || !(style() & LVS_EDITLABELS)) return nullptr;
    // One editor serves the whole list, so a running edit ends before the next one is announced.
    if (editing >= 0) editor.end(true);
    NMLVDISPINFOA di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    di.item.iItem = i;
    // The handler gets a pointer to this copy and not into the row, whose text it could otherwise
    // overwrite.
    std::string copy = rows[static_cast<std::size_t>(i)].texts[0];
    di.item.pszText = copy.data();
    di.item.cchTextMax = static_cast<int>(copy.size()) + 1;
    di.item.lParam = rows[static_cast<std::size_t>(i)].data;
    di.item.state = rows[static_cast<std::size_t>(i)].state;
    if (notify_parent(hwnd(), &di.hdr, static_cast<int>(LVN_BEGINLABELEDIT))) return nullptr;
    // The handler may have removed rows.
    if (!valid(i)) return nullptr;
    // Scrolled first, because the label's rectangle depends on top.
    ensure_visible(i);
    QRect r;
    item_rect(i, LVIR_LABEL, &r);
    r.setWidth(std::max(80, r.width()));
    // place and remove keep this index on its row while the edit runs, so the lambda reads it
    // instead of capturing i.
    editing = i;
    HWND self = hwnd();
    return editor.begin(self, r, rows[static_cast<std::size_t>(i)].texts[0], [this, self](const char* t) {
        // Has to come first: once the window has gone the widget may have gone too, and then no
        // member may be touched.
        if (!table_get(self)) return;
        int at = editing;
        // Cleared before the parent is asked, so a handler that deletes the row does not try to
        // end an edit that is already ending.
        editing = -1;
        if (!valid(at)) return;
        NMLVDISPINFOA end{};
        end.item.mask = LVIF_TEXT | LVIF_PARAM;
        end.item.iItem = at;
        std::string text = t ? t : "";
        // A null text tells the parent that the edit was cancelled.
        end.item.pszText = t ? text.data() : nullptr;
        end.item.cchTextMax = t ? static_cast<int>(text.size()) + 1 : 0;
        end.item.lParam = rows[static_cast<std::size_t>(at)].data;
        // The handler's answer decides: non-zero keeps the new text.
        LRESULT ok = notify_parent(self, &end.hdr, static_cast<int>(LVN_ENDLABELEDIT));
        // The handler may have closed the window or removed the row, so both are checked before
        // the text is stored.
        if (t && ok && table_get(self) && valid(at)) {
            rows[static_cast<std::size_t>(at)].texts[0] = text;
            update();
        }
    });
}

HIMAGELIST list_widget::drag_image(int i, POINT* pt) {
    // Draws picture and text side by side on a transparent image and returns that as an image list
    // of its own. pt, when given, gets the item's top left corner in the window.
    if (!valid(i)) return nullptr;
    QRect r;
    item_rect(i, LVIR_BOUNDS, &r);
    int cx = 0, cy = 0;
    HIMAGELIST l = report() || (style() & LVS_TYPEMASK) != LVS_ICON ? small : normal;
    imagelist_size(l, &cx, &cy);
    const lv_row& row = rows[static_cast<std::size_t>(i)];
    int w = cx + 2 + text_width(row.texts[0]) + 4;
    int h = std::max(cy, row_height());
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (l) imagelist_draw(p, l, row.image, 0, (h - cy) / 2);
    p.setFont(font());
    p.setPen(kTextColour());
    p.drawText(QRect(cx + 2, 0, w - cx - 2, h), Qt::AlignVCenter | Qt::AlignLeft, to_qstring(row.texts[0]));
    // The painter has to let go of img before the image is handed on.
    p.end();
    if (pt) *pt = POINT{r.left(), r.top()};
    return imagelist_make(w, h, {img});
}

void list_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_or(bk, kWindowColour()));
    if (!bk_image.isNull()) {
        // Centred in the area below the header, behind the rows.
        const int head = report() ? header_height() : 0;
        const QPoint at((width() - bk_image.width()) / 2, head + (height() - head - bk_image.height()) / 2);
        p.drawImage(at, bk_image);
    }
    p.setFont(font());
    // During a label edit the keyboard focus sits in the editor, yet the list still counts as
    // focused, or its selection would vanish.
    bool focus = hasFocus() || editing >= 0;
    bool show_sel = focus || (style() & LVS_SHOWSELALWAYS);
    QColor fg = colour_or(text, kTextColour());
    if (icon_layout()) {
        bool big = (style() & LVS_TYPEMASK) == LVS_ICON;
        HIMAGELIST l = big ? normal : small;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            QRect c = cell_rect(i);
            // Items out of view are skipped; with several cells to a line and lines above top, the
            // loop still looks at each.
            if (c.bottom() < 0 || c.top() > height()) continue;
            const lv_row& r = rows[static_cast<std::size_t>(i)];
            int cx = big ? 32 : 16, cy = cx;
            imagelist_size(l, &cx, &cy);
            QRect label;
            if (big) {
                imagelist_draw(p, l, r.image, c.left() + (c.width() - cx) / 2, c.top() + 2);
                label = QRect(c.left(), c.top() + cy + 4, c.width(), c.height() - cy - 4);
            } else {
                imagelist_draw(p, l, r.image, c.left(), c.top() + (c.height() - cy) / 2);
                label = QRect(c.left() + cx + 2, c.top(), c.width() - cx - 2, c.height());
            }
            // A drop target is highlighted whatever the focus.
            bool sel = ((r.state & LVIS_SELECTED) && show_sel) || (r.state & LVIS_DROPHILITED);
            if (sel) p.fillRect(label, kHighlightColour());
            p.setPen(sel ? kHighlightTextColour() : fg);
            p.drawText(label, (big ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop,
                       to_qstring(r.texts[0]));
        }
        return;
    }
    int hh = header_height();
    int rh = row_height();
    int total = column_left(static_cast<int>(cols.size()));
    for (int i = top; i < static_cast<int>(rows.size()); ++i) {
        int y = hh + (i - top) * rh;
        // Later rows lie further down, so the first one below the window ends the loop.
        if (y > height()) break;
        const lv_row& r = rows[static_cast<std::size_t>(i)];
        bool sel = ((r.state & LVIS_SELECTED) && show_sel) || (r.state & LVIS_DROPHILITED);
        int x = 0;
        // A list without columns still draws one, as wide as the window.
        for (int c = 0; c < std::max<int>(1, static_cast<int>(cols.size())); ++c) {
            int w = cols.empty() ? width() : cols[static_cast<std::size_t>(c)].width;
            if (w <= 0) continue;
            QRect cell(x, y, w, rh);
            x += w;
            p.save();
            p.setClipRect(cell);
            int tx = cell.left();
            if (c == 0) {
                int cx, cy;
                if (imagelist_size(state_list, &cx, &cy)) {
                    // The state image index sits in bits 12 to 15: 0x2000 gives 2. With 0 nothing
                    // is drawn, but the room is kept so that texts line up.
                    int si = static_cast<int>((r.state & LVIS_STATEIMAGEMASK) >> 12);
                    if (si > 0) imagelist_draw(p, state_list, si, tx, y + (rh - cy) / 2);
                    tx += cx;
                } else if (exstyle & LVS_EX_CHECKBOXES) {
                    draw_checkbox(p, QRect(tx, y, kCheckBoxWidth, rh), checked(i));
                    tx += kCheckBoxWidth;
                }
                if (imagelist_size(small, &cx, &cy)) {
                    imagelist_draw(p, small, r.image, tx, y + (rh - cy) / 2);
                    tx += cx;
                }
            }
            // QRect::right() is the last pixel inside, hence the + 1 for the width.
            QRect label(tx, y, cell.right() + 1 - tx, rh);
            // Without full-row selection the first column alone is marked. Its label starts after
            // the images, so they are not covered.
            bool fill_sel = sel && (c == 0 || (exstyle & LVS_EX_FULLROWSELECT));
            if (fill_sel)
                p.fillRect(label, kHighlightColour());
            else if (text_bk != CLR_NONE && text_bk != CLR_DEFAULT)
                p.fillRect(label, colour_or(text_bk, kWindowColour()));
            p.setPen(fill_sel ? kHighlightTextColour() : fg);
            std::size_t s = static_cast<std::size_t>(c);
            int fmt = cols.empty() ? 0 : cols[s].fmt & LVCFMT_JUSTIFYMASK;
            Qt::Alignment a = fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                              : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            // Rows may hold fewer texts than there are columns.
            if (s < r.texts.size())
                p.drawText(label.adjusted(2, 0, -3, 0), a | Qt::AlignVCenter, to_qstring(r.texts[s]));
            p.restore();
        }
        if (exstyle & LVS_EX_GRIDLINES) {
            p.setPen(kFaceColour().darker(110));
            p.drawLine(0, y + rh - 1, total, y + rh - 1);
        }
    }
    if (exstyle & LVS_EX_GRIDLINES) {
        p.setPen(kFaceColour().darker(110));
        // Each line runs on its column's last pixel, down through the empty space below the rows.
        for (int c = 1; c <= static_cast<int>(cols.size()); ++c)
            p.drawLine(column_left(c) - 1, hh, column_left(c) - 1, height());
    }
    if (hh > 0) {
        // Painted after the rows and the background image, so it covers whatever reached into its
        // band.
        p.fillRect(QRect(0, 0, width(), hh), kFaceColour());
        int x = 0;
        int icx = 0, icy = 0;
        bool has_images = imagelist_size(header_images, &icx, &icy);
        for (const lv_column& c : cols) {
            if (c.width > 0) {
                QRect cell(x, 0, c.width, hh);
                p.save();
                p.setClipRect(cell);
                p.setPen(kTextColour());
                QString title = to_qstring(c.text);
                int tw = QFontMetrics(font()).horizontalAdvance(title);
                p.drawText(cell.adjusted(6, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
                // Header images sit right of the title.
                if (has_images && c.image >= 0)
                    imagelist_draw(p, header_images, c.image, cell.left() + 6 + tw + 4, (hh - icy) / 2);
                p.setPen(kShadowColour());
                p.drawLine(cell.right(), 2, cell.right(), hh - 3);
                p.restore();
            }
            x += c.width;
        }
        p.setPen(kShadowColour());
        p.drawLine(0, hh - 1, width(), hh - 1);
    }
}

void list_widget::click_select(int i, UINT keys) {
    // Serves mouse clicks and, with keys 0, the arrow keys. The state changes notify the parent,
    // whose handler may remove rows, so the loops test again as they go.
    bool multi = !(style() & LVS_SINGLESEL);
    if (i < 0) {
        // A click on empty space clears the selection, unless Ctrl is held.
        if (!(keys & MK_CONTROL)) set_state(-1, 0, LVIS_SELECTED);
        return;
    }
    if (multi && (keys & MK_CONTROL)) {
        // Ctrl flips this row and moves the focus to it; other rows keep their selection in a
        // multi-select list.
        UINT now = rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED;
        set_state(i, (now ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    if (multi && (keys & MK_SHIFT)) {
        // The focused row anchors the range and does not move: with focus on 2, Shift on 5 selects
        // 2 to 5, and Shift on 1 after that selects 1 to 2.
        int anchor = next_item(-1, LVNI_FOCUSED);
        if (anchor < 0) anchor = i;
        int a = std::min(anchor, i), b = std::max(anchor, i);
        for (int k = 0; k < static_cast<int>(rows.size()) && valid(i); ++k)
            if (k < a || k > b) set_state(k, 0, LVIS_SELECTED);
        for (int k = a; k <= b && valid(k); ++k) set_state(k, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    // The old items leave first, then the new one is selected and focused.
    for (int k = 0; k < static_cast<int>(rows.size()) && valid(i); ++k)
        if (k != i) set_state(k, 0, LVIS_SELECTED);
    if (valid(i)) set_state(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void list_widget::mousePressEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    // Taken before anything notifies, so the later checks can ask the table whether the window
    // survived without touching a member.
    HWND self = hwnd();
    if (editing >= 0) editor.end(true);
    // Ending an edit and taking the focus can both reach the parent's handlers, which is why the
    // window is checked right after.
    setFocus(Qt::MouseFocusReason);
    if (!table_get(self)) return;
    UINT keys = (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) |
                (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
    if (report() && pt.y() < header_height()) {
        if (e->button() != Qt::LeftButton) return;
        int d = divider_at(pt.x());
        if (d >= 0) {
            // TRUE from the parent refuses the tracking (a locked column).
            if (notify_header(HDN_BEGINTRACK, d, 0, cols[static_cast<std::size_t>(d)].width)) return;
            if (!table_get(self) || d >= static_cast<int>(cols.size())) return;
            // Start point and start width are kept and each move computes from them, so dragging
            // past zero width and back does not lose the place.
            track_col_ = d;
            track_x_ = pt.x();
            track_width_ = cols[static_cast<std::size_t>(d)].width;
            return;
        }
        // Only noted here; the click counts when the button is released over the same column.
        header_press_ = column_at(pt.x());
        return;
    }
    LVHITTESTINFO hi{{pt.x(), pt.y()}, 0, -1, 0};
    int i = hit_test(hi, false);
    if (e->button() == Qt::LeftButton && on_checkbox(i, pt)) {
        // A click on the box toggles it; NM_CLICK follows on release.
        toggle_check(i);
        if (!table_get(self)) return;
    }
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        drag_sent_ = false;
        press_pt_ = pt;
        press_item_ = i;
        click_select(i, keys);
    } else if (e->button() == Qt::RightButton) {
        rpressed_ = true;
        press_pt_ = pt;
        // A right click on a selected row keeps the selection, so a menu can act on several rows.
        if (i >= 0 && !(rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) click_select(i, 0);
    }
}

void list_widget::mouseMoveEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    if (track_col_ >= 0) {
        // A 100-pixel column pressed at x 200 and dragged to 170 becomes 70; dragging further
        // stops at 0.
        int w = std::max(0, track_width_ + pt.x() - track_x_);
        notify_header(HDN_TRACK, track_col_, 0, w);
        // The handler may have removed the column, so the index is checked again.
        if (track_col_ < static_cast<int>(cols.size())) cols[static_cast<std::size_t>(track_col_)].width = w;
        update();
        return;
    }
    if (!pressed_ || drag_sent_ || press_item_ < 0) return;
    // A hand that shakes a little during a click does not start a drag.
    if ((pt - press_pt_).manhattanLength() < kDragDistance) return;
    // Set before the notice, so that a handler running its own event loop is not sent it again. It
    // also holds back NM_CLICK on release.
    drag_sent_ = true;
    if (valid(press_item_))
        notify_lv(LVN_BEGINDRAG, press_item_, 0, 0, 0, 0, press_pt_,
                  rows[static_cast<std::size_t>(press_item_)].data);
}

void list_widget::mouseReleaseEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    HWND self = hwnd();
    if (track_col_ >= 0 && e->button() == Qt::LeftButton) {
        int c = track_col_;
        // Cleared before the notices, so a handler that causes more mouse events finds no tracking
        // under way.
        track_col_ = -1;
        int w = c < static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(c)].width : 0;
        notify_header(HDN_ENDTRACK, c, 0, w);
        if (table_get(self)) notify_header(HDN_ITEMCHANGED, c, 0, w);
        return;
    }
    if (header_press_ >= 0 && e->button() == Qt::LeftButton) {
        int c = header_press_;
        header_press_ = -1;
        // Releasing over another column or below the header cancels the click.
        if (column_at(pt.x()) == c && pt.y() < header_height()) notify_header(HDN_ITEMCLICK, c, 0, 0);
        return;
    }
    LVHITTESTINFO hi{{pt.x(), pt.y()}, 0, -1, 0};
    // Run with sub-items, so nm names the column even in a list without full-row selection. A
    // click on empty space is reported too, with iItem -1.
    hit_test(hi, true);
    NMITEMACTIVATE nm{};
    nm.iItem = hi.iItem;
    nm.iSubItem = hi.iSubItem;
    nm.ptAction = POINT{pt.x(), pt.y()};
    nm.uKeyFlags =
        (e->modifiers() & Qt::ControlModifier ? 1u : 0u) | (e->modifiers() & Qt::ShiftModifier ? 4u : 0u);
    if (e->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        // A press that became a drag, or the second press of a double-click, sends no NM_CLICK.
        if (!drag_sent_) notify_parent(self, &nm.hdr, NM_CLICK);
    } else if (e->button() == Qt::RightButton && rpressed_) {
        rpressed_ = false;
        notify_parent(self, &nm.hdr, NM_RCLICK);
    }
}

void list_widget::mouseDoubleClickEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    HWND self = hwnd();
    if (report() && pt.y() < header_height()) {
        int d = divider_at(pt.x());
        // The list's own handling of the header's notice fits the column;
        // a parent answering TRUE refuses it.
        if (d >= 0) notify_header(HDN_DIVIDERDBLCLICK, d, 0, cols[static_cast<std::size_t>(d)].width);
        return;
    }
    LVHITTESTINFO hi{{pt.x(), pt.y()}, 0, -1, 0};
    hit_test(hi, true);
    NMITEMACTIVATE nm{};
    nm.iItem = hi.iItem;
    nm.iSubItem = hi.iSubItem;
    nm.ptAction = POINT{pt.x(), pt.y()};
    if (e->button() == Qt::LeftButton) {
        // Qt sends this event in place of the second press. With both flags set, the release
        // clears pressed_ without another NM_CLICK and a move does not start a drag.
        pressed_ = true;
        drag_sent_ = true;
        notify_parent(self, &nm.hdr, NM_DBLCLK);
    } else if (e->button() == Qt::RightButton) {
        // The release that follows then sends NM_RCLICK, as after a single click.
        rpressed_ = true;
    }
}

void list_widget::keyPressEvent(QKeyEvent* e) {
    HWND self = hwnd();
    UINT vk = 0;
    switch (e->key()) {
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Home: vk = VK_HOME; break;
    case Qt::Key_End: vk = VK_END; break;
    case Qt::Key_F2: vk = VK_F2; break;
    case Qt::Key_Delete: vk = VK_DELETE; break;
    case Qt::Key_Space: vk = VK_SPACE; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: vk = VK_RETURN; break;
    case Qt::Key_Insert: vk = VK_INSERT; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_PageUp: vk = VK_PRIOR; break;
    case Qt::Key_PageDown: vk = VK_NEXT; break;
    case Qt::Key_Backspace: vk = VK_BACK; break;
    default: {
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) {
            // The two key ranges run in step: F5 is VK_F1 + 4.
            vk = VK_F1 + static_cast<UINT>(e->key() - Qt::Key_F1);
            break;
        }
        std::string t = from_qstring(e->text());
        // Letters have their upper-case code as virtual key, so 'a' gives 65. A text of more than
        // one byte gives none.
        if (t.size() == 1) vk = static_cast<unsigned char>(t[0] >= 'a' && t[0] <= 'z' ? t[0] - 32 : t[0]);
        break;
    }
    }
    // A key without a code, such as Shift alone, is not reported.
    if (!vk) return;
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(vk);
    // The parent hears of the key before the list acts on it and may empty or destroy the list;
    // the next line catches both.
    notify_parent(self, &kd.hdr, static_cast<int>(LVN_KEYDOWN));
    if (!table_get(self) || rows.empty()) return;
    int f = next_item(-1, LVNI_FOCUSED);
    int to = -1;
    switch (vk) {
    // Without a focused row f is -1 and both arrows go to row 0. At either end they stay where
    // they are.
    case VK_UP: to = f <= 0 ? 0 : f - 1; break;
    case VK_DOWN: to = f < 0 ? 0 : std::min(f + 1, static_cast<int>(rows.size()) - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = static_cast<int>(rows.size()) - 1; break;
    case VK_F2:
        if (f >= 0) edit_label(f);
        return;
    case VK_SPACE:
        if (f >= 0 && (exstyle & LVS_EX_CHECKBOXES)) toggle_check(f);
        return;
    // Other keys are for the parent alone.
    default: return;
    }
    click_select(to, 0);
    ensure_visible(to);
}

void list_widget::focusInEvent(QFocusEvent*) {
    NMHDR nm{};
    notify_parent(hwnd(), &nm, NM_SETFOCUS);
    // Without LVS_SHOWSELALWAYS the selection is painted only with the focus, so a focus change
    // needs a repaint.
    update();
}

void list_widget::focusOutEvent(QFocusEvent*) {
    NMHDR nm{};
    notify_parent(hwnd(), &nm, NM_KILLFOCUS);
    update();
}

}  // namespace mx
