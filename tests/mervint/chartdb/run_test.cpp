// Whole runs against the loopback stand-in: the command file as the server
// received it, the chart drawn from the template and the zip of sheets,
// the failures with their messages and statuses, and a temporary folder
// left empty by every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "chart/model/tcchart.h"
#include "chfdbfix.h"

namespace {

using chfdbtest::Builder;
using chfdbtest::Tmpl;

constexpr int kDate0 = 20240101;

constexpr const char kFixed[] =
    "QueryOnStockForChart -l{x} -ol{x} -refprox{Exact_Date} -outprox{Exact_Date} -ot{COMPANY} -source{NONE} ";

struct ChartDbRun : Builder {
    rctest::Tap tap;

    // Companies 100 and 200, five days of close and volume each.
    void sheet() {
        rctest::Sheet s;
        s.column(4, 100, "close");
        s.column(5, 100, "volume");
        s.column(6, 200, "close");
        s.column(7, 200, "volume");
        s.block(10, "STK|100", 5, kDate0);
        s.block(17, "STK|200", 5, kDate0);
        for (int k = 0; k < 5; ++k) {
            s.num(11 + k, 4, 10 + k);
            s.num(11 + k, 5, 1000 + k);
            s.num(18 + k, 6, 500 + k);
            s.num(18 + k, 7, 9000 + k);
        }
        uitest::put(fix, "results/s.f", "");
        s.write(fix.file("results/s.f"), fix.file("results/s.v"));
    }
    // The server's answer to the chart query: a zip of the members given
    // (name and fixture file).
    void reply(const std::vector<std::pair<std::string, std::string>>& members) {
        std::string rule = "rule\nfield work ug\nfield type techchart\ntype application/zip\n";
        for (const auto& [name, file] : members) rule += "zip-file " + name + " " + file + "\n";
        srv->add_rules_text(rule);
    }
    // Starts the server with the sheets and the standard reply; a maker's
    // template "plain" (no series) and "full" (two series, one average).
    void standard() {
        sheet();
        makertemplate("plain", Tmpl{});
        Tmpl full;
        full.title = "Prices";
        full.series = {{"close", "Line", "Full Left", "Close"}, {"volume", "Volume", "Split Left 25", "Vol"}};
        full.studies = {{"Simple Mov. Avg", 1, "SMA", {"I~2"}}};
        makertemplate("full", full);
        up();
        reply({{"s.f", "results/s.f"}, {"s.v", "results/s.v"}});
    }
    // The bytes of the one uploaded command file ("" when none).
    std::string sent() const {
        const auto ups = oftype("techchart");
        if (ups.empty()) return "";
        const standin::Part* p = ups.back().part("filename");
        return p ? p->data : "";
    }
};

TEST_F(ChartDbRun, CodesOnlyCommand) {
    standard();
    cchfdb b(&window);
    EXPECT_EQ(b.run("ChartOnStock -ctfile{plain} -cocode{100|200} -ndays{1} "), 0);
    EXPECT_EQ(sent(), std::string("DATA0\n") + kFixed +
                          "-cocode{|100|200} -ncos{1} -freq{D} -refyear{L} -outyear{20240313 - 20240315} "
                          "-exchange{BSE} \nDATA2\n");
    const auto ups = oftype("techchart");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].field("work"), "ug");
    EXPECT_EQ(ups[0].part("filename")->filename, "tecchart.cmd");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(ChartDbRun, LiveIndexRelative) {
    standard();
    cchfdb b(&window);
    EXPECT_EQ(b.run("ChartOnStock -ctfile{plain} -cocode{100|200} -ndays{1} -islive{1} "
                    "-funclist{Index Relative$S~20230101|S~500}"),
              0);
    EXPECT_EQ(sent(), std::string("DATA0\n") + kFixed +
                          "-cocode{|100|200|500} -ncos{1} -freq{D} -refyear{L} -outyear{20240313 - 20240315} "
                          "-exchange{BSE} -base100{20230101} \nDATA2\n");
}

TEST_F(ChartDbRun, TemplateDrawn) {
    standard();
    cchfdb b(&window);
    EXPECT_EQ(b.run("ChartOnStock -ctfile{full} -cocode{100} -ndays{1} -shexdt{1}"), 0);
    const std::string cmd = sent();
    EXPECT_NE(
        cmd.find("-cocode{|100} -ficexprlist{close|BSE|||UC@volume|BSE|||UC@flags|BSE|||XD} -chexpr{} "),
        std::string::npos)
        << cmd;
    // The template was fetched through its MD5 list into the maker's folder.
    EXPECT_FALSE(oftype("version").empty());
    EXPECT_EQ(mxtest::TempDir::read(revezov + "/full.cht"),
              mxtest::TempDir::read(fix.file("masters/revezov/full.cht")));
    // Two data series and the average of the first.
    EXPECT_GE(window.chart().seriesCount(), 3);
    EXPECT_EQ(tap.starting("addfunc").size(), 1u);
    bool legend = false;
    for (const std::string& l : tap.lines) legend |= l.find("SMA(2 Days)") != std::string::npos;
    EXPECT_TRUE(legend);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    // The drawn chart as the user sees it; MX_CHFDB_SHOT names a file that
    // receives it as a PPM picture for a look by eye.
    const mxtest::image img = mxtest::grab(window.m_hWnd);
    ASSERT_GT(img.width, 0);
    std::set<COLORREF> colours(img.pixels.begin(), img.pixels.end());
    EXPECT_GT(colours.size(), 3u);
    if (const char* shot = std::getenv("MX_CHFDB_SHOT")) {
        std::string ppm = "P6\n" + std::to_string(img.width) + " " + std::to_string(img.height) + "\n255\n";
        for (COLORREF c : img.pixels) ppm += {char(c & 0xff), char((c >> 8) & 0xff), char((c >> 16) & 0xff)};
        std::ofstream(shot, std::ios::binary) << ppm;
    }
}

