#pragma once
// svcviewer (report and chart viewer service): what the core uses of the chart language, the report language,
// the viewer and the technical charts. The core declares an operation here when it comes to use one; the
// subsystem installs its implementation from a static object. See svc.h.
#include "core/svc/svc.h"

namespace cev {
class cdbi;
}
namespace crepex {
class csectex;
}
namespace tchart {
class Tools;
}
class CDocument;
class CGXGridCore;
class cwrcs;
class CFrameWnd;
class CView;
class CWnd;

class svcviewer {
public:
    virtual ~svcviewer() = default;
    // A host data interface that replaces the expression checks' own, or
    // null (the default): the checks then resolve names through cthedbi
    // over the loaded vocabulary schema (core/checks/cthedbi.h).
    virtual cev::cdbi* hostdbi();

    // ---- the report windows of the application class ----
    // The classes of the report template: 0, or -1 when there are none.
    virtual int docclasses(svc::docclasses& out);
    // The report view opens the container of text ("ReportContainer ..."
    // or "ChartContainer ..."): the container's result, -1 when it fails.
    virtual int opencontainer(CView* view, const char* text);
    // The view's active mark (0/1) and setting it.
    virtual int isactive(CView* view);
    virtual void setactive(CView* view, int on);
    // The layout kind (1-17) of the view's container; 0 without one.
    virtual int layoutkind(CView* view);
    // Whether the view's container processes input (0 frozen).
    virtual void allowinput(CView* view, int allow);
    // The report document's single-layout flag, and its recomputation.
    virtual int singlelayout(CDocument* doc);
    virtual void updatesinglelayout(CDocument* doc);
    // The document records the file name of the user layout it shows.
    virtual void setlayoutname(CDocument* doc, const char* name);
    // Closes every report window of the document but keep's (null: all);
    // with ask 1 the report frame first asks its confirmation when it is
    // due. 0 closed, -1 declined or failed.
    virtual int closewindows(CDocument* doc, CFrameWnd* keep, int ask);
    // The layout selection dialog over owner: IDOK with the chosen name in
    // name (cut to size) and *user 1 for a user layout, 0 for the maker's;
    // anything else leaves both untouched.
    virtual int chooselayout(CWnd* owner, char* name, int size, int* user);
    // Start-up: the application-wide chart object over no control (the
    // chart language sets chartmaker from a static object). 0, or -1 when
    // no maker is installed.
    virtual int makechart();
    static inline void* (*chartmaker)() = nullptr;
    // The chart dialog object (not yet a window), or null; its window as a
    // child of parent: TRUE made.
    virtual CWnd* newchartexdlg();
    virtual int createchartexdlg(CWnd* dlg, CWnd* parent);
    // The chart dialog dlg redraws its chart from the selected ranges of
    // grid (worksheet data with awsdata 1; sheet the sheet file or null):
    // its answer, -1 without a grid.
    virtual int chartfromsel(CWnd* dlg, CGXGridCore* grid, int awsdata, const char* sheet);
    // The chart dialog dlg plots the loaded sheet store (flags 0, 0) with
    // the series type (1 histogram, 4 scatter): its answer, -1 without a
    // dialog or store.
    virtual int plotrcs(CWnd* dlg, cwrcs* store, int flag1, int flag2, int type);
    // Whether the chart dialog dlg is shown (1) or not (0); showing it;
    // hiding its controls 1594, 1316, 1595, 1339, 1342 and 1441 before a
    // plot from a grid sheet. 0, or -1 without a dialog.
    virtual int chartvisible(CWnd* dlg);
    virtual int showchart(CWnd* dlg);
    virtual int hidechartcontrols(CWnd* dlg);
    // The report view's verb ("clearselections", or "ongo" with the line
    // "%d|%s|%s", the flag and the options text; line and options null for
    // verbs without them): its answer, -1 without a view.
    virtual int repcmd(CView* view, const char* verb, const char* line, int flag, const char* options);
    // The report view takes one entity line "%d|%s|%s" (kind, name, code)
    // with the options text ("select{1} visible{1} checkunique{1}"); flag
    // 1 marks the last line of a batch. Its answer, -1 without a view (the
    // null service: -1).
    virtual int addentities(CView* view, const char* line, int flag, const char* options);
    // The application's report view that takes entities (its getrepview),
    // or null (the null service: null); showing the report viewer (its
    // showrepviewer; the null service: nothing).
    virtual CView* getrepview();
    virtual void showrepviewer();
    // The chart dialog dlg copies the chart of the output view's on-top
    // chart sheet into its own: its answer, -1 without a dialog.
    virtual int importoutchart(CWnd* dlg);
    // The series function dialog (delete flag, function index, owner) run
    // modally: its result, -1 when there is none.
    virtual int seriesdialog(int del, int function, CWnd* owner);
    // The layout-template creation dialog, modal over owner: its answer.
    virtual int createlayouttemplate(CWnd* owner);
    // The user-report executor, made and freed here; null when none.
    virtual crepex::csectex* newsectex();
    virtual void deletesectex(crepex::csectex* ex);
    // The user-report text writer: the downloaded query output (names B
    // and A) written as text into target of the text folder (mode 0
    // append, 1 replace). 0 or -1 (the null service: -1).
    virtual int runtext(const char* target, const char* nameb, const char* namea, int mode);
    // The user-report executor fills grid from the downloaded sheet with
    // the report (the worksheet road): 0, or -1 / a failure status (the
    // null service: -1).
    virtual int runaws(CGXGridCore* grid, const char* sheet, const char* report);
    // The report language sets these hooks from a static object (null
    // until then); newsectex, deletesectex, runtext and runaws call them
    // and answer as the null service while they are unset. The executor's
    // operations have their own hooks because this service's other
    // operations belong to other subsystems.
    struct sectexhookset {
        crepex::csectex* (*make)();
        void (*free)(crepex::csectex*);
        int (*runtext)(const char* target, const char* nameb, const char* namea, int mode);
        int (*runaws)(CGXGridCore* grid, const char* sheet, const char* report);
    };
    static inline sectexhookset sectexhooks;
    // The technical charts set these hooks from a static object (null
    // until then): newchartexdlg, createchartexdlg, chartfromsel, plotrcs,
    // chartvisible, showchart, hidechartcontrols and importoutchart call
    // them and answer as the null service while they are unset.
    struct chartexhookset {
        CWnd* (*make)();
        int (*create)(CWnd* dlg, CWnd* parent);
        int (*fromsel)(CWnd* dlg, CGXGridCore* grid, int awsdata, const char* sheet);
        int (*plotrcs)(CWnd* dlg, cwrcs* store, int flag1, int flag2, int type);
        int (*visible)(CWnd* dlg);
        int (*show)(CWnd* dlg);
        int (*hidecontrols)(CWnd* dlg);
        int (*importchart)(CWnd* dlg);
    };
    static inline chartexhookset chartexhooks;

    // ---- the report view of a report or chart window ----
    // The view keeps text (cut to 199 characters) as its report window's
    // title, shows it in the frame and gives it to the document: 0, -1
    // without a view (the null service: -1).
    virtual int settitle(CView* view, const char* text);
    // The view activates the next report window of its document.
    virtual void nextwindow(CView* view);
    // The annotation selection dialog over a chart's tools, modal over
    // parent: 1 for OK (the chosen annotations removed), else 0 (the null
    // service: 0, nothing removed).
    virtual int annotedlg(tchart::Tools* tools, CWnd* parent);
};

namespace svc {
// The installed service, else the null one.
svcviewer& viewer() noexcept;
// Installs impl; null puts the null service back.
void install(svcviewer* impl) noexcept;
}  // namespace svc
