// The planner's batches: saved to and loaded from the local disk as keyed
// data files, saved to and loaded from the stand-in's user-file store
// through the user-files dialog, and a stored batch run with "RunBatch".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "mfc/wnd/commdlg.h"
#include "planner/btpldlg.h"
#include "planner/io/plcmds.h"
#include "query/cqmngr.h"
#include "streams/ckdf.h"
#include "link/ui/cusrfiledlg.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// The reply of a file dialog closed with OK and this one path chosen.
mx::modal_reply chosen(const std::string& path) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.paths = {path};
    return r;
}

// The user-files dialog with its listing loaded, then driven.
mxtest::expect userfiles(std::function<void(cusrfiledlg&, HWND)> drive) {
    // drive is captured by value because it runs when the dialog opens, after this function has
    // returned.
    return {modal_kind::dialog, "", "", mxtest::run([drive](HWND w) {
                // The dialog loads its listing on this timer. Firing it by hand fills the tree at
                // once; the root item checked below would otherwise not be there yet.
                mxtest::fire_timer(w, cusrfiledlg::kloadtimer);
                auto* d = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(w));
                ASSERT_NE(d, nullptr);
                ASSERT_NE(d->tree().GetRootItem(), nullptr);
                drive(*d, w);
            }),
            cusrfiledlg::IDD};
}

// A keyed data file at path whose member "ubatch" holds text.
void putcontainer(const mxtest::TempDir& dir, const std::string& name, const std::string& text) {
    // The container takes its member from a file, so the text is first written beside it and
    // removed once it is added.
    const std::string path = dir.file(name), plain = dir.write(name + ".plain", text);
    tkdf<4> k;
    ASSERT_EQ(k.setpath(path.c_str()), 0);
    ASSERT_EQ(k.create(), 0);
    ASSERT_EQ(k.addf("ubatch", plain.c_str()), 0);
    // Comes after the member is added, so that the checksum covers it; reading checks the sum
    // before taking anything out.
    ASSERT_EQ(k.umd5(), 0);
    std::filesystem::remove(plain);
}

