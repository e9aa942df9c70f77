// "Related Party Transactions" end to end in the main frame: the party
// types from "finptmst.dt" checked in list 1350, an indicator ticked with
// its ranges, the commands queued, the refusals, recall, menu 351; and the
// Advanced Query tab's checks with their messages on this dialog's page.
#include <string>
#include <vector>

#include "coinfo/crpartydlg.h"
#include "cofix.h"
#include "dlogfile.h"
#include "query/showqueryerr.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Name, from, to and unit joined by "|": the 10 and 100 are the numbers ticksales() types, and the
// name and unit are those of the "rpartya.fld" row that setup() writes.
const std::string kticked = " -exprlist{Sales to party|10|100|Rs. Cr}";
// The part of the command that no test here changes. Its "rptcos.rcs" must stay the same as the
// name in the "qoutput.dt" row of setup().
const std::string ktail =
    " -refyear{L} -outyear{AP} -awstmpl{rptcos.rcs|1} -repeatcompinaws{0} -exchange{BSE} -currency{INR} "
    "-annualise{0}";

// Rows are "name|code" in name order, so the codes run 02, 03, 01; the expected lists below rely
// on that order.
std::string parties(const char* index) {
    return cofix::master("finptmst", index, {"related_party_type_mst", "related_party_type_code"},
                         {"Associates|02", "Key Management Personnel|03", "Subsidiaries|01"});
}

// Kept apart from SetUp() so that a derived fixture can build the same files with another index
// name.
class RpartyRoad : public cofix::indroad<crpartydlg> {
protected:
    void setup(const char* index) {
        indroad::SetUp();
        putfld("files/usermac/usermac/rpartyu.uma", "-Desc{m} -Name{MyShare} -Unit{%} -Value{a/b}\n");
        put("masters/masters/qoutput.dt", cofix::qoutput({{crpartydlg::ktitle, 1, "OSC", "rptcos.rcs", ""}}));
        put("masters/masters/zanttmpl.dt", cofix::templates("01|Transactions|rparty|rparty01"));
        put("masters/masters/finptmst.dt", parties(index));
        putfld("masters/dozivuv/rparty.fld", cofix::maclist({{"0100000", "Sales to party", "Rs. Cr"}}));
        putfld("masters/dozivuv/rpartya.fld", cofix::maclist({{"0100000", "Sales to party", "Rs. Cr"}}));
        putfld("masters/dozivuv/rparty.exp", "-Desc{Sales} -Name{sales_t} -Value{(sales)}\n");
        // Last, once every file is written: the tests expect a dialog already filled from them.
        begin();
    }
    void SetUp() override { setup("finptmk2"); }
    CListCtrl& types() { return dlg->types; }
    // Finds a row by its name in column 0; -1 when there is none, which the callers do not test
    // for.
    int row(const char* name) {
        for (int i = 0; i < types().GetItemCount(); ++i)
            if (types().GetItemText(i, 0) == name) return i;
        return -1;
    }
    // Codes come from column 1 in list order, not in the order of ticking.
    std::vector<std::string> checked() {
        std::vector<std::string> out;
        for (int i = 0; i < types().GetItemCount(); ++i)
            if (types().GetCheck(i)) out.push_back(types().GetItemText(i, 1).GetString());
        return out;
    }
    cmacgrid& grid() { return dlg->qpage.grid; }
    void type(ROWCOL r, ROWCOL c, const char* text) { cofix::typecell(grid(), r, c, text); }
    // "Sales to party" ticked by a click, 10 to 100.
    void ticksales() {
        // The clicks go by row number, so the row is first proved to be the expected indicator. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(grid().GetValueRowCol(1, cmacgrid::kname), "Sales to party");
        ASSERT_TRUE(cofix::clickcell(grid(), 1, cmacgrid::kcheck));
        ASSERT_EQ(grid().GetValueRowCol(1, cmacgrid::kcheck), "1");
        type(1, cmacgrid::kfrom, "10");
        type(1, cmacgrid::kto, "100");
    }
    // The button sends cmd; "clearall", "recall" and the button again send
    // it once more.
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        // Counted from the present size, so that a test can call this repeatedly: two calls take
        // the queue from 0 to 2 to 4.
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        // With the checks proved gone, the second command can get its party types only from
        // "recall".
        EXPECT_TRUE(checked().empty());
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(queued().back(), cmd);
    }
};

TEST_F(RpartyRoad, CheckedTypesAndTickedIndicatorReachTheQueue) {
    ASSERT_EQ(types().GetItemCount(), 3);
    EXPECT_EQ(types().GetItemText(0, 0), "Associates");
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, row("Associates")));
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, row("Key Management Personnel")));
    ticksales();
    const std::string head = "QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{02|03}";
    sends(cqdialog::knew, head + " -partyname{Individual Party}" + kticked + ktail);
    // The checks and the indicator are still there from the recall that ended sends(), so only the
    // party name differs in the next command.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, crpartydlg::kallparty));
    sends(cqdialog::knew, head + " -partyname{All Party}" + kticked + ktail);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(crpartydlg::kindividual), BST_CHECKED);
    EXPECT_STREQ(dlg->partyname, "Individual Party");
}

