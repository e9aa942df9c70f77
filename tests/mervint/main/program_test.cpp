// The assembled program's wiring: every client library linked as the
// program links it (each taken whole, so every static object registers its
// dialogs and installs its services), the main window's fixture without
// its fake query dialogs. The start-up query opens the real dialog of each
// of the 43 names of the start-up picker, with the window's caption, the
// navigator's selection and the history entry; and every service of the
// core is installed by a subsystem, so none answers with its null
// ("pending:") form.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/cglob.h"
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
#include "core/vu/cvu.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/navbar.h"
#include "mainwnd/querykinds.h"
#include "mainwndtest.h"
#include "picture.h"
#include "query/cqdialog.h"
#include "query/cqnamedlg.h"
#include "textutil/strings.h"

namespace {

// The query dialog unit of "qddu" registered under item and its window,
// or nulls.
std::pair<cvu::cv*, CWnd*> dialogof(const char* item) {
    cvu::cudlr walk(cvu::kquerylist);
    for (std::intptr_t it = walk.downof(cvu::cudlr::end); !walk.isnone(it); it = walk.rightof(it)) {
        cvu::cv* unit = cvu::tocv(it);
        cqdif* q = cqdif::of(unit);
        CWnd* wnd = nullptr;
        if (q && std::string(q->getitemname()) == item && unit->getcwnd(&wnd) == 0) return {unit, wnd};
    }
    return {nullptr, nullptr};
}

// "&" shown once, as the window's caption shows the page title.
std::string single(const char* text) {
    std::string s = text;
    for (std::size_t at = s.find("&&"); at != std::string::npos; at = s.find("&&", at + 1)) s.erase(at, 1);
    return s;
}

// "&" doubled, as the history combo stores an entry.
std::string doubled(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) (s += *p) += *p == '&' ? "&" : "";
    return s;
}

class ProgramStartQuery : public mwtest::MainWndTest {};

TEST_F(ProgramStartQuery, EveryPickerNameOpensItsDialog) {
    cchildfrm* child = openquery();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(nquerykinds, cqnamedlg::kkinds);
    for (const char* name : cqnamedlg::kinds) {
        SCOPED_TRACE(name);
        ASSERT_EQ(svc::mainwnd().startquery(child, name), 1);
        // The masters' load, a second after a dialog is activated, asks the
        // server: a road of its own, so no timer of it runs here.
        for (int i = 0; i < nquerykinds; ++i)
            if (CWnd* w = dialogof(querykinds[i].item).second) w->KillTimer(cqdialog::kloadtimer);
        mxtest::pump();
        EXPECT_TRUE(mxtest::unexpected_requests().empty()) << "a modal came up";
        // The record of the row that shows the name (case ignored).
        int kind = -1;
        for (int i = 0; i < nquerykinds && kind < 0; ++i)
            if (strieq(querykinds[i].display, name)) kind = i;
        ASSERT_GE(kind, 0);
        const querykind& k = querykinds[kind];
        // The program's own dialog registered under the item name, made in
        // the view for the kind. It comes forward once its masters load,
        // from the server a second later: a road of its own.
        const auto [unit, dlg] = dialogof(k.item);
        ASSERT_NE(dlg, nullptr) << k.item;
        EXPECT_EQ(dynamic_cast<mwtest::fakeqd*>(unit), nullptr) << k.item;
        EXPECT_EQ(cqdif::of(unit)->getkindindex(), kind);
        EXPECT_EQ(dlg->GetParent(), static_cast<CWnd*>(view()));
        EXPECT_EQ(view()->currentkind, kind);
        // The window's caption.
        EXPECT_EQ(std::string(view()->GetDocument()->GetTitle().GetString()),
                  single(k.group) + " : " + k.description);
        // The navigator: the row marked on the item's page.
        cpanedlg* pane = child->navbar.panes[k.groupindex];
        ASSERT_NE(pane, nullptr);
        ASSERT_GE(pane->currentrow, 0);
        char text[200];
        EXPECT_STREQ(pane->list().getitemtext(text, pane->currentrow, 0), k.display);
        EXPECT_EQ(pane->list().getimage(pane->currentrow), 1);
        // The history's current entry.
        cquerytabcombo* history = frame->gethistory();
        ASSERT_NE(history, nullptr);
        ASSERT_GE(history->GetCurSel(), 0);
        EXPECT_EQ(std::string(history->GetItem(history->GetCurSel())), doubled(k.display));
    }
    // A name the navigator does not know opens nothing.
    EXPECT_EQ(svc::mainwnd().startquery(child, "No Such Query"), 0);
}

// Every visible control of dialog dlg lies inside the visible part of view
// v once the view is scrolled to its limits.
void expectreachable(cqdview* v, CWnd* dlg) {
    v->ScrollToPosition(CPoint(v->GetScrollLimit(SB_HORZ), v->GetScrollLimit(SB_VERT)));
    const CSize vis = v->GetVisibleSize();
    for (CWnd* c = dlg->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        if (!(c->GetStyle() & WS_VISIBLE)) continue;
        CRect r;
        c->GetWindowRect(&r);
        v->ScreenToClient(&r);
        EXPECT_LE(r.right, vis.cx) << "control " << c->GetDlgCtrlID();
        EXPECT_LE(r.bottom, vis.cy) << "control " << c->GetDlgCtrlID();
    }
    v->ScrollToPosition(CPoint(0, 0));
}

