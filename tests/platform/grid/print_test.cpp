// Grid printing into PDF files read back with the poppler tools: pages,
// repeated headers, hidden rows, margins, black and white, centring, the
// selection, properties edited through a page-setup preview grid, page
// breaks, and header and footer tables with their tokens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "grid/view/gxall.h"
#include "gridcolours.h"
#include "mfc/wnd/print.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"

extern const mx::resource_set res_common;

namespace {

using gridtest::kRed;
using gridtest::kWhite;

// 120 rows of 19 pixels, 8 columns of 64, a header column of 30: row 5
// hidden, cell (1, 1) red, the column header covered over columns 1-3.
struct GridPrint : ::testing::Test {
    CWnd top;
    CGXGridWnd grid;
    mxtest::TempDir dir;
    void SetUp() override {
        mx::add_resource_set(&res_common);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &top, 100));
        grid.Initialize();
        grid.SetRowCount(120);
        grid.SetColCount(8);
        grid.SetColWidth(0, 0, 30);
        grid.LockReadOnly(FALSE);
        for (ROWCOL r = 1; r <= 120; ++r)
            for (ROWCOL c = 1; c <= 8; ++c) {
                char t[16];
                std::snprintf(t, sizeof t, "R%uC%u", static_cast<unsigned>(r), static_cast<unsigned>(c));
                grid.SetValueRange(CGXRange(r, c), t);
            }
        grid.SetValueRange(CGXRange(5, 1), "HIDDEN");
        grid.HideRows(5, 5);
        grid.SetValueRange(CGXRange(0, 1), "Quarter");
        grid.SetCoveredCellsRowCol(0, 1, 0, 3);
        grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(kRed));
        CGXProperties* p = grid.GetProperties();
        p->SetPrintRowHeaders(TRUE);
        p->SetPrintColHeaders(TRUE);
    }
    void TearDown() override {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    // Prints the grid into name.pdf; answers the pages the grid counted.
    UINT print(const std::string& name, bool selection = false) {
        HDC h = mx::create_printer_dc(std::string(), dir.file(name));
        CDC* dc = CDC::FromHandle(h);
        CPrintInfo info;
        if (selection) info.m_pPD->m_pd.Flags |= PD_SELECTION;
        grid.OnGridBeginPrinting(dc, &info);
        EXPECT_TRUE(grid.IsPrinting());
        const UINT pages = info.GetMaxPage();
        mx::run_page_loop(
            nullptr, *dc, info, "grid", [this](CDC& d, CPrintInfo& i) { grid.OnGridPrepareDC(&d, &i); },
            [this](CDC& d, CPrintInfo& i) { grid.OnGridPrint(&d, &i); });
        grid.OnGridEndPrinting(dc, &info);
        EXPECT_FALSE(grid.IsPrinting());
        DeleteDC(h);
        return pages;
    }
    std::string pdf(const std::string& name) const { return dir.file(name); }
};

int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST_F(GridPrint, PagesHeadersAndHiddenRows) {
    const UINT pages = print("all.pdf");
    // 119 visible rows, 47 a page inside 72-point margins on A4.
    EXPECT_EQ(pages, 3u);
    ASSERT_EQ(mxtest::pdf_pages(pdf("all.pdf")), static_cast<int>(pages));
    for (int p = 1; p <= 3; ++p) {
        const std::string text = mxtest::pdf_text(pdf("all.pdf"), p);
        EXPECT_EQ(count(text, "Quarter"), 1) << "page " << p;
        EXPECT_EQ(text.find("HIDDEN"), std::string::npos);
    }
    EXPECT_NE(mxtest::pdf_text(pdf("all.pdf"), 1).find("R4C8"), std::string::npos);
    EXPECT_NE(mxtest::pdf_text(pdf("all.pdf"), 3).find("R120C1"), std::string::npos);
    // Down, then across: nothing is cut across with all columns fitting.
    EXPECT_EQ(mxtest::pdf_text(pdf("all.pdf"), 2).find("R48C1"), std::string::npos);
    EXPECT_NE(mxtest::pdf_text(pdf("all.pdf"), 2).find("R49C1"), std::string::npos);
}

