// The ".aws" worksheet file on a 100,000 x 20 sheet (numbers and texts in
// every cell, a style on every tenth), timed against its baselines in the
// same run (best of the rounds, sides alternating):
//   save: casltdrec::save against writing the same records through
//         cltdrec::cltdyn from prepared strings; the two files must be
//         equal. Target: ratio <= 3.
//   load: reading the file into a sheet (casltdrec over cab::cfh, updates
//         locked, recording off, one transaction) against entering the same 2,000,000
//         values with SetExpressionRowCol, recording off; both sheets must
//         hold the same values. Target: ratio <= 1.5.
// MX_BENCH_AWS_ROWS sets the rows for a quick run. With --check the program
// exits 1 when a target is missed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/benchutil.h"
#include "grid/core/gxinit.h"
#include "streams/cfh.h"
#include "streams/ltdrec.h"
#include "streams/oflags.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsfile.h"

namespace {

constexpr ROWCOL kCols = 20;
constexpr int kRounds = 3;      // saves
constexpr int kLoadRounds = 7;  // loads (short, so more of them)

std::unique_ptr<casgrid> sheet() {
    auto g = std::make_unique<casgrid>();
    g->OnGridInitialUpdate();
    g->EnableFormulaEngine();
    g->GetParam()->EnableUndo(FALSE);
    return g;
}

std::string value(ROWCOL r, ROWCOL c) {
    if (c % 2) return std::to_string(r * 31 + c);
    std::string s = "t";
    s += std::to_string(r);
    s += '_';
    s += std::to_string(c);
    return s;
}

// The records the file holds, built as strings beforehand.
struct record {
    int type;
    std::string data;
};

std::vector<record> records(casgrid* g) {
    std::vector<record> out;
    const ROWCOL rows = g->GetRowCount(), cols = g->GetColCount();
    out.push_back({30, "0"});
    out.push_back({1, "mervint"});
    out.push_back({2, "4.14"});
    out.push_back({3, std::to_string(rows)});
    out.push_back({4, std::to_string(cols)});
    static char text[20000];
    for (ROWCOL r = 1; r <= rows; ++r) {
        out.push_back({5, std::to_string(g->GetRowHeight(r))});
        for (ROWCOL c = 1; c <= cols; ++c) {
            if (r == 1) out.push_back({6, std::to_string(g->GetColWidth(c))});
            CGXStyle s;
            g->GetStyleRowCol(r, c, s);
            out.push_back({10, casgrid::formatstyle(text, sizeof text, s) ? "0" : text});
            out.push_back({11, value(r, c)});
        }
    }
    out.push_back({40, "0"});
    return out;
}

bool samevalues(casgrid* a, casgrid* b) {
    if (a->GetRowCount() != b->GetRowCount() || a->GetColCount() != b->GetColCount()) return false;
    for (ROWCOL r = 1; r <= a->GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= a->GetColCount(); ++c)
            if (a->GetValueRowCol(r, c) != b->GetValueRowCol(r, c)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    GXEnableWorksheetFunctions();
    const auto rows = static_cast<ROWCOL>(mxbench::envsize("MX_BENCH_AWS_ROWS", 100000));
    char folder[] = "/tmp/awsbench.XXXXXX";
    if (!mkdtemp(folder)) return 2;
    const std::string ours_file = std::string(folder) + "/ours.aws";
    const std::string base_file = std::string(folder) + "/base.aws";

    auto src = sheet();
    src->SetRowCount(rows);
    src->SetColCount(kCols);
    const CGXStyle bold = CGXStyle().SetFont(CGXFont().SetBold(TRUE));
    long long n = 0;
    for (ROWCOL r = 1; r <= rows; ++r)
        for (ROWCOL c = 1; c <= kCols; ++c) {
            src->SetExpressionRowCol(r, c, value(r, c).c_str(), 0);
            if (++n % 10 == 0) src->SetStyleRange(CGXRange(r, c), bold, gxOverride, 0, 0);
        }
    const std::vector<record> prepared = records(src.get());

    auto save_ours = [&] {
        cab::cfh fh;
        fh.open(ours_file.c_str(), cab::of::RDWR | cab::of::CREAT | cab::of::TRUNC | cab::of::BINARY);
        casltdrec rec(src.get(), &fh);
        rec.showprogress = 0;
        rec.save();
        fh.close();
    };
    auto save_base = [&] {
        cab::cfh fh;
        fh.open(base_file.c_str(), cab::of::RDWR | cab::of::CREAT | cab::of::TRUNC | cab::of::BINARY);
        cltdrec::cltdyn rec(&fh, "t1l4");
        for (const record& r : prepared) rec.wrec(r.type, r.data.data(), static_cast<int>(r.data.size()));
        fh.close();
    };
    mxbench::pairline saving("save, 100,000 x 20 sheet (casltdrec::save / cltdyn records)", 3.0);
    double best_ours = 1e30, best_base = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(save_ours, save_base);
        else
            t.time(save_base, save_ours), std::swap(t.ours, t.base);
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
        if (mxbench::md5sum(ours_file) != mxbench::md5sum(base_file)) {
            std::fprintf(stderr, "the two files differ\n");
            return 2;
        }
    }
    saving.ours = best_ours;
    saving.base = best_base;

    mxbench::pairline loading("load, 2,000,000 values (casltdrec / SetExpressionRowCol)", 1.5);
    best_ours = best_base = 1e30;
    for (int round = 0; round < kLoadRounds; ++round) {
        auto loaded = sheet();
        auto typed = sheet();
        loaded->SetCurrentCell(0, 0);
        auto load_ours = [&] {
            cab::cfh fh;
            casltdrec rec(loaded.get(), &fh);
            // As a load runs: updates locked, inside one transaction.
            const BOOL locked = loaded->LockUpdate(TRUE);
            loaded->BeginTrans("Open");
            rec.load(ours_file.c_str());
            loaded->CommitTrans();
            loaded->LockUpdate(locked);
        };
        auto load_base = [&] {
            typed->SetRowCount(rows);
            typed->SetColCount(kCols);
            for (ROWCOL r = 1; r <= rows; ++r)
                for (ROWCOL c = 1; c <= kCols; ++c) typed->SetExpressionRowCol(r, c, value(r, c).c_str(), 0);
        };
        mxbench::pairtimes t;
        if (round % 2 == 0)
            t.time(load_ours, load_base);
        else
            t.time(load_base, load_ours), std::swap(t.ours, t.base);
        best_ours = std::min(best_ours, t.ours);
        best_base = std::min(best_base, t.base);
        if (!samevalues(loaded.get(), typed.get()) || !samevalues(loaded.get(), src.get())) {
            std::fprintf(stderr, "the two sheets differ\n");
            return 2;
        }
    }
    loading.ours = best_ours;
    loading.base = best_base;
    unlink(ours_file.c_str());
    unlink(base_file.c_str());
    rmdir(folder);
    return mxbench::report({saving, loading}, check);
}
