// cqdview: the query dialogs of the query window, their lookups and the
// window messages.
#include "mainwnd/cqdview.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/cqdif.h"
#include "core/rtc.h"
#include "core/vu/cvu.h"
#include "mainwnd/querykinds.h"

// Creates query dialogs on demand and keeps the chosen one in front. showquery asks
// openquerydialog for the dialog, then walks the unit list, activating the unit with the wanted
// item name and hiding the others, and finally fits the dialogs to the view. currentkind, set
// during that walk, tells paste, clear and the fitting which dialog is meant. A dialog once made
// is found again by its item name, so returning to a query does not build it anew.
IMPLEMENT_DYNCREATE(cqdview, CScrollView)

namespace {

// Calls fn(unit, window) for every unit of "qddu" that gives its window;
// answers 1 when some unit gave none.
template <class F>
int eachdialog(F fn) {
    int windowless = 0;
    cvu::cudlr walk(cvu::kquerylist);
    // The step to the next unit is taken from the current one after fn returns, so fn must not
    // remove the unit it is given.
    for (std::intptr_t it = walk.downof(cvu::cudlr::end); !walk.isnone(it); it = walk.rightof(it)) {
        cvu::cv* unit = cvu::tocv(it);
        CWnd* wnd = nullptr;
        if (unit->getcwnd(&wnd) != 0 || !wnd) {
            // One unit without a window marks the answer but does not stop the walk.
            windowless = 1;
            continue;
        }
        fn(unit, wnd);
    }
    return windowless;
}

// The ribbon shows "&&" as "&": titles read it so.
std::string single(const char* text) {
    std::string s = text ? text : "";
    // Erases one of each pair and searches on after the kept one: "R&&D" gives "R&D", and four in
    // a row give two.
    for (std::size_t at = s.find("&&"); at != std::string::npos; at = s.find("&&", at + 1)) s.erase(at, 1);
    return s;
}

}  // namespace

cqdview* cqdview::get() {
    CDocTemplate* t = theapp.querytemplate();
    return t ? dynamic_cast<cqdview*>(theapp.getview(t)) : nullptr;
}

int cqdview::findquerykind(const char* item) { return qkinds::find(item); }

int cqdview::findquerygroup(const char* item) {
    const int i = qkinds::find(item);
    return i < 0 ? -1 : querykinds[i].groupindex;
}

int cqdview::isopened(int kind) const {
    for (int i = 0; i < nopenedkinds; ++i)
        if (openedkinds[i] == kind) return 1;
    return 0;
}

int cqdview::openquerydialog(const char* item) {
    const int kind = findquerykind(item);
    if (kind < 0) return -2;
    if (isopened(kind)) return -1;
    // Noted before the creation is tried, so a noted kind whose creation fails is not tried again;
    // later calls answer -1.
    if (nopenedkinds < kopened) openedkinds[nopenedkinds++] = kind;
    crtc* entry = rtcfind(rtcqd, querykinds[kind].item);
    if (!entry) return -1;
    char args[cvu::ktextsize + 16];
    // The second part names the list that eachdialog walks, so the new unit can be met there.
    std::snprintf(args, sizeof args, "%s|%s", entry->name(), cvu::kquerylist);
    cvu::cv* unit = nullptr;
    const int rc = entry->create(&unit, this, args);
    if (rc == 0)
        if (cqdif* q = cqdif::of(unit)) q->setkindindex(kind);
    return rc;
}

