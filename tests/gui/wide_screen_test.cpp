// The texts of the main windows read whole on a large screen (1920x1080),
// as on the small one of report_chart_test.cpp: the downloader's and the
// planner's column titles, the navigator's titles, the ticker's line, the
// settings' sections and heading. One start of the program, the checks in
// order (see README.md).
#include <filesystem>

#include "gui.h"
#include "textfit.h"

namespace widescreen {

struct World {
    std::unique_ptr<gui::XScreen> screen;
    std::unique_ptr<gui::Session> run;
    std::unique_ptr<textfit::Gate> gate;
    std::string skip;  // why the suite cannot run here ("" it can)
};

World& world() {
    static World w;
    return w;
}

class WideScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world().screen = gui::open_screen(1920, 1080, &world().skip); }
    static void TearDownTestSuite() {
        world().gate.reset();
        world().run.reset();
        world().screen.reset();
    }
    void SetUp() override {
        if (!world().skip.empty()) GTEST_SKIP() << world().skip;
    }
    static gui::Session& session() { return *world().run; }
    static textfit::Gate& gate() { return *world().gate; }
    static std::string folder() { return std::string(MX_E2E_WORK) + "/wide_screen"; }
};

TEST_F(WideScreen, TheDownloadersTitlesReadWholeAndContinueStarts) {
    std::filesystem::create_directories(folder());
    world().gate = std::make_unique<textfit::Gate>(folder() + "/gate");
    e2e::RunSpec spec;
    spec.name = "wide_screen";
    spec.limit = gui::seconds(600);
    spec.drive =
        e2e::replaced(std::string(textfit::kStartDrive) + textfit::kEndDrive, "{gate}", gate().path());
    world().run = std::make_unique<gui::Session>(*world().screen, spec);
    ASSERT_NO_FATAL_FAILURE(textfit::start(session(), gate(), folder()));
}

TEST_F(WideScreen, TheNavigatorsTitlesReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    textfit::navigator(session(), folder());
}

TEST_F(WideScreen, TheTickersLongLineIsReadToItsEnd) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    textfit::ticker(session(), folder());
}

TEST_F(WideScreen, ThePlannersTitlesReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    textfit::planner(session(), gate(), folder());
}

TEST_F(WideScreen, TheSettingsReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    textfit::settings(session(), gate(), folder());
}

}  // namespace widescreen
