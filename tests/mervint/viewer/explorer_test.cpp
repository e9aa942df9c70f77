// "Report Data Descriptions" in the viewer against the stand-in: after a
// report run, the button opens the real Expression Explorer (installed by
// the user expressions' library, as in the program) on the report shown,
// which asks the server for the report's indicators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apptest.h"
#include "core/cglob.h"
#include "core/svc/svcexplorer.h"
#include "qvtest.h"
#include "udexpr/ceedlg.h"
#include "udexpr/eesvc.h"

namespace {

using mx::modal_kind;

constexpr char kexplorerrules[] =
    "rule\nfield type genee\nbody ST:1\\nTL:|Net Sales|101|Total Income|102\\n\n";

// Adds the user's two steps to the report fixture: running a report picked in the tree, then
// pressing the descriptions button.
class ExplorerButton : public qvtest::ReportsTest {
protected:
    // Runs the report of the tree item labelled text, as a click does.
    static void runpicked(cqvdlg* q, const char* text) {
        // Walks the tree from the root until the label matches; a label that isn't there ends the
        // walk with null. The assertion then leaves only this helper, so the caller checks q->last
        // itself.
        HTREEITEM i = q->tree.GetRootItem();
        while (i && q->tree.GetItemText(i) != text) i = q->tree.ctreectrl::nextitem(i);
        ASSERT_NE(i, nullptr) << text;
        q->tree.SelectItem(i);
        q->treecb.lbuttondown(q, i, 1, text, 0, 0, 1, 1);
        // Fires the timer the click armed instead of waiting for it, so the report has been run on
        // return.
        ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer)) << text;
    }
    // SendMessage returns only when the handler has finished, so the modal explorer has opened and
    // closed by then.
    static void click(cqvdlg* q) {
        CWnd* button = q->GetDlgItem(cqvdlg::kdesc);
        ASSERT_NE(button, nullptr);
        q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kdesc, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button->m_hWnd));
    }
};

TEST_F(ExplorerButton, OpensTheExplorerOnTheReportShown) {
    // Compares addresses: both names must lead to the same service object.
    EXPECT_EQ(&svc::explorer(), &udexpr::explorerservice()) << "the program's explorer is installed";
    apptest::Session s(genrep);
    s.rules(kexplorerrules);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    q->addentities("0|TATA STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    runpicked(q, "Balance Sheet");
    // The explorer's request is built from the report last run, so the file and company are
    // settled before the button is pressed.
    ASSERT_STREQ(q->last.file, "balsheet");
    ASSERT_STREQ(q->last.entitycode, "123");

    std::string caption;
    std::vector<std::string> rows;
    {
        mxtest::responder r({{modal_kind::dialog, "Expression Explorer", "", mxtest::run([&](HWND w) {
                                  // FromHandlePermanent finds only a window object already
                                  // attached to the handle, so the cast proves that the real
                                  // dialog class is open.
                                  auto* dlg = dynamic_cast<ceedlg*>(CWnd::FromHandlePermanent(w));
                                  ASSERT_NE(dlg, nullptr);
                                  char text[600] = "";
                                  dlg->GetDlgItemText(ceedlg::kcaption, text, sizeof text);
                                  caption = text;
                                  for (int i = 0; i < dlg->indicators.GetItemCount(); ++i)
                                      rows.emplace_back(dlg->indicators.GetItemText(i, 0).GetString());
                                  mxtest::press_key(w, VK_ESCAPE);
                              }),
                              ceedlg::IDD}});
        click(q);
    }
    std::string lower;
    // Lowers ASCII letters only, making the search for the company name independent of the
    // caption's case.
    for (char c : caption) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_NE(lower.find("company name: tata steel ltd."), std::string::npos) << caption;
    EXPECT_EQ(rows, (std::vector<std::string>{"Net Sales", "Total Income"}));
    const auto posts = s.posts("genee");
    ASSERT_FALSE(posts.empty()) << "the explorer asked the server";
    // A search limited to position 0 is a prefix test: report, shade and company must come first
    // in this order, while whatever follows is left open.
    EXPECT_EQ(posts[0].field("guide").rfind("-report_code{balsheet} -report_shade{SA} -cocode{123} ", 0), 0u)
        << posts[0].field("guide");
}

}  // namespace
