// prdunits: the unit master and the unit boxes of the product pages.
#include "products/prdunits.h"

#include <algorithm>
#include <cstring>

#include "textutil/strings.h"

// Looks up which units the marked products use and offers them in one combo box per quantity. load
// opens the master and finds its index and columns, attach gives the boxes their two icons, and
// fill reduces the codes to separate branches and walks the index for each box. A count kept in
// the item data tells whether a unit applies to all the products found or just some. The prdunits
// functions read and set the boxes and convert them to and from the "-unitinfo" text.
int cprdunits::load(const char* path) {
    // The old positions are dropped before anything can fail, so a failed load does not leave the
    // index and columns of the previous master in use.
    ndx_ = code_ = field_ = unit_ = -1;
    if (!path || !*path || master_.reset(path) != 0 || master_.load() != 0) return -1;
    ndx_ = master_.findndx("mrpruk1");
    code_ = master_.findcol("mrprunit_product_code");
    field_ = master_.findcol("mrprunit_prod_field");
    unit_ = master_.findcol("prod_unit_name");
    return 0;
}

void cprdunits::attach(CWnd& page, const cunitfield* fields, int nfields) {
    if (!images_.GetSafeHandle() && images_.Create(16, 16, ILC_COLOR32, 2, 1)) {
        // The order fixes the image numbers that fill uses: 0 for all, 1 for some. The list is
        // created once and shared by the boxes.
        images_.Add(AfxLoadIconRes(kiconall));
        images_.Add(AfxLoadIconRes(kiconsome));
    }
    for (int i = 0; i < nfields; ++i)
        if (CComboBoxEx* b = prdunits::box(page, fields[i].box)) b->SetImageList(&images_);
}

