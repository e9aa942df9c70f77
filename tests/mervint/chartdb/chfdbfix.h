#pragma once
// The stock chart builder's world: the client's server link on a stand-in
// (uitest::LinkUi), a chart window offscreen, the chart folders, the stock
// master (codes 100, 200, 11, 22) and the index master (500), the company
// master's file on the server (companies 100, 200, 11, 22, index 500 is
// none of them), the date vocabulary, the definitions the indicators expand
// by ("ohlc" for four prices, "flags" for the flag texts), the stamp
// "20240314_101500" and a clock at 2024-03-15 12:00:00 UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "chart/view/tchtchart.h"
#include "chartdb/cchfdb.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "mfc/wnd/afxwin.h"
#include "rchartfix.h"
#include "rcharts/rcscht.h"
#include "support/testkit.h"
#include "chtfile/ctchtfile.h"
#include "textutil/strings.h"
#include "uitest.h"
#include "unzip/unzip.h"
#include "recol/master.h"
#include "win32/clock.h"

namespace chfdbtest {

constexpr const char kToday[] = "20240315";

// 2024-03-15 12:00:00 UTC in microseconds.
inline std::int64_t fixedclock() { return std::int64_t(1710504000) * 1000000; }

// A template: data series (indicator, plot type, position, title) and
// studies (indicator, source, title, parameters as "I~20" / "S~text").
struct Tmpl {
    int ncos = 1;
    std::string freq = "D", title = "Two prices";
    std::vector<std::vector<std::string>> series;
    struct study {
        std::string indicator;
        int src;
        std::string title;
        std::vector<std::string> params;
    };
    std::vector<study> studies;
    void save(const std::string& path) const {
        ctchtfile t;
        t.setids(1, "MERV", ctchtfile::displayname());
        t.setncos(ncos);
        t.setfreq(freq.c_str());
        t.settitle(title.c_str());
        t.setmaxidata(static_cast<int>(series.size()));
        for (int i = 0; i < static_cast<int>(series.size()); ++i) {
            t.setdataind(i, series[i][0].c_str());
            t.setdatapltype(i, series[i][1].c_str());
            t.setdataplpos(i, series[i][2].c_str());
            t.setdatapltitle(i, series[i][3].c_str());
        }
        t.setmaxifunc(static_cast<int>(studies.size()));
        for (int j = 0; j < static_cast<int>(studies.size()); ++j) {
            const study& s = studies[j];
            t.setfuncind(j, s.indicator.c_str());
            t.setfuncsrcdata(j, s.src);
            t.setfuncpltype(j, "Line");
            t.setfuncplpos(j, "Full Left");
            t.setfuncpltitle(j, s.title.c_str());
            ckv::kv_t p[3];
            for (int k = 0; k < 3 && k < static_cast<int>(s.params.size()); ++k) {
                const std::string& v = s.params[k];
                if (v.rfind("I~", 0) == 0)
                    p[k] = ckv::kv_t(std::atoi(v.c_str() + 2));
                else
                    p[k].setst(v.substr(2).c_str());
            }
            t.setfparams(j, &p[0], &p[1], &p[2]);
            t.setfuncmaxp(j, static_cast<int>(s.params.size()));
        }
        ASSERT_EQ(t.save(path.c_str()), 0);
    }
};

// A server link that does no transfer: every call fails and is recorded.
struct NoLink : cchfdb::transfer {
    std::vector<std::string> calls;
    int dfileusingmd5(char*, int, const char*, const char* spec, int) override {
        calls.push_back(std::string("md5 ") + spec);
        return -1;
    }
    int downlfileas(const char*, const char*, const char* name) override {
        calls.push_back(std::string("get ") + name);
        return -1;
    }
    int ufiletodfile(const char*, const char*, const char* type) override {
        calls.push_back(std::string("up ") + type);
        return -1;
    }
    int strip(const char*, const char*, const char*, int, int) override { return -1; }
    const char* getzipfilelist() override { return ""; }
};

struct Builder : uitest::LinkUi {
    CWnd top;
    CTCHTChart window;
    std::string revezov = work.file("revezov"), usercht = work.file("usercht");
    char saved[6][cglob::kfolder] = {};
    cglob::cexchange oldexchange = {};

