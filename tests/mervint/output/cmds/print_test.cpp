// The output view's printing: "Print Alert" and the PDF it lets through,
// a print area, the chart's own printing with the source line, the grid's
// preview in a frame of its own, and Page Setup. PDFs are read back with
// the poppler tools.
#include <sys/stat.h>

#include <string>

#include "client/client_ids.h"
#include "cmdtest.h"
#include "core/appobjects.h"
#include "core/cpgsetupdlg.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/preview.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/screen.h"
#include "output/outview_print.h"
#include "pdftools.h"

namespace cmdtest {
namespace {

using Printing = CmdTest;

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// Companies enough for several pages: "C<n>" and "Name<n>" with values.
gridtest::table longsheet(int rows) {
    gridtest::table t = {{"", "", "", ""}, {"", "Name", "Sales", "Staff"}};
    for (int i = 1; i <= rows; ++i) {
        // The numbers are named first: GCC 12 warns falsely for "C" + std::to_string(i), and at the
        // closing brace, where no switch reaches.
        const std::string n = std::to_string(i), v = std::to_string(i * 3);
        t.push_back({"C" + n, "Name" + n, "n:" + v, "n:7"});
    }
    return t;
}

TEST_F(Printing, PrintAlertAsksForThePagesOfAGridWithoutPrintArea) {
    coutdvgrid* g = addgrid("MS000123", longsheet(300));
    ASSERT_NE(g, nullptr);
    const std::string pdf = dir.file("grid.pdf");
    // All pages: Yes prints them; the alert names as many as the PDF holds.
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)},
                             {mx::modal_kind::message_box, "Print Alert",
                              "Print area not set, are you sure you want to print ", mxtest::answer(IDYES)}});
        command(ID_FILE_PRINTBT);
    }
    const int pages = mxtest::pdf_pages(pdf);
    ASSERT_GE(pages, 4);
    EXPECT_NE(mxtest::pdf_text(pdf, 1).find("Name1"), std::string::npos);
    ::remove(pdf.c_str());
    {
        mxtest::responder r(
            {{mx::modal_kind::print_dialog, "", "", printto(pdf)},
             {mx::modal_kind::message_box, "Print Alert",
              "Print area not set, are you sure you want to print " + std::to_string(pages) + " page(s)",
              mxtest::answer(IDNO)}});
        command(ID_FILE_PRINTBT);
    }
    EXPECT_FALSE(exists(pdf));

    struct row {
        const char* name;
        mx::modal_reply dialog;
        int ask;       // -1: no alert; else the answer's button
        int pdfpages;  // -1: no file
    };
    const row rows[] = {
        {"pages 1-3, No", printto(pdf, mx::modal_reply::page_nums, 1, 3), IDNO, -1},
        {"pages 1-3, Yes", printto(pdf, mx::modal_reply::page_nums, 1, 3), IDYES, 3},
        {"Selection chosen", printto(pdf, mx::modal_reply::selection), -1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ::remove(pdf.c_str());
        if (r.dialog.print_range == mx::modal_reply::selection) g->SelectRange(CGXRange(3, 1, 4, 2));
        {
            mxtest::responder resp(
                r.ask < 0
                    ? std::initializer_list<mxtest::expect>{{mx::modal_kind::print_dialog, "", "", r.dialog}}
                    : std::initializer_list<mxtest::expect>{
                          {mx::modal_kind::print_dialog, "", "", r.dialog},
                          {mx::modal_kind::message_box, "Print Alert",
                           "are you sure you want to print 3 page(s)", mxtest::answer(r.ask)}});
            command(ID_FILE_PRINTBT);
        }
        EXPECT_EQ(exists(pdf), r.pdfpages >= 0);
        if (r.pdfpages >= 0) {
            EXPECT_EQ(mxtest::pdf_pages(pdf), r.pdfpages);
        }
        // The grid is itself again: headers for the screen, no print lock.
        EXPECT_EQ(g->GetParam()->GetStylesMap()->RowHeaderStyle().GetInterior().GetColor(),
                  static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)));
        EXPECT_TRUE(g->GetParam()->GetStylesMap()->RowHeaderStyle().GetFont().GetBold());
        EXPECT_FALSE(g->GetParam()->GetPrintFlag());
        EXPECT_TRUE(g->IsLockReadOnly());
        EXPECT_FALSE(g->IsLockUpdate());
    }
}

TEST_F(Printing, PrintAreaIsSelectedAndPrintedAlone) {
    coutdvgrid* g = addgrid("MS000123", longsheet(40));
    ASSERT_NE(g, nullptr);
    // Columns 1-2 of rows 5-6: companies C3 and C4.
    ASSERT_EQ(cvu::cmd(g, "setprintarea", 1, 5, 2, 6), 0);
    const std::string pdf = dir.file("area.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf, mx::modal_reply::selection),
                              -1, PD_SELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK}});
        command(ID_FILE_PRINTBT);
    }
    ASSERT_EQ(mxtest::pdf_pages(pdf), 1);
    const std::string text = mxtest::pdf_text(pdf);
    EXPECT_NE(text.find("Name3"), std::string::npos);
    EXPECT_NE(text.find("Name4"), std::string::npos);
    EXPECT_EQ(text.find("Name5"), std::string::npos);
    EXPECT_EQ(text.find("Sales"), std::string::npos);
    // A pixel where a cell outside the area would print stays white: the
    // page holds two rows, so its lower half is empty.
    const mxtest::pdf_picture pic = mxtest::pdf_render(pdf, 1);
    ASSERT_GT(pic.height, 0);
    EXPECT_EQ(pic.at(pic.width / 2, pic.height * 3 / 4), RGB(255, 255, 255));
    EXPECT_EQ(g->GetParam()->GetRangeList()->GetCount(), 0);
}

