// Faults on the login road, each in a client run of its own against the
// stand-in's rules: the client says what happened in a message box, the
// login dialog closed by the user ends the run, and nothing crashes,
// hangs past the time-out or leaks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "client.h"

namespace {

using e2e::ClientRun;

struct LoginFault {
    const char* name;
    const char* rules;    // the stand-in's rules
    const char* expect;   // a part of the transcript: what the user sees
};

const LoginFault kLoginFaults[] = {
    // Nothing answers: the connection settings are offered (and cancelled).
    {"ServerDown", "rule\npath *\ndrop\n", "modal dialog 417 \"Merovanix - HTTP Connection Settings\""},
    {"Status500", "rule\nfield kall receptionist\nstatus 500\nbody Internal Server Error\n", "modal msgbox"},
    {"MalformedReply", "rule\nfield kall receptionist\nbody STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n\n",
     "Authentication failure because of unexpected response on login!"},
};

// The first message box is answered OK, then the user closes the login
// dialog (a run the client ends by itself skips the rest).
constexpr char kFaultDrive[] =
    "wait file \"{transcript}\" \"modal msgbox\" 120\n"
    "close\n"
    "wait file \"{transcript}\" \"destroyed 416\" 30\n";

class LoginFaults : public ::testing::TestWithParam<LoginFault> {};

TEST_P(LoginFaults, SaysWhatHappenedAndEndsCleanly) {
    const LoginFault& f = GetParam();
    ClientRun run({std::string("fault_") + f.name, "", kFaultDrive, f.rules, std::chrono::seconds(180),
                   "msgbox * \"\" -> answer IDOK\ndialog 417 \"\" -> answer IDCANCEL\n"});
    ASSERT_TRUE(run.run()) << run.why();
    std::printf("e2e fault %s: %lld ms, status %d\n", f.name, run.run_ms(), run.status());
    EXPECT_FALSE(run.timed_out()) << run.transcript();
    EXPECT_LT(run.status(), 128) << run.output().substr(0, 4000);
    EXPECT_EQ(run.sanitizer_report(), "");
    EXPECT_FALSE(run.lines_matching(f.expect).empty()) << run.transcript();
    std::string unexpected;
    for (const std::string& l : run.lines_matching("-> unexpected ")) unexpected += l + "\n";
    EXPECT_EQ(unexpected, "");
}

INSTANTIATE_TEST_SUITE_P(Login, LoginFaults, ::testing::ValuesIn(kLoginFaults),
                         [](const ::testing::TestParamInfo<LoginFault>& p) { return std::string(p.param.name); });

}  // namespace
