// The product classification picker over small code and alias masters:
// the names with their aliases, the marks and the codes they collect, and
// the bounds of a collection (the query's 1000 codes, the record table's
// 6000 records, the caller's buffer).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pwrp/prdpicker.h"
// after the window layer
#include "dlgtest.h"
#include "tempdir.h"

namespace {

using strings = std::vector<std::string>;

// A data master of text columns indexed on the first one.
std::string master(const char* table, const char* index, const strings& cols, const strings& rows) {
    std::string schema = std::string("|") + table, spec;
    for (const auto& c : cols) {
        schema += "|" + c + " string l60";
        spec += "|" + c;
    }
    schema += std::string("|*") + index + " " + cols.front();
    std::string s = "!!schemasize nrec 1 ndx 1 ncol " + std::to_string(cols.size()) +
                    " nseg 1 nssp 800 ntyp 2\n!!schema " + schema + "\n!!datasize " +
                    std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}
std::string codemaster(const strings& rows) {
    return master("mrprcod", "mrprkey", {"product_code", "product_name_mst"}, rows);
}
std::string aliasmaster(const strings& rows) {
    return master("prdally", "prdalk2", {"prdally_product_code", "product_alias"}, rows);
}

// 01 Cement (0101 Grey Cement, 0102 White Cement), 02 Steel. Aliases in
// the alias master's order, the product codes padded as the server keeps
// them; one alias equal to its product's name in another case.
const strings kcodes = {"01|Cement", "0101|Grey Cement", "0102|White Cement", "02|Steel"};
const strings kaliases = {"01000000000000000000|CEMENT", "01010000000000000000|OPC",
                          "01010000000000000000|Portland", "01010000000000000000|Grey",
                          "02000000000000000000|Iron and steel"};

// The picker on its three controls in a window of the test's.
struct window {
    mxtest::TempDir dir;
    CWnd parent;
    cprdpicker p;

    window() {
        parent.CreateEx(0, nullptr, "products", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
        p.tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES,
                      CRect(0, 0, 300, 400), &parent, 1046);
        p.list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(300, 0, 600, 400), &parent, 1201);
        p.selected.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(600, 0, 900, 400), &parent, 1295);
        EXPECT_EQ(p.setup(&parent), 0);
    }
    ~window() { parent.DestroyWindow(); }
    int load(const strings& codes, const strings& aliases) {
        p.setaliasmaster(dir.write("prdally.dt", aliasmaster(aliases)).c_str());
        p.setcodemaster(dir.write("mrprcod.dt", codemaster(codes)).c_str());
        return p.fill();
    }
    HTREEITEM item(const char* text) { return p.tree.finditem(text, 0); }
    std::string text(HTREEITEM i) {
        char b[2000] = "";
        p.tree.getitemtext(b, i);
        return b;
    }
    // A press on the item's image, as the tree's callback gets it (Ctrl
    // for the branch).
    void mark(HTREEITEM i, int branch) { p.tcb.lbuttondown(nullptr, i, 0, "", 1, branch ? 1 : 0, 0, 0); }
    std::string codes(int* count = nullptr) {
        char work[2000];
        int n = 0;
        EXPECT_EQ(p.collect(work, sizeof work, &n), 0);
        if (count) *count = n;
        return work;
    }
    std::string header() {
        char b[200] = "";
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT;
        c.pszText = b;
        c.cchTextMax = sizeof b;
        p.selected.GetColumn(0, reinterpret_cast<LVCOLUMN*>(&c));
        return b;
    }
};

