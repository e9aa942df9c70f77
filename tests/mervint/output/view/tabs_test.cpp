// The sheet tab dialog and the child frame: tab images, deleting sheets,
// removing tabs, renaming, status refresh, and hiding the frame.
#include <string>

#include "core/cglob.h"
#include "frame/crgdlg.h"
#include "textutil/strings.h"
#include "outtest.h"

namespace outtest {
namespace {

using SheetTabs = OutputTest;

// Checks the mapping from name and status to image by itself first, then through the tab bar. The
// lower-case "aggregates sheet" shows that case does not matter, "Something" that an unknown name
// still gets an image, and 5 that a status outside the known ones gives -1.
TEST_F(SheetTabs, ImageTable) {
    struct row {
        const char* name;
        int status;
        int image;
    } rows[] = {
        {"Chart", TB_BLANK, 17},
        {"Company Sheet", TB_DIMCURNT, 23},
        {"Chart", TB_DIMCURNT, 0},
        {"Index Sheet", TB_CURNT, 4},
        {"Index Sheet", TB_BLANK, 15},
        {"Index Sheet", TB_DIMCURNT, 24},
        {"aggregates sheet", TB_DIMCURNT, 25},
        {"Ratings Sheet", TB_CURNT, 11},
        {"Something", TB_CURNT, 1},
        {"Something", TB_BLANK, 0},
        {"Chart", TB_NONE, -1},
        {"Chart", 5, -1},
    };
    for (const row& r : rows)
        EXPECT_EQ(coutputdlg::sheetimage(r.name, r.status), r.image) << r.name << " " << r.status;
    // A null page gives image 0, not the -1 of a status without an image.
    EXPECT_EQ(coutputdlg::pageimage(nullptr), 0);

    // On the bar: each tab shows its page's first sheet.
    fakesheet* chart = addsheet("Chart");
    fakesheet* company = addsheet("Company Sheet");
    ASSERT_TRUE(chart && company);
    // Writing the field does not touch the bar; refreshimages has to carry the new status to the
    // tab.
    company->status = TB_DIMCURNT;
    view->dlg.refreshimages();
    EXPECT_EQ(tabimage(0), 17);
    EXPECT_EQ(tabimage(1), 23);
    chart->status = TB_NONE;  // passed over: the page has no sheet that counts
    view->dlg.refreshimages();
    EXPECT_EQ(tabimage(0), 0);
    // The table goes up to index 25, so the list must hold at least 26 images for each index to be
    // valid.
    EXPECT_EQ(view->dlg.images.GetImageCount(), coutputdlg::kimages);
}

TEST_F(SheetTabs, DeleteTheOnlySheetLeavesNoTab) {
    fakesheet* s = addsheet("Company Sheet");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tab().getcount(), 1);
    // The sheet is deleted with its tab, so s must not be followed after this. The test looks at
    // the tab count and the list of fakes instead.
    EXPECT_EQ(view->deletesheet(), 0);
    EXPECT_EQ(tab().getcount(), 0);
    EXPECT_TRUE(fakesheet::all().empty());
    EXPECT_EQ(view->deletesheet(), -1) << "no tab left";
}

TEST_F(SheetTabs, RemovingATabRenumbersTheRest) {
    fakesheet* s0 = addsheet("Company Sheet");
    fakesheet* s1 = addsheet("Index Sheet");
    fakesheet* s2 = addsheet("Chart");
    ASSERT_TRUE(s0 && s1 && s2);
    // Default titles count from 0, so the third tab is "Sheet2".
    EXPECT_EQ(tabtitle(2), "Sheet2");
    // The sheet on tab 0 goes from its page first, as Delete Sheet does.
    ASSERT_EQ(view->dlg.pageof(0)->removesheet(s0), 0);
    EXPECT_EQ(view->dlg.removetab(0), 0);
    EXPECT_EQ(tab().getcount(), 2);
    // Every tab after the removed one moves down by one, and its sheets must follow: s1 goes from
    // 1 to 0 and s2 from 2 to 1.
    EXPECT_EQ(s1->tabno, 0);
    EXPECT_EQ(s2->tabno, 1);
    // s2 was added last and is on top. The selection follows it from index 2 to index 1.
    EXPECT_EQ(tab().GetCurSel(), 1) << "the on-top sheet's tab is current";
    EXPECT_EQ(view->dlg.removetab(5), -1);
}

TEST_F(SheetTabs, DeletingTheOnTopSheetPassesTheFront) {
    fakesheet* a = addsheet("Company Sheet");
    fakesheet* b = addsheet("Index Sheet");
    ASSERT_TRUE(a && b);
    // A newly added sheet takes the front, which makes b the one that deletesheet removes.
    EXPECT_EQ(b->ontop, 1);
    EXPECT_EQ(view->deletesheet(), 0);
    EXPECT_EQ(a->ontop, 1) << "the older sheet comes to front";
    EXPECT_EQ(tab().getcount(), 1);
    // b's tab went with its only sheet, so a's tab is the one left, at index 0.
    EXPECT_EQ(tab().GetCurSel(), 0);
}

TEST_F(SheetTabs, RenameSendsOneCommandPerSheet) {
    // The last part of the path, "MS000123", is what the command must name the sheet by.
    fakesheet* s = addsheet("Company Sheet", "/home/u/tmp/MS000123");
    ASSERT_NE(s, nullptr);
    // A marker text: if renaming the tab also wrote the sheet's title, the check at the end would
    // show it.
    strncpyz(s->title, "before");
    std::string shown;
    {
        // The answers must be in place before renametab is called, because its dialog is modal and
        // does not return until it is answered. The callback first keeps the text the dialog
        // offers, then types "Q1" and presses Enter.
        mxtest::responder script{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                      char text[200] = {};
                                      ::GetWindowTextA(::GetDlgItem(w, crgdlg::kedit), text, sizeof text);
                                      shown = text;
                                      ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), "Q1");
                                      mxtest::press_key(w, VK_RETURN);
                                  }),
                                  crgdlg::IDD}};
        EXPECT_EQ(view->dlg.renametab(), 0);
    }
    EXPECT_EQ(shown, "Sheet0");
    ASSERT_EQ(sent().size(), 1u);
    // The page has one sheet, so one entry is sent, holding two lines: the first brings the sheet
    // to front, the second renames its tab.
    EXPECT_EQ(sent()[0].first, "MakeOntopSheet -rcsname{MS000123}\nRenameSheet -tabname{Q1}");
    EXPECT_EQ(sent()[0].second, 0);
    EXPECT_EQ(tabtitle(0), "Q1");
    EXPECT_STREQ(s->title, "before") << "the sheets' titles stay";

    // Cancel and an empty text send nothing and change nothing.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        // A null text means Escape, an empty one means Enter on an empty box. The pointer is
        // captured by value, so each round uses its own text.
        mxtest::responder script{{mx::modal_kind::dialog, "", "", mxtest::run([text](HWND w) {
                                      if (!text) {
                                          mxtest::press_key(w, VK_ESCAPE);
                                          return;
                                      }
                                      ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), text);
                                      mxtest::press_key(w, VK_RETURN);
                                  }),
                                  crgdlg::IDD}};
        EXPECT_EQ(view->dlg.renametab(), -1) << (text ? text : "cancel");
    }
    // Still the one command from the successful rename above.
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(tabtitle(0), "Q1");
}

