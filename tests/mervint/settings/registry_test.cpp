// The settings registry on real ini files: reading with and without the
// defaults, the exact text of a new file, an existing file's layout, the
// line form, lookups, and the mended cases (a refused colour keeps its
// default, an over-long text is cut, a save keeps the file's permissions).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "settings/cwinitypes.h"
#include "tempdir.h"
#include "win32/changes.h"

namespace {

// Gives a value as text for comparing. A setting that is not found becomes "(none)", so a wrong
// name fails the comparison instead of dereferencing null. The result is copied into the string
// before buf goes out of scope.
std::string text(const char* section, const char* key) {
    cwini* item = winifind(section, key);
    if (!item) return "(none)";
    char buf[cwini::ktext];
    return item->totext(buf);
}

// The settings are shared by the whole program, so they are reset both before and after each test:
// a test depends on nothing left by an earlier one and leaves nothing behind. The folder is new
// for each test as well, since gtest builds a new fixture object every time.
struct WiniFile : ::testing::Test {
    mxtest::TempDir dir;
    void SetUp() override { winidefaults(nullptr); }
    void TearDown() override { winidefaults(nullptr); }
};

// One file read with the defaults: what it holds and what follows.
struct readcase {
    const char* name;
    const char* file;  // null: no file at all
    const char* section;
    const char* key;
    // The setting's text form after the read, which is not always the text in the file: "7" for a
    // colour comes back as "7:0:0".
    const char* expect;
};

const std::string kLong(300, 'x');
// Text items hold 200 bytes including the terminator, so 199 of the 300 characters in kLong
// survive.
const std::string kCut(199, 'x');

TEST_F(WiniFile, ReadingWithDefaults) {
    // A named string because the table keeps only a pointer to its characters, which must stay
    // valid through the loop.
    const std::string longfile = "[Connections]\nProfile1=" + kLong + "\n";
    // An absent key and an empty value differ: without its key Profile1 takes its default, while
    // "Verify_Peer=" gives 0 although its default is 1. A colour is taken or refused as a whole:
    // "1:2:3:4" has a part too many, so none of its numbers are used.
    const readcase cases[] = {
        {"missing file: defaults", nullptr, "Connections", "Profile1", "-type{Direct}"},
        {"missing file: colour default", nullptr, "Output_sheet", "FontColor1", "255:0:0"},
        {"missing key: default", "[Connections]\nProfile2=-type{Direct}\n", "Connections", "Profile1",
         "-type{Direct}"},
        {"present key", "[Connections]\nProfile2=-type{Direct}\n", "Connections", "Profile2",
         "-type{Direct}"},
        {"empty value makes a number 0", "[Connections]\nVerify_Peer=\n", "Connections", "Verify_Peer", "0"},
        {"empty value makes a text empty", "[On_Merovanix_Start_Up]\nText_Dir=\n", "On_Merovanix_Start_Up",
         "Text_Dir", ""},
        {"section and key ignore case", "[connections]\nPROFILE1=-type{Proxy}\n", "Connections", "Profile1",
         "-type{Proxy}"},
        {"a refused colour keeps its value", "[Chart_Viewer]\nBackColor=1:2:3:4\n", "Chart_Viewer",
         "BackColor", "255:255:255"},
        {"one colour part is red", "[Chart_Viewer]\nBackColor=7\n", "Chart_Viewer", "BackColor", "7:0:0"},
        {"a text too long for its buffer is cut", longfile.c_str(), "Connections", "Profile1", kCut.c_str()},
        {"a separator ignores its value", "[------------------------------------]\nBlank=zz\n",
         "------------------------------------", "Blank", ""},
    };
    for (const readcase& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous row, which may have changed a setting that this row does not set
        // itself.
        winidefaults(nullptr);
        // Values away from their defaults first, so the read is what sets
        // them.
        ASSERT_EQ(winisettext("Connections", "Profile1", "-type{Other}"), 0);
        ASSERT_EQ(winisettext("Output_sheet", "FontColor1", "1:1:1"), 0);
        // none.ini is never created, so its path names no file. case.ini is overwritten by each
        // row that has content.
        std::string path = c.file ? dir.write("case.ini", c.file) : dir.file("none.ini");
        win32::changed();  // written as the program's own file functions would, which count the change
        // A file that does not exist is no error: the read still returns 0 and the defaults apply.
        EXPECT_EQ(winiread(path.c_str(), 1), 0);
        EXPECT_EQ(text(c.section, c.key), c.expect);
    }
}

// The second argument of winiread decides what happens to settings the file does not mention: 0
// leaves them as they are, 1 puts them back to their defaults. The same file is read both ways,
// and Profile1, which is not in it, goes from "-type{Kept}" to "-type{Direct}".
TEST_F(WiniFile, ReadingWithoutDefaultsKeepsCurrentValuesOfMissingKeys) {
    ASSERT_EQ(winisettext("Connections", "Profile1", "-type{Kept}"), 0);
    std::string path = dir.write("part.ini", "[Connections]\nProfile2=-type{Direct}\n");
    winiread(path.c_str(), 0);
    EXPECT_EQ(text("Connections", "Profile1"), "-type{Kept}");
    EXPECT_EQ(text("Connections", "Profile2"), "-type{Direct}");
    winiread(path.c_str(), 1);
    EXPECT_EQ(text("Connections", "Profile1"), "-type{Direct}");
}

TEST_F(WiniFile, ANewFileHasTheEightSectionsInWalkOrder) {
    std::string path = dir.file("local_settings.ini");
    ASSERT_EQ(winiwrite(path.c_str()), 0);
    // Settings come out newest first, but each section is written once and collects its keys. The
    // walk meets Blank only after the Report_Viewer items, yet it stands beside Blank1 under the
    // heading already written. Hidden settings, such as those in Connections, are saved too.
    const char* lines[] = {
        "[ZANT_Masters]",
        "Directory=.",
        "[Connections]",
        "Profile1=-type{Direct}",
        "Profile2=-type{Not Defined}",
        "Timeout(minutes)=5",
        "Con_Timeout(secs)=30",
        "Set_Environment=0",
        "Ask_Environment=1",
        "Verify_Peer=1",
        "[On_Merovanix_Start_Up]",
        "DisableAllNotifications=0",
        "ShowPopupAlerts=1",
        "PopupAlertsFrequencySecs=30",
        "PopupAlertsDisplayTimeSecs=5",
        "DefaultQueryStartUp=",
        "ShowQueryNavigator=1",
        "MinNavigatorWidth(%)=15",
        "QueryDatesHistory=0",
        "QuerySelections=0",
        "ReportChartTemplate=",
        "PrintReportInColor=1",
        "Currency=Rs. Million",
        "Exchange=BSE",
        "Text_Dir=.",
        "[------------------------------------]",
        "Blank1=",
        "Blank=",
        "[Report_Viewer]",
        "Reporting_Format=Default",
        "DefaultSetToLoad=",
        "Maximize_Window=1",
        "[Output_sheet]",
        "Defdateval=dd-mm-yyyy",
        "DateFormat=Regional Default",
        "ShowAbbrevType=0",
        "FontName=Arial",
        "FontSize=9",
        "FontColor1=255:0:0",
        "FontColor2=0:0:255",
        "DecimalScale=2",
        "[Chart_Viewer]",
        "Type=Line",
        "SeriesIn=1",
        "BackColor=255:255:255",
        "[TXT_Output]",
        "TXT_Format=OSC",
    };
    std::string want;
    // A new file gets CR LF line ends, and the comparison below is exact to the byte, the last
    // line end included.
    for (const char* l : lines) want += std::string(l) + "\r\n";
    EXPECT_EQ(mxtest::TempDir::read(path), want);

    // Read back, every value is the same again.
    ASSERT_EQ(winisettext("Connections", "Verify_Peer", "0"), 0);
    winiread(path.c_str(), 1);
    EXPECT_EQ(text("Connections", "Verify_Peer"), "1");
}

TEST_F(WiniFile, AnExistingFileKeepsItsLayoutCommentsAndOtherKeys) {
    // Has plain LF line ends, a comment, a foreign section and an unknown key, all of which must
    // survive the save.
    std::string path = dir.write("local_settings.ini",
                                 "; this machine\n"
                                 "[Server]\n"
                                 "Host=example.test\n"
                                 "\n"
                                 "[Connections]\n"
                                 "Profile1=-type{Old}\n"
                                 "Extra=keep me\n");
    // A mode that differs from what a newly created file commonly gets, so a save that replaced
    // the file without carrying its mode over would show.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(winiwrite(path.c_str()), 0);
    std::string got = mxtest::TempDir::read(path);
    // rfind with position 0 can match only at the very start, so this tests a prefix. Profile1 is
    // replaced where it stands, while the missing Profile2 goes to the end of its section, after
    // Extra and with the file's own LF.
    EXPECT_EQ(
        got.rfind("; this machine\n[Server]\nHost=example.test\n\n[Connections]\nProfile1=-type{Direct}\n"
                  "Extra=keep me\nProfile2=-type{Not Defined}\n",
                  0),
        0u)
        << got;
    // Sections the file lacked are added with LF as well, not with the CR LF of a new file.
    EXPECT_NE(got.find("\n[TXT_Output]\nTXT_Format=OSC\n"), std::string::npos) << got;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WiniFile, LineFormsSetTheSameValue) {
    // The sign may be "=", with or without blanks or tabs around it, or just a blank. Leading
    // blanks are skipped and case does not matter.
    const char* forms[] = {"Verify_Peer=0", "Verify_Peer = 0", "Verify_Peer 0", " \tVerify_Peer\t=\t0",
                           "verify_peer=0"};
    for (const char* f : forms) {
        SCOPED_TRACE(f);
        // Brings the value back to 1, so each form has to set the 0 by itself.
        winidefaults(nullptr);
        EXPECT_EQ(winisetline(f), 0);
        EXPECT_EQ(text("Connections", "Verify_Peer"), "0");
    }
    // Blanks around the "=" are dropped, but the one inside the value stays.
    EXPECT_EQ(winisetline("Text_Dir = /a b/c"), 0);
    EXPECT_EQ(text("On_Merovanix_Start_Up", "Text_Dir"), "/a b/c");
    // An unknown key, a key of 250 characters and a null line are each answered with -1.
    EXPECT_EQ(winisetline("NoSuchKey=1"), -1);
    EXPECT_EQ(winisetline((std::string(250, 'K') + "=1").c_str()), -1);
    EXPECT_EQ(winisetline(nullptr), -1);
}

TEST_F(WiniFile, LookupsSettersPrintAndDefaults) {
    EXPECT_EQ(winifind("connections", "PROFILE1"), winifind("CONNECTIONS", "profile1"));
    // Two failed lookups would also compare equal above, so this shows that the item really is
    // found.
    EXPECT_NE(winifind("Connections", "Profile1"), nullptr);
    // The key exists, but in another section. Both must match, for finding and for setting.
    EXPECT_EQ(winifind("Output_sheet", "Profile1"), nullptr);
    EXPECT_EQ(winisettext("Output_sheet", "Profile1", "x"), -1);
    EXPECT_EQ(winisetkey("NoSuchKey", "x"), -1);
    cwini* item = winifindkey("FontSize");
    ASSERT_NE(item, nullptr);
    // Finds an item from the address of its variable, which works because no two settings share
    // one.
    EXPECT_EQ(winifindaddr(item->variable()), item);
    EXPECT_EQ(winifindaddr(nullptr), nullptr);

    char buf[100];
    EXPECT_EQ(winiprint(buf, "Verify_Peer"), 0);
    EXPECT_STREQ(buf, "Verify_Peer= 1");
    EXPECT_EQ(winiprint(buf, "NoSuchKey"), -1);
    // Room for five characters and the terminator: "Profile1= ..." is cut to "Profi", and the cut
    // still counts as success.
    char tiny[6];
    EXPECT_EQ(winiprint(tiny, "Profile1"), 0);
    EXPECT_STREQ(tiny, "Profi");

    // One item, one section, everything.
    winisettext("Output_sheet", "FontSize", "20");
    winisettext("Output_sheet", "FontName", "Courier New");
    winisettext("Connections", "Profile2", "-type{Direct}");
    // Resets this one item, ignoring case; FontName in the same section keeps its changed value.
    winidefault("output_sheet", "fontsize");
    EXPECT_EQ(text("Output_sheet", "FontSize"), "9");
    EXPECT_EQ(text("Output_sheet", "FontName"), "Courier New");
    winisettext("Output_sheet", "FontSize", "20");
    // Resets the whole section but no other, so Profile2 keeps its value until the call with null
    // resets everything.
    winidefaults("Output_sheet");
    EXPECT_EQ(text("Output_sheet", "FontSize"), "9");
    EXPECT_EQ(text("Output_sheet", "FontName"), "Arial");
    EXPECT_EQ(text("Connections", "Profile2"), "-type{Direct}");
    winidefaults(nullptr);
    EXPECT_EQ(text("Connections", "Profile2"), "-type{Not Defined}");
}

}  // namespace
