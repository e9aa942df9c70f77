// The services' slots, their null forms and the picker registry.
#include <set>
#include <string>

#include "core/svc/svc.h"
#include "core/svc/svcaggregate.h"
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcpicker.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcserver.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/types.h"

namespace svc {

// Gives each service a fallback and lets a real implementation take its place at run time. A
// caller goes through an accessor such as svc::viewer(), which answers the installed object or,
// without one, the default object whose methods are defined below. Many of those report through
// pending and return a failure value, while several svcviewer methods try a hook first. Pickers
// work differently: they link themselves into a list and are looked up by name with svcfindpicker.
void pending(const char* operation) noexcept {
    // Remembers the operations already reported, for the life of the process. The text is the key:
    // svcviewer::settitle and svcaggregate::settitle both pass "settitle", so the first of them to
    // run silences the other.
    static std::set<std::string> told;
    try {
        // The second member is false for a text already present, so a fallback called in a loop
        // writes one line. Null is replaced because std::string cannot be built from a null
        // pointer.
        if (!told.insert(operation ? operation : "").second) return;
    } catch (...) {
        // Without memory the line is written every time.
    }
    dlog("pending: %s", operation ? operation : "");
}

}  // namespace svc

// The operations a neighbour has not implemented yet fail.
cbtpldlg* svcplanner::findplanner() {
    svc::pending("findplanner");
    return nullptr;
}
int svcplanner::addcmds(cbtpldlg*, const char*) {
    svc::pending("addcmds");
    return -1;
}
void svcplanner::refresh() { svc::pending("planner refresh"); }
void svcplanner::hidepopup() {}
int svcquery::queueput(const char*) {
    svc::pending("queueput");
    return -1;
}
int svcquery::queuesend() {
    svc::pending("queuesend");
    return -1;
}
int svcserver::sendquery(const char*, const char*, char*, int) {
    svc::pending("sendquery");
    return -1;
}
int svcserver::downloadfile(const char*, const char*, const char*) {
    svc::pending("downloadfile");
    return -1;
}
int svcserver::getmd5infile(const char*, const char*) {
    svc::pending("getmd5infile");
    return -1;
}
int svcserver::dfileusingmd5(const char*) {
    svc::pending("dfileusingmd5");
    return -1;
}
int svcserver::getworker(const char*) {
    svc::pending("getworker");
    return -1;
}
cev::cdbi* svcviewer::hostdbi() { return nullptr; }
int svcmainwnd::logindialog(CWnd*) {
    svc::pending("logindialog");
    // Looks to the caller like a dialog the user dismissed, so no login is taken as made.
    return IDCANCEL;
}
int svcmainwnd::docclasses(svc::docclasses&) {
    svc::pending("query classes");
    return -1;
}
int svcoutput::docclasses(svc::docclasses&) {
    svc::pending("output classes");
    return -1;
}
int svcoutput::walkunits(const char*, unitvisit, void*) {
    svc::pending("walkunits");
    return -1;
}
int svcworksheet::docclasses(svc::docclasses&) {
    svc::pending("worksheet classes");
    return -1;
}
void svcworksheet::setnoformula() { svc::pending("setnoformula"); }
void svcworksheet::clearnoformula() { svc::pending("clearnoformula"); }
int svcworksheet::noformula() { return 0; }
int svcworksheet::loadsheet(const char*, const char*, const char*, int) {
    svc::pending("loadsheet");
    return -1;
}
int svcviewer::runtext(const char* target, const char* nameb, const char* namea, int mode) {
    // The hook is read at each call, so it can be set or cleared while the program runs, and its
    // answer is passed back unchanged. The pending line is reached only without a hook, not when
    // the hook fails.
    if (sectexhooks.runtext) return sectexhooks.runtext(target, nameb, namea, mode);
    svc::pending("runtext");
    return -1;
}
int svcviewer::runaws(CGXGridCore* grid, const char* sheet, const char* report) {
    if (sectexhooks.runaws) return sectexhooks.runaws(grid, sheet, report);
    svc::pending("runaws");
    return -1;
}
int svcviewer::settitle(CView*, const char*) {
    svc::pending("settitle");
    return -1;
}
void svcviewer::nextwindow(CView*) { svc::pending("nextwindow"); }
int svcviewer::annotedlg(tchart::Tools*, CWnd*) {
    svc::pending("annotedlg");
    return 0;
}
int svcplanner::legenddlg(CWnd*) {
    svc::pending("legenddlg");
    return -1;
}
int svcplanner::docclasses(svc::docclasses&) {
    svc::pending("planner classes");
    return -1;
}
int svcquery::getstate(cvu::cv*, char*, int, char*, int) {
    svc::pending("getstate");
    return -1;
}
int svcviewer::docclasses(svc::docclasses&) {
    svc::pending("report classes");
    return -1;
}
int svcviewer::opencontainer(CView*, const char*) {
    svc::pending("opencontainer");
    return -1;
}
int svcviewer::isactive(CView*) { return 0; }
void svcviewer::setactive(CView*, int) { svc::pending("setactive"); }
int svcviewer::layoutkind(CView*) { return 0; }
void svcviewer::allowinput(CView*, int) { svc::pending("allowinput"); }
int svcviewer::singlelayout(CDocument*) { return 0; }
void svcviewer::updatesinglelayout(CDocument*) { svc::pending("updatesinglelayout"); }
void svcviewer::setlayoutname(CDocument*, const char*) { svc::pending("setlayoutname"); }
int svcviewer::closewindows(CDocument*, CFrameWnd*, int) {
    svc::pending("closewindows");
    return -1;
}
int svcviewer::chooselayout(CWnd*, char*, int, int*) {
    svc::pending("chooselayout");
    return IDCANCEL;
}
CWnd* svcviewer::newchartexdlg() {
    if (chartexhooks.make) return chartexhooks.make();
    svc::pending("newchartexdlg");
    return nullptr;
}
int svcviewer::createchartexdlg(CWnd* dlg, CWnd* parent) {
    if (chartexhooks.create) return chartexhooks.create(dlg, parent);
    svc::pending("createchartexdlg");
    return FALSE;
}
int svcviewer::makechart() {
    // Turns a yes-or-no answer into a status: non-zero from chartmaker becomes 0 for success, and
    // zero becomes -1, the same value as without a chartmaker.
    if (chartmaker) return chartmaker() ? 0 : -1;
    svc::pending("makechart");
    return -1;
}
int svcviewer::chartfromsel(CWnd* dlg, CGXGridCore* grid, int awsdata, const char* sheet) {
    if (chartexhooks.fromsel) return chartexhooks.fromsel(dlg, grid, awsdata, sheet);
    svc::pending("chartfromsel");
    return -1;
}
int svcviewer::plotrcs(CWnd* dlg, cwrcs* store, int flag1, int flag2, int type) {
    if (chartexhooks.plotrcs) return chartexhooks.plotrcs(dlg, store, flag1, flag2, type);
    svc::pending("plotrcs");
    return -1;
}
int svcviewer::chartvisible(CWnd* dlg) {
    if (chartexhooks.visible) return chartexhooks.visible(dlg);
    svc::pending("chartvisible");
    return 0;
}
int svcviewer::showchart(CWnd* dlg) {
    if (chartexhooks.show) return chartexhooks.show(dlg);
    svc::pending("showchart");
    return -1;
}
int svcviewer::hidechartcontrols(CWnd* dlg) {
    if (chartexhooks.hidecontrols) return chartexhooks.hidecontrols(dlg);
    svc::pending("hidechartcontrols");
    return -1;
}
int svcviewer::repcmd(CView*, const char*, const char*, int, const char*) {
    svc::pending("repcmd");
    return -1;
}
int svcviewer::addentities(CView*, const char*, int, const char*) {
    svc::pending("addentities");
    return -1;
}
CView* svcviewer::getrepview() {
    svc::pending("getrepview");
    return nullptr;
}
void svcviewer::showrepviewer() { svc::pending("showrepviewer"); }
int svcviewer::importoutchart(CWnd* dlg) {
    if (chartexhooks.importchart) return chartexhooks.importchart(dlg);
    svc::pending("importoutchart");
    return -1;
}
int svcviewer::seriesdialog(int, int, CWnd*) {
    svc::pending("seriesdialog");
    return -1;
}
CWnd* svcaggregate::newdisplay(CWnd*) {
    svc::pending("newdisplay");
    return nullptr;
}
int svcaggregate::loadrcs(CWnd*, const char*) {
    svc::pending("loadrcs");
    return -1;
}
int svcaggregate::settitle(CWnd*, const char*) {
    svc::pending("settitle");
    return -1;
}
int svcaggregate::showdisplay(CWnd*) {
    svc::pending("showdisplay");
    return -1;
}
void svcaggregate::destroydisplay(CWnd*) { svc::pending("destroydisplay"); }
int svcaggregate::hidedisplay(CWnd*) {
    svc::pending("hidedisplay");
    return -1;
}
int svcaggregate::isvisible(CWnd*) {
    svc::pending("isvisible");
    return -1;
}
int svcaggregate::showchild(CWnd*, int) {
    svc::pending("showchild");
    return -1;
}
int svcaggregate::closedisplay(CWnd*) {
    svc::pending("closedisplay");
    return -1;
}
int svcaggregate::clearconstrcs(CWnd*) {
    svc::pending("clearconstrcs");
    return -1;
}
int svcaggregate::setconstrcs(CWnd*, const char*) {
    svc::pending("setconstrcs");
    return -1;
}
crepex::csectex* svcviewer::newsectex() {
    if (sectexhooks.make) return sectexhooks.make();
    svc::pending("newsectex");
    return nullptr;
}
void svcviewer::deletesectex(crepex::csectex* ex) {
    // Without the free hook nothing is released and no line is logged. The make and free hooks
    // belong together: an object that newsectex got from one is handed back to the other.
    if (sectexhooks.free) sectexhooks.free(ex);
}

