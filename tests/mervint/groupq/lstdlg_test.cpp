// "Listing Classification": the NSE row kept through sorts, the refusal
// of an empty tick list, the buttons that send without checks, recall of
// flags (unknown ones, the NSE, a value too long).
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/lstdlg.h"
#include "triggerrec.h"

namespace {

class Lst : public groupqfix::road<clstdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        putmasters();
        // Read in another order than the names'.
        put("masters/masters/mrlst2.dt",
            groupqfix::master("mrlst", "mrlstk2", "mrlst_order",
                              {"mrlst_order si", "exch_gp_name string l60", "exch_gp_flag string l20"},
                              {"1|NSE|NSE", "2|BSE T Group|T", "3|BSE A Group|A"}));
        begin();
        ASSERT_GE(groupqfix::addkind("Listing Classification", "-lstmast{|masters~mrlst.dt}"), 0);
        openrow("Listing Classification", 0);
    }
    clistctrl& list() { return dlg->list; }
    std::vector<std::string> rows() { return groupqfix::column(list(), 0); }
    std::string ticked() { return groupqfix::marked(list(), 1); }
    void tick(const char* name) { groupqfix::clickicon(list(), list().findbytext(name)); }
    // A click on the header of column 0, as the list reports it.
    void headerclick() {
        NMLISTVIEW nm{};
        nm.hdr.hwndFrom = list().m_hWnd;
        nm.hdr.idFrom = clstdlg::klist;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = 0;
        dlg->SendMessage(WM_NOTIFY, clstdlg::klist, reinterpret_cast<LPARAM>(&nm));
    }
    std::string options() {
        char buf[2000] = "";
        EXPECT_EQ(dlg->getoptions(buf, sizeof buf), 0);
        return buf;
    }
};

TEST_F(Lst, RowsStandInNameOrder) {
    EXPECT_EQ(rows(), (std::vector<std::string>{"BSE A Group", "BSE B Group", "BSE T Group", "NSE"}));
    EXPECT_EQ(list().GetColumnWidth(1), 0);
    tick("NSE");  // the last row alone
    EXPECT_EQ(options(), " -bseflag{} -nse{1} -awstmpl{sheet.rcs|1}");
}

TEST_F(Lst, RowsSortedByNameWhateverTheMasterOrder) {
    ASSERT_EQ(dlg->fetchmasters("-lstmast{|masters~mrlst2.dt}"), 0);
    list().DeleteAllItems();
    dlg->setmasters("-lstmast{|masters~mrlst2.dt}");
    EXPECT_EQ(rows(), (std::vector<std::string>{"BSE A Group", "BSE T Group", "NSE"}));
    EXPECT_EQ(dlg->nsedata(), 1);
    tick("BSE T Group");
    EXPECT_EQ(options(), " -bseflag{T} -nse{0} -awstmpl{sheet.rcs|1}");
}

// The row last after the fill stays the NSE whatever order a sort gives.
TEST_F(Lst, NseRowSurvivesASort) {
    headerclick();  // ascending
    headerclick();  // descending
    EXPECT_EQ(rows(), (std::vector<std::string>{"NSE", "BSE T Group", "BSE B Group", "BSE A Group"}));
    tick("NSE");
    EXPECT_EQ(options(), " -bseflag{} -nse{1} -awstmpl{sheet.rcs|1}");
    tick("BSE A Group");  // now the last row
    EXPECT_EQ(options(), " -bseflag{A} -nse{1} -awstmpl{sheet.rcs|1}");
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(ticked(), "");
    EXPECT_EQ(dlg->recallcmd("QueryOnListingGroups -bseflag{t} -nse{1}", 0), 0);
    EXPECT_EQ(ticked(), "NSE,T");
}

TEST_F(Lst, RecallOfFlags) {
    const struct {
        std::string cmd;
        const char* ticked;
    } cases[] = {
        {"QueryOnListingGroups -bseflag{A,b} -nse{0}", "A,B"},
        {"QueryOnListingGroups -bseflag{X,Y} -nse{2}", ""},  // unknown: nothing, no message
        {"QueryOnListingGroups -bseflag{} -nse{1}", "NSE"},
        // A flag list longer than its buffer is passed over, not cut.
        {"QueryOnListingGroups -bseflag{" + std::string(200, 'X') + ",A} -nse{0}", ""},
    };
    for (const auto& c : cases) {
        tick("BSE T Group");
        EXPECT_EQ(dlg->recallcmd(c.cmd.c_str(), 0), 0);
        EXPECT_EQ(ticked(), c.ticked) << c.cmd;
    }
}

TEST_F(Lst, EmptyTicksRefusedForAllCompanies) {
    {
        mxtest::responder r({groupqfix::box(13, clstdlg::kword)});
        triggerrec::ticker ticker;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        mxtest::pump();
    }
    EXPECT_TRUE(queued().empty());
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    EXPECT_EQ(dlg->onand(), 0);
    EXPECT_EQ(queued(), std::vector<std::string>{
                            "QueryOnListingGroups -l{a} -ol{a} -bseflag{} -nse{0} -awstmpl{sheet.rcs|1}"});
}

}  // namespace
