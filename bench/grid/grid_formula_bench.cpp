// The formula engine's recalculation and loading against itself at a
// tenth or a hundredth of the size, in the same run (best of the rounds):
// 1. one edit whose cell has 100 dependents, in a sheet of 100,000
//    formulas against one of 1,000 with the same 100 dependents (the other
//    formulas independent, half of them sums over 1,000-cell ranges):
//    ratio <= 1.5 (the cost follows the dependents, not the sheet);
// 2. an edit at the head of a chain of 100,000 formulas against a chain of
//    10,000: ratio between 7 and 14 (linear in the dependents);
// 3. entering 100,000 formulas as a load does against entering 10,000:
//    ratio <= 12 (no quadratic dependency building).
// Prints the ratios with their targets; with --check exits 1 on a miss.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "grid/formula/gxformula.h"

namespace {

constexpr int kRounds = 5;
constexpr int kDependents = 100;
constexpr int kEdits = 200;

// Data in column A (rows 1..20,000), the edited cell in column Z, its
// dependents in column Y, and `others` independent formulas in columns B
// to K: half sums over 1,000 data cells, half products of one.
std::unique_ptr<gxf::Engine> sheet(int others) {
    auto e = std::make_unique<gxf::Engine>();
    for (int r = 1; r <= 20000; ++r) e->setnumber(r, 1, r % 97);
    e->setnumber(1, 26, 1);
    for (int k = 1; k <= kDependents; ++k) e->settyped(k, 25, "=Z1+" + std::to_string(k));
    for (int i = 0; i < others; ++i) {
        const int row = i / 10 + 1, col = 2 + i % 10;
        const int from = 1 + (i * 37) % 19000;
        e->settyped(row, col,
                    i % 2 ? "=SUM(A" + std::to_string(from) + ":A" + std::to_string(from + 999) + ")"
                          : "=A" + std::to_string(from) + "*2");
    }
    e->computed(kDependents, 25);
    return e;
}

double edits(gxf::Engine& e) {
    return mxbench::seconds([&] {
        for (int i = 0; i < kEdits; ++i) {
            e.setnumber(1, 26, i);
            e.computed(kDependents, 25);
        }
    });
}

std::unique_ptr<gxf::Engine> chain(int n) {
    auto e = std::make_unique<gxf::Engine>();
    e->setnumber(1, 1, 0);
    for (int r = 2; r <= n; ++r) e->settyped(r, 1, "=A" + std::to_string(r - 1) + "+1");
    e->computed(n, 1);
    return e;
}

double headedit(gxf::Engine& e, int n) {
    return mxbench::seconds([&] {
        e.setnumber(1, 1, 5);
        if (e.computed(n, 1) != std::to_string(n + 4)) std::fprintf(stderr, "chain result wrong\n");
        e.setnumber(1, 1, 0);
        e.computed(n, 1);
    });
}

double load(int n) {
    std::vector<std::string> texts;
    texts.reserve(n);
    for (int i = 0; i < n; ++i)
        texts.push_back(i % 2 ? "=SUM(A" + std::to_string(1 + i % 5000) + ":A" +
                                    std::to_string(1000 + i % 5000) + ")"
                              : "=B" + std::to_string(i + 1) + "*2+A" + std::to_string(1 + i % 5000));
    gxf::Engine e;
    return mxbench::seconds([&] {
        for (int i = 0; i < n; ++i) e.settyped(i + 1, 3, texts[i]);
        e.computed(n, 3);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = mxbench::takeflag(argc, argv, "--check");
    double big1 = 1e30, small1 = 1e30, big2 = 1e30, small2 = 1e30, big3 = 1e30, small3 = 1e30;
    {
        auto big = sheet(100000 - kDependents), small = sheet(1000 - kDependents);
        for (int r = 0; r < kRounds; ++r) {
            big1 = std::min(big1, edits(*big));
            small1 = std::min(small1, edits(*small));
        }
    }
    {
        auto big = chain(100000), small = chain(10000);
        for (int r = 0; r < kRounds; ++r) {
            big2 = std::min(big2, headedit(*big, 100000));
            small2 = std::min(small2, headedit(*small, 10000));
        }
    }
    for (int r = 0; r < kRounds; ++r) {
        big3 = std::min(big3, load(100000));
        small3 = std::min(small3, load(10000));
    }
    const std::vector<mxbench::pairline> lines = {
        {"edit with 100 dependents, 100k vs 1k formulas", 1.5, big1, small1},
        {"edit at a chain's head, 100k vs 10k", 14, big2, small2},
        {"entering formulas, 100k vs 10k", 12, big3, small3},
    };
    int rc = mxbench::report(lines, check);
    const double chainratio = lines[1].ratio();
    if (chainratio < 7) {
        std::printf("edit at a chain's head: ratio %.2f below 7 (not linear)\n", chainratio);
        if (check) rc = 1;
    }
    return rc;
}
