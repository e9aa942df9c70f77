// The tree control: path keys, positions, lookups, expansion, images as
// marks with the qualifier's veto, drag and drop by the mouse, and the walk
// with counting callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ctreectrl.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

// Vetoes image changes of one item text; may refuse drags and drops.
class vetoer : public ctreectrl::cqualifier {
public:
    std::string veto;
    int refusedrag = 0;
    int refusedrop = 0;
    // Takes the calls in the order they come. Questions about images aren't logged, so a test can
    // compare the whole log with the mouse events it caused.
    std::vector<std::string> log;
    int maychangeimage(void*, HTREEITEM, data_t, const char* text, int) override {
        return veto == text ? 1 : 0;
    }
    // The call is logged before the answer is given, so a refused drag is in the log too; a value
    // other than 0 refuses.
    int begindrag(void*, HTREEITEM, data_t, const char* text, int, int, int) override {
        log.push_back(std::string("begindrag ") + text);
        return refusedrag;
    }
    int drop(void*, HTREEITEM, data_t, const char* text, int, int, int) override {
        log.push_back(std::string("drop ") + text);
        return refusedrop;
    }
    int lbuttondown(void* user, HTREEITEM, data_t, const char* text, int, int modifier, int, int) override {
        // The word user is added only when the control hands over a user pointer, which treehost
        // sets to its parent window.
        log.push_back(std::string("lbuttondown ") + text + " " + std::to_string(modifier) +
                      (user ? " user" : ""));
        return 0;
    }
};

// The tree is built with the addresses of q and parent, so both are declared before it and outlive
// it.
struct treehost {
    CWnd parent;
    vetoer q;
    ctreectrl tree{&q, &parent};
    CImageList images;
    explicit treehost(bool withimages = true) {
        parent.CreateEx(0, nullptr, "tree", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 500), nullptr, 0);
        // Label editing and disabled dragging are switched on here so that a test can see the
        // first inserted item switch them off.
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_DISABLEDRAGDROP | TVS_EDITLABELS, CRect(0, 0, 400, 400),
                    &parent, 1000);
        tree.bindudlr();
        // Without an image list the items have no images at all, and dragging has to work that way
        // too, so some tests ask for a bare tree.
        if (withimages) {
            images.Create(16, 16, ILC_COLOR32, 2, 0);
            tree.SetImageList(&images, TVSIL_NORMAL);
        }
    }
    std::string text(HTREEITEM i) {
        char buf[2000] = "";
        tree.getitemtext(buf, i);
        return buf;
    }
    // The tree as "text(child,child)" lists.
    std::string shape(HTREEITEM parent = nullptr) {
        std::string s;
        for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c;
             c = tree.GetNextSiblingItem(c)) {
            if (!s.empty()) s += ",";
            s += text(c);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            if (tree.GetChildItem(c)) s += "(" + shape(c) + ")";
            MX_STRING_WARNINGS_ON
        }
        return s;
    }
};

