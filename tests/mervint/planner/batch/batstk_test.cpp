// The batch explorer against the stand-in: the maker's tree from a batch
// master, the user's tree from the listing, ticking, the run command, the
// cached user batch on the pages, search and the empty-list check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "planner/batstkdlg.h"
#include "query/cqmngr.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"
#include "btshots.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// The batch master: string columns, the index "batch2" on the first.
std::string batchmaster(const std::vector<std::string>& rows) {
    // Each row passed in must hold five values in this order, split by "|". "1|01|Steel||" is
    // number 1, code 01, description Steel, with empty details and file name.
    const char* cols[] = {"batch2", "batch_code", "batch_description", "batch_details", "batch_filename"};
    std::string schema = "|batch", spec;
    for (const char* c : cols) {
        schema += std::string("|") + c + " string l60";
        spec += std::string("|") + c;
    }
    schema += "|*batch2 batch2";
    // The column count 5 is written out here, so it has to change together with the column array
    // above.
    std::string s = "!!schemasize nrec 1 ndx 1 ncol 5 nseg 1 nssp 800 ntyp 2\n!!schema " + schema +
                    "\n!!datasize " + std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// A logged-in dialog with both trees filled, driven against the test server. SetUp writes the
// files first, then starts the server, logs in, makes the windows and loads the trees. A failed
// assertion ends SetUp early, yet TearDown still runs, so it checks each window before destroying
// it.
class BatchExplorer : public uitest::LinkUi {
protected:
    CWnd top;
    std::unique_ptr<cbatstkdlg> dlg;
    char oldubatch[cglob::kfolder] = {};

    void SetUp() override {
        LinkUi::SetUp();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // The byte 0x80 parts the lines of a description; the description page shows it as a line
        // break.
        uitest::put(fix, "userfiles/ubatch/f1/a.bt",
                    "batchdescription= one\x80two\nSortRows a\nSortCols b\n");
        uitest::put(fix, "userfiles/ubatch/daily.bt", "SortRows d\n");
        // The codes make the tree. 0102 and 0105 begin with 01, so they lie below Steel, which has
        // no file name and is a group. The zeros that fill up Cement's code do not count, so it is
        // sent as 0105. Weekly, 03, stands at the root.
        work.write("masters/batch.dt",
                   batchmaster({"1|01|Steel||", "2|0102|Steel daily|d|steel.bt",
                                "3|01050000000000000000|Cement|c|cement.bt", "4|03|Weekly|w|weekly.bt"}));
        // glob outlives the test, so the folder is kept here for TearDown to put back.
        strncpyz(oldubatch, glob.ubatchdir);
        std::filesystem::create_directories(work.file("ubatch"));
        // The user listing is stored in this folder, as ubatch.lst, so it has to point into the
        // test's own work folder before the list is loaded.
        strncpyz(glob.ubatchdir, work.file("ubatch").c_str());
        startserver();
        login();
        glob.planmode = 0;
        cqdialog::successms = 0;
        ASSERT_EQ(getqmngr().init(), 0);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "explorer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 700), nullptr, 0));
        dlg = std::make_unique<cbatstkdlg>();
        ASSERT_TRUE(dlg->Create(cbatstkdlg::IDD, &top));
        dlg->MoveWindow(0, 0, 1150, 650);
        top.ShowWindow(SW_SHOW);
        dlg->ShowWindow(SW_SHOW);
        // The masters must be set before the maker's tree is filled, as the fill works through the
        // dialog's manager, checked on the next line.
        dlg->setmasters("-zantbt{|masters~batch.dt}");
        ASSERT_NE(dlg->manager(), nullptr);
        ASSERT_EQ(dlg->fillmakerbatches(dlg->manager(), &dlg->makertree, 1), 0);
        ASSERT_EQ(dlg->loaduserlist(), 0);
        mxtest::pump();
    }
    void TearDown() override {
        // The dialog is a child of top, so it goes first, and its window goes before the object
        // that drives it.
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        dlg.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        getqmngr().reset();
        strncpyz(glob.ubatchdir, oldubatch);
        logout();
        LinkUi::TearDown();
    }
    // A path that is not found is recorded as a failure but does not stop the test; the caller
    // then gets null.
    HTREEITEM item(ctreectrl& t, const char* path) {
        HTREEITEM i = t.finditem(path, 1);
        EXPECT_NE(i, nullptr) << path;
        return i;
    }
    // 0 is an unticked batch, 1 a ticked one and 2 a group. -1 is left when no image could be
    // read.
    int image(ctreectrl& t, const char* path) {
        int img = -1;
        t.getimage(&img, item(t, path));
        return img;
    }
    // Each row reads "path~origin", with USER or ZANT as origin. Both texts are used in one
    // expression, so each needs its own buffer.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        char a[2000], b[20];
        for (int i = 0; i < dlg->selected.GetItemCount(); ++i)
            out.push_back(std::string(dlg->selected.getitemtext(a, i, 0)) + "~" +
                          dlg->selected.getitemtext(b, i, 1));
        return out;
    }
    std::string command() {
        std::string cmd;
        return dlg->buildcmd(cmd) == 0 ? cmd : "<none>";
    }
    // Counts from the last srv->clear(), so a test that clears in between starts again at zero.
    int downloads(const std::string& name) const {
        int n = 0;
        for (const auto& r : srv->requests()) n += r.field("type") == "ubatch" && r.field("filename") == name;
        return n;
    }
};

