// The technical run through the real chart data builder against the
// stand-in: a pick of MACD in a kind 9 window fetches the maker's chart,
// hands "ChartOnStock" to the builder, which checks the template by MD5,
// uploads its query command ("techchart") and draws the zip of sheets the
// server answers; the series shows on the chart window. "Refresh" runs the
// typed studies live.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "chartdb/cchfdb.h"
#include "link/net/host.h"
#include "rchartfix.h"
#include "support/testkit.h"
#include "templatetest.h"
#include "textutil/strings.h"
#include "win32/clock.h"

namespace {

using templatetest::TemplateTest;
namespace fs = std::filesystem;

// 2024-03-15 12:00:00 UTC in microseconds.
std::int64_t fixedclock() { return std::int64_t(1710504000) * 1000000; }

// The builder's link calls on the session's server link (in the program
// both are the client's one link).
struct sessionlink final : cchfdb::transfer {
    static cwebtask& web() { return *glob.webtask(); }
    int dfileusingmd5(char* file, int fsize, const char* folder, const char* spec, int showerr) override {
        mx::link::md5entry e;
        int flag = 0;
        const int rc = web().dfileusingmd5(&e, folder, spec, &flag, showerr);
        if (file && fsize > 0) strncpyz(file, e.file, fsize);
        return rc;
    }
    int downlfileas(const char* target, const char* type, const char* srvname) override {
        return web().downlfileas(target, type, srvname, "", nullptr);
    }
    int ufiletodfile(const char* target, const char* path, const char* type) override {
        return web().ufiletodfile(target, path, type, "");
    }
    int strip(const char* zip, const char* pattern, const char* dest, int test, int list) override {
        return web().strip(zip, pattern, dest, test, list);
    }
    const char* getzipfilelist() override { return web().getzipfilelist(); }
};

// The session's server link as the program's client host makes it: MD5
// lists grouped by the global state's folder words ("revezov" for the
// maker's charts; the link suites' host groups them as the link library
// does), the maker's chart and macro folders known to the file check.
struct programlink {
    struct host final : linktest::testhost {
        char* mapmd5entry(char* dst, int size, const char* list) override {
            return glob.mapmd5entry(dst, size, list);
        }
    } h;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cwebtask> web;
    explicit programlink(apptest::Session& s) {
        static_cast<linktest::testhost&>(h) = s.host;
        h.folders["revezov"] = glob.zantchtdir;
        h.folders["dozivuv"] = glob.mastersdir;
        dl = std::make_unique<cdownloader>(&h);
        web = std::make_unique<cwebtask>(*s.user, *dl);
        glob.install(web.get());
    }
    ~programlink() { glob.install(static_cast<cwebtask*>(nullptr)); }
};

// The maker's MACD on the server: the close as a line and the studies of
// the suite's template ("Simple Mov. Avg" I~14 on the close, "Index
// Relative" S~20200101, S~7), range 365.
void macd(const std::string& path) {
    ctchtfile t;
    t.setids(1, "MERV", ctchtfile::displayname());
    t.setncos(1);
    t.setfreq("D");
    t.setdaterange("365");
    t.settitle("MACD");
    t.setmaxidata(1);
    t.setdataind(0, "close");
    t.setdatapltype(0, "Line");
    t.setdataplpos(0, "Full Left");
    t.setdatapltitle(0, "Close");
    t.setmaxifunc(2);
    ckv::kv_t p14(14), date, index, none[2];
    date.setst("20200101");
    index.setst("7");
    const char* names[] = {"Simple Mov. Avg", "Index Relative"};
    for (int j = 0; j < 2; ++j) {
        t.setfuncind(j, names[j]);
        t.setfuncsrcdata(j, 1);
        t.setfuncpltype(j, "Line");
        t.setfuncplpos(j, "Full Left");
        t.setfuncpltitle(j, j == 0 ? "SMA" : "IR");
    }
    t.setfparams(0, &p14, &none[0], &none[1]);
    t.setfuncmaxp(0, 1);
    t.setfparams(1, &date, &index, &none[0]);
    t.setfuncmaxp(1, 2);
    ASSERT_EQ(t.save(path.c_str()), 0);
}

// Company 10's close over twenty days from 2024-01-01: 10, 11, ... 29.
void sheet(const mxtest::TempDir& fix) {
    rctest::Sheet s;
    s.column(4, 10, "close");
    s.block(10, "STK|10", 20, 20240101);
    for (int k = 0; k < 20; ++k) s.num(11 + k, 4, 10 + k);
    fs::create_directories(fix.file("results"));
    s.write(fix.file("results/s.f"), fix.file("results/s.v"));
}

class BuilderRun : public TemplateTest {
protected:
    sessionlink link;
    char saved[3][cglob::kfolder] = {};
    char savedstamp[cglob::ktext] = {};
    cglob::cexchange savedexchange = {};

