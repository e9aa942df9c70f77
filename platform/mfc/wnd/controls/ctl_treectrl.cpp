// The tree control's items, layout, painting and user input. Items are
// linked in place (parent, children, siblings), so walks cost nothing; the
// map from ids to items answers handles. Ids come from one counter for the
// whole process and are never given out twice.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "mfc/wnd/controls/ctl_treectrl_qt.h"
#include "mfc/wnd/controls/imagelist_qt.h"

namespace mx {
namespace {

// Id handed out last; 0 means none yet. Zero is kept out of the range, so an id turned into a
// handle can't be mistaken for a null handle.
std::uint32_t g_last_id = 0;

std::uint32_t next_id() {
    // 31 bits: about two thousand million items before the counter would
    // come round; ids are never reused before that.
    g_last_id = g_last_id >= 0x7FFFFFFFu ? 1 : g_last_id + 1;
    return g_last_id;
}

}  // namespace

tree_widget::tree_widget(QWidget* parent) : QWidget(parent) {
    // With tracking on, move events arrive with no button down as well, which is why
    // mouseMoveEvent tests pressed_ before anything else.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAutoFillBackground(false);
}

tree_widget::~tree_widget() = default;

// The handle is cached in self_, but the cached value counts only while the window table still
// maps it to this very widget. Otherwise it is looked up again from the widget and cached anew.
HWND tree_widget::hwnd() const {
    if (self_) {
        window_record* r = table_get(self_);
        if (r && r->widget.data() == this) return self_;
    }
    self_ = table_from_widget(this);
    return self_;
}

// Read from the window record at each call, so a style change there takes effect at the next hit
// test, layout or paint. With no record, no style bit is set.
DWORD tree_widget::style() const {
    window_record* r = table_get(hwnd());
    return r ? r->style : 0;
}

// Turns a handle back into an item by looking its id up, never by treating it as a pointer, so a
// handle to a deleted item gives null.
tree_node* tree_widget::node(HTREEITEM h) const {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    // The TVI_ constants lie near the top of the address range, far above 31 bits, so TVI_ROOT,
    // TVI_LAST and the like end here as "no item".
    if (v == 0 || v > 0x7FFFFFFFu) return nullptr;
    auto it = items_.find(static_cast<std::uint32_t>(v));
    return it == items_.end() ? nullptr : it->second.get();
}

// Strict test: an item is not its own descendant. The climb starts at the parent, and a null n
// gives false.
bool tree_widget::is_descendant(const tree_node* n, const tree_node* ancestor) const {
    for (const tree_node* p = n ? n->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// Takes the item and the subtree below it out of its sibling list. n must be linked; its parent
// pointer is left as it was, and the caller sees to count and ownership.
void tree_widget::unlink(tree_node* n) {
    tree_node* p = n->parent;
    if (n->prev)
        n->prev->next = n->next;
    else
        p->first = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        p->last = n->prev;
    n->next = n->prev = nullptr;
}

// Puts n behind after, or in front of the first child when after is null. n must not be in a list
// at this point, and after must be a child of parent. Top-level items get &root_ as parent, so the
// code needs no special case for them.
void tree_widget::link_after(tree_node* parent, tree_node* after, tree_node* n) {
    n->parent = parent;
    n->prev = after;
    n->next = after ? after->next : parent->first;
    if (n->next)
        n->next->prev = n;
    else
        parent->last = n;
    if (after)
        after->next = n;
    else
        parent->first = n;
}

// Creates one item from the caller's structure and returns its handle. A parent handle that names
// no item makes the call fail before anything is created, while an unusable position just falls
// back to the end of the list.
HTREEITEM tree_widget::insert(const TVINSERTSTRUCTA& ins) {
    tree_node* parent = &root_;
    if (ins.hParent && ins.hParent != TVI_ROOT) {
        parent = node(ins.hParent);
        if (!parent) return nullptr;
    }
    tree_node* after = parent->last;  // TVI_LAST and unknown positions
    if (ins.hInsertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (ins.hInsertAfter == TVI_SORT) {
        std::string t = (ins.item.mask & TVIF_TEXT) && ins.item.pszText ? ins.item.pszText : "";
        after = nullptr;
        // Walks past the siblings that sort before or equal to the new text, so equals keep their
        // order of insertion: "B" put into a, b, c lands between b and c. This relies on the
        // siblings being sorted already.
        for (tree_node* c = parent->first; c && compare_nocase(c->text, t) <= 0; c = c->next) after = c;
    } else if (tree_node* a = node(ins.hInsertAfter); a && a->parent == parent) {
        after = a;
    }
    tree_node* n = make_node();
    const TVITEMA& it = ins.item;
    if ((it.mask & TVIF_TEXT) && it.pszText) n->text = it.pszText;
    if (it.mask & TVIF_IMAGE) n->image = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE) n->selimage = it.iSelectedImage;
    if (it.mask & TVIF_PARAM) n->data = it.lParam;
    if (it.mask & TVIF_CHILDREN) n->children = it.cChildren;
    if (it.mask & TVIF_STATE) {
        // Selection and expansion are not kept in the state bits: selection is the caret pointer
        // and expansion is a flag of the item. They are masked out here so that there is one
        // source for each.
        UINT keep = it.stateMask & ~static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED);
        n->state = it.state & keep;
        if (it.stateMask & TVIS_EXPANDED) n->expanded = (it.state & TVIS_EXPANDED) != 0;
    }
    link_after(parent, after, n);
    ++count;
    update();
    return handle(n);
}

// The map owns the item; the raw pointer returned stays good until destroy takes the entry out,
// since the item sits in its own allocation and doesn't move when the map grows.
tree_node* tree_widget::make_node() {
    auto owned = std::make_unique<tree_node>();
    tree_node* n = owned.get();
    n->id = next_id();
    items_.emplace(n->id, std::move(owned));
    return n;
}

// Takes a spare map entry left by destroy, if there is one, and saves the allocations for the
// entry, the item and often its text. The item gets a fresh id, so handles from its former life
// don't find it.
tree_node* tree_widget::reuse_node() {
    if (spare_.empty()) return make_node();
    item_map::node_type entry = std::move(spare_.back());
    spare_.pop_back();
    tree_node* n = entry.mapped().get();
    // The string's buffer is moved aside before the item is reset to its defaults and given back
    // after, so a short text can be assigned later without a new allocation.
    std::string room = std::move(n->text);
    if (room.capacity() > 256) room = std::string();  // a long text's room is not held on to
    *n = tree_node{};
    n->text = std::move(room);
    n->id = next_id();
    // The key of a map entry can be changed only while the entry is outside the map, so this must
    // come before the insert.
    entry.key() = n->id;
    items_.insert(std::move(entry));
    return n;
}

// Quick way to add an item at the end of a parent, with null meaning the top level. In contrast to
// insert it asks for no repaint, so a caller can add many rows and call update once.
tree_node* tree_widget::append(tree_node* parent, const char* text, std::size_t len, int image, int selimage,
                               LPARAM data) {
    if (!parent) parent = &root_;
    tree_node* n = reuse_node();
    // A null text gives an empty string whatever len says; otherwise exactly len bytes are taken
    // and no terminator is needed.
    n->text.assign(text ? text : "", text ? len : 0);
    n->image = image;
    n->selimage = selimage;
    n->data = data;
    // Marks the item as one that destroy may keep as a spare. It is set after reuse_node, which
    // resets the flag.
    n->appended = true;
    link_after(parent, parent->last, n);
    ++count;
    return n;
}

// Deletes an item with its whole subtree, deepest items first, so the parent window hears of each
// child before it hears of the item above it. The caller must correct top and repaint afterwards.
void tree_widget::destroy(tree_node* n) {
    while (n->first) destroy(n->first);
    // The item is still whole while its parent hears of it.
    NMTREEVIEWA nm{};
    nm.action = 0;
    fill_item(n, nm.itemOld);
    // fill_item sets every mask bit; the mask is narrowed so that the receiver is promised just
    // the handle and the caller's data.
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    notify_parent(hwnd(), &nm.hdr, static_cast<int>(TVN_DELETEITEM));
    // caret, drop and editing are plain pointers to items, so they must be cleared before the item
    // is released or recycled.
    if (caret == n) caret = nullptr;
    if (drop == n) drop = nullptr;
    if (editing == n) {
        // Cleared before the editor is told to stop, so the control no longer counts as editing by
        // the time the edit is closed.
        editing = nullptr;
        editor.end(false);
    }
    unlink(n);
    --count;
    if (n->appended && spare_.size() < kspares) {
        // extract takes the entry out without freeing it. From then on its old id is not found by
        // node(), though the memory lives on in spare_ until reuse_node takes it, up to kspares
        // entries.
        auto entry = items_.extract(n->id);
        if (entry) spare_.push_back(std::move(entry));
    } else {
        items_.erase(n->id);
    }
}

// Deletes one item, or the whole tree when the handle is null or TVI_ROOT. A handle that names no
// item returns false and changes nothing.
bool tree_widget::remove(HTREEITEM h) {
    if (!h || h == TVI_ROOT) {
        while (root_.first) destroy(root_.first);
        top = 0;
        update();
        return true;
    }
    tree_node* n = node(h);
    if (!n) return false;
    destroy(n);
    // Fewer rows may be left than top assumes, so the scroll position is pulled back before the
    // repaint.
    clamp_top();
    update();
    return true;
}

// Puts together the state a caller sees: the stored bits, plus selection, drop highlight and
// expansion taken from where they really live. Stored copies of those bits are masked off first,
// so a stale one can't show through.
UINT tree_widget::full_state(const tree_node* n) const {
    UINT s =
        n->state & ~static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED | TVIS_EXPANDEDONCE);
    if (caret == n) s |= TVIS_SELECTED;
    if (drop == n) s |= TVIS_DROPHILITED;
    // An item without children doesn't report itself as expanded even when its flag is set.
    if (n->expanded && n->first) s |= TVIS_EXPANDED;
    if (n->expanded_once) s |= TVIS_EXPANDEDONCE;
    return s;
}

// Describes an item in full for a notification. pszText points straight into the item's own
// string, so it is good only until that text changes or the item goes.
void tree_widget::fill_item(const tree_node* n, TVITEMA& it) const {
    it.mask =
        TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    it.hItem = handle(n);
    it.state = full_state(n);
    it.stateMask = 0xFFFF;
    it.pszText = const_cast<char*>(n->text.c_str());
    // The size counts the terminator: "abc" gives 4.
    it.cchTextMax = static_cast<int>(n->text.size()) + 1;
    it.iImage = n->image;
    it.iSelectedImage = n->selimage;
    // Real children win over the number the caller stored; that number matters only while the item
    // has none.
    it.cChildren = n->first ? 1 : n->children;
    it.lParam = n->data;
}

bool tree_widget::get(TVITEMA& it) const {
    const tree_node* n = node(it.hItem);
    if (!n) return false;
    read(n, it);
    return true;
}

// Fills just the fields that the caller's mask asks for. Text is copied into the caller's buffer
// and skipped when the buffer is null or its size is not positive.
void tree_widget::read(const tree_node* n, TVITEMA& it) const {
    if (it.mask & TVIF_TEXT) {
        if (it.pszText && it.cchTextMax > 0)
            copy_out(n->text, it.pszText, static_cast<std::size_t>(it.cchTextMax));
    }
    if (it.mask & TVIF_IMAGE) it.iImage = n->image;
    if (it.mask & TVIF_SELECTEDIMAGE) it.iSelectedImage = n->selimage;
    if (it.mask & TVIF_PARAM) it.lParam = n->data;
    // A state mask of 0 is taken as "all sixteen bits" rather than as a request for nothing.
    if (it.mask & TVIF_STATE) it.state = full_state(n) & (it.stateMask ? it.stateMask : 0xFFFFu);
    if (it.mask & TVIF_CHILDREN) it.cChildren = n->first ? 1 : n->children;
}

bool tree_widget::set(const TVITEMA& it) {
    tree_node* n = node(it.hItem);
    if (!n) return false;
    if (it.mask & TVIF_TEXT) n->text = it.pszText ? it.pszText : "";
    if (it.mask & TVIF_IMAGE) n->image = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE) n->selimage = it.iSelectedImage;
    if (it.mask & TVIF_PARAM) n->data = it.lParam;
    if (it.mask & TVIF_CHILDREN) n->children = it.cChildren;
    if (it.mask & TVIF_STATE) {
        UINT m = it.stateMask;
        UINT keep = m & ~static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED);
        // Bits outside the mask keep their old value. With mask 0xF000 and state 0x2000, the state
        // image becomes 2 and the other bits stay.
        n->state = (n->state & ~keep) | (it.state & keep);
        if (m & TVIS_EXPANDED) n->expanded = (it.state & TVIS_EXPANDED) != 0;
        if (m & TVIS_DROPHILITED) {
            if (it.state & TVIS_DROPHILITED)
                drop = n;
            else if (drop == n)
                drop = nullptr;
        }
    }
    update();
    return true;
}

