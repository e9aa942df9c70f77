#pragma once
// CView: a child window of a frame showing a document, and its printing:
// the print job (OnFilePrint, RunPrintJob) and the print preview
// (DoPrintPreview, mfc/frame/preview.h) call the printing virtuals below.
#include <functional>

#include "mfc/frame/doc.h"
#include "mfc/wnd/print.h"

class CPreviewView;
struct CPrintPreviewState;

// Additions to the standard print job.
struct CPrintJobOptions {
    // Where the print-to-file prompt opens ("": the working folder).
    CString file_prompt_folder;
    // Runs after OnBeginPrinting, before the document starts: FALSE ends
    // the job (OnEndPrinting runs, nothing is printed).
    std::function<BOOL(CDC& dc, CPrintInfo& info)> after_begin;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    // Called by UpdateAllViews; the base repaints.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hint_object);
    virtual void OnDraw(CDC* dc) { (void)dc; }
    virtual void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view);

    // ---- printing ----
    // Called before each page (and, with a null info, before screen
    // drawing); the base does nothing but keep m_bContinuePrinting.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // The base answers DoPreparePrinting(info); FALSE ends the job or the
    // preview at once.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // The base calls OnDraw.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // Ends a preview: the base runs OnEndPrinting, leaves preview mode,
    // destroys the preview view and deletes the preview state.
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);

    // A preview gets the default device without a dialog; a direct job
    // the default printer, or the dialog when there is none; otherwise the
    // dialog. FALSE on Cancel or when no printer can be had. On TRUE
    // info->m_pPD->m_pd.hDC is the job's printer DC.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // The standard print job with options: OnPreparePrinting, the
    // print-to-file prompt, OnBeginPrinting, the options' check, the
    // document (named after the document's title, else the frame's), the
    // pages (OnPrepareDC, OnPrint) under the status window, OnEndPrinting.
    // Answers TRUE when the document was printed.
    BOOL RunPrintJob(CPrintInfo& info, const CPrintJobOptions& options = CPrintJobOptions());
    // Switches print_view's frame into preview mode: the tool bar of
    // dialog toolbar_id on top and a view of preview_class (a CPreviewView)
    // showing the pages. On TRUE the preview owns the state (deleted when
    // it ends, or at once when OnPreparePrinting answered FALSE); on FALSE
    // the frame is as before and the caller still owns the state.
    BOOL DoPrintPreview(UINT toolbar_id, CView* print_view, const CRuntimeClass* preview_class,
                        CPrintPreviewState* state);

    // Commands the views map: ID_FILE_PRINT and ID_FILE_PRINT_DIRECT to
    // OnFilePrint (the direct one skips the dialog), ID_FILE_PRINT_PREVIEW
    // to OnFilePrintPreview.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    BOOL Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;
    // Route: the view's map, then its document (and its template).
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

    CDocument* m_pDocument = nullptr;

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
};
