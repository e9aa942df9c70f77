// The three statement dialogs made by their titles: their fixed texts, the
// master options against the pages' file paths, and the interim dialog's
// side (" -type{SA}" / " -type{CO}") in the options, the checks and the
// recall, with options that must not be cut.
#include <gtest/gtest.h>

#include <string>

#include "core/cglob.h"
#include "fingov/findlg.h"
#include "fingovtest.h"
#include "qgridtest.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

using fingovtest::box;
using fingovtest::made;

// The control id must exist in w, as GetDlgItem's result is used at once. Returning a std::string
// lets EXPECT_EQ compare by content and print both texts on failure.
std::string text(CWnd* w, int id) {
    CString t;
    w->GetDlgItem(id)->GetWindowText(t);
    return t.GetString();
}

// (title, verb, query type, class, help key, first statement type, caption)
TEST(StatementDialogs, FixedTexts) {
    const struct {
        const char* title;
        const char* verb;
        const char* qt;
        const char* cls;
        const char* help;
        const char* type;
        const char* caption;
    } cases[] = {
        {"Annual Financial Statements", "QueryOnFinanceStatements", "-qt{fc}", "cfindlg", "finname",
         "Annual Finance Standalone", "Query on Date/s"},
        {"Annual Financial Statements - Ind AS", "QueryOnINDASStatements", "-qt{iac}", "cindasdlg", "finname",
         "Annual Finance Standalone", "Query on Date/s"},
        {"Interim Financial Statements", "QueryOnInterimStatements", "-qt{ic}", "citmdlg", "itmname",
         "Quarterly Interim Standalone", "Query on Date"},
    };
    // The class is a template argument, so a table row cannot carry it. The row's position picks
    // the branch below instead: rows and branches must stay in the same order.
    int i = 0;
    for (const auto& c : cases) {
        const int which = i++;
        // Generic because the three made objects have different types. The ASSERT leaves only this
        // lambda, but that is enough to keep the later lines from reaching through a null dialog.
        auto check = [&](auto& d) {
            ASSERT_NE(d.dlg, nullptr) << c.title;
            EXPECT_STREQ(d->cmdname, c.verb);
            EXPECT_STREQ(d->getqtopt(), c.qt);
            EXPECT_STREQ(d->getclassname(), c.cls);
            EXPECT_STREQ(d->helpkey, c.help);
            EXPECT_EQ(d->outputkind, 'D');
            EXPECT_EQ(text(d.dlg, cficdlg::kreftype), c.type);
            EXPECT_EQ(text(d.dlg, cficdlg::krefcaption), c.caption);
            EXPECT_EQ(text(d.dlg, cficdlg::koutcaption), "Output Date/s");
        };
        if (which == 0) {
            // The first argument makes d-> a pointer to the shared base cficdlg, so the checks go
            // through the base; the second is the class registered under the title and really
            // created.
            made<cficdlg, cfindlg> d(c.title);
            check(d);
        } else if (which == 1) {
            made<cficdlg, cindasdlg> d(c.title);
            check(d);
        } else {
            made<cficdlg, citmdlg> d(c.title);
            check(d);
        }
    }
}

// Each dialog's Advanced Query page checks by its own vocabulary section:
// "getindtype" is allowed for the Ind AS dialog only.
TEST(StatementDialogs, AdvancedPageChecksByItsSection) {
    mxtest::TempDir dir;
    char saved[cglob::kfolder];
    // There is no fixture here to restore the path. The checks below are EXPECTs, which do not
    // leave the test, so the line at the end that puts it back is reached after a failed check
    // too.
    strncpyz(saved, glob.vocabpath);
    strncpyz(glob.vocabpath, dir.write("vocab.ini", "[vfin]\n|clearchart\n[vindas]\n|getindtype\n").c_str());
    const char* cond = "getindtype(1)>0";
    {
        // Each dialog has its own block, so it is released and its title entry removed before the
        // next one registers. Entries must go in the reverse order of their making.
        made<cficdlg, cfindlg> d(cfindlg::ktitle);
        // The refusal shows message 5 naming the word; the responder answers it so that validate
        // can return -1.
        mxtest::responder r({box(5, "getindtype")});
        EXPECT_EQ(d->exprpage.validate(cond, 0, nullptr, 0, nullptr), -1);
    }
    {
        // The same condition passes with 0 here because [vindas] lists the word. No responder is
        // set, as no message is due.
        made<cficdlg, cindasdlg> d(cindasdlg::ktitle);
        EXPECT_EQ(d->exprpage.validate(cond, 0, nullptr, 0, nullptr), 0);
    }
    {
        made<cficdlg, citmdlg> d(citmdlg::ktitle);
        mxtest::responder r({box(5, "getindtype")});
        EXPECT_EQ(d->exprpage.validate(cond, 0, nullptr, 0, nullptr), -1);
    }
    strncpyz(glob.vocabpath, saved);
}

