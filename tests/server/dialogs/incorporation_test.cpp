// "Year of Incorporation" on the demo, as a user meets it: opened from the
// navigator in the main frame, the years of the nineties typed into its
// From and To boxes, the query sent; the stand-in answers it from the demo
// database's companies, "New Outputs" offers the finished record, Continue
// downloads the sheet and the output view shows exactly the demo's
// companies incorporated in those years with their age groups.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demofix.h"
#include "groupq/incdlg.h"
#include "server/demo/demo_db.h"

namespace {

using IncorporationDemo = demofix::road<cincdlg>;

TEST_F(IncorporationDemo, TheNinetiesShowTheDemosCompaniesOfThoseYearsWithTheirAgeGroups) {
    open("Year of Incorporation");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cincdlg::kyears));
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cincdlg::kfrom)->m_hWnd, "1990"));
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cincdlg::kto)->m_hWnd, "2000"));
    ASSERT_TRUE(dlg->GetDlgItem(cqdialog::knew)->IsWindowEnabled()) << "the demo's output type enables New";
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::string sent = lastsent();
    EXPECT_NE(sent.find("QueryOnIncorporationYear"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-incorpyr{1990,2000}"), std::string::npos) << sent;

    fetch();
    // The companies of the span in the database's order, with the age group
    // of their age at the database's last update (2026).
    std::vector<std::pair<std::string, std::string>> want;
    for (const demodb::company& c : demodb::get().companies)
        if (c.incyear >= 1990 && c.incyear <= 2000)
            want.emplace_back(c.name, 2026 - c.incyear <= 25 ? "11 to 25 years" : "26 to 50 years");
    ASSERT_FALSE(want.empty()) << "the demo has companies of the span";
    const auto rows = shown();
    const std::size_t groupcol = demofix::column(rows, "Age Group");
    ASSERT_NE(groupcol, 0u) << "no column of the age group";
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : rows) {
        std::string name;
        for (const std::string& text : r)
            if (name.empty() && text.rfind("Demo ", 0) == 0) name = text;
        if (!name.empty() && r.size() > groupcol) got.emplace_back(name, r[groupcol]);
    }
    EXPECT_EQ(got, want);
}

}  // namespace