TEST_F(RpartyRoad, NothingCheckedOrTickedIsRefused) {
    // Set up before the click, because the box is modal and must be answered while the click is
    // still running.
    mxtest::responder r(
        {{modal_kind::message_box, "", "No Party type or Indicator selected. [6]", mxtest::answer(IDOK)}});
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_TRUE(queued().empty());
}

TEST_F(RpartyRoad, SelectAllUnselectAllAndRecallKeepsOtherChecks) {
    dlg->SendMessage(WM_COMMAND, crpartydlg::kselectall, 0);
    EXPECT_EQ(checked(), (std::vector<std::string>{"02", "03", "01"}));
    dlg->SendMessage(WM_COMMAND, crpartydlg::kunselectall, 0);
    EXPECT_TRUE(checked().empty());
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, row("Subsidiaries")));
    // Recall adds to the checks already there: 01 was ticked by hand and 02 comes from the
    // command, giving 02, 01 in list order. The name is matched in any case here, and stored as
    // "All Party".
    EXPECT_EQ(dlg->recallcmd("QueryOnRelatedPartyTransactions -partytype{02} -partyname{all party}", 0), 0);
    EXPECT_EQ(checked(), (std::vector<std::string>{"02", "01"}));
    EXPECT_EQ(dlg->IsDlgButtonChecked(crpartydlg::kallparty), BST_CHECKED);
    EXPECT_STREQ(dlg->partyname, "All Party");
}

// Codes that reach 2000 characters fail the options whole: with "Companies
// in OS" an empty list would ask for every party type.
TEST_F(RpartyRoad, PartyTypesThatDoNotFitFailTheOptions) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    // One code of 1990 characters stays below 2000; two joined by a "|" make 3981.
    const std::string code(1990, '7');
    types().DeleteAllItems();
    for (int i = 0; i < 2; ++i)
        dlg->types.addrow(("|~|" + std::to_string(i) + "||Long " + std::to_string(i) + "~" + code).c_str(), 0,
                          1, -2);
    dlg->checkall(1);
    // With an indicator ticked as well, the failure can come only from the codes.
    ticksales();
    // Far more room than the whole command needs, so the -1 is not due to the caller's buffer.
    std::vector<char> buf(20000);
    EXPECT_EQ(dlg->getoptions(buf.data(), 20000), -1);
    mxtest::responder r({cofix::querybox(8, "")});
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_TRUE(queued().empty());
}

struct RpartyNoIndex : RpartyRoad {
    // A member is constructed before SetUp() runs, so the log is in place when the master is read.
    mxtest::DlogFile log;
    // The same rows as in the base fixture; only the index name differs.
    void SetUp() override { setup("finptmk9"); }
};

TEST_F(RpartyNoIndex, MasterWithoutItsIndexLeavesTheListEmpty) {
    EXPECT_EQ(types().GetItemCount(), 0);
    EXPECT_NE(log.text().find("Index Open OR Field Code Failed"), std::string::npos) << log.text();
}

// (condition, rows, the message: code and argument; 0 passes)
struct Check {
    const char* cond;
    // Rows are parted by "@" and their fields by "$", expression first and heading second.
    const char* rows;
    int code;
    // For codes 33 and 35 this is the row number counted from 1: the third row has the blank
    // expression or the "#" in its heading.
    const char* arg;
};

// For n = 2 this gives "abs(1)$H1$$$@abs(2)$H2$$$", with no "@" at the end.
std::string partyrows(int n) {
    std::string rows;
    for (int i = 1; i <= n; ++i)
        rows +=
            (i > 1 ? "@" : "") + std::string("abs(") + std::to_string(i) + ")$H" + std::to_string(i) + "$$$";
    return rows;
}

TEST_F(RpartyRoad, AdvancedTabChecksWithTheirMessages) {
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    const std::string many = partyrows(201);
    MX_STRING_WARNINGS_ON
    const Check cases[] = {
        {"", "", 31, ""},
        {"getindtype(1)>0", "", 5, "getindtype"},
        {"", many.c_str(), 14, "Indicator"},
        {"", "$A$$$", 14, "Indicators"},
        {"", "abs(1)$A$$$@abs(2)$B$$$@ $C$$$", 33, "3"},
        {"", "abs(1)$A$$$@abs(2)$B$$$@abs(3)$a#b$$$", 35, "3"},
        {"", "abs(1)$A{$$$", 32, ""},
        {"abs(1)>0", "abs(1)$A$$$@abs(2)$B$$$@abs(3)$C$$$", 0, ""},
    };
    for (const Check& c : cases) {
        dlg->selectpage(1);
        // Clears what the previous case left. It also empties the party type checks, so
        // "Associates" has to be ticked after it, not before the loop.
        dlg->clearall();
        types().SetCheck(row("Associates"), TRUE);
        dlg->setexpr(c.cond);
        dlg->setexprhead(c.rows, nullptr, nullptr, "@", "$");
        if (c.code == 0) {
            // No responder here, since a passing check must show no box.
            EXPECT_EQ(dlg->validate("n"), 0) << c.cond << c.rows;
        } else {
            mxtest::responder r({cofix::querybox(c.code, c.arg)});
            EXPECT_NE(dlg->validate("n"), 0) << c.cond << c.rows;
        }
    }
}

}  // namespace
