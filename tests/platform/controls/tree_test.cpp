// The tree control: walks, handles, notifications by program and user,
// hit tests, and the text utilities' tree functions against a real tree.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "mfc/wnd/treectrl.h"
#include "mfc/wnd/treeread.h"
#include "support/testkit.h"
#include "textutil/treeview.h"

namespace {

using ctltest::host;

// A - A1 (A1a, A1b), A2 ; B - B1 ; C
struct three_levels {
    // Declared before tree on purpose: the constructor hands &parent to Create, and since members
    // are destroyed in reverse order the tree goes away while its parent still exists.
    host parent;
    CTreeCtrl tree;
    // Filled in once by the constructor and not refreshed. After a DeleteItem they keep their old
    // values, which the tests on dead handles use.
    HTREEITEM a, a1, a1a, a1b, a2, b, b1, c;
    explicit three_levels(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS) {
        // The given style replaces the default set as a whole; only WS_CHILD and WS_VISIBLE are
        // added to it. The height of 260 leaves empty space under the few rows, which the hit test
        // at y 250 needs.
        tree.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 260), &parent, 77);
        a = tree.InsertItem("A");
        b = tree.InsertItem("B");
        c = tree.InsertItem("C");
        // A2 goes in before A1, and A1 is then put in front of it with TVI_FIRST; A1a and A1b are
        // made the same way. Sibling order thus differs from creation order, so a control that
        // ignored the insert position would fail the walks.
        a2 = tree.InsertItem("A2", a);
        a1 = tree.InsertItem("A1", a, TVI_FIRST);
        a1b = tree.InsertItem("A1b", a1);
        a1a = tree.InsertItem("A1a", a1, TVI_FIRST);
        b1 = tree.InsertItem("B1", b);
    }
    std::string text(HTREEITEM h) { return std::string(tree.GetItemText(h)); }
};

TEST(TreeCtrl, WalksOverThreeLevelsFollowTheInsertPositions) {
    three_levels t;
    EXPECT_EQ(t.tree.GetCount(), 8u);
    EXPECT_EQ(t.tree.GetRootItem(), t.a);
    // One step of GetNextItem: start, relation and expected result. A null result marks the end of
    // a sibling list, a missing parent or a leaf; a null start with TVGN_CHILD gives the first
    // top-level item.
    struct step {
        HTREEITEM from;
        UINT code;
        HTREEITEM to;
    } steps[] = {
        {t.a, TVGN_NEXT, t.b},         {t.c, TVGN_NEXT, nullptr},  {t.b, TVGN_PREVIOUS, t.a},
        {t.a, TVGN_PREVIOUS, nullptr}, {t.a, TVGN_CHILD, t.a1},    {t.a1, TVGN_CHILD, t.a1a},
        {t.a1a, TVGN_NEXT, t.a1b},     {t.a1b, TVGN_PARENT, t.a1}, {t.a1, TVGN_PARENT, t.a},
        {t.a, TVGN_PARENT, nullptr},   {t.c, TVGN_CHILD, nullptr}, {nullptr, TVGN_CHILD, t.a},
    };
    for (const step& s : steps)
        EXPECT_EQ(t.tree.GetNextItem(s.from, s.code), s.to) << t.text(s.from) << " " << s.code;

    // Depth-first through the text utilities' walk (TVM_ messages).
    std::vector<std::string> order;
    // A null start asks for the first item in order, and a null result ends the loop.
    // tvprevinorder below mirrors this: null gives the last item, C, and the walk runs back to A.
    for (HTREEITEM h = tvnextinorder(t.tree.m_hWnd, nullptr); h; h = tvnextinorder(t.tree.m_hWnd, h))
        order.push_back(t.text(h));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"}));
    std::vector<std::string> back;
    for (HTREEITEM h = tvprevinorder(t.tree.m_hWnd, nullptr); h; h = tvprevinorder(t.tree.m_hWnd, h))
        back.push_back(t.text(h));
    EXPECT_EQ(back, (std::vector<std::string>{"C", "B1", "B", "A2", "A1b", "A1a", "A1", "A"}));
    // Levels count from zero at the top: A is 0, A1 is 1, A1b is 2.
    EXPECT_EQ(tvlevel(t.tree.m_hWnd, t.a1b), 2);

    // Visible walks follow expansion.
    EXPECT_EQ(t.tree.GetNextVisibleItem(t.a), t.b);
    // Only A is opened. A1 stays collapsed, so its children are passed over: the row after A1 is
    // A2, and A2 is also the row just above B.
    t.tree.Expand(t.a, TVE_EXPAND);
    EXPECT_EQ(t.tree.GetNextVisibleItem(t.a), t.a1);
    EXPECT_EQ(t.tree.GetNextVisibleItem(t.a1), t.a2);
    EXPECT_EQ(t.tree.GetPrevVisibleItem(t.b), t.a2);
}

