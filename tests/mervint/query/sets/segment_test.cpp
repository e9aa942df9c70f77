// The segment dialog's tree and list callbacks over a small
// classification: presses on the check image (Ctrl for the subtree, Shift
// for the item alone, beside the image nothing), the selected list in
// step, and the chosen codes of the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "query/sets/segcallbacks.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "uitest.h"

namespace {

using strings = std::vector<std::string>;

const char kmaster[] =
    "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
    "!!schema |seg|code string l10|name string l40|*bycode code\n"
    "!!datasize 5\n!!specline |code|name\n"
    "!!dataline |01|A\n!!dataline |0101|A1\n!!dataline |0102|A2\n!!dataline |02|B\n!!dataline |0201|B1\n";

// The test's segment dialog: the three controls, the manager and the
// owner interface.
class owner : public csegowner {
public:
    mxtest::TempDir dir;
    CWnd parent;
    csegtcb tcb{this};
    cseglcb lcb{this};
    ctreectrl tree{&tcb, nullptr};
    clistctrl list{&lcb, &parent, -1};
    clistctrl sel{-1};
    CImageList images;
    ctlmngr* m = nullptr;
    int state = 0;
    csegwalk walk;
    int headers = 0;

    owner() {
        parent.CreateEx(0, nullptr, "seg", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 400), &parent,
                    1046);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(300, 0, 600, 400), &parent, 1201);
        sel.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(600, 0, 900, 400), &parent, 1295);
        images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
        images.Add(AfxLoadIconRes(151));
        images.Add(AfxLoadIconRes(156));
        tree.SetImageList(&images, TVSIL_NORMAL);
        list.SetImageList(&images, LVSIL_SMALL);
        tree.bindudlr();
        m = new ctlmngr(dir.write("seg.dt", kmaster).c_str(), "bycode", "code", "2|2", "name", nullptr);
        m->filltree(&tree, 2);
        list.insertcolumn(0, "Products", 'l', 150, 0);
        list.insertcolumn(1, "Alliases", 'l', 100, 0);
        m->filllist(&list, &tree, 2, nullptr, 0);
    }
    ~owner() override {
        delete m;
        parent.DestroyWindow();
    }
    ctlmngr* segmanager() override { return m; }
    ctreectrl& segtree() override { return tree; }
    clistctrl& seglist() override { return list; }
    clistctrl& segselected() override { return sel; }
    int& segstate() override { return state; }
    csegwalk& segwalk() override { return walk; }
    int updateselheader() override { return ++headers; }

    HTREEITEM item(const char* t) { return tree.finditem(t, 0); }
    strings rows() {
        strings r;
        char b[200];
        for (int i = 0; i < sel.GetItemCount(); ++i) r.push_back(sel.getitemtext(b, i, 0));
        std::sort(r.begin(), r.end());
        return r;
    }
    int image(const char* t) {
        int i = -1;
        tree.getimage(&i, item(t));
        return i;
    }
    void press(const char* t, UINT mods = 0, int dx = -9) {
        CRect r;
        tree.EnsureVisible(item(t));
        ASSERT_TRUE(tree.GetItemRect(item(t), &r, TRUE));
        ASSERT_TRUE(mxtest::click_at(tree.m_hWnd, r.left + dx, r.CenterPoint().y, MK_LBUTTON, mods));
    }
    std::string codes() {
        char work[2000];
        return segcodes(*this, work, sizeof work);
    }
};

TEST(SegCallbacks, PressesOnTheTree) {
    dlgtest::sets res;
    owner o;
    // Beside the image: nothing changes, the heading is left alone.
    o.press("A", 0, 10);
    EXPECT_EQ(o.image("A"), 0);
    EXPECT_EQ(o.headers, 0);
    // Shift toggles the item alone.
    o.press("A", MK_SHIFT);
    EXPECT_EQ(o.image("A"), 1);
    EXPECT_EQ(o.image("A1"), 0);
    EXPECT_EQ(o.rows(), (strings{"A"}));
    EXPECT_EQ(o.headers, 1);
    // Ctrl on a partly checked subtree: unchecks it all (A was checked)...
    o.press("A1");
    EXPECT_EQ(o.rows(), (strings{"A", "A1"}));
    o.press("A", MK_CONTROL);
    EXPECT_EQ(o.rows(), strings{});
    // ...and on an unchecked one whose child is checked checks it all, a
    // row for each newly checked item, one row for the one already checked.
    o.press("A2");
    o.press("A", MK_CONTROL);
    EXPECT_EQ(o.rows(), (strings{"A", "A1", "A2"}));
    // The list's rows follow the tree.
    const int row =
        o.list.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(o.item("A1"))));
    EXPECT_EQ(o.list.getimage(row), 1);
}

TEST(SegCallbacks, PressesOnTheList) {
    dlgtest::sets res;
    owner o;
    const int row =
        o.list.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(o.item("B"))));
    CRect icon, label;
    o.list.GetItemRect(row, &icon, LVIR_ICON);
    o.list.GetItemRect(row, &label, LVIR_LABEL);
    ASSERT_TRUE(
        mxtest::click_at(o.list.m_hWnd, icon.CenterPoint().x, icon.CenterPoint().y, MK_LBUTTON, MK_CONTROL));
    EXPECT_EQ(o.image("B"), 1);
    EXPECT_EQ(o.image("B1"), 1);
    EXPECT_EQ(o.rows(), (strings{"B", "B1"}));
    EXPECT_EQ(o.headers, 1);
    // Beside the image (on the text of row A): nothing.
    o.list.GetItemRect(0, &label, LVIR_LABEL);
    ASSERT_TRUE(mxtest::click_at(o.list.m_hWnd, label.left + 20, label.CenterPoint().y));
    EXPECT_EQ(o.image("A"), 0);
    EXPECT_EQ(o.headers, 1);
}

TEST(SegCallbacks, RowsFollowImageChangesOnce) {
    dlgtest::sets res;
    owner o;
    // Image 1 twice: one row; image 0 without a row: nothing.
    o.tree.setimage(o.item("B1"), 1);
    o.tree.setimage(o.item("B1"), 1);
    EXPECT_EQ(o.rows(), (strings{"B1"}));
    o.tree.setimage(o.item("B"), 0);
    EXPECT_EQ(o.rows(), (strings{"B1"}));
    o.tree.setimage(o.item("B1"), 0);
    EXPECT_EQ(o.rows(), strings{});
}

TEST(SegCallbacks, ChosenCodes) {
    dlgtest::sets res;
    owner o;
    struct {
        std::vector<const char*> checked;
        const char* codes;
        int last;
    } cases[] = {
        {{}, "", -1},
        {{"A", "A1", "A2"}, "01*", 0},
        {{"A", "A1"}, "0101|01", 1},
        {{"A1", "A2"}, "0101|0102", 1},
        {{"B1"}, "0201", 0},
        {{"A1", "B", "B1"}, "0101|02*", 1},
    };
    for (const auto& c : cases) {
        o.tree.setallimages(0);
        for (const char* t : c.checked) o.tree.setimage(o.item(t), 1);
        EXPECT_EQ(o.codes(), c.codes);
        EXPECT_EQ(o.walk.last, c.last);
        EXPECT_EQ(o.walk.overflowed, 0);
    }
}

}  // namespace
