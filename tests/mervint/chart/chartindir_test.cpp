// The forwarding chart over a recording target: every forwarded command
// arrives with the arguments it would get when run on the target itself,
// and the target's answer comes back; the others answer -1 untouched.
#include <gtest/gtest.h>

#include <string>

#include "chart/chartindir.h"
#include "recorder.h"
#include "textutil/logsink.h"
#include "textutil/strwarn.h"

namespace {

using charttest::recorder;

struct silenced {
    clxl::cbase* old = setchartsink(&lxlnull);
    ~silenced() { setchartsink(old); }
};

// Arguments of every kind: numbers in the int and double positions, texts
// with blanks in the text positions.
std::string lineof(const chartcmd& c) {
    std::string line = c.keyword;
    for (int a = 0; a < c.nargs; ++a) {
        const std::string code = c.codes[a];
        if (code == "st")
            line += " 'text " + std::to_string(a) + "'";
        else if (code == "sd")
            line += " " + std::to_string(a) + ".25";
        else
            line += " " + std::to_string(-7 * a - 1);
    }
    return line;
}

TEST(ChartIndir, ForwardsExactlyTheFlaggedCommands) {
    silenced q;
    const chartcmd* list = chartcommands();
    int forwarded = 0;
    for (int k = 0; k < cchartbase::kCommands; ++k) {
        const chartcmd& c = list[k];
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        const std::string line = lineof(c);
        MX_STRING_WARNINGS_ON
        SCOPED_TRACE(line);
        recorder direct, target;
        direct.answer = target.answer = 40 + k;
        direct.danswer = target.danswer = 0.5 + k;
        cchartindir fwd(&target);
        chartcell want{1, 1.5}, got{1, 1.5};
        const int ws = direct.runcmdres(&want, line.c_str());
        const int gs = fwd.runcmdres(&got, line.c_str());
        if (c.forwarded) {
            ++forwarded;
            EXPECT_EQ(target.calls, direct.calls);
            EXPECT_EQ(gs, ws);
            EXPECT_EQ(got.i, want.i);
            EXPECT_EQ(got.d, want.d);
        } else {
            EXPECT_TRUE(target.calls.empty());
            EXPECT_EQ(gs, -1);
        }
    }
    EXPECT_EQ(forwarded, 274);
}

TEST(ChartIndir, Examples) {
    silenced q;
    recorder target;
    target.answer = 0;
    target.danswer = 17.25;
    cchartindir fwd(&target);
    EXPECT_EQ(fwd.runcmd("clear"), 0);
    EXPECT_EQ(fwd.runcmd("legendfont 'Arial,10'"), -1);
    EXPECT_EQ(fwd.runcmd("setserborder x"), -1);
    EXPECT_EQ(fwd.runcmd("nosuchcommand"), -1);
    double d = 0;
    EXPECT_EQ(fwd.parsecmd(&d, "getminy c1"), -1);
    EXPECT_EQ(d, 17.25);
    target.answer = 3;
    EXPECT_EQ(fwd.runcmdint("getseriescount"), 3);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"clear()", R"(getminy("c1"))", "getseriescount()"}));
    // Without a target: the base's answers.
    cchartindir none(nullptr);
    EXPECT_EQ(none.runcmd("clear"), -1);
    EXPECT_EQ(none.runcmdint("getseriescount"), -1);
    EXPECT_EQ(none.target(), nullptr);
}

}  // namespace
