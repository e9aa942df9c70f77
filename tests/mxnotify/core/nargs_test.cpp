// The notifier's command line: one argument at a time, then the finish
// (time limits, the proxy credential from its source).
#include "core/nargs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/net/credcopy.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace {

using notify::nargs;

// Feeds the words in order to one nargs, so a later word acts on what the earlier ones left. It
// stops short of finishargs: tests that need the time limits restored or cred filled call that
// themselves.
nargs parse(const std::vector<std::string>& words) {
    nargs a;
    for (const auto& w : words) notify::parseword(a, w.c_str());
    return a;
}

// Gives the credential in the form the p key and the credential sources carry. The std::string is
// built before buf goes out of scope, so callers may keep it.
std::string scrambled(const char* plain) {
    char buf[mx::link::kCredCopy];
    return mx::link::credscramble(buf, sizeof buf, plain);
}

// The way back from scrambled. Tests compare the plain text it gives and so do not depend on the
// scrambled bytes.
std::string unscrambled(const std::string& s) {
    char buf[mx::link::kCredCopy];
    return mx::link::credunscramble(buf, sizeof buf, s.c_str());
}

// The tables below lean on these values: a row that sets one number expects the other four to stay
// at their defaults.
TEST(NotifyArgs, Defaults) {
    nargs a;
    EXPECT_EQ(a.g, 300);
    EXPECT_EQ(a.h, 30);
    EXPECT_EQ(a.m, 5000);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(a.n, 0);
    EXPECT_TRUE(a.t.empty() && a.d.empty() && a.c.empty() && a.f.empty() && a.q.empty());
}

// One row: the words are parsed in order, then the member that field points at is compared with
// want. The member pointer lets a single loop check different keys.
struct textcase {
    std::vector<std::string> words;
    std::string nargs::*field;
    std::string want;
};

TEST(NotifyArgs, TextKeys) {
    // The lengths lie on both sides of the limit: 1999 characters are stored, 2000 leave the
    // earlier value in place. The q and d rows do the same with 19 and 20.
    const std::string path1999(1999, 'a'), path2000(2000, 'a');
    const textcase cases[] = {
        {{"t=/w/tmp"}, &nargs::t, "/w/tmp"},
        {{"T=/w/tmp"}, &nargs::t, "/w/tmp"},            // the key ignores case
        {{"t:/w/tmp"}, &nargs::t, "/w/tmp"},            // any separator
        {{"t/w/tmp"}, &nargs::t, "w/tmp"},              // the second character is skipped, whatever it is
        {{"t=\"/w/my tmp\""}, &nargs::t, "/w/my tmp"},  // one pair of quotes goes, blanks stay
        {{"t=\"\"x\"\""}, &nargs::t, "\"x\""},          // only one pair
        {{"t=\"open"}, &nargs::t, "\"open"},            // an unclosed quote stays
        {{"t=/a", "t=/b"}, &nargs::t, "/b"},            // the last one counts
        {{"t=/a", "x=/b", "r=/c"}, &nargs::t, "/a"},    // x and r change nothing
        {{"t"}, &nargs::t, ""},
        {{"t=" + path1999}, &nargs::t, path1999},
        {{"t=/keep", "t=" + path2000}, &nargs::t, "/keep"},  // too long: refused, never cut
        {{"l=ann"}, &nargs::l, "ann"},
        {{"U=U5"}, &nargs::u, "U5"},
        {{"w=127.0.0.1:8080"}, &nargs::w, "127.0.0.1:8080"},
        {{"c=Profile2"}, &nargs::c, "Profile2"},
        {{"i=/w/local_settings.ini"}, &nargs::i, "/w/local_settings.ini"},
        {{"d=12"}, &nargs::d, "12"},
        {{"f=newout.flag"}, &nargs::f, "newout.flag"},
        {{"q=" + std::string(19, 'q')}, &nargs::q, std::string(19, 'q')},
        {{"q=page", "q=" + std::string(20, 'q')}, &nargs::q, "page"},
        {{"d=5", "d=" + std::string(20, '1')}, &nargs::d, "5"},
    };
    for (const auto& c : cases) {
        const nargs a = parse(c.words);
        // The failing word is cut to 40 characters in the message because the path rows are about
        // 2000 long.
        EXPECT_EQ(a.*c.field, c.want) << c.words.back().substr(0, 40);
    }
}

