// The display sheet suites' fixture.
#include "aggdispfix.h"

#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "fields/ffvf.h"
#include "mfc/base/restables.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "values/kv.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace aggdisp {

namespace {

// Turns a table text into a typed cell: "n:5" becomes the integer 5, "d:20200131" a date, "na" the
// kind and not the two letters. A text that looks like one of these forms therefore can't be
// stored as text. celltext is the way back, so a new form has to be added to both.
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

// The prefixes keep kinds apart that a grid would show alike: the integer 5 reads "n:5", the text
// 5 reads "5". A cell that can't be fetched, or is of a kind not listed, reads "?".
std::string celltext(cwrcs& w, int r, int c) {
    ckv::kv_t v;
    if (w.getcell(&v, r, c) != 0) return "?";
    char buf[64];
    switch (v.kind) {
    case KV_KNA: return "na";
    case KV_KNU: return "nu";
    case KV_KER: return "er";
    case KV_KSN: return "n:" + std::to_string(v.payload.sn);
    // %g keeps six significant digits: 2.5 reads "r:2.5", but 1234567 reads "r:1.23457e+06", so
    // expected reals should be short.
    case KV_KSR: std::snprintf(buf, sizeof buf, "r:%g", v.payload.sr); return buf;
    case KV_KDA: return "d:" + std::to_string(v.payload.da);
    case KV_KST:
        // Built from the stored length, so the text needs no closing zero.
        return std::string(static_cast<const char*>(v.payload.st.chars),
                           static_cast<std::size_t>(v.payload.st.length));
    default: return "?";
    }
}

// The folder is looked up at each call, so the path lies in the test's own folder only between
// SetUp and TearDown.
std::string pairpath(const std::string& name, const char* ext) {
    return std::string(glob.tmpdir) + "/" + name + "." + ext;
}

}  // namespace

// Built once and shared by reference between tests. Data starts at row 3, column 2; the road test
// relies on Cement being the first data row.
const table& aggsheet() {
    static const table t = {
        {"", "", "", ""},
        {"", "", "FY2020", "FY2021"},
        {"", "Set", "Sales", "Sales"},
        {"A1", "Cement", "n:3", "r:1.5"},
        {"A2", "Steel", "n:1", "r:2.5"},
    };
    return t;
}

// The labels are not all byte-equal to those of s1: " Cement\r\n" has a leading blank and a line
// end, and SALES differs from Sales in case. In the road test the drill-down from the Cement row
// still shows 5, the value of that column. Each company and each value column has one "na".
const table& conssheet() {
    static const table t = {
        {"", "", "", "", ""},
        {"", "", " Cement\r\n", "Steel", "Cement"},
        {"", "Company", "SALES", "Sales", "Margin"},
        {"C1", "Alpha", "n:5", "na", "n:7"},
        {"C2", "Beta", "n:6", "n:8", "na"},
        {"C3", "Gamma", "na", "n:9", "n:1"},
    };
    return t;
}

void DispTest::SetUp() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    svc::install(aggdisplayservice());
    // Saved before the first assertion that can stop SetUp: TearDown runs even then and writes
    // these texts back, so empty ones would wipe the globals.
    savedtmp_ = glob.tmpdir;
    savedsets_ = glob.usersetsdir;
    strncpyz(glob.tmpdir, dir.path().c_str());
    strncpyz(glob.usersetsdir, dir.path().c_str());
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    dlg = new caggckdispdlg(nullptr, nullptr, 0);
    ASSERT_TRUE(dlg->Create(caggckdispdlg::kidd, &host));
    dlg->ShowWindow(SW_SHOW);
}

void DispTest::TearDown() {
    if (dlg) {
        // A test may have closed the window already; the object is still owned here and deleted
        // either way.
        if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
    }
    dlg = nullptr;
    if (host.GetSafeHwnd()) host.DestroyWindow();
    // Last set, first restored: a setting set twice gets its first text back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        if (cwini* item = winifind("Output_sheet", it->first.c_str())) winisettext(item, it->second.c_str());
    saved_.clear();
    // Put back once the windows are gone, so anything they do while closing still finds the test's
    // folder.
    strncpyz(glob.tmpdir, savedtmp_.c_str());
    strncpyz(glob.usersetsdir, savedsets_.c_str());
    mxtest::pump();
}