// Lists the rows on display order, from the first item down through open branches, each with its
// depth. Painting, hit tests and key moves index into this list, so row numbers mean the same in
// each of them and in row_of.
std::vector<tree_row> tree_widget::rows() const {
    std::vector<tree_row> out;
    // count includes items in closed branches, so it is an upper bound and the vector doesn't grow
    // during the walk.
    out.reserve(static_cast<std::size_t>(count));
    const tree_node* n = root_.first;
    int depth = 0;
    while (n) {
        out.push_back({const_cast<tree_node*>(n), depth});
        if (n->first && n->expanded) {
            n = n->first;
            ++depth;
            continue;
        }
        // At the last child, climb until some ancestor has a next sibling. Reaching root_ means
        // the tree is done, so the walk ends there and root_ itself is never listed.
        while (n && !n->next) {
            n = n->parent;
            --depth;
            if (n == &root_) n = nullptr;
        }
        if (n) n = n->next;
    }
    return out;
}

// Answers the questions that need no item first, and only then looks h up; a bad handle gives null
// for the rest. The codes that deal in visible rows build the whole row list, so they cost a walk
// of the open tree.
HTREEITEM tree_widget::next_item(HTREEITEM h, UINT code) const {
    switch (code) {
    case TVGN_ROOT: return handle(root_.first);
    case TVGN_CARET: return handle(caret);
    case TVGN_DROPHILITE: return handle(drop);
    case TVGN_FIRSTVISIBLE: {
        auto r = rows();
        return top < static_cast<int>(r.size()) ? handle(r[static_cast<std::size_t>(top)].node) : nullptr;
    }
    case 0x000A: {  // TVGN_LASTVISIBLE
        auto r = rows();
        // This is the last row of the open tree, even if it lies below the bottom edge of the
        // window.
        return r.empty() ? nullptr : handle(r.back().node);
    }
    case TVGN_CHILD:
        if (!h || h == TVI_ROOT) return handle(root_.first);
        break;
    default: break;
    }
    const tree_node* n = node(h);
    if (!n) return nullptr;
    switch (code) {
    case TVGN_NEXT: return handle(n->next);
    case TVGN_PREVIOUS: return handle(n->prev);
    // root_ is not an item with a handle, so a top-level item reports no parent.
    case TVGN_PARENT: return n->parent == &root_ ? nullptr : handle(n->parent);
    case TVGN_CHILD: return handle(n->first);
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        auto r = rows();
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (r[i].node != n) continue;
            if (code == TVGN_NEXTVISIBLE) return i + 1 < r.size() ? handle(r[i + 1].node) : nullptr;
            return i > 0 ? handle(r[i - 1].node) : nullptr;
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

// Sends a tree notification and returns the parent window's answer. A null item leaves its half of
// the structure zeroed. For the "about to happen" codes, expand and select take a non-zero answer
// as a veto.
LRESULT tree_widget::notify_tv(UINT code, UINT action, tree_node* old_node, tree_node* new_node, QPoint pt) {
    NMTREEVIEWA nm{};
    nm.action = action;
    if (old_node) fill_item(old_node, nm.itemOld);
    if (new_node) fill_item(new_node, nm.itemNew);
    nm.ptDrag = POINT{pt.x(), pt.y()};
    return notify_parent(hwnd(), &nm.hdr, static_cast<int>(code));
}

// Opens or closes an item. With user set, the parent window is asked first and told afterwards;
// without it the change is silent, apart from what destroy and select send themselves.
bool tree_widget::expand(tree_node* n, UINT action, bool user) {
    if (!n) return false;
    // The low two bits hold the verb and the rest are flags: collapse with reset is 0x8001, which
    // gives 1, TVE_COLLAPSE.
    UINT a = action & 0x3;
    bool want = a == TVE_EXPAND     ? true
                : a == TVE_COLLAPSE ? false
                : a == TVE_TOGGLE   ? !n->expanded
                                    : n->expanded;
    if (!n->first && !(action & TVE_COLLAPSERESET)) {
        // Nothing to show or hide: the call succeeds and changes nothing.
        return true;
    }
    if (want == n->expanded && !(action & TVE_COLLAPSERESET)) return true;
    if (user) {
        if (notify_tv(TVN_ITEMEXPANDING, want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, n)) return false;
        if (!node(handle(n))) return false;
    }
    n->expanded = want;
    if (want) n->expanded_once = true;
    if (!want && (action & TVE_COLLAPSERESET)) {
        while (n->first) destroy(n->first);
        n->expanded_once = false;
    }
    // The selection may not stay on a hidden row, so it moves up to the item being closed. After a
    // reset the children are gone and destroy has already cleared a caret among them, so nothing
    // is selected here.
    if (!want && caret && is_descendant(caret, n)) select(n, TVC_UNKNOWN);
    if (user) notify_tv(TVN_ITEMEXPANDED, want ? TVE_EXPAND : TVE_COLLAPSE, nullptr, n);
    clamp_top();
    update();
    return true;
}

// Moves the caret, or clears it when n is null. The parent window may refuse beforehand;
// afterwards it is told, with caret already changed, so a handler that asks for the selection gets
// the new one.
bool tree_widget::select(tree_node* n, UINT action) {
    if (n == caret) {
        // Selecting the current item again sends no notification and just scrolls it into view.
        if (n) ensure_visible(n);
        return true;
    }
    tree_node* old = caret;
    if (notify_tv(TVN_SELCHANGING, action, old, n)) return false;
    if (n && !node(handle(n))) return false;
    caret = n;
    notify_tv(TVN_SELCHANGED, action, old && node(handle(old)) ? old : nullptr, n);
    if (caret) ensure_visible(caret);
    update();
    return true;
}

// A height set by the caller is used as it is. Otherwise the row fits the font plus 3 pixels and
// both image lists plus 1, and is at least 16: a font height of 14 and 20-pixel icons give 21.
int tree_widget::row_height() const {
    if (item_height > 0) return item_height;
    int h = QFontMetrics(font()).height() + 3;
    int cx, cy;
    if (imagelist_size(normal, &cx, &cy)) h = std::max(h, cy + 1);
    if (imagelist_size(state_list, &cx, &cy)) h = std::max(h, cy + 1);
    return std::max(h, 16);
}

// Counts whole rows only: a height of 100 with rows of 16 gives 6, and a cut-off seventh row is
// left out. It can be 0, so callers that need a page raise it to 1.
int tree_widget::visible_count() const { return std::max(0, height() / row_height()); }

// Same walk as rows(), but without building a list. A hidden item gives -1; null matches no row,
// so the walk runs to the end and returns the number of rows.
int tree_widget::row_of(const tree_node* n) const {
    int i = 0;
    for (const tree_node* c = root_.first; c; ++i) {
        if (c == n) return i;
        if (c->first && c->expanded) {
            c = c->first;
            continue;
        }
        while (c && !c->next) {
            c = c->parent;
            if (c == &root_) c = nullptr;
        }
        if (c) c = c->next;
    }
    return n ? -1 : i;
}

void tree_widget::clamp_top() {
    if (top <= 0) {  // the first row is always a valid top
        top = 0;
        return;
    }
    int page = std::max(1, visible_count());
    // Keeps the last page full where it can: with 30 rows and a page of 10, top is at most 20.
    // With fewer rows than a page it becomes 0.
    top = std::max(0, std::min(top, row_of(nullptr) - page));
}

// Opens every ancestor and scrolls as little as possible. The ancestors' flags are set directly,
// so no expand notification goes out for them.
bool tree_widget::ensure_visible(tree_node* n) {
    if (!n) return false;
    for (tree_node* p = n->parent; p && p != &root_; p = p->parent) p->expanded = true;
    const int at = row_of(n);
    if (at < 0) return false;
    // A page holds at least one row, so only a row below the top can lie
    // past it: the page is measured only then.
    if (at < top) {
        top = at;
    } else if (at > top) {
        int page = std::max(1, visible_count());
        // Brings the row to the bottom of the page: with top 0 and a page of 10, row 12 gives top
        // 3, showing rows 3 to 12.
        if (at >= top + page) top = at - page + 1;
    }
    update();
    return true;
}

bool tree_widget::set_first_visible(tree_node* n) {
    if (!n || !ensure_visible(n)) return false;
    auto r = rows();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].node == n) top = static_cast<int>(i);
    // Near the end of the tree the item can't be the first row without leaving blank space: with
    // 30 rows and a page of 10, asking for row 25 ends with top 20.
    clamp_top();
    update();
    return true;
}

