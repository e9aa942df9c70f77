// The view's print job: the order of its calls and pages, the print and
// file dialogs through the responder, PDF output read back with the
// poppler tools, the status window's Cancel, print setup; the preview's
// switch of a frame and its return to the view beside a docked pane.
#include <QAbstractPrintDialog>
#include <QApplication>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/fixtures_ids.h"
#include "mfc/frame/dockpane.h"
#include "mfc/frame/preview.h"
#include "mfc/frame/scrollview.h"
#include "mfc/wnd/printbridge.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"

// Runs print jobs and print previews on real documents, views and frames, and compares the print
// calls a view receives with the expected sequence. The recording view appends each call to one
// global list, which the tests clear before the phase they measure. Modal dialogs are answered by
// a responder, which has to exist before the call that opens the dialog and takes its answers as a
// list. The fixture builds a document, view and frame from a template and puts the recording
// view's static settings back before each test. Later tests add frames, views and panes of their
// own and destroy them before their templates go out of scope.
extern const mx::resource_set res_common;
extern const mx::resource_set res_fixtures;

namespace {

// Shared by the views and by the preview subclass, so the order between different objects can be
// checked as one list.
std::vector<std::string> g_calls;

// A view that records the print calls and prints "Page n" on each page.
class RecView : public CView {
    // The templates create the view from its runtime class, which this macro and its IMPLEMENT
    // partner supply.
    DECLARE_DYNCREATE(RecView)
public:
    // The settings are static because a template, not the test, creates the view; a test can set
    // them without holding the object. They outlive the view, so SetUp has to reset them.
    static UINT pages;
    static BOOL prepare_answer;
    static DWORD flags;        // non-zero: the dialog's flags
    static UINT cancel_after;  // presses the status window's Cancel after this page
    // Records first, so a cancelled dialog still leaves "prepare" in the list. The page count and
    // flags must be in place before DoPreparePrinting, which opens the dialog with them. With
    // prepare_answer FALSE that call is skipped and no dialog opens.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        g_calls.push_back("prepare");
        info->SetMaxPage(pages);
        if (flags) info->m_pPD->m_pd.Flags = flags;
        return prepare_answer ? DoPreparePrinting(info) : FALSE;
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo*) override {
        // A missing DC, or one that does not report itself as printing, gives a different word, so
        // the comparison of the list fails without a check of its own. The preview tests expect
        // plain "begin" as well.
        g_calls.push_back(dc && dc->IsPrinting() ? "begin" : "begin(not printing)");
    }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        CView::OnPrepareDC(dc, info);
        // CView also calls this to paint the screen, with a null info; those calls are left out so
        // that repaints cannot disturb the list.
        if (info) g_calls.push_back("dc" + std::to_string(info->m_nCurPage));
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        g_calls.push_back("print" + std::to_string(info->m_nCurPage));
        LOGFONT lf{};
        std::strcpy(lf.lfFaceName, "Arial");
        // A negative height asks for the character height rather than the cell height. At 600 dots
        // per inch the result is -200.
        lf.lfHeight = -dc->GetDeviceCaps(LOGPIXELSY) / 3;  // a third of an inch
        CFont big;
        big.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&big);
        CString t;
        t.Format("Page %u", info->m_nCurPage);
        dc->TextOut(600, 600, t);
        // The old font goes back before big is destroyed at the end of the function, since a font
        // must not be deleted while a DC has it selected.
        dc->SelectObject(old);
        // Page numbers start at 1, so a cancel_after of 0 matches no page. The Cancel is posted,
        // not sent: it takes effect when the job next dispatches messages, after this page has
        // been drawn. The status window may be absent, hence the check.
        if (info->m_nCurPage == cancel_after)
            if (CWnd* s = mx::print_status_window()) s->PostMessage(WM_COMMAND, IDCANCEL, 0);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { g_calls.push_back("end"); }
    // Recorded before the base call, so the notice stands ahead of the "end" that closing brings.
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT pt, CPreviewView* v) override {
        g_calls.push_back("endpreview");
        CView::OnEndPrintPreview(dc, info, pt, v);
    }
    // ID_FILE_PRINT only leaves a mark here and starts no job, so the preview tests can see the
    // command arrive. ID_FILE_PRINT_DIRECT goes to CView's real handler instead.
    void OnFilePrintCmd() { g_calls.push_back("cmd:print"); }
    // Keys that reached the view.
    int keys = 0;
    // Counts before handing the message on, as the base may consume it, and returns the base's
    // answer so that key handling stays unchanged.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) ++keys;
        return CView::PreTranslateMessage(msg);
    }
    DECLARE_MESSAGE_MAP()
};
UINT RecView::pages = 3;
BOOL RecView::prepare_answer = TRUE;
DWORD RecView::flags = 0;
UINT RecView::cancel_after = 0;
IMPLEMENT_DYNCREATE(RecView, CView)
BEGIN_MESSAGE_MAP(RecView, CView)
    ON_COMMAND(ID_FILE_PRINT, &RecView::OnFilePrintCmd)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class TitledDoc : public CDocument {
    DECLARE_DYNCREATE(TitledDoc)
};
IMPLEMENT_DYNCREATE(TitledDoc, CDocument)

mx::modal_reply print_reply(int code, mx::modal_reply::print_range_t range = mx::modal_reply::all_pages,
                            int from = 0, int to = 0, const std::string& file = std::string()) {
    mx::modal_reply r = mxtest::answer(code);
    r.print_range = range;
    r.from_page = from;
    r.to_page = to;
    // A file name sets both the print-to-file choice and the path, so no second dialog is needed.
    // Without one both stay unset; PrintToFilePromptsForThePdf sets the choice alone to bring up
    // the file prompt.
    r.print_to_file = !file.empty();
    if (!file.empty()) r.paths.push_back(file);
    return r;
}

