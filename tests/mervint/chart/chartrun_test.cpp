// Running lines: what reaches the implementations, the entry points and
// their result cell, the trace lines, ChartError, nesting and the splitter's
// limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcerror.h"
#include "dlogfile.h"
#include "linesink.h"
#include "recorder.h"
#include "textutil/logsink.h"

namespace {

using charttest::recorder;

// Silences the trace lines of a test (or captures them in `lines`).
struct quiet {
    // Declared before old, because members are initialized in order and setchartsink needs the
    // address of a live sink. The destructor body puts the old sink back before lines is
    // destroyed.
    mxtest::LineSink lines;
    clxl::cbase* old = setchartsink(&lines);
    ~quiet() { setchartsink(old); }
};

TEST(ChartRun, LinesReachTheImplementation) {
    quiet q;
    const std::string w30 = "abcdefghijklmnopqrstuvwxyz0123";
    const struct {
        std::string line;
        const char* call;
    } cases[] = {
        {"xyadd 0 * 731 152.50d", R"(xyadd(0, "*", 731, 152.5, "", 0))"},
        {"size 640.9 480px 5 6", "size(640, 480)"},
        {"bgcolor 0xFF", "bgcolor(0)"},
        {"legendpos " + w30, R"(legendpos("abcdefghijklmnopqrs"))"},
        {"xyadd 1 " + w30 + " 2 3", R"(xyadd(1, "abcdefghijklmnopqrs", 2, 3, "", 0))"},
        {R"(bgimage "C:\tmp\new.png")", R"(bgimage("C:\tmp\new.png"))"},
        {R"(bgimage C:\tmp\new.png)", "bgimage(\"C:\tmp\new.png\")"},
        {"legend 0 //x", R"(legend(0, ""))"},
        {"addannotation4 400 300 Note 0 1", R"(addannotation4(400, 300, "Note", 0, 1))"},
        {"ytitle c1 'Net sales (Rs crore)'", R"x(ytitle("c1", "Net sales (Rs crore)"))x"},
        {"sertype def", R"(sertype("def", ""))"},
        {"bxaxiscolor -1", "bxaxiscolor(4294967295u)"},
        {"setstackgroup 7 2", "setstackgroup(7, 2)"},
        {"getminy left", R"(getminy("left"))"},
        {"chart3Dview 1", "chart3Dview(1)"},
        {"createcustaxis ax 1 2 3 4 5 6 7 8", R"(createcustaxis("ax", 1, 2, 3, 4, 5, 6))"},
        {"yadd 2 ~ 1e3 'a b' -2147483649", R"(yadd(2, "~", 1000, "a b", -2147483648))"},
        {"clear extra words", "clear()"},
        {"  /* c */ showlegend\t1 ", "showlegend(1)"},
    };
    // The expected calls show the conversions: 0xFF stops at the x and gives 0, -2147483649 is
    // held at -2147483648, -1 in an unsigned position becomes 4294967295, and the 30 characters of
    // w30 arrive as the first 19. Arguments without a word read as "" or 0. Unquoted, \t and \n in
    // a path turn into a tab and a newline; in quotes they stay as typed.
    for (const auto& c : cases) {
        recorder r;
        r.answer = 5;
        // A prefix test: rfind from position 0 can match only at the start. getminy gives a
        // double, so runcmd answers -1 for it even though the call was made.
        const bool status = std::string(c.call).rfind("getminy", 0) != 0;
        EXPECT_EQ(r.runcmd(c.line.c_str()), status ? 5 : -1) << c.line;
        ASSERT_EQ(r.calls.size(), 1u) << c.line;
        EXPECT_EQ(r.calls[0], c.call) << c.line;
    }
}

TEST(ChartRun, EntryPoints) {
    quiet q;
    // line, answer of the implementations, runcmd, runcmdint, calls made.
    const struct {
        const char* line;
        int runcmd, runcmdint;
        bool called;
    } cases[] = {
        {"nosuchcommand 1", -1, -39, false},
        {"XYADD 0 * 1 2", -1, -39, false},
        {"", -1, -39, false},
        {"   \t ", -1, -39, false},
        {"// only a comment", -1, -39, false},
        {"/* c */", -1, -39, false},
        {"getseriescount", -1, 12, true},
        {"getsrs_y_valcount 0", -1, 12, true},
        {"clear", 12, -39, true},
        {"getmaxy c1", -1, -39, true},
    };
    // Both entry points run on the same recorder, so a line that reaches an implementation counts
    // two calls. A status command answers through runcmd and an int command through runcmdint; the
    // other entry point gives its own failure value, -1 or -39. A double command such as getmaxy
    // is called both times and answers through neither.
    for (const auto& c : cases) {
        recorder r;
        r.answer = 12;
        r.danswer = 2.5;
        EXPECT_EQ(r.runcmd(c.line), c.runcmd) << c.line;
        EXPECT_EQ(r.runcmdint(c.line), c.runcmdint) << c.line;
        EXPECT_EQ(r.calls.size(), c.called ? 2u : 0u) << c.line;
    }
    recorder r;
    r.answer = 12;
    r.danswer = 2.5;
    EXPECT_EQ(r.runcmd(nullptr), -1);
    // The double cell: written only by a double command.
    double d = 9;
    // The -1 does not mean that the command failed: it has no status to return, and its result is
    // in d.
    EXPECT_EQ(r.parsecmd(&d, "getmaxy c1"), -1);
    EXPECT_EQ(d, 2.5);
    // Set back to 9 once for three lines, an int command, a status command and an unknown keyword,
    // none of which may write the double.
    d = 9;
    EXPECT_EQ(r.parsecmd(&d, "getseriescount"), -1);
    EXPECT_EQ(r.parsecmd(&d, "clear"), 12);
    EXPECT_EQ(r.parsecmd(&d, "nosuch"), -1);
    EXPECT_EQ(d, 9);
    // The two-part cell: an int command writes i, a double command d.
    chartcell cell{7, 7.5};
    EXPECT_EQ(r.runcmdres(&cell, "getseriescolor 3"), -1);
    EXPECT_EQ(cell.i, 12);
    EXPECT_EQ(cell.d, 7.5);
    cell = {7, 7.5};
    EXPECT_EQ(r.parsecmd(&cell, "getsrs_x_val 1 2"), -1);
    EXPECT_EQ(cell.i, 7);
    EXPECT_EQ(cell.d, 2.5);
    cell = {7, 7.5};
    EXPECT_EQ(r.runcmdres(&cell, "lytitle x"), 12);
    EXPECT_EQ(r.runcmdres(&cell, "lytitle2 x"), -1);
    EXPECT_EQ(cell.i, 7);
    EXPECT_EQ(cell.d, 7.5);
    // A null cell runs into one of the call's own.
    EXPECT_EQ(r.runcmdres(nullptr, "getminly"), -1);
    // The casts pick the overload, since a bare nullptr would fit the cell and the double pointer
    // alike.
    EXPECT_EQ(r.parsecmd(static_cast<chartcell*>(nullptr), "getseriescount"), -1);
    EXPECT_EQ(r.parsecmd(static_cast<double*>(nullptr), "getminry"), -1);
}

TEST(ChartRun, BareChartAnswersMinusOneToEveryCommand) {
    quiet q;
    cchartbase c;
    const chartcmd* list = chartcommands();
    for (int k = 0; k < cchartbase::kCommands; ++k) {
        const std::string line = std::string(list[k].keyword) + " 1 2 3 4 5 6 7";
        // The preset 5 differs from the base's -1, so the checks below show that the cell was
        // written and not just left alone.
        chartcell cell{5, 5.0};
        EXPECT_EQ(c.runcmdres(&cell, line.c_str()), -1) << line;
        if (list[k].result == 'I') {
            EXPECT_EQ(cell.i, -1) << line;
        }
        if (list[k].result == 'D') {
            EXPECT_EQ(cell.d, -1.0) << line;
        }
    }
    // The -1 is the base implementation's own answer; a line that reached no int command would
    // give -39.
    EXPECT_EQ(c.runcmdint("getseriescount"), -1);
    double d = 0;
    c.parsecmd(&d, "getminy x");
    EXPECT_EQ(d, -1.0);
    char name[10];
    EXPECT_STREQ(c.getname(name), "chartbase");
}

TEST(ChartRun, TraceLinesGoToTheSink) {
    mxtest::LineSink lines;
    clxl::cbase* old = setchartsink(&lines);
    cchartbase c;
    c.runcmd("xyadd 0 * 731 152.50d");
    c.runcmd("");
    c.runcmd(R"(a 'b c'd "e'f" g\nh '')");
    setchartsink(old);
    // Each run gives two trace lines: the line as typed, with its quotes and backslashes, then the
    // number of words including the keyword. An empty line is traced as well, with 0 words.
    EXPECT_EQ(lines.text(),
              "s: xyadd 0 * 731 152.50d \nmaxv: 5 \ns:  \nmaxv: 0 \n"
              "s: a 'b c'd \"e'f\" g\\nh '' \nmaxv: 5 \n");
    // Null restores the default: with the debug log off, nowhere.
    EXPECT_EQ(setchartsink(nullptr), old);
    EXPECT_EQ(chartsink(), &lxlnull);
    setchartsink(old);
}

// Without a sink of their own the trace lines go to the debug log while
// it is on, and nowhere (never standard output) while it is off.
TEST(ChartRun, TraceLinesGoToTheDebugLogWhileTracing) {
    clxl::cbase* old = setchartsink(nullptr);
    cchartbase c;
    struct step {
        bool tracing;
        const char* line;
        const char* sink;  // what chartsink answers
    } steps[] = {
        {false, "clear", "null"},
        {true, "chart3Dview 0", "dlog"},
        {false, "lytitle 'off again'", "null"},
    };
    std::string log;
    for (const step& s : steps) {
        testing::internal::CaptureStdout();
        {
            // The debug log is on only while this object lives. The inner braces end it before the
            // next step, and its text has to be fetched before that.
            std::unique_ptr<mxtest::DlogFile> on;
            if (s.tracing) on = std::make_unique<mxtest::DlogFile>();
            EXPECT_EQ(chartsink(), s.tracing ? static_cast<clxl::cbase*>(&lxldlog) : &lxlnull) << s.sink;
            c.runcmd(s.line);
            if (on) log += on->text();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << s.line;
    }
    // Only the middle step leaves text; its two words are the keyword and the 0.
    EXPECT_EQ(log, ": s: chart3Dview 0 \n: maxv: 2 \n");
    setchartsink(old);
}

TEST(ChartRun, ChartErrorFailsTheLineOnly) {
    quiet q;
    mxtest::DlogFile log;
    recorder r;
    r.answer = 3;
    // Throws from inside the implementation, before its answer is stored. That is why the cell
    // keeps its 7, d keeps its 1 and runcmdint falls back to -39.
    r.onCall = [](recorder&, const char* keyword) {
        if (std::string(keyword) != "clear") throw tchart::ChartError("series 4 out of range 0..1");
    };
    chartcell cell{7, 7.5};
    EXPECT_EQ(r.runcmdres(&cell, "getseriescolor 4"), -1);
    EXPECT_EQ(cell.i, 7);
    EXPECT_EQ(r.runcmdint("getseriescolor 4"), -39);
    double d = 1;
    EXPECT_EQ(r.parsecmd(&d, "getmaxly"), -1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(r.runcmd("seriescolor 4 255"), -1);
    EXPECT_EQ(r.runcmd("clear"), 3);
    const std::string text = log.text();
    EXPECT_NE(text.find(": chart line \"seriescolor 4 255\": series 4 out of range 0..1\n"),
              std::string::npos)
        << text;
    // Moving one past each hit finds the next one. Four lines failed, through four different entry
    // points, and clear, which did not throw, adds none.
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find("chart line", at)) != std::string::npos; ++at) ++n;
    EXPECT_EQ(n, 4u) << text;
    // The throw must also undo the nesting level, or later lines would start too deep.
    EXPECT_EQ(cchartbase::depth(), 0);
}

TEST(ChartRun, NestedLinesKeepTheOuterWords) {
    quiet q;
    recorder other;
    recorder r;
    // The depth is shared by all charts: xyadd on r runs at 1, so lytitle runs at 2 although it is
    // the first line other gets. The early return keeps the nested legend from starting further
    // lines.
    r.onCall = [&](recorder& self, const char* keyword) {
        if (std::string(keyword) != "xyadd") return;
        EXPECT_EQ(cchartbase::depth(), 1);
        other.runcmd("lytitle 'inner title' 9");
        self.runcmd("legend 3 'own legend'");
    };
    // Deeper than the kept splitters: each level still gets its own.
    other.onCall = [&](recorder& self, const char* keyword) {
        if (std::string(keyword) == "lytitle" || cchartbase::depth() < 10)
            self.runcmd(("seriescolor " + std::to_string(cchartbase::depth()) + " 0").c_str());
    };
    EXPECT_EQ(r.runcmd("xyadd 0 'outer text' 1 2 label 5"), 0);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0], R"(xyadd(0, "outer text", 1, 2, "label", 5))");
    EXPECT_EQ(r.calls[1], R"(legend(3, "own legend"))");
    ASSERT_EQ(other.calls.size(), 9u);
    EXPECT_EQ(other.calls[0], R"(lytitle("inner title"))");
    EXPECT_EQ(other.calls[1], "seriescolor(2, 0)");
    EXPECT_EQ(other.calls[8], "seriescolor(9, 0)");
    EXPECT_EQ(cchartbase::depth(), 0);
}