TEST(TreeCtrl, PathKeysTable) {
    treehost h;
    // The first character parts the fields: the path separator, the data number and the path. This
    // key makes three items, Asia, India and Delhi, one inside the other, and returns the last.
    HTREEITEM delhi = h.tree.additem("|/|7|Asia/India/Delhi", 0, 0);
    ASSERT_NE(delhi, nullptr);
    EXPECT_EQ(h.text(delhi), "Delhi");
    // The first insertion set the tree's style.
    DWORD style = h.tree.GetStyle();
    EXPECT_EQ(style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
              DWORD(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS));
    EXPECT_EQ(style & (TVS_EDITLABELS | TVS_DISABLEDRAGDROP | TVS_NOHSCROLL), 0u);
    for (HTREEITEM i = h.tree.GetRootItem(); i; i = h.tree.nextitem(i)) {
        ctreectrl::data_t d = 0;
        h.tree.getitemdata(&d, i);
        // The ancestors made on the way carry the key's data as well, not just Delhi.
        EXPECT_EQ(d, 7);
    }
    // The cases run on one tree, each on what the last one left. Names match whatever their case,
    // segments reading Error String are skipped, and blanks and line ends around a name are
    // dropped. A fourth field or a missing path refuses the key and leaves the tree as it was.
    struct {
        const char* key;
        bool added;
        const char* shape;
    } cases[] = {
        {"|/|8|asia/INDIA/Mumbai", true, "Asia(India(Delhi,Mumbai))"},
        {"|/|8|Asia/India", true, "Asia(India(Delhi,Mumbai))"},
        {"|/|9|Europe/Error String/ERROR STRING/Paris", true, "Asia(India(Delhi,Mumbai)),Europe(Paris)"},
        {"|\\|3|Europe\\ France \r\n", true, "Asia(India(Delhi,Mumbai)),Europe(Paris,France)"},
        {"|/|4|x|y", false, "Asia(India(Delhi,Mumbai)),Europe(Paris,France)"},
        {"|/|4", false, "Asia(India(Delhi,Mumbai)),Europe(Paris,France)"},
        {"", false, "Asia(India(Delhi,Mumbai)),Europe(Paris,France)"},
    };
    for (const auto& c : cases) {
        // A key whose path is there already returns the existing item, so "added" means only that
        // the result isn't null.
        EXPECT_EQ(h.tree.additem(c.key, 0, 0) != nullptr, c.added) << c.key;
        EXPECT_EQ(h.shape(), c.shape) << c.key;
    }
    ctreectrl::data_t d = 0;
    h.tree.getitemdata(&d, h.tree.finditem("mumbai", 0));
    EXPECT_EQ(d, 8);
    // With 1 the text is a path, split at the given separator; with 0 it is the text of one item.
    HTREEITEM india = h.tree.finditem("ASIA/india", 1, "/");
    ASSERT_NE(india, nullptr);
    EXPECT_EQ(h.text(india), "India");
    EXPECT_EQ(h.tree.finditem("India/Asia", 1, "/"), nullptr);
    // Europe and Paris both came from the key with data 9; the search returns the first in tree
    // order.
    EXPECT_EQ(h.tree.findbydata(9), h.tree.finditem("Europe", 0));
    // Seven characters and the closing zero fit, so Asia/India/Mumbai is cut to Asia/In, and the
    // call still returns 0.
    char path[8];
    EXPECT_EQ(h.tree.getpath(path, h.tree.finditem("Mumbai", 0), "/"), 0);
    EXPECT_STREQ(path, "Asia/In");  // cut to the buffer
    EXPECT_EQ(h.tree.getpath(path, nullptr, "/"), -1);
    // With 1 a null parent is taken as it stands and has no children; with 0 it means the top
    // level.
    EXPECT_EQ(h.tree.findchild(nullptr, 1, "Asia"), nullptr);
    EXPECT_EQ(h.tree.findchild(nullptr, 0, " asia\t"), h.tree.GetRootItem());
    // Items changed behind the path keys' back are found as they are now.
    h.tree.SetItemText(india, "Bharat");
    h.tree.InsertItem("Oceania");
    h.tree.DeleteItem(h.tree.finditem("Paris", 0));
    h.tree.additem("|/|5|asia/bharat/Pune", 0, 0);
    h.tree.additem("|/|5|OCEANIA/Sydney", 0, 0);
    h.tree.additem("|/|5|Europe/Paris", 0, 0);
    EXPECT_EQ(h.shape(), "Asia(Bharat(Delhi,Mumbai,Pune)),Europe(France,Paris),Oceania(Sydney)");
}

TEST(TreeCtrl, InsertPositions) {
    treehost h;
    HTREEITEM p = h.tree.insertitem(-1, nullptr, 1, "P", 0, 0);
    for (const char* t : {"A", "B", "C"}) h.tree.insertitem(-1, p, 1, t, 0, 0);
    // Position 0 puts the item first; a higher one puts it after the child with that index, so 1
    // gives A,B,n,C and not A,n,B,C. A negative position or one past the end appends.
    struct {
        int pos;
        const char* shape;
    } cases[] = {
        {1, "P(A,B,n,C)"}, {0, "P(n,A,B,C)"}, {-1, "P(A,B,C,n)"}, {9, "P(A,B,C,n)"}, {2, "P(A,B,C,n)"}};
    for (const auto& c : cases) {
        HTREEITEM n = h.tree.insertitem(c.pos, p, 1, "n", 0, 0);
        EXPECT_EQ(h.shape(), c.shape) << c.pos;
        // Takes the item out again, so each case starts from A,B,C.
        h.tree.deleteitem(n);
    }
}

