// The report grid's printing into PDFs read back with the poppler tools:
// header and footer entries, page breaks, the printer's orientation, the
// print dialog's requests; and the preview in a frame of its own.
#include <cstdlib>
#include <string>

#include "mfc/frame/framewnd.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/winapp.h"
#include "pdftools.h"
#include "rcod/rcodprint.h"
#include "rcodgridtest.h"
#include "tempdir.h"

namespace rcodtest {
namespace {

// Builds the reply that accepts the print dialog with "print to file" ticked and pdf as the path,
// so a print answered with it lands in that file.
mx::modal_reply printto(const std::string& pdf) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.print_to_file = true;
    r.paths.push_back(pdf);
    return r;
}

// Where a word starts across its page, as a fraction of the page's width
// (-1 when the word is not on the page).
double wordx(const std::string& pdf, int page, const std::string& word) {
    // The page goes in as both first and last page, so the output holds that page alone and the
    // first page width found is its own.
    const std::string p = std::to_string(page);
    const std::string html = mxtest::command_output("pdftotext -bbox -f " + p + " -l " + p + " " +
                                                    mxtest::shell_quote(pdf) + " - 2>/dev/null");
    // The closing tag is part of the search, so a word matches only by its whole end: "Report"
    // does not find "Reportalign". The first match on the page counts.
    const std::size_t at = html.find(">" + word + "</word>");
    const std::size_t pg = html.find("<page width=\"");
    if (at == std::string::npos || pg == std::string::npos) return -1;
    const double width = std::atof(html.c_str() + pg + 13);
    // Searching backwards from the match reaches the xMin of the word's own element. The added 13
    // and 6 are the lengths of the searched prefixes, so atof starts at the digits: a width of 595
    // and an xMin of 119 give 0.2.
    const std::size_t x = html.rfind("xMin=\"", at);
    return width > 0 ? std::atof(html.c_str() + x + 6) / width : -1;
}

struct RcodPrint : GridTest {
    mxtest::TempDir dir;
    // Prints through the dialog into name; the answer of "print 0".
    int printpdf(const std::string& pdf) {
        // The responder must outlive the run, because its reply is taken while "print 0" has the
        // dialog open.
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)}});
        return run("print 0");
    }
    // No print reaches a real printer: only the dialog's PDF files.
    void SetUp() override {
        mx::set_system_printers_visible(false);
        GridTest::SetUp();
    }
    // Orientation is read back through the free function mx::default_orientation(), not from the
    // grid, so a landscape left by one test could reach the next. It is reset through g before the
    // base teardown.
    void TearDown() override {
        g->setprintersetting("portrait");
        GridTest::TearDown();
        mx::set_system_printers_visible(true);
    }
};

TEST_F(RcodPrint, HeaderAndFooterEntries) {
    start(3, 2);
    ASSERT_EQ(run("setst R0C0r1c1 body"), 0);
    struct row {
        const char* line;
        int result;
    };
    // The result is 1 for an accepted entry and 0 for a refused row, here 101 and 0. The first two
    // lines name the same row and side, so the second replaces the first along with its bold font.
    const row rows[] = {
        {"setprintheader 1 Sales '|align|left|font|bold size 14'", 1},
        {"setprintheader 1 Total |align|left", 1},
        {"setprintfooter 2 Page ''", 1},
        {"setprintheader 2 Report align|left", 1},
        {"setprintheader 3 Right |align|right|row|4", 1},
        {"setprintheader 101 Lost ''", 0},
        {"setprintfooter 0 Lost ''", 0},
    };
    for (const row& r : rows) EXPECT_EQ(run(r.line), r.result) << r.line;
    CGXStyle entry;
    ASSERT_TRUE(grid().GetProperties()->GetDataHeader()->GetStyleRowCol(1, 1, entry));
    EXPECT_STREQ(entry.GetValue().GetString(), "Total");
    EXPECT_FALSE(entry.GetIncludeFont()) << "replaced whole";
    // Columns 1 and 3 hold the left and right entries. The line starts with row 3, but its "row|4"
    // pair moves the entry to row 4.
    EXPECT_TRUE(grid().GetProperties()->GetDataHeader()->GetStyleRowCol(4, 3, entry))
        << "a later row pair wins";

    const std::string pdf = dir.file("headers.pdf");
    ASSERT_EQ(printpdf(pdf), 0);
    ASSERT_EQ(mxtest::pdf_pages(pdf), 1);
    const std::string text = mxtest::pdf_text(pdf);
    EXPECT_NE(text.find("body"), std::string::npos);
    EXPECT_EQ(text.find("Sales"), std::string::npos);
    EXPECT_EQ(text.find("Lost"), std::string::npos);
    // wordx gives where a word starts, not its middle, so a centred word is expected in a band
    // around one half. The lower bounds also fail on the -1 of a missing word.
    const double total = wordx(pdf, 1, "Total"), page = wordx(pdf, 1, "Page"),
                 glued = wordx(pdf, 1, "Reportalign");
    EXPECT_GE(total, 0);
    EXPECT_LT(total, 0.3) << "at the left";
    EXPECT_GT(page, 0.35);
    EXPECT_LT(page, 0.65) << "centred";
    EXPECT_GT(glued, 0.35);
    EXPECT_LT(glued, 0.65) << "options without a bar glue to the title, centred";
    EXPECT_GT(wordx(pdf, 1, "Right"), 0.6);
}

