// The preview view and the single-document template.
#include <QWidget>

#include <cstdint>

#include "mfc/frame/preview.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"

// Shows a print preview on top of a print view, and implements a document template that holds one
// document at a time. begin() ties the preview to the print view, its print info and the toolbar,
// and hands the widget a callback that renders the pages. The page and zoom commands change a few
// members and then call refresh(), which brings the widget and the toolbar into line with them.
// Closing is left to the print view, and the preview must not be used afterwards.
IMPLEMENT_DYNCREATE(CPreviewView, CView)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_SIZE()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
END_MESSAGE_MAP()

struct CPreviewView::pane {
    std::unique_ptr<mx::preview_pane> widget;
};

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
    // Covers a view that is deleted without passing through PostNcDestroy, which otherwise frees
    // the pane and clears the pointer.
    if (m_pane) {
        delete m_pane;
        m_pane = nullptr;
    }
}

// The arguments are kept as plain pointers, and the rendering callback captures the print view and
// the info as well, so both must outlive the pane. If the window has no widget the result is false
// and m_pane stays null, which the other methods check for.
bool CPreviewView::begin(CView* print_view, CPrintInfo* info, CPrintPreviewState* state, CWnd* toolbar) {
    m_pPrintView = print_view;
    m_pPreviewInfo = info;
    m_pPreviewState = state;
    m_pToolBar = toolbar;
    m_frame = GetParentFrame();
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r || !r->widget) return false;
    m_pane = new pane;
    CView* pv = print_view;
    m_pane->widget = std::make_unique<mx::preview_pane>(r->widget.data(), [pv, info](CDC& dc) {
        // The whole document with the print view's own calls; the pages
        // run from the first to the last.
        const DWORD flags = info->m_pPD->m_pd.Flags;
        // A page range chosen for printing must not limit the preview, so the flag is cleared for
        // this run and the saved flags are put back after the loop.
        info->m_pPD->m_pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS);
        // Set again for each run, because an earlier page loop may have left it FALSE.
        info->m_bContinuePrinting = TRUE;
        CString name;
        if (CDocument* d = pv->GetDocument()) name = d->GetTitle();
        mx::run_page_loop(
            pv, dc, *info, name.GetString(), [pv](CDC& d, CPrintInfo& i) { pv->OnPrepareDC(&d, &i); },
            [pv](CDC& d, CPrintInfo& i) { pv->OnPrint(&d, &i); });
        info->m_pPD->m_pd.Flags = flags;
        info->m_bContinuePrinting = TRUE;
    });
    CRect c;
    GetClientRect(&c);
    m_pane->widget->set_geometry(QRect(0, 0, c.Width(), c.Height()));
    m_pane->widget->start();
    m_nCurrentPage = 1;
    refresh();
    // The keys go to the preview, not to the view hidden behind it.
    SetFocus();
    return true;
}

bool CPreviewView::take_key(MSG* msg) {
    auto* bar = dynamic_cast<mx::preview_bar*>(m_pToolBar);
    return bar && bar->take_key(msg);
}

UINT CPreviewView::GetPageCount() const {
    return m_pane && m_pane->widget ? static_cast<UINT>(m_pane->widget->page_count()) : 0;
}

// In two-page mode with five pages, page 3 gives "Pages 3-4", while page 5 has no partner and
// gives "Page 5".
CString CPreviewView::GetPageText() const {
    const UINT count = GetPageCount();
    const UINT last = m_nPages == 2 && m_nCurrentPage < count ? m_nCurrentPage + 1 : m_nCurrentPage;
    std::string t = last > m_nCurrentPage ? mx::print_text(61735, "Pages %u-%u", m_nCurrentPage, last)
                                          : mx::print_text(61734, "Page %u", m_nCurrentPage);
    return CString(t.c_str());
}

// The single place where page, mode and zoom reach the widget. The button states use the same
// limits as the command handlers, so changing a limit means changing both. A toolbar that is not a
// preview_bar is left alone.
void CPreviewView::refresh() {
    if (!m_pane || !m_pane->widget) return;
    m_pane->widget->show_page(static_cast<int>(m_nCurrentPage), m_nPages == 2);
    m_pane->widget->set_zoom(m_zoom_step);
    if (auto* bar = dynamic_cast<mx::preview_bar*>(m_pToolBar)) {
        const UINT count = GetPageCount();
        const UINT last = m_nPages == 2 && m_nCurrentPage < count ? m_nCurrentPage + 1 : m_nCurrentPage;
        bar->set_page_text(m_nCurrentPage, last, m_nPages == 2);
        if (CWnd* n = bar->GetDlgItem(AFX_ID_PREVIEW_NEXT)) n->EnableWindow(last < count);
        if (CWnd* p = bar->GetDlgItem(AFX_ID_PREVIEW_PREV)) p->EnableWindow(m_nCurrentPage > 1);
        if (CWnd* z = bar->GetDlgItem(AFX_ID_PREVIEW_ZOOMIN)) z->EnableWindow(m_zoom_step < 8);
        if (CWnd* z = bar->GetDlgItem(AFX_ID_PREVIEW_ZOOMOUT)) z->EnableWindow(m_zoom_step > 0);
    }
}

