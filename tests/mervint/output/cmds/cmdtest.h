#pragma once
// What the output view's command suites share: the application with its
// output template, a cmainfrm with its ribbon of about 1200 x 700 client
// pixels, the temporary folder in a private folder, one recorder behind
// both command senders (the view's and the grid sheets'), real grid sheets
// loaded from pairs the grid suites' writer makes, and a chart sheet of the
// suite's own on the chart control, registered at run time under "Chart".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../grid/gridtest.h"
#include "app/cwinappex.h"
#include "chart/view/tchtchart.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/frame/cmdui.h"
#include "output/outdvgrid.h"
#include "output/outv.h"
#include "output/outview.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "xdg_env.h"

namespace cmdtest {

// A chart sheet as the view sees one: the chart window and an output sheet
// unit with canzoom (0 with series and no pie), view3d (toggles the 3D
// view) and charteditor (recorded), answering the verbs "canzoom",
// "3dview" and "charteditor" through them.
class chartsheet : public CTCHTChart, public coutv {
public:
    chartsheet();
    ~chartsheet() override;
    int create(CWnd* parent, const char* args);
    int getcwnd(CWnd** out) noexcept override;
    int canprint() noexcept override;
    int release() noexcept override {
        delete this;
        return 0;
    }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    int canzoom() noexcept override;
    int view3d() noexcept override;
    int charteditor(int tab) noexcept override;
    // Adds a series of class kind with three points.
    void addseries(int kind);

    std::vector<std::string> verbs;  // "charteditor" with its argument
};

// A save dialog of the view answered with OK; the second choice taken when
// second is set (in the pane of the choices, a child of the dialog). The
// file is the default name in the user folder.
mxtest::expect savedialog(const char* title, bool second);

// The print dialog answered with OK, printing to the file pdf (all pages,
// or the range).
mx::modal_reply printto(const std::string& pdf,
                        mx::modal_reply::print_range_t range = mx::modal_reply::all_pages, int from = 0,
                        int to = 0);

class CmdTest : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    mxtest::TempDir dir;
    cwinappex& app = theapp;
    cmainfrm* frame = nullptr;
    coutview* view = nullptr;

    void SetUp() override;
    void TearDown() override;

    // A grid sheet of kind loaded from the pair "<tmp>/<sub>/<name>".
    coutdvgrid* addgrid(const std::string& name, const gridtest::table& cells = gridtest::companies(),
                        const char* kind = "Company Sheet", const std::string& sub = "");
    // A grid sheet never loaded.
    coutdvgrid* addempty(const char* kind = "Company Sheet");
    // A chart sheet with series of these classes.
    chartsheet* addchart(std::vector<int> kinds = {1});
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // The command's state as the frame's idle update finds it.
    CCmdUI update(UINT id);

public:
    // The commands handed to the senders, with their plan flags.
    static std::vector<std::pair<std::string, int>>& sent();
};

}  // namespace cmdtest
