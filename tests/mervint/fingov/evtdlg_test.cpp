// "Board Meetings" on its template: the purposes of a scrambled purpose
// file, the marks by icon and menu, the validation table, the options and
// their room, the recall and the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cofix.h"
#include "fingov/evtdlg.h"
#include "fingovtest.h"
#include "marktest.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

using evtmade = fingovtest::made<cevtdlg>;

// A repeated text keeps its first code; lines missing either option, and
// other options, are passed over.
constexpr char kpurposes[] =
    "-event{Dividend} -exprlist{A1}\n"
    "-event{Results} -exprlist{B2}\n"
    "-event{Dividend} -exprlist{Z9}\n"
    "-event{Buyback}\n"
    "-exprlist{Q7}\n"
    "-event{Bonus Issue} -other{x} -exprlist{C3}\r\n";

// Holds an open dialog whose purposes come from a file in a folder of its own. The dialog is built
// as a member, before SetUp runs, so the purposes are loaded afterwards by an explicit setmasters
// call.
struct Evt : ::testing::Test {
    mxtest::TempDir dir;
    char saved[cglob::kfolder] = {};
    evtmade d{cevtdlg::ktitle};

    void SetUp() override {
        strncpyz(saved, glob.dozivuvdir);
        // The "dozivuv" in the option below stands for this global folder, so it has to be
        // redirected before setmasters looks for evt.fld.
        strncpyz(glob.dozivuvdir, dir.path().c_str());
        ASSERT_TRUE(cofix::writefld(dir.file("evt.fld"), kpurposes));
        d->setmasters("-bmdate{|dozivuv~evt.fld}");
    }
    // The framework calls this even when an ASSERT in SetUp has failed. The old folder is saved in
    // the first statement there, so what is restored is valid in that case too.
    void TearDown() override { strncpyz(glob.dozivuvdir, saved); }

    std::string code(int row) {
        char text[100];
        // Column 1 holds the code of a purpose and column 0 its text. The code column has width 0,
        // so the user does not see it.
        return d->list.getitemtext(text, row, 1);
    }
    std::string marked() { return marktest::markedrows(d->list); }
    // n more purposes "Pk" with codes "Xk".
    void addpurposes(int n) {
        for (int k = 0; k < n; ++k) {
            const std::string line =
                "-event{P" + std::to_string(k) + "} -exprlist{X" + std::to_string(k) + "}";
            ASSERT_EQ(d->addpurpose(line.c_str()), 0);
        }
    }
    void domain(int radio) {
        // CheckDlgButton changes one button and does not clear the others of its group, so both
        // are set to keep exactly one checked.
        d->CheckDlgButton(cqdialog::kall, radio == cqdialog::kall ? BST_CHECKED : BST_UNCHECKED);
        d->CheckDlgButton(cqdialog::kinos, radio == cqdialog::kinos ? BST_CHECKED : BST_UNCHECKED);
    }
};

TEST_F(Evt, OpensOnD15WithoutAddData) {
    char date[20] = "";
    d->refdate.gettext(date, sizeof date);
    EXPECT_STREQ(date, "D15");
    EXPECT_STREQ(d->helpkey, "evtname");
    EXPECT_STREQ(d->cmdname, "QueryOnBoardMeetings");
    EXPECT_EQ(d->outputkind, 'E');
    EXPECT_FALSE(d->GetDlgItem(cqdialog::kaddcol)->IsWindowEnabled());
    char title[100];
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    ASSERT_TRUE(d->list.GetColumn(0, &col));
    EXPECT_STREQ(title, "Select Board Meeting Purpose(s):");
    EXPECT_EQ(d->list.GetColumnWidth(1), 0);
}

TEST_F(Evt, PurposesComeFromTheScrambledFile) {
    // Six lines give three rows: the second "Dividend", the "Buyback" without a code and the lone
    // Q7 drop out. "Bonus Issue" stays in spite of its extra option, and its code is a plain C3
    // without the carriage return that ends its line.
    ASSERT_EQ(d->list.GetItemCount(), 3);
    const char* texts[] = {"Dividend", "Results", "Bonus Issue"};
    const char* codes[] = {"A1", "B2", "C3"};
    char text[100];
    for (int r = 0; r < 3; ++r) {
        EXPECT_STREQ(d->list.getitemtext(text, r, 0), texts[r]);
        EXPECT_EQ(code(r), codes[r]);
        EXPECT_EQ(d->list.getitemdata(r), r);
        // Image 0 is the unmarked state and image 1 the marked one; the tests below set marks
        // straight through this image.
        EXPECT_EQ(d->list.getimage(r), 0);
    }
    // A file that does not open adds nothing and says nothing.
    d->setmasters("-bmdate{|dozivuv~missing.fld}");
    EXPECT_EQ(d->list.GetItemCount(), 3);
}

// The icon flips a row; its text does not; the menu sets every row.
TEST_F(Evt, IconsAndMenuSetTheMarks) {
    // The same icon is clicked twice in this test, first to mark the row and then to clear it,
    // with a click on the text of another row between them.
    fingovtest::clickicon(d->list, 1);
    EXPECT_EQ(marked(), "Results");
    marktest::clicktext(d->list, 2);
    EXPECT_EQ(marked(), "Results");
    fingovtest::clickicon(d->list, 1);
    EXPECT_EQ(marked(), "");
    CRect r;
    d->list.GetItemRect(0, &r, LVIR_LABEL);
    marktest::rightclick(d->list.m_hWnd, r.CenterPoint(), "&UnSelect All", cselmenu::kselectall);
    EXPECT_EQ(marked(), "Dividend,Results,Bonus Issue");
    marktest::rightclick(d->list.m_hWnd, r.CenterPoint(), "&Select All", cselmenu::kunselectall);
    EXPECT_EQ(marked(), "");
}

