#pragma once
// plgridutil (planner grid helpers): the steps the queue and history pages
// share over their grids: the column-wise find and the command text that
// the query dialog gets.
#include <string>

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

}  // namespace btpl
