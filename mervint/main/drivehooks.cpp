// The client's words for the black box's drive (test builds only, with
// MX_TEST_HOOKS): the program is ready, a navigator entry opened as a
// click on it opens it, every entry in turn, the list of the entries, the
// check that every service of the core is a subsystem's own, the output
// sheets (how many there are, a cell and the current cell of the one in
// front), the rows of a dialog's grid, the planner's queue (how many
// commands, all of them done), the page of the ticker bar's queue box, the
// text its ticker shows, whether the notifier's new-outputs marker is
// there, and what is in front (the ribbon's tab, the
// active window, the focused view) once a window is active and its view
// holds the focus, or once the window in front is the one named; and
// whether the output's selection has reached the report view; a transfer
// under way, and the query send file emptied.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/cqdif.h"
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
#include "output/outdvgrid.h"
#include "output/outview.h"
#include "planner/batchopdlg.h"
#include "planner/btpldlg.h"
#include "planner/io/plqueue.h"
#include "query/cqmngr.h"
#include "link/net/webtask.h"
#include "link/ui/ctickbardlg.h"
#include "mfc/wnd/qtbridge.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"

void install_drive_hooks();

namespace {

// 1 when no query dialog is shown or the shown one has its masters: a
// dialog made before (at start-up, say) and shown again loads them on its
// timer without clearing the ready flag, and that load selects its first
// tab again.
bool shownqueryloaded() {
    cvu::cudlr walk(cvu::kquerylist);
    for (std::intptr_t it = walk.downof(cvu::cudlr::end); !walk.isnone(it); it = walk.rightof(it)) {
        cvu::cv* unit = cvu::tocv(it);
        CWnd* wnd = nullptr;
        cqdif* q = cqdif::of(unit);
        if (!q || unit->getcwnd(&wnd) != 0 || !wnd || !wnd->m_hWnd || !wnd->IsWindowVisible()) continue;
        if (!q->mastersloaded()) return false;
    }
    return true;
}

bool ready(const std::vector<std::string>&) {
    CWnd* main = AfxGetMainWnd();
    return glob.uiready == 1 && main && main->m_hWnd && main->IsWindowVisible() && shownqueryloaded();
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

// querykind: the query the query window shows, as the navigator lists it
// ("DISPLAY" "ITEM" "TITLE": its row's text, the name its dialog is
// registered under, the window's title); "none" before one is shown.
std::string shownquery(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "querykind takes nothing";
    cqdview* view = cqdview::get();
    if (!view || view->currentkind < 0 || view->currentkind >= nquerykinds) {
        *detail = "none";
        return "";
    }
    const querykind& k = querykinds[view->currentkind];
    CDocument* doc = view->GetDocument();
    const std::string title = doc ? static_cast<const char*>(doc->GetTitle()) : "";
    *detail = mxtest::black_box_quote(k.display) + " " + mxtest::black_box_quote(k.item) + " " +
              mxtest::black_box_quote(title);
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

// entries: the navigator's entries in navigator order ("N entries" and
// each quoted).
std::string entries(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "entries takes nothing";
    *detail = std::to_string(kqueryrowcount) + " entries";
    for (int i = 0; i < kqueryrowcount; ++i)
        detail->append(" ").append(mxtest::black_box_quote(kqueryrows[i].display));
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
    // The dynamic type of the installed server, taken from a reference.
    const svcserver& server = svc::server();
    if (std::strstr(typeid(server).name(), "nullserver"))
        missing += std::string(missing.empty() ? "" : ",") + "server";
    if (!missing.empty()) return "null services: " + missing;
    *detail = "all installed";
    return "";
}

// cell ROW COL: the text of that cell of the output sheet in front, with
// the sheet's size ("TEXT" of ROWSxCOLS); fails when no grid sheet is in
// front or the cell lies outside it.
std::string cell(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 2) return "cell needs a row and a column";
    char* end = nullptr;
    const long row = std::strtol(args[0].c_str(), &end, 10);
    if (!end || *end || row < 0) return "bad row " + args[0];
    const long col = std::strtol(args[1].c_str(), &end, 10);
    if (!end || *end || col < 0) return "bad column " + args[1];
    coutview* view = coutview::get();
    if (!view) return "no output view";
    auto* grid = dynamic_cast<coutdvgrid*>(view->getontop());
    if (!grid || !grid->m_hWnd) return "no grid sheet in front";
    const ROWCOL rows = grid->GetRowCount(), cols = grid->GetColCount();
    if (static_cast<ROWCOL>(row) > rows || static_cast<ROWCOL>(col) > cols) return "outside the sheet";
    const CString text = grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    *detail = mxtest::black_box_quote(static_cast<const char*>(text)) + " of " + std::to_string(rows) + "x" +
              std::to_string(cols);
    return "";
}

// cells [FIRST [LAST]]: every cell of the grid sheet in front, the rows
// from FIRST to LAST (grid rows, 1 and the last row by default) after
// "ROWSxCOLS", each row after " | ", its cells quoted and parted by blanks
// (the transcript's line stays one line); at most 2,000 rows, so a drive
// asks for a big sheet by parts.
std::string cells(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() > 2) return "cells takes a first and a last row";
    coutview* view = coutview::get();
    if (!view) return "no output view";
    auto* grid = dynamic_cast<coutdvgrid*>(view->getontop());
    if (!grid || !grid->m_hWnd) return "no grid sheet in front";
    const ROWCOL rows = grid->GetRowCount(), cols = grid->GetColCount();
    long bounds[2] = {1, static_cast<long>(rows)};
    for (std::size_t i = 0; i < args.size(); ++i) {
        char* end = nullptr;
        bounds[i] = std::strtol(args[i].c_str(), &end, 10);
        if (!end || *end || bounds[i] < 1) return "bad row " + args[i];
    }
    if (args.size() == 1) bounds[1] = static_cast<long>(rows);
    // A sheet without rows reads as its size alone.
    if (args.empty() && rows == 0) {
        *detail = "0x" + std::to_string(cols);
        return "";
    }
    if (bounds[0] > bounds[1] || static_cast<ROWCOL>(bounds[1]) > rows) return "rows outside the sheet";
    if (bounds[1] - bounds[0] >= 2000) return "more than 2,000 rows";
    std::string out = std::to_string(rows) + "x" + std::to_string(cols);
    for (long r = bounds[0]; r <= bounds[1]; ++r) {
        out += " |";
        for (ROWCOL c = 1; c <= cols; ++c) {
            const CString text = grid->GetValueRowCol(static_cast<ROWCOL>(r), c);
            out += ' ';
            out += mxtest::black_box_quote(static_cast<const char*>(text));
        }
    }
    *detail = std::move(out);
    return "";
}

// The current cell of the grid sheet in front: "ROW COL \"TEXT\"".
std::string current(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "current takes nothing";
    coutview* view = coutview::get();
    if (!view) return "no output view";
    auto* grid = dynamic_cast<coutdvgrid*>(view->getontop());
    if (!grid || !grid->m_hWnd) return "no grid sheet in front";
    ROWCOL row = 0, col = 0;
    if (!grid->GetCurrentCell(&row, &col)) return "no current cell";
    const CString text = grid->GetValueRowCol(row, col);
    *detail = std::to_string(row) + " " + std::to_string(col) + " " +
              mxtest::black_box_quote(static_cast<const char*>(text));
    return "";
}

// sheets N: the output view holds at least N sheets and the one in front
// is a grid with its data rows loaded (an output continued in the
// downloader loads a moment after the dialog closed).
int countunit(void* data, cvu::cv*, const char*) {
    ++*static_cast<int*>(data);
    return 0;
}

// synced: no output sheet's selection is still waiting for its timer to
// reach the report view (the viewer has the rows a selection gave it).
bool synced(const std::vector<std::string>&) { return coutdvgrid::pendingsyncs() == 0; }

bool sheets(const std::vector<std::string>& args) {
    const long want = args.empty() ? 1 : std::strtol(args[0].c_str(), nullptr, 10);
    int n = 0;
    if (svc::output().walkunits("outdu", &countunit, &n) < 0 || n < want) return false;
    coutview* view = coutview::get();
    auto* grid = view ? dynamic_cast<coutdvgrid*>(view->getontop()) : nullptr;
    return grid && grid->m_hWnd && grid->GetRowCount() >= 2;
}

// rows ID N "CAPTION": the grid control ID of a visible window whose
// caption holds CAPTION has at least N rows (a list that fills on a timer
// after its dialog opened, such as the Output Downloader's).
bool rows(const std::vector<std::string>& args) {
    if (args.size() != 3) return false;
    const int id = std::atoi(args[0].c_str());
    const long want = std::strtol(args[1].c_str(), nullptr, 10);
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (!r || !r->widget || !r->widget->isVisible() || r->text.find(args[2]) == std::string::npos)
            continue;
        CWnd* dialog = CWnd::FromHandle(h);
        auto* grid = dialog ? dynamic_cast<CGXGridWnd*>(dialog->GetDlgItem(id)) : nullptr;
        if (grid && static_cast<long>(grid->GetRowCount()) >= want) return true;
    }
    return false;
}