TEST_F(GridPrint, MarginsPlaceTheRedCell) {
    // At 72 dpi a grid pixel is 0.75 point: cell (1, 1) spans 22.5 to 70.5
    // points right of the margin (after the header column) and 14.25 to
    // 28.5 below it; its text sits at its left.
    struct row {
        int margin;
        int x, y;  // inside cell (1, 1), right of its text
    };
    const row rows[] = {{72, 72 + 62, 72 + 23}, {36, 36 + 62, 36 + 23}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.margin);
        grid.GetProperties()->SetMargins(r.margin, r.margin, r.margin, r.margin);
        // The number is named first: GCC 12 warns falsely for "m" + std::to_string(...).
        const std::string margin = std::to_string(r.margin);
        const std::string name = "m" + margin + ".pdf";
        print(name);
        mxtest::pdf_picture pic = mxtest::pdf_render(pdf(name), 1);
        ASSERT_EQ(pic.width, 595);
        EXPECT_EQ(pic.at(r.x, r.y), kRed);
        EXPECT_EQ(pic.at(r.margin - 4, r.margin - 4), kWhite) << "the margin";
        EXPECT_EQ(pic.at(r.margin + 4, r.margin + 4), RGB(240, 240, 240)) << "the headers' corner";
        // The other margin's place is another cell.
        const row& other = &r == &rows[0] ? rows[1] : rows[0];
        EXPECT_NE(pic.at(other.x, other.y), kRed);
    }
}

TEST_F(GridPrint, BlackAndWhitePrintsTheRedCellWhite) {
    grid.GetProperties()->SetBlackWhite(TRUE);
    print("bw.pdf");
    mxtest::pdf_picture pic = mxtest::pdf_render(pdf("bw.pdf"), 1);
    ASSERT_GT(pic.width, 0);
    EXPECT_EQ(pic.at(72 + 62, 72 + 23), kWhite);
}

TEST_F(GridPrint, CentredHorizontallyLeavesEqualGaps) {
    grid.GetProperties()->SetCenterHorizontal(TRUE);
    grid.GetProperties()->SetPrintFrame(TRUE);
    print("centre.pdf");
    mxtest::pdf_picture pic = mxtest::pdf_render(pdf("centre.pdf"), 1);
    ASSERT_GT(pic.width, 0);
    const int y = 72 + 15 + 19;  // through row 2
    int first = -1, last = -1;
    for (int x = 0; x < pic.width; ++x)
        if (pic.at(x, y) != kWhite) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, pic.width - 1 - last, 2);
    EXPECT_GT(first, 80);  // moved off the 72-point margin
}

TEST_F(GridPrint, SelectionPrintsOnlyTheSelectedRange) {
    grid.SelectRange(CGXRange(10, 2, 12, 3));
    EXPECT_EQ(print("sel.pdf", true), 1u);
    ASSERT_EQ(mxtest::pdf_pages(pdf("sel.pdf")), 1);
    const std::string text = mxtest::pdf_text(pdf("sel.pdf"));
    for (const char* in : {"R10C2", "R12C3", "Quarter"}) EXPECT_NE(text.find(in), std::string::npos) << in;
    for (const char* out : {"R1C1", "R9C2", "R13C2", "R10C4"})
        EXPECT_EQ(text.find(out), std::string::npos) << out;
}