TEST(PrdPicker, NamesWithTheirAliases) {
    dlgtest::sets res;
    window w;
    ASSERT_EQ(w.load(kcodes, kaliases), 0);
    // Top level, in the code master's order; an alias equal to the name in
    // another case is not shown, three aliases keep the master's order.
    HTREEITEM cement = w.p.tree.GetRootItem();
    ASSERT_NE(cement, nullptr);
    EXPECT_EQ(w.text(cement), "Cement");
    EXPECT_EQ(w.text(w.p.tree.GetNextSiblingItem(cement)), "Steel {Iron and steel}");
    HTREEITEM grey = w.p.tree.GetChildItem(cement);
    EXPECT_EQ(w.text(grey), "Grey Cement {OPC,Portland,Grey}");
    EXPECT_EQ(w.text(w.p.tree.GetNextSiblingItem(grey)), "White Cement");
    // The list view holds every level, the aliases in their own column.
    EXPECT_EQ(w.p.list.GetItemCount(), 4);
    EXPECT_EQ(w.header(), "Selected Products/Services: (0)");
}

TEST(PrdPicker, AliasesOfMissingProductsGoNowhere) {
    dlgtest::sets res;
    window w;
    // 0102 and 02 have aliases but no product: theirs are passed over and
    // the products after them keep their own.
    ASSERT_EQ(
        w.load({"01|Cement", "0101|Grey Cement", "03|Glass"},
               {"01000000000000000000|Binder", "01010000000000000000|OPC", "01020000000000000000|Orphan",
                "02000000000000000000|Iron", "03000000000000000000|Float"}),
        0);
    HTREEITEM cement = w.p.tree.GetRootItem();
    ASSERT_NE(cement, nullptr);
    EXPECT_EQ(w.text(cement), "Cement {Binder}");
    EXPECT_EQ(w.text(w.p.tree.GetChildItem(cement)), "Grey Cement {OPC}");
    EXPECT_EQ(w.text(w.p.tree.GetNextSiblingItem(cement)), "Glass {Float}");
}

TEST(PrdPicker, ListRowsAsTheManagerMakesThem) {
    dlgtest::sets res;
    window w;
    // A name holding braces, a leaf whose parent level is missing (it goes
    // under the last item one level up), a name in Windows-1252 and one
    // without aliases, one holding the rows' field mark "~": the list
    // filled with the tree holds what the manager's own list fill makes
    // from that tree, row for row.
    ASSERT_EQ(w.load({"01|Cement", "0101|Grey {special} Cement", "010101|Bag", "02|Steel",
                      "020101|Orphan rod", "03|Caf\xe9", "04|  Glass  ", "05|Tin~Lead"},
                     {"01010000000000000000|OPC", "01010000000000000000|Portland",
                      "03000000000000000000|Coffee", "02010100000000000000|Rod"}),
              0);
    EXPECT_EQ(w.p.tree.GetParentItem(w.item("Orphan rod {Rod}")),
              w.item("Grey {special} Cement {OPC,Portland}"));
    auto rows = [&w] {
        strings out;
        char record[4000];
        for (int r = 0; r < w.p.list.GetItemCount(); ++r)
            out.push_back(std::string(w.p.list.getrowrecord(record, r)) + " image " +
                          std::to_string(w.p.list.getimage(r)));
        return out;
    };
    const strings filled = rows();
    ASSERT_EQ(filled.size(), 8u);
    w.p.manager()->filllist(&w.p.list, &w.p.tree, w.p.manager()->getlevelcount(), nullptr, 0);
    EXPECT_EQ(filled, rows());
    // A second fill into the filled tree appends to it and lists it all.
    ASSERT_EQ(w.p.fill(), 0);
    EXPECT_EQ(w.p.list.GetItemCount(), 16);
}

TEST(PrdPicker, MissingMastersFillNothing) {
    dlgtest::sets res;
    window w;
    // No alias master: nothing filled; no code master: nothing either.
    EXPECT_EQ(w.p.setaliasmaster(w.dir.file("none.dt").c_str()), -1);
    w.p.setcodemaster(w.dir.write("mrprcod.dt", codemaster(kcodes)).c_str());
    EXPECT_EQ(w.p.fill(), -1);
    EXPECT_EQ(w.p.tree.GetCount(), 0u);
    window v;
    v.p.setaliasmaster(v.dir.write("prdally.dt", aliasmaster(kaliases)).c_str());
    EXPECT_EQ(v.p.fill(), -1);
    char work[100] = "x";
    int n = 5;
    EXPECT_EQ(v.p.collect(work, sizeof work, &n), 0);
    EXPECT_EQ(std::string(work), "");
    EXPECT_EQ(n, 0);
}

