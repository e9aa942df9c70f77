// CView's printing: the print job and its virtuals, and the switch of a
// frame into and out of preview mode.
#include "mfc/base/restables.h"
#include "mfc/frame/preview.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"
#include "win32/log.h"

namespace {

// The document's title, else the frame's.
CString job_name(CView* view) {
    if (CDocument* d = view->GetDocument())
        if (!d->GetTitle().IsEmpty()) return d->GetTitle();
    if (CFrameWnd* f = view->GetParentFrame()) return f->GetTitle();
    return CString();
}

// Frame windows shown now, other than the ones kept: hidden for preview.
void hide_for_preview(CFrameWnd* frame, CPrintPreviewState* state) {
    mx::window_record* r = mx::table_get(frame->m_hWnd);
    if (!r) return;
    std::vector<HWND> kids = r->children;
    for (HWND k : kids) {
        mx::window_record* c = mx::table_get(k);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        state->hidden.push_back(k);
        ::ShowWindow(k, SW_HIDE);
    }
}

}  // namespace

void CView::OnPrepareDC(CDC*, CPrintInfo* info) {
    // Without a known last page only the first prints.
    if (info) info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* info) { return mx::prepare_printing(this, info) ? TRUE : FALSE; }

BOOL CView::RunPrintJob(CPrintInfo& info, const CPrintJobOptions& options) {
    if (!OnPreparePrinting(&info)) return FALSE;
    // A view that answered TRUE without asking for a printer gets the one
    // the job would have had.
    if (!info.m_pPD->m_pd.hDC && !mx::prepare_printing(this, &info)) return FALSE;
    std::string path;
    if (info.m_pPD->PrintToFile()) {
        path = info.m_pPD->GetFileName().GetString();
        if (path.empty()) path = mx::prompt_print_file(this, options.file_prompt_folder.GetString());
        if (path.empty()) return FALSE;
    }
    CDC dc;
    if (!path.empty()) {
        // A print to file gets a PDF under the chosen name.
        ::DeleteDC(info.m_pPD->m_pd.hDC);
        info.m_pPD->m_pd.hDC = mx::create_printer_dc(std::string(), path);
        if (!info.m_pPD->m_pd.hDC) return FALSE;
    }
    dc.Attach(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = nullptr;

    OnBeginPrinting(&dc, &info);
    if (options.after_begin && !options.after_begin(dc, info)) {
        OnEndPrinting(&dc, &info);
        dc.DeleteDC();
        return FALSE;
    }
    const CString name = job_name(this);
    int n = mx::run_page_loop(
        this, dc, info, name.GetString(), [this](CDC& d, CPrintInfo& i) { OnPrepareDC(&d, &i); },
        [this](CDC& d, CPrintInfo& i) { OnPrint(&d, &i); });
    OnEndPrinting(&dc, &info);
    dc.DeleteDC();
    return n >= 0 ? TRUE : FALSE;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    const MSG* m = GetCurrentMessage();
    if (m && m->message == WM_COMMAND && LOWORD(m->wParam) == ID_FILE_PRINT_DIRECT) info.m_bDirect = TRUE;
    RunPrintJob(info);
}

void CView::OnFilePrintPreview() {
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        win32::logf("Error: DoPrintPreview failed.\n");
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

BOOL CView::DoPrintPreview(UINT toolbar_id, CView* print_view, const CRuntimeClass* preview_class,
                           CPrintPreviewState* state) {
    if (!print_view || !state || !preview_class || !preview_class->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    CFrameWnd* frame = GetParentFrame();
    if (!frame || frame->IsPrintPreview() || !mx::find_dialog(static_cast<int>(toolbar_id))) return FALSE;

    auto* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    if (!print_view->OnPreparePrinting(info)) {
        // The view ended the preview itself: nothing to show, no message.
        delete info;
        delete state;
        return TRUE;
    }
    if (!info->m_pPD->m_pd.hDC && !mx::prepare_printing(print_view, info)) {
        delete info;
        return FALSE;
    }
    CDC* dc = CDC::FromHandle(info->m_pPD->m_pd.hDC);
    print_view->OnBeginPrinting(dc, info);

    // Preview mode: the frame's windows hidden, the tool bar on top and
    // the preview view filling the rest.
    state->pViewActiveOld = frame->GetActiveView();
    hide_for_preview(frame, state);
    CObject* o = preview_class->CreateObject();
    auto* view = static_cast<CPreviewView*>(o);
    auto* bar = new mx::preview_bar(view);
    bool ok = view && bar->Create(toolbar_id, frame);
    if (ok) {
        CRect rc(0, 0, 0, 0);
        ok =
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, frame, AFX_IDW_PANE_FIRST + 1, nullptr);
    }
    if (ok) {
        // The preview takes the client area before the tool bar is laid
        // out: the hidden view keeps its place and size (and so its scroll
        // position) for its return.
        frame->m_preview = view;
        bar->ShowWindow(SW_SHOW);
        frame->add_bar(bar, CFrameWnd::bar_top);
        frame->SetActiveView(view, FALSE);
        frame->RecalcLayout();
        ok = view->begin(print_view, info, state, bar);
    }
    if (!ok) {
        // The frame is never left empty: back out of preview mode.
        frame->m_preview = nullptr;
        frame->remove_bar(bar);
        if (bar->m_hWnd) bar->DestroyWindow();
        delete bar;
        if (view && view->m_hWnd)
            view->DestroyWindow();  // deletes the view
        else
            delete o;
        for (HWND h : state->hidden)
            if (mx::table_get(h)) ::ShowWindow(h, SW_SHOW);
        state->hidden.clear();
        frame->SetActiveView(state->pViewActiveOld, FALSE);
        frame->RecalcLayout();
        print_view->OnEndPrinting(dc, info);
        delete info;
        return FALSE;
    }
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* view) {
    OnEndPrinting(dc, info);
    if (!view) return;
    CFrameWnd* frame = view->m_frame;
    CPrintPreviewState* state = view->m_pPreviewState;
    CWnd* bar = view->m_pToolBar;
    // The focus in the preview goes back to the view it returns to.
    const HWND focus = ::GetFocus();
    const bool had_focus =
        focus && view->m_hWnd && (focus == view->m_hWnd || view->IsChild(CWnd::FromHandle(focus)));
    view->m_pPreviewState = nullptr;
    view->m_pPreviewInfo = nullptr;
    view->m_pToolBar = nullptr;
    if (frame && frame->m_hWnd) {
        frame->m_preview = nullptr;
        if (bar) frame->remove_bar(bar);
        if (state) {
            for (HWND h : state->hidden)
                if (mx::table_get(h)) ::ShowWindow(h, SW_SHOW);
            CView* old = state->pViewActiveOld;
            frame->SetActiveView(old && old->m_hWnd ? old : nullptr, FALSE);
            if (had_focus && old && old->m_hWnd) old->SetFocus();
        }
    }
    if (bar) {
        if (bar->m_hWnd) bar->DestroyWindow();
        delete bar;
    }
    if (view->m_hWnd) view->DestroyWindow();  // the view deletes itself
    if (frame && frame->m_hWnd) frame->RecalcLayout();
    delete state;
    delete info;
}
