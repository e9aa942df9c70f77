// Loading worksheet data: casview::loadrcod of a report-code file of 20,000
// "setst" lines (2,000 rows x 10 columns, after its "setrowcount" and
// "setcolcount" lines) into an empty worksheet sheet, against running the
// same lines, held in memory, through crcod::crcodgrid::exec on another
// empty sheet of the same kind bound the way the loader binds it (begun,
// undo off, home in row 2, updates locked, a redraw at the end) but without
// the loader: no file, no line filter, no progress window, no wait cursor.
// Target: ratio <= 1.5.
//
// Both sheets of a round are made by the worksheet view of the application
// (main frame, "asheet" window maximised, offscreen), side by side on one
// page, so that both are shown while they fill; every round gets a fresh
// pair, made outside the timing. After each round both sheets must hold the
// same counts and the same value in every cell.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "common/benchutil.h"
#include "core/cglob.h"
#include "core/vu/cvu.h"
#include "grid/core/gxinit.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/winapp.h"
#include "rcod/rcodgrid.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 10;
constexpr int kLines = kRows * kCols;
// Where the report's first row lands on an empty sheet.
constexpr int kHomeRow = 2;
constexpr char kName[] = "WSBENCH1";

// The value of report cell (r, c), both 0-based: numbers, words and, in
// every fifth column, a quoted text with a blank, as reports write them.
std::string cellvalue(int r, int c) {
    char buf[48];
    if (c % 5 == 4)
        std::snprintf(buf, sizeof buf, "\"Item %d\"", r * kCols + c);
    else if (c % 2 == 0)
        std::snprintf(buf, sizeof buf, "%d.%02d", r * 37 + c, (r + c) % 100);
    else
        std::snprintf(buf, sizeof buf, "Code%06d", r * kCols + c);
    return buf;
}

// The report: the two counts, then one "setst" per cell.
std::vector<std::string> reportlines() {
    std::vector<std::string> v;
    v.reserve(kLines + 2);
    v.emplace_back("setrowcount " + std::to_string(kRows));
    v.emplace_back("setcolcount " + std::to_string(kCols));
    char buf[96];
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            std::snprintf(buf, sizeof buf, "setst R%dC%dr1c1 %s", r, c, cellvalue(r, c).c_str());
            v.emplace_back(buf);
        }
    return v;
}

// The report's lines one after the other in one block, each terminated, as
// a report read into memory holds them.
struct report {
    std::string block;
    std::vector<const char*> lines;
    explicit report(const std::vector<std::string>& text) {
        std::vector<std::size_t> at;
        for (const std::string& l : text) {
            at.push_back(block.size());
            block += l;
            block += '\0';
        }
        for (std::size_t a : at) lines.push_back(block.data() + a);
    }
};

// The application with its main frame and worksheet window, the temporary
// folder in a scratch folder holding the report file.
struct fixture {
    mxbench::scratch dir{"rcodload"};
    cwinappex& app = theapp;
    cmainfrm* frame = nullptr;
    casview* view = nullptr;
    std::string path;

    fixture() {
        std::snprintf(glob.tmpdir, cglob::kfolder, "%s", dir.dir().c_str());
        std::string text;
        for (const std::string& l : reportlines()) text += l + "\n";
        path = std::string(glob.tmpdir) + "\\" + kName + ".rcod";
        // The path as loadsheet builds it (with a backslash, which the file
        // layer takes as a separator); the file is written at the same place.
        const std::string file = dir.path((std::string(kName) + ".rcod").c_str());
        if (!mxbench::writefile(file, text.data(), text.size()))
            mxbench::fail("cannot write %s", file.c_str());
        app.settingsloaded = 1;
        app.deletetemplates();
        app.maketemplates();
        frame = new cmainfrm;
        if (!frame->LoadFrame(IDR_MAINFRM, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            mxbench::fail("no main frame");
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        CRect c, w;
        frame->GetClientRect(&c);
        frame->GetWindowRect(&w);
        frame->MoveWindow(0, 0, 1200 + w.Width() - c.Width(), 700 + w.Height() - c.Height());
        frame->RecalcLayout();
        AfxPumpPendingMessages();
        if (!app.worksheettemplate()) mxbench::fail("no worksheet template");
        app.worksheettemplate()->OpenDocumentFile(nullptr, TRUE);
        AfxPumpPendingMessages();
        view = casview::get();
        if (!view) mxbench::fail("no worksheet view");
        if (auto* f = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) f->MDIMaximize();
        // Two sheets a page: the pair of a round is shown side by side.
        view->setsheetsperpage(2);
        AfxPumpPendingMessages();
    }
    ~fixture() {
        if (frame && frame->m_hWnd) frame->DestroyWindow();
        AfxPumpPendingMessages();
        cvu::cudlr list(cvu::kworksheetlist);
        for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it);) {
            cvu::cv* u = cvu::tocv(it);
            it = list.right(it);
            u->release();
        }
        app.m_pMainWnd = nullptr;
        app.deletetemplates();
        app.settingsloaded = 0;
    }

