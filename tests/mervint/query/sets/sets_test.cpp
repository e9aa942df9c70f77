// The sets query's screen on template 5084: the maker tree from the set
// master, checks by mouse in trees and lists with the selected-sets list
// in step, removal, the selection lists and their recall, search, and the
// user sets' listing from the stand-in.
#include <algorithm>
#include <string>
#include <vector>

#include "setstest.h"

namespace {

using mx::modal_kind;
using setstest::Sets;
using strings = std::vector<std::string>;

TEST_F(Sets, MakerTreeFromTheSetMaster) {
    open();
    ctreectrl& t = dlg->makertree;
    HTREEITEM agri = maker("Agriculture");
    ASSERT_NE(agri, nullptr);
    EXPECT_EQ(t.GetParentItem(maker("Rice")), maker("Crops"));
    EXPECT_EQ(t.GetParentItem(maker("Crops")), agri);
    EXPECT_EQ(t.GetParentItem(maker("Coal")), maker("Mining"));
    EXPECT_EQ(makerimage("Livestock"), 2);
    EXPECT_EQ(makerimage("Wheat"), 0);
    EXPECT_EQ(t.GetSelectedItem(), t.GetRootItem());
    char code[200];
    EXPECT_STREQ(dlg->manager->getcode(code, 200, maker("Rice"), &t, 1, nullptr), "0101010000000000");
    // The maker list holds a row per item with the item's image.
    EXPECT_EQ(dlg->makerlist.GetItemCount(), 7);
    EXPECT_EQ(dlg->makerlist.getimage(dlg->makerlist.findbydata(
                  static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(maker("Livestock"))))),
              2);
    EXPECT_FALSE(dlg->makerlist.IsWindowVisible());
}

// Codes shorter or longer than the full length are read as padded or cut,
// a name past the tree's text size is cut, and only "N" (any case) as the
// company file marks a set that cannot be checked.
TEST_F(Sets, MakerTreeFromUnpaddedCodesAndLongNames) {
    const std::string longname(2500, 'L');
    const char* const recs[][3] = {
        {"03", "Energy", "n"}, {"0301", "Oil", "No"},         {"030101", "Crude", "N"},
        {"0302", "Gas", "Nn"}, {"04", longname.c_str(), "x"}, {"05000000000000009", "Metals", ""},
    };
    const std::string m = setstest::setmasterof(recs, 2600);
    work.write("masters/indproj.dt", m);
    open();
    ctreectrl& t = dlg->makertree;
    ASSERT_EQ(t.GetCount(), std::size(recs));
    const struct {
        const char* name;
        const char* parent;
        const char* code;
        int image;
    } want[] = {
        {"Energy", nullptr, "0300000000000000", 2}, {"Oil", "Energy", "0301000000000000", 0},
        {"Crude", "Oil", "0301010000000000", 2},    {"Gas", "Energy", "0302000000000000", 0},
        {"Metals", nullptr, "0500000000000000", 0},
    };
    char code[200];
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        HTREEITEM item = maker(w.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(t.GetParentItem(item), w.parent ? maker(w.parent) : nullptr);
        EXPECT_STREQ(dlg->manager->getcode(code, 200, item, &t, 1, nullptr), w.code);
        EXPECT_EQ(makerimage(w.name), w.image);
    }
    // The long name: the second top item, cut to the tree's text size.
    HTREEITEM second = t.GetNextSiblingItem(t.GetRootItem());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(t.GetItemText(second).GetString()), longname.substr(0, ctreectrl::ktextsize - 1));
    EXPECT_STREQ(dlg->manager->getcode(code, 200, second, &t, 1, nullptr), "0400000000000000");
}