namespace {

// Supplies the three svcserver operations that have no fallback among the definitions above; the
// others are inherited. It serves as the none object of the server slot.
class nullserver final : public svcserver {
public:
    void tickermsg(const char*, int, const char*, const char*) override { svc::pending("tickermsg"); }
    int editconnection(CWnd*, const char*, char*, int) override {
        svc::pending("editconnection");
        return IDCANCEL;
    }
    const char* loginid() override {
        svc::pending("loginid");
        return "";
    }
};

// One installed implementation or the null one.
template <class S, class Null = S>
struct slot {
    Null none;
    // Borrowed, not owned: the slot does not delete it, so the implementation must outlive its use
    // here or be taken out by installing a null pointer, which brings none back.
    S* installed = nullptr;
    S& get() noexcept { return installed ? *installed : none; }
};

// A function-local static is built on first use, so an install from another file's static
// constructor works whatever the order of initialisation. It is written out because the macro
// below uses the service class itself as the null form.
slot<svcserver, nullserver>& serverslot() {
    static slot<svcserver, nullserver> s;
    return s;
}

#define MX_SVC_SLOT(name)           \
    slot<svc##name>& name##slot() { \
        static slot<svc##name> s;   \
        return s;                   \
    }
MX_SVC_SLOT(mainwnd)
MX_SVC_SLOT(query)
MX_SVC_SLOT(output)
MX_SVC_SLOT(viewer)
MX_SVC_SLOT(worksheet)
MX_SVC_SLOT(planner)
MX_SVC_SLOT(aggregate)
#undef MX_SVC_SLOT