// The planner's queue page when the planner is open, else null.
cbatchopdlg* queuepage() {
    cbtpldlg* planner = svc::planner().findplanner();
    return planner ? dynamic_cast<cbatchopdlg*>(planner->page(0)) : nullptr;
}

// queued N: the planner's queue page shows at least N commands.
bool queued(const std::vector<std::string>& args) {
    const long want = args.empty() ? 1 : std::strtol(args[0].c_str(), nullptr, 10);
    cbatchopdlg* page = queuepage();
    return page && page->grid().GetSafeHwnd() && static_cast<long>(page->grid().GetRowCount()) >= want;
}

// planned N: the planner's list holds at least N commands, whether or not
// the planner is in front.
bool planned(const std::vector<std::string>& args) {
    const long want = args.empty() ? 1 : std::strtol(args[0].c_str(), nullptr, 10);
    cbtpldlg* planner = svc::planner().findplanner();
    return planner && planner->list.GetSafeHwnd() && static_cast<long>(planner->list.GetItemCount()) >= want;
}

// transfer ["TEXT"]: a transfer of the server link runs (whose progress
// text holds TEXT).
bool transfer(const std::vector<std::string>& args) {
    cwebtask* web = glob.webtask();
    if (!web || !web->downloader().busy) return false;
    return args.empty() || std::strstr(web->downloader().statusmsg, args[0].c_str()) != nullptr;
}

