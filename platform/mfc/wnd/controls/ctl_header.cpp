// The list view's header: a window of class "SysHeader32" without a widget
// of its own (the list draws it), whose HDM_ messages read and change the
// list's columns. Its notifications go to the list, whose own handling
// turns an item click into LVN_COLUMNCLICK and fits a column on a divider
// double-click; a handler that answers them first can refuse both.
#include "mfc/wnd/controls/ctl_listctrl_qt.h"
#include "mfc/wnd/controls/imagelist_qt.h"

// Answers HDM_ messages for a header that is a window record without a widget, by working on the
// list's own column data. CHeaderCtrl sends the message; list_header_proc finds the list through
// the header's parent and reads or writes its cols and header_images. There is no second copy to
// keep in step, so after a change the list only has to be repainted. Column indexes are checked
// against the current columns before use.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace mx {

// Null when the header has no record; list_header_proc then falls back to control_default.
list_widget* header_list(HWND header) {
    window_record* r = table_get(header);
    return r ? widget_as<list_widget>(r->parent) : nullptr;
}

LRESULT list_header_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    list_widget* l = header_list(w);
    if (!l) return control_default(w, msg, wp, lp);
    // wp is a column index for the item messages alone; the others do not look at ok.
    int i = static_cast<int>(wp);
    bool ok = i >= 0 && i < static_cast<int>(l->cols.size());
    switch (msg) {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(l->cols.size());
    case HDM_GETITEMA: {
        auto* hd = reinterpret_cast<HDITEMA*>(lp);
        if (!ok || !hd) return FALSE;
        const lv_column& c = l->cols[static_cast<std::size_t>(i)];
        if (hd->mask & HDI_WIDTH) hd->cxy = c.width;
        if ((hd->mask & HDI_TEXT) && hd->pszText && hd->cchTextMax > 0)
            copy_out(c.text, hd->pszText, static_cast<std::size_t>(hd->cchTextMax));
        // Built from the column: an image index of 0 or more adds HDF_IMAGE, so a format read here
        // and written back by HDM_SETITEMA keeps the image.
        if (hd->mask & HDI_FORMAT)
            hd->fmt =
                (c.fmt & HDF_JUSTIFYMASK) | HDF_STRING | (c.image >= 0 ? HDF_IMAGE | HDF_BITMAP_ON_RIGHT : 0);
        if (hd->mask & HDI_LPARAM) hd->lParam = c.lparam;
        if (hd->mask & HDI_IMAGE) hd->iImage = c.image;
        // Columns stand in index order, so order and index are one.
        if (hd->mask & HDI_ORDER) hd->iOrder = i;
        return TRUE;
    }
    case HDM_SETITEMA: {
        auto* hd = reinterpret_cast<const HDITEMA*>(lp);
        if (!ok || !hd) return FALSE;
        lv_column& c = l->cols[static_cast<std::size_t>(i)];
        // A negative width becomes 0, a hidden column.
        if (hd->mask & HDI_WIDTH) c.width = std::max(0, hd->cxy);
        if (hd->mask & HDI_TEXT) c.text = hd->pszText ? hd->pszText : "";
        if (hd->mask & HDI_FORMAT) {
            // Only the justify bits are taken over. A format without HDF_IMAGE removes the image,
            // unless the same call supplies one, which the HDI_IMAGE branch below stores.
            c.fmt = (c.fmt & ~HDF_JUSTIFYMASK) | (hd->fmt & HDF_JUSTIFYMASK);
            if (!(hd->fmt & HDF_IMAGE) && !(hd->mask & HDI_IMAGE)) c.image = -1;
        }
        if (hd->mask & HDI_LPARAM) c.lparam = hd->lParam;
        if (hd->mask & HDI_IMAGE) c.image = hd->iImage;
        l->update();
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!ok || !r) return FALSE;
        // With widths 50, 30 and 80, column 2 runs from 80 to 160. A list that shows no header
        // gives a height of 0.
        int left = l->column_left(i);
        *r = RECT{left, 0, left + l->cols[static_cast<std::size_t>(i)].width, l->header_height()};
        return TRUE;
    }
    case HDM_SETIMAGELIST: {
        // Kept aside because the message returns the list it replaces.
        HIMAGELIST old = l->header_images;
        l->header_images = reinterpret_cast<HIMAGELIST>(lp);
        l->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(l->header_images);
    default: return control_default(w, msg, wp, lp);
    }
}

}  // namespace mx

namespace {
LRESULT hsend(HWND w, UINT m, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(w, m, wp, lp); }
}  // namespace

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(hsend(m_hWnd, HDM_GETITEMCOUNT)); }
BOOL CHeaderCtrl::GetItem(int index, HDITEMA* item) const {
    return static_cast<BOOL>(
        hsend(m_hWnd, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::SetItem(int index, HDITEMA* item) {
    return static_cast<BOOL>(
        hsend(m_hWnd, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(
        hsend(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
CImageList* CHeaderCtrl::SetImageList(CImageList* list) {
    // A null list stores a null handle and so takes the images off the header.
    LRESULT old =
        hsend(m_hWnd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CHeaderCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(hsend(m_hWnd, HDM_GETIMAGELIST)));
}
