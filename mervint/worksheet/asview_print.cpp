// casview's printing: the view's printing operations hand each step to
// the grid kit's printing of the on-top sheet (its headers dressed for
// paper meanwhile), Print with its "Print Alert", Page Setup, and the
// preview in a frame of its own (frame/cpreviewproxy.h).
#include <cstdio>
#include <memory>

#include "core/cglob.h"
#include "core/cpgsetupdlg.h"
#include "frame/cpreviewproxy.h"
#include "mfc/wnd/screen.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"
#include "worksheet/asview_print.h"

// The run-time class macros paste the class name: the nested classes go by
// these plain names there.
using casviewcview = casview::cview;
using casviewcppreview = casview::cppreview;

IMPLEMENT_DYNCREATE(casviewcview, cpreviewproxy)
IMPLEMENT_DYNCREATE(casviewcppreview, cpreviewprint)

namespace {

// The print dialog offers "Selection" and the print-to-file box.
constexpr DWORD kprintflags = PD_SELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;

void headerstyles(casgrid* g, const CGXStyle& style) {
    g->ChangeRowHeaderStyle(style, gxOverride, 0);
    g->ChangeColHeaderStyle(style, gxOverride, 0);
}

}  // namespace

// ---- the view's printing operations ------------------------------------------------------

BOOL casview::OnPreparePrinting(CPrintInfo* info) {
    if (!info || !activegrid()) return FALSE;
    info->m_pPD->m_pd.Flags &= kprintflags;
    return DoPreparePrinting(info);
}

void casview::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (casgrid* g = activegrid()) g->OnGridPrepareDC(dc, info);
}

void casview::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    casgrid* g = activegrid();
    if (!g) return;
    g->GetParam()->EnableUndo(FALSE);
    CGXStyle paper;
    paper.SetInterior(RGB(255, 255, 255))
        .SetTextColor(RGB(0, 0, 0))
        .SetBorders(gxBorderAll, CGXPen().SetStyle(PS_NULL))
        .SetFont(CGXFont().SetWeight(700));
    headerstyles(g, paper);
    g->GetParam()->SetPrintFlag(TRUE);
    g->OnGridBeginPrinting(dc, info);
}

void casview::OnPrint(CDC* dc, CPrintInfo* info) {
    if (casgrid* g = activegrid()) g->OnGridPrint(dc, info);
}

void casview::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    casgrid* g = activegrid();
    if (!g) return;
    // The screen's header look; the borders stay as printing set them.
    CGXStyle screen;
    screen.SetInterior(static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)))
        .SetTextColor(RGB(0, 0, 0))
        .SetFont(CGXFont().SetWeight(400));
    headerstyles(g, screen);
    g->GetParam()->EnableUndo(TRUE);
    g->OnGridEndPrinting(dc, info);
    if (g->m_hWnd) g->SetFocus();
}

// ---- Print ----------------------------------------------------------------------------------

BOOL casview::printalert(CPrintInfo& info) {
    if (info.m_bPreview || info.m_pPD->PrintSelection()) return TRUE;
    const PRINTDLGA& pd = info.m_pPD->m_pd;
    const long pages = info.m_pPD->PrintRange() ? static_cast<long>(pd.nToPage) - pd.nFromPage + 1
                                                : static_cast<long>(pd.nMaxPage) - pd.nMinPage + 1;
    char text[120];
    std::snprintf(text, sizeof text, "Print area not set, are you sure you want to print %ld page(s)", pages);
    return MessageBox(text, "Print Alert", MB_YESNO | MB_DEFBUTTON2) == IDYES ? TRUE : FALSE;
}

void casview::printsheet() {
    if (!activegrid()) return;
    CPrintInfo info;
    CPrintJobOptions options;
    options.file_prompt_folder = glob.workdir;
    options.after_begin = [this](CDC&, CPrintInfo& job) { return printalert(job); };
    RunPrintJob(info, options);
}

// ---- Print Preview and Page Setup ---------------------------------------------------------------

void casview::printpreview() {
    if (!activegrid()) return;
    cpreviewproxy::start(this, RUNTIME_CLASS(casview::cview), RUNTIME_CLASS(casview::cppreview));
}

void casview::pagesetup() {
    casgrid* g = activegrid();
    if (!g) return;
    CGXGridParam* param = g->GetParam();
    CGXProperties* current = param->GetProperties();
    auto copy = std::make_unique<CGXProperties>(current ? *current : CGXProperties());
    cpgsetupdlg setup(copy.get(), param->GetStylesMap(), nullptr);
    const bool ok = setup.DoModal() == IDOK;
    if (ok) {
        setup.syncgrid(1, g);
        param->SetProperties(copy.release(), TRUE);
    }
    if (ok && setup.previewrequested) printpreview();
    if ((g = activegrid()) && g->m_hWnd) g->SetFocus();
}