// A planner dialog with a logged-in user, a batch on the server and local folders inside the work
// folder. SetUp keeps the values of glob it changes and TearDown puts them back, since glob is
// shared with other tests. The tests drive the dialog's own methods and look at its rows, the
// files written and the posts the server recorded.
class PlannerBatch : public uitest::LinkUi {
protected:
    CWnd top;
    std::unique_ptr<cbtpldlg> pl;
    char olduser[cglob::kfolder] = {}, oldubatch[cglob::kfolder] = {};

    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(olduser, glob.userdir);
        strncpyz(oldubatch, glob.ubatchdir);
        std::filesystem::create_directories(work.file("user/ubatch"));
        strncpyz(glob.userdir, work.file("user").c_str());
        strncpyz(glob.ubatchdir, work.file("user/ubatch").c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // Holds a description, a repeated row and an empty line, so a load has something to drop:
        // two rows remain, "SortRows a" and "SortCols b".
        uitest::put(fix, "userfiles/ubatch/f1/a.bt",
                    "batchdescription= first\x80second\r\nSortRows a\r\nSortRows a\r\n\r\nSortCols b\r\n");
        startserver();
        login();
        // Flags in glob shared by the whole program; cleared here and again in TearDown, as
        // ExecuteFileRunsTheStoredBatchEvenInPlanMode leaves plan mode on.
        glob.planmode = glob.planoff = glob.outqdirty = 0;
        ASSERT_EQ(getqmngr().init(), 0);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 600), nullptr, 0));
        pl = std::make_unique<cbtpldlg>();
        ASSERT_TRUE(pl->Create(cbtpldlg::IDD, &top));
        pl->ShowWindow(SW_SHOW);
        mxtest::pump();
        // Forgets the requests made by the login and by opening the dialog, so the tests count
        // just their own.
        srv->clear();
    }
    void TearDown() override {
        if (pl && pl->GetSafeHwnd()) pl->DestroyWindow();
        pl.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        getqmngr().reset();
        glob.planmode = glob.planoff = glob.outqdirty = 0;
        strncpyz(glob.userdir, olduser);
        strncpyz(glob.ubatchdir, oldubatch);
        logout();
        LinkUi::TearDown();
    }
    void add(std::initializer_list<const char*> texts) {
        for (const char* t : texts) pl->addcmd(t);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        char t[plio::kMaxCmd];
        for (int i = 0; i < pl->list.GetItemCount(); ++i) out.emplace_back(pl->list.getitemtext(t, i, 0));
        return out;
    }
    void select(std::initializer_list<int> which) {
        // Setting a state on one row does not clear the others, so the old selection is taken off
        // first. An empty list therefore leaves no row selected.
        for (int i = 0; i < pl->list.GetItemCount(); ++i) pl->list.SetItemState(i, 0, LVIS_SELECTED);
        for (int i : which) pl->list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        mxtest::pump();
    }
    // The member "ubatch" of a keyed data file, "<bad>" when the container
    // or its checksum is not valid.
    static std::string member(const std::string& path) {
        // The path has to be set before the checksum can be verified, and the member is read out
        // only when both succeed.
        tkdf<4> k;
        if (k.setpath(path.c_str()) != 0 || k.vmd5() != 0) return "<bad>";
        const std::string out = path + ".out";
        if (k.extfpath(out.c_str(), "ubatch", nullptr) != 0) return "<bad>";
        std::string text = mxtest::TempDir::read(out);
        std::filesystem::remove(out);
        return text;
    }
    // Keeps the order in which the posts came in, so front() is the earliest of the type and
    // back() the latest.
    std::vector<standin::Recorded> posts(const std::string& type) const {
        std::vector<standin::Recorded> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == type) out.push_back(r);
        return out;
    }
    // Files left in the temporary folder whose names begin with prefix.
    std::vector<std::string> leftovers(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with start 0 can match at the very beginning only, which makes it a test for the
        // prefix.
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(PlannerBatch, LocalSaveKeepsTheSelectedRowsAndLoadsBack) {
    add({"SortRows 1", "SortRows 2", "SortRows 3", "SortRows 4", "SortRows 5"});
    const std::string two = work.file("two.bt"), all = work.file("all.bt");
    // Indexes count from 0, so these are the second and fourth rows, "SortRows 2" and "SortRows
    // 4".
    select({1, 3});
    {
        // The dialog offers "Untitled" with its options.
        mxtest::responder r({{modal_kind::file_dialog, "Save Planner File As", "Untitled", chosen(two), -1,
                              OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN |
                                  OFN_NOTESTFILECREATE | OFN_EXPLORER}});
        EXPECT_EQ(pl->savebt(1), 0);
    }
    EXPECT_EQ(member(two), "SortRows 2\r\nSortRows 4\r\n");
    // With nothing selected, the save takes the whole list.
    select({});
    {
        mxtest::responder r({{modal_kind::file_dialog, "Save Planner File As", "", chosen(all)}});
        EXPECT_EQ(pl->savebt(1), 0);
    }
    EXPECT_EQ(member(all), "SortRows 1\r\nSortRows 2\r\nSortRows 3\r\nSortRows 4\r\nSortRows 5\r\n");
    // Saving goes through a working file in the temporary folder, which must be gone after both
    // saves.
    EXPECT_EQ(leftovers("btsave"), std::vector<std::string>{});
    // Loaded into an empty planner: the two rows, no working copy left.
    pl->clearcmds();
    {
        mxtest::responder r({{modal_kind::file_dialog, "Load File", "", chosen(two)}});
        // The result is the number of rows loaded.
        EXPECT_EQ(pl->loadbtlocal(), 2);
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 2", "SortRows 4"}));
    EXPECT_EQ(leftovers("btload"), std::vector<std::string>{});
    // Cancelled dialogs change nothing.
    {
        mxtest::responder r({{modal_kind::file_dialog, "Save Planner File As", "", mxtest::answer(IDCANCEL)},
                             {modal_kind::file_dialog, "Load File", "", mxtest::answer(IDCANCEL)}});
        // A cancelled save gives 1, apart from the -1 of a failed one. For a load, cancelling
        // gives -1.
        EXPECT_EQ(pl->savebt(1), 1);
        EXPECT_EQ(pl->loadbtlocal(), -1);
    }
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(PlannerBatch, LocalLoadTakesKeyedFilesOnly) {
    // The literal is split after \x80 because the e that follows is a hex digit and would be read
    // as part of the escape. The line ends are mixed, and the last line has none.
    const std::string text =
        "batchdescription= d\x80"
        "e\r\nSortRows a\r\nSortRows a\n\nSortCols b\xff c\nSortRows a";
    putcontainer(work, "good.bt", text);
    putcontainer(work, "good.txt", text);
    work.write("plain.bt", "SortRows a\n");
    // Traced for good.bt: the first two "SortRows a" are neighbours and become one, the empty line
    // goes, and the last "SortRows a" stays because "SortCols b" stands between. That leaves three
    // rows.
    const struct {
        const char* file;
        const char* box;  // the message shown, null for none
        std::vector<std::string> rows;
    } cases[] = {
        // Repeats collapse only in a row; every byte is data; the last line
        // counts without its line feed; the description line drops out.
        {"good.bt", nullptr, {"SortRows a", "SortCols b\xff c", "SortRows a"}},
        // Only a path naming ".bt" is taken.
        {"good.txt", nullptr, {}},
        {"plain.bt", "File format is not valid!", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        pl->clearcmds();
        const mxtest::expect pick{modal_kind::file_dialog, "Load File", "", chosen(work.file(c.file))};
        if (c.box) {
            // Two windows come up in turn: the file dialog, then the box that refuses the file.
            mxtest::responder r({pick, {modal_kind::message_box, "", c.box, mxtest::answer(IDOK)}});
            pl->loadbtlocal();
        } else {
            mxtest::responder r({pick});
            pl->loadbtlocal();
        }
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(PlannerBatch, FailedLocalSaveLeavesTheEarlierFile) {
    add({"SortRows 1"});
    const std::string target = work.write("kept.bt", "earlier");
    char oldtmp[cglob::kfolder];
    strncpyz(oldtmp, glob.tmpdir);
    // This folder does not exist, so the working copy cannot be made and the save fails before it
    // touches the target.
    strncpyz(glob.tmpdir, work.file("missing").c_str());
    {
        mxtest::responder r({{modal_kind::file_dialog, "Save Planner File As", "", chosen(target)}});
        EXPECT_EQ(pl->savebt(1), -1);
    }
    // The check above does not end the test when it fails, so this line is reached either way and
    // the folder is put back.
    strncpyz(glob.tmpdir, oldtmp);
    EXPECT_EQ(mxtest::TempDir::read(target), "earlier");
}

TEST_F(PlannerBatch, ServerSaveUploadsThePlainTextUnlessARowRunsABatch) {
    add({"SortRows 1", "SortCols 2"});
    // Selects the folder "ubatch", types the name and presses save, as a user would. The typed
    // "Daily" is stored as "ubatch/daily.bt", in lower case and with the ending added.
    auto savedas = [](const char* name) {
        return userfiles([name](cusrfiledlg& d, HWND w) {
            d.tree().SelectItem(d.tree().finditem("ubatch", 1));
            CWnd::FromHandle(w)->SetDlgItemText(cusrfiledlg::kname, name);
            mxtest::click(w, cusrfiledlg::ksave);
        });
    };
    {
        mxtest::responder r({savedas("Daily")});
        EXPECT_EQ(pl->savebt(0), 0);
    }
    const auto up = posts("ubatch");
    // front() and back() need at least one post, so an empty list has to stop the test here.
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.front().field("guide"), "listing");
    EXPECT_EQ(up.back().field("guide"), "ubatch/daily.bt");
    ASSERT_NE(up.back().part("filename"), nullptr);
    // The server gets the rows as plain lines, not the keyed container that a local save writes.
    EXPECT_EQ(up.back().part("filename")->data, "SortRows 1\r\nSortCols 2\r\n");
    EXPECT_EQ(leftovers("btsave"), std::vector<std::string>{});
    // A row holding "RunBatch" anywhere: the message, nothing uploaded.
    add({"SortRows -x{RunBatch}"});
    srv->clear();
    {
        // The dialog comes first and the message second: the rows are refused after a name has
        // been chosen.
        mxtest::responder r({savedas("again"),
                             {modal_kind::message_box, "",
                              "Cannot Save RunBatch command in batchfile. \nRemove RunBatch "
                              "command and save batch file again!!!",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(pl->savebt(0), -1);
    }
    // Opening the dialog still asks for the listing, so posts of this type are expected; none may
    // name a batch.
    for (const auto& p : posts("ubatch")) EXPECT_EQ(p.field("guide"), "listing");
}

TEST_F(PlannerBatch, ServerLoadReadsTheChosenBatch) {
    // A row already in the planner shows that a load adds to the list and does not replace it.
    add({"SortCols b"});
    {
        mxtest::responder r({userfiles([](cusrfiledlg& d, HWND w) {
            CWnd::FromHandle(w)->SetDlgItemText(cusrfiledlg::kpath, "ubatch/f1/a.bt");
            (void)d;
            mxtest::click(w, cusrfiledlg::kload);
        })});
        // Two counts the rows added, not the three then in the list. The loaded "SortCols b" stays
        // although the same row stands at the top, because "SortRows a" lies between them.
        EXPECT_EQ(pl->loadbtremote(), 2);
    }
    // The repeat of the last row drops out, so does the description.
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortCols b", "SortRows a", "SortCols b"}));
    EXPECT_EQ(leftovers("btload"), std::vector<std::string>{});
}

TEST_F(PlannerBatch, ExecuteFileRunsTheStoredBatchEvenInPlanMode) {
    glob.planmode = 1;
    auto picked = [](const char* path) {
        return userfiles([path](cusrfiledlg&, HWND w) {
            char caption[100] = "";
            ::GetWindowTextA(w, caption, sizeof caption);
            EXPECT_STREQ(caption, "Select file for batch execution");
            CWnd::FromHandle(w)->SetDlgItemText(cusrfiledlg::kpath, path);
            mxtest::click(w, cusrfiledlg::kload);
        });
    };
    // Braces and "|" have a meaning in the command: braces enclose the list of batches and "|"
    // parts its entries. A path holding them would be read as something else, so the run gives -1
    // and no query is posted.
    const struct {
        const char* path;
        const char* sent;  // the query post's text, null for none
    } cases[] = {
        {"ubatch/f1/a.bt", "DATA0\nRunBatch -userbatch{ubatch/f1/a.bt}\nDATA2\n"},
        // A path that would change the command's braces is not sent.
        {"ubatch/x}{y.bt", nullptr},
        {"ubatch/x|y.bt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the counts below belong to this run alone.
        srv->clear();
        {
            mxtest::responder r({picked(c.path)});
            EXPECT_EQ(pl->runbtfile(), c.sent ? 0 : -1);
        }
        const auto q = posts("query");
        // Stops the test when the count is wrong, as q[0] is read next.
        ASSERT_EQ(q.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(q[0].part("filename")->data, c.sent);
        }
        // The queue is fetched afresh in every case; plan mode stays on.
        EXPECT_EQ(posts("alloutqf").size(), 1u);
        EXPECT_EQ(glob.planmode, 1);
        EXPECT_EQ(glob.outqdirty, 0);
        // The command goes straight to the server and leaves no row in the planner.
        EXPECT_EQ(rows(), std::vector<std::string>{});
    }
}

}  // namespace