// A row lists all five numbers, not just the one its word sets, so a key that also changed another
// field would fail.
struct numcase {
    std::string word;
    long g, h, m;
    int n, v;
};

// Leading digits make the number and the rest is dropped, so "12abc" gives 12. Quotes go before
// the conversion, so a quoted 45 gives 45.
TEST(NotifyArgs, NumberKeys) {
    const numcase cases[] = {
        {"g=120", 120, 30, 5000, 0, 1},    {"G=120", 120, 30, 5000, 0, 1},
        {"h=7", 300, 7, 5000, 0, 1},       {"m=100000", 300, 30, 100000, 0, 1},
        {"n=1", 300, 30, 5000, 1, 1},      {"n=abc", 300, 30, 5000, 0, 1},  // no number: 0
        {"n=12abc", 300, 30, 5000, 12, 1}, {"v=0", 300, 30, 5000, 0, 0},
        {"g=", 0, 30, 5000, 0, 1},  // before the finish an empty g is 0
        {"g=\"45\"", 45, 30, 5000, 0, 1},
    };
    for (const auto& c : cases) {
        const nargs a = parse({c.word});
        EXPECT_EQ(a.g, c.g) << c.word;
        EXPECT_EQ(a.h, c.h) << c.word;
        EXPECT_EQ(a.m, c.m) << c.word;
        EXPECT_EQ(a.n, c.n) << c.word;
        EXPECT_EQ(a.v, c.v) << c.word;
    }
}

// Zero, negative and empty limits all fall back to 300 and 30. The last row shows that small
// positive values such as 2 and 1 are kept.
TEST(NotifyArgs, FinishRestoresTimeLimitsOfZeroOrLess) {
    const struct {
        std::vector<std::string> words;
        long g, h;
    } cases[] = {
        {{"g=", "h="}, 300, 30},
        {{"g=0", "h=-5"}, 300, 30},
        {{"g=2", "h=1"}, 2, 1},
    };
    for (const auto& c : cases) {
        nargs a = parse(c.words);
        notify::finishargs(a);
        EXPECT_EQ(a.g, c.g);
        EXPECT_EQ(a.h, c.h);
    }
}

TEST(NotifyArgs, CredentialAsTextOrNone) {
    const std::string s = scrambled("pu:pw!x");
    // The scrambled text is put in quotes as the launcher does it; they have to be gone before
    // finishargs reads the value, or the round trip would not match.
    nargs a = parse({"p=\"" + s + "\""});
    EXPECT_EQ(notify::finishargs(a), 0);
    EXPECT_EQ(unscrambled(a.cred), "pu:pw!x");
    EXPECT_TRUE(a.p.empty());  // the given text is not kept

    // A single underscore stands for no credential. The finish still returns 0, so an empty cred
    // by itself is not an error.
    nargs none = parse({"p=\"_\""});
    EXPECT_EQ(notify::finishargs(none), 0);
    EXPECT_TRUE(none.cred.empty());

    // Kept to 199 characters once unscrambled.
    nargs longer = parse({"p=" + scrambled(std::string(250, 'k').c_str())});
    notify::finishargs(longer);
    EXPECT_EQ(unscrambled(longer.cred).size(), 199u);
}