// Zero from stat means that the path can be reached, whether it is a file or a folder.
bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// Holds one open document with its view and frame for each test. The three raw pointers are not
// owned here: destroying the frame window in TearDown takes the view and document with it, while
// the template and the temporary folder are the fixture's own.
class Print : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_fixtures);
        // Hiding the system's printers and clearing the default makes the outcome the same on each
        // machine. It also means that a direct job has no printer to go to and must ask, unless a
        // test names one.
        mx::set_system_printers_visible(false);
        mx::set_default_printer("");
        // The list and the static settings survive from one test to the next, so they are set here
        // to three pages, an agreeing prepare, the dialog's own flags and no cancel.
        g_calls.clear();
        RecView::pages = 3;
        RecView::prepare_answer = TRUE;
        RecView::flags = 0;
        RecView::cancel_after = 0;
        tmpl = std::make_unique<CSingleDocTemplate>(IDR_PREVIEW_FIXTURE, RUNTIME_CLASS(TitledDoc),
                                                    RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(RecView));
        // A null path makes a new, empty document together with its frame and view.
        doc = tmpl->OpenDocumentFile(nullptr, TRUE);
        ASSERT_NE(doc, nullptr);
        POSITION pos = doc->GetFirstViewPosition();
        // GetNextView returns a plain CView; the cast holds because the template above was given
        // RecView as its view class.
        view = static_cast<RecView*>(doc->GetNextView(pos));
        ASSERT_NE(view, nullptr);
        frame = view->GetParentFrame();
        doc->SetTitle("Quarterly figures");
    }
    void TearDown() override {
        // The hook is process-wide and may hold a test's image list, so it is dropped before the
        // next test.
        mx::set_job_printer_hook(nullptr);
        // An assertion that stops SetUp early leaves frame null, so the pointer is tested before
        // its window.
        if (frame && frame->m_hWnd) frame->DestroyWindow();
        mxtest::pump();
        // The template goes last, after the frame is destroyed and pending messages are handled,
        // because a document refers back to the template that made it.
        tmpl.reset();
        mx::set_system_printers_visible(true);
    }
    std::unique_ptr<CSingleDocTemplate> tmpl;
    CDocument* doc = nullptr;
    RecView* view = nullptr;
    CFrameWnd* frame = nullptr;
    mxtest::TempDir dir;
};

// Each row gives the dialog's answer and the job's switches, then the exact calls and the number
// of PDF pages expected. One loop runs them all on the same view, so each row also shows that the
// job before it left the view and frame usable.
TEST_F(Print, LoopOrderTable) {
    struct row {
        const char* name;
        mx::modal_reply reply;  // the print dialog's answer (code 0: no dialog expected)
        BOOL direct;
        BOOL prepare_answer;
        int after_begin;  // -1 no check, 0 answers No, 1 answers Yes
        UINT cancel_after;
        std::vector<std::string> calls;
        int pdf_pages;  // -1: no file
    };
    const std::string pdf = dir.file("out.pdf");
    // With three pages, a range of 3 to 1 runs downwards and still gives three sheets. A range of
    // 2 to 9 is cut at the last page and prints 2 and 3, so two sheets. The page callbacks come in
    // pairs, "dc" before "print", because the DC is prepared anew for each page.
    const std::vector<row> rows = {
        {"all pages",
         print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf),
         FALSE,
         TRUE,
         -1,
         0,
         {"prepare", "begin", "dc1", "print1", "dc2", "print2", "dc3", "print3", "end"},
         3},
        {"backwards",
         print_reply(IDOK, mx::modal_reply::page_nums, 3, 1, pdf),
         FALSE,
         TRUE,
         -1,
         0,
         {"prepare", "begin", "dc3", "print3", "dc2", "print2", "dc1", "print1", "end"},
         3},
        {"range kept within max",
         print_reply(IDOK, mx::modal_reply::page_nums, 2, 9, pdf),
         FALSE,
         TRUE,
         -1,
         0,
         {"prepare", "begin", "dc2", "print2", "dc3", "print3", "end"},
         2},
        {"cancel in the dialog", print_reply(IDCANCEL), FALSE, TRUE, -1, 0, {"prepare"}, -1},
        {"prepare answers FALSE", mx::modal_reply{}, FALSE, FALSE, -1, 0, {"prepare"}, -1},
        {"check answers No",
         print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf),
         FALSE,
         TRUE,
         0,
         0,
         {"prepare", "begin", "end"},
         -1},
        {"check answers Yes",
         print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf),
         FALSE,
         TRUE,
         1,
         0,
         {"prepare", "begin", "dc1", "print1", "dc2", "print2", "dc3", "print3", "end"},
         3},
        {"direct without a default printer asks",
         print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf),
         TRUE,
         TRUE,
         -1,
         0,
         {"prepare", "begin", "dc1", "print1", "dc2", "print2", "dc3", "print3", "end"},
         3},
        {"cancel in the status window",
         print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf),
         FALSE,
         TRUE,
         -1,
         1,
         {"prepare", "begin", "dc1", "print1", "end"},
         -1},
    };
    for (const row& r : rows) {
        // The rows share one output path and one call list. Both are emptied before each run;
        // otherwise a row that expects no file would find the one left by the row before it.
        SCOPED_TRACE(r.name);
        ::remove(pdf.c_str());
        g_calls.clear();
        RecView::prepare_answer = r.prepare_answer;
        RecView::cancel_after = r.cancel_after;
        CPrintInfo info;
        info.m_bDirect = r.direct;
        CPrintJobOptions opts;
        // With -1 the option stays unset and the job runs without the check. With 0 the answer No
        // comes after OnBeginPrinting, so the job prints no page but still calls OnEndPrinting:
        // "prepare", "begin", "end".
        if (r.after_begin >= 0)
            opts.after_begin = [&r](CDC&, CPrintInfo&) { return r.after_begin ? TRUE : FALSE; };
        {
            // The pointer lets the script depend on the row: a code of 0 gives an empty one, for a
            // job that should open no dialog. The surrounding block ends the responder before the
            // results are checked.
            std::unique_ptr<mxtest::responder> resp;
            if (r.reply.code != 0)
                resp.reset(new mxtest::responder({{mx::modal_kind::print_dialog, "", "", r.reply}}));
            else
                resp.reset(new mxtest::responder({}));
            // The return value is not compared, since rows that succeed and rows that stop share
            // this line; the calls and the file tell them apart.
            view->RunPrintJob(info, opts);
        }
        EXPECT_EQ(g_calls, r.calls);
        EXPECT_EQ(exists(pdf), r.pdf_pages >= 0);
        if (r.pdf_pages >= 0) {
            EXPECT_EQ(mxtest::pdf_pages(pdf), r.pdf_pages);
            EXPECT_NE(mxtest::pdf_text(pdf, 1).find("Page"), std::string::npos);
        }
        // Checked after cancelled and refused jobs as well as finished ones: whichever way a job
        // ends, the frame must accept input again and the status window must be gone.
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_EQ(mx::print_status_window(), nullptr);
    }
}

