// Document templates and the document manager.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mfc/frame/framewnd.h"

// Builds the document, frame and view that belong together and keeps the lists of open documents
// and registered templates. The Afx functions reach the application's one CDocManager, which
// passes new and open requests to its first template. CMultiDocTemplate::OpenDocumentFile then
// creates the document, creates the frame around it, fills the document and lastly updates and
// shows the frame. That order matters, since the views' initial update should find the document
// already filled.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resource_id, const CRuntimeClass* doc_class, const CRuntimeClass* frame_class,
                           const CRuntimeClass* view_class)
    : m_nIDResource(resource_id),
      m_pDocClass(doc_class),
      m_pFrameClass(frame_class),
      m_pViewClass(view_class) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::AddDocument(CDocument* doc) {
    if (doc) doc->m_pDocTemplate = this;
}
void CDocTemplate::RemoveDocument(CDocument* doc) {
    // A document linked to another template keeps that link.
    if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* o = m_pDocClass->CreateObject();
    // The runtime class may make an object of some other kind, so its type is checked before the
    // cast. A wrong object is deleted here, and when nothing was created the delete of null does
    // nothing.
    auto* doc = o && o->IsKindOf(RUNTIME_CLASS(CDocument)) ? static_cast<CDocument*>(o) : nullptr;
    if (!doc) {
        delete o;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    if (!m_pFrameClass) return nullptr;
    CObject* o = m_pFrameClass->CreateObject();
    auto* frame = o && o->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(o) : nullptr;
    if (!frame) {
        delete o;
        return nullptr;
    }
    // The context is a local, good only while LoadFrame runs. In that time CFrameWnd::OnCreate
    // hands it on to OnCreateClient, which creates the view from m_pNewViewClass.
    CCreateContext ctx;
    ctx.m_pCurrentFrame = other;
    ctx.m_pCurrentDoc = doc;
    ctx.m_pNewViewClass = m_pViewClass;
    ctx.m_pNewDocTemplate = this;
    // The frame deletes itself when its window dies (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL make_visible) {
    if (frame) frame->InitialUpdateFrame(doc, make_visible);
}

// Picks one field of the newline-separated resource string, counting from 0: in "App\nDoc\nFile",
// index 1 skips one newline and gives "Doc". Too high an index gives FALSE and an empty out, while
// a field that is present but empty gives TRUE, so callers that need text must test for both.
BOOL CDocTemplate::GetDocString(CString& out, int index) const {
    out.Empty();
    const char* s = mx::find_string(m_nIDResource);
    if (!s) return FALSE;
    for (int i = 0; i < index; ++i) {
        s = std::strchr(s, '\n');
        if (!s) return FALSE;
        ++s;
    }
    const char* e = std::strchr(s, '\n');
    out = CString(s, e ? static_cast<int>(e - s) : static_cast<int>(std::strlen(s)));
    return TRUE;
}

BOOL CDocTemplate::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    return mx::cmd_map(this, id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(info));
}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Documents still open outlive no template: they lose their link.
    for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
    // A POSITION here is a one-based index dressed as a pointer, which leaves null free to mean
    // the end.
    return m_docs.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const {
    auto i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos));
    if (i == 0 || i > m_docs.size()) {
        pos = nullptr;
        return nullptr;
    }
    // With two documents, position 1 returns m_docs[0] and moves to 2; position 2 returns
    // m_docs[1] and moves to null. Removing a document during the walk shifts the later ones down
    // by one.
    pos = i < m_docs.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
    return m_docs[i - 1];
}
void CMultiDocTemplate::AddDocument(CDocument* doc) {
    if (!doc) return;
    CDocTemplate::AddDocument(doc);
    if (std::find(m_docs.begin(), m_docs.end(), doc) == m_docs.end()) m_docs.push_back(doc);
}
void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
    CDocTemplate::RemoveDocument(doc);
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL make_visible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    // The document must survive a failed frame (it has no view yet).
    BOOL auto_delete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = auto_delete;
    if (!frame) {
        // Auto-delete was off while the frame was being built, so the document is still here and
        // has to be freed by hand.
        delete doc;
        return nullptr;
    }
    // A null path means a new document, any other path one to load.
    if (!path) {
        CString name;
        if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
        CString title;
        // The counter rises before use, so the first title ends in 1, as in "Untitled1". A number
        // is used up even if OnNewDocument then fails.
        title.Format("%s%d", name.GetString(), ++m_nUntitledCount);
        doc->SetTitle(title);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is recorded only once the load has succeeded.
        doc->SetPathName(path);
    }
    // LoadFrame took WS_VISIBLE out of the style, so the frame stays hidden until this call, and
    // remains so if make_visible is FALSE.
    InitialUpdateFrame(frame, doc, make_visible);
    return doc;
}

CDocManager::~CDocManager() {
    // The manager owns its templates, so they must come from new and not be deleted elsewhere.
    for (CDocTemplate* t : m_templates) delete t;
}
void CDocManager::AddDocTemplate(CDocTemplate* t) {
    // Refusing duplicates also keeps the destructor from deleting a template twice.
    if (t && std::find(m_templates.begin(), m_templates.end(), t) == m_templates.end())
        m_templates.push_back(t);
}
POSITION CDocManager::GetFirstDocTemplatePosition() const {
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}
CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    auto i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos));
    if (i == 0 || i > m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i < m_templates.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
    return m_templates[i - 1];
}
BOOL CDocManager::OnFileNew() {
    if (m_templates.empty()) return FALSE;
    // The template registered first serves every request; the others are not tried if it fails.
    return m_templates.front()->OpenDocumentFile(nullptr) != nullptr;
}
CDocument* CDocManager::OpenDocumentFile(LPCSTR path) {
    if (m_templates.empty()) return nullptr;
    return m_templates.front()->OpenDocumentFile(path);
}

CDocManager* mx::doc_manager() {
    CWinApp* app = AfxGetApp();
    if (!app) return nullptr;
    // Created on first use, so templates can be added without any setup beyond an existing
    // application object.
    if (!app->m_pDocManager) app->m_pDocManager = new CDocManager;
    return app->m_pDocManager;
}

void AfxAddDocTemplate(CDocTemplate* t) {
    // With no application object the template is not taken over and stays the caller's.
    if (CDocManager* m = mx::doc_manager()) m->AddDocTemplate(t);
}
void AfxOnFileNew() {
    if (CDocManager* m = mx::doc_manager()) m->OnFileNew();
}
CDocument* AfxOpenDocumentFile(LPCSTR path) {
    CDocManager* m = mx::doc_manager();
    return m ? m->OpenDocumentFile(path) : nullptr;
}
