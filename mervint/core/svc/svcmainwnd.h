#pragma once
// svcmainwnd (main window service): what the core uses of the main frame, the navigator and the login dialog.
// The core declares an operation here when it comes to use one; the subsystem installs its implementation
// from a static object. See svc.h.
#include "core/svc/svc.h"

class CWnd;
class CFrameWnd;

class svcmainwnd {
public:
    virtual ~svcmainwnd() = default;
    // The classes of the application's query template: 0 and out
    // filled, or -1 (out untouched) when the subsystem has none yet.
    virtual int docclasses(svc::docclasses& out);
    // Runs the login dialog modally over parent: IDOK when the server
    // accepted the user (the session record holds the login), else
    // IDCANCEL.
    virtual int logindialog(CWnd* parent);
    // A new main frame object, its window not made yet (the application
    // loads it from resource 3 and owns it then), or null.
    virtual CFrameWnd* newmainframe();
    // The start-up query: the navigator's dialog name of title, its group
    // in the query frame's navigator; a group found shows and activates
    // that pane and selects the item, which opens the query dialog. 1 when
    // a query dialog was opened, else 0.
    virtual int startquery(CFrameWnd* queryframe, const char* title);
};

namespace svc {
// The installed service, else the null one.
svcmainwnd& mainwnd() noexcept;
// Installs impl; null puts the null service back.
void install(svcmainwnd* impl) noexcept;

// The application's notice of a server message (the notification dialog,
// shown modally): the notification list installs its function when the
// program starts; without it the notice is only written as pending.
using noticefn = void (*)(const char* text);
void setnotice(noticefn fn) noexcept;
void notice(const char* text);
}  // namespace svc