TEST_F(Print, PagesFollowTheRangeInThePdf) {
    const std::string pdf = dir.file("range.pdf");
    mxtest::responder r({{mx::modal_kind::print_dialog, "Print", "",
                          print_reply(IDOK, mx::modal_reply::page_nums, 3, 2, pdf)}});
    CPrintInfo info;
    ASSERT_TRUE(view->RunPrintJob(info));
    // The PDF numbers its sheets in the order they were printed. For the range 3 to 2 sheet 1
    // therefore carries "Page 3" and sheet 2 "Page 2".
    ASSERT_EQ(mxtest::pdf_pages(pdf), 2);
    EXPECT_NE(mxtest::pdf_text(pdf, 1).find("Page 3"), std::string::npos);
    EXPECT_NE(mxtest::pdf_text(pdf, 2).find("Page 2"), std::string::npos);
}

TEST_F(Print, DocumentNameIsCutTo31Characters) {
    const std::string title = "A forty character title for the printer";  // 39
    doc->SetTitle((title + "!").c_str());
    const std::string pdf = dir.file("title.pdf");
    mxtest::responder r(
        {{mx::modal_kind::print_dialog, "", "", print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf)}});
    CPrintInfo info;
    ASSERT_TRUE(view->RunPrintJob(info));
    // The title has 39 characters and the added mark makes 40. The first 31 are "A forty character
    // title for the", which is what the PDF must carry.
    EXPECT_EQ(mxtest::pdf_info(pdf, "Title"), (title + "!").substr(0, 31));
}

TEST_F(Print, PrintToFilePromptsForThePdf) {
    const std::string pdf = dir.file("chosen.pdf");
    mx::modal_reply file = mxtest::answer(IDOK);
    file.paths.push_back(pdf);
    // This answer asks for a file but names none, so the job has to open a second dialog for the
    // path; the responder's next entry answers that one.
    mx::modal_reply to_file = print_reply(IDOK);
    to_file.print_to_file = true;
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", to_file},
                             {mx::modal_kind::file_dialog, "Print to File", "", file}});
        CPrintInfo info;
        ASSERT_TRUE(view->RunPrintJob(info));
    }
    EXPECT_EQ(mxtest::pdf_pages(pdf), 3);
    // Cancel in the prompt prints nothing and calls nothing further.
    g_calls.clear();
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", to_file},
                             {mx::modal_kind::file_dialog, "Print to File", "", mxtest::answer(IDCANCEL)}});
        CPrintInfo info;
        EXPECT_FALSE(view->RunPrintJob(info));
    }
    // The prompt comes before OnBeginPrinting, so a job dropped there has no begin and needs no
    // matching end.
    EXPECT_EQ(g_calls, std::vector<std::string>{"prepare"});
}

TEST_F(Print, FailedJobKeepsTheExistingFile) {
    const std::string pdf = dir.write("keep.pdf", "old contents");
    // Two pages are already drawn when the cancel arrives, so the check below also covers a job
    // that has produced output, not just one that never started.
    RecView::cancel_after = 2;
    mxtest::responder r(
        {{mx::modal_kind::print_dialog, "", "", print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf)}});
    CPrintInfo info;
    EXPECT_FALSE(view->RunPrintJob(info));
    // The old text can survive only if the pages were not written over the target while the job
    // was running.
    EXPECT_EQ(mxtest::TempDir::read(pdf), "old contents");
    // No temporary file is left beside it.
    EXPECT_EQ(mxtest::command_output("ls -A " + mxtest::shell_quote(dir.path())), "keep.pdf\n");
}

TEST_F(Print, PrinterThatCannotStartEndsTheJob) {
    // A PDF in a folder that does not exist cannot start.
    const std::string pdf = dir.file("missing/out.pdf");
    mxtest::responder r(
        {{mx::modal_kind::print_dialog, "", "", print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf)}});
    CPrintInfo info;
    EXPECT_FALSE(view->RunPrintJob(info));
    // The start fails after OnBeginPrinting, so OnEndPrinting must still follow for the view to
    // release what it set up. No page call appears between them.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"prepare", "begin", "end"}));
}

TEST_F(Print, FlagsReachTheResponder) {
    RecView::flags = 0x3101;
    // The responder is given the same flags that the view sets, as the value to expect from the
    // dialog. Cancel is enough, because what matters is how the dialog opens.
    mxtest::responder r({{mx::modal_kind::print_dialog, "", "", print_reply(IDCANCEL), -1, 0x3101}});
    CPrintInfo info;
    EXPECT_FALSE(view->RunPrintJob(info));
}

TEST_F(Print, RealDialogShowsSelectionChosen) {
    RecView::flags = 0x3101;
    bool selection = false, radio = false;
    // The function runs while the real Qt dialog is on the screen. It only stores what it sees in
    // the outer variables, which are checked once the job has returned.
    mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::run([&](HWND) {
                              auto* d =
                                  qobject_cast<QAbstractPrintDialog*>(QApplication::activeModalWidget());
                              if (!d) return;
                              selection = d->printRange() == QAbstractPrintDialog::Selection;
                              // The range property alone would not show what the user sees, so the
                              // button itself must also be checked and enabled.
                              for (QRadioButton* b : d->findChildren<QRadioButton*>())
                                  if (b->text().contains("Selection") && b->isChecked() && b->isEnabled())
                                      radio = true;
                              // Rejecting the dialog ends its modal loop, and the job then returns
                              // FALSE.
                              d->reject();
                          })}});
    CPrintInfo info;
    EXPECT_FALSE(view->RunPrintJob(info));
    EXPECT_TRUE(selection);
    EXPECT_TRUE(radio);
}