// Selected ranges that overlap print as one part, each cell once; a cell
// of the part's box that neither range holds prints empty.
TEST_F(GridPrint, OverlappingSelectionPrintsEachCellOnce) {
    const struct {
        const char* what;
        const char* file;
        CGXRange a, b;
        std::vector<const char*> once, out;
    } cases[] = {
        {"rows of cells 10-12 and 11-13",
         "rows.pdf",
         CGXRange(10, 2, 12, 3),
         CGXRange(11, 2, 13, 3),
         {"R10C2", "R11C2", "R12C3", "R13C3"},
         {"R9C2", "R14C2", "R10C4"}},
        {"cells sharing a corner",
         "corner.pdf",
         CGXRange(10, 2, 11, 3),
         CGXRange(11, 3, 12, 4),
         {"R10C2", "R11C3", "R12C4"},
         {"R10C4", "R12C2", "R9C2", "R13C3"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        grid.SetSelection(0);
        grid.SelectRange(t.a);
        grid.SelectRange(t.b);
        const std::string name = t.file;
        EXPECT_EQ(print(name, true), 1u);
        ASSERT_EQ(mxtest::pdf_pages(pdf(name)), 1);
        const std::string text = mxtest::pdf_text(pdf(name));
        for (const char* in : t.once) EXPECT_EQ(count(text, in), 1) << in;
        for (const char* out : t.out) EXPECT_EQ(text.find(out), std::string::npos) << out;
    }
}

TEST_F(GridPrint, PageSetupCopyAppliedThenPrinted) {
    // A page-setup dialog edits a copy of the properties through its
    // preview grid, which shows them without owning them.
    auto* copy = new CGXProperties(*grid.GetProperties());
    CGXGridWnd preview;
    ASSERT_TRUE(preview.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &top, 101));
    preview.Initialize();
    preview.GetParam()->SetProperties(copy, FALSE);
    preview.SetPrintLook(TRUE);
    preview.GetProperties()->SetMargins(36, 36, 36, 36);
    preview.DestroyWindow();
    // OK: the copy becomes the grid's properties.
    grid.GetParam()->SetProperties(copy, TRUE);
    print("setup.pdf");
    mxtest::pdf_picture pic = mxtest::pdf_render(pdf("setup.pdf"), 1);
    ASSERT_GT(pic.width, 0);
    EXPECT_EQ(pic.at(36 + 62, 36 + 23), kRed);
}

// A window painted blue; as a window cell it prints its picture.
struct BlueWnd : CWnd {
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 0, 255));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BlueWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(GridPrint, WindowCellPrintsItsPicture) {
    auto* wnd = new BlueWnd;
    ASSERT_TRUE(wnd->Create(nullptr, "chart", WS_CHILD, CRect(0, 0, 64, 19), &grid, 200));
    grid.RegisterControl(3023, new CGXWndWrapper(&grid, wnd, TRUE));
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(3023)));
    print("window.pdf");
    mxtest::pdf_picture pic = mxtest::pdf_render(pdf("window.pdf"), 1);
    ASSERT_GT(pic.width, 0);
    // Cell (2, 2): 70.5 to 118.5 points right of the margin, 28.5 to 42.75 below.
    // A picture in the PDF: its colours come back within a step or two.
    const unsigned long c = pic.at(72 + 94, 72 + 36);
    EXPECT_TRUE(GetRValue(c) < 8 && GetGValue(c) < 8 && GetBValue(c) > 247) << std::hex << c;
    EXPECT_EQ(pic.at(72 + 94, 72 + 50), kWhite) << "cell (3, 2) is an ordinary cell";
}

TEST_F(GridPrint, ScreenDcIsLeftAlone) {
    CClientDC screen(nullptr);
    CPrintInfo info;
    grid.OnGridPrepareDC(&screen, &info);
    EXPECT_EQ(screen.GetMapMode(), MM_TEXT);
    EXPECT_TRUE(info.m_bContinuePrinting);
}

TEST_F(GridPrint, RowBreakStartsAPage) {
    ASSERT_TRUE(grid.SetRowBreak(11));
    const UINT pages = print("breaks.pdf");
    // Rows 1-10 (row 5 hidden), then 47 a page from row 11 on.
    EXPECT_EQ(pages, 4u);
    const std::string first = mxtest::pdf_text(pdf("breaks.pdf"), 1);
    const std::string second = mxtest::pdf_text(pdf("breaks.pdf"), 2);
    EXPECT_NE(first.find("R10C1"), std::string::npos);
    EXPECT_EQ(first.find("R11C1"), std::string::npos);
    EXPECT_NE(second.find("R11C1"), std::string::npos);
    EXPECT_NE(second.find("R57C1"), std::string::npos);
}

TEST_F(GridPrint, HeaderAndFooterTokens) {
    CGXProperties* p = grid.GetProperties();
    p->SetDocumentName("ledger.grd");
    ASSERT_TRUE(p->GetDataHeader()->StoreStyleRowCol(1, 2, CGXStyle().SetValue("Page &P of &N")));
    ASSERT_TRUE(p->GetDataFooter()->StoreStyleRowCol(1, 1, CGXStyle().SetValue("&F")));
    ASSERT_TRUE(p->GetDataFooter()->StoreStyleRowCol(2, 3, CGXStyle().SetValue("a && b &Q")));
    EXPECT_FALSE(p->GetDataFooter()->StoreStyleRowCol(1, 4, CGXStyle().SetValue("no fourth column")));
    EXPECT_EQ(p->GetDataFooter()->GetRowCount(), 2u);
    ASSERT_EQ(print("tokens.pdf"), 3u);
    if (const char* keep = std::getenv("MX_KEEP_PDF"))
        std::filesystem::copy_file(pdf("tokens.pdf"), keep);  // to look at
    const std::string second = mxtest::pdf_text(pdf("tokens.pdf"), 2);
    EXPECT_NE(second.find("Page 2 of 3"), std::string::npos) << second;
    EXPECT_NE(second.find("ledger.grd"), std::string::npos);
    EXPECT_NE(second.find("a & b &Q"), std::string::npos);
    // The header prints above the grid, the footer below it.
    EXPECT_LT(second.find("Page 2 of 3"), second.find("R49C1"));
    EXPECT_GT(second.find("ledger.grd"), second.find("R95C1"));
}

}  // namespace
