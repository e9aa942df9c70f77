// Faults on the roads, each in a client run of its own: at the login
// (server down, a 500, a malformed or a slow reply), a download broken off
// in the middle and a full disk under a worksheet's save. The client says
// what happened in a message box, no file the user had is lost or
// half-written, and nothing crashes, hangs past the time-out or leaks.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"

// A namespace of its own: the suites are built as one unit.
namespace faults {

using e2e::ClientRun;
using e2e::slurp;

struct LoginFault {
    const char* name;
    const char* rules;             // the stand-in's rules
    const char* expect;            // a part of the transcript: what the user sees
    const char* connections = "";  // more lines of the ini's [Connections]
    int most_logins = 0;           // the login posts the stand-in may see (0: any)
};

const LoginFault kLoginFaults[] = {
    // Nothing answers: the connection settings are offered (and cancelled).
    {"ServerDown", "rule\npath *\ndrop\n", "modal dialog 417 \"Merovanix - HTTP Connection Settings\""},
    // A server error is no answer: the login tells the user it could not
    // connect, in the plain box of a login without a caption.
    {"Status500", "rule\nfield kall receptionist\nstatus 500\nbody Internal Server Error\n",
     "modal msgbox 0 \"\" \"User Validation failed. Unable to connect to Merovanix Servers!\\nPlease edit "
     "and test "
     "your connection settings and retry to login\" -> answer IDOK"},
    {"MalformedReply", "rule\nfield kall receptionist\nbody STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n\n",
     "Authentication failure because of unexpected response on login!"},
    // The login's reply comes after the shortest time-out the settings
    // offer (one minute): the transfer ends at the first time-out.
    {"SlowReply", "rule\nfield kall receptionist\ndelay 100000\n", "Download Operation timed out!",
     "Con_Timeout(secs)=10\nTimeout(minutes)=1\n", 1},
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
                   "msgbox * \"\" -> answer IDOK\ndialog 417 \"\" -> answer IDCANCEL\n", f.connections});
    ASSERT_TRUE(run.run()) << run.why();
    std::printf("e2e fault %s: %lld ms, status %d\n", f.name, run.run_ms(), run.status());
    EXPECT_FALSE(run.timed_out()) << run.transcript();
    EXPECT_LT(run.status(), 128) << run.output().substr(0, 4000);
    EXPECT_EQ(run.sanitizer_report(), "");
    EXPECT_FALSE(run.lines_matching(f.expect).empty()) << run.transcript();
    EXPECT_EQ(run.failed_steps(), "");
    std::string unexpected;
    for (const std::string& l : run.lines_matching("-> unexpected ")) unexpected += l + "\n";
    EXPECT_EQ(unexpected, "");
    if (f.most_logins > 0) {
        int logins = 0;
        for (const auto& r : run.requests()) logins += r.field("kall") == "receptionist";
        EXPECT_LE(logins, f.most_logins);
    }
}

INSTANTIATE_TEST_SUITE_P(Login, LoginFaults, ::testing::ValuesIn(kLoginFaults),
                         [](const ::testing::TestParamInfo<LoginFault>& p) {
                             return std::string(p.param.name);
                         });

// ---- faults after the login --------------------------------------------------

// A run that ends by the program's own Exit: no time-out, no signal, no
// sanitizer report, no unexpected modal window, nothing pending, and every
// step of its drive did its work.
void expect_clean_end(const ClientRun& run) {
    EXPECT_FALSE(run.timed_out()) << run.transcript();
    EXPECT_EQ(run.status(), 0) << run.output().substr(0, 4000);
    EXPECT_EQ(run.sanitizer_report(), "");
    std::string unexpected;
    for (const std::string& l : run.lines_matching("-> unexpected ")) unexpected += l + "\n";
    EXPECT_EQ(unexpected, "");
    for (const std::string& l : run.pending_lines()) ADD_FAILURE() << l;
    EXPECT_EQ(run.failed_steps(), "");
}

// The end of every run below: Exit, and should it leave the program
// running, the close box after a while.
constexpr char kExitDrive[] =
    "exit\n"
    "pause 15000\n"
    "close main\n";

