// The demo stand-in answers queries from the demo database: a command sent
// as the query queue sends it is queued, answered once its delay has
// passed, and its work line names a sheet pair whose cells are the
// database's. One query of each query subsystem (company information,
// financial statements, group queries, products, aggregates), the stock
// chart, a command it cannot answer (NOTOK with the reason) and the sheet
// commands that change the stored sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "demo_answers.h"
#include "demo_session.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "server/demo/demo_db.h"
#include "udexpr/umafile.h"

using sttest::DemoAnswers;
using sttest::DemoSession;
using sttest::grid;
using sttest::num2;

namespace {

const demodb::db& db() { return demodb::get(); }
std::size_t ann(const char* n) { return static_cast<std::size_t>(demodb::findind(demodb::annualinds(), n)); }

}  // namespace

TEST_F(DemoAnswers, OneQueryOfEachSubsystemGivesTheDatabasesCells) {
    struct tcase {
        const char* what;
        const char* command;
        const char* kind;
        std::function<void(const grid&)> check;
    };
    const tcase cases[] = {
        {"company information: identity indicators",
         "QueryOnBasicInformation -l{o} -ol{} -exprlist{industry|||@city|||} -awstmpl{} -currency{Rs. Crore}",
         "Company Sheet",
         [](const grid& g) {
             ASSERT_EQ(g.size(), 2 + db().companies.size());
             EXPECT_EQ(g[1][2], "Industry");
             EXPECT_EQ(g[1][3], "City");
             for (std::size_t i = 0; i < db().companies.size(); ++i) {
                 const auto& c = db().companies[i];
                 EXPECT_EQ(g[2 + i][0], std::to_string(c.code));
                 EXPECT_EQ(g[2 + i][1], c.name);
                 EXPECT_EQ(g[2 + i][2], db().industries[c.industry].name);
                 EXPECT_EQ(g[2 + i][3], c.city);
             }
         }},
        {"financial statements: sales above 1000 in Mar 2025, with Mar 2024",
         "QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|1000||Rs. Crore@pat|||Rs. Crore} "
         "-refyear{202503} -outyear{202403,202503} -qt{fc}",
         "Company Sheet",
         [](const grid& g) {
             ASSERT_GE(g.size(), 2u);
             EXPECT_EQ(g[1][2], "Sales Mar 2024");
             EXPECT_EQ(g[1][5], "Profit after Tax Mar 2025");
             std::size_t want = 0;
             for (std::size_t c = 0; c < db().companies.size(); ++c)
                 if (db().annual[c][9][ann("sales")] >= 1000) ++want;
             EXPECT_EQ(g.size() - 2, want);
             for (std::size_t r = 2; r < g.size(); ++r) {
                 const std::size_t c = static_cast<std::size_t>(std::stoi(g[r][0]) - 101);
                 EXPECT_EQ(g[r][2], num2(db().annual[c][8][ann("sales")]));
                 EXPECT_EQ(g[r][3], num2(db().annual[c][9][ann("sales")]));
                 EXPECT_EQ(g[r][5], num2(db().annual[c][9][ann("pat")]));
             }
         }},
        {"group queries: year of incorporation, no bound",
         "QueryOnIncorporationYear -l{o} -ol{} -incorpyr{,}", "Company Sheet",
         [](const grid& g) {
             ASSERT_EQ(g.size(), 2 + db().companies.size());
             EXPECT_EQ(g[10][1], db().companies[8].name);
         }},
        {"products: product names of two companies",
         "QueryOnProductNames -l{o} -ol{} -cocodes{123,124} -exprlist{industry|||}", "Company Sheet",
         [](const grid& g) {
             ASSERT_EQ(g.size(), 4u);
             EXPECT_EQ(g[2][1], "Demo Steel Ltd");
             EXPECT_EQ(g[3][2], "Power");
         }},
        {"aggregates (the aggregate queue): sales and profit by industry, Mar 2025",
         "QueryOnFinanceAggregate -l{o} -ol{} -exprlist{sales|||@pat|||} -refyear{202503} -aggfunc{sum}",
         "Aggregates Sheet",
         [](const grid& g) {
             ASSERT_EQ(g.size(), 2 + db().industries.size());
             for (std::size_t i = 0; i < db().industries.size(); ++i) {
                 double sales = 0;
                 for (std::size_t c = 0; c < db().companies.size(); ++c)
                     if (db().companies[c].industry == static_cast<int>(i))
                         sales += db().annual[c][9][ann("sales")];
                 EXPECT_EQ(g[2 + i][1], db().industries[i].name);
                 EXPECT_EQ(g[2 + i][2], num2(std::round(sales * 100) / 100));
             }
         }},
        {"stock chart: daily prices of company 123 in blocks the chart reads",
         "QueryOnStockForChart -cocode{|123} -ficexprlist{close|BSE|||UC} -outyear{20250101 - 20251231}",
         "Company Sheet",
         [](const grid& g) {
             std::vector<std::size_t> in;
             for (std::size_t i = 0; i < db().days.size(); ++i)
                 if (db().days[i] >= 20250101 && db().days[i] <= 20251231) in.push_back(i);
             ASSERT_FALSE(in.empty());
             // Eight fixed rows, then the block's identity and its days.
             ASSERT_EQ(g.size(), 9 + in.size());
             EXPECT_EQ(g[1][4], "123.00");
             EXPECT_EQ(g[6][4], "close");
             EXPECT_EQ(g[6][8], "volume");
             EXPECT_EQ(g[8][3], "STK|123");
             EXPECT_EQ(g[9][1], "DT START");
             EXPECT_EQ(g.back()[1], "DT END");
             EXPECT_EQ(g[9][0], num2(db().days[in.front()]));
             EXPECT_EQ(g.back()[0], num2(db().days[in.back()]));
             EXPECT_EQ(g[9][4], num2(db().prices[22][in.front()].close));
             EXPECT_EQ(g.back()[4], num2(db().prices[22][in.back()].close));
             EXPECT_EQ(g.back()[8], num2(db().prices[22][in.back()].volume));
         }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::QueueRecord rec = ask(c.command);
        EXPECT_EQ(rec.command, c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        std::string kind;
        const grid g = sheet(rec, &kind);
        EXPECT_EQ(kind, c.kind);
        c.check(g);
    }
}

TEST_F(DemoAnswers, EveryAnnualFieldAnswersAColumn) {
    for (const auto& i : demodb::annualinds()) {
        SCOPED_TRACE(i.name);
        const auto rec = ask(std::string("QueryOnFinanceStatements -l{o} -ol{} -exprlist{") + i.name +
                             "|||} -refyear{202503} -cocodes{123}");
        const grid g = sheet(rec);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[2][2], num2(db().annual[22][9][ann(i.name)]));
    }
    // The balance sheets balance.
    for (std::size_t c = 0; c < db().companies.size(); ++c)
        for (std::size_t y = 0; y < db().years.size(); ++y)
            EXPECT_DOUBLE_EQ(db().annual[c][y][ann("total_assets")],
                             db().annual[c][y][ann("total_liabilities")]);
}

TEST_F(DemoAnswers, ACommandItCannotAnswerIsNotOkWithTheReason) {
    const auto rec = ask("FrobnicateSheet -x{1}");
    EXPECT_EQ(rec.status, "NOTOK");
    EXPECT_NE(rec.errormsg.find("FrobnicateSheet"), std::string::npos) << rec.errormsg;
    EXPECT_TRUE(rec.cmdworks.empty());
    const auto stray = ask("SortRows -fromrow{1} -rows{2} -bycol{asc 1}");
    EXPECT_EQ(stray.status, "NOTOK");
    EXPECT_NE(stray.errormsg.find("MakeOntopSheet"), std::string::npos) << stray.errormsg;
}

TEST_F(DemoAnswers, SheetCommandsChangeTheStoredSheet) {
    const auto q =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||} -refyear{202503} "
            "-cocodes{101,102,103,104}");
    ASSERT_EQ(q.status, "OK");
    const std::string w = q.cmdworks.at(0);
    const std::string name = w.substr(w.find("|") + 1, w.find('|', w.find("|") + 1) - w.find("|") - 1);
    // Sorted descending by sales (grid column 3: key 2), then the second
    // data row deleted.
    EXPECT_TRUE(sttest::has(send({"MakeOntopSheet -rcsname{" + name + "}",
                                  "SortRows -fromrow{1} -rows{4} -bycol{dsc 2}", "DeleteRows -info{TOP|2|1}"})
                                .body,
                            "STATUS=OK"));
    const auto all = gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]");
    for (const auto& r : standin::Brain::parse_queue(member(all.body, "outq.txt")))
        EXPECT_EQ(r.status, "OK") << r.command << ": " << r.errormsg;
    std::vector<double> sales;
    for (int c = 0; c < 4; ++c) sales.push_back(db().annual[static_cast<std::size_t>(c)][9][ann("sales")]);
    std::vector<double> sorted = sales;
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(sorted.begin() + 1);
    const auto zip = gd("rcs", name, "zip", "");
    got.write(name + ".f", member(zip.body, name + ".f"));
    got.write(name + ".v", member(zip.body, name + ".v"));
    const grid g = sttest::load(got, name);
    ASSERT_EQ(g.size(), 5u);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g[2 + static_cast<std::size_t>(r)][2], num2(sorted[static_cast<std::size_t>(r)]));
}