// Purposes are counted only under "All Companies" or for the code "n".
TEST_F(Evt, ValidationCountsWhereTheDomainAsks) {
    // With the three from the file this makes 23 rows, enough for the 21 marks that go one past
    // the limit.
    addpurposes(20);
    // Where marks are counted, none gives message 13 and more than 20 gives message 14, so 20
    // passes and 21 fails. The last case has 21 marks but neither "All Companies" nor the code
    // "n", and is accepted.
    const struct {
        int radio;
        const char* code;
        int marks;
        int message;  // 0: accepted
    } cases[] = {
        {cqdialog::kall, "x", 0, 13},  {cqdialog::kinos, "o", 0, 0},  {cqdialog::kinos, "a", 0, 0},
        {cqdialog::kinos, "x", 0, 0},  {cqdialog::kinos, "r", 0, 0},  {cqdialog::kinos, "n", 0, 13},
        {cqdialog::kall, "x", 20, 0},  {cqdialog::kall, "x", 21, 14}, {cqdialog::kinos, "n", 21, 14},
        {cqdialog::kinos, "x", 21, 0},
    };
    for (const auto& c : cases) {
        domain(c.radio);
        // Marks outlive a validation, so those of the case before are cleared first; otherwise a
        // case with 0 marks after one with 21 would count 21.
        d->setmarks(0);
        for (int r = 0; r < c.marks; ++r) d->list.setimage(r, 1);
        if (c.message) {
            mxtest::responder box{fingovtest::box(c.message, cevtdlg::ksubject)};
            EXPECT_EQ(d->validate(c.code), -1) << c.code << c.marks;
        } else {
            EXPECT_EQ(d->validate(c.code), 0) << c.code << c.marks;
        }
    }
}

// The codes, not the texts, in list order; empty braces without marks; a
// part that leaves less than 20 characters fails.
TEST_F(Evt, OptionsCarryTheCodesAndNeedTheirRoom) {
    char buf[400];
    ASSERT_EQ(d->getoptions(buf, sizeof buf), 0);
    // Searching backwards from position 0 can match at the start only, so this tests how the text
    // begins.
    EXPECT_EQ(std::string(buf).rfind(" -event{} -refyear{D15} -exchange{", 0), 0u) << buf;
    // Row 2 is marked before row 0, so the result A1,C3 can come from list order but not from the
    // order of marking.
    d->list.setimage(2, 1);
    d->list.setimage(0, 1);
    ASSERT_EQ(d->getoptions(buf, sizeof buf), 0);
    const std::string all = buf;
    EXPECT_EQ(all.rfind(" -event{A1,C3} -refyear{D15} -exchange{", 0), 0u) << all;
    EXPECT_NE(all.find(" -annualise{"), std::string::npos);
    EXPECT_EQ(all.find(" -currency{"), std::string::npos);
    // The two last options are 31 characters long together, 11 and 20.
    EXPECT_EQ(all.substr(all.size() - 31), " -awstmpl{} -repeatcompinaws{0}");
    // The text fits while its length plus 20 stays below the size: a text of 100 characters fails
    // with a size of 120 and passes with 121.
    EXPECT_EQ(d->getoptions(buf, static_cast<int>(all.size()) + 20), -1);
    EXPECT_EQ(d->getoptions(buf, static_cast<int>(all.size()) + 21), 0);
}

// An unknown code marks nothing; the others are marked exactly.
TEST_F(Evt, RecallMarksTheKnownCodes) {
    // A mark set beforehand shows that a recall replaces the marks and does not add to them.
    d->list.setimage(0, 1);
    ASSERT_EQ(d->recallcmd("QueryOnBoardMeetings -l{o} -ol{x} -event{B2,Q7,C} -refyear{D5} "
                           "-refhistory{D15@D5} -repeatcompinaws{1}",
                           0),
              0);
    // Q7 is not in the list, and "C" is just the beginning of C3, so a comparison by prefix would
    // wrongly mark "Bonus Issue" here.
    EXPECT_EQ(marked(), "Results");
    char text[200] = "";
    d->refdate.gettext(text, sizeof text);
    EXPECT_STREQ(text, "D5");
    EXPECT_EQ(d->IsDlgButtonChecked(cqdialog::ksortfriendly), BST_CHECKED);
    ASSERT_EQ(d->gethistory(text, sizeof text), 0);
    // The stored history was D15@D5 with D5 as the current date. The current date moves to the
    // front and is not listed twice, which gives D5@D15.
    EXPECT_STREQ(text, " -refhistory{D5@D15}");
    EXPECT_EQ(d->gethistory(text, static_cast<int>(std::strlen(" -refhistory{D5@D15}")) + 20), -1);

    // The reset goes through the dialog's command route, and takes back the marks, the date and
    // the check box that the recall had set.
    EXPECT_EQ(cvu::cmd(d.dlg, "clearall"), 0);
    EXPECT_EQ(marked(), "");
    d->refdate.gettext(text, sizeof text);
    EXPECT_STREQ(text, "D15");
    EXPECT_EQ(d->IsDlgButtonChecked(cqdialog::ksortfriendly), BST_UNCHECKED);
}

TEST_F(Evt, EnterAndEscapeKeepTheDialog) {
    // In a plain MFC dialog Enter ends in OnOK and Escape in OnCancel, and either would close it.
    // The messages are pumped before the check, so a close that was merely queued would show.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        ASSERT_TRUE(mxtest::press_key(d->list.m_hWnd, key));
        mxtest::pump();
        EXPECT_TRUE(d->IsWindowVisible()) << key;
    }
}

}  // namespace