TEST_F(BatchExplorer, TreesFromTheMasterAndTheListing) {
    const struct {
        ctreectrl* tree;
        const char* path;
        int image;
    } cases[] = {
        {&dlg->makertree, "Steel", 2},         {&dlg->makertree, "Steel/Steel daily", 0},
        {&dlg->makertree, "Steel/Cement", 0},  {&dlg->makertree, "Weekly", 0},
        {&dlg->usertree, "ubatch", 2},         {&dlg->usertree, "ubatch/f1", 2},
        {&dlg->usertree, "ubatch/f1/a.bt", 0}, {&dlg->usertree, "ubatch/daily.bt", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(image(*c.tree, c.path), c.image) << c.path;

    // The lookup list maps a maker item to its file.
    EXPECT_EQ(dlg->lookup.GetItemCount(), 4);
}

TEST_F(BatchExplorer, TicksMakeRowsAndTheRunCommand) {
    ctreectrl &u = dlg->usertree, &m = dlg->makertree;
    // Nothing ticked: the maker part with empty braces (validate stops
    // such a run first).
    EXPECT_EQ(command(), "RunBatch -zantbatch{}");
    // Tick, untick, tick: one row.
    u.setimage(item(u, "ubatch/f1/a.bt"), 1);
    u.setimage(item(u, "ubatch/f1/a.bt"), 0);
    u.setimage(item(u, "ubatch/f1/a.bt"), 1);
    EXPECT_EQ(rows(), std::vector<std::string>{"ubatch/f1/a.bt~USER"});
    EXPECT_EQ(command(), "RunBatch -userbatch{ubatch/f1/a.bt} -zantbatch{}");
    // Cement is ticked before Steel daily on purpose: the rows keep the order of ticking, while
    // the command lists the codes in tree order, 0102 before 0105.
    m.setimage(item(m, "Steel/Cement"), 1);
    m.setimage(item(m, "Steel/Steel daily"), 1);
    u.setimage(item(u, "ubatch/daily.bt"), 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"ubatch/f1/a.bt~USER", "Steel/Cement~ZANT",
                                                "Steel/Steel daily~ZANT", "ubatch/daily.bt~USER"}));
    // Maker codes in tree order, without their zero filling.
    EXPECT_EQ(command(), "RunBatch -userbatch{ubatch/f1/a.bt|ubatch/daily.bt} -zantbatch{0102|0105}");
    // Unselect with the focus on the user's tree leaves the maker rows.
    dlg->unselectuser();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Steel/Cement~ZANT", "Steel/Steel daily~ZANT"}));
    // Without user rows the whole -userbatch part drops out, whereas -zantbatch stays even when
    // its braces are empty.
    EXPECT_EQ(command(), "RunBatch -zantbatch{0102|0105}");
    // A group's image cannot be ticked by a click.
    CRect rc;
    HTREEITEM group = item(m, "Steel");
    // TRUE asks for the rectangle of the text alone, so a point 8 pixels to its left falls on the
    // item's image.
    m.GetItemRect(group, &rc, TRUE);
    mxtest::click_at(m.m_hWnd, rc.left - 8, rc.CenterPoint().y);
    mxtest::pump();
    EXPECT_EQ(image(m, "Steel"), 2);
    dlg->clearall();
    EXPECT_EQ(rows(), std::vector<std::string>{});
}

TEST_F(BatchExplorer, ExecuteSendsOneRunBatchAndAnEmptyListSaysSo) {
    {
        // Lives for the first click alone; the second click, with a batch ticked, is not to bring
        // up a box.
        mxtest::responder r({{modal_kind::message_box, "", "No batch selected. [6]", mxtest::answer(IDOK)}});
        mxtest::click(dlg->m_hWnd, cbatstkdlg::kexecute);
        mxtest::pump();
    }
    dlg->usertree.setimage(item(dlg->usertree, "ubatch/daily.bt"), 1);
    srv->clear();
    mxtest::click(dlg->m_hWnd, cbatstkdlg::kexecute);
    mxtest::pump();
    std::vector<std::string> sent;
    // The command travels as the part "filename" of a post of type "query"; other requests are
    // passed over.
    for (const auto& r : srv->requests())
        if (r.field("type") == "query" && r.part("filename")) sent.push_back(r.part("filename")->data);
    EXPECT_EQ(sent,
              std::vector<std::string>{"DATA0\nRunBatch -userbatch{ubatch/daily.bt} -zantbatch{}\nDATA2\n"});
}