// Puts "/dz" in the place of the masters' folder, so that "|dozivuv~finc.fld" must come out as
// "/dz/finc.fld" on every machine.
struct Masters : ::testing::Test {
    char saved[cglob::kfolder] = {};
    void SetUp() override {
        strncpyz(saved, glob.dozivuvdir);
        strncpyz(glob.dozivuvdir, "/dz");
    }
    void TearDown() override { strncpyz(glob.dozivuvdir, saved); }
};

// (master text, indicator, aggregate and expression files afterwards;
// each starts as "ind", "agg", "exp")
TEST_F(Masters, AnnualOptionsReachThePages) {
    const std::string big(2000, 'v');
    // The rows fix these rules: an absent option leaves its path alone, the last of two equal
    // options wins, empty braces clear the path, and an option inside another's braces still
    // counts. Names match whole and by case, so -Finc and -fin are not -finc. A value too long for
    // its path is dropped, not cut, and the options after it are still read.
    const struct {
        std::string text;
        const char *ind, *agg, *exp;
    } cases[] = {
        {"-zanttmplmast{|masters~zanttmpl.dt} | -finc{|dozivuv~finc.fld} | -afinc{|dozivuv~finca.fld} | "
         "-expfinc{|dozivuv~finc.exp}",
         "/dz/finc.fld", "/dz/finca.fld", "/dz/finc.exp"},
        {"-finc{|dozivuv~a.fld} -expfinc{|dozivuv~e.exp}", "/dz/a.fld", "agg", "/dz/e.exp"},
        {"", "ind", "agg", "exp"},
        {"-finc{|dozivuv~first.fld} -finc{|dozivuv~second.fld}", "/dz/second.fld", "agg", "exp"},
        {"-finc{} -afinc{|dozivuv~x.fld}", "", "/dz/x.fld", "exp"},
        {"-other{-afinc{|dozivuv~inner.fld}}", "ind", "/dz/inner.fld", "exp"},
        {"-Finc{|dozivuv~case.fld} -fin{|dozivuv~short.fld}", "ind", "agg", "exp"},
        {"-finc{|dozivuv~" + big + "} -afinc{|dozivuv~after.fld}", "ind", "/dz/after.fld", "exp"},
    };
    made<cfindlg> d("Annual Financial Statements");
    ASSERT_NE(d.dlg, nullptr);
    for (const auto& c : cases) {
        // One dialog serves all rows, so the paths are reset each time. Otherwise a path from the
        // row before could pass for one set now, or hide that an option was ignored.
        d->setindfile("ind");
        d->setaindfile("agg");
        d->setexpfile("exp");
        d->setmasters(c.text.c_str());
        EXPECT_STREQ(d->getindfile(), c.ind) << c.text.substr(0, 80);
        EXPECT_STREQ(d->getaindfile(), c.agg) << c.text.substr(0, 80);
        EXPECT_STREQ(d->getexpfile(), c.exp) << c.text.substr(0, 80);
    }
}

