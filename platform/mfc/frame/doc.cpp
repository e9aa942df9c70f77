// CDocument: title, path, modified flag, its views and their updates.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mfc/frame/framewnd.h"

// Keeps a document's title, path and list of views, and ties the document's life to those views.
// AddView and RemoveView keep the list and each view's m_pDocument in step, then call
// OnChangedViewList, which closes an auto-delete document once the list is empty. OnCloseDocument
// works from the other end and destroys frames until no view is left; m_closing keeps the two
// paths from re-entering each other.
IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::~CDocument() {
    for (CView* v : m_views) v->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
    m_strTitle = title ? title : "";
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame()) {
            f->title_changed();
            if (CFrameWnd* top = f->GetParentFrame()) top->title_changed();
        }
}

void CDocument::SetPathName(LPCSTR path, BOOL) {
    m_strPathName = path ? path : "";
    // The title is the path's last component.
    const char* p = m_strPathName.GetString();
    // "dir/a.txt" gives the title "a.txt"; a path without a separator is used whole, and one that
    // ends in a separator gives an empty title.
    const char* base = p;
    for (const char* c = p; *c; ++c)
        if (*c == '/' || *c == '\\') base = c + 1;
    SetTitle(base);
}

void CDocument::AddView(CView* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    m_views.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    // Removing the last view can delete this document, so nothing may use a member after this
    // call.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // A document dies with its last view.
    if (m_views.empty() && m_bAutoDelete && !m_closing) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
    // A position is the view's index plus one, which leaves null free to mean the end: two views
    // give 1, 2, then null.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const {
    auto i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos));
    if (i == 0 || i > m_views.size()) {
        pos = nullptr;
        return nullptr;
    }
    CView* v = m_views[i - 1];
    pos = i < m_views.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hint_object) {
    // OnUpdate may add or remove views, so the loop walks a copy and skips those no longer in the
    // list.
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != sender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnUpdate(sender, hint, hint_object);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
    DeleteContents();
    SetModifiedFlag(FALSE);
    (void)path;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR) {
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return TRUE; }

void CDocument::OnCloseDocument() {
    if (m_closing) return;
    m_closing = true;
    // Destroy the frames of the views; each view leaves the list as it dies.
    while (!m_views.empty()) {
        CView* v = m_views.front();
        CFrameWnd* f = v->GetParentFrame();
        if (f && f->m_hWnd)
            f->DestroyWindow();
        else if (v->m_hWnd)
            v->DestroyWindow();
        else
            RemoveView(v);
        // The view may be deleted by now, so it is compared by address only. One still at the
        // front is taken out here, or the loop would meet it again.
        if (!m_views.empty() && m_views.front() == v) RemoveView(v);
    }
    DeleteContents();
    // A document that is kept clears the flag so that it can be closed again later.
    if (m_bAutoDelete)
        delete this;
    else
        m_closing = false;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    if (mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info))) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, info);
}
