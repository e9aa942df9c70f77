// "Call Transcripts" on its template: the date text's cuts and checks, the
// options' form and room, the recall of the history, dates and domain, and
// the history every dialog of the run shares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fingov/ctrnsdlg.h"
#include "fingovtest.h"
#include "support/testkit.h"

namespace {

using made = fingovtest::made<cctrnsdlg>;

// The shared history starts empty for each test.
struct freshhistory {
    freshhistory() { cctrnsdlg::history.clear(); }
    ~freshhistory() { cctrnsdlg::history.clear(); }
};

struct Ctrns : ::testing::Test {
    freshhistory fresh;
    made d{cctrnsdlg::ktitle};

    std::string text() {
        char t[cctrnsdlg::kdatemax + 1];
        d->getdates(t, static_cast<int>(sizeof t));
        return t;
    }
    void settext(const char* t) { d->dates.SetWindowText(t); }
};

TEST_F(Ctrns, OpensOnLAndTheFirstDomain) {
    EXPECT_EQ(text(), "L");
    EXPECT_STREQ(d->helpkey, "ctrnsname");
    EXPECT_EQ(d->outputkind, 'C');
    EXPECT_EQ(d->selstart, 1);
    EXPECT_EQ(d->selend, 1);
}

// What the user types is cut before its first refused character; a comma
// stays (it combines dates), braces and control characters do not.
TEST_F(Ctrns, TypedTextIsCutAtRefusedCharacters) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"L&D5", "L"},       {"LO2|D5", "LO2"}, {"L,D5", "L,D5"}, {"D5{x}", "D5"},
        {"AP} -ot{x", "AP"}, {"D5:6", "D5"},    {"L-2", "L-2"},   {"Q\tx", "Q"},
    };
    for (const auto& c : cases) {
        settext(c.typed);
        d->oneditchange();
        EXPECT_EQ(text(), c.kept) << c.typed;
        EXPECT_EQ(d->dates.GetEditSel(),
                  static_cast<DWORD>(MAKELONG(std::strlen(c.kept), std::strlen(c.kept))))
            << c.typed;
    }
}

// "L" (either case) with "&", "|" or "," is refused with a beep and the
// box; nothing is sent or kept in the history.
TEST_F(Ctrns, LDatesWithOperatorsAreRefused) {
    for (const char* t : {"L,D5", "d5,l", "L|2", "L&Q"}) {
        settext(t);
        mxtest::responder r{{mx::modal_kind::message_box, "", cctrnsdlg::klmixed, mxtest::answer(IDOK)}};
        const auto before = mxtest::beeps().size();
        EXPECT_EQ(d->execute("x"), -1) << t;
        ASSERT_EQ(mxtest::beeps().size(), before + 1) << t;
        EXPECT_EQ(mxtest::beeps().back(), static_cast<UINT>(MB_ICONINFORMATION));
    }
    EXPECT_TRUE(cctrnsdlg::history.empty());
    EXPECT_TRUE(d->lastcmd.IsEmpty());
}

TEST_F(Ctrns, BlankDatesAskForADate) {
    settext("   ");
    mxtest::responder r{{mx::modal_kind::message_box, "", cctrnsdlg::knodate, mxtest::answer(IDOK)}};
    EXPECT_EQ(d->execute("x"), -2);
    EXPECT_TRUE(d->lastcmd.IsEmpty());
}

// The option has no blank in front and one behind; it must fit whole.
TEST_F(Ctrns, OptionsFormAndRoom) {
    settext("  LO2 ");
    char buf[64];
    ASSERT_EQ(d->getoptions(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-outyear{LO2} ");
    const int need = static_cast<int>(std::strlen("-outyear{LO2} "));
    EXPECT_EQ(d->getoptions(buf, need), -1);
    EXPECT_EQ(d->getoptions(buf, need + 1), 0);
    EXPECT_EQ(d->getoptions(nullptr, 64), -1);
}

// A recalled command: its history (at most five kept), its dates (cut as
// typed ones) and the domain its "-merge" names.
TEST_F(Ctrns, RecallRestoresHistoryDatesAndDomain) {
    const struct {
        const char* cmd;
        const char* dates;
        int domain;
    } cases[] = {
        {"CallTranscripts -l{o} -ol{x}-outyear{LO2} ", "LO2", cqdialog::kall},
        {"CallTranscripts -merge{1} -l{o} -ol{x}-outyear{D5} ", "D5", cqdialog::kinos},
        {"CallTranscripts -merge{0} -l{o} -ol{x}-outyear{AP;x} ", "AP", cqdialog::kall},
    };
    for (const auto& c : cases) {
        d->CheckDlgButton(cqdialog::kall, c.domain == cqdialog::kall ? BST_UNCHECKED : BST_CHECKED);
        d->CheckDlgButton(cqdialog::kinos, c.domain == cqdialog::kinos ? BST_UNCHECKED : BST_CHECKED);
        EXPECT_EQ(d->recallcmd(c.cmd, 0), 0);
        EXPECT_EQ(text(), c.dates) << c.cmd;
        EXPECT_EQ(d->IsDlgButtonChecked(c.domain), BST_CHECKED) << c.cmd;
    }
    EXPECT_EQ(d->recallcmd("CallTranscripts -history{@a@@b@c@d@e@f@g}", 0), 0);
    EXPECT_EQ(cctrnsdlg::history, (CRCombo::history_t{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(d->dates.GetCount(), 5);
    char hist[200];
    ASSERT_EQ(d->gethistory(hist, sizeof hist), 0);
    EXPECT_STREQ(hist, " -history{@a@b@c@d@e}");
    EXPECT_EQ(d->gethistory(hist, static_cast<int>(std::strlen(" -history{@a@b@c@d@e}"))), -1);
}

// Every Call Transcripts dialog of the run shows the same history.
TEST_F(Ctrns, TwoDialogsShareOneHistory) {
    d->recallcmd("CallTranscripts -history{@LO2@D5}", 0);
    made other{cctrnsdlg::ktitle};
    ASSERT_EQ(other->dates.GetCount(), 2);
    CString first;
    other->dates.GetLBText(0, first);
    EXPECT_EQ(std::string(first.GetString()), "LO2");
}

TEST_F(Ctrns, ClearallGoesBackToL) {
    settext("D5");
    EXPECT_EQ(cvu::cmd(d.dlg, "clearall"), 0);
    EXPECT_EQ(text(), "L");
}

}  // namespace
