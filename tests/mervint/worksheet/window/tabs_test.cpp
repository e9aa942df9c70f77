// The worksheet tab bar: icons, deleting the on-top sheet, removing tabs
// and renaming a tab.
#include "frame/crgdlg.h"
#include "core/cglob.h"
#include "textutil/strings.h"
#include "wintest.h"

namespace wintest {
namespace {

using Tabs = WindowTest;

// Image 1 marks the current sheet's tab and image 0 the others. The new sheet takes image 1 at
// once, so tab 0 must drop back to 0.
TEST_F(Tabs, TheCurrentSheetsTabShowsTheCurrentIcon) {
    casgrid* second = newgrid();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tabimage(0), 0) << "the first sheet is no longer current";
    EXPECT_EQ(tabimage(1), 1);
    // Clears the mark from the sheet's own state as well as from the tab bar, leaving no tab with
    // image 1.
    view->dlg.markblank();
    EXPECT_EQ(second->tabstate, TB_BLANK);
    EXPECT_EQ(tabimage(0), 0);
    EXPECT_EQ(tabimage(1), 0);
    // The mark follows the selected tab: with item 0 selected, markcurrent gives image 1 to tab 0,
    // though the second sheet was the last one made.
    tab().selectitem(0);
    view->dlg.markcurrent();
    EXPECT_EQ(tabimage(0), 1);
    EXPECT_EQ(tabimage(1), 0);
    EXPECT_EQ(view->dlg.images.GetImageCount(), 2);
}

// Each sheet has a tab of its own here, so removing the sheet of tab 1 removes that tab. The last
// sheet's tabindex must drop from 2 to 1, while its title stays WS-Sheet2: titles are not
// renumbered.
TEST_F(Tabs, DeletingTheOnlySheetOfTheMiddleTabRenumbersTheLaterTabs) {
    casgrid* first = grids().at(0);
    casgrid* middle = newgrid();
    casgrid* last = newgrid();
    ASSERT_NE(last, nullptr);
    tab().selectitem(1);
    ASSERT_EQ(middle->ontop, 1);
    EXPECT_EQ(view->dlg.deleteontop(), 0);
    EXPECT_EQ(tab().getcount(), 2);
    EXPECT_EQ(tabtitle(0), "WS-Sheet0");
    EXPECT_EQ(tabtitle(1), "WS-Sheet2");
    EXPECT_EQ(last->tabindex, 1);
    EXPECT_EQ(first->tabindex, 0);
    // The test does not fix which sheet comes on top next, only that the selected tab belongs to
    // it.
    cawsv* top = cawsv::findontop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tab().GetCurSel(), top->tabindex) << "the new on-top sheet's tab is selected";
    EXPECT_EQ(grids().size(), 2u);
}

// With four sheets to a page the second sheet joins the first one's tab, so the tab must outlive
// the deletion of one of them.
TEST_F(Tabs, DeletingOneOfTwoSheetsKeepsTheTab) {
    view->setsheetsperpage(4);
    casgrid* lower = newgrid();
    ASSERT_NE(lower, nullptr);
    ASSERT_EQ(tab().getcount(), 1);
    EXPECT_EQ(view->dlg.deleteontop(), 0);
    EXPECT_EQ(tab().getcount(), 1);
    cawsmdlg* page = view->dlg.pageof(0);
    ASSERT_EQ(page->sheetcount, 1);
    // The sheet that is left must be in cell 0 and become the on-top one.
    auto* left = dynamic_cast<casgrid*>(page->members[0].unit);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->ontop, 1);
    EXPECT_EQ(grids().size(), 1u);
}

TEST_F(Tabs, WithoutATabNothingIsDeleted) {
    ASSERT_EQ(view->dlg.deleteontop(), 0);
    ASSERT_EQ(tab().getcount(), 0);
    EXPECT_EQ(view->dlg.deleteontop(), -1);
    EXPECT_EQ(view->dlg.settabname("x"), -1);
    EXPECT_EQ(view->dlg.renametab(), -1);
}

// Renames through the pop-up: null presses Escape, else the text and Enter.
int rename(casview* view, const char* text, std::string* shown = nullptr) {
    // The script has to exist before renametab is called, because the dialog is modal and the call
    // returns only after it closes.
    mxtest::responder script{{mx::modal_kind::dialog, "", "", mxtest::run([text, shown](HWND w) {
                                  char before[200] = {};
                                  ::GetWindowTextA(::GetDlgItem(w, crgdlg::kedit), before, sizeof before);
                                  // Read before the edit is overwritten, so the caller sees the
                                  // name the dialog offered.
                                  if (shown) *shown = before;
                                  if (!text) {
                                      mxtest::press_key(w, VK_ESCAPE);
                                      return;
                                  }
                                  ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), text);
                                  mxtest::press_key(w, VK_RETURN);
                              }),
                              crgdlg::IDD}};
    return view->dlg.renametab();
}

TEST_F(Tabs, RenameSendsOneCommandPerSheetInCellOrder) {
    view->setsheetsperpage(4);
    newgrid();
    newgrid();
    cawsmdlg* page = view->dlg.pageof(0);
    ASSERT_EQ(page->sheetcount, 3);
    const char* names[] = {"WS1", "WS2", "WS3"};
    int n = 0;
    // Data names are given by cell, so WS1, WS2, WS3 in the sent commands prove cell order.
    for (int cell : {0, 1, 2}) dynamic_cast<casgrid*>(page->members[cell].unit)->setdataname(names[n++]);
    std::string shown;
    EXPECT_EQ(rename(view, "Q1", &shown), 0);
    EXPECT_EQ(shown, "WS-Sheet0");
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[0].first, "RenameWSSheet -tabname{Q1} -wsname{WS1}");
    EXPECT_EQ(sent()[1].first, "RenameWSSheet -tabname{Q1} -wsname{WS2}");
    EXPECT_EQ(sent()[2].first, "RenameWSSheet -tabname{Q1} -wsname{WS3}");
    EXPECT_EQ(sent()[0].second, 0);
    EXPECT_EQ(tabtitle(0), "Q1");
    for (casgrid* g : grids()) EXPECT_STREQ(g->tabname, "Q1") << "the sheets' tab names follow";

    // Plan mode hands the flag on.
    glob.planmode = 1;
    EXPECT_EQ(rename(view, "Q2"), 0);
    // The record is not cleared between renames: three commands for Q1 and three for Q2 make six.
    ASSERT_EQ(sent().size(), 6u);
    EXPECT_EQ(sent()[5].second, 1);
    glob.planmode = 0;

    // Cancel, an empty name and names that would break the command send
    // nothing and change nothing.
    for (const char* text : {static_cast<const char*>(nullptr), "", "a}b", "a{b", "a\nb"})
        EXPECT_EQ(rename(view, text), -1) << (text ? text : "cancel");
    EXPECT_EQ(sent().size(), 6u);
    EXPECT_EQ(tabtitle(0), "Q2");
    for (casgrid* g : grids()) EXPECT_STREQ(g->tabname, "Q2");
}

}  // namespace
}  // namespace wintest
