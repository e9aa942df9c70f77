// mx-demo-fixture OUT_DIR
//
// Writes the binary part of the demo data set: the result sheet pair
// OUT_DIR/results/demo1.f and demo1.v, the answer to the finished query
// of the demo queue (queues/outq.txt names it). The sheet is written with
// the project's own sheet store, so it always matches the client's reader:
// one header row of years, one column of company names, and sales in
// Rs. Crore (NA where a company has not reported).
//
// The report viewer's masters (masters/masters/*.dt, text data masters in
// place of the folder's one-row placeholders, codes by the set's report
// code levels 2,2,3), the company master, and a generated balance sheet
// for company 123 (files/genrep), so that the viewer of the demo shows the
// maker's report tree, formats, shades and a report.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace {

struct company {
    const char* name;
    double sales[2];  // < 0: not reported
};

const char* const kYears[] = {"Mar 2024", "Mar 2025"};
const company kCompanies[] = {
    {"Demo Steel Ltd", {1520.75, 1688.40}},
    {"Demo Power Ltd", {930.10, 1012.55}},
    {"Demo Textiles Ltd", {412.00, -1}},
    {"Demo Pharma Ltd", {2210.35, 2475.90}},
};

int write_sheet(const std::string& dir) {
    const std::string f = dir + "/demo1.f", v = dir + "/demo1.v";
    std::error_code ec;
    std::filesystem::remove(f, ec);
    std::filesystem::remove(v, ec);
    chfvkv::cffvf store(f.c_str(), v.c_str());
    cwrcs sheet(&store);
    if (sheet.load() != 0) return -1;
    int rc = 0;
    rc |= sheet.setfr(1) | sheet.setfc(1) | sheet.sethr(1) | sheet.sethc(1);
    // Head (0, 0) while the labels go in; cell (0, 0) holds the layout.
    rc |= sheet.sethead(0, 0);
    for (int c = 0; c < 2; ++c) rc |= sheet.setst(0, c + 1, kYears[c]);
    int r = 1;
    for (const company& co : kCompanies) {
        rc |= sheet.setst(r, 0, co.name);
        for (int c = 0; c < 2; ++c)
            rc |= co.sales[c] < 0 ? sheet.setna(r, c + 1) : sheet.setsd(r, c + 1, co.sales[c]);
        ++r;
    }
    rc |= sheet.applyspec();
    if (sheet.save(0) != 0) return -1;
    return rc != 0 ? -1 : 0;
}

// ---- the report viewer's masters ----------------------------------------

