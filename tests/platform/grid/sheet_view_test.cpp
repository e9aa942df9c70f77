// The grid window offscreen on sheets: hidden, frozen, header and covered
// cells and zoom probed in grabs; mouse selection, the hit and track
// hooks, editing hooks, keys, copy and paste through the clipboard,
// fitting against the GDI measure, radio, labelled check-box, drawn and
// window cells, tooltips.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/clipboard.h"
#include "mfc/base/restables.h"
#include "grid/view/gxall.h"
#include "gridcolours.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

using gridtest::kBlue;
using gridtest::kFace;
using gridtest::kGreen;
using gridtest::kRed;
using gridtest::kWhite;
const COLORREF kYellow = RGB(255, 255, 0);

std::string at(ROWCOL r, ROWCOL c) { return std::to_string(r) + "," + std::to_string(c); }

// A grid that records its hooks.
struct hook_grid : CGXGridWnd {
    std::vector<std::string> calls;
    BOOL refuse_track = FALSE;
    BOOL refuse_validate = FALSE;
    BOOL filter_digits = FALSE;
    void OnModifyCell(ROWCOL r, ROWCOL c) override {
        calls.push_back("modify " + at(r, c));
        if (!filter_digits) return;
        // Keeps the digits of the text being typed.
        CString text, digits;
        GetControl(r, c)->GetCurrentText(text);
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] >= '0' && text[i] <= '9') digits += text[i];
        if (digits != text) GetControl(r, c)->SetCurrentText(digits);
    }
    BOOL OnValidateCell(ROWCOL r, ROWCOL c) override {
        calls.push_back("validate " + at(r, c));
        return !refuse_validate;
    }
    BOOL OnDeleteCell(ROWCOL r, ROWCOL c) override {
        calls.push_back("delete " + at(r, c));
        return TRUE;
    }
    BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override {
        if (ch == VK_UP && GetKeyState(VK_CONTROL) < 0) {
            calls.push_back("ctrl+up");
            return TRUE;
        }
        return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
    }
    BOOL OnLButtonHitRowCol(ROWCOL hr, ROWCOL hc, ROWCOL dr, ROWCOL dc, CPoint, UINT, WORD state) override {
        calls.push_back("hit " + std::to_string(state) + " " + at(hr, hc) + " from " + at(dr, dc));
        return TRUE;
    }
    BOOL OnTrackColWidth(ROWCOL c) override {
        calls.push_back("track " + std::to_string(c));
        return !refuse_track;
    }
    void OnChangedSelection(const CGXRange* r, BOOL dragging, BOOL by_key) override {
        calls.push_back(std::string("selection ") +
                        (r ? at(r->top, r->left) + "-" + at(r->bottom, r->right) : "all") +
                        (dragging ? " drag" : "") + (by_key ? " key" : ""));
    }
    std::vector<std::string> take(const char* prefix) {
        std::vector<std::string> out;
        for (const std::string& s : calls)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

// Rows 19 pixels high, the header column 30 wide, columns 64: cell (r, c)
// for r, c >= 1 spans x 30+64(c-1) .. and y 19r .. when nothing scrolls.
struct SheetViewTest : ::testing::Test {
    CWnd top;
    hook_grid grid;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "sheet host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 400, 300), &top, 100));
        grid.Initialize();
        grid.SetRowCount(40);
        grid.SetColCount(5);
        grid.SetColWidth(0, 0, 30);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    static CPoint centre(ROWCOL r, ROWCOL c) {
        return CPoint(30 + 64 * static_cast<int>(c - 1) + 32, 19 * static_cast<int>(r) + 9);
    }
    void paint(ROWCOL r, ROWCOL c, COLORREF colour) {
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(r, c), CGXStyle().SetInterior(colour)));
    }
};

// Pixels darker than mid-grey in the rectangle (text strokes).
int dark_pixels(const mxtest::image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF p = img.at(x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 100) ++n;
        }
    return n;
}