TEST(PrdPicker, MarksCollectAsCodes) {
    dlgtest::sets res;
    window w;
    ASSERT_EQ(w.load(kcodes, kaliases), 0);
    HTREEITEM cement = w.item("Cement"), grey = w.item("Grey Cement {OPC,Portland,Grey}"),
              white = w.item("White Cement"), steel = w.item("Steel {Iron and steel}");
    int n = 0;
    // A wholly marked branch is its code with "*", once.
    w.mark(cement, 1);
    EXPECT_EQ(w.codes(&n), "01*");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w.header(), "Selected Products/Services: (3)");
    // One descendant unmarked: the others' codes, then the parent's own.
    w.mark(grey, 0);
    EXPECT_EQ(w.codes(&n), "0102|01");
    EXPECT_EQ(n, 2);
    // A marked item without children carries no "*".
    w.mark(steel, 0);
    EXPECT_EQ(w.codes(), "0102|01|02");
    // A row of the selected list unmarks its item; no row, nothing.
    const int row =
        w.p.selected.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(white)));
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.p.unmarkrow(row), 0);
    EXPECT_EQ(w.codes(), "01|02");
    EXPECT_EQ(w.p.unmarkrow(7), -1);
    EXPECT_EQ(w.codes(), "01|02");
    EXPECT_EQ(w.header(), "Selected Products/Services: (2)");
    // Unselect all, then a recalled field pasted back.
    w.p.unselectall();
    EXPECT_EQ(w.codes(&n), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(w.p.paste("01*|02"), 0);
    EXPECT_EQ(w.codes(), "01*|02");
    EXPECT_EQ(w.header(), "Selected Products/Services: (4)");
}

