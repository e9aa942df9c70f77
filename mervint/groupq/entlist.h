#pragma once
// entlist (entity-list kit): the steps the group dialogs built on the
// entity-list base take alike. The clipboard's OEM text read whole, the
// expression grid loaded from its list file and fitted to its window, the
// test whether a ticked expression gives a range, the two date boxes
// required and recalled (their histories are cqdialog::datehistory; menu
// 390 of the found list is cnamesrch::showmenu). Nothing here owns what it is
// given; UI thread only; nothing throws.
#include <string>

#include "frame/cycombo.h"
#include "mfc/wnd/afxwin.h"
#include "query/qgrid/cmacgrid.h"
#include "textutil/cursor.h"

namespace groupq {

// The clipboard's OEM text whole into out: true; false (out empty) when
// the clipboard does not open or holds none.
bool clipboardtext(std::string* out);

// The expression grid on control id loaded from the list file path
// (fields separated by "|"); an empty path: nothing.
void loadexprgrid(cmacgrid& grid, UINT id, const char* path);
// A ready grid told its own window's size again, so that it lays out its
// columns; nothing before that.
void fitexprgrid(cmacgrid& grid);
// 1 when one of the "@"-joined rows of a grid's selection text has at
// most four "|" fields and a non-empty second or third (a range from or
// to); else 0.
int hasrange(const char* list);

// Both date boxes holding a text (at most 199 characters read): 0; else
// -1 after "Please enter Reference date" or "Please enter Output date",
// for the first empty one. A box without a window counts as empty.
int needdates(cycombo& ref, cycombo& out);

}  // namespace groupq
