// coutdvchart: registration, creation, the verbs, printing and the
// control's events and keys.
#include "output/outdvchart.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "chart/model/tclayout.h"
#include "core/appobjects.h"
#include "core/rtc.h"
#include "mfc/frame/statusbar.h"
#include "mfc/wnd/tabctrl.h"
#include "output/mdlg.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

// Makes a chart control usable as an output sheet: one object is both the chart's window and a
// unit of the output list. Callers work it through verbs passed to exec by name, which either
// change the chart directly or go through small methods that can also be called on their own.
// Exceptions from the chart are mostly caught and logged at that border, since the interface is
// noexcept. The control's events put the sheet on top and fill the status bar. A sheet has to be
// created successfully before release will delete it.
trtc<coutdvchart> regchart(&rtcout, "Chart");

constexpr int kpiekind = 5;  // the control's pie class

// "X axis: <day>-<month>-<year> " of an OLE day number.
void datetext(char* buf, int size, double days) {
    int y = 0, m = 0, d = 0, h = 0, n = 0;
    // Day 45292 gives "X axis: 1-1-2024 ". The time of day is read as well but left out of the
    // text.
    tchart::ole_to_date(days, &y, &m, &d, &h, &n);
    std::snprintf(buf, size, "X axis: %d-%d-%d ", d, m, y);
}

}  // namespace

BEGIN_MESSAGE_MAP(coutdvchart, CTCHTChart)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(coutdvchart, CTCHTChart)
    ON_EVENT(coutdvchart, 1431, 3, onclick, VTS_NONE)
    ON_EVENT(coutdvchart, 1431, 7, onseriesclick, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(coutdvchart, 1431, 20, onmousemove, VTS_I4 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

coutdvchart::coutdvchart() : coutv(cvu::koutputlist) { pathtext[0] = '\0'; }

coutdvchart::~coutdvchart() {
    // The unit leaves its list in coutv's destructor; the window goes here.
    if (GetSafeHwnd()) DestroyWindow();
}

// The text is "name|type": "Sales|Bar" names the sheet Sales and passes Bar to settype, while
// "Sales" or "a|b|c" fails because exactly two words are required. A null text leaves name and
// type alone. created stays 0 until every step has worked, so after a failure release does not
// delete the object.
int coutdvchart::create(CWnd* parent, const char* text) noexcept {
    created = 0;
    // Events find their handlers by control id, so kcontrol has to match the id in the event sink
    // map.
    if (!CTCHTChart::Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 1, 1), parent, kcontrol))
        return -1;
    int rc = 0;
    if (text) {
        char words[4][ktitle] = {};
        int count = 0;
        for (const char* p = text; count < 4;) {
            const char* bar = std::strchr(p, '|');
            const std::size_t n = bar ? static_cast<std::size_t>(bar - p) : std::strlen(p);
            // The size passed counts the terminator, and a word too long for its slot is cut to
            // it.
            strncpyz(words[count++], p, n + 1 < sizeof words[0] ? static_cast<int>(n + 1) : ktitle);
            if (!bar) break;
            p = bar + 1;
        }
        rc = -1;
        if (count == 2 && setname(words[0]) == 0) {
            settype(words[1]);
            rc = 0;
        }
    }
    if (rc == 0) rc = onsheet(0);
    if (rc == 0) {
        int tabs = 0;
        // With three tabs in the page's tab control tabno becomes 3. A parent that is not a cmdlg,
        // one without a tab control, or a negative count gives 0.
        if (auto* pg = dynamic_cast<cmdlg*>(parent))
            if (auto* tc = dynamic_cast<CTabCtrl*>(pg->parentwnd)) tabs = tc->GetItemCount();
        tabno = tabs < 0 ? 0 : tabs;
    }
    created = rc == 0 ? 1 : 0;
    return rc;
}

// Only remembers the path for this sheet and writes nothing; clear empties it again.
int coutdvchart::savefile(const char* path) noexcept {
    if (!path || !*path) return -1;
    strncpyz(pathtext, path);
    return 0;
}

// The pointer handed out is borrowed: the sheet keeps the window and destroys it in its
// destructor.
int coutdvchart::getcwnd(CWnd** out) noexcept {
    if (!out) return -1;
    *out = static_cast<CTCHTChart*>(this);
    return 0;
}

int coutdvchart::activate(int) noexcept { return 0; }

int coutdvchart::canprint() noexcept { return chart().seriesCount() > 0 ? 1 : 0; }

int coutdvchart::clear() noexcept {
    try {
        tchart::Chart& c = chart();
        c.removeAllSeries();
        // Only the first header line is replaced; a header without lines gets one.
        tchart::TextList& head = c.header().text();
        if (head.count() > 0)
            head.setItem(0, "Empty");
        else
            head.add("Empty");
        c.repaint();
    } catch (const std::exception& e) {
        // A chart failure is only logged, and the path and the sheet state are still reset below.
        dlog("chart sheet clear: %s", e.what());
    }
    pathtext[0] = '\0';
    return onsheet(0);
}

