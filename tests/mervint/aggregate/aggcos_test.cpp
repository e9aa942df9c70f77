// The company-set page: the code options of each marking, the limit of
// 1000 codes, the user-set listing with its deleted entries, user sets and
// codes excluding each other, recall and search.
#include <string>
#include <utility>
#include <vector>

#include "aggfix.h"
#include "common/tempdir.h"
#include "textutil/strwarn.h"

namespace {

// The tests work on one dialog with the company-set page in it, using the tree and option helpers
// of aggfix::road. The image numbers tell an item's state: 0 is an unmarked code, 1 a marked one,
// 2 a row that cannot be chosen, 3 the chosen user set and 4 a user set not chosen.
class AggCos : public aggfix::road {
protected:
    // The set list belongs to the dialog and not to the page, so its count shows that clearing the
    // page reached the dialog too. A failed ASSERT here leaves this helper but not the test that
    // called it.
    void clear() {
        cos().clearpage();
        ASSERT_EQ(dlg->setlist.GetItemCount(), 0);
    }
};

TEST_F(AggCos, CodeOptionsFollowTheMarks) {
    EXPECT_EQ(image(cos().idxtree, "Closed"), 2) << "no companies";
    EXPECT_EQ(item(cos().idxtree, "Hidden"), nullptr) << "not for aggregation";
    EXPECT_EQ(item(cos().indtree, "Bank Index"), nullptr) << "index codes stay out of the industry tree";
    // A press on a row without companies changes nothing.
    mark(cos().idxtree, "Closed");
    EXPECT_EQ(image(cos().idxtree, "Closed"), 2);
    EXPECT_EQ(dlg->setlist.GetItemCount(), 0);
    // A row gives the marks for the two trees and the exact option text. Steel pressed with
    // Control gives 0102*, its whole branch, while a plain press on Cement and Alloy gives the
    // bare codes 0101|010201. Listed with Control gives 06* and both exchanges in -tradedcos.
    const struct {
        std::vector<std::pair<const char*, UINT>> industry, index;
        const char* options;
    } cases[] = {
        {{{"Steel", MK_CONTROL}}, {}, " -indcode{0102*} -ownercodes{} -yrwise{all_year}"},
        {{},
         {{"BSE", 0}, {"NSE", 0}},
         " -indcode{} -ownercodes{} -perlistedcode{0601|0602} -tradedcos{nse} -yrwise{all_year}"},
        {{},
         {{"Listed", MK_CONTROL}},
         " -indcode{} -ownercodes{} -perlistedcode{06*} -tradedcos{bse|nse} -yrwise{all_year}"},
        {{}, {{"CoSPI Cos", 0}}, " -indcode{} -ownercodes{} -cospicode{0401} -yrwise{all_year}"},
        {{},
         {{"Bank Index", 0}, {"BSE", 0}},
         " -indcode{} -ownercodes{} -indexcode{0201} -perlistedcode{0601} -tradedcos{bse} -yrwise{all_year}"},
        {{{"Cement", 0}, {"Alloy", 0}}, {}, " -indcode{0101|010201} -ownercodes{} -yrwise{all_year}"},
    };
    // Marks add up from press to press, as BSE and NSE do within one case, so the page is emptied
    // before the next case starts.
    for (const auto& c : cases) {
        clear();
        for (const auto& [name, mods] : c.industry) mark(cos().indtree, name, mods);
        for (const auto& [name, mods] : c.index) mark(cos().idxtree, name, mods);
        EXPECT_EQ(setoptions(), c.options);
    }
}

// The industry tree filled from a master of its own: names trimmed and cut
// to what an item holds (trimmed again after the cut), each code under the
// item of the level above with its last level as item data, codes outside
// the industry group left out.
TEST_F(AggCos, IndustryTreeFillTrimsNamesAndNestsByCode) {
    mxtest::TempDir dir;
    // The name has 1998 letters, three blanks and a tail. The tree is expected to show the 1998
    // letters alone, so the cut takes off the tail and the second trim takes off blanks left at
    // the end.
    const std::string longname = std::string(1998, 'x') + "   tail";
    const std::string path = dir.write(
        "indproj.dt",
        fingovtest::mastertext("indproj", {"*indprk1 industry_gp_code"},
                               {"industry_gp_code string l20", "industry_name string l3000",
                                "has_co string l2", "indproj_for_agg string l2"},
                               {"01| \tIndustry \t|Y|Y", "0103|Cement|Y|Y", "010312|Grey Cement |Y|Y",
                                "0104|" + longname + "|Y|Y", "0201|Bank|Y|Y"}));
    crecol::cmaster master(path.c_str());
    ASSERT_EQ(master.load(), 0);
    // The widths split a code into levels of two digits: 010312 is 01, 03, 12, which puts it under
    // 0103, itself under 01.
    caggcosdlg::caggtlmngr m(&cos(), &master, "indprk1", "industry_gp_code", "2|2|2|2|2|2|2|2",
                             "industry_name", "has_co");
    ctreectrl& t = cos().indtree;
    // The page's own industry items have to go first, since the count and the walk from the root
    // below expect nothing but the new ones.
    t.DeleteAllItems();
    ASSERT_EQ(m.fillaggtree(&t), 0);
    // The order is that of the walk, a parent before its children: Grey Cement (010312) comes
    // before the long name (0104). The data is the last pair of digits as a number, so 0103 gives
    // 3 and 010312 gives 12. Bank (0201) lies outside group 01 and is missing.
    const struct {
        std::string text, parent;
        int data;
    } items[] = {{"Industry", "", 1},
                 {"Cement", "Industry", 3},
                 {"Grey Cement", "Cement", 12},
                 {std::string(1998, 'x'), "Industry", 4}};
    ASSERT_EQ(t.GetCount(), 4u);
    HTREEITEM h = t.GetRootItem();
    for (const auto& i : items) {
        ASSERT_NE(h, nullptr) << i.text.substr(0, 20);
        char text[ctreectrl::ktextsize] = "";
        t.getitemtext(text, h);
        EXPECT_EQ(text, i.text);
        // Starting at -1, a value that no expected item has, shows up a call that leaves the
        // variable unset. The image below starts the same way.
        ctreectrl::data_t data = -1;
        t.getitemdata(&data, h);
        EXPECT_EQ(data, i.data) << i.text.substr(0, 20);
        char parent[ctreectrl::ktextsize] = "";
        // The top item has no parent; the text then stays empty, which is what the table expects
        // for Industry.
        if (HTREEITEM p = t.GetParentItem(h)) t.getitemtext(parent, p);
        EXPECT_EQ(parent, i.parent) << i.text.substr(0, 20);
        int image = -1;
        t.getimage(&image, h);
        EXPECT_EQ(image, 0);
        h = t.nextitem(h);
    }
}

// The limit is tried from both sides: 999 marked codes pass, and marking one more makes getoptions
// fail.
TEST_F(AggCos, AThousandCodesAreRefused) {
    ctreectrl& t = cos().owntree;
    t.DeleteAllItems();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i <= 1000; ++i)
        t.insertitem(-1, nullptr, i % 99 + 1, ("o" + std::to_string(i)).c_str(), 0, 0);
    MX_STRING_WARNINGS_ON
    HTREEITEM last = nullptr;
    int n = 0;
    for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextSiblingItem(i), ++n) {
        // The images are set directly, without the press handling, and the last item stays
        // unmarked for the second half of the test.
        if (n < 999) t.setimage(i, 1);
        last = i;
    }
    // With 20000 bytes there is room for about 20 characters for each of 999 codes, so the count
    // decides and not the buffer.
    char buf[20000] = "";
    EXPECT_EQ(cos().getoptions(buf, sizeof buf), 0);
    t.setimage(last, 1);
    // The responder has to exist before the call, because getoptions reports the refusal in a
    // message box that needs an answer.
    mxtest::responder r({aggfix::querybox(14, "Ownership code")});
    // A known text in the buffer shows that a refused call leaves the caller's buffer as it was.
    std::strcpy(buf, "kept");
    EXPECT_EQ(cos().getoptions(buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "kept");
}