// Lines at the root shift the whole tree one step right, which gives the top-level items room for
// a button.
int tree_widget::level_of(int depth) const { return depth + ((style() & TVS_LINESATROOT) ? 1 : 0); }

// Works out where the parts of one row lie, from left to right: button, state icon, icon, label.
// Parts that are absent stay null rectangles, which hit_test and paintEvent check for.
tree_widget::layout tree_widget::row_layout(const tree_row& r, int index) const {
    layout l;
    int h = row_height();
    int y = (index - top) * h;
    int level = level_of(r.depth);
    // With an indent of 20, no scroll and lines at the root, a row of depth 1 is at level 2: its
    // content starts at 40 and its button covers 20 to 39.
    int x = level * indent - hscroll;
    if (level > 0) l.button = QRect(x - indent, y, indent, h);
    int cx, cy;
    // The state image number sits in bits 12 to 15, and 0 means no image, so such a row gets no
    // gap for one.
    if (imagelist_size(state_list, &cx, &cy) && ((full_state(r.node) & TVIS_STATEIMAGEMASK) >> 12) > 0) {
        l.state_icon = QRect(x, y, cx, h);
        x += cx;
    }
    if (imagelist_size(normal, &cx, &cy)) {
        l.icon = QRect(x, y, cx, h);
        x += cx + 2;
    }
    // The 6 extra pixels are the label's margins; paintEvent starts the text 3 pixels in.
    int tw = QFontMetrics(font()).horizontalAdvance(to_qstring(r.node->text)) + 6;
    l.label = QRect(x, y, tw, h);
    return l;
}

