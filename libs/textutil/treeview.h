#pragma once
// Window texts and the tree-view functions: inserting, deleting, reading and
// writing items, moving between items, depth-first walks, expanding and
// collapsing to a depth, and readable texts for the debug log.
//
// The tree functions take the tree window's handle first and keep no state.
// They reach the control through a small backend (tu::treebackend), one
// operation per control message. A window yields its backend through the
// lookup that the platform layer registers (tu::set_tree_lookup); without a
// registered lookup, or when it answers null for a live window, the
// operations are sent to the window as TVM_ messages with SendMessageA.
//
// Results: actions give 0, or -1 when the window is missing or the control
// refuses; moves give the item or none (null). Tree items are opaque handles;
// TVI_ROOT, TVI_FIRST, TVI_LAST and TVI_SORT are reserved positions.
#include <cstddef>
#include <cstdint>

#include "win32/types.h"

namespace tu {

// One operation per tree-view message. Every operation is answered by the
// control at once; none throws.
class treebackend {
public:
    virtual ~treebackend() = default;
    // TVM_INSERTITEM: the new item, or null when refused.
    virtual HTREEITEM insert(const TVINSERTSTRUCTA& ins) noexcept = 0;
    // TVM_DELETEITEM: the item with its subtree; TVI_ROOT deletes all items.
    virtual bool remove(HTREEITEM item) noexcept = 0;
    // TVM_GETITEM: fills the fields that item.mask names for item.hItem (the
    // text at most item.cchTextMax-1 characters, terminated).
    virtual bool getitem(TVITEMA& item) noexcept = 0;
    // TVM_SETITEM: sets the fields that item.mask names.
    virtual bool setitem(const TVITEMA& item) noexcept = 0;
    // TVM_GETNEXTITEM with TVGN_ROOT, PARENT, CHILD, PREVIOUS, NEXT or CARET;
    // null when there is none. CHILD of null is the first root item.
    virtual HTREEITEM nextitem(HTREEITEM item, UINT relation) noexcept = 0;
    // TVM_EXPAND with an action (TVE_...). Expanding or collapsing an item
    // without children succeeds and changes nothing; false only when the
    // item does not exist or the control refuses.
    virtual bool expand(HTREEITEM item, UINT action) noexcept = 0;
    // TVM_ENSUREVISIBLE: true when the item exists (and is now in view).
    virtual bool ensurevisible(HTREEITEM item) noexcept = 0;
    // TVM_GETCOUNT.
    virtual int count() noexcept = 0;
    // TVM_GETINDENT / TVM_SETINDENT.
    virtual int getindent() noexcept = 0;
    virtual void setindent(int indent) noexcept = 0;
    // TVM_GETSCROLLTIME / TVM_SETSCROLLTIME (answers the previous time).
    virtual int getscrolltime() noexcept = 0;
    virtual int setscrolltime(int ms) noexcept = 0;
    // TVM_SELECTITEM with a flag (TVGN_CARET, ...); null selects nothing.
    virtual bool select(HTREEITEM item, UINT flag) noexcept = 0;
    // TVM_GETIMAGELIST / TVM_SETIMAGELIST (TVSIL_NORMAL or TVSIL_STATE);
    // set answers the previous list.
    virtual HIMAGELIST getimagelist(int type) noexcept = 0;
    virtual HIMAGELIST setimagelist(int type, HIMAGELIST list) noexcept = 0;
    // TVM_HITTEST at info.pt (client coordinates): fills flags and hItem and
    // answers the item (null when none).
    virtual HTREEITEM hittest(TVHITTESTINFO& info) noexcept = 0;
};

// The platform layer's answer to "which backend drives this window"; null
// when the window is not a tree (or does not exist).
using treelookup = treebackend* (*)(HWND window);
// Registers the lookup; null removes it (tests reset with it).
void set_tree_lookup(treelookup lookup) noexcept;
treelookup tree_lookup() noexcept;

// A backend that sends each operation to the window as its TVM_ message
// (wParam/lParam as the control messages define them). Used for live
// windows that the registered lookup does not answer for.
class msgtreebackend final : public treebackend {
public:
    explicit msgtreebackend(HWND window) noexcept : w_(window) {}
    HTREEITEM insert(const TVINSERTSTRUCTA& ins) noexcept override;
    bool remove(HTREEITEM item) noexcept override;
    bool getitem(TVITEMA& item) noexcept override;
    bool setitem(const TVITEMA& item) noexcept override;
    HTREEITEM nextitem(HTREEITEM item, UINT relation) noexcept override;
    bool expand(HTREEITEM item, UINT action) noexcept override;
    bool ensurevisible(HTREEITEM item) noexcept override;
    int count() noexcept override;
    int getindent() noexcept override;
    void setindent(int indent) noexcept override;
    int getscrolltime() noexcept override;
    int setscrolltime(int ms) noexcept override;
    bool select(HTREEITEM item, UINT flag) noexcept override;
    HIMAGELIST getimagelist(int type) noexcept override;
    HIMAGELIST setimagelist(int type, HIMAGELIST list) noexcept override;
    HTREEITEM hittest(TVHITTESTINFO& info) noexcept override;

private:
    HWND w_;
};

// The backend of one window for the length of a call: the registered
// lookup's, else messages to a live window, else none (false).
class treeaccess {
public:
    explicit treeaccess(HWND window) noexcept;
    explicit operator bool() const noexcept { return b_ != nullptr; }
    treebackend* operator->() const noexcept { return b_; }

private:
    msgtreebackend msg_;
    treebackend* b_ = nullptr;
};

// Work area of the item texts: at most this many characters are read.
inline constexpr int kTreeTextMax = 20000;

// The ten fields of the control's item record, cleared or set at once.
struct tvitemrec {
    TVITEMA it{};

