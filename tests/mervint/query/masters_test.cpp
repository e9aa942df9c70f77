// A query dialog's master files against the loopback stand-in: only the
// missing and changed masters are fetched, lines of the MD5 list that name
// files not asked for (or not plain names) are skipped, a line without a
// checksum ends the comparison; the first load with the shared output
// master, its failures and the retry; the "Help on Date/s" window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rtc.h"
#include "core/svc/svcserver.h"
#include "frame/cyearhelp.h"
#include "query/cqdialog.h"
#include "query/cqmngr.h"
#include "uitest.h"
#include "unzip/unzip.h"

namespace {

using mx::modal_kind;

constexpr DWORD kmastchild = WS_CHILD | WS_VISIBLE;
constexpr int kmastidd = 9970;
// WS_GROUP stands on the first radio button alone, which puts both in one group, so checking one
// clears the other. The ids are cqdialog's own constants.
const mx::dlg_item kmastitems[] = {
    {"Button", kmastchild | BS_AUTORADIOBUTTON | WS_GROUP, 0, cqdialog::kall, "All Companies", 7, 7, 100, 10,
     nullptr, 0, 0},
    {"Button", kmastchild | BS_AUTORADIOBUTTON, 0, cqdialog::kinos, "Companies in OS", 7, 20, 100, 10,
     nullptr, 0, 0},
    {"GXWND", kmastchild | WS_BORDER, 0, cqdialog::kgrid, "", 110, 7, 200, 60, nullptr, 0, 0},
    {"Button", kmastchild | BS_PUSHBUTTON, 0, cqdialog::kdatehelp, "?", 7, 40, 16, 12, nullptr, 0, 0},
};
const mx::dlg_template kmastdialogs[] = {
    {kmastidd, "Masters Query", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 320, 80, false, "MS Sans Serif",
     8, true, kmastitems, sizeof kmastitems / sizeof kmastitems[0]},
};
// The 1 is the length of kmastdialogs and has to grow with it.
const mx::resource_set kmastset = {"masterstest", nullptr, 0, kmastdialogs, 1, nullptr, 0};

// Both data lines carry "Masters Query", the name under which mastleaf is registered. "Second
// Masters Query" has no line here, yet that dialog's first load still succeeds.
const char kqoutput[] =
    "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
    "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide string "
    "l80|"
    "qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
    "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
    "!!datasize 2\n"
    "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|qoutput_type_code|"
    "qoutput_otinfo|qoutput_defdumpfile\n"
    "!!dataline |Masters Query|1|OSC|ROW~Cos|osc.tpl|OSC|i1|\n"
    "!!dataline |Masters Query|2|TXT|ROW~Cos|txt.tpl|TXT|i2|dump1.txt\n";
// Ties the help keys that the two leaf constructors set, "first" and "second", to the same "dates"
// entries of the next table.
const char kguidlg[] =
    "!!schemasize nrec 1 ndx 1 ncol 3 nseg 2 nssp 300 ntyp 4\n"
    "!!schema |guidlg|gui_dlg string l20|gui_seq si|gui_key string l20|*guidlgk2 gui_dlg gui_seq\n"
    "!!datasize 2\n"
    "!!specline |gui_dlg|gui_seq|gui_key\n"
    "!!dataline |first|1|dates\n"
    "!!dataline |second|1|dates\n";
// The date help lists one row from these two lines, so the line with sequence 0 does not count as
// a row.
const char kguihlp[] =
    "!!schemasize nrec 1 ndx 1 ncol 4 nseg 3 nssp 400 ntyp 4\n"
    "!!schema |guihlp|guihlp_key string l20|guihlp_seq si|guihlp_input string l40|guihlp_desc string l80|"
    "*guihlpk2 guihlp_key guihlp_seq guihlp_input\n"
    "!!datasize 2\n"
    "!!specline |guihlp_key|guihlp_seq|guihlp_input|guihlp_desc\n"
    "!!dataline |dates|0|Query Dates|-\n"
    "!!dataline |dates|1|2020|The year 2020\n";
// Two items, each in the braces of its own option. fetchmasters takes its files from the braces,
// and setmasters receives this text whole.
const char kkindspec[] = "-am{|masters~a.dt} | -bm{|masters~b.dt}";
const char kdesc[] = "Masters Kind";

// Global, because tests reach the dialogs made by the factory through a cqdialog pointer. It
// outlives each test, so SetUp empties it.
std::vector<std::string> setmasterscalls;

class mastleaf : public cqdialog {
public:
    mastleaf() : cqdialog(kmastidd) {
        // The command that the road test triggers begins with this same word.
        strncpyz(cmdname, "QueryOnMasters");
        strncpyz(helpkey, "first");
    }
    // Records the spec and loads nothing from it, so a test can check that the masters were handed
    // over once and unchanged.
    void setmasters(const char* spec) override { setmasterscalls.push_back(spec); }
};
class mastsecond : public mastleaf {
public:
    // Runs after the mastleaf constructor and so replaces "first", while the command name set
    // there is kept.
    mastsecond() { strncpyz(helpkey, "second"); }
};
// The quoted names are what open() passes to rtccreate, so a name changed here must be changed in
// the tests as well.
trtc<mastleaf> regmastleaf(&rtcqd, "Masters Query");
trtc<mastsecond> regmastsecond(&rtcqd, "Second Masters Query");

// Records the ticker lines; the queries go to the server service in place.
struct mastticker : svcserver {
    // The server that queries are passed on to; it is not owned. loginid and sendquery use it
    // without a check, so it must be set before this object is installed.
    svcserver* real = nullptr;
    std::vector<std::string> lines;
    // The line last sent of those that are not the loading line's take-down
    // (which comes once a query's parts have loaded).
    std::string last() const {
        // Goes backwards from the newest line, so the first one that is not a loading line is the
        // answer. An empty string means there was none.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find("query trigger loads...") == std::string::npos) return *it;
        return "";
    }
    void tickermsg(const char* text, int mode, const char* colour, const char*) override {
        // Stored as mode, colour and text in one string. In the tests a failure line starts with
        // "1 RED" when put up and "0 RED" when taken down.
        lines.push_back(std::to_string(mode) + " " + colour + " " + text);
    }
    // Answers as if the user had cancelled, so no connection window opens in the middle of a test.
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return real->loginid(); }
    int sendquery(const char* d, const char* f, char* r, int s) override {
        return real->sendquery(d, f, r, s);
    }
};

