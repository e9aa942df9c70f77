// "Dividend Declarations" end to end in the main frame: opened from the
// navigator by its title, both dividend lists fetched from the stand-in
// at the first load; the kind of declaration chosen, an item ticked, the
// output type chosen, the command queued and recorded byte for byte; the
// exchange in the captions, the range check of the shown list, the recall.
#include <string>

#include "cofix.h"
#include "core/svc/svcquery.h"
#include "fingov/divdlg.h"
#include "roadfix.h"

namespace {

std::string qoutput() {
    return "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
           "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide "
           "string l80|qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
           "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
           "!!datasize 2\n"
           "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|"
           "qoutput_type_code|qoutput_otinfo|qoutput_defdumpfile\n"
           "!!dataline |Dividend Declarations|1|Output Sheet|ROW~Cos@COLUMN~Ind|divcos.rcs|OSC||\n"
           "!!dataline |Dividend Declarations|2|Output Sheet 2|ROW~Cos|divcos2.rcs|OSC||\n";
}

const std::string kdivend = " -exchange{BSE} -currency{INR} -annualise{0}";

struct DivRoad : fingovtest::exroad<cdivdlg> {
    using base = fingovtest::exroad<cdivdlg>;
    void SetUp() override {
        base::SetUp();
        put("masters/masters/qoutput.dt", qoutput());
        putfld("masters/dozivuv/divann.fld",
               cofix::maclist({{"0100000", "Dividend Announced", "%"}, {"0200000", "Record Date", ""}}));
        putfld("masters/dozivuv/divex.fld",
               cofix::maclist({{"0100000", "Dividend Rate", "%"}, {"0200000", "Dividend Amount", "Rs"}}));
        start();
        open(cdivdlg::ktitle);
    }
    static void tick(cmacgrid& g, ROWCOL row) {
        RECT rc{};
        ASSERT_TRUE(g.GetCellRect(row, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        ASSERT_EQ(g.GetValueRowCol(row, cmacgrid::kcheck), "1");
    }
    void pick(int id) {
        CWnd* radio = dlg->GetDlgItem(id);
        ASSERT_NE(radio, nullptr);
        CRect r;
        radio->GetClientRect(&r);
        ASSERT_TRUE(mxtest::click_at(radio->m_hWnd, 20, r.Height() / 2));
        ASSERT_EQ(dlg->IsDlgButtonChecked(id), BST_CHECKED);
    }
};

// A fresh dialog searches ex-dividend; the other list's ticks are not sent.
TEST_F(DivRoad, ExDividendOnTheColumnSheet) {
    EXPECT_EQ(dlg->IsDlgButtonChecked(cdivdlg::kexdiv), BST_CHECKED);
    EXPECT_TRUE(dlg->exgrid.IsWindowVisible());
    EXPECT_FALSE(dlg->anngrid.IsWindowVisible());
    dlg->anngrid.SetValueRange(CGXRange(1, cmacgrid::kcheck), "1");
    tick(dlg->exgrid, 1);
    sends(cqdialog::knew,
          "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{Dividend Rate|||%} -datetype{exdivdt} "
          "-refyear{D15} "
          "-outyear{AP} -isoutput{1} -awstmpl{divcos.rcs|1}" +
              kdivend,
          fingovtest::again::posted);
}

TEST_F(DivRoad, AnnouncementsOnASheetWithoutColumns) {
    pick(cdivdlg::kannounced);
    EXPECT_TRUE(dlg->anngrid.IsWindowVisible());
    tick(dlg->anngrid, 1);
    RECT r;
    ASSERT_TRUE(dlg->grid.GetCellRect(0, 2, &r));
    ASSERT_TRUE(mxtest::click_at(dlg->grid.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    sends(cqdialog::knew,
          "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{Dividend Announced|||%} -datetype{divanndt} "
          "-refyear{D15} -outyear{AP} -isoutput{0} -awstmpl{divcos2.rcs|2} -repeatcompinaws{0}" +
              kdivend,
          fingovtest::again::posted);
}

// The exchange's name in both captions, rewritten when the ribbon's
// exchange changes; the chosen kind stays.
TEST_F(DivRoad, CaptionsFollowTheExchange) {
    CString text;
    dlg->GetDlgItemText(cdivdlg::kexdiv, text);
    EXPECT_STREQ(text.GetString(), "whose shares were traded ex-dividends on BSE");
    pick(cdivdlg::kannounced);
    glob.curexchange = cglob::exchanges[1];
    svc::query().exchangechanged(dlg);
    dlg->GetDlgItemText(cdivdlg::kannounced, text);
    EXPECT_STREQ(text.GetString(), "that announced dividends on NSE");
    dlg->GetDlgItemText(cdivdlg::kexdiv, text);
    EXPECT_STREQ(text.GetString(), "whose shares were traded ex-dividends on NSE");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cdivdlg::kannounced), BST_CHECKED);
}

// Only the shown list's ranges are checked: its message, nothing sent.
TEST_F(DivRoad, RangeErrorOfTheShownListRefuses) {
    for (cmacgrid* g : {&dlg->anngrid, &dlg->exgrid}) {
        g->LockReadOnly(FALSE);
        g->SetValueRange(CGXRange(1, 2), "1");
        g->SetValueRange(CGXRange(1, 4), "5");
        g->SetValueRange(CGXRange(1, 5), "3");
    }
    const std::size_t before = queued().size();
    mxtest::responder box({{mx::modal_kind::message_box, "",
                            "Expression 'Dividend Rate' Range From value is greater than Range To value.",
                            mxtest::answer(IDOK)}});
    EXPECT_NE(dlg->validate("x"), 0);
    EXPECT_EQ(queued().size(), before);
}

// A recalled list is read whole, however long.
TEST_F(DivRoad, LongRecalledListIsReadWhole) {
    const std::string pad(3000, ' ');
    ASSERT_EQ(dlg->recallcmd(("QueryOnDividendDeclarations -exprlist{Dividend Rate|||%" + pad +
                              "@Dividend Amount|||Rs} -datetype{exdivdt}")
                                 .c_str(),
                             0),
              0);
    EXPECT_EQ(dlg->exgrid.GetValueRowCol(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(dlg->exgrid.GetValueRowCol(2, cmacgrid::kcheck), "1");
}

}  // namespace