// Each refused row differs from the accepted one in a single property, the mode or the link, so a
// failure points at the rule that broke.
TEST(NotifyArgs, CredentialFromPrivateFileOnly) {
    mxtest::TempDir dir;
    const std::string s = scrambled("pu:pw!x");
    const struct {
        const char* name;
        mode_t mode;
        bool link;
        int rc;
    } cases[] = {
        {"ok.cred", 0600, false, 0},
        {"open.cred", 0644, false, -1},  // readable by others: refused
        {"link.cred", 0600, true, -1},   // a link: refused
    };
    for (const auto& c : cases) {
        // The real file gets a prefixed name so that the link can take the row's own name in the
        // same folder. The link's target is private and inside the folder, which leaves the link
        // itself as the reason to refuse.
        std::string path = dir.write(std::string("real-") + c.name, s);
        ::chmod(path.c_str(), c.mode);
        if (c.link) {
            const std::string l = dir.file(c.name);
            ASSERT_EQ(::symlink(path.c_str(), l.c_str()), 0);
            path = l;
        }
        std::string out;
        EXPECT_EQ(notify::readcredential("@file:" + path, dir.path(), out), c.rc) << c.name;
        if (c.rc == 0) {
            EXPECT_EQ(unscrambled(out), "pu:pw!x");
            EXPECT_NE(::access(path.c_str(), F_OK), 0) << "read and deleted";
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
    // A private file outside the runtime folder is refused too.
    mxtest::TempDir other;
    // Same content and mode as the accepted row, so only the folder differs.
    const std::string elsewhere = other.write("x.cred", s);
    ::chmod(elsewhere.c_str(), 0600);
    std::string out;
    EXPECT_EQ(notify::readcredential("@file:" + elsewhere, dir.path(), out), -1);
    // A refused file outside the folder must survive: deletion belongs to a successful read.
    EXPECT_EQ(::access(elsewhere.c_str(), F_OK), 0);
}

// Descriptor 3 is read in a child process, to its end, and closed.
TEST(NotifyArgs, CredentialFromDescriptor3) {
    const std::string s = scrambled("pu:pw!x");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child has its own descriptor table, so placing the pipe on 3 and having it closed there
    // cannot disturb the test process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child first closes its copy of the write end. While that copy stayed open, reading to
    // the end of the pipe would never finish.
    if (pid == 0) {
        ::close(fds[1]);
        ::dup2(fds[0], 3);
        std::string out;
        const int rc = notify::readcredential("@fd:3", "", out);
        const bool closed = ::fcntl(3, F_GETFD) == -1;
        // The verdict travels in the exit status, because a test failure recorded in the child
        // would not reach the parent. _exit skips the exit handlers and buffered output inherited
        // through the fork.
        _exit(rc == 0 && unscrambled(out) == "pu:pw!x" && closed ? 0 : 1);
    }
    ::close(fds[0]);
    // The text goes in before the write end is closed; that close is what gives the child its end
    // of input.
    ASSERT_EQ(::write(fds[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NotifyArgs, LogOpenedByO) {
    mxtest::TempDir dir;
    nargs a = parse({"t=/before", "o=" + dir.path(), "l=after"});
    dlogctl("-");
    EXPECT_EQ(a.logpath, dir.file("mvqtalklog.txt"));
    const std::string log = mxtest::TempDir::read(a.logpath);
    EXPECT_NE(log.find("+w" + dir.file("mvqtalklog.txt")), std::string::npos) << log;
    EXPECT_NE(log.find("Created on "), std::string::npos) << log;
    // The log opens when the o word is parsed, so the t word ahead of it must leave no trace.
    EXPECT_EQ(log.find("/before"), std::string::npos);

    // A path the log's control text would cut or read otherwise opens no log.
    for (const std::string& folder :
         {dir.path() + "/" + std::string(190, 'd'), std::string("[x]"), dir.path() + "/a|b"}) {
        // An empty logpath is how the refusal shows. The three folders cover a name of 190
        // characters, square brackets and a bar.
        const nargs b = parse({"o=" + folder});
        EXPECT_TRUE(b.logpath.empty()) << folder;
    }
}

}  // namespace
