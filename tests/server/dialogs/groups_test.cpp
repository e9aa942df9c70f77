// "Ownership Classification" on the demo, as a user meets it: opened from
// the navigator in the main frame with the demo's ownership hierarchy, one
// ownership group marked by a click on its icon, the query sent; the
// stand-in answers it from the demo database, Continue downloads the sheet
// and the output view shows exactly the demo's companies of that group.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demofix.h"
#include "groupq/owndlg.h"
#include "markfix.h"
#include "server/demo/demo_db.h"

namespace {

using GroupsDemo = demofix::road<cowndlg>;

TEST_F(GroupsDemo, AnOwnershipGroupShowsItsCompanies) {
    const demodb::db& d = demodb::get();
    open("Ownership Classification");
    ctreectrl& t = dlg->picker.tree;
    // The second owner class of the demo, coded "02" on its first level.
    const std::string group = d.owners.at(1);
    fingovtest::clickicon(t, t.finditem(group.c_str(), 0));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::string sent = lastsent();
    EXPECT_NE(sent.find("QueryOnOwnerShip"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-ownercodes{020000000000}"), std::string::npos) << sent;

    fetch();
    std::vector<std::pair<std::string, std::string>> want;
    for (const demodb::company& c : d.companies)
        if (c.owner == 1) want.emplace_back(c.name, group);
    ASSERT_FALSE(want.empty()) << "the demo has companies of the group";
    const auto rows = shown();
    const std::size_t col = demofix::column(rows, "Ownership");
    ASSERT_NE(col, 0u) << "no column of the ownership";
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : rows)
        for (const std::string& text : r)
            if (text.rfind("Demo ", 0) == 0 && r.size() > col) {
                got.emplace_back(text, r[col]);
                break;
            }
    EXPECT_EQ(got, want);
}

}  // namespace
