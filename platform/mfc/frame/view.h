#pragma once
// CView: a child window of a frame showing a document.
#include "mfc/frame/doc.h"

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