// The one slot for the date-help window. qdhost points every dialog at it, which is how a second
// dialog comes to reuse the first one's window, and TearDown deletes what it holds.
CDialog* helpholder = nullptr;

// Sets up a served folder, a local folder and a logged-in link for each test. Files must be served
// before startserver, the login comes after it, and the recording ticker goes in last, around the
// server service that is then in place.
class Masters : public uitest::LinkUi {
protected:
    mastticker tick;
    svcserver* realserver = nullptr;
    std::string masters, dozivuv;

    void SetUp() override {
        LinkUi::SetUp();
        // The client registers the unzip entry at start-up.
        win32::unzip_register();
        mx::add_resource_set(&kmastset);
        masters = work.file("masters");
        dozivuv = work.file("dozivuv");
        ::mkdir(dozivuv.c_str(), 0700);
        strncpyz(glob.dozivuvdir, dozivuv.c_str());
        // Emptied and refilled so the server's folder names lead to this test's temporary folders:
        // an item "masters~a.dt" ends up as a.dt in the local masters folder.
        glob.foldermap.clear();
        glob.foldermap.putst("/masters", masters.c_str());
        glob.foldermap.putst("/dozivuv", dozivuv.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // The contents decide what counts as changed: tests that write a local a.dt give it "A1",
        // so it differs, while a local c.dt with "C1" matches the served one.
        serve("a.dt", "A2");
        serve("b.dt", "B2");
        serve("c.dt", "C1");
        serve("qoutput.dt", kqoutput);
        serve("guidlg.dt", kguidlg);
        serve("guihlp.dt", kguihlp);
        startserver();
        login();
        resetoutput();
        setmasterscalls.clear();
        // The index is ignored, so a dialog of any kind gets the same description and the same two
        // masters.
        qdhost.kinddescription = [](int) { return kdesc; };
        qdhost.kindmasters = [](int) { return kkindspec; };
        qdhost.datehelp = &helpholder;
        // Remembered before the ticker replaces it. TearDown needs it to put the service back, and
        // the ticker needs it to pass queries on.
        realserver = &svc::server();
        tick.real = realserver;
        svc::install(&tick);
    }
    void TearDown() override {
        // Comes first because the ticker is a member of the fixture and must not stay installed
        // once the fixture is gone.
        svc::install(realserver);
        qdhost = cqdhost{};
        // The pointer is cleared after the delete, so the next test starts without a help window.
        delete helpholder;
        helpholder = nullptr;
        resetoutput();
        glob.foldermap.clear();
        LinkUi::TearDown();
    }
    // The output master is static and shared by all the dialogs. Deleting it and clearing the flag
    // together makes the next first load fetch it again; a null pointer is fine here.
    static void resetoutput() {
        delete cqdialog::outputmaster;
        cqdialog::outputmaster = nullptr;
        cqdialog::outputloaded = 0;
    }
    // Writes to the fixture, so it has an effect when called before startserver. Afterwards
    // served() is the one to use.
    void serve(const std::string& name, const std::string& bytes) {
        uitest::put(fix, "masters/masters/" + name, bytes);
    }
    // The running stand-in's copy (the fixture is copied at its start).
    void served(const std::string& name, const std::string& bytes) {
        uitest::put(run, "masters/masters/" + name, bytes);
    }
    std::string local(const std::string& name) const {
        // The marker tells a file that is absent from one that is there but empty.
        return uitest::exists(masters + "/" + name) ? mxtest::TempDir::read(masters + "/" + name)
                                                    : "(missing)";
    }
    // The guides of the requests of a type, in order.
    std::vector<std::string> guides(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == type) out.push_back(r.field("guide"));
        return out;
    }
    void rules(const std::string& text) { ASSERT_TRUE(srv->add_rules_text(text)); }
    // Makes the dialog by its registered name, as the navigator does. The result is null when the
    // object is not a cqdialog, so tests check it first, and the caller has to release it.
    cqdialog* open(const char* name) {
        cvu::cv* out = nullptr;
        const std::string text = std::string(name) + "|qddu";
        EXPECT_EQ(rtccreate(rtcqd, name, &out, nullptr, text.c_str()), 0);
        auto* d = dynamic_cast<cqdialog*>(out);
        if (d) d->ShowWindow(SW_SHOW);
        return d;
    }
    // The query picked in the navigator: activate, then the first-load tick.
    static void pick(cqdialog* d) {
        d->ShowWindow(SW_SHOW);
        cvu::cmd(d, "activate", 1);
        mxtest::fire_timer(d->m_hWnd, cqdialog::kloadtimer);
    }
};

