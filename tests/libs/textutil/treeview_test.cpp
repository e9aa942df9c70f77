/*
 * Tests the tree view helpers along two routes. The TreeView fixture registers a lookup that maps
 * one made-up window handle to an in-memory tree, so navigation, expansion and hit testing can be
 * compared with a known set of items. The Windows fixture registers a table of UI functions
 * instead, and with no tree lookup in place the same helpers end up as recorded TVM_ messages.
 * Both registrations are global, so each fixture installs its own in SetUp and withdraws it in
 * TearDown.
 */
#include "textutil/treeview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "win32/ui.h"

namespace {

// An in-memory tree control: items are numbered from 1; every operation is
// recorded where the tests look at the order of calls.
class FakeTree : public tu::treebackend {
public:
    struct Node {
        // 0 stands for the top level and is not an item number; such items are listed in roots
        // instead of in a node's kids.
        int parent = 0;
        std::vector<int> kids;
        std::string text;
        LPARAM data = 0;
        bool expanded = false;
    };
    std::map<int, Node> nodes;
    std::vector<int> roots;
    // Numbers are not reused after a removal, so the handle of a deleted item stays unknown to
    // has().
    int nextid = 1;
    std::vector<std::pair<int, UINT>> expands;  // (item, action) in call order
    std::vector<int> refuse;                    // items whose expansion fails
    UINT hitflags = 0;
    HTREEITEM hititem = nullptr;
    int indent = 19, scrolltime = 0;

