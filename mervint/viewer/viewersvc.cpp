// The viewer service: what the application and the other subsystems reach
// of the report document, the report views and the viewer's dialogs.
#include "viewer/viewersvc.h"

#include "app/cwinappex.h"
#include "mfc/frame/framewnd.h"
#include "textutil/strings.h"
#include "viewer/cqvstcreatedlg.h"
#include "viewer/qvannotedlg.h"
#include "viewer/qvfunc.h"
#include "viewer/qvstyledlg.h"
#include "viewer/repchildframe.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"

namespace {

// The cast gives null for a null view and for a view of another class alike, so one test covers
// both; actions with a result then answer -1, questions 0.
crepview* repview(CView* v) { return dynamic_cast<crepview*>(v); }
crepdoc* repdoc(CDocument* d) { return dynamic_cast<crepdoc*>(d); }

// Holds no data of its own: what a call changes lives in the view, document or dialog it works on,
// so one static object serves all callers.
class viewerimpl final : public svcviewer {
public:
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(crepdoc), RUNTIME_CLASS(crepchildframe), RUNTIME_CLASS(crepview)};
        return 0;
    }
    int opencontainer(CView* view, const char* text) override {
        crepview* v = repview(view);
        return v ? v->createcontainer(text) : -1;
    }
    int isactive(CView* view) override {
        crepview* v = repview(view);
        return v ? v->isactive() : 0;
    }
    void setactive(CView* view, int on) override {
        if (crepview* v = repview(view)) v->setactive(on);
    }
    int layoutkind(CView* view) override {
        crepview* v = repview(view);
        // Without a container the answer is 0, where getlayout itself would say -1; a caller
        // cannot tell an empty report view from a foreign one.
        return v && v->container() ? v->getlayout() : 0;
    }
    void allowinput(CView* view, int allow) override {
        if (crepview* v = repview(view)) v->enablecontainer(allow);
    }
    int singlelayout(CDocument* doc) override {
        crepdoc* d = repdoc(doc);
        return d ? d->issinglelayout() : 0;
    }
    void updatesinglelayout(CDocument* doc) override {
        if (crepdoc* d = repdoc(doc)) d->updsinglelayout();
    }
    void setlayoutname(CDocument* doc, const char* name) override {
        if (crepdoc* d = repdoc(doc)) d->setlayoutname(name);
    }
    int closewindows(CDocument* doc, CFrameWnd* keep, int ask) override {
        crepdoc* d = repdoc(doc);
        if (!d) return -1;
        if (!ask) {
            d->closeothers(keep);
            return 0;
        }
        // The first window's close handler asks and closes them all.
        POSITION pos = d->GetFirstViewPosition();
        CView* first = pos ? d->GetNextView(pos) : nullptr;
        auto* frame = first ? dynamic_cast<crepchildframe*>(first->GetParentFrame()) : nullptr;
        // GetNextView has already moved pos on. Both are null when the document has no view:
        // nothing to close, 0. A single view in a frame of another class leaves pos null but first
        // set: -1.
        if (!frame) return pos || first ? -1 : 0;
        // Sent, not posted: the close handler has finished when this returns, so the test below
        // sees its outcome. It may have destroyed frame and d; neither is used again.
        frame->SendMessage(WM_CLOSE);
        // The document goes with its last view.
        CDocument* now = theapp.repdoc();
        return now && now->GetFirstViewPosition() ? -1 : 0;
    }
    int repcmd(CView* view, const char* verb, const char* line, int flag, const char* options) override {
        crepview* v = repview(view);
        if (!v || !verb) return -1;
        if (!line) return v->cmd(verb);
        // Null options become an empty text, so a verb with a line gets three arguments of the
        // same types each time.
        return v->cmd(verb, line, flag, options ? options : "");
    }
    int addentities(CView* view, const char* line, int flag, const char* options) override {
        crepview* v = repview(view);
        return v ? v->addentities(line, flag, options) : -1;
    }
    CView* getrepview() override { return theapp.getrepview(); }
    void showrepviewer() override { theapp.showrepviewer(); }
    int settitle(CView* view, const char* text) override {
        crepview* v = repview(view);
        if (!v) return -1;
        v->setcaption(text);
        return 0;
    }
    int chooselayout(CWnd* owner, char* name, int size, int* user) override {
        cqvstyledlg dlg(owner);
        const int rc = static_cast<int>(dlg.DoModal());
        // name and user are written only after OK; a cancelled dialog leaves the caller's values
        // as they were.
        if (rc != IDOK) return rc;
        if (name && size > 0) strncpyz(name, dlg.name(), size);
        if (user) *user = dlg.kind();
        return IDOK;
    }
    int createlayouttemplate(CWnd* owner) override {
        cqvstcreatedlg dlg(owner);
        return static_cast<int>(dlg.DoModal());
    }
    int seriesdialog(int del, int function, CWnd* owner) override {
        cqvfunc dlg(del, function, owner);
        return static_cast<int>(dlg.DoModal());
    }
    int annotedlg(tchart::Tools* tools, CWnd* parent) override {
        cqvannotedlg dlg(tools, parent);
        return dlg.DoModal() == IDOK ? 1 : 0;
    }
    void nextwindow(CView* view) override {
        if (crepview* v = repview(view)) v->nextview();
    }
};

// Defined ahead of the installer: objects of one file are destroyed in reverse order of
// definition, so the service still exists when the installer withdraws it.
viewerimpl service;

struct installer {
    installer() noexcept { svc::install(&service); }
    ~installer() {
        // Withdraws the service only while it is still the installed one; a replacement stays in
        // place.
        if (&svc::viewer() == &service) svc::install(static_cast<svcviewer*>(nullptr));
    }
} install;

}  // namespace

svcviewer& viewerservice() noexcept { return service; }