TEST_F(DemoAnswers, AQueuedCommandWaitsForItsDelay) {
    srv->brain().set_compute(true, 600000);
    EXPECT_TRUE(sttest::has(send({"QueryOnBasicInformation -l{o} -ol{}"}).body, "STATUS=OK"));
    srv->brain().advance();
    const auto q = srv->brain().queue();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back().status, "IN_QUEUE");
    EXPECT_TRUE(q.back().cmdworks.empty());
}

namespace {

// The data name of a record's work line ("-outdata{|name|...").
std::string dataname(const standin::QueueRecord& rec) {
    const std::string& w = rec.cmdworks.at(0);
    const std::size_t a = w.find("-outdata{|") + 10;
    return w.substr(a, w.find('|', a) - a);
}

}  // namespace

// Dates and years reach the output sheet as its date kind (shown in the
// user's date format) and as whole numbers, never as reals the sheet shows
// with decimals ("20250521.00", "1981.00"); a sheet command that rewrites
// the sheet keeps them so.
TEST_F(DemoAnswers, DatesAndYearsAreWrittenAsDatesAndWholeNumbers) {
    enum want_t { date, whole };
    const struct {
        const char* command;
        const char* heading;
        want_t want;
    } cases[] = {
        {"QueryOnDividendDeclarations -l{o} -ol{x} -exprlist{} -datetype{divanndt} -refyear{ALL}",
         "Announcement Date", date},
        {"QueryOnDividendDeclarations -l{o} -ol{x} -exprlist{} -datetype{divanndt} -refyear{ALL}",
         "Ex-dividend Date", date},
        {"QueryOnEquityOwnership -l{o} -ol{x} -ficexprlist{} -refyear{L}", "Quarter", date},
        {"QueryOnBasicInformation -l{o} -ol{x} -exprlist{incorporation_year|||}", "Year of Incorporation",
         whole},
        {"QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{,}", "Year of Incorporation", whole},
    };
    // The kinds of a column's data cells: 'D' date, 'N' whole, 'R' real.
    const auto kinds = [this](const std::string& name, const std::string& heading) {
        chfvkv::cffvf store(got.file(name + ".f").c_str(), got.file(name + ".v").c_str());
        cwrcs sheet(&store);
        std::string out;
        if (sheet.load() != 0) return std::string("unreadable");
        sheet.sethead(0, 0);
        int col = -1;
        for (int c = 0; c < sheet.ncols(); ++c)
            if (char t[400] = ""; sheet.getst(t, 1, c) == 0 && heading == t) col = c;
        for (int r = 2; col >= 0 && r < sheet.nrows(); ++r) {
            double d = 0;
            int ymd = 0;
            std::int32_t n = 0;
            out += sheet.getda(&ymd, r, col) == 0 && ymd > 19000000 ? 'D'
                   : sheet.getsl(&n, r, col) == 0 && n > 1900       ? 'N'
                   : sheet.getsd(&d, r, col) == 0                   ? 'R'
                                                                    : '-';
        }
        sheet.save(0);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto rec = ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        ASSERT_GT(g.size(), 2u);
        const std::string name = dataname(rec);
        const std::string got = kinds(name, c.heading);
        EXPECT_EQ(got, std::string(g.size() - 2, c.want == date ? 'D' : 'N')) << c.heading;
        // Rewritten on the server by a sort, the sheet keeps its kinds.
        ASSERT_TRUE(sttest::has(
            send({"MakeOntopSheet -rcsname{" + name + "}",
                  "SortRows -fromrow{1} -rows{" + std::to_string(g.size() - 2) + "} -bycol{dsc 1}"})
                .body,
            "STATUS=OK"));
        srv->brain().advance();
        EXPECT_EQ(sheet(rec).size(), g.size());
        EXPECT_EQ(kinds(name, c.heading), got) << "after a sort";
    }
}

