#pragma once
// coutview::cview (forwarding view) and coutview::cppreview (preview view):
// the two classes of a grid sheet's print preview, which runs in a frame
// of its own made from a temporary single-document template (menu 336, no
// document) while the application's main window is hidden.
//
// The forwarding view hands every printing call to its target, the output
// view that started the preview (it owns nothing: the target outlives the
// preview); without a target OnPreparePrinting answers FALSE and the others
// do nothing. When the preview ends it gives the application its saved
// main window back (shown, in front), destroys its own frame and deletes
// the temporary template. The preview view's Print closes the preview and
// then prints the output view. UI thread only.
#include "mfc/frame/preview.h"
#include "output/outview.h"

class coutview::cview : public CView {
    DECLARE_DYNCREATE(cview)
public:
    coutview* target = nullptr;  // the output view whose printing is forwarded
    CWnd* savedmain = nullptr;   // the main window while the preview runs

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    // The framework's preview of this view with tool bar 30723 and the
    // preview view cppreview; on failure the trace line, "Command failed."
    // and the state freed.
    virtual void dopreview();

protected:
    // ID_FILE_PRINT: the target's Print.
    afx_msg void onfileprint();
    DECLARE_MESSAGE_MAP()
};

class coutview::cppreview : public CPreviewView {
    DECLARE_DYNCREATE(cppreview)

protected:
    // The tool bar's Print (58116): the preview closes, then the output
    // view that started it prints.
    afx_msg void onpreviewprint();
    DECLARE_MESSAGE_MAP()
};
