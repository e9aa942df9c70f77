// "Stock Prices & Ratios" end to end in the main frame: a price indicator
// ticked in the statement grid with its ranges, the intervals and date
// proximities, the Advanced Query tab with its information types, the
// refusal of more than 200 indicators, the list setters, and user
// expressions named like a stock expression of either exchange.
#include <string>
#include <vector>

#include "coinfo/cstkdlg.h"
#include "qkit/idlgcmd.h"
#include "cofix.h"
#include "expr/cfenc.h"
#include "query/showqueryerr.h"
#include "streams/cfd.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Both tabs end their command with these options, so each expected text is the tab's own part
// followed by this. The leading blank separates it from the closing brace before it.
const std::string kstkend =
    " -refyear{L} -outyear{AP} -ot{COMPANY} -source{NONE} -currency{INR} -annualise{0}";

// Close Price, then 210 more indicators.
std::string prices() {
    // The first indicator lands in grid row 2, which is where tickclose() looks for it.
    std::string t =
        "##_REM_##=2,2,3\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n"
        "0100000|Close Price|||Rs.|x|\n";
    // With "Close Price" this makes 211 indicators, ten more than the 201 ticks the limit test
    // needs. The codes run from 1000001 to 1000210, so they stay seven digits long and none
    // repeats.
    for (int i = 1; i <= 210; ++i)
        t += std::to_string(1000000 + i) + "|Item " + std::to_string(i) + "|||Rs.|x|\n";
    return t;
}

class StkRoad : public cofix::indroad<cstkdlg> {
protected:
    void SetUp() override {
        // The base SetUp() comes first and begin() last, so the lists and master files are already
        // in place when begin() runs.
        indroad::SetUp();
        putfld("files/usermac/usermac/stku.uma", "-Desc{m} -Name{MyRatio} -Unit{%} -Value{a/b}\n");
        put("masters/masters/qoutput.dt", cofix::qoutput({{cstkdlg::ktitle, 1, "OSC", "stkcos.rcs", ""}}));
        put("masters/masters/zanttmpl.dt", cofix::templates("01|Prices|stk|stk01"));
        putfld("masters/dozivuv/stkc.fld", prices());
        putfld("masters/dozivuv/stkca.fld", prices());
        putfld("masters/dozivuv/stkbsense.exp", "-Desc{Close} -Name{close_t} -Value{(close)}\n");
        begin();
    }
    cfqmacgrid& grid() { return dlg->qpage.grid; }
    void type(ROWCOL r, ROWCOL c, const char* text) { cofix::typecell(grid(), r, c, text); }
    // "Close Price" ticked in column 3 by a click, 100 to 200.
    void tickclose() {
        // A failed ASSERT leaves only this helper and the calling test runs on, so the first
        // failure reported is the one to look at.
        ASSERT_EQ(grid().GetValueRowCol(2, cfqmacgrid::kname), "Close Price");
        ASSERT_TRUE(cofix::clickcell(grid(), 2, cfqmacgrid::kfirstchk));
        ASSERT_EQ(grid().GetValueRowCol(2, cfqmacgrid::kfirstchk), "1");
        type(2, cfqmacgrid::kfrom, "100");
        type(2, cfqmacgrid::kto, "200");
    }
    std::string list(int id) {
        char v[200];
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(idlgcmd::getlist(dlg, id, v, sizeof v), 0);
        return v;
    }
    // The user picks an entry of a list.
    void pick(int id, const char* text) {
        // SetCurSel called from code sends the dialog no CBN_SELCHANGE, so a choice made here
        // shows only where the list itself is read later.
        auto* box = static_cast<CComboBox*>(dlg->GetDlgItem(id));
        ASSERT_NE(box->FindStringExact(-1, text), CB_ERR) << text;
        box->SetCurSel(box->FindStringExact(-1, text));
    }
};

TEST_F(StkRoad, QueryTabWithIntervalsAndProximities) {
    EXPECT_FALSE(dlg->GetDlgItem(cstkdlg::kinfotype)->IsWindowVisible());
    tickclose();
    // Only the two reference lists are changed. The expected command still has Daily and
    // Exact_Date for the output side, which shows that the pairs are kept apart.
    pick(idlgcmd::kreffreq, "Weekly");
    pick(idlgcmd::krefprox, "5");
    sends(cqdialog::knew,
          "QueryOnStockPricesAndRatios -l{o} -ol{x} -ficexprlist{Close Price|S|100|200|Rs.} "
          "-reffreq{Weekly} -outfreq{Daily} -refprox{5} -outprox{Exact_Date}" +
              kstkend);
}

TEST_F(StkRoad, AdvancedTabWithInformationTypes) {
    dlg->selectpage(1);
    EXPECT_TRUE(dlg->GetDlgItem(cstkdlg::kinfotype)->IsWindowVisible());
    CEdit& cond = dlg->exprpage.condbox;
    cond.SetFocus();
    ASSERT_TRUE(mxtest::type_text(cond.m_hWnd, "abs(5)>1"));
    // The typed condition goes out as -expr, with an empty -exprhead, in place of -ficexprlist.
    // The two information types are the ones in force before anything is chosen.
    sends(cqdialog::knew,
          "QueryOnStockPricesAndRatios -l{o} -ol{x} -expr{abs(5)>1} -exprhead{} "
          "-fininfo{Annual Finance Standalone} -itminfo{Quarterly Interim Standalone} "
          "-reffreq{Daily} -outfreq{Daily} -refprox{Exact_Date} -outprox{Exact_Date}" +
              kstkend);
    // A recalled pair of names becomes the button's codes.
    dlg->recallcmd(
        "QueryOnStockPricesAndRatios -expr{abs(5)>1} -fininfo{Annual Finance Consolidated} "
        "-itminfo{Annual Interim Standalone}",
        0);
    // Each recalled name differs from the earlier one in one word: Standalone became Consolidated
    // for finance, giving F-AC, and Quarterly became Annual for interim, giving I-AS.
    CString caption;
    dlg->GetDlgItemText(cstkdlg::kinfotype, caption);
    EXPECT_EQ(caption, "F-AC, I-AS");
}

