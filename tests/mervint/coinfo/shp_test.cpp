// "Equity Ownership" end to end in the main frame: an ownership indicator
// ticked with its ranges and the command queued, the refusal of an empty
// selection; and the Query page's reader of the user's expressions: each
// named line one row under one group row, whatever mask it records.
#include <string>
#include <vector>

#include "coinfo/cshpdlg.h"
#include "cofix.h"
#include "query/showqueryerr.h"
#include "tempdir.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char kholding[] =
    "##_REM_##=2,2,3\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n"
    "0100000|Promoters Holding|||%|x|\n";

class ShpRoad : public cofix::indroad<cshpdlg> {
protected:
    void SetUp() override {
        indroad::SetUp();
        putfld("files/usermac/usermac/shpu.uma", "-Desc{m} -Name{MyStake} -Unit{%} -Value{a/b}\n");
        put("masters/masters/qoutput.dt", cofix::qoutput({{cshpdlg::ktitle, 1, "OSC", "shpcos.rcs", ""}}));
        put("masters/masters/zanttmpl.dt", cofix::templates("01|Ownership|shp|shp01"));
        putfld("masters/dozivuv/shpc.fld", kholding);
        putfld("masters/dozivuv/shpca.fld", kholding);
        putfld("masters/dozivuv/shpc.exp", "-Desc{p} -Name{prom_t} -Value{(prom)}\n");
        begin();
    }
    cfqmacgrid& grid() { return dlg->qpage.grid; }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    void type(ROWCOL r, ROWCOL c, const char* text) { cofix::typecell(grid(), r, c, text); }
};

TEST_F(ShpRoad, TickedIndicatorIsSentAndRecalled) {
    ASSERT_EQ(cell(2, cfqmacgrid::kname), "Promoters Holding");
    EXPECT_EQ(cell(4, cfqmacgrid::kname), "MyStake");
    ASSERT_TRUE(cofix::clickcell(grid(), 2, cfqmacgrid::kfirstchk));
    type(2, cfqmacgrid::kfrom, "50");
    type(2, cfqmacgrid::kto, "100");
    const std::string cmd =
        "QueryOnEquityOwnership -l{o} -ol{x} -ficexprlist{Promoters Holding|S|50|100|%} -refyear{L} "
        "-outyear{AP} "
        "-ot{COMPANY} -source{NONE} -exchange{BSE} -currency{INR} -annualise{0}";
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_NE(cell(2, cfqmacgrid::kfirstchk), "1");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_EQ(queued().back(), cmd);
}

TEST_F(ShpRoad, NothingTickedIsRefused) {
    mxtest::responder r({{modal_kind::message_box, "", cofix::kmsg31, mxtest::answer(IDOK)}});
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_TRUE(queued().empty());
}

// (the user's file, the hook's answer, the names of the rows it adds)
struct Uma {
    const char* text;
    int rc;
    std::vector<std::string> rows;
};

TEST_F(ShpRoad, UserExpressionsEachOnce) {
    const Uma cases[] = {
        {"-Desc{no name} -Value{1}\n-Name{A} -Unit{%} -Value{1}\n", -1, {"User-defined Expressions", "A"}},
        {"-Name{A} -Value{1}\n-Name{B} -Value{2}\n", 0, {"User-defined Expressions", "A", "B"}},
        {"-Name{A} -Value{1}\n\n-Desc{between}\n-Name{B} -Value{2}\n",
         0,
         {"User-defined Expressions", "A", "B"}},
        {"-Desc{none}\n", -1, {}},
    };
    mxtest::TempDir dir;
    // The indicator rows alone, as before the user's file is read.
    const ROWCOL base = static_cast<ROWCOL>(grid().userheaderrow());
    ASSERT_EQ(grid().GetValueRowCol(base, cfqmacgrid::kname), "Promoters Holding");
    for (const Uma& c : cases) {
        const std::string path = dir.file("case.uma");
        ASSERT_TRUE(cofix::writefld(path, c.text));
        grid().SetRowCount(base);
        EXPECT_EQ(dlg->qpage.loaduserexprs(&grid(), path.c_str()), c.rc) << c.text;
        std::vector<std::string> added;
        for (ROWCOL r = base + 1; r <= grid().GetRowCount(); ++r) added.push_back(cell(r, cfqmacgrid::kname));
        EXPECT_EQ(added, c.rows) << c.text;
    }
    EXPECT_EQ(dlg->qpage.loaduserexprs(&grid(), (dir.path() + "/missing.uma").c_str()), -1);
}

// A mask recorded in the file does not decide the row's columns: an
// expression whose recorded mask names the first check column is still
// ticked there, and the group row is ticked nowhere.
TEST_F(ShpRoad, RecordedMaskDoesNotNarrowTheRow) {
    mxtest::TempDir dir;
    const std::string path = dir.file("mask.uma");
    ASSERT_TRUE(cofix::writefld(path, "-Name{Narrow} -maskcheck{S} -Value{1}\n"));
    grid().SetRowCount(static_cast<ROWCOL>(grid().userheaderrow()));
    ASSERT_EQ(dlg->qpage.loaduserexprs(&grid(), path.c_str()), 0);
    const ROWCOL r = grid().GetRowCount();
    ASSERT_EQ(cell(r, cfqmacgrid::kname), "Narrow");
    ASSERT_TRUE(grid().SetValueRange(CGXRange(r, cfqmacgrid::kfirstchk), "1"));
    EXPECT_EQ(grid().countchecked(), 1);
    EXPECT_FALSE(grid().SetValueRange(CGXRange(r - 1, cfqmacgrid::kfirstchk), "1"));
    EXPECT_EQ(grid().countchecked(), 1);
}

// A user-defined expression is ticked by a click in every check column, as
// an indicator is, and the group row above it in none.
TEST_F(ShpRoad, UserExpressionsTickInEveryCheckColumn) {
    const ROWCOL r = 4;
    ASSERT_EQ(cell(r, cfqmacgrid::kname), "MyStake");
    // The group row's node opened by a click shows the expression's row.
    ASSERT_TRUE(grid().IsRowHidden(r));
    ASSERT_TRUE(cofix::clickcell(grid(), r - 1, 1));
    ASSERT_FALSE(grid().IsRowHidden(r));
    for (int c = cfqmacgrid::kfirstchk; c <= cfqmacgrid::klastchk; ++c) {
        const ROWCOL col = static_cast<ROWCOL>(c);
        if (grid().IsColHidden(col) || grid().GetColWidth(col) == 0) continue;
        grid().ScrollCellInView(r, col);
        grid().ScrollCellInView(r - 1, col);
        ASSERT_TRUE(cofix::clickcell(grid(), r, col)) << c;
        EXPECT_EQ(cell(r, col), "1") << "column " << c;
        ASSERT_TRUE(cofix::clickcell(grid(), r, col)) << c;
        EXPECT_NE(cell(r, col), "1") << "a second click unticks, column " << c;
        ASSERT_TRUE(cofix::clickcell(grid(), r - 1, col)) << c;
        EXPECT_NE(cell(r - 1, col), "1") << "group row, column " << c;
    }
}

}  // namespace
