// The access-point table and the "Access Point Viewer" dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capndlg.h"
#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "dlgtest.h"
#include "settings/cwini.h"

namespace {

using mx::modal_kind;
using namespace dlgtest;

// Stands in for the login service while a test runs. It counts the login requests, so a test can
// tell whether a choice caused a new login, and answer decides how that login ends: 1 succeeds, 0
// fails.
struct apnserver : svcserver {
    int workers = 0;
    int answer = 1;
    apnserver() { svc::install(this); }
    // Takes itself out again, so that no pointer to a destroyed server stays installed; the cast
    // gives the null its pointer type.
    ~apnserver() override { svc::install(static_cast<svcserver*>(nullptr)); }
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return "alice"; }
    int getworker(const char* work) override {
        EXPECT_STREQ(work, "lg");
        ++workers;
        return answer;
    }
};

// The dialog's state outlives a single object: the flags of the offered entries, the stored
// setting and glob.apn. All three are set back before and after each test, since otherwise a
// choice made in one would show up as the preselected route of the next.
struct AccessPoint : ::testing::Test {
    sets res;
    apnserver server;
    void SetUp() override { reset("0"); }
    void TearDown() override {
        reset("0");
        // reset has just stored a value of its own; this puts the setting back to its default for
        // tests elsewhere.
        winidefault("Connections", "Set_Environment");
    }
    static void reset(const char* setting) {
        capndlg::resetoffered();
        winisettext("Connections", "Set_Environment", setting);
        glob.apn = 0;
    }
    static std::string setting() {
        char buf[40];
        winifind("Connections", "Set_Environment")->totext(buf);
        return buf;
    }
    // A copy of the buttons' state, taken while the dialog is open, because its window is gone by
    // the time init returns. Index i stands for table entry i and control 1031 + i.
    struct shown {
        bool visible[4];
        bool checked[4];
    };
    static shown look(HWND w) {
        shown s{};
        for (int i = 0; i < 4; ++i) {
            s.visible[i] = visible(w, 1031 + i);
            s.checked[i] = checked(w, 1031 + i);
        }
        return s;
    }
};

TEST_F(AccessPoint, OnlyTheRouteInUseShowsNothing) {
    // Blanks around a name and its case do not matter. The name belongs to entry 0, the one in
    // use, so there is nothing to choose and init returns 0 at once. An empty or null list is an
    // error instead.
    capndlg d(" MERVINT ");
    EXPECT_EQ(d.init(), 0);
    EXPECT_EQ(server.workers, 0);
    EXPECT_EQ(capndlg::entry(0).offered, 1);
    capndlg none("");
    EXPECT_EQ(none.init(), -1);
    capndlg null(nullptr);
    EXPECT_EQ(null.init(), -1);
}

TEST_F(AccessPoint, OfferedRoutesOnlyAndAChoiceNeeded) {
    capndlg d(" mervtest ,MervDev");
    shown s{};
    // The steps are met in order, the second one inside the first: clicking OK with nothing
    // checked raises the message box while the dialog's own step is still running. Hence two
    // windows seen.
    mxtest::responder r(
        {{modal_kind::dialog, "Access Point Viewer", "", mxtest::run([&](HWND w) {
              s = look(w);
              mxtest::click(w, IDOK);  // nothing checked: stays open
              EXPECT_TRUE(::IsWindow(w));
              mxtest::click(w, 1032);
              mxtest::click(w, IDOK);
          }),
          capndlg::IDD},
         {modal_kind::message_box, "", "Please select a gateway to proceed", mxtest::answer(IDOK)}});
    EXPECT_EQ(d.init(), 0);
    EXPECT_EQ(r.seen(), 2u);
    EXPECT_FALSE(s.visible[0]);
    EXPECT_TRUE(s.visible[1]);
    EXPECT_TRUE(s.visible[2]);
    EXPECT_FALSE(s.visible[3]);
    for (bool c : s.checked) EXPECT_FALSE(c) << "the setting's LIVE is not offered";
    EXPECT_EQ(glob.apn, 1);
    EXPECT_EQ(setting(), "1");
    EXPECT_EQ(server.workers, 1) << "a route other than LIVE logs in again";
    // The first round stored entry 1, which is now offered and comes up checked, so OK is enough
    // without a click on a route. The refused login then turns the accepted choice into -1.
    server.answer = 0;
    capndlg again("mervtest,mervdev");
    mxtest::responder r2({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                               s = look(w);
                               mxtest::click(w, IDOK);
                           }),
                           capndlg::IDD}});
    EXPECT_EQ(again.init(), -1) << "the new login failed";
    EXPECT_TRUE(s.checked[1]) << "the setting's entry, offered";
}

