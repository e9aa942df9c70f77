#pragma once
// What the worksheet window suites share: the application with its
// worksheet template on the worksheet classes, a cmainfrm of about
// 1200 x 700 client pixels, the temporary folder in a private temporary
// folder, and recording stand-ins for the command sender and the user
// report runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "mainwnd/cmainfrm.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"
#include "worksheet/awsdlg.h"
#include "worksheet/awsmdlg.h"

namespace wintest {

class WindowTest : public ::testing::Test {
protected:
    cwinappex& app = theapp;
    cmainfrm* frame = nullptr;
    casview* view = nullptr;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    ctabctrl& tab() { return view->dlg.tab; }
    std::string tabtitle(int n);
    int tabimage(int n);
    // As after the start-up: the ribbon takes tab switches, its tabs
    // numbered as the start-up numbers them.
    static void asstarted();
    // A file of the temporary folder with the text.
    void writetmp(const std::string& name, const std::string& text);
    // A new sheet through the view (its grid).
    casgrid* newgrid();
    // The sheets of "awsdu", oldest first.
    static std::vector<casgrid*> grids();

public:
    struct aws {
        CGXGridCore* grid;
        std::string name, text;
        BOOL undo;
    };
    // The commands handed to the command sender with their plan flags, and
    // the runaws calls.
    static std::vector<std::pair<std::string, int>>& sent();
    static std::vector<aws>& awscalls();
};

}  // namespace wintest
