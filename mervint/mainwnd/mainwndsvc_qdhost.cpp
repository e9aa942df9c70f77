// mainwndsvc: the query dialogs' host services (query/cqdhost.h), filled
// from the application object, the main frame's ribbon and the table of
// query kinds. A target that does not exist yet answers null or -1 and
// writes "pending: <operation>" once, as the core's neighbour services do.
#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/svc/svc.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/mainwndsvc.h"
#include "mainwnd/querykinds.h"
#include "query/cqdhost.h"

namespace {

// The view of the output document (one is opened when none is); the
// output template comes with the output subsystem.
CView* outputview() {
    CDocTemplate* t = theapp.outputtemplate();
    if (!t) {
        svc::pending("outputview");
        return nullptr;
    }
    return theapp.getview(t);
}

void onannualise() { theapp.onannualise(); }

// The first ribbon combo box of command id (the one the application's
// handlers read) selects text (case ignored); its selected position, or -1
// without a frame, box or such item (the selection then stays).
int selectbox(unsigned id, const char* text) {
    cmainfrm* frame = cmainfrm::get();
    if (!frame || !text) return -1;
    auto* box = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, frame->findelement(id, -1));
    if (!box || !box->SelectItem(text)) return -1;
    return box->GetCurSel();
}

void showquerycategory() {
    if (cmainfrm* frame = cmainfrm::get()) frame->getribbon()->showcategory(glob.catquery, TRUE);
}

const querykind* kind(int index) { return index >= 0 && index < nquerykinds ? &querykinds[index] : nullptr; }

// Null for an index outside the table or an empty description, so the
// dialog's title stands in.
const char* kinddescription(int index) {
    const querykind* k = kind(index);
    return k && k->description[0] ? k->description : nullptr;
}

const char* kindmasters(int index) {
    const querykind* k = kind(index);
    return k ? k->masters : nullptr;
}

int getsta(const char* name, char* buf, int size, const char* contained) {
    return theapp.findsta(name, buf, size, contained);
}

int loadsta(char* buf, int size, const char* name, const char* contained, const char* part) {
    return theapp.loadsta(buf, size, name, contained, part);
}

}  // namespace

namespace mainwnd {

void fillqdhost() noexcept {
    qdhost.outputview = &outputview;
    qdhost.onannualise = &onannualise;
    qdhost.onexchange = &mainwnd::pickexchange;
    qdhost.selectbox = &selectbox;
    qdhost.showquerycategory = &showquerycategory;
    qdhost.kinddescription = &kinddescription;
    qdhost.kindmasters = &kindmasters;
    qdhost.getsta = &getsta;
    qdhost.loadsta = &loadsta;
    qdhost.datehelp = &yearhelpdlg;
}

}  // namespace mainwnd
