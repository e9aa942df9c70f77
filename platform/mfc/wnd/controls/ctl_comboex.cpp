// The extended combo box: the combo box's widget and procedure, with an
// image list whose images show beside the items' texts.
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QVariant>

#include <cstring>

#include "mfc/wnd/controls/imagelist_qt.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/imagelist.h"

// Runs a combo box whose items carry image, overlay, indent and item data beside their text. The
// item and image list methods of CComboBoxEx send CBEM_ messages; comboex_proc answers them, keeps
// the extra fields in Qt item roles and hands texts, item data and messages it does not know to
// combo_window_proc. The image list's handle lives in a property of the widget. Create registers
// the controls, makes the window and attaches the procedure last, since that is looked up through
// the window's record.
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

namespace mx {
namespace {

// Per item, beside the combo's own roles (text bytes, item data).
constexpr int kImageRole = Qt::UserRole + 20;
// Stored and handed back by CBEM_GETITEMA, but show_icon draws from kImageRole alone.
constexpr int kSelectedImageRole = Qt::UserRole + 21;
constexpr int kOverlayRole = Qt::UserRole + 22;
constexpr int kIndentRole = Qt::UserRole + 23;
constexpr char kListProperty[] = "mx_comboex_images";

// The handle travels as an integer that QVariant can hold; without the property the value is 0, a
// null handle.
HIMAGELIST images_of(QComboBox* c) {
    return reinterpret_cast<HIMAGELIST>(c->property(kListProperty).value<qulonglong>());
}

int role_int(QComboBox* c, int i, int role) {
    const QVariant v = c->itemData(i, role);
    return v.isValid() ? v.toInt() : 0;
}

// Sets the icon even when it stays empty: with no list, or an index outside it such as -1, the
// empty QIcon wipes the one shown before.
void show_icon(QComboBox* c, int i) {
    QIcon icon;
    auto list = imagelist_get(images_of(c));
    const int image = role_int(c, i, kImageRole);
    if (list && image >= 0 && image < static_cast<int>(list->images.size()))
        icon = QIcon(QPixmap::fromImage(list->images[static_cast<std::size_t>(image)]));
    c->setItemIcon(i, icon);
}

// Runs when the list changes. Items are visited even without a new list, because show_icon must
// then clear the old pictures.
void show_icons(QComboBox* c) {
    if (auto list = imagelist_get(images_of(c))) c->setIconSize(QSize(list->cx, list->cy));
    for (int i = 0; i < c->count(); ++i) show_icon(c, i);
}

// The fields mask names, from item onto index i.
void set_fields(HWND w, QComboBox* c, int i, const COMBOBOXEXITEMA& item) {
    // Fields the mask leaves out keep their stored values, so a caller can change one and leave
    // the rest.
    if (item.mask & CBEIF_IMAGE) c->setItemData(i, item.iImage, kImageRole);
    if (item.mask & CBEIF_SELECTEDIMAGE) c->setItemData(i, item.iSelectedImage, kSelectedImageRole);
    if (item.mask & CBEIF_OVERLAY) c->setItemData(i, item.iOverlay, kOverlayRole);
    if (item.mask & CBEIF_INDENT) c->setItemData(i, item.iIndent, kIndentRole);
    // Item data goes through the combo's own message and not a role here, so CB_GETITEMDATA and
    // CBEM_GETITEMA read the same value.
    if (item.mask & CBEIF_LPARAM) combo_window_proc(w, CB_SETITEMDATA, static_cast<WPARAM>(i), item.lParam);
    show_icon(c, i);
}

LRESULT comboex_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = widget_as<QComboBox>(w);
    switch (msg) {
    case CBEM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const COMBOBOXEXITEMA*>(lp);
        if (!c || !item) return -1;
        const char* text = (item->mask & CBEIF_TEXT) && item->pszText ? item->pszText : "";
        // An index below 0 or past the end becomes -1, which CB_INSERTSTRING takes as append. With
        // 3 items, 3 inserts after the last one and 4 turns into -1.
        const WPARAM at = item->iItem < 0 || item->iItem > c->count() ? static_cast<WPARAM>(-1)
                                                                      : static_cast<WPARAM>(item->iItem);
        // While the guard lives, in_program_change() is true, which marks the insertion as the
        // program's and not the user's.
        program_change guard;
        const auto i =
            static_cast<int>(combo_window_proc(w, CB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text)));
        if (i < 0) return -1;
        set_fields(w, c, i, *item);
        return i;
    }
    case CBEM_SETITEMA: {
        const auto* item = reinterpret_cast<const COMBOBOXEXITEMA*>(lp);
        if (!c || !item || item->iItem < 0 || item->iItem >= c->count()) return FALSE;
        const int i = static_cast<int>(item->iItem);
        program_change guard;
        if ((item->mask & CBEIF_TEXT) && item->pszText) {
            // The text by replacing the item, its other fields kept.
            COMBOBOXEXITEMA keep{};
            keep.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
            keep.iItem = i;
            // Deleting the item takes its roles and data with it, so they are read through this
            // same procedure first and written back after the insertion.
            comboex_proc(w, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&keep));
            // The deletion takes the selection off this item, so whether it was current is noted
            // beforehand and CB_SETCURSEL restores it.
            const bool current = c->currentIndex() == i;
            combo_window_proc(w, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
            combo_window_proc(w, CB_INSERTSTRING, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(item->pszText));
            set_fields(w, c, i, keep);
            if (current) combo_window_proc(w, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        // Written after keep, so the caller's fields win over the restored ones.
        set_fields(w, c, i, *item);
        return TRUE;
    }
    case CBEM_GETITEMA: {
        auto* item = reinterpret_cast<COMBOBOXEXITEMA*>(lp);
        if (!c || !item || item->iItem < 0 || item->iItem >= c->count()) return FALSE;
        const int i = static_cast<int>(item->iItem);
        if ((item->mask & CBEIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            // A failed length query gives a negative value, taken as 0; the one extra byte holds
            // the terminator.
            const auto len = combo_window_proc(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
            std::string text(static_cast<std::size_t>(len > 0 ? len : 0) + 1, '\0');
            combo_window_proc(w, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            // CB_GETLBTEXT takes no buffer size, so the text went into a local string first;
            // copy_out cuts it to cchTextMax, terminator included.
            copy_out(text.c_str(), item->pszText, static_cast<std::size_t>(item->cchTextMax));
        }
        if (item->mask & CBEIF_IMAGE) item->iImage = role_int(c, i, kImageRole);
        if (item->mask & CBEIF_SELECTEDIMAGE) item->iSelectedImage = role_int(c, i, kSelectedImageRole);
        if (item->mask & CBEIF_OVERLAY) item->iOverlay = role_int(c, i, kOverlayRole);
        if (item->mask & CBEIF_INDENT) item->iIndent = role_int(c, i, kIndentRole);
        if (item->mask & CBEIF_LPARAM)
            item->lParam = combo_window_proc(w, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        return TRUE;
    }
    case CBEM_SETIMAGELIST: {
        if (!c) return 0;
        // Read before the property is overwritten, since the message returns the previous list.
        HIMAGELIST old = images_of(c);
        c->setProperty(kListProperty, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lp)));
        show_icons(c);
        return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST: return c ? reinterpret_cast<LRESULT>(images_of(c)) : 0;
    default: return combo_window_proc(w, msg, wp, lp);
    }
}

// Items of a template ("a|b") are plain texts without images.
void comboex_init(HWND w, const dlg_item& item) {
    if (!item.items) return;
    const std::string all = item.items;
    // Splits at '\n'. "a\nb" gives "a", then pos 2 finds no further '\n', so "b" runs to the end
    // and the loop breaks. The <= admits pos equal to the size, so a text ending in '\n' adds a
    // last empty item.
    for (std::size_t pos = 0; pos <= all.size();) {
        const std::size_t nl = all.find('\n', pos);
        std::string one = all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        COMBOBOXEXITEMA it{};
        it.mask = CBEIF_TEXT;
        // -1 appends, so the items keep the template's order.
        it.iItem = -1;
        it.pszText = one.data();
        comboex_proc(w, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

CWnd* make_comboex_object() { return new CComboBoxEx; }

}  // namespace

void register_comboex() {
    // attach_control_proc later finds the procedure by this class name, so Create must use the
    // same one.
    register_control(
        {"ComboBoxEx32", &make_combo_widget, &comboex_proc, &make_comboex_object, &comboex_init});
}

}  // namespace mx

namespace {
LRESULT send(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ::SendMessage(w, m, wp, lp); }
}  // namespace

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    if (!CWnd::Create("ComboBoxEx32", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
    return static_cast<int>(send(m_hWnd, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
int CComboBoxEx::DeleteItem(int index) {
    // comboex_proc has no case for this message, so it reaches combo_window_proc as it is.
    return static_cast<int>(send(m_hWnd, CBEM_DELETEITEM, static_cast<WPARAM>(index), 0));
}
BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) {
    return static_cast<BOOL>(send(m_hWnd, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* item) {
    return static_cast<BOOL>(send(m_hWnd, CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
}
CImageList* CComboBoxEx::SetImageList(CImageList* list) {
    // A null list sends a null handle, which takes the images off the items; the list set before
    // is returned.
    auto old = reinterpret_cast<HIMAGELIST>(
        send(m_hWnd, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
    return CImageList::FromHandle(old);
}
CImageList* CComboBoxEx::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(send(m_hWnd, CBEM_GETIMAGELIST, 0, 0)));
}
