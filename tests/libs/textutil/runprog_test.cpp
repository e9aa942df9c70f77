#include "textutil/runprog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "envvar.h"
#include "tempdir.h"

namespace {

// Programs are shell scripts in a temporary folder that is the only folder
// on PATH while a test runs.
class Runprog : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    mxtest::EnvVar path_{"PATH", dir.path().c_str()};

    std::string out() const { return dir.file("out.txt"); }
    // A program that writes each argument on a line of out.txt.
    std::string program(const std::string& name, const std::string& body = "") const {
        std::string text = "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body +
                           "for a; do printf '%s\\n' \"$a\"; done > '" + out() + "'\n";
        std::string path = dir.write(name, text);
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string args() const { return mxtest::TempDir::read(out()); }
};

TEST_F(Runprog, ArgumentsFollowTheProgramWord) {
    program("mxrp_tool");
    struct Case {
        const char* command;
        const char* args;
    };
    const Case cases[] = {
        {"mxrp_tool", ""},
        {"mxrp_tool ", ""},
        {" \t mxrp_tool a b", "a\nb\n"},
        {"mxrp_tool\ta   b\t\tc", "a\nb\nc\n"},
        {"mxrp_tool u=x p=\"two words\" k", "u=x\np=two words\nk\n"},
        {"mxrp_tool \"\" x", "\nx\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        unlink(out().c_str());
        EXPECT_EQ(runprog(c.command, 1, -1), 0);
        EXPECT_EQ(args(), c.args);
    }
    // A full path is used as given.
    unlink(out().c_str());
    std::string full = dir.file("mxrp_tool") + " z";
    EXPECT_EQ(runprog(full.c_str(), 1, 5000), 0);
    EXPECT_EQ(args(), "z\n");
}

TEST_F(Runprog, CandidatesAndFailures) {
    program("mxrp_viaexe.exe");
    unlink(out().c_str());
    EXPECT_EQ(runprog("mxrp_viaexe q", 1, -1), 0);  // found with ".exe" added
    EXPECT_EQ(args(), "q\n");

    program("mxrp_viabat.bat");                                  // batch files need an interpreter: never run
    std::string plain = dir.write("mxrp_plain", "#!/bin/sh\n");  // not executable
    std::string junk = dir.write("mxrp_junk", "\x01\x02 not a program\n");
    chmod(junk.c_str(), 0755);  // executable, but exec fails
    mkdir(dir.file("mxrp_dir").c_str(), 0755);
    const char* cases[] = {"mxrp_viabat", "mxrp_missing a", "mxrp_plain", "mxrp_junk", "mxrp_dir", "",
                           " \t ",        nullptr};
    for (const char* c : cases) EXPECT_EQ(runprog(c, 1, -1), -1) << (c ? c : "(null)");
}

TEST_F(Runprog, TheCurrentFolderIsNotSearched) {
    mxtest::TempDir work;
    std::string planted = work.write("mxrp_planted", "#!/bin/sh\ntouch '" + out() + "'\n");
    chmod(planted.c_str(), 0755);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    int r = runprog("mxrp_planted", 1, -1);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(r, -1);
    EXPECT_NE(access(out().c_str(), F_OK), 0);
}

TEST_F(Runprog, WaitingFollowsTheFlagAndTheTimeOut) {
    program("mxrp_slow", "sleep 0.3\n");
    struct Case {
        int wait, timeout;
        bool returns_early;
    };
    const Case cases[] = {
        {1, 0, true},    // time-out 0: back at once
        {0, -1, true},   // no wait flag
        {1, 100, true},  // gives up after the time-out
        {1, -1, false},  // waits for the end (by then the earlier ones have ended too)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wait << " " << c.timeout);
        unlink(out().c_str());
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(runprog("mxrp_slow x", c.wait, c.timeout), 0);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                      .count();
        if (c.returns_early) {
            EXPECT_LT(ms, 200);
        } else {
            EXPECT_GE(ms, 250);
            EXPECT_EQ(mxtest::TempDir::read(out()), "x\n");
        }
        if (c.timeout == 100) {
            EXPECT_GE(ms, 90);
        }
    }
}

}  // namespace
