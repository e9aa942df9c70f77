// The application look travels through the profile: a main frame reads it
// when constructed, applies it when created, and a look command switches
// the visual manager and writes the new look back, so the next frame (the
// next run) starts with it. Also the status bar's idle text from the
// resource sets.
#include <string>

#include <gtest/gtest.h>

#include "xdg_env.h"
#include "client/client_ids.h"
#include "mfc/frame/dockpane.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/statusbar.h"
#include "mfc/frame/visualmgr.h"
#include "mfc/wnd/cursor.h"
#include "support/testkit.h"
#include "win32/registry.h"

// Creates a main frame, sends it a look command, destroys it and creates a second one to see the
// choice come back. LookFrame uses one handler for both start and command, so each applies the
// look, repaints and stores it. The visual manager, docking mode and application's profile
// settings are shared by the process, and the fixture resets them after the test. A second,
// separate test changes the registered resource sets and checks which text a new status bar shows
// in its first pane.
extern const mx::resource_set res_client;
extern const mx::resource_set res_common;

namespace {

constexpr int kDefaultLook = 210;

// The cast is unchecked: the test program's application object must really be a CWinAppEx.
CWinAppEx* app() { return static_cast<CWinAppEx*>(AfxGetApp()); }

// A main frame that keeps its look as the program's does.
class LookFrame : public CMDIFrameWndEx {
public:
    // Read before any window exists, so that OnCreate already has the value; 210 is used when
    // nothing is stored.
    LookFrame() { look = static_cast<UINT>(app()->GetInt("ApplicationLook", kDefaultLook)); }
    UINT look;
    int applied = 0;

    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // The base goes first; if it fails, creation stops and the look is neither applied nor
        // stored.
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        // Going through the command handler also writes the value back, so a first run with an
        // empty profile stores 210.
        OnApplicationLook(look);
        return 0;
    }
    // The message map sends the whole range 205 to 219 here, but only three ids change the
    // manager. An id such as 207 takes the default branch: the manager stays as it was, yet the
    // frame is repainted and 207 is stored for the next run.
    void OnApplicationLook(UINT id) {
        CWaitCursor wait;
        look = id;
        ++applied;
        switch (id) {
        // This look leaves the docking mode alone, so a smart mode set by an earlier look stays.
        case 205: CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager)); break;
        case 210:
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerVS2008));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        case 216:
            // The style is set before the manager becomes the default, so it is in place for the
            // repaint below.
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
            CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
            CDockingManager::SetDockingMode(DT_SMART);
            break;
        default: break;
        }
        // RDW_UPDATENOW paints before the call returns, child windows and window borders included,
        // so no part keeps the old look.
        RedrawWindow(nullptr, nullptr,
                     RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
        app()->WriteInt("ApplicationLook", static_cast<int>(look));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LookFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(205, 219, &LookFrame::OnApplicationLook)
END_MESSAGE_MAP()

struct AppLook : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(AfxGetApp(), nullptr);
        mx::add_resource_set(&res_client);
        // This key and the profile name below form the middle of the registry path that the test
        // opens directly.
        app()->SetRegistryKey("ZANT\\Products");
        saved_profile = app()->m_pszProfileName;
        app()->m_pszProfileName = "Merovanix";
    }
    void TearDown() override {
        app()->SetRegistryKey("");
        app()->m_pszProfileName = saved_profile;
        CMFCVisualManager::reset();
        CDockingManager::SetDockingMode(DT_IMMEDIATE);
    }
    LookFrame* open() {
        // On the heap because the frame deletes itself when destroyed; callers end it with
        // DestroyWindow and never delete it.
        auto* f = new LookFrame;
        // EXPECT and not ASSERT, as an ASSERT can only be used in a function returning void.
        EXPECT_TRUE(f->LoadFrame(IDR_MAINFRM));
        return f;
    }
    // As a member it exists before SetUp and until after TearDown, so both run under it.
    mxtest::XdgEnv env;
    LPCSTR saved_profile = nullptr;
};

TEST_F(AppLook, ChosenLookIsAppliedAndKeptForTheNextRun) {
    LookFrame* first = open();
    // Nothing stored: the default look, applied once at creation.
    EXPECT_EQ(first->look, 210u);
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManagerVS2008));
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);

    // SendMessage returns after the handler has run, so the effects can be checked at once.
    first->SendMessage(WM_COMMAND, 216, 0);
    EXPECT_EQ(first->look, 216u);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(),
              RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(), CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
    // Stored where another run of the program finds it.
    HKEY k = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZANT\\Products\\Merovanix\\Workspace", 0, KEY_READ, &k),
        ERROR_SUCCESS);
    DWORD type = 0, value = 0, cb = sizeof value;
    EXPECT_EQ(RegQueryValueExA(k, "ApplicationLook", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 216u);
    first->DestroyWindow();

    // Drops the manager the first frame chose. The Office 2007 manager found below can then only
    // come from the second frame, which reads 216 and applies it when created.
    CMFCVisualManager::reset();
    LookFrame* second = open();
    EXPECT_EQ(second->look, 216u);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(),
              RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    second->SendMessage(WM_COMMAND, 205, 0);
    EXPECT_EQ(app()->GetInt("ApplicationLook", kDefaultLook), 205);
    second->DestroyWindow();
}

TEST(IdleMessage, FirstPaneTakesTheResourceTextElseBuiltIn) {
    // This test has no fixture, so it clears whatever sets are registered before it starts.
    mx::reset_resource_sets();
    mx::add_resource_set(&res_common);
    ASSERT_NE(mx::find_string(AFX_IDS_IDLEMESSAGE), nullptr);
    EXPECT_STREQ(mx::find_string(AFX_IDS_IDLEMESSAGE), "Ready");

    // A set registered first with its own idle text wins.
    static const mx::string_res texts[] = {{AFX_IDS_IDLEMESSAGE, "Bereit"}};
    static const mx::resource_set local{"local", texts, 1};
    mx::reset_resource_sets();
    // The order matters: the lookup takes the first set that has the id, so the local text hides
    // the common one.
    mx::add_resource_set(&local);
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    auto* frame = new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    static const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    {
        CMFCStatusBar bar;
        ASSERT_TRUE(bar.Create(frame));
        ASSERT_TRUE(bar.SetIndicators(panes, 2));
        EXPECT_EQ(bar.GetPaneText(0), CString("Bereit"));
        bar.DestroyWindow();
    }
    // No set carries it: the built-in text.
    mx::reset_resource_sets();
    mx::add_resource_set(&res_client);
    {
        CMFCStatusBar bar;
        ASSERT_TRUE(bar.Create(frame));
        ASSERT_TRUE(bar.SetIndicators(panes, 2));
        // The text equals the common set's, but that set is not registered now, so it can only be
        // the built-in one.
        EXPECT_EQ(bar.GetPaneText(0), CString("Ready"));
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
    mx::reset_resource_sets();
    // Leaves the common set registered, and the local one gone, for the tests that follow.
    mx::add_resource_set(&res_common);
}

}  // namespace
