// The index constituents dialog's fixture.
#include "iconsfix.h"

#include <cstdio>

#include "cofix.h"
#include "fixture.h"
#include "textutil/strwarn.h"

namespace iconsfix {

// Each two digits of a code are one level, so 020201 lies under 0202, which lies under 02. The
// flag of an emptied Sensex is a small "n" where Old Index has "N", so both forms are met.
std::string indproj(bool sensexempty) {
    return groupqfix::master(
        "indproj", "indprk1", "industry_gp_code",
        {"industry_gp_code string l20", "industry_name string l60", "has_co string l2"},
        {"01|Manufacturing|Y", "0101|Chemicals|Y", "02|Broad Indices|Y",
         sensexempty ? "0201|Sensex|n" : "0201|Sensex|Y", "0202|Nifty 50|Y", "020201|Nifty Next 50|Y",
         "0203|Old Index|N", "03|Sectoral Indices|Y", "0301|Bank Index|Y", "0302|IT Index|Y",
         "04|VORSA Indices|Y", "0401|VORSA 100|Y"});
}

// Rows come out in code order, each group before its indices. bigindproj(100) gives 02, then 0201
// with 020101 to 020199, then 0202 with 020201 alone.
std::string bigindproj(int leaves) {
    std::vector<std::string> rows;
    char line[80];
    for (int top = 2, g = 1, left = leaves; left > 0; ++g) {
        // A level has two digits, so after group 99 the numbering goes on at 1 under the next top
        // code.
        if (g > 99) g = 1, ++top;
        std::snprintf(line, sizeof line, "%02d%02d|Group %d.%d|Y", top, g, top, g);
        rows.emplace_back(line);
        for (int i = 1; i <= 99 && left > 0; ++i, --left) {
            std::snprintf(line, sizeof line, "%02d%02d%02d|Index %d.%d.%d|Y", top, g, i, top, g, i);
            rows.emplace_back(line);
        }
    }
    // The top row goes in front last, which keeps the codes ascending. With no leaves it is the
    // only row.
    rows.insert(rows.begin(), "02|Broad Indices|Y");
    return groupqfix::master("indproj", "indprk1", "industry_gp_code",
                             {"industry_gp_code string l20", "industry_name string l60", "has_co string l2"},
                             rows);
}

std::string qoutput() {
    std::string s = cofix::qoutput({{"Index Constituents", 1, "OSC", "sheet.rcs", ""},
                                    {"Index Constituents, History", 1, "OSC", "sheet.rcs", ""},
                                    {"Index Constituents, Data", 1, "OSC", "sheet.rcs", ""},
                                    {"Index Constituents, Data", 3, "WSI", "icons.aws", ""}});
    // The worksheet type's information names what its rows stand for.
    const std::string info = "|WSI|i3|";
    // The data title's worksheet type is the only "WSI" row, so the first match is the right one.
    // If the text were not found, replace would throw instead of leaving the row unchanged.
    s.replace(s.find(info), info.size(), "|WSI|COMPANY|");
    return s;
}

std::string iconsdata() { return cofix::maclist({{"0100000", "Market Cap", "Crore"}}); }

std::string withimage(ctreectrl& tree, int image) {
    std::string s;
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
        // Both values start afresh for each item, so nothing read from the one before can count.
        int img = -1;
        char text[200] = "";
        tree.getimage(&img, i);
        tree.getitemtext(text, i);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        if (img == image) s += (s.empty() ? "" : ",") + std::string(text);
        MX_STRING_WARNINGS_ON
    }
    return s;
}

// The parent's own name is left out; null starts at the roots. A group reads like Broad
// Indices(Sensex,Nifty 50(Nifty Next 50)), the brackets coming from the recursion.
std::string shape(ctreectrl& tree, HTREEITEM parent) {
    std::string s;
    for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c;
         c = tree.GetNextSiblingItem(c)) {
        char text[200] = "";
        tree.getitemtext(text, c);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        s += (s.empty() ? "" : ",") + std::string(text);
        MX_STRING_WARNINGS_ON
        if (tree.GetChildItem(c)) {
            s += '(';
            s += shape(tree, c);
            s += ')';
        }
    }
    return s;
}

std::string heading(clistctrl& list) {
    char title[200] = "";
    LVCOLUMNA col{};
    // GetColumn fills only what mask asks for, and it writes the text into the caller's buffer, so
    // pszText and cchTextMax must be set first.
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    list.GetColumn(0, &col);
    return title;
}

}  // namespace iconsfix
