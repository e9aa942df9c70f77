// drivefind (drive control finder): the control a drive word acts on, shared
// by the words of every drive file.
#pragma once

#include <string>

class CWnd;

namespace drivefind {

// Control id of a visible window whose caption holds caption (any window
// for ""); null when none has one. Of several, one accepts takes (any when
// null) is taken first, and of those the one in the window in front (the
// modal dialog, the active window, the active document window), else the
// first in the windows' order. A control that is no such window's own
// child is looked for below the windows whose caption holds a given
// caption, the innermost first.
CWnd* control(int id, const std::string& caption, bool (*accepts)(CWnd*) = nullptr);

}  // namespace drivefind
