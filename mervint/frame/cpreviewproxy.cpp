// A view's print preview in a frame of its own: the forwarding view, the
// preview view with its Print, and the start of the preview.
#include "frame/cpreviewproxy.h"

#include "client/client_ids.h"
#include "mfc/base/cmdids.h"
#include "textutil/dlog.h"

CSingleDocTemplate* cpreviewproxy::previewtemplate = nullptr;
CView* cpreviewproxy::previewview = nullptr;

IMPLEMENT_DYNCREATE(cpreviewproxy, CView)

BEGIN_MESSAGE_MAP(cpreviewproxy, CView)
    ON_COMMAND(ID_FILE_PRINT, &cpreviewproxy::onfileprint)
END_MESSAGE_MAP()

namespace {

// The main window back, shown and in front.
void restoremain(CWnd* main) {
    if (!main) return;
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    main->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(main->GetSafeHwnd());
}

// The template goes once its frame has gone.
void droptemplate() {
    CSingleDocTemplate* t = cpreviewproxy::previewtemplate;
    cpreviewproxy::previewtemplate = nullptr;
    delete t;
}

}  // namespace

int cpreviewproxy::start(CView* target, const CRuntimeClass* proxyclass, const CRuntimeClass* previewclass) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main || !target) return -1;
    CRect rect;
    main->GetWindowRect(&rect);
    main->ShowWindow(SW_HIDE);
    if (!previewtemplate)
        previewtemplate = new CSingleDocTemplate(kframe, nullptr, RUNTIME_CLASS(CFrameWnd), proxyclass);
    CFrameWnd* frame = previewtemplate->CreateNewFrame(nullptr, nullptr);
    if (frame) previewtemplate->InitialUpdateFrame(frame, nullptr, FALSE);
    auto* forward = frame ? dynamic_cast<cpreviewproxy*>(frame->GetActiveView()) : nullptr;
    if (!forward) {
        if (frame) frame->DestroyWindow();
        droptemplate();
        main->ShowWindow(SW_SHOW);
        return -1;
    }
    forward->target = target;
    forward->savedmain = main;
    forward->previewclass = previewclass;
    previewview = target;
    app->m_pMainWnd = frame;
    // Shown first: a top-level window's frame is known once it shows; a
    // frame the window system drew round the asked size is taken back once.
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    CRect got;
    frame->GetWindowRect(&got);
    if (got != rect)
        frame->MoveWindow(2 * rect.left - got.left, 2 * rect.top - got.top,
                          rect.Width() - (got.Width() - rect.Width()),
                          rect.Height() - (got.Height() - rect.Height()), TRUE);
    if (forward->dopreview()) return 0;
    // No preview: the frame would stand in for the main window with
    // nothing to close it by, so the preview ends here as when it closes.
    restoremain(main);
    frame->DestroyWindow();
    droptemplate();
    return -1;
}

void cpreviewproxy::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (target) target->OnPrepareDC(dc, info);
}
void cpreviewproxy::OnDraw(CDC*) {}
BOOL cpreviewproxy::OnPreparePrinting(CPrintInfo* info) {
    return target ? target->OnPreparePrinting(info) : FALSE;
}
void cpreviewproxy::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (target) target->OnBeginPrinting(dc, info);
}
void cpreviewproxy::OnPrint(CDC* dc, CPrintInfo* info) {
    if (target) target->OnPrint(dc, info);
}
void cpreviewproxy::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (target) target->OnEndPrinting(dc, info);
}

void cpreviewproxy::onfileprint() {
    if (target && target->GetSafeHwnd()) target->SendMessage(WM_COMMAND, ID_FILE_PRINTBT, 0);
}

BOOL cpreviewproxy::dopreview() {
    auto* state = new CPrintPreviewState;
    const CRuntimeClass* cls = previewclass ? previewclass : RUNTIME_CLASS(cpreviewprint);
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, cls, state)) {
        dlog("Error: DoPrintPreview failed.\n");
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete state;
        return FALSE;
    }
    return TRUE;
}

void cpreviewproxy::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    restoremain(savedmain);
    CView::OnEndPrintPreview(dc, info, point, view);
    // The frame goes (and this view with it), then the template.
    CSingleDocTemplate* t = previewtemplate;
    previewtemplate = nullptr;
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
    delete t;
}

IMPLEMENT_DYNCREATE(cpreviewprint, CPreviewView)

BEGIN_MESSAGE_MAP(cpreviewprint, CPreviewView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &cpreviewprint::onpreviewprint)
END_MESSAGE_MAP()

void cpreviewprint::onpreviewprint() {
    CView* view = cpreviewproxy::previewview;
    OnPreviewClose();
    // The preview's windows are gone now: the Print runs from the queue.
    if (view && view->GetSafeHwnd()) view->PostMessage(WM_COMMAND, ID_FILE_PRINTBT, 0);
}