TEST_F(RcodPrint, RowBreakStartsThePageAfterTheHomeRow) {
    start(30, 2);
    for (int r = 1; r <= 30; ++r) {
        // Report rows count from 0 and grid rows from 1: "row1" is written to R0 and "row30" to
        // R29.
        const std::string line = "setst R" + std::to_string(r - 1) + "C0r1c1 row" + std::to_string(r);
        ASSERT_EQ(run(line.c_str()), 0);
    }
    // The break is given as report row 10, which is grid row 11 with the home at row 1. Page one
    // therefore ends with row10, and the grid stores the break under 11.
    EXPECT_EQ(run("setrowbreak 10"), 0);
    const std::string pdf = dir.file("breaks.pdf");
    ASSERT_EQ(printpdf(pdf), 0);
    ASSERT_GE(mxtest::pdf_pages(pdf), 2);
    EXPECT_NE(mxtest::pdf_text(pdf, 1).find("row10\n"), std::string::npos);
    EXPECT_EQ(mxtest::pdf_text(pdf, 1).find("row11"), std::string::npos);
    EXPECT_NE(mxtest::pdf_text(pdf, 2).find("row11"), std::string::npos);
    // The break outlasts "clear" and is there again once the rows are.
    EXPECT_EQ(run("clear"), 0);
    start(30, 2);
    EXPECT_EQ(grid().GetRowBreaks().count(11), 1u);
    EXPECT_EQ(run("setrowbreakclear"), 0);
    EXPECT_TRUE(grid().GetRowBreaks().empty());
}

TEST_F(RcodPrint, OrientationFollowsTheText) {
    start(2, 2);
    struct row {
        const char* line;
        bool landscape;
    };
    // The setting is found as a case-sensitive substring: "print_landscape_please" contains
    // "landscape", while "Landscape" does not and gives portrait. Expected values alternate, so a
    // line that changed nothing would fail.
    const row rows[] = {{"setprintersetting landscape", true},
                        {"setprintersetting Landscape", false},
                        {"setprintersetting print_landscape_please", true},
                        {"setprintersetting portrait", false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(run(r.line), 0);
        EXPECT_EQ(mx::default_orientation(), r.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        const std::string pdf = dir.file("orientation.pdf");
        ASSERT_EQ(printpdf(pdf), 0);
        const std::string size = mxtest::pdf_info(pdf, "Page size");
        // The size reads like "842 x 595 pts": the first atof stops at the blank, and the second
        // starts just after " x ".
        const double w = std::atof(size.c_str()), h = std::atof(size.c_str() + size.find(" x ") + 3);
        EXPECT_EQ(w > h, r.landscape) << size;
    }
}

TEST_F(RcodPrint, DialogRequests) {
    start(3, 3);
    // No default printer: "print 1" asks the dialog; Cancel answers -1.
    {
        // Each responder has a block of its own, so its reply is gone before the next one is set
        // up.
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(run("print 1"), -1);
    }
    // With cells selected the dialog gets exactly the selection flags.
    grid().SelectRange(CGXRange(1, 1, 2, 2));
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL), -1, 0x3101}});
        EXPECT_EQ(run("print 0"), -1);
    }
    // Printing needs no begun grid.
    crcod::crcodgrid fresh(kGridControl, nullptr);
    mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL)}});
    int result = 0;
    EXPECT_EQ(fresh.exec(result, "print 0"), -1);
}

// The preview needs an application main window to stand in for.
struct RcodPreview : RcodPrint {
    CWinApp app;
    CWnd mainwnd;
    CWnd* main = &mainwnd;
    CWnd* oldmain = nullptr;
    void SetUp() override {
        RcodPrint::SetUp();
        ASSERT_TRUE(mainwnd.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(10, 10, 500, 400), nullptr, 0));
        oldmain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = main;
    }
    // The application gets its former main window back before mainwnd is destroyed, so m_pMainWnd
    // is not left pointing at a dead window.
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = oldmain;
        if (mainwnd.GetSafeHwnd()) mainwnd.DestroyWindow();
        RcodPrint::TearDown();
    }
    // The preview puts its frame in m_pMainWnd. Without a preview that is the plain CWnd of the
    // fixture, and the cast gives null.
    CFrameWnd* previewframe() { return dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd); }
};