// 201 ticked indicators are too many, not none.
TEST_F(StkRoad, MoreThan200TickedIsRefusedAsTooMany) {
    // The grid's own maximum is raised far above 201, so that the refusal is left to the click on
    // the query button.
    grid().setmaxsel(1000);
    for (ROWCOL r = 2; r <= grid().GetRowCount() && grid().countchecked() < 201; ++r) {
        const int before = grid().countchecked();
        grid().SetValueRange(CGXRange(r, cfqmacgrid::kfirstchk), "1");
        // A row that takes no tick leaves the count as it was. updatecount() is called only for
        // rows that really added one.
        if (grid().countchecked() > before)
            grid().updatecount(1, static_cast<int>(r), cfqmacgrid::kfirstchk, 0);
    }
    // The loop also ends when the rows run out, so the count is checked before the refusal is
    // tested.
    ASSERT_EQ(grid().countchecked(), 201);
    mxtest::responder r({cofix::querybox(14, "Indicator")});
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_TRUE(queued().empty());
}

TEST_F(StkRoad, ListsAreSetByTheBeginningOfAnEntry) {
    // Case is ignored and the given text must begin an entry: "lat" finds "Latest", but "91" finds
    // nothing although "9" is an entry. The cases share one list, so "91" after "9" and "q" after
    // "exact" also show that an unmatched text clears the earlier choice, while setlist() still
    // returns 0.
    const struct {
        const char* text;
        const char* chosen;
    } cases[] = {{"9", "9"}, {"91", ""}, {"lat", "Latest"}, {"exact", "Exact_Date"}, {"q", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(idlgcmd::setlist(dlg, idlgcmd::krefprox, c.text), 0);
        EXPECT_EQ(list(idlgcmd::krefprox), c.chosen) << c.text;
    }
    // A list without a choice keeps its option in the command with empty braces; it is not
    // dropped.
    idlgcmd::setlist(dlg, idlgcmd::koutprox, "91");
    std::vector<char> buf(20000);
    ASSERT_EQ(dlg->getoptions(buf.data(), 20000), 0);
    EXPECT_NE(std::string(buf.data()).find(" -outprox{} -refyear{"), std::string::npos) << buf.data();
}

// User expressions named like a stock expression of either exchange are
// marked; a third name is not; a missing exchange file counts as no match.
TEST_F(StkRoad, NamesOfEitherExchangeAreMarked) {
    const std::string bse = std::string(glob.dozivuvdir) + "/stkbse.exp";
    const std::string nse = std::string(glob.dozivuvdir) + "/stknse.exp";
    const std::string uma = std::string(glob.usermacdir) + "/marks.uma";
    const std::string lines =
        "-Desc{a} -Name{bseonly} -Value{1}\n-Desc{b} -Name{nseonly} -Value{2}\n"
        "-Desc{c} -Name{mine} -Value{3}\n";
    ::unlink(bse.c_str());
    ASSERT_TRUE(cofix::writefld(nse, "-Desc{n} -Name{nseonly} -Value{(x)}\n"));
    // The BSE file does not exist yet, and the name is still found in the NSE file.
    EXPECT_EQ(dlg->findumaname("nseonly", "ignored", 1), 1);
    EXPECT_EQ(dlg->findumaname("bseonly", "ignored", 1), 0);
    ASSERT_TRUE(cofix::writefld(bse, "-Desc{b} -Name{bseonly} -Value{(y)}\n"));
    // The same call gave 0 before the file was written, so the exchange files must be looked up
    // anew at each call.
    EXPECT_EQ(dlg->findumaname("bseonly", "ignored", 1), 1);
    EXPECT_EQ(dlg->findumaname("mine", "ignored", 1), 0);

    ASSERT_TRUE(cofix::writefld(uma, lines));
    {
        // Two names clash, but one box is expected for the whole file.
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "Some User Defined Expressions were found ambiguous w.r.t. ZANT Macros\\ZANT DataBase "
              "Fields.\nSuch Expression Names have been prefixed by 'ERROR_'",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->markumaerrors(uma.c_str(), "ignored"), 0);
    }
    cab::cfd f;
    ASSERT_EQ(f.fopen(uma.c_str(), "rb"), 0);
    cfenc e(&f);
    std::string text;
    char line[500];
    // readline() gives the length of the line, and a negative value ends the loop. An empty line
    // does not.
    for (int n; (n = e.readline(nullptr, line, sizeof line, 's')) >= 0;)
        text.append(line, static_cast<std::size_t>(n));
    f.close();
    EXPECT_NE(text.find("-Name{ERROR_bseonly}"), std::string::npos) << text;
    EXPECT_NE(text.find("-Name{ERROR_nseonly}"), std::string::npos) << text;
    EXPECT_NE(text.find("-Name{mine}"), std::string::npos) << text;
}

}  // namespace