    // The handle is the item number itself. Number 0 becomes a null handle, which lets a parent of
    // 0 be returned directly as "no parent".
    static HTREEITEM h(int id) { return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(id)); }
    static int id(HTREEITEM item) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(item)); }
    bool has(HTREEITEM item) const { return nodes.count(id(item)) != 0; }
    // A nonzero parent must exist, because the map's operator[] would silently create an empty
    // node for an unknown number.
    std::vector<int>& row(int parent) { return parent ? nodes[parent].kids : roots; }

    int add(int parent, const std::string& text, LPARAM data) {
        int n = nextid++;
        nodes[n].parent = parent;
        nodes[n].text = text;
        nodes[n].data = data;
        row(parent).push_back(n);
        return n;
    }

    HTREEITEM insert(const TVINSERTSTRUCTA& ins) noexcept override {
        // A null hParent also converts to 0, so TVI_ROOT and null both insert at the top level.
        // Other parents are checked before add() touches the map.
        int parent = ins.hParent == TVI_ROOT ? 0 : id(ins.hParent);
        if (parent && !has(ins.hParent)) return nullptr;
        if (ins.hInsertAfter != TVI_LAST) return nullptr;  // the tests insert last only
        return h(add(parent, ins.item.pszText ? ins.item.pszText : "", ins.item.lParam));
    }
    void erase(int n) {
        // The loop runs over a copy because each nested erase removes its item from this node's
        // kids, which would invalidate the iterators of the original vector.
        for (int k : std::vector<int>(nodes[n].kids)) erase(k);
        // The entry in the parent's row goes before the node does, since the parent number is read
        // from the node.
        auto& r = row(nodes[n].parent);
        r.erase(std::find(r.begin(), r.end(), n));
        nodes.erase(n);
    }
    bool remove(HTREEITEM item) noexcept override {
        if (item == TVI_ROOT) {
            nodes.clear();
            roots.clear();
            return true;
        }
        if (!has(item)) return false;
        erase(id(item));
        return true;
    }
    bool getitem(TVITEMA& it) noexcept override {
        if (!has(it.hItem)) return false;
        const Node& n = nodes[id(it.hItem)];
        if (it.mask & TVIF_TEXT) {
            if (!it.pszText || it.cchTextMax <= 0) return false;
            // One byte is kept for the terminator: with cchTextMax 3 the text "A1a" is stored as
            // "A1".
            std::size_t k = std::min<std::size_t>(n.text.size(), static_cast<std::size_t>(it.cchTextMax - 1));
            std::memcpy(it.pszText, n.text.data(), k);
            it.pszText[k] = '\0';
        }
        if (it.mask & TVIF_PARAM) it.lParam = n.data;
        return true;
    }
    bool setitem(const TVITEMA& it) noexcept override {
        if (!has(it.hItem)) return false;
        Node& n = nodes[id(it.hItem)];
        if (it.mask & TVIF_TEXT) n.text = it.pszText;
        if (it.mask & TVIF_PARAM) n.data = it.lParam;
        return true;
    }
    HTREEITEM nextitem(HTREEITEM item, UINT rel) noexcept override {
        // This must come before the has() check: a null item is no known node, yet asking for its
        // child means the first top-level item.
        if (rel == TVGN_ROOT || (rel == TVGN_CHILD && !item))
            return roots.empty() ? nullptr : h(roots.front());
        if (rel == TVGN_CARET) return nullptr;
        if (!has(item)) return nullptr;
        const Node& n = nodes[id(item)];
        if (rel == TVGN_PARENT) return h(n.parent);
        if (rel == TVGN_CHILD) return n.kids.empty() ? nullptr : h(n.kids.front());
        const std::vector<int>& r = row(n.parent);
        auto at = std::find(r.begin(), r.end(), id(item));
        if (rel == TVGN_NEXT) return at + 1 == r.end() ? nullptr : h(*(at + 1));
        if (rel == TVGN_PREVIOUS) return at == r.begin() ? nullptr : h(*(at - 1));
        return nullptr;
    }
    bool expand(HTREEITEM item, UINT action) noexcept override {
        if (!has(item)) return false;
        // The call is recorded before the refusal is looked up, so a failing attempt still shows
        // in expands. Calls for unknown items are not recorded.
        expands.emplace_back(id(item), action);
        if (std::find(refuse.begin(), refuse.end(), id(item)) != refuse.end()) return false;
        Node& n = nodes[id(item)];
        // Only the two low bits choose the action, so TVE_COLLAPSERESET (0x8000) combined with
        // TVE_COLLAPSE still collapses. An action of 0 succeeds and leaves the state alone.
        switch (action & 3) {
        case TVE_COLLAPSE: n.expanded = false; break;
        case TVE_EXPAND: n.expanded = true; break;
        case TVE_TOGGLE: n.expanded = !n.expanded; break;
        }
        return true;
    }
    bool ensurevisible(HTREEITEM item) noexcept override { return has(item); }
    int count() noexcept override { return static_cast<int>(nodes.size()); }
    int getindent() noexcept override { return indent; }
    // The lower limit makes the stored indent differ from the requested one, so a caller that
    // merely echoes its argument is noticed.
    void setindent(int v) noexcept override { indent = v < 5 ? 5 : v; }
    int getscrolltime() noexcept override { return scrolltime; }
    int setscrolltime(int ms) noexcept override { return std::exchange(scrolltime, ms); }
    bool select(HTREEITEM item, UINT) noexcept override { return !item || has(item); }
    HIMAGELIST getimagelist(int) noexcept override { return nullptr; }
    HIMAGELIST setimagelist(int, HIMAGELIST) noexcept override { return nullptr; }
    HTREEITEM hittest(TVHITTESTINFO& info) noexcept override {
        // The point in the structure is ignored; a test presets the flags and the item it wants
        // reported.
        info.flags = hitflags;
        info.hItem = hititem;
        return hititem;
    }
};

const HWND kTree = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
// The lookup is a plain function without a context argument, so the current fixture's tree has to
// be reached through a global.
FakeTree* g_fake = nullptr;
tu::treebackend* lookup(HWND w) { return w == kTree ? g_fake : nullptr; }

