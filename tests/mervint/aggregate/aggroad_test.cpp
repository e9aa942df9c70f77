// "Aggregate Annual Financial Statements" end to end: opened from the
// navigator by its title, sets and indicators chosen as the user chooses
// them, "Generate Aggregate" queues the command byte for byte at the
// stand-in; refusals queue nothing and show their message.
#include <string>

#include "aggfix.h"

namespace {

using aggfix::querybox;

// The first row's command with the middle parts that differ.
std::string command(const std::string& sets, const std::string& funcs) {
    return "QueryOnFinanceAggregate  -l{o} -ol{x}" + sets + " -expr{} -exprhead{sales$Sales$$$Rs. Cr}" +
           funcs +
           " -refyear{202203 - 202403} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} "
           "-currency{INR} -shadowmnth{1} -pullingmnth{0}";
}
const std::string kindustry = " -indcode{0102*} -ownercodes{} -yrwise{all_year}";

class AggRoad : public aggfix::road {
protected:
    // Generate Aggregate queues exactly cmd, with the success window.
    void generates(const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        press(caggfindlg::kgenerate);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
    }
    // Generate Aggregate refused with one box; nothing queued.
    void refuses(const mxtest::expect& box) {
        const std::size_t before = queued().size();
        {
            mxtest::responder r({box});
            press(caggfindlg::kgenerate);
        }
        EXPECT_EQ(queued().size(), before);
    }
};

TEST_F(AggRoad, IndustrySubtreeWithSum) {
    // The navigator's row: its description names the query, its masters
    // are the dialog's; the pages have no row of their own.
    ASSERT_GE(dlg->kindindex, 0);
    EXPECT_STREQ(dlg->kinddescription(), caggfindlg::ktitle);
    EXPECT_EQ(cos().kindindex, -1);
    EXPECT_STREQ(cos().kindmasters(), "");
    mark(cos().indtree, "Steel", MK_CONTROL);
    indicators();
    generates(command(kindustry, " -aggfunc{sum}"));
}

TEST_F(AggRoad, SortIndicatorChosen) {
    mark(cos().indtree, "Steel", MK_CONTROL);
    indicators();
    ASSERT_GE(ind().sortcombo.FindStringExact(-1, "Sales"), 1);
    ind().sortcombo.SetCurSel(ind().sortcombo.FindStringExact(-1, "Sales"));
    generates(command(kindustry, " -aggfunc{sum} -sortindic{Sales[sales]|Rs. Cr}"));
}

TEST_F(AggRoad, UserSetInsteadOfCodes) {
    radio(cos(), caggcosdlg::kusersets);
    mark(cos().usertree, "a.psu");
    EXPECT_EQ(image(cos().usertree, "a.psu"), 3);
    indicators();
    generates(command(" -usersets{usersets/f1/a.psu}", " -aggfunc{sum}"));
}

TEST_F(AggRoad, ListedIndexWithLatestYear) {
    mark(cos().idxtree, "BSE");
    radio(cos(), caggcosdlg::klatestyear);
    indicators();
    generates(command(" -indcode{} -ownercodes{} -perlistedcode{0601} -tradedcos{bse} -yrwise{latest_year}",
                      " -aggfunc{sum}"));
}

TEST_F(AggRoad, MedianAloneIsRefused) {
    mark(cos().indtree, "Steel", MK_CONTROL);
    indicators("Median");
    refuses(aggfix::box("Please select at least Sum or Mean function to perform aggregates [37]"));
}

TEST_F(AggRoad, NoSetLeftIsRefused) {
    mark(cos().indtree, "Steel", MK_CONTROL);
    indicators();
    ASSERT_EQ(dlg->setlist.GetItemCount(), 2);
    // Double clicks take both rows away; the last one returns to Set
    // Selection.
    while (dlg->setlist.GetItemCount() > 0) {
        dlg->setlist.ShowWindow(SW_SHOW);
        CRect r;
        ASSERT_TRUE(dlg->setlist.GetItemRect(0, &r, LVIR_LABEL));
        ASSERT_TRUE(mxtest::double_click_at(dlg->setlist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    }
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::ksetsel), BST_CHECKED);
    EXPECT_FALSE(enabled(caggfindlg::kindsel));
    refuses(
        aggfix::box("To execute this query at least one Industry or Ownership or Index code should be "
                    "selected.\nPlease select at least one Industry or Ownership or Index code and execute "
                    "the query again. [13]"));
}

}  // namespace