TEST_F(Masters, InterimOptionsReachBothGrids) {
    made<citmdlg> d("Interim Financial Statements");
    ASSERT_NE(d.dlg, nullptr);
    // The interim dialog has two indicator lists: -saitmc goes to the usual indicator file and
    // -coitmc to the page's second list file.
    d->setmasters(
        "-zanttmplmast{|masters~zanttmpl.dt} | -saitmc{|dozivuv~saitmc.fld} | -coitmc{|dozivuv~coitmc.fld} | "
        "-aitmc{|dozivuv~itmca.fld} | -expitmc{|dozivuv~itmc.exp}");
    EXPECT_STREQ(d->getindfile(), "/dz/saitmc.fld");
    EXPECT_STREQ(d->qpage.getlistfile2(), "/dz/coitmc.fld");
    EXPECT_STREQ(d->getaindfile(), "/dz/itmca.fld");
    EXPECT_STREQ(d->getexpfile(), "/dz/itmc.exp");
    // A path of 1024 characters is refused with -1 and the former path stays; a shortened path
    // would name another file.
    EXPECT_EQ(d->setcoindfile(std::string(1024, 'p').c_str()), -1);
    EXPECT_STREQ(d->qpage.getlistfile2(), "/dz/coitmc.fld");
}

// Net Sales carries the validity mark (sixth field), Plain does not.
const std::string kstandlist = qgridtest::head("fqmac") +
                               "0100000|Net Sales|||Rs|x|\n"
                               "0200000|Plain|||Rs||\n";
// Lacks Plain, so the two grids differ in their rows.
const std::string kconslist = qgridtest::head("fqmac") + "0100000|Net Sales|||Rs|x|\n";
// These options come from the globals that Interim::SetUp fixes, not from the dialog's controls.
const std::string kfincommon = " -exchange{BSE} -currency{INR} -annualise{0}";

// The member order matters: q refers into the dialog, so d must be made before it. The three
// globals are copied at construction, before SetUp changes them, and TearDown writes them back.
struct Interim : ::testing::Test {
    mxtest::TempDir dir;
    made<citmdlg> d{"Interim Financial Statements"};
    cqsitmdlg& q = d->qpage;
    cglob::cexchange exchange = glob.curexchange;
    cglob::ccurrency currency = glob.curcurrency;
    int annualise = glob.annualise;

