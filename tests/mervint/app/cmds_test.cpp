// The application-wide commands through the real routing: ticker lines,
// mode buttons, the currency, the update handlers, the ribbon toggle and
// the About box's links.
#include <filesystem>
#include <fstream>
#include <tuple>

#include "apptest.h"
#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "link/net/webtask.h"
#include "win32/ui.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;
namespace fs = std::filesystem;

// The ticker lines the commands post.
struct ticker : svcserver {
    std::vector<std::tuple<std::string, int, std::string>> lines;
    svcserver* saved = &svc::server();
    ticker() { svc::install(static_cast<svcserver*>(this)); }
    ~ticker() override { svc::install(saved); }
    void tickermsg(const char* text, int mode, const char* colour, const char*) override {
        lines.emplace_back(text, mode, colour ? colour : "");
    }
    int editconnection(CWnd*, const char*, char*, int) override { return -1; }
    const char* loginid() override { return "demo"; }
};

class Commands : public AppTest {
protected:
    ticker tick;
    cmfcribbonbar& bar() { return frame->ribbon; }
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    CCmdUI update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, TRUE);
        return ui;
    }
    std::string buttontext(int tab, UINT id) {
        CMFCRibbonCategory* c = bar().GetCategory(tab);
        CMFCRibbonBaseElement* e = c ? c->FindByID(id) : nullptr;
        return e ? e->GetText() : "(none)";
    }
    void TearDown() override {
        glob.planmode = glob.planoff = glob.annualise = 0;
        freezereports = 0;
        glob.install(static_cast<cuser*>(nullptr));
        AppTest::TearDown();
    }
};

using line = std::tuple<std::string, int, std::string>;

TEST_F(Commands, FreezeReportsTwice) {
    const std::string kept =
        "Reports / Charts processing disabled. Uncheck 'Freeze Reports' under 'Report / Chart Viewer' "
        "category to "
        "exit this state.";
    command(32836);
    EXPECT_EQ(freezereports, 1);
    EXPECT_EQ(update(32836).m_check, 1);
    command(32836);
    EXPECT_EQ(freezereports, 0);
    EXPECT_EQ(update(32836).m_check, 0);
    const std::vector<line> want = {
        {kept, 1, "#505CD3"}, {kept, 0, "#505CD3"}, {"Reports / Charts processing enabled.", -1, "GREEN"}};
    EXPECT_EQ(tick.lines, want);
}

TEST_F(Commands, PlannerAndAnnualiseButtonsOnTheirTabs) {
    const std::string plan =
        "Plan mode is currently active. Query Commands triggered will not channel to Merovanix Servers.";
    command(32845);
    EXPECT_EQ(glob.planmode, 1);
    EXPECT_EQ(glob.planoff, 0);
    for (int tab : {1, 2, 3}) EXPECT_EQ(buttontext(tab, 32845), "Planner ON") << tab;
    command(32845);
    EXPECT_EQ(glob.planmode, 0);
    EXPECT_EQ(glob.planoff, 1);
    for (int tab : {1, 2, 3}) EXPECT_EQ(buttontext(tab, 32845), "Planner OFF") << tab;
    command(32822);
    EXPECT_EQ(glob.annualise, 1);
    for (int tab : {1, 2, 3}) EXPECT_EQ(buttontext(tab, 32822), "Annualise ON") << tab;
    command(32822);
    for (int tab : {1, 2, 3}) EXPECT_EQ(buttontext(tab, 32822), "Annualise OFF") << tab;
    const std::vector<line> want = {{plan, 1, "#505CD3"},
                                    {plan, 0, "#505CD3"},
                                    {"Plan mode has been deactivated", -1, "GREEN"},
                                    {"Annualise mode is currently active", 1, "#505CD3"},
                                    {"Annualise mode is currently active", 0, "#505CD3"},
                                    {"Annualise mode has been deactivated", -1, "GREEN"}};
    EXPECT_EQ(tick.lines, want);
}

// Exchange is the main window's command: its suite checks it.
TEST_F(Commands, Currency) {
    auto* cur = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar().FindByID(32837, FALSE));
    ASSERT_NE(cur, nullptr);
    std::snprintf(glob.currencies[1].id, sizeof glob.currencies[1].id, "USD");
    std::snprintf(glob.currencies[1].name, sizeof glob.currencies[1].name, "US$ Million");
    while (cur->GetCount() < 2) cur->AddItem("x");
    cur->SelectItem(1);
    command(32837);
    EXPECT_STREQ(glob.curcurrency.id, "USD");
    EXPECT_STREQ(glob.curcurrency.name, "US$ Million");
}

TEST_F(Commands, UpdateHandlers) {
    // Select Layout Template (32841) and Load Layout Template (32842) are
    // the viewer's: its suite checks them.
    for (UINT id : {102u, 32947u}) EXPECT_TRUE(update(id).m_enabled) << id;
    // Clear Report Cache: only with a cached report.
    EXPECT_FALSE(update(32810).m_enabled);
    std::ofstream(folder("userreps") + "/r.rcod") << "x";
    std::ofstream(folder("userreps") + "/keep.rpt") << "x";
    EXPECT_TRUE(update(32810).m_enabled);
    command(32810);
    EXPECT_FALSE(fs::exists(folder("userreps") + "/r.rcod"));
    EXPECT_TRUE(fs::exists(folder("userreps") + "/keep.rpt"));
    EXPECT_FALSE(update(32810).m_enabled);
    // The update element: only with a message type, which is its text.
    cuser user;
    glob.install(&user);
    EXPECT_FALSE(update(13).m_enabled);
    user.setmsgtype("Major Update");
    const CCmdUI ui = update(13);
    EXPECT_TRUE(ui.m_enabled);
    EXPECT_EQ(std::string(ui.m_text.GetString()), "Major Update");
}

