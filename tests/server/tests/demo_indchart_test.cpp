// The chart plotter's indicator chart against the demo stand-in: the
// command as the plotter builds it from a template's indicator list (read
// by the plotter's own reader from the demo's template file) is answered at
// once with a zip of one report-code member of a fresh plain name; its
// series hold the company's figures that the demo's annual and interim
// queries give, at the period ends as dates. A command the demo cannot
// draw gets an error reply with the reason, which the client shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo_answers.h"
#include "link/net/plainname.h"
#include "server/demo/demo_db.h"
#include "techcharts/tchartdlg_indlist.h"

using sttest::DemoAnswers;
using sttest::grid;
using sttest::num2;

namespace indcharttest {

const demodb::db& demo() { return demodb::get(); }

constexpr int kCompany = 123;

// The value of option name in a report-code line ("" without it).
std::string opt(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "{");
    if (at == std::string::npos) return "";
    const std::size_t b = at + name.size() + 1;
    return line.substr(b, line.find('}', b) - b);
}

// What a chart's report code draws: the chart's title, each series' plot
// type, legend and points (day, value), the margin of the value axis' ends
// around the points (per cent of their span, "" unset), and the lines no
// keyword reads.
struct drawing {
    std::string title, margin;
    struct plot {
        std::string type, legend;
        bool dates = false;
        std::vector<std::pair<int, std::string>> points;
    };
    std::vector<plot> series;
    std::vector<std::string> unread;
};

drawing readcode(const std::string& code) {
    drawing d;
    std::size_t b = 0;
    for (std::size_t e; (e = code.find('\n', b)) != std::string::npos; b = e + 1) {
        const std::string line = code.substr(b, e - b);
        const std::string word = line.substr(0, line.find(' '));
        const bool quoted =
            line.size() > word.size() + 2 && line[word.size() + 1] == '\'' && line.back() == '\'';
        const std::size_t n = static_cast<std::size_t>(std::atoi(opt(line, "-seriesix").c_str()));
        const bool known =
            quoted && opt(line, "-chartobj") == "TheChart" &&
            (word == "atitle" || word == "addseries" || word == "setminmax" || n < d.series.size());
        if (!known)
            d.unread.push_back(line);
        else if (word == "atitle")
            d.title = opt(line, "-title");
        else if (word == "setminmax")
            d.margin = opt(line, "-percent");
        else if (word == "addseries")
            d.series.push_back({opt(line, "-stype"), "", false, {}});
        else if (word == "setdatetime")
            d.series[n].dates = true;
        else if (word == "legend")
            d.series[n].legend = opt(line, "-legend");
        else if (word == "addxy" && opt(line, "-isdate") == "1")
            d.series[n].points.emplace_back(std::atoi(opt(line, "-xdata").c_str()), opt(line, "-ydata"));
        else
            d.unread.push_back(line);
    }
    if (b < code.size()) d.unread.push_back(code.substr(b));
    return d;
}

// A template's indicator list as the plotter reads it: name -> code.
std::map<std::string, std::string> indicators(const std::string& path) {
    std::map<std::string, std::string> out;
    indlist::read(
        path.c_str(),
        [](void* ctx, const indlist::record& r) {
            static_cast<std::map<std::string, std::string>*>(ctx)->emplace(r.name, r.code);
            return 0;
        },
        &out);
    return out;
}

// The series data the plotter sends for the names picked (in its series'
// order), each looked up in the list; slots past them "None".
std::string seriesdata(const std::map<std::string, std::string>& list, const std::vector<std::string>& names,
                       int slots) {
    std::string out;
    for (int i = 0; i < slots; ++i) {
        const std::string label = "Series " + std::to_string(i + 1);
        if (static_cast<std::size_t>(i) >= names.size()) {
            out += "@" + label + "|None|None|Bar|||";
            continue;
        }
        const auto it = list.find(names[static_cast<std::size_t>(i)]);
        out += "@" + label + "|" + (it == list.end() ? "?" : it->second) + "|" +
               names[static_cast<std::size_t>(i)] + "|Line||Rs. Crore|";
    }
    return out;
}

std::string command(const std::string& cocode, const std::string& freq, const std::string& title,
                    const std::string& range, const std::string& data, const std::string& currency) {
    return "IndicatorChart -iszant{1} -rptfile{keyfig}-cocode{" + cocode + "} -gfreq{" + freq + "} -gtitle{" +
           title + "} -gval{0} -gstop{0} -gdate{" + range + "} -seriesdata{" + data + "} -currency{" +
           currency + "} -exchange{BSE} -isannualise{0}";
}

