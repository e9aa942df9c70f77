#pragma once
// The marking dialogs' fixture parts: small data masters written in code
// and a press on the icon of a list row or tree item as the user makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace fingovtest {

// A data master: every column given as "name type" ("rating_grade string
// l20", "mrgrdord_order si"), every index as "*name col col" (unique keys)
// or "#name col col" (keys may repeat), one "!!dataline" per row
// ("|"-joined cells). A second index keeps its order in a column of its
// own that the rows do not carry: "=pos si" declares it, "#name ^pos col"
// uses it.
inline std::string mastertext(const std::string& name, const std::vector<std::string>& indexes,
                              const std::vector<std::string>& cols, const std::vector<std::string>& rows) {
    std::string schema = "|" + name, spec;
    for (const auto& c : cols) {
        if (c[0] == '=') {
            schema += "|" + c.substr(1);
            continue;
        }
        schema += "|" + c;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        spec += "|" + c.substr(0, c.find(' '));
        MX_STRING_WARNINGS_ON
    }
    for (const auto& x : indexes) schema += "|" + x;
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(indexes.size()) + " ncol " +
                    std::to_string(cols.size()) + " nseg 12 nssp 2000 ntyp 4\n!!schema " + schema +
                    "\n!!datasize " + std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// A press on the icon of the list's row (with MK_CONTROL or MK_SHIFT as
// mods).
inline void clickicon(clistctrl& list, int row, UINT mods = 0) {
    ASSERT_GE(row, 0);
    list.EnsureVisible(row, FALSE);
    CRect r;
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_ICON));
    ASSERT_TRUE(mxtest::click_at(list.m_hWnd, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON, mods));
    mxtest::pump();
}

// The same on a tree item's icon: found left of the item's text.
inline void clickicon(ctreectrl& tree, HTREEITEM item, UINT mods = 0) {
    ASSERT_NE(item, nullptr);
    tree.EnsureVisible(item);
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    for (int x = r.left - 1; x > r.left - 40; --x) {
        UINT flags = 0;
        if (tree.HitTest(CPoint(x, r.CenterPoint().y), &flags) == item && (flags & TVHT_ONITEMICON)) {
            ASSERT_TRUE(mxtest::click_at(tree.m_hWnd, x, r.CenterPoint().y, MK_LBUTTON, mods));
            mxtest::pump();
            return;
        }
    }
    FAIL() << "no icon";
}

}  // namespace fingovtest