TEST_F(SheetViewTest, HiddenFrozenHeaderCoveredAndZoomedCellsPaint) {
    grid.SetRowCount(1000);
    paint(3, 1, kRed);
    paint(4, 1, kBlue);
    ASSERT_TRUE(grid.HideRows(3, 3));
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(60, 19 * 3 + 9), kBlue) << "the hidden row's neighbour moves up";

    // Two frozen rows stay at the top while row 500 scrolls in below them.
    ASSERT_TRUE(grid.HideRows(3, 3, FALSE));
    paint(1, 1, kGreen);
    paint(2, 1, kYellow);
    paint(500, 1, kRed);
    ASSERT_TRUE(grid.SetFrozenRows(2));
    ASSERT_TRUE(grid.SetTopRow(500));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(60, 19 + 9), kGreen);
    EXPECT_EQ(img.at(60, 38 + 9), kYellow);
    EXPECT_EQ(img.at(60, 57 + 9), kRed) << "row 500 right below the frozen rows";
    EXPECT_EQ(grid.CalcRowFromClientY(57 + 9), 500u);

    // A frozen header row composes with the column-header base.
    ASSERT_TRUE(grid.SetFrozenRows(2, 1));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(kGreen), gxExclude));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(60 + 64, 19 + 9), kFace);
    EXPECT_EQ(img.at(60 + 64, 38 + 9), kWhite);
}

// A grid whose rows and columns all lie in the frozen bands (a picker with
// its header rows and nothing picked yet) shows each of them once: nothing
// scrolls in below or beside the bands, however the grid came to be so;
// the first row and column added later show right after the bands.
TEST_F(SheetViewTest, LinesAllFrozenShowOnce) {
    const struct {
        const char* how;
        std::function<void(hook_grid&)> make;
    } cases[] = {
        {"frozen once counted",
         [](hook_grid& g) {
             ASSERT_TRUE(g.SetRowCount(1));
             ASSERT_TRUE(g.SetColCount(2));
             ASSERT_TRUE(g.SetFrozenRows(1));
             ASSERT_TRUE(g.SetFrozenCols(2));
         }},
        {"scrolled, then cut back to the bands",
         [](hook_grid& g) {
             ASSERT_TRUE(g.SetFrozenRows(1));
             ASSERT_TRUE(g.SetFrozenCols(2));
             ASSERT_TRUE(g.SetTopRow(30));
             ASSERT_TRUE(g.SetLeftCol(4));
             ASSERT_TRUE(g.SetRowCount(1));
             ASSERT_TRUE(g.SetColCount(2));
         }},
        {"the last scrolled row and column removed",
         [](hook_grid& g) {
             ASSERT_TRUE(g.SetRowCount(2));
             ASSERT_TRUE(g.SetColCount(3));
             ASSERT_TRUE(g.SetFrozenRows(1));
             ASSERT_TRUE(g.SetFrozenCols(2));
             ASSERT_TRUE(g.RemoveRows(2, 2));
             ASSERT_TRUE(g.RemoveCols(3, 3));
         }},
    };
    const CPoint cell = centre(1, 2), below = centre(2, 2), beside = centre(1, 3), after = centre(2, 3);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        grid.SetFrozenRows(0);
        grid.SetFrozenCols(0);
        grid.SetRowCount(40);
        grid.SetColCount(5);
        k.make(grid);
        paint(1, 2, kGreen);
        EXPECT_GT(grid.GetTopRow(), grid.GetFrozenRows());
        EXPECT_GT(grid.GetLeftCol(), grid.GetFrozenCols());
        mxtest::image img = mxtest::grab(grid.m_hWnd);
        EXPECT_EQ(img.at(cell.x, cell.y), kGreen);
        EXPECT_EQ(img.at(below.x, below.y), kWhite) << "row 1 drawn again below the frozen row";
        EXPECT_EQ(img.at(beside.x, beside.y), kWhite) << "column 2 drawn again beside the frozen columns";
        EXPECT_EQ(grid.CalcRowFromClientY(below.y), GX_INVALID);
        EXPECT_EQ(grid.CalcColFromClientX(beside.x), GX_INVALID);
        ROWCOL r = 0, c = 0;
        EXPECT_EQ(grid.HitTest(below, &r, &c), GX_NOHIT);
        // Lines added later come right after the bands.
        ASSERT_TRUE(grid.SetRowCount(3));
        ASSERT_TRUE(grid.SetColCount(4));
        paint(2, 3, kBlue);
        img = mxtest::grab(grid.m_hWnd);
        EXPECT_EQ(img.at(after.x, after.y), kBlue);
        EXPECT_EQ(grid.CalcRowFromClientY(below.y), 2u);
        EXPECT_EQ(grid.CalcColFromClientX(beside.x), 3u);
        paint(1, 2, kWhite);
        paint(2, 3, kWhite);
    }
}

