/*
 * Declares the list view's and header's messages, flags, structures and notification codes, with
 * the two classes through which a program uses them. A program fills an item or column structure,
 * sets mask bits for the fields that count, and passes it to a CListCtrl method. Answers come back
 * in the same structures, and events reach the parent as notifications whose structures begin with
 * an NMHDR. Each group of constants is guarded by one of its names, so a header that defined that
 * name earlier suppresses the whole group.
 */
#pragma once
// The list view ("SysListView32") in report and icon views, and its header
// ("SysHeader32"). Rows keep the program's bytes per column, item data,
// images and state bits; columns of width 0 are hidden; header images sit
// right of the title. Hit tests follow the report rules: without full-row
// select only the first column's icon and label hit. Notifications follow
// the Windows rules (state changes also for the program, clicks, keys,
// column clicks, drags and header tracking only for the user); a handler
// answering TRUE to HDN_BEGINTRACK or HDN_DIVIDERDBLCLICK refuses them.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"

#ifndef LVM_FIRST
// Messages are offsets from this base, for example LVM_HITTEST is 0x1000 + 18 = 0x1012. Names
// ending in A take byte strings.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_EDITLABELA (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETBKIMAGEA (LVM_FIRST + 68)
#define LVM_GETBKIMAGEA (LVM_FIRST + 69)
#endif

// The background picture: none, or the address of a bitmap among the
// program's own resources, "res://<the program's path>/#2/#<bitmap id>"
// (GetModuleFileName(NULL) names the program; 2 is the bitmap type). It is
// drawn centred behind the rows. Any other address (a file, another
// module, http) is refused and leaves the picture as it was: nothing is
// read from a file or the network through a list view.
#ifndef LVBKIF_SOURCE_NONE
#define LVBKIF_SOURCE_NONE 0x00000000
#define LVBKIF_SOURCE_URL 0x00000002
// Isolates the source kind from the other flag bits; compare the masked value, because
// LVBKIF_SOURCE_NONE is 0 and cannot be tested with a plain AND.
#define LVBKIF_SOURCE_MASK 0x00000003
#define LVBKIF_STYLE_NORMAL 0x00000000
#endif
// Used in both directions: pszImage is the address to set, or the buffer that GetBkImage fills up
// to cchImageMax.
struct LVBKIMAGEA {
    ULONG ulFlags;
    HBITMAP hbm;  // unused
    LPSTR pszImage;
    UINT cchImageMax;
    int xOffsetPercent;
    int yOffsetPercent;
};
typedef LVBKIMAGEA LVBKIMAGE;
typedef LVBKIMAGEA* LPLVBKIMAGE;

#ifndef LVS_ICON
// The view type is a number in the low two bits, not a set of flags. Style 0x0205 masked with
// LVS_TYPEMASK gives 1, a report view, and the rest is LVS_EDITLABELS and LVS_SINGLESEL. LVS_LIST
// is 3, so testing only the LVS_REPORT bit would match it too.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#endif
#ifndef LVS_EX_GRIDLINES
// A separate number space from the LVS_ styles: 0x0004 means check boxes here but single selection
// there. Pass these to SetExtendedStyle, not in the window style.
#define LVS_EX_GRIDLINES 0x0001
#define LVS_EX_SUBITEMIMAGES 0x0002
#define LVS_EX_CHECKBOXES 0x0004
#define LVS_EX_TRACKSELECT 0x0008
#define LVS_EX_HEADERDRAGDROP 0x0010
#define LVS_EX_FULLROWSELECT 0x0020
#endif

