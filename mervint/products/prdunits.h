#pragma once
// prdunits (product unit boxes): the unit master "mrprunit.dt" (index
// "mrpruk1" over field code, product code and unit name) and the unit
// boxes of the product and raw-material pages, one extended combo box
// ("ComboBoxEx32") per data field. A fill lists, for the codes a page has
// chosen, every unit recorded for each field, in the order met, with item
// data = the records counted and image 0 (icon 205) when the unit is
// recorded for every product code that has the field, else image 1 (icon
// 291).
//
// The object owns its master and the boxes' image list; the boxes stay the
// page's. A master that did not load leaves every number at -1 and a fill
// does nothing. UI thread only; nothing throws.
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "recol/master.h"

// One data field whose unit can be chosen: the unit master's field code,
// the name written in "-unitinfo" and the page's box.
struct cunitfield {
    const char* code;
    const char* label;
    int box;
};

class cprdunits {
public:
    enum : UINT { kiconall = 205, kiconsome = 291 };
    static constexpr char kallunits[] = "All Units";
    static constexpr int kunitsize = 200;     // a unit name: 199 characters
    static constexpr int kcodesize = 40;      // a product code: 39 characters
    static constexpr int kcodesperrow = 200;  // codes one selected row carries
    // Every unit box of the two pages, in template order.
    static constexpr int kboxes[] = {1330, 1333, 1336, 1341, 1343, 1360};

    cprdunits() = default;
    cprdunits(const cprdunits&) = delete;
    cprdunits& operator=(const cprdunits&) = delete;

    // The master reset to path and loaded; its index and columns looked
    // up. 0, or -1 (an empty path or a master that does not load: every
    // number -1).
    int load(const char* path);
    int isready() const noexcept { return ndx_ >= 0 && code_ >= 0 && field_ >= 0 && unit_ >= 0; }

    // The image list (icons 205 and 291) made once and given to the
    // page's boxes of fields.
    void attach(CWnd& page, const cunitfield* fields, int nfields);

    // The codes sorted, equal ones folded, then every code that begins
    // with the code kept before it (case counting) replaced by that code,
    // and folded again: the branches without those a shorter code covers.
    static std::vector<std::string> foldcodes(std::vector<std::string> codes);

    // The boxes of fields emptied and refilled from the codes (folded
    // first), the images set, the first entry selected. Nothing (-1) when
    // the master is not ready or its index does not open: the boxes keep
    // their contents.
    int fill(CWnd& page, const cunitfield* fields, int nfields, const std::vector<std::string>& codes);

    // The units of one code and field appended to box (item data counts
    // the records), *count grown by each new product code met. 0, or -1.
    int addunits(CComboBoxEx& box, const char* code, const char* field, int* count);

private:
    crecol::cmaster master_;
    int ndx_ = -1, code_ = -1, field_ = -1, unit_ = -1;
    CImageList images_;
};

namespace prdunits {

// The page's box of id as the extended combo box; null without it.
CComboBoxEx* box(CWnd& page, int id);
// The current entry's text of the box ("" for none).
std::string seltext(CComboBoxEx& box);
// The index of the entry whose text equals text (case counting), or -1.
int findexact(CComboBoxEx& box, const char* text);
// "All Units" inserted first (images 0) and selected.
void insertall(CComboBoxEx& box);
// "All Units" removed when the box holds it, the first entry left selected.
void removeall(CComboBoxEx& box);
// Every unit box of the page enabled while on is set and the box is one of
// fields', the others disabled.
void enableboxes(CWnd& page, const cunitfield* fields, int nfields, int on);
// The "-unitinfo" value: per field its label, then "@" and the box's
// selected entry while show is set (the label alone when there is none),
// or "@All Units" while it is not; fields joined by "|".
std::string unitinfo(CWnd& page, const cunitfield* fields, int nfields, int show);
// A stored "-unitinfo" value applied: every "label@unit" entry (at most 20)
// selects that unit in the field's box when the box holds it. *entries and
// *allunits count the entries read and those naming "All Units" (case
// ignored).
void applyunitinfo(CWnd& page, const cunitfield* fields, int nfields, const char* text, int* entries,
                   int* allunits);

}  // namespace prdunits
