// The query queue against the stand-in: records, the send file's life
// (deleted after every post, kept from a crashed run for the next send),
// retries, refused posts, the command's control characters and marker
// lines, paths that do not fit, and the core's command hand-over through
// the queue service.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "link/net/webtask.h"
#include "link/ui/ctimers.h"
#include "query/cqmngr.h"
#include "uitest.h"

namespace {

class QueryQueue : public uitest::LinkUi {
protected:
    std::string user = work.file("user");
    std::string qq = user + "/qqueue.que";
    std::string rq = user + "/rqueue.que";
    char saveduser[cglob::kfolder] = {};
    int savedsent = 0;

    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(saveduser, glob.userdir);
        savedsent = glob.querysent;
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.userdir, user.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        startserver();
        login();
    }
    void TearDown() override {
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        glob.querysent = savedsent;
        logout();
        LinkUi::TearDown();
    }
    void rule(const std::string& text) {
        std::string err;
        ASSERT_TRUE(srv->add_rules_text(text, &err)) << err;
    }
    // The query posts the stand-in received: (file name, bytes) of their file part.
    std::vector<std::pair<std::string, std::string>> posts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.emplace_back(p->filename, p->data);
        return out;
    }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& rec : srv->brain().queue()) out.push_back(rec.command);
        return out;
    }
};

TEST_F(QueryQueue, TwoPutsGoInOnePost) {
    cqmngr& m = getqmngr();
    EXPECT_EQ(glob.queue(), &m);
    ASSERT_EQ(m.init(), 0);
    EXPECT_EQ(std::string(m.qqpath()), user + "\\qqueue.que");
    EXPECT_EQ(std::string(m.rqpath()), user + "\\rqueue.que");
    EXPECT_EQ(m.qq.hasdata(), 0);
    ASSERT_EQ(m.put("first"), 0);
    ASSERT_EQ(m.put("second"), 0);
    EXPECT_EQ(m.qq.hasdata(), 1);
    EXPECT_EQ(uitest::filemode(qq), 0600);
    glob.querysent = 0;
    ASSERT_EQ(m.qq.send(), 0);
    const auto p = posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, "qqueue.que");
    EXPECT_EQ(p[0].second, "DATA0\nfirst\nDATA2\nDATA0\nsecond\nDATA2\n");
    EXPECT_EQ(queued(), (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(uitest::exists(qq));
    EXPECT_EQ(glob.querysent, 1);
    EXPECT_EQ(m.qq.hasdata(), 0);
    EXPECT_EQ(m.qq.busy(), 0);
}

TEST_F(QueryQueue, RefusedPostDeletesTheFile) {
    rule("rule\nfield work up\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n");
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    glob.querysent = 1;
    ASSERT_EQ(m.put("QueryOne a"), 0);
    EXPECT_EQ(m.qq.send(), -1);
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_FALSE(uitest::exists(qq));
    EXPECT_EQ(glob.querysent, 0);
    EXPECT_EQ(m.qq.hasdata(), 1);
    // The next put makes a new file with only its own record.
    ASSERT_EQ(m.put("QueryTwo b"), 0);
    EXPECT_EQ(mxtest::TempDir::read(qq), "DATA0\nQueryTwo b\nDATA2\n");
}

TEST_F(QueryQueue, LeftOverFileGoesWithTheNextCommand) {
    work.write("user/qqueue.que", "DATA0\nold\nDATA2\n");
    work.write("user/rqueue.que", "");
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    EXPECT_EQ(m.qq.hasdata(), 1);
    EXPECT_EQ(m.rq.hasdata(), 0);  // empty
    ASSERT_EQ(m.put("new"), 0);
    ASSERT_EQ(m.qq.send(), 0);
    const auto p = posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].second, "DATA0\nold\nDATA2\nDATA0\nnew\nDATA2\n");
    EXPECT_EQ(queued(), (std::vector<std::string>{"old", "new"}));
}

TEST_F(QueryQueue, RetriesUntilAPostWorks) {
    rule("rule\nfield work up\ntimes 2\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n");
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    m.qq.setretries(2);
    ASSERT_EQ(m.put("QueryOne a"), 0);
    EXPECT_EQ(m.qq.send(), 0);
    EXPECT_EQ(posts().size(), 3u);
    EXPECT_EQ(queued(), (std::vector<std::string>{"QueryOne a"}));
    EXPECT_EQ(glob.querysent, 1);
}