TEST_F(SheetViewTest, ACoveredHeaderShowsOneTextAndNoInnerLine) {
    ASSERT_TRUE(grid.SetValueRange(CGXRange(0, 1), "List"));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(0, 1, 0, 3));
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    // Columns 1-3 span x 30..222: one face, the text in the middle column.
    EXPECT_EQ(img.at(93, 9), kFace) << "no border of column 1 inside the block";
    EXPECT_EQ(img.at(157, 9), kFace) << "no border of column 2 inside the block";
    EXPECT_GT(dark_pixels(img, 95, 2, 157, 17), 10);
    EXPECT_EQ(dark_pixels(img, 31, 2, 80, 17), 0) << "no text of column 1";
    EXPECT_EQ(dark_pixels(img, 175, 2, 220, 17), 0) << "the number of column 3 is gone";

    // A covered body block draws once over its cells, without inner lines,
    // and moves with an inserted row.
    paint(2, 1, kRed);
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(2, 1, 3, 2));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(93, 19 * 2 + 9), kRed) << "over column 1's right line";
    EXPECT_EQ(img.at(120, 19 * 3 + 9), kRed);
    EXPECT_EQ(img.at(120, 19 * 3 - 1), kRed) << "over row 2's bottom line";
    ASSERT_TRUE(grid.InsertRows(1, 1));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(120, 19 * 2 + 9), kWhite);
    EXPECT_EQ(img.at(120, 19 * 4 + 9), kRed);
}

TEST_F(SheetViewTest, ZoomDoublesACellAndTheHitTestFollows) {
    paint(1, 1, kRed);
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(40, 25), kRed);
    EXPECT_EQ(img.at(150, 50), kWhite);
    ASSERT_TRUE(grid.SetZoom(200));
    img = mxtest::grab(grid.m_hWnd);
    // Cell 1,1 now spans x 60..188 and y 38..76.
    EXPECT_EQ(img.at(62, 40), kRed);
    EXPECT_EQ(img.at(150, 50), kRed);
    EXPECT_EQ(img.at(185, 73), kRed);
    EXPECT_NE(img.at(189, 50), kRed);
    ROWCOL r, c;
    EXPECT_EQ(grid.HitTest(CPoint(150, 50), &r, &c), GX_CELLHIT);
    EXPECT_EQ(at(r, c), "1,1");
    EXPECT_EQ(grid.HitTest(CPoint(188, 10), &r, &c), GX_VERTLINE) << "the header border at zoom";
    EXPECT_EQ(c, 1u);
}

TEST_F(SheetViewTest, MouseSelectsByTheSelectionFlags) {
    // A drag over cells: the range follows, each change notified.
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, centre(2, 1).x, centre(2, 1).y));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, centre(3, 2).x, centre(3, 2).y));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, centre(4, 2).x, centre(4, 2).y));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, centre(4, 2).x, centre(4, 2).y));
    EXPECT_EQ(grid.take("selection"),
              (std::vector<std::string>{"selection 2,1-3,2 drag", "selection 2,1-4,2 drag"}));
    const CGXRangeList* list = grid.GetParam()->GetRangeList();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(*list->GetHead(), CGXRange(2, 1, 4, 2));
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_NE(img.at(centre(3, 2).x, centre(3, 2).y), kWhite) << "selected cells are highlighted";
    EXPECT_EQ(img.at(centre(3, 3).x, centre(3, 3).y), kWhite);

    // A row header selects the row; Ctrl adds; a click elsewhere clears.
    grid.calls.clear();
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 10, centre(6, 1).y));
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 10, centre(8, 1).y, MK_LBUTTON, MK_CONTROL));
    CRowColArray rows;
    grid.GetSelectedRows(rows, TRUE);
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[0], 6u);
    EXPECT_EQ(rows[1], 8u);
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, centre(1, 3).x, centre(1, 3).y));
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(grid.take("selection"),
              (std::vector<std::string>{"selection 6,0-6,0", "selection 8,0-8,0", "selection all"}));

    // Flags 253 leave out columns by their header; Shift+click and
    // Shift+arrows extend from the current cell.
    grid.GetParam()->EnableSelection(253);
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, centre(1, 2).x, 9));
    EXPECT_TRUE(list->IsEmpty());
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, centre(3, 4).x, centre(3, 4).y, MK_LBUTTON, MK_SHIFT));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(*list->GetHead(), CGXRange(1, 3, 3, 4));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_DOWN, MK_SHIFT));
    EXPECT_EQ(*list->GetHead(), CGXRange(1, 3, 2, 3)) << "from the current cell 1,3 one down";
    EXPECT_EQ(grid.calls.back(), "selection 1,3-2,3 key");
    EXPECT_TRUE(grid.IsCurrentCell(1, 3));
}

