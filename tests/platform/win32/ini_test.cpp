#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "win32/files.h"
#include "win32/ini.h"
#include "win32/ini_cache.h"
#include "win32/lasterror.h"

namespace {

const char kSample[] =
    "; settings\r\n"
    "[Connections]\r\n"
    "  Profile1 = -type{Direct} \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "no equals sign here\r\n"
    "\r\n"
    "[ Output_sheet ]\n"  // LF only, blanks inside the brackets
    "Zoom=100\n"
    "Neg=-1\n"
    "Text=12abc\n"
    "Word=abc\n";

// The cache's clock, moved only by hand while the object lives. Another
// program's change shows once the cache's interval for a look at its queue
// of events (50 ms) has passed; a second of it sends a kept file back to the
// disk in any case, so a test passes less than that.
class HandClock {
public:
    static constexpr std::int64_t kLook = 60'000'000;  // past the interval, well within the second
    HandClock() {
        win32::ini::set_clock([] { return now_; });
    }
    ~HandClock() { win32::ini::set_clock(nullptr); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    void pass(std::int64_t ns = kLook) { now_ += ns; }

private:
    static inline std::int64_t now_ = 1'000'000'000'000;
};

// Waits until the newest change time of the files lies a tick of the
// kernel's coarse clock behind that clock (two seconds where the file
// system keeps whole seconds), so a read finds the files settled and keeps
// them: a wait for the file system's clock, with a limit; false when a file
// cannot be looked at or the limit passes first.
bool settled(const std::vector<std::string>& files) {
    long long newest = 0;
    bool whole = false;
    for (const std::string& f : files) {
        struct stat st {};
        if (::lstat(f.c_str(), &st) != 0) return false;
        newest = std::max(newest, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
        whole = whole || st.st_ctim.tv_nsec == 0;
    }
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    const long long margin = whole ? 2000000000LL : tick.tv_sec * 1000000000LL + tick.tv_nsec;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (newest + margin < now.tv_sec * 1000000000LL + now.tv_nsec) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
}

std::string get(const std::string& file, const char* s, const char* k, const char* def, DWORD size = 200,
                DWORD* rc = nullptr) {
    char buf[256];
    std::memset(buf, 'X', sizeof buf);
    DWORD n = GetPrivateProfileStringA(s, k, def, buf, size, file.c_str());
    if (rc) *rc = n;
    return std::string(buf, n);
}

TEST(IniRead, ValuesFollowWindowsRules) {
    mxtest::TempDir td;
    std::string f = td.write("s.ini", kSample);
    struct {
        const char* s;
        const char* k;
        const char* def;
        const char* want;
    } cases[] = {
        {"Connections", "Profile1", "d", "-type{Direct}"},  // blanks around key and value trimmed
        {"connections", "PROFILE1", "d", "-type{Direct}"},  // names ignore case
        {"Connections", "Quoted", "d", "  spaced  "},       // one pair of quotes removed
        {"Connections", "Single", "d", "x"},
        {"Connections", "Half", "d", "\"open"},            // unbalanced quote kept
        {"Connections", "Empty", "d", ""},                 // empty value is not the default
        {"Connections", "Missing", "dflt  ", "dflt"},      // default loses trailing blanks
        {"Connections", "no equals sign here", "d", "d"},  // a line without "=" is no key
        {"output_sheet", "Zoom", "d", "100"},              // LF lines, trimmed section name
        {"Nowhere", "Zoom", nullptr, ""},                  // null default gives ""
    };
    for (auto& c : cases) EXPECT_EQ(get(f, c.s, c.k, c.def), c.want) << c.s << "/" << c.k;
    EXPECT_EQ(get(td.file("missing.ini"), "a", "b", "fallback"), "fallback");
}

TEST(IniRead, SmallBuffersAndLists) {
    mxtest::TempDir td;
    std::string f = td.write("s.ini", kSample);
    DWORD rc = 0;
    EXPECT_EQ(get(f, "Output_sheet", "Zoom", "", 3, &rc), "10");  // cut value: size - 1
    EXPECT_EQ(rc, 2u);
    EXPECT_EQ(get(f, "Output_sheet", "Zoom", "", 4, &rc), "100");
    EXPECT_EQ(rc, 3u);

    std::string sections("Connections\0Output_sheet\0", 25);
    EXPECT_EQ(get(f, nullptr, nullptr, "", 200, &rc), sections);
    EXPECT_EQ(rc, 25u);
    char buf[64];
    std::memset(buf, 'X', sizeof buf);
    rc = GetPrivateProfileStringA(nullptr, nullptr, "", buf, 10, f.c_str());  // cut list: size - 2
    EXPECT_EQ(rc, 8u);
    EXPECT_EQ(std::string(buf, 10), std::string("Connecti\0\0", 10));
    // The first name fills all but the last byte: the list ends there,
    // nothing is written past it.
    std::memset(buf, 'X', sizeof buf);
    rc = GetPrivateProfileStringA(nullptr, nullptr, "", buf, 13, f.c_str());
    EXPECT_EQ(rc, 11u);
    EXPECT_EQ(std::string(buf, 14), std::string("Connections\0\0X", 14));

    std::string keys("Zoom\0Neg\0Text\0Word\0", 19);
    EXPECT_EQ(get(f, "OUTPUT_SHEET", nullptr, "", 200, &rc), keys);
    std::memset(buf, 'X', sizeof buf);
    rc = GetPrivateProfileStringA("Output_sheet", nullptr, "", buf, 200, f.c_str());
    EXPECT_EQ(buf[rc], '\0');  // the list ends with one more zero
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "zz", buf, 0, f.c_str()), 0u);
}

TEST(IniRead, Integers) {
    mxtest::TempDir td;
    std::string f = td.write("s.ini", kSample);
    struct {
        const char* k;
        int def;
        UINT want;
    } cases[] = {
        {"Zoom", 7, 100u}, {"Neg", 7, 0xFFFFFFFFu},      {"Text", 7, 12u},
        {"Word", 7, 0u},   {"Missing", -1, 0xFFFFFFFFu},
    };
    for (auto& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("Output_sheet", c.k, c.def, f.c_str()), c.want) << c.k;
    EXPECT_EQ(GetPrivateProfileIntA("Connections", "Empty", 5, f.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("a", "b", 9, td.file("none.ini").c_str()), 9u);
}

TEST(IniWrite, KeepsLayoutAndEditsInPlace) {
    mxtest::TempDir td;
    std::string f = td.write("s.ini", "; head\r\n[A]\r\nk1 = old\r\n; note\r\nk2=v\r\n\r\n[B]\r\nx=1\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("a", "K1", "new", f.c_str()));    // replaced in place
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k3", "three", f.c_str()));  // after the last key of A
    ASSERT_TRUE(WritePrivateProfileStringA("C", "c", "1", f.c_str()));       // new section at the end
    EXPECT_EQ(mxtest::TempDir::read(f),
              "; head\r\n[A]\r\nk1 = new\r\n; note\r\nk2=v\r\nk3=three\r\n\r\n[B]\r\nx=1\r\n[C]\r\nc=1\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k2", nullptr, f.c_str()));  // null value deletes the key
    ASSERT_TRUE(
        WritePrivateProfileStringA("b", nullptr, nullptr, f.c_str()));  // null key deletes the section
    EXPECT_EQ(mxtest::TempDir::read(f),
              "; head\r\n[A]\r\nk1 = new\r\n; note\r\nk3=three\r\n\r\n[C]\r\nc=1\r\n");
    // A value with a line break cannot plant a second key.
    ASSERT_TRUE(WritePrivateProfileStringA("C", "c", "2\r\n[Evil]\r\nx=1", f.c_str()));
    EXPECT_EQ(get(f, "C", "c", ""), "2");
    EXPECT_EQ(get(f, "Evil", "x", "none"), "none");
}

TEST(IniWrite, CreatesFileKeepsModeLeavesNoTemporaries) {
    mxtest::TempDir td;
    std::string f = td.file("new.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Sec", "key", "v", f.c_str()));
    EXPECT_EQ(mxtest::TempDir::read(f), "[Sec]\r\nkey=v\r\n");
    ASSERT_EQ(chmod(f.c_str(), 0600), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("Sec", "key", "w", f.c_str()));
    struct stat st;
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the file and its lock file remain: the temporary was renamed.
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(td.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".new.ini.lock", "new.ini"}));
    // Deleting from a missing file creates nothing.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, td.file("none.ini").c_str()));
    EXPECT_NE(access(td.file("none.ini").c_str(), F_OK), 0);
    // Backslash paths reach the same file.
    std::string winpath = td.path() + "\\new.ini";
    EXPECT_EQ(get(winpath, "sec", "KEY", ""), "w");
}

