/*
 * Builds small report and company masters as text, writes them into a temporary folder and loads
 * them into the global masters that the report viewer reads. The text builders only return
 * strings; the two SetUp methods write and load them, the derived one running the base one first
 * because it adds to that state. Each TearDown empties what its SetUp loaded, since the masters
 * and glob outlive a single test. The remaining helpers open a viewer and read back its tree, grid
 * or picture.
 */
#include "qvtest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace qvtest {

// Splits cols at the bars and uses each piece twice: whole in the schema, and cut at its first
// space in the specline. For "index_code si|index_name string l60" that gives ncol 2, the specline
// "|index_code|index_name" and an index over index_code. Each string in rows must already hold its
// values joined by bars, in column order.
std::string master(const std::string& table, const std::string& index, const std::string& cols,
                   const std::vector<std::string>& rows) {
    std::string spec, schema = "|" + table;
    int n = 0;
    std::string first;
    std::size_t start = 0;
    // The bound is inclusive, so text ending in a bar still yields a last, empty column; the loop
    // normally leaves through the break once no bar is left.
    while (start <= cols.size()) {
        const std::size_t bar = cols.find('|', start);
        const std::string col =
            cols.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const std::string name = col.substr(0, col.find(' '));
        if (first.empty()) first = name;
        schema += "|" + col;
        spec += "|" + name;
        ++n;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::string s = "!!schemasize nrec 1 ndx 1 ncol " + std::to_string(n) + " nseg 1 nssp 800 ntyp 3\n";
    s += "!!schema " + schema + "|*" + index + " " + first + "\n!!datasize " + std::to_string(rows.size()) +
         "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// The counts are written by hand here, unlike in master and table: adding a row means raising
// datasize 5 too. The schema declares five columns but the specline names four, so pos gets no
// value from the data lines. In the codes each pair of digits is one level: 0101000000 lies under
// 0100000000.
std::string reptree() {
    return "!!schemasize nrec 1 ndx 2 ncol 5 nseg 2 nssp 800 ntyp 3\n"
           "!!schema |reptree|report_code string l24|report_title string l204|reptree_filename string l60|"
           "reptree_type string l200|pos si|*reptk1 report_code|#reptk2 ^pos reptree_filename\n"
           "!!datasize 5\n!!specline |report_code|report_title|reptree_filename|reptree_type\n"
           "!!dataline |0100000000|Financials||\n"
           "!!dataline |0101000000|Balance Sheet|balsheet|-tI -variant{Default~Quarterly}\n"
           "!!dataline |1100000000|Key Ratios|ratios|-tA\n"
           "!!dataline |9800000000|Favourites||\n"
           "!!dataline |9900000000|User reports||\n";
}

void QvTest::SetUp() {
    ViewerTest::SetUp();
    cqvdlg::registercontainer();
    cqvdlg::clearclasses();
    cqvdlg::cursorhook = nullptr;
    // All widths are cleared before the first five are set, so none survives from an earlier test.
    // Five levels of 2 sum to 10, the length of the report codes in reptree, and replvlsum must
    // stay equal to that sum.
    for (int& w : glob.replvlw) w = 0;
    for (int i = 0; i < 5; ++i) glob.replvlw[i] = 2;
    glob.replvlsum = 10;
    std::snprintf(glob.usersetsdir, cglob::kfolder, "%s", dir.path().c_str());
    std::snprintf(glob.zantsetsdir, cglob::kfolder, "%s", dir.path().c_str());
    mreptree.reset(dir.write("reptree.dt", reptree()).c_str());
    EXPECT_EQ(mreptree.load(), 0);
    mindbkgrd.reset(dir.write("indbkgrd.dt", master("indbkgrd", "indbkey",
                                                    "index_code si|index_name string l60", {"5001|SENSEX"}))
                        .c_str());
    EXPECT_EQ(mindbkgrd.load(), 0);
    mindproj.reset(dir.write("indproj.dt",
                             master("indproj", "indprk3",
                                    "ind_mqvname string l40|industry_gp_code string l20|industry_name string "
                                    "l60|has_co string l2",
                                    {"Steel Set|S01|Steel|Y"}))
                       .c_str());
    EXPECT_EQ(mindproj.load(), 0);
    // commaster is an owning raw pointer, so the old object is deleted before it is replaced;
    // deleting null does nothing.
    delete commaster;
    commaster = new crecol::cmaster(
        dir.write("cobkgrd.dt",
                  master("cobkgrd", "cobkgk1", "co_code si|company_name string l60|co_industry_type si",
                         {"123|TATA STEEL LTD.|1", "124|STEEL AUTHORITY OF INDIA LTD.|1"}))
            .c_str());
    EXPECT_EQ(commaster->load(), 0);
    winisettext("Report_Viewer", "DefaultSetToLoad", "");
}

// The base teardown goes first, while the masters and viewer classes are still there. Setting
// commaster to null afterwards matters because the next SetUp deletes it again.
void QvTest::TearDown() {
    ViewerTest::TearDown();
    cqvdlg::cursorhook = nullptr;
    cqvdlg::clearclasses();
    for (crecol::cmaster* m : {&mreptree, &mindbkgrd, &mindproj}) m->reset(nullptr);
    delete commaster;
    commaster = nullptr;
}

// Takes the last of the views as the new one. Gives null if open fails, if there are no views, or
// if the container is of another class, so callers should check before use.
cqvdlg* QvTest::openviewer(const char* line) {
    if (open(line) != 0) return nullptr;
    const auto all = views();
    return all.empty() ? nullptr : dynamic_cast<cqvdlg*>(all.back()->container());
}

void QvTest::userfile(const std::string& name, const std::string& text) {
    std::ofstream(std::string(glob.userrepsdir) + "/" + name, std::ios::binary) << text;
}

// The text must match exactly, and the first match wins if several items share it.
HTREEITEM QvTest::item(cqvdlg* q, const char* text) {
    for (HTREEITEM i = q->tree.GetRootItem(); i; i = q->tree.ctreectrl::nextitem(i))
        if (q->tree.GetItemText(i) == text) return i;
    return nullptr;
}

// Lists direct children only, in sibling order; deeper levels need a call for each item.
std::vector<std::string> QvTest::children(cqvdlg* q, HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM c = parent ? q->tree.GetChildItem(parent) : q->tree.GetRootItem(); c;
         c = q->tree.GetNextSiblingItem(c))
        out.emplace_back(q->tree.GetItemText(c).GetString());
    return out;
}

// Returns before grabbing anything when the variable is unset. The output is a binary PPM: a P6
// header, then three bytes per pixel in the order red, green, blue. The folder must exist, as
// opening the stream does not create it.
void QvTest::shot(HWND w, const char* name) {
    const char* folder = std::getenv("MX_SHOT_DIR");
    if (!folder) return;
    const mxtest::image im = mxtest::grab(w);
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << im.width << " " << im.height << "\n255\n";
    for (COLORREF c : im.pixels) out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
}

}  // namespace qvtest

