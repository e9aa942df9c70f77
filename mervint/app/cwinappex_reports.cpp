// The report windows of the viewer: one MDI child of the report template
// per report or chart container, opened from a viewer layout (".mqv"),
// the maker's default layout or one default container; the active report
// window, the Freeze Reports flag and closing the windows.
#include <cstring>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcviewer.h"
#include "link/net/webtask.h"
#include "recol/master.h"
#include "core/appobjects.h"
#include "settings/cwini.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// A line buffer adds two bytes to this for the line break and the closing zero; readlayoutlines()
// discards what goes beyond it.
constexpr int kline = 2000;     // characters of a layout line
constexpr int kmaxwindows = 8;  // container lines and WINPOS groups
constexpr int kmaxwords = 20;   // words of a layout identifier
constexpr char kdefaultcontainer[] = "ReportContainer -type{MR-ME-GG}";

// An integer setting (0 when missing).
int settingint(const char* section, const char* key) {
    // The text goes through atoi, so a value that does not start with a number reads as 0, just
    // like a missing setting.
    cwini* item = winifind(section, key);
    if (!item) return 0;
    char buf[40];
    item->totext(buf);
    return std::atoi(buf);
}

bool maximizewindow() { return settingint("Report_Viewer", "Maximize_Window") == 1; }

// Stops at the end of the shorter text: its closing zero differs from the next wanted character,
// so nothing is read past it.
bool startsnocase(const char* text, const char* what) {
    for (; *what; ++text, ++what)
        if (tu::tolower(static_cast<unsigned char>(*text)) != tu::tolower(static_cast<unsigned char>(*what)))
            return false;
    return true;
}

bool containsnocase(const char* text, const char* what) {
    for (const char* p = text; *p; ++p)
        if (startsnocase(p, what)) return true;
    return false;
}

// Blanks, tabs and line breaks off both ends, in place.
void trim(char* text) { strtrimlr(text, text, " \t\r\n"); }

// The views come in the order they were added to the document, so the last one belongs to the
// newest window. openrepwindow(), loadlayout() and setactiverep() rely on this order.
std::vector<CView*> views(CDocument* doc) {
    std::vector<CView*> out;
    if (!doc) return out;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) out.push_back(doc->GetNextView(pos));
    return out;
}

// The WINPOS groups: four numbers each (percent, written with "%lf") or the
// group stays unset; more than 8 groups leave every position unset.
struct winrect {
    double l = 0, t = 0, r = 0, b = 0;
    bool set = false;
};

// The text "0|0|50|100@50|0|100|100" gives two rectangles, the left and the right half. The result
// keeps one entry per group, set or not, so that a bad group does not shift the positions of the
// windows after it.
std::vector<winrect> parsewinpos(const std::string& text) {
    std::vector<std::string> groups;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('@', at);
        groups.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    std::vector<winrect> out(groups.size());
    if (groups.size() > kmaxwindows) return std::vector<winrect>(kmaxwindows);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        double v[4];
        int n = 0;
        const char* p = groups[g].c_str();
        bool ok = true;
        while (ok && *p) {
            char* end = nullptr;
            const double x = std::strtod(p, &end);
            // A usable percent: finite and of a sane size.
            if (end == p || n >= 4 || !(x > -1e6 && x < 1e6)) {
                ok = false;
                break;
            }
            v[n++] = x;
            p = end;
            while (*p == ' ' || *p == '\t') ++p;
            if (*p == '|')
                ++p;
            else if (*p)
                ok = false;
        }
        // Fewer than four numbers, or a stray character between them, leave this group unset while
        // the others still count.
        if (ok && n == 4) out[g] = {v[0], v[1], v[2], v[3], true};
    }
    return out;
}

void tile(CMDIFrameWnd* main) {
    if (main && main->m_hWnd) main->MDITile(MDITILE_HORIZONTAL);
}

}  // namespace