TEST_F(SheetViewTest, HitHooksSeePressMoveAndRelease) {
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, centre(2, 2).x, centre(2, 2).y));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, centre(3, 2).x, centre(3, 2).y));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, centre(4, 2).x, centre(4, 2).y));
    EXPECT_EQ(grid.take("hit"),
              (std::vector<std::string>{"hit 1 2,2 from 2,2", "hit 2 3,2 from 2,2", "hit 16 4,2 from 2,2"}));
}

TEST_F(SheetViewTest, HeaderBorderDragsAskTheTrackHook) {
    // Column 1's right border is at x 94 in the header row.
    grid.refuse_track = TRUE;
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, 93, 9));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 130, 9));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, 130, 9));
    EXPECT_EQ(grid.GetColWidth(1), 64) << "a refused drag leaves the width";
    grid.refuse_track = FALSE;
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, 93, 9));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 120, 9));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, 130, 9));
    EXPECT_EQ(grid.GetColWidth(1), 64 + 37);
    // Where a hidden column sits at the border, the drag is for it and shows it.
    ASSERT_TRUE(grid.HideCols(3, 3));
    const int border = 30 + 101 + 64;  // after columns 1 and 2
    ASSERT_TRUE(mxtest::mouse_press(grid.m_hWnd, border, 9));
    ASSERT_TRUE(mxtest::mouse_release(grid.m_hWnd, border + 40, 9));
    EXPECT_EQ(grid.take("track"), (std::vector<std::string>{"track 1", "track 1", "track 3"}));
    EXPECT_FALSE(grid.IsColHidden(3));
    EXPECT_EQ(grid.GetColWidth(3), 40);
    EXPECT_EQ(grid.GetColWidth(2), 64);
}

TEST_F(SheetViewTest, TypingRaisesTheModifyHookForEveryChange) {
    grid.filter_digits = TRUE;
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "1a2"));
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.take("modify"), (std::vector<std::string>{"modify 2,2", "modify 2,2", "modify 2,2"}));
    CString text;
    ASSERT_TRUE(grid.GetControl(2, 2)->GetCurrentText(text));
    EXPECT_STREQ(text, "12") << "the filter's text shows in the editor";
    // A value the program writes into the cell being edited shows at once.
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "345"));
    grid.GetEditText(text);
    EXPECT_STREQ(text, "345");
    // A refused validation keeps the editor open with its text.
    grid.refuse_validate = TRUE;
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_RETURN));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_FALSE(grid.SetCurrentCell(3, 2));
    grid.refuse_validate = FALSE;
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, "6"));
    grid.calls.clear();
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_RETURN));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "3456");
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"validate 2,2"})) << "storing is no further change";
}

TEST_F(SheetViewTest, KeysReachTheHooksFirst) {
    // Ctrl+Up goes to the hook, which keeps the cell where it is.
    ASSERT_TRUE(grid.SetCurrentCell(5, 2));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_UP, MK_CONTROL));
    EXPECT_EQ(grid.take("ctrl"), (std::vector<std::string>{"ctrl+up"}));
    EXPECT_TRUE(grid.IsCurrentCell(5, 2));
    // Delete asks for each writable cell of the selection.
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1, 2, 2), "v"));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(TRUE)));
    ASSERT_TRUE(grid.SelectRange(CGXRange(1, 1, 2, 2)));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_DELETE));
    EXPECT_EQ(grid.take("delete"), (std::vector<std::string>{"delete 1,1", "delete 1,2", "delete 2,1"}));
    EXPECT_EQ(grid.take("modify").size(), 3u);
    EXPECT_STREQ(grid.GetValueRowCol(1, 2), "");
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "v") << "the read-only cell stays";
}

