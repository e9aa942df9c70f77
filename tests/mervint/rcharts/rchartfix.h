#pragma once
// The charts' test fixtures: the lines the chart route sends, sheet pairs
// built cell by cell, the two data masters and the definitions files of a
// temporary folder, and a stock chart over a real chart window offscreen.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "fields/ffvf.h"
#include "obj/charthost.h"
#include "rcharts/rcscht.h"
#include "rcod/rcodchart.h"
#include "rcs/wrcs.h"
#include "streams/cfd.h"
#include "tempdir.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace rctest {

// The first date of the fixtures' blocks.
constexpr int kDate0 = 20240101;

// Every line the chart route sends, as sent.
struct Tap {
    std::vector<std::string> lines;
    clxl::cbase* old = setchartsink(&lxlnull);  // no trace lines of the chart language
    Tap() {
        crcod::crcodchart::settap([](void* ctx, const cchart*,
                                     const char* line) { static_cast<Tap*>(ctx)->lines.emplace_back(line); },
                                  this);
    }
    ~Tap() {
        crcod::crcodchart::settap(nullptr, nullptr);
        setchartsink(old);
    }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;
    // The lines that begin with prefix.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
    // The index of the first line equal to line at or after from, or -1.
    int find(const std::string& line, int from = 0) const {
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i] == line) return i;
        return -1;
    }
};

// A sheet pair written cell by cell (absolute cells), with its layout:
// FR 8 (codes in row 1, names in row 6), FC 4 (block identities in column
// 3, flag and event dates in column 2, block marks in column 1), dates in
// column 0.
struct Sheet {
    static constexpr int kFr = 8, kFc = 4, kTime = 0;
    struct cell {
        bool text = false;
        double v = 0;
        std::string s;
    };
    std::map<std::pair<int, int>, cell> cells;
    int fr = kFr, fc = kFc, time = kTime;

    void text(int r, int c, const std::string& s) { cells[{r, c}] = cell{true, 0, s}; }
    void num(int r, int c, double v) { cells[{r, c}] = cell{false, v, {}}; }
    // A data column: its code (row FR-7) and indicator name (row FR-2).
    void column(int c, int code, const std::string& name) {
        num(fr - 7, c, code);
        text(fr - 2, c, name);
    }
    // A block: the identity "kind|code" in the row at, its rows after it
    // marked "DT START" and "DT END" (two rows or more), dates from
    // date0 on.
    void block(int at, const std::string& identity, int rows, int date0) {
        text(at, fc - 1, identity);
        for (int k = 0; k < rows; ++k) num(at + 1 + k, time, date0 + k);
        text(at + 1, 1, "DT START");
        text(at + rows, 1, "DT END");
    }
    void write(const std::string& fpath, const std::string& vpath) const {
        std::remove(fpath.c_str());
        std::remove(vpath.c_str());
        chfvkv::cffvf f(fpath.c_str(), vpath.c_str());
        cwrcs w(&f);
        ASSERT_EQ(w.load(), 0);
        w.sethead(0, 0);
        for (const auto& [at, c] : cells) {
            if (c.text)
                w.setst(at.first, at.second, c.s.c_str());
            else
                w.setsd(at.first, at.second, c.v);
        }
        w.setfr(fr);
        w.setfc(fc);
        w.setqvtrc(time);
        ASSERT_EQ(w.save(0), 0);
    }
};

// A data master of code and name with one index on the code.
inline std::string master(const std::string& rec, const std::string& index, const std::vector<int>& codes) {
    std::string s = "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n!!schema |" + rec +
                    "|code si|name string l20|*" + index + " code\n!!datasize " +
                    std::to_string(codes.size()) + "\n!!specline |code|name\n";
    for (int c : codes) s += "!!dataline |" + std::to_string(c) + "|n" + std::to_string(c) + "\n";
    return s;
}

// A definitions file ("-Name{..} -Value{..}" lines) scrambled as mode 1
// reads it.
inline void writedefs(const std::string& path, const std::string& lines) {
    cab::cfd file;
    ASSERT_EQ(file.fopen(path.c_str(), "wb"), 0);
    cfenc enc(&file);
    enc.write(lines.data(), static_cast<int>(lines.size()));
    file.close();
}

// The md5 step's calls (folder, spec) while a test runs.
inline std::vector<std::string>& md5calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A stock chart's world: the working and masters folders, stock codes 100
// and 101, index code 200 (and the exchange NSE), the definitions ("ohlc"
// for high, low, open and close; "flags" for the flag texts), and a chart
// window with its line tap.
struct StockChart : charttest::ChartHost {
    mxtest::TempDir dir;
    Tap tap;
    Sheet sheet;
    char oldwork[cglob::kfolder] = {}, oldmasters[cglob::kfolder] = {};
    cglob::cexchange oldexchange = {};

    void SetUp() override {
        ChartHost::SetUp();
        strncpyz(oldwork, glob.workdir);
        strncpyz(oldmasters, glob.mastersdir);
        oldexchange = glob.curexchange;
        strncpyz(glob.workdir, dir.path().c_str());
        strncpyz(glob.mastersdir, dir.path().c_str());
        glob.curexchange = cglob::exchanges[1];
        dir.write("cobkstk.dt", master("cobkstk", "bkstk1", {100, 101}));
        dir.write("indbkgrd.dt", master("indbkgrd", "indbkey", {200}));
        ASSERT_EQ(mcobkstk.reset(dir.file("cobkstk.dt").c_str()), 0);
        ASSERT_EQ(mcobkstk.load(), 0);
        ASSERT_EQ(mindbkgrd.reset(dir.file("indbkgrd.dt").c_str()), 0);
        ASSERT_EQ(mindbkgrd.load(), 0);
        const std::string defs =
            "-Name{ohlc} -Value{high, low, open, close}\n-Name{flags} -Value{flagtext}\n";
        for (const char* set : {"stknse", "stkbse", "sinc"})
            writedefs(dir.file(std::string(set) + ".exp"), defs);
        md5calls().clear();
        crcscht::setmd5step([](const char* folder, const char* spec) {
            md5calls().push_back(std::string(folder) + "|" + spec);
            return 0;
        });
    }
    void TearDown() override {
        crcscht::setmd5step(nullptr);
        mcobkstk.reset(nullptr);
        mindbkgrd.reset(nullptr);
        strncpyz(glob.workdir, oldwork);
        strncpyz(glob.mastersdir, oldmasters);
        glob.curexchange = oldexchange;
        ChartHost::TearDown();
    }
    // Empties the chart between the cases of a table.
    void sendclear() { obj.runcmd("clear"); }
    // Writes the sheet as s.f and s.v of the working folder.
    void writesheet() { sheet.write(dir.file("s.f"), dir.file("s.v")); }
    // A chart over the window given the options as the chart-file builder
    // gives them, with the codes of cocode ("|100|200").
    std::unique_ptr<crcscht> make(const std::string& cocode, const std::string& extra = "-shexdt{0} ") {
        auto c = std::make_unique<crcscht>(&window);
        EXPECT_EQ(
            c->setopts(("QueryOnStockForChart -cocode{" + cocode + "} -rcspath{s.f|s.v} " + extra).c_str()),
            0);
        return c;
    }
    // The lines sent that are no queries.
    std::vector<std::string> drawn() const {
        std::vector<std::string> out;
        for (const std::string& l : tap.lines)
            if (l.compare(0, 3, "get") != 0) out.push_back(l);
        return out;
    }
};

}  // namespace rctest
