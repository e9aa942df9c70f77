// "Financial Statements - Combined" end to end in the main frame: the four
// indicator lists fetched from the stand-in at the first load, indicators
// ticked in the trees of the three tabs and both interim periods, the
// command queued and recorded by the stand-in, recall and paste, the
// ticked-row limits and the output types.
#include <string>
#include <vector>

#include "coinfo/cifcsdlg.h"
#include "cofix.h"
#include "qgridtest.h"
#include "rcs/clipboard.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const std::string khead = "##_REM_##=2|2|2\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n";

// A grouped list: one group holding the indicators given (unit "Rs. Cr"),
// then what more holds.
std::string grouplist(const std::vector<std::string>& names, const std::string& more = "") {
    std::string s = khead + "010000|Statement|||||\n";
    char code[8];
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::snprintf(code, sizeof code, "01%02d00", static_cast<int>(i + 1));
        s += std::string(code) + "|" + names[i] + "|||Rs. Cr|x|\n";
    }
    return s + more;
}

// 201 indicators under "Many": three sub-groups of 99, 99 and 3.
std::string manyrows() {
    std::string s = "020000|Many|||||\n";
    char code[24];
    for (int g = 1; g <= 3; ++g) {
        std::snprintf(code, sizeof code, "02%02d00", g);
        s += std::string(code) + "|Part " + std::to_string(g) + "|||||\n";
        for (int i = 1; i <= (g < 3 ? 99 : 3); ++i) {
            std::snprintf(code, sizeof code, "02%02d%02d", g, i);
            s += std::string(code) + "|Item " + code + "|||Rs. Cr|x|\n";
        }
    }
    return s;
}

// The command of the table's rows.
std::string command(const char* verb, const char* list, const char* type = "") {
    return std::string(verb) + " -l{o} -ol{x} -ficexprlist{" + list +
           "} -refyear{ALL} -ot{COMPANY} -source{NONE} -exchange{BSE} -currency{INR} -annualise{0}" + type;
}