HTREEITEM tree_widget::hit_test(TVHITTESTINFO& info) const {
    info.flags = 0;
    info.hItem = nullptr;
    int x = info.pt.x, y = info.pt.y;
    if (y < 0) info.flags |= TVHT_ABOVE;
    if (y >= height()) info.flags |= TVHT_BELOW;
    if (x < 0) info.flags |= TVHT_TOLEFT;
    if (x >= width()) info.flags |= TVHT_TORIGHT;
    // The point is outside the window. The flags add up, so a point beyond a corner has two of
    // them.
    if (info.flags) return nullptr;
    auto r = rows();
    int h = row_height();
    // With top 3, rows of 16 and y 40, this is 3 + 2, row 5.
    int index = top + y / h;
    if (index >= static_cast<int>(r.size())) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    const tree_row& row = r[static_cast<std::size_t>(index)];
    layout l = row_layout(row, index);
    info.hItem = handle(row.node);
    // The row is already settled from y, so x alone decides which part was hit.
    if (l.label.contains(x, y) || (x >= l.label.left() && x <= l.label.right()))
        info.flags = TVHT_ONITEMLABEL;
    else if (!l.icon.isNull() && x >= l.icon.left() && x <= l.icon.right())
        info.flags = TVHT_ONITEMICON;
    else if (!l.state_icon.isNull() && x >= l.state_icon.left() && x <= l.state_icon.right())
        info.flags = TVHT_ONITEMSTATEICON;
    else if (!l.button.isNull() && x >= l.button.left() && x <= l.button.right() &&
             (row.node->first || row.node->children) && (style() & TVS_HASBUTTONS))
        info.flags = TVHT_ONITEMBUTTON;
    else if (x > l.label.right())
        info.flags = TVHT_ONITEMRIGHT;
    else
        info.flags = TVHT_ONITEMINDENT;
    return info.hItem;
}

