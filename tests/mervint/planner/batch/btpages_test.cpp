// The batch explorer's pages: the commands page (rows, ticks, export to the
// planner, copy, the query dialog of a command) and the description page
// (shown, edited and stored on the stand-in).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clipboard.h"
#include "core/cglob.h"
#include "planner/btcmddlg.h"
#include "planner/btdescdlg.h"
#include "planner/btpldlg.h"
#include "btshots.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// Takes the text first although the expectation lists the caption first, so a call that needs only
// the text can leave the caption out. The box is answered with OK.
mxtest::expect box(const char* text, const char* caption = "") {
    return {modal_kind::message_box, caption, text, mxtest::answer(IDOK)};
}

// The two pages under test are children of one plain top window. A third child, the planner, stays
// hidden and is there only as the target of the export, which reaches it through glob. Tests drive
// the real controls and then compare what the lists, the edits and the server's recorded requests
// hold.
class BatchPages : public uitest::LinkUi {
protected:
    CWnd top;
    std::unique_ptr<cbtpldlg> pl;
    std::unique_ptr<cbtcmddlg> cmds;
    std::unique_ptr<cbtdescdlg> desc;

    void SetUp() override {
        LinkUi::SetUp();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        startserver();
        login();
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "pages", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 900), nullptr, 0));
        pl = std::make_unique<cbtpldlg>();
        ASSERT_TRUE(pl->Create(cbtpldlg::IDD, &top));
        pl->ShowWindow(SW_HIDE);
        // glob borrows this pointer while pl keeps ownership, so TearDown has to take it back
        // before pl is reset.
        glob.planner = pl.get();
        glob.plannerfound = 1;
        cmds = std::make_unique<cbtcmddlg>(&top);
        ASSERT_TRUE(cmds->Create(cbtcmddlg::IDD, &top));
        cmds->MoveWindow(0, 0, 700, 420);
        // The description page keeps company with the commands page through a raw pointer, so it
        // is built after that page and destroyed before it.
        desc = std::make_unique<cbtdescdlg>(&top, cmds.get());
        ASSERT_TRUE(desc->Create(cbtdescdlg::IDD, &top));
        desc->MoveWindow(0, 430, 700, 420);
        top.ShowWindow(SW_SHOW);
        cmds->ShowWindow(SW_SHOW);
        desc->ShowWindow(SW_SHOW);
        mxtest::pump();
        // Comes last, once login and page creation have had their traffic, because tests search
        // srv->requests() for what their own steps sent.
        srv->clear();
    }
    void TearDown() override {
        glob.planner = nullptr;
        glob.plannerfound = 0;
        // A failed ASSERT in SetUp still leads here, so a page may be null or have no window yet.
        // The windows are destroyed while their C++ objects live, and before top, which as their
        // parent would otherwise take them down itself.
        for (CDialogEx* d : {static_cast<CDialogEx*>(desc.get()), static_cast<CDialogEx*>(cmds.get()),
                             static_cast<CDialogEx*>(pl.get())})
            if (d && d->GetSafeHwnd()) d->DestroyWindow();
        desc.reset();
        cmds.reset();
        pl.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        logout();
        LinkUi::TearDown();
    }
    std::string text(CWnd* page, int id) const {
        CString s;
        page->GetDlgItemText(id, s);
        return s.GetString();
    }
    bool enabled(CWnd* page, int id) const {
        return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE;
    }
    // Gives the image index of each row in list order: 0 is unticked and 1 is ticked, so {1, 0, 1}
    // means the first and third rows are ticked.
    std::vector<int> ticks() const {
        std::vector<int> out;
        for (int i = 0; i < cmds->list.GetItemCount(); ++i) out.push_back(cmds->list.getimage(i));
        return out;
    }
    // Reads column 0 of the planner's list. The buffer t is reused for each row, which works
    // because emplace_back makes a string of the text before the next call.
    std::vector<std::string> planned() const {
        std::vector<std::string> out;
        char t[2000];
        for (int i = 0; i < pl->list.GetItemCount(); ++i) out.emplace_back(pl->list.getitemtext(t, i, 0));
        return out;
    }
    // A left click on a row of the commands list, with modifier keys.
    void clickrow(int row, UINT mods = 0) {
        // Aims 20 pixels into the label, beside the tick image and not on it, so the tests show
        // that a click on the text is enough to tick a row.
        CRect rc;
        cmds->list.GetItemRect(row, &rc, LVIR_LABEL);
        mxtest::click_at(cmds->list.m_hWnd, rc.left + 20, rc.CenterPoint().y, MK_LBUTTON, mods);
        mxtest::pump();
    }
    // Loads one file into both pages after emptying them, so nothing from an earlier case can
    // satisfy a check. A null title makes the caption fall back to the file name; server is the
    // path under which the description is later stored.
    void showboth(const std::string& file, const char* title, const char* server) {
        cmds->clear();
        desc->clear();
        cmds->load(file.c_str(), title);
        desc->load(file.c_str(), server);
        mxtest::pump();
    }
};

