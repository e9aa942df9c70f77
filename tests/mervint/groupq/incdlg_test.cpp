// "Year of Incorporation": the checks of the years, the digit filter, the
// age groups of masters with and without the group's own record, recall
// and paste of either verb, and age codes that do not fit.
#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/incdlg.h"
#include "triggerrec.h"

namespace {

// Besides the usual masters, three variants are written under names of their own before the dialog
// opens. They stay unused until a test names one in reload().
class Inc : public groupqfix::road<cincdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        putmasters();
        put("masters/masters/nogroup.dt", groupqfix::catmaster(false));
        put("masters/masters/noothers.dt", groupqfix::catmaster(true, false));
        std::vector<std::string> many;
        // Each code has 12 characters, "04" and ten digits. All 170 joined by "|" need 170 * 12 +
        // 169 = 2209 characters, which is what TooManyAgeCodesAreRefused relies on.
        for (int i = 1; i <= 170; ++i) {
            char row[64];
            std::snprintf(row, sizeof row, "04%010d|Band %d", i, i);
            many.emplace_back(row);
        }
        put("masters/masters/many.dt",
            groupqfix::master("mrcatmst", "mrcatmk1", "mst_cat_code",
                              {"mst_cat_code string l20", "cat_name string l60"}, many));
        begin();
        openrow("Year of Incorporation", 1);
    }
    std::string text(int id) {
        char t[64] = "";
        dlg->GetDlgItemText(id, t, sizeof t);
        return t;
    }
    std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (int r = 0; r < dlg->list.GetItemCount(); ++r) {
            // Name and code need a buffer each, because both texts are used in the same
            // expression.
            char name[200], code[200];
            out.push_back(std::string(dlg->list.getitemtext(name, r, 0)) + "=" +
                          dlg->list.getitemtext(code, r, 1));
        }
        return out;
    }
    std::string marks() { return groupqfix::marked(dlg->list, 1); }
    // Swaps the master under the open dialog. The rows of the earlier one are deleted before
    // setmasters fills the list, so groups() shows the new master alone.
    void reload(const char* file) {
        const std::string spec = std::string("-incmast{|masters~") + file + "}";
        ASSERT_EQ(dlg->fetchmasters(spec.c_str()), 0);
        dlg->list.DeleteAllItems();
        dlg->setmasters(spec.c_str());
    }
};

// 1753 and 2740 are accepted, 1700 and 2741 refused. From is checked before To, so 1700 with 3000
// names From, and the order of the years is looked at only when both are in range. Two empty years
// bring message 7, except over the output sheet, where {,} is sent.
TEST_F(Inc, YearChecks) {
    const struct {
        const char* from;
        const char* to;
        int inos;
        int code;            // the message, or 0 for a send
        const char* detail;  // its word, or the years sent
    } cases[] = {
        {"", "", 0, 7, ""},
        {"1700", "", 0, 27, "From"},
        {"1700", "3000", 0, 27, "From"},
        {"1990", "2741", 0, 27, "To"},
        {"2000", "1990", 0, 99, "'To' date should be greater than 'From' date!"},
        {"2740", "", 0, 0, "-incorpyr{2740,}"},
        {"1990", "", 0, 0, "-incorpyr{1990,}"},
        {"", "1753", 0, 0, "-incorpyr{,1753}"},
        {"", "", 1, 0, "-incorpyr{,}"},
    };
    // Counts the sends so far. The queue keeps the commands of earlier rows, so a refused row must
    // leave its size as it was and an accepted one must add exactly one.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        dlg->SetDlgItemText(cincdlg::kfrom, c.from);
        dlg->SetDlgItemText(cincdlg::kto, c.to);
        // One of the two choices is clicked for every row, so none depends on what the row before
        // it left set.
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.inos ? cqdialog::kinos : cqdialog::kall));
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        if (c.code) {
            mxtest::responder r({groupqfix::box(c.code, c.detail)});
            ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
            mxtest::pump();
            EXPECT_EQ(queued().size(), sent) << c.from << "-" << c.to;
            continue;
        }
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
        ASSERT_EQ(queued().size(), ++sent) << c.from << "-" << c.to;
        // For 2740 with an empty To the whole text is "QueryOnIncorporationYear -l{o} -ol{x}
        // -incorpyr{2740,} -awstmpl{sheet.rcs|1}". The comma stays when either year is missing.
        const std::string want = std::string(c.inos ? "QueryOnIncorporationYear -l{a} -ol{x} "
                                                    : "QueryOnIncorporationYear -l{o} -ol{x} ") +
                                 c.detail + " -awstmpl{sheet.rcs|1}";
        EXPECT_EQ(queued().back(), want);
    }
}