TEST(PrdPicker, MenuCommandsViewsAndSearch) {
    dlgtest::sets res;
    window w;
    ASSERT_EQ(w.load(kcodes, kaliases), 0);
    HTREEITEM cement = w.item("Cement");
    // Without a selected item the commands do nothing.
    EXPECT_EQ(w.p.selectlevel(2, 0), -1);
    // "Select Level" 2 on a top item: its children, not itself.
    w.p.tree.SelectItem(cement);
    EXPECT_EQ(w.p.selectlevel(2, 0), 0);
    EXPECT_EQ(w.codes(), "0101|0102");
    w.p.unselectall();
    // "Select All Siblings": the item and the other top items.
    EXPECT_EQ(w.p.selectsiblings(), 0);
    EXPECT_EQ(w.codes(), "01|02");
    w.p.unselectall();
    EXPECT_EQ(w.p.selectlast(), 0);
    EXPECT_EQ(w.codes(), "0101|0102");
    // Space on the selected item: alone, or with Ctrl its branch (now
    // wholly marked, so unmarked).
    EXPECT_EQ(w.p.markselected(0), 0);
    EXPECT_EQ(w.codes(), "01*");
    EXPECT_EQ(w.p.markselected(1), 0);
    EXPECT_EQ(w.codes(), "");
    w.p.selectlast();
    // The selected list's first selected row is followed by the tree.
    w.p.selected.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(w.p.follow(), 0);
    EXPECT_EQ(w.text(w.p.tree.GetSelectedItem()), "White Cement");
    // Searches: names and aliases in the tree; blanks only look for
    // nothing; the list view by its column.
    EXPECT_EQ(w.p.search("  portland\t", 0), 0);
    EXPECT_EQ(w.p.search(" \t ", 0), -1);
    EXPECT_EQ(w.p.search("zinc", 0), -1);
    w.p.showview(1);
    EXPECT_TRUE(w.p.list.IsWindowVisible());
    EXPECT_FALSE(w.p.tree.IsWindowVisible());
    EXPECT_EQ(w.p.search("Iron", 1), 0);
    EXPECT_EQ(w.p.search("Iron", 0), -1);
    // Typed into the hidden box: names that begin with the text.
    EXPECT_EQ(w.p.autosearch("wh"), 0);
    EXPECT_EQ(w.p.list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(w.p.autosearch("ement"), -1);
    // "Expand Upto Levels" 1 in the list view: the top items only; the
    // marks stay with the rows that remain.
    EXPECT_EQ(w.p.expandlevel(1), 0);
    EXPECT_EQ(w.p.list.GetItemCount(), 2);
    EXPECT_EQ(w.p.expandlevel(2), 0);
    EXPECT_EQ(w.p.list.GetItemCount(), 4);
    EXPECT_EQ(w.p.expandlevel(0), -1);
    w.p.showview(0);
    EXPECT_EQ(w.p.autosearch("Cement"), -1);
    EXPECT_EQ(w.p.expandlevel(1), 0);
    EXPECT_FALSE(w.p.tree.GetItemState(cement, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(w.codes(), "0101|0102");
}

// pp products under each of nparents top-level groups: codes PPCC.
strings groups(int nparents, int pp) {
    strings rows;
    char b[64];
    for (int p = 1; p <= nparents; ++p) {
        std::snprintf(b, sizeof b, "%02d|Group %d", p, p);
        rows.push_back(b);
        for (int c = 1; c <= pp; ++c) {
            std::snprintf(b, sizeof b, "%02d%02d|Product %d.%d", p, c, p, c);
            rows.push_back(b);
        }
    }
    return rows;
}

TEST(PrdPicker, BoundsOfACollection) {
    dlgtest::sets res;
    window w;
    ASSERT_EQ(w.load(groups(62, 99), {"01010000000000000000|Special"}), 0);
    // Marks products one by one, never a whole group.
    int marked = 0;
    auto upto = [&](int target) {
        for (HTREEITEM g = w.p.tree.GetRootItem(); g && marked < target; g = w.p.tree.GetNextSiblingItem(g))
            for (HTREEITEM c = w.p.tree.GetChildItem(g); c && marked < target;
                 c = w.p.tree.GetNextSiblingItem(c)) {
                int image = 0;
                w.p.tree.getimage(&image, c);
                if (image == 0 && w.p.tree.GetNextSiblingItem(c)) {  // the last of a group stays unmarked
                    w.mark(c, 0);
                    ++marked;
                }
            }
    };
    std::vector<char> big(300000);
    int n = 0;
    struct step {
        int marked;
        int size;
        int rc;
        int count;
    };
    // 999 codes pass, 1000 are refused; a text longer than the buffer is
    // refused, not cut; past the record table's 6000, refused too.
    const step steps[] = {
        {999, 300000, 0, 999}, {999, 4000, -2, 0}, {1000, 300000, -2, 0}, {6001, 300000, -2, 0}};
    for (const step& s : steps) {
        upto(s.marked);
        big[0] = 'x';
        EXPECT_EQ(w.p.collect(big.data(), s.size, &n), s.rc) << s.marked << " in " << s.size;
        EXPECT_EQ(n, s.count);
        if (s.rc != 0) {
            EXPECT_EQ(big[0], 0);
        }
    }
}

// Configured plain over another hierarchy (districts, six levels): the
// manager's own tree and flat list, no aliases needed; recalled codes
// marked whole, "*" for a branch, any number of them.
TEST(PrdPicker, PlainPickerAndRecalledCodes) {
    dlgtest::sets res;
    window w;
    const std::string path = w.dir.write(
        "mrdist.dt",
        master("mrdist", "mrdistcd", {"district_code", "district_name"},
               {"01|North", "0102|Delhi", "010201|New Delhi", "0103|Punjab", "010305|Ludhiana", "02|South"}));
    ASSERT_EQ(w.p.setplainmaster(path.c_str(), "mrdistcd", "district_code", "2|2|2|2|2|2", "district_name"),
              0);
    ASSERT_EQ(w.p.fill(), 0);
    EXPECT_EQ(w.p.tree.GetCount(), 6u);
    EXPECT_EQ(w.p.tree.GetParentItem(w.item("New Delhi")), w.item("Delhi"));
    EXPECT_EQ(w.p.list.GetItemCount(), 6);
    EXPECT_EQ(w.p.filltree(), -1) << "the alias fill is not a plain picker's";
    const struct {
        const char* recalled;
        int marked;
        const char* codes;
    } cases[] = {
        {"0102", 1, "0102"}, {"0102*|010305", 3, "0102*|010305"},
        {"01*", 5, "01*"},   {"02|0103|x|", 2, "0103|02"},  // an unknown code and an empty one mark nothing
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        w.p.unselectall();
        EXPECT_EQ(w.p.markcodes(c.recalled), c.marked) << c.recalled;
        EXPECT_EQ(w.codes(), c.codes) << c.recalled;
    }
    // Marked items stay marked and are not counted again.
    EXPECT_EQ(w.p.markcodes("0102"), 1);
    EXPECT_EQ(w.p.markcodes("0102*"), 1);
    EXPECT_EQ(w.codes(), "0102*");
    cprdpicker none;
    EXPECT_EQ(none.markcodes("01"), -1);
}

// The rows the fill splits itself as the manager's list fill splits the
// tree's texts, for each kind of mark in a name or an alias; a later fill
// into an emptied tree from a smaller master lists only what it holds.
TEST(PrdPicker, ListRowsOfMarkedNamesAndARefill) {
    dlgtest::sets res;
    const struct {
        const char* name;
        const char* alias;  // null: none
    } cases[] = {
        {"Plain", "Other"},  {"Bar|Name", "Alias"}, {"Name", "Al|ias"}, {"Name", "Al~ias"},
        {"Close}Name", "A"}, {"Name", "Al{ias"},    {"Name", "Al}ias"}, {"Open{Name", nullptr},
        {"Name~", nullptr},  {"zz{z", "zzz"},       {"Name}", "{x}"},   {"Del\x7fName", "x"},
    };
    for (const auto& c : cases) {
        window w;
        // The first item is read back from the tree: the case is the second.
        strings aliases = {"01000000000000000000|Topper"};
        if (c.alias) aliases.push_back(std::string("01010000000000000000|") + c.alias);
        ASSERT_EQ(w.load({"01|Top", std::string("0101|") + c.name, "0102|Leaf"}, aliases), 0) << c.name;
        ASSERT_EQ(w.p.list.GetItemCount(), 3) << c.name;
        strings filled;
        char record[4000];
        for (int r = 0; r < w.p.list.GetItemCount(); ++r) filled.push_back(w.p.list.getrowrecord(record, r));
        w.p.manager()->filllist(&w.p.list, &w.p.tree, w.p.manager()->getlevelcount(), nullptr, 0);
        strings made;
        for (int r = 0; r < w.p.list.GetItemCount(); ++r) made.push_back(w.p.list.getrowrecord(record, r));
        EXPECT_EQ(filled, made) << c.name;
    }
    window w;
    ASSERT_EQ(w.load({"01|Cement", "0101|Grey", "02|Steel"}, {"01000000000000000000|Binder"}), 0);
    w.p.setcodemaster(w.dir.write("mrprcod.dt", codemaster({"03|Glass"})).c_str());
    w.p.tree.DeleteAllItems();
    ASSERT_EQ(w.p.fill(), 0);
    char record[4000];
    ASSERT_EQ(w.p.list.GetItemCount(), 1);
    w.p.list.getrowrecord(record, 0);
    const std::string one = record;
    w.p.manager()->filllist(&w.p.list, &w.p.tree, w.p.manager()->getlevelcount(), nullptr, 0);
    ASSERT_EQ(w.p.list.GetItemCount(), 1);
    EXPECT_EQ(one, w.p.list.getrowrecord(record, 0));
    EXPECT_NE(one.find("Glass"), std::string::npos) << one;
}

}  // namespace