TEST_F(Print, DirectJobUsesTheDefaultPrinterWithoutADialog) {
    // Shared ownership is needed because the hook stays installed until TearDown, after this local
    // variable is gone.
    auto pages = std::make_shared<std::vector<QImage>>();
    mx::set_default_printer("Office");
    // The hook supplies the job's DC, so the pages land in the vector as images and no printer has
    // to exist under the name set above.
    mx::set_job_printer_hook(
        [pages] { return mx::image_printer_dc(pages, QSize(496, 702), QRect(0, 0, 496, 702), 60); });
    // The empty script matches a job that asks nothing: the direct command finds a default printer
    // and opens no dialog.
    mxtest::responder r({});
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    EXPECT_EQ(g_calls.front(), "prepare");
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ((*pages)[0].size(), QSize(496, 702));
}

TEST_F(Print, PrinterDcCaps) {
    HDC h = mx::create_printer_dc(std::string(), dir.file("caps.pdf"));
    ASSERT_NE(h, nullptr);
    CDC* dc = CDC::FromHandle(h);
    EXPECT_TRUE(dc->IsPrinting());
    struct cap {
        int index, value;
    };
    // A4 (210 x 297 mm) at 600 dpi, no unprintable edge; within 4 pixels
    // (a sixth of a millimetre) of the exact size.
    const cap caps[] = {
        {LOGPIXELSX, 600}, {LOGPIXELSY, 600}, {PHYSICALWIDTH, 4961},      {PHYSICALHEIGHT, 7016},
        {HORZRES, 4961},   {VERTRES, 7016},   {PHYSICALOFFSETX, 0},       {PHYSICALOFFSETY, 0},
        {HORZSIZE, 210},   {VERTSIZE, 297},   {TECHNOLOGY, DT_RASPRINTER}};
    for (const cap& c : caps) EXPECT_NEAR(dc->GetDeviceCaps(c.index), c.value, 4) << c.index;
    // Mapping works as on the screen; the handle survives a 32-bit integer.
    dc->SetMapMode(MM_ANISOTROPIC);
    // The extents count only because the anisotropic mode is set first; in MM_TEXT they would be
    // ignored. They map 96 units to 600 dots, a factor of 6.25, so 96, 48, 192, 96 becomes 600,
    // 300, 1200, 600.
    dc->SetWindowExt(96, 96);
    dc->SetViewportExt(600, 600);
    CRect cell(96, 48, 192, 96);
    dc->LPtoDP(&cell);
    EXPECT_EQ(cell, CRect(600, 300, 1200, 600));
    // The casts keep the low 32 bits and extend the sign again. The result equals h only when the
    // handle's value fits a signed 32-bit integer.
    EXPECT_EQ(
        reinterpret_cast<HDC>(static_cast<intptr_t>(static_cast<int32_t>(reinterpret_cast<intptr_t>(h)))), h);
    EXPECT_TRUE(DeleteDC(h));
}

TEST_F(Print, PrintSetupSetsTheDefaultPrinter) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    mx::modal_reply setup = mxtest::answer(IDOK);
    setup.printer = "Plotter";
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "Print Setup", "", setup, -1,
                              PD_PRINTSETUP | PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                  PD_HIDEPRINTTOFILE | PD_NOSELECTION}});
        app->OnFilePrintSetup();
    }
    EXPECT_EQ(mx::default_printer(), "Plotter");
    // SetUp cleared the default printer, so a printer found here can only have come from the
    // dialog's answer.
    EXPECT_TRUE(mx::has_default_printer());
    // Cancel keeps it.
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "Print Setup", "", mxtest::answer(IDCANCEL)}});
        app->OnFilePrintSetup();
    }
    EXPECT_EQ(mx::default_printer(), "Plotter");
}

TEST_F(Print, CommandFailedText) {
    CString s;
    ASSERT_TRUE(s.LoadString(61705));
    EXPECT_EQ(s, "Command failed.");
    ASSERT_TRUE(s.LoadString(61713));
    EXPECT_EQ(s, "Please enter a number.");
}

// ---- preview ----------------------------------------------------------------

// A preview view whose own Print entry hides the base's.
class OwnPrintPreview : public CPreviewView {
    DECLARE_DYNCREATE(OwnPrintPreview)
public:
    // Closing is the last step because it ends the preview this object belongs to. The mark is
    // made first, so "own:print" stands ahead of "endpreview" and "end".
    void OnOwnPrint() {
        g_calls.push_back("own:print");
        OnPreviewClose();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(OwnPrintPreview, CPreviewView)
BEGIN_MESSAGE_MAP(OwnPrintPreview, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &OwnPrintPreview::OnOwnPrint)
END_MESSAGE_MAP()

using Preview = Print;

// Opening a preview draws all three pages, though one is shown at first. "end" is absent because
// the print job stays open until the preview closes.
std::vector<std::string> preview_calls() {
    return {"prepare", "begin", "dc1", "print1", "dc2", "print2", "dc3", "print3"};
}

TEST_F(Preview, ShowsThePagesAndCloses) {
    mxtest::responder r({});
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(frame->IsPrintPreview());
    CPreviewView* pv = frame->preview_view();
    ASSERT_NE(pv, nullptr);
    EXPECT_EQ(pv->GetPageCount(), 3u);
    EXPECT_EQ(g_calls, preview_calls());
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(pv->GetPageText(), "Page 1");
    // With two pages shown, three pages make two steps: "Pages 1-2", then page 3 alone. Going back
    // from 3 moves by two and lands on page 1.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE, 0);
    EXPECT_EQ(pv->GetPageText(), "Pages 1-2");
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT, 0);
    EXPECT_EQ(pv->GetPageText(), "Page 3");
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV, 0);
    EXPECT_EQ(pv->GetCurrentPage(), 1u);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
    EXPECT_EQ(pv->GetZoomStep(), 1);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT, 0);
    EXPECT_EQ(pv->GetZoomStep(), 0);

    g_calls.clear();
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    // These are the calls that opening left outstanding. The view learns that the preview is over
    // first and that printing has ended second.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end"}));
    EXPECT_FALSE(frame->IsPrintPreview());
    EXPECT_TRUE(view->IsWindowVisible());
    // The original view must be the active one again, because the frame routes commands through
    // its active view.
    EXPECT_EQ(frame->GetActiveView(), view);
}

