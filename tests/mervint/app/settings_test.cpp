// Loading the user's settings over the machine's (the machine values
// survive the user's file), without a user file, with /i's file; the
// regional date.
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "win32/locale.h"

namespace {

using apptest::AppTest;
namespace fs = std::filesystem;

// An unknown key gives an empty string, because the buffer is zeroed and totext() is not called.
std::string settingtext(const char* section, const char* key) {
    char buf[2001] = {};
    if (cwini* item = winifind(section, key)) item->totext(buf, sizeof buf, nullptr);
    return buf;
}

class Settings : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The settings are shared by the whole process, so these sections go back to their
        // defaults before the machine values are set, and again in TearDown.
        for (const char* s : {"Connections", "ZANT_Masters", "On_Merovanix_Start_Up", "Output_sheet"})
            winidefaults(s);
        // Emptied so that a file found here later must have been written by the load under test.
        fs::remove_all(folder("work"));
        fs::create_directories(folder("work"));
        // The load derives Text_Dir from this folder by adding "/userdocs".
        std::snprintf(glob.userdir, sizeof glob.userdir, "%s", folder("user").c_str());
        std::snprintf(glob.settingsini, sizeof glob.settingsini, "%s",
                      folder("work/local_settings.ini").c_str());
        // The machine's values.
        winisettext("Connections", "Profile1", "-type{Direct}-name{machine}");
        winisettext("ZANT_Masters", "Directory", folder("machine").c_str());
        winisettext("Connections", "Timeout(minutes)", "10");
        winisettext("Connections", "Ask_Environment", "1");
    }
    void TearDown() override {
        for (const char* s : {"Connections", "ZANT_Masters", "On_Merovanix_Start_Up", "Output_sheet"})
            winidefaults(s);
        AppTest::TearDown();
    }
    // Fills the session's server folder with a user file that disagrees with every machine value
    // set in SetUp, so each key shows which side won. The temporary stream closes at the end of
    // its statement, so the file is complete before it is fetched.
    static void userfile(const mxtest::TempDir& fix) {
        fs::create_directories(fix.file("profile/demo"));
        std::ofstream(fix.file("profile/demo/user_settings.ini"))
            << "[Connections]\nProfile1=-type{Direct}-name{user}\nAsk_Environment=0\nTimeout(minutes)=3\n"
               "[ZANT_Masters]\nDirectory=/elsewhere\n[Output_sheet]\nDateFormat=dd/mm/yyyy\n";
    }
};

TEST_F(Settings, UserFileOverMachineValues) {
    apptest::Session s(&Settings::userfile);
    ASSERT_EQ(app.loadsettings(1), 0);
    // The load moves settingsini from the work folder to the user's profile, so later saves go to
    // the user's file.
    EXPECT_EQ(std::string(glob.settingsini), folder("profile") + "/user_settings.ini");
    // Machine values survive; everything else comes from the user's file.
    EXPECT_EQ(settingtext("Connections", "Profile1"), "-type{Direct}-name{machine}");
    EXPECT_EQ(settingtext("ZANT_Masters", "Directory"), folder("machine"));
    EXPECT_EQ(settingtext("Connections", "Timeout(minutes)"), "10");
    // The one key here where the user's 0 replaces the machine's 1; the profile, directory and
    // timeout keep the machine's values.
    EXPECT_EQ(settingtext("Connections", "Ask_Environment"), "0");
    EXPECT_EQ(settingtext("On_Merovanix_Start_Up", "Text_Dir"), folder("user") + "/userdocs");
    // Derived from the user's DateFormat, which is not the regional default and is therefore taken
    // as it stands.
    EXPECT_EQ(settingtext("Output_sheet", "Defdateval"), "dd/mm/yyyy");
    const std::string user = mxtest::TempDir::read(glob.settingsini);
    // The user's file is written back after the merge: it holds the user's own answer beside the
    // machine's profile.
    EXPECT_NE(user.find("Ask_Environment=0"), std::string::npos) << user;
    EXPECT_NE(user.find("-name{machine}"), std::string::npos);
    // The machine file got the user's text folder before the switch.
    const std::string local = mxtest::TempDir::read(folder("work/local_settings.ini"));
    EXPECT_NE(local.find("userdocs"), std::string::npos) << local;
    // The machine file was saved before the user's values were read, so none of them may appear in
    // it.
    EXPECT_EQ(local.find("-name{user}"), std::string::npos);
}

TEST_F(Settings, NoUserFileLeavesDefaults) {
    apptest::Session s;
    fs::remove(folder("profile") + "/user_settings.ini");
    // A value that is neither the default nor a machine value to keep; the load must put it back
    // to the default even though there is no user file.
    winisettext("Output_sheet", "DateFormat", "yyyy-mm-dd");
    ASSERT_EQ(app.loadsettings(1), 0);
    EXPECT_EQ(settingtext("Output_sheet", "DateFormat"), "Regional Default") << "defaults stand";
    char local[41] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, local, sizeof local);
    EXPECT_EQ(settingtext("Output_sheet", "Defdateval"), local);
    EXPECT_EQ(settingtext("Connections", "Profile1"), "-type{Direct}-name{machine}");
    EXPECT_EQ(settingtext("Connections", "Ask_Environment"), "1");
    // settingsini now names the user's file, which was removed above, so the load has created it
    // anew.
    EXPECT_TRUE(fs::exists(glob.settingsini));
}

// /i named another file before login: it receives the machine save only.
TEST_F(Settings, CommandLineFileGetsTheMachineSave) {
    apptest::Session s(&Settings::userfile);
    // Set after SetUp has chosen local_settings.ini, so the first save goes to this file and the
    // usual one is never created.
    std::snprintf(glob.settingsini, sizeof glob.settingsini, "%s", folder("work/other.ini").c_str());
    ASSERT_EQ(app.loadsettings(1), 0);
    const std::string other = mxtest::TempDir::read(folder("work/other.ini"));
    EXPECT_NE(other.find("userdocs"), std::string::npos);
    // The value is 1, the machine's, although the user's file says 0: this save came before the
    // merge.
    EXPECT_NE(other.find("Ask_Environment=1"), std::string::npos) << other;
    EXPECT_FALSE(fs::exists(folder("work/local_settings.ini")));
}

TEST_F(Settings, RegionalDate) {
    // Odd capitals on purpose: the default's name is matched without regard to case, and the
    // system's short date is used.
    winisettext("Output_sheet", "DateFormat", "REGIONAL default");
    char local[41] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, local, sizeof local);
    EXPECT_EQ(setregionaldate(), 0);
    EXPECT_EQ(settingtext("Output_sheet", "Defdateval"), local);
    // Any other text is copied to Defdateval unchanged and also saved to the settings file, as the
    // last check shows.
    winisettext("Output_sheet", "DateFormat", "mm/yyyy");
    EXPECT_EQ(setregionaldate(), 0);
    EXPECT_EQ(settingtext("Output_sheet", "Defdateval"), "mm/yyyy");
    EXPECT_NE(mxtest::TempDir::read(glob.settingsini).find("Defdateval=mm/yyyy"), std::string::npos);
}

}  // namespace
