// "Identity Indicators" on the demo, as a user meets it: opened from the
// navigator in the main frame, its masters fetched from the demo data set,
// "Year of Incorporation" ticked with a span typed into its range, the
// query sent; the stand-in answers it from the demo database, "New
// Outputs" offers the finished record, Continue downloads the sheet and
// the output view shows exactly the demo's companies incorporated in the
// span with their years.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "coinfo/cbasdlg.h"
#include "cofix.h"
#include "output/outdvgrid.h"
#include "output/outqdlg.h"
#include "output/outview.h"
#include "server/demo/demo_db.h"

namespace {

constexpr UINT knewoutputs = 32870;

class IdentityDemo : public cofix::road<cbasdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        // The demo data set as scripts/run makes it; the suite's own login.
        std::filesystem::copy(MX_DEMO_FIXTURE, link.fix.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::string cmd = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + link.fix.path() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        link.fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        start();
        link.srv->brain().set_compute(true, 0);
        ASSERT_NE(app.outputtemplate(), nullptr);
        app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
        mxtest::pump();
        ASSERT_NE(coutview::get(), nullptr);
    }
    void TearDown() override {
        // The output sheets belong to their classes: each tab's sheet is
        // deleted before the frame takes the pages.
        coutview* v = coutview::get();
        while (v && v->dlg.tab.GetSafeHwnd() && v->dlg.tab.getcount() > 0) {
            v->dlg.tab.selectitem(0);
            if (v->dlg.deleteontop() != 0) break;
        }
        road::TearDown();
    }
    cmacgrid& grid() { return dlg->exprgrid; }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    ROWCOL row(const char* name) {
        // The names are indented by their level.
        for (ROWCOL r = 1; r <= grid().GetRowCount(); ++r) {
            const std::string text = cell(r, cmacgrid::kname);
            if (text.substr(std::min(text.size(), text.find_first_not_of(' '))) == name) return r;
        }
        return 0;
    }
    void type(ROWCOL r, ROWCOL c, const char* text) {
        ASSERT_TRUE(grid().SetCurrentCell(r, c));
        ASSERT_TRUE(mxtest::type_text(grid().m_hWnd, text));
        ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_RETURN));
    }
    // "New Outputs" with the queue dialog driven once it is filled.
    void newoutputs(std::function<void(coutqmngrdlg&, HWND)> drive) {
        mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                 mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                                 auto* d = dynamic_cast<coutqmngrdlg*>(CWnd::FromHandlePermanent(h));
                                 ASSERT_NE(d, nullptr);
                                 drive(*d, h);
                             }),
                             coutqmngrdlg::IDD}};
        frame->SendMessage(WM_COMMAND, knewoutputs, 0);
        mxtest::pump();
    }
    // The rows of the sheet in front: code, name, then the data cells.
    std::vector<std::vector<std::string>> shown() {
        std::vector<std::vector<std::string>> out;
        auto* g = dynamic_cast<coutdvgrid*>(coutview::get()->getontop());
        if (!g) return out;
        for (ROWCOL r = 1; r <= g->GetRowCount(); ++r) {
            out.emplace_back();
            for (ROWCOL c = 1; c <= g->GetColCount(); ++c) out.back().push_back(g->GetValueRowCol(r, c).GetString());
        }
        return out;
    }
};

TEST_F(IdentityDemo, AYearSpanShowsTheDemosCompaniesOfThoseYears) {
    open("Identity Indicators");
    const ROWCOL r = row("Year of Incorporation");
    ASSERT_NE(r, 0u) << "the demo's identity list has the row";
    // The group "Identity" opened by a click on its node, then the row ticked.
    RECT rc{};
    EXPECT_EQ(grid().GetRowHeight(r), 0) << "closed at first";
    ASSERT_TRUE(grid().GetCellRect(1, 1, &rc));
    ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    mxtest::pump();
    ASSERT_TRUE(grid().GetCellRect(r, cmacgrid::kcheck, &rc)) << "the group opens";
    ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    ASSERT_EQ(cell(r, cmacgrid::kcheck), "1");
    type(r, cmacgrid::kfrom, "1990");
    type(r, cmacgrid::kto, "2000");
    ASSERT_TRUE(dlg->GetDlgItem(cqdialog::knew)->IsWindowEnabled()) << "the demo's output type enables New";
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::vector<std::string> sent = queued();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("QueryOnBasicInformation"), std::string::npos) << sent.back();
    EXPECT_NE(sent.back().find("Year of Incorporation|1990|2000"), std::string::npos) << sent.back();

    link.srv->brain().advance();
    newoutputs([&](coutqmngrdlg& q, HWND h) {
        ASSERT_GE(q.grid().GetRowCount(), 1u);
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    // The companies of the span, in the database's order, with their year.
    std::vector<std::pair<std::string, std::string>> want;
    for (const demodb::company& c : demodb::get().companies)
        if (c.incyear >= 1990 && c.incyear <= 2000) want.emplace_back(c.name, std::to_string(c.incyear));
    ASSERT_FALSE(want.empty()) << "the demo has companies of the span";
    const auto rows = shown();
    std::vector<std::pair<std::string, std::string>> got;
    std::size_t yearcol = 0;
    for (const auto& rowcells : rows) {
        for (std::size_t c = 0; c < rowcells.size() && !yearcol; ++c)
            if (rowcells[c].rfind("Year of Incorporation", 0) == 0) yearcol = c;
        std::string name;
        for (const std::string& text : rowcells)
            if (name.empty() && text.rfind("Demo ", 0) == 0) name = text;
        if (yearcol && rowcells.size() > yearcol && !name.empty()) {
            std::string year = rowcells[yearcol];
            if (const std::size_t dot = year.find('.'); dot != std::string::npos) year.erase(dot);
            got.emplace_back(name, year);
        }
    }
    EXPECT_NE(yearcol, 0u) << "no column of the year";
    EXPECT_EQ(got, want);
}

}  // namespace
