// The planner list on a batch load of 2,000 commands:
// - planner_addcmd: cbtpldlg::addcmd for each command (the list's rule,
//   the row, an invalidation and the column fitted each time) against
//   clistctrl::addrow of the same texts into a list of the same pane, with
//   one repaint at the end; target ratio <= 3.
// Best of the rounds, sides alternating. Both lists are checked to hold the
// same rows. With --check the program exits 1 when the ratio misses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "planner/btpldlg.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// Paints what the list has invalidated, now.
void paint(HWND list) { ::UpdateWindow(list); }

int count() { return static_cast<int>(mxbench::envsize("MX_PLANNER_ROWS", 2000)); }

std::vector<std::string> commands() {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back("QueryOnFinanceStatements -indcode{" + std::to_string(i) +
                      "} -fromyear{2001} -toyear{2024}");
    return out;
}

std::vector<std::string> rowsof(const clistctrl& list) {
    std::vector<std::string> out;
    char t[400];
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.getitemtext(t, i, 0));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);

    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1400, 600), nullptr, 0);
    cbtpldlg ours, base;
    if (!ours.Create(cbtpldlg::IDD, &host) || !base.Create(cbtpldlg::IDD, &host))
        mxbench::fail("no planner pane");
    ours.ShowWindow(SW_SHOW);
    base.ShowWindow(SW_SHOW);
    const std::vector<std::string> cmds = commands();

    const auto loadours = [&] {
        ours.clearcmds();
        for (const auto& c : cmds) ours.addcmd(c.c_str());
        paint(ours.list.GetSafeHwnd());
    };
    const auto loadbase = [&] {
        base.list.DeleteAllItems();
        std::string record;
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            record = "|~|" + std::to_string(i) + "||" + cmds[i];
            base.list.addrow(record.c_str(), 0, 1, -2);
        }
        base.list.Invalidate();
        paint(base.list.GetSafeHwnd());
    };
    constexpr int kRounds = 5;
    double to = 1e30, tb = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            to = std::min(to, mxbench::seconds(loadours));
            tb = std::min(tb, mxbench::seconds(loadbase));
        } else {
            tb = std::min(tb, mxbench::seconds(loadbase));
            to = std::min(to, mxbench::seconds(loadours));
        }
    }
    const std::vector<std::string> a = rowsof(ours.list), b = rowsof(base.list);
    if (a != b || static_cast<int>(cmds.size()) != ours.rowcount())
        mxbench::fail("the two lists differ (%zu and %zu rows; first %s / %s)", a.size(), b.size(),
                      a.empty() ? "" : a[0].c_str(), b.empty() ? "" : b[0].c_str());
    mxbench::pairline line("planner_addcmd", 3.0);
    line.ours = to;
    line.base = tb;
    const int rc = mxbench::report({line}, check);
    ours.DestroyWindow();
    base.DestroyWindow();
    host.DestroyWindow();
    mx::platform_stop();
    return rc;
}