void DispTest::write(const std::string& name, const table& cells, const char* spec) {
    const std::string f = pairpath(name, "f"), v = pairpath(name, "v");
    // An earlier pair of the same name goes first, so none of its cells can survive into the new
    // one. A file that isn't there is no failure, and the load below must return 0 without either
    // file.
    std::remove(f.c_str());
    std::remove(v.c_str());
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    ASSERT_EQ(w.load(), 0);
    w.sethead(0, 0);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            if (r || c) putcell(w, static_cast<int>(r), static_cast<int>(c), cells[r][c]);
    // Written after the loop, which passes over (0, 0).
    w.setst(0, 0, spec);
    ASSERT_EQ(w.save(0), 0);
}

table DispTest::read(const std::string& name) {
    const std::string f = pairpath(name, "f"), v = pairpath(name, "v");
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    table out;
    // A pair that can't be loaded gives a table without rows, which a comparison with the expected
    // table shows. In a loaded one, (0, 0) comes back as "", as it stands in aggsheet() and
    // conssheet(), so the layout text doesn't disturb the comparison.
    if (w.load() != 0) return out;
    for (int r = 0; r < w.nrows(); ++r) {
        out.emplace_back();
        for (int c = 0; c < w.ncols(); ++c) out.back().push_back(r || c ? celltext(w, r, c) : "");
    }
    w.save(0);
    return out;
}

bool DispTest::exists(const std::string& name) const {
    // One file of the two is enough, so a false result means that both are gone.
    return fexist(pairpath(name, "f").c_str()) || fexist(pairpath(name, "v").c_str());
}

std::string DispTest::cell(caggckdispdlg* d, ROWCOL r, ROWCOL c) {
    return d->grid.GetValueRowCol(r, c).GetString();
}

std::vector<std::string> DispTest::column(ROWCOL c) const {
    std::vector<std::string> out;
    // FR is the last heading row: with FR at 3, reading starts at row 4. Grid rows count from 1,
    // so the row count itself is the last row. row() does the same with FC.
    for (ROWCOL r = static_cast<ROWCOL>(dlg->grid.FR) + 1; r <= dlg->grid.GetRowCount(); ++r)
        out.push_back(cell(r, c));
    return out;
}

std::vector<std::string> DispTest::row(ROWCOL r) const {
    std::vector<std::string> out;
    for (ROWCOL c = static_cast<ROWCOL>(dlg->grid.FC) + 1; c <= dlg->grid.GetColCount(); ++c)
        out.push_back(cell(r, c));
    return out;
}

void DispTest::setting(const char* key, const char* text) {
    cwini* item = winifind("Output_sheet", key);
    ASSERT_NE(item, nullptr) << key;
    char old[2000] = {};
    item->totext(old, sizeof old, nullptr);
    // Kept before the change. Setting "b" and then "c" over "a" saves "a", "b"; TearDown writes
    // "b" and then "a".
    saved_.emplace_back(key, old);
    ASSERT_EQ(winisettext(item, text), 0) << key;
}

void DispTest::render(HWND w, const char* file) {
    const char* dir = std::getenv("MX_RENDER_DIR");
    // Without the variable nothing is grabbed or checked, so ordinary runs are unaffected.
    if (!dir) return;
    mxtest::pump();
    const mxtest::image im = mxtest::grab(w);
    ASSERT_GT(im.width, 0);
    QImage q(im.width, im.height, QImage::Format_RGB32);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            // COLORREF holds red in its lowest byte and QRgb holds blue there, so the channels are
            // taken apart and put together again; a plain copy would swap red and blue.
            const COLORREF c = im.at(x, y);
            q.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    // Qt picks the image format from the file name's suffix and makes no folder, so the one named
    // must exist.
    EXPECT_TRUE(q.save((std::string(dir) + "/" + file).c_str()));
}

}  // namespace aggdisp