// Returns -1 only when the file cannot be opened; a file without containers still gives 0, so the
// caller has to check the list. Lines are added to what out already holds, so it should be passed
// in empty.
int readlayoutlines(const char* path, layoutlines& out) {
    std::FILE* f = path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return -1;
    char line[kline + 2];
    while (std::fgets(line, sizeof line, f)) {
        const std::size_t len = std::strlen(line);
        // Without this the tail of a long line would come back from the next fgets as a line of
        // its own and could be taken for a container.
        if (len && line[len - 1] != '\n' && !std::feof(f)) {
            // The rest of a longer line is not read.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        }
        trim(line);
        if (!line[0] || line[0] == '#') continue;
        // The mark may stand anywhere in the line and its case must match; this test comes first,
        // so a description that mentions a container opens no window.
        if (std::strstr(line, "DESC=")) continue;
        if (startsnocase(line, "WINPOS=")) {
            // Skips the seven characters of "WINPOS=". If the line occurs more than once, the last
            // one counts.
            out.winpos = line + 7;
            continue;
        }
        if (containsnocase(line, "container") && out.containers.size() < kmaxwindows)
            out.containers.emplace_back(line);
    }
    std::fclose(f);
    return 0;
}

// Turns "USER-my-rep" into "my-rep.mqv" in the user's folder: only the first dash separates, later
// ones belong to the name. The path is emptied first and filled only once the identifier is
// accepted, so loadlayout() can tell a refused identifier from a failed fetch, although both
// return -1.
int layoutpath(char* path, int size, int* maker, const char* id) {
    if (path && size > 0) path[0] = 0;
    if (!path || size <= 0 || !id) return -1;
    // At most 20 words; the first names the kind, the rest the name.
    const char* dash = std::strchr(id, '-');
    int words = 1;
    for (const char* p = id; *p; ++p) words += *p == '-';
    if (!dash || words > kmaxwords) return -1;
    const std::string kind(id, static_cast<std::size_t>(dash - id));
    const std::string name(dash + 1);
    // The name comes from a setting, a dialog or a server master: it must
    // stay a plain file name of its folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == ".." || name == ".")
        return -1;
    const char* folder = nullptr;
    int isMaker = 0;
    if (strieq(kind.c_str(), "USER")) {
        folder = glob.userrepsdir;
    } else if (strieq(kind.c_str(), "ZANT")) {
        folder = glob.zantrepsdir;
        isMaker = 1;
    } else {
        return -1;
    }
    const char* ext = containsnocase(name.c_str(), ".mqv") ? "" : ".mqv";
    std::snprintf(path, static_cast<std::size_t>(size), "%s/%s%s", folder, name.c_str(), ext);
    if (maker) *maker = isMaker;
    // A user layout is used as it lies in the local folder. Only the maker's go on to the server
    // step, and by then path and maker are already filled in.
    if (!isMaker) return 0;
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    char spec[cglob::kfolder];
    std::snprintf(spec, sizeof spec, "%s~%s%s", "masters", name.c_str(), ext);
    mx::link::md5entry entry{};
    int flag = 0;
    return web->dfileusingmd5(&entry, folder, spec, &flag, 0);
}

// All report windows share the template's first document, so its views stand for the open windows.
// Callers must expect nullptr while none is open.
CDocument* cwinappex::repdoc() {
    CDocTemplate* t = templates[treport];
    if (!t) return nullptr;
    POSITION pos = t->GetFirstDocPosition();
    return pos ? t->GetNextDoc(pos) : nullptr;
}

// The first window creates the shared document along with its frame; later ones only add a frame
// to it. Returns -1 without a window, 0 for a window left without a container, otherwise the
// viewer's own result.
int cwinappex::openrepwindow(const char* text, int) {
    CDocTemplate* t = templates[treport];
    if (!t) return -1;
    CDocument* doc = repdoc();
    CFrameWnd* frame = nullptr;
    if (!doc) {
        t->OpenDocumentFile(nullptr, FALSE);
        doc = repdoc();
        std::vector<CView*> v = views(doc);
        frame = v.empty() ? nullptr : v.front()->GetParentFrame();
    } else {
        frame = t->CreateNewFrame(doc, nullptr);
        // A frame made by CreateNewFrame has not had its initial update yet; this call sends it to
        // the views before the window is shown.
        if (frame) t->InitialUpdateFrame(frame, doc, FALSE);
    }
    if (!doc || !frame) return -1;
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, frame);
    if (child) child->BringWindowToTop();
    frame->ShowWindow(maximizewindow() ? SW_SHOWMAXIMIZED : SW_RESTORE);
    std::vector<CView*> v = views(doc);
    // The newest view is made the active one because the container below is opened in whichever
    // view the frame reports as active.
    if (!v.empty()) frame->SetActiveView(v.back());
    if (!text || !*text) return 0;
    return svc::viewer().opencontainer(frame->GetActiveView(), text);
}

