#pragma once
// mainwndsvc (main window service): the main window's implementation of the
// core's main window service (core/svc/svcmainwnd.h), installed by a static
// object of this library.
#include "core/svc/svcmainwnd.h"

class mainwndsvc : public svcmainwnd {
public:
    // clogindlg over parent: its DoModal's answer (IDOK or IDCANCEL).
    int logindialog(CWnd* parent) override;
    // The query template's classes (cdoc, cchildfrm, cqdview), a new
    // cmainfrm and the start-up query (mainwndsvc_frame.cpp): the title is
    // a navigator text in any case (or an item name); 1 when its pane
    // selected it, 0 for a title the navigator does not know.
    int docclasses(svc::docclasses& out) override;
    CFrameWnd* newmainframe() override;
    int startquery(CFrameWnd* queryframe, const char* title) override;
};

namespace mainwnd {
// The installed service object.
mainwndsvc& service() noexcept;
// Fills the query dialogs' host slots (query/cqdhost.h) with the
// application's, the main frame's and the query kinds' services
// (mainwndsvc_qdhost.cpp); run by the installer.
void fillqdhost() noexcept;
// The Exchange command (mainwndcmds.cpp): the exchange picked in the
// ribbon's box becomes the current one (a box without a selection keeps
// it), and the Dividend Declarations units are told.
void pickexchange() noexcept;
}  // namespace mainwnd
