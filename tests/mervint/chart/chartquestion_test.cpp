// Questions (runcmdint): plain lines are cut at their white space without
// the splitter; every line must reach the same call, answer, nesting level
// and trace lines as the splitter's reading gives it (runcmdres runs that
// reading).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linesink.h"
#include "recorder.h"
#include "textutil/logsink.h"

namespace {

using charttest::recorder;

struct outcome {
    int answer;
    std::vector<std::string> calls;
    std::vector<int> depths;
    std::string trace;
};

// The question answered as the splitter's reading answers it: the same
// answer, calls, nesting depths and trace.
void expectsame(const outcome& got, const outcome& want) {
    EXPECT_EQ(got.answer, want.answer);
    EXPECT_EQ(got.calls, want.calls);
    EXPECT_EQ(got.depths, want.depths);
    EXPECT_EQ(got.trace, want.trace);
}

// Runs line as a question (asked) or through the splitter's reading.
outcome run(const std::string& line, bool asked) {
    mxtest::LineSink sink;
    clxl::cbase* old = setchartsink(&sink);
    recorder r;
    r.answer = 41;
    outcome o;
    r.onCall = [&](recorder&, const char*) { o.depths.push_back(cchartbase::depth()); };
    if (asked) {
        o.answer = r.runcmdint(line.c_str());
    } else {
        chartcell cell;
        cell.i = -39;
        r.runcmdres(&cell, line.c_str());
        o.answer = cell.i;
    }
    setchartsink(old);
    o.calls = r.calls;
    o.trace = sink.text();
    return o;
}

TEST(ChartQuestion, PlainLinesAsTheSplitterReadsThem) {
    const std::string lines[] = {
        "getseriescount",
        "  getseriescount \t",
        "getseriescount\r\n",
        "\fgetsrs_y_valcount\t3",
        "getsrs_y_valcount 3 extra words 4 5 6 7 8 9 10",  // more words than a command reads
        "getseriescolor -7",
        "getseriescolor 2147483648",
        "getseriescolor {1} [2]",
        "getseriescolor \xe9",
        "getseriescolor a\vb",
        "GETSERIESCOUNT",
        "nosuchquestion 1",
        "clear",
        "getmaxy c1",
        "",
        " \t ",
        // Lines the splitter reads in full: quotes, escapes, comments.
        "getseriescolor '3'",
        "getseriescolor \"3\"",
        "getseriescolor 3\\ 4",
        "getseriescount // a comment",
        "getseriescount /* c */",
        "getsrs_y_valcount 1/2",
        // Lengths around the plain line's limit.
        "getsrs_y_valcount " + std::string(981, '7'),
        "getsrs_y_valcount " + std::string(982, '7'),
        "getsrs_y_valcount " + std::string(983, '7'),
        "getseriescount" + std::string(986, ' '),
        "getseriescount" + std::string(987, ' '),
        "getseriescount" + std::string(985, ' ') + "'",
        "getseriescount" + std::string(20000, ' ') + "1",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        const outcome want = run(line, false);
        const outcome got = run(line, true);
        expectsame(got, want);
    }
    EXPECT_EQ(run("getseriescount", true).answer, 41);
    EXPECT_EQ(run("getseriescount", true).depths, std::vector<int>{1});
}

// Questions asked one after another, the same keyword again, a keyword
// next to one asked before (longer, shorter, other case), keywords past 31
// characters, unknown and empty ones: each reaches the call the splitter's
// reading gives it, whatever was asked before it.
TEST(ChartQuestion, InTurnAsTheSplitterReadsThem) {
    const std::string lines[] = {
        "getseriescount",
        "getseriescount",
        "getseriescount 1",
        "getseriescolor 2",
        "getseriescolor",
        "getseriescolor 2",
        "getseriescount",
        "getseriescoun",
        "getseriescount",
        "getseriescountx",
        "getseriescount",
        "GETSERIESCOUNT",
        "getseriescount",
        "",
        "getseriescount",
        std::string(31, 'g'),
        std::string(31, 'g'),
        "getseriescount",
        std::string(32, 'g'),
        std::string(32, 'g'),
        "getseriescount",
        "getseriescount" + std::string(40, 's'),
        "getseriescount",
        "getsrs_y_valcount 3",
        "nosuchquestion",
        "nosuchquestion",
        "getsrs_y_valcount 3",
        " \t ",
        "getsrs_y_valcount\t3",
        "getseriescount '1'",
        "getseriescount",
        // One word around the plain line's limit, and one with the
        // characters only the splitter reads.
        std::string(999, 'g'),
        std::string(1000, 'g'),
        std::string(1001, 'g'),
        "getseriescount",
        "getseries'count'",
        "getseries\\count",
        "getseries/count",
        "getseriescount\"\"",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const outcome got = run(line, true);
        const outcome want = run(line, false);
        expectsame(got, want);
    }
}

// A question asked from inside a command runs one level deeper and leaves
// the outer command's answer alone.
TEST(ChartQuestion, AskedInsideACommand) {
    mxtest::LineSink sink;
    clxl::cbase* old = setchartsink(&sink);
    recorder r;
    r.answer = 5;
    int inner = 0;
    std::vector<int> depths;
    r.onCall = [&](recorder& self, const char* keyword) {
        depths.push_back(cchartbase::depth());
        if (std::string(keyword) == "xyadd") inner = self.runcmdint("getseriescount");
    };
    EXPECT_EQ(r.runcmd("xyadd 0 * 731 152.5 \"t\" 7"), 5);
    setchartsink(old);
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(depths, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"xyadd(0, \"*\", 731, 152.5, \"t\", 7)", "getseriescount()"}));
    EXPECT_EQ(sink.text(), "s: xyadd 0 * 731 152.5 \"t\" 7 \nmaxv: 7 \ns: getseriescount \nmaxv: 1 \n");
}

}  // namespace