// The append with full-width data: the data and both images as given,
// the text untouched, the item last under its parent, and the index of
// children that findchild keeps sees it.
TEST(TreeCtrl, AppendWithWideData) {
    treehost h;
    HTREEITEM p = h.tree.insertitem(-1, nullptr, 1, "P", 0, 0);
    h.tree.insertitem(-1, p, 1, "A", 0, 0);
    // Builds the index of both levels before the appends.
    ASSERT_EQ(h.tree.findchild(p, 1, "b"), nullptr);
    ASSERT_EQ(h.tree.findchild(nullptr, 0, "q"), nullptr);
    // The value is 6442450946, more than 32 bits hold, so data cut to an int on the way would fail
    // the comparison below.
    const LPARAM wide = static_cast<LPARAM>(0x7fffffffLL * 3 + 5);
    HTREEITEM b = h.tree.appenditem(p, wide, " b ", 1, 3);
    HTREEITEM q = h.tree.appenditem(nullptr, LPARAM{-7}, "Q", 2, 2);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(h.shape(), "P(A, b ),Q");
    EXPECT_EQ(static_cast<LPARAM>(h.tree.GetItemData(b)), wide);
    EXPECT_EQ(static_cast<LPARAM>(h.tree.GetItemData(q)), LPARAM{-7});
    int image = -1, sel = -1;
    h.tree.GetItemImage(b, image, sel);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(sel, 3);
    // The stored text keeps its blanks, yet the lookup for B finds it: findchild ignores outer
    // blanks and case when it compares.
    EXPECT_EQ(h.tree.findchild(p, 1, "B"), b);
    EXPECT_EQ(h.tree.findchild(nullptr, 0, "q"), q);
    // This control never gets a window, and the append has to answer null.
    ctreectrl none;
    EXPECT_EQ(none.appenditem(nullptr, LPARAM{1}, "x", 0, 0), nullptr) << "no window";
}