// Gives the item's rectangle in window coordinates, even if it is scrolled out of sight. An item
// inside a closed branch has no row, so the result is false and out is left untouched.
bool tree_widget::item_rect(tree_node* n, bool text_only, RECT* out) const {
    auto r = rows();
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i].node != n) continue;
        layout l = row_layout(r[i], static_cast<int>(i));
        QRect q = text_only ? l.label : QRect(0, l.label.top(), width(), l.label.height());
        *out = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        return true;
    }
    return false;
}

// Sorts direct children only, ignoring case; deeper levels keep their order. The items are
// gathered in a vector first because relinking overwrites the very pointers the walk follows.
bool tree_widget::sort_children(tree_node* parent) {
    if (!parent) parent = &root_;
    std::vector<tree_node*> kids;
    for (tree_node* c = parent->first; c; c = c->next) kids.push_back(c);
    // A stable sort leaves items whose texts compare equal in their present order.
    std::stable_sort(kids.begin(), kids.end(), [](const tree_node* a, const tree_node* b) {
        return compare_nocase(a->text, b->text) < 0;
    });
    parent->first = parent->last = nullptr;
    tree_node* after = nullptr;
    for (tree_node* c : kids) {
        c->next = c->prev = nullptr;
        link_after(parent, after, c);
        after = c;
    }
    update();
    return true;
}