TEST_F(Masters, OnlyMissingAndChangedFilesAreFetched) {
    // The three states side by side: a.dt differs from the served copy, c.dt equals it and b.dt is
    // not there at all.
    work.write("masters/a.dt", "A1");
    work.write("masters/c.dt", "C1");
    mastleaf d;
    // The tab and the blanks between and after the items are on purpose: they must not keep an
    // item from being read.
    const char spec[] = "-am{|masters~a.dt} | -bm{|masters~b.dt}\t| -cm{|masters~c.dt}  ";
    EXPECT_EQ(d.fetchmasters(spec), 0);
    EXPECT_EQ(guides("version").size(), 1u);
    // Both files come in a single zip request, and c.dt is not named in it.
    EXPECT_EQ(guides("uimast"), std::vector<std::string>{"masters \"a.dt,b.dt\""});
    EXPECT_EQ(local("a.dt"), "A2");
    EXPECT_EQ(local("b.dt"), "B2");
    EXPECT_EQ(local("c.dt"), "C1");
    // The downloaded checksum list is removed again once the fetch is over.
    EXPECT_FALSE(uitest::exists(glob.tmpdir + std::string("/md5info")));
    // Everything current now: no zip asked.
    EXPECT_EQ(d.fetchmasters(spec), 0);
    // The checksums are asked for on every fetch, hence 2, while the zip count stays at 1.
    EXPECT_EQ(guides("version").size(), 2u);
    EXPECT_EQ(guides("uimast").size(), 1u);
    // No braced item: no request, no MD5 file, -1. An empty spec: 0.
    EXPECT_EQ(d.fetchmasters("-am masters~a.dt"), -1);
    // Still 2, so the spec was refused before anything was sent.
    EXPECT_EQ(guides("version").size(), 2u);
    EXPECT_EQ(d.fetchmasters(""), 0);
}

