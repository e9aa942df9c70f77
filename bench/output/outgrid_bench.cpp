// The grid output sheet on a sheet pair of 100,000 data rows by 20 columns
// (texts, integers and reals; FR 2, FC 2, HR 1, HC 1):
// - outgrid_load: "update" (loadsheet from the pair) against opening the
//   same pair, reading every cell with cwrcs::getcell and formatting it
//   into a std::vector<std::string>; target ratio <= 4.
// - outgrid_sort: coutdvgrid::sortrows over all data rows against
//   cwrcs::sortrows on the loaded pair plus loadsheet from that store (and
//   the write-back), in the same run; target ratio <= 1.2.
// Best of the rounds, sides alternating. Both sides are checked to give the
// same cells. With --check the program exits 1 when a ratio misses.
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/sheetread.h"
#include "core/vu/cvu.h"
#include "fields/ffvf.h"
#include "mfc/base/restables.h"
#include "output/outdvgrid.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

int nosend(const char*, int) { return 0; }

int rows() { return static_cast<int>(mxbench::envsize("MX_OUTGRID_ROWS", 100000)); }
constexpr int kcols = 20;

void writepair(const std::string& base) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    if (w.load() != 0) mxbench::fail("cannot make %s", f.c_str());
    w.setfr(2);
    w.setfc(2);
    w.sethr(1);
    w.sethc(1);
    w.applyspec();
    w.sethead(0, 0);
    for (int c = 1; c < kcols; ++c) {
        std::string heading = "Heading ";
        heading += std::to_string(c);
        w.setst(1, c, heading.c_str());
    }
    mxbench::xorshift rnd{0x9E3779B97F4A7C15ull};
    for (int r = 2; r < rows() + 2; ++r) {
        std::string code = "C";
        code += std::to_string(r);
        w.setst(r, 0, code.c_str());
        std::string company = "Company ";
        company += std::to_string(r * 7919 % 100003);
        w.setst(r, 1, company.c_str());
        for (int c = 2; c < kcols; ++c) {
            std::uint32_t x;
            rnd.fill(&x, sizeof x);
            if (c % 2)
                w.setsd(r, c, (x % 1000000) / 100.0);
            else
                w.setsl(r, c, static_cast<std::int32_t>(x % 100000));
        }
    }
    w.save(0);
}

// The baseline's texts: every cell read and formatted.
std::vector<std::string> readall(const std::string& base) { return mxbench::sheettexts(base); }

void same(coutdvgrid& sheet, const std::vector<std::string>& texts) {
    const int n = rows() + 2;
    for (int r : {2, 3, n / 2, n - 1})
        for (int c : {1, 2, 3, kcols - 1}) {
            const std::string g =
                sheet.GetValueRowCol(static_cast<ROWCOL>(r) + 1, static_cast<ROWCOL>(c) + 1).GetString();
            const std::string& b = texts[static_cast<std::size_t>(r) * kcols + c];
            if (g != b)
                mxbench::fail("cell (%d, %d): grid \"%s\", baseline \"%s\"", r, c, g.c_str(), b.c_str());
        }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    QApplication app(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    coutdvgrid::sendcmd = &nosend;
    mxbench::scratch dir("outgrid");
    const std::string base = dir.path("sheet");
    writepair(base);

    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0);
    auto* sheet = new coutdvgrid;
    if (sheet->init(&host, "Company Sheet|outdu") != 0) mxbench::fail("no sheet");
    cvu::cmd(sheet, "resetfvpath", base.c_str());

    constexpr int kRounds = 5;
    mxbench::pairline load("outgrid_load", 4.0), sort("outgrid_sort", 1.2);
    double lo = 1e30, lb = 1e30, so = 1e30, sb = 1e30;
    std::vector<std::string> texts;
    const auto loadours = [&] {
        if (cvu::cmd(sheet, "update", "") != 0) mxbench::fail("update failed");
    };
    const auto loadbase = [&] { texts = readall(base); };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            lo = std::min(lo, mxbench::seconds(loadours));
            lb = std::min(lb, mxbench::seconds(loadbase));
        } else {
            lb = std::min(lb, mxbench::seconds(loadbase));
            lo = std::min(lo, mxbench::seconds(loadours));
        }
    }
    same(*sheet, texts);
    load.ours = lo;
    load.base = lb;

    // Sorts by a real column, ascending then descending, so that every run
    // moves rows.
    int dir_ = 0;
    const auto sortours = [&] {
        sheet->SetSelection(nullptr);
        sheet->SelectRange(CGXRange().SetCols(4), TRUE);
        if (sheet->sortrows(dir_) != 0) mxbench::fail("sort failed");
    };
    const auto sortbase = [&] {
        const std::string f = base + ".f", v = base + ".v";
        chfvkv::cffvf files(f.c_str(), v.c_str());
        cwrcs w(&files);
        if (w.load() != 0) mxbench::fail("cannot read");
        w.sethead(2, 2);
        char keys[100];
        std::snprintf(keys, sizeof keys, "3 %s", dir_ ? coutdvgrid::kdescending : coutdvgrid::kascending);
        w.sortrows(-2, -2, w.nrows() - 2, -1, keys);
        sheet->loadsheet(nullptr, &w);
        w.save(0);
    };
    for (int round = 0; round < kRounds; ++round) {
        dir_ = round % 2;
        if (round % 2 == 0) {
            so = std::min(so, mxbench::seconds(sortours));
            dir_ = 1 - dir_;
            sb = std::min(sb, mxbench::seconds(sortbase));
        } else {
            sb = std::min(sb, mxbench::seconds(sortbase));
            dir_ = 1 - dir_;
            so = std::min(so, mxbench::seconds(sortours));
        }
    }
    same(*sheet, readall(base));
    sort.ours = so;
    sort.base = sb;
    sheet->release();
    host.DestroyWindow();
    return mxbench::report({load, sort}, check);
}
