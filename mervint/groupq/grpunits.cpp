// cgrpdlg: the unit panel. While "Show Units Available for Selected Groups"
// is checked, the combos of the chosen category list the units the unit
// master records for the products of the ticked groups; image 0 marks a
// unit every product found has, image 1 one that only some have. Rebuilds
// are deferred to timer 2 so that a run of group changes causes one.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "groupq/grpdlg.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

CComboBoxEx* cgrpdlg::unitcombo(int id) {
    for (int i = 0; i < 6; ++i)
        if (kunitrows[i].combo == id) return unitcombos[i].GetSafeHwnd() ? &unitcombos[i] : nullptr;
    return nullptr;
}

void cgrpdlg::enableunitcombos() {
    const int on = ison(kshowunits), products = isproducts();
    for (int i = 0; i < 6; ++i)
        if (unitcombos[i].GetSafeHwnd())
            unitcombos[i].EnableWindow(on && kunitrows[i].products == products ? TRUE : FALSE);
}

void cgrpdlg::applyunits() {
    enableunitcombos();
    refreshunits(isproducts());
}

void cgrpdlg::ontimer2() {
    KillTimer(kunittimer);
    const int products = isproducts();
    if (stale[0] && products) {
        stale[0] = 0;
        CWaitCursor wait;
        refreshunits(1);
    }
    if (stale[1] && !products) {
        stale[1] = 0;
        CWaitCursor wait;
        refreshunits(0);
    }
}

void cgrpdlg::refreshunits(int products) {
    if (!ison(kshowunits) || unitndx < 0 || unitproduct < 0 || unitfield < 0 || unitname < 0) return;
    if (unitmast.openndx(unitndx) < 0) return;
    int counts[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (kunitrows[i].products != products || !unitcombos[i].GetSafeHwnd()) continue;
        unitcombos[i].SetRedraw(FALSE);
        unitcombos[i].ResetContent();
    }
    collectcodes(products, counts);
    unitmast.closendx(unitndx);
    for (int i = 0; i < 6; ++i) {
        CComboBoxEx& c = unitcombos[i];
        if (kunitrows[i].products != products || !c.GetSafeHwnd()) continue;
        for (int k = 0; k < c.GetCount(); ++k) {
            COMBOBOXEXITEMA item{};
            item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
            item.iItem = k;
            const int image = static_cast<int>(c.GetItemData(k)) == counts[i] ? 0 : 1;
            item.iImage = item.iSelectedImage = image;
            c.SetItem(&item);
        }
        c.SetCurSel(0);
        c.SetRedraw(TRUE);
        c.Invalidate();
    }
}

int cgrpdlg::collectcodes(int products, int* counts) {
    // The member codes of the ticked groups, in tree order.
    std::vector<std::string> codes;
    for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g)) {
        if (!isticked(g)) continue;
        for (HTREEITEM c = groups.GetChildItem(g); c; c = groups.GetNextSiblingItem(c))
            codes.push_back(productcode(productof(c), 0));
    }
    // Repeats next to each other count once.
    auto fold = [](std::vector<std::string>& v) { v.erase(std::unique(v.begin(), v.end()), v.end()); };
    fold(codes);
    // A code under the code of the row before it is covered by that one.
    if (!codes.empty()) {
        std::string base = codes[0];
        for (std::size_t i = 1; i < codes.size(); ++i) {
            if (!base.empty() && codes[i].compare(0, base.size(), base) == 0)
                codes[i] = base;
            else
                base = codes[i];
        }
    }
    fold(codes);
    // The units of every code are counted first and each combo filled
    // once, so that a unit costs one search of the combo, not one a record.
    unittally units[6];
    for (const std::string& code : codes)
        for (int i = 0; i < 6; ++i)
            if (kunitrows[i].products == products && unitcombos[i].GetSafeHwnd())
                tallyunits(code.c_str(), kunitrows[i].field, &counts[i], units[i]);
    for (int i = 0; i < 6; ++i)
        if (!units[i].empty()) putunits(unitcombos[i], units[i]);
    return static_cast<int>(codes.size());
}