    void SetUp() override {
        TemplateTest::SetUp();
        strncpyz(saved[0], glob.workdir);
        strncpyz(saved[1], glob.vocabpath);
        strncpyz(savedstamp, glob.dbtimestamp);
        savedexchange = glob.curexchange;
        fs::create_directories(dir.file("work"));
        strncpyz(glob.workdir, dir.file("work").c_str());
        strncpyz(glob.vocabpath, dir.write("vocab.ini", "[YRVocab]\n|;|,|-\n[YOVocab]\n|;|,|-\n").c_str());
        strncpyz(glob.dbtimestamp, "20240314_101500");
        glob.curexchange = cglob::exchanges[0];
        win32::set_wallclock_source(&fixedclock);
        // The stocks the builder accepts codes of.
        EXPECT_EQ(
            mcobkstk.reset(dir.write("cobkstk.dt", rctest::master("cobkstk", "bkstk1", {10, 20})).c_str()),
            0);
        EXPECT_EQ(mcobkstk.load(), 0);
        cchfdb::settransfer(&link);
        crcscht::setmd5step([](const char* folder, const char* spec) {
            int flag = 0;
            return sessionlink::web().dfileusingmd5(nullptr, folder, spec, &flag, 0);
        });
    }
    void TearDown() override {
        crcscht::setmd5step(nullptr);
        cchfdb::settransfer(nullptr);
        mcobkstk.reset(nullptr);
        win32::set_wallclock_source(nullptr);
        strncpyz(glob.workdir, saved[0]);
        strncpyz(glob.vocabpath, saved[1]);
        strncpyz(glob.dbtimestamp, savedstamp);
        glob.curexchange = savedexchange;
        TemplateTest::TearDown();
    }
    // The stand-in with the user's charts, the maker's MACD, the
    // definitions of the indicators and the sheets answering "techchart".
    static void fixture(const mxtest::TempDir& fix) {
        templatetest::usercharts(fix);
        fs::create_directories(fix.file("masters/revezov"));
        macd(fix.file("masters/revezov/macd.cht"));
        fs::create_directories(fix.file("masters/dozivuv"));
        for (const char* set : {"stknse", "stkbse", "sinc"})
            rctest::writedefs(fix.file(std::string("masters/dozivuv/") + set + ".exp"),
                              "-Name{flags} -Value{flagtext}\n");
        sheet(fix);
    }
    // The command file of each "techchart" upload.
    static std::vector<std::string> commands(const apptest::Session& s) {
        std::vector<std::string> out;
        for (const auto& r : s.posts("techchart"))
            if (const standin::Part* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
};

// The lines handed to the builder (which then runs them).
std::vector<std::string> seen;

TEST_F(BuilderRun, PickDrawsTheServersSheets) {
    apptest::Session s(&BuilderRun::fixture);
    s.rules(
        "rule\nfield work ug\nfield type techchart\ntype application/zip\n"
        "zip-file s.f results/s.f\nzip-file s.v results/s.v\n");
    programlink program(s);
    // The maker's chart is not here yet: the pick fetches it.
    fs::remove(dir.file("revezov") + "/macd.cht");
    seen.clear();
    ctchartdlg::chartline = [](ctchartdlg*, const char* line) {
        seen.emplace_back(line);
        return 0;
    };
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    seen.clear();

    d->tree.SelectItem(item(d, "MACD"));
    NMHDR nm{d->tree.m_hWnd, static_cast<UINT_PTR>(ctchartdlg::ktree), static_cast<UINT>(NM_CLICK)};
    d->SendMessage(WM_NOTIFY, ctchartdlg::ktree, reinterpret_cast<LPARAM>(&nm));
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerpick));