int coutdvchart::print() noexcept {
    try {
        tchart::Chart& c = chart();
        // The source caption is on the chart only for the printout: it goes in as the last footer
        // line and the last line is taken off again afterwards. Nothing else may add footer lines
        // in between.
        c.footer().text().add(sourcecaption);
        c.footer().setAlignment(1);
        printer().print();
        tchart::TextList& foot = c.footer().text();
        if (foot.count() > 0) foot.remove(foot.count() - 1);
    } catch (const std::exception& e) {
        dlog("chart sheet print: %s", e.what());
    }
    return 0;
}

int coutdvchart::release() noexcept {
    // Needs an object made with new, and the caller must not use the sheet after this call.
    if (created) delete this;
    return 0;
}

// ---- verbs ---------------------------------------------------------------------

int coutdvchart::exec(void* result, const char* v, cvu::argcur& args) noexcept {
    // A null verb cannot be compared by name, so it goes straight to the base class.
    if (!v) return coutv::exec(result, v, args);
    try {
        return verb(result, v, args);
    } catch (const std::exception& e) {
        dlog("chart sheet verb %s: %s", v, e.what());
        return -1;
    }
}

// A positive delta shrinks the rectangle on each side and so zooms in, a negative one widens it
// and zooms out. For axes spanning 50 to 450 across and 40 to 340 down, 10 gives 60, 50, 440, 330
// and -10 gives 40, 30, 460, 350.
void coutdvchart::zoomby(int delta) {
    tchart::Chart& c = chart();
    tchart::Axes& a = c.axes();
    const int left = a.left().position(), top = a.top().position();
    const int right = a.right().position(), bottom = a.bottom().position();
    c.zoom().zoomRect(left + delta, top + delta, right - delta, bottom - delta);
}

// The verb methods are noexcept and can be called without exec, so each needs its own catch: an
// exception leaving them would end the program. A failure is logged under the verb's name and
// becomes -1.
template <class F>
int coutdvchart::guarded(const char* what, F fn) noexcept {
    try {
        return fn();
    } catch (const std::exception& e) {
        dlog("chart sheet verb %s: %s", what, e.what());
        return -1;
    }
}

// 0 means yes and -1 no. The window is tested before the chart is asked, and a single pie among
// the series is enough to refuse.
int coutdvchart::canzoom() noexcept {
    return guarded("canzoom", [this] {
        if (!GetSafeHwnd()) return -1;
        tchart::Chart& c = chart();
        const int n = c.seriesCount();
        if (n < 1) return -1;
        for (int i = 0; i < n; ++i)
            if (c.series(i).kind() == kpiekind) return -1;
        return 0;
    });
}

int coutdvchart::zoomin() noexcept {
    return guarded("zoomin", [this] {
        zoomby(10);
        return 0;
    });
}

int coutdvchart::zoomout() noexcept {
    return guarded("zoomout", [this] {
        zoomby(-10);
        return 0;
    });
}

int coutdvchart::zoomnormal() noexcept {
    return guarded("zoomnormal", [this] {
        // Undoes the zoom through the chart itself instead of working out a rectangle as zoomby
        // does.
        chart().zoom().undo();
        return 0;
    });
}

int coutdvchart::charteditor(int) noexcept {
    return guarded("charteditor", [this] {
        ShowEditor(-1);
        return 0;
    });
}

int coutdvchart::view3d() noexcept {
    return guarded("3dview", [this] {
        tchart::Chart& c = chart();
        c.aspect().setView3D(!c.aspect().view3D());
        return 0;
    });
}

int coutdvchart::copy() noexcept {
    return guarded("copy", [this] {
        exportObject().copyToClipboardBitmap();
        return 0;
    });
}

// Names are compared exactly, case included, and a name not matched here goes to the base class.
// Arguments are taken from args in order, so a branch must read only its own.
int coutdvchart::verb(void* result, const char* v, cvu::argcur& args) {
    const auto is = [v](const char* name) { return std::strcmp(v, name) == 0; };
    if (is("canzoom")) return canzoom();
    if (is("zoomin")) return zoomin();
    if (is("zoomout")) return zoomout();
    if (is("zoomnormal")) return zoomnormal();
    // The argument is optional: it is read only when one is left, and 0 stands in otherwise.
    if (is("charteditor")) return charteditor(args.left() > 0 ? args.nexti() : 0);
    if (is("3dview")) return view3d();
    if (is("copy")) return copy();
    tchart::Chart& c = chart();
    if (is("shlegend")) {
        c.legend().setVisible(!c.legend().visible());
        return 0;
    }
    if (is("legend")) {
        // "legend" with -1 hides the legend; 0 or more shows it and is passed on as its alignment.
        const std::int32_t at = args.nexti();
        if (at < 0) {
            c.legend().setVisible(false);
        } else {
            c.legend().setVisible(true);
            c.legend().setAlignment(at);
        }
        return 0;
    }
    if (is("shhoriaxis")) {
        // The horizontal grid lines belong to the left axis and the vertical ones to the bottom
        // axis, hence the crossed names here and in the next verb.
        tchart::Pen& p = c.axes().left().gridPen();
        p.setVisible(!p.visible());
        return 0;
    }
    if (is("shvertaxis")) {
        tchart::Pen& p = c.axes().bottom().gridPen();
        p.setVisible(!p.visible());
        return 0;
    }
    if (is("shbothaxis") || is("shnoneaxis")) {
        // One branch serves both verbs: the lines are set to a fixed state here, not toggled as by
        // the two verbs above.
        const bool on = is("shbothaxis");
        c.axes().left().gridPen().setVisible(on);
        c.axes().bottom().gridPen().setVisible(on);
        return 0;
    }
    if (is("type")) {
        const std::int32_t kind = args.nexti();
        const int n = c.seriesCount();
        for (int i = 0; i < n; ++i) {
            c.changeSeriesType(i, kind);
            if (kind == 0) {
                // The series is fetched again after the change of type, since asLine needs the new
                // one. Only kind 0 gets visible points.
                tchart::Pointer& p = c.series(i).asLine().pointer();
                p.setVisible(true);
                p.setStyle(1);
            }
        }
        return 0;
    }
    if (is("delete")) {
        crtc* entry = rtcfind(rtcout, name());
        if (!entry) return -1;
        // After this neither a member nor c may be touched; the plain return value is all that is
        // left to use.
        entry->destroy(this);  // this sheet is gone now
        return 0;
    }
    return coutv::exec(result, v, args);
}

