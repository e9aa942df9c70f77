#pragma once
// entlist (entity-list kit): the steps the group dialogs built on the
// entity-list base take alike. The clipboard's OEM text read whole, the
// expression grid loaded from its list file and fitted to its window, the
// test whether a ticked expression gives a range and the two date boxes'
// histories as one option text (menu 390 of the found list is
// cnamesrch::showmenu). Nothing here owns what it is given; UI thread
// only; nothing throws.
#include <string>

#include "frame/cycombo.h"
#include "mfc/wnd/afxwin.h"
#include "qgrid/cmacgrid.h"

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

// " -refhistory{...} -outhistory{...}" of the two boxes' histories (each
// "@"-joined, at most 1999 characters) into buf: 0; -1 when it is not
// shorter than size (buf "").
int datehistories(cycombo& ref, cycombo& out, char* buf, int size);

}  // namespace groupq