TEST_F(AggCos, ListingShowsSetsAndFoldersAndWritesDeletedOnes) {
    // Banks comes twice with different numbers, and the second of these lines is one of the two
    // that must reach delnodes. The item Banks still has to be in the tree, as it holds set2.psu.
    const std::string listing = link.work.write(
        "listing.lst",
        "status= notpending\nusersets\nBanks~1~3\nBanks~3~1\nBanks/set1.psu~1~3\nBanks/set2.psu~1~1\n"
        "Old~1~4\nBad{x}.psu\n");
    ASSERT_EQ(cos().fillusertree(listing.c_str()), 0);
    ctreectrl& t = cos().usertree;
    EXPECT_NE(t.finditem("Banks", 1), nullptr);
    EXPECT_NE(t.finditem("Banks/set2.psu", 1), nullptr);
    EXPECT_EQ(t.finditem("Banks/set1.psu", 1), nullptr);
    // The option text puts the path between braces, as in -usersets{usersets/f1/a.psu}, so a brace
    // within the path would end the value too early.
    EXPECT_EQ(t.finditem("Bad{x}.psu", 1), nullptr) << "a path that would break the command";
    int img = -1;
    t.getimage(&img, t.finditem("Banks/set2.psu", 1));
    EXPECT_EQ(img, 4);
    ctreectrl::data_t data = 0;
    t.getitemdata(&data, t.finditem("Old", 1));
    EXPECT_EQ(data, -98);
    // The whole file is compared, so the order of the listing counts, and neither Old nor the
    // refused path may appear in it.
    EXPECT_EQ(mxtest::TempDir::read(user + "/delnodes"), "Banks~3~1\nBanks/set1.psu~1~3\n");
}

