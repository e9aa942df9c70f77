#pragma once
// dsgpage (designation page parts): what the two pages of the designation
// query (cdsgcatdlg, cdsgsmpldlg) share: their host, the host's keys, the
// mark icons and the masters named in the host's spec. The page owns its
// image list; these only fill or read it. UI thread only; nothing throws.
#include <functional>

#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class cqdialog;

namespace dsgpage {

// The page's parent as the query dialog: null without a window or for a
// parent of another kind.
cqdialog* host(const CWnd& page);
// Ctrl+F2 on the page offered to its host first: true when the host took
// it (the page then stops); false for any other message or without a host.
bool forwardkeys(const CWnd& page, MSG* msg);
// The marks' image list made (16 by 16) with the icons off (image 0) and
// on (image 1); nothing when it exists or cannot be made.
void makemarks(CImageList& marks, UINT off, UINT on);
// For each "key{value}" of masters (value up to 2000 characters), use with
// the value's path from the host; other words are stepped over. An empty
// or null masters logs "No master files were specified!"; nothing without
// a host.
void readmasters(const CWnd& page, const char* masters, const char* key,
                 const std::function<void(const char* path)>& use);

}  // namespace dsgpage