// The moving keys from cell 5,3 of a sheet of 40 x 5 with row 1 and
// column 5 hidden: Home and End along the row, Ctrl+Down down the column
// (the suite's grid keeps Ctrl+Up for its hook), Ctrl+Home and Ctrl+End to
// the first and the last cell (once Ctrl+Home kept the column).
TEST_F(SheetViewTest, HomeAndEndKeysMoveToTheSheetsEnds) {
    grid.HideRows(1, 1);
    grid.HideCols(5, 5);
    const struct {
        const char* what;
        UINT vk, mods;
        ROWCOL row, col;
    } keys[] = {
        {"Home", VK_HOME, 0, 5, 1},
        {"End", VK_END, 0, 5, 4},
        {"Ctrl+Home", VK_HOME, MK_CONTROL, 2, 1},
        {"Ctrl+End", VK_END, MK_CONTROL, 40, 4},
        {"Ctrl+Down", VK_DOWN, MK_CONTROL, 40, 3},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(grid.SetCurrentCell(5, 3));
        ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, k.vk, k.mods));
        EXPECT_TRUE(grid.IsCurrentCell(k.row, k.col));
    }
}

TEST_F(SheetViewTest, CopiedTextPastesBackIntoAnotherGrid) {
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "one"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 2), "a\tb"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 3), "\"q\""));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 1), "hidden"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 2), "2"));
    ASSERT_TRUE(grid.HideRows(2, 2));
    ASSERT_TRUE(grid.SelectRange(CGXRange(1, 1, 3, 3)));
    ASSERT_TRUE(grid.CanCopy());
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, 'C', MK_CONTROL));
    std::string text;
    ASSERT_TRUE(mxtest::clipboard_get(CF_TEXT, &text));
    EXPECT_EQ(text, "one\t\"a\tb\"\t\"\"\"q\"\"\"\r\n\t2\t\r\n");

    hook_grid other;
    ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 101));
    other.Initialize();
    other.SetRowCount(3);
    other.SetColCount(2);
    ASSERT_TRUE(other.SetStyleRange(CGXRange(2, 2), CGXStyle().SetReadOnly(TRUE)));
    ASSERT_TRUE(other.SetCurrentCell(1, 1));
    ASSERT_TRUE(mxtest::press_key(other.m_hWnd, 'V', MK_CONTROL));
    EXPECT_STREQ(other.GetValueRowCol(1, 1), "one");
    EXPECT_STREQ(other.GetValueRowCol(1, 2), "a\tb");
    EXPECT_STREQ(other.GetValueRowCol(2, 2), "") << "read-only: skipped";
    EXPECT_EQ(other.take("modify"), (std::vector<std::string>{"modify 1,1", "modify 1,2"}))
        << "nothing past column 2";
    other.DestroyWindow();
}

TEST_F(SheetViewTest, FitMeasuresWhatTheGdiMeasures) {
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 2), "short"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "the widest shown text"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 2), "a longer text in a hidden row of the sheet"));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(4, 1, 4, 2));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 1), "a covered block over two columns, left out"));
    ASSERT_TRUE(grid.HideRows(3, 3));
    ASSERT_TRUE(grid.ResizeColWidthsToFit(CGXRange().SetCols(2)));
    // The standard style's font as a GDI font measures the same text.
    LOGFONT lf;
    grid.StandardStyle().GetFont().GetLogFont(lf);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* old = dc.SelectObject(&font);
    const int text = dc.GetTextExtent(CString("the widest shown text")).cx;
    dc.SelectObject(old);
    EXPECT_GT(text, 50);
    EXPECT_EQ(grid.GetColWidth(2), text + 5);
    EXPECT_EQ(lf.lfHeight, -11) << "8 points at 96 pixels an inch";
}

// A static cell that draws its look and then bitmap 328 at its right.
struct picture_cell : CGXStatic {
    using CGXStatic::CGXStatic;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standard) override {
        CGXStatic::Draw(dc, rect, row, col, style, standard);
        GXDrawBitmap(dc, rect, "#BMP(328)", DT_RIGHT | DT_VCENTER);
    }
};

struct bitmap_set {
    QByteArray png = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 255));
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        img.save(&out, "PNG");
        return bytes;
    }();
    mx::asset_res assets[1] = {{"BITMAP", 328, nullptr,
                                reinterpret_cast<const unsigned char*>(png.constData()),
                                static_cast<std::size_t>(png.size()), 0xFFFFFFFFu}};
    mx::resource_set set = {"grid pictures", nullptr, 0, nullptr, 0, assets, 1, nullptr};
};

