// The group dialog kit: the marked list's click and icons and the
// clipboard line.
#include "groupq/dlgkit.h"

#include <cstring>

#include "mfc/wnd/cursor.h"
#include "rcs/clipboard.h"

namespace groupq {

// Flips row marks on icon clicks, builds the icon pair for them and reads one clipboard line for a
// paste. The callback works on the list it was constructed with, not the window passed to the
// click, so that list must outlive it.
cmarkcb::~cmarkcb() = default;

int cmarkcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int, int) {
    if (!onimage || row < 0) return 0;
    CWaitCursor wait;
    list_->setimage(row, list_->getimage(row) == 1 ? 0 : 1);
    if (repaint_) list_->Invalidate();
    return 0;
}

void loadmarkicons(CImageList& images, UINT off, UINT on) {
    if (images.GetSafeHandle() || !images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) return;
    // Off goes in first, which gives it index 0 and on index 1, the numbers the click sets.
    images.Add(AfxLoadIconRes(off));
    images.Add(AfxLoadIconRes(on));
}

int pasteline(std::vector<char>& line) {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    line.assign(cqdialog::kcmdmax, 0);
    clip.getline(line.data(), cqdialog::kcmdmax);
    clip.close();
    // Without a line end strcspn gives the text's length, so this only rewrites the terminator.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    return 0;
}

}  // namespace groupq
