// The index tree manager's fill by code prefix over the index master:
// which rows each prefix list keeps and where they hang, the codes and
// item data they carry, and masters it cannot use.
#include <gtest/gtest.h>

#include <string>

#include "groupq/itlmngr.h"
#include "indfix.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

struct host {
    mxtest::TempDir dir;
    CWnd parent;
    ctreectrl tree{nullptr, nullptr};
    CImageList images;
    host() {
        parent.CreateEx(0, nullptr, "indices", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 500), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), &parent, 1000);
        tree.bindudlr();
        images.Create(16, 16, ILC_COLOR32, 2, 0);
        tree.SetImageList(&images, TVSIL_NORMAL);
    }
    std::string text(HTREEITEM i) {
        char b[2000] = "";
        tree.getitemtext(b, i);
        return b;
    }
    // Names with their children in brackets; "+" after an expanded item,
    // "#n" after an item whose image is n != 0.
    std::string shape(HTREEITEM parent = nullptr) {
        std::string s;
        for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c;
             c = tree.GetNextSiblingItem(c)) {
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            s += (s.empty() ? "" : ",") + text(c);
            MX_STRING_WARNINGS_ON
            int image = 0;
            tree.getimage(&image, c);
            if (image != 0) s += "#" + std::to_string(image);
            if (tree.GetItemState(c, TVIS_EXPANDED) & TVIS_EXPANDED) s += "+";
            if (tree.GetChildItem(c)) {
                s += '(';
                s += shape(c);
                s += ')';
            }
        }
        return s;
    }
    // Every item's unpadded code and data, in pre-order.
    std::string codes(citlmngr& m) {
        std::string s;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i, nullptr)) {
            char code[200] = "";
            m.getcode(code, sizeof code, i, &tree, 0, "");
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            s += (s.empty() ? "" : " ") + std::string(code) + "=" + std::to_string(tree.GetItemData(i));
            MX_STRING_WARNINGS_ON
        }
        return s;
    }
};

TEST(IndexTree, FillByPrefix) {
    const struct {
        const char* prefixes;
        const char* shape;
    } cases[] = {
        {"04", "VORSA Indices(VORSA 100,VORSA 200)"},
        {"02|03", "Broad Indices(Sensex,Nifty 50,Old Index),Sectoral Indices(Bank Index)"},
        {"03|02", "Broad Indices(Sensex,Nifty 50,Old Index),Sectoral Indices(Bank Index)"},  // index order
        {"|04|", "VORSA Indices(VORSA 100,VORSA 200)"},  // empty parts keep nothing by themselves
        {"",
         "Manufacturing(Chemicals(Fertilisers,Paints),Textiles),Broad Indices(Sensex,Nifty 50,Old Index),"
         "Sectoral Indices(Bank Index),VORSA Indices(VORSA 100,VORSA 200)"},
        // A row whose parent was left out goes to the top level.
        {"0101", "Chemicals(Fertilisers,Paints)"},
        {"0402|0201", "Sensex,VORSA 200"},
        // Compared against the padded code: "0400" is the top VORSA row only.
        {"0400", "VORSA Indices"},
        {"05", ""},
        {"04000000000000000", ""},  // longer than the total width
    };
    host h;
    const std::string path = h.dir.write("indproj.dt", groupqfix::indproj());
    citlmngr m(path.c_str(), &h.parent);
    ASSERT_EQ(m.isloaded(), 1);
    ASSERT_EQ(m.gettotallength(), 16);
    EXPECT_EQ(m.owner(), &h.parent);
    for (const auto& c : cases) {
        h.tree.DeleteAllItems();
        ASSERT_EQ(m.fillbyprefix(&h.tree, c.prefixes), 0) << c.prefixes;
        EXPECT_EQ(h.shape(), c.shape) << c.prefixes;
    }
}

TEST(IndexTree, CodesAndDataOfTheTwoTrees) {
    host h;
    const std::string path = h.dir.write("indproj.dt", groupqfix::indproj());
    citlmngr m(path.c_str(), nullptr);
    ASSERT_EQ(m.fillbyprefix(&h.tree, "04"), 0);
    EXPECT_EQ(h.codes(m), "04=4 0401=1 0402=2");
    h.tree.DeleteAllItems();
    ASSERT_EQ(m.fillbyprefix(&h.tree, "02|03"), 0);
    EXPECT_EQ(h.codes(m), "02=2 0201=1 0202=2 0203=3 03=3 0301=1");
    // A second fill appends to what the tree holds.
    ASSERT_EQ(m.fillbyprefix(&h.tree, "04"), 0);
    EXPECT_EQ(h.shape(),
              "Broad Indices(Sensex,Nifty 50,Old Index),Sectoral Indices(Bank Index),VORSA Indices(VORSA "
              "100,VORSA 200)");
}

TEST(IndexTree, UnusableMasterLeavesTheTree) {
    host h;
    const std::string noname = h.dir.write("noname.dt", groupqfix::indproj(false));
    const std::string missing = h.dir.path() + "/missing.dt";
    for (const std::string& path : {noname, missing}) {
        citlmngr m(path.c_str(), nullptr);
        h.tree.DeleteAllItems();
        h.tree.insertitem(-1, nullptr, 9, "Kept", 0, 0);
        EXPECT_EQ(m.fillbyprefix(&h.tree, "04"), -1) << path;
        EXPECT_EQ(h.shape(), "Kept") << path;
    }
    citlmngr m(noname.c_str(), nullptr);
    EXPECT_EQ(m.fillbyprefix(nullptr, "04"), -1);
}

}  // namespace