// A view smaller than the "Identity Indicators" dialog scrolls it: both
// bars, and at their limits every control of the dialog lies inside the
// view; a view that holds the dialog shows no bars and the dialog fills it.
// The main window at a small and a large screen's size: every control can
// be reached (MXTEST_PICTURES names a folder for pictures of the window).
TEST_F(ProgramStartQuery, ASmallViewScrollsTheQueryDialogIntoReach) {
    cchildfrm* child = openquery();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(svc::mainwnd().startquery(child, "Identity Indicators"), 1);
    for (int i = 0; i < nquerykinds; ++i)
        if (CWnd* w = dialogof(querykinds[i].item).second) w->KillTimer(cqdialog::kloadtimer);
    CWnd* dlg = dialogof("Identity Indicators").second;
    ASSERT_NE(dlg, nullptr);
    const CSize need = static_cast<CDialog*>(dlg)->GetTemplateSize();
    cqdview* v = view();
    const struct {
        int dx, dy;
        bool bars;
    } views[] = {{-200, -100, true}, {40, 40, false}};
    for (const auto& c : views) {
        SCOPED_TRACE(c.dx);
        v->MoveWindow(0, 0, need.cx + c.dx, need.cy + c.dy);
        mxtest::pump();
        EXPECT_EQ(v->IsScrollBarShown(SB_HORZ), c.bars ? TRUE : FALSE);
        EXPECT_EQ(v->IsScrollBarShown(SB_VERT), c.bars ? TRUE : FALSE);
        expectreachable(v, dlg);
        if (c.bars) continue;
        CRect r;
        dlg->GetWindowRect(&r);
        v->ScreenToClient(&r);
        EXPECT_EQ(r, CRect(0, 0, need.cx + c.dx, need.cy + c.dy));
    }
    // As the loaded masters bring it forward.
    dlg->ShowWindow(SW_SHOW);
    const char* pictures = std::getenv("MXTEST_PICTURES");
    for (const CSize screen : {CSize(1024, 768), CSize(1920, 1080)}) {
        SCOPED_TRACE(screen.cx);
        frame->MoveWindow(0, 0, screen.cx, screen.cy);
        child->MDIMaximize();
        mxtest::pump();
        if (pictures && *pictures) {
            char path[1024];
            std::snprintf(path, sizeof path, "%s/query-%ldx%ld.png", pictures, static_cast<long>(screen.cx),
                          static_cast<long>(screen.cy));
            EXPECT_TRUE(savepicture(mxtest::grab(frame->m_hWnd), path)) << path;
        }
        expectreachable(v, dlg);
    }
}

// The dynamic type of the object a service slot holds, read through a
// reference, so the slot's call is not made inside typeid.
template <class T>
const std::type_info& installedtype(const T& service) {
    return typeid(service);
}

// Each slot of the core holds a subsystem's implementation, not the null
// form (whose type is the interface itself, or the core's own null server).
TEST(ProgramServices, EveryServiceIsInstalled) {
    const struct {
        const char* name;
        const std::type_info& installed;
        const std::type_info& null;
    } slots[] = {
        {"mainwnd", installedtype(svc::mainwnd()), typeid(svcmainwnd)},
        {"query", installedtype(svc::query()), typeid(svcquery)},
        {"output", installedtype(svc::output()), typeid(svcoutput)},
        {"viewer", installedtype(svc::viewer()), typeid(svcviewer)},
        {"worksheet", installedtype(svc::worksheet()), typeid(svcworksheet)},
        {"planner", installedtype(svc::planner()), typeid(svcplanner)},
        {"aggregate", installedtype(svc::aggregate()), typeid(svcaggregate)},
        {"explorer", installedtype(svc::explorer()), typeid(svcexplorer)},
    };
    for (const auto& s : slots) EXPECT_NE(s.installed, s.null) << s.name << " is not installed";
    // The templates' classes come from the subsystems themselves (the
    // core's unit walker, which also fills the output slot, has none).
    svc::docclasses d;
    EXPECT_EQ(svc::mainwnd().docclasses(d), 0);
    EXPECT_EQ(svc::output().docclasses(d), 0);
    EXPECT_EQ(svc::viewer().docclasses(d), 0);
    EXPECT_EQ(svc::worksheet().docclasses(d), 0);
    EXPECT_EQ(svc::planner().docclasses(d), 0);
    // The viewer's operations that other subsystems serve through hooks.
    const auto& sx = svcviewer::sectexhooks;
    const auto& cx = svcviewer::chartexhooks;
    EXPECT_TRUE(sx.make && sx.free && sx.runtext && sx.runaws) << "the report executor's hooks";
    EXPECT_TRUE(cx.make && cx.create && cx.fromsel && cx.plotrcs && cx.visible && cx.show &&
                cx.hidecontrols && cx.importchart)
        << "the chart dialog's hooks";
    EXPECT_NE(svcviewer::chartmaker, nullptr);
    const std::string server = installedtype(svc::server()).name();
    EXPECT_EQ(server.find("nullserver"), std::string::npos) << "the server link is not installed";
}

}  // namespace