TEST_F(Masters, ServerLinesOutsideTheRequest) {
    struct row {
        const char* body;  // the MD5 list the server answers
        const char* zip;   // the guide of the zip asked for ("" none)
    };
    // The second case mixes four lines: a file not asked for, a path that climbs out of the
    // folder, an asked name in the wrong folder, and a.dt itself. The last alone leads to a zip.
    const row rows[] = {
        // Without a checksum the reading ends: b.dt is not compared.
        {"-type{/masters} -file{a.dt} -size{2}\\n-type{/masters} -file{b.dt} -csum{0}\\n", ""},
        // Files not asked for, and a name that is no plain name: skipped.
        {"-type{masters} -file{other.dt} -csum{0}\\n-type{masters} -file{../x.dt} -csum{0}\\n"
         "-type{dozivuv} -file{a.dt} -csum{0}\\n-type{/masters} -file{a.dt} -csum{0}\\n",
         "masters \"a.dt\""},
    };
    for (const auto& r : rows) {
        // Requests and rules of the case before would otherwise count in this one.
        srv->clear();
        srv->clear_rules();
        // The rule answers the checksum request with the given body. The doubled backslashes in
        // the bodies leave a backslash and an n in the rule text, so a body of several lines stays
        // on one rule line.
        rules(std::string("rule\nfield kall worker\nfield type version\nbody ") + r.body + "\n");
        mastleaf d;
        EXPECT_EQ(d.fetchmasters("-am{|masters~a.dt} | -bm{|masters~b.dt}"), 0) << r.body;
        const auto zips = guides("uimast");
        // An empty string stands for no zip request, so both outcomes fit one comparison.
        EXPECT_EQ(zips.empty() ? "" : zips[0], r.zip) << r.body;
    }
    EXPECT_EQ(local("a.dt"), "A2");
    EXPECT_EQ(local("other.dt"), "(missing)");
    // This is where "../x.dt" would have landed, one level above the local masters folder.
    EXPECT_FALSE(uitest::exists(work.file("x.dt")));
    EXPECT_FALSE(uitest::exists(dozivuv + "/a.dt"));
}

TEST_F(Masters, AnAnswerThatIsNoMd5ListFails) {
    // Bytes with no option of an MD5 line anywhere in a line: nothing is
    // compared or fetched, and the fetch fails (the dialog says so).
    const char* const bodies[] = {
        "STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n\\x01\\x02garbage\\n",
        "<html><body>Service Unavailable</body></html>\\n",
        "-type{/masters} -file{a.dt} -csum{0}\\nDATA2\\n",
    };
    // An old copy is put in place so that a wrong fetch would show as "A2" in the check at the
    // end.
    work.write("masters/a.dt", "A1");
    for (const char* body : bodies) {
        srv->clear();
        srv->clear_rules();
        rules(std::string("rule\nfield kall worker\nfield type version\nbody ") + body + "\n");
        mastleaf d;
        EXPECT_EQ(d.fetchmasters("-am{|masters~a.dt} | -bm{|masters~b.dt}"), -1) << body;
        // One request for each body: the fetch does not ask again after an unusable answer.
        EXPECT_EQ(guides("version").size(), 1u) << body;
        EXPECT_TRUE(guides("uimast").empty()) << body;
        EXPECT_FALSE(uitest::exists(glob.tmpdir + std::string("/md5info"))) << body;
    }
    EXPECT_EQ(local("a.dt"), "A1");
    EXPECT_EQ(local("b.dt"), "(missing)");
}