// Starts editing an item's text in place. An edit already open is ended first, and the parent
// window can refuse the new one with a non-zero answer.
HWND tree_widget::edit_label(tree_node* n) {
    if (!n) return nullptr;
    if (editing) editor.end(true);
    NMTVDISPINFOA di{};
    fill_item(n, di.item);
    if (notify_parent(hwnd(), &di.hdr, static_cast<int>(TVN_BEGINLABELEDIT))) return nullptr;
    if (!node(handle(n))) return nullptr;
    ensure_visible(n);
    RECT rc{};
    item_rect(n, true, &rc);
    // The box is 20 pixels wider than the label and at least 80: a label of 50 gives 80, one of 70
    // gives 90.
    QRect q(rc.left, rc.top, std::max(80, static_cast<int>(rc.right - rc.left) + 20), rc.bottom - rc.top);
    HTREEITEM h = handle(n);
    editing = n;
    HWND self = hwnd();
    // Runs when the edit ends. It holds the handle and not the item pointer, because the item may
    // have been deleted in the meantime. A null text means the edit was given up, and the parent
    // window is told so by a null pszText.
    return editor.begin(self, q, n->text, [this, h, self](const char* text) {
        // This comes before any member is touched, since the window may be gone by then.
        if (!table_get(self)) return;
        editing = nullptr;
        tree_node* item = node(h);
        if (!item) return;
        NMTVDISPINFOA end{};
        fill_item(item, end.item);
        std::string copy = text ? text : "";
        end.item.pszText = text ? copy.data() : nullptr;
        end.item.cchTextMax = text ? static_cast<int>(copy.size()) + 1 : 0;
        // The handler's answer decides: non-zero keeps the new text.
        LRESULT ok = notify_parent(self, &end.hdr, static_cast<int>(TVN_ENDLABELEDIT));
        // The item is looked up again because the handler may have deleted it. What gets stored is
        // copy, the same buffer the handler was given.
        if (text && ok && (item = node(h))) {
            item->text = copy;
            update();
        }
    });
}