TEST_F(SheetViewTest, ControlsDrawAndAnswerClicks) {
    // A radio header cell with one choice: a click chooses it.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(0, 2),
                                   CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN3D).SetChoiceList("All")));
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, 30 + 64 + 8, 9));
    EXPECT_STREQ(grid.GetValueRowCol(0, 2), "0");
    EXPECT_EQ(grid.take("modify"), (std::vector<std::string>{"modify 0,2"}));
    // A read-only radio cell refuses the click.
    ASSERT_TRUE(grid.SetStyleRange(
        CGXRange(1, 2), CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN).SetChoiceList("x\ny").SetReadOnly(TRUE)));
    ASSERT_TRUE(mxtest::click_at(grid.m_hWnd, centre(1, 2).x + 20, centre(1, 2).y));
    EXPECT_STREQ(grid.GetValueRowCol(1, 2), "");

    // A labelled check box draws its label right of the box.
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 1),
                                   CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList("Show")));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D)));
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_GT(dark_pixels(img, 30 + 20, 19 * 2 + 2, 94, 19 * 3 - 2), 10);
    EXPECT_EQ(dark_pixels(img, 30 + 20, 19 * 3 + 2, 94, 19 * 4 - 2), 0);

    // A control drawing over the static look: bitmap 328 at the right.
    static bitmap_set pictures;
    mx::add_resource_set(&pictures.set);
    struct sets_reset {
        ~sets_reset() { mx::reset_resource_sets(); }
    } reset;
    grid.RegisterControl(GX_IDS_CTRL_STATIC, new picture_cell(&grid));
    ASSERT_TRUE(
        grid.SetStyleRange(CGXRange(4, 2), CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetInterior(kYellow)));
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(94 + 63 - 4, 19 * 4 + 9), kBlue) << "the bitmap at the right";
    EXPECT_EQ(img.at(94 + 10, 19 * 4 + 9), kYellow) << "the static look beneath";
    EXPECT_FALSE(GXDrawBitmap(nullptr, CRect(0, 0, 10, 10), "#BMP(328)", 0));
}

// A window cell that records the grid's scroll messages.
struct chart_cell : CGXWndWrapper {
    using CGXWndWrapper::CGXWndWrapper;
    int scrolls = 0;
    BOOL OnGridWindowProc(UINT msg, WPARAM, LPARAM, LRESULT&) override {
        if (msg == WM_VSCROLL) ++scrolls;
        return FALSE;
    }
};

TEST_F(SheetViewTest, AWindowCellFollowsItsCell) {
    auto* chart = new CWnd;
    ASSERT_TRUE(chart->Create(nullptr, "chart", WS_CHILD, CRect(0, 0, 10, 10), &grid, 200));
    auto* cell = new chart_cell(&grid, chart, TRUE);
    grid.RegisterControl(3023, cell);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetControl(3023)));
    mxtest::grab(grid.m_hWnd);
    CRect r;
    chart->GetWindowRect(&r);
    grid.ScreenToClient(&r);
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_EQ(r, CRect(94, 57, 157, 75));
    // Scrolled by the bar: the grid's message reaches the cell first.
    ::SendMessageA(grid.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(cell->scrolls, 1);
    EXPECT_EQ(grid.GetTopRow(), 2u);
    mxtest::grab(grid.m_hWnd);
    chart->GetWindowRect(&r);
    grid.ScreenToClient(&r);
    EXPECT_EQ(r.top, 38);
    ASSERT_TRUE(grid.SetTopRow(10));
    mxtest::grab(grid.m_hWnd);
    EXPECT_FALSE(chart->IsWindowVisible()) << "its cell scrolled away";
}

