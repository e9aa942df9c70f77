// "RBI Approval of ECB" on the demo, as a user meets it: opened from the
// navigator in the main frame, the instrument ECB ticked by its image and
// the query sent with the dialog's own query-on date (the last twelve
// months); the stand-in answers it from the demo database's approvals,
// "New Outputs" offers the finished record, Continue downloads the sheet
// and the output view shows exactly the demo's approvals of ECB of those
// months with their routes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "demofix.h"
#include "markfix.h"
#include "products/rbidlg.h"
#include "server/demo/demo_db.h"

namespace {

using EcbDemo = demofix::road<crbidlg>;

TEST_F(EcbDemo, TheLastTwelveMonthsShowTheDemosApprovalsOfTheInstrumentTicked) {
    open("RBI Approval of ECB");
    fingovtest::clickicon(dlg->instruments, dlg->instruments.findbytext("ECB"));
    ASSERT_EQ(dlg->checkedtext(dlg->instruments), "ECB");
    ASSERT_TRUE(dlg->GetDlgItem(cqdialog::knew)->IsWindowEnabled()) << "the demo's output type enables New";
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::string sent = lastsent();
    EXPECT_NE(sent.find("QueryOnRBIApprovalOfECB"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-instrument{ECB} -route{}"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-refyear{M12}"), std::string::npos) << sent;

    fetch();
    // The approvals of ECB from 6 Jan 2025 to the update, 5 Jan 2026, in the
    // database's order of companies.
    std::vector<std::tuple<std::string, std::string>> want;
    for (const demodb::company& c : demodb::get().companies)
        for (const demodb::ecbapproval& e : demodb::get().ecbs)
            if (e.cocode == c.code && e.instrument == "ECB" && e.date >= 20250106 && e.date <= 20260105)
                want.emplace_back(c.name, e.route);
    ASSERT_FALSE(want.empty()) << "the demo has approvals of those months";
    const auto rows = shown();
    const std::size_t routecol = demofix::column(rows, "Route");
    ASSERT_NE(routecol, 0u) << "no column of the route";
    std::vector<std::tuple<std::string, std::string>> got;
    for (const auto& r : rows) {
        std::string name;
        for (const std::string& text : r)
            if (name.empty() && text.rfind("Demo ", 0) == 0) name = text;
        if (!name.empty() && r.size() > routecol) got.emplace_back(name, r[routecol]);
    }
    EXPECT_EQ(got, want);
}

}  // namespace
