#pragma once
// dlgkit (group dialog kit): the steps the group query dialogs take alike.
// The icon list of a marked list and its click, the master options read
// into master file paths and the clipboard line a paste reads. Nothing
// here owns what it is given; failures answer -1 or false and change
// nothing further. UI thread only; nothing throws.
#include <cstring>
#include <vector>

#include "core/clistctrl.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace groupq {

// The callback of a marked list: a click on a row's icon flips its mark
// (image 1 marked, 0 not); with repaint the list is invalidated after.
class cmarkcb : public clistctrl::cqualifier {
public:
    cmarkcb(clistctrl* list, int repaint) noexcept : list_(list), repaint_(repaint) {}
    ~cmarkcb() override;
    int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                      int modifier, int x, int y) override;

private:
    clistctrl* list_;
    int repaint_;
};

// The two 16x16 icons off and on into images, once (an image list made
// already is left as it is).
void loadmarkicons(CImageList& images, UINT off, UINT on);

// Each "key{value}" option of opt in order: the value's master file path
// (empty when the dialog has none) to fn. A null or empty opt: nothing.
template <class F>
void eachmaster(cqdialog& dlg, const char* opt, const char* key, F&& fn) {
    if (!opt || !*opt) return;
    std::vector<char> copy(cqdialog::kcmdmax);
    strncpyz(copy.data(), opt, cqdialog::kcmdmax);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield(key, value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        dlg.getmasterfile(path, static_cast<int>(sizeof path), value);
        fn(static_cast<const char*>(path));
    }
}

// The clipboard's first line without its line end and outer blanks into
// line (resized to cqdialog::kcmdmax): 0; -1 when the clipboard does not
// open.
int pasteline(std::vector<char>& line);

}  // namespace groupq
