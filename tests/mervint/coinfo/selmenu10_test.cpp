// The ten-level selection menus 414 (product tree) and 415 (its list
// view): every command they carry has its meaning in the shared table,
// levels 7 to 10 included, and 414 shows "Select Level" first, as the
// tree greys it by position when no item is under the click.
#include <gtest/gtest.h>

#include <vector>

#include "qkit/selcmds.h"
// after the window layer
#include "dlgtest.h"

namespace {

void commands(CMenu* m, std::vector<UINT>& out) {
    for (int i = 0; m && i < m->GetMenuItemCount(); ++i) {
        if (CMenu* sub = m->GetSubMenu(i))
            commands(sub, out);
        else if (UINT id = m->GetMenuItemID(i); id != 0 && id != static_cast<UINT>(-1))
            out.push_back(id);
    }
}

TEST(SelMenu10, EveryCommandHasItsMeaning) {
    dlgtest::sets res;
    for (UINT menuid : {selcmds::kmenutree10, selcmds::kmenuview10}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(menuid)) << menuid;
        std::vector<UINT> ids;
        commands(menu.GetSubMenu(0), ids);
        EXPECT_FALSE(ids.empty());
        for (UINT id : ids) EXPECT_NE(selcmds::decode(id).what, selcmds::kind::none) << menuid << " " << id;
    }
    struct row {
        UINT id;
        selcmds::kind what;
        int n;
    };
    const row rows[] = {
        {33215, selcmds::kind::selectlevel, 7}, {33218, selcmds::kind::selectlevel, 10},
        {33219, selcmds::kind::levelorlast, 7}, {33222, selcmds::kind::levelorlast, 10},
        {33207, selcmds::kind::alllevels, 7},   {33210, selcmds::kind::alllevels, 10},
        {33211, selcmds::kind::expand, 7},      {33214, selcmds::kind::expand, 10},
        {32988, selcmds::kind::expand, 6},      {33223, selcmds::kind::none, 0},
    };
    for (const row& r : rows) {
        const selcmds::command c = selcmds::decode(r.id);
        EXPECT_EQ(c.what, r.what) << r.id;
        EXPECT_EQ(c.n, r.n) << r.id;
    }
    CMenu tree;
    ASSERT_TRUE(tree.LoadMenu(selcmds::kmenutree10));
    CMenu* popup = tree.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSubMenu(0), nullptr);
    EXPECT_EQ(popup->GetSubMenu(0)->GetMenuItemID(0), 32878u);
}

}  // namespace