// A result of -1 means that no window was tried, so the caller may still choose another layout; -2
// comes from a container that failed to open, after the opening had begun.
int cwinappex::loadlayout(const char* id) {
    char path[kpath];
    int maker = 0;
    layoutpath(path, kpath, &maker, id);
    // Unresolved: -1; a fetch that failed leaves the local copy to decide.
    if (!path[0]) return -1;
    layoutlines lay;
    if (readlayoutlines(path, lay) != 0) return -1;
    containercount = static_cast<int>(lay.containers.size());
    if (containercount == 0) return -1;
    int rc = 0;
    for (const std::string& c : lay.containers) rc = openrepwindow(c.c_str()) != 0 ? -2 : 0;

    // The minimising comes before the tiling further down, since minimised children take no share
    // of the tiled area.
    for (int slot : {tquery, toutput, tworksheet, tsixth}) {
        CFrameWnd* f = findframe(templates[slot]);
        if (f && f->m_hWnd && f->IsWindowVisible()) f->ShowWindow(SW_MINIMIZE);
    }
    CDocument* doc = repdoc();
    CMDIFrameWnd* main = getmainfrm();
    if (!maximizewindow()) {
        if (!lay.winpos.empty()) {
            std::vector<winrect> pos = parsewinpos(lay.winpos);
            CRect client(0, 0, 0, 0);
            if (main && main->m_hWnd) main->GetClientRect(&client);
            const long long w = client.Width(), h = client.Height();
            std::vector<CView*> v = views(doc);
            // Position i goes to view i, which fits the container lines only if the document had
            // no views before this load.
            for (std::size_t i = 0; i < v.size() && i < pos.size() && static_cast<int>(i) < containercount;
                 ++i) {
                const winrect& g = pos[i];
                if (!g.set) continue;
                CFrameWnd* f = v[i]->GetParentFrame();
                if (!f || !f->m_hWnd) continue;
                // Percent of the main window's client area: 50 on a width of 1600 gives 800. The
                // right and bottom edges are converted the same way and the size is their
                // difference, so windows with a common edge in percent also meet in pixels.
                const int l = static_cast<int>(static_cast<long long>(g.l * static_cast<double>(w)) / 100);
                const int t = static_cast<int>(static_cast<long long>(g.t * static_cast<double>(h)) / 100);
                const int r = static_cast<int>(static_cast<long long>(g.r * static_cast<double>(w)) / 100);
                const int b = static_cast<int>(static_cast<long long>(g.b * static_cast<double>(h)) / 100);
                f->MoveWindow(l, t, r - l, b - t);
            }
        } else {
            tile(main);
        }
    }
    if (doc) doc->UpdateAllViews(nullptr);
    // Only a user's layout hands its file name to the viewer, such as "my-rep.mqv", taken from
    // behind the last slash of the path.
    if (!maker && doc) {
        const char* slash = std::strrchr(path, '/');
        char name[kname];
        strncpyz(name, slash ? slash + 1 : path);
        svc::viewer().setlayoutname(doc, name);
    }
    return rc;
}

void cwinappex::loaddefaultlayout() {
    // Stays -1 if the master, its index, its column or a first row is missing, so each of these
    // cases ends at the built-in container below.
    int rc = -1;
    crecol::cmaster& m = mzantmqv;
    const int ndx = m.isloaded() ? m.findndx("zantmqk2") : -1;
    const int col = m.isloaded() ? m.findcol("mqv_template_filename") : -1;
    if (ndx >= 0 && col >= 0 && m.openndx(ndx) == 0) {
        if (m.first(ndx) == 0) {
            const char* name = m.getstr(col);
            char id[kname + 8];
            // An empty column gives just "ZANT-", which layoutpath() refuses for its empty name;
            // that too leads to the built-in container.
            std::snprintf(id, sizeof id, "ZANT-%s", name ? name : "");
            char trimmed[kname + 8];
            strncpyz(trimmed, id);
            trim(trimmed);
            rc = loadlayout(trimmed);
        }
        m.closendx(ndx);
    }
    // Any result other than -1 means that windows were already being opened, and a default
    // container would only add one more.
    if (rc != -1) return;
    openrepwindow(kdefaultcontainer);
    if (!maximizewindow()) tile(getmainfrm());
}

