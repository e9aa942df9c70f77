// The sheet commands: sorts, deletions, their command texts and the pair
// they leave; copy; the verbs.
#include <cstring>

#include "core/cglob.h"
#include "core/rtc.h"
#include "fields/ffvf.h"
#include "gridtest.h"
#include "output/cosmultidlg.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "win32/ui.h"

namespace gridtest {
namespace {

using CmdTest = GridTest;
using mx::modal_kind;

enum class sel { cell, cols, rows, cells };
struct selection {
    sel kind;
    ROWCOL a, b, c = 0, d = 0;  // cell (a, b); cols/rows a..b; cells (a, b)-(c, d)
};

// A cell only moves the current cell and leaves no range selected, which lets the tests show that
// a command falls back on the current cell.
void select(coutdvgrid* s, const selection& x) {
    s->SetSelection(nullptr);
    CGXRange r;
    switch (x.kind) {
    case sel::cell: s->SetCurrentCell(x.a, x.b); return;
    case sel::cols: r.SetCols(x.a, x.b); break;
    case sel::rows: r.SetRows(x.a, x.b); break;
    case sel::cells: r.SetCells(x.a, x.b, x.c, x.d); break;
    }
    s->SelectRange(r, TRUE);
}

// Skips the layout row and the heading row; index 1 is grid column 2, since the table counts from
// 0. A table of two rows or fewer gives no names.
std::vector<std::string> names(const table& t) {
    std::vector<std::string> out;
    for (std::size_t r = 2; r < t.size(); ++r) out.push_back(t[r][1]);
    return out;
}

TEST_F(CmdTest, SortsAndDeletionsTable) {
    using V = std::vector<std::string>;
    struct row {
        const char* what;
        selection s;
        const char* change;  // after "MakeOntopSheet -rcsname{sheet}\n"; null: nothing sent
        V rows;              // names of the reloaded grid and of the pair
    };
    // The sheet has two heading rows, and the command counts columns from 0: a cell at row 4,
    // column 3 is sent as fromrow 4 - 2 = 2 and key 3 - 1 = 2. Cells in rows 1 to 4 lose the two
    // heading rows, leaving fromrow 1 and 2 rows. By column 3, Alpha's 5 and Gamma's 7 precede
    // Beta's 3.20 because integers go before reals.
    const row rows[] = {
        {"one data cell sorts one row",
         {sel::cell, 4, 3},
         "SortRows -fromrow{2} -rows{1} -bycol{asc 2}",
         V{"Alpha", "Beta", "Gamma"}},
        {"integers before reals, ascending",
         {sel::cols, 3, 3},
         "SortRows -fromrow{1} -rows{3} -bycol{asc 2}",
         V{"Alpha", "Gamma", "Beta"}},
        {"errors, nulls, not available last",
         {sel::cols, 4, 4},
         "SortRows -fromrow{1} -rows{3} -bycol{asc 3}",
         V{"Alpha", "Gamma", "Beta"}},
        {"two key columns: nothing", {sel::cols, 3, 4}, nullptr, V{"Alpha", "Beta", "Gamma"}},
        {"heading rows are not sorted",
         {sel::cells, 1, 5, 4, 5},
         "SortRows -fromrow{1} -rows{2} -bycol{asc 4}",
         V{"Alpha", "Beta", "Gamma"}},
    };
    for (const row& r : rows) {
        ASSERT_EQ(load(companies()), 0);
        sent().clear();
        select(sheet, r.s);
        // Two key columns are also answered with 0; that nothing was sorted shows only in the
        // empty list of sent commands and the unchanged order.
        EXPECT_EQ(sheet->sortrows(0), 0) << r.what;
        if (r.change) {
            ASSERT_EQ(sent().size(), 1u) << r.what;
            EXPECT_EQ(sent()[0].first, std::string("MakeOntopSheet -rcsname{sheet}\n") + r.change) << r.what;
        } else {
            EXPECT_TRUE(sent().empty()) << r.what;
        }
        EXPECT_EQ(column(2), r.rows) << r.what;
        EXPECT_EQ(names(readsheet(base)), r.rows) << r.what;
    }
}

TEST_F(CmdTest, DescendingKeepsErrorsNullsAndNotAvailableLast) {
    struct row {
        ROWCOL col;
        std::vector<std::string> names;
    };
    // Column 4 gives the same order here as ascending, so descending is not simply the ascending
    // result turned round; column 3 does turn round fully, as its cells all hold numbers.
    for (const row& r : {row{3, {"Beta", "Gamma", "Alpha"}}, row{4, {"Alpha", "Gamma", "Beta"}},
                         row{5, {"Beta", "Gamma", "Alpha"}}}) {
        ASSERT_EQ(load(companies()), 0);
        select(sheet, {sel::cols, r.col, r.col});
        ASSERT_EQ(sheet->sortrows(1), 0);
        EXPECT_EQ(column(2), r.names) << r.col;
    }
    // The list is not cleared between rows, so the last entry belongs to column 5, sent as key 4.
    // The text up to the first line feed is the MakeOntopSheet line.
    EXPECT_EQ(sent().back().first.substr(sent().back().first.find('\n') + 1),
              "SortRows -fromrow{1} -rows{3} -bycol{dsc 4}");
}

TEST_F(CmdTest, ColumnSortAndDeletionsSendTheirTexts) {
    struct row {
        const char* what;
        selection s;
        int which;  // 0 sortcols asc, 1 deletecols, 2 deleterows
        const char* change;
        std::size_t rows, cols;  // of the pair afterwards
    };
    // Column sorts count fromcol from the first data column, 5 - 2 = 3, while the key row and the
    // scol of a deletion are only one below the grid's number: row 4 gives 3 and column 5 gives 4.
    // Selecting columns 2 to 3 for deletion drops the heading column 2, so one column goes and 6
    // of 7 remain.
    const row rows[] = {
        {"column sort of 5..7 by row 4",
         {sel::cells, 4, 5, 4, 7},
         0,
         "SortCols -fromcol{3} -cols{3} -byrow{asc 3}",
         5,
         7},
        {"column deletion of 5..7", {sel::cols, 5, 7}, 1, "DeleteCols -scol{4} -ncols{3} ", 5, 4},
        {"deletion starts at the first data column",
         {sel::cols, 2, 3},
         1,
         "DeleteCols -scol{2} -ncols{1} ",
         5,
         6},
        {"row deletion", {sel::rows, 4, 4}, 2, "DeleteRows -info{TOP|2|1} ", 4, 7},
        {"the current cell's row", {sel::cells, 3, 2, 3, 2}, 2, "DeleteRows -info{TOP|1|1} ", 4, 7},
    };
    for (const row& r : rows) {
        ASSERT_EQ(load(companies()), 0);
        sent().clear();
        select(sheet, r.s);
        if (r.which == 0)
            sheet->sortcols(0);
        else if (r.which == 1)
            sheet->deletecols();
        else
            sheet->deleterows();
        ASSERT_EQ(sent().size(), 1u) << r.what;
        EXPECT_EQ(sent()[0].first, std::string("MakeOntopSheet -rcsname{sheet}\n") + r.change) << r.what;
        const table t = readsheet(base);
        EXPECT_EQ(t.size(), r.rows) << r.what;
        EXPECT_EQ(t.empty() ? 0 : t[0].size(), r.cols) << r.what;
        EXPECT_EQ(sheet->GetRowCount(), r.rows) << r.what;
        EXPECT_EQ(sheet->GetColCount(), r.cols) << r.what;
    }
}

TEST_F(CmdTest, RowRangesLargestFirst) {
    struct row {
        std::vector<ROWCOL> rows;
        int fr;
        const char* info;
        int count;
    };
    // With two heading rows, 10 and 11 become start 8, length 2, and 5 to 7 become start 3, length
    // 3. The highest run comes first, so removing it leaves the numbers of the runs after it in
    // the list valid. Heading rows are dropped: 2, 3, 4 leaves start 1, length 2.
    for (const row& r : {row{{5, 6, 7, 10, 11}, 2, "TOP|8|2@TOP|3|3", 2}, row{{1, 2}, 2, "", 0},
                         row{{2, 3, 4}, 2, "TOP|1|2", 1}, row{{3, 5, 7}, 2, "TOP|5|1@TOP|3|1@TOP|1|1", 3}}) {
        CRowColArray a;
        for (ROWCOL x : r.rows) a.Add(x);
        int n = -1;
        EXPECT_EQ(coutdvgrid::rowranges(a, r.fr, &n), r.info);
        EXPECT_EQ(n, r.count);
    }
}

TEST_F(CmdTest, DeletionMessages) {
    ASSERT_EQ(load(companies()), 0);
    sent().clear();
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "No valid rows for deletion", mxtest::answer(IDOK)}});
        select(sheet, {sel::rows, 2, 2});
        sheet->deleterows();
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(readsheet(base).size(), 5u);
    // With an empty path the sort fails without a message, while a path to absent files brings one
    // up.
    cvu::cmd(sheet, "resetfvpath", "");
    EXPECT_EQ(sheet->sortrows(0), -1);
    cvu::cmd(sheet, "resetfvpath", dir.file("gone").c_str());
    {
        mxtest::responder r({{modal_kind::message_box, "", "Unable to open", mxtest::answer(IDOK)}});
        EXPECT_EQ(sheet->sortrows(0), -1);
    }
}

