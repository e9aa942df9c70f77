// The extended tabbed base on a test leaf: the output-type options over
// dimension, type and domain radios with their two messages and the
// buffer limits, the template master (first path wins, its numbers on a
// real Advanced page), the third-tab mode and the layout rows.
#include <gtest/gtest.h>

#include <string>

#include "core/cglob.h"
#include "idialog/cqtedialog.h"
#include "pwrptest.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

using base = pwrptest::leaf<cidialog::cqtidialog, true>;
// The title matches the one the fixture hands to made<base>, so the two have to change together.
trtc<base> regbase(&rtcqd, "Statement Base");

using mx::modal_kind;

// Google Test builds a new fixture for each test, so cells, radios and the dimension changed in
// one test do not reach the next. glob and cqdialog::outputloaded live outside the fixture, and a
// test that changes them has to put them back itself.
struct ExBase : ::testing::Test {
    pwrptest::made<base> d{"Statement Base"};
    // Four output types: an output sheet, OSX, TXT and a worksheet, each
    // with its information text and report template.
    void SetUp() override {
        coutputgrid& g = d->grid;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // grid.
        ASSERT_TRUE(d->hasgrid());
        g.SetRowCount(coutputgrid::krows);
        g.SetColCount(4);
        // Each row holds title, code, information, template file and template number, in the order
        // the loop below writes them. The output sheet has the last three empty, which is why its
        // expected texts carry no -awstmpl.
        const char* types[][5] = {{"Output Sheet", "OSC", "", "", ""},
                                  {"OSX", "OSX", "OSXINFO", "osx.tpl", "2"},
                                  {"Text", "TXT", "TXTINFO", "txt.tpl", "3"},
                                  {"Excel", "XLS", "WSINFO", "ws.tpl", "4"}};
        // Grid columns count from 1 and the array from 0: column 3 takes types[2], the "Text" row.
        for (int c = 1; c <= 4; ++c) {
            g.settypetext(c, types[c - 1][0]);
            g.SetValueRange(CGXRange(coutputgrid::kcode, c), types[c - 1][1]);
            g.SetValueRange(CGXRange(coutputgrid::kinfo, c), types[c - 1][2]);
            g.SetValueRange(CGXRange(coutputgrid::kfile, c), types[c - 1][3]);
            g.SetValueRange(CGXRange(coutputgrid::knum, c), types[c - 1][4]);
        }
    }
    // Sets both buttons explicitly, since checking one with CheckDlgButton does not uncheck the
    // other. Passing 0 matches neither and leaves both unchecked.
    void radios(int which) {
        d->CheckDlgButton(cqdialog::kall, which == cqdialog::kall ? BST_CHECKED : BST_UNCHECKED);
        d->CheckDlgButton(cqdialog::kinos, which == cqdialog::kinos ? BST_CHECKED : BST_UNCHECKED);
    }
    // Folds the return code into the text, so one comparison covers both: the options on 0,
    // otherwise the code in angle brackets, such as "<-1>".
    std::string opts(int size = 400) {
        std::string buf(static_cast<std::size_t>(size), '\0');
        // A call that returned 0 without writing anything would give "#" and could not pass for an
        // empty result.
        buf[0] = '#';
        const int rc = d->getoutputopts(buf.data(), size);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        return rc == 0 ? std::string(buf.c_str()) : "<" + std::to_string(rc) + ">";
        MX_STRING_WARNINGS_ON
    }
};

