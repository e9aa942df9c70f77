// "Aggregate Interim Financial Statements": opened from the navigator by
// its title; the financial type and the shadow months it allows, recall,
// the interim year range, the interim vocabulary, and the commands it
// sends on the query road and to the availability check.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aggshot.h"
#include "availfix.h"
#include "query/exprvocab.h"
#include "triggerrec.h"

namespace {

using availfix::status;

class AggItm : public availfix::availroad<caggitmdlg> {
protected:
    CComboBox& fintype() { return *static_cast<CComboBox*>(dlg->GetDlgItem(caggfindlg::kfintype)); }
    std::string text(CComboBox& c, int i) {
        CString s;
        c.GetLBText(i, s);
        return s.GetString();
    }
    std::vector<std::string> entries(CComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.GetCount(); ++i) out.push_back(text(c, i));
        return out;
    }
    // The user picks the financial type at index i.
    void pick(int i) {
        fintype().SetCurSel(i);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(caggfindlg::kfintype, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(fintype().m_hWnd));
    }
    // Generate Aggregate queues exactly cmd.
    void generates(const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = this->queued().size();
        this->press(caggfindlg::kgenerate);
        ASSERT_EQ(this->queued().size(), before + 1);
        EXPECT_EQ(this->queued().back(), cmd);
    }
};

const std::vector<std::string> kmonths12 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
const std::string khead =
    "QueryOnInterimAggregate  -l{o} -ol{x} -indcode{0102*} -ownercodes{} -yrwise{all_year} -expr{} "
    "-exprhead{sales$Sales$$$Rs. Cr} -aggfunc{sum} -refyear{202306 - 202406} -nrollingyr{2} -ncommonyr{0} "
    "-mergco{0} -method{recordwise} -currency{INR}";

TEST_F(AggItm, StartsWithTheAnnualInterimType) {
    ASSERT_GE(dlg->kindindex, 0);
    EXPECT_STREQ(dlg->kinddescription(), caggitmdlg::ktitle);
    EXPECT_TRUE(this->visible(caggfindlg::kfintypelabel));
    EXPECT_TRUE(this->visible(caggfindlg::kfintype));
    EXPECT_EQ(entries(fintype()), (std::vector<std::string>{caggitmdlg::kannual, caggitmdlg::kquarterly}));
    EXPECT_EQ(fintype().GetCurSel(), 0);
    EXPECT_EQ(entries(dlg->shadow), kmonths12);
    EXPECT_TRUE(this->enabled(caggfindlg::kpulled));
    EXPECT_STREQ(dlg->helpkey, "aitmname");
    // The latest "QS" date of the group gives the range.
    EXPECT_EQ(dlg->aggdate, 20240630);
    EXPECT_EQ(this->yeartext(), "202306 - 202406");
    // The indicators page checks words against the interim vocabulary.
    EXPECT_EQ(this->ind().vocabcheck, &exprvocab_vaitm);
}