// A(1) [A1(2) [A1a(3)], A2(4)], B(5), C(6) [C1(7)]; item data = id * 10.
class TreeView : public ::testing::Test {
protected:
    FakeTree t;
    void SetUp() override {
        g_fake = &t;
        tu::set_tree_lookup(lookup);
        // The order of these calls fixes the numbers 1 to 7 that the tests use as handles;
        // inserting an item in between would shift the expectations.
        int a = t.add(0, "A", 10);
        int a1 = t.add(a, "A1", 20);
        t.add(a1, "A1a", 30);
        t.add(a, "A2", 40);
        t.add(0, "B", 50);
        int c = t.add(0, "C", 60);
        t.add(c, "C1", 70);
    }
    void TearDown() override {
        // The lookup is withdrawn before the fixture and its tree are destroyed. The tests that
        // expect messages also depend on no lookup being left registered.
        tu::set_tree_lookup(nullptr);
        g_fake = nullptr;
    }
    static HTREEITEM h(int id) { return FakeTree::h(id); }
    bool expanded(int id) { return t.nodes[id].expanded; }
};

TEST(TreeFlags, KeepTheControlsNumericValues) {
    // The values are written as numbers because other expectations, such as the hexadecimal prefix
    // of the hit texts, rest on them.
    EXPECT_EQ(TVE_COLLAPSE, 0x1);
    EXPECT_EQ(TVE_EXPAND, 0x2);
    EXPECT_EQ(TVE_TOGGLE, 0x3);
    EXPECT_EQ(TVE_COLLAPSERESET, 0x8000);
    EXPECT_EQ(TVSIL_NORMAL, 0);
    EXPECT_EQ(TVSIL_STATE, 2);
    const std::pair<UINT, UINT> hit[] = {
        {TVHT_NOWHERE, 0x1},          {TVHT_ONITEMICON, 0x2},    {TVHT_ONITEMLABEL, 0x4},
        {TVHT_ONITEMINDENT, 0x8},     {TVHT_ONITEMBUTTON, 0x10}, {TVHT_ONITEMRIGHT, 0x20},
        {TVHT_ONITEMSTATEICON, 0x40}, {TVHT_ABOVE, 0x100},       {TVHT_BELOW, 0x200},
        {TVHT_TORIGHT, 0x400},        {TVHT_TOLEFT, 0x800},
    };
    for (auto [got, want] : hit) EXPECT_EQ(got, want);
}