// A window over a covered block covers the whole block and is cut to its
// pane: scrolled half under a frozen row, the frozen row and the headers
// still show over it; restyled, the window goes.
TEST_F(SheetViewTest, AWindowCellOverABlockIsCutToItsPane) {
    auto* chart = new CWnd;
    ASSERT_TRUE(chart->Create(nullptr, "chart", WS_CHILD, CRect(0, 0, 10, 10), &grid, 200));
    QWidget* w = mx::table_get(chart->m_hWnd)->widget;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    grid.RegisterControl(3023, new chart_cell(&grid, chart, TRUE));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(4, 2, 7, 3));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(4, 2), CGXStyle().SetControl(3023)));
    paint(1, 2, kGreen);
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    CRect r;
    chart->GetWindowRect(&r);
    grid.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(94, 76, 221, 151)) << "the whole block";
    EXPECT_EQ(img.at(centre(5, 3).x, centre(5, 3).y), kBlue);

    ASSERT_TRUE(grid.SetFrozenRows(1));
    ASSERT_TRUE(grid.SetTopRow(6));
    // The first paint places the window; the second shows the grid
    // around its new place.
    mxtest::grab(grid.m_hWnd);
    img = mxtest::grab(grid.m_hWnd);
    chart->GetWindowRect(&r);
    grid.ScreenToClient(&r);
    EXPECT_EQ(r.top, 0) << "rows 4 and 5 above the pane";
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_EQ(img.at(centre(1, 2).x, centre(1, 2).y), kGreen) << "the frozen row stays over the window";
    EXPECT_GT(dark_pixels(img, 95, 2, 157, 17), 0) << "the column header stays over the window";
    EXPECT_EQ(img.at(centre(2, 3).x, centre(2, 3).y), kBlue)
        << "row 7 of the block, right below the frozen row";

    // Scrolled back, the whole window shows again.
    ASSERT_TRUE(grid.SetTopRow(2));
    mxtest::grab(grid.m_hWnd);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(centre(2, 2).x, centre(2, 2).y), kWhite) << "row 2, where the window's visible part was";
    EXPECT_EQ(img.at(centre(4, 2).x, 19 * 4 + 2), kBlue) << "the block's first row, now unclipped";
    EXPECT_EQ(img.at(centre(7, 3).x, centre(7, 3).y), kBlue);

    ASSERT_TRUE(grid.SetStyleRange(CGXRange(4, 2), CGXStyle().SetControl(GX_IDS_CTRL_EDIT)));
    mxtest::grab(grid.m_hWnd);
    EXPECT_FALSE(chart->IsWindowVisible()) << "a restyled cell leaves no window";
}

// A window cell that can be activated is activated by a click on its cell;
// one that cannot stays inactive.
TEST_F(SheetViewTest, AWindowCellActivates) {
    auto* wnd = new CWnd;
    ASSERT_TRUE(wnd->Create(nullptr, "chart", WS_CHILD, CRect(0, 0, 10, 10), &grid, 200));
    auto* active = new CGXWndWrapper(&grid, wnd, TRUE, TRUE);
    grid.RegisterControl(3023, active);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetControl(3023)));
    mxtest::grab(grid.m_hWnd);
    EXPECT_FALSE(active->IsActive());
    EXPECT_TRUE(active->LButtonUp(3, 2, 0, CPoint(0, 0)));
    EXPECT_TRUE(active->IsActive());
    active->SetActive(FALSE);
    EXPECT_FALSE(active->IsActive());
    CGXWndWrapper passive(&grid, nullptr);
    passive.SetActive(TRUE);
    EXPECT_FALSE(passive.IsActive());
    EXPECT_FALSE(passive.LButtonUp(3, 2, 0, CPoint(0, 0)));
}

// A control that shows its own text in place of the cell's value.
struct masked_cell : CGXStatic {
    using CGXStatic::CGXStatic;
    BOOL GetControlText(CString& text, ROWCOL, ROWCOL, LPCSTR value, const CGXStyle&) override {
        if (CString(value) != "secret") return FALSE;
        text = "";
        return TRUE;
    }
};

TEST_F(SheetViewTest, AControlMayReplaceTheShownText) {
    grid.RegisterControl(3024, new masked_cell(&grid));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(3024).SetValue("secret")));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), CGXStyle().SetControl(3024).SetValue("shown")));
    const mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(dark_pixels(img, 95, 19 * 2 + 1, 157, 19 * 3 - 1), 0) << "no text";
    EXPECT_GT(dark_pixels(img, 95, 19 * 3 + 1, 157, 19 * 4 - 1), 0);
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "secret") << "the value stays";
}

TEST_F(SheetViewTest, ScrollBarsFollowTheirModes) {
    // 40 rows do not fit: the vertical bar shows at the right, over cells.
    paint(1, 5, kRed);
    grid.SetColWidth(5, 5, 200);
    mxtest::image img = mxtest::grab(grid.m_hWnd);
    EXPECT_NE(img.at(396, 25), kRed);
    grid.SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_OFF);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_EQ(img.at(396, 25), kRed) << "no bar: the cells reach the edge";
    grid.SetRowCount(3);
    grid.SetScrollBarMode(SB_VERT, GX_SCROLLBAR_ALWAYS);
    img = mxtest::grab(grid.m_hWnd);
    EXPECT_NE(img.at(396, 25), kRed) << "a bar though all rows fit";
}