// The company's row of a query sheet by (indicator code, "Mon yyyy").
std::map<std::pair<std::string, std::string>, std::string> cells(const grid& g) {
    std::map<std::pair<std::string, std::string>, std::string> out;
    for (std::size_t r = 2; r < g.size(); ++r) {
        if (g[r][0] != std::to_string(kCompany)) continue;
        for (std::size_t c = 2; c < g[r].size(); ++c)
            out[{g[0][c], g[1][c].substr(g[1][c].size() - 8)}] = g[r][c];
    }
    return out;
}

class DemoIndChart : public DemoAnswers {
protected:
    sttest::Got chart(const std::string& file) {
        return post({{"kall", "worker", ""},
                     {"loginid", "demo", ""},
                     {"uid", "D1", ""},
                     {"work", "ug", ""},
                     {"ext", "zip", ""},
                     {"type", "indchart", ""},
                     {"filename", file, "indchart.cmd"},
                     {"guide", "", ""}});
    }
    std::map<std::string, std::string> list(const std::string& file) {
        return indicators(fix.file("masters/zanttpt/" + file));
    }
};

// Each template's indicators, over the observations or the range the
// plotter sends: one series a chosen indicator, titled by its name and
// unit, its points at the period ends in order, each the figure the
// demo's query gives the company for that period (ten times it in Rs.
// Million); each answer a new plain member name.
TEST_F(DemoIndChart, TheChartHoldsTheFiguresTheQueriesGive) {
    const struct tcase {
        const char* what;
        const char* file;
        std::vector<std::string> names;
        const char* freq;
        const char* range;
        const char* currency;
        const char* query;      // the query whose sheet holds the figures
        std::vector<int> ends;  // the period ends drawn
    } cases[] = {
        {"key figures, ten years",
         "keyfig.tpc",
         {"Sales", "Total Assets"},
         "Y",
         "10",
         "Rs. Crore",
         "QueryOnFinanceStatements -cocodes{123} -exprlist{sales|||@total_assets|||} -outyear{2016 - 2025}",
         demo().years},
        {"key figures, three years",
         "keyfig.tpc",
         {"Total Assets"},
         "Y",
         "3",
         "Rs. Crore",
         "QueryOnFinanceStatements -cocodes{123} -exprlist{total_assets|||} -outyear{2023 - 2025}",
         {demo().years.end() - 3, demo().years.end()}},
        {"key figures, a range of years, in millions",
         "keyfig.tpc",
         {"Sales"},
         "",
         "2019-202203",
         "Rs. Million",
         "QueryOnFinanceStatements -cocodes{123} -exprlist{sales|||} -outyear{2019 - 2022}",
         {20190331, 20200331, 20210331, 20220331}},
        {"profitability: the derived margins",
         "profit.tpc",
         {"Operating Margin", "Net Margin"},
         "Y",
         "10",
         "Rs. Crore",
         "QueryOnFinanceStatements -cocodes{123} -exprlist{operating_margin|||@net_margin|||} "
         "-outyear{2016 - 2025}",
         demo().years},
        {"quarterly key figures, more observations than quarters",
         "quarter.tpc",
         {"Quarterly Sales", "Quarterly Net Profit"},
         "Q",
         "12",
         "Rs. Crore",
         "QueryOnInterimResults -cocodes{123} -exprlist{q_sales|||@q_pat|||} -outyear{202312 - 202509}",
         demo().quarters},
    };
    std::set<std::string> names;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto l = list(c.file);
        const grid g = sheet(ask(c.query));
        const auto want = cells(g);
        ASSERT_FALSE(want.empty()) << c.query;
        const double scale = std::string(c.currency) == "Rs. Million" ? 10 : 1;

        const auto r =
            chart("DATA0\n" +
                  command("123", c.freq, "Key Figures", c.range, seriesdata(l, c.names, 2), c.currency) +
                  "\nDATA2\n");
        ASSERT_EQ(r.content_type, "application/zip") << r.body;
        const auto members = sttest::zip_members(r.body);
        ASSERT_EQ(members.size(), 1u);
        const std::string& name = members[0].first;
        EXPECT_TRUE(mx::link::plainname(name.c_str())) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " answered twice";

        const drawing d = readcode(members[0].second);
        EXPECT_EQ(d.unread, std::vector<std::string>{});
        EXPECT_EQ(d.title, "Key Figures: " + demo().findco(kCompany)->name);
        // The plotter leaves the value axis to the answer.
        EXPECT_EQ(d.margin, "10");
        ASSERT_EQ(d.series.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            SCOPED_TRACE(c.names[i]);
            const auto& s = d.series[i];
            EXPECT_EQ(s.type, "Line");
            EXPECT_TRUE(s.dates);
            const std::string code = l.at(c.names[i]);
            const bool money = std::string(c.file) != "profit.tpc";
            EXPECT_EQ(s.legend, c.names[i] + (!money       ? " (%)"
                                              : scale == 1 ? " (Rs. Crore)"
                                                           : " (Rs. Million)"));
            ASSERT_EQ(s.points.size(), c.ends.size());
            for (std::size_t k = 0; k < c.ends.size(); ++k) {
                EXPECT_EQ(s.points[k].first, c.ends[k]);
                const auto it = want.find({code, demodb::monthyear(c.ends[k])});
                ASSERT_NE(it, want.end()) << code << " " << c.ends[k];
                EXPECT_EQ(s.points[k].second, num2(std::atof(it->second.c_str()) * (money ? scale : 1)))
                    << c.ends[k];
            }
        }
    }
}