// Draws icon and text into a transparent picture and wraps it in a new image list of one image.
// The width is made of icon, gap, text and margin: a 16-pixel icon and 40 pixels of text give 62.
HIMAGELIST tree_widget::drag_image(tree_node* n) {
    if (!n) return nullptr;
    QFontMetrics fm(font());
    int cx = 0, cy = 0;
    imagelist_size(normal, &cx, &cy);
    int w = cx + 2 + fm.horizontalAdvance(to_qstring(n->text)) + 4;
    int h = row_height();
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (normal) imagelist_draw(p, normal, n->image, 0, (h - cy) / 2);
    p.setFont(font());
    p.setPen(kTextColour());
    p.drawText(QRect(cx + 2, 0, w - cx - 2, h), Qt::AlignVCenter | Qt::AlignLeft, to_qstring(n->text));
    // The painter has to let go of the picture before it is handed on.
    p.end();
    return imagelist_make(w, h, {img});
}

void tree_widget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_or(bk, kWindowColour()));
    p.setFont(font());
    auto r = rows();
    int h = row_height();
    // An open label edit counts as focus, so the selection keeps its look while the user types.
    bool focus = hasFocus() || (editing != nullptr);
    for (int i = top; i < static_cast<int>(r.size()); ++i) {
        // Rows that start below the window are not drawn, so the cost of drawing depends on the
        // height and not on the size of the tree.
        if ((i - top) * h > height()) break;
        const tree_row& row = r[static_cast<std::size_t>(i)];
        layout l = row_layout(row, i);
        tree_node* n = row.node;
        if (!l.button.isNull() && (style() & TVS_HASBUTTONS) && (n->first || n->children)) {
            QRect b(l.button.center().x() - 4, l.button.center().y() - 4, 8, 8);
            p.setPen(kShadowColour());
            p.fillRect(b, kWindowColour());
            p.drawRect(b);
            p.setPen(kTextColour());
            p.drawLine(b.left() + 2, b.center().y(), b.right() - 2, b.center().y());
            // The horizontal stroke alone is a minus; the vertical one turns it into a plus for a
            // closed item.
            if (!n->expanded) p.drawLine(b.center().x(), b.top() + 2, b.center().x(), b.bottom() - 2);
        }
        UINT st = full_state(n);
        if (!l.state_icon.isNull()) {
            int cx, cy;
            imagelist_size(state_list, &cx, &cy);
            imagelist_draw(p, state_list, static_cast<int>((st & TVIS_STATEIMAGEMASK) >> 12),
                           l.state_icon.left(), l.state_icon.top() + (h - cy) / 2);
        }
        if (!l.icon.isNull()) {
            int cx, cy;
            imagelist_size(normal, &cx, &cy);
            imagelist_draw(p, normal, caret == n ? n->selimage : n->image, l.icon.left(),
                           l.icon.top() + (h - cy) / 2);
        }
        // A drop target takes the highlight away from the caret for as long as it is set, so the
        // two are not highlighted side by side.
        bool sel = (caret == n && (focus || (style() & TVS_SHOWSELALWAYS)) && !drop) || drop == n;
        QColor text = colour_or(fg, kTextColour());
        if (sel) {
            p.fillRect(l.label, kHighlightColour());
            text = kHighlightTextColour();
        } else if (caret == n && !focus && (style() & TVS_SHOWSELALWAYS)) {
            p.fillRect(l.label, kInactiveSelColour());
        }
        p.setPen(text);
        p.drawText(l.label.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, to_qstring(n->text));
    }
}

void tree_widget::user_expand(tree_node* n, UINT action) { expand(n, action, true); }

void tree_widget::mousePressEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    TVHITTESTINFO hi{{pt.x(), pt.y()}, 0, nullptr};
    hit_test(hi);
    tree_node* n = node(hi.hItem);
    if (editing) editor.end(true);
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        // The press is recorded before select or user_expand run. mouseMoveEvent measures a drag
        // from press_pt_, and mouseReleaseEvent sends a click only when pressed_ is set.
        pressed_ = true;
        drag_sent_ = false;
        press_pt_ = pt;
        press_node_ = nullptr;
        if (n && (hi.flags & TVHT_ONITEMBUTTON)) {
            user_expand(n, TVE_TOGGLE);
        } else if (n && (hi.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))) {
            // A press beside the label or in the indent can begin a drag of the row, but it
            // doesn't select it.
            press_node_ = n;
            if (hi.flags & TVHT_ONITEM) select(n, TVC_BYMOUSE);
        }
    } else if (e->button() == Qt::RightButton) {
        rpressed_ = true;
        press_pt_ = pt;
    }
}

void tree_widget::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_ || drag_sent_ || !press_node_) return;
    QPoint pt = e->position().toPoint();
    // Distance is counted as horizontal plus vertical movement, so a slight tremble during a click
    // doesn't start a drag.
    if ((pt - press_pt_).manhattanLength() < kDragDistance) return;
    // Set before the notification goes out, so one press begins at most one drag.
    // mouseReleaseEvent reads it too and then sends no NM_CLICK.
    drag_sent_ = true;
    if (style() & TVS_DISABLEDRAGDROP) return;
    if (!in_program_change()) notify_tv(TVN_BEGINDRAG, 0, nullptr, press_node_, press_pt_);
}

