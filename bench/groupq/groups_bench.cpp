// "Structured Search on Products & Raw Materials Groups" over a product
// master of 20,020 products (20 groups of 50 children of 19 leaves, codes
// of two-digit levels), each with an alias, and a unit master of 200,200
// records (every product with two units for each of the five product
// fields):
// - BM_filltreewithaliases: the dialog's product tree with aliases and its
//   flat list against ctlmngr::filltree of the same code master into a
//   plain tree (target ratio <= 2); both trees hold every product.
// - BM_refreshunits: the rebuild of the product unit combos for 25 ticked
//   groups of 100 leaves each against one pass over the same index ranges
//   (the same codes, the same five fields) that only counts the records
//   (target ratio <= 2); the combos' counts must add up to that count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "frame/ctlmngr.h"
#include "groupq/grpdlg.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

// A fixture writes three master files into a scratch folder and opens the dialog on them; each
// benchmark then times one dialog call against a simpler pass over the same data.
// mxbench::interleave takes both sides and an after hook that compares their results, and
// mxbench::target takes the allowed ratio. The fixture has to finish loading before a benchmark
// starts, because tree handles and index numbers are taken from the loaded dialog. Row counts and
// expected totals follow from the constants below and the dialog's own tables.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A child with its leaves is 20 products, 50 of those and their group make 1,001, and 20 groups
// give 20,020. Each of the three counts must stay below 100 to fit a two-digit code level.
constexpr int kGroups = 20, kChildren = 50, kLeaves = 19;
constexpr int kProducts = kGroups * (1 + kChildren * (1 + kLeaves));
// Taken from the dialog's constants, so the load and the expected counts follow a change there.
constexpr int kTicked = cgrpdlg::kmaxticked, kMembers = cgrpdlg::kmaxmembers;
constexpr int kUnitsPerField = 2;
constexpr const char* kUnitNames[] = {"Tonnes", "Bags", "Units", "Litres", "Kilolitres", "Numbers", "Metres"};
constexpr int kUnitNameCount = static_cast<int>(sizeof kUnitNames / sizeof kUnitNames[0]);

// rows is the number of data lines the caller will append, and segs the number of key columns: 1
// for the product and alias keys, 2 for the unit key of field and product.
std::string head(const char* schema, int rows, const char* spec, int segs) {
    return std::string("!!schemasize nrec 1 ndx 1 ncol 3 nseg ") + std::to_string(segs) +
           " nssp 800 ntyp 4\n!!schema " + schema + "\n!!datasize " + std::to_string(rows) + "\n!!specline " +
           spec + "\n";
}

// The product fields of the unit panel (products = 1).
std::vector<const char*> productfields() {
    // The pointers refer to the text of cgrpdlg::kunitrows, so they need no owner. They keep the
    // order of the table rows, which the unit file and the counting pass both follow.
    std::vector<const char*> out;
    for (const auto& r : cgrpdlg::kunitrows)
        if (r.products) out.push_back(r.field);
    return out;
}

