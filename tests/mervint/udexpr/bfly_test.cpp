// The level illustration page on its own, under a host window: the
// butterfly laid out from small row texts (columns, letters, merges,
// marks, values, level colours probed in a grab), the rows the server may
// not size, the row limit, the states, the cursor over the marks and their
// clicks reaching a recording explorer and the shell opener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "mfc/wnd/screen.h"
#include "link/net/user.h"
#include "link/ui/clienthost.h"
#include "udexpr/cbflydlg.h"
#include "udexpr/ceedlg.h"

namespace {

using mx::modal_kind;

// An explorer that only records what the page asks it to explore.
class recorder : public ceedlg {
public:
    std::vector<std::string> explored;
    void exploreexpr(const char* expr) override { explored.emplace_back(expr); }
};

// Levels 2 and 1: 11 columns, centre 7; names from column 3 + l, values
// from column 8.
constexpr char krows[] =
    "#|D|2|1|net_sales|R|100.5"
    "#| |1|0|sales|R| 120 "
    "#| |0|1|cost|X|abc"
    "#| |1|1|other|C|12a"
    "#| |0|0|neg|R|-1.5";
constexpr char klinks[] = "|sales|101|A|cost|102|A|net_sales|103|N|other|104|A";

class Page : public ::testing::Test {
protected:
    dlgtest::sets res;
    CWnd host;
    recorder explorer;
    std::unique_ptr<cbflydlg> page;

    void SetUp() override {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0));
        page = std::make_unique<cbflydlg>(&explorer, &host);
        ASSERT_TRUE(page->Create(cbflydlg::IDD, &host));
        page->MoveWindow(0, 0, 1000, 600);
        page->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        page->DestroyWindow();
        page.reset();
        host.DestroyWindow();
    }
    // What the explorer does, then the timer.
    void show(const char* rows, const char* links, const char* text = "sales - cost") {
        page->settexts(rows, text, links);
        page->setstate(0, "");
        page->loadlinks();
        page->starttimer();
        page->showtext();
        ASSERT_TRUE(mxtest::fire_timer(page->m_hWnd, cbflydlg::ktimer));
    }
    std::string cell(ROWCOL r, ROWCOL c) { return page->grid.GetValueRowCol(r, c).GetString(); }
    CGXStyle style(ROWCOL r, ROWCOL c) {
        CGXStyle s;
        page->grid.ComposeStyleRowCol(r, c, &s);
        return s;
    }
    long carried(ROWCOL r, ROWCOL c) {
        return std::atol(style(r, c).GetUserAttribute(cbflydlg::kcarried).GetString());
    }
    CGXRange covered(ROWCOL r, ROWCOL c) {
        CGXRange g;
        return page->grid.GetCoveredCellsRowCol(r, c, g) ? g : CGXRange(r, c);
    }
    // The point of a cell in the grid's client coordinates.
    CPoint at(ROWCOL r, ROWCOL c) {
        RECT rc{};
        EXPECT_TRUE(page->grid.GetCellRect(r, c, &rc));
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
};