// Columns sorted as the output sheet sends it (one record of two lines:
// the sheet, then the change): a later download has the columns in the
// new order, their headings with them.
TEST_F(DemoAnswers, SortColsReordersTheStoredColumns) {
    const auto q =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||@pat|||@total_assets|||} "
            "-refyear{202503} -cocodes{101,102}");
    ASSERT_EQ(q.status, "OK");
    const grid before = sheet(q);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(before[2].size(), 5u);
    const std::string name = dataname(q);
    // By the first company's row (grid row 3, key 2), descending, then by
    // the second's ascending (a tie never happens with made-up numbers).
    EXPECT_TRUE(sttest::has(
        send({"MakeOntopSheet -rcsname{" + name + "}\nSortCols -fromcol{1} -cols{3} -byrow{dsc 2|asc 3}"})
            .body,
        "STATUS=OK"));
    const auto all = gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]");
    for (const auto& r : standin::Brain::parse_queue(member(all.body, "outq.txt")))
        EXPECT_EQ(r.status, "OK") << r.command << ": " << r.errormsg;
    const grid after = sheet(q);
    ASSERT_EQ(after.size(), 4u);
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t c = 2; c < 5; ++c) order.emplace_back(std::stod(before[2][c]), c);
    std::sort(order.rbegin(), order.rend());
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t from = order[i].second;
        SCOPED_TRACE(before[1][from]);
        for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(after[r][2 + i], before[r][from]) << "row " << r;
    }
    // The fixed columns stay.
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(after[r][1], before[r][1]);
}

TEST_F(DemoAnswers, ASortOutsideTheSheetIsRefusedWithItsReason) {
    const auto q =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||@pat|||} -refyear{202503} "
            "-cocodes{101,102}");
    ASSERT_EQ(q.status, "OK");
    const std::string name = dataname(q);
    const grid before = sheet(q);
    const struct {
        const char* change;
        const char* reason;
    } cases[] = {
        {"SortCols -fromcol{1} -cols{2} -byrow{asc 9}", "SortCols"},  // no such row
        {"SortCols -fromcol{2} -cols{2} -byrow{asc 2}", "SortCols"},  // past the last column
        {"SortCols -fromcol{0} -cols{2} -byrow{asc 2}", "SortCols"},  // into the fixed columns
        {"SortCols -fromcol{1} -cols{2} -byrow{}", "SortCols"},       // no key
        {"SortCols -fromcol{1} -cols{2} -byrow{asc x}", "SortCols"},  // a key without its number
        {"SortRows -fromrow{1} -rows{2} -bycol{asc 1|dsc 7}", "SortRows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ask("MakeOntopSheet -rcsname{" + name + "}");
        const auto r = ask(c.change);
        EXPECT_EQ(r.status, "NOTOK");
        EXPECT_NE(r.errormsg.find(c.reason), std::string::npos) << r.errormsg;
        EXPECT_EQ(sheet(q), before) << "a refused change leaves the sheet";
    }
}

// A renamed tab and the current sheet of a kind reach the client in the
// queue archive's "dvtitle.list", in the sheet's section.
TEST_F(DemoAnswers, RenameSheetAndMakeCurrentSheetAreKeptForTheNextDownload) {
    const auto one =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||} -refyear{202503} -cocodes{101}");
    const auto two =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{pat|||} -refyear{202503} -cocodes{102}");
    ASSERT_EQ(one.status, "OK");
    ASSERT_EQ(two.status, "OK");
    const std::string a = dataname(one), b = dataname(two);
    auto titles = [this] {
        return member(gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]").body, "dvtitle.list");
    };
    auto section = [](const std::string& file, const std::string& name) {
        const std::size_t at = file.find("[" + name + "]");
        if (at == std::string::npos) return std::string("<none>");
        const std::size_t end = file.find("\n[", at + 1);
        return file.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    EXPECT_TRUE(sttest::has(send({"MakeOntopSheet -rcsname{" + a + "}\nRenameSheet -tabname{My Sales}"}).body,
                            "STATUS=OK"));
    EXPECT_EQ(ask("MakeCurrentSheet -rcsname{" + a + "}").status, "OK");
    std::string t = titles();
    EXPECT_NE(section(t, a).find("title=My Sales"), std::string::npos) << t;
    EXPECT_NE(section(t, a).find("iscurrent=1"), std::string::npos) << t;
    // Another sheet of the kind made current: the first is not any more.
    EXPECT_EQ(ask("MakeCurrentSheet -rcsname{" + b + "}").status, "OK");
    t = titles();
    EXPECT_NE(section(t, a).find("iscurrent=0"), std::string::npos) << t;
    EXPECT_NE(section(t, a).find("title=My Sales"), std::string::npos) << t;
    EXPECT_NE(section(t, b).find("iscurrent=1"), std::string::npos) << t;
    // A sheet the queue never made cannot be current; a rename needs its sheet.
    const auto stray = ask("MakeCurrentSheet -rcsname{nosuch}");
    EXPECT_EQ(stray.status, "NOTOK");
    EXPECT_NE(stray.errormsg.find("nosuch"), std::string::npos);
    EXPECT_EQ(titles().find("[nosuch]"), std::string::npos);
}

// "Companies in current OSC" (-l{a}) reads the sheet the user has in
// front: after a fresh login the demo's own output "demo1" (companies 123
// to 126), then the newest company sheet answered, and the sheet that
// Set Current Sheet ("MakeCurrentSheet") or a sheet command
// ("MakeOntopSheet") names.
TEST_F(DemoAnswers, CompaniesInCurrentSheetReadTheSheetMadeCurrent) {
    const auto inos = [this] {
        const auto rec = ask("QueryOnFinanceStatements -l{a} -ol{} -exprlist{sales|||} -refyear{202503}");
        std::vector<std::string> out;
        if (rec.status != "OK") return std::vector<std::string>{rec.status + ": " + rec.errormsg};
        const grid g = sheet(rec);
        for (std::size_t r = 2; r < g.size(); ++r) out.push_back(g[r][0]);
        return out;
    };
    const std::vector<std::string> demo1 = {"123", "124", "125", "126"}, other = {"101", "102"};
    EXPECT_EQ(inos(), demo1) << "the demo's waiting output is in front after the login";
    const auto q = ask("QueryOnBasicInformation -l{o} -ol{x} -cocodes{101|102}");
    ASSERT_EQ(q.status, "OK") << q.errormsg;
    EXPECT_EQ(inos(), other) << "the newest company sheet answered";
    const struct {
        const char* verb;
        std::string sheet;
        std::vector<std::string> want;
    } cases[] = {
        {"MakeCurrentSheet", "demo1", demo1},
        {"MakeCurrentSheet", dataname(q), other},
        {"MakeOntopSheet", "demo1", demo1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(std::string(c.verb) + " -rcsname{" + c.sheet + "}").status, "OK") << c.verb;
        EXPECT_EQ(inos(), c.want) << c.verb << " " << c.sheet;
    }
}

