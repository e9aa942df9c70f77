// The application's accessors: frames and views of the templates, the main
// frame and its ribbon, the singletons, window activation and file deletion.
#include <cstring>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcviewer.h"
#include "link/net/downloader.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/find.h"

namespace {

// Finds frames and views by walking from a template to its first document, then to a view and its
// parent frame. getframe and getview go through opendoc, which may open a hidden document, while
// findframe uses firstdoc and opens nothing. activatewnd brings the frames found by getframe to
// the front. The report executor and the chart dialog are made on first use and kept in file-level
// pointers, so later calls share one object. delfiles stands apart and removes files by name or
// wildcard.
constinit crepex::csectex* sectex = nullptr;
constinit CWnd* chartdlg = nullptr;   // the chart dialog object
constinit bool chartdlgmade = false;  // its window exists

CDocument* firstdoc(CDocTemplate* t) {
    if (!t) return nullptr;
    POSITION pos = t->GetFirstDocPosition();
    return pos ? t->GetNextDoc(pos) : nullptr;
}

// The n-th view (0-based) of the document, or null.
CView* nthview(CDocument* doc, int n) {
    if (!doc) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // Counts views while walking: for n = 1 the view at i = 0 is passed over and the next one
    // returned. A list that ends before n gives null.
    for (int i = 0; pos; ++i) {
        CView* v = doc->GetNextView(pos);
        if (i == n) return v;
    }
    return nullptr;
}

CDocument* opendoc(CDocTemplate* t, const char* path) {
    CDocument* doc = firstdoc(t);
    if (!doc && t) {
        // The answer is ignored and the list is read again, so a failed opening ends as null. An
        // open document wins over path, which is then unused.
        t->OpenDocumentFile(path, FALSE);
        doc = firstdoc(t);
    }
    return doc;
}

// Shows a frame maximised and on top (activatewnd).
void bringup(CFrameWnd* f) {
    if (!f || !f->m_hWnd) return;
    // An MDI child has to be maximised and activated through its MDI frame; another frame is
    // simply shown maximised.
    if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, f)) {
        child->MDIMaximize();
        child->BringWindowToTop();
        if (CMDIFrameWnd* main = child->GetMDIFrame()) main->MDIActivate(child);
    } else {
        f->ShowWindow(SW_SHOWMAXIMIZED);
    }
}

}  // namespace

CFrameWnd* cwinappex::getframe(CDocTemplate* t, const char* path) {
    CView* v = nthview(opendoc(t, path), 0);
    return v ? v->GetParentFrame() : nullptr;
}

CView* cwinappex::getview(CDocTemplate* t, const char* path) {
    CDocument* doc = opendoc(t, path);
    if (!doc) return nullptr;
    // A query document with a single view falls through to view 0. A null t has already returned
    // above, so it cannot match an unset query slot here.
    if (t == templates[tquery] && doc->view_count() >= 2) return nthview(doc, 1);
    return nthview(doc, 0);
}

CFrameWnd* cwinappex::findframe(CDocTemplate* t) {
    CView* v = nthview(firstdoc(t), 0);
    return v ? v->GetParentFrame() : nullptr;
}

CMDIFrameWnd* cwinappex::getmainfrm() { return DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd()); }

cmfcribbonbar* cwinappex::getribbon() {
    CWnd* main = AfxGetMainWnd();
    // The window must exist before its child controls can be looked up.
    if (!main || !main->m_hWnd) return nullptr;
    return DYNAMIC_DOWNCAST(cmfcribbonbar, main->GetDlgItem(AFX_IDW_RIBBON_BAR));
}

cdownloader* cwinappex::getdownloader() { return &::getdownloader(); }

crepex::csectex* cwinappex::getcsectex() {
    // A null answer is not remembered as a failure, so the next call asks the viewer again.
    if (!sectex) sectex = svc::viewer().newsectex();
    return sectex;
}

// Pointers handed out earlier by getcsectex are dead after this call. Clearing sectex makes a
// repeated call harmless.
void cwinappex::freecsectex() {
    if (sectex) svc::viewer().deletesectex(sectex);
    sectex = nullptr;
}

CWnd* cwinappex::getchartexdlg(CWnd* parent) {
    // The flag decides, not the pointer, because chartdlg may be set while its window is still
    // missing. Once the window exists, parent has no effect.
    if (chartdlgmade) return chartdlg;
    if (!chartdlg) chartdlg = svc::viewer().newchartexdlg();
    if (!chartdlg) return nullptr;
    CWnd* main = AfxGetMainWnd();
    // Remembers whether the lock was obtained, so that the unlock below runs only for a lock taken
    // here. It also implies that main is not null.
    const bool locked = main && main->m_hWnd && main->LockWindowUpdate();
    chartdlgmade = svc::viewer().createchartexdlg(chartdlg, parent ? parent : main) != FALSE;
    if (chartdlgmade && main && main->m_hWnd) main->SetFocus();
    if (locked) main->UnlockWindowUpdate();
    // A dialog whose window could not be made is not answered: the next
    // call tries again with the same object.
    return chartdlgmade ? chartdlg : nullptr;
}

void cwinappex::activatewnd(int letter) {
    switch (letter) {
    case 'q': bringup(getframe(templates[tquery])); break;
    case 'r': bringup(getframe(templates[toutput])); break;
    case 't': bringup(getframe(templates[tworksheet])); break;
    case 's': togglerepviewer(); break;
    default: break;
    }
}

void delfiles(const char* folder, const char* name, const char* ext) {
    if (!folder || !*folder || !name || !*name || !ext || !*ext) return;
    char path[2 * cglob::kfolder];
    std::snprintf(path, sizeof path, "%s/%s.%s", folder, name, ext);
    // One star anywhere in either part selects the search branch: name "a*" with ext "tmp"
    // searches for folder/a*.tmp.
    if (!std::strchr(name, '*') && !std::strchr(ext, '*')) {
        ::DeleteFileA(path);
        return;
    }
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(path, &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // In a do-while loop, continue jumps to the condition, so the search still advances past a
        // folder.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char one[2 * cglob::kfolder + MAX_PATH];
        // The search returns bare file names, so the folder is put in front again before deleting.
        std::snprintf(one, sizeof one, "%s/%s", folder, fd.cFileName);
        ::DeleteFileA(one);  // one that cannot be deleted is skipped
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
}