TEST_F(RcodPreview, MainWindowHidesAndComesBack) {
    start(5, 3);
    ASSERT_EQ(run("setst R0C0r1c1 seen"), 0);
    // The second round shows that closing reset the static previewtemplate and previewed, and that
    // the main window can be hidden and restored again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run("printpreview"), 0);
        CFrameWnd* frame = previewframe();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame, main);
        EXPECT_FALSE(main->IsWindowVisible());
        EXPECT_TRUE(frame->IsPrintPreview());
        CString title;
        frame->GetWindowText(title);
        EXPECT_STREQ(title.GetString(), "Print Preview");
        EXPECT_NE(crcod::crcodgrid::cview::previewtemplate, nullptr);
        EXPECT_EQ(crcod::crcodgrid::cview::previewed, g.get());
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        mxtest::pump();
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, main);
        EXPECT_TRUE(main->IsWindowVisible());
        EXPECT_EQ(crcod::crcodgrid::cview::previewtemplate, nullptr) << "a second preview builds a new one";
        EXPECT_EQ(crcod::crcodgrid::cview::previewed, nullptr);
    }
}

TEST_F(RcodPreview, PrintFromThePreviewClosesItAndAsksTheDialog) {
    start(5, 3);
    ASSERT_EQ(run("setst R0C0r1c1 printed"), 0);
    ASSERT_EQ(run("printpreview"), 0);
    CFrameWnd* frame = previewframe();
    ASSERT_NE(frame, main);
    const std::string pdf = dir.file("frompreview.pdf");
    {
        // The responder covers both the command and the pumping, so the dialog is answered whether
        // it opens during SendMessage or from a queued message.
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)}});
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
        mxtest::pump();
    }
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, main);
    EXPECT_TRUE(main->IsWindowVisible());
    EXPECT_NE(mxtest::pdf_text(pdf).find("printed"), std::string::npos);
}

TEST_F(RcodPreview, PreviewThatCannotStartGivesTheMainWindowBack) {
    // A host view outside any frame cannot preview.
    ASSERT_EQ(run("printpreview"), 0);
    CFrameWnd* frame = previewframe();
    ASSERT_NE(frame, main);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    mxtest::pump();
    // A plain window, not a CFrameWnd, so the view created in it finds no parent frame to preview
    // in.
    CWnd holder;
    ASSERT_TRUE(
        holder.CreateEx(0, nullptr, "holder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
    // The test does not delete the view: an MFC view deletes itself when its window is destroyed,
    // at the latest together with holder.
    auto* lone = new crcod::crcodgrid::cview;
    ASSERT_TRUE(lone->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &holder, 1));
    // From here to the template the state of a preview under way is set up by hand: main window
    // hidden, another in its place, template set. This gives the failing startpreview() something
    // to undo.
    lone->grid = g.get();
    lone->mainwindow = main;
    main->ShowWindow(SW_HIDE);
    AfxGetApp()->m_pMainWnd = &holder;
    crcod::crcodgrid::cview::previewtemplate = new CSingleDocTemplate(336, nullptr, RUNTIME_CLASS(CFrameWnd),
                                                                      RUNTIME_CLASS(crcod::crcodgrid::cview));
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", "Command failed.", mxtest::answer(IDOK)}});
        EXPECT_FALSE(lone->startpreview());
    }
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, main);
    EXPECT_TRUE(main->IsWindowVisible());
    EXPECT_EQ(crcod::crcodgrid::cview::previewtemplate, nullptr);
    holder.DestroyWindow();
}

TEST_F(RcodPreview, ViewsAreCreatableByTheirFullNames) {
    // The runtime class name carries the enclosing scopes, not just the bare class name.
    EXPECT_STREQ(RUNTIME_CLASS(crcod::crcodgrid::cview)->m_lpszClassName, "crcod::crcodgrid::cview");
    EXPECT_STREQ(RUNTIME_CLASS(crcod::crcodgrid::cppreview)->m_lpszClassName, "crcod::crcodgrid::cppreview");
    CObject* v = RUNTIME_CLASS(crcod::crcodgrid::cview)->CreateObject();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsKindOf(RUNTIME_CLASS(CView)));
    // This view never got a window, so no window destruction will free it and it is deleted
    // directly.
    delete v;
}

}  // namespace
}  // namespace rcodtest
