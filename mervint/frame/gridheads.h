#pragma once
// gridheads (grid header row): a dialog's grid shows each column title of
// its header row whole. Titles wider than their column wrap at blanks and
// the row grows to the tallest of them; a column narrower than its title's
// longest word grows to it; hidden columns (width 0) count nothing. The grid keeps the titles' other
// attributes.
#include "grid/view/gxwnd.h"

// Wraps the titles of row 0 and sets the row's height to what the tallest
// needs, at least min_height pixels; nothing without a window.
void fitheaderrow(CGXGridWnd& grid, int min_height);