TEST_F(AggItm, QuarterlyLimitsTheShadowMonths) {
    sets();
    this->indicators();
    pick(1);
    EXPECT_EQ(entries(dlg->shadow), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(dlg->shadow.GetCurSel(), 0);
    EXPECT_FALSE(this->enabled(caggfindlg::kpulled));
    dlg->shadow.SetCurSel(1);
    generates(khead + " -shadowmnth{2} -refmths{Quarterly Interim Standalone}");
    pick(0);
    EXPECT_EQ(entries(dlg->shadow), kmonths12);
    EXPECT_TRUE(this->enabled(caggfindlg::kpulled));
    generates(khead + " -shadowmnth{1} -pullingmnth{0} -refmths{Annual Interim Standalone}");
}

TEST_F(AggItm, RecallTable) {
    const struct {
        const char* cmd;
        int type;
        const char* month;
        bool pulled;
    } cases[] = {
        {"QueryOnInterimAggregate  -l{o} -ol{x} -refmths{Quarterly Interim Standalone} -shadowmnth{2}", 1,
         "2", false},
        // The type is found by its beginning, case ignored; the month
        // stays when the list still has it.
        {"-shadowmnth{11} -refmths{annual}", 0, "11", true},
        {"-refmths{quarterly} -shadowmnth{11}", 1, "1", false},
        // An unknown type keeps the selection, the months are refilled.
        {"-refmths{Monthly} -shadowmnth{3}", 1, "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        dlg->recallcmd(c.cmd, 1);
        EXPECT_EQ(fintype().GetCurSel(), c.type);
        EXPECT_EQ(text(dlg->shadow, dlg->shadow.GetCurSel()), c.month);
        EXPECT_EQ(this->enabled(caggfindlg::kpulled), c.pulled);
    }
}

int fakemonth = 0;  // yyyymmdd
int fakeclock() { return fakemonth; }

TEST_F(AggItm, YearRangeEndsAtTheLastQuarterEnd) {
    const char* expected[12] = {
        "202212 - 202312", "202212 - 202312", "202303 - 202403", "202303 - 202403",
        "202303 - 202403", "202306 - 202406", "202306 - 202406", "202306 - 202406",
        "202309 - 202409", "202309 - 202409", "202309 - 202409", "202312 - 202412",
    };
    caggfindlg::today = &fakeclock;
    dlg->aggdate = -1;
    for (int m = 1; m <= 12; ++m) {
        fakemonth = 20240000 + m * 100 + 15;
        char buf[50];
        ASSERT_EQ(dlg->getyearrange(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, expected[m - 1]) << "month " << m;
        // The aggregation date, when there is one, is the reference.
        dlg->aggdate = fakemonth;
        ASSERT_EQ(dlg->getyearrange(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, expected[m - 1]) << "date month " << m;
        dlg->aggdate = -1;
    }
    char small[7];
    fakemonth = 20240515;
    ASSERT_EQ(dlg->getyearrange(small, sizeof small), 0);
    EXPECT_STREQ(small, "202303");
    EXPECT_EQ(dlg->getyearrange(small, 0), -1);
    EXPECT_EQ(dlg->getyearrange(nullptr, 10), -1);
}

TEST_F(AggItm, CheckAvailabilityOnlyHidesTheSheet) {
    // A sheet shown from an earlier check: hidden, never closed (its files
    // stay until the next sheet replaces them).
    dlg->sheetmade = 1;
    dlg->sheet = &sheet.wnd;
    sheet.visible = 1;
    {
        mxtest::responder r(
            {aggfix::box("To execute this query at least one Industry or Ownership or Index code "
                         "should be selected.")});
        dlg->checkavail();
    }
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"hide"}));
}

TEST_F(AggItm, CheckAvailabilityCommand) {
    statuses({status("DONE")});
    record("SOCU\\nstatus=OK\\nEOCU\\n");
    sets();
    this->press(caggfindlg::kcheck);
    EXPECT_EQ(sent("runchkavl"),
              "QueryOnInterimDataAvailability  -l{o} -ol{x} -indcode{0102*} -ownercodes{} -yrwise{all_year} "
              "-refyear{202306 - 202406} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} "
              "-currency{INR} -shadowmnth{1} -pullingmnth{0} -refmths{Annual Interim Standalone}\n");
    EXPECT_EQ(trace(), (std::vector<std::string>{"ug runchkavl", "ug chkavlqtstatus",
                                                 "gd aggchkavbl aggchkavbl.txt"}));
}

TEST_F(AggItm, GenerateAggregateWithTheAnnualType) {
    sets();
    this->indicators();
    generates(khead + " -shadowmnth{1} -pullingmnth{0} -refmths{Annual Interim Standalone}");
}

}  // namespace

namespace {

TEST_F(AggItm, RendersTheFinancialType) {
    dlg->MoveWindow(0, 0, 1860, 790);
    mxtest::pump();
    const mxtest::image img = mxtest::grab(dlg->m_hWnd);
    ASSERT_GT(img.width, 0);
    // The financial type stands clear of the other controls of its area.
    CRect type, label;
    dlg->GetDlgItem(caggfindlg::kfintype)->GetWindowRect(&type);
    dlg->GetDlgItem(caggfindlg::kfintypelabel)->GetWindowRect(&label);
    for (int id : {1118, 1020, 1119, 1022, 1098, 1120, 1032, 1099, 1101, 1031, 1024}) {
        CRect r, x;
        dlg->GetDlgItem(id)->GetWindowRect(&r);
        EXPECT_FALSE(x.IntersectRect(&r, &type)) << id;
        EXPECT_FALSE(x.IntersectRect(&r, &label)) << id;
    }
    if (const char* dir = std::getenv("MX_SHOTS"))
        aggshot::writeppm(img, std::string(dir) + "/agg_interim.ppm");
}

}  // namespace