    void clear() noexcept { it = TVITEMA{}; }
    void set(UINT mask, HTREEITEM item, UINT state, UINT statemask, char* text, int textsize, int image,
             int selimage, int children, LPARAM data) noexcept;

    UINT mask() const noexcept { return it.mask; }
    HTREEITEM item() const noexcept { return it.hItem; }
    UINT state() const noexcept { return it.state; }
    UINT statemask() const noexcept { return it.stateMask; }
    char* text() const noexcept { return it.pszText; }
    int textsize() const noexcept { return it.cchTextMax; }
    int image() const noexcept { return it.iImage; }
    int selimage() const noexcept { return it.iSelectedImage; }
    int children() const noexcept { return it.cChildren; }
    LPARAM data() const noexcept { return it.lParam; }

    void setmask(UINT v) noexcept { it.mask = v; }
    void setitem(HTREEITEM v) noexcept { it.hItem = v; }
    void setstate(UINT v) noexcept { it.state = v; }
    void setstatemask(UINT v) noexcept { it.stateMask = v; }
    void settext(char* v) noexcept { it.pszText = v; }
    void settextsize(int v) noexcept { it.cchTextMax = v; }
    void setimage(int v) noexcept { it.iImage = v; }
    void setselimage(int v) noexcept { it.iSelectedImage = v; }
    void setchildren(int v) noexcept { it.cChildren = v; }
    void setdata(LPARAM v) noexcept { it.lParam = v; }
};

}  // namespace tu

// Free forms on a raw item record; a null record is ignored. Return rec.
TVITEMA* tvitemclear(TVITEMA* rec) noexcept;
TVITEMA* tvitemset(TVITEMA* rec, UINT mask, HTREEITEM item, UINT state, UINT statemask, char* text,
                   int textsize, int image, int selimage, int children, LPARAM data) noexcept;

// ------------------------------------------------------------ windows

