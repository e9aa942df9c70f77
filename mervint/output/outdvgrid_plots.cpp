// coutdvgrid's constituents and plots: a cell of a sheet of sets (rows)
// by periods (columns) names a members sheet on the server ("<set>_<period>",
// or "<set>" for the years of one set); its block of the cell's period is
// copied into a new temporary sheet, which the constituents window shows or
// the chart dialog plots.
//
// Every sheet here is read with its head at (0, 0): the cells below are
// store cells.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcaggregate.h"
#include "core/svc/svcviewer.h"
#include "fields/ffvf.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "output/outdvgrid.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "values/kv.h"
#include "win32/files.h"

namespace {

constexpr int kname = 400;  // a sheet name
constexpr int knametries = 100;
constexpr char kkeys[] = "- *50 S52 D54 N56 R58 E40 ~30 X20";

// A sheet pair of a folder, loaded with its head at (0, 0); written back
// with flag 0 when still loaded at the end. A pair whose paths do not fit
// is no sheet: it does not exist and does not load (a cut path would name
// another file).
struct sheet {
    static constexpr int kpath = coutdvgrid::kpathsize + 8;
    char f[kpath] = {};
    char v[kpath] = {};
    bool named = false;
    chfvkv::cffvf files;
    cwrcs store{&files};
    bool loaded = false;
    int fr = 0, fc = 0;

    sheet(const char* folder, const char* name)
        : named(mk(f, folder, name, "f") && mk(v, folder, name, "v")), files(f, v) {
        if (!named) dlog("sheet %s: the path is too long", name);
    }
    sheet(const sheet&) = delete;
    sheet& operator=(const sheet&) = delete;
    ~sheet() { save(0); }
    // "<folder>/<name>.<ext>" (without a folder "<name>.<ext>") into out
    // (kpath bytes); false, and out empty, when it does not fit.
    static bool mk(char* out, const char* folder, const char* name, const char* ext) {
        const int n = folder ? std::snprintf(out, kpath, "%s/%s.%s", folder, name, ext)
                             : std::snprintf(out, kpath, "%s.%s", name, ext);
        if (n >= 0 && n < kpath) return true;
        out[0] = '\0';
        return false;
    }
    bool exists() const { return named && (fexist(f) || fexist(v)); }
    bool load() {
        if (!named) return false;
        if (loaded) return true;
        if (store.load() != 0) return false;
        loaded = true;
        fr = store.getfr() < 0 ? 0 : store.getfr();
        fc = store.getfc() < 0 ? 0 : store.getfc();
        store.sethead(0, 0);
        return true;
    }
    // Writes the pair back; flag 1 deletes it.
    void save(int flag) {
        if (loaded) store.save(flag);
        loaded = false;
    }
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < store.nrows() && c < store.ncols(); }
    std::string text(int r, int c) {
        char buf[coutdvgrid::kcell] = {};
        if (!inside(r, c) || store.getst(buf, r, c) != 0) return {};
        return buf;
    }
    // An integer cell (a real one is taken whole); false when it is neither.
    bool integer(int r, int c, long* out) {
        if (!inside(r, c)) return false;
        std::int32_t n = 0;
        if (store.getsl(&n, r, c) == 0) {
            *out = n;
            return true;
        }
        double d = 0;
        if (store.getsd(&d, r, c) == 0) {
            *out = static_cast<long>(d);
            return true;
        }
        return false;
    }
    int kind(int r, int c) {
        ckv::kv_t value;
        if (!inside(r, c) || store.getcell(&value, r, c) != 0) return -1;
        return value.kind;
    }
};

// The first data column of the block of period in the members sheet
// (head of the current sheet curfr), or -1 with the reason in the debug
// log: a step below 0, or a period not found.
long findblock(sheet& members, int curfr, long step, long period) {
    if (step < 0) {
        dlog("constituents: block step %ld below 0, no block", step);
        return -1;
    }
    const int row = members.fr - curfr;
    for (long j = 0; j < members.store.ncols() - members.fc; j += step + 1) {
        long id = 0;
        if (members.integer(row, static_cast<int>(members.fc + j), &id) && id == period) return j;
    }
    dlog("constituents: period %ld not found in %s", period, members.f);
    return -1;
}

// The selected cell of the current sheet as the commands read it.
struct cellinfo {
    int row = 0, col = 0;  // store cells
    std::string set;       // the set code
    long period = 0;
    long step = 0;
    long offset = 0;
    bool recordwise = false;
};