TEST_F(CmdTest, PlanFlagTravelsWithTheCommand) {
    ASSERT_EQ(load(companies()), 0);
    sent().clear();
    // The recorder keeps the flag as the second value of the entry, beside the text. The flag is
    // global, so it goes back to 0 at the end for the tests that follow.
    glob.planmode = 1;
    select(sheet, {sel::cols, 3, 3});
    EXPECT_EQ(sheet->sortrows(0), 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].second, 1);
    glob.planmode = 0;
}

TEST_F(CmdTest, HeadingListAndMultipleKeys) {
    table t = companies();
    t[1][4] = "";  // "Staff" is left out of the row candidates
    writesheet(base, t);
    chfvkv::cffvf files((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&files);
    ASSERT_EQ(w.load(), 0);
    // The number after ~ is the column's own place, so leaving out the empty heading makes the
    // list jump from ~3 to ~5. With 0 the same call lists the rows by name, heading row included.
    EXPECT_EQ(coutdvgrid::headinglist(w, 1, 1, 2, 1, 2), "Name ~1|Sales ~2|Margin ~3|Since ~5|Note ~6|");
    EXPECT_EQ(coutdvgrid::headinglist(w, 0, 1, 2, 1, 2), "Name ~1|Alpha ~2|Beta ~3|Gamma ~4|");
    w.save(0);
    // Each key gets the table for its own direction appended, so plus and minus keys carry
    // different ones; an empty text stays empty.
    EXPECT_EQ(coutdvgrid::multikeys("5 + |3 -"),
              "5 +  *50 S52 D57 N56 R55 E60 ~70 X80|3 - *50 S52 D54 N56 R58 E40 ~30 X20");
    EXPECT_EQ(coutdvgrid::multikeys(""), "");
}

TEST_F(CmdTest, CopyLeavesOutHiddenHeaders) {
    CGXRangeList list;
    list.AddTail(new CGXRange(CGXRange().SetCols(3, 4)));
    list.AddTail(new CGXRange(1, 1, 2, 2));
    list.AddTail(new CGXRange(3, 3, 4, 4));
    // The ranges are rewritten in the list itself, for a sheet of 5 rows and 7 columns with row 1
    // and column 1 hidden. Whole columns 3 to 4 become rows 2 to 5 of them, and (1,1)-(2,2)
    // shrinks to the cell (2,2).
    coutdvgrid::clipcopyranges(&list, 5, 7, 1, 1);
    POSITION p = list.GetHeadPosition();
    EXPECT_EQ(*list.GetNext(p), CGXRange(2, 3, 5, 4));
    EXPECT_EQ(*list.GetNext(p), CGXRange(2, 2, 2, 2));
    EXPECT_EQ(*list.GetNext(p), CGXRange(3, 3, 4, 4));
    CGXRangeList tiny;
    tiny.AddTail(new CGXRange(1, 1));
    // A sheet of one cell keeps its range, although clipping the hidden headers would leave
    // nothing of it.
    coutdvgrid::clipcopyranges(&tiny, 1, 1, 1, 1);
    EXPECT_EQ(*tiny.GetHead(), CGXRange(1, 1));

    ASSERT_EQ(load(companies()), 0);
    select(sheet, {sel::cols, 2, 3});
    EXPECT_EQ(cvu::cmd(sheet, "copy"), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    const std::string text(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    CloseClipboard();
    EXPECT_EQ(text, "Name\tSales\r\nAlpha\t5\r\nBeta\t3.20\r\nGamma\t7\r\n");
    // 35 is 5 rows by 7 columns, the whole sheet, not the 8 cells in the text.
    EXPECT_EQ(sheet->copiedcells, 35);
}

TEST_F(CmdTest, CopyWithoutSelectionAsks) {
    ASSERT_EQ(load(companies()), 0);
    sheet->SetSelection(nullptr);
    sheet->ResetCurrentCell();
    mxtest::responder r(
        {{modal_kind::message_box, "", "Please select content to copy", mxtest::answer(IDOK)}});
    cvu::cmd(sheet, "copy");
}

TEST_F(CmdTest, Verbs) {
    char buf[coutdvgrid::kpathsize] = {};
    EXPECT_EQ(cvu::cmdr(sheet, buf, "getrcspath"), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(cvu::cmd(sheet, "canzoom"), 0);  // never loaded: FR = FC = 0
    struct zoom {
        const char* verb;
        int from, to;
    };
    // 33 stays put while 34 still steps down to 26, so the lower limit is checked before the step
    // and the result may lie under it.
    for (const zoom& z : {zoom{"zoomout", 33, 33}, zoom{"zoomout", 34, 26}, zoom{"zoomin", 100, 133},
                          zoom{"zoomnormal", 50, 100}}) {
        sheet->SetZoom(z.from);
        EXPECT_EQ(cvu::cmd(sheet, z.verb), 0);
        EXPECT_EQ(sheet->GetZoom(), z.to) << z.verb << " " << z.from;
    }
    ASSERT_EQ(load(companies()), 0);
    struct area {
        int l, t, r, b, rc;
    };
    // The sheet is 7 columns by 5 rows, and right and bottom may reach but not pass these. The
    // refused areas also switch off the print area that the first one set.
    for (const area& a :
         {area{0, 0, 7, 5, 0}, area{0, 0, 8, 5, -1}, area{0, 0, 7, 6, -1}, area{-1, 0, 1, 1, -1}}) {
        EXPECT_EQ(cvu::cmd(sheet, "setprintarea", a.l, a.t, a.r, a.b), a.rc);
        EXPECT_EQ(sheet->printareaset, a.rc == 0 ? 1 : 0);
    }
    EXPECT_EQ(cvu::cmd(sheet, "clearprintarea"), 0);
    EXPECT_EQ(sheet->printareaset, 0);
    {
        // The sheet's codes are no company's: the user is told, the verb
        // still answers 0.
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", coutdvgrid::knoaddresses, mxtest::answer(IDOK)}});
        EXPECT_EQ(cvu::cmd(sheet, "labels"), 0);
    }
    sent().clear();
    EXPECT_EQ(cvu::cmd(sheet, "clear"), 0);
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].first, "ClearSheet -rcsname{sheet}");
    // A new path deletes the old pair.
    cvu::cmd(sheet, "resetfvpath", dir.file("next").c_str());
    EXPECT_FALSE(fexist((base + ".f").c_str()));
    EXPECT_FALSE(fexist((base + ".v").c_str()));
}

TEST_F(CmdTest, MultipleSortThroughTheDialog) {
    ASSERT_EQ(load(companies()), 0);
    sent().clear();
    // Keys: Staff descending, then Name ascending; the last key's table
    // serves both.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND h) {
                              auto* d = dynamic_cast<cosmultidlg*>(CWnd::FromHandle(h));
                              ASSERT_NE(d, nullptr);
                              // The candidates count from 0 and their labels from 1, so entry 3 is
                              // column 4. flip(0) turns the first chosen key to descending; Name
                              // is added after that and stays ascending.
                              d->candidates.SetCurSel(3);  // "4. Staff"
                              d->addselected();
                              d->flip(0);
                              d->candidates.SetCurSel(0);  // "1. Name"
                              d->addselected();
                              mxtest::click(h, IDOK);
                          }),
                          cosmultidlg::IDD}});
    EXPECT_EQ(sheet->sortrowsmulti(), 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].first,
              "MakeOntopSheet -rcsname{sheet}\nSortRows -fromrow{1} -rows{3} -bycol{dsc 4|asc 1}");
    EXPECT_EQ(column(2), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
}

