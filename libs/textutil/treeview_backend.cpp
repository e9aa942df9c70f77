/*
 * Carries tree-view operations to a window and fills the item records that travel with them.
 * Constructing a treeaccess picks the backend: the one the registered lookup returns, or else the
 * object's own message sender when the window is live. The sender turns each operation into one
 * SendMessageA call and converts the reply where one is wanted. The lookup is shared by the whole
 * program and read at each construction, so it must be registered before the first access that
 * should use it.
 */
#include "textutil/treeview.h"

#include "win32/ui.h"

namespace tu {
namespace {

treelookup g_lookup = nullptr;

// Item handles and record addresses both travel as LPARAM; going through uintptr_t keeps the full
// pointer width. item_of is the way back, and turns a reply of 0 into a null handle.
LPARAM lp_of(const void* p) noexcept { return static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(p)); }
HTREEITEM item_of(LRESULT r) noexcept { return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(r)); }

}  // namespace

void set_tree_lookup(treelookup lookup) noexcept { g_lookup = lookup; }
treelookup tree_lookup() noexcept { return g_lookup; }

treeaccess::treeaccess(HWND window) noexcept : msg_(window) {
    // The lookup is asked even for a null window, and a backend it returns is used without the
    // IsWindow test.
    if (g_lookup) b_ = g_lookup(window);
    // b_ may point at this object's own msg_, so use the object where it was built: a copy would
    // still point into the first one.
    if (!b_ && window && IsWindow(window)) b_ = &msg_;
}

HTREEITEM msgtreebackend::insert(const TVINSERTSTRUCTA& ins) noexcept {
    // SendMessageA returns only after the window has handled the message, so the caller's record
    // needs to live no longer than this call.
    return item_of(SendMessageA(w_, TVM_INSERTITEM, 0, lp_of(&ins)));
}
bool msgtreebackend::remove(HTREEITEM item) noexcept {
    return SendMessageA(w_, TVM_DELETEITEM, 0, lp_of(item)) != 0;
}
bool msgtreebackend::getitem(TVITEMA& item) noexcept {
    return SendMessageA(w_, TVM_GETITEM, 0, lp_of(&item)) != 0;
}
bool msgtreebackend::setitem(const TVITEMA& item) noexcept {
    return SendMessageA(w_, TVM_SETITEM, 0, lp_of(&item)) != 0;
}
HTREEITEM msgtreebackend::nextitem(HTREEITEM item, UINT relation) noexcept {
    return item_of(SendMessageA(w_, TVM_GETNEXTITEM, relation, lp_of(item)));
}
bool msgtreebackend::expand(HTREEITEM item, UINT action) noexcept {
    return SendMessageA(w_, TVM_EXPAND, action, lp_of(item)) != 0;
}
bool msgtreebackend::ensurevisible(HTREEITEM item) noexcept {
    return SendMessageA(w_, TVM_ENSUREVISIBLE, 0, lp_of(item)) != 0;
}
int msgtreebackend::count() noexcept { return static_cast<int>(SendMessageA(w_, TVM_GETCOUNT, 0, 0)); }
int msgtreebackend::getindent() noexcept { return static_cast<int>(SendMessageA(w_, TVM_GETINDENT, 0, 0)); }
void msgtreebackend::setindent(int indent) noexcept {
    SendMessageA(w_, TVM_SETINDENT, static_cast<WPARAM>(indent), 0);
}
int msgtreebackend::getscrolltime() noexcept {
    return static_cast<int>(SendMessageA(w_, TVM_GETSCROLLTIME, 0, 0));
}
int msgtreebackend::setscrolltime(int ms) noexcept {
    return static_cast<int>(SendMessageA(w_, TVM_SETSCROLLTIME, static_cast<WPARAM>(ms), 0));
}
bool msgtreebackend::select(HTREEITEM item, UINT flag) noexcept {
    return SendMessageA(w_, TVM_SELECTITEM, flag, lp_of(item)) != 0;
}
HIMAGELIST msgtreebackend::getimagelist(int type) noexcept {
    return reinterpret_cast<HIMAGELIST>(
        static_cast<std::uintptr_t>(SendMessageA(w_, TVM_GETIMAGELIST, static_cast<WPARAM>(type), 0)));
}
HIMAGELIST msgtreebackend::setimagelist(int type, HIMAGELIST list) noexcept {
    return reinterpret_cast<HIMAGELIST>(static_cast<std::uintptr_t>(
        SendMessageA(w_, TVM_SETIMAGELIST, static_cast<WPARAM>(type), lp_of(list))));
}
HTREEITEM msgtreebackend::hittest(TVHITTESTINFO& info) noexcept {
    return item_of(SendMessageA(w_, TVM_HITTEST, 0, lp_of(&info)));
}

void tvitemrec::set(UINT mask, HTREEITEM item, UINT state, UINT statemask, char* text, int textsize,
                    int image, int selimage, int children, LPARAM data) noexcept {
    tvitemset(&it, mask, item, state, statemask, text, textsize, image, selimage, children, data);
}

}  // namespace tu

TVITEMA* tvitemclear(TVITEMA* rec) noexcept {
    if (rec) *rec = TVITEMA{};
    return rec;
}

TVITEMA* tvitemset(TVITEMA* rec, UINT mask, HTREEITEM item, UINT state, UINT statemask, char* text,
                   int textsize, int image, int selimage, int children, LPARAM data) noexcept {
    if (!rec) return rec;
    // All ten fields are assigned, so nothing from an earlier use remains and no tvitemclear is
    // needed first.
    rec->mask = mask;
    rec->hItem = item;
    rec->state = state;
    rec->stateMask = statemask;
    // Only the pointer is stored, so the text must stay valid for as long as the record is used.
    rec->pszText = text;
    rec->cchTextMax = textsize;
    rec->iImage = image;
    rec->iSelectedImage = selimage;
    rec->cChildren = children;
    rec->lParam = data;
    return rec;
}