// Reads the set code and the period of grid cell (R, C); false for a
// heading cell or a set code that is no plain file name.
bool readcell(sheet& cur, ROWCOL R, ROWCOL C, cellinfo* out) {
    if (static_cast<long long>(R) <= cur.fr || static_cast<long long>(C) <= cur.fc) return false;
    out->row = static_cast<int>(R) - 1;
    out->col = static_cast<int>(C) - 1;
    out->set = cur.text(out->row, 0);
    if (!mx::link::plainname(out->set.c_str())) return false;
    cur.integer(0, out->col, &out->period);
    cur.integer(cur.fr - 2, 2, &out->step);
    cur.integer(out->row, 2, &out->offset);
    const std::string mode = cur.text(cur.fr - 4, 0);
    out->recordwise = stricmpn(mode.c_str(), "recordwise", 1 << 20) == 0;
    return true;
}

// The members sheet name is in the temporary folder, fetched when its
// ".f" is missing; false when it cannot be had.
bool fetched(const char* name) {
    char f[sheet::kpath];
    if (!sheet::mk(f, glob.tmpdir, name, "f")) return false;
    if (fexist(f)) return true;
    if (!mx::link::plainname(name)) return false;
    cwebtask* web = glob.webtask();
    return web && web->getrcs(name, "rcs") == 0;
}

// The members sheet "<set>_<period>" (or "<set>" alone).
std::string membersname(const cellinfo& cell, bool withperiod) {
    if (!withperiod) return cell.set;
    return cell.set + "_" + std::to_string(cell.period);
}

// Copies the value and validity columns of the block of period at the
// end of tmp (its heading columns first when tmp is empty). false when no
// block was found (nothing copied).
bool appendblock(sheet& tmp, sheet& members, int curfr, long step, long period, long offset, bool heading) {
    const long j = findblock(members, curfr, step, period);
    if (j < 0) return false;
    const int rows = members.store.nrows();
    if (heading) copyblockx(&tmp.store, 0, 0, &members.store, 0, 0, rows, 2);
    const int at = tmp.store.ncols() < 2 ? 2 : tmp.store.ncols();
    copyblockx(&tmp.store, 0, at, &members.store, 0, static_cast<int>(members.fc + j + offset), rows, 1);
    copyblockx(&tmp.store, 0, at + 1, &members.store, 0, static_cast<int>(members.fc + j + step), rows, 1);
    return true;
}

// Shows the chart dialog with the controls of its own charts hidden.
CWnd* chartready() {
    CWnd* dlg = coutdvgrid::chartdlg ? coutdvgrid::chartdlg() : nullptr;
    if (dlg) {
        svc::viewer().showchart(dlg);
        svc::viewer().hidechartcontrols(dlg);
    }
    return dlg;
}

// A temporary sheet name drawn for one command: its pair is removed at
// the end unless the command wrote it (kept).
struct tmpsheet {
    char name[kname] = {};
    bool drawn = false;
    bool kept = false;
    tmpsheet() { drawn = coutdvgrid::newtmpname(glob.tmpdir, name, sizeof name) == 0; }
    tmpsheet(const tmpsheet&) = delete;
    tmpsheet& operator=(const tmpsheet&) = delete;
    // Loads the sheet of the name: the empty file that held the name
    // makes way for the new pair first.
    bool open(sheet& tmp) {
        struct ::stat st {};
        if (!tmp.loaded && win32::stat(tmp.f, &st) == 0 && st.st_size == 0) win32::unlink(tmp.f);
        return tmp.load();
    }
    ~tmpsheet() {
        if (!drawn || kept) return;
        char path[sheet::kpath];
        if (sheet::mk(path, glob.tmpdir, name, "f")) win32::unlink(path);
        if (sheet::mk(path, glob.tmpdir, name, "v")) win32::unlink(path);
    }
};

// The message window of one "Show Constituent".
struct msgbox {
    cmsgdlg dlg;
    bool open = false;
    explicit msgbox(CWnd* owner) {
        if (dlg.Create(cmsgdlg::IDD, owner)) {
            open = true;
            dlg.ShowWindow(SW_SHOW);
        }
    }
    ~msgbox() {
        if (open && dlg.GetSafeHwnd()) dlg.DestroyWindow();
    }
    void say(const char* text) {
        if (open) dlg.setmsg(text);
    }
};

}  // namespace

int coutdvgrid::newtmpname(const char* folder, char* name, int size) noexcept {
    if (!name || size <= 0) return -1;
    name[0] = '\0';
    const int start = std::rand() % 10000;
    for (int i = 0; i < knametries; ++i) {
        char candidate[16], f[sheet::kpath], v[sheet::kpath];
        std::snprintf(candidate, sizeof candidate, "tmp_%04d", (start + i) % 10000);
        if (static_cast<int>(std::strlen(candidate)) >= size || !sheet::mk(f, folder, candidate, "f") ||
            !sheet::mk(v, folder, candidate, "v")) {
            dlog("constituents: a temporary sheet name does not fit (folder %s)", folder ? folder : "");
            return -1;
        }
        if (fexist(v)) continue;
        const int fd = win32::open(f, O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) continue;
        ::close(fd);
        strncpyz(name, candidate, size);
        return 0;
    }
    dlog("constituents: no free temporary sheet name in %s", folder ? folder : "");
    return -1;
}

