// "Index Numbers" end to end in the main frame: an index indicator ticked
// with its ranges, over all indices and over the indices of the current
// output sheet; the lists, dates and the refusal of an empty selection.
#include <string>
#include <vector>

#include "coinfo/csindlg.h"
#include "qkit/idlgcmd.h"
#include "cofix.h"
#include "query/qdesc.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const std::string ksintail =
    " -exprlist{Closing Value|1000|2000|Points} -reffreq{Daily} -outfreq{Daily} -refprox{Exact_Date} "
    "-outprox{Exact_Date} -refyear{T} -outyear{AP} -ot{INDEX}";
const std::string ksinend = " -exchange{BSE} -currency{INR} -annualise{0}";

class SinRoad : public cofix::indroad<csindlg> {
protected:
    // The indicator list of the Query page.
    virtual std::string sinclist() { return cofix::maclist({{"0100000", "Closing Value", "Points"}}); }
    void SetUp() override {
        indroad::SetUp();
        putfld("files/usermac/usermac/sinu.uma", "-Desc{m} -Name{MyIndex} -Unit{Points} -Value{a/b}\n");
        put("masters/masters/qoutput.dt", cofix::qoutput({{csindlg::ktitle, 1, "OSI", "sinidx.rcs", ""}}));
        put("masters/masters/zanttmpl.dt", cofix::templates("01|Indices|sin|sin01"));
        putfld("masters/dozivuv/sinc.fld", sinclist());
        putfld("masters/dozivuv/sinca.fld", cofix::maclist({{"0100000", "Closing Value", "Points"}}));
        putfld("masters/dozivuv/sinc.exp", "-Desc{c} -Name{close_t} -Value{(close)}\n");
        begin();
    }
    cmacgrid& grid() { return dlg->qpage.grid; }
    void type(ROWCOL r, ROWCOL c, const char* text) { cofix::typecell(grid(), r, c, text); }
    void tickclosing() {
        ASSERT_EQ(grid().GetValueRowCol(1, cmacgrid::kname), "Closing Value");
        ASSERT_TRUE(cofix::clickcell(grid(), 1, cmacgrid::kcheck));
        type(1, cmacgrid::kfrom, "1000");
        type(1, cmacgrid::kto, "2000");
    }
};

TEST_F(SinRoad, AllIndicesAndIndicesInTheOutputSheet) {
    CString all, inos;
    dlg->GetDlgItemText(cqdialog::kall, all);
    dlg->GetDlgItemText(cqdialog::kinos, inos);
    EXPECT_EQ(all, "All Indices");
    EXPECT_EQ(inos, "Indices in current OSI");
    EXPECT_FALSE(dlg->GetDlgItem(1823)->IsWindowVisible());
    tickclosing();
    sends(cqdialog::knew, "QueryOnIndexNumbers -l{o} -ol{x}" + ksintail + " -source{NONE}" + ksinend);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    sends(cqdialog::knew, "QueryOnIndexNumbers -l{a} -ol{x}" + ksintail + " -source{INDEX}" + ksinend);
}

TEST_F(SinRoad, ListsDatesAndRefusal) {
    EXPECT_EQ(dlg->setoutfreq("ann"), 0);
    EXPECT_EQ(dlg->setrefprox("Latest"), 0);
    char v[200];
    ASSERT_EQ(dlg->getoutfreq(v, sizeof v), 0);
    EXPECT_STREQ(v, "Annual");
    dlg->clearall();
    ASSERT_EQ(dlg->getoutfreq(v, sizeof v), 0);
    EXPECT_STREQ(v, "Daily");
    ASSERT_EQ(dlg->getrefprox(v, sizeof v), 0);
    EXPECT_STREQ(v, "Exact_Date");
    ASSERT_EQ(dlg->getrefyear(v, sizeof v), 0);
    EXPECT_STREQ(v, "T");
    mxtest::responder r({{modal_kind::message_box, "", cofix::kmsg31, mxtest::answer(IDOK)}});
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_TRUE(queued().empty());
}

}  // namespace

namespace {

// In the description mode the recalled command is told of indices.
TEST_F(SinRoad, DescriptionSpeaksOfIndices) {
    qdesc::start();
    dlg->recallcmd(("QueryOnIndexNumbers -l{o} -ol{x}" + ksintail + " -source{NONE}" + ksinend).c_str(), 0);
    const std::string text(qdesc::text, static_cast<std::size_t>(qdesc::pos));
    qdesc::stop();
    EXPECT_EQ(text.find("companies"), std::string::npos) << text;
    EXPECT_NE(text.find("indices"), std::string::npos) << text;
}

}  // namespace

namespace {

// An indicator list of another kind than the page reads ("fqmac", the
// grouped pages' kind): a ticked row gives no text, and the box names the
// list and its kind instead of asking to reduce the selections.
class SinOtherKind : public SinRoad {
protected:
    std::string sinclist() override {
        std::string text = cofix::maclist({{"0100000", "Closing Value", "Points"}});
        text.replace(text.find("=mac|"), 5, "=fqmac|");
        return text;
    }
};

TEST_F(SinOtherKind, TickedIndicatorNamesTheList) {
    ASSERT_TRUE(cofix::clickcell(grid(), 1, cmacgrid::kcheck));
    ASSERT_EQ(grid().countchecked(), 1);
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "cannot be read from the indicator list \"sinc.fld\": it is a \"fqmac\" list",
                              mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    EXPECT_TRUE(queued().empty());
}

}  // namespace