TEST_F(Preview, PrintClosesThenPrints) {
    mxtest::responder r({});
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(frame->IsPrintPreview());
    g_calls.clear();
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
    EXPECT_FALSE(frame->IsPrintPreview());
    // The preview is gone as soon as the message returns, but the print command arrives later
    // through the queue, so the test keeps dispatching until it shows up. The emptiness test comes
    // first because back() needs an element.
    EXPECT_TRUE(mxtest::run_until([] { return !g_calls.empty() && g_calls.back() == "cmd:print"; }));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end", "cmd:print"}));
}

TEST_F(Preview, CloseBoxEndsThePreviewNotTheFrame) {
    mxtest::responder r({});
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(frame->IsPrintPreview());
    g_calls.clear();
    ASSERT_TRUE(mxtest::close_box(frame->m_hWnd));
    mxtest::pump();
    // A close box would normally destroy the frame. The check is an assertion because the lines
    // after it use the frame object.
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_FALSE(frame->IsPrintPreview());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end"}));
    EXPECT_TRUE(view->IsWindowVisible());
}

TEST_F(Preview, SubclassPrintEntryRunsInsteadOfTheBase) {
    mxtest::responder r({});
    // Called directly so that the preview class can be named. The state is allocated with new
    // because the call returns while the preview is still showing, and the state has to last until
    // it closes.
    ASSERT_TRUE(view->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, view, RUNTIME_CLASS(OwnPrintPreview),
                                     new CPrintPreviewState));
    g_calls.clear();
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
    mxtest::pump();
    // No "cmd:print" appears: the subclass's map entry is found before the base's, whose handler
    // would have passed the print command on to the view.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"own:print", "endpreview", "end"}));
    EXPECT_FALSE(frame->IsPrintPreview());
}

TEST_F(Preview, TemplateWithoutDocumentPreviews) {
    CSingleDocTemplate t(IDR_PREVIEW_FIXTURE, nullptr, RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(RecView));
    CFrameWnd* f = t.CreateNewFrame(nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    // Makes the frame's view the active one, which GetActiveView below and the routing of the
    // preview command both rely on.
    t.InitialUpdateFrame(f, nullptr, TRUE);
    auto* v = dynamic_cast<RecView*>(f->GetActiveView());
    ASSERT_NE(v, nullptr);
    EXPECT_NE(f->GetMenu(), nullptr);
    mxtest::responder r({});
    g_calls.clear();
    f->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_TRUE(f->IsPrintPreview());
    EXPECT_EQ(g_calls, preview_calls());
    f->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    EXPECT_FALSE(f->IsPrintPreview());
    // The frame is the test's own, not the fixture's, so it is destroyed here while the template t
    // still exists.
    f->DestroyWindow();
}

TEST_F(Preview, PrepareFalseEndsAtOnceWithoutMessage) {
    RecView::prepare_answer = FALSE;
    // The script is empty because a view that refuses to prepare ends the preview quietly. The
    // "Command failed." box belongs to the case in FailureShowsCommandFailed.
    mxtest::responder r({});
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_FALSE(frame->IsPrintPreview());
    EXPECT_EQ(g_calls, std::vector<std::string>{"prepare"});
}

TEST_F(Preview, FailureShowsCommandFailed) {
    // A view outside any frame cannot preview.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0));
    // Views delete themselves when their window is destroyed, so this one must come from new and
    // is never deleted here. Destroying its parent, host, takes it along.
    auto* lone = new RecView;
    ASSERT_TRUE(lone->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 1));
    mxtest::responder r({{mx::modal_kind::message_box, "", "Command failed.", mxtest::answer(IDOK)}});
    lone->OnFilePrintPreview();
    host.DestroyWindow();
}

TEST_F(Preview, PageJobPreviewPrintsThroughTheDialog) {
    const std::string pdf = dir.file("job.pdf");
    mx::page_job job;
    job.doc_name = "Chart";
    job.pages = 2;
    int drawn = 0;
    // The same function draws for the preview and for the printer, and m_bPreview tells them
    // apart. The text it writes shows afterwards which of the two runs produced the PDF.
    job.draw = [&drawn](CDC& dc, CPrintInfo& info) {
        ++drawn;
        dc.TextOut(100, 100, info.m_bPreview ? "preview" : "paper");
    };
    // The modal preview's Print button (answered by the responder), then
    // the print dialog.
    mxtest::responder r(
        {{mx::modal_kind::dialog, "Chart", "", mxtest::answer(AFX_ID_PREVIEW_PRINT), 30723},
         {mx::modal_kind::print_dialog, "", "", print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf)}});
    EXPECT_EQ(mx::preview_page_job(frame, job), IDOK);
    // The responder answers the preview at once, before it draws anything, so the two calls are
    // the two printed pages.
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(mxtest::pdf_pages(pdf), 2);
    EXPECT_NE(mxtest::pdf_text(pdf, 2).find("paper"), std::string::npos);
}

TEST_F(Preview, PageJobPreviewWindowRuns) {
    mx::page_job job;
    job.doc_name = "Chart";
    job.pages = 2;
    int previewed = 0;
    job.draw = [&previewed](CDC& dc, CPrintInfo& info) {
        // Counts a page only when both hold: the job says preview and the DC still behaves as a
        // printer's, which drawing code may rely on for its measurements.
        if (info.m_bPreview && dc.IsPrinting()) ++previewed;
    };
    mxtest::responder r({{mx::modal_kind::dialog, "Chart", "", mxtest::run([](HWND w) {
                              // The tool bar is the window's first child.
                              HWND bar = ::GetWindow(w, GW_CHILD);
                              // Next brings the second page into view and so has it drawn; Close
                              // then ends the modal window without printing, which gives IDCANCEL.
                              EXPECT_TRUE(mxtest::click(bar, AFX_ID_PREVIEW_NEXT));
                              EXPECT_TRUE(mxtest::click(bar, AFX_ID_PREVIEW_CLOSE));
                          }),
                          30723}});
    EXPECT_EQ(mx::preview_page_job(frame, job), IDCANCEL);
    // A lower bound, since a page may be drawn again whenever the window repaints.
    EXPECT_GE(previewed, 2);
}