// ---- Show Constituent ----------------------------------------------------------

void coutdvgrid::showconstituents() noexcept {
    CRowColArray rows, cols;
    if (GetSelectedRows(rows, FALSE, TRUE) != 1 || GetSelectedCols(cols, FALSE, TRUE) != 1) return;
    sheet cur(nullptr, path);
    if (!path[0] || !cur.exists() || !cur.load()) return;
    cellinfo cell;
    if (!readcell(cur, rows[0], cols[0], &cell)) {
        AfxMessageBox("Please Select valid cell.");
        return;
    }
    const std::string members = membersname(cell, true);
    tmpsheet name;
    if (!name.drawn || !fetched(members.c_str())) return;
    const char* tmpname = name.name;
    CWaitCursor wait;
    msgbox box(this);
    sheet m(glob.tmpdir, members.c_str());
    sheet tmp(glob.tmpdir, tmpname);
    if (!m.exists() || !m.load() || !name.open(tmp)) return;
    const long j = findblock(m, cur.fr, cell.step, cell.period);
    if (j < 0) return;
    name.kept = true;
    const int nrows = m.store.nrows();
    const int mfc = m.fc;
    box.say("Retrieving constituents...");
    copyblockx(&tmp.store, 0, 0, &m.store, 0, 0, nrows, mfc);
    box.say("Fetching data of constituents...");
    copyblockx(&tmp.store, 0, mfc, &m.store, 0, static_cast<int>(mfc + j + cell.offset), nrows, 1);
    box.say("Fetching validity information...");
    copyblockx(&tmp.store, 0, mfc + 1, &m.store, 0, static_cast<int>(mfc + j + cell.step), nrows, 1);
    m.save(1);
    tmp.save(0);

    if (tmp.load()) {
        const int last = tmp.store.ncols() - 1;
        char keys[200];
        if (cell.recordwise)
            std::snprintf(keys, sizeof keys, "%d %s|1 + %s", last, kkeys, kmultidsc);
        else
            std::snprintf(keys, sizeof keys, "%d %s", last - 1, kkeys);
        // The sort counts from the sheet's own head.
        tmp.store.applyspec();
        tmp.store.sortrows(-tmp.store.getkr(), -(tmp.fc + tmp.store.getkc()), -1, -1, keys);
        tmp.store.sethead(0, 0);
        int r = tmp.fr;
        for (; r < tmp.store.nrows(); ++r) {
            long n = 0;
            const bool valid = cell.recordwise
                                   ? tmp.kind(r, last) == KV_KSN && tmp.integer(r, last, &n) && n != 0
                                   : tmp.kind(r, last - 1) == KV_KSR;
            if (!valid) break;
        }
        box.say("Filtering invalid constituents...");
        if (r < tmp.store.nrows()) tmp.store.del(r, 0, tmp.store.nrows() - r, 0, "");
        tmp.store.del(0, last, 0, 1, "");
        tmp.save(0);
    }

    svcaggregate& agg = svc::aggregate();
    if (!constituents) {
        constituents = agg.newdisplay(this);
        if (constituents) {
            constituentsshown = 1;
            box.say("Applying display format...");
        }
    }
    if (!constituents) return;
    char text[kname + 10];
    std::snprintf(text, sizeof text, "rcs, %s", tmpname);
    agg.loadrcs(constituents, text);
    const auto grid = [this](ROWCOL r, ROWCOL c) -> std::string {
        if (r > GetRowCount() || c > GetColCount()) return {};
        return GetValueRowCol(r, c).GetString();
    };
    const ROWCOL R = rows[0], C = cols[0];
    const std::string title = "Constituents - " + grid(R, 9) + ", " + grid(R, 10) + ", " + grid(R, 11) +
                              ", " + grid(R, 12) + ", " + grid(static_cast<ROWCOL>(cur.fr), C) + ", " +
                              grid(R, 8) + ": " + grid(R, C);
    agg.settitle(constituents, title.c_str());
    agg.showdisplay(constituents);
}

// ---- plots ------------------------------------------------------------------------