TEST(IniWrite, BatchWritesOnceAndReadsSeePendingChanges) {
    mxtest::TempDir td;
    std::string f = td.write("b.ini", "[S]\r\na=1\r\n");
    {
        win32::IniBatch batch(f.c_str());
        for (int i = 0; i < 39; ++i) {
            // Built by appending: GCC 12 warns falsely for "k" + std::to_string(i).
            std::string k = "k";
            k += std::to_string(i);
            ASSERT_TRUE(WritePrivateProfileStringA("S", k.c_str(), "v", f.c_str()));
        }
        EXPECT_EQ(mxtest::TempDir::read(f), "[S]\r\na=1\r\n");  // nothing written yet
        EXPECT_EQ(get(f, "S", "k38", ""), "v");
    }
    EXPECT_EQ(get(f, "S", "k38", ""), "v");
    EXPECT_EQ(get(f, "S", "a", ""), "1");
}

// Every way a file can change shows in the next read, also once the file
// has been read before and is kept in memory.
TEST(IniRead, SeesEveryChangeOfTheFile) {
    mxtest::TempDir td;
    HandClock clock;
    enum how {
        same_size_new_mtime,
        longer_old_mtime,
        same_size_old_mtime,
        renamed_over_old_mtime,
        through_api
    };
    struct {
        const char* name;
        how h;
        const char* now;
    } cases[] = {
        {"a.ini", same_size_new_mtime, "new1"},     // in place, the modification time set to differ
        {"b.ini", longer_old_mtime, "newer"},       // in place, another size, the old modification time
        {"c.ini", same_size_old_mtime, "new3"},     // in place, same size and modification time
        {"d.ini", renamed_over_old_mtime, "new4"},  // another file renamed over it, same size and time
        {"e.ini", through_api, "new5"},
    };
    auto body = [](const char* v) { return std::string("[S]\r\nk=") + v + "\r\n"; };
    auto set_mtime = [](const std::string& f, timespec t) {
        timespec times[2] = {{0, UTIME_OMIT}, t};
        ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    };
    std::vector<std::string> written;
    for (auto& c : cases) written.push_back(td.write(c.name, body("old1")));
    // The files' change times age past the clock's tick, so the first reads
    // are kept.
    ASSERT_TRUE(settled(written));
    for (auto& c : cases) {
        std::string f = td.file(c.name);
        // Read more than once: a kept file is then taken without a look at
        // the disk.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(get(f, "S", "k", ""), "old1") << c.name;
        struct stat before;
        ASSERT_EQ(stat(f.c_str(), &before), 0);
        switch (c.h) {
        case same_size_new_mtime:
            td.write(c.name, body(c.now));
            set_mtime(f, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec});
            break;
        case longer_old_mtime:
        case same_size_old_mtime:
            td.write(c.name, body(c.now));
            set_mtime(f, before.st_mtim);
            break;
        case renamed_over_old_mtime: {
            std::string next = td.write("next.tmp", body(c.now));
            set_mtime(next, before.st_mtim);
            ASSERT_EQ(::rename(next.c_str(), f.c_str()), 0);
            break;
        }
        case through_api: ASSERT_TRUE(WritePrivateProfileStringA("S", "k", c.now, f.c_str())); break;
        }
        clock.pass();  // the test's own writes count as another program's
        EXPECT_EQ(get(f, "S", "k", ""), c.now) << c.name;
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, f.c_str()), 0u) << c.name;
    }
    // A file that goes away reads as missing.
    std::string gone = td.file("a.ini");
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    clock.pass();
    EXPECT_EQ(get(gone, "S", "k", "none"), "none");
}

