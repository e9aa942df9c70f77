// Keeping unsaved worksheets: the recovery timer, sheets released by the
// application's end, the user's own deletion, and the offer at the next
// start.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/rtc.h"
#include "wintest.h"
#include "worksheet/awsrecover.h"

namespace wintest {
namespace {

namespace fs = std::filesystem;

class Recovery : public WindowTest {
protected:
    std::string user;
    void SetUp() override {
        WindowTest::SetUp();
        user = std::string(glob.tmpdir) + "/user";
        fs::create_directories(user);
        std::snprintf(glob.userdir, cglob::kfolder, "%s", user.c_str());
    }
    void TearDown() override {
        glob.userdir[0] = 0;
        glob.uiready = 0;
        WindowTest::TearDown();
    }
    std::string folder() const { return user + "/awsrecovery"; }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (!fs::exists(folder())) return out;
        for (const auto& e : fs::directory_iterator(folder())) out.push_back(e.path().filename().string());
        return out;
    }
    static std::string host(const std::string& p) {
        std::string h = p;
        for (char& c : h)
            if (c == '\\') c = '/';
        return h;
    }
    // What the application's end does to every sheet.
    static void endall() {
        crtc* entry = rtcfind(rtcaws, "WS Sheet");
        for (casgrid* g : grids()) entry->destroy(static_cast<cvu::cv*>(g));
    }
};

TEST_F(Recovery, TimerKeepsChangedSheetsAndSaveDropsTheFile) {
    casgrid* g = grids().at(0);
    g->SetValueRange(CGXRange(2, 3), "kept");
    g->SetModifiedFlag(TRUE);
    view->SendMessage(WM_TIMER, casview::kkeeptimer, 0);
    const std::string file = host(wsrecover::fileof(g));
    ASSERT_TRUE(fs::exists(file));
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The file loads to the same cells.
    casgrid* other = newgrid();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->openfile(file.c_str()), 0);
    EXPECT_EQ(other->GetValueRowCol(2, 3), CString("kept"));
    // Unchanged since: not written again.
    fs::remove(file);
    view->SendMessage(WM_TIMER, casview::kkeeptimer, 0);
    EXPECT_FALSE(fs::exists(file));
    g->SetModifiedFlag(TRUE);
    view->SendMessage(WM_TIMER, casview::kkeeptimer, 0);
    EXPECT_TRUE(fs::exists(file));
    // A successful save: the recovery file goes.
    ASSERT_EQ(g->save((user + "/saved.aws").c_str()), 0);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Recovery, TheEndKeepsModifiedSheetsWithoutAWord) {
    casgrid* clean = grids().at(0);
    casgrid* changed = newgrid();
    ASSERT_NE(changed, nullptr);
    changed->SetValueRange(CGXRange(1, 1), "unsaved");
    changed->SetModifiedFlag(TRUE);
    const std::string file = host(wsrecover::fileof(changed));
    ASSERT_EQ(clean->modified, 0);
    {
        // The strict responder: no dialog at all.
        // The windows go first, as at the end of the run: the sheets are
        // written without them.
        mxtest::responder none({});
        frame->DestroyWindow();
        frame = nullptr;
        mxtest::pump();
        endall();
    }
    EXPECT_EQ(files(), std::vector<std::string>{fs::path(file).filename().string()});
    EXPECT_TRUE(grids().empty());
}

TEST_F(Recovery, TheUsersDeletionKeepsNothing) {
    casgrid* g = grids().at(0);
    g->SetValueRange(CGXRange(1, 1), "gone");
    g->SetModifiedFlag(TRUE);
    view->SendMessage(WM_TIMER, casview::kkeeptimer, 0);
    ASSERT_EQ(files().size(), 1u);
    ASSERT_EQ(view->dlg.deleteontop(), 0);
    EXPECT_TRUE(files().empty());
    // Clearing a sheet drops its file as well.
    casgrid* h = newgrid();
    ASSERT_NE(h, nullptr);
    h->SetModifiedFlag(TRUE);
    view->SendMessage(WM_TIMER, casview::kkeeptimer, 0);
    ASSERT_EQ(files().size(), 1u);
    h->clearall();
    EXPECT_TRUE(files().empty());
}

TEST_F(Recovery, KeptSheetsAreOfferedAtTheNextStart) {
    // Two files of an earlier run.
    casgrid* g = grids().at(0);
    g->SetValueRange(CGXRange(1, 1), "first");
    fs::create_directories(folder());
    ASSERT_EQ(g->save((folder() + "/20200101-101010-7.aws").c_str()), 0);
    g->SetValueRange(CGXRange(1, 1), "second");
    ASSERT_EQ(g->save((folder() + "/20200101-101010-9.aws").c_str()), 0);
    const std::vector<std::string> kept = files();
    ASSERT_EQ(kept.size(), 2u);
    const char* ask = "Worksheets with unsaved changes were kept when Merovanix last ended (2).";
    // Cancel keeps them.
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", ask, mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(view->offerrecovered(), 0);
    }
    EXPECT_EQ(files().size(), 2u);
    // Yes opens each in a sheet of its own, unsaved and without a file.
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", ask, mxtest::answer(IDYES)}});
        EXPECT_EQ(view->offerrecovered(), 2);
    }
    EXPECT_TRUE(files().empty());
    const std::vector<casgrid*> all = grids();
    ASSERT_EQ(all.size(), 3u);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->modified, 1);
        EXPECT_STREQ(all[i]->filepath, "");
        EXPECT_EQ(tabtitle(i), "Recovered");
    }
    EXPECT_EQ(all[1]->GetValueRowCol(1, 1), CString("first"));
    EXPECT_EQ(all[2]->GetValueRowCol(1, 1), CString("second"));
    // No deletes them; with nothing kept nothing is asked.
    ASSERT_EQ(g->save((folder() + "/20200101-101010-11.aws").c_str()), 0);
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", "(1)", mxtest::answer(IDNO)}});
        EXPECT_EQ(view->offerrecovered(), 0);
    }
    EXPECT_TRUE(files().empty());
    mxtest::responder none({});
    EXPECT_EQ(view->offerrecovered(), 0);
}

TEST_F(Recovery, ANewViewAsksOnceTheStartUpHasFinished) {
    casgrid* g = grids().at(0);
    fs::create_directories(folder());
    ASSERT_EQ(g->save((folder() + "/20200101-101010-5.aws").c_str()), 0);
    glob.uiready = 1;
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", "last ended (1)", mxtest::answer(IDCANCEL)}});
        app.worksheettemplate()->OpenDocumentFile(nullptr, TRUE);
        mxtest::run_until([&r] { return r.seen() == 1; });
    }
    EXPECT_EQ(files().size(), 1u) << "Cancel keeps the file";
}

}  // namespace
}  // namespace wintest
