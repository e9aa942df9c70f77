// "Load Layout Template", the viewer's own command, on the frame's route in
// the application suites' test application with the recording viewer
// service: enabled without the application mapping it; the choice, the
// report windows closed first (declining changes nothing), the choice
// stored and opened, the default offered for a layout that does not load,
// and a cancelled choice.
#include <fstream>
#include <string>
#include <vector>

#include "apptest.h"
#include "client/client_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"

namespace {

using mx::modal_kind;

struct LoadLayout : apptest::AppTest {
    std::string setting() {
        char buf[300] = {};
        winifind("On_Merovanix_Start_Up", "ReportChartTemplate")->totext(buf);
        return buf;
    }
    void command() { frame->SendMessage(WM_COMMAND, ID_LOADREPCHART_LAYOUT); }
};

TEST_F(LoadLayout, EnabledOnTheFramesRoute) {
    CCmdUI ui;
    ui.m_nID = ID_LOADREPCHART_LAYOUT;
    ui.DoUpdate(frame, TRUE);
    EXPECT_TRUE(ui.m_enabled);
}

TEST_F(LoadLayout, LoadingAChosenLayout) {
    layout("Mine.mqv", "ReportContainer -type{mine}\n");
    app.openrepwindow("ReportContainer -type{first}");
    ASSERT_EQ(views().size(), 1u);
    view.chooseanswer = IDOK;
    view.choosename = "Mine";
    view.chooseuser = 1;
    winisettext("On_Merovanix_Start_Up", "ReportChartTemplate", "USER-Old");
    {
        mxtest::responder r({{modal_kind::message_box, "", "This will close all 'Report/Chart Windows'",
                              mxtest::answer(IDNO)}});
        command();
    }
    EXPECT_EQ(views().size(), 1u) << "declined: nothing changes";
    EXPECT_EQ(setting(), "USER-Old");
    {
        mxtest::responder r({{modal_kind::message_box, "", "This will close all", mxtest::answer(IDYES)}});
        command();
    }
    EXPECT_EQ(setting(), "USER-Mine");
    ASSERT_EQ(views().size(), 1u);
    EXPECT_EQ(view.containers.back(), "ReportContainer -type{mine}");
    EXPECT_EQ(view.singleupdates, 1);
    // A layout that does not load: Yes loads the default.
    mzantmqv.reset(nullptr);
    view.choosename = "Gone";
    {
        mxtest::responder r({{modal_kind::message_box, "", "This will close all", mxtest::answer(IDYES)},
                             {modal_kind::message_box, "",
                              "Failed to Load Selected Template\nContinue Loading Default Template?",
                              mxtest::answer(IDYES)}});
        command();
    }
    EXPECT_EQ(view.containers.back(), "ReportContainer -type{MR-ME-GG}");
    view.chooseanswer = IDCANCEL;
    command();
    EXPECT_EQ(setting(), "USER-Gone");
    EXPECT_EQ(view.singleupdates, 2) << "a cancelled choice changes nothing";
}

}  // namespace