// Clicks on the bars as the user makes them (on the bar's arrows and
// trough, the thumb dragged) move the sheet: once, every click put the
// bar back before the grid read it, and nothing moved. The bars count
// visible lines: rows 3 to 5 are hidden.
TEST_F(SheetViewTest, ScrollBarClicksAndDragsMoveTheSheet) {
    grid.SetColCount(20);
    grid.HideRows(3, 5);
    QWidget* w = mx::table_get(grid.m_hWnd)->widget;
    ASSERT_NE(w, nullptr);
    (void)mxtest::grab(grid.m_hWnd);  // painted: the bars set
    QScrollBar *v = nullptr, *h = nullptr;
    for (QScrollBar* b : w->findChildren<QScrollBar*>())
        if (b->isVisible()) (b->orientation() == Qt::Vertical ? v : h) = b;
    ASSERT_TRUE(v && h);
    // The rows the window shows less one, the hidden ones not counted.
    const int page = static_cast<int>(grid.GetLastVisibleRow() - grid.GetTopRow()) - 3;
    ASSERT_GT(page, 5);
    EXPECT_EQ(v->pageStep(), page) << "the trough pages as Page Down does";
    enum part { less_arrow, more_arrow, more_trough };
    const auto click = [&](QScrollBar* b, part where) {
        const int len = b->orientation() == Qt::Vertical ? b->height() : b->width();
        const int along = where == less_arrow ? 4 : where == more_arrow ? len - 4 : len - 24;
        const QPoint p =
            b->orientation() == Qt::Vertical ? QPoint(b->width() / 2, along) : QPoint(along, b->height() / 2);
        const QPoint at = b->mapTo(w, p);
        ASSERT_TRUE(mxtest::click_inside(grid.m_hWnd, at.x(), at.y()));
        mxtest::pump();
    };
    const auto drag = [&](QScrollBar* b, int to) {
        b->setSliderDown(true);
        b->setSliderPosition(to);
        b->setSliderDown(false);
        mxtest::pump();
    };
    const struct {
        const char* what;
        std::function<void()> act;
        ROWCOL top, left;
    } steps[] = {
        {"down arrow", [&] { click(v, more_arrow); }, 2, 1},
        {"down arrow past the hidden rows", [&] { click(v, more_arrow); }, 6, 1},
        {"up arrow", [&] { click(v, less_arrow); }, 2, 1},
        {"right arrow", [&] { click(h, more_arrow); }, 2, 2},
        {"right arrow again", [&] { click(h, more_arrow); }, 2, 3},
        {"left arrow", [&] { click(h, less_arrow); }, 2, 2},
        {"thumb dragged to the 20th visible row", [&] { drag(v, 19); }, 23, 2},
        {"thumb dragged to the 8th column", [&] { drag(h, 7); }, 23, 8},
        {"thumb dragged home", [&] { drag(v, 0); }, 1, 8},
        // Visible place page: past rows 1 and 2 and the hidden three.
        {"trough below the thumb", [&] { click(v, more_trough); }, static_cast<ROWCOL>(page + 4), 8},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(grid.GetTopRow(), s.top);
        EXPECT_EQ(grid.GetLeftCol(), s.left);
        EXPECT_EQ(v->value(), static_cast<int>(grid.GetScrollRowPos())) << "the bar shows where the sheet is";
        EXPECT_EQ(h->value(), static_cast<int>(grid.GetScrollColPos()));
    }
}

TEST_F(SheetViewTest, TooltipsShowTheCellsText) {
    ASSERT_TRUE(
        grid.SetStyleRange(CGXRange(2, 3), CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, "Net sales")));
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, centre(2, 3).x, centre(2, 3).y));
    EXPECT_STREQ(grid.GetToolTipText(), "") << "off until enabled";
    grid.EnableGridToolTips();
    ASSERT_TRUE(grid.SetZoom(150));
    // Cell 2,3 at 150 %: x 45+96*2 .., y 28+28 ..
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 45 + 96 * 2 + 40, 28 + 28 + 10));
    EXPECT_STREQ(grid.GetToolTipText(), "Net sales");
    ASSERT_TRUE(mxtest::mouse_move(grid.m_hWnd, 45 + 96 * 2 + 40, 28 + 56 + 10));
    EXPECT_STREQ(grid.GetToolTipText(), "");
}

}  // namespace
