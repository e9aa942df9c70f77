// The statement dialogs end to end in the main frame: each opened by its
// title from the navigator's view, its masters fetched from the stand-in
// at the first load, the user's choices made by clicks, the command
// queued, posted and recorded by the stand-in; "recall" after "clearall"
// gives the same command again.
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/findlg.h"
#include "roadfix.h"

namespace {

const std::string kroadcommon = " -refyear{L} -outyear{AP} -ot{COMPANY} -source{NONE}";
const std::string kroadend = " -exchange{BSE} -currency{INR} -annualise{0}";
// The unit comes from the fifth field of the list's Net Sales line, so this text must change
// together with kgridlist and ktreelist.
const std::string kticked = " -ficexprlist{Net Sales|S|||Rs. Million}";

// The first output type of title: an output sheet.
std::string qoutput(const char* title) {
    return std::string(
               "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
               "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string "
               "l20|qoutput_guide "
               "string l80|qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string "
               "l40|"
               "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
               "!!datasize 1\n"
               "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|"
               "qoutput_type_code|qoutput_otinfo|qoutput_defdumpfile\n"
               "!!dataline |") +
           title + "|1|Output Sheet|ROW~Cos@COLUMN~Ind|fincos.rcs|OSC||\n";
}

// The cells of the data line stand in the order of the spec line; a column added to one needs its
// place in the other.
const char ktemplates[] =
    "!!schemasize nrec 1 ndx 1 ncol 4 nseg 1 nssp 400 ntyp 2\n"
    "!!schema |zanttmk|template_code string l20|template_description string l60|template_name string l20|"
    "template_filename string l40|*zanttmk1 template_code\n"
    "!!datasize 1\n"
    "!!specline |template_code|template_description|template_name|template_filename\n"
    "!!dataline |01|Statements|fin|fin01\n";

const std::string khead = "##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n";
// The grid list of the interim page; the tree list of the grouped page.
const std::string kgridlist = "##_REM_##=2,2,3\n" + khead + "0100000|Net Sales|||Rs. Million|x|\n";
// Net Sales lies below a heading here, so its tree item is hidden until the heading is expanded.
const std::string ktreelist =
    "##_REM_##=2|2|2\n" + khead + "010000|Income Statement|||||\n010100|Net Sales|||Rs. Million|x|\n";

// A statement dialog D on the stand-in: its masters (list files named by
// lists, the expression file exp), the user's files under "usermac".
template <class D>
class statementroad : public fingovtest::road<D> {
protected:
    using base = fingovtest::road<D>;
    cglob::cexchange savedexchange = glob.curexchange;
    char savedmac[cglob::kfolder] = {};

