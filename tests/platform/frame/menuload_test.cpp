// CMenu::LoadMenu by id and by name over the frame layer's menu builder,
// which the layer registers before main: no frame needs to exist.
#include <gtest/gtest.h>

#include <string>

#include "mfc/base/resources.h"
#include "mfc/frame/frameres.h"
#include "mfc/wnd/afxwin.h"
#include "support/testkit.h"

// Adds two resource sets to the shared registry, the client's and a small one built here, then
// loads menus from them by number and by name through CMenu::LoadMenu. The table of rows is
// wrapped in a menu list, a frame resource block and a resource set, so the named menu can be
// found once SetUp has added that set. TearDown empties the registry, so one test's sets do not
// reach the next.
extern const mx::resource_set res_client;

namespace {

// The first number is the nesting depth: a popup row owns the deeper rows after it. "Rows" gets
// &Open, a separator and &More, which holds &Delete; the next row at depth 0 closes both and
// starts "Second".
const mx::menu_item_res kRows[] = {
    {0, MF_POPUP, 0, "Rows"},  {1, 0, 41001, "&Open"},           {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_POPUP, 0, "&More"}, {2, MF_GRAYED, 41002, "&Delete"}, {0, MF_POPUP, 0, "Second"},
    {1, 0, 41003, "&Third"},
};
// The 7 is the number of rows in kRows and has to change with that table.
const mx::menu_res kMenus[] = {{0, "Named Rows", kRows, 7}};
const mx::frame_resources kFrame = {kMenus, 1, nullptr, 0, nullptr, 0};
const mx::resource_set kMenuSet = {"menuload", nullptr, 0, nullptr, 0, nullptr, 0, &kFrame};

struct MenuLoad : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&kMenuSet);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

std::string text(CMenu* m, int pos) {
    CString s;
    m->GetMenuString(static_cast<UINT>(pos), s, MF_BYPOSITION);
    return s.GetString();
}

TEST_F(MenuLoad, ByIdAndByNameIgnoringCase) {
    CMenu byid;
    ASSERT_TRUE(byid.LoadMenu(3u));  // the main frame's menu
    ASSERT_EQ(byid.GetMenuItemCount(), 2);
    CMenu* file = byid.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(text(file, 0), "&About Merovanix...");
    EXPECT_EQ(file->GetMenuItemID(2), 57665u);

    for (const char* name : {"Named Rows", "named rows", "NAMED ROWS"}) {
        SCOPED_TRACE(name);
        CMenu byname;
        ASSERT_TRUE(byname.LoadMenu(name));
        ASSERT_EQ(byname.GetMenuItemCount(), 2);
        CMenu* rows = byname.GetSubMenu(0);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->GetMenuItemCount(), 3);
        EXPECT_EQ(rows->GetMenuItemID(0), 41001u);
        // Positions count the separator too: 0 is &Open, 1 the separator, 2 &More.
        CMenu* more = rows->GetSubMenu(2);
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
        EXPECT_EQ(text(byname.GetSubMenu(1), 0), "&Third");
    }
    CMenu byresource;
    // The number travels inside a string pointer, so the call takes the name overload and must
    // still find the menu by id.
    EXPECT_TRUE(byresource.LoadMenu(MAKEINTRESOURCE(3)));
}

TEST_F(MenuLoad, MissingMenusAnswerFalse) {
    CMenu m;
    EXPECT_FALSE(m.LoadMenu(9999u));
    EXPECT_FALSE(m.LoadMenu("no such menu"));
    EXPECT_FALSE(m.LoadMenu(static_cast<LPCSTR>(nullptr)));
    EXPECT_EQ(m.GetSafeHmenu(), nullptr);
    ASSERT_TRUE(m.LoadMenu("Named Rows"));
    // The load above filled m, so a valid id is refused and the menu it holds is not replaced.
    EXPECT_FALSE(m.LoadMenu(3u)) << "already holds a menu";
    mx::reset_resource_sets();
    // A fresh object is needed: m already holds a menu and would be refused for that reason.
    CMenu gone;
    EXPECT_FALSE(gone.LoadMenu(3u));
}

// A loaded popup is tracked and its command posted to the owner.
TEST_F(MenuLoad, LoadedPopupTracks) {
    class owner : public CWnd {
    public:
        UINT got = 0;

    protected:
        BOOL OnCommand(WPARAM wp, LPARAM) override {
            got = LOWORD(wp);
            return TRUE;
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CMenu m;
    ASSERT_TRUE(m.LoadMenu("named rows"));
    mxtest::responder r({{mx::modal_kind::popup_menu, "", "&Open", mxtest::command(41001)}});
    EXPECT_TRUE(m.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 10, 10, &w));
    // The command is posted, so messages have to be dispatched before got is read.
    mxtest::pump();
    EXPECT_EQ(w.got, 41001u);
    w.DestroyWindow();
}

}  // namespace