TEST_F(ChartDbRun, Failures) {
    Tmpl five;
    for (int i = 0; i < 5; ++i) five.series.push_back({"big", "Line", "Full Left", ""});
    makertemplate("five", five);
    standard();
    // An expansion of about 3,980 characters for each of the five series.
    std::string value;
    for (int i = 0; value.size() < 3975; ++i) value += (i ? ", c" : "c") + std::to_string(1000 + i);
    for (const char* set : {"stknse", "stkbse", "sinc"})
        rctest::writedefs(glob.mastersdir + std::string("/") + set + ".exp",
                          "-Name{big} -Value{" + value + "}\n");
    const struct {
        const char* line;
        int status;
        const char* message;  // "" for none
        bool uploaded;
    } cases[] = {
        {"", -1, "", false},
        {"ChartOnStock -utfile{plain} -cocode{}", -1, "", false},
        {"ChartOnStock -cocode{100} -ndays{1}", -1, "", false},
        {"ChartOnStock -tfile{/etc/plain.cht} -cocode{100} -ndays{1}", -1, "", false},
        {"ChartOnStock -ctfile{../plain} -cocode{100} -ndays{1}", -1, "", false},
        {"ChartOnStock -ctfile{plain} -cocode{100} -ndays{0}", -1, "Date is not valid!", false},
        {"ChartOnStock -ctfile{plain} -cocode{100}", -1, "Date is not valid!", false},
        {"ChartOnStock -ctfile{plain} -cocode{999} -ndays{1}", -1, "", false},
        // A code that is no number is not accepted, nor written.
        {"ChartOnStock -ctfile{plain} -cocode{999} -ndays{1} -islive{1} -funclist{Index "
         "Relative$S~1|S~500x}}",
         -1, "", false},
        {"ChartOnStock -ctfile{five} -cocode{100} -ndays{1}", -1, cchfdb::kTooMuch, false},
    };
    for (const auto& c : cases) {
        srv->clear();
        cchfdb b(&window);
        if (c.message[0]) {
            mxtest::responder box({{mx::modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(b.run(c.line), c.status) << c.line;
        } else {
            EXPECT_EQ(b.run(c.line), c.status) << c.line;
        }
        EXPECT_EQ(!oftype("techchart").empty(), c.uploaded) << c.line;
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << c.line;
    }
    // Names that could reach outside the template folders ask nothing.
    srv->clear();
    cchfdb b(&window);
    EXPECT_EQ(b.run("ChartOnStock -ctfile{../x} -cocode{100} -ndays{1}"), -1);
    EXPECT_TRUE(srv->requests().empty());
}

TEST_F(ChartDbRun, ReplyFailures) {
    standard();
    srv->clear_rules();
    const struct {
        std::vector<std::pair<std::string, std::string>> members;
        const char* message;
    } cases[] = {
        // A member outside the working folder: nothing unpacked.
        {{{"a/b.f", "results/s.f"}, {"s.v", "results/s.v"}}, ""},
        // One sheet file only: the stock chart refuses it.
        {{{"s.f", "results/s.f"}}, cchfdb::kTooMuch},
    };
    int want = -1;
    for (const auto& c : cases) {
        srv->clear_rules();
        reply(c.members);
        cchfdb b(&window);
        if (c.message[0]) {
            mxtest::responder box({{mx::modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(b.run("ChartOnStock -ctfile{plain} -cocode{100} -ndays{1}"), 0);
        } else {
            EXPECT_EQ(b.run("ChartOnStock -ctfile{plain} -cocode{100} -ndays{1}"), want);
        }
        EXPECT_FALSE(uitest::exists(work.file("a")));
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    // A failed upload: no chart, and neither the command file nor a reply
    // stays behind.
    srv->clear_rules();
    srv->clear();
    srv->add_rules_text("rule\nfield work ug\nfield type techchart\nstatus 404\n");
    cchfdb b(&window);
    EXPECT_EQ(b.run("ChartOnStock -ctfile{plain} -cocode{100} -ndays{1}"), -1);
    EXPECT_FALSE(oftype("techchart").empty());
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
