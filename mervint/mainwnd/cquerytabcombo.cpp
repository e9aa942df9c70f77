// cquerytabcombo: the page-title and trigger-history combos of the ribbon.
#include "mainwnd/cquerytabcombo.h"

#include <string>

#include "app/cwinappex.h"
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/querykinds.h"

// A pick in the combo becomes a selection in the navigator: the caption leads to an item name, the
// name to a page, and that page's pane selects the row. Two guards keep this from feeding back:
// quiet_ sends nested selections straight to the base class, and recordtriggers is 0 while an
// entry is being opened. triggerpos moves only after the pane was told to select.
int triggerpos = 0;
int recordtriggers = 1;

IMPLEMENT_DYNAMIC(cquerytabcombo, CMFCRibbonComboBox)

cquerytabcombo::cquerytabcombo(UINT id, BOOL hasedit, int width, LPCSTR label, int image)
    : CMFCRibbonComboBox(id, hasedit, width, label, image) {}

int cquerytabcombo::additem(const char* text, DWORD_PTR data, int unique) {
    if (!text) return -1;
    if (!unique || FindItem(text) < 0) AddItem(text, data);
    // With unique set and the text already listed, this is still the last index and not the
    // match's: 2 for a list of three.
    return static_cast<int>(GetCount()) - 1;
}

void cquerytabcombo::selectquiet(int index) {
    const bool was = quiet_;
    quiet_ = true;
    SelectItem(index);
    // Restoring the earlier value keeps the guard up when this runs inside onselect.
    quiet_ = was;
}

void cquerytabcombo::OnSelectItem(int item) {
    if (quiet_) {
        CMFCRibbonComboBox::OnSelectItem(item);
        return;
    }
    onselect(item);
}

void cquerytabcombo::onselect(int item) {
    // Opening the entry selects it again: that selection only marks it.
    quiet_ = true;
    cqdview* view = cqdview::get();
    auto* frame = dynamic_cast<cchildfrm*>(theapp.findframe(theapp.querytemplate()));
    if (view && frame && item >= 0 && item < GetCount()) {
        std::string caption = GetItem(item);
        // Searching on from at + 1 keeps the surviving "&" from pairing again: "A&&&&B" becomes
        // "A&&B".
        for (std::size_t at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at + 1))
            caption.erase(at, 1);
        const char* name = caption.empty() ? nullptr : qkinds::disptoitem(caption.c_str());
        const int group = name ? cqdview::findquerygroup(name) : -1;
        if (group >= 0 && group < cmfcoutlookbar::kpanes && frame->navbar.panes[group]) {
            const std::string itemname = name;
            recordtriggers = 0;
            frame->navbar.panes[group]->selectitem(itemname.c_str(), -1, 0);
            frame->shownavigatorpane(-1);
            recordtriggers = 1;
            triggerpos = item;
        }
    }
    // quiet_ is still true here, so a selection that re-enters OnSelectItem goes to the base.
    if (item >= 0 && item < GetCount())
        SelectItem(item);
    else
        CMFCRibbonComboBox::OnSelectItem(item);
    quiet_ = false;
}
