/*
 * Gives code written for the Windows tree view its vocabulary: messages, style and state bits,
 * notification codes and the structures they carry, plus the CTreeCtrl class that wraps the
 * control. A program fills a tree through InsertItem, keeps the returned handles, and walks or
 * changes items by passing them back. What happens in the tree comes back as a notification whose
 * structure starts with an NMHDR, and the code there tells which structure to read. Each block of
 * constants stands behind one guard, so a header that defines the guard name must supply the whole
 * block.
 */
#pragma once
// The tree control ("SysTreeView32"). Items are HTREEITEM handles holding a
// 31-bit id that is never given to a later item, so handles survive "%ld"
// texts and item data, and a deleted item's handle names nothing. Members
// and TVM_ messages share one implementation; notifications follow the
// Windows rules (selection changes also for the program, expansion only by
// the user, TVN_DELETEITEM always).
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"

#ifndef TVM_EDITLABELA
#define TVM_EDITLABELA (TV_FIRST + 14)
#define TVM_EDITLABEL TVM_EDITLABELA
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#endif

#ifndef TVS_HASBUTTONS
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NOHSCROLL 0x8000
#endif

#ifndef TVIS_SELECTED
// State bits are written together with a mask naming the bits to touch. The low byte holds
// independent flags, while the two mask fields above it hold small numbers: bits 8 to 11 the
// overlay image, bits 12 to 15 the state image.
#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000
#endif
#ifndef INDEXTOSTATEIMAGEMASK
// Moves a state image number into the TVIS_STATEIMAGEMASK field: 2 becomes 0x2000. The field has
// four bits, so 15 is the largest number that fits; 16 gives 0x10000, outside the mask.
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)
#endif

#ifndef TVN_FIRST
// Codes count down from an unsigned base that wraps round, matching the unsigned code field of
// NMHDR. With a 32-bit UINT, TVN_SELCHANGED is 4294966894, the bit pattern of -402, so compare it
// as UINT.
#define TVN_FIRST (0U - 400U)
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_BEGINDRAGA (TVN_FIRST - 7)
#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10)
#define TVN_ENDLABELEDITA (TVN_FIRST - 11)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_BEGINDRAG TVN_BEGINDRAGA
#define TVN_BEGINRDRAG TVN_BEGINRDRAGA
#define TVN_DELETEITEM TVN_DELETEITEMA
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITA
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITA
#endif

#ifndef TVC_UNKNOWN
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#endif

// The NMHDR comes first so that the NMHDR pointer a handler receives can be cast to this type once
// the code is known. Which of the other fields carry meaning depends on that code.
struct NMTREEVIEWA {
    NMHDR hdr;
    UINT action;
    TVITEMA itemOld;
    TVITEMA itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEWA NMTREEVIEW;
typedef NMTREEVIEWA* LPNMTREEVIEW;
struct NMTVDISPINFOA {
    NMHDR hdr;
    TVITEMA item;
};
typedef NMTVDISPINFOA NMTVDISPINFO;
typedef NMTVDISPINFOA TV_DISPINFO;
typedef NMTVDISPINFOA* LPNMTVDISPINFO;
#pragma pack(push, 1)
// Packed to one byte so that flags follows wVKey directly, as in the Windows layout. With a
// 24-byte NMHDR, flags sits at offset 26 instead of 28, so don't bind an ordinary UINT pointer to
// it.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#pragma pack(pop)
typedef NMTVKEYDOWN* LPNMTVKEYDOWN;
typedef TVHITTESTINFO* LPTVHITTESTINFO;
typedef TVINSERTSTRUCTA* LPTVINSERTSTRUCTA;
typedef TVINSERTSTRUCTA* LPTVINSERTSTRUCT;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(LPTVINSERTSTRUCTA ins);
    // The mask decides which of the arguments count, and statemask does the same for the single
    // bits of state.
    HTREEITEM InsertItem(UINT mask, LPCSTR text, int image, int selimage, UINT state, UINT statemask,
                         LPARAM data, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // Plain integers choose this overload: InsertItem("a", 0, 0) passes two image numbers, not a
    // null parent and a null predecessor.
    HTREEITEM InsertItem(LPCSTR text, int image, int selimage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    BOOL GetItem(TVITEMA* item) const;
    BOOL SetItem(TVITEMA* item);
    BOOL SetItem(HTREEITEM item, UINT mask, LPCSTR text, int image, int selimage, UINT state, UINT statemask,
                 LPARAM data);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selimage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selimage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    // Only bits set in mask change: (item, TVIS_BOLD, TVIS_BOLD) makes the text bold, (item, 0,
    // TVIS_BOLD) makes it plain again.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL text_only) const;

    UINT GetCount() const;
    UINT GetVisibleCount() const;
    UINT GetIndent() const;
    void SetIndent(UINT indent);
    int GetScrollTime() const;
    int SetScrollTime(int ms);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF colour);
    CImageList* GetImageList(int type) const;
    CImageList* SetImageList(CImageList* list, int type);

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;

    BOOL Expand(HTREEITEM item, UINT action);
    BOOL Select(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item);
    BOOL SelectDropTarget(HTREEITEM item);
    BOOL SelectSetFirstVisible(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);
    BOOL SortChildren(HTREEITEM item);

    HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;

    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    // A new image list (owned by the caller) showing the item's image and text.
    CImageList* CreateDragImage(HTREEITEM item);
};