TEST(TreeCtrl, HandlesAreThirtyOneBitAndNeverReused) {
    three_levels t;
    // Copied before the delete, because these are the handles that no later item may get: A and
    // its four descendants, which leaves 8 - 5 = 3 items.
    std::vector<HTREEITEM> dead{t.a, t.a1, t.a1a, t.a1b, t.a2};
    EXPECT_TRUE(t.tree.DeleteItem(t.a));
    EXPECT_EQ(t.tree.GetCount(), 3u);
    // Fifty insertions after five deletions give a control that recycles freed slots or numbers
    // ample chance to hand out one of the dead values.
    for (int i = 0; i < 50; ++i) {
        HTREEITEM h = t.tree.InsertItem("new", t.b);
        auto v = reinterpret_cast<std::uintptr_t>(h);
        EXPECT_GT(v, 0u);
        EXPECT_LE(v, 0x7FFFFFFFu);
        for (HTREEITEM d : dead) EXPECT_NE(h, d);
    }
    // A handle survives a trip through "%ld" and a 32-bit value.
    char buf[32];
    // The trip goes through a signed 32-bit value, which is why the upper bound above matters. A
    // handle over 0x7FFFFFFF would turn negative in the int32_t cast and be sign-extended into a
    // different pointer on a 64-bit build.
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(reinterpret_cast<std::intptr_t>(t.c)));
    auto back =
        reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(static_cast<std::int32_t>(std::atol(buf))));
    EXPECT_EQ(t.text(back), "C");
    // Deleted handles name nothing.
    TVITEMA it{};
    // The mask asks for the data only, so no text buffer is needed and the failure can come only
    // from the handle.
    it.mask = TVIF_PARAM;
    it.hItem = t.a1;
    EXPECT_FALSE(t.tree.GetItem(&it));
    EXPECT_EQ(t.tree.GetNextItem(t.a1, TVGN_NEXT), nullptr);
}

TEST(TreeCtrl, GetItemHonoursTheTextSizeAndSortInsertsInOrder) {
    three_levels t;
    t.tree.SetItemText(t.c, "Calcutta");
    // One byte longer than the size passed in cchTextMax. That size counts the terminator, so 4
    // gives "Cal" plus a null in buf[0] to buf[3], and buf[4] must still hold the 'x' written
    // here.
    char buf[5];
    std::memset(buf, 'x', sizeof buf);
    TVITEMA it{};
    it.mask = TVIF_TEXT;
    it.hItem = t.c;
    it.pszText = buf;
    it.cchTextMax = 4;
    ASSERT_TRUE(t.tree.GetItem(&it));
    EXPECT_STREQ(buf, "Cal");
    EXPECT_EQ(buf[4], 'x');
    char small[8];
    // The same rule through the text utility: eight bytes hold seven characters of "Calcutta" and
    // the terminator.
    EXPECT_STREQ(tvgettext(t.tree.m_hWnd, t.c, small), "Calcutt");

    // The new item must land between "B" and "Calcutta", which shows that the sort ignores case.
    // Compared byte by byte, 'b' (0x62) would come after 'C' (0x43) and the item would end up
    // last.
    HTREEITEM m = t.tree.InsertItem("ba", TVI_ROOT, TVI_SORT);
    EXPECT_EQ(t.tree.GetNextItem(m, TVGN_PREVIOUS), t.b);
    EXPECT_EQ(t.tree.GetNextItem(m, TVGN_NEXT), t.c);
}