TEST_F(AccessPoint, LiveNeedsNoNewLoginAndEscapeDoesNothing) {
    // A stored 2 must come up as button 1033, that is 1031 + 2.
    reset("2");
    capndlg d("mervint,mervdev");
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              EXPECT_TRUE(checked(w, 1033));
                              // Escape would normally cancel a dialog; here the window must still
                              // be there so that the choice can follow.
                              mxtest::press_key(w, VK_ESCAPE);
                              EXPECT_TRUE(::IsWindow(w)) << "Escape does nothing";
                              mxtest::click(w, 1031);
                              mxtest::click(w, IDOK);
                          }),
                          capndlg::IDD}});
    EXPECT_EQ(d.init(), 0);
    EXPECT_EQ(server.workers, 0);
    EXPECT_EQ(glob.apn, 0);
}

TEST_F(AccessPoint, CloseBoxGivesMinusTwo) {
    capndlg d("mervtest,mervtestweb");
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([&](HWND w) { mxtest::close_box(w); }), capndlg::IDD}});
    // -2 tells a closed dialog apart from -1, which stands for an unusable list or a failed login.
    // The setting keeps its old value.
    EXPECT_EQ(d.init(), -2);
    EXPECT_EQ(setting(), "0");
}

TEST_F(AccessPoint, OneOtherNameDecidesByTheRouteBefore) {
    capndlg d("mervtest");
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              mxtest::click(w, 1032);
                              mxtest::click(w, IDOK);
                          }),
                          capndlg::IDD}});
    EXPECT_EQ(d.init(), 0);
    EXPECT_EQ(glob.apn, 1);
    // Entry 1 is chosen just as in the two-name test, yet no login follows: with a single name,
    // the route held before the dialog decides, and that was entry 0.
    EXPECT_EQ(server.workers, 0) << "the product taken before the dialog was mervint";
}

TEST_F(AccessPoint, SettingOutsideTheTableChecksLive) {
    winisettext("Connections", "Set_Environment", "7");
    // A setting that corrects the value on storing cannot reach the case tested here, so the test
    // is skipped then.
    if (setting() != "7") GTEST_SKIP() << "the setting refuses 7";
    capndlg d("mervint,mervtest");
    bool live = false;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              live = checked(w, 1031);
                              // OK works at once, without the message box, because the fallback
                              // has already checked a route.
                              mxtest::click(w, IDOK);
                          }),
                          capndlg::IDD}});
    EXPECT_EQ(d.init(), 0);
    EXPECT_TRUE(live);
}

TEST_F(AccessPoint, ProductAddressAndTitle) {
    capndlg d;
    char prd[20], url[300], title[20];
    // A missing buffer or one of size 0 is refused before anything is written.
    EXPECT_EQ(d.getcurprdinfo(nullptr, 20, url, sizeof url), -1);
    EXPECT_EQ(d.getcurprdinfo(prd, 0, url, sizeof url), -1);
    EXPECT_EQ(d.getcurtitle(nullptr, 20), -1);
    // The last row uses 9, which is outside the table, and expects the same answers as entry 0.
    const struct {
        int apn;
        const char* worker;  // null: built-in
        const char* product;
        const char* url;
        const char* title;
    } cases[] = {
        {0, nullptr, "mervint", "https://ap.merovanix.invalid/divuro/bin/sr.php", ""},
        {1, nullptr, "mervtest", "https://beta.merovanix.invalid/divuro/bin/sr.php", "[Beta]"},
        {2, nullptr, "mervdev", "https://dev.merovanix.invalid/divuro/bin/sr.php", "[Development]"},
        {3, "http://127.0.0.1:8123/divuro/bin/sr.php", "mervtestweb",
         "http://127.0.0.1:8123/divuro/bin/sr.php", "[WebTest]"},
        {9, nullptr, "mervint", "https://ap.merovanix.invalid/divuro/bin/sr.php", ""},
    };
    for (const auto& c : cases) {
        glob.apn = c.apn;
        // The replacement address is kept per entry and not in the object, so it is taken back
        // with null at the end of the round; left in place, it would reach later tests.
        if (c.worker) capndlg::setworker(c.apn, c.worker);
        EXPECT_EQ(d.getcurprdinfo(prd, sizeof prd, url, sizeof url), 0);
        EXPECT_STREQ(prd, c.product);
        EXPECT_STREQ(url, c.url);
        EXPECT_EQ(d.getcurtitle(title, sizeof title), 0);
        EXPECT_STREQ(title, c.title);
        if (c.worker) capndlg::setworker(c.apn, nullptr);
    }
    char small[5];
    // The loop ended with 9, so the route is set back to a real entry here.
    glob.apn = 0;
    EXPECT_EQ(d.getcurprdinfo(small, sizeof small, url, sizeof url), 0);
    // Five bytes hold four characters and the terminator. A name that is too long is cut, and the
    // call still reports 0.
    EXPECT_STREQ(small, "merv");
    // One call changes both the running value and the stored setting, and the two checks below
    // cover one each.
    EXPECT_EQ(d.setapnvalue(2), 0);
    EXPECT_EQ(glob.apn, 2);
    EXPECT_EQ(setting(), "2");
}

}  // namespace