TEST_F(CmdTest, RegisteredKindsMakeGridSheets) {
    for (const char* kind :
         {"Company Sheet", "Index Sheet", "Aggregates Sheet", "Aggregate Indicator Sheet"}) {
        cvu::cv* unit = nullptr;
        const std::string text = std::string(kind) + "|outdu";
        ASSERT_EQ(rtccreate(rtcout, kind, &unit, &host, text.c_str()), 0) << kind;
        auto* made = dynamic_cast<coutdvgrid*>(unit);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->created, 1);
        EXPECT_STREQ(made->name(), kind);
        // The object is gone after this verb, so neither made nor unit may be dereferenced any
        // more.
        EXPECT_EQ(cvu::cmd(made, "delete"), 0);  // the entry destroys it
        EXPECT_EQ(cvu::cv::islinked(unit), 0);
    }
    // A pointer that is not null beforehand proves that the failed creation itself writes null;
    // the value is never dereferenced here.
    cvu::cv* unit = reinterpret_cast<cvu::cv*>(1);
    EXPECT_NE(rtccreate(rtcout, "Index Sheet", &unit, &host, "no words"), 0);
    EXPECT_EQ(unit, nullptr);
}

TEST_F(CmdTest, CtrlArrowsJumpToTheFirstDataCellAndDeleteIsSwallowed) {
    ASSERT_EQ(load(companies()), 0);
    sheet->SetCurrentCell(5, 6);
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(mxtest::press_key(sheet->GetSafeHwnd(), VK_UP, MK_CONTROL));
    sheet->GetCurrentCell(&r, &c);
    EXPECT_EQ(r, 3u);
    EXPECT_EQ(c, 6u);
    ASSERT_TRUE(mxtest::press_key(sheet->GetSafeHwnd(), VK_LEFT, MK_CONTROL));
    sheet->GetCurrentCell(&r, &c);
    EXPECT_EQ(r, 3u);
    EXPECT_EQ(c, 3u);
    EXPECT_TRUE(sheet->OnGridKeyDown(VK_DELETE, 1, 0));
    EXPECT_EQ(cell(3, 3), "5");
    // A broken layout text in cell (1, 1) gives FR = FC = 0.
    sheet->LockReadOnly(FALSE);
    sheet->SetValueRange(CGXRange(1, 1), "FR(x");
    sheet->SetCurrentCell(5, 6);
    ASSERT_TRUE(mxtest::press_key(sheet->GetSafeHwnd(), VK_UP, MK_CONTROL));
    sheet->GetCurrentCell(&r, &c);
    EXPECT_EQ(r, 1u);
}