TEST(TreeCtrl, NotificationsForProgramAndUser) {
    three_levels t;
    // Set after the fixture has built its tree. The exact counts below depend on this list, as
    // other notifications from the control would shift the indexes into notes.
    t.parent.only = {TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_DELETEITEM};
    // Folds a handle into the int that a recorded note carries. Nothing is lost, since handles
    // stay within 31 bits.
    auto id = [](HTREEITEM h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h)); };

    // Program: selection is reported (TVC_UNKNOWN), expansion is not.
    EXPECT_TRUE(t.tree.SelectItem(t.b));
    EXPECT_TRUE(t.tree.Expand(t.a, TVE_EXPAND));
    // An ASSERT and not an EXPECT, because the lines below index notes[0] and notes[1]. Two notes
    // for two calls means that Expand added none.
    ASSERT_EQ(t.parent.notes.size(), 2u);
    EXPECT_EQ(t.parent.notes[0].code, TVN_SELCHANGING);
    EXPECT_EQ(t.parent.notes[1].code, TVN_SELCHANGED);
    EXPECT_EQ(t.parent.notes[1].item, id(t.b));
    EXPECT_EQ(t.parent.notes[1].detail, static_cast<UINT>(TVC_UNKNOWN));
    // Expanding a leaf succeeds and changes nothing.
    EXPECT_TRUE(t.tree.Expand(t.c, TVE_EXPAND));
    // Sent as a raw message to check the result of TVM_EXPAND itself, here for collapsing a leaf,
    // apart from the wrapper used above.
    EXPECT_TRUE(::SendMessageA(t.tree.m_hWnd, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(t.c)));

    // A veto of TVN_SELCHANGING keeps the selection.
    t.parent.notes.clear();
    // The value the parent returns for this notification. Nonzero refuses the change, so
    // SelectItem fails and no TVN_SELCHANGED follows.
    t.parent.answers[TVN_SELCHANGING] = TRUE;
    EXPECT_FALSE(t.tree.SelectItem(t.c));
    EXPECT_EQ(t.tree.GetSelectedItem(), t.b);
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{TVN_SELCHANGING}));
    // Without this the veto would still hold when the user clicks on C further down, and that
    // selection would be refused too.
    t.parent.answers.clear();

    // User: a click on B's button expands it with notifications; a click on
    // a label selects by mouse.
    t.parent.notes.clear();
    // TRUE asks for the rectangle of the label alone. The button lies to the left of it, so the
    // click position is worked out from the label's left edge.
    RECT rb{};
    ASSERT_TRUE(t.tree.GetItemRect(t.b, &rb, TRUE));
    UINT flags = 0;
    // With no images the button cell is the indent just left of the label. For an indent of 20
    // this gives a point 20 / 2 + 4 = 14 pixels left of the text, near the middle of the cell.
    int bx = static_cast<int>(rb.left) - static_cast<int>(t.tree.GetIndent()) / 2 - 4;
    int by = (rb.top + rb.bottom) / 2;
    // Confirms that the point is on the button before it is clicked, so that a change in layout
    // fails here and not as a puzzling list of notifications.
    EXPECT_EQ(t.tree.HitTest(CPoint(bx, by), &flags), t.b);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMBUTTON));
    ASSERT_TRUE(mxtest::click_at(t.tree.m_hWnd, bx, by));
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    // For the expansion notes, detail carries the action, TVE_EXPAND; for the selection notes it
    // carries the cause, such as TVC_BYMOUSE.
    EXPECT_EQ(t.parent.notes[0].detail, static_cast<UINT>(TVE_EXPAND));
    EXPECT_TRUE(t.tree.GetItemState(t.b, TVIS_EXPANDED) & TVIS_EXPANDED);

    t.parent.notes.clear();
    RECT rc{};
    // Read only now, after the click: expanding B put B1 above C and moved C one row down, so a
    // rectangle taken earlier would point at the wrong row.
    ASSERT_TRUE(t.tree.GetItemRect(t.c, &rc, TRUE));
    ASSERT_TRUE(mxtest::click_at(t.tree.m_hWnd, rc.left + 3, (rc.top + rc.bottom) / 2));
    ASSERT_EQ(t.parent.notes.size(), 2u);
    EXPECT_EQ(t.parent.notes[1].code, TVN_SELCHANGED);
    EXPECT_EQ(t.parent.notes[1].detail, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(t.tree.GetSelectedItem(), t.c);

    // Deleting reports every item of the subtree, always.
    t.parent.notes.clear();
    // A1 still has A1a and A1b, which makes three notes, and the last is A1 itself: children are
    // reported before their parent. The selection is on C, outside the subtree, so no selection
    // notes are mixed in.
    t.tree.DeleteItem(t.a1);
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{TVN_DELETEITEM, TVN_DELETEITEM, TVN_DELETEITEM}));
    EXPECT_EQ(t.parent.notes.back().item, id(t.a1));
}