TEST_F(BatchPages, ABatchShowsItsCommandsAndDescription) {
    const struct {
        const char* bytes;
        std::vector<std::string> rows;
        const char* desc;  // the description edit afterwards
    } cases[] = {
        {"batchdescription= first\x80second \r\nSortRows a\r\n\r\n  SortCols b -x{1}\t\r\n",
         {"SortRows a", "SortCols b -x{1}"},
         "first\r\nsecond"},
        // The commands page skips the key in any case; the description page
        // takes it only as written.
        {"BATCHDESCRIPTION= x\nSortRows a", {"SortRows a"}, ""},
        // A UTF-8 character holding the byte 0x80 stays whole.
        {"batchdescription= \t\xC3\x80 one\x80two\nSortRows a\n", {"SortRows a"}, "\xC3\x80 one\r\ntwo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        showboth(work.write("mine.bt", c.bytes), "f1/mine.bt", "");
        // In the first case the description line and the blank line give no row, and "  SortCols b
        // -x{1}\t" loses its outer blanks, which leaves two rows.
        EXPECT_EQ(cmds->rows(), c.rows);
        EXPECT_EQ(ticks(), std::vector<int>(c.rows.size(), 0));
        EXPECT_EQ(text(cmds.get(), cbtcmddlg::kcaption), "Batch Commands of 'f1/mine.bt':");
        EXPECT_EQ(cmds->list.GetNextItem(-1, LVNI_SELECTED), 0);
        EXPECT_TRUE(enabled(cmds.get(), cbtcmddlg::kview));
        EXPECT_EQ(text(cmds.get(), cbtcmddlg::kedit), c.rows[0]);
        // A lone 0x80 byte is the stored form of a line break and is shown as "\r\n". In the third
        // case the 0x80 after 0xC3 belongs to a character, while the one after "one" does break
        // the line.
        EXPECT_EQ(text(desc.get(), cbtdescdlg::ktext), c.desc);
    }
    // Without a title the caption names the file; a missing file says so.
    showboth(work.write("other.bt", "SortRows z\n"), nullptr, "");
    EXPECT_EQ(text(cmds.get(), cbtcmddlg::kcaption), "Batch Commands of 'other.bt':");
    const std::string missing = work.file("gone.bt");
    {
        mxtest::responder r({box(("File '" + missing + "' not found.").c_str())});
        // The rows of other.bt are cleared first, so the zero count below shows that a failed load
        // adds nothing, not that it empties the list.
        cmds->clear();
        EXPECT_EQ(cmds->load(missing.c_str(), "gone"), -1);
    }
    EXPECT_EQ(cmds->list.GetItemCount(), 0);
    EXPECT_FALSE(enabled(cmds.get(), cbtcmddlg::kview));
    cmds->clear();
    EXPECT_EQ(text(cmds.get(), cbtcmddlg::kcaption), "Batch Commands:");
}

TEST_F(BatchPages, PlainClicksTickAndTheTickedRowsGoToThePlanner) {
    showboth(work.write("b.bt", "SortRows 1\nSortRows 2\nSortCols 3\n"), "b", "");
    {
        mxtest::responder r({box("No batch command selections found to export!")});
        EXPECT_EQ(cmds->exporttoplanner(), 0);
    }
    EXPECT_EQ(planned(), std::vector<std::string>{});
    clickrow(2);
    clickrow(0);
    clickrow(1, MK_CONTROL);  // a Ctrl click selects without ticking
    EXPECT_EQ(ticks(), (std::vector<int>{1, 0, 1}));
    // Export follows list order, not click order: row 2 was ticked first, yet "SortRows 1" comes
    // out ahead of "SortCols 3". Row 1 is selected but unticked and is not sent.
    mxtest::click(cmds->m_hWnd, cbtcmddlg::kexport);
    mxtest::pump();
    EXPECT_EQ(planned(), (std::vector<std::string>{"SortRows 1", "SortCols 3"}));
    EXPECT_EQ(ticks(), (std::vector<int>{1, 0, 1}));  // the ticks stay
    clickrow(0);
    EXPECT_EQ(ticks(), (std::vector<int>{0, 0, 1}));
}

// The tick mark is seen: the image of a ticked row differs from an
// unticked one. Both pages go to $MX_RENDER_DIR when that is set.
TEST_F(BatchPages, TicksShowOnTheRows) {
    showboth(
        work.write("t.bt",
                   "batchdescription= Daily steel screen\x80second line\nSortRows 1 -a{x}\nSortCols 2\n"),
        "projects/steel.bt", "ubatch/projects/steel.bt");
    desc->enableedit(1);
    clickrow(1);
    // Selecting through the item state is not a click, so row 0 stays unticked and can be compared
    // with the ticked row 1.
    cmds->list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    mxtest::pump();
    CRect r0, r1;
    cmds->list.GetItemRect(0, &r0, LVIR_ICON);
    cmds->list.GetItemRect(1, &r1, LVIR_ICON);
    const mxtest::image img = mxtest::grab(cmds->list.m_hWnd);
    int differ = 0;
    // Compares the two icon areas at equal offsets within a single grab, using the size of the
    // first for both. Each differing pixel adds one to the count.
    for (int dy = 0; dy < r0.Height(); ++dy)
        for (int dx = 0; dx < r0.Width(); ++dx)
            differ += img.at(r0.left + dx, r0.top + dy) != img.at(r1.left + dx, r1.top + dy);
    EXPECT_GT(differ, 10);
    btshots::save(cmds->m_hWnd, "btcmds");
    btshots::save(desc->m_hWnd, "btdesc");
}

TEST_F(BatchPages, TheVerbEndsAtTheFirstDashAndUnknownVerbsAreSaid) {
    showboth(work.write("v.bt", "SortRows  a -x{1}\nNoSuchVerb-y\n"), "v", "");
    const struct {
        int row;
        const char* verb;
    } cases[] = {{0, "SortRows  a"}, {1, "NoSuchVerb"}};
    for (const auto& c : cases) {
        // Index -1 addresses all items, so the old selection is dropped before one row is
        // selected; getselverb works from the selection.
        cmds->list.SetItemState(-1, 0, LVIS_SELECTED);
        cmds->list.SetItemState(c.row, LVIS_SELECTED, LVIS_SELECTED);
        char verb[200];
        // The cut is at the first dash, with or without a blank before it. "SortRows  a -x{1}"
        // gives "SortRows  a": the blank before the dash goes, the two inner ones stay.
        EXPECT_STREQ(cmds->getselverb(verb, sizeof verb, 1), c.verb);
    }
    {
        mxtest::responder r({box("No Dialog found for this Query!", "Dialog Finder Status")});
        // The loop above left row 1 selected, so the view button acts on "NoSuchVerb".
        mxtest::click(cmds->m_hWnd, cbtcmddlg::kview);
        mxtest::pump();
    }
    // The menu offers Copy and View  Dialog; Copy puts the row on the
    // clipboard.
    CRect rc;
    cmds->list.GetItemRect(1, &rc, LVIR_LABEL);
    {
        mxtest::responder r(
            {{modal_kind::popup_menu, "", "Copy\nView  Dialog", mxtest::command(cbtcmddlg::kcmdcopy)}});
        cmds->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(cmds->list.m_hWnd),
                          MAKELPARAM(rc.left + 5, rc.top + 3));
        mxtest::pump();
    }
    std::string clip;
    EXPECT_TRUE(mxtest::clipboard_get(CF_TEXT, &clip));
    // Copy takes the whole row, including the part from the dash on that the verb leaves out, and
    // ends it with a newline.
    EXPECT_EQ(clip, "NoSuchVerb-y\n");
}