TEST_F(Sets, CheckingMakerSetsByMouse) {
    open();
    // A node without companies cannot be checked.
    clickicon(dlg->makertree, maker("Livestock"));
    EXPECT_EQ(makerimage("Livestock"), 2);
    EXPECT_TRUE(selected().empty());
    // A plain click checks one set; the row is typed ZANT.
    clickicon(dlg->makertree, maker("Rice"));
    EXPECT_EQ(makerimage("Rice"), 1);
    EXPECT_EQ(selected(), (strings{"Rice|ZANT"}));
    // Ctrl on the parent checks the subtree: one row per newly checked
    // node, the node already checked keeps its single row.
    clickicon(dlg->makertree, maker("Agriculture"), MK_CONTROL);
    strings rows = selected();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (strings{"Agriculture|ZANT", "Crops|ZANT", "Livestock|ZANT", "Rice|ZANT", "Wheat|ZANT"}));
    char head[100] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = head;
    col.cchTextMax = sizeof head;
    dlg->sellist.GetColumn(0, &col);
    EXPECT_STREQ(head, "Selected Sets: (5)");
    // The maker list's rows follow.
    const int row = dlg->makerlist.findbydata(
        static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(maker("Wheat"))));
    EXPECT_EQ(dlg->makerlist.getimage(row), 1);
    // Ctrl again unchecks the subtree and removes its rows.
    clickicon(dlg->makertree, maker("Agriculture"), MK_CONTROL);
    EXPECT_TRUE(selected().empty());
}

TEST_F(Sets, RemovingSelectedRows) {
    open();
    clickicon(dlg->makertree, maker("Coal"));
    clickicon(dlg->makertree, maker("Rice"));
    clickicon(dlg->makertree, maker("Mining"));
    ASSERT_EQ(selected().size(), 3u);
    // Two highlighted rows: both sets unchecked, both rows gone.
    for (int r = 0; r < 2; ++r) dlg->sellist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(dlg->removeselected(), 0);
    EXPECT_EQ(selected(), (strings{"Mining|ZANT"}));
    EXPECT_EQ(makerimage("Coal"), 0);
    EXPECT_EQ(makerimage("Rice"), 0);
    // A double click removes one row.
    CRect r;
    dlg->sellist.GetItemRect(0, &r, LVIR_LABEL);
    ASSERT_TRUE(mxtest::double_click_at(dlg->sellist.m_hWnd, r.left + 5, r.CenterPoint().y));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(makerimage("Mining"), 0);
}

TEST_F(Sets, SelectionListsAndRecall) {
    open();
    ctreectrl& t = dlg->makertree;
    for (const char* s : {"Agriculture", "Crops", "Rice", "Wheat", "Coal"})
        dlg->manager->markitem(&t, &dlg->makerlist, maker(s), &dlg->makercb.state, 0, 1);
    char buf[200] = "";
    // The whole Crops subtree stands as its top (listed without "*"),
    // then Agriculture (Livestock is not checked), then Coal; Wheat (no
    // company file) is never listed.
    EXPECT_EQ(dlg->getsets(buf, sizeof buf, 0, "|"), 0);
    EXPECT_STREQ(buf, "0101|01|0201");
    // Mode 1 lists every checked set that has a company file, short codes.
    EXPECT_EQ(dlg->getsets(buf, sizeof buf, 1, "|"), 0);
    EXPECT_STREQ(buf, "01|0101|010101|0201");
    // A buffer too small: -1 with the codes that fitted.
    char small[8] = "";
    EXPECT_EQ(dlg->getsets(small, sizeof small, 0, "|"), -1);
    EXPECT_STREQ(small, "0101|01");
    // Recall of a list that names a set twice and one already checked.
    dlg->unselectsets();
    EXPECT_TRUE(selected().empty());
    clickicon(t, maker("Coal"));
    EXPECT_EQ(dlg->recallsets("0201|010101|010101|02", ".psc", "|"), 0);
    EXPECT_EQ(selected(), (strings{"Coal|ZANT", "Mining|ZANT", "Rice|ZANT"}));
    EXPECT_EQ(dlg->selsort, 1);
}

TEST_F(Sets, SearchTextLimits) {
    open();
    const std::string at196(196, 'x'), at197(197, 'x');
    {
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->searchsets(at196.c_str()), -1);
    }
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Search string too long. Please reduce the search string.",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->searchsets(at197.c_str()), -1);
    }
    EXPECT_EQ(dlg->searchsets(""), 0);
    EXPECT_EQ(dlg->searchsets("coa"), 0);
    EXPECT_EQ(dlg->makertree.GetSelectedItem(), maker("Coal"));
    // The list is searched when it shows.
    dlg->makertree.ShowWindow(SW_HIDE);
    dlg->makerlist.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg->searchsets("Rice"), 0);
    char text[100];
    EXPECT_STREQ(dlg->makerlist.getitemtext(text, dlg->makerlist.GetNextItem(-1, LVNI_SELECTED), 0), "Rice");
}

}  // namespace

