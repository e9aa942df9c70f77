// The display sheet's commands: sorts, find, fitting by header borders,
// the drill-down to constituents, the report view following the
// selection and saving a user set.
#include <cstring>

#include "aggdispfix.h"
#include "core/cglob.h"
#include "mfc/wnd/findreplace.h"
#include "streams/ckdf.h"
#include "streams/fdio.h"
#include "link/ui/cusrfiledlg.h"

namespace aggdisp {
namespace {

using DispCmd = DispTest;

// FR2 and FC1 make grid rows 1 and 2 and column 1 the head, and the zeros hide nothing. Grid
// numbers are one above the sheet's, so the first data row is grid row 3 and the key column is
// grid column 2.
constexpr char krows[] = "RT(aggeyi) RK(Aggregates Sheet) FR2 FC1 HR1 HC0";

// Sheet row 1 heads; the key column 1 in data rows 2 to 7; a label column 2.
table keyrows(const std::vector<std::string>& keys) {
    table t = {{"", "Key", "Label"}, {"", "K", "L"}};
    int n = 0;
    // The count goes up before it is used, so the first data row is labelled row1.
    for (const std::string& k : keys) t.push_back({"", k, "row" + std::to_string(++n)});
    return t;
}

// Sorting goes by kind first and by value within a kind. The test runs both directions, and after
// each sort it loads the pair again to see that the files were sorted and not just the grid.
TEST_F(DispCmd, SortRowsByKindAndDirection) {
    setting("ShowAbbrevType", "1");
    struct row {
        std::vector<std::string> keys;
        int descending;
        std::vector<std::string> shown;
    };
    // Ascending puts text before integers and integers before reals, whatever their size: 1, 2,
    // 0.50, 1.50. Descending turns this round to 1.50, 0.50, 2, 1. Error and missing values stay
    // at the end in both directions.
    const row rows[] = {
        {{"n:3", "n:1", "n:2", "text", "er", "na"}, 0, {"text", "1", "2", "3", "(ER)", "(NA)"}},
        {{"n:3", "n:1", "n:2", "text", "er", "na"}, 1, {"3", "2", "1", "text", "(ER)", "(NA)"}},
        {{"r:1.5", "n:2", "r:0.5", "n:1"}, 0, {"1", "2", "0.50", "1.50"}},
        {{"r:1.5", "n:2", "r:0.5", "n:1"}, 1, {"1.50", "0.50", "2", "1"}},
    };
    for (const row& r : rows) {
        write("s1", keyrows(r.keys), krows);
        ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
        // The selection begins in the frozen rows: only data rows move.
        select(CGXRange(1, 2, dlg->grid.GetRowCount(), 2));
        // The command is sent as a button click, so the dialog's message map is tested along with
        // the sort itself.
        dlg->SendMessage(
            WM_COMMAND,
            MAKEWPARAM(r.descending ? caggckdispdlg::ksortrowsdesc : caggckdispdlg::ksortrowsasc, BN_CLICKED),
            0);
        EXPECT_EQ(column(2), r.shown) << r.descending;
        // The head row was part of the selection, so it could have been carried off by the sort;
        // it must still read K.
        EXPECT_EQ(cell(2, 2), "K");
        // The sorted order is the pair's from now on.
        ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
        EXPECT_EQ(column(2), r.shown);
    }
}

// The same order of kinds applies across columns, with the selected row as the key.
TEST_F(DispCmd, SortColumnsByTheSelectedRow) {
    setting("ShowAbbrevType", "1");
    write(
        "s1",
        {{"", "H", "x", "x", "x", "x"}, {"", "K", "n:3", "text", "n:1", "na"}, {"", "L", "a", "b", "c", "d"}},
        "RT(aggiye) FR1 FC2 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    // The selection starts in the two frozen columns, which stay where they are; the four data
    // columns from 3 on move.
    select(CGXRange(2, 1, 2, dlg->grid.GetColCount()));
    dlg->OnSortColsAsc();
    EXPECT_EQ(row(2), (std::vector<std::string>{"text", "1", "3", "(NA)"}));
    // Whole columns move and not just the key cells: "text" stood over b and "1" over c, so row 3
    // now reads b, c, a, d.
    EXPECT_EQ(row(3), (std::vector<std::string>{"b", "c", "a", "d"}));
    select(CGXRange(2, 1, 2, dlg->grid.GetColCount()));
    dlg->OnSortColsDesc();
    // Descending turns round text and numbers, but the missing value keeps the last place.
    EXPECT_EQ(row(2), (std::vector<std::string>{"3", "1", "text", "(NA)"}));
}

TEST_F(DispCmd, TwoKeyColumnsSortNothingButReload) {
    write("s1", keyrows({"n:3", "n:1"}), krows);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    // The pair changes behind the grid: the command still reloads it.
    write("s1", keyrows({"n:9", "n:8"}), krows);
    // The range spans columns 2 and 3, so there is no single key column to sort by.
    select(CGXRange(3, 2, 4, 3));
    dlg->OnSortRowsAsc();
    // Ascending order would give 8, 9. The result 9, 8 shows new values from the files in unsorted
    // order, hence a reload without a sort.
    EXPECT_EQ(column(2), (std::vector<std::string>{"9", "8"}));
}

// The grid is still filled when its two files go, and the sort works on the files, so it has to
// report them by name.
TEST_F(DispCmd, SortWithoutThePairSaysSo) {
    write("s1", keyrows({"n:3", "n:1"}), krows);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    const std::string f = std::string(glob.tmpdir) + "/s1.f", v = std::string(glob.tmpdir) + "/s1.v";
    std::remove(f.c_str());
    std::remove(v.c_str());
    mxtest::responder r{
        {mx::modal_kind::message_box, "", "Unable to open " + f + ", " + v, mxtest::answer(IDOK)}};
    dlg->OnSortRowsAsc();
    // The responder counts the boxes it answered; one is expected, naming both files, and not one
    // box for each file.
    EXPECT_EQ(r.seen(), 1u);
}

TEST_F(DispCmd, FindHitMissAndCase) {
    write("s1", {{"", "a", "b"}, {"", "x", "ABC"}, {"", "abc", "y"}}, "RT(aggeyi) FR1 FC0 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    // Without a current cell the search starts at the beginning of the sheet.
    dlg->grid.ResetCurrentCell();
    // Match case off: "abc" in column 2, then "ABC" in column 3.
    EXPECT_EQ(dlg->findnext("abc", 0), 1);
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(dlg->grid.GetCurrentCell(&r, &c));
    // The hit is in row 3 although ABC stands higher up in row 2: the search runs down column 2
    // before it goes on to column 3.
    EXPECT_EQ(r, 3u);
    EXPECT_EQ(c, 2u);
    // The second call goes on from the cell found by the first, which is why it reaches ABC and
    // does not stop at abc again.
    EXPECT_EQ(dlg->findnext("abc", 0), 1);
    ASSERT_TRUE(dlg->grid.GetCurrentCell(&r, &c));
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 3u);
    {
        mxtest::responder box{
            {mx::modal_kind::message_box, "Find", "Cannot find 'zzz'", mxtest::answer(IDOK)}};
        EXPECT_EQ(dlg->findnext("zzz", 0), 0);
    }
    {
        mxtest::responder box{
            {mx::modal_kind::message_box, "Find", "Cannot find 'ABC'", mxtest::answer(IDOK)}};
        // The current cell goes back to the top left so that both spellings lie ahead. With match
        // case on, abc in column 2 is passed over.
        dlg->grid.SetCurrentCell(1, 1);
        EXPECT_EQ(dlg->findnext("ABC", 1), 1);
        // The search does not come round to the cell it stands on, so the second call finds
        // nothing. This is the call that the box above answers.
        EXPECT_EQ(dlg->findnext("ABC", 1), 0);
    }
    write("s1", {{"", "a"}}, "RT(aggeyi) FR1 FC0 HR0 HC0");
    // A load that finds no files leaves an empty grid, which has its own message in place of
    // "Cannot find".
    dlg->loadcmd("rcs,none");
    mxtest::responder box{
        {mx::modal_kind::message_box, "Find", "No rows or columns present", mxtest::answer(IDOK)}};
    EXPECT_EQ(dlg->findnext("a", 0), 0);
}

TEST_F(DispCmd, CtrlFShowsOneFindDialog) {
    write("s1", {{"", "a"}, {"", "b"}}, "RT(aggeyi) FR1 FC0 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    ASSERT_TRUE(mxtest::press_key(dlg->grid.m_hWnd, 'F', MK_CONTROL));
    ASSERT_NE(dlg->finddlg, nullptr);
    // The pointer is kept to show that the button brings back the hidden dialog and does not make
    // a second one.
    CFindReplaceDialog* first = dlg->finddlg;
    EXPECT_TRUE(first->IsWindowVisible());
    first->ShowWindow(SW_HIDE);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, caggckdispdlg::kfind));
    EXPECT_EQ(dlg->finddlg, first);
    EXPECT_TRUE(first->IsWindowVisible());
}

TEST_F(DispCmd, HeaderBorderDoubleClickFitsSelectedColumns) {
    write("s1",
          {{"", "h", "h", "h", "h"}, {"", "a much longer text", "another long text", "third long text", "x"}},
          "RT(aggeyi) FR1 FC0 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    caggckdispdlg::crcsrcod& g = dlg->grid;
    // All four columns start far too narrow, so a fitted one stands out clearly and an untouched
    // one still measures 10.
    for (ROWCOL c = 1; c <= 4; ++c) g.SetColWidth(c, c, 10);
    select(CGXRange().SetCols(1, 3));
    RECT rc;
    ASSERT_TRUE(g.GetCellRect(0, 2, &rc));
    // One pixel inside the right edge of header cell 2 counts as the border. The double-click
    // there is on one column but has to fit the three selected ones.
    ASSERT_TRUE(mxtest::double_click_at(g.m_hWnd, rc.right - 1, (rc.top + rc.bottom) / 2));
    mxtest::pump();
    for (ROWCOL c = 1; c <= 3; ++c) EXPECT_GT(g.GetColWidth(c), 40) << c;
    // Column 4 lies outside the selection and keeps its width.
    EXPECT_EQ(g.GetColWidth(4), 10);
}

TEST_F(DispCmd, DrillDownShowsTheMatchingConstituents) {
    write("s1", aggsheet(), kaggspec);
    write("s2", conssheet(), kconsspec);
    // The constituents sheet is named before the main sheet is loaded, and the load then prepares
    // the data cells for the drill-down.
    dlg->setconstrcs("s2");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    caggckdispdlg::crcsrcod& g = dlg->grid;
    // A double-click on the data cell of Cement, FY2020 Sales.
    RECT rc;
    ASSERT_TRUE(g.GetCellRect(4, 3, &rc));
    ASSERT_TRUE(mxtest::double_click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    EXPECT_STREQ(dlg->rowlabel, "Cement");
    EXPECT_STREQ(dlg->collabel, "Sales");
    // A data cell asks for its one column and leaves the count at -1; a cell in the last head
    // column, further down, gives a positive count.
    EXPECT_EQ(dlg->drillcount, -1);
    // The double-click only notes the labels. The window opens when the timer runs out, which the
    // test brings about without waiting.
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, caggckdispdlg::ktimerdrill));
    ASSERT_NE(dlg->child, nullptr);
    caggckdispdlg* child = dlg->child;
    EXPECT_TRUE(child->IsWindowVisible());
    char caption[200];
    child->GetWindowText(caption, sizeof caption);
    EXPECT_EQ(std::string(caption), std::string("Constituents (Output: ") + dlg->drillname + ")");
    EXPECT_EQ(std::strncmp(dlg->drillname, "s2_", 3), 0);
    // The name is that of the constituents sheet, an underline and four digits: 2 + 1 + 4 = 7
    // characters.
    EXPECT_EQ(std::strlen(dlg->drillname), 7u);
    EXPECT_EQ(child->grid.GetColCount(), 3u);
    EXPECT_EQ(cell(child, 4, 2), "Alpha");
    EXPECT_EQ(cell(child, 4, 3), "5");
    EXPECT_EQ(cell(child, 5, 3), "6");
    // The child offers the user set, not the drill-down.
    EXPECT_TRUE(child->GetDlgItem(caggckdispdlg::ksaveset)->IsWindowVisible());
    render(child->m_hWnd, "aggdisp_child.png");

    // On the last head column: as many columns as the display has data
    // columns; the child is reused and the earlier pair goes.
    const std::string first = dlg->drillname;
    ASSERT_EQ(dlg->drilllabels(5, 2), 0);
    EXPECT_STREQ(dlg->rowlabel, "Steel");
    EXPECT_STREQ(dlg->collabel, "Sales");
    // The display has 4 columns, of which 2 are head, so the count is 2. The child then gets its 2
    // head columns and 2 data columns, where the first drill-down had 2 and 1.
    EXPECT_EQ(dlg->drillcount, 2);
    dlg->showconstituents();
    EXPECT_EQ(dlg->child, child);
    EXPECT_EQ(child->grid.GetColCount(), 4u);
    EXPECT_EQ(cell(child, 3, 3), "Sales");
    EXPECT_EQ(cell(child, 5, 3), "8");
    EXPECT_EQ(cell(child, 4, 4), "7");
    EXPECT_FALSE(exists(first));
    // No drill-down in the head area.
    EXPECT_EQ(dlg->drilllabels(3, 3), -1);
    // Column 1 is refused although it is head like column 2: of the head columns, the last one
    // alone starts a drill-down.
    EXPECT_EQ(dlg->drilllabels(4, 1), -1);
}

// A drill-down writes its pair under a drawn name, and this must not overwrite files that are
// already there. With 9999 of the 10000 names taken, success cannot be luck.
TEST_F(DispCmd, DrillDownNamesNeverReplaceAPair) {
    write("s2", conssheet(), kconsspec);
    // Every name but one is taken: the draw finds the free one.
    for (int i = 0; i < 10000; ++i) {
        if (i == 4711) continue;
        char name[20];
        std::snprintf(name, sizeof name, "s2_%04d.f", i);
        // One file of the pair is enough to make a name count as taken; no matching .v file is
        // written here.
        dir.write(name, "");
    }
    dlg->setconstrcs("s2");
    write("s1", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    ASSERT_EQ(dlg->drilllabels(4, 3), 0);
    dlg->showconstituents();
    EXPECT_STREQ(dlg->drillname, "s2_4711");
}

TEST_F(DispCmd, SelectionLinkSendsTheLines) {
    repviewer viewer;
    write("s1", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    caggckdispdlg::crcsrcod& g = dlg->grid;
    // The current cell and the selection are separate in the grid. Both are set, because both have
    // a part in what is sent.
    g.SetCurrentCell(4, 3);
    select(CGXRange(4, 3, 5, 3));
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, caggckdispdlg::ktimerlink));
    const std::string opts = "select{1} visible{1} checkunique{1}";
    // The old selection in the report is cleared first. Then a line goes out for each selected
    // row, made of its data values: 3 and 1.50 become "3 ~ 1.50" with the key Cement. The current
    // cell's line comes last once more, this time with 1 in the flag field.
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{
                                "clearselections||0|", "ongo|1|3 ~ 1.50|Cement|0|" + opts,
                                "ongo|1|1 ~ 2.50|Steel|0|" + opts, "ongo|1|3 ~ 1.50|Cement|1|" + opts}));
    // Indicator rows send nothing but the clearing.
    viewer.calls.clear();
    // The layout word aggiye turns the same cells into a sheet with indicators in its rows, which
    // have no line in the report to go to.
    write("s1", aggsheet(), "RT(aggiye) RK(Aggregates Sheet) FR3 FC2 HR1 HC1 OEFLOW(1) OERC(-1) DERC(0|1)");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    g.SetCurrentCell(4, 3);
    g.sendongo();
    EXPECT_EQ(viewer.calls, (std::vector<std::string>{"clearselections||0|"}));
    // Without a report view nothing goes.
    viewer.calls.clear();
    viewer.open = 0;
    g.sendongo();
    EXPECT_TRUE(viewer.calls.empty());
}

