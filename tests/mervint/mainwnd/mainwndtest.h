#pragma once
// What the main frame suites share: the application with its query
// template on the main window's classes, a cmainfrm of about 1200 x 700
// client pixels, the profile and folders in private temporary folders, and
// fake query dialogs registered in the dialog factory under a few item
// names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cqdif.h"
#include "core/vu/cvu.h"
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cqdview.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace mwtest {

// A query dialog as the view sees it: a child window, the verbs it got,
// its activation and clears.
class fakeqd : public cvu::cv, public cqdif {
public:
    fakeqd();
    ~fakeqd() override;
    int create(CWnd* parent, const char* args);
    int getcwnd(CWnd** out) noexcept override;
    int activate(int on) noexcept override;
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    const char* getitemname() const noexcept override { return item.c_str(); }
    int getkindindex() const noexcept override { return kind; }
    void setkindindex(int index) noexcept override { kind = index; }
    int mastersloaded() const noexcept override { return loaded; }
    int clearall() noexcept override {
        ++clears;
        return 0;
    }

    CWnd wnd;
    // With a template id set before the fake is made, its window is that
    // dialog instead (a query dialog's size comes from its template).
    static inline UINT nexttemplate = 0;
    CDialog dialog;
    std::string item, args;
    std::vector<std::string> verbs;
    int kind = -1, loaded = 0, active = -1, clears = 0;
    int lastw = 0, lasth = 0;
    bool nowindow = false;          // getcwnd gives none
    std::function<void()> onpaste;  // runs inside the "paste" verb

    // Every fake made (deleted by the fixture).
    static std::vector<fakeqd*>& all();
};

class MainWndTest : public ::testing::Test {
protected:
    cwinappex& app = theapp;
    cmainfrm* frame = nullptr;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Opens the query document (visible): its frame and view.
    cchildfrm* openquery();
    cqdview* view();
    static std::string folder(const char* name);
};

}  // namespace mwtest