int coutdvgrid::plotsheet(int, const char* name, int type) noexcept {
    if (!name || !*name) return -1;
    CWaitCursor wait;
    sheet tmp(glob.tmpdir, name);
    if (tmp.exists() && tmp.load()) {
        tmp.store.applyspec();
        svc::viewer().plotrcs(chartdlg ? chartdlg() : nullptr, &tmp.store, 0, 0, type);
        tmp.save(1);
    }
    return 0;
}

void coutdvgrid::plothistogram() noexcept {
    CRowColArray rows, cols;
    if (GetSelectedRows(rows, FALSE, TRUE) != 1 || GetSelectedCols(cols, FALSE, TRUE) != 1) return;
    chartready();
    sheet cur(nullptr, path);
    if (!path[0] || !cur.exists() || !cur.load()) return;
    cellinfo cell;
    if (!readcell(cur, rows[0], cols[0], &cell)) {
        AfxMessageBox("Please Select valid cell to plot histogram");
        return;
    }
    const std::string members = membersname(cell, true);
    tmpsheet name;
    if (!name.drawn || !fetched(members.c_str())) return;
    const char* tmpname = name.name;
    bool copied = false;
    {
        sheet m(glob.tmpdir, members.c_str());
        sheet tmp(glob.tmpdir, tmpname);
        if (!m.exists() || !m.load() || !name.open(tmp)) return;
        copied = appendblock(tmp, m, cur.fr, cell.step, cell.period, cell.offset, true);
        m.save(1);
        tmp.save(0);
    }
    name.kept = copied;
    if (copied) plotsheet(0, tmpname, 1);
}

void coutdvgrid::plotscatterrows() noexcept {
    CRowColArray rows, cols;
    if (GetSelectedRows(rows, FALSE, TRUE) != 2) {
        AfxMessageBox("Please select only Two Rows to plot scatter chart.");
        return;
    }
    if (GetSelectedCols(cols, FALSE, TRUE) != 1) {
        AfxMessageBox("Please select same year to plot scatter chart.");
        return;
    }
    chartready();
    tmpsheet name;
    if (!name.drawn) return;
    const char* tmpname = name.name;
    sheet cur(nullptr, path);
    if (!path[0] || !cur.exists() || !cur.load()) return;
    cellinfo cells[2];
    if (!readcell(cur, rows[0], cols[0], &cells[0]) || !readcell(cur, rows[1], cols[0], &cells[1])) {
        AfxMessageBox("Please select valid cells to plot scatter chart");
        return;
    }
    bool first = true;
    for (const cellinfo& cell : cells) {
        const std::string members = membersname(cell, true);
        if (!fetched(members.c_str())) continue;
        sheet m(glob.tmpdir, members.c_str());
        sheet tmp(glob.tmpdir, tmpname);
        if (!m.exists() || !m.load() || !name.open(tmp)) continue;
        if (appendblock(tmp, m, cur.fr, cells[0].step, cells[0].period, cell.offset, first)) first = false;
        m.save(1);
        tmp.save(0);
    }
    name.kept = !first;
    if (!first) plotsheet(0, tmpname, 4);
}

void coutdvgrid::plotscattercols() noexcept {
    CRowColArray rows, cols;
    if (GetSelectedCols(cols, FALSE, TRUE) != 2) {
        AfxMessageBox("Please Select only Two Column to plot scatter chart");
        return;
    }
    if (GetSelectedRows(rows, FALSE, TRUE) != 1) {
        AfxMessageBox("Please select one row to plot scatter chart");
        return;
    }
    chartready();
    tmpsheet name;
    if (!name.drawn) return;
    const char* tmpname = name.name;
    sheet cur(nullptr, path);
    if (!path[0] || !cur.exists() || !cur.load()) return;
    cellinfo cells[2];
    if (!readcell(cur, rows[0], cols[0], &cells[0]) || !readcell(cur, rows[0], cols[1], &cells[1])) {
        AfxMessageBox("Please select valid cells to plot scatter chart");
        return;
    }
    const std::string members = membersname(cells[0], false);
    if (!fetched(members.c_str())) return;
    bool first = true;
    {
        sheet m(glob.tmpdir, members.c_str());
        sheet tmp(glob.tmpdir, tmpname);
        if (!m.exists() || !m.load() || !name.open(tmp)) return;
        for (const cellinfo& cell : cells)
            if (appendblock(tmp, m, cur.fr, cell.step, cell.period, cells[0].offset, first)) first = false;
        m.save(1);
        tmp.save(0);
    }
    name.kept = !first;
    if (!first) plotsheet(0, tmpname, 4);
}

void coutdvgrid::OnConstituents() { showconstituents(); }
void coutdvgrid::OnPlotHistogram() { plothistogram(); }
void coutdvgrid::OnPlotScatterRows() { plotscatterrows(); }
void coutdvgrid::OnPlotScatterCols() { plotscattercols(); }
