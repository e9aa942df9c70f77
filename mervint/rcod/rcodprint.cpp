// crcod::crcodgrid's printing: margins, header and footer entries, page
// breaks, the printer's orientation, print with its page loop, and the
// print preview with its host view and preview view.
#include "rcod/rcodprint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mfc/base/cmdids.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/winapp.h"
#include "rcod/rcodstyle.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The menu of the preview frame: "File" with "Grid Printpreview".
constexpr UINT kPreviewFrame = 336;
// The framework's "Failed to start print job.".
constexpr UINT kFailedToStart = 61721;
// The print dialog when cells are selected: the selection, a DC returned
// and both hooks.
constexpr DWORD kSelectionFlags = PD_SELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
// Header and footer rows report code may fill.
constexpr int kMaxPrintRow = 100;

}  // namespace

// These two statics carry the running preview between calls that have no other link. printpreview
// sets both and finish nulls both. The preview view reads previewed because CreateObject builds it
// without any interpreter to hold.
CSingleDocTemplate* crcod::crcodgrid::cview::previewtemplate = nullptr;
crcod::crcodgrid* crcod::crcodgrid::cview::previewed = nullptr;

// ---- settings -----------------------------------------------------------------

int crcod::crcodgrid::setprintmargin(int top, int left, int bottom, int right) {
    if (!begun || !grid_ || !grid_->GetProperties()) return -1;
    grid_->GetProperties()->SetMargins(top, left, bottom, right);
    grid_->Redraw();
    return 0;
}

// Builds one option text out of row, title and options, then reads it back as key and value pairs.
// The options come last, so a row or title given there overrides the argument. Row 2, title
// "Sales" and options "|align|right" make "|row|2|title|Sales|align|right", which is stored at row
// 2, column 3.
int crcod::crcodgrid::printentry(bool header, int row, const char* title, const char* options) {
    if (!grid_) return 0;
    if (!grid_->GetParam()) grid_->OnGridInitialUpdate();
    CGXProperties* props = grid_->GetProperties();
    if (!props) return 0;
    CGXPrintTable* table = header ? props->GetDataHeader() : props->GetDataFooter();
    char text[kHeaderTextSize + 1];
    // The size given is one less than the buffer, so used is at most kHeaderTextSize - 1 and at
    // least two bytes are left for the options.
    std::snprintf(text, kHeaderTextSize, "|row|%d|title|%s", row, title ? title : "");
    const std::size_t used = std::strlen(text);
    strncpyz(text + used, options ? options : "", static_cast<int>(sizeof text - used));
    alignas(8) char work[8192];
    cwords words(work, sizeof work, "ld 1 word 20 wosp 200");
    // Twenty words are ten pairs; row and title take two of them, which leaves eight for the
    // options.
    const int n = std::min(words.splitld(text), 20);
    // Columns 1, 2 and 3 stand for left, centre and right; an entry without an align word, or with
    // an unknown one, is centred.
    long long at = 1;
    ROWCOL col = 2;
    CGXStyle style;
    // A last key without a value is passed over: with five words, only words 0 to 3 are read.
    for (int i = 0; i + 1 < n; i += 2) {
        // A word beyond the word space is not kept: it reads as empty.
        char key[201] = "", value[201] = "";
        if (!words.getword(key, sizeof key, i, "")) key[0] = 0;
        if (!words.getword(value, sizeof value, i + 1, "")) value[0] = 0;
        if (strieq(key, "row")) {
            at = std::atoi(value);
        } else if (strieq(key, "title")) {
            style.SetValue(value);
        } else if (strieq(key, "align")) {
            if (strieq(value, "left"))
                col = 1;
            else if (strieq(value, "center"))
                col = 2;
            else if (strieq(value, "right"))
                col = 3;
        } else if (strieq(key, "font")) {
            CGXFont font;
            crcodfont(font, value);
            style.SetFont(font);
        }
    }
    // A row text that is no number reads as 0 through atoi and is turned away here, before
    // anything is stored.
    if (at < 1 || at > kMaxPrintRow) return 0;
    // Success is 1 and failure 0 here, unlike the margin and break setters, where 0 is success and
    // -1 failure.
    return table->StoreStyleRowCol(static_cast<ROWCOL>(at), col, style) ? 1 : 0;
}