// A kept file changed from outside this program's writers, by another
// process or under another name of it, shows in the next read.
TEST(IniRead, SeesChangesFromOutside) {
    mxtest::TempDir td;
    HandClock clock;
    std::filesystem::create_directory(td.file("real"));
    const std::string linked = td.write("real/target.ini", "[S]\r\nk=old\r\n");
    ASSERT_EQ(::symlink(linked.c_str(), td.file("link.ini").c_str()), 0);
    struct {
        const char* name;   // the file read
        const char* shell;  // what another process does ({} is the folder)
        const char* now;    // the value then read
    } cases[] = {
        {"p.ini", "printf '[S]\\nk=new\\n' > {}/p.ini", "new"},
        {"q.ini", "printf '[S]\\nk=moved\\n' > {}/q.tmp && mv {}/q.tmp {}/q.ini", "moved"},
        {"r.ini", "rm {}/r.ini", "gone"},
        {"link.ini", "printf '[S]\\nk=target\\n' > {}/real/target.ini", "target"},
        {"Case.ini", "printf '[S]\\nk=exact\\n' > {}/Case.ini", "exact"},  // read as case.ini so far
    };
    std::vector<std::string> written = {linked};
    for (const char* name : {"p.ini", "q.ini", "r.ini", "case.ini"})
        written.push_back(td.write(name, "[S]\r\nk=old\r\n"));
    ASSERT_TRUE(settled(written));  // past the clock's tick, so reads are kept
    for (auto& c : cases) {
        const std::string f = td.file(c.name);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(get(f, "S", "k", "gone"), "old") << c.name;
        std::string cmd = c.shell;
        for (std::size_t at; (at = cmd.find("{}")) != std::string::npos;) cmd.replace(at, 2, td.path());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        clock.pass();
        EXPECT_EQ(get(f, "S", "k", "gone"), c.now) << c.name;
    }
}