TEST(TreeCtrl, ExpandToLevelTwo) {
    treehost h;
    h.tree.additem("|/|1|a/b/c/d", 0, 0);
    h.tree.additem("|/|1|e/f/g", 0, 0);
    // Level 2 opens the top items and their children. So c stays closed although it has a child,
    // and level 0 further down opens nothing.
    h.tree.expandtolevel(2);
    for (const char* t : {"a", "b", "e", "f"})
        EXPECT_TRUE(h.tree.GetItemState(h.tree.finditem(t, 0), TVIS_EXPANDED) & TVIS_EXPANDED) << t;
    for (const char* t : {"c", "g"})
        EXPECT_FALSE(h.tree.GetItemState(h.tree.finditem(t, 0), TVIS_EXPANDED) & TVIS_EXPANDED) << t;
    treehost z;
    z.tree.additem("|/|1|a/b", 0, 0);
    z.tree.expandtolevel(0);
    EXPECT_FALSE(z.tree.GetItemState(z.tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST(TreeCtrl, ImagesAsMarks) {
    treehost h;
    h.tree.additem("|/|1|a/b", 0, 0);
    h.tree.additem("|/|2|a/c", 0, 0);
    // When no item has the image, the buffer isn't even emptied, so callers have to set it
    // themselves before the call.
    char list[100] = "untouched";
    h.tree.listbyimage(list, sizeof list, 1, 1);
    EXPECT_STREQ(list, "untouched");
    // A veto keeps one item as it was; the others change.
    h.q.veto = "b";
    // The result is 0 even though one item refused, while setimage on that single item reports -1.
    EXPECT_EQ(h.tree.setallimages(1), 0);
    h.tree.listbyimage(list, sizeof list, 1, 1);
    EXPECT_STREQ(list, "a|c");
    h.tree.listbyimage(list, sizeof list, 1, 1, ";");
    EXPECT_STREQ(list, "a;c");
    HTREEITEM c = h.tree.finditem("c", 0);
    h.tree.listbyimage(list, sizeof list, 0, 0);
    // With 0 as the last argument the list holds item handles as decimal numbers instead of texts.
    // Only the vetoed b still has image 0.
    EXPECT_EQ(std::string(list), std::to_string(reinterpret_cast<std::intptr_t>(h.tree.finditem("b", 0))));
    EXPECT_EQ(h.tree.setimage(h.tree.finditem("b", 0), 1), -1);
    int image = -5;
    EXPECT_EQ(h.tree.getimage(&image, nullptr), -1);
    // On failure the output keeps its value, so the returned code has to be checked first.
    EXPECT_EQ(image, -5);
    EXPECT_EQ(h.tree.getimage(&image, c), 0);
    EXPECT_EQ(image, 1);
    int sel = 0;
    h.tree.GetItemImage(c, image, sel);
    // setallimages changes the image for the selected state too; otherwise a marked item would
    // look unmarked while selected.
    EXPECT_EQ(sel, 1);
    // Without an image list there are no images.
    treehost bare(false);
    HTREEITEM i = bare.tree.insertitem(-1, nullptr, 1, "x", 3, 3);
    bare.tree.GetItemImage(i, image, sel);
    EXPECT_EQ(image, -1);
}

// The usual callbacks of the code lists: marked items pass; a fully marked
// subtree of more than one item is stored as its root alone.
struct treepicks {
    // Filled to 100 entries from the start, because the callback writes by index and doesn't
    // append.
    std::vector<HTREEITEM> items = std::vector<HTREEITEM>(100);
    std::vector<int> whole = std::vector<int>(100);
};
int treemarked(void* t, HTREEITEM item) {
    int image = 0;
    return static_cast<ctreectrl*>(t)->getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}
// The result is the number of slots the branch takes from first on. For a with b and c, the
// children fill slots 0 and 1, then a arrives with 3 of 3 passing, replaces slot 0 and returns 1;
// what is left in slot 1 is free for the next pick.
int treegather(void* d, int first, int next, HTREEITEM item, int, int items, int passing) {
    auto* p = static_cast<treepicks*>(d);
    if (items > 1 && items == passing) {
        p->items[first] = item;
        p->whole[first] = 1;
        return 1;
    }
    p->items[next] = item;
    p->whole[next] = 0;
    return next - first + 1;
}

TEST(TreeCtrl, VisitReportsAFullBranchAsItsRoot) {
    treehost h;
    h.tree.additem("|/|1|a/b", 0, 0);
    h.tree.additem("|/|1|a/c", 0, 0);
    h.tree.additem("|/|1|d/e", 0, 0);
    h.tree.additem("|/|1|d/f", 0, 0);
    // d and f stay unmarked, so the second branch isn't full and its marked item e is reported by
    // itself.
    for (const char* t : {"a", "b", "c", "e"}) h.tree.setimage(h.tree.finditem(t, 0), 1);
    treepicks p;
    int n = h.tree.getudlr().visit(h.tree.getudlr().none(), treemarked, &h.tree, treegather, &p, 0, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(h.text(p.items[0]), "a");
    EXPECT_EQ(p.whole[0], 1);
    EXPECT_EQ(h.text(p.items[1]), "e");
    EXPECT_EQ(p.whole[1], 0);
}

TEST(TreeCtrl, ClickSelectsThenReports) {
    treehost h;
    h.tree.additem("|/|1|a", 0, 0);
    HTREEITEM b = h.tree.additem("|/|1|b", 0, 0);
    RECT r{};
    // TRUE asks for the rectangle of the text alone, so a point 3 pixels in from its left edge
    // lies on the label and not on the button or the lines.
    h.tree.GetItemRect(b, &r, TRUE);
    ASSERT_TRUE(mxtest::click_at(h.tree.m_hWnd, r.left + 3, (r.top + r.bottom) / 2, MK_LBUTTON, MK_CONTROL));
    // The 1 is the modifier reported for the control key. The log has this entry alone, so a plain
    // click starts no drag.
    EXPECT_EQ(h.q.log, (std::vector<std::string>{"lbuttondown b 1 user"}));
    EXPECT_EQ(h.tree.GetSelectedItem(), b);
}

// Drags the item with text `from` by the mouse to (x, y).
void drag(treehost& h, const char* from, int x, int y) {
    RECT r{};
    h.tree.GetItemRect(h.tree.finditem(from, 0), &r, TRUE);
    int fx = r.left + 3, fy = (r.top + r.bottom) / 2;
    mxtest::mouse_press(h.tree.m_hWnd, fx, fy);
    // The first move goes far enough from the press to count as a drag; the second carries the
    // item to its goal.
    mxtest::mouse_move(h.tree.m_hWnd, fx + 10, fy + 10);
    mxtest::mouse_move(h.tree.m_hWnd, x, y);
    mxtest::mouse_release(h.tree.m_hWnd, x, y);
}

POINT centre(treehost& h, const char* text) {
    RECT r{};
    h.tree.GetItemRect(h.tree.finditem(text, 0), &r, TRUE);
    // Only the height is centred. Across, it is the same point near the left edge where drag
    // presses, so dropping an item onto itself ends exactly where it began.
    return {r.left + 3, (r.top + r.bottom) / 2};
}

TEST(TreeCtrl, DragAndDropByMouse) {
    // A drop on an item makes the dragged branch its last child, and a drop beside all items makes
    // it the last top item. The control itself forbids a drop on the item or inside its own
    // branch, and beeps; a refusal by the qualifier is silent.
    struct {
        const char* name;
        const char* from;
        const char* to;  // null: beside every item
        int refusedrag, refusedrop;
        const char* shape;
        size_t beeps;
    } cases[] = {
        {"onto another", "b", "a", 0, 0, "a(a1,b(b1)),c", 0},
        {"beside every item", "b", nullptr, 0, 0, "a(a1),c,b(b1)", 0},
        {"onto its own child", "b", "b1", 0, 0, "a(a1),b(b1),c", 1},
        {"onto itself", "b", "b", 0, 0, "a(a1),b(b1),c", 1},
        {"drop refused", "b", "c", 0, 1, "a(a1),b(b1),c", 0},
        {"drag refused", "b", "c", 1, 0, "a(a1),b(b1),c", 0},
    };
    for (bool withimages : {false, true}) {
        for (const auto& c : cases) {
            treehost h(withimages);
            h.tree.additem("|/|1|a/a1", 0, 0);
            h.tree.additem("|/|2|b/b1", 0, 0);
            h.tree.additem("|/|3|c", 0, 0);
            // Everything is opened because the mouse can only reach items that are shown, b1 among
            // them.
            h.tree.expandtolevel(-1);
            h.q.refusedrag = c.refusedrag;
            h.q.refusedrop = c.refusedrop;
            // The record of beeps is added to across cases, so only the difference counts.
            size_t before = mxtest::beeps().size();
            POINT to = c.to ? centre(h, c.to) : POINT{200, 380};
            drag(h, c.from, to.x, to.y);
            EXPECT_EQ(h.shape(), c.shape) << c.name << " images " << withimages;
            EXPECT_EQ(mxtest::beeps().size() - before, c.beeps) << c.name;
            // Whether dropped or refused, the drag has to be over once the button is up.
            EXPECT_EQ(h.tree.isdragging(), 0) << c.name;
            ctreectrl::data_t d = 0;
            h.tree.getitemdata(&d, h.tree.finditem("b", 0));
            // A moved item must still carry the data from its key, 2 for b.
            EXPECT_EQ(d, 2) << c.name;
        }
    }
}

// A moved item keeps its whole name, however long.
TEST(TreeCtrl, MovedLongNameSurvives) {
    treehost h;
    // At 300 characters the name would show any short fixed buffer used in the move.
    std::string name(300, 'n');
    h.tree.additem(("|/|1|" + name + "/child").c_str(), 0, 0);
    h.tree.additem("|/|2|target", 0, 0);
    h.tree.expandtolevel(-1);
    POINT to = centre(h, "target");
    RECT r{};
    h.tree.GetItemRect(h.tree.GetRootItem(), &r, TRUE);
    int fx = r.left + 3, fy = (r.top + r.bottom) / 2;
    mxtest::mouse_press(h.tree.m_hWnd, fx, fy);
    mxtest::mouse_move(h.tree.m_hWnd, fx + 10, fy + 10);
    mxtest::mouse_move(h.tree.m_hWnd, to.x, to.y);
    mxtest::mouse_release(h.tree.m_hWnd, to.x, to.y);
    // The child moves along with its parent, and after the drop the selection is on the target,
    // not on the moved item.
    EXPECT_EQ(h.shape(), "target(" + name + "(child))");
    EXPECT_EQ(h.tree.GetSelectedItem(), h.tree.finditem("target", 0));
}

}  // namespace