TEST_F(TreeView, DepthFirstNeighboursAndLevels) {
    struct Case {
        // A 0 in next or prev becomes a null handle through h(), meaning the walk has reached its
        // end.
        int item, next, prev, level;
    };
    const Case cases[] = {
        {1, 2, 0, 0}, {2, 3, 1, 1}, {3, 4, 2, 2},
        {4, 5, 3, 1}, {5, 6, 4, 0},  // a previous sibling with children gives its deepest last descendant
        {6, 7, 5, 0}, {7, 0, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(tvnextinorder(kTree, h(c.item)), h(c.next));
        EXPECT_EQ(tvprevinorder(kTree, h(c.item)), h(c.prev));
        EXPECT_EQ(tvlevel(kTree, h(c.item)), c.level);
    }
    // Null acts as the position outside the tree: going forward from it gives the first item, and
    // going backward gives the last one in depth-first order, C1.
    EXPECT_EQ(tvnextinorder(kTree, nullptr), h(1));
    EXPECT_EQ(tvprevinorder(kTree, nullptr), h(7));
    EXPECT_EQ(tvlevel(kTree, nullptr), -1);
    EXPECT_EQ(tvchild(kTree, nullptr), h(1));
    EXPECT_EQ(tvroot(kTree), h(1));
    EXPECT_EQ(tvparent(kTree, h(3)), h(2));
    EXPECT_EQ(tvnext(kTree, h(2)), h(4));
    EXPECT_EQ(tvprev(kTree, h(4)), h(2));
    EXPECT_EQ(tvparent(kTree, nullptr), nullptr);
    EXPECT_EQ(tvnext(kTree, nullptr), nullptr);
    // A missing window moves nowhere.
    EXPECT_EQ(tvnextinorder(nullptr, nullptr), nullptr);
    EXPECT_EQ(tvprevinorder(nullptr, nullptr), nullptr);
}

TEST_F(TreeView, DataPathIsRootFirstAndNeverOverrunsTheArray) {
    // The -9 entries are markers: one that survives shows that the slot was not written.
    LPARAM out[4] = {-9, -9, -9, -9};
    int n = -1;
    EXPECT_EQ(tvdatapath(kTree, h(3), out, 4, &n), 3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], -9);

    LPARAM two[3] = {-9, -9, -9};
    EXPECT_EQ(tvdatapath(kTree, h(3), two, 2, nullptr), 3);  // full count, first two stored
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[1], 20);
    EXPECT_EQ(two[2], -9);
    // With no array the path is still counted, so a caller can ask for the length first.
    EXPECT_EQ(tvdatapath(kTree, h(3), nullptr, 5, nullptr), 3);
    EXPECT_EQ(tvdatapath(kTree, nullptr, out, 4, &n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(TreeView, ItemTextAndData) {
    // The buffer starts with other text so that an empty result must have been written, not left
    // over.
    char buf[8] = "junk";
    EXPECT_STREQ(tvgettext(kTree, h(3), buf), "A1a");
    char small[3];
    EXPECT_STREQ(tvgettext(kTree, h(3), small), "A1");
    std::strcpy(buf, "junk");
    EXPECT_STREQ(tvgettext(kTree, h(99), buf), "");  // missing item
    std::strcpy(buf, "junk");
    EXPECT_STREQ(tvgettext(nullptr, h(3), buf), "");  // missing window

    EXPECT_EQ(tvsettext(kTree, h(5), "Bravo!", 5), 0);  // a length takes the prefix
    EXPECT_EQ(t.nodes[5].text, "Bravo");
    EXPECT_EQ(tvsettext(kTree, h(5), "Be", 40), 0);  // a length past the text stops at its end
    EXPECT_EQ(t.nodes[5].text, "Be");
    EXPECT_EQ(tvsettext(kTree, h(5), "Beta"), 0);
    EXPECT_EQ(t.nodes[5].text, "Beta");
    EXPECT_EQ(tvsettext(kTree, h(99), "x"), -1);

    EXPECT_EQ(tvgetdata(kTree, h(4)), 40);
    // -1 reports failure here, so an item whose stored data is -1 cannot be told from a missing
    // one by this call alone.
    EXPECT_EQ(tvgetdata(kTree, h(99)), -1);
    EXPECT_EQ(tvgetdata(nullptr, h(4)), -1);
    EXPECT_EQ(tvsetdata(kTree, h(4), 0x7fffffff), 0);
    EXPECT_EQ(tvgetdata(kTree, h(4)), 0x7fffffff);
    EXPECT_EQ(tvsetdata(kTree, h(99), 1), -1);
    EXPECT_EQ(tvitemok(kTree, h(4)), 0);
    EXPECT_EQ(tvitemok(kTree, h(99)), -1);
    EXPECT_EQ(tvensurevisible(kTree, h(4)), 0);
    EXPECT_EQ(tvensurevisible(kTree, h(99)), -1);
}

TEST_F(TreeView, ControlWideCalls) {
    EXPECT_EQ(tvcount(kTree), 7);
    EXPECT_EQ(tvcount(nullptr), 0);
    EXPECT_EQ(tvgetindent(kTree), 19);
    EXPECT_EQ(tvsetindent(kTree, 2), 5);  // the indent the control keeps
    EXPECT_EQ(tvsetscrolltime(kTree, 300), 0);
    EXPECT_EQ(tvsetscrolltime(kTree, 200), 300);
    EXPECT_EQ(tvgetscrolltime(kTree), 200);
    EXPECT_EQ(tvselect(kTree, h(2)), 0);
    EXPECT_EQ(tvselect(kTree, h(99)), -1);
    EXPECT_EQ(tvselect(nullptr, h(2)), -1);
    EXPECT_EQ(tvdelete(kTree, h(1)), 0);  // with its subtree
    // Item A takes its three descendants with it, so 7 - 4 = 3 remain.
    EXPECT_EQ(tvcount(kTree), 3);
    EXPECT_EQ(tvdelete(kTree, h(1)), -1);
    EXPECT_EQ(tvdeleteall(kTree), 0);
    EXPECT_EQ(tvcount(kTree), 0);
    EXPECT_EQ(tvdeleteall(nullptr), -1);
}

TEST_F(TreeView, InsertDeepFollowsTheLastItemOfEachLevel) {
    struct Case {
        int depth;
        int parent;  // 0: top level
    };
    // Last root is C(6), its last child C1(7) has no children: deeper depths
    // stop at C1.
    const Case cases[] = {{0, 0}, {-1, 0}, {1, 6}, {2, 7}, {5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        HTREEITEM n =
            tvinsertdeep(kTree, c.depth, TVIF_TEXT | TVIF_PARAM, nullptr, 0, 0, "new", 0, 0, 0, 0, 99);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(tvparent(kTree, n), h(c.parent));
        EXPECT_EQ(tvnext(kTree, n), nullptr);  // inserted last
        EXPECT_EQ(tvgetdata(kTree, n), 99);
        // The new item is removed again so that the next case starts from the same tree. Left in
        // place, the item from depth 0 would be the last root and change where the deeper cases
        // land.
        tvdelete(kTree, n);
    }
    EXPECT_EQ(tvinsert(nullptr, nullptr, TVI_LAST, TVIF_TEXT, nullptr, 0, 0, "x", 0, 0, 0, 0, 0), nullptr);
    // The fake accepts only TVI_LAST, so a null insert position has to be turned into that value
    // for this call to succeed.
    HTREEITEM top = tvinsert(kTree, nullptr, nullptr, TVIF_TEXT, nullptr, 0, 0, "D", 0, 0, 0, 0, 0);
    EXPECT_EQ(tvparent(kTree, top), nullptr);
    EXPECT_EQ(tvnext(kTree, h(6)), top);
}

TEST_F(TreeView, ExpandToWalksLevelsBelowTheDepth) {
    using Calls = std::vector<std::pair<int, UINT>>;
    struct Case {
        int item, depth;
        Calls calls;
    };
    const UINT e = TVE_EXPAND;
    // A depth of 1 covers the item alone, 2 adds its children, and -1 has no limit. The calls come
    // parent first and finish one child's subtree before going to the next sibling.
    const Case cases[] = {
        {1, 0, {}},
        {1, 1, {{1, e}}},
        {1, 2, {{1, e}, {2, e}, {4, e}}},
        {1, -1, {{1, e}, {2, e}, {3, e}, {4, e}}},  // leaves expand as a no-op
        {6, -1, {{6, e}, {7, e}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " depth " << c.depth);
        // The fake keeps appending to this list, so it is emptied before each case.
        t.expands.clear();
        EXPECT_EQ(tvexpandto(kTree, h(c.item), c.depth, e, 0), 0);
        EXPECT_EQ(t.expands, c.calls);
    }
    // The first failing child stops the walk (A2 is never reached).
    t.expands.clear();
    t.refuse = {2};
    EXPECT_EQ(tvexpandto(kTree, h(1), -1, e, 0), -1);
    // The refused item A1 is recorded, but its own child A1a is not attempted either.
    EXPECT_EQ(t.expands, (Calls{{1, e}, {2, e}}));
    EXPECT_EQ(tvexpandto(kTree, nullptr, -1, e, 0), -1);
    EXPECT_EQ(tvexpandto(nullptr, h(1), -1, e, 0), -1);
    EXPECT_EQ(tvexpandto(kTree, h(99), -1, e, 0), -1);
}

TEST_F(TreeView, ExpandFormsComposeTheAction) {
    struct Case {
        int (*fn)(HWND, HTREEITEM, int, UINT, UINT);
        UINT set, clear, action;
    };
    // Each form has a base action, to which set is added and from which clear is then removed. For
    // tvexpand with TVE_COLLAPSE cleared, toggle 3 loses bit 1 and leaves 2, which is TVE_EXPAND.
    const Case cases[] = {
        {tvexpand, 0, 0, TVE_TOGGLE},
        {tvexpand, 0x4000, 0, 0x4000 | TVE_TOGGLE},
        {tvexpand, 0, TVE_COLLAPSE, TVE_EXPAND},
        {tvexpandx, 0, 0, TVE_EXPAND},
        {tvcollapse, TVE_COLLAPSERESET, 0, TVE_COLLAPSERESET | TVE_COLLAPSE},
        {tvcollapse, 0, TVE_COLLAPSE, 0},
    };
    for (const Case& c : cases) {
        t.expands.clear();
        // B has no children, so one call is expected and its action can be read at index 0.
        EXPECT_EQ(c.fn(kTree, h(5), 1, c.set, c.clear), 0);
        ASSERT_EQ(t.expands.size(), 1u);
        EXPECT_EQ(t.expands[0].second, c.action);
    }
    t.expands.clear();
    EXPECT_EQ(tvexpandact(kTree, h(1), -1, TVE_COLLAPSE), 0);
    // The walk covers A and its three descendants, leaves included.
    EXPECT_EQ(t.expands.size(), 4u);
}

TEST_F(TreeView, ShowPathOpensTheWayAndClosesTheRest) {
    // Everything starts open, so an item found closed must have been collapsed by the call.
    for (auto& [id, n] : t.nodes) n.expanded = true;
    EXPECT_EQ(tvshowpath(kTree, h(2), -1), 0);
    // Open: the item and its ancestors; closed: its children, its siblings and
    // the siblings of its ancestors, with their subtrees.
    const std::pair<int, bool> want[] = {{1, true},  {2, true},  {3, false}, {4, false},
                                         {5, false}, {6, false}, {7, false}};
    for (auto [id, open] : want) EXPECT_EQ(expanded(id), open) << id;

    for (auto& [id, n] : t.nodes) n.expanded = true;
    EXPECT_EQ(tvshowpath(kTree, nullptr, -1), 0);
    for (auto& [id, n] : t.nodes) EXPECT_FALSE(n.expanded) << id;

    // Depth 1 collapses the siblings but not their subtrees.
    for (auto& [id, n] : t.nodes) n.expanded = true;
    // B is at the top level, so A and C are its siblings and get closed. A1 and C1 lie one level
    // deeper and keep their state.
    EXPECT_EQ(tvshowpath(kTree, h(5), 1), 0);
    EXPECT_TRUE(expanded(5));
    EXPECT_FALSE(expanded(1));
    EXPECT_TRUE(expanded(2));
    EXPECT_FALSE(expanded(6));
    EXPECT_TRUE(expanded(7));
}

TEST_F(TreeView, HitTestTexts) {
    struct Case {
        UINT flags;
        const char* text;
    };
    // The text is the flags as eight hexadecimal digits followed by the names in alphabetical
    // order. ONITEM is a combination, 0x2 + 0x4 + 0x40 = 0x46, and is named only if all three bits
    // are set; 0x6 lists just the icon and the label.
    const Case cases[] = {
        {0, ""},
        {TVHT_ONITEMLABEL, "00000004  TVHT_{ONITEMLABEL}"},
        {TVHT_ONITEM, "00000046  TVHT_{ONITEM|ONITEMICON|ONITEMLABEL|ONITEMSTATEICON}"},
        {TVHT_ONITEMICON | TVHT_ONITEMLABEL, "00000006  TVHT_{ONITEMICON|ONITEMLABEL}"},
        {TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT,
         "0000007E  "
         "TVHT_{ONITEM|ONITEMBUTTON|ONITEMICON|ONITEMINDENT|ONITEMLABEL|ONITEMRIGHT|ONITEMSTATEICON}"},
        {TVHT_ABOVE | TVHT_BELOW | TVHT_NOWHERE, "00000301  TVHT_{ABOVE|BELOW|NOWHERE}"},
        {TVHT_TOLEFT | TVHT_TORIGHT, "00000C00  TVHT_{TOLEFT|TORIGHT}"},
    };
    for (const Case& c : cases) {
        t.hitflags = c.flags;
        t.hititem = c.flags ? h(3) : nullptr;
        char buf[200] = "junk";
        // The out values start as something other than the expected result, so the first case,
        // with no hit, proves that the item is reset to null and the flags to 0.
        HTREEITEM item = h(1);
        UINT flags = 99;
        EXPECT_EQ(tvhittest(kTree, &item, &flags, buf, sizeof buf, 5, 6), 0);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(item, t.hititem);
        EXPECT_STREQ(tvhittext(kTree, 5, 6, buf), c.text);
        EXPECT_EQ(tvhitflags(kTree, 5, 6), c.flags);
        EXPECT_EQ(tvhititem(kTree, 5, 6), t.hititem);
    }
    t.hitflags = TVHT_ONITEMLABEL;
    char small[6];
    EXPECT_STREQ(tvhittext(kTree, 0, 0, small), "00000");
    char buf[40] = "junk";
    HTREEITEM item = h(1);
    UINT flags = 99;
    // A missing window fails the call but still clears the item, the flags and the text, so the
    // caller is not left with stale values.
    EXPECT_EQ(tvhittest(nullptr, &item, &flags, buf, sizeof buf, 0, 0), -1);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(flags, 0u);
    EXPECT_STREQ(buf, "");
}

TEST_F(TreeView, HexdashAndItemText) {
    char buf[20];
    // Zero is written as a dash, not as "0"; a null pointer is treated the same way.
    EXPECT_STREQ(hexdash(buf, 0ULL), "-");
    EXPECT_STREQ(hexdash(buf, 0xabcULL), "ABC");
    EXPECT_STREQ(hexdash(buf, 0xFEDCBA9876543210ULL), "FEDCBA9876543210");
    EXPECT_STREQ(hexdash(buf, static_cast<const void*>(nullptr)), "-");
    char small[3];
    EXPECT_STREQ(hexdash(small, 0x12345ULL), "12");

    // The form is window, item and text separated by colons, with both handles in hexadecimal;
    // 1234 is the value of kTree.
    EXPECT_STREQ(tvitemtext(buf, kTree, h(3)), "1234:3:A1a");
    EXPECT_STREQ(tvitemtext(buf, kTree, nullptr), "1234:-:");
    EXPECT_STREQ(tvitemtext(buf, nullptr, h(3)), "-:3:");
    char cut[8];
    // "1234:3:" takes seven characters, which with the terminator fills the buffer and leaves no
    // room for the item's text.
    EXPECT_STREQ(tvitemtext(cut, kTree, h(3)), "1234:3:");
}

// ---- windows and the message backend, through a registered UI table

struct Sent {
    UINT msg;
    WPARAM wp;
    // Kept as a plain number. For TVM_GETITEM it is the address of a TVITEMA, which is used only
    // during the send, and the test checks just the message number of that entry.
    LPARAM lp;
};
std::vector<Sent> g_sent;
const HWND kWin = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x77));

int fake_text(HWND w, char* buf, int size) {
    if (w != kWin) return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), "%s", "Window title");
    // The length is measured after the copy because snprintf returns the uncut length; a buffer of
    // 4 gives "Win" and 3.
    return static_cast<int>(std::strlen(buf));
}
// Must agree with the title in fake_text, which has 12 characters.
int fake_len(HWND w) { return w == kWin ? 12 : -1; }
int fake_class(HWND w, char* buf, int size) {
    if (w != kWin) return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), "%s", "SysTreeView32");
    return static_cast<int>(std::strlen(buf));
}
bool fake_is_window(HWND w) { return w == kWin; }
LRESULT fake_send(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (w != kWin) return 0;
    g_sent.push_back({msg, wp, lp});
    if (msg == TVM_GETITEM) {
        // The answer goes back through the structure that lp points to, and the nonzero return
        // reports success.
        reinterpret_cast<TVITEMA*>(lp)->lParam = 42;
        return 1;
    }
    // Only a request for the child gets a handle; the other relations return 0, which reads as no
    // such item.
    if (msg == TVM_GETNEXTITEM) return wp == TVGN_CHILD ? 0x55 : 0;
    if (msg == TVM_EXPAND) return 1;
    if (msg == TVM_GETCOUNT) return 3;
    return 0;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ui_table table{};
        table.get_window_text = fake_text;
        table.get_window_text_length = fake_len;
        table.get_class_name = fake_class;
        table.is_window = fake_is_window;
        table.send_message = fake_send;
        win32::set_ui_table(&table);
        // The record is global, so messages from an earlier test would otherwise shift the indexes
        // checked later.
        g_sent.clear();
    }
    void TearDown() override { win32::set_ui_table(nullptr); }
};

