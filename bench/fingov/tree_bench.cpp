// The code-hierarchy dialogs' fills and marks against plain baselines:
// - ccrdtratingdlg::loadagencies over an agency master of 200,000 entries
//   for 40 agencies (it jumps over each agency's entries) against a walk
//   over every entry of "mrasrk" keeping the distinct names in a set
//   (target ratio <= 0.5);
// - ceadlg::cprdtlmngr::loadtree of 20,020 products with 30,000 aliases
//   against CTreeCtrl::InsertItem of the same texts under the same parents
//   (target <= 2);
// - ceadlg::markcodes of 999 codes into that tree against one walk with a
//   hash look-up of the padded codes (target <= 3), both ending with the
//   same marks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "fingov/crdtratingdlg.h"
#include "fingov/eadlg.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"

// Generates data masters as text files, loads them into dialog objects whose own windows are not
// created here, and runs each dialog routine beside a plain equivalent on the same data. The
// fixtures write the files, then set masters, index numbers, column numbers and controls directly
// on the dialogs, so the routines have what they need without a dialog on screen. Each benchmark
// passes interleave the measured side, the baseline and a check that compares their results. The
// product checks also put the trees back to their starting state, because one fixture serves the
// whole benchmark.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// 200,000 entries over 40 agencies give 5,000 entries for each name, which is the stretch a jump
// can save.
constexpr int kAgencies = 40, kRatings = 200000;
// The products number 20 + 20 * 50 + 20 * 50 * 19 = 20,020. kMarks * 19 must not exceed the 19,000
// leaves, because prdfix picks every nineteenth one: the last index is 998 * 19 = 18,962.
constexpr int kTops = 20, kChildren = 50, kGrandchildren = 19, kAliases = 30000, kMarks = 999;

// A data master file: columns "name type", indexes "#name col col", rows
// "|"-joined.
std::string master(const char* name, const std::vector<std::string>& indexes,
                   const std::vector<std::string>& cols, const std::vector<std::string>& rows) {
    // Builds the schema and the specline in step from the same column list, so the order of values
    // in each row must be the order of cols.
    std::string schema = std::string("|") + name, spec;
    for (const auto& c : cols) {
        schema += "|" + c;
        spec += '|';
        // Copies only the name before the first space: "rating_grade string l10" adds
        // "rating_grade" to the specline, while the schema keeps the whole definition.
        spec.append(c, 0, c.find(' '));
    }
    for (const auto& x : indexes) schema += "|" + x;
    // The index, column and row counts come from the vectors, so the header cannot drift from the
    // lines that follow it.
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(indexes.size()) + " ncol " +
                    std::to_string(cols.size()) + " nseg 12 nssp 2000 ntyp 4\n!!schema " + schema +
                    "\n!!datasize " + std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// Two digits keep text order equal to number order up to 99: "02" sorts before "10", where "2"
// would not. The agency check and the pre-order of the product codes depend on this.
std::string two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

CRect place() { return CRect(0, 0, 400, 300); }

void put(const std::string& path, const std::string& text) {
    if (!mxbench::writefile(path, text.data(), text.size())) mxbench::fail("cannot write %s", path.c_str());
}

// ---- agencies -------------------------------------------------------------------------------------

struct agencyfix {
    mxbench::scratch dir{"tree_bench"};
    CWnd parent;
    ccrdtratingdlg dlg;
    agencyfix() {
        std::vector<std::string> rows;
        rows.reserve(kRatings);
        // Neighbouring rows belong to different agencies, so grouping them is left to the index.
        // For k = 123 the row is "Agency 03|G4|123|123".
        for (int k = 0; k < kRatings; ++k)
            rows.push_back("Agency " + two(k % kAgencies) + "|G" + std::to_string(k % 7) + "|" +
                           std::to_string(k) + "|" + std::to_string(k));
        const std::string path = dir.path("mrasr.dt");
        put(path, master("mrasr", {"#mrasrk rating_agency_mst rating_grade rating_inst"},
                         {"rating_agency_mst string l40", "rating_grade string l10", "rating_inst string l20",
                          "rating_seq string l10"},
                         rows));
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
        // The list is a child of the bench window, not of the dialog, so the destructor has to
        // destroy it itself.
        if (!dlg.agencies.Create(WS_CHILD | LVS_REPORT, place(), &parent, ccrdtratingdlg::kagencies))
            mxbench::fail("no list");
        dlg.agencymast.reset(path.c_str());
        if (dlg.agencymast.load() != 0) mxbench::fail("no agency master");
        // The numbers are looked up after the load and kept in the dialog; the baseline is given
        // the same ones, so it walks the same index and reads the same column.
        dlg.agencyndx = dlg.agencymast.findndx("mrasrk");
        dlg.agencycol = dlg.agencymast.findcol("rating_agency_mst");
    }
    ~agencyfix() {
        dlg.agencies.DestroyWindow();
        parent.DestroyWindow();
    }
};

// Visits all 200,000 entries and lets the set drop repeated names, leaving 40. A null column value
// is skipped, since a std::string cannot be built from it. The walk stops at the first non-zero
// return code, and the index is open only for its duration.
std::set<std::string> everyentry(crecol::cmaster& m, int ndx, int col) {
    std::set<std::string> names;
    m.openndx(ndx);
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx))
        if (const char* s = m.getstr(col)) names.insert(s);
    m.closendx(ndx);
    return names;
}

