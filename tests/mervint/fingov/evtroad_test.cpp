// "Board Meetings" end to end in the main frame: opened from the navigator
// by its title, the purpose file fetched from the stand-in at the first
// load, purposes marked by their icons, the command queued and posted
// byte for byte, and sent once more after a reset and a recall.
#include <string>

#include "cofix.h"
#include "fingov/evtdlg.h"
#include "marktest.h"
#include "roadfix.h"

namespace {

struct EvtRoad : fingovtest::exroad<cevtdlg> {
    using base = fingovtest::exroad<cevtdlg>;
    void SetUp() override {
        base::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cevtdlg::ktitle, 1, "OSC", "evtcos.rcs", ""}}));
        putfld("masters/dozivuv/evt.fld",
               "-event{Dividend} -exprlist{A1}\n-event{Results} -exprlist{B2}\n-event{Bonus Issue} "
               "-exprlist{C3}\n");
        start();
        open(cevtdlg::ktitle);
    }
};

TEST_F(EvtRoad, MarkedPurposesOnANewSheet) {
    ASSERT_EQ(dlg->list.GetItemCount(), 3);
    fingovtest::clickicon(dlg->list, 0);
    fingovtest::clickicon(dlg->list, 1);
    sends(cqdialog::knew,
          "QueryOnBoardMeetings -l{o} -ol{x} -event{A1,B2} -refyear{D15} -exchange{BSE} -annualise{0} "
          "-awstmpl{evtcos.rcs|1} -repeatcompinaws{0}");
    // The marks stay after the command.
    EXPECT_EQ(marktest::markedrows(dlg->list), "Dividend,Results");
}

TEST_F(EvtRoad, NoPurposeOverTheOutputSheet) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    ASSERT_EQ(dlg->IsDlgButtonChecked(cqdialog::kinos), BST_CHECKED);
    sends(cqdialog::kand,
          "QueryOnBoardMeetings -l{a} -ol{a} -event{} -refyear{D15} -exchange{BSE} -annualise{0} "
          "-awstmpl{evtcos.rcs|1} -repeatcompinaws{0}");
}

}  // namespace
