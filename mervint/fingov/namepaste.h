#pragma once
// namepaste (names pasted into a found list): the clipboard's OEM text
// taken as names over a master of names (cnamesrch, which splits it at "|"
// and line ends and keeps the names the master holds), refused whole with
// the buffer-limit box when it is too long for the dialog that pastes; and
// the found list's menu 390 commands of the director dialogs. UI thread
// only; nothing throws.
#include <string>

#include "qkit/cnamesrch.h"
#include "query/cfdialog.h"

namespace namepaste {

// The clipboard's OEM text into out: false when the clipboard holds none.
bool cliptext(std::string* out);
// The clipboard's names added to list: 0 for an empty clipboard; -1 with
// the buffer-limit box (OK, no icon; nothing added) when the text's length
// plus 200 is above maxlen; else cnamesrch::addnames' answer.
int paste(cnamesrch& names, clistctrl& list, long maxlen);
// A command of menu 390 on dlg's found list: Paste through paste() with
// maxlen, with the list's drawing held and the wait cursor; Clear and Copy
// as cnamesrch::runcommand. Then both counts and the buttons refreshed. 1
// when id is one of the menu's, else 0.
int runcommand(UINT id, cfdialog& dlg, cnamesrch& names, long maxlen);

}  // namespace namepaste
