// coutview's printing: the view's printing operations (the grid kit prints
// a grid sheet, the chart control a chart sheet), Print with its "Print
// Alert", the grid's preview in a frame of its own, and Page Setup.
#include <cstdio>
#include <memory>
#include <optional>

#include "app/cwinappex.h"
#include "chart/view/tchtchart.h"
#include "client/client_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/cpgsetupdlg.h"
#include "mfc/wnd/screen.h"
#include "output/outdvgrid.h"
#include "output/outview.h"
#include "output/outview_print.h"
#include "textutil/dlog.h"

CSingleDocTemplate*& coutview::previewtemplate = cpreviewproxy::previewtemplate;
CView*& coutview::previewview = cpreviewproxy::previewview;

namespace {

// The print dialog opens with "Selection" chosen: selection, a DC returned,
// the print and setup hooks.
constexpr DWORD kselectionflags = PD_SELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;

// The header styles the grid had before printing dressed them for paper;
// they come back when the outermost job ends (a print started from a
// preview runs inside it), so the screen keeps its fonts and borders.
std::optional<CGXStyle> savedrowheader, savedcolheader;
int printdepth = 0;

// The chart window of a chart sheet, or null.
CTCHTChart* chartof(coutv* sheet) {
    CWnd* w = nullptr;
    if (!sheet || sheet->getcwnd(&w) != 0) return nullptr;
    return dynamic_cast<CTCHTChart*>(w);
}

// The chart prints or previews itself with the source line as the last
// line of its footer for the moment it does.
void printchart(CTCHTChart* chart, int direct) {
    try {
        tchart::Title& footer = chart->chart().footer();
        footer.text().add(sourcecaption);
        footer.setVisible(true);
        if (direct)
            chart->printer().print();
        else
            chart->printer().showPreview();
        const int n = footer.text().count();
        if (n > 0) footer.text().remove(n - 1);
    } catch (const std::exception& e) {
        dlog("coutview: the chart could not print: %s", e.what());
    }
}

void headerstyles(coutdvgrid* g, const CGXStyle& style) {
    g->ChangeRowHeaderStyle(style, gxOverride, 0);
    g->ChangeColHeaderStyle(style, gxOverride, 0);
}

}  // namespace

// ---- the view's printing operations ------------------------------------------------------

void coutview::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (coutdvgrid* g = availablegrid()) g->OnGridPrepareDC(dc, info);
}

BOOL coutview::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    if (coutdvgrid* g = availablegrid()) {
        if (g->GetParam()->GetRangeList()->GetCount() > 0 || g->printareaset)
            info->m_pPD->m_pd.Flags = kselectionflags;
        return DoPreparePrinting(info);
    }
    cvu::cv* unit = nullptr;
    if (chartavailable(&unit)) {
        if (CTCHTChart* chart = chartof(coutv::of(unit)))
            printchart(chart, info->m_bDirect && !info->m_bPreview);
        // The framework's job or preview ends here: the control printed.
        return FALSE;
    }
    return DoPreparePrinting(info);
}

void coutview::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    coutdvgrid* g = availablegrid();
    if (!g || !info) return;
    g->LockUpdate(TRUE);
    g->LockReadOnly(FALSE);
    if (printdepth++ == 0) {
        savedrowheader = g->GetParam()->GetStylesMap()->RowHeaderStyle();
        savedcolheader = g->GetParam()->GetStylesMap()->ColHeaderStyle();
    }
    CGXStyle paper;
    paper.SetInterior(RGB(255, 255, 255))
        .SetTextColor(RGB(0, 0, 0))
        .SetBorders(gxBorderAll, CGXPen().SetStyle(PS_NULL))
        .SetFont(CGXFont().SetWeight(700));
    headerstyles(g, paper);
    if (g->printareaset) {
        g->SetSelection(nullptr);
        const CGXRange& a = g->printarea;
        const ROWCOL rows = g->GetRowCount(), cols = g->GetColCount();
        if (rows >= a.top && rows >= a.bottom && cols >= a.left && cols >= a.right) {
            g->SelectRange(a, TRUE, FALSE);
            info->m_pPD->m_pd.Flags = kselectionflags;
        }
    }
    // The user's selection prints under the sheet's headings; a print
    // area prints alone.
    g->SetPrintTitles(g->printareaset ? FALSE : TRUE);
    g->GetParam()->SetPrintFlag(TRUE);
    g->OnGridBeginPrinting(dc, info);
}