void BM_loadagencies(benchmark::State& state) {
    agencyfix f;
    std::set<std::string> names;
    mxbench::interleave(
        state,
        [&] {
            // Starts from an empty list, so that the check can expect exactly kAgencies rows
            // however often this side has run.
            f.dlg.agencies.DeleteAllItems();
            f.dlg.loadagencies();
        },
        [&] { names = everyentry(f.dlg.agencymast, f.dlg.agencyndx, f.dlg.agencycol); }, {.after = [&] {
            if (f.dlg.agencies.GetItemCount() != kAgencies ||
                names.size() != static_cast<std::size_t>(kAgencies))
                mxbench::fail("%d rows, %zu names", f.dlg.agencies.GetItemCount(), names.size());
            int r = 0;
            // A std::set iterates in ascending order, so this also requires the list to show the
            // agencies sorted by name.
            for (const std::string& n : names) {
                char text[200];
                if (n != f.dlg.agencies.getitemtext(text, r++, 0)) mxbench::fail("row %d: %s", r, text);
            }
        }});
    mxbench::target(state, 0.5);
}
BENCHMARK(BM_loadagencies)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- products -------------------------------------------------------------------------------------

struct prdfix {
    mxbench::scratch dir{"tree_bench"};
    CWnd parent;
    ceadlg ours, base;
    CTreeCtrl plain;
    std::vector<std::pair<int, std::string>> items;  // depth and text in pre-order
    std::string codes;
    prdfix() {
        std::vector<std::string> products, aliases;
        std::vector<std::string> leaves;
        // Appends each parent before its children, with two digits per level: t = 3, c = 7, g = 12
        // gives "03", then "0307", then "030712". Only the six-digit codes go into leaves.
        for (int t = 1; t <= kTops; ++t) {
            products.push_back(two(t) + "|Group " + std::to_string(t));
            for (int c = 1; c <= kChildren; ++c) {
                products.push_back(two(t) + two(c) + "|Class " + std::to_string(t * 100 + c));
                for (int g = 1; g <= kGrandchildren; ++g) {
                    const std::string code = two(t) + two(c) + two(g);
                    products.push_back(code + "|Product " + code);
                    leaves.push_back(code);
                }
            }
        }
        for (int k = 0; k < kAliases; ++k) {
            // Wraps round the 19,000 leaves: aliases 0 and 19,000 both go to the first one. The
            // first 11,000 leaves thus get two aliases and the other 8,000 get one.
            const std::string& code = leaves[static_cast<std::size_t>(k) % leaves.size()];
            aliases.push_back(code + "|Alias " + std::to_string(k));
        }
        const std::string prdpath = dir.path("mrprcod.dt"), alpath = dir.path("prdally.dt");
        put(prdpath, master("mrprcod", {"*mrprkey product_code"},
                            {"product_code string l20", "product_name_mst string l60"}, products));
        put(alpath, master("prdally", {"#prdalk2 prdally_product_code product_alias"},
                           {"prdally_product_code string l20", "product_alias string l60"}, aliases));
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0);
        const DWORD style = WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
        // Both dialogs are set up alike from the same two files, so that their trees can later be
        // compared item by item.
        for (ceadlg* d : {&ours, &base}) {
            if (!d->prdtree.Create(style, place(), &parent, ceadlg::kprdtree)) mxbench::fail("no tree");
            d->prdtree.bindudlr();
            d->aliasmast.reset(alpath.c_str());
            if (d->aliasmast.load() != 0) mxbench::fail("no alias master");
            d->aliasndx = d->aliasmast.findndx("prdalk2");
            d->aliascol = d->aliasmast.findcol("product_alias");
            d->aliascodecol = d->aliasmast.findcol("prdally_product_code");
            d->prdmngr = std::make_unique<ceadlg::cprdtlmngr>(d, prdpath.c_str());
        }
        if (!plain.Create(style, place(), &parent, 1)) mxbench::fail("no plain tree");
        // The texts and depths the baseline inserts: those of a first fill.
        if (base.prdmngr->loadtree(&base.prdtree) != 0) mxbench::fail("no fill");
        for (HTREEITEM i = base.prdtree.GetRootItem(); i; i = base.prdtree.nextitem(i)) {
            char text[ctreectrl::ktextsize];
            base.prdtree.getitemtext(text, i);
            items.emplace_back(base.prdmngr->itemdepth(i, &base.prdtree), text);
        }
        // Every nineteenth leaf, the later half first.
        for (int k = 0; k < kMarks; ++k) {
            // Takes the first leaf of 999 of the 1,000 classes, each once. k = 0 gives 499 * 19 =
            // 9,481, k = 499 gives 18,962, and k = 500 wraps to 0. The codes therefore do not
            // arrive in tree order.
            const std::size_t at = (static_cast<std::size_t>(k + kMarks / 2) % kMarks) * 19;
            codes += (codes.empty() ? "" : "|") + leaves[at];
        }
    }
    ~prdfix() {
        for (ceadlg* d : {&ours, &base}) d->prdtree.DestroyWindow();
        plain.DestroyWindow();
        parent.DestroyWindow();
    }
};

