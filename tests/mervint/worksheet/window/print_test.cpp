// The worksheet's printing: "Print Alert" and the PDF it lets through, the
// headers back to the screen's look, Quick Print, Page Setup and the
// preview in a frame of its own. PDFs are read back with the poppler tools.
#include <sys/stat.h>

#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cpgsetupdlg.h"
#include "frame/cpreviewproxy.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/preview.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/screen.h"
#include "pdftools.h"
#include "wintest.h"
#include "wstest.h"
#include "worksheet/asview_print.h"

namespace wintest {
namespace {

class Printing : public WindowTest {
protected:
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    std::string pdf() const { return std::string(glob.tmpdir) + "/sheet.pdf"; }
    static bool exists(const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0;
    }
    static mx::modal_reply printto(const std::string& pdf,
                                   mx::modal_reply::print_range_t range = mx::modal_reply::all_pages,
                                   int from = 0, int to = 0) {
        mx::modal_reply r = mxtest::answer(IDOK);
        r.print_range = range;
        r.from_page = from;
        r.to_page = to;
        r.print_to_file = true;
        r.paths.push_back(pdf);
        return r;
    }
    // A sheet of 150 rows by 3 columns with text: several pages.
    casgrid* longsheet() {
        casgrid* g = grids().at(0);
        g->SetRowCount(150);
        g->SetColCount(3);
        for (ROWCOL r = 1; r <= 150; ++r)
            g->SetValueRange(CGXRange(r, 1), ("Row" + std::to_string(r)).c_str());
        return g;
    }
};

TEST_F(Printing, PrintAlertAsksForThePagesAndTheHeadersComeBack) {
    casgrid* g = longsheet();
    // All pages, Yes: the PDF tells how many the alert names.
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf())},
                             {mx::modal_kind::message_box, "Print Alert",
                              "Print area not set, are you sure you want to print ", mxtest::answer(IDYES)}});
        command(ID_FILE_PRINTBT);
    }
    const int pages = mxtest::pdf_pages(pdf());
    ASSERT_GE(pages, 3);
    EXPECT_NE(mxtest::pdf_text(pdf(), 1).find("Row1"), std::string::npos);
    ::remove(pdf().c_str());
    {
        mxtest::responder r(
            {{mx::modal_kind::print_dialog, "", "", printto(pdf())},
             {mx::modal_kind::message_box, "Print Alert",
              "Print area not set, are you sure you want to print " + std::to_string(pages) + " page(s)",
              mxtest::answer(IDNO)}});
        command(ID_FILE_PRINTBT);
    }
    EXPECT_FALSE(exists(pdf()));

    struct row {
        const char* name;
        mx::modal_reply dialog;
        int ask;       // -1: no alert; else the answer's button
        int pdfpages;  // -1: no file
    };
    const row rows[] = {
        {"pages 1-3, No", printto(pdf(), mx::modal_reply::page_nums, 1, 3), IDNO, -1},
        {"pages 1-3, Yes", printto(pdf(), mx::modal_reply::page_nums, 1, 3), IDYES, 3},
        {"Selection chosen", printto(pdf(), mx::modal_reply::selection), -1, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ::remove(pdf().c_str());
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
        EXPECT_EQ(exists(pdf()), r.pdfpages >= 0);
        if (r.pdfpages >= 0) {
            EXPECT_EQ(mxtest::pdf_pages(pdf()), r.pdfpages);
        }
        // The headers have the screen's colour and weight again; the
        // borders stay as printing set them; undo records again.
        for (const CGXStyle* h : {&g->GetParam()->GetStylesMap()->RowHeaderStyle(),
                                  &g->GetParam()->GetStylesMap()->ColHeaderStyle()}) {
            EXPECT_EQ(h->GetInterior().GetColor(), static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)));
            EXPECT_FALSE(h->GetFont().GetBold());
            EXPECT_EQ(h->GetBorders(gxBorderBottom).GetStyle(), static_cast<UINT>(PS_NULL));
        }
        EXPECT_TRUE(g->GetParam()->IsEnableUndo());
    }
}

TEST_F(Printing, QuickPrintAsksNoQuestion) {
    longsheet();
    // No default printer here: the dialog picks the PDF, and no alert comes.
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", printto(pdf())}});
        command(ID_FILE_PRINT_DIRECT);
    }
    EXPECT_GE(mxtest::pdf_pages(pdf()), 3);
}

TEST_F(Printing, PageSetupPreviewAndThePreviewsPrint) {
    casgrid* g = longsheet();
    CRect mainrect;
    frame->GetWindowRect(&mainrect);
    // "Print Preview" in the dialog: its settings, then the preview.
    {
        mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  ::SendMessageA(::GetDlgItem(w, 1212), WM_SETTEXT, 0,
                                                 reinterpret_cast<LPARAM>("2"));  // top, inches
                                  ::PostMessageA(w, WM_COMMAND, cpgsetupdlg::kprintpreview, 0);
                              }),
                              cpgsetupdlg::IDD}});
        command(ID_FILE_PAGE_SETUP);
    }
    int t = 0, l = 0, b = 0, rt = 0;
    ASSERT_NE(g->GetParam()->GetProperties(), nullptr);
    g->GetParam()->GetProperties()->GetMargins(t, l, b, rt);
    EXPECT_EQ(t, 144) << "2 inches in points";
    auto* preview = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview, frame);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(preview->IsPrintPreview());
    EXPECT_EQ(cpreviewproxy::previewview, view);
    auto* forward = dynamic_cast<casview::cview*>(preview->preview_view()->GetPrintView());
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->target, view);
    CRect r2;
    preview->GetWindowRect(&r2);
    EXPECT_EQ(r2, mainrect);
    EXPECT_GE(preview->preview_view()->GetPageCount(), 2u);
    wstest::shot(preview->m_hWnd, "worksheet_preview");
    // The preview's Print: the preview closes, the main window is back,
    // then the print dialog.
    HWND previewwnd = preview->m_hWnd;
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL)}});
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
        EXPECT_FALSE(::IsWindow(previewwnd));
        EXPECT_EQ(app.m_pMainWnd, frame);
        EXPECT_TRUE(frame->IsWindowVisible());
        mxtest::pump();
    }
    EXPECT_EQ(cpreviewproxy::previewtemplate, nullptr);
    // Cancel in Page Setup changes nothing.
    {
        mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cpgsetupdlg::IDD}});
        command(ID_FILE_PAGE_SETUP);
    }
    g->GetParam()->GetProperties()->GetMargins(t, l, b, rt);
    EXPECT_EQ(t, 144);
    EXPECT_EQ(app.m_pMainWnd, frame);
}

}  // namespace
}  // namespace wintest