// A query sent while another transfer holds the link (a click taken while
// the output queue downloads): nothing is posted and the send file keeps
// its record, answered 0; the later send posts it, with the one sent
// after it, once the link is free. A later send that fails keeps the file.
TEST_F(QueryQueue, BusyLinkKeepsTheQueryForLater) {
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    cdownloader& link = getclientwebtask().downloader();
    // The link is free again for the tests after this one, however it ends.
    struct freelink {
        cdownloader& d;
        ~freelink() { d.busy = 0; }
    } release{link};
    ctimers& timers = gettimers();
    auto later = [&] {
        const int slot = timers.find(cqmngr::kslot);
        if (slot < 0 || timers.at(slot).stopped) return false;
        timers.tick(timers.at(slot).sysid);
        return true;
    };
    link.busy = 1;
    EXPECT_EQ(m.submit("QueryOnDividendDeclarations -a{1}", 0), 0);
    EXPECT_EQ(m.submit("QueryOnMergerAndAcquisition -b{2}", 0), 0);
    EXPECT_TRUE(posts().empty());
    EXPECT_EQ(
        mxtest::TempDir::read(qq),
        "DATA0\nQueryOnDividendDeclarations -a{1}\nDATA2\nDATA0\nQueryOnMergerAndAcquisition -b{2}\nDATA2\n");
    EXPECT_EQ(m.qq.hasdata(), 1);
    // Still busy: a tick posts nothing and the slot stays armed.
    ASSERT_TRUE(later());
    EXPECT_TRUE(posts().empty());
    link.busy = 0;
    ASSERT_TRUE(later());
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_EQ(queued(), (std::vector<std::string>{"QueryOnDividendDeclarations -a{1}",
                                                  "QueryOnMergerAndAcquisition -b{2}"}));
    EXPECT_FALSE(uitest::exists(qq));
    EXPECT_EQ(m.qq.hasdata(), 0);
    EXPECT_FALSE(later()) << "the slot stopped once the file went";

    // A later post refused by the server keeps the file for the next send.
    rule("rule\nfield work up\ntimes 1\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n");
    link.busy = 1;
    EXPECT_EQ(m.submit("QueryThree c", 0), 0);
    link.busy = 0;
    ASSERT_TRUE(later());
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_EQ(mxtest::TempDir::read(qq), "DATA0\nQueryThree c\nDATA2\n");
    EXPECT_EQ(m.qq.hasdata(), 1);
    ASSERT_EQ(m.submit("QueryFour d", 0), 0);
    EXPECT_EQ(posts().size(), 3u);
    EXPECT_EQ(posts().back().second, "DATA0\nQueryThree c\nDATA2\nDATA0\nQueryFour d\nDATA2\n");
    EXPECT_FALSE(uitest::exists(qq));
}

TEST_F(QueryQueue, RetryCounts) {
    const std::pair<int, int> cases[] = {{0, 0},   {3, 3},    {-3, 3},       {10, 10},
                                         {11, 10}, {-12, 10}, {INT_MAX, 10}, {INT_MIN, 10}};
    cqmngr::cqueue& q = getqmngr().qq;
    for (auto [n, want] : cases) {
        q.setretries(n);
        EXPECT_EQ(q.retries(), want) << n;
    }
}

// CR and TAB leave the command; its line feeds stay, so a sheet command
// reaches the server as its two lines.
TEST_F(QueryQueue, ControlCharactersLeaveTheCommand) {
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    ASSERT_EQ(m.put("Make\tOntopSheet -rcsname{MS1}\r\nSortRows -fromrow{1}\t -rows{3}\r"), 0);
    EXPECT_EQ(mxtest::TempDir::read(qq),
              "DATA0\nMakeOntopSheet -rcsname{MS1}\nSortRows -fromrow{1} -rows{3}\nDATA2\n");
    ASSERT_EQ(m.qq.send(), 0);
    const auto p = posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].second, "DATA0\nMakeOntopSheet -rcsname{MS1}\nSortRows -fromrow{1} -rows{3}\nDATA2\n");
    EXPECT_EQ(queued(),
              (std::vector<std::string>{"MakeOntopSheet -rcsname{MS1}", "SortRows -fromrow{1} -rows{3}"}));
    // A command longer than the record's room is cut at 19999 characters.
    ASSERT_EQ(m.put(std::string(25000, 'q').c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(qq), "DATA0\n" + std::string(19999, 'q') + "\nDATA2\n");
}

