// The technical chart dialog's company list, filled from a user start set
// of 5,000 company codes against a company master of 20,000 rows:
//  - ours: ctchartdlg::loadstartset("USER|<set>") on a shown dialog of a
//    list layout ("-type{ME}"): the set file read line by line, each code
//    looked up in the master, the row added in proper case with its code,
//    the progress window shown at the first row and stepped at most every
//    50 ms;
//  - baseline: the same file read, the same codes looked up in the same
//    master index and the same rows appended to a second list of the same
//    kind, shown over the same rectangle of the dialog, with InsertItem and
//    SetItemText, redrawing off around the loop.
// Both sides run after the fixture's first paints (the dialog's and a
// progress window's), so that one-time costs of the process stay out.
// Target ratio <= 2: no search of the list per row (the set's rows are
// added without the uniqueness check), no repaint per row. Both lists are
// compared row by row after every iteration and emptied outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/clistctrl.h"
#include "core/cprogressdlg.h"
#include "shared/frameutil.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "techcharts/tchartdlg.h"
#include "textutil/strings.h"
#include "viewer/qvmaster.h"
#include "win32/files.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kCompanies = 20000, kSet = 5000;
constexpr char kSetName[] = "bench5000";

// Company i's code: spread out, not in row order of any simple step.
long long codeof(int i) { return 100000 + 7LL * i; }

struct fixture {
    mxbench::scratch dir{"techcharts"};
    CWnd parent;
    ctchartdlg dlg{nullptr};
    clistctrl plain{0};
    std::string setpath;

    fixture() {
        // The company master: co_code (indexed) and an upper-case name.
        std::string m =
            "!!schemasize nrec 1 ndx 1 ncol 2 nseg 6 nssp 800 ntyp 3\n"
            "!!schema |cobkgrd|co_code si|company_name string l60|*cobkgk1 co_code\n"
            "!!datasize " +
            std::to_string(kCompanies) + "\n!!specline |co_code|company_name\n";
        char line[200];
        for (int i = 0; i < kCompanies; ++i) {
            std::snprintf(line, sizeof line, "!!dataline |%lld|ACME %s INDUSTRIES NO %d LTD\n", codeof(i),
                          i % 3 ? "STEEL" : "TEXTILE", i);
            m += line;
        }
        const std::string mpath = dir.path("cobkgrd.dt");
        mxbench::writefile(mpath, m.data(), m.size());
        delete commaster;
        commaster = new crecol::cmaster(mpath.c_str());
        if (commaster->load() != 0) mxbench::fail("the company master did not load");
        // The set: 5,000 distinct codes of the master in scattered order
        // (every fourth company, stepped by a prime), some lines padded.
        std::string s;
        for (int k = 0; k < kSet; ++k) {
            const int i = static_cast<int>((static_cast<long long>(k) * 1231) % kSet) * 4;
            std::snprintf(line, sizeof line, k % 10 == 0 ? "  %lld \r\n" : "%lld\n", codeof(i));
            s += line;
        }
        strncpyz(glob.usersetsdir, dir.dir().c_str());
        setpath = dir.path(kSetName);
        mxbench::writefile(setpath, s.data(), s.size());

        parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0);
        if (dlg.create(&parent) != 0) mxbench::fail("no dialog");
        const int rc = dlg.init("ChartContainer -type{ME}");
        if (rc != 0 || !ctchartdlg::hasentitylist(dlg.getlayout()))
            mxbench::fail("no list layout (%d, kind %d)", rc, dlg.getlayout());
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.ShowWindow(SW_SHOW);
        if (!(dlg.entities.GetStyle() & WS_VISIBLE)) mxbench::fail("the list is hidden");
        // The baseline's list: the same kind, size and columns, shown.
        CRect r;
        dlg.entities.GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, r, &dlg, 2001);
        plain.insertcolumn(0, "Select Company", 'l', 150, 0);
        plain.insertcolumn(1, "", 'l', 0, 0);
        plain.lockcolumn(1, 1);
        AfxPumpPendingMessages();
        // The process's first paint of a progress bar starts the toolkit's
        // thread pool (tens of milliseconds, once a process, not once a
        // load): one progress window shown and painted before the timing,
        // as the dialog itself is.
        cprogressdlg warm;
        if (warm.create(&dlg)) {
            warm.ShowWindow(SW_SHOW);
            AfxPumpPendingMessages();
            warm.DestroyWindow();
        }
    }
    ~fixture() {
        plain.DestroyWindow();
        dlg.DestroyWindow();
        parent.DestroyWindow();
        delete commaster;
        commaster = nullptr;
    }

    // The set read, looked up and appended the direct way: rows added.
    int direct() {
        std::FILE* in = win32::fopen(setpath.c_str(), "r");
        if (!in) return -1;
        qv::index ix(commaster, "cobkgk1");
        const int namecol = ix.col("company_name");
        plain.SetRedraw(FALSE);
        char text[2000], code[2000], name[2000];
        int added = 0;
        while (std::fgets(text, sizeof text, in)) {
            strtrimlr(code, text, " \t\r\n");
            if (streq(code, ";")) continue;
            const long long n = std::strtoll(code, nullptr, 10);
            if (n <= 0 || commaster->findeq(ix.ndx(), n) != 0) continue;
            strncpyz(name, ix.text(namecol));
            propercase(name);
            const int row = plain.InsertItem(LVIF_TEXT | LVIF_PARAM, plain.GetItemCount(), name, 0, 0, 0, 0);
            if (row >= 0) plain.SetItemText(row, 1, code);
            ++added;
        }
        std::fclose(in);
        plain.SetRedraw(TRUE);
        plain.Invalidate(TRUE);
        return added;
    }
};

// Both lists hold the same rows.
void same(clistctrl& a, clistctrl& b) {
    if (a.GetItemCount() != kSet || b.GetItemCount() != kSet)
        mxbench::fail("rows %d and %d of %d", a.GetItemCount(), b.GetItemCount(), kSet);
    char x[200], y[200];
    for (int r = 0; r < kSet; ++r)
        for (int c = 0; c < 2; ++c)
            if (!streq(a.getitemtext(x, r, c), b.getitemtext(y, r, c)))
                mxbench::fail("row %d column %d: \"%s\" and \"%s\"", r, c, x, y);
}

void BM_loadstartset(benchmark::State& state) {
    fixture f;
    const std::string set = std::string("USER|") + kSetName;
    int ours = -1, theirs = -1;
    mxbench::interleave(
        state, [&] { ours = f.dlg.loadstartset(set.c_str()); }, [&] { theirs = f.direct(); }, {.after = [&] {
            if (ours != 0 || theirs != kSet) mxbench::fail("loadstartset %d, direct %d rows", ours, theirs);
            same(f.dlg.entities, f.plain);
            f.dlg.clearallcompanies();
            f.plain.DeleteAllItems();
            AfxPumpPendingMessages();
        }});
    mxbench::target(state, 2.0);
}
BENCHMARK(BM_loadstartset)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