int crcod::crcodgrid::setprintheader(int row, const char* title, const char* options) {
    return printentry(true, row, title, options);
}

int crcod::crcodgrid::setprintfooter(int row, const char* title, const char* options) {
    return printentry(false, row, title, options);
}

// Gives the grid each remembered break that lies within its present size. Breaks beyond the last
// row or column stay in the sets, so a later call can still set them once the grid has grown.
void crcod::crcodgrid::applybreaks() {
    if (!grid_) return;
    for (ROWCOL r : rowbreaks_)
        if (r <= grid_->GetRowCount()) grid_->SetRowBreak(r);
    for (ROWCOL c : colbreaks_)
        if (c <= grid_->GetColCount()) grid_->SetColBreak(c);
}

// The row counts from the home row: with home row 3, n = 2 is grid row 5. A result outside 1 to
// GX_MAXROWCOL is ignored, yet the answer is still 0.
int crcod::crcodgrid::setrowbreak(int n) {
    if (!begun || !grid_) return -1;
    // Widened before adding, so a large n cannot overflow int before the range test.
    const long long row = static_cast<long long>(n) + homerow();
    if (row >= 1 && row <= GX_MAXROWCOL) {
        rowbreaks_.insert(static_cast<ROWCOL>(row));
        applybreaks();
    }
    return 0;
}

int crcod::crcodgrid::setcolbreak(int n) {
    if (!begun || !grid_) return -1;
    const long long col = static_cast<long long>(n) + homecol();
    if (col >= 1 && col <= GX_MAXROWCOL) {
        colbreaks_.insert(static_cast<ROWCOL>(col));
        applybreaks();
    }
    return 0;
}

int crcod::crcodgrid::setrowbreakclear() {
    if (!begun || !grid_) return -1;
    // The set and the grid are cleared together; a break left in the set would come back with the
    // next applybreaks.
    rowbreaks_.clear();
    grid_->ClearRowBreaks();
    return 0;
}

int crcod::crcodgrid::setcolbreakclear() {
    if (!begun || !grid_) return -1;
    colbreaks_.clear();
    grid_->ClearColBreaks();
    return 0;
}

// Changes the orientation inside the default printer's DEVMODE block, in place. The search is
// case-sensitive and finds the word anywhere in the text; null or any other text means portrait.
int crcod::crcodgrid::setprintersetting(const char* text) {
    PRINTDLGA pd{};
    CWinApp* app = AfxGetApp();
    if (app)
        app->GetPrinterDeviceDefaults(&pd);
    else
        mx::printer_defaults(&pd.hDevNames, &pd.hDevMode);
    if (auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode))) {
        dm->dmOrientation = text && std::strstr(text, "landscape") ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // A driver heeds dmOrientation only when this bit says the field is filled in.
        dm->dmFields |= DM_ORIENTATION;
        GlobalUnlock(pd.hDevMode);
    }
    return 0;
}

// ---- printing -------------------------------------------------------------------