TEST_F(CmdTest, HiddenHeadersCannotBeResizedWithoutTheAccessPoint) {
    ASSERT_EQ(load(companies()), 0);
    const int apn = glob.apn;
    // With apn 0 the hidden first row and column are fixed while column 2 can still be sized. The
    // old value is kept because glob outlives the test.
    glob.apn = 0;
    EXPECT_FALSE(sheet->OnTrackColWidth(1));
    EXPECT_FALSE(sheet->OnTrackRowHeight(1));
    EXPECT_TRUE(sheet->OnTrackColWidth(2));
    glob.apn = 1;
    EXPECT_TRUE(sheet->OnTrackColWidth(1));
    glob.apn = apn;
}

TEST_F(CmdTest, FindGoesDownThenAcrossAndWraps) {
    ASSERT_EQ(load(companies()), 0);
    sheet->SetCurrentCell(3, 2);
    struct row {
        const char* text;
        int matchcase;
        ROWCOL r, c;
    };
    // Each search starts where the last one ended, so the order counts: three is found across in
    // column 7, then Alpha wraps round to row 3, column 2. A row of 0 marks a text that must not
    // be found.
    for (const row& x :
         {row{"gamma", 0, 5, 2}, row{"GAMMA", 1, 0, 0}, row{"three", 0, 5, 7}, row{"Alpha", 1, 3, 2}}) {
        if (!x.r) {
            mxtest::responder resp(
                {{modal_kind::message_box, "Find", "Cannot find 'GAMMA'", mxtest::answer(IDOK)}});
            EXPECT_EQ(sheet->findnext(x.text, x.matchcase), 0);
            continue;
        }
        EXPECT_EQ(sheet->findnext(x.text, x.matchcase), 1) << x.text;
        ROWCOL r = 0, c = 0;
        sheet->GetCurrentCell(&r, &c);
        EXPECT_EQ(r, x.r) << x.text;
        EXPECT_EQ(c, x.c) << x.text;
    }
}

