// The folder set-up on a test tree: the masters root ("." and with
// backslashes), the maker's folders and their write tests, the read-only
// clearing, the temporary folder and its fallbacks, the folder words, and
// the user's folders for good and bad login ids.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apptest.h"
#include "core/cglob.h"
#include "envvar.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "xdg_env.h"

namespace {

// stat follows links, so a link to a folder counts as a folder here.
bool isdir(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the entry itself and not at a link's target. A missing entry gives 0, which no
// expected mode equals.
unsigned mode(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string text(const char* section, const char* key) {
    char buf[cwini::ktext];
    return winifind(section, key)->totext(buf);
}

// The buffer starts as (none), so a word that getst leaves unanswered differs from one registered
// with an empty folder, as /usermac is before login.
std::string map(cglob& g, const char* word) {
    char buf[1024] = "(none)";
    g.foldermap.getst(word, buf, sizeof buf);
    return buf;
}

// The order matters to AMakersFolderThatCannotBeWrittenStopsTheSetUp: dozivuv is third, so two
// folders are made before it and four would come after.
const char* const kMakers[] = {"zantsets", "cbatch", "dozivuv", "zanttpt", "revezov", "zantreps", "masters"};

// Each test gets its own tree and its own cglob. Members are built in the order declared, so dir
// must stay above work, which takes its path.
struct Folders : ::testing::Test {
    mxtest::XdgEnv xdg;
    mxtest::TempDir dir;
    std::string work = dir.path() + "/work";
    mxtest::EnvVar dbpath{"DBPath", nullptr};
    std::unique_ptr<cglob> g = std::make_unique<cglob>();

    void SetUp() override {
        // The settings outlive a single test, so they are reset both before and after; otherwise a
        // masters root set by one test would reach the next.
        winidefaults(nullptr);
        ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
        strncpyz(g->workdir, work.c_str());
        strncpyz(g->startupdir, (dir.path() + "/bin").c_str());
    }
    void TearDown() override {
        // setuserpath changes the default of this setting and not just its value, so the default
        // goes back to "." before winidefaults runs.
        winifind("On_Merovanix_Start_Up", "Text_Dir")->setdefaulttext(".");
        winidefaults(nullptr);
    }
    std::string cache_tmp() const { return xdg.dir().path() + "/cache/merovanix/tmp"; }
};

TEST_F(Folders, PhaseOneWithTheWorkingFolderAsRoot) {
    apptest::logfile log;
    // The steps build on each other: setzantpath settles the masters root, setipaths makes the
    // folders below it, and regfolderwords then records the finished paths.
    EXPECT_EQ(g->setzantpath(), 0);
    EXPECT_EQ(g->mastersroot, work);
    EXPECT_EQ(text("ZANT_Masters", "Directory"), work) << "written back into the setting";
    EXPECT_EQ(g->setipaths(), 0);
    EXPECT_EQ(g->mktmpdir(nullptr), 0);
    EXPECT_EQ(g->regfolderwords(), 0);

    for (const char* m : kMakers) EXPECT_TRUE(isdir(work + "/" + m)) << m;
    EXPECT_EQ(g->dozivuvdir, work + "/dozivuv");
    EXPECT_EQ(g->zantchtdir, work + "/revezov");
    EXPECT_EQ(g->helpdir, work + "/help");
    EXPECT_FALSE(isdir(g->helpdir)) << "the help folder is not made";
    // The fixture starts with DBPath unset, so a value found here was put there by the set-up.
    const char* db = std::getenv("DBPath");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(std::string(db), work + "/masters");
    EXPECT_EQ(g->uproxylog, xdg.dir().path() + "/config/merovanix/uproxy.log");
    EXPECT_EQ(g->uproxy2log, xdg.dir().path() + "/config/merovanix/uproxy2.log");

    EXPECT_EQ(g->tmpdir, work + "/tmp");
    EXPECT_EQ(mode(g->tmpdir), 0700u);
    EXPECT_TRUE(isdir(work + "/tmp/downloads"));
    EXPECT_EQ(g->dldir, work + "/tmp/downloads");
    EXPECT_EQ(g->bthstoutq, work + "/tmp/bthstoutq.txt");
    EXPECT_EQ(g->usersetslst, work + "/tmp/usersets.lst");
    EXPECT_EQ(g->notifierexe, dir.path() + "/bin/mxnotify") << "the installed notifier";
    EXPECT_EQ(access(g->notifierexe, F_OK), -1) << "nothing writes it";

    EXPECT_EQ(g->foldermap.count(), 8);
    EXPECT_EQ(map(*g, "/masters"), work + "/masters");
    EXPECT_EQ(map(*g, "/revezov"), work + "/revezov");
    // Empty and not (none): the word is already registered, but without a folder.
    EXPECT_EQ(map(*g, "/usermac"), "") << "the user is not known yet";
    // A changed member must not reach the map: words that already have a folder keep it when
    // regfolderwords runs again.
    strncpyz(g->dozivuvdir, "/elsewhere");
    EXPECT_EQ(g->regfolderwords(), 0);
    EXPECT_EQ(map(*g, "/dozivuv"), work + "/dozivuv") << "a second run changes nothing";

    // Position 0 demands that the log begins with this block; the two later searches accept their
    // blocks at any place.
    const std::string t = log.text();
    EXPECT_EQ(t.find("> glob.setzantpath\n: StartUpDir " + dir.path() + "/bin\n: WorkingDir " + work +
                     "\n: ZANTMasters now [" + work + "]\n< cglob.setzantpath(0)\n"),
              0u)
        << t;
    EXPECT_NE(t.find("> cglob.setipaths\n: HelpDir      = " + work + "/help\n< cglob.setipaths= 0\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("> cglob.mktmpdir(_dir[null])\n: TmpDir= " + work + "/tmp\n< cglob.mktmpdir(0)\n"),
              std::string::npos)
        << t;
    // No write test file is left behind.
    for (const char* m : kMakers) EXPECT_TRUE(std::filesystem::is_empty(work + "/" + m)) << m;
}

TEST_F(Folders, ARootWithBackslashesIsHeldWithSlashes) {
    ASSERT_EQ(mkdir((dir.path() + "/data").c_str(), 0755), 0);
    // A backslash is an ordinary character in file names on this system, so a root left
    // unconverted would name a different folder from the one just made.
    std::string given = dir.path() + "\\data";
    ASSERT_EQ(winisettext("ZANT_Masters", "Directory", given.c_str()), 0);
    EXPECT_EQ(g->setzantpath(), 0);
    EXPECT_EQ(g->mastersroot, dir.path() + "/data");
    EXPECT_EQ(text("ZANT_Masters", "Directory"), given) << "only \".\" is written back";
    EXPECT_EQ(g->setipaths(), 0);
    EXPECT_EQ(g->mastersdir, dir.path() + "/data/masters");
    EXPECT_TRUE(isdir(g->mastersdir));
}

TEST_F(Folders, AMakersFolderThatCannotBeWrittenStopsTheSetUp) {
    // A file where the folder belongs cannot be written into, whoever runs
    // the test; a folder without write bits only stops other users.
    std::vector<std::string> blockers = {"file"};
    if (geteuid() != 0) blockers.push_back("read-only folder");
    for (const std::string& how : blockers) {
        SCOPED_TRACE(how);
        // Each round has a root of its own, so folders made in the first cannot be mistaken for
        // the second's.
        std::string root = dir.path() + "/" + (how == "file" ? "r1" : "r2");
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        if (how == "file")
            dir.write((how == "file" ? "r1" : "r2") + std::string("/dozivuv"), "in the way");
        else
            ASSERT_EQ(mkdir((root + "/dozivuv").c_str(), 0555), 0);
        // The root is set directly, which lets setipaths run without setzantpath and its setting.
        strncpyz(g->mastersroot, root.c_str());
        {
            mxtest::responder r(
                {{mx::modal_kind::message_box, "",
                  "The following directory is write protected:\n'" + root +
                      "/dozivuv'\n\nPlease ensure the specified directory should have read and "
                      "write permissions.\nMerovanix will now exit.",
                  mxtest::answer(IDOK)}});
            EXPECT_EQ(g->setipaths(), -1);
        }
        // The folders are made one by one in the order of kMakers: the two before dozivuv exist,
        // and the four after it must not.
        EXPECT_TRUE(isdir(root + "/zantsets"));
        EXPECT_TRUE(isdir(root + "/cbatch"));
        for (const char* later : {"zanttpt", "revezov", "zantreps", "masters"})
            EXPECT_FALSE(isdir(root + "/" + later)) << later;
        // DBPath stays unset after a failure, so it does not point to a masters folder that was
        // never made.
        EXPECT_EQ(std::getenv("DBPath"), nullptr);
        chmod((root + "/dozivuv").c_str(), 0755);
    }
}

TEST_F(Folders, ReadOnlyBitsAreClearedInTheClientsFoldersOnly) {
    std::string masters = work + "/masters";
    ASSERT_EQ(mkdir(masters.c_str(), 0755), 0);
    std::string ro = dir.write("work/masters/ro.dt", "x");
    std::string top = dir.write("work/root.txt", "x");
    std::string outside = dir.write("outside.txt", "x");
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    ASSERT_EQ(chmod(top.c_str(), 0444), 0);
    ASSERT_EQ(chmod(outside.c_str(), 0444), 0);
    // chmod follows links, so clearing the bits through this one would change the file outside the
    // root.
    ASSERT_EQ(symlink(outside.c_str(), (masters + "/out").c_str()), 0);
    ASSERT_EQ(mkdir((masters + "/sub").c_str(), 0555), 0);
    strncpyz(g->mastersroot, work.c_str());
    EXPECT_EQ(g->setipaths(), 0);
    // Only the owner's write bit is added: 0444 with 0200 gives 0644, and group and others gain
    // nothing.
    EXPECT_EQ(mode(ro), 0644u) << "made writable";
    EXPECT_EQ(mode(top), 0444u) << "the root itself is not the client's";
    EXPECT_EQ(mode(outside), 0444u) << "a link is not followed";
    EXPECT_EQ(mode(masters + "/sub"), 0555u) << "folders keep their bits";
    chmod((masters + "/sub").c_str(), 0755);
}

TEST_F(Folders, TheTemporaryFolderIsPrivateOrFallsBack) {
    // prepare puts the obstacle in place and expect names the folder that must be chosen. Both
    // take the fixture as an argument, because the lambdas capture nothing. A real folder is kept
    // and narrowed; a file or a link in its place leads to the cache folder.
    struct {
        const char* name;
        std::function<void(Folders&)> prepare;
        std::string (*expect)(Folders&);
    } cases[] = {
        {"made 0700", [](Folders&) {}, [](Folders& f) { return f.work + "/tmp"; }},
        {"narrowed to 0700", [](Folders& f) { ASSERT_EQ(mkdir((f.work + "/tmp").c_str(), 0755), 0); },
         [](Folders& f) { return f.work + "/tmp"; }},
        {"a file in its place", [](Folders& f) { f.dir.write("work/tmp", "file"); },
         [](Folders& f) { return f.cache_tmp(); }},
        {"a link in its place",
         [](Folders& f) {
             ASSERT_EQ(mkdir((f.dir.path() + "/real").c_str(), 0700), 0);
             ASSERT_EQ(symlink((f.dir.path() + "/real").c_str(), (f.work + "/tmp").c_str()), 0);
         },
         [](Folders& f) { return f.cache_tmp(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same cglob and tree serve all four cases, so what the last one left goes first; a
        // cache folder still standing would hide a fallback that fails to make its own.
        for (const std::string& p : {work + "/tmp", dir.path() + "/real", xdg.dir().path() + "/cache"})
            std::filesystem::remove_all(p);
        c.prepare(*this);
        EXPECT_EQ(g->mktmpdir(nullptr), 0);
        EXPECT_EQ(g->tmpdir, c.expect(*this));
        // The second case starts at 0755, so 0700 here means that an existing folder is narrowed
        // and not merely accepted.
        EXPECT_EQ(mode(g->tmpdir), 0700u);
        EXPECT_TRUE(isdir(g->tmpdir + std::string("/downloads")));
    }

    // Neither can be used.
    dir.write("cachefile", "not a folder");
    // The cache root is now a plain file, below which no folder can be made, so the fallback fails
    // as well.
    mxtest::EnvVar cache("XDG_CACHE_HOME", (dir.path() + "/cachefile").c_str());
    // The last case left a link here. remove_all takes away the link and not the folder behind it,
    // so that a plain file can stand in its place.
    std::filesystem::remove_all(work + "/tmp");
    dir.write("work/tmp", "file");
    apptest::logfile log;
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Disk Write protected !!!. Contact your System Administrator",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(g->mktmpdir(nullptr), -1);
    }
    EXPECT_NE(log.text().find(": FAIL\n< cglob.mktmpdir(-1)\n"), std::string::npos) << log.text();
}

TEST_F(Folders, PhaseTwoMakesTheUsersFolders) {
    apptest::fakeserver server;
    server.login = "alice";
    // Registers the words before the user is known; /usermac is empty at this point and has its
    // folder further down, so the user's set-up fills in words that already exist.
    g->regfolderwords();
    EXPECT_EQ(g->setuserpath(), 0);
    std::string user = work + "/Users/alice";
    EXPECT_EQ(g->usersdir, work + "/Users");
    EXPECT_EQ(g->userdir, user);
    EXPECT_EQ(g->profiledir, user + "/profile");
    EXPECT_TRUE(isdir(user + "/profile"));
    // The temporary folder now lies below the user's own folder and no longer directly in the
    // working folder.
    EXPECT_EQ(g->tmpdir, user + "/tmp");
    EXPECT_EQ(mode(user + "/tmp"), 0700u);
    EXPECT_EQ(g->noqtaskfile, user + "/tmp/noqtask");
    cwini* textdir = winifind("On_Merovanix_Start_Up", "Text_Dir");
    // Only the default changes at this step; setuserdirs below turns the value itself into the
    // folder.
    EXPECT_EQ(std::string(textdir->defaulttext()), user + "/userdocs");

    // The setting still "." (as read before): it becomes userdocs.
    EXPECT_EQ(g->setuserdirs(), 0);
    for (const char* d :
         {"ubatch", "usermac", "usercht", "usertpt", "userreps", "usersets", "usergrp", "userdocs"})
        EXPECT_TRUE(isdir(user + "/" + d)) << d;
    EXPECT_EQ(g->textdir, user + "/userdocs");
    EXPECT_EQ(text("On_Merovanix_Start_Up", "Text_Dir"), user + "/userdocs");
    EXPECT_EQ(map(*g, "/usermac"), user + "/usermac");

    // A text folder given with backslashes.
    std::string given = dir.path() + "\\docs";
    winisettext("On_Merovanix_Start_Up", "Text_Dir", given.c_str());
    // The second call finds a folder the user has chosen, so it makes and uses that one and does
    // not go back to userdocs.
    g->setuserdirs();
    EXPECT_EQ(g->textdir, dir.path() + "/docs");
    EXPECT_TRUE(isdir(dir.path() + "/docs"));
}

// A run that ended without emptying its temporary folder (killed, or
// crashed) leaves its CA bundle there, which names the authority of the
// server of that run. Taking the folder up again drops it, so the next
// transfer writes the bundle anew instead of trusting the old one; the
// folder's other files are the start-up's to empty.
TEST_F(Folders, ACaBundleLeftInTheTemporaryFolderIsNotKept) {
    apptest::fakeserver server;
    server.login = "alice";
    g->regfolderwords();
    const std::string tmp = work + "/Users/alice/tmp";
    // The folder is made by hand at the path this login will lead to, so setuserpath finds it
    // already filled.
    std::filesystem::create_directories(tmp);
    ::chmod(tmp.c_str(), 0700);
    // Both files get the same text, so the one that goes must be picked by its name and not by its
    // content.
    for (const char* name : {"cacert.crt", "reply.txt"}) {
        std::FILE* f = std::fopen((tmp + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("-----BEGIN CERTIFICATE-----\nold\n-----END CERTIFICATE-----\n", f);
        std::fclose(f);
    }
    ::chmod((tmp + "/cacert.crt").c_str(), 0600);
    ASSERT_EQ(g->setuserpath(), 0);
    EXPECT_EQ(g->tmpdir, tmp);
    EXPECT_FALSE(std::filesystem::exists(tmp + "/cacert.crt"));
    EXPECT_TRUE(std::filesystem::exists(tmp + "/reply.txt"));
}

TEST_F(Folders, ALoginIdThatCannotNameAFolderMakesNothing) {
    apptest::fakeserver server;
    // An empty id, the two dot names, both kinds of slash, control characters and an id of 201
    // characters are refused alike.
    const std::string bad[] = {"",      ".",         "..",         "a/b",
                               "..\\x", "tab\there", "line\nfeed", std::string(201, 'x')};
    for (const std::string& id : bad) {
        SCOPED_TRACE(id);
        server.login = id;
        EXPECT_EQ(g->setuserpath(), -1);
        // Not even the common parent folder is made, so the id is judged before anything is
        // written.
        EXPECT_FALSE(isdir(work + "/Users"));
        EXPECT_STREQ(g->userdir, "");
    }
    // 200 characters is the longest id accepted. The same cglob takes it after the refusals, so a
    // refused id does not block a later good one.
    server.login = std::string(200, 'x');
    EXPECT_EQ(g->setuserpath(), 0);
    EXPECT_TRUE(isdir(work + "/Users/" + server.login));
}

}  // namespace
