/*
 * Lets code drive one tab bar in two ways, by window messages numbered from TCM_FIRST or through
 * CTabCtrl's members, with TCITEMA carrying an item's data in both. The bar only reports and
 * changes which tab is current, so its user shows the matching page and places it with AdjustRect.
 */
#pragma once
// The tab bar ("SysTabControl32"): items with text, image and a
// pointer-wide value, the current item and the page area. It owns no pages.
// TCN_SELCHANGING (which may refuse) and TCN_SELCHANGE come for the user's
// changes only; SetCurSel sends nothing. Vertical (TCS_VERTICAL) and
// bottom/right (TCS_BOTTOM) placement follow the style.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"

#ifndef TCM_FIRST
#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#endif
#ifndef TCS_BOTTOM
// Bottom and right share bit 0x0002: it means right when TCS_VERTICAL is set too (0x0082), bottom
// otherwise.
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_VERTICAL 0x0080
#define TCS_MULTILINE 0x0200
#define TCS_BUTTONS 0x0100
#endif
#ifndef TCIF_TEXT
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002
#endif
#ifndef TCHT_NOWHERE
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// Both bits together (0x0006), so test flags with & rather than ==.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
#endif
#ifndef TCN_FIRST
// Unsigned wrap-around: the codes count down from 4294966746, so TCN_SELCHANGE is 4294966745, or
// -551 when read as an int.
#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
#endif

// mask (TCIF_*) says which fields count. When text is read, pszText is the caller's buffer and
// cchTextMax its size.
struct TCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef TCITEMA TCITEM;
typedef TCITEMA TC_ITEM;
// The caller fills pt; the hit test fills flags with TCHT_* bits.
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
typedef TCHITTESTINFO* LPTCHITTESTINFO;

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    LONG InsertItem(int index, const TCITEMA* item);
    LONG InsertItem(int index, LPCSTR text);
    LONG InsertItem(int index, LPCSTR text, int image);
    LONG InsertItem(UINT mask, int index, LPCSTR text, int image, LPARAM data);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL GetItem(int index, TCITEMA* item) const;
    BOOL SetItem(int index, TCITEMA* item);
    BOOL GetItemRect(int index, LPRECT rect) const;
    int GetCurSel() const;
    // As this sends no TCN_SELCHANGE, the caller must switch the page itself.
    int SetCurSel(int index);
    int GetCurFocus() const;
    void SetCurFocus(int index);
    BOOL HighlightItem(int index, BOOL highlight = TRUE);
    int HitTest(TCHITTESTINFO* info) const;
    // Changes rect in place: larger TRUE turns a page area into the bar's whole rectangle, FALSE
    // the reverse.
    void AdjustRect(BOOL larger, LPRECT rect);
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
};