// The demo's waiting output is continued from the downloader the client
// offers after the login; the stand-in closes the connection of its sheet
// download after half the announced bytes.
TEST(RoadFaults, DroppedDownloadSaysConnectionLoss) {
    const std::string drive = std::string(
                                  "wait dialog \"Output Downloader\" 150\n"
                                  "wait rows 1001 1 \"Output Downloader\" 30\n"
                                  "click 1003 \"Output Downloader\"\n"
                                  "wait file \"{transcript}\" \"Connection Loss\" 90\n"
                                  "wait nodialog \"Output Downloader\" 60\n") +
                              kExitDrive;
    ClientRun run({"fault_DroppedDownload",
                   "dialog 332 \"\" -> show\n"
                   "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
                   "msgbox * \"\" \"Connection Loss\" -> answer IDOK\n",
                   drive, "rule\nfield type rcs\ncut\n", std::chrono::seconds(200), ""});
    ASSERT_TRUE(run.run()) << run.why();
    std::printf("e2e fault DroppedDownload: %lld ms, status %d\n", run.run_ms(), run.status());
    expect_clean_end(run);
    EXPECT_FALSE(run.lines_matching("[demo1] file download failed due to Connection Loss").empty())
        << run.transcript();
    bool asked = false;
    for (const auto& r : run.requests()) asked = asked || r.field("type") == "rcs";
    EXPECT_TRUE(asked);
    // What the broken transfer left of the sheet pair is not taken for it.
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(run.folder() + "/home", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != "demo1.f" && name != "demo1.v") continue;
        EXPECT_EQ(slurp(it->path().string()), slurp(run.folder() + "/fixture/results/" + name)) << it->path();
    }
}

// A small file system of its own (tmpfs) at path, seen by this process and
// the programs it starts: a private mount namespace (a user namespace too
// when not root). "" or why not.
std::string small_disk(const std::string& path, int kib) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private mounts: ") + std::strerror(errno);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0700";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("tmpfs: ") + std::strerror(errno);
    return "";
}

// A worksheet file as the worksheet writes one: a 2 x 1 sheet holding
// text above an empty cell (a row below, for the Enter that ends a typed
// cell to move to).
std::string aws_file(const std::string& text) {
    std::string out;
    auto record = [&](int type, const std::string& data) {
        out += static_cast<char>(type);
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
        out += data;
    };
    record(30, "0");
    record(1, "mervint");
    record(2, "4.14");
    record(3, "2");
    record(4, "1");
    record(5, "20");
    record(6, "80");
    record(10, "0");
    record(11, text);
    record(5, "20");
    record(10, "0");
    record(40, "0");
    return out;
}

// The user's worksheet lies on a disk with no room left: opened, changed
// through the keyboard and saved over itself, the save fails.
TEST(RoadFaults, FullDiskKeepsTheWorksheetFile) {
    const std::string disk = std::string(MX_E2E_WORK) + "/fulldisk";
    const std::string why = small_disk(disk, 256);
    if (!why.empty()) GTEST_SKIP() << "no small disk: " << why;
    const std::string book = disk + "/book.aws";
    const std::string old = aws_file("kept text");
    {
        std::ofstream(book, std::ios::binary) << old;
        // The rest of the disk filled.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
    }
    ASSERT_EQ(slurp(book), old);
    const std::string drive = std::string(
                                  "wait ready 150\n"
                                  "tab \"Work Sheet\"\n"
                                  "wait ready 30\n"
                                  "command 57601\n"  // File Open
                                  "wait wscell 1 1 \"kept text\" 30\n"
                                  "wait front casview 10\n"
                                  // A loaded sheet's cursor is on the corner header: the
                                  // user puts it on the text first.
                                  "focus\n"
                                  "select 1 1 1 1\n"
                                  "wait focus 10\n"
                                  "key 0 \"changed{Enter}\"\n"
                                  "wait wscell 1 1 \"changed\" 30\n"
                                  "command 57603\n"  // Save (its message answered inside)
                                  "wait file \"{transcript}\" \"An error occurred while accessing\" 30\n") +
                              kExitDrive;
    ClientRun run({"fault_FullDisk",
                   "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
                   "file * \"\" -> path \"" +
                       book +
                       "\"\n"
                       "msgbox * \"\" \"book.aws\" -> answer IDOK\n",
                   drive, "", std::chrono::seconds(200), ""});
    ASSERT_TRUE(run.run()) << run.why();
    std::printf("e2e fault FullDisk: %lld ms, status %d\n", run.run_ms(), run.status());
    expect_clean_end(run);
    // The user is told, and the file is as it was, with no leftovers beside it.
    bool told = false;
    for (const std::string& l : run.lines_matching("modal msgbox"))
        told = told || l.find("book.aws") != std::string::npos;
    EXPECT_TRUE(told) << run.transcript();
    EXPECT_EQ(slurp(book), old);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(disk))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"book.aws", "filler"}));
}

}  // namespace faults
