// The statement base on its template (5067) with a one-grid Query page and
// its real Advanced Query page: the options of each tab and their room,
// the statement-type combos, the checks with their query messages, the
// recall of stored commands and the date histories.
#include <gtest/gtest.h>

#include <string>

#include "core/cglob.h"
#include "fingov/ficdlg.h"
#include "pwrp/cqsidialog.h"
#include "fingovtest.h"
#include "qgridtest.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

constexpr int kficidd = 5067;
// The first name in the type list, and so the one both combos show at the start and after a reset.
constexpr char kficstand[] = "Annual Finance Standalone";
constexpr char kficcons[] = "Annual Finance Consolidated";

// The smallest working dialog over the statement base: it supplies the command name, the query
// type option and the list of statement types, and leaves the rest to the base under test.
class stmt : public cficdlg {
public:
    // Bases are constructed before members, so qpage does not exist yet when its address is
    // passed. The base constructor may keep the pointer but must not use the page through it.
    stmt() : cficdlg(kficidd, nullptr, exprvocab_vfin, &qpage) {
        strncpyz(cmdname, "QueryOnFinanceStatements");
    }
    ~stmt() override {
        // The window is destroyed here, while qpage and the overrides of this class still exist.
        // By the time the base destructor runs both are gone, and messages sent during the
        // destruction would miss them.
        if (GetSafeHwnd()) DestroyWindow();
    }
    cqsidialog qpage{cqsidialog::kidd, this};
    const char* getqtopt() override { return "-qt{fc}"; }
    // The names are separated by a comma and their order is that of the combo entries. A null
    // buffer is handed back unchanged.
    char* gettypelist(char* buf, int size) override {
        if (buf) strncpyz(buf, (std::string(kficstand) + "," + kficcons).c_str(), size);
        return buf;
    }
};
// Registers the class under the title by which the fixture below creates it, so the two strings
// have to stay the same.
trtc<stmt> regstmt(&rtcqd, "Statement Base Test");

// Net Sales, then 210 more indicators.
std::string indicators() {
    // 211 indicators in all, so that 201 can be ticked to go past the limit of 200.
    std::string t = qgridtest::head("fqmac") + "0100000|Net Sales|||Rs|x|\n";
    for (int i = 1; i <= 210; ++i)
        t += std::to_string(1000000 + i) + "|Item " + std::to_string(i) + "|||Rs|x|\n";
    return t;
}

using fingovtest::box;
using ficmade = fingovtest::made<stmt>;

// Opens the dialog with one output sheet column and fixed global settings. The old settings are
// copied by the member initialisers, before SetUp changes them, and TearDown writes them back.
struct FicBase : ::testing::Test {
    mxtest::TempDir dir;
    ficmade d{"Statement Base Test"};
    // Members are initialised in the order of their declaration, so this reference has to stay
    // below d.
    cqsidialog& q = d->qpage;
    cglob::cexchange exchange = glob.curexchange;
    cglob::ccurrency currency = glob.curcurrency;
    int annualise = glob.annualise;

    void SetUp() override {
        // These three values produce the fixed end of the options, " -exchange{BSE} -currency{INR}
        // -annualise{0}", whatever the settings were before.
        glob.curexchange = cglob::exchanges[0];
        strncpyz(glob.curcurrency.id, "INR");
        glob.annualise = 0;
        // The indicator file is named before the page builds its layout, so the rows are there to
        // be ticked.
        d->setindfile(qgridtest::writelist(dir, "fin.fld", indicators()).c_str());
        ASSERT_EQ(q.initlayout(), 0);
        coutputgrid& g = d->grid;
        ASSERT_TRUE(d->hasgrid());
        // The dialog gets one output column with the code OSC and makes it the selected type, so
        // that the checks on the query are what decides the result of validate.
        g.SetRowCount(coutputgrid::krows);
        g.SetColCount(1);
        g.settypetext(1, "Output Sheet");
        g.SetValueRange(CGXRange(coutputgrid::kcode, 1), "OSC");
        g.setseltype(1);
        d->CheckDlgButton(cqdialog::kall, BST_CHECKED);
    }
    void TearDown() override {
        glob.curexchange = exchange;
        glob.curcurrency = currency;
        glob.annualise = annualise;
    }
    // Ticks column 3 of the first n indicator rows (rows that count as
    // ticked once their cell holds "1"; group rows do not).
    // The page's grid itself refuses a tick past its limit of 200; the
    // limit is lifted to reach the dialog's own check.
    void tick(int n) {
        if (n > cficdlg::kmaxsel) q.grid.setmaxsel(1000);
        for (ROWCOL r = 2; r <= q.grid.GetRowCount() && q.grid.countchecked() < n; ++r) {
            // The count tells the two kinds of rows apart: if it stays the same after the "1" is
            // written, the row is a group and its cell is emptied again. Otherwise the grid is
            // told of the change, as a direct write to the cell is not a click.
            const int before = q.grid.countchecked();
            ASSERT_TRUE(q.grid.SetValueRange(CGXRange(r, 3), "1"));
            if (q.grid.countchecked() == before)
                q.grid.SetValueRange(CGXRange(r, 3), "");
            else
                q.grid.updatecount(1, static_cast<int>(r), 3, 0);
        }
        // Catches a list that ran out of rows before n ticks were reached.
        ASSERT_EQ(q.grid.countchecked(), n);
    }
    std::string options(int size = cficdlg::kcmdsize) {
        // The filler makes text left unwritten visible in a failed comparison. A failure comes
        // back as its code in angle brackets, such as "<-1>", which cannot be mistaken for
        // options, as those begin with a blank.
        std::string buf(static_cast<std::size_t>(size), '#');
        const int rc = d->getoptions(buf.data(), size);
        return rc == 0 ? std::string(buf.c_str()) : "<" + std::to_string(rc) + ">";
    }
    std::string combo(int id) {
        CString t;
        d->GetDlgItem(id)->GetWindowText(t);
        return t.GetString();
    }
    // Windows reports a control as visible only if its parents are visible too, so this depends on
    // the dialog itself being shown.
    bool shown(int id) { return d->GetDlgItem(id)->IsWindowVisible() != FALSE; }
};