// querysent: no query waits in the send file to go to the server.
bool querysent(const std::vector<std::string>&) { return getqmngr().qq.hasdata() == 0; }

// queuedone N: the planner's queue page shows at least N commands, every
// one finished (its status neither "IN_QUEUE" nor "PROCESSING").
bool queuedone(const std::vector<std::string>& args) {
    if (!queued(args)) return false;
    cbatchopdlg* page = queuepage();
    for (ROWCOL r = 1; r <= page->grid().GetRowCount(); ++r) {
        const std::string status = static_cast<const char*>(page->grid().GetValueRowCol(r, plio::qstatus));
        if (status.empty() || status == "IN_QUEUE" || status == "PROCESSING") return false;
    }
    return true;
}

// queue: the commands the planner's queue page shows, in its order, each
// with its status ("N rows "COMMAND" STATUS ...").
std::string queue(const std::vector<std::string>&, std::string* detail) {
    cbatchopdlg* page = queuepage();
    if (!page || !page->grid().GetSafeHwnd()) return "no queue page";
    const ROWCOL rows = page->grid().GetRowCount();
    *detail = std::to_string(rows) + " rows";
    for (ROWCOL r = 1; r <= rows; ++r) {
        const CString command = page->grid().GetValueRowCol(r, plio::qcommand);
        const CString status = page->grid().GetValueRowCol(r, plio::qstatus);
        // Appended piece by piece: GCC 12 warns falsely of the bounds of a
        // " " + text temporary in an optimised build.
        detail->append(" ").append(mxtest::black_box_quote(static_cast<const char*>(command)));
        detail->append(" ").append(mxtest::black_box_quote(static_cast<const char*>(status)));
    }
    return "";
}

// queuebox "TEXT": the ticker bar's queue box shows a local page that
// holds TEXT (the notifier's status page, or the bar's own page while
// there is none).
bool queuebox(const std::vector<std::string>& args) {
    ctickbardlg* bar = ctickbardlg::current();
    if (args.size() != 1 || !bar || !bar->GetSafeHwnd()) return false;
    std::string at = bar->statusbrowser().get_LocationURL().GetString();
    const std::string scheme = "file://";
    if (at.rfind(scheme, 0) != 0) return false;
    std::ifstream page(at.substr(scheme.size()), std::ios::binary);
    std::stringstream text;
    text << page.rdbuf();
    return text.str().find(args[0]) != std::string::npos;
}

