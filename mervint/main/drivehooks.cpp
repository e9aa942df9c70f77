// The client's words for the black box's drive (test builds only, with
// MX_TEST_HOOKS): the program is ready, a navigator entry opened as a
// click on it opens it, every entry in turn, and the check that every
// service of the core is a subsystem's own.
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcaggregate.h"
#include "core/svc/svcexplorer.h"
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcserver.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/querykinds.h"
#include "support/blackbox_drive.h"

void install_drive_hooks();

namespace {

bool ready(const std::vector<std::string>&) {
    CWnd* main = AfxGetMainWnd();
    return glob.uiready == 1 && main && main->m_hWnd && main->IsWindowVisible();
}

std::string queryrow_title(const char* display) {
    for (int i = 0; i < kqueryrowcount; ++i)
        if (std::strcmp(kqueryrows[i].display, display) == 0) return kqueryrows[i].description;
    return "";
}

// open "DISPLAY": the query tab, then the navigator's start-up road.
std::string open(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 1) return "open needs a navigator entry";
    if (queryrow_title(args[0].c_str()).empty()) return "no navigator entry " + args[0];
    if (cmfcribbonbar* bar = theapp.getribbon()) bar->SetActiveCategory(bar->GetCategory(glob.catquery));
    CFrameWnd* frame = theapp.getframe(theapp.querytemplate());
    if (!frame) return "no query window";
    if (!svc::mainwnd().startquery(frame, args[0].c_str())) return "the navigator has no such entry";
    cqdview* view = cqdview::get();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    const std::string title = doc ? static_cast<const char*>(doc->GetTitle()) : "";
    if (title.empty()) return "no query dialog";
    *detail = "\"" + title + "\"";
    return "";
}

// navigator [STEP WORDS...]: "open" for every entry in navigator order,
// each followed by a wait for the ready program and the step given (say:
// click 1463).
std::string navigator(const std::vector<std::string>& args, std::string* detail) {
    std::vector<std::vector<std::string>> steps;
    for (int i = 0; i < kqueryrowcount; ++i) {
        steps.push_back({"open", kqueryrows[i].display});
        // The dialog loads its masters on a timer; the program is ready
        // again once it has.
        steps.push_back({"wait", "ready", "90"});
        if (!args.empty()) steps.push_back(args);
    }
    mxtest::drive_insert(steps);
    *detail = std::to_string(kqueryrowcount) + " entries";
    return "";
}

// services: every service slot of the core holds a subsystem's object.
template <class S>
void checkslot(S& installed, const char* name, std::string* missing) {
    if (typeid(installed) == typeid(S)) *missing += std::string(missing->empty() ? "" : ",") + name;
}

std::string services(const std::vector<std::string>&, std::string* detail) {
    std::string missing;
    checkslot<svcmainwnd>(svc::mainwnd(), "mainwnd", &missing);
    checkslot<svcquery>(svc::query(), "query", &missing);
    checkslot<svcoutput>(svc::output(), "output", &missing);
    checkslot<svcviewer>(svc::viewer(), "viewer", &missing);
    checkslot<svcworksheet>(svc::worksheet(), "worksheet", &missing);
    checkslot<svcplanner>(svc::planner(), "planner", &missing);
    checkslot<svcaggregate>(svc::aggregate(), "aggregate", &missing);
    checkslot<svcexplorer>(svc::explorer(), "explorer", &missing);
    if (std::strstr(typeid(svc::server()).name(), "nullserver"))
        missing += std::string(missing.empty() ? "" : ",") + "server";
    if (!missing.empty()) return "null services: " + missing;
    *detail = "all installed";
    return "";
}

}  // namespace

void install_drive_hooks() {
    mxtest::drive_add_condition("ready", &ready);
    mxtest::drive_add_verb("open", &open);
    mxtest::drive_add_verb("navigator", &navigator);
    mxtest::drive_add_verb("services", &services);
}