// The window's class name (at most 20000 characters and at most size-1),
// or "" when it has none or the window is missing. Returns buf.
char* wndclass(char* buf, int size, HWND w) noexcept;
template <std::size_t N>
inline char* wndclass(char (&buf)[N], HWND w) noexcept {
    return wndclass(buf, static_cast<int>(N), w);
}
// The length of the window's text; 0 for a missing window.
int wndtextlen(HWND w) noexcept;
// Reads the window's text (at most size-1 characters, always terminated);
// stores the count in *outlen (when given) and returns it. All windows live
// in this process and answer at once, so the time-out is accepted and
// never needed.
int wndtext(HWND w, char* buf, int* outlen, int size, int timeout_ms) noexcept;
// The same, returning buf.
char* wndtextb(HWND w, char* buf, int size, int timeout_ms) noexcept;
char* wndtextq(HWND w, char* buf, int size) noexcept;

// ------------------------------------------------------------ tree items

HTREEITEM tvinsert(HWND w, HTREEITEM parent, HTREEITEM after, UINT mask, HTREEITEM item, UINT state,
                   UINT statemask, const char* text, int textsize, int image, int selimage, int children,
                   LPARAM data) noexcept;
int tvdelete(HWND w, HTREEITEM item) noexcept;
int tvdeleteall(HWND w) noexcept;
// The item's text cut to size-1 characters; "" for a missing window or item.
// Always terminated (size above 0). Returns buf.
char* tvgettext(HWND w, HTREEITEM item, char* buf, int size) noexcept;
template <std::size_t N>
inline char* tvgettext(HWND w, HTREEITEM item, char (&buf)[N]) noexcept {
    return tvgettext(w, item, buf, static_cast<int>(N));
}
// len < 0: the text's own length; at most 19999 characters are set.
int tvsettext(HWND w, HTREEITEM item, const char* text, int len = -1) noexcept;
// The item data, or -1 when the item cannot be read.
LPARAM tvgetdata(HWND w, HTREEITEM item) noexcept;
int tvsetdata(HWND w, HTREEITEM item, LPARAM data) noexcept;
// 0 when the item's text can be read, else -1.
int tvitemok(HWND w, HTREEITEM item) noexcept;
int tvensurevisible(HWND w, HTREEITEM item) noexcept;
// Number of items; 0 for a missing window.
int tvcount(HWND w) noexcept;
int tvgetindent(HWND w) noexcept;
// Sets the indent and answers the indent now in force.
int tvsetindent(HWND w, int indent) noexcept;
int tvgetscrolltime(HWND w) noexcept;
// Sets the time and answers the previous one.
int tvsetscrolltime(HWND w, int ms) noexcept;
HTREEITEM tvselected(HWND w) noexcept;
int tvselect(HWND w, HTREEITEM item, UINT flag = TVGN_CARET) noexcept;
// Image lists; set answers the previous list.
HIMAGELIST tvsetimages(HWND w, HIMAGELIST list, int type = TVSIL_NORMAL) noexcept;
HIMAGELIST tvgetimages(HWND w, int type = TVSIL_NORMAL) noexcept;
HIMAGELIST tvsetstateimages(HWND w, HIMAGELIST list) noexcept;
HIMAGELIST tvgetstateimages(HWND w) noexcept;

// ------------------------------------------------------------ moving

HTREEITEM tvroot(HWND w) noexcept;
HTREEITEM tvparent(HWND w, HTREEITEM item) noexcept;
// The first child; for none the first root item.
HTREEITEM tvchild(HWND w, HTREEITEM item) noexcept;
HTREEITEM tvprev(HWND w, HTREEITEM item) noexcept;
HTREEITEM tvnext(HWND w, HTREEITEM item) noexcept;
// Depth-first (pre-order) neighbours. tvnextinorder(none) is the first
// root item; tvprevinorder(none) the very last item.
HTREEITEM tvnextinorder(HWND w, HTREEITEM item) noexcept;
HTREEITEM tvprevinorder(HWND w, HTREEITEM item) noexcept;
// Number of ancestors (0 for a root item); -1 for none.
int tvlevel(HWND w, HTREEITEM item) noexcept;
// The item data of the item and its ancestors, root first, into out (room
// for cap entries; only the first cap are stored). Stores and returns the
// full count, which may exceed cap.
int tvdatapath(HWND w, HTREEITEM item, LPARAM* out, int cap, int* count) noexcept;