// Runs 8 cases with 3 dimension names and 4 output types, 96 texts in all. The radio matters only
// in some cells: for "Cos" it changes just the Text type's source, and for "Idx" the output sheet
// has a different source for each of the three settings. The "Sets" rows ignore the type's
// information text and write INDICATOR, but still append the template.
TEST_F(ExBase, OutputOptionsByDimensionTypeAndDomain) {
    // Per dimension family and radio: the texts for OS, OSX, TXT, WS.
    const struct {
        // Three names that must give identical texts: spellings in different case, or, in the last
        // group, "Other", which is handled like "Sets".
        const char* dims[3];
        int radio;
        const char* expect[4];
    } cases[] = {
        {{"Cos", "cos", "COS"},
         cqdialog::kall,
         {" -ot{COMPANY} -source{NONE}", " -ot{OSXINFO} -source{COMPANY} -awstmpl{osx.tpl|2}",
          " -ot{TXTINFO} -source{NONE} -awstmpl{txt.tpl|3}",
          " -ot{WSINFO} -source{COMPANY} -awstmpl{ws.tpl|4}"}},
        {{"Cos", "cos", "COS"},
         cqdialog::kinos,
         {" -ot{COMPANY} -source{NONE}", " -ot{OSXINFO} -source{COMPANY} -awstmpl{osx.tpl|2}",
          " -ot{TXTINFO} -source{COMPANY} -awstmpl{txt.tpl|3}",
          " -ot{WSINFO} -source{COMPANY} -awstmpl{ws.tpl|4}"}},
        {{"Cos", "cos", "COS"},
         0,
         {" -ot{COMPANY} -source{NONE}", " -ot{OSXINFO} -source{COMPANY} -awstmpl{osx.tpl|2}",
          " -ot{TXTINFO} -source{COMPANY} -awstmpl{txt.tpl|3}",
          " -ot{WSINFO} -source{COMPANY} -awstmpl{ws.tpl|4}"}},
        {{"Idx", "idx", "IDX"},
         cqdialog::kall,
         {" -ot{INDEX} -source{NONE}", " -ot{INDEXOSXINFO} -source{INDEX} -awstmpl{osx.tpl|2}",
          " -ot{INDEXTXTINFO} -source{NONE} -awstmpl{txt.tpl|3}",
          " -ot{INDEXWSINFO} -source{INDEX} -awstmpl{ws.tpl|4}"}},
        {{"Idx", "idx", "IDX"},
         cqdialog::kinos,
         {" -ot{INDEX} -source{INDEX}", " -ot{INDEXOSXINFO} -source{INDEX} -awstmpl{osx.tpl|2}",
          " -ot{INDEXTXTINFO} -source{INDEX} -awstmpl{txt.tpl|3}",
          " -ot{INDEXWSINFO} -source{INDEX} -awstmpl{ws.tpl|4}"}},
        {{"Idx", "idx", "IDX"},
         0,
         {" -ot{INDEX} -source{}", " -ot{INDEXOSXINFO} -source{INDEX} -awstmpl{osx.tpl|2}",
          " -ot{INDEXTXTINFO} -source{INDEX} -awstmpl{txt.tpl|3}",
          " -ot{INDEXWSINFO} -source{INDEX} -awstmpl{ws.tpl|4}"}},
        {{"Sets", "sets", "Other"},
         cqdialog::kall,
         {" -ot{SET} -source{SET}", " -ot{INDICATOR} -source{SET} -awstmpl{osx.tpl|2}",
          " -ot{INDICATOR} -source{SET} -awstmpl{txt.tpl|3}",
          " -ot{INDICATOR} -source{SET} -awstmpl{ws.tpl|4}"}},
        {{"Sets", "sets", "Other"},
         0,
         {" -ot{SET} -source{SET}", " -ot{INDICATOR} -source{SET} -awstmpl{osx.tpl|2}",
          " -ot{INDICATOR} -source{SET} -awstmpl{txt.tpl|3}",
          " -ot{INDICATOR} -source{SET} -awstmpl{ws.tpl|4}"}},
    };
    for (const auto& c : cases)
        for (const char* dim : c.dims) {
            d->dim = dim;
            // The dialog is shared by all the cases, so both radios are set anew here and nothing
            // carries over from the case before.
            radios(c.radio);
            for (int type = 1; type <= 4; ++type) {
                d->grid.setseltype(type);
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                EXPECT_EQ(opts(), c.expect[type - 1]) << dim << " radio " << c.radio << " type " << type;
                MX_STRING_WARNINGS_ON
            }
        }
}

TEST_F(ExBase, MissingInformationOrTemplateIsToldAndRefused) {
    radios(cqdialog::kall);
    d->grid.setseltype(3);
    // The dimension is still the leaf's starting one, for which the information text is required.
    d->grid.SetValueRange(CGXRange(coutputgrid::kinfo, 3), "");
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Output Type information missing!", mxtest::answer(IDOK)}});
        // The refusal shows as "<-1>", the form opts gives a nonzero return code.
        EXPECT_EQ(opts(), "<-1>");
    }
    // A dimension that needs no information goes on to the template.
    d->dim = "Sets";
    // The information cell of type 3 is still empty from above, so reaching the second message
    // proves that "Sets" does not ask for it.
    d->grid.SetValueRange(CGXRange(coutputgrid::kfile, 3), "");
    d->grid.SetValueRange(CGXRange(coutputgrid::knum, 3), "");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Report creation filename for output missing!",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(opts(), "<-1>");
    }
    // An output sheet needs neither.
    d->grid.setseltype(1);
    EXPECT_EQ(opts(), " -ot{SET} -source{SET}");
}