TEST_F(Printing, PrintAreaOutsideTheGridFollowsTheDialog) {
    coutdvgrid* g = addgrid("MS000123", longsheet(3));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(cvu::cmd(g, "setprintarea", 1, 3, 2, 4), 0);
    // The grid shrinks under the area: it is no longer inside.
    g->SetRowCount(3);
    const std::string pdf = dir.file("all.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)}});
        command(ID_FILE_PRINTBT);
    }
    EXPECT_EQ(mxtest::pdf_pages(pdf), 1);
    EXPECT_NE(mxtest::pdf_text(pdf).find("Sales"), std::string::npos);
}

TEST_F(Printing, ChartPrintsItselfWithTheSourceLine) {
    chartsheet* c = addchart({tchart::kBar});
    ASSERT_NE(c, nullptr);
    c->chart().footer().text().add("Footer one");
    // Print and Print Preview: the control's own preview, no print dialog.
    for (UINT id : {static_cast<UINT>(ID_FILE_PRINTBT), static_cast<UINT>(ID_FILE_PRINT_PREVIEW)}) {
        SCOPED_TRACE(id);
        mxtest::responder r(
            {{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), AFX_IDD_PREVIEW_TOOLBAR}});
        command(id);
    }
    // Print Direct prints at once (no default printer here: the dialog picks the PDF).
    const std::string pdf = dir.file("chart.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)}});
        command(ID_FILE_PRINT_DIRECT);
    }
    ASSERT_EQ(mxtest::pdf_pages(pdf), 1);
    EXPECT_NE(mxtest::pdf_text(pdf).find("SOURCE: Merovanix"), std::string::npos);
    // The footer is as it was.
    ASSERT_EQ(c->chart().footer().text().count(), 1);
    EXPECT_EQ(c->chart().footer().text().item(0), "Footer one");
}

// Selected rows preview and print under the sheet's headings ("Name",
// "Sales"), on as many pages as they fill, and nothing else of the sheet.
TEST_F(Printing, SelectedRowsPrintUnderTheHeadings) {
    coutdvgrid* g = addgrid("MS000123", longsheet(60));
    ASSERT_NE(g, nullptr);
    // Grid rows 12-14: companies C10 to C12 (grid row 3 is C1).
    g->SelectRange(CGXRange().SetRows(12, 14), TRUE, FALSE);
    {
        mxtest::responder r({});
        command(ID_FILE_PRINT_PREVIEW);
    }
    auto* preview = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_TRUE(preview && preview != frame && preview->preview_view());
    EXPECT_EQ(preview->preview_view()->GetPageCount(), 1u);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    mxtest::pump();
    ASSERT_EQ(app.m_pMainWnd, frame);

    const std::string pdf = dir.file("rows.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf, mx::modal_reply::selection),
                              -1, PD_SELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK}});
        command(ID_FILE_PRINTBT);
    }
    ASSERT_EQ(mxtest::pdf_pages(pdf), 1);
    const std::string text = mxtest::pdf_text(pdf);
    const std::size_t sales = text.find("Sales"), first = text.find("Name10");
    ASSERT_NE(sales, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(sales, first) << text;
    EXPECT_NE(text.find("Name12"), std::string::npos) << text;
    for (const char* other : {"Name9", "Name13", "C9 "})
        EXPECT_EQ(text.find(other), std::string::npos) << other << " in " << text;
    // The grid keeps the user's selection and prints whole sheets as before.
    EXPECT_EQ(g->GetParam()->GetRangeList()->GetCount(), 1);
    EXPECT_FALSE(g->GetPrintTitles());
}

