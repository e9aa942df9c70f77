// The command line through the platform's ParseCommandLine: fields, the
// global state, the command text, message boxes and the debug log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "frame/ccmdlineinfo.h"
#include "tempdir.h"
#include "support/testkit.h"
#include "textutil/dlog.h"

namespace {

// Parses the arguments (after a program name) as the start-up does.
void parse(CCmdLineInfo& info, std::vector<std::string> args) {
    // The strings are taken by value so that argv can point at writable copies that stay in place
    // for the whole parse. Nothing may be added to args once its data pointers are collected.
    args.insert(args.begin(), "mervint");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // __argc and __argv belong to the whole process, and the pointers put there die with this
    // function, so both are put back before it returns. The count comes from args, not argv,
    // because the closing null pointer must not be counted.
    const int oldc = __argc;
    char** oldv = __argv;
    __argc = static_cast<int>(args.size());
    __argv = argv.data();
    AfxGetApp()->ParseCommandLine(info);
    __argc = oldc;
    __argv = oldv;
}

// Copies the global settings that a parse may change when it is constructed and writes them back
// when it is destroyed. As a member of the fixture it is filled before SetUp and restores after
// TearDown, even when a test ends early on a failed ASSERT.
struct Globals {
    int envno, minrate, certlog;
    std::string ini;
    Globals() : envno(glob.envno), minrate(glob.minrate), certlog(glob.certlog), ini(glob.settingsini) {}
    ~Globals() {
        glob.envno = envno;
        glob.minrate = minrate;
        glob.certlog = certlog;
        std::strncpy(glob.settingsini, ini.c_str(), sizeof glob.settingsini - 1);
    }
};

// log is built from dir.file, so dir has to stay declared before it; members are initialised in
// the order of declaration.
class CmdLine : public ::testing::Test {
protected:
    void SetUp() override {
        tu::dlog_reset();
        dlogctl("+w%s", log.c_str());
    }
    void TearDown() override { tu::dlog_reset(); }
    std::string logtext() const { return mxtest::TempDir::read(log); }
    mxtest::TempDir dir;
    std::string log = dir.file("debug.log");
    Globals saved;
};

// An environment number is kept for 2 but becomes 0 for 7, -1 or x, while a bare /r leaves the
// earlier 2 alone. The rate needs its colon: /x:1234 gives 1234, /x5000 gives 0, -40 gives 0, and
// an empty /x: keeps the 77 set before it. The command text writes each switch with a slash, so
// -Rx appears as /Rx.
TEST_F(CmdLine, SwitchTable) {
    struct Case {
        std::vector<std::string> args;
        int envno, minrate;
        const char* cmdtext;
    } cases[] = {
        {{"/r2"}, 2, 5000, " /r2"},
        {{"/r2", "/r7"}, 0, 5000, " /r2 /r7"},
        {{"/r2", "/r-1"}, 0, 5000, " /r2 /r-1"},
        {{"/r2", "/r"}, 2, 5000, " /r2 /r"},
        {{"/r2", "-Rx"}, 0, 5000, " /r2 /Rx"},
        {{"/x:5000"}, 0, 5000, " /x:5000"},
        {{"/x:1234"}, 0, 1234, " /x:1234"},
        {{"/x5000"}, 0, 0, " /x5000"},
        {{"/x:77", "/x:"}, 0, 77, " /x:77 /x:"},
        {{"/x:-40"}, 0, 0, " /x:-40"},
        {{"/s", "/c"}, 0, 5000, " /s /c"},
    };
    for (const Case& c : cases) {
        // Each row starts from the same two values, because a parse leaves its results in glob.
        // The last row expects 5000 although the row before it ends with 0.
        glob.envno = 0;
        glob.minrate = 5000;
        CCmdLineInfo info;
        parse(info, c.args);
        EXPECT_EQ(glob.envno, c.envno) << c.cmdtext;
        EXPECT_EQ(glob.minrate, c.minrate) << c.cmdtext;
        EXPECT_STREQ(info.getcmdtext(), c.cmdtext);
    }
}

TEST_F(CmdLine, FlagsAndTexts) {
    CCmdLineInfo info;
    // Upper and lower case and both switch signs are mixed on purpose. In /bPtext the letter P
    // gives kind 2 and the rest becomes the text; the lone question mark and the empty argument
    // must pass without upsetting the other results.
    parse(info, {"/g", "-C", "/s", "/M", "/e", "/u", "/z", "/y", "/o", "/bPtext", "/iuser.ini", "?", ""});
    EXPECT_EQ(info.startupdlg, 1);
    EXPECT_EQ(info.settingsdlg, 1);
    EXPECT_EQ(info.nosplash, 1);
    EXPECT_EQ(info.notplcheck, 1);
    EXPECT_EQ(info.eflag + info.uflag + info.zflag, 3);
    EXPECT_EQ(glob.certlog, 1);
    EXPECT_EQ(info.bkind, 2);
    EXPECT_STREQ(info.btext, "text");
    EXPECT_STREQ(glob.settingsini, "user.ini");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);  // the start-up sets "nothing"
    CCmdLineInfo other;
    // With x or u after the b, kind and text stay at 0 and empty.
    parse(other, {"/bxtext", "/bu"});
    EXPECT_EQ(other.bkind, 0);
    EXPECT_STREQ(other.btext, "");
    const std::string text = logtext();
    // The log notes T or F for whether an argument was a switch and whether it was the last one.
    // The empty argument therefore shows as an empty param with flag F and last T.
    EXPECT_NE(text.find("Command line: ini file: user.ini"), std::string::npos) << text;
    EXPECT_NE(text.find("CCmdLineInfo.ParseParam(param g, flag T,last F)"), std::string::npos) << text;
    EXPECT_NE(text.find("CCmdLineInfo.ParseParam(param , flag F,last T)"), std::string::npos) << text;
}