// Members are destroyed in reverse order, so dir, being declared first, outlives the dialog and
// the masters read from it.
struct fixture {
    mxbench::scratch dir{"groupq-grp"};
    CWnd parent;
    cgrpdlg dlg;
    std::string codepath;
    fixture() {
        const std::vector<const char*> fields = productfields();
        std::string c =
            head("|mrprcod|product_code string l20|product_name_mst string l60|*mrprkey product_code",
                 kProducts, "|product_code|product_name_mst", 1);
        std::string a = head(
            "|prdally|prdally_product_code string l20|product_alias string l60|*prdalk2 prdally_product_code",
            kProducts, "|prdally_product_code|product_alias", 1);
        // 20,020 products by five fields by two units make 200,200; the nested loops that write
        // the unit lines must produce exactly this many.
        const int units = kProducts * static_cast<int>(fields.size()) * kUnitsPerField;
        std::string u = head(
            "|mrprunit|mrprunit_prod_field string l10|mrprunit_product_code string l22"
            "|prod_unit_name string l60|*mrpruk1 mrprunit_prod_field mrprunit_product_code",
            units, "|mrprunit_prod_field|mrprunit_product_code|prod_unit_name", 2);
        std::vector<std::string> padded;
        padded.reserve(kProducts);
        char line[200];
        // Adds one product under two forms of its code: the bare one goes to the product master,
        // the one padded with zeros to 20 digits to the alias master. The padded form is also kept
        // for the unit records.
        auto add = [&](const char* cd) {
            std::snprintf(line, sizeof line, "!!dataline |%s|Product %s\n", cd, cd);
            c += line;
            char pad[32];
            // Prints a zero in a field as wide as the missing digits, so "0102" gets 16 zeros. A
            // code has to be shorter than 20 characters, since even a width of 0 would print one
            // digit.
            std::snprintf(pad, sizeof pad, "%s%0*d", cd, 20 - static_cast<int>(std::strlen(cd)), 0);
            std::snprintf(line, sizeof line, "!!dataline |%s|Alias %s\n", pad, cd);
            a += line;
            padded.emplace_back(pad);
        };
        // A parent is written before its children, which gives ascending string order: 01, 0101,
        // 010101, 010102.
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
        for (std::size_t f = 0; f < fields.size(); ++f)
            for (std::size_t p = 0; p < padded.size(); ++p)
                for (int k = 0; k < kUnitsPerField; ++k) {
                    // The two units of a product lie three places apart in a list of seven names,
                    // so they always differ: the first product gets Tonnes and Litres for the
                    // first field, Bags and Kilolitres for the second.
                    std::snprintf(line, sizeof line, "!!dataline |%s|%s|%s\n", fields[f], padded[p].c_str(),
                                  kUnitNames[(p + f + static_cast<std::size_t>(k) * 3) % kUnitNameCount]);
                    u += line;
                }
        codepath = dir.path("mrprcod.dt");
        mxbench::writefile(codepath, c.data(), c.size());
        mxbench::writefile(dir.path("prdally.dt"), a.data(), a.size());
        mxbench::writefile(dir.path("mrprunit.dt"), u.data(), u.size());
        // No "products.pgp" in the working folder: one empty default group.
        strncpyz(glob.mastersdir, dir.dir().c_str());
        strncpyz(glob.workdir, dir.dir().c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1400, 900), nullptr, 0);
        if (dlg.create(&parent, cgrpdlg::ktitle) != 0) mxbench::fail("no dialog");
        // The paths are given relative to "masters", so glob.mastersdir must already hold the
        // scratch folder.
        dlg.setmasters(
            "-prdalmast{|masters~prdally.dt} -prcodmast{|masters~mrprcod.dt} "
            "-prunitmast{|masters~mrprunit.dt}");
        // setmasters has to leave the tree filled, so a missing manager or a wrong item count is
        // caught here and not in the middle of a timing.
        if (!dlg.picker.manager() || static_cast<int>(dlg.picker.tree.GetCount()) != kProducts)
            mxbench::fail("product tree holds %u of %d", dlg.picker.tree.GetCount(), kProducts);
        if (!dlg.unitmast.isloaded() || dlg.unitndx < 0) mxbench::fail("no unit master");
    }
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }
};

void BM_filltreewithaliases(benchmark::State& state) {
    fixture f;
    ctreectrl plain{nullptr, nullptr};
    plain.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &f.parent, 1047);
    plain.SetImageList(&f.dlg.productimages, TVSIL_NORMAL);
    // Ten levels of two digits cover the 20 characters of product_code, though the codes made here
    // use three levels at most. The manager is built once, outside the timed part.
    ctlmngr base(f.codepath.c_str(), "mrprkey", "product_code", "2|2|2|2|2|2|2|2|2|2", "product_name_mst",
                 nullptr);
    // Both start at -1, so a side that never ran cannot pass the check for 0.
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state,
        [&] {
            // Each side empties its own tree first. The flat list is not emptied here, yet it must
            // end at 20,020 rows, so the fill has to replace the old rows and not add to them.
            f.dlg.picker.tree.DeleteAllItems();
            ours = f.dlg.filltreewithaliases();
        },
        [&] {
            plain.DeleteAllItems();
            theirs = base.filltree(&plain, 0);
        },
        {.after = [&] {
            if (ours != 0 || theirs != 0) mxbench::fail("fill failed: %d / %d", ours, theirs);
            const int n = static_cast<int>(f.dlg.picker.tree.GetCount()),
                      m = static_cast<int>(plain.GetCount());
            if (n != kProducts || m != kProducts) mxbench::fail("%d and %d items of %d", n, m, kProducts);
            if (f.dlg.picker.list.GetItemCount() != kProducts)
                mxbench::fail("list holds %d of %d", f.dlg.picker.list.GetItemCount(), kProducts);
        }});
    mxbench::target(state, 2.0);
}
// A fixed iteration count spares the library's search for one, which would call the function again
// and build the whole fixture each time.
BENCHMARK(BM_filltreewithaliases)->Unit(benchmark::kMillisecond)->Iterations(5);

// The leaves of the product tree in tree order.
std::vector<HTREEITEM> leaves(ctreectrl& t) {
    // An item without children counts as a leaf at whatever depth. The handles are good only until
    // the tree is filled again.
    std::vector<HTREEITEM> out;
    for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i, nullptr))
        if (!t.GetChildItem(i)) out.push_back(i);
    return out;
}