TEST_F(AggCos, UserSetAndCodesExcludeEachOther) {
    mark(cos().indtree, "Cement");
    mark(cos().owntree, "Indian");
    ASSERT_EQ(dlg->setlist.GetItemCount(), 2);
    radio(cos(), caggcosdlg::kusersets);
    EXPECT_EQ(dlg->setlist.GetItemCount(), 2) << "the mode alone keeps the marks";
    mark(cos().usertree, "a.psu");
    // The count falls from 2 to 1: choosing the set removes the lines of Cement and Indian and
    // adds its own.
    EXPECT_EQ(dlg->setlist.GetItemCount(), 1);
    EXPECT_EQ(image(cos().indtree, "Cement"), 0);
    // With a set chosen the text holds nothing else, not even the empty -indcode{} and
    // -ownercodes{} or the year option that go with codes.
    EXPECT_EQ(setoptions(), " -usersets{usersets/f1/a.psu}");
    mark(cos().usertree, "a.psu");
    EXPECT_EQ(image(cos().usertree, "a.psu"), 3) << "a press on the chosen set keeps it";
    mark(cos().usertree, "f1");
    EXPECT_EQ(image(cos().usertree, "f1"), 2) << "folders are not chosen";

    radio(cos(), caggcosdlg::kfilters);
    // The two switches differ: going to user sets kept the code marks until a set was pressed,
    // while going back to the filters drops the chosen set at once, from image 3 to 4.
    EXPECT_EQ(image(cos().usertree, "a.psu"), 4);
    mark(cos().indtree, "Steel");
    EXPECT_EQ(dlg->setlist.GetItemCount(), 1);
    EXPECT_EQ(setoptions(), " -indcode{0102} -ownercodes{} -yrwise{all_year}");
}

TEST_F(AggCos, RecallMarksCodesAndSets) {
    EXPECT_EQ(
        cos().recallopts(" -indcode{01*} -ownercodes{0101} -perlistedcode{0602} -yrwise{Latest_Year}", 0), 0);
    // Alloy has the code 010201, so the recalled 01* marks items further down the branch too.
    EXPECT_EQ(image(cos().indtree, "Alloy"), 1);
    EXPECT_EQ(image(cos().owntree, "Indian"), 1);
    EXPECT_EQ(image(cos().idxtree, "NSE"), 1);
    EXPECT_EQ(cos().IsDlgButtonChecked(caggcosdlg::klatestyear), BST_CHECKED);
    // The text is built anew from the marks and not handed back: 0602 brings in -tradedcos{nse},
    // which was not recalled, and Latest_Year comes out in small letters.
    EXPECT_EQ(setoptions(),
              " -indcode{01*} -ownercodes{0101} -perlistedcode{0602} -tradedcos{nse} -yrwise{latest_year}");
    {
        // Codes and a user set in one text contradict each other. The page says so, still returns
        // 0 and takes the codes, as the mark on Cement shows below.
        mxtest::responder r({aggfix::box(caggcosdlg::kclash)});
        EXPECT_EQ(cos().recallopts(" -indcode{0101} -usersets{usersets/f1/a.psu}", 0), 0);
    }
    EXPECT_EQ(image(cos().indtree, "Cement"), 1);
    EXPECT_EQ(cos().recallopts(" -usersets{usersets/f1/a.psu}", 0), 0);
    EXPECT_EQ(image(cos().usertree, "a.psu"), 3);
    EXPECT_EQ(cos().recallopts(" -usersets{usersets/f1/none.psu}", 0), -1);
    EXPECT_EQ(image(cos().indtree, "Cement"), 0) << "the marks stay cleared";
}

TEST_F(AggCos, SearchAndMenus) {
    // The search takes part of a name in another case: "allo" selects Alloy.
    cos().SetDlgItemText(caggcosdlg::kindfind, "allo");
    ASSERT_TRUE(mxtest::click(cos().m_hWnd, caggcosdlg::kindsearch));
    EXPECT_EQ(cos().indtree.GetSelectedItem(), item(cos().indtree, "Alloy"));
    cos().SetDlgItemText(caggcosdlg::kindfind, "zzz");
    {
        mxtest::responder r({aggfix::box("Search string not found")});
        ASSERT_TRUE(mxtest::click(cos().m_hWnd, caggcosdlg::kindsearch));
    }
    mark(cos().idxtree, "BSE");
    mark(cos().idxtree, "Bank Index");
    // The menu command carries no tree of its own and works on menutree, so this has to be set
    // before the message is sent.
    cos().menutree = &cos().idxtree;
    cos().SendMessage(WM_COMMAND, caggcosdlg::kunselect, 0);
    EXPECT_EQ(image(cos().idxtree, "BSE"), 0);
    // Unselecting returns marked codes to 0 but must leave rows without companies at 2, or they
    // would look like codes that can be marked.
    EXPECT_EQ(image(cos().idxtree, "Closed"), 2);
    EXPECT_EQ(dlg->setlist.GetItemCount(), 0);
}

}  // namespace
