// The shut-down: the files it deletes and keeps, the templates, the local
// settings file, the log line and the exit status.
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/cglob.h"

namespace {

using apptest::AppTest;
namespace fs = std::filesystem;

// Each test here starts with an empty work folder, an existing notifier file and an exit code of
// 0, and sets app.settingsloaded itself before it calls ExitInstance.
class Exit : public AppTest {
protected:
    // The parent folders are made first because an ofstream creates a file but no missing folder.
    void touch(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    void SetUp() override {
        AppTest::SetUp();
        std::snprintf(glob.workdir, sizeof glob.workdir, "%s", folder("work").c_str());
        // A local_settings.ini left by an earlier run would decide the checks on that file, so the
        // folder is emptied before each test.
        fs::remove_all(glob.workdir);
        fs::create_directories(glob.workdir);
        std::snprintf(glob.notifierexe, sizeof glob.notifierexe, "%s", folder("start/mxnotify").c_str());
        touch(glob.notifierexe);
        app.exitcode = 0;
    }
    void TearDown() override {
        // The path set in SetUp is taken back here, because glob is shared with the tests that
        // follow.
        glob.notifierexe[0] = '\0';
        app.exitcode = 0;
        AppTest::TearDown();
    }
};

TEST_F(Exit, DeletesTheRunsFilesAndKeepsOthers) {
    apptest::logfile trace;
    // After the exit each file must exist exactly when its row says deleted is false. In userreps
    // r1.rcod goes and keep.rpt stays, so there the folder alone does not decide.
    const struct {
        const char* folder;
        const char* name;
        bool deleted;
    } rows[] = {
        {"tmp", "a.txt", true},          {"tmp", "MS0001.dat", true},
        {"tmp", "sheet.f", true},        {"tmp", "sheet.v", true},
        {"tmp", "qqueue.que", true},     {"tmp", "rqueue.que", true},
        {"downloads", "d.bin", true},    {"userreps", "r1.rcod", true},
        {"userreps", "keep.rpt", false}, {"masters", "currlist.dt", false},
        {"start", "mxnotify", false},    {"work", "other.ini", false},
    };
    for (const auto& r : rows) touch(folder(r.folder) + "/" + r.name);
    // A sub-folder of the temporary folder stays with its files.
    touch(folder("tmp") + "/sub/inner.txt");
    app.settingsloaded = 1;
    app.getframe(app.querytemplate());
    EXPECT_EQ(app.ExitInstance(), 0);
    for (const auto& r : rows)
        EXPECT_EQ(fs::exists(folder(r.folder) + "/" + r.name), !r.deleted) << r.folder << "/" << r.name;
    EXPECT_TRUE(fs::exists(folder("tmp") + "/sub/inner.txt"));
    for (CDocTemplate* t : app.templates) EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(fs::exists(folder("work") + "/local_settings.ini")) << "the machine file written";
    EXPECT_EQ(std::string(glob.settingsini), folder("work") + "/local_settings.ini");
    EXPECT_NE(trace.text().find("APPLICATION EXITING NORMALLY..."), std::string::npos);
}

TEST_F(Exit, WithoutSettingsOnlyTheLogLine) {
    apptest::logfile trace;
    touch(folder("tmp") + "/a.txt");
    app.settingsloaded = 0;
    // ExitInstance hands back app.exitcode, here 1. With settingsloaded at 0 it leaves the
    // temporary file and the query template alone and writes no settings file.
    app.exitcode = 1;
    EXPECT_EQ(app.ExitInstance(), 1) << "a failed start-up answers 1";
    EXPECT_TRUE(fs::exists(folder("tmp") + "/a.txt"));
    EXPECT_NE(app.querytemplate(), nullptr);
    EXPECT_FALSE(fs::exists(folder("work") + "/local_settings.ini"));
    EXPECT_NE(trace.text().find("APPLICATION EXITING NORMALLY..."), std::string::npos);
}

// Folders not known yet (before login) delete nothing relative to "/".
TEST_F(Exit, EmptyFoldersDeleteNothing) {
    // A zero first character makes all three folder names empty strings. The exit must still
    // answer 0 and leave the notifier file in place.
    glob.tmpdir[0] = glob.dldir[0] = glob.userrepsdir[0] = '\0';
    app.settingsloaded = 1;
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(fs::exists(glob.notifierexe));
}

}  // namespace