    void SetUp() override {
        ASSERT_NE(d.dlg, nullptr);
        glob.curexchange = cglob::exchanges[0];
        strncpyz(glob.curcurrency.id, "INR");
        glob.annualise = 0;
        // Both list files are named before initlayout is called; tick later needs their rows in
        // the grids.
        d->setindfile(qgridtest::writelist(dir, "sa.fld", kstandlist).c_str());
        d->setcoindfile(qgridtest::writelist(dir, "co.fld", kconslist).c_str());
        ASSERT_EQ(q.initlayout(), 0);
        // The output grid is filled by hand with a single column of code "OSC", which is then
        // selected, so no output master is needed.
        coutputgrid& g = d->grid;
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
    // Ticks column 3 of the row named name in grid g.
    static void tick(cfqmacgrid& g, const char* name) {
        // Grid rows count from 1, row 0 being the header. The name is searched as a part of the
        // cell text, so the first row containing it is taken.
        for (ROWCOL r = 1; r <= g.GetRowCount(); ++r)
            if (std::string(g.GetValueRowCol(r, 2).GetString()).find(name) != std::string::npos) {
                // A value set by code is not a user's edit, so updatecount is called by hand to
                // tell the grid of the changed cell.
                ASSERT_TRUE(g.SetValueRange(CGXRange(r, 3), "1"));
                g.updatecount(1, static_cast<int>(r), 3, 0);
                return;
            }
        ADD_FAILURE() << "no row " << name;
    }
    std::string options(int size = cficdlg::kcmdsize) {
        // The '#' filling shows up a missing terminator: the result would then run on into '#' and
        // fail the comparison. An error comes back as text such as "<-1>", so one string
        // comparison covers both outcomes.
        std::string buf(static_cast<std::size_t>(size), '#');
        const int rc = d->getoptions(buf.data(), size);
        return rc == 0 ? std::string(buf.c_str()) : "<" + std::to_string(rc) + ">";
    }
};

TEST_F(Interim, TheSideEndsTheQueryCommandAndIsNeverCut) {
    const std::string head =
        " -qt{ic} -ficexprlist{Net Sales|S|||Rs} -refyear{L} -outyear{AP} -ot{COMPANY} "
        "-source{NONE}" +
        kfincommon;
    q.showgrid(0);
    tick(q.grid, "Net Sales");
    EXPECT_EQ(options(), head + " -type{SA}");
    // Options and side must fit whole, terminator included.
    const int whole = static_cast<int>(head.size() + std::string(" -type{SA}").size()) + 1;
    // " -type{SA}" has 10 characters, so the smallest buffer that works is the head's length plus
    // 11. One byte less gives -1.
    EXPECT_EQ(options(whole), head + " -type{SA}");
    EXPECT_EQ(options(whole - 1), "<-1>");
    // Here the head fits with two characters to spare. The call must still fail, as a command
    // without its whole side would ask for something else.
    EXPECT_EQ(options(static_cast<int>(head.size()) + 3), "<-1>");

    // The tick in the first grid is still set, yet only the grid now shown gives the list and the
    // side.
    q.showgrid(1);
    tick(q.grid2, "Net Sales");
    EXPECT_EQ(options(), head + " -type{CO}");

    // On the Advanced tab the statement types go out as -refmths and -outmths, and no side is
    // added.
    d->selectpage(1);
    d->setexpr("abs(1)>0");
    const std::string adv = options();
    EXPECT_EQ(adv.find("-type{"), std::string::npos) << adv;
    EXPECT_NE(adv.find(" -refmths{Quarterly Interim Standalone} -outmths{Quarterly Interim Standalone}" +
                       kfincommon),
              std::string::npos)
        << adv;
}

TEST_F(Interim, ChecksCountOnlyTheChosenSide) {
    q.showgrid(0);
    tick(q.grid, "Net Sales");
    EXPECT_EQ(d->validate("n"), 0);
    // Net Sales stays ticked on the standalone side, but nothing is ticked in the grid now chosen,
    // so message 31 comes.
    q.showgrid(1);
    {
        mxtest::responder r({box(31, "")});
        EXPECT_EQ(d->validate("n"), -1);
    }
    q.showgrid(0);
    // Removes the tick on Net Sales. With Plain alone ticked, no chosen row has the validity mark,
    // and message 34 comes.
    d->clearall();
    tick(q.grid, "Plain");
    {
        mxtest::responder r({box(34, "")});
        EXPECT_EQ(d->validate("n"), -1);
    }
}

TEST_F(Interim, RecallChoosesTheSideOnlyFromTheQueryTab) {
    d->selectpage(1);
    q.showgrid(0);
    // The command says -type{CO}, but the Advanced tab is open, so the recall must leave both the
    // tab and the standalone side as they are.
    d->recallcmd("QueryOnInterimStatements -l{o} -ol{x} -qt{ic} -expr{abs(1)>0} -type{CO}", 0);
    EXPECT_EQ(d->getcursel(), 1);
    EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kstandalone), BST_CHECKED) << "side unchanged";
    d->selectpage(0);
    d->recallcmd(
        "QueryOnInterimStatements -l{o} -ol{x} -qt{ic} -ficexprlist{Net Sales|S|||Rs} -refyear{L} "
        "-outyear{AP} -ot{COMPANY} -source{NONE} -type{CO}",
        0);
    EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kconsolidated), BST_CHECKED);
    // The recalled item was ticked in the consolidated grid, not in the standalone one.
    EXPECT_EQ(q.grid2.countchecked(), 1);
    // The recalled command has no exchange, currency or annualise option; the new one gets them
    // from the globals.
    EXPECT_EQ(options(),
              " -qt{ic} -ficexprlist{Net Sales|S|||Rs} -refyear{L} -outyear{AP} -ot{COMPANY} "
              "-source{NONE}" +
                  kfincommon + " -type{CO}");
}

}  // namespace