TEST_F(Printing, GridPreviewRunsInAFrameOfItsOwn) {
    coutdvgrid* g = addgrid("MS000123", longsheet(60));
    ASSERT_NE(g, nullptr);
    CRect mainrect;
    frame->GetWindowRect(&mainrect);
    for (UINT close : {static_cast<UINT>(AFX_ID_PREVIEW_CLOSE), static_cast<UINT>(AFX_ID_PREVIEW_PRINT)}) {
        SCOPED_TRACE(close);
        mxtest::responder r(close == AFX_ID_PREVIEW_PRINT
                                ? std::initializer_list<mxtest::expect>{{mx::modal_kind::print_dialog, "", "",
                                                                         mxtest::answer(IDCANCEL)}}
                                : std::initializer_list<mxtest::expect>{});
        command(ID_FILE_PRINT_PREVIEW);
        auto* preview = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview, frame);
        EXPECT_FALSE(frame->IsWindowVisible());
        EXPECT_TRUE(preview->IsWindowVisible());
        EXPECT_TRUE(preview->IsPrintPreview());
        EXPECT_NE(coutview::previewtemplate, nullptr);
        EXPECT_EQ(coutview::previewview, view);
        CRect r2;
        preview->GetWindowRect(&r2);
        EXPECT_EQ(r2, mainrect) << r2.left << "," << r2.top << " " << r2.Width() << "x" << r2.Height()
                                << " != " << mainrect.left << "," << mainrect.top << " " << mainrect.Width()
                                << "x" << mainrect.Height();
        ASSERT_NE(preview->preview_view(), nullptr);
        EXPECT_GE(preview->preview_view()->GetPageCount(), 2u);
        HWND previewwnd = preview->m_hWnd;
        preview->SendMessage(WM_COMMAND, close, 0);
        mxtest::pump();
        // The main window is back; the preview's frame and template are gone.
        EXPECT_EQ(app.m_pMainWnd, frame);
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_EQ(coutview::previewtemplate, nullptr);
        EXPECT_FALSE(::IsWindow(previewwnd));
    }
}

TEST_F(Printing, ForwardingViewHandsOnPrintAndReportsAFailedPreview) {
    ASSERT_NE(addgrid("MS000123"), nullptr);
    {
        mxtest::responder r({});
        command(ID_FILE_PRINT_PREVIEW);
    }
    auto* preview = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_TRUE(preview && preview != frame && preview->preview_view());
    auto* forward = dynamic_cast<coutview::cview*>(preview->preview_view()->GetPrintView());
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->target, view);
    EXPECT_EQ(forward->savedmain, frame);
    // The frame shows a preview already: a second one cannot start.
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", "Command failed.", mxtest::answer(IDOK)}});
        forward->dopreview();
    }
    // The framework's Print reaches the output view's Print, which prints
    // inside the preview's job.
    const std::string pdf = dir.file("inside.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf)},
                             {mx::modal_kind::message_box, "Print Alert", "", mxtest::answer(IDYES)}});
        forward->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
    EXPECT_EQ(mxtest::pdf_pages(pdf), 1);
    // Without a target nothing prints.
    coutview::cview lone;
    CPrintInfo info;
    EXPECT_FALSE(lone.OnPreparePrinting(&info));
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    mxtest::pump();
    EXPECT_EQ(app.m_pMainWnd, frame);
    // Both jobs over: the headers have the screen's look again, borders too.
    coutdvgrid* g = dynamic_cast<coutdvgrid*>(view->getgridsheet());
    ASSERT_NE(g, nullptr);
    const CGXStyle& h = g->GetParam()->GetStylesMap()->ColHeaderStyle();
    EXPECT_EQ(h.GetInterior().GetColor(), static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)));
    EXPECT_NE(h.GetBorders(gxBorderBottom).GetStyle(), static_cast<UINT>(PS_NULL));
    EXPECT_EQ(h.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(Printing, GridPreviewClosedByItsCloseBox) {
    ASSERT_NE(addgrid("MS000123"), nullptr);
    mxtest::responder r({});
    command(ID_FILE_PRINT_PREVIEW);
    CWnd* preview = app.m_pMainWnd;
    ASSERT_NE(preview, frame);
    ASSERT_TRUE(mxtest::close_box(preview->m_hWnd));
    mxtest::pump();
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(coutview::previewtemplate, nullptr);
}

TEST_F(Printing, PageSetupCancelChangesNothingAndPreviewButtonPreviews) {
    coutdvgrid* g = addgrid("MS000123");
    ASSERT_NE(g, nullptr);
    CGXProperties* p = g->GetParam()->GetProperties();
    ASSERT_NE(p, nullptr);
    p->SetMargins(10, 20, 30, 40);
    p->SetPrintFrame(TRUE);
    {
        mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  ::SendMessageA(::GetDlgItem(w, 1214), BM_CLICK, 0, 0);
                                  ::PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                              }),
                              cpgsetupdlg::IDD}});
        command(ID_FILE_PAGE_SETUP);
    }
    int t = 0, l = 0, b = 0, rt = 0;
    p->GetMargins(t, l, b, rt);
    EXPECT_EQ(t, 10);
    EXPECT_EQ(rt, 40);
    EXPECT_TRUE(p->GetPrintFrame());
    // "Print Preview" in the dialog: its settings, then the grid's preview.
    {
        mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  ::PostMessageA(w, WM_COMMAND, cpgsetupdlg::kprintpreview, 0);
                              }),
                              cpgsetupdlg::IDD}});
        command(ID_FILE_PAGE_SETUP);
    }
    auto* preview = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(preview, frame);
    EXPECT_TRUE(preview->IsPrintPreview());
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    mxtest::pump();
    EXPECT_EQ(app.m_pMainWnd, frame);
    // With a chart in front Page Setup is enabled and does nothing.
    addchart();
    mxtest::responder none({});
    command(ID_FILE_PAGE_SETUP);
}

}  // namespace
}  // namespace cmdtest
