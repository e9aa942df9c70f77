// The start-up masters against the stand-in on the demo data set: only
// missing or changed files come, in one zip, and only what was asked for is
// taken from it; failures and their messages; the ribbon combo boxes and
// the code levels.
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/appobjects.h"
#include "core/cglob.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;
namespace fs = std::filesystem;

// These are the files that loadcriticalmasters compares with the server. A test that copies all
// six to the local folder leaves nothing to fetch.
const char* const kcritical[] = {"tlvldata.dt", "mervint.ini", "vocab.ini",
                                 "currlist.dt", "qhlpdlg.dt",  "qhlpdlg.ini"};
const char* const kreport[] = {"reptree.dt", "mrshade.dt",  "replist.dt", "zanttmpl.dt", "zantmqv.dt",
                               "indproj.dt", "indbkgrd.dt", "cobkstk.dt", "coindtype.dt"};

struct Masters : AppTest {
    void SetUp() override {
        AppTest::SetUp();
        // The masters are global objects. Without the reset, one loaded by an earlier test would
        // satisfy the isloaded checks of the next, and the checks for masters that must not load
        // would fail.
        for (crecol::cmaster* m : {&mtlvldata, &mcurrlist, &mqhlpdlg, &mreptree, &mmrshade, &mreplist,
                                   &mzanttmpl, &mzantmqv, &mindproj, &mindbkgrd, &mcobkstk, &mcoindtype})
            m->reset(nullptr);
        tlvlmaster = nullptr;
    }
    static std::string demofile(const char* name) {
        return std::string(apptest::Session::demo()) + "/masters/masters/" + name;
    }
    // Local copies of the demo masters (the server's bytes).
    void local(std::initializer_list<const char*> names) {
        // copy_file throws when the target already exists, so a test may copy each name only once
        // into a folder that does not have it yet.
        for (const char* n : names) fs::copy_file(demofile(n), std::string(glob.mastersdir) + "/" + n);
    }
    std::string masterfile(const char* name) {
        return mxtest::TempDir::read(std::string(glob.mastersdir) + "/" + name);
    }
    // The result is null when the tab has no such element or when it is not a combo box. items()
    // accepts that null and returns an empty list.
    CMFCRibbonComboBox* combo(int tab, UINT id) {
        return DYNAMIC_DOWNCAST(CMFCRibbonComboBox, frame->ribbon.GetCategory(tab)->FindByID(id));
    }
    static std::vector<std::string> items(CMFCRibbonComboBox* c) {
        std::vector<std::string> out;
        for (int i = 0; c && i < c->GetCount(); ++i) out.emplace_back(c->GetItem(i));
        return out;
    }
    // md5 list files left in the temporary folder.
    static int md5left() {
        int n = 0;
        // The comparison yields 0 or 1, so each file name containing md5 adds one to the count.
        for (const auto& e : fs::directory_iterator(glob.tmpdir))
            n += e.path().filename().string().find("md5") != std::string::npos;
        return n;
    }
};

TEST_F(Masters, AllCurrentNeedNoZip) {
    apptest::Session s;
    for (const char* n : kcritical) local({n});
    EXPECT_EQ(app.loadcriticalmasters(), 0);
    EXPECT_TRUE(s.posts("uimast").empty()) << "nothing to fetch";
    // One version request is enough to learn that all six files are current.
    EXPECT_EQ(s.posts("version").size(), 1u);
    EXPECT_TRUE(mtlvldata.isloaded());
    EXPECT_TRUE(mcurrlist.isloaded());
    EXPECT_TRUE(mqhlpdlg.isloaded());
    EXPECT_EQ(tlvlmaster, &mtlvldata);
    // The lists used for the comparison must be gone from the temporary folder when the load
    // returns.
    EXPECT_EQ(md5left(), 0);
    CMFCRibbonComboBox* types = combo(glob.catquery, 32952);
    EXPECT_EQ(items(types),
              (std::vector<std::string>{"User Set", "User Batch", "User Template", "User Chart"}));
    EXPECT_EQ(types->GetCurSel(), 0);
    CMFCRibbonComboBox* cur = combo(glob.catquery, 32837);
    EXPECT_EQ(items(cur),
              (std::vector<std::string>{"Rs. Crore", "Rs. Million", "Mln. US dollar", "Mln. Euro"}));
    // Each currency carries its own position, 0 to 3, as item data.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cur->GetItemData(i), static_cast<DWORD_PTR>(i));
}

