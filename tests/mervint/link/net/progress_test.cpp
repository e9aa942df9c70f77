// The progress window of a download: what it is asked, Abort and Stop, a
// second download asked for from inside a running one.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "linktest.h"
#include "link/net/downloader.h"

namespace {

using linktest::LinkTest;

// Drives real transfers against the test server while a recording window takes the place of the
// progress window. The fixture hands the host a log, and the downloader's calls on its window end
// up there as strings, texts and steps that the tests compare afterwards. A test can also steer
// the transfer from inside: log.ontext runs while it is under way and log.stopstate is the answer
// the downloader gets back. The last test does without a server and calls the libcurl progress
// callback by hand, so that its counts are exact.
class ProgressTest : public LinkTest {
protected:
    linktest::progresslog log;

    // GoogleTest calls just this override, so the base SetUp has to be called by hand, and before
    // host and rules() are used.
    void SetUp() override {
        LinkTest::SetUp();
        host.progress = &log;
        host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        // 30,000 bytes at 60,000 bytes a second: half a second of updates.
        rules("rule\npath /slow\nrate 60000\nbody " + std::string(30000, 'p') + "\n");
    }
    // Compares whole strings, so "show" is not matched by "showanim 0". HiddenWindow depends on
    // that.
    bool called(const std::string& call) const {
        for (const auto& c : log.calls)
            if (c == call) return true;
        return false;
    }
};

TEST_F(ProgressTest, WindowTextsRangesAndSteps) {
    cdownloader dl(&host);
    dl.settitle("Masters");
    dl.setstatusmsg("Fetching", 0, 1);
    ASSERT_EQ(dl.download(dest().c_str(), url("http", "/slow").c_str(), nullptr, nullptr, nullptr, 0), 0);
    const std::vector<std::string> opening = {"create", "showanim 0",  "setmsg 15 Masters",
                                              "hide 2", "hide 1060",   "hide 3",
                                              "show",   "startanim 7", "lockparent 1"};
    // Stops the test before begin() + 9 and end() - 2 below could leave the vector; nine is the
    // number of entries in opening.
    ASSERT_GE(log.calls.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(log.calls.begin(), log.calls.begin() + 9), opening);
    const std::vector<std::string> closing = {"destroy", "lockparent 0"};
    EXPECT_EQ(std::vector<std::string>(log.calls.end() - 2, log.calls.end()), closing);
    EXPECT_TRUE(called("setrange 0 30000 8 0"));
    ASSERT_FALSE(log.texts.empty());
    // 30,000 / 1024 = 29.297, hence 29.30 KB on both sides once the whole body is in.
    EXPECT_EQ(log.texts.back(), "Fetching [29.30 KB/29.30 KB]");
    // The steps add up to what arrived after the first count.
    EXPECT_LE(std::accumulate(log.steps.begin(), log.steps.end(), 0LL), 30000);
    // The first count that arrives sets the range and steps by 0, so the sum may stay below 30,000
    // but must not be zero.
    EXPECT_GT(std::accumulate(log.steps.begin(), log.steps.end(), 0LL), 0);
    // The window's settings hold for one transfer.
    EXPECT_STREQ(dl.statusmsg, "");
    EXPECT_STREQ(dl.title, "");
    EXPECT_EQ(dl.abortbtn, 1);
    EXPECT_EQ(dl.showwnd, 1);
    EXPECT_EQ(dl.lastcount, 0);
    EXPECT_EQ(dl.pwnd, nullptr);
}

// No title is set here, so the caption is built from the form variable FileName, found behind
// another variable and stripped of the blanks around its value.
TEST_F(ProgressTest, FileNameInTheCaption) {
    cdownloader dl(&host);
    dl.setstatusmsg("Fetching", 1, 1);
    EXPECT_EQ(dl.download(dest().c_str(), url("http", "/slow").c_str(),
                          "-formvar{var|kall|worker} -formvar{var|FileName| outq.txt }", nullptr, nullptr, 0),
              0);
    EXPECT_TRUE(called("setmsg 15 Downloading 'outq.txt'"));
}

// The host offers a window here too; without a setstatusmsg call the downloader does not touch it.
TEST_F(ProgressTest, NoMessageNoWindow) {
    cdownloader dl(&host);
    ASSERT_EQ(dl.download(dest().c_str(), url("http", "/slow").c_str(), nullptr, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(log.calls.empty());
}

// A last argument of 0 still creates and destroys the window, but leaves out the show and the
// locking of the parent.
TEST_F(ProgressTest, HiddenWindow) {
    cdownloader dl(&host);
    dl.setstatusmsg("Quiet", 1, 0);
    ASSERT_EQ(dl.download(dest().c_str(), url("http").c_str(), nullptr, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(called("show"));
    EXPECT_FALSE(called("hide 3"));
    EXPECT_FALSE(called("lockparent 1"));
    EXPECT_TRUE(called("destroy"));
}

TEST_F(ProgressTest, AbortEndsTheDownload) {
    // Abort once the body is coming (more than 1 KB arrived).
    log.ontext = [&] {
        // " KB/" can match just the arrived count, as the total is followed by "]". "[1024.00
        // bytes/29.30 KB]" does not trigger it, a count above 1024 does.
        if (log.texts.back().find(" KB/") != std::string::npos) log.stopstate = 1;
    };
    cdownloader dl(&host);
    dl.setstatusmsg("Fetching", 1, 1);
    linktest::lines got;
    const std::string u = url("http", "/slow");
    EXPECT_EQ(dl.download(dest().c_str(), u.c_str(), nullptr, &linktest::lines::cb, &got, 0), -1);
    linktest::expectlines({"PROFILE$Download Data Using Connection Profile: \"Profile1\" [Direct]",
                           "CURLURL$Error in Downloading " + u, "CURLERR$Error : *"},
                          got.got);
    // One request in all: an abort is neither retried nor passed on to Profile2, which is Direct
    // and would have worked.
    EXPECT_EQ(served(), 1);
    EXPECT_FALSE(exists(dest()));
}

// State 2 is set from the start and the transfer still delivers the whole body, unlike state 1
// above.
TEST_F(ProgressTest, StopDoesNotEndIt) {
    log.stopstate = 2;
    cdownloader dl(&host);
    dl.setstatusmsg("Fetching", 1, 1);
    EXPECT_EQ(dl.download(dest().c_str(), url("http", "/slow").c_str(), nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(mxtest::TempDir::read(dest()).size(), 30000u);
}

// A window handler run by the progress window's pump asks for a second
// transfer: it is refused at once, without a status line.
TEST_F(ProgressTest, NestedDownloadIsRefused) {
    cdownloader dl(&host);
    linktest::lines inner;
    std::vector<int> results;
    const std::string other = tmp.file("other.dat");
    log.ontext = [&] {
        // Limits the handler to one nested attempt, since it runs again at later texts of the
        // outer transfer.
        if (results.empty())
            results.push_back(
                dl.download(other.c_str(), url("http").c_str(), nullptr, &linktest::lines::cb, &inner, 0));
    };
    dl.setstatusmsg("Fetching", 1, 1);
    EXPECT_EQ(dl.download(dest().c_str(), url("http", "/slow").c_str(), nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_TRUE(inner.got.empty());
    EXPECT_FALSE(exists(other));
}

// The text and the bar from libcurl's counts, units at their boundaries and
// counts above 2 GiB.
TEST(Progress, TextsAndSteps) {
    linktest::testhost h;
    linktest::progresslog log;
    cdownloader dl(&h);
    snprintf(dl.statusmsg, sizeof dl.statusmsg, "Get");
    // The rows run in order on one downloader, because a step is the new count minus lastcount
    // left by the row before: 1024 - 1000 = 24 in the fourth. A unit changes above its boundary,
    // so 1024 is still bytes and 1048577 is MB.
    struct Case {
        long long total, now;
        const char* text;
        long long step;
    } cases[] = {
        {0, 0, "Get", 0},
        {1000, 500, "Get [500.00 bytes/1000.00 bytes]", 0},
        {1000, 1000, "Get [1000.00 bytes/1000.00 bytes]", 500},
        {2048, 1024, "Get [1024.00 bytes/2.00 KB]", 24},
        {3LL << 20, 1048577, "Get [1.00 MB/3.00 MB]", 1048577 - 1024},
        {5LL << 30, 3LL << 30, "Get [3072.00 MB/5120.00 MB]", (3LL << 30) - 1048577},
    };
    // No download runs to create the window, so the test installs one; the downloader owns it.
    dl.pwnd = std::make_unique<linktest::recprogress>(&log);
    for (const auto& c : cases) {
        EXPECT_EQ(cdownloader::progress(&dl, c.total, c.now, 0, 0), 0) << c.text;
        EXPECT_EQ(log.texts.back(), c.text);
        EXPECT_EQ(log.steps.back(), c.step) << c.text;
        EXPECT_EQ(dl.lastcount, c.now);
    }
    // The range is set while nothing had arrived.
    int ranges = 0;
    for (const auto& call : log.calls) ranges += call.rfind("setrange", 0) == 0;
    // Two rows start with lastcount at 0: the first, and the second because the first left it
    // there.
    EXPECT_EQ(ranges, 2);
    log.stopstate = 1;
    // A nonzero return is what makes libcurl abort the transfer.
    EXPECT_NE(cdownloader::progress(&dl, 10, 5, 0, 0), 0);
    log.stopstate = 2;
    EXPECT_EQ(cdownloader::progress(&dl, 10, 5, 0, 0), 0);
    dl.pwnd.reset();
    EXPECT_EQ(cdownloader::progress(&dl, 10, 5, 0, 0), 0);
}

}  // namespace
