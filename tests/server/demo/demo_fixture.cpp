// mx-demo-fixture OUT_DIR
//
// Writes the binary part of the demo data set: the result sheet pair
// OUT_DIR/results/demo1.f and demo1.v, the answer to the finished query
// of the demo queue (queues/outq.txt names it). The sheet is written with
// the project's own sheet store, so it always matches the client's reader:
// one header row of years, one column of company names, and sales in
// Rs. Crore (NA where a company has not reported).
#include <cstdio>
#include <filesystem>
#include <string>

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
    return 0;
}
