// "Designation of Director / Manager" end to end in the main frame: opened
// from the navigator by its title, the category and designation masters
// and the expression list fetched from the stand-in at the first load,
// marks set by their icons on either tab, the command queued and posted
// byte for byte and sent once more after a reset and a recall; a long
// recalled expression list read whole.
#include <string>

#include "cofix.h"
#include "fingov/dsgdlg.h"
#include "marktest.h"
#include "roadfix.h"

namespace {

const std::string kdsgend =
    "  -refyear{L} -outyear{AP} -awstmpl{dsgcos.rcs|1} -exprlist{} -repeatcompinaws{0} -exchange{BSE} "
    "-currency{INR} -annualise{0}";

struct DsgRoad : fingovtest::exroad<cdsgdlg> {
    using base = fingovtest::exroad<cdsgdlg>;
    void SetUp() override {
        base::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cdsgdlg::ktitle, 1, "OSC", "dsgcos.rcs", ""}}));
        put("masters/masters/mrdsgcat.dt",
            cofix::master("mrdsgcat", cdsgcatdlg::kindex, {cdsgcatdlg::kcodecol, cdsgcatdlg::knamecol},
                          {"01|Board", "0101|Chairman", "0102|Director", "02|Management", "0203|Executives",
                           "020301|Managing", "020302|Whole-time"}));
        put("masters/masters/mrdcdesig.dt",
            cofix::master("mrdcdesig", cdsgsmpldlg::kindex,
                          {cdsgsmpldlg::kcodecol, cdsgsmpldlg::knamecol, cdsgsmpldlg::ktypecol},
                          {"C01|Chairman|C", "D01|Managing Director|D", "D02|Whole-time Director|D"}));
        putfld("masters/dozivuv/dsg.fld",
               cofix::maclist({{"0100000", "Directors Count", ""}, {"0200000", "Board Size", ""}}));
        start();
        open(cdsgdlg::ktitle);
    }
    HTREEITEM item(const char* text) { return dlg->catpage->tree.finditem(text, 0); }
    // The user's click on tab n.
    void choose(int n) {
        CRect r;
        ASSERT_TRUE(dlg->tabs.GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(dlg->tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_EQ(dlg->curtab(), n);
    }
};

TEST_F(DsgRoad, AWholeCategoryByCtrl) {
    ASSERT_EQ(dlg->curtab(), 0);
    fingovtest::clickicon(dlg->catpage->tree, item("Board"), MK_CONTROL);
    sends(cqdialog::knew, "QueryOnDirectorDesigCat -l{o} -ol{x}  -categories{01*}" + kdsgend);
}

// 0203's branch is marked in part (020302 is not): its code follows its
// marked child's.
TEST_F(DsgRoad, ACategoryAfterItsMarkedChild) {
    fingovtest::clickicon(dlg->catpage->tree, item("Managing"));
    fingovtest::clickicon(dlg->catpage->tree, item("Executives"));
    sends(cqdialog::knew, "QueryOnDirectorDesigCat -l{o} -ol{x}  -categories{020301|0203}" + kdsgend);
}

// Only type D is listed; the categories marked on tab 0 are not sent.
TEST_F(DsgRoad, DesignationsOnTheSecondTab) {
    fingovtest::clickicon(dlg->catpage->tree, item("Board"));
    choose(1);
    EXPECT_TRUE(dlg->dsgpage->IsWindowVisible());
    EXPECT_FALSE(dlg->catpage->IsWindowVisible());
    ASSERT_EQ(dlg->dsgpage->list.GetItemCount(), 2);
    fingovtest::clickicon(dlg->dsgpage->list, 0);
    fingovtest::clickicon(dlg->dsgpage->list, 1);
    sends(cqdialog::knew, "QueryOnDirectorDesig -l{o} -ol{x}  -designations{D01|D02}" + kdsgend);
    choose(0);
    EXPECT_EQ(marktest::markeditems(dlg->catpage->tree), "Board");
}

// A recalled list is read whole, however long.
TEST_F(DsgRoad, LongRecalledExpressionListIsReadWhole) {
    ASSERT_TRUE(dlg->exprgrid.isready());
    const std::string pad(3000, ' ');
    ASSERT_EQ(dlg->recallcmd(("QueryOnDirectorDesig -designations{} -exprlist{Directors Count|||" + pad +
                              "@Board Size|||}")
                                 .c_str(),
                             0),
              0);
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(2, cmacgrid::kcheck), "1");
}

}  // namespace
