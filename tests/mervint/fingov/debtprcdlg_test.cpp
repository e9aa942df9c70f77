// "Debt Prices" end to end in the main frame: it has no navigator row, so
// it is made through the factory by its title with the query view as
// parent and takes its masters from its own default spec; securities found,
// pasted and recalled, ranges ticked; the commands the stand-in queues
// compared whole, the refusals and the mended walks and recall.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qkit/cnamesrch.h"
#include "cofix.h"
#include "fingov/debtprcdlg.h"
#include "namesfix.h"
#include "statefix.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using namesfix::header;
using strings = std::vector<std::string>;

constexpr char kalpha[] = "ZZ0000000011";
constexpr char kbeta[] = "ZZ0000000029";

// The debt securities, indexed by ISIN ("nmwdmk1") and, in a second
// index, by company name ("nmwdmk4"): rows "isin|company|type code|company
// code".
std::string debtmaster(const strings& rows) {
    std::string s =
        "!!schemasize nrec 1 ndx 2 ncol 5 nseg 2 nssp 800 ntyp 3\n"
        "!!schema |debtsec|nse_m_wcdm_isin_num string l20|nse_m_wcdm_coname string l60|"
        "nse_m_wcdm_sectype_code string l10|nse_m_wcdm_cocode string l10|namepos si|*nmwdmk1 "
        "nse_m_wcdm_isin_num|"
        "#nmwdmk4 ^namepos nse_m_wcdm_coname\n"
        "!!datasize " +
        std::to_string(rows.size()) +
        "\n!!specline |nse_m_wcdm_isin_num|nse_m_wcdm_coname|nse_m_wcdm_sectype_code|nse_m_wcdm_cocode\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// The ISIN of the i-th extra security.
std::string code(int i) {
    char c[16];
    std::snprintf(c, sizeof c, "YY%010d", i);
    return c;
}

// ACME ALPHA LTD (type 01, "Bonds"), ACME BETA LTD (type 09, which the type
// master lacks), and n more securities "ISSUER NNNN" of type 01.
strings securities(int n) {
    strings r = {std::string(kalpha) + "|ACME ALPHA LTD|01|100",
                 std::string(kbeta) + "|ACME BETA LTD|09|200"};
    for (int i = 0; i < n; ++i)
        r.push_back(code(i) + "|ISSUER " + std::to_string(1000 + i) + "|01|" + std::to_string(i));
    return r;
}

std::string codes(int first, int n) {
    std::string s;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = first; i < first + n; ++i) s += (s.empty() ? "" : "|") + code(i);
    MX_STRING_WARNINGS_ON
    return s;
}

class DebtRoad : public cofix::road<cdebtprcdlg> {
public:
    void SetUp() override {
        road::SetUp();
        vocab.use(link.work);
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{cdebtprcdlg::ktitle, 1, "OSC", "debtcos.rcs", ""}}));
        put("masters/masters/mrsectype.dt",
            cofix::master("mrsectype", "mrseck1", {"sectype_code", "sectype_name"}, {"01|Bonds"}));
        put("masters/masters/debtsec.dt", debtmaster(securities(1001)));
        putfld("masters/dozivuv/debtprc.fld", cofix::maclist({{"0100000", "Yield", "%"}}));
        start();
        // In front of the main frame's stand-ins, as the factory's own entry.
        savedhead = rtcqd;
        entry = std::make_unique<trtc<cdebtprcdlg>>(&rtcqd, cdebtprcdlg::ktitle);
        cvu::cv* out = nullptr;
        ASSERT_EQ(rtccreate(rtcqd, cdebtprcdlg::ktitle, &out, view(), "Debt Prices|qddu"), 0);
        dlg = dynamic_cast<cdebtprcdlg*>(out);
        ASSERT_NE(dlg, nullptr);
        dlg->ShowWindow(SW_SHOW);
        ASSERT_EQ(dlg->activate(1), 0);
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cqdialog::kloadtimer));
        ASSERT_EQ(dlg->mastersloaded(), 1);
    }
    namesfix::datevocab vocab;
    HWND hwnd() { return dlg->m_hWnd; }
    cdebtprcdlg* d() { return dlg; }
    void click(int id) {
        ASSERT_TRUE(mxtest::click(hwnd(), id)) << id;
        mxtest::pump();
    }
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        click(id);
    }
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(hwnd(), cfdialog::ksearchtimer));
        mxtest::pump();
    }
    // Each row's columns 1-3 joined by "~".
    static strings rows(clistctrl& list) {
        strings out;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 1; c <= 3; ++c) {
                char text[200] = "";
                list.getitemtext(text, r, c);
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                row += (c > 1 ? "~" : "") + std::string(text);
                MX_STRING_WARNINGS_ON
            }
            out.push_back(row);
        }
        return out;
    }
    void tickrange(const char* from) {
        ASSERT_TRUE(cofix::clickcell(dlg->exprgrid, 1, cmacgrid::kcheck));
        cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, from);
    }
};