namespace qvtest {

// Differs from master in taking the columns as a vector and the index text ready made, which
// allows several indexes and keys of more than one column.
std::string table(const std::string& name, const std::vector<std::string>& cols, const std::string& indexes,
                  int nseg, const std::vector<std::string>& rows) {
    std::string schema = "|" + name, spec;
    for (const auto& c : cols) {
        schema += "|" + c;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        spec += "|" + c.substr(0, c.find(' '));
        MX_STRING_WARNINGS_ON
    }
    // Indexes are separated by bars, so their count is the bars plus one: "*replk1 ...|#replk2
    // ..." has one bar and gives ndx 2.
    int nndx = 1;
    for (char ch : indexes) nndx += ch == '|';
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(nndx) + " ncol " +
                    std::to_string(cols.size()) + " nseg " + std::to_string(nseg) + " nssp 4000 ntyp 3\n";
    s += "!!schema " + schema + "|" + indexes + "\n!!datasize " + std::to_string(rows.size()) +
         "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

void ReportsTest::SetUp() {
    QvTest::SetUp();
    // The file name is added to the failure message to show which master did not load; the
    // expectation does not stop the setup.
    auto load = [this](crecol::cmaster& m, const char* name, const std::string& text) {
        m.reset(dir.write(name, text).c_str());
        EXPECT_EQ(m.load(), 0) << name;
    };
    // The two balsheet rows differ only in replist_flag, the second part of the replk1 key. Their
    // flags CO and SA match rows of mrshade below, while DEF of ratios has none there.
    load(mreplist, "replist.dt",
         table("replist",
               {"replist_report_code string l60", "replist_flag string l20", "replist_unique_name string l60",
                "replist_iscacheable ss", "rephint string l20", "disp_ee ss", "nf_helpcode string l20",
                "indices_rep_filename string l60", "non_fin_cos_rep_filename string l60",
                "non_bkg_fin_cos_rep_filename string l60", "bkg_cos_rep_filename string l60",
                "non_bkg_fin_helpcode string l20", "bkg_helpcode string l20"},
               "*replk1 replist_report_code replist_flag|#replk2 replist_unique_name", 3,
               {"balsheet|CO|bs|0||1|H1|bs_ix|bs_nf|bs_nbf|bs_bk|H2|H3",
                "balsheet|SA|bs|0||1|H1|bs_ix|bs_nf|bs_nbf|bs_bk|H2|H3",
                "ratios|DEF|ratios|0||0|R1|r_ix|r_nf|r_nbf|r_bk|R2|R3"}));
    load(
        mmrshade, "mrshade.dt",
        table("mrshade",
              {"mrshade_flag string l20", "report_option_gp_name string l60", "report_option_name string l60",
               "mrshade_info_type string l4", "mr_hordern ss", "mr_sordern ss"},
              "*mrshak1 mrshade_flag", 1, {"CO|Basis|Consolidated|C|1|2", "SA|Basis|Standalone|S|1|1"}));
    // Company 123 has type 2 here for S but type 1 in cobkgrd, so the two sources give different
    // answers; 124 has no row here.
    load(mcoindtype, "coindtype.dt",
         table("coindtype", {"co_code si", "info_type string l4", "cit_industry_type si"},
               "*coindtpk co_code info_type", 2, {"123|S|2"}));
    docs = dir.path() + "/docs";
    std::filesystem::create_directories(docs);
    strncpyz(glob.textdir, docs.c_str());
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    // Run settings live in glob, so they are set afresh for every test.
    glob.curcurrency = {"RsMn", "Rs. Million"};
    glob.curexchange = {0, "BSE"};
    glob.annualise = 0;
    glob.obscount = -1;
}

// Undoes the additions of this class first, then leaves the shared masters to the base.
void ReportsTest::TearDown() {
    for (crecol::cmaster* m : {&mreplist, &mmrshade, &mcoindtype}) m->reset(nullptr);
    glob.textdir[0] = 0;
    QvTest::TearDown();
}

namespace {
// Builds a grid script with text in column 0 only. Row numbers count from 0 and labels from 1, so
// n = 3 with "Tata" puts Tata in R0, row2 in R1 and row3 in R2.
std::string rows(const char* first, int n, int cols) {
    std::string s = "setrowcount " + std::to_string(n) + "\nsetcolcount " + std::to_string(cols) + "\n";
    s += std::string("setst R0C0r1c1 ") + first + "\n";
    for (int r = 1; r < n; ++r)
        s += "setst R" + std::to_string(r) + "C0r1c1 row" + std::to_string(r + 1) + "\n";
    return s;
}
}  // namespace

// Sizes and first texts differ between the reports, so a test can tell from the grid which file
// was loaded: 3 rows starting with Tata for 123, 20 starting with Agg for the one without a
// company.
void ReportsTest::genrep(const mxtest::TempDir& fix) {
    std::filesystem::create_directories(fix.file("files/genrep"));
    fix.write("files/genrep/balsheet_123.rcod", rows("Tata", 3, 2));
    fix.write("files/genrep/balsheet_124.rcod", rows("Sail", 10, 2));
    fix.write("files/genrep/balsheet.rcod", rows("Agg", 20, 2));
    fix.write("files/genrep/ratios.rcod", rows("Ratios", 5, 1));
}

// Counting starts at 1, which leaves out row 0 and column 0. Empty cells still add their bar, so
// positions stay fixed, and nothing marks the end of a row.
std::string ReportsTest::cells(cqvdlg* q) {
    std::string t;
    for (ROWCOL r = 1; r <= q->grid.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= q->grid.GetColCount(); ++c)
            t += std::string(q->grid.GetValueRowCol(r, c).GetString()) + "|";
    return t;
}

}  // namespace qvtest
