#pragma once
// svcaggregate (aggregates service): what the core and the output sheets
// use of the aggregates subsystem: its display dialog, which shows a sheet
// pair of the temporary folder as a formatted table. The core declares an
// operation here when it comes to use one; the subsystem installs its
// implementation from a static object. See svc.h.
#include "core/svc/svc.h"

class CWnd;

class svcaggregate {
public:
    virtual ~svcaggregate() = default;
    // The display dialog (resource 450) made modeless with parent as its
    // parent, its window made but not shown; null when there is none. The
    // caller keeps it and ends it with destroydisplay.
    virtual CWnd* newdisplay(CWnd* parent);
    // The dialog loads the sheet named by text ("rcs, <sheet name>", a pair
    // of the temporary folder): its answer, -1 without a dialog.
    virtual int loadrcs(CWnd* dlg, const char* text);
    // The dialog's title (it adds its output name): 0, -1 without one.
    virtual int settitle(CWnd* dlg, const char* title);
    // Shows the dialog: 0, -1 without one.
    virtual int showdisplay(CWnd* dlg);
    // Destroys the dialog's window and frees it; nothing for null.
    virtual void destroydisplay(CWnd* dlg);
    // What the aggregate query dialogs use of their embedded display: hide
    // it (0), tell whether it is shown (1 or 0), show or hide its
    // constituents window (0), close it, deleting its sheet files (0), and
    // empty or name its constituents sheet (0). Each -1 without a dialog.
    virtual int hidedisplay(CWnd* dlg);
    virtual int isvisible(CWnd* dlg);
    virtual int showchild(CWnd* dlg, int show);
    virtual int closedisplay(CWnd* dlg);
    virtual int clearconstrcs(CWnd* dlg);
    virtual int setconstrcs(CWnd* dlg, const char* name);
};

namespace svc {
// The installed service, else the null one.
svcaggregate& aggregate() noexcept;
// Installs impl; null puts the null service back.
void install(svcaggregate* impl) noexcept;
}  // namespace svc