TEST_F(DebtRoad, OpensWithItsOwnMasters) {
    EXPECT_EQ(dlg->getkindindex(), -1);
    EXPECT_STREQ(dlg->kindmasters(), cdebtprcdlg::kmasters);
    EXPECT_EQ(dlg->exprgrid.GetRowCount(), 1u);
    EXPECT_EQ(header(dlg->foundlist), "ISIN Codes");
    char title[200] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    dlg->sellist.GetColumn(1, &col);
    EXPECT_STREQ(title, "Company Names: (0/1000)");
    EXPECT_EQ(dlg->foundlist.GetColumnWidth(0), 0);
    EXPECT_FALSE(dlgtest::visible(hwnd(), cfdialog::kfullload));
}

TEST_F(DebtRoad, RowsSendTheirCommands) {
    const struct {
        const char* what;
        std::function<void(DebtRoad&)> act;
        const char* cmd;
    } cases[] = {
        {"a security",
         [](DebtRoad& t) {
             t.autosearch("ACME ALPHA");
             t.click(cfdialog::kaddall);
         },
         "QueryOnDebtSecurityPrices -l{o} -ol{x}  -refyear{D15}  -outyear{AP}  -exprlist{} "
         "-awstmpl{debtcos.rcs|1} "
         "-repeatcompinaws{0} -isincode{ZZ0000000011} -currency{INR} -annualise{0}"},
        {"the output sheet", [](DebtRoad& t) { namesfix::clickradio(t.d(), cqdialog::kinos); },
         "QueryOnDebtSecurityPrices -l{a} -ol{x}  -refyear{D15}  -outyear{AP}  -exprlist{} "
         "-awstmpl{debtcos.rcs|1} "
         "-repeatcompinaws{0} -isincode{} -currency{INR} -annualise{0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        c.act(*this);
        const strings sel = rows(dlg->sellist);
        const std::size_t before = queued().size();
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), c.cmd);
        // The selection stays; "clearall" and "recall" bring it back too.
        EXPECT_EQ(rows(dlg->sellist), sel);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        EXPECT_EQ(rows(dlg->sellist), sel);
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(queued().back(), c.cmd);
    }
}

// A security whose type the type master lacks is listed with an empty type
// and the walks go on past it.
TEST_F(DebtRoad, UnknownTypeDoesNotStopTheWalks) {
    const strings both = {"ACME ALPHA LTD~ZZ0000000011~Bonds", "ACME BETA LTD~ZZ0000000029~"};
    autosearch("ACME");
    EXPECT_EQ(rows(dlg->foundlist), both);
    namesfix::type(dlg, cfdialog::kpattern, "ACME");
    click(cfdialog::kpatternbtn);
    EXPECT_EQ(rows(dlg->foundlist), both);
    EXPECT_EQ(dlg->fullload(0), 0);
    EXPECT_EQ(rows(dlg->foundlist).size(), 1003u);
    char msg[200] = "", text[200] = "";
    int start = 0, end = 0, merge = 0;
    long id = 0;
    ASSERT_EQ(dlg->beginembsearch(msg, sizeof msg, "X", &start, &end), 0);
    EXPECT_STREQ(msg, "Searching Company Names...");
    EXPECT_EQ(dlg->nextembsearch(msg, sizeof msg, text, sizeof text, "X", 0, 0, &id, &merge), -2);
    EXPECT_STREQ(msg, "Searching Company 0 out of 1003 Company (Found: 0)");
    dlg->endembsearch();
}

