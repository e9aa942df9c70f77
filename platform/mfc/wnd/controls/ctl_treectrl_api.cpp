// The tree control's window procedure (TVM_ messages) and its members,
// which send those messages, so members and SendMessage behave alike.
#include "mfc/wnd/controls/ctl_treectrl_qt.h"
#include "mfc/wnd/controls/imagelist_qt.h"
#include "mfc/wnd/treeread.h"

// Gives one tree widget two faces: a window procedure that turns messages into calls and field
// changes on tree_widget, and CTreeCtrl members that pack their arguments into those messages and
// unpack the answers. Items cross between them as HTREEITEM ids, which the widget's node() turns
// back into nodes, so a handle has to be looked up and checked before use. GetItemText,
// TreeReadItems, TreeInsertItem and CTreeAppendRun skip the messages and work on the widget
// itself. Create must run first, since it registers the control class and attaches the procedure
// that everything else relies on.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace mx {
namespace {

// WS_TABSTOP decides whether the Tab key can reach the tree or only a click. The style is read
// just this once, at creation, so setting the bit later does not change the focus policy here.
QWidget* make_tree(QWidget* parent, DWORD style) {
    auto* t = new Hosted<tree_widget>(parent);
    t->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return t;
}

LRESULT tree_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* t = widget_as<tree_widget>(w);
    // Every case below uses t without a further test, so a window with no tree widget behind it
    // must leave here.
    if (!t) return control_default(w, msg, wp, lp);
    // Resolves a handle taken from a message. A null result has to be dealt with by the case or by
    // the widget method it is passed to.
    auto item = [&](LPARAM v) { return t->node(reinterpret_cast<HTREEITEM>(v)); };
    switch (msg) {
    case TVM_INSERTITEM: {
        auto* ins = reinterpret_cast<const TVINSERTSTRUCTA*>(lp);
        return ins ? reinterpret_cast<LRESULT>(t->insert(*ins)) : 0;
    }
    case TVM_DELETEITEM: {
        // The guard lives until the braces of the case close, so it covers the whole removal,
        // including the return expression.
        program_change guard;
        return t->remove(reinterpret_cast<HTREEITEM>(lp));
    }
    case TVM_GETITEM: {
        auto* it = reinterpret_cast<TVITEMA*>(lp);
        return it && t->get(*it);
    }
    case TVM_SETITEM: {
        auto* it = reinterpret_cast<const TVITEMA*>(lp);
        return it && t->set(*it);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            t->next_item(reinterpret_cast<HTREEITEM>(lp), static_cast<UINT>(wp)));
    case TVM_EXPAND: {
        program_change guard;
        return t->expand(item(lp), static_cast<UINT>(wp), false);
    }
    case TVM_ENSUREVISIBLE: return t->ensure_visible(item(lp));
    case TVM_GETCOUNT: return t->count;
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
        // A floor of 1 keeps the line steps of WM_HSCROLL moving, since they scroll by one indent;
        // an indent of 0 would make them do nothing.
        t->indent = std::max(static_cast<int>(wp), 1);
        t->update();
        return 0;
    case TVM_GETSCROLLTIME: return t->scroll_time;
    case TVM_SETSCROLLTIME: {
        int old = t->scroll_time;
        // Shorter times are raised to 100: setting 30 on a new tree stores 100 and returns the
        // previous 200.
        t->scroll_time = std::max(static_cast<int>(wp), 100);
        return old;
    }
    case TVM_SELECTITEM: {
        program_change guard;
        HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
        tree_node* n = item(lp);
        // A null handle is a valid request to have no such item, but a handle that resolves to
        // nothing is refused. Without this test a stale handle would act like null and clear the
        // drop highlight.
        if (h && !n) return FALSE;
        switch (wp) {
        case TVGN_CARET: return t->select(n, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            t->drop = n;
            t->update();
            return TRUE;
        case TVGN_FIRSTVISIBLE: return t->set_first_visible(n);
        default: return FALSE;
        }
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? t->state_list : t->normal);
    case TVM_SETIMAGELIST: {
        // The reference lets one piece of code serve both lists; any type other than TVSIL_STATE
        // means the normal one. The tree only stores the handle: the old list is handed back, not
        // destroyed.
        HIMAGELIST& slot = wp == TVSIL_STATE ? t->state_list : t->normal;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lp);
        t->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_HITTEST: {
        auto* hi = reinterpret_cast<TVHITTESTINFO*>(lp);
        return hi ? reinterpret_cast<LRESULT>(t->hit_test(*hi)) : 0;
    }
    case TVM_GETITEMRECT: {
        // In: *(HTREEITEM*)lp; out: the rectangle.
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        HTREEITEM h;
        // The caller's rectangle carries the handle in its first bytes, so it must be copied out
        // before item_rect writes its answer over it. memcpy reads it without treating the RECT as
        // another type; an 8-byte handle spans left and top.
        std::memcpy(&h, r, sizeof h);
        return t->item_rect(t->node(h), wp != 0, r);
    }
    case TVM_GETVISIBLECOUNT: return t->visible_count();
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(t->edit_label(item(lp)));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t->editor.edit());
    // wp is the cancel flag, so it is inverted: 0 calls end(true), and any other value calls
    // end(false), as WM_DESTROY does.
    case TVM_ENDEDITLABELNOW: return t->editor.end(wp == 0);
    case TVM_CREATEDRAGIMAGE: return reinterpret_cast<LRESULT>(t->drag_image(item(lp)));
    case TVM_SORTCHILDREN: {
        HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
        // Null and TVI_ROOT both stand for the top level and pass unchecked; any other handle must
        // name an existing item.
        if (h && h != TVI_ROOT && !item(lp)) return FALSE;
        return t->sort_children(item(lp));
    }
    case TVM_SETITEMHEIGHT: {
        // The old value comes from row_height(), the height in effect, not from the field, which
        // may be 0.
        int old = t->row_height();
        // The test looks at the low 16 bits as a signed number, so a wp of -1 becomes 0, the
        // field's starting value, while 20 is stored as 20.
        t->item_height = static_cast<int>(static_cast<short>(wp)) > 0 ? static_cast<int>(wp) : 0;
        t->update();
        return old;
    }
    case TVM_GETITEMHEIGHT: return t->row_height();
    case TVM_SETBKCOLOR: {
        COLORREF old = t->bk;
        t->bk = static_cast<COLORREF>(lp);
        t->update();
        // The cast starts from an unsigned COLORREF, so where LRESULT has 64 bits an unset colour
        // arrives as 4294967295, not -1. Callers should narrow the result to COLORREF before
        // comparing, as the members do.
        return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(t->bk == CLR_NONE ? static_cast<COLORREF>(-1) : t->bk);
    case TVM_SETTEXTCOLOR: {
        COLORREF old = t->fg;
        t->fg = static_cast<COLORREF>(lp);
        t->update();
        return static_cast<LRESULT>(old == CLR_NONE ? static_cast<COLORREF>(-1) : old);
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(t->fg == CLR_NONE ? static_cast<COLORREF>(-1) : t->fg);
    case TVM_GETITEMSTATE: {
        TVITEMA it{};
        it.mask = TVIF_STATE;
        it.hItem = reinterpret_cast<HTREEITEM>(wp);
        it.stateMask = static_cast<UINT>(lp);
        // A failed lookup also answers 0, so the caller cannot tell an unknown item from one with
        // none of the asked bits set.
        return t->get(it) ? static_cast<LRESULT>(it.state) : 0;
    }
    case WM_HSCROLL:
        // SB_LEFT (6) and SB_LINELEFT (0) move left, SB_RIGHT (7) and
        // SB_LINERIGHT (1) right.
        switch (LOWORD(wp)) {
        case 6: t->hscroll = 0; break;
        // One line is one indent, and the offset stops at 0: with hscroll 10 and indent 19 the
        // result is 0, not -9.
        case 0: t->hscroll = std::max(0, t->hscroll - t->indent); break;
        case 1: t->hscroll += t->indent; break;
        case 4:
        // The thumb codes carry the position in the high word as a signed 16-bit number, so
        // positions end at 32767 and negative ones become 0.
        case 5: t->hscroll = std::max(0, static_cast<int>(static_cast<short>(HIWORD(wp)))); break;
        default: break;
        }
        t->update();
        return 0;
    case WM_VSCROLL: {
        // SB_LINEUP (0) and SB_LINEDOWN (1) move the first visible row by
        // one, within the rows there are; other codes as before.
        const UINT code = LOWORD(wp);
        if (code != 0 && code != 1) return control_default(w, msg, wp, lp);
        const auto r = t->rows();
        const int at = t->top + (code == 0 ? -1 : 1);
        // A step past either end is ignored: at top 0 a line up gives -1, and with 5 rows and top
        // 4 a line down gives 5, which is no row.
        if (at >= 0 && at < static_cast<int>(r.size()))
            t->set_first_visible(r[static_cast<std::size_t>(at)].node);
        t->update();
        return 0;
    }
    case WM_DESTROY: {
        // Every item is deleted (and reported) while the window still lives.
        program_change guard;
        // The label edit must end before the items go, because it refers to one of them.
        t->editor.end(false);
        t->remove(TVI_ROOT);
        return 0;
    }
    default: return control_default(w, msg, wp, lp);
    }
}

CWnd* make_tree_object() { return new CTreeCtrl; }

}  // namespace

void register_tree_control() {
    // The name must stay equal to the one CTreeCtrl::Create passes, as the window is created by
    // that name.
    register_control({"SysTreeView32", &make_tree, &tree_proc, &make_tree_object, nullptr});
}

}  // namespace mx

