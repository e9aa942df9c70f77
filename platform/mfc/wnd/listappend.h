#pragma once
// The list view's bulk append (ours, no Windows call or message): a row
// put in as InsertItem at the end (mask LVIF_TEXT | LVIF_PARAM, plus
// LVIF_IMAGE when asked) and SetItemText of each later text would put it
// (texts past the columns dropped; a sorted list places the row by its
// text), in one call and without LVN_INSERTITEM, for a list filled in bulk
// while its parent follows no insertions. The list keeps its own copies of
// the texts.
#include "mfc/wnd/listctrl.h"

// A row: its texts by column (texts[0] the item's own, null read as ""),
// their number, item data, and the image used with LVIF_IMAGE.
struct LVAPPENDROWA {
    const LPCSTR* texts;
    int count;
    LPARAM lParam;
    int iImage;
};

// Appends the row to the list; mask: LVIF_IMAGE or 0. The row's index,
// or -1 (no list window, no texts).
int ListAppendRow(CListCtrl& list, const LVAPPENDROWA& row, UINT mask);

// Appends the count rows in their order as ListAppendRow appends each, the
// list looked up once and repainted once. The rows that went in (a row
// without texts is passed), or -1 when there is no list window.
int ListAppendRows(CListCtrl& list, const LVAPPENDROWA* rows, int count, UINT mask);