TEST_F(DispCmd, UserSetNames) {
    write("s2x", conssheet(), kconsspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s2x"), 0);
    // The names the company selection refuses are refused here too; a dot
    // would make "q1.2024.psu".
    for (const char* name : {"1abc", "", "q1.2024", "my set", "set."}) {
        // The names fail for different reasons: a digit in front, no text, a dot within or at the
        // end, a blank.
        dlg->SetDlgItemText(caggckdispdlg::ksetname, name);
        mxtest::responder box{
            {mx::modal_kind::message_box, "", "Please enter a valid userset name", mxtest::answer(IDOK)}};
        dlg->OnFileSet();
        EXPECT_EQ(box.seen(), 1u) << name;
        // The box alone is not enough; a refused name must not leave a file behind either.
        EXPECT_FALSE(fexist(dir.file(std::string(name) + ".psu").c_str())) << name;
    }
    // Two selected rows, a valid name: the keyed file, then the dialog.
    select(CGXRange().SetRows(4, 5));
    dlg->SetDlgItemText(caggckdispdlg::ksetname, "set1");
    {
        // The dialog is cancelled, yet both files are checked below: they are written before it
        // opens and stay after a cancel.
        mxtest::responder box{{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cusrfiledlg::IDD}};
        dlg->OnFileSet();
        EXPECT_EQ(box.seen(), 1u);
    }
    const std::string plain = mxtest::TempDir::read(dir.file("set_s2x.psu"));
    // Rows 4 and 5 are the first two data rows, and their company codes go out one to a line. The
    // plain file takes its name from the sheet s2x and not from the set.
    EXPECT_EQ(plain, "C1\nC2\n");
    tkdf<20> kdf;
    ASSERT_EQ(kdf.setpath(dir.file("set1.psu").c_str()), 0);
    char member[200] = "";
    kdf.extv(member, sizeof member, "usersets", "?");
    // The keyed file carries the same list as the plain one, as the value of its usersets key.
    EXPECT_STREQ(member, "C1\nC2\n");
    EXPECT_EQ(kdf.vmd5(), 0);
    // Nothing selected and no current cell: every data row.
    dlg->grid.SetSelection(0);
    // Clearing the selection is not enough, since the current cell can remain without one; both
    // must be gone for this case.
    dlg->grid.ResetCurrentCell();
    {
        mxtest::responder box{{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cusrfiledlg::IDD}};
        dlg->OnFileSet();
    }
    // The set name is still set1, so this run replaces the earlier files. The plain file has to
    // hold the new list alone, now with C3.
    EXPECT_EQ(mxtest::TempDir::read(dir.file("set_s2x.psu")), "C1\nC2\nC3\n");
}

}  // namespace
}  // namespace aggdisp