// The part that follows the query in both tabs. On the second tab the statement types come between
// this and the common end.
const std::string kfictail = " -refyear{L} -outyear{AP} -ot{COMPANY} -source{NONE}";
const std::string kficcommon = " -exchange{BSE} -currency{INR} -annualise{0}";

TEST_F(FicBase, OptionsOfEachTabAndTheirRoom) {
    EXPECT_EQ(combo(cficdlg::kreftype), kficstand);
    EXPECT_EQ(combo(cficdlg::kouttype), kficstand);
    for (int id : {cficdlg::kreftype, cficdlg::kouttype, cficdlg::kreflabel, cficdlg::koutlabel})
        EXPECT_FALSE(shown(id)) << id;
    tick(1);
    const std::string query = " -qt{fc} -ficexprlist{Net Sales|S|||Rs}" + kfictail + kficcommon;
    EXPECT_EQ(options(), query);
    // A piece fits while text so far + piece + 20 stays below the size.
    const int need = static_cast<int>(query.size()) + 21;
    EXPECT_EQ(options(need), query);
    // One character less than needed fails the whole call: for a text of 150 characters, 171 is
    // enough and 170 is not.
    EXPECT_EQ(options(need - 1), "<-1>");
    EXPECT_EQ(options(0), "<-1>");

    // The statement types belong to the second tab, so their combos and labels, hidden until now,
    // appear with it.
    d->selectpage(1);
    for (int id : {cficdlg::kreftype, cficdlg::kouttype, cficdlg::kreflabel, cficdlg::koutlabel})
        EXPECT_TRUE(shown(id)) << id;
    d->setexpr("abs(1)>0");
    // "@" separates rows and "$" the fields within a row, so this is a single row with the
    // expression abs(2) and the heading "Two".
    d->setexprhead("abs(2)$Two$$$", nullptr, nullptr, "@", "$");
    // The beginning of a name is enough and case is ignored: "annual finance c" picks the
    // consolidated entry.
    EXPECT_EQ(d->setoutmths("annual finance c"), 0);
    EXPECT_EQ(options(), " -qt{fc} -expr{abs(1)>0} -exprhead{abs(2)$Two$$$}" + kfictail + " -refmths{" +
                             kficstand + "} -outmths{" + kficcons + "}" + kficcommon);
    // No match leaves the combo without a selection: the option is empty.
    EXPECT_EQ(d->setrefmths("Quarterly"), 0);
    // An empty text is an error, unlike an unknown one, which returns 0 and just leaves nothing
    // selected.
    EXPECT_EQ(d->setrefmths(""), -1);
    EXPECT_NE(options().find(" -refmths{} -outmths{"), std::string::npos) << options();
    EXPECT_EQ(d->clearall(), 0);
    EXPECT_EQ(combo(cficdlg::kreftype), kficstand);
    EXPECT_EQ(combo(cficdlg::kouttype), kficstand);
}

// (tab, ticks, condition, rows, the message: code and argument; 0 passes)
struct Check {
    int tab, ticks;
    const char* cond;
    const char* rows;
    int code;
    const char* arg;
};