void coutview::OnPrint(CDC* dc, CPrintInfo* info) {
    if (coutdvgrid* g = availablegrid()) g->OnGridPrint(dc, info);
}

void coutview::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    coutdvgrid* g = availablegrid();
    if (!g) return;
    if (g->printareaset) g->SetSelection(nullptr);
    if (printdepth > 0 && --printdepth == 0) {
        if (savedrowheader) g->ChangeRowHeaderStyle(*savedrowheader, gxCopy, 0);
        if (savedcolheader) g->ChangeColHeaderStyle(*savedcolheader, gxCopy, 0);
        savedrowheader.reset();
        savedcolheader.reset();
    }
    CGXStyle screen;
    screen.SetInterior(static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE))).SetTextColor(RGB(0, 0, 0));
    headerstyles(g, screen);
    g->OnGridEndPrinting(dc, info);
    g->SetPrintTitles(FALSE);
    g->GetParam()->SetPrintFlag(FALSE);
    g->LockReadOnly(TRUE);
    g->LockUpdate(FALSE);
    g->Redraw();
}

void coutview::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    CView::OnEndPrintPreview(dc, info, point, view);
}

// ---- Print ----------------------------------------------------------------------------------

BOOL coutview::printalert(CPrintInfo& info) {
    coutdvgrid* g = dynamic_cast<coutdvgrid*>(getgridsheet());
    if (!g || g->printareaset || info.m_bPreview || info.m_pPD->PrintSelection()) return TRUE;
    const PRINTDLGA& pd = info.m_pPD->m_pd;
    const long pages = info.m_pPD->PrintRange() ? static_cast<long>(pd.nToPage) - pd.nFromPage + 1
                                                : static_cast<long>(pd.nMaxPage) - pd.nMinPage + 1;
    char text[120];
    std::snprintf(text, sizeof text, "Print area not set, are you sure you want to print %ld page(s)", pages);
    return MessageBox(text, "Print Alert", MB_YESNO | MB_DEFBUTTON2) == IDYES ? TRUE : FALSE;
}

void coutview::print() {
    if (!gridavailable(nullptr) && !chartavailable(nullptr)) return;
    CPrintInfo info;
    CPrintJobOptions options;
    options.file_prompt_folder = glob.workdir;
    options.after_begin = [this](CDC&, CPrintInfo& job) { return printalert(job); };
    RunPrintJob(info, options);
}

// ---- Print Preview ----------------------------------------------------------------------

void coutview::printpreview() {
    if (gridavailable(nullptr)) {
        cpreviewproxy::start(this, RUNTIME_CLASS(coutview::cview), RUNTIME_CLASS(coutview::cppreview));
        return;
    }
    if (chartavailable(nullptr)) OnFilePrintPreview();
}

// The run-time class macros paste the class name: the nested classes go by
// these plain names there.
using coutviewcview = coutview::cview;
using coutviewcppreview = coutview::cppreview;

IMPLEMENT_DYNCREATE(coutviewcview, cpreviewproxy)
IMPLEMENT_DYNCREATE(coutviewcppreview, cpreviewprint)

// ---- Page Setup -------------------------------------------------------------------------------

void coutview::pagesetup() {
    coutdvgrid* g = availablegrid();
    if (!g) return;
    CGXGridParam* param = g->GetParam();
    CGXProperties* current = param->GetProperties();
    auto copy = std::make_unique<CGXProperties>(current ? *current : CGXProperties());
    cpgsetupdlg setup(copy.get(), param->GetStylesMap(), nullptr);
    if (setup.DoModal() != IDOK) return;
    setup.syncgrid(1, g);
    if (setup.previewrequested) printpreview();
}
