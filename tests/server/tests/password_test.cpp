// The demo password: the file checks, "{password}" in the copied users.ini,
// the locked account without a password, and the program's recording that
// never holds it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "helpers.h"
#include "server/secret.h"
#include "server/standin.h"
#include "tempdir.h"

using sttest::FormPart;

namespace {

// The {password} value is the placeholder under test; the other lines must come through the copy
// unchanged.
const char* const kUsers = "[demo]\npassword={password}\nuid=D1\naddprd=mervint\n";

// Takes the base URL, so the same login serves the in-process server and the separately started
// program.
sttest::Got login(const std::string& url, const std::string& pw) {
    return sttest::post(url + "/divuro/bin/sr.php", {{"kall", "receptionist", ""},
                                                     {"work", "lg", ""},
                                                     {"builddt", "20240101", ""},
                                                     {"product", "MERVINT", ""},
                                                     {"loginid", "demo", ""},
                                                     {"password", pw, ""}});
}
// Looks at the body alone: a transfer that fails leaves it empty and counts as refused.
bool accepted(const sttest::Got& g) { return g.body.find("STATUS=OK\n") != std::string::npos; }

}  // namespace

// Each row builds one password file and states either the password to be read or a piece of the
// reason for refusal. The accepted rows show that only the first line counts and that its LF or CR
// LF is dropped. The row that is too long has 64 + 64 + 1 = 129 characters, one above the limit
// its reason names.
TEST(StandinPassword, FileChecks) {
    enum shape { regular, symlink_to_good, directory, foreign_owner };
    struct row {
        const char* what;
        shape kind;
        mode_t mode;
        const char* bytes;
        const char* password;  // null: refused
        const char* reason;
    } rows[] = {
        {"0600 with LF", regular, 0600, "Pw-1234\n", "Pw-1234", ""},
        {"0400 with CR LF and a second line", regular, 0400, "Pw-1234\r\nrest\n", "Pw-1234", ""},
        {"no line end", regular, 0600, "a", "a", ""},
        {"readable by others", regular, 0604, "Pw\n", nullptr, "group or others"},
        {"readable by the group", regular, 0640, "Pw\n", nullptr, "group or others"},
        {"writable by the group", regular, 0620, "Pw\n", nullptr, "group or others"},
        {"empty", regular, 0600, "", nullptr, "no password"},
        {"empty first line", regular, 0600, "\nPw\n", nullptr, "no password"},
        {"control character", regular, 0600, "P\tw\n", nullptr, "control character"},
        {"blank at the end", regular, 0600, "Pw \n", nullptr, "blanks"},
        {"too long", regular, 0600,
         "0123456789012345678901234567890123456789012345678901234567890123"
         "0123456789012345678901234567890123456789012345678901234567890123X\n",
         nullptr, "longer than 128"},
        {"symbolic link", symlink_to_good, 0600, "Pw\n", nullptr, "symbolic link"},
        {"directory", directory, 0700, "", nullptr, "not a regular file"},
        {"another user's file", foreign_owner, 0600, "Pw\n", nullptr, "not owned"},
    };
    for (const row& r : rows) {
        mxtest::TempDir d;
        std::string path = d.file("password");
        if (r.kind == directory) {
            ASSERT_EQ(::mkdir(path.c_str(), r.mode), 0);
        } else {
            // For the link row the real file has good contents and mode 0600, so the link itself
            // is the only ground for refusal.
            std::string target = r.kind == symlink_to_good ? d.file("real") : path;
            d.write(r.kind == symlink_to_good ? "real" : "password", r.bytes);
            // An explicit chmod gives the exact mode of the row whatever the umask of the test run
            // is.
            ASSERT_EQ(::chmod(target.c_str(), r.mode), 0);
            if (r.kind == symlink_to_good) {
                ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
            }
            // Only root can give a file away; others skip that row.
            if (r.kind == foreign_owner &&
                ::chown(path.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
                continue;
        }
        // The starting value shows whether a refused file still wrote to the output.
        std::string pw = "untouched", error;
        bool ok = standin::read_password_file(path, &pw, &error);
        if (r.password) {
            EXPECT_TRUE(ok) << r.what << ": " << error;
            EXPECT_EQ(pw, r.password) << r.what;
        } else {
            EXPECT_FALSE(ok) << r.what;
            EXPECT_EQ(pw, "untouched") << r.what;
            EXPECT_NE(error.find(r.reason), std::string::npos) << r.what << ": " << error;
            // The reason names the file; its random folder name may hold
            // the letters by chance, so the password is looked for in the rest.
            std::string rest = error;
            if (const std::size_t at = rest.find(d.path()); at != std::string::npos)
                rest.erase(at, d.path().size());
            EXPECT_EQ(rest.find("Pw"), std::string::npos) << r.what << ": the reason shows the password";
        }
    }
    // A path that does not exist is refused too; the wording of its reason is left open.
    std::string pw, error;
    EXPECT_FALSE(standin::read_password_file("/nonexistent/password", &pw, &error));
}

TEST(StandinPassword, PlaceholderTakesThePasswordInTheCopyOnly) {
    mxtest::TempDir fix, run;
    fix.write("users.ini", kUsers);
    standin::Server srv({fix.path(), run.path(), true, {}}, "Run-9xQ");
    ASSERT_TRUE(srv.ok()) << srv.error();
    // Would succeed if the placeholder were copied as it stands and compared as a password.
    EXPECT_FALSE(accepted(login(srv.url("http"), "{password}")));
    EXPECT_FALSE(accepted(login(srv.url("http"), "")));
    EXPECT_TRUE(accepted(login(srv.url("http"), "Run-9xQ")));
    // The whole copy is compared, so the placeholder is the only text that may change.
    EXPECT_EQ(mxtest::TempDir::read(run.file("users.ini")),
              "[demo]\npassword=Run-9xQ\nuid=D1\naddprd=mervint\n");
    // The fixture keeps its placeholder, and the password is not written back into it.
    EXPECT_EQ(mxtest::TempDir::read(fix.file("users.ini")), kUsers);
}

// Without a password neither the literal placeholder nor an empty string may log in: the first
// would pass if the text were left as a usable password, the second if it were replaced by
// nothing.
TEST(StandinPassword, PlaceholderWithoutAPasswordLocksTheAccount) {
    mxtest::TempDir fix, run;
    fix.write("users.ini", kUsers);
    standin::Server srv({fix.path(), run.path(), true, {}});
    ASSERT_TRUE(srv.ok()) << srv.error();
    EXPECT_FALSE(accepted(login(srv.url("http"), "{password}")));
    EXPECT_FALSE(accepted(login(srv.url("http"), "")));
}

namespace {

// The program with its arguments; stdout and stdin through pipes.
struct program {
    // Stays -1 when a pipe or the fork fails. Tests assert that it is above 0 before going on,
    // because waitpid with -1 would wait for any child.
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    // args is taken by value because argv points into its strings, which must stay alive and
    // unmoved until the exec.
    explicit program(std::vector<std::string> args) {
        int i[2], o[2], e[2];
        if (pipe(i) || pipe(o) || pipe(e)) return;
        // Made before the fork: the child allocates nothing before its exec.
        std::vector<char*> argv{const_cast<char*>("mx-standin")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            // The child reads from the first pipe and writes to the other two; the parent keeps
            // the opposite ends.
            dup2(i[0], 0);
            dup2(o[1], 1);
            dup2(e[1], 2);
            // All six originals go once they are duplicated. If the child kept i[1], its own stdin
            // would never reach end of file and finish() would wait forever.
            for (int fd : {i[0], i[1], o[0], o[1], e[0], e[1]}) close(fd);
            execv(MX_STANDIN_PROGRAM, argv.data());
            // Reached only if the exec fails. _exit skips the exit handlers and stdio buffers
            // inherited from the test process, and 127 differs from the codes 0 and 1 that the
            // tests expect.
            _exit(127);
        }
        // The parent must drop the child's ends: while it held o[1] or e[1], reading to end of
        // file would never finish.
        close(i[0]), close(o[1]), close(e[1]);
        in = i[1], out = o[0], err = e[0];
    }
    // With line set, stops at the first LF and leaves it out of the result; otherwise reads until
    // the pipe's writers have closed. Reading one byte at a time takes nothing beyond the LF from
    // the pipe.
    static std::string read_all(int fd, bool line) {
        std::string s;
        char c;
        while (read(fd, &c, 1) == 1 && !(line && c == '\n')) s += c;
        return s;
    }
    // Gives the exit code, or -1 if a signal ended the program. Call it once and after the last
    // read, as it closes the pipes without resetting them.
    int finish() {
        if (in >= 0) close(in);  // stdin EOF ends the program
        int status = 0;
        waitpid(pid, &status, 0);
        close(out), close(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Finds "name": in the JSON line and reads the digits after it; the 3 covers two quotes and the
// colon. For {"http":8080} it skips 4 + 3 = 7 characters and gives 8080. A missing name gives 0,
// which callers treat as failure.
int port_of(const std::string& json, const std::string& name) {
    auto pos = json.find("\"" + name + "\":");
    return pos == std::string::npos ? 0 : std::atoi(json.c_str() + pos + name.size() + 3);
}

}  // namespace

TEST(StandinProgram, DemoPasswordFileLogsInAndTheRecordingMasksIt) {
    mxtest::TempDir fix, run, secret;
    fix.write("users.ini", kUsers);
    std::string pwfile = secret.write("password", "Zq7-per-run\n");
    ASSERT_EQ(::chmod(pwfile.c_str(), 0600), 0);
    program p({"--demo-password-file", pwfile, fix.path(), run.path()});
    ASSERT_GT(p.pid, 0);
    // Blocks until the program prints its line, which carries the port that the logins need.
    std::string line = program::read_all(p.out, true);
    int port = port_of(line, "http");
    ASSERT_GT(port, 0) << line;
    std::string url = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_TRUE(accepted(login(url, "Zq7-per-run")));
    EXPECT_FALSE(accepted(login(url, "wrong-one")));
    // The program is ended before its recording is read, so both requests are complete in the
    // file.
    EXPECT_EQ(p.finish(), 0);
    std::string log = mxtest::TempDir::read(run.file("requests.jsonl"));
    // One line for each of the two logins, the refused one included.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_EQ(log.find("Zq7-per-run"), std::string::npos);
    // A mistyped password may be close to a real one, so it must not be recorded either.
    EXPECT_EQ(log.find("wrong-one"), std::string::npos);
    std::string masked =
        std::string("{\"name\":\"password\",\"filename\":\"\",\"content_type\":\"\",\"data\":\"") +
        standin::kMaskedPassword + "\"}";
    // The second search starts one character further on, so it can only match the other login's
    // entry.
    std::size_t first = log.find(masked);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(masked, first + 1), std::string::npos);
    // Other fields are recorded in clear, which shows that the masking is limited to the password.
    EXPECT_NE(log.find("{\"name\":\"loginid\",\"filename\":\"\",\"content_type\":\"\",\"data\":\"demo\"}"),
              std::string::npos);
}

TEST(StandinProgram, DemoPasswordFileOthersMayReadIsRefused) {
    mxtest::TempDir fix, run, secret;
    fix.write("users.ini", kUsers);
    std::string pwfile = secret.write("password", "Zq7-per-run\n");
    // 0644 differs from the accepted 0600 only in the read bits for group and others.
    ASSERT_EQ(::chmod(pwfile.c_str(), 0644), 0);
    program p({"--demo-password-file", pwfile, fix.path(), run.path()});
    ASSERT_GT(p.pid, 0);
    EXPECT_EQ(program::read_all(p.out, true), "");  // no JSON line: nothing listens
    // Read to its end before finish(), which closes this pipe.
    std::string err = program::read_all(p.err, false);
    EXPECT_EQ(p.finish(), 1);
    EXPECT_NE(err.find("group or others"), std::string::npos) << err;
    // Searches for a prefix only, so that a shortened password in the message is caught as well.
    EXPECT_EQ(err.find("Zq7"), std::string::npos) << err;
    // The refusal has to come before any recording is created in the run folder.
    EXPECT_FALSE(std::filesystem::exists(run.file("requests.jsonl")));
}
