// The resolution of 10,000 imported company names against an alias master
// of 200,000 entries, run through ccpydlg::resolvenames on the dialog's
// found list, against a loop that makes the same cmaster::findge calls and
// writes the same three texts with CListCtrl::SetItemText into a plain list
// (target ratio <= 1.5). Both must write the same codes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "common/benchutil.h"
#include "common/platmain.h"
#include "common/common_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "fingov/cpydlg.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strings.h"

namespace {

// Row count of both master files, so every alias code has a company row. Imported name i maps to
// alias 1 + i * 20, at most 199981, so raising kNames alone past 10000 would ask for names beyond
// the master.
constexpr int kAliases = 200000;
constexpr int kNames = 10000;

// The zero padding keeps alphabetical order equal to numeric order: 21 gives "COMPANY 0000021
// LTD".
std::string name(int i) {
    char b[40];
    std::snprintf(b, sizeof b, "COMPANY %07d LTD", i);
    return b;
}

// Builds the whole set-up once per benchmark call: three master files in a scratch directory, the
// dialog that reads them, and a plain list holding the same names in the same row order.
struct fixture {
    mxbench::scratch dir{"cpy"};
    CWnd top;
    ccpydlg* dlg = nullptr;
    CListCtrl plain;
    fixture() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        std::string co =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |co|co_code si|company_name string l60|*cobkgk1 co_code\n!!datasize " +
            std::to_string(kAliases) + "\n!!specline |co_code|company_name\n";
        // The allik3 index is keyed by type first and name second, which is the order in which
        // plainloop passes its key values.
        std::string al =
            "!!schemasize nrec 1 ndx 1 ncol 3 nseg 2 nssp 300 ntyp 3\n"
            "!!schema |ali|alias_name string l60|alliases_cocode si|alliases_coid_type string l40|"
            "*allik3 alliases_coid_type alias_name\n!!datasize " +
            std::to_string(kAliases) + "\n!!specline |alias_name|alliases_cocode|alliases_coid_type\n";
        // Codes start at 1 because plainloop treats only codes above 0 as found. Company i and its
        // alias share both name and code.
        for (int i = 1; i <= kAliases; ++i) {
            co += "!!dataline |" + std::to_string(i) + "|" + name(i) + "\n";
            al += "!!dataline |" + name(i) + "|" + std::to_string(i) + "|COMPANY\n";
        }
        mxbench::writefile(dir.path("cobkgrd.dt"), co.data(), co.size());
        mxbench::writefile(dir.path("alliases.dt"), al.data(), al.size());
        const std::string types =
            "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |mrali|co_id_type string l40|co_id string l40|co_id_isnum si|"
            "*mralitk2 co_id_type\n!!datasize 1\n!!specline |co_id_type|co_id|co_id_isnum\n"
            "!!dataline |COMPANY|Companies|0\n";
        mxbench::writefile(dir.path("mralityp.dt"), types.data(), types.size());
        // Set before setmasters, whose specs name the files written above.
        strncpyz(glob.mastersdir, dir.dir().c_str());
        top.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1300, 720), nullptr, 0);
        cvu::cv* out = nullptr;
        const std::string text = std::string(ccpydlg::ktitle) + "|qddu";
        if (rtccreate(rtcqd, ccpydlg::ktitle, &out, &top, text.c_str()) != 0) mxbench::fail("no dialog");
        dlg = dynamic_cast<ccpydlg*>(out);
        if (!dlg) mxbench::fail("no dialog");
        dlg->setmasters(
            "-commast{|masters~cobkgrd.dt} | -alliasmast{|masters~alliases.dt} | "
            "-mralimast{|masters~mralityp.dt}");
        dlg->loadtypes();
        // plainloop dereferences both globals without a check of its own, so a failed load has to
        // stop here.
        if (!commaster || !aliasmaster) mxbench::fail("no masters");
        plain.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 600, 400), &top, 5000);
        for (int c = 0; c < 4; ++c) plain.InsertColumn(c, "c", LVCFMT_LEFT, 100);
        // One name in twenty; one in ten of those unknown.
        for (int i = 0; i < kNames; ++i) {
            // Rows 7, 17, 27 and so on get a "NOBODY" name that no alias has: 1000 misses and 9000
            // hits.
            const std::string n = i % 10 == 7 ? "NOBODY " + std::to_string(i) : name(1 + i * 20);
            dlg->foundlist.addrow(("|~|0||" + n).c_str(), 0, 1, -2);
            plain.InsertItem(i, n.c_str());
        }
    }
    // The dialog is released while its parent window still exists.
    ~fixture() {
        if (dlg) dlg->release();
        top.DestroyWindow();
    }
};

// The same look-ups in a plain loop.
void plainloop(CListCtrl& list, std::vector<long>& codes) {
    crecol::cmaster& al = *aliasmaster;
    crecol::cmaster& co = *commaster;
    const int k3 = al.findndx("allik3"), ck = co.findndx("cobkgk1");
    const int an = al.findcol("alias_name"), ac = al.findcol("alliases_cocode"),
              at = al.findcol("alliases_coid_type");
    const int cc = co.findcol("co_code"), cn = co.findcol("company_name");
    al.openndx(k3);
    co.openndx(ck);
    codes.clear();
    for (int r = 0, n = list.GetItemCount(); r < n; ++r) {
        const CString entry = list.GetItemText(r, 0);
        long code = -1;
        const char* type = "";
        std::string cname;
        // A successful findge may land on a later key, so type and name are both compared again;
        // only an exact match gives a code.
        if (al.findge(k3, "COMPANY", entry.GetString()) == 0 && strieq(al.getstr(at), "COMPANY") &&
            strieq(al.getstr(an), entry.GetString())) {
            code = al.getsl(ac);
            type = "COMPANY";
        }
        // The code counts only if the company master has it too. Otherwise it falls back to -1
        // with an empty name, though the type text found above stays.
        if (code > 0 && co.findge(ck, code) == 0 && co.getsl(cc) == code)
            cname = co.getstr(cn);
        else
            code = -1;
        char digits[32];
        std::snprintf(digits, sizeof digits, "%ld", code);
        list.SetItemText(r, 1, type);
        list.SetItemText(r, 2, cname.c_str());
        list.SetItemText(r, 3, digits);
        codes.push_back(code);
    }
    al.closendx(k3);
    co.closendx(ck);
}

void BM_resolvenames(benchmark::State& state) {
    fixture f;
    std::vector<long> ours, base;
    mxbench::interleave(
        state, [&] { f.dlg->resolvenames(); }, [&] { plainloop(f.plain, base); }, {.after = [&] {
            ours.clear();
            for (int r = 0; r < f.dlg->foundlist.GetItemCount(); ++r) {
                char b[40] = "";
                // The code is in column 3 on both sides. A cell left empty reads as 0, which
                // plainloop never yields, so an unwritten row shows up as a difference.
                f.dlg->foundlist.getitemtext(b, r, 3);
                ours.push_back(std::strtol(b, nullptr, 10));
            }
            // The count must be 10000 - 1000 = 9000 after each check, so a total that grew from
            // pass to pass would fail.
            if (ours != base || f.dlg->foundcount != kNames - kNames / 10)
                mxbench::fail("codes differ (%d found)", f.dlg->foundcount);
        }});
    mxbench::target(state, 1.5);
}
// The fixed iteration count keeps the library from calling the function repeatedly to find one,
// which would rebuild the costly fixture each time.
BENCHMARK(BM_resolvenames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {}); }