std::vector<std::string> cprdunits::foldcodes(std::vector<std::string> codes) {
    auto fold = [&codes] {
        // unique drops only neighbouring duplicates, so the sort has to come first.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    };
    fold();
    // Sorted, a sub-code follows its parent: each code that begins with the
    // code kept last is that code's branch.
    const std::string* kept = nullptr;
    for (auto& c : codes) {
        // "01", "0102" and "02" become "01", "01" and "02", and the second fold leaves "01" and
        // "02". The branch walk of "01" already covers "0102", which would otherwise be read
        // twice. An empty code is not taken as a parent, since every code begins with it.
        if (kept && !kept->empty() && c.compare(0, kept->size(), *kept) == 0)
            c = *kept;
        else
            kept = &c;
    }
    fold();
    return codes;
}

int cprdunits::addunits(CComboBoxEx& box, const char* code, const char* field, int* count) {
    if (!box.GetSafeHwnd() || !code || !field || !isready() || !master_.isloaded()) return -1;
    const int n = static_cast<int>(std::strlen(code));
    std::string last;
    int first = 1;
    // The search starts at the first entry not below the field and code, and the walk ends at the
    // first row of another field or outside the branch.
    for (int rc = master_.findge(ndx_, field, code, ""); rc == 0; rc = master_.next(ndx_)) {
        const char* prd = master_.getstr(code_);
        const char* fld = master_.getstr(field_);
        if (!prd || !fld || stricmpn(prd, code, n) != 0 || !strieq(fld, field)) break;
        // Counts products rather than rows: a product with three units adds 1. The code is copied
        // because next moves the record on, and the flag covers a first product whose code is
        // empty.
        if (first || last != prd) {
            if (count) ++*count;
            last = prd;
            first = 0;
        }
        char unit[kunitsize] = "";
        strncpyz(unit, master_.getstr(unit_) ? master_.getstr(unit_) : "");
        const int at = prdunits::findexact(box, unit);
        if (at >= 0) {
            // The item data counts the rows that carry this unit; a new item starts at 1.
            box.SetItemData(at, box.GetItemData(at) + 1);
            continue;
        }
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = -1;
        item.pszText = unit;
        item.lParam = 1;
        box.InsertItem(&item);
    }
    return 0;
}

int cprdunits::fill(CWnd& page, const cunitfield* fields, int nfields,
                    const std::vector<std::string>& codes) {
    // On a failure here the boxes keep their contents.
    if (!isready() || master_.openndx(ndx_) < 0) return -1;
    const std::vector<std::string> kept = foldcodes(codes);
    for (int i = 0; i < nfields; ++i) {
        CComboBoxEx* b = prdunits::box(page, fields[i].box);
        if (!b) continue;
        b->ResetContent();
        int count = 0;
        for (const auto& c : kept) addunits(*b, c.c_str(), fields[i].code, &count);
        for (int k = 0; k < b->GetCount(); ++k) {
            COMBOBOXEXITEM item{};
            item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
            item.iItem = k;
            // If the branches hold 3 products, a unit with item data 3 gets the "all" icon and one
            // with 2 the "some" icon. This has to wait until the last code is added, when both
            // counts are final.
            item.iImage = item.iSelectedImage = static_cast<int>(b->GetItemData(k)) == count ? 0 : 1;
            b->SetItem(&item);
        }
        b->SetCurSel(0);
    }
    master_.closendx(ndx_);
    return 0;
}

namespace prdunits {

// Null when the page has no window or the control is absent or not a CComboBoxEx; callers skip
// such a box.
CComboBoxEx* box(CWnd& page, int id) {
    if (!page.GetSafeHwnd()) return nullptr;
    return dynamic_cast<CComboBoxEx*>(page.GetDlgItem(id));
}

std::string seltext(CComboBoxEx& b) {
    const int at = b.GetCurSel();
    if (at < 0) return {};
    CString s;
    b.GetLBText(at, s);
    return s.GetString();
}

// Compares the whole text with case, so "Kg" and "KG" stay separate units.
int findexact(CComboBoxEx& b, const char* text) {
    for (int i = 0; i < b.GetCount(); ++i) {
        CString s;
        b.GetLBText(i, s);
        if (std::strcmp(s.GetString(), text) == 0) return i;
    }
    return -1;
}

void insertall(CComboBoxEx& b) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = 0;
    // The item structure wants a non-const pointer, though inserting only reads the text.
    item.pszText = const_cast<char*>(cprdunits::kallunits);
    b.InsertItem(&item);
    b.SetCurSel(0);
}

void removeall(CComboBoxEx& b) {
    const int at = findexact(b, cprdunits::kallunits);
    if (at < 0) return;
    b.DeleteItem(at);
    // Deleting the entry can leave nothing selected, so the first unit is chosen, or -1 if the box
    // is now empty.
    b.SetCurSel(b.GetCount() > 0 ? 0 : -1);
    b.Invalidate();
}

void enableboxes(CWnd& page, const cunitfield* fields, int nfields, int on) {
    // The loop covers the full set of box ids, so a box outside this page's fields is disabled
    // even while units are shown.
    for (int id : cprdunits::kboxes) {
        int mine = 0;
        for (int i = 0; i < nfields; ++i) mine |= fields[i].box == id;
        if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(on && mine);
    }
}

std::string unitinfo(CWnd& page, const cunitfield* fields, int nfields, int show) {
    std::string out;
    for (int i = 0; i < nfields; ++i) {
        if (i) out += "|";
        out += fields[i].label;
        if (!show) {
            out += "@";
            // With units hidden each label gets the "all units" text, whatever its box shows. With
            // units shown, a box without a selection gives the bare label, as in
            // "Capacity@MT|Production".
            out += cprdunits::kallunits;
        } else if (CComboBoxEx* b = box(page, fields[i].box); b && b->GetCurSel() >= 0) {
            out += "@";
            out += seltext(*b);
        }
    }
    return out;
}

void applyunitinfo(CWnd& page, const cunitfield* fields, int nfields, const char* text, int* entries,
                   int* allunits) {
    std::vector<std::string> parts;
    const std::string all = text ? text : "";
    // At most 20 entries are read. An empty text still yields one empty entry, so entries is then
    // 1 and allunits 0.
    for (std::size_t at = 0; parts.size() < 20;) {
        const std::size_t end = std::min(all.find('|', at), all.size());
        parts.push_back(all.substr(at, end - at));
        if (end == all.size()) break;
        at = end + 1;
    }
    int count = 0;
    for (const auto& entry : parts) {
        const std::size_t sep = entry.find('@');
        if (sep == std::string::npos) continue;
        const std::string label = entry.substr(0, sep);
        // Takes the text up to a second '@' or the end: "Sales@MT" gives "MT". Without a second
        // '@' the length comes out huge and substr cuts it at the end.
        const std::string unit = entry.substr(sep + 1, entry.find('@', sep + 1) - sep - 1);
        for (int i = 0; i < nfields; ++i) {
            if (!strieq(label.c_str(), fields[i].label)) continue;
            if (strieq(unit.c_str(), cprdunits::kallunits)) ++count;
            if (CComboBoxEx* b = box(page, fields[i].box)) {
                const int k = findexact(*b, unit.c_str());
                // A unit the box does not offer leaves its selection as it was.
                if (k >= 0) b->SetCurSel(k);
            }
            break;
        }
    }
    if (entries) *entries = static_cast<int>(parts.size());
    if (allunits) *allunits = count;
}

}  // namespace prdunits