TEST_F(Page, LaysTheButterflyOut) {
    show(krows, klinks);
    ASSERT_EQ(page->grid.GetColCount(), 11u);
    ASSERT_EQ(page->grid.GetRowCount(), 5u);
    const char* letters = "ABCD";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cell(0, 3 + k), std::string(1, letters[k])) << k;
        EXPECT_EQ(cell(0, 11 - k), std::string(1, letters[k])) << k;  // the mirror C + 3 - j
    }
    for (ROWCOL c : {1u, 2u, 7u}) EXPECT_EQ(cell(0, c), "") << c;
    // Names merged up to the centre, values over r + 1 columns.
    EXPECT_EQ(cell(1, 5), "net_sales        ");
    EXPECT_EQ(covered(1, 5).left, 5u);
    EXPECT_EQ(covered(1, 5).right, 6u);
    EXPECT_EQ(covered(1, 8).right, 9u);
    EXPECT_EQ(cell(1, 7), ":");
    // A merged name shows whole: its columns are as wide as its text.
    EXPECT_GE(page->grid.GetColWidth(5) + page->grid.GetColWidth(6), page->grid.textwidth(1, 5));
    EXPECT_EQ(cell(2, 4), "sales        ");
    EXPECT_EQ(covered(2, 4).right, 6u);
    EXPECT_EQ(cell(2, 3), ".        ");
    EXPECT_EQ(cell(2, 7), "");
    // Values: numbers with two decimals, texts as they came.
    const struct {
        ROWCOL row;
        const char* value;
        DWORD align;
    } values[] = {{1, "100.50", DT_RIGHT},
                  {2, "120.00", DT_RIGHT},
                  {3, "abc", DT_LEFT},
                  {4, "12a", DT_CENTER},
                  {5, "-1.50", DT_RIGHT}};
    for (const auto& v : values) {
        EXPECT_EQ(cell(v.row, 8), v.value) << v.row;
        EXPECT_EQ(style(v.row, 8).GetHorizontalAlignment(), v.align) << v.row;
    }
    // Dots right of the value's reach, right-aligned.
    EXPECT_EQ(cell(2, 9), ".        ");
    EXPECT_EQ(style(2, 9).GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    // Marks: "?" for a linked name, "A" only with the mark A and a number.
    const struct {
        ROWCOL row;
        const char* q;
        long field;
        const char* a;
        long column;
    } marks[] = {{1, "?", 103, "", 0},
                 {2, "?", 101, "A", 4},
                 {3, "?", 102, "", 0},
                 {4, "?", 104, "", 0},
                 {5, "", 0, "", 0}};
    for (const auto& m : marks) {
        EXPECT_EQ(cell(m.row, 1), m.q) << m.row;
        EXPECT_EQ(carried(m.row, 1), m.field) << m.row;
        EXPECT_EQ(cell(m.row, 2), m.a) << m.row;
        EXPECT_EQ(carried(m.row, 2), m.column) << m.row;
    }
    // Marks and value take the colour of column 8, the mirror of column 6.
    EXPECT_EQ(style(2, 1).GetTextColor(), cbflydlg::klevelcolours[3]);
    EXPECT_EQ(style(2, 8).GetTextColor(), cbflydlg::klevelcolours[3]);
    EXPECT_EQ(dlgtest::text_of(page->m_hWnd, cbflydlg::ktext), "sales - cost");
    EXPECT_EQ(page->viewmode(), 1);
    EXPECT_FALSE(page->grid.OnStartEditing(2, 4));
}

TEST_F(Page, LevelColoursShowInTheGrid) {
    show(krows, klinks);
    mxtest::image img = mxtest::grab(page->grid.m_hWnd);
    // The darkest pixel of the header letters of columns 3 and 4 is their
    // level's colour.
    auto nearest = [&](ROWCOL c, COLORREF want) {
        RECT rc{};
        page->grid.GetCellRect(0, c, &rc);
        int best = 1 << 30;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF p = img.at(x, y);
                const int d = std::abs(GetRValue(p) - GetRValue(want)) +
                              std::abs(GetGValue(p) - GetGValue(want)) +
                              std::abs(GetBValue(p) - GetBValue(want));
                best = d < best ? d : best;
            }
        return best;
    };
    EXPECT_LT(nearest(3, RGB(128, 0, 0)), 40);
    EXPECT_LT(nearest(4, RGB(0, 128, 0)), 40);
    EXPECT_GT(nearest(4, RGB(128, 0, 0)), 100);
    // The eighth level column takes the first colour again.
    page.reset();
    page = std::make_unique<cbflydlg>(&explorer, &host);
    ASSERT_TRUE(page->Create(cbflydlg::IDD, &host));
    show("#| |5|3|x|R|1", "");
    EXPECT_EQ(page->grid.GetColCount(), 21u);
    EXPECT_EQ(style(0, 10).GetTextColor(), style(0, 3).GetTextColor());
    EXPECT_EQ(style(1, 10).GetTextColor(), RGB(128, 0, 0));
    EXPECT_EQ(cell(0, 10), "H");
}