TEST_F(Masters, OnlyTheChangedFileIsFetched) {
    apptest::Session s;
    for (const char* n : kcritical) local({n});
    // Opening the file for writing empties it first, so the local copy now differs from the
    // server's and is the only one to be fetched.
    std::ofstream(std::string(glob.mastersdir) + "/currlist.dt") << "stale copy\n";
    EXPECT_EQ(app.loadcriticalmasters(), 0);
    const auto zips = s.posts("uimast");
    ASSERT_EQ(zips.size(), 1u);
    // The guide part of the request lists the wanted files in quotes. Only currlist.dt may stand
    // there, although the other five were compared too.
    for (const auto& p : zips[0].parts)
        if (p.name == "guide") {
            EXPECT_EQ(p.data, "masters \"currlist.dt\"");
        }
    EXPECT_EQ(masterfile("currlist.dt"), mxtest::TempDir::read(demofile("currlist.dt")));
    EXPECT_TRUE(mcurrlist.isloaded());
    // Nothing local at all: everything comes in one zip.
    fs::remove_all(glob.mastersdir);
    EXPECT_EQ(app.loadcriticalmasters(), 0);
    // The posts of the session add up: one zip from the first load and one more for all six files
    // together, not one for each file.
    EXPECT_EQ(s.posts("uimast").size(), 2u);
    for (const char* n : kcritical) EXPECT_EQ(masterfile(n), mxtest::TempDir::read(demofile(n))) << n;
}

TEST_F(Masters, AFailingCriticalMasterEndsWithBothMessages) {
    apptest::Session s([](const mxtest::TempDir& fix) {
        std::ofstream(fix.file("masters/masters/currlist.dt")) << "!!schemasize nrec x\n";
        std::ofstream(fix.file("masters/masters/qhlpdlg.dt")) << "not a master\n";
    });
    // The first box names the master that failed, and the second comes from the step around it.
    // The query help master is broken as well but gets no box of its own.
    mxtest::responder r(
        {{modal_kind::message_box, "",
          "Failed to load critical master [currlist.dt]\nPlease Contact ZANT for further information."
          "\n\nMerovanix will now exit..",
          mxtest::answer(IDOK)},
         {modal_kind::message_box, "", "Failed to load critical md5 information.\nMerovanix will now exit",
          mxtest::answer(IDOK)}});
    EXPECT_NE(app.loadcriticalmasters(), 0);
    EXPECT_TRUE(mtlvldata.isloaded()) << "loaded before the failing one";
}

TEST_F(Masters, TheQueryHelpMasterMayFail) {
    apptest::Session s([](const mxtest::TempDir& fix) {
        std::ofstream(fix.file("masters/masters/qhlpdlg.dt")) << "!!schemasize nrec x\n";
    });
    // Unlike a broken currlist.dt, a broken query help master does not change the result: the load
    // answers 0 and the master just stays unloaded.
    EXPECT_EQ(app.loadcriticalmasters(), 0);
    EXPECT_FALSE(mqhlpdlg.isloaded());
}