// The right-click menu: plot and constituent items greyed but on an
// aggregate indicator sheet (by the selection there); a chosen item reaches
// the sheet's command ("Clear All").
TEST_F(CmdTest, RightClickMenuRunsTheSheetCommands) {
    struct row {
        const char* kind;
        UINT command;
        bool picked;
    };
    for (const row& x :
         {row{"Company Sheet", 33260, false}, row{"Company Sheet", 33266, false},
          row{"Aggregate Indicator Sheet", 33266, true}, row{"Aggregate Indicator Sheet", 33260, true},
          row{"Aggregate Indicator Sheet", 33264, false}}) {
        makesheet(x.kind);
        ASSERT_EQ(load(companies()), 0);
        sheet->SetCurrentCell(3, 3);
        // It starts as the opposite of the expected value, so the check fails if the menu never
        // opens.
        bool picked = !x.picked;
        mxtest::responder r({{modal_kind::popup_menu, "", "Plot Histogram", mxtest::run([&](HWND) {
                                  picked = mxtest::pick_menu(x.command);
                                  if (!picked) mxtest::pick_menu(33153);  // a ranking item: no effect
                              })}});
        sheet->OnRButtonClickedRowCol(3, 3, 0, CPoint(10, 10));
        mxtest::pump();
        EXPECT_EQ(picked, x.picked) << x.kind << " " << x.command;
    }
    sent().clear();
    mxtest::responder r(
        {{modal_kind::popup_menu, "", "Clear All", mxtest::run([](HWND) { mxtest::pick_menu(32921); })}});
    sheet->OnRButtonClickedRowCol(3, 2, 0, CPoint(10, 10));
    mxtest::pump();
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].first, "ClearSheet -rcsname{sheet}");
}

}  // namespace
}  // namespace gridtest