// ---- events and keys -------------------------------------------------------------

void coutdvchart::onclick() {
    // The page frames its on-top sheet, so it is redrawn to move the frame. A sheet without a page
    // has nothing to redraw.
    if (makeontop() != -1 && page) page->Invalidate();
}

void coutdvchart::onseriesclick(long, long, long, long, long, long) {}

void coutdvchart::statusat(char* buf, int size, long x, long y) {
    tchart::Chart& c = chart();
    c.canvas().brush().setColor(tchart::kDefaultColour);
    const tchart::Axes& a = c.axes();
    // The comparisons are strict: a position exactly on an axis line counts as outside and shows
    // "Ready".
    const bool inside = a.left().position() < x && x < a.right().position() && a.top().position() < y &&
                        y < a.bottom().position();
    const int n = c.seriesCount();
    if (!inside || n == 0) {
        strncpyz(buf, "Ready", size);
        return;
    }
    char xt[200] = {}, yt[200] = {}, st[300] = {};
    const bool dates = a.bottom().isDateTime();
    bool found = false;
    // The first series with a point under the mouse wins, so where points overlap the lower index
    // is reported.
    for (int i = 0; i < n && !found; ++i) {
        const tchart::Series& s = c.series(i);
        const int at = s.clicked(static_cast<int>(x), static_cast<int>(y));
        if (at < 0) continue;
        found = true;
        if (dates)
            datetext(xt, sizeof xt, s.xValues().value(at));
        else
            std::snprintf(xt, sizeof xt, " %s ", s.pointLabel(at).c_str());
        std::snprintf(yt, sizeof yt, "Y axis: %.3lf ", s.yValues().value(at));
        if (!s.title().empty()) std::snprintf(st, sizeof st, "Series: %s, ", s.title().c_str());
    }
    if (!found) {
        const tchart::Series& s = c.series(0);
        // Between points the position is read on the scales of series 0, which exists because n is
        // not 0 here. Without dates both values lose their fraction, so 12.9 shows as 12, whereas
        // a point that was hit shows three decimals.
        const double vx = s.xScreenToValue(static_cast<int>(x));
        if (dates)
            datetext(xt, sizeof xt, vx);
        else
            std::snprintf(xt, sizeof xt, "X axis: %ld", static_cast<long>(vx));
        std::snprintf(yt, sizeof yt, "Y axis: %ld", static_cast<long>(s.yScreenToValue(static_cast<int>(y))));
    }
    std::snprintf(buf, size, "%s %s %s", st, xt, yt);
}

void coutdvchart::onmousemove(long, long x, long y) {
    try {
        statusat(statustext, sizeof statustext, x, y);
    } catch (const std::exception& e) {
        dlog("chart sheet mouse move: %s", e.what());
        // After a failure the status bar keeps its former text.
        return;
    }
    CWnd* main = AfxGetMainWnd();
    // The bar is looked up on each move and may be missing, as may the main window; the text is
    // then simply not shown.
    if (auto* bar = main ? dynamic_cast<CMFCStatusBar*>(main->GetDlgItem(AFX_IDW_STATUS_BAR)) : nullptr)
        bar->SetPaneText(0, statustext);
}

void coutdvchart::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    try {
        tchart::Chart& c = chart();
        switch (vk) {
        case VK_ESCAPE: c.scroll().setEnable(3); break;
        case VK_LEFT: c.axes().bottom().scroll(-10.0, true); break;
        case VK_RIGHT: c.axes().bottom().scroll(10.0, true); break;
        case VK_UP: c.axes().left().scroll(-10.0, true); break;
        case VK_DOWN: c.axes().left().scroll(10.0, true); break;
        default: break;
        }
    } catch (const std::exception& e) {
        dlog("chart sheet key: %s", e.what());
    }
    // The base class gets every key, also those handled above and those whose handling failed.
    CTCHTChart::OnKeyDown(vk, repeat, flags);
}