TEST(TreeCtrl, HitTestFlagsAcrossARow) {
    three_levels t;
    CImageList icons, states;
    icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    // Sets the number of images without supplying bitmaps. Hit testing needs the cell widths, 16
    // for icons and 12 for states, and not what the images show.
    icons.SetImageCount(2);
    states.Create(12, 12, ILC_COLOR32, 2, 0);
    states.SetImageCount(3);
    t.tree.SetImageList(&icons, TVSIL_NORMAL);
    t.tree.SetImageList(&states, TVSIL_STATE);
    // Gives B state image 1. Index 0 stands for no state image, so without this line B would have
    // no state cell to hit.
    t.tree.SetItemState(t.b, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    RECT r{};
    // Has to follow the image lists and the state, since both cells push the label to the right
    // and the last two rows of the table use its edges.
    ASSERT_TRUE(t.tree.GetItemRect(t.b, &r, TRUE));
    int y = (r.top + r.bottom) / 2;
    int indent = static_cast<int>(t.tree.GetIndent());
    // Points from left to right over B's row. With an indent of 20 the state cell covers x 20 to
    // 31 and the icon 32 to 47, so the second and third points fall at 22 and 35.
    struct row {
        int x;
        UINT flags;
    } rows[] = {
        {2, TVHT_ONITEMBUTTON},              // the button cell of a top-level item
        {indent + 2, TVHT_ONITEMSTATEICON},  // state image
        {indent + 12 + 3, TVHT_ONITEMICON},  // image
        {static_cast<int>(r.left) + 2, TVHT_ONITEMLABEL},
        {static_cast<int>(r.right) + 5, TVHT_ONITEMRIGHT},
    };
    for (const row& c : rows) {
        UINT f = 0;
        // Each point must name B, including the one past the end of the label; only the flags tell
        // the parts apart.
        EXPECT_EQ(t.tree.HitTest(CPoint(c.x, y), &f), t.b) << c.x;
        EXPECT_EQ(f, c.flags) << c.x;
    }
    UINT f = 0;
    t.tree.Expand(t.b, TVE_EXPAND);
    RECT rb1{};
    t.tree.GetItemRect(t.b1, &rb1, TRUE);
    // x is 2 again, which was the button cell for B. B1 is one level deeper, so the same column is
    // now plain indent.
    EXPECT_EQ(t.tree.HitTest(CPoint(2, (rb1.top + rb1.bottom) / 2), &f), t.b1);
    EXPECT_EQ(f, static_cast<UINT>(TVHT_ONITEMINDENT));
    EXPECT_EQ(t.tree.HitTest(CPoint(10, 250), &f), nullptr);
    EXPECT_EQ(f, static_cast<UINT>(TVHT_NOWHERE));
    EXPECT_EQ(t.tree.HitTest(CPoint(10, -3), &f), nullptr);
    EXPECT_EQ(f, static_cast<UINT>(TVHT_ABOVE));
    char text[80];
    // Null is accepted for both the item and the flags when only the text is wanted. The result is
    // 0 even though no item lies at y 400, so 0 does not mean that an item was found.
    EXPECT_EQ(tvhittest(t.tree.m_hWnd, nullptr, nullptr, text, sizeof text, 10, 400), 0);
    EXPECT_NE(std::string(text).find("TVHT_{"), std::string::npos);
    // icons and states are declared after t and so are destroyed first. Detaching them here keeps
    // the tree from holding lists that no longer exist.
    t.tree.SetImageList(nullptr, TVSIL_NORMAL);
    t.tree.SetImageList(nullptr, TVSIL_STATE);
}

TEST(TreeCtrl, TextUtilityFunctionsDriveTheControl) {
    three_levels t;
    HWND w = t.tree.m_hWnd;
    // Messages the text utilities rely on.
    EXPECT_EQ(tvcount(w), 8);
    // The setter gives back the earlier scroll time, 200, and the getter then shows the new 300.
    // tvsetindent below differs: it is expected to give the 25 just passed.
    EXPECT_EQ(tvsetscrolltime(w, 300), 200);
    EXPECT_EQ(tvgetscrolltime(w), 300);
    EXPECT_EQ(tvsetindent(w, 25), 25);
    EXPECT_EQ(tvgetindent(w), 25);
    // The 2 is the depth wanted and the final 99 the item's data, read back below through
    // tvgetdata.
    HTREEITEM deep = tvinsertdeep(w, 2, TVIF_TEXT | TVIF_PARAM, nullptr, 0, 0, "deep", 0, 0, 0, 0, 99);
    ASSERT_NE(deep, nullptr);
    // Two levels down the last items: C has no children, so the walk stops
    // at C and the item becomes its last child.
    EXPECT_EQ(t.tree.GetParentItem(deep), t.c);
    EXPECT_EQ(tvgetdata(w, deep), 99);
    // The result is a status, with 0 for success, and not the earlier data, which was 99.
    EXPECT_EQ(tvsetdata(w, deep, 7), 0);
    EXPECT_EQ(t.tree.GetItemData(deep), 7u);
    // With no item given there is nothing to expand, and the call reports -1 where the successful
    // calls here report 0.
    EXPECT_EQ(tvexpandto(w, nullptr, -1, TVE_EXPAND, 0), -1);
    // Two levels starting at A: A itself and then A1, as the two state checks confirm.
    EXPECT_EQ(tvexpandx(w, t.a, 2), 0);
    EXPECT_TRUE(t.tree.GetItemState(t.a, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(t.tree.GetItemState(t.a1, TVIS_EXPANDED) & TVIS_EXPANDED);
    // B1 sits under B, which is still collapsed at this point; showing the path to B1 has to open
    // B.
    EXPECT_EQ(tvshowpath(w, t.b1, 0), 0);
    EXPECT_TRUE(t.tree.GetItemState(t.b, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tvselect(w, t.b1), 0);
    EXPECT_EQ(tvselected(w), t.b1);
    EXPECT_EQ(tvensurevisible(w, t.a1b), 0);
    HTREEITEM item = nullptr;
    UINT flags = 0;
    RECT r{};
    // Taken after the expansions and tvensurevisible, which may move rows, so that the point
    // really lies on B1's label.
    t.tree.GetItemRect(t.b1, &r, TRUE);
    EXPECT_EQ(tvhittest(w, &item, &flags, nullptr, 0, r.left + 2, (r.top + r.bottom) / 2), 0);
    EXPECT_EQ(item, t.b1);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    CImageList list;
    list.Create(16, 16, ILC_COLOR32, 1, 0);
    // Gives back the list set before, here none. As list is a local declared after t, it is
    // detached again below before it is destroyed.
    EXPECT_EQ(tvsetimages(w, list.GetSafeHandle()), nullptr);
    EXPECT_EQ(tvgetimages(w), list.GetSafeHandle());
    tvsetimages(w, nullptr);
    EXPECT_EQ(tvdeleteall(w), 0);
    EXPECT_EQ(tvcount(w), 0);
}

TEST(TreeCtrl, LabelEditAsksAndEscapeGivesNoText) {
    three_levels t;
    t.parent.only = {TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT};
    // Begin refused.
    t.parent.answers[TVN_BEGINLABELEDIT] = TRUE;
    // A nonzero answer to the begin notification means no: no edit control is made, and no end
    // notification follows, as the list of codes at the end shows.
    EXPECT_EQ(t.tree.EditLabel(t.b), nullptr);
    t.parent.answers.clear();
    // Accepted by the handler: the new text stays.
    t.parent.answers[TVN_ENDLABELEDIT] = TRUE;
    CEdit* e = t.tree.EditLabel(t.b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(t.tree.GetEditControl(), e);
    // The text is placed in the edit control and Return commits it. After that GetEditControl
    // gives null, so e must not be used again until EditLabel returns a new one.
    e->SetWindowText("Bee");
    mxtest::press_key(e->m_hWnd, VK_RETURN);
    EXPECT_EQ(t.text(t.b), "Bee");
    EXPECT_EQ(t.tree.GetEditControl(), nullptr);
    // Escape: the end notice has no text and nothing changes.
    e = t.tree.EditLabel(t.c);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("Sea");
    // The parent still answers TRUE to TVN_ENDLABELEDIT from the step before, so "C" staying in
    // place shows that Escape drops the text even when the handler would accept it.
    mxtest::press_key(e->m_hWnd, VK_ESCAPE);
    EXPECT_EQ(t.text(t.c), "C");
    // Five notes for three attempts: a lone begin for the refused one, then a begin and end pair
    // for Return and another for Escape.
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{TVN_BEGINLABELEDIT, TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT,
                                                   TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT}));
}

TEST(TreeCtrl, DragBeginsOnlyWithoutTheDisablingStyle) {
    for (bool disabled : {false, true}) {
        // A new fixture for each pass, so that the notes start empty and the style is in force
        // from the creation of the window.
        three_levels t(TVS_HASBUTTONS | TVS_LINESATROOT | (disabled ? TVS_DISABLEDRAGDROP : 0));
        t.parent.only = {TVN_BEGINDRAG};
        RECT r{};
        t.tree.GetItemRect(t.c, &r, TRUE);
        int x = r.left + 3, y = (r.top + r.bottom) / 2;
        mxtest::mouse_press(t.tree.m_hWnd, x, y);
        // The move has to come between press and release, and 20 pixels each way is meant to be
        // clearly more than a slip of the mouse during a click.
        mxtest::mouse_move(t.tree.m_hWnd, x + 20, y + 20);
        mxtest::mouse_release(t.tree.m_hWnd, x + 20, y + 20);
        EXPECT_EQ(t.parent.notes.size(), disabled ? 0u : 1u);
    }
}

TEST(TreeCtrl, BulkReadGivesWhatAWalkWithGetItemGives) {
    three_levels t;
    // Different images, data and a long text on scattered items, so that values credited to the
    // wrong item cannot go unnoticed.
    t.tree.SetItemImage(t.a1b, 1, 2);
    t.tree.SetItemImage(t.b, 3, 3);
    t.tree.SetItemData(t.a2, 42);
    const std::string longtext(40, 'x');
    t.tree.SetItemText(t.c, longtext.c_str());
    // Holds all fields, also those the mask leaves out. These keep their starting values in both
    // readings, so a bulk read that filled in something not asked for would differ.
    struct seen {
        HTREEITEM item;
        int image, selimage;
        LPARAM data;
        std::string text;
        bool operator==(const seen&) const = default;
    };
    // Masks and buffer sizes: the text cut as TVM_GETITEM cuts it.
    const struct {
        UINT mask;
        int size;
    } reads[] = {{TVIF_TEXT | TVIF_IMAGE, 100},
                 {TVIF_TEXT, 4},
                 {TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, 100},
                 {TVIF_TEXT | TVIF_PARAM, 1}};
    for (const auto& r : reads) {
        std::vector<seen> walked, bulk;
        char buf[100];
        for (HTREEITEM h = tvnextinorder(t.tree.m_hWnd, nullptr); h; h = tvnextinorder(t.tree.m_hWnd, h)) {
            TVITEMA it{};
            it.mask = r.mask;
            it.hItem = h;
            it.pszText = buf;
            it.cchTextMax = r.size;
            // A marker for masks without TVIF_TEXT: both readings must then leave "?" in place.
            // With text asked for, C's forty 'x' become "xxx" at size 4 and an empty string at
            // size 1.
            std::strcpy(buf, "?");
            ASSERT_TRUE(t.tree.GetItem(&it));
            walked.push_back({it.hItem, it.iImage, it.iSelectedImage, it.lParam, buf});
        }
        TVITEMA it{};
        it.mask = r.mask;
        it.pszText = buf;
        it.cchTextMax = r.size;
        std::strcpy(buf, "?");
        // It captures nothing; the vector to fill comes in through the void pointer. Storing the
        // text in a std::string copies it, so later writes to buf do not alter earlier entries.
        auto collect = [](void* to, const TVITEMA& i) {
            static_cast<std::vector<seen>*>(to)->push_back(
                {i.hItem, i.iImage, i.iSelectedImage, i.lParam, i.pszText});
            return true;
        };
        EXPECT_EQ(TreeReadItems(t.tree, it, collect, &bulk), 8) << r.mask << " " << r.size;
        EXPECT_EQ(bulk, walked) << r.mask << " " << r.size;
    }
    // The walk stops when asked; a tree without a window reads nothing.
    int calls = 0;
    TVITEMA it{};
    it.mask = TVIF_IMAGE;
    // Returns true for the first two items and false for the third. The item that stopped the walk
    // is counted, hence 3 from both the function and the counter.
    auto stopat3 = [](void* n, const TVITEMA&) { return ++*static_cast<int*>(n) < 3; };
    EXPECT_EQ(TreeReadItems(t.tree, it, stopat3, &calls), 3);
    EXPECT_EQ(calls, 3);
    // Constructed but not created, so it has no window. That gives -1, while the emptied tree
    // below gives 0, which lets a caller tell the two apart.
    CTreeCtrl none;
    EXPECT_EQ(TreeReadItems(none, it, stopat3, &calls), -1);
    t.tree.DeleteAllItems();
    calls = 0;
    EXPECT_EQ(TreeReadItems(t.tree, it, stopat3, &calls), 0);
    EXPECT_EQ(calls, 0);
}

// Every item in order as "text<parent:image/selimage/data ".
std::string dumptree(three_levels& t) {
    std::string out;
    // Depth-first order together with the parent's text fixes the whole shape, so equal strings
    // mean equal nesting and sibling order. An item N2 under A with image 2 and data 14 reads
    // "N2<A:2/2/14 ".
    for (HTREEITEM h = tvnextinorder(t.tree.m_hWnd, nullptr); h; h = tvnextinorder(t.tree.m_hWnd, h)) {
        int image = 0, sel = 0;
        t.tree.GetItemImage(h, image, sel);
        HTREEITEM p = t.tree.GetParentItem(h);
        out += t.text(h) + "<" + (p ? t.text(p) : std::string("-")) + ":" + std::to_string(image) + "/" +
               std::to_string(sel) + "/" + std::to_string(t.tree.GetItemData(h)) + " ";
    }
    return out;
}

TEST(TreeCtrl, DirectInsertionPutsItemsAsTheInsertMessage) {
    // The same insertions through TVM_INSERTITEM and TreeInsertItem give
    // the same trees.
    three_levels viamsg, direct;
    struct ins {
        const char* text;
        int parent;  // index into the fixture's items, -1 the top level
        HTREEITEM after;
        int image;
    } steps[] = {{"N1", -1, TVI_LAST, 1},
                 {"N2", 0, TVI_FIRST, 2},
                 {"N3", 1, TVI_LAST, 0},
                 {"N4", 4, TVI_SORT, 1},
                 {"N5", -1, TVI_FIRST, 3}};
    auto itemsof = [](three_levels& t) {
        // This order gives the parent numbers in steps their meaning: 0 is A, 1 is A1, 4 is A2.
        // Changing it would move the inserted items to other parents.
        return std::vector<HTREEITEM>{t.a, t.a1, t.a1a, t.a1b, t.a2, t.b, t.b1, t.c};
    };
    for (three_levels* t : {&viamsg, &direct}) {
        // Looked up for each tree on its own, since a handle is valid only in the tree that made
        // it.
        const auto items = itemsof(*t);
        for (const ins& s : steps) {
            TVINSERTSTRUCTA in{};
            in.hParent = s.parent < 0 ? TVI_ROOT : items[static_cast<std::size_t>(s.parent)];
            in.hInsertAfter = s.after;
            in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
            in.item.pszText = const_cast<LPSTR>(s.text);
            in.item.iImage = in.item.iSelectedImage = s.image;
            in.item.lParam = s.image * 7;
            // The one difference between the passes: the same structure goes to TreeInsertItem for
            // direct and through the control's InsertItem for viamsg.
            HTREEITEM h = t == &direct ? TreeInsertItem(t->tree, in) : t->tree.InsertItem(&in);
            EXPECT_NE(h, nullptr) << s.text;
        }
    }
    EXPECT_EQ(dumptree(direct), dumptree(viamsg));
    // 8 items from the fixture and 5 from steps.
    EXPECT_EQ(direct.tree.GetCount(), 13u);
    // An unknown parent and a tree without a window: no item.
    TVINSERTSTRUCTA bad{};
    // Within the range of handles but given to no item in these small trees, so the lookup of the
    // parent has to fail.
    bad.hParent = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0x7FFFFFF0u));
    bad.hInsertAfter = TVI_LAST;
    bad.item.mask = TVIF_TEXT;
    bad.item.pszText = const_cast<LPSTR>("x");
    EXPECT_EQ(TreeInsertItem(direct.tree, bad), nullptr);
    EXPECT_EQ(viamsg.tree.InsertItem(&bad), nullptr);
    CTreeCtrl none;
    // A valid parent again, so that null can come only from the missing window. The count below
    // stays at 13 after the failed calls.
    bad.hParent = TVI_ROOT;
    EXPECT_EQ(TreeInsertItem(none, bad), nullptr);
    EXPECT_EQ(direct.tree.GetCount(), 13u);
}

TEST(TreeCtrl, AppendRunPutsItemsAsTheInsertMessageAtTheEnd) {
    // The same items appended through TVM_INSERTITEM with TVI_LAST and
    // through one append run give the same trees; the run takes each text
    // by its length and may append under an item it made.
    three_levels viamsg, run;
    // Parent numbers from 8 on name items appended by earlier steps: 8 is N1, 9 is N2, 10 is N3.
    // N3 thus goes under N1, and N4 and N6 under N3, which makes the order of the steps matter.
    struct app {
        const char* text;
        std::size_t len;  // of text, taken by the run
        int parent;       // index into the fixture's items then the appended ones, -1 the top level
        int image, selimage;
    } steps[] = {{"N1", 2, -1, 1, 2}, {"N2 and more", 2, 0, 2, 2}, {"N3", 2, 8, 0, 3}, {"N4", 2, 10, 1, 1},
                 {"N5", 2, 4, 3, 0},  {"N6", 2, 10, 2, 1},         {"", 0, 1, 0, 0}};
    for (three_levels* t : {&viamsg, &run}) {
        std::vector<HTREEITEM> items{t->a, t->a1, t->a1a, t->a1b, t->a2, t->b, t->b1, t->c};
        CTreeAppendRun appends(t->tree);
        for (const app& s : steps) {
            HTREEITEM parent = s.parent < 0 ? TVI_ROOT : items[static_cast<std::size_t>(s.parent)];
            const LPARAM data = s.image * 7 + s.selimage;
            HTREEITEM h = nullptr;
            if (t == &run) {
                h = appends.Append(parent, s.text, s.len, s.image, s.selimage, data);
            } else {
                // The message reads up to a null, so the text is cut to its length first: "N2 and
                // more" with length 2 becomes "N2", the same as the run takes.
                const std::string text(s.text, s.len);
                TVINSERTSTRUCTA in{};
                in.hParent = parent;
                in.hInsertAfter = TVI_LAST;
                in.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
                in.item.pszText = const_cast<LPSTR>(text.c_str());
                in.item.iImage = s.image;
                in.item.iSelectedImage = s.selimage;
                in.item.lParam = data;
                h = t->tree.InsertItem(&in);
            }
            // Must stop the test on failure: a null pushed here would be used as the parent of a
            // later step.
            ASSERT_NE(h, nullptr) << s.text;
            items.push_back(h);
        }
    }
    EXPECT_EQ(dumptree(run), dumptree(viamsg));
    EXPECT_EQ(run.tree.GetCount(), 15u);
    // An unknown parent, a null text and a tree without a window.
    CTreeAppendRun appends(run.tree);
    EXPECT_EQ(appends.Append(reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0x7FFFFFF0u)), "x", 1, 0,
                             0, 0),
              nullptr);
    // A null parent stands for the top level, and a null text gives an empty one whatever the
    // length says, here 5.
    HTREEITEM empty = appends.Append(nullptr, nullptr, 5, 0, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(run.text(empty), "");
    EXPECT_EQ(run.tree.GetNextSiblingItem(run.tree.GetNextSiblingItem(run.c)), empty)
        << "after N1, at the end";
    CTreeCtrl none;
    CTreeAppendRun nothing(none);
    EXPECT_EQ(nothing.Append(TVI_ROOT, "x", 1, 0, 0, 0), nullptr);
    // Of the three appends tried after the comparison only the one with the null text added an
    // item: 15 + 1 = 16.
    EXPECT_EQ(run.tree.GetCount(), 16u);
}