TEST_F(Page, RowsTheFirstRowDoesNotSizeStayBlank) {
    const struct {
        const char* name;
        const char* rows;
        ROWCOL cols;
        std::vector<ROWCOL> blank;  // rows with nothing written
    } cases[] = {
        {"first row above 100", "#| |101|0|x|R|1#| |0|0|y|R|1", 0, {}},
        {"first row negative", "#| |-1|0|x|R|1", 0, {}},
        {"first row of five fields", "#| |1|0|x|R#| |1|0|y|R|1", 0, {}},
        {"a later left level above the first's", "#| |1|1|x|R|1#| |2|0|y|R|1#| |0|0|z|R|1", 9, {2}},
        {"a later right level above the first's", "#| |1|1|x|R|1#| |0|2|y|R|1", 9, {2}},
        {"a later negative level", "#| |1|1|x|R|1#| |-1|0|y|R|1", 9, {2}},
        {"a later row of seven fields", "#| |1|1|x|R|1#| |0|0|y|R|1|z", 9, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        page = std::make_unique<cbflydlg>(&explorer, &host);
        ASSERT_TRUE(page->Create(cbflydlg::IDD, &host));
        show(c.rows, "");
        EXPECT_EQ(page->grid.GetColCount(), c.cols);
        for (ROWCOL r : c.blank)
            for (ROWCOL col = 1; col <= page->grid.GetColCount(); ++col)
                EXPECT_EQ(cell(r, col), "") << r << "," << col;
        CGXRangeList covers;
        page->grid.GetCoveredCellsList(covers);
        for (POSITION pos = covers.GetHeadPosition(); pos;) {
            const CGXRange* g = covers.GetNext(pos);
            EXPECT_LE(g->right, page->grid.GetColCount());
        }
    }
}

TEST_F(Page, TenThousandRowsAtMost) {
    std::string rows = "#| |1|0|x|R|1";
    for (int i = 1; i < 10001; ++i) rows += "#||||||";  // six empty fields: level 0
    mxtest::responder r({{modal_kind::message_box, "",
                          "Found 10001 rows for this expression which has exceeded the limit of 10000 Rows!\n"
                          "The Expression will be explored upto 10000 Rows.",
                          mxtest::answer(IDOK)}});
    show(rows.c_str(), "");
    EXPECT_EQ(page->grid.GetRowCount(), 10000u);
    EXPECT_EQ(cell(10000, 3), "        ");
}

TEST_F(Page, MarksTurnTheCursorAndAnswerClicks) {
    show(krows, klinks);
    getclientuser().setworker("worker.example:8443");
    const HCURSOR hand = ::LoadCursor(nullptr, MAKEINTRESOURCE(cbflydlg::khandcursor));
    const CPoint q = at(2, 1), a = at(2, 2), plain = at(2, 4), empty = at(5, 1);
    mxtest::mouse_move(page->grid.m_hWnd, q.x, q.y);
    EXPECT_EQ(::GetCursor(), hand);
    mxtest::mouse_move(page->grid.m_hWnd, plain.x, plain.y);
    EXPECT_NE(::GetCursor(), hand);
    mxtest::mouse_move(page->grid.m_hWnd, a.x, a.y);
    EXPECT_EQ(::GetCursor(), hand);
    mxtest::mouse_move(page->grid.m_hWnd, empty.x, empty.y);
    EXPECT_NE(::GetCursor(), hand);

    mxtest::click_at(page->grid.m_hWnd, a.x, a.y);
    EXPECT_EQ(explorer.explored, std::vector<std::string>{"sales"});
    mxtest::click_at(page->grid.m_hWnd, q.x, q.y);
    const std::vector<std::string> opened = mxtest::opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "https://worker.example:8443/divuro/bin/sr.php?kall=wdbinfo&vname=mervint&fldno=101");
    getclientuser().setworker("");
}

TEST_F(Page, AFailedLevelShowsOnlyItsError) {
    page->setstate(1, "No data");
    EXPECT_TRUE(dlgtest::visible(page->m_hWnd, cbflydlg::kerror));
    for (int id :
         {cbflydlg::kgrid, cbflydlg::ktext, cbflydlg::killustration, cbflydlg::kexpression, cbflydlg::kgroup})
        EXPECT_FALSE(dlgtest::visible(page->m_hWnd, id)) << id;
    EXPECT_EQ(dlgtest::text_of(page->m_hWnd, cbflydlg::kerror), "ERROR:\nNo data");
    mxtest::image img = mxtest::grab(::GetDlgItem(page->m_hWnd, cbflydlg::kerror));
    EXPECT_EQ(img.at(img.width - 30, img.height - 10), cbflydlg::kerrorcolour);
    page->setstate(0, "");
    EXPECT_FALSE(dlgtest::visible(page->m_hWnd, cbflydlg::kerror));
    EXPECT_TRUE(dlgtest::visible(page->m_hWnd, cbflydlg::kgrid));
    // The radio's indicator, at its left end.
    mxtest::click_at(::GetDlgItem(page->m_hWnd, cbflydlg::kexpression), 6, 8);
    EXPECT_EQ(page->viewmode(), 2);
    EXPECT_TRUE(dlgtest::visible(page->m_hWnd, cbflydlg::ktext));
}

}  // namespace
