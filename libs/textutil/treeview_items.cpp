/*
 * Carries out single operations on a tree window: inserting and deleting items, reading and
 * writing their text and data, selecting, and handling images and measures. A call makes its own
 * treeaccess from the window handle and stops with its failure value when that tests false. Item
 * reads and writes then go through a TVITEMA whose mask names the fields in use. Status functions
 * fail with -1, handle functions with null, counts and measures with 0.
 */
#include "textutil/treeview.h"

#include <cstring>

using tu::treeaccess;

HTREEITEM tvinsert(HWND w, HTREEITEM parent, HTREEITEM after, UINT mask, HTREEITEM item, UINT state,
                   UINT statemask, const char* text, int textsize, int image, int selimage, int children,
                   LPARAM data) noexcept {
    treeaccess t(w);
    if (!t) return nullptr;
    TVINSERTSTRUCTA ins{};
    // A null parent inserts at the top level, and a null after appends to the end of the row.
    ins.hParent = parent ? parent : TVI_ROOT;
    ins.hInsertAfter = after ? after : TVI_LAST;
    // TVITEMA also serves for reading text back, so its text pointer is not const; the cast is
    // needed although an insert only reads the text.
    tvitemset(&ins.item, mask, item, state, statemask, const_cast<char*>(text), textsize, image, selimage,
              children, data);
    return t->insert(ins);
}

int tvdelete(HWND w, HTREEITEM item) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    return t->remove(item) ? 0 : -1;
}

int tvdeleteall(HWND w) noexcept {
    treeaccess t(w);
    if (!t) return -1;
    // Removing TVI_ROOT makes the control delete all its items in one request.
    return t->remove(TVI_ROOT) ? 0 : -1;
}

char* tvgettext(HWND w, HTREEITEM item, char* buf, int size) noexcept {
    if (!buf || size <= 0) return buf;
    // Emptied before the window and item are checked, so a caller that ignores failure still gets
    // a terminated, empty text.
    buf[0] = '\0';
    treeaccess t(w);
    if (!t || !item) return buf;
    TVITEMA it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = buf;
    it.cchTextMax = size;
    // A failed read gives no promise about the buffer's content, so it is emptied again.
    if (!t->getitem(it)) buf[0] = '\0';
    buf[size - 1] = '\0';
    return buf;
}

int tvsettext(HWND w, HTREEITEM item, const char* text, int len) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    if (!text) text = "";
    // A given length is taken as a prefix of the text: it is copied into the
    // work area so the control sees a terminated text of that length.
    char work[tu::kTreeTextMax];
    // One place is kept for the terminator. A negative len takes as much as fits; len 3 of
    // "abcdef" sets "abc", and len 0 sets an empty text.
    int max = len < 0 ? tu::kTreeTextMax - 1 : (len < tu::kTreeTextMax - 1 ? len : tu::kTreeTextMax - 1);
    // Stops at the terminator, so a len greater than the text's real length does not read beyond
    // it.
    std::size_t n = strnlen(text, static_cast<std::size_t>(max));
    std::memcpy(work, text, n);
    work[n] = '\0';
    TVITEMA it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = work;
    it.cchTextMax = static_cast<int>(n) + 1;
    return t->setitem(it) ? 0 : -1;
}

// The failure value -1 is also a possible data value; a caller who stores -1 can use tvitemok to
// tell the two apart.
LPARAM tvgetdata(HWND w, HTREEITEM item) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    TVITEMA it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    return t->getitem(it) ? it.lParam : -1;
}

int tvsetdata(HWND w, HTREEITEM item, LPARAM data) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    TVITEMA it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    it.lParam = data;
    return t->setitem(it) ? 0 : -1;
}

// Reads the item's text and discards it: only whether the read succeeds for this handle counts.
int tvitemok(HWND w, HTREEITEM item) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    char work[tu::kTreeTextMax];
    TVITEMA it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = item;
    it.pszText = work;
    it.cchTextMax = tu::kTreeTextMax;
    return t->getitem(it) ? 0 : -1;
}

int tvensurevisible(HWND w, HTREEITEM item) noexcept {
    treeaccess t(w);
    if (!t || !item) return -1;
    return t->ensurevisible(item) ? 0 : -1;
}

int tvcount(HWND w) noexcept {
    treeaccess t(w);
    return t ? t->count() : 0;
}

int tvgetindent(HWND w) noexcept {
    treeaccess t(w);
    return t ? t->getindent() : 0;
}

int tvsetindent(HWND w, int indent) noexcept {
    treeaccess t(w);
    if (!t) return 0;
    t->setindent(indent);
    // Read back instead of returning the argument, because the control raises an indent below its
    // minimum to that minimum.
    return t->getindent();
}

int tvgetscrolltime(HWND w) noexcept {
    treeaccess t(w);
    return t ? t->getscrolltime() : 0;
}

int tvsetscrolltime(HWND w, int ms) noexcept {
    treeaccess t(w);
    return t ? t->setscrolltime(ms) : 0;
}

HTREEITEM tvselected(HWND w) noexcept {
    treeaccess t(w);
    // The caret item is a property of the whole window, so no start item is given.
    return t ? t->nextitem(nullptr, TVGN_CARET) : nullptr;
}

int tvselect(HWND w, HTREEITEM item, UINT flag) noexcept {
    treeaccess t(w);
    if (!t) return -1;
    // A null item is passed on here, unlike in the item functions above: with TVGN_CARET it clears
    // the selection.
    return t->select(item, flag) ? 0 : -1;
}

HIMAGELIST tvsetimages(HWND w, HIMAGELIST list, int type) noexcept {
    treeaccess t(w);
    return t ? t->setimagelist(type, list) : nullptr;
}

HIMAGELIST tvgetimages(HWND w, int type) noexcept {
    treeaccess t(w);
    return t ? t->getimagelist(type) : nullptr;
}

// State images are a list separate from the normal icons, so setting one leaves the other in
// place.
HIMAGELIST tvsetstateimages(HWND w, HIMAGELIST list) noexcept { return tvsetimages(w, list, TVSIL_STATE); }
HIMAGELIST tvgetstateimages(HWND w) noexcept { return tvgetimages(w, TVSIL_STATE); }