TEST(TreeCtrl, ItemsAppendedAgainAfterADeleteStartAfresh) {
    // Items an append run made, changed, then deleted: the next run's items
    // read as new ones, and the deleted items' handles name nothing.
    three_levels t;
    // Kept beyond the block that makes them, to compare with the new handles after the items are
    // gone. The block also ends the run before the tree is changed by other means.
    std::vector<HTREEITEM> old;
    {
        CTreeAppendRun run(t.tree);
        HTREEITEM top = run.Append(TVI_ROOT, "Top with a text longer than a short one", 39, 1, 2, 5);
        old = {top, run.Append(top, "Child", 5, 3, 4, 6)};
    }
    t.tree.Expand(old[0], TVE_EXPAND);
    // Together with the expansion above and the child flag below, this leaves marks on the two
    // items that would show up in new ones if storage were reused without being reset.
    t.tree.SetItemState(old[1], TVIS_BOLD | TVIS_CUT, TVIS_BOLD | TVIS_CUT);
    TVITEMA more{};
    more.mask = TVIF_CHILDREN;
    more.hItem = old[1];
    // Claims children for an item that has none, so a leftover would read as 1 below where a new
    // item must read 0.
    more.cChildren = 1;
    t.tree.SetItem(&more);
    // Takes Child along with Top, which brings the count back to the fixture's 8.
    t.tree.DeleteItem(old[0]);
    ASSERT_EQ(t.tree.GetCount(), 8u);
    std::vector<HTREEITEM> now;
    {
        CTreeAppendRun run(t.tree);
        // A braced list is evaluated from left to right, so now[0] is the child of B1 and now[1]
        // the top-level D.
        now = {run.Append(t.b1, "B1 child", 8, 0, 0, 7), run.Append(TVI_ROOT, "D", 1, 0, 0, 8)};
    }
    for (HTREEITEM h : old) {
        EXPECT_EQ(t.tree.GetItemText(h), CString("")) << "a deleted item's handle";
        EXPECT_EQ(t.tree.GetParentItem(h), nullptr);
    }
    for (HTREEITEM h : now) {
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(std::find(old.begin(), old.end(), h), old.end()) << "a new handle";
        // The mask covers the low 16 state bits, so a leftover expanded, bold or cut bit makes the
        // result nonzero.
        EXPECT_EQ(t.tree.GetItemState(h, 0xFFFF), 0u) << t.text(h);
        EXPECT_EQ(t.tree.GetChildItem(h), nullptr);
        TVITEMA it{};
        it.mask = TVIF_CHILDREN;
        it.hItem = h;
        ASSERT_TRUE(t.tree.GetItem(&it));
        EXPECT_EQ(it.cChildren, 0) << t.text(h);
    }
    EXPECT_EQ(t.text(now[0]), "B1 child");
    EXPECT_EQ(t.tree.GetParentItem(now[0]), t.b1);
    EXPECT_EQ(t.text(now[1]), "D");
    EXPECT_EQ(t.tree.GetItemData(now[1]), 8u);
    EXPECT_EQ(t.tree.GetCount(), 10u);
}

}  // namespace