// The text is cut at the first character that is not a digit; later digits are not pulled forward,
// so "19a5" gives "19" and not "195". Setting the text from code must trigger the filter too, not
// just typing.
TEST_F(Inc, YearBoxesKeepLeadingDigits) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"19a5", "19"}, {"1990", "1990"}, {"x19", ""}, {"2001", "2001"}};
    for (const auto& c : cases) {
        dlg->SetDlgItemText(cincdlg::kfrom, c.typed);
        EXPECT_EQ(text(cincdlg::kfrom), c.kept) << c.typed;
    }
}

// All three masters must give the same three groups, whether or not the group's own record and the
// records after it are there.
TEST_F(Inc, AgeGroupsOfTheMaster) {
    const std::vector<std::string> three = {"Up to 5 years=0401", "5 to 25 years=0402",
                                            "Above 25 years=0403"};
    EXPECT_EQ(groups(), three);
    EXPECT_EQ(dlg->list.GetColumnWidth(1), 0);  // the codes stay out of sight
    reload("nogroup.dt");                       // the first group is not lost
    EXPECT_EQ(groups(), three);
    reload("noothers.dt");  // the listing ends with the index
    EXPECT_EQ(groups(), three);
    // The list follows the mode.
    EXPECT_FALSE(dlg->list.IsWindowEnabled());
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cincdlg::kages));
    EXPECT_TRUE(dlg->list.IsWindowEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(cincdlg::kfrom)->IsWindowEnabled());
    {
        // Choosing the age mode without marking a group is refused with message 13, and nothing is
        // queued.
        mxtest::responder r({groupqfix::box(13, "age code")});
        triggerrec::ticker ticker;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(Inc, RecallAndPaste) {
    // 0409 is not in the master and is dropped without failing the recall; 0401 beside it is still
    // marked.
    EXPECT_EQ(dlg->recallcmd("QueryOnAgeCode -agecode{0409|0401}", 0), 0);
    EXPECT_EQ(marks(), "0401");
    EXPECT_STREQ(dlg->cmdname, cincdlg::kageverb);
    // Recalling the other verb switches the mode back: the marks go, the years are filled and
    // cmdname changes with them.
    EXPECT_EQ(dlg->recallcmd("QueryOnIncorporationYear -incorpyr{1990,2000}", 0), 0);
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(text(cincdlg::kfrom) + "," + text(cincdlg::kto), "1990,2000");
    EXPECT_STREQ(dlg->cmdname, cincdlg::kyearverb);
    // A single year without a comma is From. To must be emptied, or the 2000 of the recall before
    // would remain.
    EXPECT_EQ(dlg->recallcmd("QueryOnIncorporationYear -incorpyr{1995}", 0), 0);
    EXPECT_EQ(text(cincdlg::kfrom) + "," + text(cincdlg::kto), "1995,");
    // The verb is matched without regard to case, and the paste turns the age mode on, so the list
    // is enabled again.
    paste("queryonagecode -l{o} -ol{x} -agecode{0402}");
    EXPECT_EQ(marks(), "0402");
    EXPECT_TRUE(dlg->list.IsWindowEnabled());
    paste("QueryOnListingGroups -bseflag{A}");  // not this dialog's: nothing changes
    EXPECT_EQ(marks(), "0402");
}

// Marked codes that need more than the age codes' text are refused.
TEST_F(Inc, TooManyAgeCodesAreRefused) {
    reload("many.dt");
    ASSERT_EQ(dlg->list.GetItemCount(), 170);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cincdlg::kages));
    // Row -1 stands for all rows, so the 170 groups are marked at once. Their 2209 characters of
    // codes are refused with message 8 instead of being sent cut short.
    dlg->list.setimage(-1, 1);
    {
        mxtest::responder r({groupqfix::box(8, "")});
        triggerrec::ticker ticker;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
    }
    EXPECT_TRUE(queued().empty());
}

}  // namespace