// The query grids send a row by its description with the ranges typed
// into it ("Year of Incorporation|1990|2000|Year"), the statement pages as
// "-ficexprlist{Sales|S|||Rs. Crore}": the answer has those columns and
// only the companies inside the ranges.
TEST_F(DemoAnswers, RowsNamedByTheirDescriptionsAndTheirRanges) {
    const auto id =
        ask("QueryOnBasicInformation -l{o} -ol{x} -exprlist{Year of Incorporation|1990|2000|Year} "
            "-awstmpl{cos.rcs|1} -currency{INR} -annualise{0}");
    ASSERT_EQ(id.status, "OK") << id.errormsg;
    const grid g = sheet(id);
    ASSERT_GE(g.size(), 2u);
    ASSERT_EQ(g[1].size(), 3u) << "the one column named";
    EXPECT_EQ(g[1][2], "Year of Incorporation");
    std::vector<std::string> want;
    for (const auto& c : db().companies)
        if (c.incyear >= 1990 && c.incyear <= 2000) want.push_back(std::to_string(c.code));
    std::vector<std::string> got;
    for (std::size_t r = 2; r < g.size(); ++r) got.push_back(g[r][0]);
    EXPECT_EQ(got, want);

    const auto fin =
        ask("QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} -ficexprlist{Profit after Tax|S|||Rs. Crore} "
            "-refyear{202503} -outyear{AP} -cocodes{123}");
    ASSERT_EQ(fin.status, "OK") << fin.errormsg;
    const grid f = sheet(fin);
    ASSERT_EQ(f.size(), 3u);
    ASSERT_EQ(f[2].size(), 3u);
    EXPECT_EQ(f[2][2], num2(db().annual[22][9][ann("pat")]));
}

// The group dialogs' ownership query: the companies of the groups picked
// (a single code and a subtree), with their ownership class; a product
// query by level code, by name and for raw materials: the companies with a
// plant of the products, their capacity summed; a code the demo lacks is
// NOTOK with the reason.
TEST_F(DemoAnswers, OwnershipGroupsAndProductsPickTheirCompanies) {
    struct tcase {
        const char* what;
        const char* command;
        std::function<bool(const demodb::company&)> has;  // the companies of the answer
        std::vector<std::string> heads;                   // the headings after the name
        std::function<std::vector<std::string>(const demodb::company&)> cells;
    };
    auto owners = [](const demodb::company& c) { return std::vector<std::string>{db().owners[c.owner]}; };
    auto plants = [](std::size_t product) {
        return [product](const demodb::company& c) {
            for (const auto& p : db().plants)
                if (p.cocode == c.code && static_cast<std::size_t>(p.product) == product) return true;
            return false;
        };
    };
    auto capacity = [](std::size_t product) {
        return [product](const demodb::company& c) {
            double sum = 0;
            for (const auto& p : db().plants)
                if (p.cocode == c.code && static_cast<std::size_t>(p.product) == product) sum += p.capacity;
            return std::vector<std::string>{db().products[product].name, num2(std::round(sum * 100) / 100)};
        };
    };
    const tcase cases[] = {
        {"ownership: a group and a subtree",
         "QueryOnOwnerShip -l{o} -ol{x} -ownercodes{020000000000|05*}  -awstmpl{own.rcs|1} -refyear{L} "
         "-showall{0} "
         "-repeatcompinaws{0}",
         [](const demodb::company& c) { return c.owner == 1 || c.owner == 4; },
         {"Ownership"},
         owners},
        {"products: the first product by its level code",
         "QueryOnProductDataNonClubbed -l{o} -ol{x} -category{1} -club{0} -codes{0101000000} -exprlist{} "
         "-refyear{L} -outyear{AP}",
         plants(0),
         {"Products", "Capacity"},
         capacity(0)},
        {"products: the fifth product by its name",
         "QueryOnProductNames -l{o} -ol{x}  -category{1} -names{PORTLAND CEMENT} -exprlist{} -refyear{L}",
         plants(4),
         {"Products", "Capacity"},
         capacity(4)},
        {"raw materials: the first by its level code",
         "QueryOnRawMaterialDataNonClubbed -l{o} -ol{x} -category{2} -club{0} -codes{0201} -exprlist{}",
         plants(10),
         {"Raw Materials"},
         [](const demodb::company&) { return std::vector<std::string>{db().products[10].name}; }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::QueueRecord rec = ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(g[1].begin() + 2, g[1].end()), c.heads);
        grid want;
        for (const auto& co : db().companies)
            if (c.has(co)) {
                want.push_back({std::to_string(co.code), co.name});
                for (const std::string& s : c.cells(co)) want.back().push_back(s);
            }
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(grid(g.begin() + 2, g.end()), want);
    }
    const auto none = ask("QueryOnProductDataNonClubbed -l{o} -ol{x} -category{1} -club{0} -codes{0199}");
    EXPECT_EQ(none.status, "NOTOK");
    EXPECT_NE(none.errormsg.find("no product"), std::string::npos) << none.errormsg;
}