void BM_refreshunits(benchmark::State& state) {
    fixture f;
    cgrpdlg& d = f.dlg;
    // 25 ticked groups of 100 leaves spread over the tree (every 7th).
    const std::vector<HTREEITEM> all = leaves(d.picker.tree);
    if (static_cast<int>(all.size()) != kGroups * kChildren * kLeaves)
        mxbench::fail("%zu leaves", all.size());
    d.ondeleteall();
    for (int g = 0; g < kTicked; ++g) {
        const std::string name = "Bench " + std::to_string(g + 1);
        HTREEITEM group = d.addgroup(name.c_str());
        if (!group) mxbench::fail("no group %s", name.c_str());
        // The last pick is 2,499 * 7 = 17,493, below the 19,000 leaves, so the modulo does not
        // wrap at these sizes. As 7 shares no factor with 19,000, picks would stay distinct even
        // after a wrap, until every leaf is used.
        for (int m = 0; m < kMembers; ++m)
            d.addmember(group, all[static_cast<std::size_t>((g * kMembers + m) * 7) % all.size()]);
        d.settick(group, 1);
    }
    std::string info;
    // info is not read afterwards; the call confirms before the timing that the groups make a
    // query.
    if (d.buildgroupinfo(info) != 0) mxbench::fail("the groups make no query");
    d.CheckDlgButton(cgrpdlg::kshowunits, BST_CHECKED);
    // The member codes as the rebuild takes them, for the counting pass.
    std::vector<std::string> codes;
    for (HTREEITEM g = d.groups.GetRootItem(); g; g = d.groups.GetNextSiblingItem(g))
        for (HTREEITEM c = d.groups.GetChildItem(g); c; c = d.groups.GetNextSiblingItem(c))
            codes.push_back(d.productcode(d.productof(c), 0));
    if (static_cast<int>(codes.size()) != kTicked * kMembers) mxbench::fail("%zu codes", codes.size());
    const std::vector<const char*> fields = productfields();
    crecol::cmaster& um = d.unitmast;
    // Stays at -1 if the counting pass cannot open the index, and then the comparison in the after
    // hook fails.
    long counted = -1;
    mxbench::interleave(
        state, [&] { d.refreshunits(1); },
        [&] {
            long n = 0;
            if (um.openndx(d.unitndx) < 0) return;
            for (const std::string& code : codes) {
                const int len = static_cast<int>(code.size());
                for (const char* field : fields) {
                    // findge lands on the first key not below the field and code, and next walks
                    // on from there until the range is left. Each pair of field and code yields
                    // two records here.
                    for (int rc = um.findge(d.unitndx, field, code.c_str()); rc == 0;
                         rc = um.next(d.unitndx)) {
                        const char* product = um.getstr(d.unitproduct);
                        const char* fv = um.getstr(d.unitfield);
                        // Only the length of the code is compared, so a code shorter than the
                        // 20-digit key matches as a prefix. The field is tested too, because after
                        // the last product of one field the index runs on into another.
                        if (!product || !fv || stricmpn(product, code.c_str(), len) != 0 ||
                            !strieq(fv, field))
                            break;
                        ++n;
                    }
                }
            }
            // um is the dialog's own unit master, so the index is closed again before the other
            // side runs.
            um.closendx(d.unitndx);
            counted = n;
        },
        {.after = [&] {
            long sum = 0;
            // The item data of a combo entry is the number of records behind that unit, so adding
            // it up over the combos gives a total to set against the counting pass. Rows without
            // products are left out, as the unit file has no records for them.
            for (int i = 0; i < 6; ++i) {
                if (!cgrpdlg::kunitrows[i].products) continue;
                CComboBoxEx& cb = d.unitcombos[i];
                if (!cb.GetSafeHwnd() || cb.GetCount() == 0) mxbench::fail("unit combo %d empty", i);
                for (int k = 0; k < cb.GetCount(); ++k) sum += static_cast<long>(cb.GetItemData(k));
            }
            // 25 groups of 100 members, five fields and two units give 25,000. This also catches
            // the case where both sides agree on a wrong number.
            const long want =
                static_cast<long>(kTicked) * kMembers * static_cast<long>(fields.size()) * kUnitsPerField;
            if (sum != counted || counted != want)
                mxbench::fail("units %ld, counted %ld, want %ld", sum, counted, want);
        }});
    mxbench::target(state, 2.0);
}
BENCHMARK(BM_refreshunits)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The BENCHMARK lines register their functions during static initialisation, so main needs no list
// of them.
int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