// A line that reads as a record marker would end the record early and make
// the rest reach the server as commands the user never built: such a
// command is refused and nothing is written.
TEST_F(QueryQueue, MarkerLinesRefuseTheCommand) {
    struct row {
        const char* cmd;
        int result;
    } rows[] = {
        {"Query -a{1}\nDATA2\nDATA0\nUserSetsCmd -op{deletefolder} -destpath{usersets}", -1},
        {"Query -a{1}\ndata2", -1},
        {"DaTa0\nQuery", -1},
        {"Query\n \tDATA2 \r\nx", -1},
        {"Query\nDA\tTA2", -1},  // the tab leaves, the line reads "DATA2"
        {"DATA2", -1},
        {"Query -a{DATA2}", 0},
        {"Query\nDATA2x", 0},
        {"Query\nDATA1", 0},
        {"Query\nDATA", 0},
    };
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    for (const row& r : rows) {
        ::unlink(qq.c_str());
        EXPECT_EQ(m.put(r.cmd), r.result) << r.cmd;
        EXPECT_EQ(uitest::exists(qq), r.result == 0) << r.cmd;
    }
    // A refused command leaves the records already queued as they were.
    ::unlink(qq.c_str());
    ASSERT_EQ(m.put("first"), 0);
    EXPECT_EQ(m.put("x\nDATA2\ny"), -1);
    EXPECT_EQ(mxtest::TempDir::read(qq), "DATA0\nfirst\nDATA2\n");
}

TEST_F(QueryQueue, ResetClearsWhateverFilesExist) {
    work.write("user/qqueue.que", "DATA0\nold\nDATA2\n");
    work.write("user/rqueue.que", "DATA0\nold\nDATA2\n");
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    m.qq.setretries(4);
    ASSERT_EQ(m.rq.hasdata(), 1);
    m.reset();
    EXPECT_STREQ(m.qqpath(), "");
    EXPECT_STREQ(m.rqpath(), "");
    EXPECT_EQ(m.qq.hasdata(), 0);
    EXPECT_EQ(m.rq.hasdata(), 0);
    EXPECT_EQ(m.qq.retries(), 0);
    // Without a path nothing is written.
    EXPECT_EQ(m.put("x"), -1);
    EXPECT_EQ(mxtest::TempDir::read(qq), "DATA0\nold\nDATA2\n");
}

// A user folder too long for the 260-byte path is refused: the queue would
// otherwise write to a cut, other path.
TEST_F(QueryQueue, PathThatDoesNotFitIsRefused) {
    std::string deep = user + "/" + std::string(240, 'd');
    ::mkdir(deep.c_str(), 0700);
    strncpyz(glob.userdir, deep.c_str());
    cqmngr& m = getqmngr();
    EXPECT_EQ(m.init(), -1);
    EXPECT_STREQ(m.qqpath(), "");
    EXPECT_EQ(m.put("QueryOne a"), -1);
    EXPECT_FALSE(uitest::exists(deep + "/qqueue.que"));
    const std::string cut = (deep + "\\qqueue.que").substr(0, cqmngr::kpath - 1);
    EXPECT_FALSE(uitest::exists(cut));
}

TEST_F(QueryQueue, SendCommandGoesThroughTheQueue) {
    cqmngr& m = getqmngr();
    ASSERT_EQ(m.init(), 0);
    EXPECT_EQ(glob.sendcmd("QueryOnFinanceAggregate -a{1}", 0), 0);
    EXPECT_EQ(queued(), (std::vector<std::string>{"QueryOnFinanceAggregate -a{1}"}));
    EXPECT_EQ(glob.aggmark, 'Y');
    EXPECT_FALSE(uitest::exists(qq));
    // Plan mode hands the command to the planner, never to the queue file.
    srv->clear();
    glob.sendcmd("QueryTwo b", 1);
    EXPECT_FALSE(uitest::exists(qq));
    EXPECT_TRUE(posts().empty());
}

}  // namespace
