#pragma once
// What the window-driven fuzz entries of this folder share: the platform
// started offscreen once, the client's resources, and a responder that
// answers every modal request (a message box of a long input) at once.
#include <cstdio>
#include <cstdlib>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"

namespace udxfuzz {

inline bool start(const char* name) {
    static int argc = 1;
    static char prog[64];
    static char* argv[] = {prog, nullptr};
    std::snprintf(prog, sizeof prog, "%s", name);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool up = mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    // A first window makes the platform's tables before the exit handler
    // is registered, so they outlive it.
    {
        CWnd first;
        first.CreateEx(0, nullptr, name, WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0);
        first.DestroyWindow();
    }
    AfxSetModalResponder([](const mx::modal_request&) {
        mx::modal_reply r;
        r.mode = mx::modal_reply::answer;
        r.code = IDOK;
        return r;
    });
    std::atexit([] { mx::platform_stop(); });
    return up;
}

}  // namespace udxfuzz
