// The product classification tree of "Product-wise Energy Consumption"
// over 20,020 products, every other one with an alias:
//  - the tree with aliases against the code manager's own filltree of the
//    same master without them (target ratio <= 1.5: alias look-ups are
//    index seeks, never scans); both trees hold every product;
//  - the marking of a recalled command's codes (cpendlg::markcodes): 1,000
//    codes, every tenth a whole branch ("0103*"), against the code
//    manager's pastecodes of the same codes into the same tree (target
//    ratio <= 3); both mark the same items.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "products/pendlg.h"

// Writes two text masters to a scratch folder, loads them into a picker whose controls sit on a
// bare parent window, and times the picker against the code manager on that data. The fixture
// creates the controls, then runs setup, both master calls and fill, stopping at the first
// failure. Each benchmark builds its own fixture and checks the counts of both sides in the after
// hook. The recalled codes are collected in the loop that writes the products, so each one names a
// product in the file.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kGroups = 20, kChildren = 50, kLeaves = 19;
// A group, its 50 children and their 19 leaves each: 20 * (1 + 50 * (1 + 19)) = 20,020. The tree
// check relies on this number, so it must follow the loops in the fixture.
constexpr int kProducts = kGroups * (1 + kChildren * (1 + kLeaves));

// The row count stands ahead of the data lines, so the caller must know it beforehand: kProducts
// for the products, half of that for the aliases.
std::string head(const char* schema, int rows, const char* spec) {
    return std::string("!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n!!schema ") + schema +
           "\n!!datasize " + std::to_string(rows) + "\n!!specline " + spec + "\n";
}

struct fixture {
    mxbench::scratch dir{"products"};
    CWnd parent;
    cpendlg dlg;
    std::string codes;  // the recalled value
    std::string codepath;
    fixture() {
        std::string c =
            head("|mrprcod|product_code string l20|product_name_mst string l60|*mrprkey product_code",
                 kProducts, "|product_code|product_name_mst");
        std::string a = head(
            "|prdally|prdally_product_code string l20|product_alias string l60|*prdalk2 prdally_product_code",
            kProducts / 2, "|prdally_product_code|product_alias");
        char line[160];
        int n = 0, taken = 0;
        auto add = [&](const char* cd) {
            std::snprintf(line, sizeof line, "!!dataline |%s|Product %s\n", cd, cd);
            c += line;
            // Products 0, 2, 4 and so on get an alias: "01" has one, "0101" none, "010101" one
            // again. That makes the 10,010 lines announced in the alias header.
            if (n++ % 2 == 0) {
                char padded[32];
                // The alias key is the code filled up with zeros to 20 characters: "0103" is
                // followed by a 0 printed 16 wide. Codes must stay shorter than 20, since a width
                // of 0 still prints one digit.
                std::snprintf(padded, sizeof padded, "%s%0*d", cd, 20 - static_cast<int>(std::strlen(cd)), 0);
                std::snprintf(line, sizeof line, "!!dataline |%s|Alias %s\n", padded, cd);
                a += line;
            }
        };
        for (int g = 1; g <= kGroups; ++g) {
            char gc[8], cc[8], lc[8];
            std::snprintf(gc, sizeof gc, "%02d", g);
            add(gc);
            for (int ch = 1; ch <= kChildren; ++ch) {
                std::snprintf(cc, sizeof cc, "%02d%02d", g, ch);
                add(cc);
                for (int l = 1; l <= kLeaves; ++l) {
                    std::snprintf(lc, sizeof lc, "%02d%02d%02d", g, ch, l);
                    add(lc);
                    // Every 19th leaf's code, every tenth code its branch.
                    if (l == ch % kLeaves + 1 && taken < 1000) {
                        // Each of the 1,000 children yields one code, from a leaf position that
                        // moves with ch: child 0101 gives "010102", child 0119 gives "011901". The
                        // tenth code is a whole child, "0110*".
                        codes += taken ? "|" : "";
                        codes += taken % 10 == 9 ? std::string(cc) + "*" : std::string(lc);
                        ++taken;
                    }
                }
            }
        }
        const std::string cp = dir.path("mrprcod.dt"), ap = dir.path("prdally.dt");
        codepath = cp;
        mxbench::writefile(cp, c.data(), c.size());
        mxbench::writefile(ap, a.data(), a.size());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0);
        dlg.picker.tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &parent, cpendlg::ktree);
        dlg.picker.list.Create(WS_CHILD | LVS_REPORT, CRect(300, 0, 600, 600), &parent,
                               cpendlg::kproductlist);
        dlg.picker.selected.Create(WS_CHILD | LVS_REPORT, CRect(600, 0, 900, 600), &parent,
                                   cpendlg::kselected);
        if (dlg.picker.setup(&parent) != 0 || dlg.picker.setaliasmaster(ap.c_str()) != 0 ||
            dlg.picker.setcodemaster(cp.c_str()) != 0 || dlg.picker.fill() != 0)
            mxbench::fail("masters did not load");
    }
    // Runs before the members are destroyed, so the child windows go while their C++ objects still
    // exist.
    ~fixture() { parent.DestroyWindow(); }
    int marked() const { return dlg.picker.selected.GetItemCount(); }
};

void BM_fillaliastree(benchmark::State& state) {
    fixture f;
    ctreectrl plain{nullptr, nullptr};
    plain.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &f.parent, 1047);
    plain.SetImageList(&f.dlg.picker.images, TVSIL_NORMAL);
    ctlmngr base(f.codepath.c_str(), "mrprkey", "product_code", "2|2|2|2|2|2|2|2|2|2", "product_name_mst",
                 nullptr);
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state,
        [&] {
            // Each side empties its own tree first; otherwise a second round would start from a
            // full tree.
            f.dlg.picker.tree.DeleteAllItems();
            ours = f.dlg.picker.filltree();
        },
        [&] {
            plain.DeleteAllItems();
            theirs = base.filltree(&plain, 0);
        },
        {.after = [&] {
            if (ours != 0 || theirs != 0) mxbench::fail("filltree failed: %d / %d", ours, theirs);
            const int n = static_cast<int>(f.dlg.picker.tree.GetCount()),
                      m = static_cast<int>(plain.GetCount());
            if (n != kProducts || m != kProducts) mxbench::fail("%d and %d items of %d", n, m, kProducts);
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_fillaliastree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_markcodes(benchmark::State& state) {
    fixture f;
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state,
        [&] {
            f.dlg.picker.unselectall();
            f.dlg.markcodes(f.codes.c_str());
            // Both sides mark into the same picker, so the count is saved before the other side
            // clears it.
            ours = f.marked();
        },
        [&] {
            f.dlg.picker.unselectall();
            f.dlg.picker.paste(f.codes.c_str());
            theirs = f.marked();
        },
        {.after = [&] {
            // Of the 1,000 codes 100 are branches. If a branch marked only itself the count would
            // stop at 1,000, so a higher one shows that its children were marked too.
            if (ours <= 1000 || ours != theirs) mxbench::fail("marked %d and %d items", ours, theirs);
        }});
    mxbench::target(state, 3.0);
}
BENCHMARK(BM_markcodes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