TEST_F(Preview, DirectPageJobWithoutPrinterAsksTheDialog) {
    const std::string pdf = dir.file("direct.pdf");
    mx::page_job job;
    job.doc_name = "Chart";
    job.pages = 1;
    job.draw = [](CDC& dc, CPrintInfo&) { dc.TextOut(100, 100, "direct"); };
    mxtest::responder r(
        {{mx::modal_kind::print_dialog, "", "", print_reply(IDOK, mx::modal_reply::all_pages, 0, 0, pdf)}});
    // The last argument asks for a direct job. SetUp left no default printer, so the dialog comes
    // up after all and supplies the file.
    EXPECT_EQ(mx::print_page_job(frame, job, true), 1);
    EXPECT_NE(mxtest::pdf_text(pdf).find("direct"), std::string::npos);
}

// A frame whose print commands print from the preview while one shows.
class PrintFrame : public CFrameWnd {
    DECLARE_DYNCREATE(PrintFrame)
public:
    // A frame offers commands to its active view before its own map. The ordinary view handles
    // these ids itself, so these two handlers get their turn when the preview is the active view;
    // IsPrintPreview guards any other case.
    void OnPrintCmd() {
        if (IsPrintPreview()) SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
    }
    void OnPreviewCmd() {
        if (IsPrintPreview()) SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PrintFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(PrintFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_PRINT, &PrintFrame::OnPrintCmd)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &PrintFrame::OnPreviewCmd)
END_MESSAGE_MAP()

TEST_F(Preview, FrameCommandsReachThePreview) {
    CSingleDocTemplate t(IDR_PREVIEW_FIXTURE, nullptr, RUNTIME_CLASS(PrintFrame), RUNTIME_CLASS(RecView));
    CFrameWnd* f = t.CreateNewFrame(nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    t.InitialUpdateFrame(f, nullptr, TRUE);
    mxtest::responder r({});
    // The view's own entries while no preview shows.
    f->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(f->IsPrintPreview());
    // While it shows, the frame's: print prints from the preview ...
    g_calls.clear();
    // The command goes round twice: the frame passes it to the preview as its Print button, the
    // preview closes and posts the print command, and this time the view is active again and
    // records "cmd:print".
    f->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_FALSE(f->IsPrintPreview());
    EXPECT_TRUE(mxtest::run_until([] { return !g_calls.empty() && g_calls.back() == "cmd:print"; }));
    // ... and print preview closes it.
    f->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(f->IsPrintPreview());
    g_calls.clear();
    // The same id that opened the preview now reaches the frame's handler, which sends the close
    // command.
    f->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_FALSE(f->IsPrintPreview());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end"}));
    f->DestroyWindow();
}

// The preview's keys, wherever the focus is in its frame: Alt with a
// button's marked letter presses that button once, Escape closes the
// preview once; the view behind it gets none of them.
TEST_F(Preview, KeysPressTheToolBarAndEscapeCloses) {
    struct row {
        const char* what;
        int focus;  // a tool bar button given the focus first (0: as the preview opens)
        UINT vk, mods;
        UINT page;  // the page shown after the key (0: the preview closed)
        UINT pages_shown;
    };
    // The rows depend on their order, as the preview stays open between them. Alt+V returns to
    // page 1 from the page 2 that Alt+N left, and Alt+T then shows pages 1 and 2. After a row that
    // closes the preview, the next row opens it again at page 1.
    const row rows[] = {
        {"Alt+N: the next page", 0, 'N', mxtest::kAlt, 2, 1},
        {"Alt+V: the previous page", 0, 'V', mxtest::kAlt, 1, 1},
        {"Alt+T: two pages", 0, 'T', mxtest::kAlt, 1, 2},
        {"Alt+C: closes", 0, 'C', mxtest::kAlt, 0, 0},
        {"Escape: closes", 0, VK_ESCAPE, 0, 0, 0},
        {"Alt+N on the bar", AFX_ID_PREVIEW_ZOOMIN, 'N', mxtest::kAlt, 2, 1},
        {"Escape on the bar: closes", AFX_ID_PREVIEW_ZOOMIN, VK_ESCAPE, 0, 0, 0},
    };
    mxtest::responder r({});
    frame->ShowWindow(SW_SHOW);
    for (const row& k : rows) {
        SCOPED_TRACE(k.what);
        if (!frame->IsPrintPreview()) frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        ASSERT_TRUE(frame->IsPrintPreview());
        // Fetched again for each row, because a preview that was closed and reopened has another
        // view.
        CPreviewView* pv = frame->preview_view();
        if (k.focus) {
            CWnd* bar = nullptr;
            // The bar is found by its type among the frame's child windows, so the search does not
            // depend on its position or its id.
            for (CWnd* w = frame->GetWindow(GW_CHILD); w && !bar; w = w->GetWindow(GW_HWNDNEXT))
                if (dynamic_cast<mx::preview_bar*>(w)) bar = w;
            ASSERT_NE(bar, nullptr);
            bar->GetDlgItem(k.focus)->SetFocus();
            mxtest::pump();
        }
        g_calls.clear();
        // Opening the preview and moving the focus may touch the view too, so both records are
        // cleared just before the key is pressed.
        view->keys = 0;
        ASSERT_TRUE(mxtest::keyboard_key(frame->m_hWnd, k.vk, k.mods));
        mxtest::pump();
        EXPECT_EQ(view->keys, 0);
        if (!k.page) {
            EXPECT_FALSE(frame->IsPrintPreview());
            // The exact list also shows that the key acted once; a second close would add further
            // entries.
            EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end"}));
            EXPECT_TRUE(view->IsWindowVisible());
            continue;
        }
        ASSERT_TRUE(frame->IsPrintPreview());
        EXPECT_EQ(pv->GetCurrentPage(), k.page);
        EXPECT_EQ(pv->GetPagesShown(), k.pages_shown);
    }
    if (frame->IsPrintPreview()) frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
}

// A main frame closed while one of its child windows shows a print
// preview (its close box, or Exit that asks it to close) ends the preview
// first, its printer and job released, then closes.
TEST_F(Preview, ClosingTheMainFrameEndsAChildsPreview) {
    auto* main = new CMDIFrameWndEx;
    ASSERT_TRUE(main->LoadFrame(IDR_MAINFRM));
    main->ShowWindow(SW_SHOW);
    CMultiDocTemplate t(IDR_PREVIEW_FIXTURE, RUNTIME_CLASS(TitledDoc), RUNTIME_CLASS(CMDIChildWnd),
                        RUNTIME_CLASS(RecView));
    CWinApp* app = AfxGetApp();
    CWnd* old_main = app ? app->m_pMainWnd : nullptr;
    // The child frames find their MDI frame as the main window.
    if (app) app->m_pMainWnd = main;
    CDocument* d = t.OpenDocumentFile(nullptr, TRUE);
    // Put back before the first assertion, so that a failure cannot leave the application pointing
    // at this test's frame.
    if (app) app->m_pMainWnd = old_main;
    ASSERT_NE(d, nullptr);
    POSITION pos = d->GetFirstViewPosition();
    CView* v = d->GetNextView(pos);
    ASSERT_NE(v, nullptr);
    CFrameWnd* child = v->GetParentFrame();
    mxtest::responder r({});
    v->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(child->IsPrintPreview());
    g_calls.clear();
    // The handle is kept because the frame object deletes itself when its window closes; after
    // that main must not be used.
    HWND h = main->m_hWnd;
    ASSERT_TRUE(mxtest::close_box(h));
    mxtest::pump();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"endpreview", "end"}));
    EXPECT_FALSE(::IsWindow(h)) << "the frame closed";
}

