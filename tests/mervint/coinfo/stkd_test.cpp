// "Bulk & Block Deals" end to end in the main frame: opened by its title,
// its deal indicators fetched from the stand-in at the first load, the
// deal type and exchange chosen, an indicator ticked with its ranges, the
// command queued and recorded by the stand-in; the recall of deal type and
// exchange, the row limit, and overlong recalled values.
#include <string>
#include <vector>

#include "coinfo/cstkddlg.h"
#include "cofix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char kstkdmsg31[] =
    "To execute this query at least one indicator should be selected.\nPlease select one or more indicators "
    "and execute the query again. [31]";
const char kstkdmsg14[] =
    "The selected Indicator have exceeded the permissible selection limit.\nPlease scale down it to execute "
    "the query. [14]";

std::string dealcommand(const char* deal, const char* exchange) {
    return std::string("QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{") + deal + "} -exchange{" + exchange +
           "} -exprlist{Deal Value|10|1000|Rs. Cr} -refyear{D15} -outyear{AP} -awstmpl{stkdcos.rcs|1} "
           "-repeatcompinaws{0}  -currency{INR} -annualise{0}";
}

class DealsRoad : public cofix::road<cstkddlg> {
protected:
    // rows: the deal indicators of the list file ("Deal Value" first).
    void SetUp() override {
        setup({{"0100000", "Deal Value", "Rs. Cr"}, {"0200000", "Deal Quantity", "Nos"}});
    }
    void setup(const std::vector<std::vector<std::string>>& rows) {
        road::SetUp();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Bulk & Block Deals", 1, "OSC", "stkdcos.rcs", ""}}));
        putfld("masters/dozivuv/stkdc.fld", cofix::maclist(rows));
        start();
    }
    void open() { road::open("Bulk & Block Deals"); }
    cmacgrid& grid() { return dlg->exprgrid; }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    void type(ROWCOL r, ROWCOL c, const char* text) {
        ASSERT_TRUE(grid().SetCurrentCell(r, c));
        ASSERT_TRUE(mxtest::type_text(grid().m_hWnd, text));
        ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_RETURN));
    }
    void tick(ROWCOL row) {
        RECT rc{};
        ASSERT_TRUE(grid().GetCellRect(row, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        ASSERT_EQ(cell(row, cmacgrid::kcheck), "1");
    }
    // A radio clicked on its caption, as the user does (the anchors make
    // the buttons wider than their captions).
    void pick(int id) {
        CWnd* radio = dlg->GetDlgItem(id);
        ASSERT_NE(radio, nullptr);
        CRect r;
        radio->GetClientRect(&r);
        ASSERT_TRUE(mxtest::click_at(radio->m_hWnd, 20, r.Height() / 2));
    }
    // The radios checked among ids, as their ids.
    std::vector<int> checked(std::initializer_list<int> ids) {
        std::vector<int> out;
        for (int id : ids)
            if (dlg->IsDlgButtonChecked(id) == BST_CHECKED) out.push_back(id);
        return out;
    }
    std::vector<int> deals() { return checked({cstkddlg::kbulk, cstkddlg::kblock, cstkddlg::kboth}); }
    std::vector<int> exchanges() { return checked({cstkddlg::kbse, cstkddlg::knse, cstkddlg::kbothexch}); }
    std::string text(int id) {
        char buf[300] = "";
        dlg->GetDlgItemText(id, buf, sizeof buf);
        return buf;
    }
};

TEST_F(DealsRoad, DealTypeAndExchangeReachTheServersQueue) {
    open();
    EXPECT_EQ(deals(), std::vector<int>{cstkddlg::kbulk});
    EXPECT_EQ(exchanges(), std::vector<int>{cstkddlg::kbse});
    EXPECT_EQ(text(cqdialog::kqueryon), "D15");
    EXPECT_EQ(text(cqdialog::koutdates), "AP") << "the first load ends with clearall";
    ASSERT_EQ(cell(1, cmacgrid::kname), "Deal Value");
    tick(1);
    type(1, cmacgrid::kfrom, "10");
    type(1, cmacgrid::kto, "1000");
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_EQ(queued(), std::vector<std::string>{dealcommand("BULK", "BSE")});

    // Block deals on NSE, as the user picks them.
    pick(cstkddlg::kblock);
    pick(cstkddlg::knse);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_EQ(queued(), (std::vector<std::string>{dealcommand("BULK", "BSE"), dealcommand("BLOCK", "NSE")}));

    // "clearall" then "recall" brings back the last command's choices.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(deals(), std::vector<int>{cstkddlg::kbulk});
    EXPECT_EQ(exchanges(), std::vector<int>{cstkddlg::kbse});
    EXPECT_NE(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(deals(), std::vector<int>{cstkddlg::kblock});
    EXPECT_EQ(exchanges(), std::vector<int>{cstkddlg::knse});
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "10");
    EXPECT_EQ(cell(1, cmacgrid::kto), "1000");

    // Nothing ticked: refused, nothing sent.
    dlg->clearall();
    {
        mxtest::responder r({{modal_kind::message_box, "", kstkdmsg31, mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(DealsRoad, RecallOfDealTypeExchangeAndDates) {
    open();
    struct row {
        const char* text;
        std::vector<int> deals, exchanges;
    };
    const int bulk = cstkddlg::kbulk, block = cstkddlg::kblock, both = cstkddlg::kboth;
    const int bse = cstkddlg::kbse, nse = cstkddlg::knse, bothx = cstkddlg::kbothexch;
    const row cases[] = {
        {"-dealtype{bulk}", {}, {bse}},  // the prefix test counts case
        {"-dealtype{BLOCK}", {block}, {bse}},
        {"-dealtype{BOTHWAYS}", {both}, {bse}},  // the text begins with BOTH
        {"-dealtype{}", {bulk}, {bse}},          // empty: nothing changes
        {"-dealtype{SWAP}", {}, {bse}},
        {"-exchange{nse}", {bulk}, {nse}},  // whole, any case
        {"-exchange{Both}", {bulk}, {bothx}},
        {"-exchange{NSEX}", {bulk}, {}},
        {"-exchange{}", {bulk}, {bse}},
    };
    for (const auto& c : cases) {
        dlg->clearall();
        EXPECT_EQ(dlg->recallcmd((std::string("QueryOnBulkBlockDeals ") + c.text).c_str(), 0), 0);
        EXPECT_EQ(deals(), c.deals) << c.text;
        EXPECT_EQ(exchanges(), c.exchanges) << c.text;
    }
    dlg->clearall();
    dlg->recallcmd(
        "QueryOnBulkBlockDeals -header{-refyear{X}} -refyear{D30} -outyear{LA} "
        "-refhistory{D1@D2} -outhistory{AP} -repeatcompinaws{1}",
        0);
    EXPECT_EQ(text(cqdialog::kqueryon), "D30");
    EXPECT_EQ(text(cqdialog::koutdates), "LA");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cqdialog::ksortfriendly), static_cast<UINT>(BST_CHECKED));
    char history[300] = "";
    ASSERT_EQ(dlg->gethistory(history, sizeof history), 0);
    // The last recalled entry comes first.
    EXPECT_STREQ(history, " -refhistory{D2@D1} -outhistory{AP}");
    EXPECT_EQ(dlg->gethistory(history, 10), -1);
}

// An expression list of up to 1999 characters is recalled whole; a longer
// value is skipped, never cut into a different selection.
TEST_F(DealsRoad, LongRecalledValuesAreTakenWholeOrSkipped) {
    open();
    const std::string from(1900, '1');
    dlg->recallcmd(("QueryOnBulkBlockDeals -exprlist{Deal Value|" + from + "||Rs. Cr}").c_str(), 0);
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cell(1, cmacgrid::kfrom).size(), from.size());
    dlg->clearall();
    const std::string big(2100, '2');
    dlg->recallcmd(("QueryOnBulkBlockDeals -exprlist{Deal Value|" + big + "||Rs. Cr} -dealtype{" +
                    std::string(300, 'B') + "} -refyear{D9}")
                       .c_str(),
                   0);
    EXPECT_NE(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(deals(), std::vector<int>{cstkddlg::kbulk});
    EXPECT_EQ(text(cqdialog::kqueryon), "D9");
}

// 200 ticked rows pass; 201 are refused with message 14.
class DealsManyRows : public DealsRoad {
protected:
    void SetUp() override {
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < 201; ++i) {
            // The name is built by appending: GCC 12 warns falsely for "D" + std::to_string(i), and at
            // the closing brace, where no switch reaches.
            std::string name = "D";
            name += std::to_string(i);
            rows.push_back({std::to_string(1000000 + i), name, ""});
        }
        setup(rows);
    }
};

TEST_F(DealsManyRows, TwoHundredRowsPassAndOneMoreIsRefused) {
    open();
    ASSERT_EQ(grid().GetRowCount(), 201u);
    for (ROWCOL r = 1; r <= 200; ++r) macgrid::putcell(grid(), r, cmacgrid::kcheck, "1");
    EXPECT_EQ(grid().countchecked(), 200);
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    EXPECT_EQ(dlg->validate("x"), 0);
    macgrid::putcell(grid(), 201, cmacgrid::kcheck, "1");
    {
        mxtest::responder r({{modal_kind::message_box, "", kstkdmsg14, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
}

}  // namespace