// A text that would break the command is refused with a message naming
// why; nothing is sent and the tab keeps its text.
TEST_F(SheetTabs, RenameWithBracesIsRefusedAndExplained) {
    ASSERT_NE(addsheet("Company Sheet", "/home/u/tmp/MS000123"), nullptr);
    // The name is sent as "-tabname{...}" with one command per line. "Q}2" would give
    // "-tabname{Q}2}", where the brace closes too early, and a line break would split the command
    // in two.
    for (const char* text : {"Q}2", "Q{2", "Q\n2", "{Q2}"}) {
        mxtest::responder script{
            {mx::modal_kind::dialog, "", "", mxtest::run([text](HWND w) {
                 ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), text);
                 mxtest::press_key(w, VK_RETURN);
             }),
             crgdlg::IDD},
            {mx::modal_kind::message_box, "", "cannot contain the braces { }", mxtest::answer(IDOK)}};
        // Two windows are answered during this call: the dialog with the bad text, then the
        // message box that gives the reason.
        EXPECT_EQ(view->dlg.renametab(), -1) << text;
        EXPECT_TRUE(sent().empty()) << text;
        EXPECT_EQ(tabtitle(0), "Sheet0") << text;
    }
}

TEST_F(SheetTabs, RefreshStatusReadsTheTitlesSection) {
    // The first section gives the data "MS000123" its title "Steel", and the second holds the
    // state under that title. showdata uses the first for the tab's text.
    writetitles("[MS000123]\ntitle=Steel\niscurrent=1\n[Steel]\niscurrent=1\n");
    ASSERT_EQ(view->showdata("MS000123", "Company Sheet"), 0);
    fakesheet* s = fakesheet::all().back();
    EXPECT_EQ(tabtitle(0), "Steel");
    EXPECT_EQ(s->status, TB_CURNT);
    // With commands pending, a sheet marked iscurrent=1 becomes TB_DIMCURNT instead of TB_CURNT,
    // and its image changes to 23.
    glob.pendingcmds = 1;
    EXPECT_EQ(view->refreshstatus(), 0);
    EXPECT_EQ(s->status, TB_DIMCURNT) << "looked up under its title";
    EXPECT_EQ(tabimage(0), 23);
    // "MS000123" still has iscurrent=1 here, but the sheet's title is "Steel" and that section is
    // gone, so the flag must not count.
    writetitles("[MS000123]\niscurrent=1\n");
    EXPECT_EQ(view->refreshstatus(), 0);
    EXPECT_EQ(s->status, TB_BLANK) << "no section of its title: ordinary";
    EXPECT_EQ(tabimage(0), 12);
    // markcurrent sets TB_CURNT even though pendingcmds is still 1 and the list has no section for
    // the title, and it updates the tab's image too.
    view->dlg.markcurrent();
    EXPECT_EQ(s->status, TB_CURNT);
    EXPECT_EQ(tabimage(0), 1);
}