void CPreviewView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_pane && m_pane->widget) m_pane->widget->set_geometry(QRect(0, 0, cx, cy));
}

void CPreviewView::OnPreviewClose() {
    CView* pv = m_pPrintView;
    CPrintInfo* info = m_pPreviewInfo;
    if (!pv || !info) return;
    CDC* dc = CDC::FromHandle(info->m_pPD->m_pd.hDC);
    CPoint pt(0, 0);
    // Ends the preview; this view is gone afterwards.
    pv->OnEndPrintPreview(dc, info, pt, this);
}

void CPreviewView::OnPreviewPrint() {
    CView* pv = m_pPrintView;
    // The handle is read before closing, because this object may be gone after OnPreviewClose();
    // from there on only the local is used. Posting lets the print command run after this handler
    // has returned.
    HWND target = pv ? pv->m_hWnd : nullptr;
    OnPreviewClose();
    // The print view's print command, once the preview has gone; a print
    // view destroyed with the preview gets nothing.
    if (target) ::PostMessage(target, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::OnNumPageChange() {
    m_nPages = m_nPages == 1 ? 2 : 1;
    if (m_pPreviewInfo) m_pPreviewInfo->m_nNumPreviewPages = m_nPages;
    refresh();
}

void CPreviewView::OnNextPage() {
    const UINT count = GetPageCount();
    // The step is taken only if its first page exists. In two-page mode with five pages, 3 moves
    // on to 5, and 5 stays because 7 is past the end.
    if (m_nCurrentPage + m_nPages <= count) m_nCurrentPage += m_nPages;
    refresh();
}

void CPreviewView::OnPrevPage() {
    // The comparison comes first because the values are unsigned: from page 2 in two-page mode the
    // result is 1, where a bare subtraction would give 0, and from page 1 it would wrap around.
    m_nCurrentPage = m_nCurrentPage > m_nPages ? m_nCurrentPage - m_nPages : 1;
    refresh();
}

void CPreviewView::OnZoomIn() {
    if (m_zoom_step < 8) ++m_zoom_step;
    refresh();
}

void CPreviewView::OnZoomOut() {
    if (m_zoom_step > 0) --m_zoom_step;
    refresh();
}

BOOL CPreviewView::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // The preview's own commands only: the document is not on its route.
    return mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info));
}

void CPreviewView::PostNcDestroy() {
    // The pane goes before the base call, because in MFC CView::PostNcDestroy deletes the view
    // object.
    if (m_pane) {
        delete m_pane;
        m_pane = nullptr;
    }
    CView::PostNcDestroy();
}

void CFrameWnd::close_preview() {
    CPreviewView* v = m_preview;
    // A close procedure supplied in the preview state takes the place of the view's own closing.
    if (!v) return;
    if (v->m_pPreviewState && v->m_pPreviewState->lpfnCloseProc)
        v->m_pPreviewState->lpfnCloseProc(this);
    else
        v->OnPreviewClose();
}

// ---- CSingleDocTemplate ------------------------------------------------------------

CSingleDocTemplate::~CSingleDocTemplate() {
    // The document can outlive the template, so its back pointer is cleared.
    if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    // The value 1 is only a non-null marker for "one document to come" and is never dereferenced.
    // GetNextDoc resets it to null, which ends the loop after one step.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const {
    CDocument* d = pos ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return d;
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
    if (!doc) return;
    CDocTemplate::AddDocument(doc);
    m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL make_visible) {
    if (m_pOnlyDoc) {
        // One document at a time: the old one closes first.
        m_pOnlyDoc->OnCloseDocument();
        // RemoveDocument clears m_pOnlyDoc, so a pointer still set here means the old document
        // stayed open, and the new one is not opened.
        if (m_pOnlyDoc) return nullptr;
    }
    CDocument* doc = CreateNewDocument();
    // A template without a document class may go on with no document and gets just a frame.
    if (m_pDocClass && !doc) return nullptr;
    BOOL auto_delete = doc ? doc->m_bAutoDelete : FALSE;
    // Auto-delete is off while the frame is built. Otherwise views torn down by a failed creation
    // could delete the document, and the delete below would free it a second time.
    if (doc) doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (doc) doc->m_bAutoDelete = auto_delete;
    if (!frame) {
        if (doc) {
            RemoveDocument(doc);
            delete doc;
        }
        return nullptr;
    }
    if (doc) {
        BOOL ok = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
        // By now auto-delete has its old value again, so the document is not deleted here;
        // destroying the frame takes down its views, and an auto-deleting document goes with the
        // last of them.
        if (!ok) {
            frame->DestroyWindow();
            return nullptr;
        }
        if (path) doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, make_visible);
    return doc;
}