namespace {
// The ANSI call matches the payloads sent through it, which are the A forms of the structures.
LRESULT send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(w, m, wp, lp); }
LPARAM P(HTREEITEM h) { return reinterpret_cast<LPARAM>(h); }
HTREEITEM H(LRESULT r) { return reinterpret_cast<HTREEITEM>(r); }
}  // namespace

void mx_register_common_controls();

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The control classes have to be registered before CWnd::Create asks for one by name, and the
    // procedure can be attached only once m_hWnd exists. On failure nothing is attached.
    mx::ensure_controls();
    mx_register_common_controls();
    if (!CWnd::Create("SysTreeView32", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTA ins) {
    return H(send(m_hWnd, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(ins)));
}

// Full form to which the other text overloads lead. The mask says which of the fields count, so
// those overloads pass zeros for the parts they leave out. The const is cast away only because
// pszText is also used for reading.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selimage, UINT state, UINT statemask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = mask;
    ins.item.pszText = const_cast<LPSTR>(text);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selimage;
    ins.item.state = state;
    ins.item.stateMask = statemask;
    ins.item.lParam = data;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selimage, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selimage, 0, 0, 0, parent,
                      after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    // A null handle is refused without sending anything; emptying the tree takes TVI_ROOT, as
    // DeleteAllItems passes.
    return item ? static_cast<BOOL>(send(m_hWnd, TVM_DELETEITEM, 0, P(item))) : FALSE;
}
BOOL CTreeCtrl::DeleteAllItems() { return static_cast<BOOL>(send(m_hWnd, TVM_DELETEITEM, 0, P(TVI_ROOT))); }
BOOL CTreeCtrl::GetItem(TVITEMA* item) const {
    return static_cast<BOOL>(send(m_hWnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SetItem(TVITEMA* item) {
    return static_cast<BOOL>(send(m_hWnd, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, LPCSTR text, int image, int selimage, UINT state,
                        UINT statemask, LPARAM data) {
    TVITEMA it{};
    it.hItem = item;
    it.mask = mask;
    it.pszText = const_cast<LPSTR>(text);
    it.iImage = image;
    it.iSelectedImage = selimage;
    it.state = state;
    it.stateMask = statemask;
    it.lParam = data;
    return SetItem(&it);
}

// Walks all items in pre-order without messages, refilling the caller's one structure for each.
// The result counts the items visited, including the one where proc answered false: stopping at
// the third gives 3. -1 means no tree or no callback. The callback must not delete the item it is
// given, since the walk follows that node's links afterwards.
int TreeReadItems(const CTreeCtrl& tree, TVITEMA& item, TVREADITEMPROC proc, void* context) {
    auto* t = mx::widget_as<mx::tree_widget>(tree.m_hWnd);
    if (!t || !proc) return -1;
    return t->each([&](const mx::tree_node* n) {
        item.hItem = mx::tree_widget::handle(n);
        t->read(n, item);
        return proc(context, item);
    });
}

// Does what TVM_INSERTITEM does but calls the widget directly, so a subclassed window procedure
// does not see the insertion.
HTREEITEM TreeInsertItem(CTreeCtrl& tree, const TVINSERTSTRUCTA& ins) {
    auto* t = mx::widget_as<mx::tree_widget>(tree.m_hWnd);
    return t ? t->insert(ins) : nullptr;
}

CTreeAppendRun::CTreeAppendRun(CTreeCtrl& tree) noexcept
    : tree_(mx::widget_as<mx::tree_widget>(tree.m_hWnd)) {}

CTreeAppendRun::~CTreeAppendRun() {
    // One repaint serves the whole run, and none is asked when no call got as far as appending.
    if (tree_ && any_) tree_->update();
}

HTREEITEM CTreeAppendRun::Append(HTREEITEM parent, LPCSTR text, std::size_t len, int image, int selimage,
                                 LPARAM data) {
    if (!tree_) return nullptr;
    mx::tree_node* under = nullptr;  // the root
    if (parent && parent != TVI_ROOT) {
        // The parent's node is kept from the previous call, so filling one parent with 1000
        // children looks it up once. This holds only while that parent is not deleted during the
        // run. A failed lookup leaves the kept pair as it was.
        if (parent != lastparent_) {
            mx::tree_node* p = tree_->node(parent);
            if (!p) return nullptr;
            lastparent_ = parent;
            lastnode_ = p;
        }
        under = lastnode_;
    }
    any_ = true;
    // Null text counts as empty, and len is then ignored.
    return mx::tree_widget::handle(
        tree_->append(under, text ? text : "", text ? len : 0, image, selimage, data));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    auto* t = mx::widget_as<mx::tree_widget>(m_hWnd);
    mx::tree_node* n = t ? t->node(item) : nullptr;
    // Reads the node's own string, so no buffer size limits the text. The copy ends at the first
    // null character, and an unknown item gives an empty string.
    return n ? CString(n->text.c_str()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text) {
    return SetItem(item, TVIF_TEXT, text, 0, 0, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMA it{};
    it.mask = TVIF_PARAM;
    it.hItem = item;
    // 0 can mean either stored data of 0 or an unknown item.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    return SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selimage) const {
    TVITEMA it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    // On failure both references keep the values the caller had in them.
    if (!GetItem(&it)) return FALSE;
    image = it.iImage;
    selimage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selimage) {
    return SetItem(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selimage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    return static_cast<UINT>(
        send(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

// Only bits in mask are meant to change: state 0 with mask TVIS_BOLD turns bold off.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    return SetItem(item, TVIF_STATE, nullptr, 0, 0, state, mask, 0);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEMA it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = item;
    // The && binds before the ?:, so any nonzero cChildren, negative ones included, becomes TRUE
    // and a failed read FALSE.
    return GetItem(&it) && it.cChildren ? TRUE : FALSE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL text_only) const {
    if (!rect) return FALSE;
    // The message expects the handle inside the rectangle it will fill. When FALSE comes back, the
    // rectangle may still hold those bytes and must not be used.
    std::memcpy(rect, &item, sizeof item);
    return static_cast<BOOL>(
        send(m_hWnd, TVM_GETITEMRECT, static_cast<WPARAM>(text_only), reinterpret_cast<LPARAM>(rect)));
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(send(m_hWnd, TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(send(m_hWnd, TVM_GETVISIBLECOUNT)); }
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(send(m_hWnd, TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT indent) { send(m_hWnd, TVM_SETINDENT, indent); }
int CTreeCtrl::GetScrollTime() const { return static_cast<int>(send(m_hWnd, TVM_GETSCROLLTIME)); }
int CTreeCtrl::SetScrollTime(int ms) {
    return static_cast<int>(send(m_hWnd, TVM_SETSCROLLTIME, static_cast<WPARAM>(ms)));
}
COLORREF CTreeCtrl::SetBkColor(COLORREF c) {
    return static_cast<COLORREF>(send(m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
}
COLORREF CTreeCtrl::GetBkColor() const { return static_cast<COLORREF>(send(m_hWnd, TVM_GETBKCOLOR)); }
COLORREF CTreeCtrl::SetTextColor(COLORREF c) {
    return static_cast<COLORREF>(send(m_hWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
}

CImageList* CTreeCtrl::GetImageList(int type) const {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(send(m_hWnd, TVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}

// The tree keeps just the handle, so the CImageList passed in must outlive its use here: its
// destructor drops the list it owns. A null list clears the slot. The result is a wrapper owned by
// the old list, not to be deleted, or null if there was none or it is already gone.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int type) {
    LRESULT old = send(m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(type),
                       reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}

// The code travels in wp and the starting item in lp. Searches that concern the whole tree, such
// as the root or the caret, pass a null item.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    return H(send(m_hWnd, TVM_GETNEXTITEM, code, P(item)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUSVISIBLE);
}
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT action) {
    return static_cast<BOOL>(send(m_hWnd, TVM_EXPAND, action, P(item)));
}
BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
    return static_cast<BOOL>(send(m_hWnd, TVM_SELECTITEM, code, P(item)));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    return static_cast<BOOL>(send(m_hWnd, TVM_ENSUREVISIBLE, 0, P(item)));
}
BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
    return static_cast<BOOL>(send(m_hWnd, TVM_SORTCHILDREN, 0, P(item)));
}

// The flags come back through the structure, so they are copied out after the call, and only if
// asked for.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
    TVHITTESTINFO hi{{pt.x, pt.y}, 0, nullptr};
    HTREEITEM h = HitTest(&hi);
    if (flags) *flags = hi.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    return H(send(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
    HWND e = reinterpret_cast<HWND>(send(m_hWnd, TVM_EDITLABEL, 0, P(item)));
    return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}

CEdit* CTreeCtrl::GetEditControl() const {
    HWND e = reinterpret_cast<HWND>(send(m_hWnd, TVM_GETEDITCONTROL));
    return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}

// The caller owns the returned object and must delete it. Attach makes it an owner, so that delete
// also drops the image list, unlike the wrappers FromHandle gives.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(send(m_hWnd, TVM_CREATEDRAGIMAGE, 0, P(item)));
    if (!h) return nullptr;
    auto* l = new CImageList;
    l->Attach(h);
    return l;
}