    ASSERT_EQ(seen,
              std::vector<std::string>{"ChartOnStock -ctfile{macd} -cocode{10}-ndays{365} -islive{0} "});
    // Fetched once by the dialog; the builder's MD5 check found it current.
    EXPECT_EQ(s.posts("revezov").size(), 1u);
    EXPECT_EQ(mxtest::TempDir::read(dir.file("revezov") + "/macd.cht"),
              mxtest::TempDir::read(s.fix.file("masters/revezov/macd.cht")));
    // The query as the server received it: company 10 (index 7 is no
    // index of the masters), the close, the template's year up to the
    // database's last day, the base date of "Index Relative".
    const std::vector<std::string> sent = commands(s);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0],
        "DATA0\nQueryOnStockForChart -l{x} -ol{x} -refprox{Exact_Date} -outprox{Exact_Date} -ot{COMPANY} "
        "-source{NONE} -cocode{|10} -ficexprlist{close|BSE|||UC} -chexpr{} -ncos{1} -freq{D} -refyear{L} "
        "-outyear{20230315 - 20240315} -exchange{BSE} -base100{20200101} \nDATA2\n");
    // The studies row from the template, the close drawn from the sheets.
    EXPECT_EQ(text(d, ctchartdlg::kparam1), "14");
    const tchart::Chart& c = d->chart.chart();
    ASSERT_GE(c.seriesCount(), 2);
    const tchart::Series& close = c.series(0);
    ASSERT_EQ(close.yValues().count(), 20);
    EXPECT_EQ(close.yValues().value(0), 10);
    EXPECT_EQ(close.yValues().value(19), 29);
    EXPECT_EQ(c.series(1).title(), "SMA(14 Days)");
    // The plot (above the legend) shows the close and its average in the
    // colours they are drawn in.
    const mxtest::image im = mxtest::grab(d->chart.m_hWnd);
    for (int i = 0; i < 2; ++i) {
        int drawn = 0;
        for (int y = 0; y < im.height * 3 / 4; ++y)
            for (int x = 0; x < im.width; ++x) drawn += im.at(x, y) == c.series(i).drawnColor();
        EXPECT_GT(drawn, 50) << "series " << i << " in " << im.width << "x" << im.height;
    }
    // Nothing of the exchange stays in the working folder.
    EXPECT_TRUE(fs::is_empty(dir.file("work")));
    tchartdlgtest::TchartTest::shot(d->m_hWnd, "tchartdlg_builder");

    // "Refresh" sends the typed studies: the builder's query keeps them.
    d->GetDlgItem(ctchartdlg::kparam1)->SetWindowText("5");
    seen.clear();
    ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::krefresh));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("-funclist{Simple Mov. Avg$I~5@Index Relative$S~20200101|S~7} -islive{1} "),
              std::string::npos)
        << seen[0];
    ASSERT_EQ(commands(s).size(), 2u);
    ASSERT_GE(c.seriesCount(), 2);
    EXPECT_EQ(c.series(0).yValues().count(), 20);
    EXPECT_EQ(c.series(1).title(), "SMA(5 Days)");
}

}  // namespace