constinit svcpickerentry* pickers = nullptr;
constinit svc::noticefn noticehook = nullptr;

}  // namespace

namespace svc {

svcserver& server() noexcept { return serverslot().get(); }
void install(svcserver* impl) noexcept { serverslot().installed = impl; }

// For viewer this gives svc::viewer() and an install overload taking svcviewer*; the argument's
// type picks the slot. A bare nullptr would fit several overloads, so clearing a slot needs a
// typed null pointer.
#define MX_SVC_ACCESS(name)                                   \
    svc##name& name() noexcept { return name##slot().get(); } \
    void install(svc##name* impl) noexcept { name##slot().installed = impl; }
MX_SVC_ACCESS(mainwnd)
MX_SVC_ACCESS(query)
MX_SVC_ACCESS(output)
MX_SVC_ACCESS(viewer)
MX_SVC_ACCESS(worksheet)
MX_SVC_ACCESS(planner)
MX_SVC_ACCESS(aggregate)
#undef MX_SVC_ACCESS

void setnotice(noticefn fn) noexcept { noticehook = fn; }
// Without a hook the text itself is dropped; the log only tells, once per run, that a notice was
// wanted. A hook gets "" in place of null and need not test for it.
void notice(const char* text) {
    if (noticehook)
        noticehook(text ? text : "");
    else
        pending("notice");
}

}  // namespace svc

// Pushes the entry at the head, so of two entries with one name the later constructed is found
// first. The list head is constant-initialised, which lets entries in other files register during
// static initialisation in any order.
svcpickerentry::svcpickerentry(const char* name, svcpicker* picker) noexcept
    : name_(name ? name : ""), picker_(picker), next_(pickers) {
    pickers = this;
}

// Unlinks the entry, so the list keeps no pointer to a destroyed object and an older entry of the
// same name can be found again.
svcpickerentry::~svcpickerentry() {
    // p points at the link that leads to an entry, first pickers itself and then a next_, so the
    // head needs no special case. With C, B, A listed, removing B sets C's next_ to A.
    for (svcpickerentry** p = &pickers; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            break;
        }
    }
}

svcpicker* svcfindpicker(const char* name) noexcept {
    if (!name) return nullptr;
    for (svcpickerentry* e = pickers; e; e = e->next_)
        if (streq(e->name_, name)) return e->picker_;
    return nullptr;
}