TEST_F(BatchPages, AnEditedDescriptionIsStoredWithTheRows) {
    const std::string cache = work.write("cache.bt", "cached");
    showboth(work.write("a.bt", "batchdescription= old\nSortRows a\nSortCols b\n"), "f1/a.bt",
             "ubatch/f1/a.bt");
    desc->setcache(cache.c_str());
    desc->enableedit(1);
    EXPECT_EQ(text(desc.get(), cbtdescdlg::ktext), "old");
    mxtest::click(desc->m_hWnd, cbtdescdlg::kedit);
    EXPECT_FALSE(enabled(desc.get(), cbtdescdlg::kedit));
    EXPECT_TRUE(enabled(desc.get(), cbtdescdlg::ksave));
    desc->SetDlgItemText(cbtdescdlg::ktext, "  a\r\nb\n");
    mxtest::click(desc->m_hWnd, cbtdescdlg::ksave);
    mxtest::pump();
    std::string stored;
    // If nothing was uploaded, stored stays empty and the comparison below fails.
    for (const auto& p : srv->requests())
        if (p.field("type") == "ubatch" && p.part("filename")) {
            EXPECT_EQ(p.field("guide"), "ubatch/f1/a.bt");
            stored = p.part("filename")->data;
        }
    // The edit answers "\r\n": the carriage return stays before the 0x80.
    EXPECT_EQ(stored,
              "batchdescription= a\r\x80"
              "b\nSortRows a\nSortCols b\n");
    EXPECT_TRUE(enabled(desc.get(), cbtdescdlg::kedit));
    EXPECT_FALSE(enabled(desc.get(), cbtdescdlg::ksave));
    // A successful save removes both the cached file named by setcache and the working copy; after
    // the failed save below the working copy must still exist.
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(std::filesystem::exists(desc->workcopy()));
    // A failed upload says so and keeps the working copy.
    srv->add_rules_text(
        "rule\nfield work up\nfield type ubatch\ntype text/error\nbody DATA0\\nmessage=no\\nDATA2\\n\n");
    // The successful save ended editing, so it is opened again before the save that the new rule
    // makes fail.
    desc->edit();
    {
        mxtest::responder r({box("Failed to save description!")});
        EXPECT_EQ(desc->save(), -1);
    }
    EXPECT_TRUE(std::filesystem::exists(desc->workcopy()));
}

TEST_F(BatchPages, MakerBatchesAreNeverStored) {
    showboth(work.write("m.bt", "batchdescription= maker\nSortRows a\n"), "Group/Maker", "");
    desc->edit();
    // The result 1 sets a batch that is not stored apart from a failed upload, which gives -1 and
    // a message.
    EXPECT_EQ(desc->save(), 1);
    // An empty request list also passes, which is right here: the point is that no upload of this
    // type went out.
    for (const auto& p : srv->requests()) EXPECT_NE(p.field("type"), "ubatch");
    desc->clear();
    EXPECT_EQ(text(desc.get(), cbtdescdlg::ktext), "");
    EXPECT_FALSE(enabled(desc.get(), cbtdescdlg::kedit));
}

}  // namespace
