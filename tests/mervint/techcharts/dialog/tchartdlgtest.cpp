/*
 * Builds the small world the chart dialog tests run in: four data masters written as text into the
 * temporary folder and loaded before each test, then dropped after it. The tests open a dialog
 * through the fixture and read its state back as plain strings, flags and rectangles. The company
 * table hangs on the shared commaster pointer, so setup and teardown must stay paired.
 */
#include "tchartdlgtest.h"

#include <cstdlib>
#include <fstream>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"

namespace tchartdlgtest {

namespace {

// A data master: its schema line (columns and indexes), the columns named
// by the spec line and the rows.
std::string master(const std::string& schema, int ncol, int ndx, const std::string& spec,
                   const std::vector<std::string>& rows) {
    // Only the row count is derived; ncol and ndx must be kept in step with the schema by hand.
    // For cobkgrd, 2 and 1 stand for co_code and company_name and the single index cobkgk1.
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(ndx) + " ncol " + std::to_string(ncol) +
                    " nseg 6 nssp 800 ntyp 3\n!!schema " + schema + "\n!!datasize " +
                    std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    // Rows are passed without the leading bar: "10|ACME ALPHA" is written as "!!dataline |10|ACME
    // ALPHA".
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

}  // namespace

void TchartTest::SetUp() {
    ViewerTest::SetUp();
    ctchartdlg::registercontainer();
    // Both set folders point at the test's own folder, so set files a test writes there are the
    // ones the dialog meets.
    std::snprintf(glob.usersetsdir, cglob::kfolder, "%s", dir.path().c_str());
    std::snprintf(glob.zantsetsdir, cglob::kfolder, "%s", dir.path().c_str());
    delete commaster;
    commaster = new crecol::cmaster(
        dir.write("cobkgrd.dt",
                  master("|cobkgrd|co_code si|company_name string l60|*cobkgk1 co_code", 2, 1,
                         "|co_code|company_name", {"10|ACME ALPHA", "20|ACME BETA", "35|ACME GAMMA"}))
            .c_str());
    EXPECT_EQ(commaster->load(), 0);
    // Rows here tie in with others: industry BANKS carries the code 0201 that the start set test
    // expects in its guide, and 5001 and 5002 recur as index codes in indbkgrd.
    mindproj.reset(
        dir.write("indproj.dt",
                  master("|indproj|ind_mqvname string l40|industry_gp_code string l20|industry_name string "
                         "l60|has_co string l2|mktcap_wt_index_code si|*indprk3 ind_mqvname|"
                         "#indprk1 industry_gp_code",
                         5, 2, "|ind_mqvname|industry_gp_code|industry_name|has_co|mktcap_wt_index_code",
                         {"AUTOS|0301|Autos|N|5001", "BANKS|0201|Banks|Y|5002"}))
            .c_str());
    EXPECT_EQ(mindproj.load(), 0);
    mindbkgrd.reset(dir.write("indbkgrd.dt",
                              master("|indbkgrd|index_code si|index_name string l60|*indbkey index_code", 2,
                                     1, "|index_code|index_name", {"5001|AUTO INDEX", "5002|BANK NIFTY"}))
                        .c_str());
    EXPECT_EQ(mindbkgrd.load(), 0);
    // A row ending in a bar leaves the seventh column, template_ind_filename, empty; only rsi2
    // fills it.
    mzanttmpl.reset(
        dir.write(
               "zanttmpl.dt",
               master(
                   "|zanttmpl|template_unique_name string l40|template_name string l10|template_description "
                   "string l80|template_code string l20|template_type string l40|template_filename string "
                   "l60|template_ind_filename string l60|*zanttmk3 template_unique_name template_name",
                   7, 1,
                   "|template_unique_name|template_name|template_description|template_code|template_type|"
                   "template_filename|template_ind_filename",
                   {"grid1|grid|A Grid|01020000000000|-t{T}|grid1.cht|",
                    "macd1|cht|MACD Crossover|01010000000000|-t{T} -x|macd1.cht|",
                    "rsi2|cht|RSI Bands|98010000000000|-t{I}|rsi2.rpt|rsi2.exp"}))
            .c_str());
    EXPECT_EQ(mzanttmpl.load(), 0);
    winisettext("Report_Viewer", "DefaultSetToLoad", "");
}

// The base teardown runs first, so the tables still exist while it works. Clearing commaster keeps
// the delete in the next SetUp harmless.
void TchartTest::TearDown() {
    ViewerTest::TearDown();
    for (crecol::cmaster* m : {&mindbkgrd, &mindproj, &mzanttmpl}) m->reset(nullptr);
    delete commaster;
    commaster = nullptr;
}

// Returns the container of the last view listed, or null if opening fails, no view exists or the
// container is another kind.
ctchartdlg* TchartTest::openchart(const char* line) {
    if (open(line) != 0) return nullptr;
    const auto all = views();
    return all.empty() ? nullptr : dynamic_cast<ctchartdlg*>(all.back()->container());
}

// Tests the control's own style bit, so a hidden parent does not matter; a missing control counts
// as not shown.
bool TchartTest::shown(ctchartdlg* d, int id) {
    CWnd* w = d->GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE);
}

// The rectangle is in the dialog's client coordinates, and empty if the control is missing.
CRect TchartTest::rectof(ctchartdlg* d, int id) {
    CRect r(0, 0, 0, 0);
    if (CWnd* w = d->GetDlgItem(id)) {
        w->GetWindowRect(&r);
        d->ScreenToClient(&r);
    }
    return r;
}

// Gives one "name/code" line per row in list order, such as "Acme Beta/20"; with selected set,
// unselected rows are skipped.
std::string TchartTest::rows(ctchartdlg* d, bool selected) {
    std::string out;
    char name[200], code[200];
    for (int r = 0; r < d->entities.GetItemCount(); ++r) {
        if (selected && !d->entities.GetItemState(r, LVIS_SELECTED)) continue;
        d->entities.getitemtext(name, r, 0);
        d->entities.getitemtext(code, r, 1);
        out += std::string(name) + "/" + code + "\n";
    }
    return out;
}

std::string TchartTest::selection() {
    char title[200] = "";
    if (crepdoc* d = doc()) d->gettitle(title, sizeof title);
    return title;
}

// Does nothing unless MX_SHOT_DIR is set; the folder must already exist, as the stream does not
// create it.
void TchartTest::shot(HWND w, const char* name) {
    const char* folder = std::getenv("MX_SHOT_DIR");
    if (!folder) return;
    const mxtest::image im = mxtest::grab(w);
    // Binary mode matters: text mode on Windows would expand each pixel byte of value 10 into two.
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << im.width << " " << im.height << "\n255\n";
    for (COLORREF c : im.pixels) out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
}

}  // namespace tchartdlgtest
