#pragma once
// Documents, views and document templates. A document keeps its views;
// it dies with its last view (when auto-delete is on). Templates make a
// document, its frame and view; the application may keep its templates
// itself, outside the document manager.
#include <vector>

#include "mfc/frame/cmdui.h"

class CView;
class CDocument;
class CDocTemplate;
class CFrameWnd;

// What a frame needs to make its view.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR path, BOOL add_to_mru = TRUE);
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* view);
    // Removes the view; a document left without views closes when
    // auto-delete is on.
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    int view_count() const noexcept { return static_cast<int>(m_views.size()); }
    // Calls OnUpdate of every view but sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hint_object = nullptr);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual BOOL OnSaveDocument(LPCSTR path);
    // Destroys the frames of its views, then the document (auto-delete).
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void OnChangedViewList();

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
    bool m_closing = false;
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT resource_id, const CRuntimeClass* doc_class, const CRuntimeClass* frame_class,
                 const CRuntimeClass* view_class);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& pos) const = 0;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL make_visible = TRUE);
    // A null path makes a new document; make_visible FALSE keeps its frame
    // hidden.
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL make_visible = TRUE) = 0;
    // The texts of the template's string ("window\ndoc name\n...").
    BOOL GetDocString(CString& out, int index) const;
    enum DocStringIndex { windowTitle = 0, docName = 1, fileNewName = 2 };

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    int m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT resource_id, const CRuntimeClass* doc_class, const CRuntimeClass* frame_class,
                      const CRuntimeClass* view_class)
        : CDocTemplate(resource_id, doc_class, frame_class, view_class) {}
    ~CMultiDocTemplate() override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& pos) const override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    CDocument* OpenDocumentFile(LPCSTR path, BOOL make_visible = TRUE) override;

private:
    std::vector<CDocument*> m_docs;
};

// The application's list of templates. CWinApp's document manager can be
// replaced by an empty one; templates the application keeps in its own
// members are not in it.
class CDocManager : public CObject {
public:
    CDocManager() = default;
    ~CDocManager() override;
    void AddDocTemplate(CDocTemplate* t);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
    // New document of the only template; FALSE without templates.
    virtual BOOL OnFileNew();
    virtual CDocument* OpenDocumentFile(LPCSTR path);

private:
    std::vector<CDocTemplate*> m_templates;
};

namespace mx {
// The application's m_pDocManager; one is made on first use when the
// program set none (it then lives until the process ends).
CDocManager* doc_manager();
}  // namespace mx

// CWinApp's template calls, as free functions of the application.
void AfxAddDocTemplate(CDocTemplate* t);
void AfxOnFileNew();
CDocument* AfxOpenDocumentFile(LPCSTR path);