int cqdview::showquery(const char* item) {
    if (!item) return -2;
    const std::string name = item;
    // Blanked first, so a query that cannot be shown leaves no old title standing.
    if (CDocument* doc = GetDocument()) doc->SetTitle("");
    const int opened = openquerydialog(name.c_str());
    int r = opened;
    const int windowless = eachdialog([&](cvu::cv* unit, CWnd* wnd) {
        cqdif* q = cqdif::of(unit);
        if (q && name == q->getitemname()) {
            // Until its masters have loaded, the dialog's unit is activated but its window is not
            // yet put on top.
            if (q->mastersloaded()) {
                cvu::cmd(unit, "setontopwnd", wnd);
                cvu::cmd(unit, "setontopvu");
            }
            unit->activate(1);
            const int kind = qkinds::findexact(q->getitemname());
            if (kind >= 0) {
                char title[sizeof querykinds[0].group + sizeof querykinds[0].description + 8];
                std::snprintf(title, sizeof title, "%s : %s", single(querykinds[kind].group).c_str(),
                              querykinds[kind].description);
                if (CDocument* doc = GetDocument()) doc->SetTitle(title);
                currentkind = kind;
            }
        } else if (opened != -2) {
            // Skipped for an item outside the table (-2), so the dialog already on view stays.
            wnd->ShowWindow(SW_HIDE);
            unit->activate(0);
        }
    });
    // An answer of -1 does not mean that nothing was shown: a second call for the same query gives
    // -1 too, because its kind is already noted as opened, and its dialog still comes forward.
    if (windowless) r = -1;
    fitdialogs();
    return r;
}

void cqdview::pastequery() {
    // currentkind is -1 until a query has been shown.
    if (currentkind < 0 || currentkind >= nquerykinds) return;
    const std::string item = querykinds[currentkind].item;
    eachdialog([&](cvu::cv* unit, CWnd*) {
        cqdif* q = cqdif::of(unit);
        if (q && item == q->getitemname()) cvu::cmd(unit, "paste");
    });
}

void cqdview::clearquery() {
    if (currentkind < 0 || currentkind >= nquerykinds) return;
    const std::string item = querykinds[currentkind].item;
    eachdialog([&](cvu::cv* unit, CWnd*) {
        cqdif* q = cqdif::of(unit);
        if (q && item == q->getitemname()) q->clearall();
    });
}

void cqdview::OnSize(UINT type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
    fitdialogs();
}

void cqdview::fitdialogs() {
    if (!GetSafeHwnd()) return;
    // The room of the current query's dialog (shown once its masters load).
    CSize need(0, 0);
    const std::string item =
        currentkind >= 0 && currentkind < nquerykinds ? querykinds[currentkind].item : "";
    eachdialog([&](cvu::cv* unit, CWnd* wnd) {
        cqdif* q = cqdif::of(unit);
        auto* dlg = dynamic_cast<CDialog*>(wnd);
        if (q && dlg && item == q->getitemname()) need = dlg->GetTemplateSize();
    });
    // Comes before the scroll position is read, since new sizes can move it. With no current
    // dialog need is 0 by 0, and there is nothing to scroll.
    SetScrollSizes(MM_TEXT, need);
    const CSize cover = GetCoverSize();
    const CPoint at = GetScrollPosition();
    // A walk of its own instead of eachdialog, because units without a window still get "setsize".
    cvu::cudlr walk(cvu::kquerylist);
    for (std::intptr_t it = walk.downof(cvu::cudlr::end); !walk.isnone(it); it = walk.rightof(it)) {
        cvu::cv* unit = cvu::tocv(it);
        cvu::cmd(unit, "setsize", static_cast<int>(cover.cx), static_cast<int>(cover.cy));
        CWnd* wnd = nullptr;
        // Scrolled down by 120, a dialog is placed at y -120, which brings its lower part into
        // view.
        if ((at.x || at.y) && unit->getcwnd(&wnd) == 0 && wnd)
            wnd->SetWindowPos(nullptr, -at.x, -at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void cqdview::OnSetFocus(CWnd* old) {
    cmfcribbonbar* bar = theapp.getribbon();
    if (bar && !bar->IsMinimized() && !glob.ribbontabchosen)
        bar->SetActiveCategory(bar->GetCategory(glob.querycategory));
    // A nonzero flag keeps the ribbon on its present category for one gain of focus; clearing it
    // here lets the next one bring the query category back.
    glob.ribbontabchosen = 0;
    CScrollView::OnSetFocus(old);
}
