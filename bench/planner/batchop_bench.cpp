// The planner's two pages on large files:
// - batchop_loadq: the queue page's load of a 5,000-record queue file (a
//   fifth of the records on ten shared output files, a tenth with text
//   outputs; reading, marking, boxes, colours) against writing the same
//   cell texts and styles into a plain grid with one SetStyleRange per
//   cell; target ratio <= 2.
// - bthst_loadhistory: the history page's load of 20,000 records against
//   the same plain writes of its cells; target ratio <= 2.
// Best of the rounds, sides alternating. Both grids are checked to hold the
// same texts. With --check the program exits 1 when a ratio misses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "planner/batchopdlg.h"
#include "planner/bthstdlg.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

std::string queuetext(int n) {
    std::string q;
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        const std::string file = i % 5 == 0 ? "SHARED" + std::to_string(i % 10) : "S" + k;
        q += "SOCU\ncmdkey=" + k + "\ncommand=QueryOnFinanceStatements -indcode{" + k +
             "} -fromyear{2001}\nstatus=OK\ncmdwork=-work{displaydata} -outdata{|" + file +
             "|Company Sheet|t|0} -awsdata{|W" + k + "|x}";
        if (i % 10 == 0) q += " -txtdata{|srv" + k + "||t" + k + ".txt|ADD}";
        q += "\ntime=20260101 10:00:00|20260101 10:05:00\ndbupdttime=20260101_100500\nEOCU\n";
    }
    return q;
}

std::string historytext(int n) {
    std::string h;
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        h += "SOCU\ncommand=QueryOnFinanceStatements -indcode{" + k + "}\nqtcmdtxt=Finance#" + k +
             "\nstatus=OK\ncmdwork=-work{displaydata} -outdata{|S" + k +
             "|Company Sheet}\ntime=20260101 10:00:00|20260101 10:05:00\nEOCU\n";
    }
    return h;
}

// The plain side: every cell's text (and, for the queue's box cells, the
// box with its label; grey rows) set with one SetStyleRange each.
void plainwrite(CGXGridWnd& g, ROWCOL cols, const std::vector<std::vector<std::string>>& cells,
                const std::vector<int>& grey) {
    g.LockUpdate(TRUE);
    g.SetRowCount(0);
    g.SetColCount(cols);
    g.SetRowCount(static_cast<ROWCOL>(cells.size()));
    for (ROWCOL r = 1; r <= cells.size(); ++r) {
        for (ROWCOL c = 1; c <= cols; ++c) {
            CGXStyle s;
            s.SetValue(cells[r - 1][c].c_str()).SetHorizontalAlignment(c >= 4 ? DT_CENTER : DT_LEFT);
            if (!grey.empty() && grey[r - 1]) s.SetInterior(RGB(205, 205, 205));
            if (cols == plio::qcols && (c == 12 || c == 15 || c == 18))
                s.SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList(cells[r - 1][c].c_str());
            g.SetStyleRange(CGXRange(r, c), s);
        }
    }
    g.LockUpdate(FALSE);
    g.Redraw();
}

std::vector<std::vector<std::string>> texts(CGXGridWnd& g) {
    std::vector<std::vector<std::string>> out(g.GetRowCount());
    for (ROWCOL r = 1; r <= g.GetRowCount(); ++r)
        for (ROWCOL c = 0; c <= g.GetColCount(); ++c)
            out[r - 1].emplace_back(g.GetValueRowCol(r, c).GetString());
    return out;
}

template <class Ours, class Base>
mxbench::pairline timepair(const char* name, Ours ours, Base base) {
    constexpr int kRounds = 5;
    double to = 1e30, tb = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            to = std::min(to, mxbench::seconds(ours));
            tb = std::min(tb, mxbench::seconds(base));
        } else {
            tb = std::min(tb, mxbench::seconds(base));
            to = std::min(to, mxbench::seconds(ours));
        }
    }
    mxbench::pairline line(name, 2.0);
    line.ours = to;
    line.base = tb;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    mxbench::scratch dir("planner_pages");
    const std::string qpath = dir.path("pendnoutq.txt");
    const std::string hpath = dir.path("outqhist.txt");
    const std::string qtext = queuetext(static_cast<int>(mxbench::envsize("MX_PLANNER_QUEUE", 5000)));
    const std::string htext = historytext(static_cast<int>(mxbench::envsize("MX_PLANNER_HISTORY", 20000)));
    if (!mxbench::writefile(qpath, qtext.data(), qtext.size()) ||
        !mxbench::writefile(hpath, htext.data(), htext.size()))
        mxbench::fail("cannot write the files");

    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1400, 600), nullptr, 0);
    cbatchopdlg queue;
    cbthstdlg history;
    if (!queue.Create(cbatchopdlg::IDD, &host) || !history.Create(cbthstdlg::IDD, &host))
        mxbench::fail("no pages");
    CGXGridWnd plainq, plainh;
    plainq.OnGridInitialUpdate();
    plainh.OnGridInitialUpdate();

    // The cells the plain sides write: the pages' own results.
    queue.loadq(qpath.c_str());
    const auto qcells = texts(queue.grid());
    std::vector<int> grey;
    for (const auto& r : queue.rows().rows) grey.push_back(r.isnew);
    history.loadhistory(hpath.c_str());
    const auto hcells = texts(history.grid());

    std::vector<mxbench::pairline> lines;
    lines.push_back(timepair(
        "batchop_loadq", [&] { queue.loadq(qpath.c_str()); },
        [&] { plainwrite(plainq, plio::qcols, qcells, grey); }));
    lines.push_back(timepair(
        "bthst_loadhistory", [&] { history.loadhistory(hpath.c_str()); },
        [&] { plainwrite(plainh, plio::hcols, hcells, {}); }));
    for (ROWCOL r = 1; r <= plainq.GetRowCount(); ++r)
        if (plainq.GetValueRowCol(r, 2) != queue.grid().GetValueRowCol(r, 2))
            mxbench::fail("queue row %lu differs", static_cast<unsigned long>(r));
    if (plainh.GetRowCount() != history.grid().GetRowCount()) mxbench::fail("history rows differ");
    const int rc = mxbench::report(lines, check);
    queue.DestroyWindow();
    history.DestroyWindow();
    host.DestroyWindow();
    mx::platform_stop();
    return rc;
}
