// The code hierarchy manager over masters written by the test: level
// formats, codes, filling, paste, selected codes, searches and marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/appobjects.h"
#include "frame/ctlmngr.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

// Each level takes two digits, so the length of a code gives its depth: 01 is a top item, 0101 its
// child, 010101 a grandchild. Of the nine rows the tests expect eight in the tree, because 00 is
// left out.
const char* const kCodes[][2] = {
    {"00", "Nowhere"},  // a first segment of 0: no level
    {"01", "Agriculture"}, {"0101", "Crops"}, {"010101", "Rice"}, {"010102", "Wheat"},
    {"0102", "Livestock"}, {"02", "Mining"},  {"0201", "Coal"},   {"03", "Services"},
};

std::string industries() {
    // The row count in the header is taken from the array, so a row added to kCodes keeps header
    // and data in step. The totals in the tests, such as the eight list rows, have to be changed
    // by hand.
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
        "!!schema |ind|code string l10|name string l40|*bycode code\n"
        "!!datasize " +
        std::to_string(std::size(kCodes)) + "\n!!specline |code|name\n";
    for (const auto& c : kCodes) s += std::string("!!dataline |") + c[0] + "|" + c[1] + "\n";
    return s;
}

// Vetoes marks on one text.
class veto : public ctreectrl::cqualifier {
public:
    std::string text;
    // The whole text is compared, with case; 1 refuses the change of image and 0 allows it.
    int maychangeimage(void*, HTREEITEM, data_t, const char* t, int) override { return text == t ? 1 : 0; }
};

// The tree is constructed with the address of q, so q has to be declared before it. The list and
// the tree share one image list, and no bitmap is put in it, since the tests read image indices
// and not pixels.
struct tlhost {
    mxtest::TempDir dir;
    CWnd parent;
    veto q;
    ctreectrl tree{&q, nullptr};
    clistctrl list{-1};
    CImageList images;
    std::string path;
    tlhost() {
        path = dir.write("ind.dt", industries());
        parent.CreateEx(0, nullptr, "codes", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &parent, 1000);
        tree.bindudlr();
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(300, 0, 600, 400), &parent,
                    1001);
        images.Create(16, 16, ILC_COLOR32, 2, 0);
        tree.SetImageList(&images, TVSIL_NORMAL);
        list.SetImageList(&images, LVSIL_SMALL);
    }
    std::string text(HTREEITEM i) {
        // The buffer starts empty, so a call that writes nothing yields an empty text.
        char b[2000] = "";
        tree.getitemtext(b, i);
        return b;
    }
    // Builds the text by recursion, siblings joined by commas and children in brackets, as in
    // Mining(Coal),Services. A null parent means the top level; the recursive call passes only
    // items that exist.
    std::string shape(HTREEITEM parent = nullptr) {
        std::string s;
        for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c;
             c = tree.GetNextSiblingItem(c)) {
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            s += (s.empty() ? "" : ",") + text(c);
            MX_STRING_WARNINGS_ON
            if (tree.GetChildItem(c)) {
                s += '(';
                s += shape(c);
                s += ')';
            }
        }
        return s;
    }
    std::string marked() {
        char b[2000] = "";
        // Image 1 is the mark, and the last argument asks for item texts, joined by a bar in tree
        // order. listbyimage leaves the buffer alone when no item matches, so the empty start is
        // what makes "no marks" come out as an empty string.
        tree.listbyimage(b, sizeof b, 1, 1);
        return b;
    }
    HTREEITEM item(const char* t) { return tree.finditem(t, 0); }
};