int crcod::crcodgrid::print(int n) {
    if (!grid_) return -1;
    if (!grid_->GetParam()) grid_->OnGridInitialUpdate();
    CPrintInfo info;
    PRINTDLGA& pd = info.m_pPD->m_pd;
    // Keeps the range in order before it is copied: a minimum of 1 and a maximum of 0 become pages
    // 1 to 1.
    if (pd.nMaxPage < pd.nMinPage) pd.nMaxPage = pd.nMinPage;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    // With cells selected the flags are replaced as a whole, not added to those the dialog started
    // with.
    if (grid_->GetParam()->GetRangeList()->GetCount() > 0) pd.Flags = kSelectionFlags;
    // Nonzero n prints directly, without the dialog; both Print commands of the preview pass 0.
    info.m_bDirect = n ? TRUE : FALSE;
    CWnd* main = AfxGetMainWnd();
    if (!mx::prepare_printing(parent_ ? static_cast<CWnd*>(parent_) : main, &info)) return -1;
    if (!pd.hDC) return -1;

    CDC dc;
    dc.Attach(pd.hDC);
    // The main window takes no input while pages are made. From here on there is no early return:
    // failures go into result, so the window is enabled again below.
    if (main) main->EnableWindow(FALSE);
    grid_->OnGridPrepareDC(&dc, &info);
    grid_->OnGridBeginPrinting(&dc, &info);
    int result = 0;
    if (dc.StartDoc("RCOD Document") <= 0) {
        AfxMessageBox(kFailedToStart);
        result = -1;
    } else {
        // Read after OnGridBeginPrinting has had info, so a page range set there counts. The
        // wanted pages are then forced into it: with pages 1 to 4, a request for 3 to 9 prints 3
        // and 4.
        const UINT lo = info.GetMinPage(), hi = std::max(info.GetMaxPage(), lo);
        const UINT first = std::clamp(info.GetFromPage(), lo, hi),
                   last = std::clamp(info.GetToPage(), lo, hi);
        bool failed = false;
        // Runs in either direction: first 3 and last 1 print 3, 2, 1. The loop has no condition of
        // its own; the test for last stands before the step, so page never passes it.
        for (UINT page = first;; page = first <= last ? page + 1 : page - 1) {
            info.m_nCurPage = page;
            // Set anew for each page to the whole printable area in device pixels, so a change
            // made while printing one page does not carry over to the next.
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            // Tested before StartPage, so a stop asked for during the page before opens no further
            // sheet.
            if (!info.m_bContinuePrinting) break;
            if (dc.StartPage() < 0) failed = true;
            grid_->OnGridPrepareDC(&dc, &info);
            grid_->OnGridPrint(&dc, &info);
            if (dc.EndPage() < 0) failed = true;
            if (page == last) break;
        }
        // A page error is only noted inside the loop; the whole job is dropped or finished here,
        // once the pages are through.
        if (failed)
            dc.AbortDoc();
        else
            dc.EndDoc();
    }
    // Also reached when StartDoc failed, because OnGridBeginPrinting has already run and needs its
    // counterpart.
    grid_->OnGridEndPrinting(&dc, &info);
    // Detached first, so that the destructor of dc does not delete the handle a second time.
    dc.Detach();
    ::DeleteDC(pd.hDC);
    // pd refers into info, and the CPrintInfo destructor deletes a DC it still finds here.
    pd.hDC = nullptr;
    if (main) main->EnableWindow(TRUE);
    return result;
}

// ---- the preview ----------------------------------------------------------------

int crcod::crcodgrid::printpreview() {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!app || !main) return -1;
    CRect rect;
    // Taken while the main window is still in place; the preview frame is later moved to the same
    // rectangle.
    main->GetWindowRect(&rect);
    main->ShowWindow(SW_HIDE);
    if (!cview::previewtemplate)
        cview::previewtemplate = new CSingleDocTemplate(kPreviewFrame, nullptr, RUNTIME_CLASS(CFrameWnd),
                                                        RUNTIME_CLASS(crcod::crcodgrid::cview));
    CFrameWnd* frame = cview::previewtemplate->CreateNewFrame(nullptr, nullptr);
    // Makes the new view the active one, which GetActiveView below relies on. FALSE keeps the
    // frame hidden until the host is known to exist.
    if (frame) cview::previewtemplate->InitialUpdateFrame(frame, nullptr, FALSE);
    auto* host = frame ? dynamic_cast<cview*>(frame->GetActiveView()) : nullptr;
    if (!host) {
        // The application's main window has not been swapped yet, so showing it again is enough.
        // The template stays and serves the next call.
        if (frame) frame->DestroyWindow();
        main->ShowWindow(SW_SHOW);
        return -1;
    }
    frame->SetWindowText("Print Preview");
    // These fields must be set before startpreview: the printing calls reach the grid through
    // grid, and finish needs mainwindow to find the way back.
    host->grid = this;
    host->mainwindow = main;
    cview::previewed = this;
    // From now until finish, AfxGetMainWnd answers the preview frame, so a print started from it
    // disables that frame and not the hidden window.
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    // On failure this reports the error itself and destroys frame and host, so neither may be used
    // after it; the answer here is 0 either way.
    host->startpreview();
    return 0;
}