TEST_F(CmdLine, PlainArgumentIsDebugSwitch) {
    // "data" is switch d with the log path "ata" (in the working folder).
    const std::string cwd = dir.path();
    // The working folder belongs to the whole process, so it is noted here and put back straight
    // after the parse, before the checks that could end the test.
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    CCmdLineInfo info;
    parse(info, {"data", "/D"});
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(info.debugmode, 1);
    EXPECT_STREQ(info.getcmdtext(), " /data /D");
    // /D without a path logs into merovanix_local_log.txt of the working folder.
    const std::string local = mxtest::TempDir::read(cwd + "/merovanix_local_log.txt");
    EXPECT_NE(local.find("Created on "), std::string::npos) << local;
    EXPECT_NE(local.find("merovanix_local_log.txt"), std::string::npos) << local;
    EXPECT_NE(mxtest::TempDir::read(cwd + "/ata").find("Created on"), std::string::npos);
}

TEST_F(CmdLine, DebugLogOnExistingFileSurvivesTheProbe) {
    const std::string path = dir.write("keep.log", "earlier lines\n");
    chmod(path.c_str(), 0600);
    CCmdLineInfo info;
    // The /d switch comes first, so the line for r1, the argument after it, has to turn up in the
    // newly chosen log.
    parse(info, {"/d" + path, "/r1"});
    EXPECT_EQ(info.debugmode, 1);
    const std::string text = mxtest::TempDir::read(path);
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("CCmdLineInfo.ParseParam(param r1, flag T,last T)"), std::string::npos) << text;
}

TEST_F(CmdLine, DebugLogThatCannotBeCreated) {
    const std::string path = dir.file("no/such/folder/log.txt");
    // The box must carry exactly this path and wording. Debug mode is still expected to be 1
    // afterwards, although no log could be opened.
    mxtest::responder box(
        {{mx::modal_kind::message_box, "",
          "Unable to create log file at :\n" + path +
              ".\nPlease ensure write permissions on this file and try again\nOR\nRemove /d "
              "option to disable debug mode.",
          mxtest::answer(IDOK)}});
    CCmdLineInfo info;
    parse(info, {"/d" + path});
    EXPECT_EQ(info.debugmode, 1);
    EXPECT_EQ(box.seen(), 1u);
}

TEST_F(CmdLine, VersionBoxAndFile) {
    {
        // The responder lives only inside this block, so it answers the box of the bare /v and is
        // gone before the switches that write to files.
        mxtest::responder box(
            {{mx::modal_kind::message_box, "", "Version is: zuzadidu", mxtest::answer(IDOK)}});
        CCmdLineInfo info;
        parse(info, {"/v"});
    }
    const std::string path = dir.write("out.txt", "0123456789abcdef");
    CCmdLineInfo info;
    parse(info, {"/v=" + path, "/v:" + dir.file("new.txt"), "/v=" + dir.file("no/such/file")});
    // The eight letters replace the first eight of the sixteen characters and the file is not
    // shortened, which leaves 89abcdef behind them. The colon form creates a new file, and the
    // path in a folder that does not exist must not stop the parse.
    EXPECT_EQ(mxtest::TempDir::read(path), "zuzadidu89abcdef");
    EXPECT_EQ(mxtest::TempDir::read(dir.file("new.txt")), "zuzadidu");
}

TEST_F(CmdLine, PasswordIsNeverKept) {
    CCmdLineInfo info;
    parse(info, {"/wuser:secret", "/l" + dir.file("l.log")});
    EXPECT_EQ(info.autologin, 1);
    EXPECT_STREQ(info.username, "user");
    EXPECT_STREQ(info.getcmdtext(), (" /wuser /l" + dir.file("l.log")).c_str());
    // Both logs are searched, since /l names a second one after the password switch has been
    // handled.
    const std::string text = logtext() + mxtest::TempDir::read(dir.file("l.log"));
    EXPECT_NE(text.find("CCmdLineInfo.ParseParam(param wuser:****, flag T,last F)"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    const char* raw = reinterpret_cast<const char*>(&info);
    // The string is built with an explicit length, so zero bytes inside the object do not end the
    // search early. It covers the object's own bytes, leftovers in its buffers included.
    EXPECT_EQ(std::string(raw, sizeof info).find("secret"), std::string::npos);
}

TEST_F(CmdLine, CommandTextIsCut) {
    CCmdLineInfo info;
    // Each argument has 100 characters and takes 101 with its leading blank, so thirty of them
    // come to 3030. The text must stop exactly at the limit.
    std::vector<std::string> args(30, "/o" + std::string(98, 'a'));
    parse(info, args);
    EXPECT_EQ(std::strlen(info.getcmdtext()), static_cast<std::size_t>(CCmdLineInfo::kcmdtext));
}

}  // namespace