#ifndef LVIF_TEXT
// LVIF_ bits go into LVITEMA::mask and say which fields are valid; LVIS_ bits go into state and
// stateMask.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
// Overlay and state images are numbers packed into the state, in bits 8 to 11 and 12 to 15, so
// they are replaced as a whole through these masks.
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
#endif
#ifndef INDEXTOSTATEIMAGEMASK
// Image 2, a ticked check box, becomes 0x2000 and image 1 becomes 0x1000. The field holds 0 to 15;
// 16 would shift out to 0x10000, beyond LVIS_STATEIMAGEMASK.
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)
#endif
#ifndef LVCF_FMT
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
// Left alignment is 0, so mask the format first and compare the result.
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000
#endif
#ifndef LVFI_PARAM
// Chooses what a search compares: the item data, the text, or with LVFI_NEARESTXY a position.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040
#endif
#ifndef LVHT_NOWHERE
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
// Equals 0x000E. LVHT_ABOVE has the same bit as LVHT_ONITEMSTATEICON, so this mask also matches a
// point above the list; check the item index as well.
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040
#endif
#ifndef LVNI_ALL
// Zero sets no condition, so every item qualifies. The four state bits have the same values as
// their LVIS_ counterparts.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800
#endif
#ifndef LVSIL_NORMAL
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#endif
#ifndef LVIR_BOUNDS
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3
#endif
#ifndef LVSCW_AUTOSIZE
#define LVSCW_AUTOSIZE -1
#define LVSCW_AUTOSIZE_USEHEADER -2
#endif

#ifndef LVN_FIRST
// Notification codes count down from an unsigned wraparound: 0 - 100 is 0xFFFFFF9C, and
// LVN_ITEMCHANGED is 0xFFFFFF9B. Keep them unsigned when comparing.
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITA
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITA
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#endif

#ifndef HDM_FIRST
// Starts well above the highest list message here, 0x1045, so the two sets do not collide.
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#endif
#ifndef HDI_WIDTH
#define HDI_WIDTH 0x0001
// The same bit on purpose: an item has the one size field cxy for either direction.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_ORDER 0x0080
#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
// Image and alignment bits have the same values as the LVCFMT_ ones, so those parts of a column's
// format and a header item's format agree.
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#endif
#ifndef HDN_FIRST
// The codes run down from -300, below the last list code here, -155, so one handler can tell
// header and list events apart by code.
#define HDN_FIRST (0U - 300U)
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)
// Wide forms: never sent (the client is ANSI); declared for handlers that
// name both.
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
// Plain names mean the byte-string codes. Each wide code lies 20 lower, as with -301 and -321 for
// HDN_ITEMCHANGED, so both can be labels in one switch.
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA
#endif

// One cell of a row, or the row itself when iSubItem is 0. Fields whose bit is missing from mask
// are ignored when setting and not to be relied on after getting.
struct LVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Names the state bits to change. With stateMask LVIS_SELECTED and state 0 the row is
    // deselected and keeps its focus bit.
    UINT stateMask;
    // Text to store when setting; when getting, the caller's buffer, with its size in cchTextMax.
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
typedef LVITEMA LVITEM;
typedef LVITEMA LV_ITEM;
typedef LVITEMA* LPLVITEM;
// Follows the same mask rule as LVITEMA, with LVCF_ bits.
struct LVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
typedef LVCOLUMNA LVCOLUMN;
typedef LVCOLUMNA LV_COLUMN;
// flags decides which field is read: psz, lParam, or pt together with vkDirection.
struct LVFINDINFOA {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
typedef LVFINDINFOA LVFINDINFO;
// The caller sets pt in client coordinates; flags and the indexes are the answer.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;
// The NMHDR comes first so that a handler can cast the pointer it receives. To see what was
// gained, take uNewState without uOldState: 0x3 after 0x1 leaves 0x2, so the row was just
// selected.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;
// Repeats NMLISTVIEW's fields in the same order and adds the key flags at the end, so code reading
// the shorter form finds the same values.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;
// On Windows a cancelled label edit arrives with item.pszText null, so test it before using the
// text.
struct NMLVDISPINFOA {
    NMHDR hdr;
    LVITEMA item;
};
typedef NMLVDISPINFOA NMLVDISPINFO;
typedef NMLVDISPINFOA LV_DISPINFO;
#pragma pack(push, 1)
// Packed to one byte, so flags follows the two-byte key code directly; normal alignment would put
// two bytes between them and move the field.
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#pragma pack(pop)
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;
typedef NMLVKEYDOWN LV_KEYDOWN;
// The first two arguments are the item data of two rows, not their indexes, and the third is the
// value given to SortItems. Negative, zero or positive gives the order, so rows need item data
// that tells them apart.
typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

struct HDITEMA {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
typedef HDITEMA HDITEM;
typedef HDITEMA HD_ITEM;
typedef HDITEMA* LPHDITEM;
// pitem may be null on Windows, so a handler should test it before reading the width or text.
struct NMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
};
typedef NMHEADERA NMHEADER;
typedef NMHEADERA HD_NOTIFY;
typedef NMHEADERA* LPNMHEADER;

// The list's header: one item per column.
class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    int GetItemCount() const;
    BOOL GetItem(int index, HDITEMA* item) const;
    BOOL SetItem(int index, HDITEMA* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
};

// Adds no data members: columns, rows and settings belong to the list window, so they are
// reachable only while the window exists and through whichever wrapper names it.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns.
    int InsertColumn(int col, const LVCOLUMNA* column);
    // The -1 defaults mean not given, as in MFC, rather than a real width or subitem.
    int InsertColumn(int col, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subitem = -1);
    BOOL DeleteColumn(int col);
    BOOL GetColumn(int col, LVCOLUMNA* column) const;
    BOOL SetColumn(int col, const LVCOLUMNA* column);
    int GetColumnWidth(int col) const;
    // Takes pixels or one of the LVSCW_ values.
    BOOL SetColumnWidth(int col, int width);
    CHeaderCtrl* GetHeaderCtrl() const;

