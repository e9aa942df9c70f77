#pragma once
// What the viewer's fuzz programs share: the platform started offscreen
// with the resources and every dialog answered Cancel, and a viewer on a
// shown parent made for one input.
#include <cstdio>
#include <cstdlib>

#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"
#include "viewer/qvdlg.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace qvfuzz {

// Starts the platform for the program name (once): true when it started.
inline bool startplatform(const char* name) {
    static int argc = 1;
    static char arg0[64];
    static char* argv[] = {arg0, nullptr};
    std::snprintf(arg0, sizeof arg0, "%s", name);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static CWinApp app(name);
    const bool up = mx::platform_start(argc, argv);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    mx::set_modal_responder([](const mx::modal_request&) {
        mx::modal_reply r;
        r.mode = mx::modal_reply::answer;
        r.code = IDCANCEL;
        return r;
    });
    return up;
}

// A viewer of the container line's layout on a shown parent.
struct viewer {
    CWnd parent;
    cqvdlg q{"", nullptr, nullptr, nullptr};
    bool made = false;
    explicit viewer(const char* line) {
        parent.CreateEx(0, nullptr, "fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 700), nullptr, 0);
        made = q.create(&parent) == 0 && q.init(line) == 0;
    }
    ~viewer() {
        q.DestroyWindow();
        parent.DestroyWindow();
        // The destroyed windows' widgets go now, not at the exit.
        AfxPumpPendingMessages();
    }
    bool ok() const { return made; }
};

}  // namespace qvfuzz