// Needs the items in pre-order. parents[d] holds the latest item at depth d, so parents[depth - 1]
// is the parent of the item being added. The array covers depths 0 to 20.
void insertplain(CTreeCtrl& tree, const std::vector<std::pair<int, std::string>>& items) {
    HTREEITEM parents[21] = {};
    for (const auto& [depth, text] : items) {
        HTREEITEM item =
            tree.InsertItem(text.c_str(), 0, 0, depth > 0 ? parents[depth - 1] : TVI_ROOT, TVI_LAST);
        parents[depth] = item;
    }
}

void BM_loadtree(benchmark::State& state) {
    prdfix f;
    mxbench::interleave(
        state, [&] { f.ours.prdmngr->loadtree(&f.ours.prdtree); }, [&] { insertplain(f.plain, f.items); },
        {.after = [&] {
            const UINT n = f.ours.prdtree.GetCount();
            if (n != f.items.size() || f.plain.GetCount() != n) mxbench::fail("%u items", n);
            // Both fills add to what is there, so both trees must be empty before another round or
            // the counts would no longer match items.
            f.ours.prdtree.DeleteAllItems();
            f.plain.DeleteAllItems();
        }});
    mxbench::target(state, 2);
}
BENCHMARK(BM_loadtree)->Unit(benchmark::kMillisecond)->Iterations(5);

// One walk: an item is marked when its padded code is one of the codes.
void onewalk(ceadlg& d, const std::string& codes) {
    ctlmngr* m = d.prdmngr.get();
    std::unordered_set<std::string> wanted;
    char padded[ctlmngr::kcodesize];
    for (std::size_t at = 0;;) {
        const std::size_t bar = codes.find('|', at);
        // At the last code bar is npos, and bar - at is then a huge count that substr cuts to the
        // rest of the text. The break must come before at = bar + 1, which would wrap to 0 and
        // start over.
        wanted.insert(m->padcode(padded, sizeof padded, codes.substr(at, bar - at).c_str()));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    for (HTREEITEM i = d.prdtree.GetRootItem(); i; i = d.prdtree.nextitem(i))
        if (wanted.count(m->itemcode(padded, sizeof padded, i, &d.prdtree, 1, nullptr)))
            d.prdtree.setimage(i, 1);
}

void BM_markcodes(benchmark::State& state) {
    prdfix f;
    f.ours.prdmngr->loadtree(&f.ours.prdtree);
    mxbench::interleave(
        state, [&] { f.ours.markcodes(ceadlg::kprd, f.codes.c_str()); }, [&] { onewalk(f.base, f.codes); },
        {.after = [&] {
            int marked = 0;
            // Both trees were filled from the same files, so stepping through them together pairs
            // the same items.
            for (HTREEITEM a = f.ours.prdtree.GetRootItem(), b = f.base.prdtree.GetRootItem(); a && b;
                 a = f.ours.prdtree.nextitem(a), b = f.base.prdtree.nextitem(b)) {
                int ia = 0, ib = 0;
                f.ours.prdtree.getimage(&ia, a);
                f.base.prdtree.getimage(&ib, b);
                if (ia != ib) mxbench::fail("marks differ");
                marked += ia == 1;
            }
            // Equal marks alone would also hold if neither side had marked anything; the exact
            // count rules that out.
            if (marked != kMarks) mxbench::fail("%d marked", marked);
            // Clears the marks on both sides, so that marks left from one round cannot satisfy the
            // check of the next.
            f.ours.prdtree.setallimages(0);
            f.base.prdtree.setallimages(0);
        }});
    mxbench::target(state, 3);
}
BENCHMARK(BM_markcodes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