// A change this program makes through its own file functions shows in the
// next read at once, though no time passes for the cache.
TEST(IniRead, SeesThisProgramsChangesAtOnce) {
    mxtest::TempDir td;
    HandClock clock;
    const std::string donor = td.write("donor.ini", "[S]\r\nk=donor\r\n");
    auto put = [](const std::string& f, const char* text) {
        std::FILE* out = win32::fopen(f.c_str(), "wb");
        return out && std::fputs(text, out) >= 0 && std::fclose(out) == 0;
    };
    struct {
        const char* name;
        std::function<bool(const std::string&)> change;
        const char* now;
    } cases[] = {
        {"fopen.ini", [&](const std::string& f) { return put(f, "[S]\nk=fopen\n"); }, "fopen"},
        {"open.ini",
         [](const std::string& f) {
             const int fd = win32::open(f.c_str(), O_WRONLY | O_TRUNC);
             const char text[] = "[S]\nk=open\n";
             const bool ok = fd >= 0 && ::write(fd, text, sizeof text - 1) == sizeof text - 1;
             return ::close(fd) == 0 && ok;
         },
         "open"},
        {"copy.ini", [&](const std::string& f) { return CopyFileA(donor.c_str(), f.c_str(), FALSE) == TRUE; },
         "donor"},
        {"move.ini",
         [&](const std::string& f) {
             const std::string next = f + ".next";
             return put(next, "[S]\nk=moved\n") &&
                    MoveFileExA(next.c_str(), f.c_str(), MOVEFILE_REPLACE_EXISTING) == TRUE;
         },
         "moved"},
        {"delete.ini", [](const std::string& f) { return DeleteFileA(f.c_str()) == TRUE; }, "gone"},
        {"unlink.ini", [](const std::string& f) { return win32::unlink(f.c_str()) == 0; }, "gone"},
    };
    std::vector<std::string> written;
    for (auto& c : cases) written.push_back(td.write(c.name, "[S]\r\nk=old\r\n"));
    ASSERT_TRUE(settled(written));  // past the clock's tick, so reads are kept
    for (auto& c : cases) {
        const std::string f = td.file(c.name);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(get(f, "S", "k", "gone"), "old") << c.name;
        ASSERT_TRUE(c.change(f)) << c.name;
        EXPECT_EQ(get(f, "S", "k", "gone"), c.now) << c.name;
    }
}

// A child of fork() keeps no watch of its parent's: both see each other's
// changes.
TEST(IniRead, ForkedChildSeesChanges) {
    mxtest::TempDir td;
    HandClock clock;
    const std::string f = td.write("f.ini", "[S]\r\nk=1\r\n");
    ASSERT_TRUE(settled({f}));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(GetPrivateProfileIntA("S", "k", -1, f.c_str()), 1u);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool ok = GetPrivateProfileIntA("S", "k", -1, f.c_str()) == 1;
        ok = ok && std::system(("printf '[S]\\nk=2\\n' > " + f).c_str()) == 0;
        ok = ok && GetPrivateProfileIntA("S", "k", -1, f.c_str()) == 2;
        ok = ok && WritePrivateProfileStringA("S", "k", "3", f.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    clock.pass();
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, f.c_str()), 3u);
}

// The first of equal names wins, as in a walk of the lines, also for names
// longer than the usual.
TEST(IniRead, DuplicateAndLongNames) {
    mxtest::TempDir td;
    std::string longkey(300, 'k');
    std::string f = td.write("d.ini", "k=0\n[A]\nk=1\nK=2\n[ a ]\nk=3\nj=4\n[B]\n" + longkey + "=long\n");
    struct {
        const char* s;
        const char* k;
        const char* want;
    } cases[] = {
        {"A", "k", "1"}, {"a", " K ", "1"}, {"A", "j", "-"},  // a repeated head adds nothing
        {"B", "k", "-"}, {"", "k", "-"},                      // a key before the first head is in no section
    };
    for (auto& c : cases) EXPECT_EQ(get(f, c.s, c.k, "-"), c.want) << c.s << "/" << c.k;
    std::string upper(300, 'K');
    EXPECT_EQ(get(f, "b", upper.c_str(), "-"), "long");
}

// Readers on several threads while another thread writes: each read answers
// a value that was in the file, and the last write is seen by all.
TEST(IniRead, ThreadsShareTheKeptFile) {
    mxtest::TempDir td;
    std::string f = td.write("t.ini", "[S]\r\nk=0\r\n");
    constexpr int kWrites = 20;
    std::atomic<bool> bad{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                UINT v = GetPrivateProfileIntA("S", "k", -1, f.c_str());
                if (v > static_cast<UINT>(kWrites)) bad = true;
            }
        });
    for (int i = 1; i <= kWrites; ++i)
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", std::to_string(i).c_str(), f.c_str()));
    for (std::thread& t : readers) t.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, f.c_str()), static_cast<UINT>(kWrites));
}

}  // namespace
