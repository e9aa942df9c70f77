#pragma once
// The availability conversation's fixture: an aggregate dialog (annual or
// interim) against the stand-in with a tracking file, the result sheets s1
// (main) and s2 (constituents), scripted status replies and result
// records; a recording display sheet service; the progress window's lines
// and the message windows' texts, with Abort pressed on cue. Rounds and
// the aborted message take no time.
#include <algorithm>
#include <string>
#include <vector>

#include "aggfix.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcaggregate.h"
#include "frame/clpd.h"
#include "mfc/wnd/observe.h"

namespace availfix {

// The display sheet service: one line per call.
struct fakesheet : svcaggregate {
    CWnd wnd;
    int visible = 0;
    std::vector<std::string> calls;
    fakesheet() { svc::install(this); }
    ~fakesheet() override { svc::install(static_cast<svcaggregate*>(nullptr)); }
    CWnd* newdisplay(CWnd*) override {
        calls.push_back("newdisplay");
        return &wnd;
    }
    int loadrcs(CWnd*, const char* text) override { return add("loadcmd ", text); }
    int settitle(CWnd*, const char* title) override { return add("settitle ", title); }
    int showdisplay(CWnd*) override {
        visible = 1;
        return add("show", "");
    }
    void destroydisplay(CWnd*) override { add("destroy", ""); }
    int hidedisplay(CWnd*) override {
        visible = 0;
        return add("hide", "");
    }
    int isvisible(CWnd*) override { return visible; }
    int showchild(CWnd*, int) override { return 0; }
    int closedisplay(CWnd*) override { return add("close", ""); }
    int clearconstrcs(CWnd*) override { return add("clearconstrcs", ""); }
    int setconstrcs(CWnd*, const char* name) override { return add("setconstrcs ", name); }
    int add(const char* what, const char* text) {
        calls.push_back(std::string(what) + (text ? text : ""));
        return 0;
    }
};

// What the progress window and the message windows showed; Abort pressed
// as the progress window's line is set to the cue for the n-th time.
struct windows {
    static inline HWND progress = nullptr, message = nullptr;
    static inline std::vector<std::string> lines, messages;
    static inline std::string cue;
    static inline int cuecount = 0;
    windows() {
        progress = message = nullptr;
        lines.clear();
        messages.clear();
        cue.clear();
        cuecount = 0;
        mx::window_observer o;
        o.dialog_created = [](int id, HWND w) {
            if (id == cmsgdlg::IDD) message = w;
        };
        o.text_set = [](HWND w, const char* text) {
            const std::string t = text ? text : "";
            // Transfers show progress windows of the same template: the
            // check's own is the one captioned "Check Availability".
            if (t == "Check Availability") progress = w;
            // The first line only (the percentage follows the bar).
            if (progress && w == ::GetDlgItem(progress, clpd::controlof(5))) {
                lines.push_back(t);
                if (!cue.empty() && t == cue && --cuecount == 0) {
                    // The press reaches the window at its next pump, as a
                    // user's would between two rounds.
                    ::PostMessage(progress, WM_COMMAND, MAKEWPARAM(3, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(progress, 3)));
                }
            }
            if (message && ::GetParent(w) == message && !t.empty()) messages.push_back(t);
        };
        mx::set_window_observer(&o);
    }
    ~windows() { mx::set_window_observer(nullptr); }
    windows(const windows&) = delete;
    windows& operator=(const windows&) = delete;
    void abortat(const char* line, int n) {
        cue = line;
        cuecount = n;
    }
};

inline constexpr char kchecking[] = "Checking query status, Please Wait...";
inline constexpr char ktrack[] = "TRACK-7 8f2c\n";
// A finished check's result record: the sheet s1 with its constituent s2.
inline constexpr char kresult[] =
    "SOCU\\ncommand=c\\ncmdwork=-datasheet{a|b|s1|c|d|s2}\\nstatus=OK\\nEOCU\\n";

inline std::string status(const char* st, const char* err = nullptr) {
    std::string body = "DATA0\\nstatus=" + std::string(st) + "\\n";
    if (err) body += "errmsg=" + std::string(err) + "\\n";
    return body + "DATA2\\n";
}

template <class D>
class availroad : public aggfix::droad<D> {
protected:
    using base = aggfix::droad<D>;
    using base::dlg;
    using base::link;
    fakesheet sheet;
    int savedround = caggfindlg::roundms, savedaborted = caggfindlg::abortedms;

    void SetUp() override {
        caggfindlg::roundms = 0;
        caggfindlg::abortedms = 0;
        base::SetUp();
    }
    void TearDown() override {
        base::TearDown();
        caggfindlg::roundms = savedround;
        caggfindlg::abortedms = savedaborted;
    }
    void files() override {
        this->put("files/runchkavl/default", ktrack);
        this->put("results/s1.f", "main f");
        this->put("results/s1.v", "main v");
        this->put("results/s2.f", "cons f");
        this->put("results/s2.v", "cons v");
    }
    // Rules given as text with "%s" lines; the recorded requests cleared.
    void rules(const std::string& text) {
        link.srv->clear();
        ASSERT_TRUE(link.srv->add_rules_text(text));
    }
    // The status replies in order, the last one for every later request.
    void statuses(const std::vector<std::string>& bodies) {
        std::string text;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            text += "rule\nfield type chkavlqtstatus\ntype text/txt\n";
            if (i + 1 < bodies.size()) text += "times 1\n";
            text += "body " + bodies[i] + "\n";
        }
        rules(text);
    }
    // The result record the check leaves.
    void record(const std::string& body) {
        ASSERT_TRUE(link.srv->add_rules_text("rule\nfield type aggchkavbl\nbody " + body + "\n"));
    }
    // The worker's requests: work, type and the file name of a download or
    // the guide of client data.
    std::vector<std::string> trace() {
        std::vector<std::string> out;
        for (const auto& r : link.srv->requests()) {
            if (r.field("kall") != "worker") continue;
            std::string line = r.field("work") + " " + r.field("type");
            if (r.field("work") == "gd") line += " " + r.field("filename");
            if (r.field("work") == "sd") line += " " + r.field("guide");
            out.push_back(line);
        }
        return out;
    }
    // The file part of the first request of that type.
    std::string sent(const char* type) {
        for (const auto& r : link.srv->requests())
            if (r.field("type") == type && r.part("filename")) return r.part("filename")->data;
        return "<none>";
    }
    std::string sentname(const char* type) {
        for (const auto& r : link.srv->requests())
            if (r.field("type") == type && r.part("filename")) return r.part("filename")->filename;
        return "<none>";
    }
    // Company sets of the first row chosen: the industry subtree of Steel.
    void sets() { this->mark(this->cos().indtree, "Steel", MK_CONTROL); }
    int check() {
        this->sets();
        return dlg->checkavail();
    }
};

}  // namespace availfix