// A data master: columns "name type", indexes "*name col|*name ^ordercol
// col", nseg the longest index's segment count.
std::string master(const char* name, const std::vector<std::string>& cols, const char* indexes, int nseg,
                   const std::vector<std::string>& rows) {
    std::string schema = std::string("|") + name, spec;
    for (const std::string& c : cols) {
        schema += "|" + c;
        spec += "|" + c.substr(0, c.find(' '));
    }
    int nndx = 1;
    for (const char* p = indexes; *p; ++p) nndx += *p == '|';
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(nndx) + " ncol " + std::to_string(cols.size()) +
                    " nseg " + std::to_string(nseg) + " nssp 4000 ntyp 3\n";
    s += "!!schema " + schema + "|" + indexes + "\n!!datasize " + std::to_string(rows.size()) + "\n!!specline " +
         spec + "\n";
    for (const std::string& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

bool writetext(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The report tree (Financials with Balance Sheet of class I in two formats,
// Key Ratios of class A, the Favourites and User reports folders), the
// report list with the shades of the balance sheet, the shade master, the
// company types, the maker's "Steel Set", the Sensex, two companies.
int write_viewer(const std::string& out) {
    const std::string m = out + "/masters/masters", g = out + "/files/genrep";
    std::error_code ec;
    std::filesystem::create_directories(m, ec);
    std::filesystem::create_directories(g, ec);
    if (ec) return -1;
    const std::pair<std::string, std::string> files[] = {
        {m + "/reptree.dt",
         master("reptree",
                {"report_code string l24", "report_title string l204", "reptree_filename string l60",
                 "reptree_type string l200", "pos si"},
                "*reptk1 report_code|#reptk2 ^pos reptree_filename", 2,
                {"0100000|Financials|||0", "0101000|Balance Sheet|balsheet|-tI -variant{Default~Quarterly}|0",
                 "1100000|Key Ratios|ratios|-tA|0", "9800000|Favourites|||0", "9900000|User reports|||0"})},
        {m + "/replist.dt",
         master("replist",
                {"replist_report_code string l60", "replist_flag string l20", "replist_unique_name string l60",
                 "replist_iscacheable ss", "rephint string l20", "disp_ee ss", "nf_helpcode string l20",
                 "indices_rep_filename string l60", "non_fin_cos_rep_filename string l60",
                 "non_bkg_fin_cos_rep_filename string l60", "bkg_cos_rep_filename string l60",
                 "non_bkg_fin_helpcode string l20", "bkg_helpcode string l20"},
                "*replk1 replist_report_code replist_flag|#replk2 replist_unique_name", 3,
                {"balsheet|CO|bs|1|ce|1|H1|balsheet|balsheet|balsheet|balsheet|H2|H3",
                 "balsheet|SA|bs|1|ce|1|H1|balsheet|balsheet|balsheet|balsheet|H2|H3",
                 "ratios|DEF|ratios|0||0|R1|ratios|ratios|ratios|ratios|R2|R3"})},
        {m + "/mrshade.dt",
         master("mrshade",
                {"mrshade_flag string l20", "report_option_gp_name string l60", "report_option_name string l60",
                 "mrshade_info_type string l4", "mr_hordern ss", "mr_sordern ss"},
                "*mrshak1 mrshade_flag", 1, {"CO|Basis|Consolidated|C|1|2", "SA|Basis|Standalone|S|1|1"})},
        {m + "/coindtype.dt", master("coindtype", {"co_code si", "info_type string l4", "cit_industry_type si"},
                                     "*coindtpk co_code info_type", 2, {"123|S|1"})},
        {m + "/indproj.dt",
         master("indproj",
                {"industry_gp_code string l20", "ind_mqvname string l40", "industry_name string l60",
                 "mktcap_wt_index_code si", "has_co string l2", "ip3 si"},
                "*indprk1 industry_gp_code|*indprk3 ^ip3 ind_mqvname", 2, {"S01|Steel Set|Steel|0|Y|0"})},
        {m + "/indbkgrd.dt",
         master("indbkgrd", {"index_code si", "index_name string l60"}, "*indbkey index_code", 1, {"5001|SENSEX"})},
        {m + "/cobkgrd.dt",
         master("cobkgrd", {"co_code si", "company_name string l60", "co_industry_type si"}, "*cobkgk1 co_code", 1,
                {"123|DEMO STEEL LTD.|1", "124|DEMO POWER LTD.|1"})},
        {g + "/balsheet_123.rcod",
         "setrowcount 3\nsetcolcount 2\nsetwidth R0C0r1c1 120\nYearList:2024:2025\nsetst R0C0r1c1 'Total Assets'\n"
         "setst R0C1r1c1 1520.75\nsetst R1C0r1c1 'Total Liabilities'\nsetst R1C1r1c1 930.10\n"
         "setst R2C0r1c1 'Net Worth'\nsetst R2C1r1c1 590.65\n"},
    };
    for (const auto& [path, text] : files)
        if (!writetext(path, text)) return -1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mx-demo-fixture OUT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/results";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || write_sheet(dir) != 0) {
        std::fprintf(stderr, "mx-demo-fixture: cannot write %s/demo1.f and demo1.v\n", dir.c_str());
        return 1;
    }
    if (write_viewer(argv[1]) != 0) {
        std::fprintf(stderr, "mx-demo-fixture: cannot write the report viewer's masters into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
