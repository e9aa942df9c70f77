// The column language, the column elements, code groups and node codes,
// and the property line of list files.
#include <cstring>

#include "mfc/wnd/dialog.h"
#include "qgridtest.h"

namespace {

using qgridtest::bench;

TEST(QgridElement, TextSettersRefuseAbove200AndCutAt200) {
    // A fresh element carries the defaults that the refused rows of the spec table below fall back
    // on, such as width 10 and file column -1.
    cexge e;
    EXPECT_EQ(e.widthtype(), cexge::fixed);
    EXPECT_DOUBLE_EQ(e.width(), 10.0);
    EXPECT_EQ(e.readonly(), 1);
    EXPECT_EQ(e.filecol(), -1);
    EXPECT_EQ(e.greycol(), -1);
    EXPECT_EQ(e.setheader("Net"), 0);
    // A text of 201 characters is refused whole, so the header set just before it stays. A text of
    // exactly 200 is accepted, yet only 199 characters are kept.
    EXPECT_EQ(e.setheader(std::string(201, 'x').c_str()), -1);
    EXPECT_STREQ(e.header(), "Net");
    EXPECT_EQ(e.setcmdname(std::string(200, 'y').c_str()), 0);
    EXPECT_EQ(std::strlen(e.cmdname()), 199u);
}

// One option at a time into a fresh element: the call's answer and the
// field it sets.
TEST(QgridColumnSpec, Table) {
    struct row {
        const char* spec;
        int rc;
        const char* field;
        // Numeric fields compare directly. For a command name this is the length of the stored
        // text, and for a header it is unused because the text itself is compared.
        double value;
    };
    // A row with -1 expects the field's default, since a refused value writes nothing. Empty
    // braces are accepted for alignment and width type and give 1 and 2. Colours hold red in the
    // low byte, then green, then blue: 300,1,0 keeps 300 - 256 = 44 as red and adds 256 for green.
    // The command name has 20 letters and 19 are expected, so this path cuts far earlier than
    // setcmdname does.
    const row rows[] = {
        {"-header{Range From}", 0, "header", 0},
        {"-hdrhalign{RIGHT}", 0, "hdralign", 2},
        {"-hdrhalign{}", 0, "hdralign", 1},
        {"-hdrhalign{middle}", -1, "hdralign", 1},
        {"-datahalign{center}", 0, "dataalign", 3},
        {"-wt{relative}", 0, "widthtype", 1},
        {"-wt{}", 0, "widthtype", 2},
        {"-wt{wide}", -1, "widthtype", 2},
        {"-width{0.45}", 0, "width", 0.45},
        {"-width{0,45}", -1, "width", 10},
        {"-hidden{1}", 0, "hidden", 1},
        {"-readonly{0}", 0, "readonly", 0},
        {"-datatype{SD}", 0, "datatype", 2},
        {"-datatype{xx}", -1, "datatype", 0},
        {"-coltype{chk}", 0, "coltype", 2},
        {"-coltype{tre}", 0, "coltype", 3},
        {"-coltype{box}", -1, "coltype", 1},
        {"-filecol{-1}", 0, "filecol", -1},
        {"-filecol{3}", 0, "filecol", 3},
        {"-filecol{ 3}", -1, "filecol", -1},
        {"-incommand{1}", 0, "incommand", 1},
        {"-commandname{NetSalesOfTheCompany}", 0, "cmdname", 19},
        {"-RGBcolor{255, 0, 0}", 0, "color", 255},
        {"-RGBcolor{0,0,160}", 0, "color", 160 * 65536},
        {"-RGBcolor{300,1,0}", 0, "color", 44 + 256},
        {"-RGBcolor{1,2}", -1, "color", 0},
        {"-RGBcolor{1,2,3,4}", -1, "color", 0},
        {"-RGBcolor{1,x,3}", -1, "color", 0},
        {"-greyfilecol{4}", 0, "greyfilecol", 4},
        {"-greyfilecol{a}", -1, "greyfilecol", -1},
        // Stray braces and unknown options are stepped over.
        {"} -bogus{7} { -hidden{1}", 0, "hidden", 1},
        // A refused value keeps the field; parsing goes on.
        {"-wt{wide} -hidden{1}", -1, "hidden", 1},
    };
    for (const row& r : rows) {
        // Each row needs its own grid, otherwise a value set by an earlier row could pass for the
        // default that a refused row expects.
        bench<6> b({});
        EXPECT_EQ(b.grid.setcolspec(0, r.spec), r.rc) << r.spec;
        const cexge& e = *b.grid.element(0);
        const std::string f = r.field;
        double got = 0;
        if (f == "header")
            EXPECT_STREQ(e.header(), "Range From");
        else if (f == "hdralign")
            got = e.hdralign();
        else if (f == "dataalign")
            got = e.dataalign();
        else if (f == "widthtype")
            got = e.widthtype();
        else if (f == "width")
            got = e.width();
        else if (f == "hidden")
            got = e.hidden();
        else if (f == "readonly")
            got = e.readonly();
        else if (f == "datatype")
            got = e.datatype();
        else if (f == "coltype")
            got = e.coltype();
        else if (f == "filecol")
            got = e.filecol();
        else if (f == "incommand")
            got = e.incommand();
        else if (f == "color")
            got = e.color();
        else if (f == "greyfilecol")
            got = e.greycol();
        else if (f == "cmdname")
            got = static_cast<double>(std::strlen(e.cmdname()));
        if (f != "header") {
            EXPECT_DOUBLE_EQ(got, r.value) << r.spec;
        }
    }
}

TEST(QgridColumnSpec, RefusesMissingTextsAndColumns) {
    bench<6> b({});
    EXPECT_EQ(b.grid.setcolspec(0, nullptr), -1);
    EXPECT_EQ(b.grid.setcolspec(0, ""), -1);
    // Spec indexes run from 0 to 5 on a grid of six columns, so 6 is the first one refused.
    EXPECT_EQ(b.grid.setcolspec(6, "-hidden{1}"), -1);
    EXPECT_EQ(b.grid.setcolspec(2, "-subheader{SA} -subhdrinfo{}"), 0);
    // Specs count from 0 while grid columns count from 1 after the row header column, so spec 2 is
    // read back as column 3.
    EXPECT_STREQ(b.grid.sublabel(3), "SA");
    EXPECT_STREQ(b.grid.cmdcode(3), "") << "an empty code leaves the table";
}

TEST(QgridColumns, ApplyLaysOutHeadersWidthsAndHiddenColumns) {
    std::vector<std::string> cols = qgridtest::maccols();
    // Options appended to a spec are parsed along with the rest of it. Spec 5 is grid column 6,
    // which is the one checked as hidden below.
    cols[5] += " -hidden{1}";
    bench<6> b(cols);
    EXPECT_EQ(b.grid.GetColCount(), 6u);
    EXPECT_TRUE(b.grid.IsColHidden(0));
    EXPECT_TRUE(b.grid.IsColHidden(6));
    EXPECT_EQ(b.grid.GetRowHeight(0), 2 * b.grid.GetDefaultRowHeight());
    EXPECT_EQ(b.cell(0, 4), "Range From");
    EXPECT_TRUE(b.grid.IsReadOnlyRowCol(0, 4));
    CRect r;
    b.grid.GetClientRect(&r);
    // The relative width is a share of the client area, cut to whole pixels, so the expected value
    // has to be computed from the live window.
    EXPECT_EQ(b.grid.GetColWidth(3), static_cast<int>(0.45 * r.Width()));
    EXPECT_EQ(b.grid.init(0), 0) << "a second init does nothing";
    EXPECT_EQ(b.grid.GetParam()->GetEnableSelection(), 253);
    EXPECT_FALSE(b.grid.GetProperties()->GetDisplayHorzLines());
    // A reset empties the headers and shows hidden columns again, but it leaves the alignment
    // alone, so code that reuses a grid must set that anew.
    EXPECT_EQ(b.grid.resetcols(), 0);
    EXPECT_STREQ(b.grid.element(3)->header(), "");
    EXPECT_EQ(b.grid.element(3)->dataalign(), cexge::right) << "kept by a reset";
    EXPECT_FALSE(b.grid.IsColHidden(6));
}

TEST(QgridGroups, Table) {
    struct row {
        const char* text;
        int rc;
        int length;
    };
    // A group width is a single digit, so 10 is refused. At most ten groups and 30 digits in total
    // fit: 9+9+9+3 = 30 passes and 9+9+9+4 = 31 fails. Blanks and empty entries are refused too.
    const row rows[] = {
        {"2,2,3", 0, 7}, {"2,10", -1, 0},    {"1,1,1,1,1,1,1,1,1,1,1", -1, 0},
        {"2, 2", -1, 0}, {"9,9,9,4", -1, 0}, {"9,9,9,3", 0, 30},
        {"", -1, 0},     {"2,,3", -1, 0},    {"1,1,1,1,1,1,1,1,1,1", 0, 10},
    };
    for (const row& r : rows) {
        bench<6> b({});
        // Starting without groups makes a refused text show up as a code length of 0.
        b.grid.clear();
        EXPECT_EQ(b.grid.setgroups(r.text), r.rc) << r.text;
        EXPECT_EQ(b.grid.codelength(), r.length) << r.text;
    }
}

TEST(QgridGroups, LevelsParentsAndCodes) {
    bench<6> b({});
    ASSERT_EQ(b.grid.setgroups("2,2,3"), 0);
    struct row {
        const char* code;
        int level;
        const char* parent;
    };
    // With groups 2,2,3 the code 0102003 splits into 01, 02 and 003. The level is the index of the
    // last filled group before the first zero one, and it is 0 at the least. So 0100003 stays at
    // level 0, because its middle group is 00 and the 003 behind it does not count.
    const row rows[] = {
        {"0102000", 1, "0100000"}, {"0102003", 2, "0102000"}, {"0100000", 0, "0000000"},
        {"0002003", 0, "0000000"}, {"0100003", 0, "0000000"}, {"9999000", 1, "9900000"},
    };
    for (const row& r : rows) {
        const int lvl = b.grid.level(CString(r.code));
        EXPECT_EQ(lvl, r.level) << r.code;
        char parent[16];
        // The parent is the code with the group at the given level and all later groups zeroed:
        // 0102003 at level 2 gives 0102000.
        EXPECT_EQ(b.grid.parentcode(parent, sizeof parent, lvl, r.code), 0);
        EXPECT_STREQ(parent, r.parent) << r.code;
    }
    char code[16];
    // The made code has nines in each group up to the level and zeros after it.
    EXPECT_EQ(b.grid.makecode(code, sizeof code, 0), 0);
    EXPECT_STREQ(code, "9900000");
    EXPECT_EQ(b.grid.makecode(code, sizeof code, 1), 0);
    EXPECT_STREQ(code, "9999000");
    // Seven digits and the terminator need eight bytes, so a size of 6 is refused.
    EXPECT_EQ(b.grid.makecode(code, 6, 1), -1);
    EXPECT_EQ(b.grid.makecode(nullptr, 16, 1), -1);
}

// Property lines read by loadprops: the answer and the two colours.
TEST(QgridPropertyLine, Table) {
    struct row {
        const char* line;
        int rc;
        COLORREF ns, s;
    };
    const COLORREF white = RGB(255, 255, 255);
    // A colour part that is no number leaves itself and the parts after it at 255, and too few
    // parts leave the colour white; neither makes the load fail, unlike -RGBcolor in a column
    // spec. A refused column option, a second equals sign or a leading blank does fail, and the
    // colours behind it are not taken. A file without a property line is no error.
    const row rows[] = {
        {"##_PROPERTY_##=mac|-nscolor{200,200,200} -scolor{255,255,0}", 0, RGB(200, 200, 200),
         RGB(255, 255, 0)},
        {"##_PROPERTY_##=mac|-nscolor{200,x,0}", 0, RGB(200, 255, 255), white},
        {"##_PROPERTY_##=mac|-nscolor{1,2}", 0, white, white},
        {"##_PROPERTY_##=mac|-wt{wide}|-nscolor{1,2,3}", -1, white, white},
        {"##_PROPERTY_##=mac=x|-nscolor{1,2,3}", -1, white, white},
        {" ##_PROPERTY_##=mac|-nscolor{1,2,3}", -1, white, white},
        {"no property line", 0, white, white},
    };
    mxtest::TempDir dir;
    for (const row& r : rows) {
        bench<6> b({});
        const std::string path =
            qgridtest::writelist(dir, "p.lst", std::string("##_REM_##=2,2,3\n") + r.line + "\n");
        EXPECT_EQ(b.grid.loadprops(path.c_str()), r.rc) << r.line;
        EXPECT_EQ(b.grid.nscolor(), r.ns) << r.line;
        EXPECT_EQ(b.grid.scolor(), r.s) << r.line;
        // The flag is set even when the line was refused, so it tells that a load was tried, not
        // that it succeeded.
        EXPECT_EQ(b.grid.propsloaded(), 1);
    }
}

TEST(QgridPropertyLine, SetsColumnsInOrder) {
    mxtest::TempDir dir;
    const auto& c = qgridtest::maccols();
    std::string line = "##_PROPERTY_##=mac";
    // Column specs go by position: the first part after the name sets element 0, the next element
    // 1, and so on. The colour follows them and uses up no column.
    for (const auto& s : c) line += "|" + s;
    line += "|-nscolor{200,200,200}";
    bench<6> b({});
    EXPECT_EQ(b.grid.loadprops(qgridtest::writelist(dir, "p.lst", line + "\n").c_str()), 0);
    EXPECT_EQ(b.grid.element(0)->coltype(), cexge::tree);
    EXPECT_EQ(b.grid.element(1)->coltype(), cexge::check);
    EXPECT_EQ(b.grid.element(5)->filecol(), 2);
    EXPECT_STREQ(b.grid.element(3)->header(), "Range From");
    EXPECT_EQ(b.grid.loadprops(dir.file("missing.lst").c_str()), -1);
}

}  // namespace

namespace {

TEST(QgridInit, TakesOverTheDialogsGridControl) {
    // The resources have to be registered before Create, which looks up the dialog template by its
    // number.
    mx::add_resource_set(&res_client);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(5024u));
    ctexg<6> g(&dlg);
    EXPECT_EQ(g.isready(), 0);
    // The grid attaches to the control that the dialog already made, so the window keeps its
    // control number, and the class name read below is that of the grid.
    EXPECT_EQ(g.init(1207), 0);
    EXPECT_EQ(g.isready(), 1);
    char cls[32] = {};
    ::GetClassNameA(g.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "GXWND");
    EXPECT_EQ(g.GetDlgCtrlID(), 1207);
    // The two cell control types must be registered as separate objects, or cells of one type
    // would be drawn and handled by the other.
    EXPECT_NE(g.GetRegisteredControl(cexg::kshcid), g.GetRegisteredControl(cexg::kchkid));
    EXPECT_EQ(g.init(1207), 0);
    // The grid window goes first, while its parent still exists; destroying the dialog would take
    // its child windows along.
    g.DestroyWindow();
    dlg.DestroyWindow();
}

}  // namespace
