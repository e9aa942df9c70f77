// Loading a report into the viewer's grid: cqvdlg::run of a report-code
// file of 20,000 lines (the counts, a year list and a peer category, then
// per row nine "setst" lines and a "setbgcolor") on a shown grid-only
// viewer ("-type{GG}"), against feeding the same lines, held in memory, to
// the same viewer's crcod::crcodgrid::exec the way run binds it (cleared,
// counts 0, home 1/1, painting locked, one redraw at the end) but without
// the file, the line cut, the metadata tests and the read-only cells.
// Target ratio <= 1.2. Both sides must leave the same counts and texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "core/appobjects.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "viewer/qvdlg.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRows = 1999, kCols = 9;

// The report's lines: 2 counts, 2 metadata lines and 1999 rows of 10
// lines (19,994), then empty lines (interpreted too) up to 20,000.
std::vector<std::string> reportlines() {
    std::vector<std::string> v;
    v.emplace_back("setrowcount " + std::to_string(kRows));
    v.emplace_back("setcolcount " + std::to_string(kCols));
    v.emplace_back("YearList:2019:2020:2021:2022:2023");
    v.emplace_back("peercategory:steel");
    char buf[200];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (c == 0)
                std::snprintf(buf, sizeof buf, "setst R%dC%dr1c1 'Item %d of the report'", r, c, r);
            else
                std::snprintf(buf, sizeof buf, "setst R%dC%dr1c1 %d.%02d", r, c, r * 37 + c, (r + c) % 100);
            v.emplace_back(buf);
        }
        std::snprintf(buf, sizeof buf, "setbgcolor R%dC0r1c%d color{%d:%d:%d}", r, kCols, r % 200, 200,
                      255 - r % 50);
        v.emplace_back(buf);
        if (r % 400 == 399) v.emplace_back("");
    }
    while (v.size() < 20000) v.emplace_back("");
    return v;
}

struct fixture {
    mxbench::scratch dir{"viewerrun"};
    CWnd parent;
    cqvdlg dlg{"", nullptr, nullptr, nullptr};
    std::string path;
    std::vector<std::string> lines = reportlines();

    fixture() {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        path = dir.path("report.rcod");
        if (!mxbench::writefile(path, text.data(), text.size()))
            mxbench::fail("cannot write %s", path.c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0);
        if (dlg.create(&parent) != 0) mxbench::fail("no viewer");
        dlg.init("ReportContainer -type{GG}");
        if (dlg.getlayout() != 17) mxbench::fail("not the grid layout (kind %d)", dlg.getlayout());
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.ShowWindow(SW_SHOW);
        if (!dlg.grid.IsWindowVisible()) mxbench::fail("the grid is hidden");
        AfxPumpPendingMessages();
        // One load of each side before the timing: the first paint of the
        // grid with texts in it loads the font's glyphs (about 100 ms, ten
        // loads' worth), which would otherwise fall on whichever side runs
        // first.
        if (dlg.run(path.c_str()) != 0) mxbench::fail("run failed");
        direct();
        AfxPumpPendingMessages();
    }
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }

    // The lines straight into the interpreter.
    void direct() {
        const BOOL was = dlg.grid.LockUpdate(TRUE);
        dlg.interp.clear();
        dlg.interp.setrowcount(0);
        dlg.interp.setcolcount(0);
        dlg.interp.sethome(1, 1);
        int result = 0;
        for (const std::string& l : lines) dlg.interp.exec(result, l.c_str());
        dlg.grid.LockUpdate(was);
        dlg.grid.Redraw();
    }

    // Counts and a sample of the texts.
    std::string picture() {
        std::string s = std::to_string(dlg.grid.GetRowCount()) + "x" + std::to_string(dlg.grid.GetColCount());
        for (ROWCOL r = 1; r <= dlg.grid.GetRowCount(); r += 97)
            for (ROWCOL c = 1; c <= dlg.grid.GetColCount(); ++c)
                (s += "|") += dlg.grid.GetValueRowCol(r, c).GetString();
        return s;
    }
};

void BM_run(benchmark::State& state) {
    fixture f;
    std::string ours, theirs;
    int rc = -1;
    mxbench::interleave(
        state, [&] { rc = f.dlg.run(f.path.c_str()); }, [&] { f.direct(); },
        {.first = mxbench::order::ours_first, .after = [&] {
             // The baseline ran last: its picture, then ours again outside
             // the timing for its own.
             theirs = f.picture();
             if (f.dlg.run(f.path.c_str()) != 0 || rc != 0) mxbench::fail("run failed");
             ours = f.picture();
             if (ours != theirs) mxbench::fail("the grids differ");
             if (ours.rfind("1999x9|Item 0 of the report|", 0) != 0)
                 mxbench::fail("unexpected grid %.60s", ours.c_str());
             if (std::string(f.dlg.last.yearlist) != ":2019:2020:2021:2022:2023")
                 mxbench::fail("no year list");
             AfxPumpPendingMessages();
         }});
    mxbench::target(state, 1.2);
}
BENCHMARK(BM_run)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