class IfcsRoad : public cofix::indroad<cifcsdlg> {
protected:
    void SetUp() override {
        indroad::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cifcsdlg::ktitle, 1, "OSC", "fcscos.rcs", ""},
                                                          {cifcsdlg::ktitle, 2, "TXT", "fcstxt.rcs", ""},
                                                          {cifcsdlg::ktitle, 3, "WS", "", ""}}));
        putfld("masters/dozivuv/finc_cs.fld", grouplist({"Total Income"}, manyrows()));
        putfld("masters/dozivuv/indas_finc_cs.fld", grouplist({"Revenue from Operations"}));
        putfld("masters/dozivuv/scitmc_csqtr.fld", grouplist({"Net Sales"}));
        putfld("masters/dozivuv/scitmc_csann.fld", grouplist({"Annual Net Sales"}));
        putfld("masters/dozivuv/finc.exp", "");
        putfld("masters/dozivuv/itmc.exp", "");
        begin();
    }
    cifcstabdlg& page(int n) { return *dlg->pages[n]; }
    void tab(int n) {
        CRect r;
        ASSERT_TRUE(dlg->tabs.GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(dlg->tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_EQ(dlg->curtab(), n);
    }
    HTREEITEM item(cifcstabdlg& p, const char* text) {
        char t[2000];
        for (HTREEITEM x = p.ptree->GetRootItem(); x; x = p.ptree->nextitem(x))
            if (p.ptree->getitemtext(t, x) == 0 && std::string(t) == text) return x;
        return nullptr;
    }
    // A click on the icon of the item in the page's shown tree (Ctrl: its
    // branch).
    void tick(cifcstabdlg& p, const char* text, UINT mods = 0) {
        p.ptree->expandtolevel(-1);
        HTREEITEM x = item(p, text);
        ASSERT_NE(x, nullptr) << text;
        p.ptree->EnsureVisible(x);
        CRect r;
        ASSERT_TRUE(p.ptree->GetItemRect(x, &r, TRUE));
        ASSERT_TRUE(mxtest::click_at(p.ptree->m_hWnd, r.left - 8, (r.top + r.bottom) / 2, MK_LBUTTON, mods));
        mxtest::pump();
    }
    std::string list(cifcstabdlg& p) {
        std::vector<char> buf(cifcsdlg::kcmdsize);
        p.getlist(buf.data(), cifcsdlg::kcmdsize, "@", "|");
        return buf.data();
    }
    std::string year() {
        char t[300] = "";
        dlg->year.GetWindowText(t, sizeof t);
        return t;
    }
    void clipboard(const std::string& text) {
        cclipboard c;
        ASSERT_EQ(c.open("w"), 0);
        c.puttext(text.c_str());
        c.close();
    }
    std::string opts() {
        char buf[2000] = "<untouched>";
        const int rc = dlg->getoutputopts(buf, sizeof buf);
        return rc == 0 ? std::string(buf) : "<" + std::to_string(rc) + ">";
    }
};

TEST_F(IfcsRoad, EachTabSendsItsCommand) {
    // Row 5 first: nothing ticked is refused and nothing sent.
    {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        mxtest::responder r({{modal_kind::message_box, "", cofix::kmsg31, mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    EXPECT_TRUE(queued().empty());

    tick(page(0), "Total Income");
    sends(cqdialog::knew, command("QueryOnCSFinanceStatements", "Total Income|S|||Rs. Cr"));

    tab(1);
    char title[100] = "";
    TCITEMA ti{};
    ti.mask = TCIF_TEXT;
    ti.pszText = title;
    ti.cchTextMax = sizeof title;
    ASSERT_TRUE(dlg->tabs.GetItem(1, &ti));
    EXPECT_STREQ(title, "Annual Finance \x96 Ind AS");
    tick(page(1), "Revenue from Operations");
    sends(cqdialog::knew, command("QueryOnCSINDASStatements", "Revenue from Operations|S|||Rs. Cr"));

    tab(2);
    EXPECT_EQ(page(2).getperiod(), 1);
    tick(page(2), "Net Sales");
    sends(cqdialog::knew, command("QueryOnCSInterimStatements", "Net Sales|SA|||Rs. Cr", " -type{Q}"));

    ASSERT_TRUE(mxtest::click(page(2).m_hWnd, cifcstabdlg::kannual));
    EXPECT_EQ(page(2).getperiod(), 2);
    tick(page(2), "Annual Net Sales");
    sends(cqdialog::knew, command("QueryOnCSInterimStatements", "Annual Net Sales|SA|||Rs. Cr", " -type{A}"));
}

// Every tab's grid (both of the interim tab) shows its header rows once:
// at the first open, with a tick taken back and after the dialog's Clear;
// a tick adds its row right under them.
TEST_F(IfcsRoad, HeaderRowsShowOnceOnEveryTab) {
    const struct {
        int tab;
        bool annual;
        const char* name;
    } grids[] = {{0, false, "Total Income"},
                 {1, false, "Revenue from Operations"},
                 {2, false, "Net Sales"},
                 {2, true, "Annual Net Sales"}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        tab(g.tab);
        cifcstabdlg& p = page(g.tab);
        if (g.annual) ASSERT_TRUE(mxtest::click(p.m_hWnd, cifcstabdlg::kannual));
        qgridtest::headersonce(*p.pgrid);
        tick(p, g.name);
        ASSERT_EQ(p.pgrid->GetRowCount(), 2u);
        qgridtest::headersonce(*p.pgrid);
        tick(p, g.name);
        EXPECT_EQ(list(p), "");
        qgridtest::headersonce(*p.pgrid);
        tick(p, g.name);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(list(p), "");
        qgridtest::headersonce(*p.pgrid);
    }
}

TEST_F(IfcsRoad, InterimPageKeepsBothPeriods) {
    cifcstabdlg& p = page(2);
    tab(2);
    // The radios show on the interim page only.
    EXPECT_TRUE(p.GetDlgItem(cifcstabdlg::kquarter)->IsWindowVisible());
    EXPECT_FALSE(page(0).GetDlgItem(cifcstabdlg::kquarter)->IsWindowVisible());
    EXPECT_EQ(page(0).getperiod(), -1);
    // An annual tick survives "Quarter" and a clear of the quarterly set.
    ASSERT_TRUE(mxtest::click(p.m_hWnd, cifcstabdlg::kannual));
    EXPECT_TRUE(p.tree2.IsWindowVisible());
    EXPECT_FALSE(p.tree.IsWindowVisible());
    tick(p, "Annual Net Sales");
    ASSERT_TRUE(mxtest::click(p.m_hWnd, cifcstabdlg::kquarter));
    tick(p, "Net Sales");
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(list(p), "");
    ASSERT_TRUE(mxtest::click(p.m_hWnd, cifcstabdlg::kannual));
    EXPECT_EQ(list(p), "Annual Net Sales|SA|||Rs. Cr");
    // Enter in the search text leaves the page open.
    CWnd* search = p.GetDlgItem(cqstgidialog::ktreesearch);
    search->SetFocus();
    ASSERT_TRUE(mxtest::press_key(search->m_hWnd, VK_RETURN));
    mxtest::pump();
    EXPECT_TRUE(p.IsWindowVisible());
}

TEST_F(IfcsRoad, RecallAndPasteTable) {
    const struct {
        std::string text;
        int tab;
        int period;  // of the interim page
        const char* list;
        const char* year;
    } rows[] = {
        // The Ind AS verb in the middle of the text picks its tab.
        {"x QueryOnCSINDASStatements -ficexprlist{Revenue from Operations|S|||Rs. Cr} -refyear{2010}", 1, 1,
         "Revenue from Operations|S|||Rs. Cr", "2010"},
        // No "-refyear": the year is emptied.
        {"QueryOnCSFinanceStatements -ficexprlist{Total Income|S|||Rs. Cr}", 0, 1, "Total Income|S|||Rs. Cr",
         ""},
        // "-type{a}" chooses the annual interim indicators.
        {"QueryOnCSInterimStatements -ficexprlist{Annual Net Sales|SA|||Rs. Cr} -refyear{ALL} -type{a}", 2, 2,
         "Annual Net Sales|SA|||Rs. Cr", "ALL"},
        {"QueryOnCSInterimStatements -ficexprlist{Net Sales|SA|||Rs. Cr} -type{Q}", 2, 1,
         "Net Sales|SA|||Rs. Cr", ""},
        // A year longer than its field is skipped.
        {"QueryOnCSFinanceStatements -refyear{" + std::string(200, '2') + "}", 0, 1, "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(dlg->recallcmd(r.text.c_str(), 0), 0);
        EXPECT_EQ(dlg->curtab(), r.tab) << r.text;
        EXPECT_EQ(page(2).getperiod(), r.period) << r.text;
        EXPECT_EQ(list(page(r.tab)), r.list) << r.text;
        EXPECT_EQ(year(), r.year) << r.text;
    }
    // Paste: a line of the dialog's verb in another case is recalled; a
    // line of another query changes nothing.
    clipboard("  querYonCSFinanceStatements -ficexprlist{Total Income|S|||Rs. Cr} -refyear{2011}\r\nnext");
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(year(), "2011");
    EXPECT_EQ(list(page(0)), "Total Income|S|||Rs. Cr");
    clipboard("QueryOnAddressByPincode -pin{110001} -refyear{2012}");
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_EQ(year(), "2011");
    EXPECT_EQ(list(page(0)), "Total Income|S|||Rs. Cr");
}

TEST_F(IfcsRoad, TwoHundredTickedRowsPassAndOneMoreIsRefused) {
    tick(page(0), "Many", MK_CONTROL);
    cqstgidialog::cfqmacgridex& g = *page(0).pgrid;
    ASSERT_EQ(g.GetRowCount() - g.firstdatarow() + 1, 201u);
    EXPECT_EQ(dlg->validate("x"), 0);
    // The grid stops ticking at its limit; a 201st ticked row comes only
    // from outside its count.
    ASSERT_TRUE(g.SetValueRange(CGXRange(g.GetRowCount(), 4), "1"));
    mxtest::responder r({cofix::querybox(14, "Indicator")});
    EXPECT_EQ(dlg->validate("x"), -1);
}

TEST_F(IfcsRoad, OutputTypesByDomain) {
    const struct {
        int type;    // the output grid's column
        int domain;  // radio
        const char* want;
    } rows[] = {
        {1, cqdialog::kall, " -ot{COMPANY} -source{NONE}"},
        {1, cqdialog::kinos, " -ot{COMPANY} -source{NONE}"},
        {2, cqdialog::kall, " -ot{i2} -source{NONE} -awstmpl{fcstxt.rcs|2}"},
        {2, cqdialog::kinos, " -ot{i2} -source{COMPANY} -awstmpl{fcstxt.rcs|2}"},
    };
    for (const auto& r : rows) {
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, r.domain);
        dlg->grid.setseltype(r.type);
        EXPECT_EQ(opts(), r.want) << r.type << " " << r.domain;
    }
    // A worksheet type without its template is told and refused.
    dlg->grid.setseltype(3);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Report creation filename for output missing!",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(opts(), "<-1>");
    }
    // Output options of 400 characters or more are refused whole.
    dlg->grid.setseltype(2);
    dlg->grid.SetValueRange(CGXRange(coutputgrid::kinfo, 2), std::string(380, 'i').c_str());
    EXPECT_EQ(opts(), "<-1>");
    dlg->grid.SetValueRange(CGXRange(coutputgrid::kinfo, 2), std::string(340, 'i').c_str());
    EXPECT_EQ(opts().size(), 340u + std::string(" -ot{} -source{COMPANY} -awstmpl{fcstxt.rcs|2}").size());
}

}  // namespace