int cgrpdlg::addunits(CComboBoxEx& combo, const char* code, const char* field, int* count) {
    if (!combo.GetSafeHwnd()) return -1;
    unittally units;
    if (tallyunits(code, field, count, units) != 0) return -1;
    putunits(combo, units);
    return 0;
}

int cgrpdlg::tallyunits(const char* code, const char* field, int* count, unittally& units) {
    if (!unitmast.isloaded() || unitndx < 0 || unitproduct < 0 || unitfield < 0 || unitname < 0 || !code ||
        !field)
        return -1;
    const int n = static_cast<int>(std::strlen(code));
    std::string last;
    bool first = true;
    for (int rc = unitmast.findge(unitndx, field, code); rc == 0; rc = unitmast.next(unitndx)) {
        const char* product = unitmast.getstr(unitproduct);
        const char* f = unitmast.getstr(unitfield);
        if (!product || !f || stricmpn(product, code, n) != 0 ||
            std::strlen(product) < static_cast<std::size_t>(n) || !strieq(f, field))
            break;
        if (first || last != product) {
            if (count) ++*count;
            last = product;
            first = false;
        }
        const char* unit = unitmast.getstr(unitname);
        if (!unit) unit = "";
        auto seen =
            std::find_if(units.begin(), units.end(), [unit](const auto& u) { return u.first == unit; });
        if (seen == units.end())
            units.emplace_back(unit, 1);
        else
            ++seen->second;
    }
    return 0;
}

void cgrpdlg::putunits(CComboBoxEx& combo, const unittally& units) {
    // A unit the combo lists (as its exact-text search finds it) gains the
    // records counted; another is appended with that count: the combo ends
    // as if each record had been added to it in turn.
    for (const auto& [unit, records] : units) {
        const int at = combo.FindStringExact(-1, unit.c_str());
        if (at < 0) {
            COMBOBOXEXITEMA item{};
            item.mask = CBEIF_TEXT | CBEIF_LPARAM | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
            item.iItem = combo.GetCount();
            item.pszText = const_cast<char*>(unit.c_str());
            item.lParam = records;
            combo.InsertItem(&item);
        } else {
            combo.SetItemData(at, combo.GetItemData(at) + static_cast<DWORD_PTR>(records));
        }
    }
}

std::string cgrpdlg::unitinfo() {
    if (!ison(kshowunits)) return "";
    const int products = isproducts();
    std::string text;
    for (int i = 0; i < 6; ++i) {
        if (kunitrows[i].products != products) continue;
        if (!text.empty()) text += '|';
        text += kunitrows[i].name;
        CComboBoxEx& c = unitcombos[i];
        const int sel = c.GetSafeHwnd() ? c.GetCurSel() : -1;
        if (sel >= 0) {
            CString unit;
            c.GetLBText(sel, unit);
            text += "@";
            text += unit.GetString();
        }
    }
    return text;
}

void cgrpdlg::recallunits(const char* text) {
    if (!text || !*text) return;
    const std::vector<std::string> items = groupq::splitlist(text, '|', 21);
    if (items.size() > 20) dlog("cgrpdlg: recalled unit items beyond 20 ignored");
    for (std::size_t k = 0; k < items.size() && k < 20; ++k) {
        const std::vector<std::string> words = groupq::splitlist(items[k].c_str(), '@', 20);
        if (words.empty()) continue;
        for (int i = 0; i < 6; ++i) {
            if (!strieq(kunitrows[i].name, words[0].c_str())) continue;
            if (words.size() > 1 && unitcombos[i].GetSafeHwnd()) {
                const int at = unitcombos[i].FindStringExact(-1, words[1].c_str());
                if (at >= 0) unitcombos[i].SetCurSel(at);
            }
            break;
        }
    }
}
