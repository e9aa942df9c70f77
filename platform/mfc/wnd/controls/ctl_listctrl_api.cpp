// The list view's window procedure (LVM_ messages) and its members, which
// send those messages, so members and SendMessage behave alike.
#include "mfc/wnd/controls/ctl_listctrl_qt.h"
#include "mfc/wnd/listappend.h"
#include "mfc/wnd/controls/imagelist_qt.h"

// Carries list view calls as window messages. The CListCtrl members in the lower half pack their
// arguments into WPARAM and LPARAM, and list_proc unpacks them and works on the list_widget behind
// the handle, which holds the shared state: rows, columns, image lists, colours and extended
// style. Three reads and writes skip the message and reach the widget directly: the CString form
// of GetItemText, ListAppendRow and ListAppendRows. The window class has to be registered before a
// window of it is made, so Create does that first and attaches the control's procedure last.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace mx {
namespace {

// Builds the widget for a new list window. With WS_TABSTOP it takes the focus by Tab and by click,
// without it by click only.
QWidget* make_list(QWidget* parent, DWORD style) {
    auto* l = new Hosted<list_widget>(parent);
    l->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return l;
}

// Turns the stored "no colour" value into one a caller can paint with. Only CLR_NONE is replaced;
// other values come back as stored.
COLORREF shown(COLORREF c, COLORREF fallback) { return c == CLR_NONE ? fallback : c; }

// Answers one message for a list window. Most cases read wParam as the item or column index and
// lParam as a pointer or value; a null pointer gives the message's failure value, -1 or 0, before
// the widget is touched. Setters that alter the look end with update() so the change gets painted.
LRESULT list_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* l = widget_as<list_widget>(w);
    // A handle with no list_widget behind it still gets the general control handling, so the cases
    // below may use l unchecked.
    if (!l) return control_default(w, msg, wp, lp);
    // The narrowing cast undoes W(): a wParam of all one bits becomes -1 again, which callers use
    // for "no item".
    int i = static_cast<int>(wp);
    switch (msg) {
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(l->rows.size());
    case LVM_INSERTITEMA: {
        auto* it = reinterpret_cast<const LVITEMA*>(lp);
        return it ? l->insert(*it) : -1;
    }
    case LVM_DELETEITEM: return l->remove(i);
    case LVM_DELETEALLITEMS: return l->remove_all();
    case LVM_GETITEMA: {
        auto* it = reinterpret_cast<LVITEMA*>(lp);
        return it && l->get(*it);
    }
    case LVM_SETITEMA: {
        auto* it = reinterpret_cast<const LVITEMA*>(lp);
        // The guard is a local, so it spans the set call and ends on return. LVM_SETITEMSTATE does
        // the same; a new case that changes items from program code should follow suit.
        program_change guard;
        return it && l->set(*it);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEMA*>(lp);
        program_change guard;
        // The row comes from wParam; the iItem and mask fields of the structure are not read here,
        // so SetItemState may leave them zero.
        return it && l->set_state(i, it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
        return l->valid(i)
                   ? static_cast<LRESULT>(l->rows[static_cast<std::size_t>(i)].state & static_cast<UINT>(lp))
                   : 0;
    case LVM_GETITEMTEXTA: {
        auto* it = reinterpret_cast<LVITEMA*>(lp);
        if (!it || !it->pszText || it->cchTextMax <= 0) return 0;
        // The buffer is emptied before the lookup, so a bad index leaves the caller with an empty
        // string and a length of 0, not with old contents.
        it->pszText[0] = '\0';
        // Works on a copy: the index comes from wParam and only text is wanted, while the caller's
        // own iItem and mask stay as they were. The copy shares pszText, so the text still lands
        // in the caller's buffer and can be measured there.
        LVITEMA g = *it;
        g.iItem = i;
        g.mask = LVIF_TEXT;
        if (!l->get(g)) return 0;
        return static_cast<LRESULT>(std::strlen(it->pszText));
    }
    case LVM_SETITEMTEXTA: {
        auto* it = reinterpret_cast<const LVITEMA*>(lp);
        if (!it) return FALSE;
        // The same copying as for reading the text: iSubItem and pszText are the caller's, the row
        // is wParam's, and the mask keeps image, state and data out of the change.
        LVITEMA s = *it;
        s.iItem = i;
        s.mask = LVIF_TEXT;
        return l->set(s);
    }
    case LVM_GETNEXTITEM: return l->next_item(i, static_cast<UINT>(lp));
    case LVM_GETSELECTEDCOUNT: {
        // Counted afresh by walking the rows, so the cost grows with the list; avoid calling it
        // once per row in a loop.
        int n = 0;
        for (const lv_row& r : l->rows) n += (r.state & LVIS_SELECTED) ? 1 : 0;
        return n;
    }
    case LVM_FINDITEMA: {
        auto* f = reinterpret_cast<const LVFINDINFOA*>(lp);
        return f ? l->find(*f, i) : -1;
    }
    // The comparison function travels in lParam and its user value in wParam, the reverse of the
    // argument order of SortItems.
    case LVM_SORTITEMS: return l->sort(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* hi = reinterpret_cast<LVHITTESTINFO*>(lp);
        return hi ? l->hit_test(*hi, msg == LVM_SUBITEMHITTEST) : -1;
    }
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        QRect q;
        // The rectangle is input as well as output. Its left field brings the code for the wanted
        // part, and for a subitem its top field brings the column; both must be read before the
        // result overwrites them.
        bool ok =
            msg == LVM_GETITEMRECT ? l->item_rect(i, r->left, &q) : l->subitem_rect(i, r->top, r->left, &q);
        // On failure the rectangle keeps the input codes, so a caller must test the result before
        // using it. On success one is added to right and bottom, because QRect's edges are
        // inclusive and RECT's are not: a QRect at x 10 with width 100 has right() 109 and becomes
        // a RECT from 10 to 110.
        if (!ok) return FALSE;
        *r = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        return TRUE;
    }
    case LVM_ENSUREVISIBLE: return l->ensure_visible(i);
    case LVM_GETTOPINDEX: return l->top;
    case LVM_GETCOUNTPERPAGE: return l->per_page();
    case LVM_REDRAWITEMS:
    // Both messages repaint the whole widget; the row numbers sent along are not used to narrow
    // the area.
    case LVM_UPDATE: l->update(); return TRUE;
    case LVM_GETSTRINGWIDTHA: return lp ? l->text_width(reinterpret_cast<const char*>(lp)) : 0;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(i == LVSIL_SMALL   ? l->small
                                         : i == LVSIL_STATE ? l->state_list
                                                            : l->normal);
    case LVM_SETIMAGELIST: {
        // Values other than LVSIL_SMALL and LVSIL_STATE pick the normal list, here and in
        // LVM_GETIMAGELIST, so the two must keep the same choice.
        HIMAGELIST& slot = i == LVSIL_SMALL ? l->small : i == LVSIL_STATE ? l->state_list : l->normal;
        // The replaced handle is handed back and not destroyed here; what becomes of it is up to
        // the caller.
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lp);
        l->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = l->exstyle;
        // A zero mask means the whole style is replaced, which is how SetExtendedStyle sends it.
        DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
        // Bits outside the mask survive. With old 0x21, mask 0x4 and lParam 0x4 the result is
        // 0x25; with a zero wParam the mask is full and the result is just 0x4.
        l->exstyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
        // Check boxes switched on give every row an unchecked box.
        if ((l->exstyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (auto& r : l->rows)
                if (!(r.state & LVIS_STATEIMAGEMASK)) r.state |= INDEXTOSTATEIMAGEMASK(1);
        l->update();
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return l->exstyle;
    case LVM_SETBKCOLOR:
        l->bk = static_cast<COLORREF>(lp);
        l->update();
        return TRUE;
    // A background of CLR_NONE is reported as white, so a caller cannot tell it from a list set to
    // white. The text background does likewise, and the text colour reports black.
    case LVM_GETBKCOLOR: return shown(l->bk, RGB(255, 255, 255));
    case LVM_SETTEXTBKCOLOR:
        l->text_bk = static_cast<COLORREF>(lp);
        l->update();
        return TRUE;
    case LVM_GETTEXTBKCOLOR: return shown(l->text_bk, RGB(255, 255, 255));
    case LVM_SETTEXTCOLOR:
        l->text = static_cast<COLORREF>(lp);
        l->update();
        return TRUE;
    case LVM_GETTEXTCOLOR: return shown(l->text, RGB(0, 0, 0));
    case LVM_EDITLABELA: return reinterpret_cast<LRESULT>(l->edit_label(i));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(l->editor.edit());
    case LVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(l->drag_image(i, reinterpret_cast<POINT*>(lp)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(l->header());
    case LVM_SETBKIMAGEA: return lp && l->set_bk_image(*reinterpret_cast<const LVBKIMAGEA*>(lp));
    case LVM_GETBKIMAGEA: return lp && l->get_bk_image(*reinterpret_cast<LVBKIMAGEA*>(lp));
    case LVM_INSERTCOLUMNA: {
        auto* c = reinterpret_cast<const LVCOLUMNA*>(lp);
        if (!c || i < 0) return -1;
        // An index past the end appends: asking for 10 with three columns gives 3, and that real
        // position is what the caller gets back. Negative indexes were refused above.
        int at = std::min(i, static_cast<int>(l->cols.size()));
        // Fields whose mask bit is unset keep the defaults of lv_column. Negative widths are
        // raised to 0.
        lv_column col;
        if (c->mask & LVCF_TEXT) col.text = c->pszText ? c->pszText : "";
        if (c->mask & LVCF_WIDTH) col.width = std::max(0, c->cx);
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        if (c->mask & LVCF_IMAGE) col.image = c->iImage;
        // Without an explicit subitem the column is tied to the position it was really put at, not
        // to the one asked for.
        col.subitem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : at;
        l->cols.insert(l->cols.begin() + at, col);
        // Row texts are stored by position, so they must shift along with the columns. Inserting
        // at 1 turns the texts a, b, c into a, empty, b, c. Rows hold only as many texts as they
        // need; one too short to reach the position has nothing to shift and is left alone.
        if (at > 0)
            for (lv_row& r : l->rows)
                if (static_cast<std::size_t>(at) < r.texts.size())
                    r.texts.insert_at(static_cast<std::size_t>(at), std::string());
        l->header();
        l->update();
        return at;
    }
    case LVM_DELETECOLUMN: {
        if (i < 0 || i >= static_cast<int>(l->cols.size())) return FALSE;
        l->cols.erase(l->cols.begin() + i);
        // The counterpart of the shift on insertion: deleting column 1 turns a, b, c into a, c,
        // and shorter rows stay as they are. For column 0 the row texts are kept, as they are when
        // a column is inserted there.
        if (i > 0)
            for (lv_row& r : l->rows)
                if (static_cast<std::size_t>(i) < r.texts.size())
                    r.texts.erase_at(static_cast<std::size_t>(i));
        l->update();
        return TRUE;
    }
    case LVM_GETCOLUMNA: {
        auto* c = reinterpret_cast<LVCOLUMNA*>(lp);
        if (!c || i < 0 || i >= static_cast<int>(l->cols.size())) return FALSE;
        const lv_column& col = l->cols[static_cast<std::size_t>(i)];
        // Text is copied only into a buffer the caller supplied with a positive size, and that
        // size bounds the copy.
        if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0)
            copy_out(col.text, c->pszText, static_cast<std::size_t>(c->cchTextMax));
        if (c->mask & LVCF_WIDTH) c->cx = col.width;
        if (c->mask & LVCF_FMT) c->fmt = col.fmt;
        if (c->mask & LVCF_IMAGE) c->iImage = col.image;
        if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subitem;
        // The display order reported is simply the column's index.
        if (c->mask & LVCF_ORDER) c->iOrder = i;
        return TRUE;
    }
    case LVM_SETCOLUMNA: {
        auto* c = reinterpret_cast<const LVCOLUMNA*>(lp);
        if (!c || i < 0 || i >= static_cast<int>(l->cols.size())) return FALSE;
        lv_column& col = l->cols[static_cast<std::size_t>(i)];
        // Text, width, format and image can be changed after insertion; the subitem set by
        // LVM_INSERTCOLUMNA is not touched here.
        if (c->mask & LVCF_TEXT) col.text = c->pszText ? c->pszText : "";
        if (c->mask & LVCF_WIDTH) col.width = std::max(0, c->cx);
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        if (c->mask & LVCF_IMAGE) col.image = c->iImage;
        l->update();
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        // An unknown column reports 0, the same as a column whose width is 0.
        return i >= 0 && i < static_cast<int>(l->cols.size()) ? l->cols[static_cast<std::size_t>(i)].width
                                                              : 0;
    // The width is the signed low word, so the negative autosize codes survive the trip: -1 is
    // sent as 0xFFFF and read back as -1. It also limits plain widths to 32767.
    case LVM_SETCOLUMNWIDTH: return l->set_column_width(i, static_cast<int>(static_cast<short>(LOWORD(lp))));
    case WM_NOTIFY: {
        // The header's notices that nobody answered: the list's own part.
        auto* nm = reinterpret_cast<NMHEADERA*>(lp);
        // Only notices from this list's own header are acted on.
        if (!nm || nm->hdr.hwndFrom != l->header()) return 0;
        if (nm->hdr.code == HDN_ITEMCLICK) {
            // A click on a header is passed to the list's parent as a column click: the column
            // goes in iSubItem, and iItem is -1 because no row is involved.
            NMLISTVIEW lv{};
            lv.iItem = -1;
            lv.iSubItem = nm->iItem;
            notify_parent(w, &lv.hdr, static_cast<int>(LVN_COLUMNCLICK));
        } else if (nm->hdr.code == HDN_DIVIDERDBLCLICK) {
            l->set_column_width(nm->iItem, LVSCW_AUTOSIZE_USEHEADER);
        }
        return 0;
    }
    case WM_DESTROY: {
        // The label edit is ended first, without its text, so its callback runs while the rows
        // still exist; only then are they removed.
        l->editor.end(false);
        l->remove_all();
        return 0;
    }
    default: return control_default(w, msg, wp, lp);
    }
}

CWnd* make_list_object() { return new CListCtrl; }
CWnd* make_header_object() { return new CHeaderCtrl; }

}  // namespace

void register_list_control() {
    // Ties the class name to the widget factory, the message procedure and the factory of the C++
    // object. The header class gets an object factory only.
    register_control({"SysListView32", &make_list, &list_proc, &make_list_object, nullptr});
    register_window_class("SysHeader32", &make_header_object);
}

}  // namespace mx

namespace {
LRESULT send(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(w, m, wp, lp); }
// Widens through a signed type so that -1 keeps its sign and arrives in list_proc as -1.
WPARAM W(int i) { return static_cast<WPARAM>(static_cast<INT_PTR>(i)); }
template <class T>
LPARAM L(T* p) {
    return reinterpret_cast<LPARAM>(p);
}
}  // namespace

void mx_register_common_controls();

// Makes sure the controls are registered, creates the window, then attaches the control's
// procedure. The order matters: the class name must be known when the window is created, and the
// attachment needs the handle in m_hWnd. On failure nothing is attached.
BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    mx_register_common_controls();
    if (!CWnd::Create("SysListView32", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}

int CListCtrl::InsertColumn(int col, const LVCOLUMNA* column) {
    return static_cast<int>(send(m_hWnd, LVM_INSERTCOLUMNA, W(col), L(column)));
}

int CListCtrl::InsertColumn(int col, LPCSTR heading, int format, int width, int subitem) {
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.pszText = const_cast<LPSTR>(heading);
    c.fmt = format;
    // -1 means "not given" for width and subitem: the mask bit stays off, so list_proc uses the
    // default width and the column's own position.
    if (width != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (subitem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = subitem;
    }
    return InsertColumn(col, &c);
}

BOOL CListCtrl::DeleteColumn(int col) { return static_cast<BOOL>(send(m_hWnd, LVM_DELETECOLUMN, W(col))); }
BOOL CListCtrl::GetColumn(int col, LVCOLUMNA* c) const {
    return static_cast<BOOL>(send(m_hWnd, LVM_GETCOLUMNA, W(col), L(c)));
}
BOOL CListCtrl::SetColumn(int col, const LVCOLUMNA* c) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETCOLUMNA, W(col), L(c)));
}
int CListCtrl::GetColumnWidth(int col) const {
    return static_cast<int>(send(m_hWnd, LVM_GETCOLUMNWIDTH, W(col)));
}
BOOL CListCtrl::SetColumnWidth(int col, int width) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETCOLUMNWIDTH, W(col), MAKELPARAM(width, 0)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND h = reinterpret_cast<HWND>(send(m_hWnd, LVM_GETHEADER));
    return h ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(h)) : nullptr;
}

