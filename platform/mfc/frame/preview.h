#pragma once
// The print preview: CPreviewView shows the pages a print view draws
// (its OnPrepareDC and OnPrint with m_bPreview TRUE) in the frame of that
// view, below the preview tool bar (dialog 30723), while the frame is in
// preview mode (CFrameWnd::IsPrintPreview). CView::DoPrintPreview starts
// it; the tool bar's Close, the frame's close box and Print end it
// through the print view's OnEndPrintPreview, which gives the frame back
// its view and bars and deletes the preview view and the state.
#include "mfc/frame/framewnd.h"

// What the frame had before preview mode; DoPrintPreview takes it.
struct CPrintPreviewState {
    CPrintPreviewState() = default;
    virtual ~CPrintPreviewState() = default;
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    // Called instead of destroying the frame when its close box is used
    // during the preview (null: the preview closes as with 58112).
    void (*lpfnCloseProc)(CFrameWnd* frame) = nullptr;
    // Bars and views hidden for the preview, shown again when it ends.
    std::vector<HWND> hidden;
    CView* pViewActiveOld = nullptr;
};

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Tool bar commands. Print closes the preview, then sends ID_FILE_PRINT
    // to the print view.
    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNumPageChange();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();

    // The page shown first (1-based), the pages shown side by side (1 or
    // 2) and the page count of the print job.
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPagesShown() const { return m_nPages; }
    UINT GetPageCount() const;
    int GetZoomStep() const { return m_zoom_step; }
    CView* GetPrintView() const { return m_pPrintView; }
    CPrintInfo* GetPreviewInfo() const { return m_pPreviewInfo; }
    // The text of the tool bar's page field ("Page 2" or "Pages 2-3").
    CString GetPageText() const;

    // Set up by DoPrintPreview: the print view, the job information and
    // the state; false when the view's widget cannot be built.
    bool begin(CView* print_view, CPrintInfo* info, CPrintPreviewState* state, CWnd* toolbar);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    // A key pressed in the frame while the preview shows (the frame asks
    // before its accelerators): Escape closes the preview, Alt with a
    // letter presses the tool bar's button marked with it. True when the
    // key was taken; the preview may be gone then.
    bool take_key(MSG* msg);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    void OnDraw(CDC* dc) override { (void)dc; }
    void PostNcDestroy() override;
    // Shows the current pages and updates the tool bar's texts.
    void refresh();
    DECLARE_MESSAGE_MAP()

    CView* m_pPrintView = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;
    CWnd* m_pToolBar = nullptr;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    int m_zoom_step = 0;  // 0 fits the page; each step zooms by a quarter
    struct pane;
    pane* m_pane = nullptr;  // the preview widget (preview.cpp)
    CFrameWnd* m_frame = nullptr;
    friend class CView;
    friend class CFrameWnd;
};

// A single-document template: one document (none without a document
// class) in one frame.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT resource_id, const CRuntimeClass* doc_class, const CRuntimeClass* frame_class,
                       const CRuntimeClass* view_class)
        : CDocTemplate(resource_id, doc_class, frame_class, view_class) {}
    ~CSingleDocTemplate() override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& pos) const override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    CDocument* OpenDocumentFile(LPCSTR path, BOOL make_visible = TRUE) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
};