TEST(ChartRun, SplitterLimits) {
    mxtest::LineSink lines;
    clxl::cbase* old = setchartsink(&lines);
    recorder r;
    // 2500 words: the command still gets its first words.
    std::string many = "size 3 4";
    // Three words are there already, so 2497 more make the 2500 that the trace must report.
    for (int i = 0; i < 2497; ++i) many += " w";
    r.runcmd(many.c_str());
    // A quoted title longer than the word space: an empty text.
    const std::string title = "lytitle '" + std::string(25000, 't') + "'";
    r.runcmd(title.c_str());
    // 1500 words of 15 characters: the words past the word space read "".
    std::string wide = "createcustaxis";
    for (int i = 0; i < 1500; ++i) wide += " 12345678901234";
    r.runcmd(wide.c_str());
    setchartsink(old);
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[0], "size(3, 4)");
    EXPECT_EQ(r.calls[1], R"(lytitle(""))");
    // Only the beginning is compared: the first text argument must arrive whole, whatever the
    // later ones read as.
    EXPECT_EQ(r.calls[2].rfind(R"(createcustaxis("12345678901234", )", 0), 0u) << r.calls[2];
    // Two trace lines for each of three runs, so the word counts stand at the odd indexes: 1 for
    // the size line and 5 for createcustaxis, whose 1501 words are the keyword and 1500 more.
    ASSERT_EQ(lines.lines.size(), 6u);
    EXPECT_EQ(lines.lines[1], "maxv: 2500 ");
    EXPECT_EQ(lines.lines[5], "maxv: 1501 ");
    // A word larger than the word space comes back null: it reads as ""
    // and the words after it still arrive; as the keyword it matches nothing.
    r.calls.clear();
    setchartsink(&lxlnull);
    const std::string huge(25000, 'h');
    // The 0 is the recorder's default answer, so the line counts as run despite the lost word.
    EXPECT_EQ(r.runcmd(("xyadd 1 " + huge + " 5 6").c_str()), 0);
    EXPECT_EQ(r.runcmd((huge + " 1").c_str()), -1);
    setchartsink(old);
    // One call for two lines: the one whose keyword was too large reached no implementation.
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0], R"(xyadd(1, "", 5, 6, "", 0))");
}

}  // namespace
