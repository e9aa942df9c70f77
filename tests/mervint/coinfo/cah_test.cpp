// "Changes in Capital" end to end in the main frame: one question ticked in
// the question grid (its code the only field in the command), the Query-on
// date "ALL", the refusals of none or several questions and of a date word
// beginning with "L"; the recall of a question by its code; the hidden
// issue and security type lists filled from their masters and recalled.
#include <fstream>
#include <string>
#include <vector>

#include "coinfo/ccahdlg.h"
#include "cofix.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char kcahcmd[] =
    "QueryOnChangesInCapital -l{o} -ol{x} -question{CAP01} -refyear{ALL} -exchange{BSE} -currency{INR} "
    "-annualise{0} -awstmpl{cahcos.rcs|1} -repeatcompinaws{0}";

// The question list: the name shown, the code in column 6 and the only
// column the command carries.
std::string questionlist() {
    auto spec = [](int i, int incommand) {
        std::string s = cmacgrid::kcolspecs[i];
        const std::size_t at = s.find("-incommand{");
        s.replace(at, 13, "-incommand{" + std::to_string(incommand) + "}");
        return s;
    };
    std::string s = "##_REM_##=2,2,3\n##_PROPERTY_##=mac";
    for (int i = 0; i < 6; ++i) s += "|" + spec(i, i == 5 ? 1 : 0);
    s += "|\n";
    s += "0100000|Bonus issue|CAP01|||x|-isfloat{0}\n";
    s += "0200000|Rights issue|CAP02|||x|-isfloat{0}\n";
    return s;
}

