#pragma once
// What the output view suites share: the application with its output
// template on the output classes, a cmainfrm of about 1200 x 700 client
// pixels, the temporary folder in a private temporary folder, a recording
// command sender, and fake sheets registered in rtcout under "Company
// Sheet", "Index Sheet" and "Chart" ("Aggregates Sheet" fails to make).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "mainwnd/cmainfrm.h"
#include "output/mdlg.h"
#include "output/outchildframe.h"
#include "output/outv.h"
#include "output/outview.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace outtest {

// An output sheet as the view sees it: a child window of its page with the
// operations getrcspath, resetfvpath and update (answer configurable,
// options recorded), answering the verbs of the same names too, that
// counts the operations and verbs it got.
class fakesheet : public CWnd, public coutv {
public:
    fakesheet();
    ~fakesheet() override;
    int create(CWnd* parent, const char* args);
    int getcwnd(CWnd** out) noexcept override;
    int canprint() noexcept override { return printable; }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    int getrcspath(char* buf, int size) noexcept override;
    int resetfvpath(const char* p) noexcept override;
    int update(const char* options) noexcept override;

    std::string path;
    std::vector<std::string> updates;  // the options of every "update"
    std::vector<std::string> verbs;    // "makeontop", "delete" and "update" in order
    int updateanswer = 0;
    int printable = 1;

    // The answer of "update" for the sheets made from now on.
    static int nextupdate;
    // Every fake alive, oldest first.
    static std::vector<fakesheet*>& all();
};

class OutputTest : public ::testing::Test {
protected:
    cwinappex& app = theapp;
    cmainfrm* frame = nullptr;
    coutview* view = nullptr;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    ctabctrl& tab() { return view->dlg.tab; }
    std::string tabtitle(int n);
    int tabimage(int n);
    // Writes the temporary folder's "dvtitle.list".
    void writetitles(const std::string& text);
    // A sheet of kind on a page of its own with its data path, as showdata
    // would make it (no "update").
    fakesheet* addsheet(const char* kind, const std::string& path = "");

public:
    // The commands handed to the command sender, with their plan flags.
    static std::vector<std::pair<std::string, int>>& sent();
};

}  // namespace outtest