TEST_F(Windows, ClassAndText) {
    char buf[40];
    EXPECT_STREQ(wndclass(buf, kWin), "SysTreeView32");
    char small[4];
    EXPECT_STREQ(wndclass(small, kWin), "Sys");  // cut to the buffer
    std::strcpy(buf, "junk");
    EXPECT_STREQ(wndclass(buf, nullptr), "");
    std::strcpy(buf, "junk");
    // This handle is not null but unknown to fake_is_window, so it covers a different case from
    // the null window above.
    EXPECT_STREQ(wndclass(buf, reinterpret_cast<HWND>(8)), "");

    EXPECT_EQ(wndtextlen(kWin), 12);
    EXPECT_EQ(wndtextlen(nullptr), 0);
    int n = -1;
    EXPECT_EQ(wndtext(kWin, buf, &n, sizeof buf, 100), 12);
    EXPECT_EQ(n, 12);
    EXPECT_STREQ(buf, "Window title");
    EXPECT_EQ(wndtext(kWin, small, &n, sizeof small, 0), 3);
    EXPECT_STREQ(small, "Win");
    EXPECT_EQ(wndtext(reinterpret_cast<HWND>(8), buf, &n, sizeof buf, 100), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_STREQ(wndtextb(kWin, buf, sizeof buf, 0), "Window title");
    EXPECT_STREQ(wndtextq(kWin, buf, sizeof buf), "Window title");
}

TEST_F(Windows, WithoutALookupTheOperationsAreSentAsMessages) {
    HTREEITEM item = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0x31));
    EXPECT_EQ(tvchild(kWin, item), reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0x55)));
    EXPECT_EQ(tvgetdata(kWin, item), 42);
    EXPECT_EQ(tvcount(kWin), 3);
    // With a depth of 1 the item's children are not visited, so this adds a single TVM_EXPAND and
    // the total stays at four.
    EXPECT_EQ(tvexpandto(kWin, item, 1, TVE_EXPAND, 0), 0);
    // Ends the test on a wrong count, because the lines below index the first four entries.
    ASSERT_EQ(g_sent.size(), 4u);
    EXPECT_EQ(g_sent[0].msg, static_cast<UINT>(TVM_GETNEXTITEM));
    EXPECT_EQ(g_sent[0].wp, static_cast<WPARAM>(TVGN_CHILD));
    // The relation travels in wParam and the item handle in lParam, as the checks on this first
    // message show.
    EXPECT_EQ(g_sent[0].lp, 0x31);
    EXPECT_EQ(g_sent[1].msg, static_cast<UINT>(TVM_GETITEM));
    EXPECT_EQ(g_sent[2].msg, static_cast<UINT>(TVM_GETCOUNT));
    EXPECT_EQ(g_sent[3].msg, static_cast<UINT>(TVM_EXPAND));
    EXPECT_EQ(g_sent[3].wp, static_cast<WPARAM>(TVE_EXPAND));
    EXPECT_EQ(g_sent[3].lp, 0x31);
    // A window that does not exist is sent nothing.
    g_sent.clear();
    EXPECT_EQ(tvcount(reinterpret_cast<HWND>(8)), 0);
    EXPECT_TRUE(g_sent.empty());
}

}  // namespace