    void SetUp() override {
        LinkUi::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        win32::set_wallclock_source(&fixedclock);
        win32::unzip_register();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_TRUE(window.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1432));
        strncpyz(saved[0], glob.zantchtdir);
        strncpyz(saved[1], glob.userchtdir);
        strncpyz(saved[2], glob.vocabpath);
        oldexchange = glob.curexchange;
        glob.curexchange = cglob::exchanges[0];
        ::mkdir(revezov.c_str(), 0700);
        ::mkdir(usercht.c_str(), 0700);
        strncpyz(glob.zantchtdir, revezov.c_str());
        strncpyz(glob.userchtdir, usercht.c_str());
        strncpyz(glob.vocabpath, work.write("vocab.ini", "[YRVocab]\n|;|,|-\n[YOVocab]\n|;|,|-\n").c_str());
        strncpyz(glob.dbtimestamp, "20240314_101500");
        work.write("cobkstk.dt", rctest::master("cobkstk", "bkstk1", {100, 200, 11, 22}));
        work.write("indbkgrd.dt", rctest::master("indbkgrd", "indbkey", {500}));
        ASSERT_EQ(mcobkstk.reset(work.file("cobkstk.dt").c_str()), 0);
        ASSERT_EQ(mcobkstk.load(), 0);
        ASSERT_EQ(mindbkgrd.reset(work.file("indbkgrd.dt").c_str()), 0);
        ASSERT_EQ(mindbkgrd.load(), 0);
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        uitest::put(fix, "masters/masters/cobkgrd.dt",
                    rctest::master("cobkgrd", "cobkgk1", {100, 200, 11, 22}));
        const std::string defs =
            "-Name{ohlc} -Value{high, low, open, close}\n-Name{flags} -Value{flagtext}\n";
        for (const char* set : {"stknse", "stkbse", "sinc"})
            rctest::writedefs(glob.mastersdir + std::string("/") + set + ".exp", defs);
        crcscht::setmd5step([](const char*, const char*) { return 0; });
        delete commaster;
        commaster = nullptr;
    }
    void TearDown() override {
        crcscht::setmd5step(nullptr);
        cchfdb::settransfer(nullptr);
        delete commaster;
        commaster = nullptr;
        mcobkstk.reset(nullptr);
        mindbkgrd.reset(nullptr);
        strncpyz(glob.zantchtdir, saved[0]);
        strncpyz(glob.userchtdir, saved[1]);
        strncpyz(glob.vocabpath, saved[2]);
        glob.curexchange = oldexchange;
        window.DestroyWindow();
        top.DestroyWindow();
        win32::set_wallclock_source(nullptr);
        LinkUi::TearDown();
    }
    // The company master loaded from the fixture's file, as a fetch would.
    void companies() {
        commaster = new crecol::cmaster(fix.file("masters/masters/cobkgrd.dt").c_str());
        ASSERT_EQ(commaster->load(), 0);
    }
    // A template saved into the maker's chart folder; its "-tfile" option.
    std::string localtemplate(const std::string& name, const Tmpl& t) {
        t.save(revezov + "/" + name + ".cht");
        return "-tfile{" + revezov + "/" + name + ".cht}";
    }
    // The stand-in started and "ann" logged in.
    void up() {
        startserver();
        login();
    }
    // A maker's template on the server and a user's one there too.
    void makertemplate(const std::string& name, const Tmpl& t) {
        uitest::put(fix, "masters/revezov/" + name + ".cht", "");
        t.save(fix.file("masters/revezov/" + name + ".cht"));
    }
    void usertemplate(const std::string& name, const Tmpl& t) {
        uitest::put(fix, "userfiles/usercht/" + name + ".cht", "");
        t.save(fix.file("userfiles/usercht/" + name + ".cht"));
    }
    // The requests of a type ("techchart", "version", "revezov", ...).
    std::vector<standin::Recorded> oftype(const std::string& type) const {
        std::vector<standin::Recorded> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == type) out.push_back(r);
        return out;
    }
    // Files left in the temporary and the working folder by a run (the
    // stand-in's CA excepted; the masters and templates are the fixture's).
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            if (e.path().filename() != "cacert.crt") out.push_back(e.path().filename().string());
        for (const auto& e : std::filesystem::directory_iterator(work.path()))
            if (const std::string f = e.path().filename().string();
                f.ends_with(".f") || f.ends_with(".v") || f.ends_with(".zip"))
                out.push_back(f);
        return out;
    }
};

}  // namespace chfdbtest