// What the demo cannot draw gets an error reply ("Chart") with the reason,
// which the client shows in a message box.
TEST_F(DemoIndChart, WhatTheDemoCannotDrawGetsTheReason) {
    const auto l = list("keyfig.tpc");
    const std::string sales = seriesdata(l, {"Sales"}, 2);
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"a company the demo lacks", command("999", "Y", "K", "10", sales, "Rs. Crore"),
         "The demo has no company \"999\""},
        {"no company", command("", "Y", "K", "10", sales, "Rs. Crore"), "The demo has no company \"\""},
        {"a company that is no code", command("12x", "Y", "K", "10", sales, "Rs. Crore"),
         "The demo has no company \"12x\""},
        {"an indicator the demo does not know",
         command("123", "Y", "K", "10", "@Series 1|dividend_cover|Dividend Cover|Bar|||", "Rs. Crore"),
         "The demo has no figures of \"Dividend Cover\""},
        {"every slot empty", command("123", "Y", "K", "10", seriesdata(l, {}, 2), "Rs. Crore"),
         "No indicator chosen"},
        {"a series record that does not read", command("123", "Y", "K", "10", "@Series 1|sales", "Rs. Crore"),
         "The series \"Series 1|sales\" does not read"},
        {"no series data", "IndicatorChart -cocode{123} -gfreq{Y} -gdate{10}", "names no series"},
        {"another frequency", command("123", "M", "K", "60", sales, "Rs. Crore"),
         "by years or quarters, not by \"M\""},
        {"a quarterly figure by years",
         command("123", "Y", "K", "10", seriesdata(list("quarter.tpc"), {"Quarterly Sales"}, 2), "Rs. Crore"),
         "Sales (Quarter) is a figure of the quarters: choose Quarters"},
        {"a yearly figure by quarters", command("123", "Q", "K", "8", sales, "Rs. Crore"),
         "Sales is a figure of the years: choose Years"},
        {"no observation", command("123", "Y", "K", "0", sales, "Rs. Crore"), "No period to draw"},
        {"a range without a period", command("123", "", "K", "2030-2031", sales, "Rs. Crore"),
         "No figures of Sales from 2030-2031"},
        {"a range that does not read", command("123", "", "K", "abc-2020", sales, "Rs. Crore"),
         "The date range \"abc-2020\" does not read"},
        {"a currency without a rate", command("123", "Y", "K", "10", sales, "USD"), "No figures in \"USD\""},
        {"another verb", "QueryOnStockForChart -cocode{|123}", "does not answer this chart request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = chart("DATA0\n" + c.file + "\nDATA2\n");
        EXPECT_EQ(e.content_type, "text/error");
        const std::size_t at = e.body.find("\nmessage=");
        ASSERT_NE(at, std::string::npos) << e.body;
        const std::string message = e.body.substr(at + 9, e.body.find('\n', at + 1) - at - 9);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(e.body.find("errtitle=Chart\n"), std::string::npos) << e.body;
    }
    // A file without the markers holds no command.
    const auto e = chart(command("123", "Y", "K", "10", sales, "Rs. Crore"));
    EXPECT_EQ(e.content_type, "text/error");
    EXPECT_NE(e.body.find("does not answer this chart request"), std::string::npos) << e.body;
}

}  // namespace indcharttest
