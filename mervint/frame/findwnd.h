#pragma once
// findwnd (find window): a window's find box, CFindReplaceDialog without
// up/down and whole word, made on first use, shown again after, and its
// notices read.
#include "mfc/wnd/findreplace.h"

namespace findwnd {

// Ctrl+F pressed: true for the key-down that opens a find window.
bool isfindkey(const MSG* msg);

// Shows find, first creating it over owner (no up/down, no whole word)
// when it has no window; a failed creation leaves find as it was.
void showfindwnd(CFindReplaceDialog*& find, CWnd* owner);

// Hides find when it has a window.
void hidefindwnd(CFindReplaceDialog* find);

// 1 when find has a visible window, else 0.
int findwndshown(CFindReplaceDialog* find);

// The window a message about find's search goes over: find while it
// shows, so that once the message is answered the keyboard is back in the
// find window (Escape closes it, a new text can be typed at once); else
// owner.
CWnd* msgowner(CFindReplaceDialog* find, CWnd* owner);

// Reads the find window's notice lp for find: true, with text and
// matchcase, when it asks for the next hit. A closing window sets find to
// null; a notice from another window is passed over (false).
bool findasked(CFindReplaceDialog*& find, LPARAM lp, CString& text, BOOL& matchcase);

}  // namespace findwnd