TEST_F(Masters, LocalPathsOfItems) {
    mastleaf d;
    struct row {
        const char* item;
        std::string path;
    };
    // Leading bars are dropped and the folder name matches in either case. An unknown folder, a
    // missing "~" and a second "~" all lead to tempfile.tmp in the masters folder.
    const row rows[] = {
        {"|masters~x.dt", masters + "/x.dt"},       {"|dozivuv~m.dt", dozivuv + "/m.dt"},
        {"||DOZIVUV~m.dt", dozivuv + "/m.dt"},      {"|other~a.dt", masters + "/tempfile.tmp"},
        {"noseparator", masters + "/tempfile.tmp"}, {"a~b~c", masters + "/tempfile.tmp"},
    };
    for (const auto& r : rows) {
        // Preset so that a call that writes nothing can be told from one that writes a path, as
        // with the empty item and the size of 0 below.
        char buf[2048] = "unset";
        d.getmasterfile(buf, sizeof buf, r.item);
        EXPECT_EQ(buf, r.path) << r.item;
    }
    char buf[8] = "unset";
    d.getmasterfile(buf, sizeof buf, "");
    EXPECT_STREQ(buf, "unset");
    d.getmasterfile(buf, 0, "|masters~x.dt");
    EXPECT_STREQ(buf, "unset");
    d.getmasterfile(buf, sizeof buf, "|masters~long.dt");
    // A buffer of 8 takes the first 7 characters of the path and the terminator.
    EXPECT_EQ(std::string(buf), (masters + "/long.dt").substr(0, 7));
}

TEST_F(Masters, FirstLoadsFetchTheOutputMasterOnce) {
    cqdialog* one = open("Masters Query");
    ASSERT_NE(one, nullptr);
    pick(one);
    EXPECT_EQ(one->mastersloaded(), 1);
    EXPECT_EQ(cqdialog::outputloaded, 1);
    // One entry, holding both items: the spec is handed over once and not file by file.
    EXPECT_EQ(setmasterscalls, std::vector<std::string>{kkindspec});
    EXPECT_EQ(one->grid.GetColCount(), 2u);
    EXPECT_EQ(local("qoutput.dt"), kqoutput);
    EXPECT_EQ(local("b.dt"), "B2");
    cqdialog* two = open("Second Masters Query");
    ASSERT_NE(two, nullptr);
    pick(two);
    EXPECT_EQ(two->mastersloaded(), 1);
    int asked = 0;
    // Counts the checksum requests that name the output master. Two dialogs have loaded by now,
    // and the shared flag leaves the count at 1.
    for (const auto& g : guides("version")) asked += g.find("qoutput.dt") != std::string::npos ? 1 : 0;
    EXPECT_EQ(asked, 1);
    // A successful load sends the take-down of the failure line even though no failure was shown
    // before.
    EXPECT_EQ(tick.last(), std::string("0 RED Failed to load '") + kdesc +
                               "'. Contact Administrator for further details!");
    two->release();
    one->release();
}

TEST_F(Masters, FailuresAreReportedAndTheNextPickRetries) {
    const std::string ticker =
        std::string("Failed to load '") + kdesc + "'. Contact Administrator for further details!";
    struct row {
        const char* missing;  // the served master taken away
        const char* line;     // the error line shown
    };
    // The two rows fail at different stages: without qoutput.dt the shared output master cannot be
    // set up, without b.dt the kind's own files cannot be fetched, and each has its own message.
    // The b.dt stored locally during the first row does not save the second.
    const row rows[] = {
        {"qoutput.dt",
         " - Failed to initialise 'Masters Kind'! [domain master]\nPlease click on the Query Name "
         "again to attempt a reload."},
        {"b.dt",
         " - Failed to download master files relevant to 'Masters Kind'.\nPlease click on the Query Name "
         "again to attempt a reload!"},
    };
    for (const auto& r : rows) {
        // Without this the second row would find the output master loaded by the first and skip
        // that part of the load.
        resetoutput();
        tick.lines.clear();
        ::unlink((run.path() + "/masters/masters/" + r.missing).c_str());
        cqdialog* d = open("Masters Query");
        ASSERT_NE(d, nullptr);
        {
            mxtest::responder answer({{modal_kind::message_box, "",
                                       std::string("CRITICAL ERRORS:\n") + r.line, mxtest::answer(IDOK)}});
            pick(d);
        }
        EXPECT_EQ(d->mastersloaded(), 0) << r.missing;
        EXPECT_TRUE(::IsWindow(d->m_hWnd));
        // The window still exists but is hidden, and this same object is picked again for the
        // retry.
        EXPECT_FALSE(d->IsWindowVisible()) << r.missing;
        EXPECT_EQ(tick.last(), "1 RED " + ticker);
        // The server has it again: the next pick loads and drops the line.
        served(r.missing, std::string(r.missing) == "qoutput.dt" ? kqoutput : "B2");
        pick(d);
        EXPECT_EQ(d->mastersloaded(), 1) << r.missing;
        EXPECT_EQ(tick.last(), "0 RED " + ticker);
        // After a successful load the very last ticker line takes down the loading line, which is
        // why last() passes over lines of that kind.
        EXPECT_EQ(tick.lines.back(),
                  "0 #505CD3 Please wait as '" + std::string(kdesc) + "' query trigger loads...");
        d->release();
    }
}