TEST_F(Commands, ToggleRibbon) {
    const BOOL was = bar().IsMinimized();
    command(32947);
    EXPECT_NE(bar().IsMinimized(), was);
    command(32947);
    EXPECT_EQ(bar().IsMinimized(), was);
}

// The About box's links: the shell's code decides the message.
TEST_F(Commands, AboutLinks) {
    const win32::ui_table saved = win32::ui();
    const struct {
        const char* link;
        bool refuse;       // the opener refuses (no application)
        const char* text;  // null: no message
    } rows[] = {
        {"", false, "File Not Found"},
        {"mailto:someone@example.invalid", false, "The operating system denied access to the specified file"},
        {"https://www.merovanix.invalid/a", true, "https://www.merovanix.invalid/a"},
        {"https://www.merovanix.invalid/b", false, nullptr}};
    char home[sizeof glob.deploy.homepage];
    std::snprintf(home, sizeof home, "%s", glob.deploy.homepage);
    for (const auto& r : rows) {
        std::snprintf(glob.deploy.homepage, sizeof glob.deploy.homepage, "%s", r.link);
        win32::ui_table t = saved;
        if (r.refuse) t.shell_open = [](const char*) { return false; };
        win32::set_ui_table(&t);
        std::string title, date;
        auto drive = [&](HWND w) {
            CWnd* dlg = CWnd::FromHandle(w);
            CString text;
            dlg->GetDlgItem(1094)->GetWindowText(text);
            title = text.GetString();
            dlg->GetDlgItem(1097)->GetWindowText(text);
            date = text.GetString();
            mxtest::click(w, r.text ? 1095 : 1096);
            mxtest::click(w, IDOK);
        };
        if (r.text) {
            mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run(drive), 100},
                                    {modal_kind::message_box, "", r.text, mxtest::answer(IDOK)}});
            app.onabout();
        } else {
            mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run(drive), 100}});
            app.onabout();
        }
        win32::set_ui_table(&saved);
        if (r.text) {
            EXPECT_EQ(title, "Merovanix (3.00)");
            // The one build date: the one the login sends as builddt.
            const std::string ymd = cwebtask::builddt();
            ASSERT_EQ(ymd.size(), 8u);
            static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            const std::string want = "Build Date: " + ymd.substr(6, 2) + " " +
                                     kMonths[std::stoi(ymd.substr(4, 2)) - 1] + " " + ymd.substr(0, 4) +
                                     " (15:37)";
            EXPECT_EQ(date, want);
        } else {
            EXPECT_EQ(mxtest::opened(), std::vector<std::string>{r.link});
        }
    }
    std::snprintf(glob.deploy.homepage, sizeof glob.deploy.homepage, "%s", home);
}

// The report viewer brought forward (its tab, the viewer's button) holds
// the keyboard focus in the window it put in front: the window marked
// active, else the last one, also when that window was the active child
// already and the focus had gone (a progress window that disabled the main
// window took it), which activating the same child again does not mend.
TEST_F(Commands, TheViewerComesForwardWithItsViewFocused) {
    std::ofstream(std::string(glob.userrepsdir) + "/Three.mqv")
        << "ReportContainer -type{1}\nReportContainer -type{2}\nReportContainer -type{3}\n";
    ASSERT_EQ(app.loadlayout("USER-Three"), 0);
    std::vector<CView*> v;
    CDocument* doc = app.repdoc();
    for (POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr; pos;) v.push_back(doc->GetNextView(pos));
    ASSERT_EQ(v.size(), 3u);
    struct row {
        const char* name;
        int marked;  // the view marked active, -1 none
        int before;  // the window in front before
        int front;   // the window in front after, its view focused
    } rows[] = {
        {"none marked, another in front", -1, 0, 2},
        {"none marked, the last in front already", -1, 2, 2},
        {"one marked, another in front", 0, 1, 0},
        {"one marked, in front already", 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (CView* x : v) view.active[x] = 0;
        if (r.marked >= 0) view.active[v[static_cast<std::size_t>(r.marked)]] = 1;
        frame->MDIActivate(v[static_cast<std::size_t>(r.before)]->GetParentFrame());
        mxtest::pump();
        // The focus goes as a progress window's disabling takes it.
        frame->EnableWindow(FALSE);
        frame->EnableWindow(TRUE);
        mxtest::pump();
        ASSERT_EQ(::GetFocus(), nullptr);
        app.showrepviewer();
        mxtest::pump();
        CView* want = v[static_cast<std::size_t>(r.front)];
        EXPECT_EQ(frame->MDIGetActive(), want->GetParentFrame());
        EXPECT_EQ(::GetFocus(), want->m_hWnd);
    }
}

}  // namespace