// A recalled code the master lacks is skipped; the codes after it come.
TEST_F(DebtRoad, RecallSkipsMissingCodes) {
    const std::string cmd = std::string("QueryOnDebtSecurityPrices -l{o} -ol{x} -isincode{") + kalpha + "|" +
                            kbeta + "|ZZ9999999999|" + code(7) +
                            "} -refyear{LQ} -outyear{LA} -repeatcompinaws{1}";
    EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 2), 0);
    EXPECT_EQ(rows(dlg->sellist),
              (strings{"ISSUER 1007~" + code(7) + "~Bonds", "ACME ALPHA LTD~ZZ0000000011~Bonds",
                       "ACME BETA LTD~ZZ0000000029~"}));
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::kqueryon), "LQ");
    EXPECT_EQ(dlg->getrepeatcomp(), 1);
}

TEST_F(DebtRoad, Validation) {
    // Nothing selected, no range: refused with "All Companies" or "n".
    {
        mxtest::responder r({{modal_kind::message_box, "", cdebtprcdlg::knothing, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    // A ticked expression with a range passes without a security.
    tickrange("5");
    EXPECT_EQ(dlg->validate("x"), 0);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // 1000 pass; a recalled 1001 fill the list and are refused.
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    EXPECT_EQ(dlg->recallcmd(
                  ("QueryOnDebtSecurityPrices -l{o} -ol{x} -isincode{" + codes(0, 1000) + "}").c_str(), 2),
              0);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(dlg->sellist.GetItemCount(), 1000);
    EXPECT_EQ(dlg->validate("x"), 0);
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    EXPECT_EQ(dlg->recallcmd(
                  ("QueryOnDebtSecurityPrices -l{o} -ol{x} -isincode{" + codes(0, 1001) + "}").c_str(), 2),
              0);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(dlg->sellist.GetItemCount(), 1001);
    {
        mxtest::responder r({{modal_kind::message_box, "", cdebtprcdlg::ktoomany, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    // In the output sheet only "n" checks.
    namesfix::clickradio(dlg, cqdialog::kinos);
    EXPECT_EQ(dlg->validate("o"), 0);
}

// Menu 390: the first security of each pasted company name, without regard
// to case, added to what the list holds.
TEST_F(DebtRoad, PasteCompanies) {
    autosearch("ISSUER 1005");
    namesfix::setclip("acme beta ltd| ACME ALPHA LTD \r\nNOBODY\nACME");
    namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", {},
                   cnamesrch::kpaste);
    EXPECT_EQ(rows(dlg->foundlist),
              (strings{"ISSUER 1005~" + code(5) + "~Bonds", "ACME BETA LTD~ZZ0000000029~",
                       "ACME ALPHA LTD~ZZ0000000011~Bonds"}));
    namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", {},
                   cnamesrch::kclear);
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cfdialog::kaddall));
}

// The saved state brings the securities and the dates back after the
// dialog was cleared.
TEST_F(DebtRoad, SavedStateRoundTrip) {
    statefix::savedstate state;
    autosearch("ACME");
    click(cfdialog::kaddall);
    dlg->outdate.settext("LA", 0);
    ASSERT_EQ(state.save(dlg), 0);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    ASSERT_TRUE(rows(dlg->sellist).empty());
    EXPECT_EQ(dlg->loadstate(), 0);
    EXPECT_EQ(rows(dlg->sellist),
              (strings{"ACME ALPHA LTD~ZZ0000000011~Bonds", "ACME BETA LTD~ZZ0000000029~"}));
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::koutdates), "LA");
}

}  // namespace