TEST_F(ExBase, BufferLimitsAndNoOutputGrid) {
    d->grid.setseltype(1);
    char small[41] = "untouched";
    // The text for this type has only 27 characters and would fit, so it is the size of 40 itself
    // that is refused, and the buffer stays as it was. 41 is the smallest size accepted here.
    EXPECT_EQ(d->getoutputopts(small, 40), -1);
    EXPECT_STREQ(small, "untouched");
    EXPECT_EQ(d->getoutputopts(nullptr, 400), -1);
    EXPECT_EQ(d->getoutputopts(small, 41), 0);
    EXPECT_STREQ(small, " -ot{COMPANY} -source{NONE}");
    d->grid.setseltype(2);
    // The full text has 50 characters. With 41 bytes the first 40 are kept, ending just after
    // "-awstmpl{", and the call still returns 0: a cut text is not reported as an error.
    EXPECT_EQ(d->getoutputopts(small, 41), 0);
    EXPECT_STREQ(small,
                 std::string(" -ot{OSXINFO} -source{COMPANY} -awstmpl{osx.tpl|2}").substr(0, 40).c_str());
    // A long information text stays whole, braces closed.
    const std::string info(450, 'i');
    // The whole text comes to 493 characters, more than the default 400 of opts, hence the 1000
    // below.
    d->grid.SetValueRange(CGXRange(coutputgrid::kinfo, 2), info.c_str());
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    EXPECT_EQ(opts(1000), " -ot{" + info + "} -source{COMPANY} -awstmpl{osx.tpl|2}");
    MX_STRING_WARNINGS_ON
    d->grid.DestroyWindow();
    // small still holds the cut text of the earlier call, because opts works on a buffer of its
    // own.
    EXPECT_EQ(d->getoutputopts(small, 41), 0);
    EXPECT_STREQ(small,
                 std::string(" -ot{OSXINFO} -source{COMPANY} -awstmpl{osx.tpl|2}").substr(0, 40).c_str())
        << "without the output-type grid the buffer is not touched";
}

// The template master: "zanttmk" with the index and the four columns.
const char kmaster[] =
    "!!schemasize nrec 1 ndx 1 ncol 4 nseg 1 nssp 400 ntyp 2\n"
    "!!schema |zanttmk|template_filename string l40|template_code string l20|template_name string l20|"
    "template_description string l60|*zanttmk1 template_code\n"
    "!!datasize 1\n"
    "!!specline |template_filename|template_code|template_name|template_description\n"
    "!!dataline |fin01|01|fin|Financials\n";

TEST_F(ExBase, TemplateMasterFirstPathWinsAndFeedsTheAdvancedPage) {
    mxtest::TempDir dir;
    // The folder is global state, saved here and restored on the last line. The checks in between
    // are EXPECTs, which do not leave the function on failure, so the restore is reached.
    char saved[cglob::kfolder];
    strncpyz(saved, glob.mastersdir);
    strncpyz(glob.mastersdir, dir.path().c_str());
    dir.write("zanttmk.dt", kmaster);
    d->setmasters("");
    EXPECT_STREQ(d->tplmaster.getpath(), "");
    // second.dt is never written; only the first of the two paths may be taken.
    d->setmasters("-other{x} -zanttmplmast{|masters~zanttmk.dt} -zanttmplmast{|masters~second.dt}");
    // Copied into a string, so that the comparison after the next setmasters is with the old path
    // and not with the master's own buffer.
    const std::string path = d->tplmaster.getpath();
    EXPECT_EQ(path, dir.file("zanttmk.dt"));
    d->setmasters("-zanttmplmast{|masters~later.dt}");
    EXPECT_EQ(std::string(d->tplmaster.getpath()), path) << "a later option changes nothing";
    // A static member, so it is raised only around the load and lowered again for the tests that
    // follow.
    cqdialog::outputloaded = 1;
    EXPECT_EQ(d->loadmasters(), 0);
    cqdialog::outputloaded = 0;
    EXPECT_TRUE(d->tplmaster.isloaded());
    cidialog::cqtedialog& a = d->apage;
    EXPECT_EQ(a.gettptndx(), d->tplmaster.findndx("zanttmk1"));
    // Needed beside the equality above, which would also hold if both lookups had failed with the
    // same negative number. The column loop checks each column twice for the same reason.
    EXPECT_GE(a.gettptndx(), 0);
    const std::pair<int, const char*> cols[] = {{a.tptcodecol, "template_code"},
                                                {a.tptdesccol, "template_description"},
                                                {a.tptnamecol, "template_name"},
                                                {a.tptfilecol, "template_filename"}};
    for (auto [got, name] : cols) {
        EXPECT_EQ(got, d->tplmaster.findcol(name)) << name;
        EXPECT_GE(got, 0) << name;
    }
    EXPECT_NE(a.tptcodecol, a.tptfilecol);
    strncpyz(glob.mastersdir, saved);
}