TEST_F(Masters, MembersNotAskedForAreSkipped) {
    apptest::logfile log;
    apptest::Session s;
    const std::string good = mxtest::TempDir::read(demofile("currlist.dt"));
    // The scripted zip holds a file nobody requested ahead of the requested one, so the loader has
    // to skip the first member and still go on to the second.
    s.rules(
        "rule\nfield type uimast\ntype application/zip\nzip-member extra.dt junk\nzip-member currlist.dt " +
        [&] {
            std::string e;
            // A rule takes one line, so each line break in the master is written as a backslash
            // and an n. Two lines a and b become a\nb\n on a single line.
            for (char c : good) e += c == '\n' ? std::string("\\n") : std::string(1, c);
            return e;
        }() +
        "\n");
    // Only currlist.dt is left out locally, which makes it the single file asked for.
    for (const char* n : kcritical)
        if (std::string(n) != "currlist.dt") local({n});
    EXPECT_EQ(app.loadcriticalmasters(), 0);
    EXPECT_EQ(masterfile("currlist.dt"), good);
    EXPECT_FALSE(fs::exists(std::string(glob.mastersdir) + "/extra.dt"));
    EXPECT_NE(log.text().find("zip member [extra.dt] not asked for, skipped"), std::string::npos);
}

TEST_F(Masters, ReportMastersCodeLevelsAndTheViewer) {
    apptest::Session s;
    for (const char* n : kcritical) local({n});
    // The critical masters come first, as at start-up, and the test stops here if they fail, since
    // the report masters are loaded after them.
    ASSERT_EQ(app.loadcriticalmasters(), 0);
    // Tab 3 gets its observation combo filled when tabs 1 and 3 both have one.
    CMFCRibbonPanel* panel = frame->ribbon.GetCategory(glob.catreport)->GetPanel(0);
    // The panel takes ownership of the new element and deletes it with its other elements, so the
    // test must not free it.
    panel->Add(new CMFCRibbonComboBox(33230, FALSE, 60));
    EXPECT_EQ(app.initreports(), 0);
    // The expected list has 25 entries: Default, the numbers 1 to 20 in steps of one, then 30 to
    // 60 in steps of ten.
    std::vector<std::string> obs{"Default"};
    for (int i = 1; i <= 20; ++i) obs.push_back(std::to_string(i));
    for (const char* t : {"30", "40", "50", "60"}) obs.emplace_back(t);
    EXPECT_EQ(items(combo(glob.catreport, 33230)), obs);
    // The query tab's combo is needed for the filling to happen, but it stays empty itself.
    EXPECT_TRUE(items(combo(glob.catquery, 33230)).empty());
    for (crecol::cmaster* m : {&mreptree, &mmrshade, &mreplist, &mzanttmpl, &mzantmqv, &mindproj, &mindbkgrd,
                               &mcobkstk, &mcoindtype})
        EXPECT_TRUE(m->isloaded()) << m->getpath();
    // The entries are the widths of the code levels, with 0 after the last one in use. Their total
    // is kept beside them: 2 + 2 + 3 = 7 for the reports and 2 + 2 = 4 for the templates.
    EXPECT_EQ(std::vector<int>(glob.replvlw, glob.replvlw + 4), (std::vector<int>{2, 2, 3, 0}));
    EXPECT_EQ(glob.replvlsum, 7);
    EXPECT_EQ(std::vector<int>(glob.tmplvlw, glob.tmplvlw + 3), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(glob.tmplvlsum, 4);
    EXPECT_EQ(s.posts("userreps").size(), 1u) << "the user reports list";
    EXPECT_EQ(view.containers.size(), 2u) << "the viewer opened the maker's default layout";
}

TEST_F(Masters, AFailingReportMasterFailsTheGroup) {
    apptest::Session s([](const mxtest::TempDir& fix) {
        // replist.dt stands in the middle of the loading order, so the test can see both sides:
        // reptree is loaded before the failure, coindtype is never reached, and the viewer does
        // not open.
        std::ofstream(fix.file("masters/masters/replist.dt")) << "!!schemasize nrec x\n";
    });
    EXPECT_NE(app.initreports(), 0);
    EXPECT_TRUE(view.containers.empty()) << "no viewer";
    EXPECT_TRUE(mreptree.isloaded()) << "loaded before it";
    EXPECT_FALSE(mcoindtype.isloaded()) << "the rest not loaded";
}

}  // namespace