void tree_widget::mouseReleaseEvent(QMouseEvent* e) {
    HWND w = hwnd();
    if (e->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        bool dragged = drag_sent_;
        press_node_ = nullptr;
        NMHDR nm{};
        if (!dragged) notify_parent(w, &nm, NM_CLICK);
    } else if (e->button() == Qt::RightButton && rpressed_) {
        rpressed_ = false;
        NMHDR nm{};
        notify_parent(w, &nm, NM_RCLICK);
    }
}

void tree_widget::mouseDoubleClickEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    TVHITTESTINFO hi{{pt.x(), pt.y()}, 0, nullptr};
    hit_test(hi);
    tree_node* n = node(hi.hItem);
    NMHDR nm{};
    if (e->button() == Qt::LeftButton) {
        // Qt delivers a double-click in place of the second press, so the press state is set here.
        // With drag_sent_ on, the release that follows sends no further NM_CLICK.
        pressed_ = true;
        drag_sent_ = true;  // no drag from a double-click
        LRESULT r = notify_parent(hwnd(), &nm, NM_DBLCLK);
        // A non-zero answer means the parent window dealt with the double-click itself. Otherwise
        // the item is looked up again by handle, as the handler may have deleted it.
        if (!r && (n = node(hi.hItem)) && (hi.flags & TVHT_ONITEM)) user_expand(n, TVE_TOGGLE);
    } else if (e->button() == Qt::RightButton) {
        rpressed_ = true;
    }
}

// Tells the parent window of the key first and then acts on it; the answer to TVN_KEYDOWN is not
// used, so a handler can't hold the key back.
void tree_widget::keyPressEvent(QKeyEvent* e) {
    HWND w = hwnd();
    UINT vk = 0;
    switch (e->key()) {
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_Home: vk = VK_HOME; break;
    case Qt::Key_End: vk = VK_END; break;
    case Qt::Key_F2: vk = VK_F2; break;
    case Qt::Key_Delete: vk = VK_DELETE; break;
    default: {
        std::string t = from_qstring(e->text());
        if (t.size() == 1) vk = static_cast<unsigned char>(t[0] >= 'a' && t[0] <= 'z' ? t[0] - 32 : t[0]);
        break;
    }
    }
    if (vk) {
        NMTVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(vk);
        kd.flags = 0;
        notify_parent(w, &kd.hdr, static_cast<int>(TVN_KEYDOWN));
    }
    // The handler may have destroyed the window. The rows are listed only after this, so they
    // include whatever the handler did to the tree.
    if (!table_get(w)) return;
    auto r = rows();
    // Stays -1 when there is no caret or it has no visible row. Down then goes to row 0, and Up
    // does nothing.
    int at = -1;
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].node == caret) at = static_cast<int>(i);
    switch (vk) {
    case VK_UP:
        if (at > 0) select(r[static_cast<std::size_t>(at - 1)].node, TVC_BYKEYBOARD);
        break;
    case VK_DOWN:
        if (at + 1 < static_cast<int>(r.size()))
            select(r[static_cast<std::size_t>(at + 1)].node, TVC_BYKEYBOARD);
        break;
    case VK_HOME:
        if (!r.empty()) select(r.front().node, TVC_BYKEYBOARD);
        break;
    case VK_END:
        if (!r.empty()) select(r.back().node, TVC_BYKEYBOARD);
        break;
    case VK_LEFT:
        // Left first closes an open item and, pressed again, moves to its parent; a top-level item
        // that is closed or empty stays put. Right mirrors this: open first, then step to the
        // first child.
        if (caret && caret->expanded && caret->first)
            user_expand(caret, TVE_COLLAPSE);
        else if (caret && caret->parent != &root_)
            select(caret->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (caret && caret->first && !caret->expanded)
            user_expand(caret, TVE_EXPAND);
        else if (caret && caret->first)
            select(caret->first, TVC_BYKEYBOARD);
        break;
    case VK_F2:
        if (caret && (style() & TVS_EDITLABELS)) edit_label(caret);
        break;
    default: break;
    }
}

void tree_widget::focusInEvent(QFocusEvent*) {
    NMHDR nm{};
    notify_parent(hwnd(), &nm, NM_SETFOCUS);
    // The label colours depend on focus, so gaining or losing it needs a repaint.
    update();
}

void tree_widget::focusOutEvent(QFocusEvent*) {
    NMHDR nm{};
    notify_parent(hwnd(), &nm, NM_KILLFOCUS);
    update();
}

}  // namespace mx