    void setup(const std::vector<std::string>& lists, const std::string& list, const char* exp,
               const char* uma) {
        base::SetUp();
        strncpyz(savedmac, glob.usermacdir);
        // The user's macro folder is moved below this test's own user folder, so the real one is
        // not touched.
        strncpyz(glob.usermacdir, (this->user + "/usermac").c_str());
        ::mkdir(glob.usermacdir, 0700);
        this->putfld(std::string("files/usermac/usermac/") + uma,
                     "-Desc{m} -Name{MyMargin} -Unit{%} -Value{a/b}\n");
        // The output row carries the dialog's own title, so each class D gets an output type of
        // its own.
        this->put("masters/masters/qoutput.dt", qoutput(D::ktitle));
        this->put("masters/masters/zanttmpl.dt", ktemplates);
        // Every list file gets the same text. The tests thus tell the files apart by name only,
        // not by content.
        for (const auto& f : lists) this->putfld("masters/dozivuv/" + f, list);
        this->putfld(std::string("masters/dozivuv/") + exp,
                     "-Desc{Sales} -Name{sales_t} -Value{(netsales)}\n");
        // Set before the dialog opens; the expected commands have this exchange as -exchange{BSE}.
        glob.curexchange = cglob::exchanges[0];
        this->start();
        this->open(D::ktitle);
    }
    void TearDown() override {
        // Undone in the reverse order of setup, with the base last.
        glob.curexchange = savedexchange;
        strncpyz(glob.usermacdir, savedmac);
        base::TearDown();
    }
    // The Advanced Query tab: the condition typed, one expression row.
    void advanced() {
        // The page must be in front before its condition box can take the focus and the typed
        // keys.
        this->dlg->selectpage(1);
        CEdit& cond = this->dlg->exprpage.condbox;
        cond.SetFocus();
        ASSERT_TRUE(mxtest::type_text(cond.m_hWnd, "abs(1)>0"));
        // The expression row is set by a call, not typed. Its text must come out unchanged as
        // -exprhead{abs(2)$Two$$$}.
        this->dlg->setexprhead("abs(2)$Two$$$", nullptr, nullptr, "@", "$");
    }
};

template <class D>
struct annualroad : statementroad<D> {
    // "Net Sales" ticked by a click on its tree icon.
    void ticknetsales() {
        cqstgidialog& q = this->dlg->qpage;
        // A tree gives no rectangle for an item under a closed parent, so all levels are opened
        // before the search.
        q.tree.expandtolevel(-1);
        char t[2000];
        for (HTREEITEM x = q.tree.GetRootItem(); x; x = q.tree.nextitem(x))
            if (q.tree.getitemtext(t, x) == 0 && std::string(t) == "Net Sales") {
                CRect r;
                ASSERT_TRUE(q.tree.GetItemRect(x, &r, TRUE));
                // The rectangle covers only the item's text. The icon is left of it, so the click
                // goes 8 pixels before the text, at half its height.
                ASSERT_TRUE(mxtest::click_at(q.tree.m_hWnd, r.left - 8, (r.top + r.bottom) / 2));
                mxtest::pump();
                return;
            }
        // Reached only when the walk ends without a match; a click that was never made would
        // otherwise show up later as a puzzling command.
        FAIL() << "no Net Sales in the tree";
    }
};

struct AnnualRoad : annualroad<cfindlg> {
    void SetUp() override { setup({"finc.fld", "finca.fld"}, ktreelist, "finc.exp", "finu.uma"); }
};

// Has its own lists and user file but shares finc.exp with the annual dialog.
struct IndAsRoad : annualroad<cindasdlg> {
    void SetUp() override {
        setup({"indas_finc.fld", "indas_finca.fld"}, ktreelist, "finc.exp", "indasu.uma");
    }
};

// Needs three lists, one for each side and the aggregate one, in the flat grid form.
struct InterimRoad : statementroad<citmdlg> {
    void SetUp() override {
        setup({"saitmc.fld", "coitmc.fld", "itmca.fld"}, kgridlist, "itmc.exp", "itmu.uma");
    }
    // A click on column "S" of Net Sales in grid g.
    static void ticknetsales(cfqmacgrid& g) {
        // The click goes by position, so the row is checked first: Net Sales must be in row 2.
        ASSERT_EQ(g.GetValueRowCol(2, 2), "Net Sales");
        RECT rc{};
        ASSERT_TRUE(g.GetCellRect(2, 3, &rc));
        ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        // Confirms that the click set the cell before any command is sent.
        ASSERT_EQ(g.GetValueRowCol(2, 3), "1");
    }
};

TEST_F(AnnualRoad, QueryTabNewAndAnd) {
    ticknetsales();
    const std::string cmd =
        "QueryOnFinanceStatements -l{o} -ol{x} -qt{fc}" + kticked + kroadcommon + kroadend;
    sends(cqdialog::knew, cmd);
    // Prepares the And button, whose command has -l{a} -ol{a} where New has -l{o} -ol{x}. Net
    // Sales needs no new click, as sends recalls the command before its second press and so leaves
    // it ticked.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    sends(cqdialog::kand, "QueryOnFinanceStatements -l{a} -ol{a} -qt{fc}" + kticked + kroadcommon + kroadend);
}

TEST_F(AnnualRoad, AdvancedTab) {
    advanced();
    auto* out = static_cast<CComboBox*>(dlg->GetDlgItem(cficdlg::kouttype));
    // Takes the second statement type for the output only. With the reference type left at the
    // first, -refmths and -outmths differ, and a mix-up of the two boxes would show.
    out->SetCurSel(1);
    sends(cqdialog::knew,
          "QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} -expr{abs(1)>0} -exprhead{abs(2)$Two$$$}" +
              kroadcommon + " -refmths{Annual Finance Standalone} -outmths{Annual Finance Consolidated}" +
              kroadend);
}

TEST_F(IndAsRoad, QueryTab) {
    ticknetsales();
    sends(cqdialog::knew, "QueryOnINDASStatements -l{o} -ol{x} -qt{iac}" + kticked + kroadcommon + kroadend);
}

TEST_F(InterimRoad, StandaloneAndConsolidated) {
    cqsitmdlg& q = dlg->qpage;
    // The side is chosen by a click before the tick, as each side has its own grid.
    ASSERT_TRUE(mxtest::click(q.m_hWnd, cqsitmdlg::kstandalone));
    ticknetsales(q.grid);
    const std::string cmd =
        "QueryOnInterimStatements -l{o} -ol{x} -qt{ic}" + kticked + kroadcommon + kroadend;
    sends(cqdialog::knew, cmd + " -type{SA}");
    ASSERT_TRUE(mxtest::click(q.m_hWnd, cqsitmdlg::kconsolidated));
    // The tick on the standalone side does not carry over, so Net Sales is ticked again in the
    // second grid. The command must still name it once.
    ticknetsales(q.grid2);
    sends(cqdialog::knew, cmd + " -type{CO}");
}

TEST_F(InterimRoad, AdvancedTab) {
    advanced();
    // The command ends without -type: on this tab the side is given by the statement types alone.
    sends(cqdialog::knew,
          "QueryOnInterimStatements -l{o} -ol{x} -qt{ic} -expr{abs(1)>0} -exprhead{abs(2)$Two$$$}" +
              kroadcommon + " -refmths{Quarterly Interim Standalone} -outmths{Quarterly Interim Standalone}" +
              kroadend);
}

}  // namespace