TEST_F(FicBase, ChecksWithTheirMessages) {
    // The limit of 200 is tested from both sides, with 200 and 201 ticks. For the faulty display
    // rows the argument of codes 35 and 33 is the row number, counted from 1, so the fault is put
    // in row 3 behind two good rows. A brace in a heading has its own code, 32, without a row.
    const Check cases[] = {
        {0, 0, "", "", 31, ""},
        {0, 1, "", "", 0, ""},
        {0, 200, "", "", 0, ""},
        {0, 201, "", "", 14, "Indicator"},
        {1, 0, "", "", 31, ""},
        {1, 0, "abs(1)>0", "", 0, ""},
        {1, 0, "", "abs(1)$A$$$@abs(2)$B$$$@abs(3)$C$$$", 0, ""},
        {1, 0, "", "abs(1)$A$$$@abs(2)$B$$$@abs(3)$C#$$$", 35, "3"},
        {1, 0, "", "abs(1)$A$$$@abs(2)$B$$$@ $C$$$", 33, "3"},
        {1, 0, "", "abs(1)$A{$$$", 32, ""},
        {1, 0, "getindtype(1)>0", "", 5, "getindtype"},
    };
    for (const Check& c : cases) {
        // Both pages are cleared, first the indicator page and then the one under test, so ticks
        // or expressions of the case before cannot turn an expected "nothing chosen" into a pass.
        d->selectpage(0);
        d->clearall();
        d->selectpage(c.tab);
        d->clearall();
        if (c.tab == 0) {
            tick(c.ticks);
        }
        d->setexpr(c.cond);
        if (c.rows[0]) d->setexprhead(c.rows, nullptr, nullptr, "@", "$");
        if (c.code == 0) {
            EXPECT_EQ(d->validate("n"), 0) << c.cond << c.rows << c.ticks;
        } else {
            mxtest::responder r({box(c.code, c.arg)});
            EXPECT_LT(d->validate("n"), 0) << c.cond << c.rows << c.ticks;
        }
    }
}

// More than 200 display expressions.
TEST_F(FicBase, TooManyExpressionRows) {
    d->selectpage(1);
    // Builds "abs(1)$H1$$$@abs(2)$H2$$$" and so on up to 201, one row past the limit.
    std::string rows;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i <= 201; ++i)
        rows +=
            (i > 1 ? "@" : "") + std::string("abs(") + std::to_string(i) + ")$H" + std::to_string(i) + "$$$";
    MX_STRING_WARNINGS_ON
    d->setexprhead(rows.c_str(), nullptr, nullptr, "@", "$");
    mxtest::responder r({box(14, "Indicator")});
    // Display rows share the limit and message 14 with the ticks of the other tab.
    EXPECT_EQ(d->validate("n"), -2);
}

TEST_F(FicBase, RecallAndHistories) {
    // Starting on the other tab makes the recall itself switch to the indicator page before it
    // ticks "Net Sales" there.
    d->selectpage(1);
    d->recallcmd(
        "QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} -ficexprlist{Net Sales|S|||Rs} -refyear{L1} "
        "-outyear{AP} -ot{COMPANY} -source{NONE} -exchange{BSE}",
        0);
    EXPECT_EQ(d->getcursel(), 0) << "the tab is chosen before the ticks";
    // The stored command has no currency or annualise option; those in the result come from the
    // current settings.
    EXPECT_EQ(options(),
              " -qt{fc} -ficexprlist{Net Sales|S|||Rs} -refyear{L1} -outyear{AP} -ot{COMPANY} "
              "-source{NONE}" +
                  kficcommon);
    d->recallcmd(
        "QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} -expr{abs(1)>0} -exprhead{abs(2)$Two$$$} "
        "-refyear{L} -outyear{AP} -refmths{annual finance con} -outmths{Nothing}",
        0);
    EXPECT_EQ(d->getcursel(), 1);
    // "annual finance con" finds the consolidated entry by its beginning. "Nothing" matches no
    // entry, so that combo loses its selection and its option is empty.
    EXPECT_EQ(options(), " -qt{fc} -expr{abs(1)>0} -exprhead{abs(2)$Two$$$}" + kfictail + " -refmths{" +
                             kficcons + "} -outmths{}" + kficcommon);

    // The first item of the list, L1, becomes the current year and L2 stays behind it in the
    // history.
    d->setrefyears("L1@L2", "@");
    d->setoutyears("AP", "@");
    char hist[400];
    ASSERT_EQ(d->gethistory(hist, sizeof hist), 0);
    const std::string saved = hist;
    EXPECT_NE(saved.find(" -refhistory{"), std::string::npos) << saved;
    EXPECT_NE(saved.find("L2"), std::string::npos) << saved;
    // The histories keep the same reserve as the options, so a size of their length plus 20 is
    // still too small.
    EXPECT_EQ(d->gethistory(hist, static_cast<int>(saved.size()) + 20), -1);
    EXPECT_EQ(d->gethistory(hist, 0), -1);
    // The saved text restores both histories.
    ficmade other{"Statement Base Test"};
    // The second dialog gets nothing but the saved history text, so what it returns below must
    // have come from there.
    other->recallcmd(saved.c_str(), 0);
    ASSERT_EQ(other->gethistory(hist, sizeof hist), 0);
    const std::string restored = hist;
    for (const char* item : {"{L1@", "L2", "outhistory{AP}"})
        EXPECT_NE(restored.find(item), std::string::npos) << item << " in " << restored;
}

}  // namespace