// ---- a preview in a temporary frame standing in for the main window ---------

CSingleDocTemplate* g_preview_template = nullptr;

// Hands every print call to its target and ends the preview by giving the
// main window back and destroying its own frame.
class ForwardView : public CView {
    DECLARE_DYNCREATE(ForwardView)
public:
    // The template creates this view, so both pointers are null until the test sets them. The
    // forwarding calls check target for that reason, and OnPreparePrinting answers FALSE without
    // one, which refuses the preview.
    CView* target = nullptr;
    CWnd* saved_main = nullptr;
    void OnDraw(CDC*) override {}
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
        if (target) target->OnPrepareDC(dc, info);
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        return target ? target->OnPreparePrinting(info) : FALSE;
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
        if (target) target->OnBeginPrinting(dc, info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        if (target) target->OnPrint(dc, info);
    }
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override {
        if (target) target->OnEndPrinting(dc, info);
    }
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT pt, CPreviewView* v) override {
        if (saved_main) {
            // Done before the temporary frame is destroyed, so that it is no longer the
            // application's main window when it goes.
            AfxGetApp()->m_pMainWnd = saved_main;
            saved_main->ShowWindow(SW_SHOW);
        }
        // Looked up before the base call, while the view is certain to be in its frame.
        CFrameWnd* own = GetParentFrame();
        CView::OnEndPrintPreview(dc, info, pt, v);
        // Destroying the frame destroys this view with it, so no member may be used from here on.
        // The template is held in a global for that reason and is deleted after the frame made
        // from it.
        own->DestroyWindow();
        delete g_preview_template;
        g_preview_template = nullptr;
    }
};
IMPLEMENT_DYNCREATE(ForwardView, CView)

TEST_F(Preview, TemporaryFrameStandsInForTheMainWindow) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    CWnd* old_main = app->m_pMainWnd;
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    // The ways the preview ends: the print button, the close box, Escape.
    for (int way = 0; way < 3; ++way) {
        // The value 0 stands for the print button, 1 for the close box and 2 for Escape; the chain
        // of ifs further down uses the same order.
        SCOPED_TRACE(way == 2 ? "Escape" : way ? "close box" : "print button");
        g_calls.clear();
        // Hidden on each pass, so the visibility check at the end can succeed only if closing the
        // preview showed the frame again.
        frame->ShowWindow(SW_HIDE);
        // Allocated with new because ForwardView deletes it when its preview ends; the test then
        // expects the global to be null.
        g_preview_template = new CSingleDocTemplate(IDR_PREVIEW_FIXTURE, nullptr, RUNTIME_CLASS(CFrameWnd),
                                                    RUNTIME_CLASS(ForwardView));
        CFrameWnd* pf = g_preview_template->CreateNewFrame(nullptr, nullptr);
        ASSERT_NE(pf, nullptr);
        g_preview_template->InitialUpdateFrame(pf, nullptr, TRUE);
        auto* fv = dynamic_cast<ForwardView*>(pf->GetActiveView());
        ASSERT_NE(fv, nullptr);
        fv->target = view;
        fv->saved_main = frame;
        // Set after target and saved_main, so a preview that ends can already give the main window
        // back.
        app->m_pMainWnd = pf;
        mxtest::responder r({});
        ASSERT_TRUE(fv->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, fv, RUNTIME_CLASS(CPreviewView),
                                       new CPrintPreviewState));
        EXPECT_TRUE(pf->IsPrintPreview());
        EXPECT_EQ(g_calls, preview_calls());
        // Taken now because pf is destroyed with the preview; afterwards only the handle may be
        // asked about.
        HWND pf_hwnd = pf->m_hWnd;
        if (way == 2)
            mxtest::keyboard_key(pf_hwnd, VK_ESCAPE);
        else if (way)
            mxtest::close_box(pf_hwnd);
        else
            pf->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
        mxtest::pump();
        EXPECT_FALSE(::IsWindow(pf_hwnd));
        EXPECT_EQ(g_preview_template, nullptr);
        EXPECT_EQ(app->m_pMainWnd, frame);
        EXPECT_TRUE(frame->IsWindowVisible());
        // ForwardView passes OnEndPrinting to the recording view but not the end of the preview,
        // so "end" comes last and no "endpreview" is recorded.
        EXPECT_EQ(g_calls.back(), "end");
    }
    app->m_pMainWnd = old_main;
}

// ---- a scrolled form beside a docked pane ----------------------------------

// A view over a form wider than itself: a scroll view that prints a page.
class FormView : public CScrollView {
    DECLARE_DYNCREATE(FormView)
public:
    CWnd form;
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(1);
        return DoPreparePrinting(info);
    }
    void OnDraw(CDC*) override {}
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CScrollView::OnCreate(cs) == -1) return -1;
        // The form is a real child window, so scrolling has to move it. That makes a wrong scroll
        // position after the preview visible in the form's place.
        if (!form.CreateEx(0, nullptr, "form", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 300), this, 1))
            return -1;
        // The scroll range matches the form's size. In a view narrower than 1000 the horizontal
        // bar appears and its limit is the width that does not fit.
        SetScrollSizes(MM_TEXT, CSize(1000, 300));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(FormView, CScrollView)
