// Command hand-over: the planner in plan mode, else queue, marker, mark and send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcserver.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

// Records every step in one list, so the order shows.
std::vector<std::string> steps;

// Installing happens in the constructor and the destructor installs a null in its place, so the
// service slot does not point at a dead fake after the test. The cast tells svc::install which
// service is being cleared, as a bare nullptr carries no type.
struct fakequery : svcquery {
    int putrc = 0;
    int sendrc = 0;
    std::string markerpath;
    fakequery() { svc::install(this); }
    ~fakequery() override { svc::install(static_cast<svcquery*>(nullptr)); }
    int queueput(const char* cmd) override {
        steps.push_back(std::string("put ") + cmd);
        return putrc;
    }
    int queuesend() override {
        // The marker is read at the moment of the send, so the recorded text shows whether it was
        // already gone by then. Presence is judged by content, so the marker has to hold at least
        // one byte.
        const bool marker = mxtest::TempDir::read(markerpath).size() > 0;
        steps.push_back(std::string("send marker=") + (marker ? "1" : "0"));
        return sendrc;
    }
};

struct fakeplanner : svcplanner {
    cbtpldlg* component = nullptr;
    int lookups = 0;
    fakeplanner() { svc::install(this); }
    ~fakeplanner() override { svc::install(static_cast<svcplanner*>(nullptr)); }
    cbtpldlg* findplanner() override {
        ++lookups;
        return component;
    }
    int addcmds(cbtpldlg* p, const char* cmd) override {
        // "ok" means the caller passed on the very pointer findplanner returned; a different one
        // is recorded as "other" and fails the list comparison.
        steps.push_back(std::string("plan ") + (p == component ? "ok " : "other ") + cmd);
        return 0;
    }
};

struct cmdserver : svcserver {
    std::string folder, file;
    int rc = 0;
    cmdserver() { svc::install(this); }
    ~cmdserver() override { svc::install(static_cast<svcserver*>(nullptr)); }
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return "alice"; }
    int sendquery(const char* d, const char* f, char* reply, int size) override {
        folder = d;
        file = f;
        EXPECT_EQ(size, 2000);
        strncpyz(reply, "ok", size);
        return rc;
    }
};

// Member order matters: the marker's initializer writes into dir, so dir has to be declared before
// it. Destruction runs backwards, so the fake query is taken out of service while g still exists.
struct Commands : ::testing::Test {
    mxtest::TempDir dir;
    std::unique_ptr<cglob> g = std::make_unique<cglob>();
    fakequery query;
    std::string marker = dir.write("noqtask", "x");
    void SetUp() override {
        // The list is global and outlives a test, so steps of the previous test would otherwise
        // spoil the comparison.
        steps.clear();
        strncpyz(g->noqtaskfile, marker.c_str());
        query.markerpath = marker;
    }
    bool markerthere() const { return !mxtest::TempDir::read(marker).empty(); }
};

TEST_F(Commands, RunModePutsDeletesTheMarkerMarksAndSends) {
    EXPECT_EQ(g->sendcmd("QueryOnFinanceStatements -opt {QueryOnFinanceAggregate}", 0), 0);
    // "marker=0" at the send proves the order put, delete, send. Deleting after the send would
    // record "marker=1" even though the marker is gone at the end.
    EXPECT_EQ(steps, (std::vector<std::string>{"put QueryOnFinanceStatements -opt {QueryOnFinanceAggregate}",
                                               "send marker=0"}));
    EXPECT_EQ(g->aggmark, 'Y') << "the verb inside an option value counts";
    EXPECT_FALSE(markerthere());
    query.sendrc = -1;
    // A failing send does not undo the earlier steps: the command was put, and the mark has
    // changed from 'Y' to 'N' for this command.
    EXPECT_EQ(g->sendcmd("QueryOnCompanyInfo", 0), -1) << "the send's result";
    EXPECT_EQ(g->aggmark, 'N');
    EXPECT_EQ(g->sendcmd(nullptr, 0), 0);
    // Two commands with two steps each make four; the null command returned 0 without a put or a
    // send.
    EXPECT_EQ(steps.size(), 4u);
}

TEST_F(Commands, FailedPutLeavesMarkerAndMark) {
    // Preset to 'Y' because this command would set 'N' on its own, so a mark written despite the
    // failed put would show.
    g->aggmark = 'Y';
    query.putrc = -3;
    EXPECT_EQ(g->sendcmd("QueryOnCompanyInfo", 0), -3);
    EXPECT_EQ(steps, (std::vector<std::string>{"put QueryOnCompanyInfo"}));
    EXPECT_TRUE(markerthere());
    EXPECT_EQ(g->aggmark, 'Y');
}

TEST_F(Commands, PlanModeHandsOverAndWritesNothing) {
    fakeplanner planner;
    // The fake just compares this pointer and does not follow it, so any non-null address will do.
    planner.component = reinterpret_cast<cbtpldlg*>(&planner);
    EXPECT_EQ(g->sendcmd("QueryOnInterimAggregate", 1), 0);
    EXPECT_EQ(g->sendcmd("QueryOnCompanyInfo", 1), 0);
    EXPECT_EQ(planner.lookups, 1) << "found once and kept";
    EXPECT_EQ(g->plannerfound, 1);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"plan ok QueryOnInterimAggregate", "plan ok QueryOnCompanyInfo"}));
    EXPECT_TRUE(markerthere());
    EXPECT_EQ(g->aggmark, 'N');
}

TEST_F(Commands, PlanModeWithoutAPlannerFails) {
    fakeplanner planner;
    // With no planner found the command fails; it does not fall back to the queue, and
    // plannerfound stays 0 with no step recorded.
    EXPECT_EQ(g->sendcmd("QueryOnCompanyInfo", 1), -1);
    EXPECT_EQ(g->plannerfound, 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(Commands, AggregateMark) {
    const struct {
        const char* cmd;
        char mark;
    } cases[] = {{"QueryOnFinanceAggregate -x {1}", 'Y'},
                 {"x -v {QueryOnInterimAggregate}", 'Y'},
                 {"QueryOnFinanceStatements", 'N'},
                 {"queryonfinanceaggregate", 'N'},
                 {nullptr, 'N'}};
    for (const auto& c : cases) {
        // '?' is neither result, so setaggflag has to write the mark in every case, null included.
        // The lower-case row shows that the verb is matched by case.
        g->aggmark = '?';
        g->setaggflag(c.cmd);
        EXPECT_EQ(g->aggmark, c.mark) << (c.cmd ? c.cmd : "null");
    }
}

TEST_F(Commands, RunCmdSyncPostsFolderAndName) {
    cmdserver server;
    // Empty and null names count as success without a query, which the still empty server.file
    // confirms.
    EXPECT_EQ(g->runcmdsync(""), 0);
    EXPECT_EQ(g->runcmdsync(nullptr), 0);
    EXPECT_TRUE(server.file.empty());
    EXPECT_EQ(g->runcmdsync((dir.path() + "/delsets.q").c_str()), 0);
    // The path is split at its last slash, and the slash goes to neither part.
    EXPECT_EQ(server.folder, dir.path());
    EXPECT_EQ(server.file, "delsets.q");
    server.rc = 3;
    // The server's 3 is not passed on: a nonzero result of sendquery comes back as -1.
    EXPECT_EQ(g->runcmdsync((dir.path() + "/delsets.q").c_str()), -1);
}

}  // namespace