class CapitalRoad : public cofix::road<ccahdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Changes in Capital", 1, "OSC", "cahcos.rcs", ""}}));
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        putfld("masters/dozivuv/cahcui.fld", questionlist());
        MX_STRING_WARNINGS_ON
        start();
        savedexchange = glob.curexchange;
        glob.curexchange = cglob::exchanges[0];
    }
    void TearDown() override {
        glob.curexchange = savedexchange;
        road::TearDown();
    }
    cglob::cexchange savedexchange{};
    void open() { road::open("Changes in Capital"); }
    cmacgrid& grid() { return dlg->questions; }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    void tick(ROWCOL row) {
        RECT rc{};
        ASSERT_TRUE(grid().GetCellRect(row, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        ASSERT_EQ(cell(row, cmacgrid::kcheck), "1");
    }
    std::vector<ROWCOL> ticked() {
        std::vector<ROWCOL> out;
        for (ROWCOL r = 1; r <= grid().GetRowCount(); ++r)
            if (cell(r, cmacgrid::kcheck) == "1") out.push_back(r);
        return out;
    }
    std::string refdate() {
        char buf[200] = "";
        dlg->GetDlgItemText(cqdialog::kqueryon, buf, sizeof buf);
        return buf;
    }
    static std::vector<std::string> rows(CListCtrl& l, bool onlychecked) {
        std::vector<std::string> out;
        for (int i = 0; i < l.GetItemCount(); ++i)
            if (!onlychecked || l.GetCheck(i)) out.push_back(l.GetItemText(i, 0).GetString());
        return out;
    }
};

TEST_F(CapitalRoad, OneQuestionReachesTheServersQueue) {
    open();
    ASSERT_EQ(grid().GetRowCount(), 2u);
    EXPECT_EQ(refdate(), "ALL");
    EXPECT_FALSE(dlg->qpage.IsWindowVisible()) << "the Query page is kept hidden";
    EXPECT_TRUE(grid().IsWindowVisible());
    tick(1);
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_EQ(queued(), std::vector<std::string>{kcahcmd});

    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(refdate(), "ALL");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(ticked(), std::vector<ROWCOL>{1});

    // Two questions, then a date word beginning with "L": refused.
    tick(2);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "Multiple questions are not allowed. \nSelect only one question !!!", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    dlg->clearall();
    tick(1);
    dlg->refyear.settext("L5", 0);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Invalid Query on Date!", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    dlg->clearall();
    {
        mxtest::responder r({{modal_kind::message_box, "", "Select one question", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onand(), -3);
    }
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(cvu::cmd(dlg, ""), 0);
}

TEST_F(CapitalRoad, RecalledQuestionsByTheirCode) {
    open();
    struct row {
        const char* text;
        std::vector<ROWCOL> ticked;
    };
    const row cases[] = {
        {"-question{CAP02}", {2}},            // one field: the code
        {"-question{x|y|CAP02}", {2}},        // three fields: the third
        {"-question{x|CAP02}", {}},           // two fields name nothing
        {"-exprlist{CAP01@CAP02}", {1, 2}},   // rows at "@"
        {"-question{CAP01\nCAP02}", {1, 2}},  // and at line ends
        {"-question{CAP09}", {}},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        EXPECT_EQ(
            dlg->recallcmd((std::string("QueryOnChangesInCapital ") + c.text + " -refyear{D3}").c_str(), 0),
            0);
        EXPECT_EQ(ticked(), c.ticked) << c.text;
        EXPECT_EQ(refdate(), "D3") << c.text;
        EXPECT_EQ(cell(2, cmacgrid::kunit), "CAP02") << c.text << ": the code stays";
    }
    char history[200] = "";
    dlg->recallcmd("QueryOnChangesInCapital -refhistory{D1@D2} -outhistory{AP}", 0);
    ASSERT_EQ(dlg->gethistory(history, sizeof history), 0);
    EXPECT_STREQ(history, " -refhistory{D2@D1} -outhistory{AP}");
    EXPECT_EQ(dlg->gethistory(history, 30), -1);
}

// The hidden type lists: issue types from their master, the security types
// of the checked ones merged (each once, first met first), one listed code
// selected; never in the command.
TEST_F(CapitalRoad, IssueAndSecurityTypes) {
    open();
    const std::string masters = link.work.file("masters");
    {
        std::ofstream(masters + "/cahis.dt")
            << cofix::master("cahis", "mrissk1", {"cap_issue_type_mst"}, {"Bonus", "Rights", "Split"});
        std::ofstream(masters + "/cahus.dt")
            << cofix::master("cahus", "mriseck1", {"mrisec_cap_issue_type", "mrisec_security_type_code"},
                             {"Bonus|EQ", "Bonus|PREF", "Rights|EQ", "Rights|DEB", "Split|FV"});
    }
    dlg->setmasters("-cahismast{|masters~cahis.dt} -cahumast{|masters~cahus.dt}");
    ASSERT_EQ(dlg->fillissuetypes(), 0);
    EXPECT_EQ(rows(dlg->issuelist, false), (std::vector<std::string>{"Bonus", "Rights", "Split"}));

    dlg->recallcmd("QueryOnChangesInCapital -issuetype{Bonus|Rights} -securitytype{DEB}", 0);
    EXPECT_EQ(rows(dlg->issuelist, true), (std::vector<std::string>{"Bonus", "Rights"}));
    EXPECT_EQ(rows(dlg->seclist, false), (std::vector<std::string>{"EQ", "PREF", "DEB"}));
    EXPECT_EQ(rows(dlg->seclist, true), (std::vector<std::string>{"DEB"}));
    EXPECT_EQ(dlg->seclist.GetSelectedCount(), 0u);

    dlg->recallcmd("QueryOnChangesInCapital -issuetype{Split}", 0);
    EXPECT_EQ(rows(dlg->seclist, false), std::vector<std::string>{"FV"});
    EXPECT_EQ(dlg->seclist.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));

    // A click on an issue type's box updates the security types.
    dlg->issuelist.ShowWindow(SW_SHOW);
    ASSERT_TRUE(mxtest::click_checkbox(dlg->issuelist.m_hWnd, 1));
    EXPECT_EQ(rows(dlg->seclist, false), (std::vector<std::string>{"EQ", "DEB", "FV"}));

    char opts[400] = "";
    macgrid::putcell(grid(), 1, cmacgrid::kcheck, "1");
    ASSERT_EQ(dlg->getoptions(opts, sizeof opts), 0);
    EXPECT_EQ(std::string(opts).find("type"), std::string::npos) << opts;

    dlg->clearall();
    EXPECT_TRUE(rows(dlg->issuelist, true).empty());
    EXPECT_TRUE(rows(dlg->seclist, false).empty());
}

}  // namespace