namespace {

TEST_F(Sets, SpaceKeyAndMakerListPresses) {
    open();
    // Space checks the selected set (never unchecks it); Ctrl+Space its
    // subtree too.
    dlg->makertree.SelectItem(maker("Mining"));
    ASSERT_TRUE(mxtest::press_key(dlg->makertree.m_hWnd, VK_SPACE));
    ASSERT_TRUE(mxtest::press_key(dlg->makertree.m_hWnd, VK_SPACE));
    EXPECT_EQ(makerimage("Mining"), 1);
    EXPECT_EQ(makerimage("Coal"), 0);
    ASSERT_TRUE(mxtest::press_key(dlg->makertree.m_hWnd, VK_SPACE, MK_CONTROL));
    EXPECT_EQ(makerimage("Coal"), 1);
    EXPECT_EQ(selected(), (strings{"Mining|ZANT", "Coal|ZANT"}));
    // In the maker list a press on a row's icon toggles its set; the text
    // beside it does not.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cssdialog::kmakerview));
    const int row = dlg->makerlist.findbydata(
        static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(maker("Rice"))));
    CRect icon, label;
    dlg->makerlist.EnsureVisible(row, FALSE);
    dlg->makerlist.GetItemRect(row, &icon, LVIR_ICON);
    dlg->makerlist.GetItemRect(row, &label, LVIR_LABEL);
    ASSERT_TRUE(mxtest::click_at(dlg->makerlist.m_hWnd, icon.CenterPoint().x, icon.CenterPoint().y));
    EXPECT_EQ(makerimage("Rice"), 1);
    EXPECT_EQ(selected(), (strings{"Mining|ZANT", "Coal|ZANT", "Rice|ZANT"}));
    const int other = dlg->makerlist.findbydata(
        static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(maker("Crops"))));
    dlg->makerlist.GetItemRect(other, &label, LVIR_LABEL);
    ASSERT_TRUE(mxtest::click_at(dlg->makerlist.m_hWnd, label.left + 10, label.CenterPoint().y));
    EXPECT_EQ(makerimage("Crops"), 0);
}

// More checked sets than the walk's table holds: the list is refused as
// not fitting rather than given short.
TEST_F(Sets, TooManyCheckedSetsDoNotFit) {
    std::string master =
        "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 300 ntyp 2\n"
        "!!schema |indset|industry_gp_code string l18|industry_name string l60|has_co string l20|"
        "*indprk1 industry_gp_code\n!!datasize 2100\n"
        "!!specline |industry_gp_code|industry_name|has_co\n";
    for (int top = 1; top <= 21; ++top) {
        char line[200];
        std::snprintf(line, sizeof line, "!!dataline |%02d00000000000000|Group %d|g%d\n", top, top, top);
        master += line;
        for (int sub = 1; sub <= 99; ++sub) {
            std::snprintf(line, sizeof line, "!!dataline |%02d%02d000000000000|Set %d.%d|s%d_%d\n", top, sub,
                          top, sub, top, sub);
            master += line;
        }
    }
    work.write("masters/indproj.dt", master);
    open();
    // Each group has every set but its first checked: 98 records, then
    // the group's own: 21 x 99 = 2079 records.
    ctreectrl& t = dlg->makertree;
    for (HTREEITEM g = t.GetRootItem(); g; g = t.GetNextSiblingItem(g)) {
        dlg->manager->markitem(&t, nullptr, g, &dlg->makercb.state, 1, 1);
        dlg->manager->markitem(&t, nullptr, t.GetChildItem(g), &dlg->makercb.state, 0, 0);
    }
    static char buf[200000];
    EXPECT_EQ(dlg->getsets(buf, sizeof buf, 0, "|"), -1);
    EXPECT_EQ(dlg->walk.overflowed, 1);
    // Two groups fewer (1881 records) fit.
    for (HTREEITEM g : {t.GetRootItem(), t.GetNextSiblingItem(t.GetRootItem())})
        dlg->manager->markitem(&t, nullptr, g, &dlg->makercb.state, 1, 0);
    EXPECT_EQ(dlg->getsets(buf, sizeof buf, 0, "|"), 0);
}

}  // namespace