TEST(TlMngr, LevelFormats) {
    mxtest::TempDir dir;
    std::string lv =
        dir.write("tlvldata.dt",
                  "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
                  "!!schema |tlvl|trcode string l40|trcode_lvl_format string l40|*tlvldtk1 trcode\n"
                  "!!datasize 2\n!!specline |trcode|trcode_lvl_format\n"
                  "!!dataline |indcode|\t 2, 2 ,3 \n!!dataline |zerocode|2,0,2\n");
    // The level count and the widths are checked apart because they can differ: the format 2,0,2
    // counts three levels but gives only the widths 2 and 2, in total 4. Blanks and tabs around
    // the numbers are ignored. A default is split at bars only, so 3,3 is one level of width 3.
    struct {
        const char* column;
        const char* def;
        bool master;
        int levels, total;
        std::vector<int> widths;
    } cases[] = {
        {"indcode", "9|9", true, 3, 7, {2, 2, 3}},
        {"zerocode", "9", true, 3, 4, {2, 2}},
        {"other", "2|2", true, 2, 4, {2, 2}},
        {"indcode", "3,3", false, 1, 3, {3}},  // a default is used as it stands
        {"indcode", "", false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // A null path stands for having no format master, in which case even indcode, which the
        // file does list, falls back to its default.
        mtlvldata.reset(c.master ? lv.c_str() : nullptr);
        if (c.master) {
            ASSERT_EQ(mtlvldata.load(), 0);
        }
        ctlmngr m(lv.c_str(), "tlvldtk1", c.column, c.def, "trcode", nullptr);
        EXPECT_EQ(m.getlevelcount(), c.levels) << c.column << " " << c.def;
        EXPECT_EQ(m.gettotallength(), c.total) << c.column << " " << c.def;
        // Twenty indices run well past the last level, where the width has to read 0.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(m.getwidth(i), i < static_cast<int>(c.widths.size()) ? c.widths[i] : 0) << c.column;
    }
    // mtlvldata is shared by the whole program, so the path into this test's temporary directory
    // must not stay in it for later tests.
    mtlvldata.reset(nullptr);
}

TEST(TlMngr, CodesTable) {
    tlhost h;
    ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    // countlevels is given no length; the closing 0 ends the widths.
    const int widths[] = {2, 2, 2, 0};
    // The depth counts from 0 and is that of the last segment that isn't zero: 0102 is padded to
    // 010200, whose segments 01, 02, 00 give depth 1. A zero first segment gives -1 whatever
    // follows, as with 0001. A code that is too long is cut to the total length, 01020304 to
    // 010203.
    struct {
        const char* code;
        const char* padded;
        int depth, value;
    } cases[] = {
        {"0102", "010200", 1, 2}, {"01", "010000", 0, 1},     {"010203", "010203", 2, 3},
        {"00", "000000", -1, -1}, {"0001", "000100", -1, -1}, {"01020304", "010203", 2, 3},
    };
    char padded[200];
    for (const auto& c : cases) {
        EXPECT_STREQ(m.padcode(padded, sizeof padded, c.code), c.padded) << c.code;
        EXPECT_EQ(m.countlevels(padded, widths), c.depth) << c.code;
        EXPECT_EQ(m.getlevel(padded), c.value) << c.code;
    }
    // Padding reaches the total length, however long.
    ctlmngr wide(h.path.c_str(), "bycode", "code", "20|20", "name", nullptr);
    // Two widths of 20 make 40 characters: the 1 and 39 zeros to its right.
    EXPECT_EQ(std::string(wide.padcode(padded, sizeof padded, "1")), "1" + std::string(39, '0'));
}

TEST(TlMngr, FillAndRoundTrips) {
    tlhost h;
    ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    ASSERT_EQ(m.isloaded(), 1);
    // The 1 opens the top level alone, which the two state checks at the end rely on: Agriculture
    // is expanded and Crops isn't.
    ASSERT_EQ(m.filltree(&h.tree, 1), 0);
    EXPECT_EQ(h.shape(), "Agriculture(Crops(Rice,Wheat),Livestock),Mining(Coal),Services");
    char code[200], padded[200];
    for (const auto& c : kCodes) {
        HTREEITEM i = h.item(c[1]);
        if (std::string(c[0]) == "00") {
            EXPECT_EQ(i, nullptr);
            continue;
        }
        ASSERT_NE(i, nullptr) << c[1];
        EXPECT_STREQ(m.itemcode(code, sizeof code, i, &h.tree, 0, nullptr), c[0]);
        // findcode is given the code at full length, so 01 is looked up as 010000 and must lead
        // back to the very item it came from.
        EXPECT_EQ(m.findcode(m.padcode(padded, sizeof padded, c[0]), &h.tree), i) << c[0];
        // Two digits make a level and depths start at 0: 010101 has 6 digits, 6 / 2 - 1 = 2.
        EXPECT_EQ(m.itemdepth(i, &h.tree), static_cast<int>(std::strlen(c[0])) / 2 - 1);
    }
    // With the flag 0 above, the code comes back as short as in the file; with 1 it is padded, and
    // the prefix goes in front: 0102 becomes I010200.
    EXPECT_STREQ(m.itemcode(code, sizeof code, h.item("Livestock"), &h.tree, 1, "I"), "I010200");
    EXPECT_EQ(m.findcode("040000", &h.tree), nullptr);
    EXPECT_TRUE(h.tree.GetItemState(h.item("Agriculture"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(h.tree.GetItemState(h.item("Crops"), TVIS_EXPANDED) & TVIS_EXPANDED);
}

// Level widths of zero, a column the file lacks and a file that doesn't exist each make filltree
// return -1. All three managers work on the same tree, so the final count shows that none of them
// left an item behind.
TEST(TlMngr, FillRefusals) {
    tlhost h;
    ctlmngr nowidths(h.path.c_str(), "bycode", "code", "0|0", "name", nullptr);
    EXPECT_EQ(nowidths.filltree(&h.tree, 1), -1);
    ctlmngr nocolumn(h.path.c_str(), "bycode", "nocode", "2|2|2", "name", nullptr);
    EXPECT_EQ(nocolumn.filltree(&h.tree, 1), -1);
    ctlmngr nofile((h.dir.path() + "/missing.dt").c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    EXPECT_EQ(nofile.isloaded(), 0);
    EXPECT_EQ(nofile.filltree(&h.tree, 1), -1);
    EXPECT_EQ(h.tree.GetCount(), 0u);
}

std::string many(int n) {
    std::string s;
    // The bar goes before each code but the first, so n codes take 5n - 1 characters: 5994 for
    // 1199 codes and 5999 for 1200, the two sides of the limit that the paste table tests.
    for (int i = 0; i < n; ++i) s += i ? "|0201" : "0201";
    return s;
}

TEST(TlMngr, PasteTable) {
    // A star marks the item with everything below it, and without one the item alone is marked.
    // Blanks, tabs, commas and bars part the codes, text after a star is ignored, and a repeated
    // code marks its item once.
    struct {
        std::string text;
        const char* marked;
        bool message;
    } cases[] = {
        {"01*", "Agriculture|Crops|Rice|Wheat|Livestock", false},
        {"0102", "Livestock", false},
        {" 01 ,0201\t", "Agriculture|Coal", false},
        {"0101*x", "Crops|Rice|Wheat", false},
        {many(1199), "Coal", false},
        {many(1200), "", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // Each case gets a new tree and list, as marks left by one paste would show up in the
        // next.
        tlhost h;
        ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
        m.filltree(&h.tree, -1);
        // Level 5 is deeper than the three levels of these codes, so every tree item gets a row.
        m.filllist(&h.list, &h.tree, 5, nullptr, 0);
        int state = 0;
        if (c.message) {
            // The responder has to exist before the paste, which opens a modal box and would
            // otherwise wait for a user. The paste is then refused as a whole: it returns -1 and
            // no mark is set.
            mxtest::responder box(
                {{mx::modal_kind::message_box, "", "Please reduce the codes", mxtest::answer(IDOK)}});
            EXPECT_EQ(m.pastecodes(c.text.c_str(), &h.tree, &h.list, &state), -1);
        } else {
            m.pastecodes(&h.tree, &h.list, c.text.c_str());
        }
        EXPECT_EQ(h.marked(), c.marked) << c.text.substr(0, 20);
        // The list follows the tree.
        for (int r = 0; r < h.list.GetItemCount(); ++r) {
            int image = 0;
            // The data of a list row is the handle of its tree item, which is how a row is matched
            // with the tree whatever its position.
            h.tree.getimage(&image,
                            reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(h.list.getitemdata(r))));
            EXPECT_EQ(h.list.getimage(r), image) << r;
        }
    }
}

// The owners' usual callbacks.
struct tlpicks {
    // items and whole run in parallel, and last is the highest slot in use, -1 while there is
    // none.
    HTREEITEM items[100] = {};
    int whole[100] = {};
    int last = -1;
    ctreectrl* tree = nullptr;
};
int tlmarked(void* d, HTREEITEM item) {
    int image = 0;
    return static_cast<tlpicks*>(d)->tree->getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}
// Stores one pick and returns how many slots the branch now takes. When all of a branch of more
// than one item passed, its root overwrites the first slot and the picks below it are dropped.
// With Crops, Rice and Wheat marked, Rice and Wheat take slots 0 and 1, then Crops comes with 3 of
// 3 passing, goes to slot 0 and returns 1, so Coal gets slot 1.
int tlgather(void* d, int first, int next, HTREEITEM item, int, int items, int passing) {
    auto* p = static_cast<tlpicks*>(d);
    int at = items > 1 && items == passing ? first : next;
    p->items[at] = item;
    p->whole[at] = at == first && items > 1 && items == passing ? 1 : 0;
    p->last = at;
    return at - first + 1;
}

TEST(TlMngr, SelectedCodes) {
    // A star is written only for a branch marked in full that has more than one item. Services has
    // no children, so it gives 03 and not 03*.
    struct {
        std::vector<const char*> marks;
        const char* codes;
    } cases[] = {
        {{"Crops", "Rice", "Wheat", "Coal"}, "0101*|0201"},
        {{"Mining", "Coal"}, "02*"},
        {{"Rice"}, "010101"},
        {{"Agriculture", "Crops", "Rice", "Wheat", "Livestock", "Services"}, "01*|03"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        tlhost h;
        ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
        m.filltree(&h.tree, -1);
        for (const char* t : c.marks) h.tree.setimage(h.item(t), 1);
        tlpicks p;
        p.tree = &h.tree;
        // The work buffer starts with junk to show that old content doesn't get into the result.
        char work[2000] = "junk", result[2000] = "";
        // Both capacities of 100 must match the array sizes in tlpicks.
        m.selectedcodes(result, sizeof result, work, sizeof work, &h.tree, tlmarked, &p, tlgather, &p,
                        &p.last, p.items, 100, p.whole, 100, 0, nullptr);
        EXPECT_STREQ(result, c.codes);
    }
}

TEST(TlMngr, MarksFollowTheListEvenWhenVetoed) {
    tlhost h;
    ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    m.filltree(&h.tree, -1);
    m.filllist(&h.list, &h.tree, 5, "Industry", 0);
    ASSERT_EQ(h.list.GetItemCount(), 8);
    h.q.text = "Rice";
    int state = -1;
    // With the 1 the whole branch is marked, children included. The veto keeps Rice unmarked in
    // the tree, yet its row in the list takes the mark, so the two controls differ for Rice here.
    m.selectitem(&h.tree, &h.list, h.item("Crops"), &state, 1, 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(h.marked(), "Crops|Wheat");
    int rice =
        h.list.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(h.item("Rice"))));
    EXPECT_EQ(h.list.getimage(rice), 1);
    // A second click toggles.
    m.selectitem(&h.tree, &h.list, h.item("Crops"), &state, 0, 0);
    EXPECT_EQ(state, 0);
    // With 0 only the clicked item changes, so Wheat keeps the mark it got with the branch.
    EXPECT_EQ(h.marked(), "Wheat");
    m.clearselection(&h.tree, &h.list, &state);
    EXPECT_EQ(h.marked(), "");
    h.q.text.clear();
    m.selectlevel(&h.tree, &h.list, h.item("Rice"), &state, 1, 0);
    // The level is counted within the top-level branch that holds the given item: Coal lies as
    // deep as Crops but under Mining, and stays unmarked.
    EXPECT_EQ(h.marked(), "Crops|Livestock");
    m.clearselection(&h.tree, &h.list, &state);
    m.selectlevelin(&h.tree, &h.list, nullptr, &state, 2, 1);
    // No start item means the whole tree. Besides the items at depth 2, the expected marks include
    // the leaves that end higher up: Livestock, Coal and Services.
    EXPECT_EQ(h.marked(), "Rice|Wheat|Livestock|Coal|Services");
    m.clearselection(&h.tree, &h.list, &state);
    m.selectleaves(&h.tree, &h.list, h.item("Agriculture"), &state);
    EXPECT_EQ(h.marked(), "Rice|Wheat|Livestock");
    // Siblings: image 1 is kept, the others become 2.
    m.marksiblings(h.item("Crops"), &h.tree, &h.list, 2, "1");
    char b[200] = "";
    h.tree.listbyimage(b, sizeof b, 2, 1);
    // Livestock had image 1 from the leaves and keeps it; Crops had 0 and is changed, so the given
    // item counts among its siblings.
    EXPECT_STREQ(b, "Crops");
    m.marksiblings(h.item("Crops"), &h.tree, &h.list, 0, "");
    // With no image to keep, Crops and Livestock both go to 0; Rice and Wheat are one level down
    // and not touched.
    EXPECT_EQ(h.marked(), "Rice|Wheat");
}

TEST(TlMngr, ListRowsWithAnExtraColumn) {
    tlhost h;
    std::string extra =
        h.dir.write("extra.dt",
                    "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 200 ntyp 2\n"
                    "!!schema |ind|code string l10|name string l40|unit string l10|*bycode code\n"
                    "!!datasize 2\n!!specline |code|name|unit\n"
                    "!!dataline |01|Farms|t\n!!dataline |0101|Crops|kg\n");
    ctlmngr m(extra.c_str(), "bycode", "code", "2|2", "name", "unit");
    ASSERT_EQ(m.filltree(&h.tree, -1), 0);
    EXPECT_EQ(h.shape(), "Farms {t}(Crops {kg})");
    m.filllist(&h.list, &h.tree, 5, nullptr, 0);
    char cell[100];
    // The row's text is cut at the brace of "Crops {kg}", so the blank before it stays in the
    // first cell and the unit goes to the second.
    EXPECT_STREQ(h.list.getitemtext(cell, 1, 0), "Crops ");
    EXPECT_STREQ(h.list.getitemtext(cell, 1, 1), "kg");
    m.fillleaves(&h.list, &h.tree);
    // The two rows from before are replaced, not added to: Crops is the only leaf.
    ASSERT_EQ(h.list.GetItemCount(), 1);
    EXPECT_EQ(h.list.getimage(0), 0);
}

TEST(TlMngr, SearchTreeStartsAndWraps) {
    tlhost h;
    ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    m.filltree(&h.tree, -1);
    // Nothing selected: the first top-level item is tested last.
    EXPECT_EQ(searchtree(&h.tree, "agri \t", 0), h.item("Agriculture"));
    // Each hit becomes the start of the next search, so the order of these calls matters: three
    // searches for the same letter move on from Rice to Livestock to Mining.
    EXPECT_EQ(searchtree(&h.tree, "i", 0), h.item("Rice"));
    EXPECT_EQ(searchtree(&h.tree, "i", 0), h.item("Livestock"));
    EXPECT_EQ(searchtree(&h.tree, "i", 0), h.item("Mining"));
    EXPECT_EQ(searchtree(&h.tree, "W*T", 1), h.item("Wheat"));
    EXPECT_EQ(searchtree(&h.tree, "W*", 1), h.item("Wheat"));  // the start, tested last
    // With 1 the pattern has to match from the start of the text, so eat misses Wheat; with 0 it
    // may match anywhere.
    EXPECT_EQ(searchtree(&h.tree, "eat", 1), nullptr);
    EXPECT_EQ(searchtree(&h.tree, " \t", 0), nullptr);
}

TEST(TlMngr, SearchListStartsAndWraps) {
    tlhost h;
    ctlmngr m(h.path.c_str(), "bycode", "code", "2|2|2", "name", nullptr);
    m.filltree(&h.tree, -1);
    m.filllist(&h.list, &h.tree, 0, nullptr, 0);  // Agriculture, Mining, Services
    ASSERT_EQ(h.list.GetItemCount(), 3);
    EXPECT_EQ(searchlist(&h.list, "  in", 0, 0), 1);
    EXPECT_EQ(searchlist(&h.list, "i", 0, 0), 2);
    EXPECT_EQ(searchlist(&h.list, "i", 0, 0), 0);
    // The hit before was row 0, so the search goes on from there; case is ignored and the start of
    // Mining is enough. The next search fails because ing is only at its end.
    EXPECT_EQ(searchlist(&h.list, "MIN", 0, 1), 1);
    EXPECT_EQ(searchlist(&h.list, "ing", 0, 1), -1);
    EXPECT_EQ(searchlist(&h.list, "  ", 0, 0), -1);
    // The third argument is the column. Agriculture would match in column 0, but the list has no
    // column 3.
    EXPECT_EQ(searchlist(&h.list, "a", 3, 0), -1);
    EXPECT_EQ(collapsetree(&h.tree), 0);
}

}  // namespace