TEST_F(ExBase, UnreadableTemplateMasterIsPassedOverSilently) {
    d->setmasters("-zanttmplmast{|masters~missing.dt}");
    cqdialog::outputloaded = 1;
    // A file that cannot be read is no error to the caller: the result is 0, and only isloaded and
    // the page's index of -1 show that nothing came in.
    EXPECT_EQ(d->loadmasters(), 0);
    cqdialog::outputloaded = 0;
    EXPECT_FALSE(d->tplmaster.isloaded());
    EXPECT_EQ(d->apage.tptndx, -1);
}

TEST_F(ExBase, ThirdTabFixesTheDateAndDisablesItsCombo) {
    d->addthirdtab();
    ASSERT_EQ(d->tab.getcount(), 3);
    d->setrefyear("2023");
    char year[20] = "";
    // The order matters: the third tab comes first, then the others must give back the year set
    // before it, and the last step enters the third tab a second time.
    const struct {
        int tab;
        bool enabled;
        const char* year;
    } steps[] = {{2, false, "L"}, {0, true, "2023"}, {1, true, "2023"}, {2, false, "L"}};
    for (const auto& s : steps) {
        d->selectpage(s.tab);
        mxtest::pump();
        ASSERT_EQ(d->getcursel(), s.tab);
        EXPECT_EQ(dlgtest::enabled(d->m_hWnd, cqdialog::kqueryon), s.enabled) << s.tab;
        EXPECT_EQ(d->getrefyear(year, sizeof year), 0);
        EXPECT_STREQ(year, s.year) << s.tab;
        // Reuses the buffer once the year has been checked. "?" stands for a failed call and
        // matches neither expected value.
        EXPECT_STREQ(d->getrefdate(year, sizeof year) == 0 ? year : "?", s.year);
    }
}

TEST_F(ExBase, LayoutRowsOfTheChosenType) {
    d->grid.setseltype(2);
    // Finding no labels is not a failure: the call returns 0 and both rows read -1.
    EXPECT_EQ(d->findlayoutrows(), 0);
    EXPECT_EQ(d->timerow(), -1);
    EXPECT_EQ(d->dimrow(), -1);
    d->grid.SetValueRange(CGXRange(3, 2), "Time");
    d->grid.SetValueRange(CGXRange(6, 2), "COS");
    // Lies in a higher row than type 2's own "Time", so a search that strayed into other columns
    // would answer 1 instead of 3.
    d->grid.SetValueRange(CGXRange(1, 3), "Time");  // another type's column
    EXPECT_EQ(d->findlayoutrows(), 0);
    EXPECT_EQ(d->timerow(), 3);
    EXPECT_EQ(d->dimrow(), 6);
    EXPECT_EQ(d->grid.GetValueRowCol(3, 2), "Time") << "nothing on screen changes";
    d->dim = "Idx";
    // The search is run again after the dimension changes. "COS" in row 6 no longer matches, and
    // the earlier 6 must give way to -1 rather than linger.
    d->findlayoutrows();
    EXPECT_EQ(d->dimrow(), -1);
    EXPECT_STREQ(d->getclassname(), "cidialogex");
    EXPECT_STREQ(d->getdimname(), "Idx");
}

}  // namespace