    // Items.
    int GetItemCount() const;
    // Use the returned index for later calls: a sorted list places the row by its text, so it may
    // differ from iItem, and -1 means failure.
    int InsertItem(const LVITEMA* item);
    int InsertItem(int index, LPCSTR text);
    int InsertItem(int index, LPCSTR text, int image);
    int InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT statemask, int image, LPARAM data);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEMA* item) const;
    BOOL SetItem(const LVITEMA* item);
    BOOL SetItem(int index, int subitem, UINT mask, LPCSTR text, int image, UINT state, UINT statemask,
                 LPARAM data);
    CString GetItemText(int index, int subitem) const;
    // size counts the terminating zero, so a longer text is cut to fit.
    int GetItemText(int index, int subitem, LPSTR buf, int size) const;
    BOOL SetItemText(int index, int subitem, LPCSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const;
    // The row's check box (LVS_EX_CHECKBOXES): TRUE when its state image
    // is 2. SetCheck writes image 2 or 1 through SetItemState, so the
    // change notices go out as for a click.
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);
    // Only bits in mask change: state 0 with mask LVIS_SELECTED deselects, while mask 0 changes
    // nothing.
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL SetItemState(int index, LVITEMA* item);
    UINT GetSelectedCount() const;
    // The search starts after index, so pass -1 for the first match and then each result in turn
    // until -1 comes back. Deleting a row shifts the later ones, so an index from before a
    // deletion must be corrected.
    int GetNextItem(int index, int flags) const;
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int index, int subitem, int code, CRect& rect) const;

    // Like GetNextItem it looks after start, so -1 includes the first row.
    int FindItem(LVFINDINFOA* info, int start = -1) const;
    // Sorting moves rows to new indexes while their item data goes with them; find a remembered
    // row by its data, not its old index.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    int HitTest(LVHITTESTINFO* info) const;
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info);
    // With partial_ok a row that already shows in part is left where it is.
    BOOL EnsureVisible(int index, BOOL partial_ok);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL RedrawItems(int first, int last);
    BOOL Update(int index);
    int GetStringWidth(LPCSTR text) const;

    CImageList* SetImageList(CImageList* list, int type);
    CImageList* GetImageList(int type) const;
    // Replaces the whole set. To add one style, combine it with GetExtendedStyle() first, or check
    // boxes and full-row selection are switched off.
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
    BOOL SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    BOOL SetTextBkColor(COLORREF colour);
    COLORREF GetTextBkColor() const;
    BOOL SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    // LVBKIF_SOURCE_URL with the program's own "res://" address, or
    // LVBKIF_SOURCE_NONE to remove the picture; FALSE for anything else,
    // which changes nothing.
    BOOL SetBkImage(LVBKIMAGE* image);
    // The picture's flags and address (cut to cchImageMax), offsets kept.
    BOOL GetBkImage(LVBKIMAGE* image) const;

    // The edit control lasts only as long as the edit, so do not keep the pointer; it is null when
    // editing could not start.
    CEdit* EditLabel(int index);
    CEdit* GetEditControl() const;
    // A new image list (owned by the caller) showing the item's icon and
    // label; *pt receives its upper-left corner in client coordinates.
    CImageList* CreateDragImage(int index, LPPOINT pt);
};