int CListCtrl::GetItemCount() const { return static_cast<int>(send(m_hWnd, LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEMA* item) {
    return static_cast<int>(send(m_hWnd, LVM_INSERTITEMA, 0, L(item)));
}
int CListCtrl::InsertItem(int index, LPCSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
// The shorter forms end up here. The mask decides which arguments count, so the zeros they pass
// for state, image or data are ignored unless their bit is set.
int CListCtrl::InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT statemask, int image,
                          LPARAM data) {
    LVITEMA it{};
    it.mask = mask;
    it.iItem = index;
    it.pszText = const_cast<LPSTR>(text);
    it.state = state;
    it.stateMask = statemask;
    it.iImage = image;
    it.lParam = data;
    return InsertItem(&it);
}
BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(send(m_hWnd, LVM_DELETEITEM, W(index))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(send(m_hWnd, LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEMA* item) const {
    return static_cast<BOOL>(send(m_hWnd, LVM_GETITEMA, 0, L(item)));
}
BOOL CListCtrl::SetItem(const LVITEMA* item) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETITEMA, 0, L(item)));
}
BOOL CListCtrl::SetItem(int index, int subitem, UINT mask, LPCSTR text, int image, UINT state, UINT statemask,
                        LPARAM data) {
    LVITEMA it{};
    it.mask = mask;
    it.iItem = index;
    it.iSubItem = subitem;
    it.pszText = const_cast<LPSTR>(text);
    it.iImage = image;
    it.state = state;
    it.stateMask = statemask;
    it.lParam = data;
    return SetItem(&it);
}

// Reads the widget's row directly and so needs no buffer and has no length limit. A bad row, a
// negative column, or a column the row holds no text for gives an empty string.
CString CListCtrl::GetItemText(int index, int subitem) const {
    auto* l = mx::widget_as<mx::list_widget>(m_hWnd);
    if (!l || !l->valid(index) || subitem < 0) return CString();
    const auto& texts = l->rows[static_cast<std::size_t>(index)].texts;
    std::size_t s = static_cast<std::size_t>(subitem);
    return s < texts.size() ? CString(texts[s].c_str()) : CString();
}

// Cuts the text to the caller's buffer and returns the length copied, 0 for a null buffer or a
// size below 1.
int CListCtrl::GetItemText(int index, int subitem, LPSTR buf, int size) const {
    LVITEMA it{};
    it.iSubItem = subitem;
    it.pszText = buf;
    it.cchTextMax = size;
    return static_cast<int>(send(m_hWnd, LVM_GETITEMTEXTA, W(index), L(&it)));
}

BOOL CListCtrl::SetItemText(int index, int subitem, LPCSTR text) {
    LVITEMA it{};
    it.iSubItem = subitem;
    it.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(send(m_hWnd, LVM_SETITEMTEXTA, W(index), L(&it)));
}

// Appends straight to the widget, with no message and no LVITEMA in between; -1 when the window
// has no list widget.
int ListAppendRow(CListCtrl& list, const LVAPPENDROWA& row, UINT mask) {
    auto* l = mx::widget_as<mx::list_widget>(list.m_hWnd);
    return l ? l->append(row, mask) : -1;
}

int ListAppendRows(CListCtrl& list, const LVAPPENDROWA* rows, int count, UINT mask) {
    auto* l = mx::widget_as<mx::list_widget>(list.m_hWnd);
    if (!l) return -1;
    // Null rows or a count below 1 is a successful append of nothing, 0, as distinct from -1 for a
    // missing widget.
    return rows && count > 0 ? l->append_rows(rows, count, mask) : 0;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEMA it{};
    it.mask = LVIF_PARAM;
    it.iItem = index;
    // 0 can mean a bad index or stored data that is 0; use GetItem where the difference matters.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(send(m_hWnd, LVM_GETITEMSTATE, W(index), static_cast<LPARAM>(mask)));
}

BOOL CListCtrl::GetCheck(int index) const {
    // The check box is the state image number in bits 12 to 15: 0 is no box, 1 unchecked, 2
    // checked. A state of 0x2000 shifted right by 12 gives 2, hence TRUE.
    return ((GetItemState(index, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
    // Writes image 2 (0x2000) or 1 (0x1000) under the state image mask alone, so selection and
    // focus are kept.
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEMA it{};
    it.state = state;
    it.stateMask = mask;
    return SetItemState(index, &it);
}

BOOL CListCtrl::SetItemState(int index, LVITEMA* item) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETITEMSTATE, W(index), L(item)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(send(m_hWnd, LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetNextItem(int index, int flags) const {
    return static_cast<int>(send(m_hWnd, LVM_GETNEXTITEM, W(index), static_cast<LPARAM>(flags)));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    // The part code goes in through the rectangle itself, so its left field is overwritten even
    // when the call then fails.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(send(m_hWnd, LVM_GETITEMRECT, W(index), L(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subitem, int code, CRect& rect) const {
    // Left carries the code and top the column, as LVM_GETSUBITEMRECT expects. The local copy
    // keeps the caller's rect unchanged on failure.
    RECT r{code, subitem, 0, 0};
    if (!send(m_hWnd, LVM_GETSUBITEMRECT, W(index), L(&r))) return FALSE;
    rect = r;
    return TRUE;
}

int CListCtrl::FindItem(LVFINDINFOA* info, int start) const {
    return static_cast<int>(send(m_hWnd, LVM_FINDITEMA, W(start), L(info)));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return static_cast<BOOL>(
        send(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(send(m_hWnd, LVM_HITTEST, 0, L(info)));
}
int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    LVHITTESTINFO hi{{pt.x, pt.y}, 0, -1, 0};
    int r = HitTest(&hi);
    if (flags) *flags = hi.flags;
    return r;
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
    return static_cast<int>(send(m_hWnd, LVM_SUBITEMHITTEST, 0, L(info)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partial) {
    return static_cast<BOOL>(send(m_hWnd, LVM_ENSUREVISIBLE, W(index), static_cast<LPARAM>(partial)));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(send(m_hWnd, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(send(m_hWnd, LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::RedrawItems(int first, int last) {
    return static_cast<BOOL>(send(m_hWnd, LVM_REDRAWITEMS, W(first), static_cast<LPARAM>(last)));
}
BOOL CListCtrl::Update(int index) { return static_cast<BOOL>(send(m_hWnd, LVM_UPDATE, W(index))); }
int CListCtrl::GetStringWidth(LPCSTR text) const {
    return static_cast<int>(send(m_hWnd, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int type) {
    LRESULT old = send(m_hWnd, LVM_SETIMAGELIST, W(type),
                       reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CListCtrl::GetImageList(int type) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(send(m_hWnd, LVM_GETIMAGELIST, W(type))));
}
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(send(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(send(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE));
}
BOOL CListCtrl::SetBkColor(COLORREF c) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(send(m_hWnd, LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkImage(LVBKIMAGE* image) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETBKIMAGEA, 0, reinterpret_cast<LPARAM>(image)));
}
BOOL CListCtrl::GetBkImage(LVBKIMAGE* image) const {
    return static_cast<BOOL>(send(m_hWnd, LVM_GETBKIMAGEA, 0, reinterpret_cast<LPARAM>(image)));
}
BOOL CListCtrl::SetTextBkColor(COLORREF c) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c)));
}
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(send(m_hWnd, LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF c) {
    return static_cast<BOOL>(send(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
}
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(send(m_hWnd, LVM_GETTEXTCOLOR)); }

CEdit* CListCtrl::EditLabel(int index) {
    HWND e = reinterpret_cast<HWND>(send(m_hWnd, LVM_EDITLABELA, W(index)));
    return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}
CEdit* CListCtrl::GetEditControl() const {
    HWND e = reinterpret_cast<HWND>(send(m_hWnd, LVM_GETEDITCONTROL));
    return e ? static_cast<CEdit*>(CWnd::FromHandle(e)) : nullptr;
}
CImageList* CListCtrl::CreateDragImage(int index, LPPOINT pt) {
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(send(m_hWnd, LVM_CREATEDRAGIMAGE, W(index), L(pt)));
    if (!h) return nullptr;
    // The new object takes the image list handle and nothing here keeps a pointer to it, so the
    // caller has to delete it.
    auto* l = new CImageList;
    l->Attach(h);
    return l;
}
