#pragma once
// Recorders of what a triggered query shows: the ticker lines (every other
// call of the server service passed to the service in place), the planner's
// commands in plan mode and the texts of the message windows (template
// cmsgdlg::IDD) while they are shown.
// Each is installed for its object's lifetime.
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/observe.h"

namespace triggerrec {

// Lines as "text|mode|colour".
struct ticker : svcserver {
    svcserver& real = svc::server();
    std::vector<std::string> lines;
    ticker() { svc::install(this); }
    ~ticker() override { svc::install(&real); }
    void tickermsg(const char* text, int mode, const char* colour, const char*) override {
        lines.push_back(std::string(text) + "|" + std::to_string(mode) + "|" + colour);
    }
    int editconnection(CWnd* o, const char* p, char* b, int s) override {
        return real.editconnection(o, p, b, s);
    }
    const char* loginid() override { return real.loginid(); }
    int sendquery(const char* d, const char* f, char* r, int s) override {
        return real.sendquery(d, f, r, s);
    }
    int downloadfile(const char* w, const char* f, const char* d) override {
        return real.downloadfile(w, f, d);
    }
    int getmd5infile(const char* s, const char* p) override { return real.getmd5infile(s, p); }
    int dfileusingmd5(const char* s) override { return real.dfileusingmd5(s); }
    int getworker(const char* w) override { return real.getworker(w); }
};

// The planner taking the commands of plan mode.
struct planner : svcplanner {
    std::vector<std::string> cmds;
    planner() { svc::install(this); }
    ~planner() override {
        svc::install(static_cast<svcplanner*>(nullptr));
        glob.plannerfound = 0;
        glob.planner = nullptr;
    }
    cbtpldlg* findplanner() override { return reinterpret_cast<cbtpldlg*>(this); }
    int addcmds(cbtpldlg*, const char* cmd) override {
        cmds.push_back(cmd);
        return 0;
    }
};

struct msgwindows {
    static inline std::vector<HWND> made;
    static inline std::vector<std::string> shown;
    msgwindows() {
        made.clear();
        shown.clear();
        mx::window_observer o;
        o.dialog_created = [](int id, HWND w) {
            if (id == cmsgdlg::IDD) made.push_back(w);
        };
        o.text_set = [](HWND w, const char* text) {
            const HWND parent = ::GetParent(w);
            for (HWND m : made)
                if (m == parent && ::IsWindowVisible(m) && text && *text) shown.push_back(text);
        };
        mx::set_window_observer(&o);
    }
    ~msgwindows() { mx::set_window_observer(nullptr); }
    msgwindows(const msgwindows&) = delete;
    msgwindows& operator=(const msgwindows&) = delete;
};

}  // namespace triggerrec
