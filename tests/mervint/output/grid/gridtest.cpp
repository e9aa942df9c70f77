// The grid sheet suites' fixture.
#include "gridtest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "fields/ffvf.h"
#include "mfc/base/restables.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

// Turns tables of cell texts into a .f/.v pair on disk, reads such a pair back into the same
// notation, and runs a grid sheet over it in a real window. SetUp installs the recording sender
// and creates the host before the sheet, which needs it as parent. A load then writes the pair at
// base, gives the sheet that path and runs the update, so the sheet reads its cells from disk and
// not from the table.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace gridtest {

namespace {

// A null command is recorded as an empty string, since std::string cannot be built from a null
// pointer.
int recordcmd(const char* cmd, int plan) {
    GridTest::sent().emplace_back(cmd ? cmd : "", plan);
    return 0;
}

// The prefix picks the setter and the rest is parsed, so "n:5" stores the integer 5. A text that
// itself starts with "n:", "r:" or "d:", or equals a marker, cannot be stored as text this way.
void putcell(cwrcs& w, int r, int c, const std::string& t) {
    if (t.empty()) return;
    if (t.rfind("n:", 0) == 0)
        w.setsl(r, c, std::atoi(t.c_str() + 2));
    else if (t.rfind("r:", 0) == 0)
        w.setsd(r, c, std::atof(t.c_str() + 2));
    else if (t.rfind("d:", 0) == 0)
        w.setda(r, c, std::atoi(t.c_str() + 2));
    else if (t == "na")
        w.setna(r, c);
    else if (t == "nu")
        w.setnu(r, c);
    else if (t == "er")
        w.seter(r, c);
    else
        w.setst(r, c, t.c_str());
}

std::string celltext(cwrcs& w, int r, int c) {
    ckv::kv_t v;
    if (w.getcell(&v, r, c) != 0) return "?";
    char buf[64];
    switch (v.kind) {
    case KV_KNA: return "na";
    case KV_KNU: return "nu";
    case KV_KER: return "er";
    case KV_KSN: return "n:" + std::to_string(v.payload.sn);
    // Six significant digits survive: 3.2 gives "r:3.2", but 1234567.0 gives "r:1.23457e+06".
    case KV_KSR: std::snprintf(buf, sizeof buf, "r:%g", v.payload.sr); return buf;
    case KV_KDA: return "d:" + std::to_string(v.payload.da);
    case KV_KST:
        return std::string(static_cast<const char*>(v.payload.st.chars),
                           static_cast<std::size_t>(v.payload.st.length));
    default: return "?";
    }
}

}  // namespace

void writesheet(const std::string& base, const table& cells, layout l) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    // A fatal assertion leaves only this function; the caller carries on unless it checks for the
    // failure.
    ASSERT_EQ(w.load(), 0);
    w.setfr(l.fr);
    w.setfc(l.fc);
    w.sethr(l.hr);
    w.sethc(l.hc);
    w.applyspec();
    w.sethead(0, 0);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            if (r || c) putcell(w, static_cast<int>(r), static_cast<int>(c), cells[r][c]);
    ASSERT_EQ(w.save(0), 0);
}

table readsheet(const std::string& base) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    table out;
    // A pair that cannot be loaded yields a table with no rows.
    if (w.load() != 0) return out;
    for (int r = 0; r < w.nrows(); ++r) {
        out.emplace_back();
        for (int c = 0; c < w.ncols(); ++c) out.back().push_back(r || c ? celltext(w, r, c) : "");
    }
    w.save(0);
    return out;
}

const table& companies() {
    // Data starts at store row 2 and column 2, as the default layout expects, and the cells cover
    // each kind of text putcell knows.
    static const table t = {
        {"", "", "", "", "", "", ""},
        {"", "Name", "Sales", "Margin", "Staff", "Since", "Note"},
        {"C1", "Alpha", "n:5", "r:1.5", "n:10", "d:20200131", "one"},
        {"C2", "Beta", "r:3.2", "na", "n:30", "nu", "two"},
        {"C3", "Gamma", "n:7", "er", "n:20", "d:20190101", "three"},
    };
    return t;
}

std::vector<std::pair<std::string, int>>& GridTest::sent() {
    // Static because recordcmd is a plain function without a fixture object; the list outlives a
    // test, so SetUp clears it.
    static std::vector<std::pair<std::string, int>> v;
    return v;
}

void GridTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    sent().clear();
    coutdvgrid::sendcmd = &recordcmd;
    glob.planmode = 0;
    base = dir.file("sheet");
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500),
                              nullptr, 0));
    makesheet();
}

void GridTest::TearDown() {
    // The sheet goes while its parent window still exists; the null check covers a SetUp that
    // stopped before making one.
    if (sheet) sheet->release();
    sheet = nullptr;
    if (host.GetSafeHwnd()) host.DestroyWindow();
    // Last set, first restored: a setting set twice gets its first text back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        if (cwini* item = winifind("Output_sheet", it->first.c_str())) winisettext(item, it->second.c_str());
    saved_.clear();
    mxtest::pump();
}

coutdvgrid* GridTest::makesheet(const char* kind) {
    if (sheet) sheet->release();
    sheet = new coutdvgrid;
    const std::string text = std::string(kind) + "|outdu";
    EXPECT_EQ(sheet->init(&host, text.c_str()), 0);
    CRect rc;
    host.GetClientRect(&rc);
    sheet->MoveWindow(0, 0, rc.Width(), rc.Height());
    return sheet;
}

int GridTest::load(const table& cells, layout l, const char* options) {
    writesheet(base, cells, l);
    cvu::cmd(sheet, "resetfvpath", base.c_str());
    return cvu::cmd(sheet, "update", options);
}

std::string GridTest::cell(ROWCOL r, ROWCOL c) const { return sheet->GetValueRowCol(r, c).GetString(); }

std::vector<std::string> GridTest::column(ROWCOL c) const {
    std::vector<std::string> out;
    // FR counts store rows from 0 and grid rows are one higher: with FR 2, data starts at grid row
    // 3.
    for (ROWCOL r = static_cast<ROWCOL>(sheet->FR) + 1; r <= sheet->GetRowCount(); ++r)
        out.push_back(cell(r, c));
    return out;
}

void GridTest::setting(const char* key, const char* text) {
    cwini* item = winifind("Output_sheet", key);
    ASSERT_NE(item, nullptr) << key;
    char old[2000] = {};
    item->totext(old, sizeof old, nullptr);
    // Saved before the change, so TearDown restores the old text even if setting the new one
    // fails.
    saved_.emplace_back(key, old);
    ASSERT_EQ(winisettext(item, text), 0) << key;
}

}  // namespace gridtest