// ------------------------------------------------------------ building

// Goes n levels down from the top, each time to the last item of the level,
// and inserts the new item as the last child there; depth 0 (or below)
// inserts at the top level. When a level has no items the walk stops there
// and the item becomes the last child of the deepest item reached.
HTREEITEM tvinsertdeep(HWND w, int depth, UINT mask, HTREEITEM item, UINT state, UINT statemask,
                       const char* text, int textsize, int image, int selimage, int children,
                       LPARAM data) noexcept;
// Applies the expand action to the item (at the given level) and then to its
// children, each one level deeper, for levels below depth (negative: all).
// The first failing child stops the walk. -1 for a missing window or item.
int tvexpandto(HWND w, HTREEITEM item, int depth, UINT action, int level) noexcept;
// tvexpandto from level 0 with (setflags | TVE_TOGGLE) & ~clearflags; with
// TVE_EXPAND and TVE_COLLAPSE in place of TVE_TOGGLE.
int tvexpand(HWND w, HTREEITEM item, int depth, UINT setflags = 0, UINT clearflags = 0) noexcept;
int tvexpandx(HWND w, HTREEITEM item, int depth, UINT setflags = 0, UINT clearflags = 0) noexcept;
int tvcollapse(HWND w, HTREEITEM item, int depth, UINT setflags = 0, UINT clearflags = 0) noexcept;
int tvexpandact(HWND w, HTREEITEM item, int depth, UINT action) noexcept;
// Shows the path to the item: expands it one level and collapses its
// children to the depth; then for the item and each ancestor expands it one
// level and collapses its siblings to the depth. With none it collapses
// every root item to the depth. Returns 0.
int tvshowpath(HWND w, HTREEITEM item, int depth) noexcept;

// ------------------------------------------------------------ texts

// "%lX" of the value (full width), or "-" for 0. Returns buf.
char* hexdash(char* buf, int size, unsigned long long value) noexcept;
inline char* hexdash(char* buf, int size, const void* p) noexcept {
    return hexdash(buf, size, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
}
template <std::size_t N, class V>
inline char* hexdash(char (&buf)[N], V value) noexcept {
    return hexdash(buf, static_cast<int>(N), value);
}
// "window:item:text", window and item as hexadecimal or "-", the text at most
// 20000 characters. Returns buf.
char* tvitemtext(char* buf, int size, HWND w, HTREEITEM item) noexcept;
template <std::size_t N>
inline char* tvitemtext(char (&buf)[N], HWND w, HTREEITEM item) noexcept {
    return tvitemtext(buf, static_cast<int>(N), w, item);
}
// Hit test at (x, y): stores the item and the flags (null and 0 for a
// missing window). When text is given it receives "%08X " of the flags,
// " TVHT_{", the names of the set flags joined by "|" and "}"; "" when no
// flag is set. 0, or -1 for a missing window.
int tvhittest(HWND w, HTREEITEM* item, UINT* flags, char* text, int size, int x, int y) noexcept;
HTREEITEM tvhititem(HWND w, int x, int y) noexcept;
UINT tvhitflags(HWND w, int x, int y) noexcept;
char* tvhittext(HWND w, int x, int y, char* buf, int size) noexcept;
template <std::size_t N>
inline char* tvhittext(HWND w, int x, int y, char (&buf)[N]) noexcept {
    return tvhittext(w, x, y, buf, static_cast<int>(N));
}