TEST_F(BatchExplorer, AUserBatchShowsFromItsCacheTheSecondTime) {
    ctreectrl& u = dlg->usertree;
    srv->clear();
    u.SelectItem(item(u, "ubatch/f1/a.bt"));
    mxtest::pump();
    // The description line of the file goes to the other page and is not a command row.
    EXPECT_EQ(dlg->cmdpage->rows(), (std::vector<std::string>{"SortRows a", "SortCols b"}));
    CString desc;
    dlg->descpage->GetDlgItemText(cbtdescdlg::ktext, desc);
    EXPECT_STREQ(desc.GetString(), "one\r\ntwo");
    EXPECT_EQ(dlg->descpage->server(), "ubatch/f1/a.bt");
    // Choosing a folder empties the command page, so the two rows seen afterwards must have been
    // filled in again, without a second download.
    u.SelectItem(item(u, "ubatch/f1"));
    mxtest::pump();
    EXPECT_EQ(dlg->cmdpage->rows(), std::vector<std::string>{});
    u.SelectItem(item(u, "ubatch/f1/a.bt"));
    mxtest::pump();
    EXPECT_EQ(dlg->cmdpage->rows().size(), 2u);
    EXPECT_EQ(downloads("ubatch/f1/a.bt"), 1);
    u.setimage(item(u, "ubatch/f1/a.bt"), 1);
    dlg->makertree.setimage(item(dlg->makertree, "Steel/Cement"), 1);
    // An item below a closed parent has no rectangle, so both parents are opened before the places
    // are measured.
    dlg->makertree.Expand(item(dlg->makertree, "Steel"), TVE_EXPAND);
    u.Expand(item(u, "ubatch/f1"), TVE_EXPAND);
    mxtest::pump();
    // The ticked image differs from the unticked one.
    CRect a, d;
    u.GetItemRect(item(u, "ubatch/f1/a.bt"), &a, TRUE);
    u.GetItemRect(item(u, "ubatch/daily.bt"), &d, TRUE);
    const mxtest::image img = mxtest::grab(u.m_hWnd);
    // Compares 12 by 12 pixels where the two images stand, 144 in all. Each place is taken from
    // its own item's text, as the items lie at different depths.
    int differ = 0;
    for (int dy = 2; dy < 14; ++dy)
        for (int dx = 2; dx < 14; ++dx)
            differ += img.at(a.left - 18 + dx, a.top + dy) != img.at(d.left - 18 + dx, d.top + dy);
    EXPECT_GT(differ, 10);
    btshots::save(dlg->m_hWnd, "batstk");
    // A reload empties the cache: the next showing fetches again.
    dlg->reloaduser();
    u.SelectItem(item(u, "ubatch/f1/a.bt"));
    mxtest::pump();
    // The server's record was last cleared at the start of this test, so the first download is
    // still in the count.
    EXPECT_EQ(downloads("ubatch/f1/a.bt"), 2);
}

TEST_F(BatchExplorer, SearchFindsOrSaysSo) {
    // The blanks around the word are dropped, and part of a description is enough: "daily" finds
    // "Steel daily".
    dlg->SetDlgItemText(cbatstkdlg::kmakersearch, "  daily ");
    mxtest::click(dlg->m_hWnd, cbatstkdlg::kmakerfind);
    EXPECT_EQ(dlg->makertree.GetSelectedItem(), item(dlg->makertree, "Steel/Steel daily"));
    dlg->SetDlgItemText(cbatstkdlg::kusersearch, "nothing");
    // A modal box holds up its caller until it is answered, so the answer has to be ready before
    // the click.
    mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
    mxtest::click(dlg->m_hWnd, cbatstkdlg::kuserfind);
}

// Download works on a fresh listing in the user batch folder; a listing
// that cannot be had says so, and Reload then keeps the tree.
TEST_F(BatchExplorer, TransfersAndReloadNeedTheListing) {
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cusrfiledlg::IDD}});
        mxtest::click(dlg->m_hWnd, cbatstkdlg::kdownload);
        mxtest::pump();
    }
    EXPECT_TRUE(std::filesystem::exists(work.file("ubatch/ubatch.lst")));
    // From here on a request for the listing is answered with an error, which is what both buttons
    // below run into.
    srv->add_rules_text("rule\nfield guide listing\ntype text/error\nbody DATA0\\nmessage=no\\nDATA2\\n\n");
    for (int id : {cbatstkdlg::kdownload, cbatstkdlg::kreload}) {
        mxtest::responder r({{modal_kind::message_box, "", cbatstkdlg::knoserver, mxtest::answer(IDOK)}});
        mxtest::click(dlg->m_hWnd, id);
        mxtest::pump();
    }
    // The entry loaded in SetUp is still there and unticked, so the failed reload did not empty
    // the tree.
    EXPECT_EQ(image(dlg->usertree, "ubatch/daily.bt"), 0);
}

}  // namespace
