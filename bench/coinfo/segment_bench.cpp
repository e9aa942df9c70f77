// The product classification tree of "Business Segment-wise Information":
// cprdpicker::filltree over 20,020 products (20 groups of 50 of 19) with
// two aliases each, against the code manager's own filltree of the same
// code master without aliases (target ratio <= 2: one alias look-up per
// product, never a scan). Both trees must hold every product.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "pwrp/prdpicker.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// Each level counts its own node as well as those below it: a child with its 19 leaves is 20
// products, a group with 50 such children is 1 + 1000 = 1001, and 20 groups give 20,020.
constexpr int kGroups = 20, kChildren = 50, kLeaves = 19;
constexpr int kProducts = kGroups * (1 + kChildren * (1 + kLeaves));
constexpr char kFormat[] = "2|2|2|2|2|2|2|2|2|2";

// Both masters share this header, whose counts are fixed, so a schema passed in must have two
// columns and one index. rows must match the data lines the caller appends afterwards.
std::string head(const char* schema, int rows, const char* spec) {
    return std::string("!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n!!schema ") + schema +
           "\n!!datasize " + std::to_string(rows) + "\n!!specline " + spec + "\n";
}

struct fixture {
    mxbench::scratch dir{"segment"};
    CWnd parent;
    cprdpicker picker;
    ctreectrl plain{nullptr, nullptr};
    std::string codes, aliases;
    fixture() {
        std::string c =
            head("|mrprcod|product_code string l20|product_name_mst string l60|*mrprkey product_code",
                 kProducts, "|product_code|product_name_mst");
        std::string a = head(
            "|prdally|prdally_product_code string l20|product_alias string l60|*prdalk2 prdally_product_code",
            2 * kProducts, "|prdally_product_code|product_alias");
        char code[32], line[160];
        // Adds one product row and its two alias rows. line is reused for both; at a six-digit
        // code the alias pair takes 92 characters of its 160.
        auto add = [&](const char* cd) {
            std::snprintf(line, sizeof line, "!!dataline |%s|Product %s\n", cd, cd);
            c += line;
            // The alias rows are keyed by the code filled up to 20 places with zeros, while the
            // product rows keep the short form: 0101 is stored here as 01010000000000000000.
            std::snprintf(code, sizeof code, "%-20s", cd);
            for (char& ch : code)
                if (ch == ' ') ch = '0';
            std::snprintf(line, sizeof line, "!!dataline |%s|Alias %s\n!!dataline |%s|Other %s\n", code, cd,
                          code, cd);
            a += line;
        };
        // A parent is added before its children, so the rows come in ascending code order: 01,
        // 0101, 010101, 010102.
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
                }
            }
        }
        codes = dir.path("mrprcod.dt");
        aliases = dir.path("prdally.dt");
        mxbench::writefile(codes, c.data(), c.size());
        mxbench::writefile(aliases, a.data(), a.size());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0);
        picker.tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &parent, 1046);
        picker.list.Create(WS_CHILD | LVS_REPORT, CRect(300, 0, 600, 600), &parent, 1201);
        picker.selected.Create(WS_CHILD | LVS_REPORT, CRect(600, 0, 900, 600), &parent, 1295);
        plain.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &parent, 1047);
        // The chain stops at the first call that does not return 0, so fill runs only once both
        // masters have loaded.
        if (picker.setup(&parent) != 0 || picker.setaliasmaster(aliases.c_str()) != 0 ||
            picker.setcodemaster(codes.c_str()) != 0 || picker.fill() != 0)
            mxbench::fail("masters did not load");
        // The same kind of tree on both sides: the marks' images too.
        plain.SetImageList(&picker.images, TVSIL_NORMAL);
    }
    // The windows go first, while the control objects still exist. The members then go in reverse
    // order, so plain goes before the picker whose images it uses, and the folder goes last.
    ~fixture() { parent.DestroyWindow(); }
};

void BM_filltree(benchmark::State& state) {
    fixture f;
    ctlmngr base(f.codes.c_str(), "mrprkey", "product_code", kFormat, "product_name_mst", nullptr);
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state,
        [&] {
            // Clearing is timed on both sides, so each pays for removing the items of its previous
            // run as well as for adding new ones.
            f.picker.tree.DeleteAllItems();
            ours = f.picker.filltree();
        },
        [&] {
            f.plain.DeleteAllItems();
            theirs = base.filltree(&f.plain, 0);
        },
        {.after = [&] {
            if (ours != 0 || theirs != 0) mxbench::fail("filltree failed: %d / %d", ours, theirs);
            // The counts cover whole trees, so a product added once for each of its aliases would
            // show up here as a surplus.
            const int n = static_cast<int>(f.picker.tree.GetCount()),
                      m = static_cast<int>(f.plain.GetCount());
            if (n != kProducts || m != kProducts) mxbench::fail("%d and %d items of %d", n, m, kProducts);
        }});
    mxbench::target(state, 2.0);
}
// With five iterations and the order alternating, ours goes first in the first, third and fifth.
BENCHMARK(BM_filltree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