// With no view open it builds the windows: first from the start-up setting, then, if that is empty
// or gives -1, from the default layout. With views open it loads nothing and only brings one of
// them forward.
void cwinappex::showrepviewer() {
    if (!templates[treport]) return;
    CDocument* doc = repdoc();
    std::vector<CView*> v = views(doc);
    if (v.empty()) {
        freezereports = 0;
        char id[kname] = {};
        if (cwini* item = winifind("On_Merovanix_Start_Up", "ReportChartTemplate")) item->totext(id);
        trim(id);
        if (!id[0] || loadlayout(id) == -1) loaddefaultlayout();
        // The document is asked for again because the one read at the top may not have existed
        // before the layout was opened.
        svc::viewer().updatesinglelayout(repdoc());
        return;
    }
    CView* view = getactiverepview();
    // No view may be marked active, for instance after setactiverep() found no matching title; the
    // newest window then stands in.
    if (!view) view = v.back();
    CFrameWnd* f = view->GetParentFrame();
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, f);
    if (!child) return;
    CMDIFrameWnd* main = child->GetMDIFrame();
    if (maximizewindow()) {
        BOOL maximized = FALSE;
        CMDIChildWnd* active = main ? main->MDIGetActive(&maximized) : nullptr;
        // A child that is already in front and maximised is not maximised again.
        if (!(active == child && maximized)) child->MDIMaximize();
    } else {
        child->ShowWindow(SW_SHOWNORMAL);
        if (main) main->MDIActivate(child);
    }
    child->BringWindowToTop();
    // The window in front holds the focus (its view marks itself the
    // active one): activating the child that was active already moves no
    // focus, and a focus given before the window came forward stays
    // behind with the window that had the activation.
    focusview(child);
}

void cwinappex::togglerepviewer() {
    showrepviewer();
    cmfcribbonbar* bar = getribbon();
    if (!bar || bar->IsMinimized()) return;
    CMFCRibbonCategory* c = bar->GetCategory(glob.catreport);
    if (c && bar->GetActiveCategory() != c) bar->SetActiveCategory(c);
}

// The freeze is lifted and applied before the closing, so a window that stays open through keep
// accepts input again.
void cwinappex::closereportwindows(CFrameWnd* keep) {
    CDocument* doc = repdoc();
    if (!doc) return;
    freezereports = 0;
    applyfreeze();
    svc::viewer().closewindows(doc, keep, 0);
}

// Changing freezereports has no effect on open windows until this runs; it passes the flag's
// present value to every view.
void cwinappex::applyfreeze() {
    for (CView* v : views(repdoc())) svc::viewer().allowinput(v, freezereports == 0 ? 1 : 0);
}

CView* cwinappex::getactiverepview() {
    for (CView* v : views(repdoc()))
        if (svc::viewer().isactive(v)) return v;
    return nullptr;
}

// Outside the single layout this is the view marked active. In the single layout the mark is not
// consulted: the first view of one of the listed kinds is taken, or nullptr if there is none.
CView* cwinappex::getrepview() {
    CDocument* doc = repdoc();
    if (!doc) return nullptr;
    if (svc::viewer().singlelayout(doc) == 0) return getactiverepview();
    for (CView* v : views(doc)) {
        switch (svc::viewer().layoutkind(v)) {
        case 4:
        case 5:
        case 10:
        case 11:
        case 15:
        case 16: return v;
        default: break;
        }
    }
    return nullptr;
}

// Clears every mark before it looks for the new one, so at most one view ends up marked. The
// search runs from the newest window back and takes the first caption containing "Active " with
// its blank; if none has it, no view stays marked.
void cwinappex::setactiverep() {
    std::vector<CView*> v = views(repdoc());
    for (CView* view : v) svc::viewer().setactive(view, 0);
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        CFrameWnd* f = (*it)->GetParentFrame();
        if (!f || !f->m_hWnd) continue;
        CString text;
        f->GetWindowText(text);
        if (std::strstr(text.GetString(), "Active ")) {
            svc::viewer().setactive(*it, 1);
            return;
        }
    }
}