// The run-time classes go by the nested classes' full names.
const CRuntimeClass* crcod::crcodgrid::cview::GetThisClass() noexcept {
    static const CRuntimeClass info = {"crcod::crcodgrid::cview", static_cast<int>(sizeof(cview)),
                                       &cview::CreateObject, RUNTIME_CLASS(CView)};
    return &info;
}
const CRuntimeClass* crcod::crcodgrid::cview::GetRuntimeClass() const { return GetThisClass(); }
CObject* crcod::crcodgrid::cview::CreateObject() { return new cview; }
static const AFX_CLASSINIT rcodcviewclass(crcod::crcodgrid::cview::GetThisClass());

const CRuntimeClass* crcod::crcodgrid::cppreview::GetThisClass() noexcept {
    static const CRuntimeClass info = {"crcod::crcodgrid::cppreview", static_cast<int>(sizeof(cppreview)),
                                       &cppreview::CreateObject, RUNTIME_CLASS(CPreviewView)};
    return &info;
}
const CRuntimeClass* crcod::crcodgrid::cppreview::GetRuntimeClass() const { return GetThisClass(); }
CObject* crcod::crcodgrid::cppreview::CreateObject() { return new cppreview; }
static const AFX_CLASSINIT rcodcppreviewclass(crcod::crcodgrid::cppreview::GetThisClass());

BEGIN_MESSAGE_MAP(crcod::crcodgrid::cview, CView)
    ON_COMMAND(ID_FILE_PRINT, &crcod::crcodgrid::cview::onfileprint)
END_MESSAGE_MAP()

void crcod::crcodgrid::cview::OnDraw(CDC*) {}

BOOL crcod::crcodgrid::cview::OnPreparePrinting(CPrintInfo* info) {
    return target() ? DoPreparePrinting(info) : FALSE;
}

void crcod::crcodgrid::cview::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (CGXGridWnd* g = target()) g->OnGridPrepareDC(dc, info);
}

// The preview passes through the same grid methods that print calls, so pages on screen and on
// paper come from the same drawing code.
void crcod::crcodgrid::cview::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (CGXGridWnd* g = target()) g->OnGridBeginPrinting(dc, info);
}

void crcod::crcodgrid::cview::OnPrint(CDC* dc, CPrintInfo* info) {
    if (CGXGridWnd* g = target()) g->OnGridPrint(dc, info);
}

void crcod::crcodgrid::cview::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (CGXGridWnd* g = target()) g->OnGridEndPrinting(dc, info);
}

void crcod::crcodgrid::cview::onfileprint() {
    if (grid) grid->print(0);
}

BOOL crcod::crcodgrid::cview::startpreview() {
    // Once the preview has started, the framework owns this state and frees it at the end; only
    // the failure path below deletes it.
    auto* state = new CPrintPreviewState;
    if (DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(crcod::crcodgrid::cppreview), state))
        return TRUE;
    dlog("Error: DoPrintPreview failed.\n");
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    delete state;
    finish();
    return FALSE;
}

void crcod::crcodgrid::cview::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    // The base takes down the preview view while the frame still exists. finish destroys this view
    // too, so it has to come last.
    CView::OnEndPrintPreview(dc, info, point, view);
    finish();
}

void crcod::crcodgrid::cview::finish() {
    if (mainwindow) {
        // Must come before the frame is destroyed: the framework ends the application when the
        // window held in m_pMainWnd goes away.
        if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = mainwindow;
        mainwindow->ShowWindow(SW_SHOW);
    }
    // Kept in a local so both statics are already null while the frame is torn down; the template
    // is deleted only after the frame made from it.
    CSingleDocTemplate* t = previewtemplate;
    previewtemplate = nullptr;
    previewed = nullptr;
    // The frame goes, and this view with it: nothing of this object is
    // touched afterwards.
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
    delete t;
}

BEGIN_MESSAGE_MAP(crcod::crcodgrid::cppreview, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &crcod::crcodgrid::cppreview::onpreviewprint)
END_MESSAGE_MAP()

void crcod::crcodgrid::cppreview::onpreviewprint() {
    // Copied first, because closing the preview runs finish, which nulls previewed and destroys
    // the frame. Printing afterwards uses only the local, with the real main window back in place.
    crcodgrid* g = cview::previewed;
    OnPreviewClose();
    if (g) g->print(0);
}
