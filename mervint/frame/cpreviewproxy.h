#pragma once
// cpreviewproxy (forwarding view) and cpreviewprint (preview view): a
// view's print preview in a frame of its own, made from a temporary
// single-document template (menu 336, no document, a plain frame) while
// the application's main window is hidden. The output view and the
// worksheet view preview their grids this way; each derives its own
// forwarding and preview classes (so the template names them) and starts
// the preview with start().
//
// The forwarding view hands every printing call to its target, the view
// that started the preview (it owns nothing: the target outlives the
// preview); without a target OnPreparePrinting answers FALSE and the
// others do nothing. Its Print (ID_FILE_PRINT) sends the target's Print
// (ID_FILE_PRINTBT). When the preview ends it gives the application its
// saved main window back (shown, in front), destroys its own frame and
// deletes the temporary template. The preview view's Print closes the
// preview and then posts Print to the view that started the last
// preview. UI thread only.
#include "mfc/frame/preview.h"
#include "mfc/frame/view.h"

class CSingleDocTemplate;

class cpreviewproxy : public CView {
    DECLARE_DYNCREATE(cpreviewproxy)
public:
    static constexpr UINT kframe = 336;  // the preview frame's menu

    CView* target = nullptr;    // the view whose printing is forwarded
    CWnd* savedmain = nullptr;  // the main window while the preview runs
    // The preview view class dopreview shows the pages in.
    const CRuntimeClass* previewclass = nullptr;

    // The temporary template while a preview runs (null otherwise), and
    // the view that started the last preview (never cleared).
    static CSingleDocTemplate* previewtemplate;
    static CView* previewview;

    // Previews target's printing: the main window's rectangle read and the
    // window hidden; the template (view class proxyclass, a cpreviewproxy)
    // made when missing; a frame from it, made the main window at the old
    // rectangle and shown; its forwarding view previews with previewclass
    // (a cpreviewprint). 0 while the preview runs; -1 without a main
    // window, or when the frame, its view or the preview could not be had:
    // then the main window is back and shown, no frame and no template
    // remain.
    static int start(CView* target, const CRuntimeClass* proxyclass, const CRuntimeClass* previewclass);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    // The framework's preview of this view with tool bar 30723 and the
    // preview view previewclass; on failure the trace line, "Command
    // failed." and the state freed: FALSE.
    virtual BOOL dopreview();

protected:
    // ID_FILE_PRINT: the target's Print.
    afx_msg void onfileprint();
    DECLARE_MESSAGE_MAP()
};

class cpreviewprint : public CPreviewView {
    DECLARE_DYNCREATE(cpreviewprint)

protected:
    // The tool bar's Print (58116): the preview closes, then the view that
    // started it gets its Print from the queue.
    afx_msg void onpreviewprint();
    DECLARE_MESSAGE_MAP()
};
