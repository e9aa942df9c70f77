// The builder's options, date ranges, code lists, studies and template
// lines, without the server (a link that does no transfer).
#include <gtest/gtest.h>

#include <string>

#include "chfdbfix.h"
#include "textutil/strwarn.h"

namespace {

using chfdbtest::Builder;
using chfdbtest::Tmpl;

// Checks what the builder derives from an option line and a chart template: status, codes, date
// range, indicator lists, index codes and study texts. Apart from the tests of code kinds and
// entry splitting, a test first writes its template to a local folder, since setopts needs it
// there, then calls setopts and reads the results from the same builder. The link fails each
// transfer and records the main ones in link.calls, so a test can also tell which fetch was tried,
// or that none was.
struct ChartDbOptions : Builder {
    chfdbtest::NoLink link;
    void SetUp() override {
        Builder::SetUp();
        // The builder gets the address of a member of this fixture; Builder::TearDown sets the
        // transfer back to null before that member is destroyed.
        cchfdb::settransfer(&link);
    }
};

// The template decides how many codes count: with ncos 0 the list 11|22 gives "11", with ncos 1 it
// gives both. A longer list is cut without an error, here from 25 codes to the first 19.
TEST_F(ChartDbOptions, CodesStudiesAndFlags) {
    Tmpl single;
    single.ncos = 0;
    const std::string multi = localtemplate("multi", Tmpl{});
    const std::string one = localtemplate("single", single);
    std::string many;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i <= 25; ++i) many += (i > 1 ? "|" : "") + std::to_string(i);
    MX_STRING_WARNINGS_ON
    const struct {
        std::string line;
        int status;
        const char* codes;
        // A count of -1 stands for no study list, whether "-funclist" is missing or empty. The
        // list of seven entries, a to g, gives 5, so the surplus is dropped and the status stays
        // 0.
        int studies;
    } cases[] = {
        {"ChartOnStock " + multi + " -cocode{" + many + "}", 0,
         "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19", -1},
        {"ChartOnStock " + one + " -cocode{11|22}", 0, "11", -1},
        {"ChartOnStock " + multi + " -cocode{11|22}", 0, "11|22", -1},
        // A later "-cocode" replaces the earlier one.
        {"ChartOnStock " + multi + " -cocode{1|2} -cocode{7}", 0, "7", -1},
        {"ChartOnStock " + multi + " -cocode{1} -funclist{a$I~1@b$I~2@c@d@e@f@g}", 0, "1", 5},
        {"ChartOnStock " + multi + " -cocode{1} -funclist{}", 0, "1", -1},
        {"ChartOnStock " + multi + " -cocode{}", -1, "", -1},
        {"ChartOnStock " + multi + " -cocode{|}", -1, "", -1},
    };
    for (const auto& c : cases) {
        cchfdb b(&window);
        EXPECT_EQ(b.setopts(c.line.c_str()), c.status) << c.line;
        EXPECT_EQ(std::string(b.cocodes()), c.codes) << c.line;
        EXPECT_EQ(b.studycount(), c.studies) << c.line;
    }
    cchfdb b(&window);
    ASSERT_EQ(b.setopts(("ChartOnStock " + multi +
                         " -cocode{1} -shexdt{1} -showevent{1} -islive{1} "
                         "-funclist{Index Relative$S~20230101|S~500@b$I~2}")
                            .c_str()),
              0);
    EXPECT_EQ(b.shexdt() + b.showevent() + b.islive(), 3);
    // Studies count from zero, so study 1 is the second entry, handed back unsplit with its
    // parameters.
    EXPECT_EQ(std::string(b.study(1)), "b$I~2");
    EXPECT_EQ(b.maker(), 1);
    // A template named by "-tfile" is read where it lies, so a complete run of setopts asks for no
    // transfer.
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(ChartDbOptions, TemplateNamesAndPaths) {
    // This local copy lets the "-ctfile{multi}" case prove something: the file is there, yet the
    // run still ends with -1 because the fetch failed.
    const std::string multi = localtemplate("multi", Tmpl{});
    // The copy that "-utfile{mine}" falls back on; "gone" has none, so the same failed fetch ends
    // its run.
    Tmpl{}.save(usercht + "/mine.cht");
    const struct {
        std::string options;
        int status;
        int maker;
        const char* call;  // the transfer asked for, "" for none
    } cases[] = {
        {"-tfile{" + usercht + "/mine.cht}", 0, 0, ""},
        {"-tfile{" + usercht + "\\mine.cht}", 0, 0, ""},
        // Inside by name only, or climbing out: refused.
        {"-tfile{" + usercht + "x/mine.cht}", -1, -1, ""},
        {"-tfile{" + usercht + "/../usercht/mine.cht}", -1, -1, ""},
        {"-tfile{/tmp" + usercht + "/mine.cht}", -1, -1, ""},
        {"-tfile{}", -1, -1, ""},
        {"", -1, -1, ""},
        {"-ctfile{../x}", -1, 1, ""},
        {"-utfile{a/b}", -1, 0, ""},
        // The maker's fetch decides; the user's template falls back on its
        // local copy, and without one the run ends.
        {"-ctfile{multi}", -1, 1, "md5 revezov~multi.cht"},
        {"-utfile{mine}", 0, 0, "get usercht/mine.cht"},
        {"-utfile{gone}", -1, 0, "get usercht/gone.cht"},
    };
    for (const auto& c : cases) {
        // The link is shared by all cases, so a call left from the case before would be taken for
        // this one's.
        link.calls.clear();
        cchfdb b(&window);
        EXPECT_EQ(b.setopts(("ChartOnStock " + c.options + " -cocode{100}").c_str()), c.status) << c.options;
        // A maker of -1 in the table means that the case leaves maker() unchecked, not that it
        // answers -1.
        if (c.maker >= 0) {
            EXPECT_EQ(b.maker(), c.maker) << c.options;
        }
        EXPECT_EQ(link.calls.empty() ? "" : link.calls[0], c.call) << c.options;
    }
    // Without codes the user's template is not even asked for.
    link.calls.clear();
    cchfdb b(&window);
    EXPECT_EQ(b.setopts("ChartOnStock -utfile{mine} -cocode{}"), -1);
    EXPECT_TRUE(link.calls.empty());
    (void)multi;
}

// A day count goes back from the stamp's date, while the range ends today by the fixed clock. With
// the stamp 20240314 and 30 days, 14 days back is 20240229 and 16 more is 20240213, so the range
// is "20240213 - 20240315". Without a usable stamp one day back from 20240315 gives 20240314.
TEST_F(ChartDbOptions, DateRanges) {
    const std::string t = localtemplate("multi", Tmpl{});
    const struct {
        const char* stamp;
        const char* ndays;  // null: no "-ndays"
        // An empty range is no failure: setopts must answer 0 for each row, also for "0", "abc"
        // and "L - 2023". Texts accepted as a range, such as "L5 L", come back unchanged.
        const char* range;
    } cases[] = {
        {"20240314_101500", "1", "20240313 - 20240315"},
        {"20240314_101500", "30", "20240213 - 20240315"},
        // No stamp yet, or one without its time: the base date is today.
        {"", "1", "20240314 - 20240315"},
        {"20240314", "1", "20240314 - 20240315"},
        {"20240314_101500", "0", ""},
        {"20240314_101500", nullptr, ""},
        {"20240314_101500", "L", "L"},
        {"20240314_101500", "20230101 - 20231231", "20230101 - 20231231"},
        {"20240314_101500", "2023/01/01.5", "2023/01/01.5"},
        {"20240314_101500", "L5 L", "L5 L"},
        {"20240314_101500", "abc", ""},
        {"20240314_101500", "L - 2023", ""},
    };
    for (const auto& c : cases) {
        // The stamp is global and has to be in place before the builder works out its range. SetUp
        // writes it anew for the next test.
        strncpyz(glob.dbtimestamp, c.stamp);
        cchfdb b(&window);
        const std::string days = c.ndays ? std::string(" -ndays{") + c.ndays + "}" : "";
        ASSERT_EQ(b.setopts(("ChartOnStock " + t + " -cocode{100}" + days).c_str()), 0);
        EXPECT_EQ(std::string(b.daterange()), c.range) << c.stamp << " " << (c.ndays ? c.ndays : "none");
    }
}

TEST_F(ChartDbOptions, CodeKinds) {
    companies();
    std::string many;
    // All 201 codes are a known company, so kind 1 instead of 2 can only come from the length of
    // the list.
    for (int i = 0; i < 201; ++i) many += "|100";
    cchfdb b(&window);
    const struct {
        std::string list;
        // Kind 2 is companies only, 3 indices only, 4 a mix of both, and 0 a list with a code
        // found in neither master. Kind 1 covers an empty list, one that is too long, and a
        // company master that cannot be had.
        int kind;
    } cases[] = {{"|100|200", 2}, {"|500", 3}, {"|100|500", 4}, {"|999", 0},  {"|500x}", 0},
                 {"", 1},         {"|", 1},    {many, 1},       {",11,22", 2}};
    for (const auto& c : cases) EXPECT_EQ(b.getcotype(c.list.c_str()), c.kind) << c.list;
    // A company master that cannot be fetched stays null: kind 1.
    delete commaster;
    // Null makes getcotype try to fetch the master again, and keeps the delete in TearDown from
    // freeing it twice.
    commaster = nullptr;
    EXPECT_EQ(b.getcotype("|100"), 1);
    EXPECT_EQ(commaster, nullptr);
    // The calls are not cleared in this test, so a single entry also shows that the cases above,
    // with the master loaded, fetched nothing.
    EXPECT_EQ(link.calls, std::vector<std::string>{"md5 masters~cobkgrd.dt"});
}

TEST_F(ChartDbOptions, IndicatorAndExpressionLists) {
    companies();
    Tmpl t;
    // One series of each sort: "close" has no definition and goes to the indicator list, while
    // "ohlc" is expanded to its four prices and goes to the expression list.
    t.series = {{"close", "Line", "Full Left", ""}, {"ohlc", "Candle", "Full Left", ""}};
    const std::string tfile = localtemplate("two", t);
    const struct {
        const char* flags;
        const char* list;
        int rc;
        // The second field follows the kind of the code list: BSE for companies, INDEX for
        // indices, BSE~INDEX for both. A list of no kind drops the series and the flags record,
        // which leaves "-shexdt" with nothing and -1, while the event record needs no kind and
        // still gives 0.
        const char* ind;
        const char* expr;
    } cases[] = {
        {"", "|100", 0, "close|BSE|||UC", "high, low, open, close"},
        {"-shexdt{1}", "|500", 0, "close|INDEX|||UC@flags|INDEX|||XD", "high, low, open, close"},
        {"-showevent{1}", "|100|500", 0, "close|BSE~INDEX|||UC@bm_event|EVENT|||EVENT",
         "high, low, open, close"},
        // No kind: only the event record.
        {"-shexdt{1}", "|999", -1, "", ""},
        {"-showevent{1}", "|999", 0, "bm_event|EVENT|||EVENT", ""},
    };
    for (const auto& c : cases) {
        cchfdb b(&window);
        ASSERT_EQ(b.setopts(("ChartOnStock " + tfile + " -cocode{100} " + c.flags).c_str()), 0);
        char ind[cchfdb::kText], expr[cchfdb::kQuery];
        // The codes come from the list passed here, not from the "-cocode{100}" of the option
        // line.
        EXPECT_EQ(b.getexprlists(ind, sizeof ind, expr, sizeof expr, c.list), c.rc) << c.flags << c.list;
        EXPECT_EQ(std::string(ind), c.ind) << c.flags << c.list;
        EXPECT_EQ(std::string(expr), c.expr) << c.flags << c.list;
    }
    cchfdb b(&window);
    ASSERT_EQ(b.setopts(("ChartOnStock " + tfile + " -cocode{100}").c_str()), 0);
    char out[cchfdb::kText];
    EXPECT_EQ(b.getdataexprs(out, sizeof out), 0);
    // Here both sorts of series share one text in template order, joined by "@" and without the
    // exchange fields.
    EXPECT_EQ(std::string(out), "close@high, low, open, close");
}

TEST_F(ChartDbOptions, IndexCodesAndBaseDate) {
    Tmpl t;
    // The third study differs from the first in case only and must not count: its code 2 is
    // missing from the expected "501". The expected base date is the second study's 20220505, not
    // the first one's 20220101.
    t.studies = {{"Index Relative", 1, "IR", {"S~20220101", "S~501"}},
                 {"Relative Performance", 1, "RP", {"S~20220505"}},
                 {"index relative", 1, "ir", {"S~1", "S~2"}}};
    const std::string tfile = localtemplate("rel", t);
    const struct {
        std::string options;
        // The two results are independent. A live "Relative Performance" entry gives a base date
        // but no index code, so getindexcodes answers -1 while getbase100 answers 0. Live entries
        // replace the template's studies, so 501 does not come back in those cases.
        int codesrc;
        const char* codes;
        int baserc;
        const char* base;
    } cases[] = {
        {"", 0, "501", 0, "20220505"},
        {"-islive{1} -funclist{Index Relative$S~20230101|S~500}", 0, "500", 0, "20230101"},
        {"-islive{1} -funclist{Relative Performance$S~20230101}", -1, "", 0, "20230101"},
        {"-islive{1} -funclist{Index Relative$s~20230101|S~500@Index Relative$I~5|S~600}", 0, "500|600", -1,
         ""},
        // Parameters that are no texts, and entries that do not split.
        {"-islive{1} -funclist{Index Relative$I~20230101|F~500}", -1, "", -1, ""},
        {"-islive{1} -funclist{Index Relative$S~1$S~2}", -1, "", -1, ""},
    };
    for (const auto& c : cases) {
        cchfdb b(&window);
        ASSERT_EQ(b.setopts(("ChartOnStock " + tfile + " -cocode{100} " + c.options).c_str()), 0);
        char codes[cchfdb::kIndexCodes], base[cchfdb::kBase];
        EXPECT_EQ(b.getindexcodes(codes, sizeof codes), c.codesrc) << c.options;
        EXPECT_EQ(std::string(codes), c.codes) << c.options;
        EXPECT_EQ(b.getbase100(base, sizeof base), c.baserc) << c.options;
        // The base text is compared only on success; the codes above must be empty even when their
        // call fails.
        if (c.baserc == 0) {
            EXPECT_EQ(std::string(base), c.base) << c.options;
        }
    }
    // Index codes are never cut: a list that outgrows its text is refused.
    std::string entries;
    // Five entries of 60 digits each, with four separators, need 304 characters. The answer is
    // then -2, which sets an overflow apart from -1 for no codes found.
    for (int i = 0; i < 5; ++i)
        entries += (i ? "@" : "") + std::string("Index Relative$S~1|S~") + std::string(60, '7');
    cchfdb b(&window);
    ASSERT_EQ(
        b.setopts(("ChartOnStock " + tfile + " -cocode{100} -islive{1} -funclist{" + entries + "}").c_str()),
        0);
    char codes[cchfdb::kIndexCodes];
    EXPECT_EQ(b.getindexcodes(codes, sizeof codes), -2);
}

TEST_F(ChartDbOptions, StudyOptionTexts) {
    const std::string tfile = localtemplate("multi", Tmpl{});
    const std::string ema =
        "-funcindi{Exponential Moving Average} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left} "
        "-funcpltitle{EMA} -fparam1{I~20} -funcmaxp{1}";
    const struct {
        const char* live;  // the "-funclist" value, null for none
        // The study's index, from zero, which picks the entry of the live list; without a live
        // list the parameters come from the line itself.
        int n;
        std::string line;
        // Options missing from the line are written with 0 or an empty text. A moving average with
        // a plain day count gets it in its title, so EMA with I~20 becomes "EMA(20 Days)", while
        // "I~5~1" and the RSI leave the title alone. "-funcmaxp" keeps the line's value even when
        // a live entry brings two parameters.
        const char* want;
    } cases[] = {
        {nullptr, 0, ema,
         "-funcindi{Exponential Moving Average} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left}"
         "-funcpltitle{EMA(20 Days)}-fparam1{I~20} -fparam2{} -fparam3{}-funcmaxp{1}"},
        {nullptr, 0, "-funcindi{simple mov. avg} -funcpltitle{SMA} -fparam1{I~5~1}",
         "-funcindi{simple mov. avg} -funcsrcdata{0} -funcpltype{} -funcplpos{}-funcpltitle{SMA}"
         "-fparam1{I~5~1} -fparam2{} -fparam3{}-funcmaxp{0}"},
        {nullptr, 0, "-funcindi{RSI} -funcpltitle{R} -fparam1{I~14} -fparam2{F~0.5} -funcmaxp{2}",
         "-funcindi{RSI} -funcsrcdata{0} -funcpltype{} -funcplpos{}-funcpltitle{R}"
         "-fparam1{I~14} -fparam2{F~0.5} -fparam3{}-funcmaxp{2}"},
        // Live: the entry's parameters, also for the title.
        {"Exponential Moving Average$I~9|I~4", 0, ema,
         "-funcindi{Exponential Moving Average} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left}"
         "-funcpltitle{EMA(9 Days)}-fparam1{I~9} -fparam2{I~4} -fparam3{}-funcmaxp{1}"},
        // A sixth study, and an entry of more than three parameters: empty.
        {"a$I~1@b$I~2@c$I~3@d$I~4@e$I~5@f$I~6", 5, ema,
         "-funcindi{Exponential Moving Average} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left}"
         "-funcpltitle{EMA}-fparam1{} -fparam2{} -fparam3{}-funcmaxp{1}"},
        {"x$I~1|I~2|I~3|I~4", 0, ema,
         "-funcindi{Exponential Moving Average} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Full Left}"
         "-funcpltitle{EMA}-fparam1{} -fparam2{} -fparam3{}-funcmaxp{1}"},
    };
    for (const auto& c : cases) {
        cchfdb b(&window);
        const std::string live = c.live ? std::string(" -islive{1} -funclist{") + c.live + "}" : "";
        ASSERT_EQ(b.setopts(("ChartOnStock " + tfile + " -cocode{100}" + live).c_str()), 0);
        char out[cchfdb::kText];
        // The answer is 0 in each case, even where the live entry is absent or does not split;
        // such a study shows itself only by its empty parameters.
        EXPECT_EQ(b.getfuncopts(out, sizeof out, c.n, c.line.c_str()), 0);
        EXPECT_EQ(std::string(out), c.want) << c.line;
    }
}

TEST_F(ChartDbOptions, SplitStudyEntries) {
    const struct {
        const char* entry;
        // A refused entry can still leave its name behind: "X$a|b|c|d" and "X$" give "X" with -1,
        // but without exactly one "$" the name stays empty too. Parameters are not handed over in
        // part.
        int rc;
        const char* name;
        const char* p[3];
    } cases[] = {
        {"RSI$I~14", 0, "RSI", {"I~14", "", ""}}, {"MACD$I~26|I~12|I~9", 0, "MACD", {"I~26", "I~12", "I~9"}},
        {"X$a|b|c|d", -1, "X", {"", "", ""}},     {"X$", -1, "X", {"", "", ""}},
        {"no dollar", -1, "", {"", "", ""}},      {"a$b$c", -1, "", {"", "", ""}},
    };
    for (const auto& c : cases) {
        // Zeroed so that a text which splitfunc leaves alone on a refusal reads as empty.
        char name[cchfdb::kName] = {};
        char p[3][cchfdb::kName] = {};
        EXPECT_EQ(cchfdb::splitfunc(c.entry, name, sizeof name, p), c.rc) << c.entry;
        EXPECT_EQ(std::string(name), c.name) << c.entry;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string(p[i]), c.p[i]) << c.entry;
    }
    char name[cchfdb::kName];
    char p[3][cchfdb::kName] = {};
    ASSERT_EQ(cchfdb::splitfunc(("n$" + std::string(500, 'x')).c_str(), name, sizeof name, p), 0);
    // An overlong parameter is cut to 199 characters and the split still succeeds, unlike the
    // index codes, which are refused.
    EXPECT_EQ(std::string(p[0]).size(), 199u);
}

