/*
 * Sets up the application for the viewer tests with recording containers in place of the real
 * ones. SetUp registers makers for both container names, so a line given to open leads to a
 * reccontainer, which logs the calls it gets and answers as the test has arranged. What the
 * containers share in static members is reset in SetUp, so a test changes it afterwards. The
 * remaining helpers read the report document's views and titles and write or read layout files.
 */
#include "viewertest.h"

#include <fstream>
#include <sstream>

#include "core/cglob.h"
#include "mfc/base/restables.h"
#include "viewer/viewersvc.h"

namespace viewertest {

namespace {

// A child dialog template for the recording container.
constexpr int kTemplate = 0x7E51;
const mx::dlg_template kTemplates[] = {
    {kTemplate, "", WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 100, false, "MS Sans Serif", 8, false, nullptr, 0},
};
const mx::resource_set kSet = {"viewer-test", nullptr, 0, kTemplates, 1, nullptr, 0};

cbaserepchart* makebox(CView* v) { return new reccontainer(v); }
// The cast is unchecked and relies on makebox having made the container. SetUp registers this
// function for chartcontainer only, so report containers never count as reloaded.
int reloadbox(cbaserepchart* c) {
    ++reccontainer::reloads;
    static_cast<reccontainer*>(c)->log.push_back("reload");
    return 0;
}

}  // namespace

reccontainer::reccontainer(CView* host) : cbaserepchart(static_cast<UINT>(kTemplate), nullptr) {
    hostview = host;
}

int reccontainer::create(CWnd* parent) { return Create(static_cast<UINT>(kTemplate), parent) ? 0 : -1; }

// The base class runs as usual but its result is dropped: the caller gets initanswer, which lets a
// test make a container fail. A null text is recorded as an empty one.
int reccontainer::init(const char* text) {
    inits.emplace_back(text ? text : "");
    cbaserepchart::init(text);
    return initanswer;
}

// The call is logged before it is answered, so refused commands show up too. The first entry in
// answers with this name decides; without one, or with a null name, the base class handles the
// command.
int reccontainer::vcmd(void* result, const char* name, cvu::argcur& args) {
    log.emplace_back(name ? name : "");
    for (const auto& a : answers)
        if (name && a.first == name) return a.second;
    return cbaserepchart::vcmd(result, name, args);
}

int reccontainer::refresh() {
    log.push_back("refresh");
    return 0;
}

int reccontainer::addentities(const char* text, int flag, const char* message) {
    log.push_back(std::string("addentities ") + text + " " + std::to_string(flag) + " " + message);
    // A fixed value, so that a test can tell that the answer came from here.
    return 7;
}

void ViewerTest::SetUp() {
    mx::add_resource_set(&kSet);
    AppTest::SetUp();
    svc::install(&viewerservice());
    templates();
    crepview::registermaker("reportcontainer", {makebox, nullptr});
    crepview::registermaker("chartcontainer", {makebox, reloadbox});
    reccontainer::initanswer = 0;
    reccontainer::answers.clear();
    reccontainer::reloads = 0;
    reccontainer::inits.clear();
    glob.nocatswitch = 0;
    glob.obscount = -1;
    app.containercount = 0;
}

void ViewerTest::TearDown() {
    // The program's end: the frames go without a question.
    AppTest::TearDown();
    // The makers are cleared after the frames are gone, so they stay registered while the windows
    // close.
    crepview::registermaker("reportcontainer", {});
    crepview::registermaker("chartcontainer", {});
}

int ViewerTest::open(const char* line) {
    const int rc = app.openrepwindow(line);
    mxtest::pump();
    return rc;
}

// Gives an empty list without a document. A view of another class appears as a null entry, so the
// size still counts all views.
std::vector<crepview*> ViewerTest::views() {
    std::vector<crepview*> out;
    CDocument* d = app.repdoc();
    POSITION pos = d ? d->GetFirstViewPosition() : nullptr;
    while (pos) out.push_back(dynamic_cast<crepview*>(d->GetNextView(pos)));
    return out;
}

crepdoc* ViewerTest::doc() { return dynamic_cast<crepdoc*>(app.repdoc()); }

std::string ViewerTest::title(crepview* v) {
    CString t;
    v->GetParentFrame()->GetWindowText(t);
    return t.GetString();
}

// Binary mode keeps the line ends exactly as the test wrote them.
void ViewerTest::layoutfile(const std::string& name, const std::string& text) {
    std::ofstream(std::string(glob.userrepsdir) + "/" + name, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ViewerTest::readfile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace viewertest