// The expression page's "UserExprCmd" commands change the server's copy
// of the user's expressions of their kind, which the page's refresh
// downloads ("usermac", "usermac/<file>") and reads through the
// expression file reader; while one waits in the queue the page's
// "pendstatus" question is answered "pending".
TEST_F(DemoAnswers, UserExpressionCommandsChangeTheServersCopy) {
    auto names = [this](const std::string& file) {
        const auto got = gd("usermac", "usermac/" + file, "", "");
        const std::string local = got.body.empty() ? "" : run.write(file, got.body);
        std::vector<std::string> out;
        for (const char* n : {"user_roa", "user_asset_turn", "user_growth", "user_agg_margin", "user_lev"}) {
            char value[8000] = "", unit[40] = "";
            if (!local.empty() &&
                findnamevalue(value, sizeof value, unit, sizeof unit, n, local.c_str()) == 0)
                out.push_back(std::string(n) + "=" + value + "|" + unit);
        }
        return out;
    };
    using strings = std::vector<std::string>;
    const strings before = names("finu.uma");
    ASSERT_EQ(before.size(), 2u) << "the demo user's two annual expressions";
    const struct {
        const char* what;
        const char* command;
        const char* file;
        strings want;
    } steps[] = {
        {"add",
         "UserExprCmd -op{add} -macname{user_growth} -macdesc{Sales Growth} -macvalue{sales / 100} "
         "-macunit{%}  "
         "-type{fin}",
         "finu.uma",
         {before[0], before[1], "user_growth=sales / 100|%"}},
        {"add again replaces",
         "UserExprCmd -op{add} -macname{user_growth} -macdesc{Sales Growth} -macvalue{sales / 10} "
         "-macunit{%}  -type{fin}",
         "finu.uma",
         {before[0], before[1], "user_growth=sales / 10|%"}},
        {"delete",
         "UserExprCmd -op{delete} -macname{user_roa} -type{fin}",
         "finu.uma",
         {before[1], "user_growth=sales / 10|%"}},
        {"delete of a name it lacks",
         "UserExprCmd -op{delete} -macname{user_none} -type{fin}",
         "finu.uma",
         {before[1], "user_growth=sales / 10|%"}},
        {"the aggregate page's kind",
         "UserExprCmd -op{add} -macname{user_lev} -macdesc{Leverage} -macvalue{borrowings} "
         "-macunit{Times}  -type{finagg}",
         "aggfinu.uma",
         {"user_agg_margin=pat / sales * 100|%", "user_lev=borrowings|Times"}},
        {"clearall", "UserExprCmd -op{clearall} -type{fin}", "finu.uma", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const standin::QueueRecord rec = ask(s.command);
        EXPECT_EQ(rec.status, "OK") << rec.errormsg;
        EXPECT_EQ(names(s.file), s.want);
    }
    // Refused: no kind, an unknown operation, an add without its definition.
    for (const char* bad : {"UserExprCmd -op{add} -macname{x} -macdesc{X} -macvalue{sales} -macunit{%}",
                            "UserExprCmd -op{rename} -macname{x} -type{fin}",
                            "UserExprCmd -op{add} -macname{x} -macdesc{X} -type{fin}",
                            "UserExprCmd -op{clearall} -type{../fin}"}) {
        SCOPED_TRACE(bad);
        const standin::QueueRecord rec = ask(bad);
        EXPECT_EQ(rec.status, "NOTOK");
        EXPECT_NE(rec.errormsg.find("UserExprCmd"), std::string::npos) << rec.errormsg;
    }
    // Pending while a command waits.
    EXPECT_TRUE(sttest::has(gd("pendstatus", "", "", "UserExprCmd").body, "PENDSTATUS=NO"));
    srv->brain().set_compute(true, 600000);
    EXPECT_TRUE(sttest::has(send({"UserExprCmd -op{clearall} -type{itm}"}).body, "STATUS=OK"));
    EXPECT_TRUE(sttest::has(gd("pendstatus", "", "", "UserExprCmd").body, "PENDSTATUS=YES"));
    EXPECT_TRUE(sttest::has(gd("pendstatus", "", "", "UserSetsCmd").body, "PENDSTATUS=NO"));
}

// An output sheet's Clear sends "ClearSheet -rcsname{<file name>}": the
// stored sheet keeps its fixed rows and columns only, so a later download
// is empty too; a sheet the server lacks is NOTOK with the reason.
TEST_F(DemoAnswers, ClearSheetEmptiesTheStoredSheet) {
    const auto q =
        ask("QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||@pat|||} -refyear{202503} "
            "-cocodes{101,102,103}");
    ASSERT_EQ(q.status, "OK");
    const std::string name = dataname(q);
    ASSERT_EQ(sheet(q).size(), 5u);
    for (const std::string& form : {name, name + ".f"}) {
        SCOPED_TRACE(form);
        const auto c = ask("ClearSheet -rcsname{" + form + "}");
        EXPECT_EQ(c.status, "OK") << c.errormsg;
        const grid g = sheet(q);
        ASSERT_EQ(g.size(), 2u) << "the fixed rows only";
        for (const auto& row : g) EXPECT_EQ(row.size(), 2u) << "the fixed columns only";
    }
    for (const char* bad :
         {"ClearSheet -rcsname{dm999999}", "ClearSheet -rcsname{../results/x}", "ClearSheet"}) {
        SCOPED_TRACE(bad);
        const auto c = ask(bad);
        EXPECT_EQ(c.status, "NOTOK");
        EXPECT_NE(c.errormsg.find("ClearSheet"), std::string::npos) << c.errormsg;
    }
}

// The technical chart uploads its price query ("techchart") and reads the
// zip it gets back at once: a sheet pair of one block per company, each
// company's columns marked by its code and the indicator's name. A request
// the demo cannot answer gets an error reply with the reason.
TEST_F(DemoAnswers, TheTechnicalChartsUploadGetsItsPriceBlocks) {
    const auto chart = [this](const std::string& command) {
        return post({{"kall", "worker", ""},
                     {"loginid", "demo", ""},
                     {"uid", "D1", ""},
                     {"work", "ug", ""},
                     {"ext", "zip", ""},
                     {"type", "techchart", ""},
                     {"filename", "DATA0\n" + command + "\nDATA2\n", "tecchart.cmd"},
                     {"guide", "", ""}});
    };
    const auto r = chart(
        "QueryOnStockForChart -l{x} -ol{x} -ot{COMPANY} -source{NONE} -cocode{|123|124} "
        "-ficexprlist{close|BSE|||UC@volume|BSE|||UC} -chexpr{} -ncos{1} -freq{D} -refyear{L} "
        "-outyear{20251201 - 20260105} -exchange{BSE} ");
    ASSERT_EQ(r.content_type, "application/zip") << r.body;
    const auto members = sttest::zip_members(r.body);
    ASSERT_EQ(members.size(), 2u);
    const std::string name = members[0].first.substr(0, members[0].first.size() - 2);
    EXPECT_EQ(members[0].first, name + ".f");
    EXPECT_EQ(members[1].first, name + ".v");
    got.write(name + ".f", members[0].second);
    got.write(name + ".v", members[1].second);
    const grid g = sttest::load(got, name);
    std::vector<std::size_t> in;
    for (std::size_t i = 0; i < db().days.size(); ++i)
        if (db().days[i] >= 20251201) in.push_back(i);
    ASSERT_EQ(g.size(), 8 + 2 * (in.size() + 1));
    // Company 123 (index 22) in columns 4 to 8, company 124 in 9 to 13.
    const struct { std::size_t co, col, identity; } blocks[] = {{22, 4, 8}, {23, 9, 9 + in.size()}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.col);
        const std::string code = std::to_string(db().companies[b.co].code);
        EXPECT_EQ(g[1][b.col], code + ".00");
        EXPECT_EQ(g[6][b.col], "close");
        EXPECT_EQ(g[b.identity][3], "STK|" + code);
        EXPECT_EQ(g[b.identity][b.col], db().companies[b.co].name);
        EXPECT_EQ(g[b.identity + 1][1], "DT START");
        EXPECT_EQ(g[b.identity + in.size()][1], "DT END");
        for (std::size_t k = 0; k < in.size(); ++k) {
            EXPECT_EQ(g[b.identity + 1 + k][0], num2(db().days[in[k]]));
            EXPECT_EQ(g[b.identity + 1 + k][b.col], num2(db().prices[b.co][in[k]].close));
            EXPECT_EQ(g[b.identity + 1 + k][b.col + 4], num2(db().prices[b.co][in[k]].volume));
        }
    }
    const struct {
        const char* what;
        const char* command;
        const char* reason;
    } refused[] = {
        {"no company", "QueryOnStockForChart -cocode{} -outyear{20250101 - 20251231}",
         "no company of the demo"},
        {"no day in the range", "QueryOnStockForChart -cocode{|123} -outyear{20300101 - 20301231}",
         "no trading day"},
        {"not a chart query", "QueryOnBasicInformation -cocodes{123}", "does not answer"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const auto e = chart(c.command);
        EXPECT_NE(e.content_type.find("error"), std::string::npos) << e.content_type;
        EXPECT_NE(e.body.find(c.reason), std::string::npos) << e.body;
    }
}

// The user's set files: saving a set writes it (";" and the description,
// then one code a line), from the codes the command names or from the
// sheet in front; SplitSet divides the companies into the sets asked for,
// in a folder of the base name; a later query naming the set takes its
// companies. The expected sets are computed here from the codes sent and
// the demo's order of companies.
TEST_F(DemoAnswers, UserSetsAreSavedSplitAndQueried) {
    const auto listing = [this] { return sttest::bz2_unpack(gd("usersets", "", "bz2", "listing").body); };
    const auto setfile = [this](const std::string& path) {
        return sttest::bz2_unpack(gd("usersets", path, "bz2", "").body);
    };
    const auto codes = [](const grid& g) {
        std::vector<std::string> out;
        for (std::size_t r = 2; r < g.size(); ++r) out.push_back(g[r][0]);
        return out;
    };
    const auto inorder = [](std::vector<int> want) {
        std::vector<std::string> out;
        for (const auto& c : db().companies)
            if (std::find(want.begin(), want.end(), c.code) != want.end())
                out.push_back(std::to_string(c.code));
        return out;
    };

    auto rec =
        ask("UserSetsCmd -op{saveuserset} -destpath{usersets/f2/pick.psu} -codes{150|103|101} "
            "-filedesc{Three picked}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    EXPECT_NE(listing().find("usersets/f2/pick.psu\n"), std::string::npos) << listing();
    EXPECT_EQ(setfile("usersets/f2/pick.psu"), ";Three picked\n150\n103\n101\n");
    rec = ask("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{} -usersets{usersets/f2/pick.psu}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    EXPECT_EQ(codes(sheet(rec)), inorder({101, 103, 150}));

    // From the sheet in front: the MakeOntopSheet line before it names it.
    const auto q = ask("QueryOnBasicInformation -l{o} -ol{x} -cocodes{104|105|106|107|108|109|110}");
    ASSERT_EQ(q.status, "OK") << q.errormsg;
    const std::string front = dataname(q);
    ASSERT_TRUE(
        sttest::has(send({"MakeOntopSheet -rcsname{" + front + "}",
                          "UserSetsCmd -op{saveuserset} -destpath{usersets/front.psu} -filedesc{Front}"})
                        .body,
                    "STATUS=OK"));
    EXPECT_EQ(setfile("usersets/front.psu"), ";Front\n104\n105\n106\n107\n108\n109\n110\n");
    ASSERT_TRUE(sttest::has(send({"MakeOntopSheet -rcsname{" + front + "}",
                                  "SplitSet -noset{3} -destpath{usersets} -basename{part} -filedesc{Part}"})
                                .body,
                            "STATUS=OK"));
    // Seven companies in three sets: three, two and two.
    EXPECT_EQ(setfile("usersets/part/part001.psu"), ";Part\n104\n105\n106\n");
    EXPECT_EQ(setfile("usersets/part/part002.psu"), ";Part\n107\n108\n");
    EXPECT_EQ(setfile("usersets/part/part003.psu"), ";Part\n109\n110\n");
    // The set dialog's split names its codes.
    rec = ask("SplitSet -noset{2} -destpath{usersets/f2} -basename{two} -cocode{120|121|122} -filedesc{}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    EXPECT_EQ(setfile("usersets/f2/two/two001.psu"), ";\n120\n121\n");
    EXPECT_EQ(setfile("usersets/f2/two/two002.psu"), ";\n122\n");
    rec =
        ask("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{} "
            "-usersets{usersets/part/part003.psu|usersets/f2/two/two002.psu}");
    EXPECT_EQ(codes(sheet(rec)), inorder({109, 110, 122}));

    // Refused with the reason, the store unchanged.
    const std::string before = listing();
    const struct {
        const char* command;
        const char* reason;
    } bad[] = {
        {"UserSetsCmd -op{rename} -destpath{usersets/x}", "no such operation"},
        {"UserSetsCmd -destpath{usersets/x}", "no operation"},
        {"UserSetsCmd -op{deletefile} -destpath{usersets/none.psu}", "no file"},
        {"UserSetsCmd -op{makenewfolder} -destpath{../x}", "not a path of the store"},
        {"UserSetsCmd -op{saveuserset} -destpath{usersets/x.psu} -codes{} -filedesc{}", "no companies"},
        {"UserSetsCmd -op{saveuserset} -destpath{usersets/x.psu} -codes{10a} -filedesc{}", "not a number"},
        {"UserSetsCmd -op{saveuserset} -destpath{userreps/x.psu} -codes{101} -filedesc{}", "no set file"},
        {"UserSetsCmd -op{saveuserset} -destpath{usersets/x} -codes{101} -filedesc{}", "no extension"},
        {"SplitSet -noset{4} -destpath{usersets} -basename{y} -cocode{101|102|103} -filedesc{}",
         "4 sets asked of 3 companies"},
        {"SplitSet -noset{0} -destpath{usersets} -basename{y} -cocode{101} -filedesc{}", "number of sets"},
        {"SplitSet -noset{2} -destpath{} -basename{} -cocode{101|102} -filedesc{}", "not a path"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.command);
        rec = ask(b.command);
        EXPECT_EQ(rec.status, "NOTOK");
        EXPECT_NE(rec.errormsg.find(b.reason), std::string::npos) << rec.errormsg;
    }
    EXPECT_EQ(listing(), before);
    // Sent at once (setclientdata), a failure answers its reason.
    const auto now = post({{"kall", "worker", ""},
                           {"work", "sd", ""},
                           {"loginid", "demo", ""},
                           {"uid", "D1", ""},
                           {"guide", "UserSetsCmd -op{rename} -destpath{usersets/x}", ""}});
    EXPECT_TRUE(sttest::has(now.body, "STATUS=FAILED")) << now.body;
    EXPECT_TRUE(sttest::has(now.body, "no such operation")) << now.body;
    // A query whose options merely hold "-op" text is a query.
    rec = ask("QueryOnAllSubsidiaries -l{o} -ol{x} -option{All} -qt{S}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    EXPECT_EQ(sheet(rec).size(), 2 + db().subsidiaries.size());
    EXPECT_EQ(listing(), before);
}

// The companies a query names: one code of the company picker gives its
// one row; the maker's sets and Companies in OS (the sheet in front)
// narrow the rows. Expected rows come from the demo's tables here.
TEST_F(DemoAnswers, QueriesTakeTheCompaniesTheyName) {
    const auto codes = [](const grid& g) {
        std::vector<std::string> out;
        for (std::size_t r = 2; r < g.size(); ++r) out.push_back(g[r][0]);
        return out;
    };
    const auto where = [](const std::function<bool(const demodb::company&)>& keep) {
        std::vector<std::string> out;
        for (const auto& c : db().companies)
            if (keep(c)) out.push_back(std::to_string(c.code));
        return out;
    };
    const demodb::company& one = db().companies[16];
    auto rec = ask("SelectCompanies -l{o} -ol{x} -codes{" + std::to_string(one.code) + "}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    grid g = sheet(rec);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[2][0], std::to_string(one.code));
    EXPECT_EQ(g[2][1], one.name);

    rec = ask("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0103*} -usersets{}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    const int third = db().industries[2].code;
    EXPECT_EQ(codes(sheet(rec)),
              where([third](const demodb::company& c) { return db().industries[c.industry].code == third; }));
    rec = ask("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0199} -usersets{}");
    EXPECT_EQ(rec.status, "NOTOK");
    EXPECT_NE(rec.errormsg.find("0199"), std::string::npos) << rec.errormsg;

    // Companies in OS: the industry's sheet answered before is in front;
    // a query naming companies inside and outside it keeps those inside.
    rec = ask("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0103} -usersets{}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    std::vector<int> named;
    for (std::size_t c = 0; c < db().companies.size(); c += 7) named.push_back(db().companies[c].code);
    std::string list;
    for (int c : named) list += (list.empty() ? "" : "|") + std::to_string(c);
    rec = ask("SelectCompanies -l{a} -ol{a} -codes{" + list + "}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    const std::vector<std::string> both = where([&named, third](const demodb::company& c) {
        return db().industries[c.industry].code == third &&
               std::find(named.begin(), named.end(), c.code) != named.end();
    });
    ASSERT_FALSE(both.empty());
    ASSERT_LT(both.size(), named.size());
    EXPECT_EQ(codes(sheet(rec)), both);
}

// The demo's dates are the database's, not the clock's: a computed record
// carries the database's update time ("getlastupdtstr"), and the prices
// run up to its day, so the technical chart's default year before it is
// full. The trading days are counted here with the calendar.
TEST_F(DemoAnswers, DatesComeFromTheDatabaseNotTheClock) {
    const std::string stamp = gd("getlastupdtstr", "", "txt", "").body.substr(0, 15);
    ASSERT_EQ(stamp.size(), 15u);
    ASSERT_EQ(stamp[8], '_');
    const auto rec = ask("QueryOnBasicInformation -l{o} -ol{x} -cocodes{101}");
    ASSERT_EQ(rec.status, "OK") << rec.errormsg;
    EXPECT_EQ(rec.dbupdttime, stamp);

    using namespace std::chrono;
    const int ymd = std::stoi(stamp.substr(0, 8));
    const year_month_day last{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                              day{static_cast<unsigned>(ymd % 100)}};
    const year_month_day first = last - years{1};
    std::vector<std::string> weekdays;
    for (sys_days d = sys_days{first}; d <= sys_days{last}; d += days{1})
        if (const weekday w{d}; w != Saturday && w != Sunday) {
            const year_month_day x{d};
            weekdays.push_back(num2(static_cast<int>(x.year()) * 10000 +
                                    static_cast<unsigned>(x.month()) * 100 + static_cast<unsigned>(x.day())));
        }
    char range[40];
    std::snprintf(range, sizeof range, "%d - %d",
                  static_cast<int>(first.year()) * 10000 + static_cast<unsigned>(first.month()) * 100 +
                      static_cast<unsigned>(first.day()),
                  ymd);
    const auto chart =
        ask(std::string("QueryOnStockForChart -l{x} -ol{x} -cocode{|101} -outyear{") + range + "}");
    ASSERT_EQ(chart.status, "OK") << chart.errormsg;
    EXPECT_EQ(chart.dbupdttime, stamp);
    const grid g = sheet(chart);
    ASSERT_EQ(g.size(), 8 + 1 + weekdays.size());
    std::vector<std::string> got;
    for (std::size_t r = 9; r < g.size(); ++r) got.push_back(g[r][0]);
    EXPECT_EQ(got, weekdays);
}

// The Advanced Query page's condition ("-expr{...}") keeps the companies
// whose values of the last period asked satisfy it; the expected rows are
// computed here from the tables. A condition that does not read is NOTOK
// with the reason.
TEST_F(DemoAnswers, ConditionsKeepTheCompaniesThatMeetThem) {
    const auto codes = [](const grid& g) {
        std::vector<std::string> out;
        for (std::size_t r = 2; r < g.size(); ++r) out.push_back(g[r][0]);
        return out;
    };
    const std::size_t y = db().years.size() - 1;
    const struct {
        const char* command;
        std::function<bool(std::size_t)> keep;
    } cases[] = {
        {"QueryOnFinanceStatements -l{o} -ol{x} -expr{sales > 1000 & pat > 0} -exprhead{} -refyear{202503}",
         [y](std::size_t c) {
             return db().annual[c][y][ann("sales")] > 1000 && db().annual[c][y][ann("pat")] > 0;
         }},
        {"QueryOnFinanceStatements -l{o} -ol{x} -expr{(sales - pbdit) / 2 < 100 or abs(pat) >= 200} "
         "-refyear{202503}",
         [y](std::size_t c) {
             const auto& v = db().annual[c][y];
             return (v[ann("sales")] - v[ann("pbdit")]) / 2 < 100 || std::fabs(v[ann("pat")]) >= 200;
         }},
        {"QueryOnBasicInformation -l{o} -ol{x} -expr{incorporation_year >= 1990 and not face_value = 10}",
         [](std::size_t c) {
             return db().companies[c].incyear >= 1990 && db().companies[c].facevalue != 10;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        std::vector<std::string> want;
        for (std::size_t c = 0; c < db().companies.size(); ++c)
            if (k.keep(c)) want.push_back(std::to_string(db().companies[c].code));
        ASSERT_FALSE(want.empty());
        ASSERT_LT(want.size(), db().companies.size());
        const auto rec = ask(k.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        EXPECT_EQ(codes(sheet(rec)), want);
    }
    for (const char* bad : {"QueryOnFinanceStatements -l{o} -ol{x} -expr{sales >} -refyear{202503}",
                            "QueryOnFinanceStatements -l{o} -ol{x} -expr{nosuch > 1} -refyear{202503}",
                            "QueryOnFinanceStatements -l{o} -ol{x} -expr{(sales > 1} -refyear{202503}"}) {
        SCOPED_TRACE(bad);
        const auto rec = ask(bad);
        EXPECT_EQ(rec.status, "NOTOK");
        EXPECT_NE(rec.errormsg.find("does not read"), std::string::npos) << rec.errormsg;
    }
}

// The ranges and the condition test the values of the query-on date
// ("-refyear"; "L" the latest day or period) while the columns show the
// output dates ("-outyear"): a range of the Stock Prices page's list
// ("-ficexprlist{Closing Price|S|100||Rs.}") keeps the companies that
// closed at that price or more on the last day even though the columns
// are of March 2025. The thresholds are the medians of the query-on
// date, and each case's companies differ from those the output period
// would keep.
TEST_F(DemoAnswers, RangesAndConditionsTestTheQueryOnDate) {
    const demodb::db& d = db();
    const std::size_t lastday = d.days.size() - 1, mar25 = [&d] {
        std::size_t day = 0;
        for (std::size_t x = 0; x < d.days.size(); ++x)
            if (d.days[x] <= 20250331) day = x;
        return day;
    }();
    const auto yearof = [&d](int ymd) {
        return static_cast<std::size_t>(std::find(d.years.begin(), d.years.end(), ymd) - d.years.begin());
    };
    const auto quarterof = [&d](int ymd) {
        return static_cast<std::size_t>(std::find(d.quarters.begin(), d.quarters.end(), ymd) -
                                        d.quarters.begin());
    };
    const std::size_t qsales = static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_sales"));
    // The median of a figure over the companies: a threshold that keeps some.
    const auto median = [&d](const std::function<double(std::size_t)>& v) {
        std::vector<double> all;
        for (std::size_t c = 0; c < d.companies.size(); ++c) all.push_back(v(c));
        std::sort(all.begin(), all.end());
        return std::to_string(static_cast<int>(all[all.size() / 2]));
    };
    const std::string sales =
        median([&](std::size_t c) { return d.annual[c][yearof(20240331)][ann("sales")]; });
    const std::string quarter =
        median([&](std::size_t c) { return d.interim[c][quarterof(20240630)][qsales]; });
    const std::string close = median([&](std::size_t c) { return d.prices[c][lastday].close; });
    const struct {
        std::string command, heading;
        std::function<bool(std::size_t, bool)> keep;  // company, on the query-on date (else the output's)
    } cases[] = {
        {"QueryOnStockPricesAndRatios -l{o} -ol{x} -ficexprlist{Closing Price|S|" + close +
             "||Rs.@Traded Quantity|S|||Nos} -reffreq{Weekly} -outfreq{Monthly} -refprox{Exact_Date} "
             "-outprox{Latest} -refyear{L} -outyear{2025} -ot{COMPANY} -source{NONE} -currency{02} "
             "-annualise{0}",
         "Closing Price Mar 2025",
         [&](std::size_t c, bool ref) {
             return d.prices[c][ref ? lastday : mar25].close >= std::stod(close);
         }},
        {"QueryOnStockPricesAndRatios -l{o} -ol{x} -expr{close_price >= " + close +
             "} -exprhead{} -refyear{L} -outyear{2025}",
         "Closing Price Mar 2025",
         [&](std::size_t c, bool ref) {
             return d.prices[c][ref ? lastday : mar25].close >= std::stod(close);
         }},
        {"QueryOnFinanceStatements -l{o} -ol{x} -expr{sales > " + sales +
             "} -exprhead{} -refyear{202403} -outyear{202503}",
         "Sales Mar 2025",
         [&](std::size_t c, bool ref) {
             return d.annual[c][yearof(ref ? 20240331 : 20250331)][ann("sales")] > std::stod(sales);
         }},
        {"QueryOnInterimStatements -l{o} -ol{x} -expr{q_sales > " + quarter +
             "} -exprhead{} -refyear{202406} "
             "-outyear{202509}",
         "Sales (Quarter) Sep 2025",
         [&](std::size_t c, bool ref) {
             return d.interim[c][quarterof(ref ? 20240630 : 20250930)][qsales] > std::stod(quarter);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        std::vector<std::string> want, output;
        for (std::size_t c = 0; c < d.companies.size(); ++c) {
            if (k.keep(c, true)) want.push_back(std::to_string(d.companies[c].code));
            if (k.keep(c, false)) output.push_back(std::to_string(d.companies[c].code));
        }
        ASSERT_FALSE(want.empty());
        ASSERT_LT(want.size(), d.companies.size());
        ASSERT_NE(want, output) << "the case tells the two dates apart";
        const auto rec = ask(k.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        ASSERT_GE(g.size(), 2u);
        EXPECT_NE(std::find(g[1].begin(), g[1].end(), k.heading), g[1].end())
            << "a column of the output date";
        std::vector<std::string> got;
        for (std::size_t r = 2; r < g.size(); ++r) got.push_back(g[r][0]);
        EXPECT_EQ(got, want);
    }
}

// A run of the maker's ready batches: every command of each batch is
// answered with its own output in the run's record; a batch the server
// lacks, or a run naming none, is refused with the reason.
TEST_F(DemoAnswers, ARunOfBatchesAnswersEachCommandOfThem) {
    const auto run = ask("RunBatch -zantbatch{0101|0102}");
    ASSERT_EQ(run.status, "OK") << run.errormsg;
    ASSERT_EQ(run.cmdworks.size(), 2u);
    // The first batch: the companies with sales of 1,000 crore or more in
    // March 2025.
    const grid g = sheet(run);
    std::size_t want = 0;
    for (std::size_t c = 0; c < db().companies.size(); ++c)
        if (db().annual[c][9][ann("sales")] >= 1000) ++want;
    ASSERT_EQ(g.size(), 2 + want);
    EXPECT_EQ(g[1][2], "Sales Mar 2025");
    for (std::size_t r = 2; r < g.size(); ++r)
        EXPECT_EQ(g[r][2],
                  num2(db().annual[static_cast<std::size_t>(std::stoi(g[r][0]) - 101)][9][ann("sales")]));
    EXPECT_NE(run.cmdworks[1].find("-outdata{|"), std::string::npos) << run.cmdworks[1];
    for (const auto& [command, reason] :
         {std::pair<const char*, const char*>{"RunBatch -zantbatch{0199}", "0199"},
          {"RunBatch -zantbatch{}", "no batch command"}}) {
        const auto refused = ask(command);
        EXPECT_EQ(refused.status, "NOTOK") << command;
        EXPECT_NE(refused.errormsg.find(reason), std::string::npos) << command << ": " << refused.errormsg;
        EXPECT_TRUE(refused.cmdworks.empty()) << command;
    }
}
