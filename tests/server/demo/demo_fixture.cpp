// mx-demo-fixture OUT_DIR
//
// Writes the generated part of the demo data set into OUT_DIR (a copy of
// tests/server/fixtures/demo): the masters of the made-up demo database
// (demo_masters.h: data masters, field lists, expression files, batches),
// the result sheet pair results/demo1.f and demo1.v (the answer to the
// finished query of the demo queue, queues/outq.txt, computed from the
// database as the stand-in computes every answer), the report viewer's
// masters (text data masters in place of the folder's one-row
// placeholders, codes by the set's report code levels 2,2,3), so that the
// viewer of the demo shows the tree of the demo's reports (demo_reports.h),
// their formats and shades. Prints what it wrote: the number of files, their bytes and the
// time it took.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "server/demo/demo_compute.h"
#include "server/demo/demo_masters.h"
#include "server/demo/demo_reports.h"

namespace {

// The query of the demo queue's finished record (queues/outq.txt).
constexpr char kDemoQuery[] =
    "QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||Rs. Crore} -refyear{202403,202503} "
    "-cocodes{123,124,125,126}";

int write_sheet(const std::string& dir) { return democompute::query(kDemoQuery, dir + "/demo1").ok ? 0 : -1; }

// ---- the report viewer's masters ----------------------------------------

// A data master: columns "name type", indexes "*name col|*name ^ordercol
// col", nseg the longest index's segment count.
std::string master(const char* name, const std::vector<std::string>& cols, const char* indexes, int nseg,
                   const std::vector<std::string>& rows) {
    std::string schema = std::string("|") + name, spec;
    for (const std::string& c : cols) {
        schema += "|" + c;
        // Appended apart: GCC 12 warns falsely for "|" + c.substr(...).
        spec += "|";
        spec += c.substr(0, c.find(' '));
    }
    int nndx = 1;
    for (const char* p = indexes; *p; ++p) nndx += *p == '|';
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(nndx) + " ncol " +
                    std::to_string(cols.size()) + " nseg " + std::to_string(nseg) + " nssp 4000 ntyp 3\n";
    s += "!!schema " + schema + "|" + indexes + "\n!!datasize " + std::to_string(rows.size()) +
         "\n!!specline " + spec + "\n";
    for (const std::string& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// The tree: Financials, the reports by their codes, the two folders.
std::vector<std::string> treerows() {
    std::vector<std::string> rows = {"0100000|Financials|||0"};
    for (const demoreports::report& r : demoreports::reports())
        if (*r.code) rows.push_back(std::string(r.code) + "|" + r.title + "|" + r.file + "|" + r.type + "|0");
    rows.emplace_back("9800000|Favourites|||0");
    rows.emplace_back("9900000|User reports|||0");
    return rows;
}

// A report list row for each report and format: its shade, whether the
// viewer may keep it (the balance sheet, by currency and exchange), its
// data descriptions with years, the same file for every kind of entity.
std::vector<std::string> listrows() {
    std::vector<std::string> rows;
    for (const demoreports::report& r : demoreports::reports()) {
        const std::string f = r.file;
        const bool keep = f == "balsheet";
        rows.push_back(f + "|" + r.shade + "|" + r.unique + (keep ? "|1|ce|1|H1|" : "|0||1|H1|") + f + "|" +
                       f + "|" + f + "|" + f + "|H2|H3");
    }
    return rows;
}

bool writetext(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The report tree (the reports of the demo's table of reports, the
// statements under Financials, and the Favourites and User reports
// folders), the report list with each report's shade, the shade master,
// the company types, the maker's "Steel Set", the Sensex, two companies.
// The stand-in makes the reports themselves from the database.
int write_viewer(const std::string& out) {
    const std::string m = out + "/masters/masters";
    std::error_code ec;
    std::filesystem::create_directories(m, ec);
    if (ec) return -1;
    const std::pair<std::string, std::string> files[] = {
        {m + "/reptree.dt", master("reptree",
                                   {"report_code string l24", "report_title string l204",
                                    "reptree_filename string l60", "reptree_type string l200", "pos si"},
                                   "*reptk1 report_code|#reptk2 ^pos reptree_filename", 2, treerows())},
        {m + "/replist.dt",
         master(
             "replist",
             {"replist_report_code string l60", "replist_flag string l20", "replist_unique_name string l60",
              "replist_iscacheable ss", "rephint string l20", "disp_ee ss", "nf_helpcode string l20",
              "indices_rep_filename string l60", "non_fin_cos_rep_filename string l60",
              "non_bkg_fin_cos_rep_filename string l60", "bkg_cos_rep_filename string l60",
              "non_bkg_fin_helpcode string l20", "bkg_helpcode string l20"},
             "*replk1 replist_report_code replist_flag|#replk2 replist_unique_name", 3, listrows())},
        {m + "/mrshade.dt",
         master(
             "mrshade",
             {"mrshade_flag string l20", "report_option_gp_name string l60", "report_option_name string l60",
              "mrshade_info_type string l4", "mr_hordern ss", "mr_sordern ss"},
             "*mrshak1 mrshade_flag", 1, {"CO|Basis|Consolidated|C|1|2", "SA|Basis|Standalone|S|1|1"})},
        {m + "/coindtype.dt",
         master("coindtype", {"co_code si", "info_type string l4", "cit_industry_type si"},
                "*coindtpk co_code info_type", 2, {"123|S|1"})},
    };
    for (const auto& [path, text] : files)
        if (!writetext(path, text)) return -1;
    return 0;
}

// Files and bytes below dir.
std::pair<long, long long> measure(const std::string& dir) {
    long files = 0;
    long long bytes = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) {
            ++files;
            bytes += static_cast<long long>(it->file_size(ec));
        }
    return {files, bytes};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mx-demo-fixture OUT_DIR\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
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
    if (demomasters::write(argv[1]) != 0) {
        std::fprintf(stderr, "mx-demo-fixture: cannot write the demo masters into %s\n", argv[1]);
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    const auto [files, bytes] = measure(argv[1]);
    std::printf("mx-demo-fixture: %ld files, %lld bytes in %s, written in %lld ms\n", files, bytes, argv[1],
                static_cast<long long>(ms));
    return 0;
}