    // A new empty 100 x 100 sheet, as New makes it.
    casgrid* newgrid() {
        if (view->newsheet() != 0) mxbench::fail("no new sheet");
        // The newest sheet heads the list (the on-top sheet of a page is
        // its first cell's, not the newest).
        cvu::cudlr list(cvu::kworksheetlist);
        const std::intptr_t newest = list.down(cvu::cudlr::end);
        auto* g = list.isvalid(newest) ? dynamic_cast<casgrid*>(cvu::tocv(newest)) : nullptr;
        if (!g || g->GetRowCount() != 100 || g->GetValueRowCol(2, 1) != "")
            mxbench::fail("no new empty sheet");
        AfxPumpPendingMessages();
        return g;
    }
};

void same(casgrid& a, casgrid& b) {
    const ROWCOL rows = a.GetRowCount(), cols = a.GetColCount();
    if (rows != b.GetRowCount() || cols != b.GetColCount())
        mxbench::fail("counts differ: %u x %u against %u x %u", rows, cols, b.GetRowCount(), b.GetColCount());
    if (rows < static_cast<ROWCOL>(kRows + kHomeRow - 1) || cols < static_cast<ROWCOL>(kCols))
        mxbench::fail("the sheet holds %u x %u cells", rows, cols);
    for (ROWCOL r = 1; r <= rows; ++r)
        for (ROWCOL c = 1; c <= cols; ++c) {
            const CString x = a.GetValueRowCol(r, c), y = b.GetValueRowCol(r, c);
            if (x != y)
                mxbench::fail("cell %u,%u: \"%s\" against \"%s\"", r, c, x.GetString(), y.GetString());
        }
    std::string want = cellvalue(kRows - 1, kCols - 1);
    if (want.front() == '"') want = want.substr(1, want.size() - 2);
    const CString last = a.GetValueRowCol(kRows + kHomeRow - 1, kCols);
    if (want != last.GetString())
        mxbench::fail("last cell \"%s\", want \"%s\"", last.GetString(), want.c_str());
}

void BM_LoadRcodAgainstExec(benchmark::State& state) {
    fixture f;
    static const report text(reportlines());
    casgrid* ours = f.newgrid();
    casgrid* base = f.newgrid();
    int rc = 0;
    const mxbench::pairtimes t = mxbench::interleave(
        state, [&] { rc = f.view->loadrcod(ours, f.path.c_str()); },
        [&] {
            crcod::crcodgrid rcod(0, nullptr);
            rcod.setgrid(base);
            rcod.begun = 1;
            rcod.enableundo(0);
            // The loader's set-up of an empty sheet.
            rcod.setrowcount(kHomeRow);
            rcod.setcolcount(1);
            rcod.sethome(kHomeRow, 1);
            const BOOL locked = base->LockUpdate(TRUE);
            int result = 0;
            for (const char* l : text.lines) benchmark::DoNotOptimize(rcod.exec(result, l));
            rcod.enableundo(1);
            base->LockUpdate(locked);
            base->Redraw();
        },
        {.after = [&] {
            if (rc != 0) mxbench::fail("loadrcod answered %d", rc);
            same(*ours, *base);
            ours = f.newgrid();
            base = f.newgrid();
        }});
    state.counters["ours_ms"] = mxbench::ms_per_iteration(state, t.ours);
    state.counters["base_ms"] = mxbench::ms_per_iteration(state, t.base);
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_LoadRcodAgainstExec)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings the application writes go to a folder of their own.
    mxbench::scratch config("rcodload-config");
    setenv("XDG_CONFIG_HOME", config.dir().c_str(), 1);
    mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    GXEnableWorksheetFunctions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mx::platform_stop();
    return 0;
}