// newoutputs: "lit" while the notifier's new-outputs marker is there (the
// ticker bar's NEW OUTPUTS button blinks for it), else "off".
std::string newoutputs(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "newoutputs takes nothing";
    char marker[cglob::kfolder + 20];
    std::snprintf(marker, sizeof marker, "%s/%s", glob.tmpdir, glob.progfile);
    std::ifstream f(marker);
    *detail = f ? "lit" : "off";
    return "";
}

// ticker: the text the ticker shows now (its page's and its marquee's).
std::string ticker(const std::vector<std::string>& args, std::string* detail) {
    ctickbardlg* bar = ctickbardlg::current();
    if (!args.empty()) return "ticker takes nothing";
    if (!bar || !bar->GetSafeHwnd()) return "no ticker bar";
    *detail = mxtest::black_box_quote(bar->tickerbrowser().shown_text().GetString());
    return "";
}

// active: a window of the program is active. An activation asked for
// reaches its window after the events of the moment (as a window
// manager's does), and the focus a window keeps is the program's focus
// only from then on.
bool active(const std::vector<std::string>&) { return ::GetActiveWindow() != nullptr; }

// focused: the keyboard focus is in a view, as once a window brought
// forward has handed the focus on to its view (which comes after the
// activation).
bool focused(const std::vector<std::string>&) {
    for (CWnd* w = CWnd::GetFocus(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CView))) return true;
    return false;
}

// front: the ribbon's active tab, the window in front (the main frame's
// active child) and the view that holds the focus ("TAB" "CHILD" "VIEW").
std::string front(const std::vector<std::string>&, std::string* detail) {
    cmfcribbonbar* bar = theapp.getribbon();
    CMFCRibbonCategory* cat = bar ? bar->GetActiveCategory() : nullptr;
    CMDIFrameWnd* main = theapp.getmainfrm();
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    CString title;
    if (child) child->GetWindowText(title);
    std::string view;
    for (CWnd* w = CWnd::GetFocus(); w && view.empty(); w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CView))) view = w->GetRuntimeClass()->m_lpszClassName;
    *detail = mxtest::black_box_quote(cat && cat->GetName() ? cat->GetName() : "") + " " +
              mxtest::black_box_quote(static_cast<const char*>(title)) + " " + mxtest::black_box_quote(view);
    return "";
}

// front "TEXT": the window in front (the main frame's active child) has a
// caption that holds TEXT, or its view is of class TEXT, as once a window
// made or brought forward has been activated.
bool infront(const std::vector<std::string>& args) {
    CMDIFrameWnd* main = theapp.getmainfrm();
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (args.size() != 1 || !child) return false;
    CString title;
    child->GetWindowText(title);
    if (std::string(static_cast<const char*>(title)).find(args[0]) != std::string::npos) return true;
    CView* view = child->GetActiveView();
    return view && args[0] == view->GetRuntimeClass()->m_lpszClassName;
}

}  // namespace

void install_drive_hooks() {
    mxtest::drive_add_verb("front", &front);
    mxtest::drive_add_condition("front", &infront);
    mxtest::drive_add_condition("ready", &ready);
    mxtest::drive_add_condition("active", &active);
    mxtest::drive_add_condition("focused", &focused);
    mxtest::drive_add_verb("open", &open);
    mxtest::drive_add_verb("navigator", &navigator);
    mxtest::drive_add_verb("querykind", &shownquery);
    mxtest::drive_add_verb("entries", &entries);
    mxtest::drive_add_verb("services", &services);
    mxtest::drive_add_verb("cell", &cell);
    mxtest::drive_add_verb("cells", &cells);
    mxtest::drive_add_verb("current", &current);
    mxtest::drive_add_condition("sheets", &sheets);
    mxtest::drive_add_condition("synced", &synced);
    mxtest::drive_add_condition("rows", &rows);
    mxtest::drive_add_condition("queued", &queued);
    mxtest::drive_add_condition("planned", &planned);
    mxtest::drive_add_condition("queuedone", &queuedone);
    mxtest::drive_add_condition("transfer", &transfer);
    mxtest::drive_add_condition("querysent", &querysent);
    mxtest::drive_add_condition("queuebox", &queuebox);
    mxtest::drive_add_verb("ticker", &ticker);
    mxtest::drive_add_verb("newoutputs", &newoutputs);
    mxtest::drive_add_verb("queue", &queue);
}
