#include "qvtest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "textutil/strings.h"

namespace qvtest {

std::string master(const std::string& table, const std::string& index, const std::string& cols,
                   const std::vector<std::string>& rows) {
    std::string spec, schema = "|" + table;
    int n = 0;
    std::string first;
    std::size_t start = 0;
    while (start <= cols.size()) {
        const std::size_t bar = cols.find('|', start);
        const std::string col = cols.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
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
    for (int& w : glob.replvlw) w = 0;
    for (int i = 0; i < 5; ++i) glob.replvlw[i] = 2;
    glob.replvlsum = 10;
    std::snprintf(glob.usersetsdir, cglob::kfolder, "%s", dir.path().c_str());
    std::snprintf(glob.zantsetsdir, cglob::kfolder, "%s", dir.path().c_str());
    mreptree.reset(dir.write("reptree.dt", reptree()).c_str());
    EXPECT_EQ(mreptree.load(), 0);
    mindbkgrd.reset(
        dir.write("indbkgrd.dt", master("indbkgrd", "indbkey", "index_code si|index_name string l60", {"5001|SENSEX"}))
            .c_str());
    EXPECT_EQ(mindbkgrd.load(), 0);
    mindproj.reset(dir.write("indproj.dt",
                             master("indproj", "indprk3",
                                    "ind_mqvname string l40|industry_gp_code string l20|industry_name string "
                                    "l60|has_co string l2",
                                    {"Steel Set|S01|Steel|Y"}))
                       .c_str());
    EXPECT_EQ(mindproj.load(), 0);
    delete commaster;
    commaster = new crecol::cmaster(
        dir.write("cobkgrd.dt", master("cobkgrd", "cobkgk1", "co_code si|company_name string l60|co_industry_type si",
                                       {"123|TATA STEEL LTD.|1", "124|STEEL AUTHORITY OF INDIA LTD.|1"}))
            .c_str());
    EXPECT_EQ(commaster->load(), 0);
    winisettext("Report_Viewer", "DefaultSetToLoad", "");
}

void QvTest::TearDown() {
    ViewerTest::TearDown();
    cqvdlg::cursorhook = nullptr;
    cqvdlg::clearclasses();
    for (crecol::cmaster* m : {&mreptree, &mindbkgrd, &mindproj}) m->reset(nullptr);
    delete commaster;
    commaster = nullptr;
}

cqvdlg* QvTest::openviewer(const char* line) {
    if (open(line) != 0) return nullptr;
    const auto all = views();
    return all.empty() ? nullptr : dynamic_cast<cqvdlg*>(all.back()->container());
}

void QvTest::userfile(const std::string& name, const std::string& text) {
    std::ofstream(std::string(glob.userrepsdir) + "/" + name, std::ios::binary) << text;
}

HTREEITEM QvTest::item(cqvdlg* q, const char* text) {
    for (HTREEITEM i = q->tree.GetRootItem(); i; i = q->tree.ctreectrl::nextitem(i))
        if (q->tree.GetItemText(i) == text) return i;
    return nullptr;
}

std::vector<std::string> QvTest::children(cqvdlg* q, HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM c = parent ? q->tree.GetChildItem(parent) : q->tree.GetRootItem(); c;
         c = q->tree.GetNextSiblingItem(c))
        out.emplace_back(q->tree.GetItemText(c).GetString());
    return out;
}

void QvTest::shot(HWND w, const char* name) {
    const char* folder = std::getenv("MX_SHOT_DIR");
    if (!folder) return;
    const mxtest::image im = mxtest::grab(w);
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << im.width << " " << im.height << "\n255\n";
    for (COLORREF c : im.pixels) out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
}

}  // namespace qvtest