TEST(TreeCtrl, VerticalLineScrollMovesTheFirstVisibleRowWithinTheRows) {
    constexpr WPARAM kLineUp = 0, kLineDown = 1;  // SB_LINEUP, SB_LINEDOWN
    host parent;
    CTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 200, 60), &parent, 78);
    std::vector<HTREEITEM> items;
    // Each row is added at the end of the top level, so items[i] is row i and an index can stand
    // for a scroll position.
    for (int i = 0; i < 20; ++i) items.push_back(tree.InsertItem(("Row " + std::to_string(i)).c_str()));
    ASSERT_EQ(tree.GetFirstVisibleItem(), items[0]);
    tree.SendMessage(WM_VSCROLL, kLineUp, 0);
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[0]) << "nothing above the first row";
    tree.SendMessage(WM_VSCROLL, kLineDown, 0);
    tree.SendMessage(WM_VSCROLL, kLineDown, 0);
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[2]);
    tree.SendMessage(WM_VSCROLL, kLineUp, 0);
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[1]);
    // Forty steps for twenty rows, far more than there is room for, so the position has to stop at
    // its limit.
    for (int i = 0; i < 40; ++i) tree.SendMessage(WM_VSCROLL, kLineDown, 0);
    const int page = static_cast<int>(tree.GetVisibleCount());
    // Guards the index below: a page of 0 would read items[20], one past the end. With a page of 3
    // the first visible row would be items[17], leaving rows 17 to 19 in view.
    ASSERT_GT(page, 0);
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[static_cast<std::size_t>(20 - page)])
        << "the last page stays full";
}
