#pragma once
// crcod::crcodgrid::cview (preview host view) and crcod::crcodgrid::cppreview
// (preview view): the two classes of the report grid's print preview, which
// runs in a frame of its own made from a single-document template (menu 336,
// no document) while the application's main window is hidden.
//
// The host view draws nothing and hands every printing call to the grid
// window of its interpreter (none: OnPreparePrinting answers FALSE, the
// others do nothing); its File Print prints the interpreter with the print
// dialog. When the preview ends, or cannot start, the saved main window is
// the application's main window again and shown, the frame is destroyed
// and the template deleted, so the next preview builds a new one. The
// preview view's Print closes the preview, then prints the previewed
// interpreter with the print dialog. One preview at a time; UI thread only.
#include "mfc/frame/preview.h"
#include "rcod/rcodgrid.h"

class crcod::crcodgrid::cview : public CView {
    DECLARE_DYNCREATE(cview)
public:
    crcodgrid* grid = nullptr;   // the interpreter whose grid is previewed
    CWnd* mainwindow = nullptr;  // the main window hidden meanwhile

    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    // The framework's preview with tool bar 30723 and the view cppreview:
    // FALSE (after the trace line, "Command failed." and the way back to
    // the main window) when it cannot start.
    virtual BOOL startpreview();

    // The template of the running preview and the previewed interpreter
    // (null when none).
    static CSingleDocTemplate* previewtemplate;
    static crcodgrid* previewed;

protected:
    afx_msg void onfileprint();
    DECLARE_MESSAGE_MAP()

private:
    // The main window back, the frame destroyed, the template deleted.
    void finish();
    CGXGridWnd* target() const noexcept { return grid ? grid->grid() : nullptr; }
};

class crcod::crcodgrid::cppreview : public CPreviewView {
    DECLARE_DYNCREATE(cppreview)

protected:
    // The tool bar's Print (58116).
    afx_msg void onpreviewprint();
    DECLARE_MESSAGE_MAP()
};
