// The paste of 10,000 director names (one in ten unknown, in lower case)
// into the found list of "Name of Director / Manager" over a director
// master of 200,000 names, through the dialog's menu command, against a
// loop that reads the same clipboard and makes the same cmaster::find
// calls, inserting the names with CListCtrl::InsertItem into a plain list
// (target ratio <= 1.5). Both must list the same names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "qkit/cnamesrch.h"
#include "common/benchutil.h"
#include "common/common_ids.h"
#include "common/platmain.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "fingov/dirdlg.h"
#include "fingov/namepaste.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "rcs/clipboard.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

constexpr int kDirectors = 200000;
constexpr int kNames = 10000;

std::string name(int i) {
    char b[40];
    std::snprintf(b, sizeof b, "DIRECTOR %07d", i);
    return b;
}

struct fixture {
    mxbench::scratch dir{"names"};
    CWnd top;
    cdirdlg* dlg = nullptr;
    CListCtrl plain;
    fixture() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        std::string m =
            "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 2\n"
            "!!schema |mrboss|key_person_name_mst string l60|*bmstkey key_person_name_mst\n!!datasize " +
            std::to_string(kDirectors) + "\n!!specline |key_person_name_mst\n";
        for (int i = 1; i <= kDirectors; ++i) m += "!!dataline |" + name(i) + "\n";
        mxbench::writefile(dir.path("mrboss.dt"), m.data(), m.size());
        strncpyz(glob.mastersdir, dir.dir().c_str());
        top.CreateEx(0, nullptr, "bench", WS_POPUP, CRect(0, 0, 1300, 720), nullptr, 0);
        cvu::cv* out = nullptr;
        const std::string text = std::string(cdirdlg::ktitle) + "|qddu";
        if (rtccreate(rtcqd, cdirdlg::ktitle, &out, &top, text.c_str()) != 0) mxbench::fail("no dialog");
        dlg = dynamic_cast<cdirdlg*>(out);
        if (!dlg) mxbench::fail("no dialog");
        dlg->setmasters("-nmdrmast{|masters~mrboss.dt}");
        if (!dlg->names.isready()) mxbench::fail("no master");
        plain.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 600, 400), &top, 5000);
        plain.InsertColumn(0, "c", LVCFMT_LEFT, 100);
        // One name in twenty, in lower case; one in ten of them unknown.
        std::string clip;
        for (int i = 0; i < kNames; ++i) {
            std::string n = i % 10 == 7 ? "nobody " + std::to_string(i) : name(1 + i * 20);
            for (char& c : n) c = static_cast<char>(tu::tolower(c));
            clip += (i ? (i % 2 ? "|" : "\n") : "") + n;
        }
        cclipboard c;
        if (c.open("w") != 0) mxbench::fail("no clipboard");
        c.puttext(clip.c_str());
        c.close();
    }
    ~fixture() {
        if (dlg) dlg->release();
        top.DestroyWindow();
    }
};

// The same reading, look-ups and inserts in a plain loop.
void plainloop(CListCtrl& list, crecol::cmaster& m) {
    list.DeleteAllItems();
    std::string text;
    namepaste::cliptext(&text);
    const int ndx = m.findndx("bmstkey"), col = m.findcol("key_person_name_mst");
    m.openndx(ndx);
    for (const char* at = text.c_str(); *at;) {
        const std::size_t len = std::strcspn(at, "|\n");
        char piece[200] = "";
        std::memcpy(piece, at, len < 199 ? len : 199);
        at += len;
        if (*at) ++at;
        strtrimlr(piece, piece, " \r\n");
        for (char* c = piece; *c; ++c) *c = static_cast<char>(tu::toupper(*c));
        if (piece[0] && m.find(ndx, static_cast<const char*>(piece)) == 0 && strieq(m.getstr(col), piece))
            list.InsertItem(list.GetItemCount(), piece);
    }
    m.closendx(ndx);
}

void BM_pastenames(benchmark::State& state) {
    fixture f;
    mxbench::interleave(
        state,
        [&] {
            f.dlg->foundlist.DeleteAllItems();
            f.dlg->SendMessage(WM_COMMAND, cnamesrch::kpaste);
        },
        [&] { plainloop(f.plain, f.dlg->names.master()); }, {.after = [&] {
            const int n = f.dlg->foundlist.GetItemCount();
            bool same = n == f.plain.GetItemCount() && n == kNames - kNames / 10;
            for (int r = 0; same && r < n; ++r) {
                char b[40] = "";
                f.dlg->foundlist.getitemtext(b, r, 0);
                same = f.plain.GetItemText(r, 0) == b;
            }
            if (!same) mxbench::fail("names differ (%d pasted)", n);
        }});
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_pastenames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {}); }
