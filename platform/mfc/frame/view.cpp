// CView: joins its document on creation, leaves it when it dies.
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/gdi.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   void* context) {
    auto* ctx = static_cast<CCreateContext*>(context);
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    if (!CWnd::Create(cls, name, style, rect, parent, id, context)) {
        if (m_pDocument) {
            CDocument* d = m_pDocument;
            BOOL ad = d->m_bAutoDelete;
            d->m_bAutoDelete = FALSE;  // a failed view does not close its document
            d->RemoveView(this);
            d->m_bAutoDelete = ad;
        }
        return FALSE;
    }
    return TRUE;
}

CFrameWnd* CView::GetParentFrame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) {
    if (m_hWnd) Invalidate(TRUE);
}
void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    if (mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, info);
}

void CView::PostNcDestroy() {
    // Views are made by their frame and die with their window; the
    // document loses the view first (and closes when it was the last).
    if (m_pDocument) m_pDocument->RemoveView(this);
    CFrameWnd* f = nullptr;
    (void)f;
    delete this;
}
