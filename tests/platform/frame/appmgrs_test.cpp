// The application's context-menu and tooltip managers: stored menus shown
// from their resource (menu 119 of the client), stored tooltip parameters.
#include <gtest/gtest.h>

#include "client/client_ids.h"
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/winapp.h"
#include "support/testkit.h"

// Gives each test its own application object and an owner window that records commands, then
// exercises the two managers the application hands out. A scripted responder picks the menu items.
// A menu that is shown sends the chosen command to the owner, which gets it once messages are
// pumped; a menu that is only tracked returns the id to the caller.
extern const mx::resource_set res_client;

namespace {

using mx::modal_kind;

// Records the commands it receives.
class Owner : public CWnd {
public:
    std::vector<UINT> got;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        // The low word is the command id. The base still handles the message afterwards, so
        // recording does not change the routing.
        got.push_back(LOWORD(wp));
        return CWnd::OnCommand(wp, lp);
    }
};

struct Managers : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(
            owner->CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override {
        owner->DestroyWindow();
        // A plain CWnd does not delete itself with its window, so the object is freed here, after
        // the window is gone.
        delete owner;
    }
    // A new application for each test, so its managers start with nothing stored.
    CWinAppEx app;
    Owner* owner = new Owner;
};

TEST_F(Managers, StoredMenusShowTheirPopup) {
    CContextMenuManager* m = app.GetContextMenuManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(app.GetContextMenuManager(), m) << "one manager";
    // An empty or null name is refused and leaves no entry, which is why the count below is 1.
    EXPECT_FALSE(m->AddMenu("", IDR_POPUP_EDIT));
    EXPECT_FALSE(m->AddMenu(static_cast<LPCSTR>(nullptr), IDR_POPUP_EDIT));
    EXPECT_TRUE(m->AddMenu(IDS_EDIT_MENU, IDR_POPUP_EDIT)) << "the name from string 306";
    EXPECT_EQ(m->GetMenuCount(), 1);
    EXPECT_STREQ(m->GetMenuName(0), "Edit");
    // Names are matched without regard to case, and 0 means that there is no such name.
    EXPECT_EQ(m->GetMenuIdByName("EDIT"), static_cast<UINT>(IDR_POPUP_EDIT));
    EXPECT_EQ(m->GetMenuIdByName("Other"), 0u);
    EXPECT_EQ(m->GetMenuName(1), nullptr);

    // Not stored: nothing is shown.
    EXPECT_FALSE(m->ShowPopupMenu(IDR_MAINFRM, 10, 10, owner));
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "&Copy", mxtest::command(ID_EDIT_COPY)}});
        EXPECT_TRUE(m->ShowPopupMenu(IDR_POPUP_EDIT, 10, 10, owner));
    }
    // Pumped before the check, so that a posted command has reached the owner.
    mxtest::pump();
    EXPECT_EQ(owner->got, std::vector<UINT>{ID_EDIT_COPY});
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Cu&t", mxtest::command(0)}});
        // A reply of 0 means that nothing was picked, and the call then returns FALSE.
        EXPECT_FALSE(m->ShowPopupMenu(IDR_POPUP_EDIT, 10, 10, owner)) << "dismissed";
    }
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "&Paste", mxtest::command(ID_EDIT_PASTE)}});
        EXPECT_EQ(m->TrackPopupMenu(IDR_POPUP_EDIT, 10, 10, owner), static_cast<UINT>(ID_EDIT_PASTE));
    }
    // Gives a command sent by mistake the chance to arrive; the one entry is still the earlier
    // Copy.
    mxtest::pump();
    EXPECT_EQ(owner->got.size(), 1u) << "TrackPopupMenu only answers";
}

TEST_F(Managers, TooltipParametersAreStored) {
    CTooltipManager* t = app.GetTooltipManager();
    ASSERT_NE(t, nullptr);
    CMFCToolTipInfo got;
    const CRuntimeClass* cls = nullptr;
    // Until something is stored for a kind, the call reports FALSE.
    EXPECT_FALSE(t->GetTooltipParams(AFX_TOOLTIP_TYPE_DEFAULT, &cls, &got));
    CMFCToolTipInfo themed;
    themed.m_bVislManagerTheme = TRUE;
    t->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL, RUNTIME_CLASS(CWnd), &themed);
    for (UINT type : {AFX_TOOLTIP_TYPE_DEFAULT, AFX_TOOLTIP_TYPE_TOOLBAR, AFX_TOOLTIP_TYPE_TAB}) {
        ASSERT_TRUE(t->GetTooltipParams(type, &cls, &got)) << type;
        EXPECT_TRUE(got.m_bVislManagerTheme);
        EXPECT_EQ(cls, RUNTIME_CLASS(CWnd));
    }
    // A later call replaces only its kinds.
    t->SetTooltipParams(AFX_TOOLTIP_TYPE_TAB, nullptr, nullptr);
    // Null arguments still count as stored: the call succeeds and overwrites both outputs, with a
    // default info in place of the themed one left from the loop and a null class.
    ASSERT_TRUE(t->GetTooltipParams(AFX_TOOLTIP_TYPE_TAB, &cls, &got));
    EXPECT_FALSE(got.m_bVislManagerTheme);
    EXPECT_EQ(cls, nullptr);
    ASSERT_TRUE(t->GetTooltipParams(AFX_TOOLTIP_TYPE_TOOLBAR, &cls, &got));
    EXPECT_TRUE(got.m_bVislManagerTheme);
}

}  // namespace