BEGIN_MESSAGE_MAP(FormView, CScrollView)
    ON_WM_CREATE()
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

// A pane docked at the left of frame f, made after its view.
bool dock_left_pane(CFrameWnd* f, CDockablePane& pane) {
    // Docking at the left must be allowed before DockPane is tried, since the frame refuses an
    // edge it was not told about. A pane that cannot be created is not docked.
    f->EnableDocking(CBRS_ALIGN_LEFT);
    return pane.Create("Pane", f, CRect(0, 0, 410, 200), FALSE, 101, WS_CHILD | WS_VISIBLE | CBRS_LEFT) &&
           f->DockPane(&pane);
}

// The pane is a member, so it lasts as long as the frame object. The base OnCreate runs first and
// makes the view, and the pane is docked after it; a failure there answers -1, which stops the
// frame's creation.
class PaneFrame : public CFrameWnd {
    DECLARE_DYNCREATE(PaneFrame)
public:
    CDockablePane pane;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        return dock_left_pane(this, pane) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PaneFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class PaneChild : public CMDIChildWndEx {
    DECLARE_DYNCREATE(PaneChild)
public:
    CDockablePane pane;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIChildWndEx::OnCreate(cs) == -1) return -1;
        return dock_left_pane(this, pane) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PaneChild, CMDIChildWndEx)
BEGIN_MESSAGE_MAP(PaneChild, CMDIChildWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Previews f's form view scrolled to each x and closes the preview: the
// view is back beside the pane, at its place and size, at the same scroll
// position, with the form where that position puts it.
void preview_keeps_the_form(CFrameWnd* f) {
    auto* v = dynamic_cast<FormView*>(f->GetActiveView());
    ASSERT_NE(v, nullptr);
    // A window's left, top, right and bottom in f's client area.
    auto place = [f](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        // Places are compared in the frame's client area, so moving the frame on the screen would
        // not matter.
        f->ScreenToClient(&r);
        return std::vector<long>{r.left, r.top, r.right, r.bottom};
    };
    const std::vector<long> view_rect = place(v);
    // The pane was created 410 wide at the left edge, so the view must start there. The checks are
    // assertions because the comparisons below mean nothing unless the view is beside the pane and
    // can scroll past 120.
    ASSERT_EQ(view_rect[0], 410);
    ASSERT_TRUE(v->IsScrollBarShown(SB_HORZ));
    ASSERT_GT(v->GetScrollLimit(SB_HORZ), 120);
    mxtest::responder r({});
    // Position 0 covers a view that was not scrolled; 120 shows a position lost on return, which 0
    // could not.
    for (int x : {0, 120}) {
        SCOPED_TRACE(x);
        v->ScrollToPosition(CPoint(x, 0));
        f->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        ASSERT_TRUE(f->IsPrintPreview());
        mxtest::pump();
        f->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        ASSERT_FALSE(f->IsPrintPreview());
        mxtest::pump();
        EXPECT_TRUE(v->IsWindowVisible());
        EXPECT_EQ(place(v), view_rect);
        EXPECT_EQ(v->GetScrollPosition().x, x);
        EXPECT_EQ(v->GetScrollPosition().y, 0);
        const std::vector<long> form = place(&v->form);
        // The form moves left by the scroll position: at 120 its left edge is at 410 - 120 = 290,
        // and at 0 it meets the view's edge at 410.
        EXPECT_EQ(form[0], view_rect[0] - x);
        EXPECT_EQ(form[1], view_rect[1]);
    }
}

TEST_F(Preview, ClosingKeepsTheScrolledViewBesideADockedPane) {
    CSingleDocTemplate t(IDR_PREVIEW_FIXTURE, nullptr, RUNTIME_CLASS(PaneFrame), RUNTIME_CLASS(FormView));
    CFrameWnd* f = t.CreateNewFrame(nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    t.InitialUpdateFrame(f, nullptr, TRUE);
    // A frame 900 wide leaves the view at most 490 beside the pane. The form needs 1000, so the
    // horizontal bar shows and its limit is well above 120.
    f->MoveWindow(0, 0, 900, 600);
    mxtest::pump();
    preview_keeps_the_form(f);
    f->DestroyWindow();
}

// The same in a maximised MDI child frame, whose sub-window would lay its
// view over the whole content area.
TEST_F(Preview, ClosingKeepsTheScrolledViewBesideAChildFramesPane) {
    auto* main = new CMDIFrameWndEx;
    ASSERT_TRUE(main->LoadFrame(IDR_MAINFRM));
    main->MoveWindow(0, 0, 900, 600);
    main->ShowWindow(SW_SHOW);
    CMultiDocTemplate t(IDR_PREVIEW_FIXTURE, RUNTIME_CLASS(TitledDoc), RUNTIME_CLASS(PaneChild),
                        RUNTIME_CLASS(FormView));
    CWinApp* app = AfxGetApp();
    CWnd* old_main = app ? app->m_pMainWnd : nullptr;
    // The child frame finds its MDI frame as the main window.
    if (app) app->m_pMainWnd = main;
    CDocument* d = t.OpenDocumentFile(nullptr, TRUE);
    // Restored before the assertion that follows, so a failed open does not leave this frame as
    // the main window.
    if (app) app->m_pMainWnd = old_main;
    ASSERT_NE(d, nullptr);
    POSITION pos = d->GetFirstViewPosition();
    CView* v = d->GetNextView(pos);
    ASSERT_NE(v, nullptr);
    auto* child = static_cast<CMDIChildWnd*>(v->GetParentFrame());
    // Maximised before the places are measured, so the view's rectangle recorded first is the one
    // the layout must return to after each preview.
    child->MDIMaximize();
    mxtest::pump();
    preview_keeps_the_form(child);
    // Takes the child frame, its view and the pane with it, and the messages that follow are
    // handled while the template t is still in scope.
    main->DestroyWindow();
    mxtest::pump();
}

}  // namespace