// The road so far: the dialog made by the factory as the navigator makes
// it, its first tick loading "qoutput.dt" from the stand-in, its command
// reaching the stand-in's queue.
TEST_F(Masters, TheRoadFromTheFirstLoadToTheServer) {
    const std::string user = work.file("user");
    ::mkdir(user.c_str(), 0700);
    char saveduser[cglob::kfolder];
    // The user folder is a global that outlives the test, so it is saved here and put back after
    // the query manager has been reset.
    strncpyz(saveduser, glob.userdir);
    strncpyz(glob.userdir, user.c_str());
    cqdialog::successms = 0;
    ASSERT_EQ(getqmngr().init(), 0);
    cqdialog* d = open("Masters Query");
    ASSERT_NE(d, nullptr);
    // Any index would do, as the fixture's description and masters hooks ignore it.
    d->setkindindex(3);
    pick(d);
    EXPECT_EQ(d->mastersloaded(), 1);
    EXPECT_EQ(local("qoutput.dt"), kqoutput);
    const std::string cmd = "QueryOnMasters -l{o} -ol{1}";
    EXPECT_EQ(d->trigger(cmd.c_str()), 0);
    std::vector<std::string> queued;
    for (const auto& rec : srv->brain().queue()) queued.push_back(rec.command);
    // Exactly one command is queued, with the text that was given to trigger.
    EXPECT_EQ(queued, std::vector<std::string>{cmd});
    d->release();
    getqmngr().reset();
    strncpyz(glob.userdir, saveduser);
}

TEST_F(Masters, DateHelpServesEveryDialog) {
    // Neither dialog gets a window of its own: loadguihelp works on the bare objects through the
    // shared holder.
    mastleaf one;
    mastsecond two;
    one.loadguihelp();
    auto* help = dynamic_cast<cyearhelp*>(helpholder);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsWindowVisible());
    EXPECT_STREQ(help->getkey(), "first");
    EXPECT_EQ(local("guidlg.dt"), kguidlg);
    EXPECT_EQ(local("guihlp.dt"), kguihlp);
    // One row from two help lines, since the line with sequence 0 is not listed.
    EXPECT_EQ(help->list().GetItemCount(), 1);
    // Visible: a second dialog's use changes nothing.
    two.loadguihelp();
    EXPECT_EQ(helpholder, help);
    EXPECT_STREQ(help->getkey(), "first");
    // Hidden: refilled with the second key and shown.
    help->ShowWindow(SW_HIDE);
    two.loadguihelp();
    EXPECT_EQ(helpholder, help);
    EXPECT_STREQ(help->getkey(), "second");
    EXPECT_TRUE(help->IsWindowVisible());
    // Three uses by two dialogs made a single checksum request, so the help tables are fetched on
    // the first use and then kept.
    EXPECT_EQ(guides("version").size(), 1u);
}

TEST_F(Masters, DateHelpWithoutItsMastersDoesNotOpen) {
    ::unlink((run.path() + "/masters/masters/guidlg.dt").c_str());
    mastleaf one;
    one.loadguihelp();
    // With guidlg.dt gone from the server the holder stays null, so no empty window is left
    // behind.
    EXPECT_EQ(helpholder, nullptr);
}

}  // namespace
