#pragma once
// plgridutil (planner grid helpers): the steps the queue and history pages
// share over their grids: the column-wise find with its find window, the
// command menu, the command info panel and the command text that the
// query dialog gets. The find window belongs to the page that holds its
// pointer; these helpers only show, hide and read it.
#include <string>

#include "frame/csscryptdlg.h"
#include "frame/findwnd.h"
#include "grid/view/gxwnd.h"

namespace btpl {

// Finds text below the current cell of g (from (1, 1), made current, when
// there is none), down the column, then column by column from row 1,
// wrapping to column 1; hits in hidden columns are passed over. A hit
// becomes current: 1. Back at the starting column: "Cannot find '<text>'"
// in a box "Find" with icon over owner, 0. No rows or columns: "No rows or
// columns present", -1.
int findingrid(CGXGridWnd& g, CWnd* owner, const char* text, BOOL matchcase, UINT icon);

// A command without its leading comment: when "/*" and a later "*/"
// occur, the text up to and including the first such "*/" is dropped.
std::string withoutcomment(const std::string& text);

// The columns of a page's grid that its command menu reads.
struct cmdcols {
    ROWCOL shown;    // the command as shown
    ROWCOL status;   // "OK", "NOTOK", ...
    ROWCOL qtext;    // the query text
    ROWCOL command;  // the command
};

// Shows the planner's command menu over owner at screen + (5, 5) for the
// cell (row, col) of g, without Copy and Insert. View, Meaning and Add are
// enabled on a non-empty shown command of a data row; Info there too when
// its status is "NOTOK", or "OK" with a query text. Answers the picked
// item; 0 when none was picked, the menu is missing or row holds no data.
UINT pickcmd(CGXGridWnd& g, CWnd* owner, const cmdcols& cols, ROWCOL row, ROWCOL col, CPoint screen);

// Shows info (created over parent when it has no window yet) with the
// query text and the command.
void showcmdinfo(csscryptdlg& info, CWnd* parent, const char* qtext, const char* command);

// The find window's calls (frame/findwnd.h).
using findwnd::findasked;
using findwnd::findwndshown;
using findwnd::hidefindwnd;
using findwnd::isfindkey;
using findwnd::msgowner;
using findwnd::showfindwnd;

}  // namespace btpl