TEST_F(ChartDbOptions, TemplateLinesForTheChart) {
    // "-maxifunc{2}" and three study lines: two studies; the title, the
    // series count and the series lines as the file has them.
    Tmpl t;
    t.title = "Close and averages";
    t.series = {{"close", "Line", "Full Left", "C"}};
    t.studies = {
        {"Simple Mov. Avg", 1, "SMA", {"I~20"}}, {"RSI", 1, "R", {"I~14"}}, {"RSI", 1, "R2", {"I~7"}}};
    t.save(revezov + "/three.cht");
    std::string text = mxtest::TempDir::read(revezov + "/three.cht");
    // Rewrite the study count to 2 through the template object itself.
    ctchtfile f;
    ASSERT_EQ(f.load((revezov + "/three.cht").c_str()), 0);
    char plain[8000];
    // The file's lines are needed as plain text, since the template object itself would write a
    // count that matches its studies.
    ASSERT_GE(f.text(plain, sizeof plain), 0);
    std::string lines = plain;
    const std::size_t at = lines.find("-maxifunc{3}");
    ASSERT_NE(at, std::string::npos);
    // The 12 is the length of "-maxifunc{3}". The check before it matters because replace throws
    // when the position is npos.
    lines.replace(at, 12, "-maxifunc{2}");
    rctest::writedefs(revezov + "/three.cht", lines);
    cchfdb b(&window);
    ASSERT_EQ(b.setopts(("ChartOnStock -tfile{" + revezov + "/three.cht} -cocode{100}").c_str()), 0);
    crcscht chart(&window);
    EXPECT_EQ(b.readcht(&chart), 0);
    EXPECT_EQ(std::string(chart.title()), "Close and averages");
    EXPECT_EQ(chart.maxidata(), 1);
    EXPECT_EQ(std::string(chart.getdata(0)->indicator), "close");
    EXPECT_EQ(chart.maxifunc(), 2);
    // This count belongs to the class and not to the chart, so it reflects the latest fill;
    // readcht must have run just before.
    EXPECT_EQ(crcscht::studiesfilled(), 2);
    // The title passes through the same rule as in getfuncopts: I~20 on a moving average gives
    // "SMA(20 Days)", and the RSI keeps "R" despite its I~14.
    EXPECT_EQ(std::string(chart.getstudy(0)->title), "SMA(20 Days)");
    EXPECT_EQ(std::string(chart.getstudy(1)->title), "R");
    (void)text;
}

}  // namespace