TEST_F(SheetTabs, ClosingTheFrameHidesIt) {
    fakesheet* a = addsheet("Company Sheet");
    addsheet("Chart");
    ASSERT_NE(a, nullptr);
    // Renames the current tab, which is the one of the sheet added last, so tab 1 becomes "Charts"
    // and tab 0 keeps "Sheet0".
    view->dlg.settabtitle("Charts");
    CFrameWnd* outframe = view->GetParentFrame();
    ASSERT_NE(dynamic_cast<coutchildframe*>(outframe), nullptr);
    mxtest::close_box(outframe->m_hWnd);
    mxtest::pump();
    // The close box must leave the window alive and only hide it, since the view, its tabs and the
    // sheets belong to it.
    ASSERT_TRUE(::IsWindow(outframe->m_hWnd));
    EXPECT_FALSE(outframe->IsWindowVisible());
    app.showoutputfrm();
    mxtest::pump();
    EXPECT_TRUE(outframe->IsWindowVisible());
    // The same view pointer, tab titles and number of sheets show that the old window came back
    // and no new one was made.
    EXPECT_EQ(coutview::get(), view);
    EXPECT_EQ(tab().getcount(), 2);
    EXPECT_EQ(tabtitle(0), "Sheet0");
    EXPECT_EQ(tabtitle(1), "Charts");
    EXPECT_EQ(fakesheet::all().size(), 2u);
}

// Sends the keys and the menu message to the tab dialog itself, not to a page on it. Enter and
// Escape would by default end a dialog, so it must still exist, be visible and keep its tab.
TEST_F(SheetTabs, EnterEscapeAndContextMenuLeaveTheDialog) {
    addsheet("Company Sheet");
    for (UINT key : {VK_RETURN, VK_ESCAPE}) mxtest::press_key(view->dlg.m_hWnd, key);
    view->dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->dlg.m_hWnd), MAKELPARAM(20, 20));
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(view->dlg.m_hWnd));
    EXPECT_TRUE(view->dlg.IsWindowVisible());
    EXPECT_EQ(tab().getcount(), 1);
}

}  // namespace
}  // namespace outtest
